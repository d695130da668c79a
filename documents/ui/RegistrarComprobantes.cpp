#include "RegistrarComprobantes.h"

#include "FrmPrincipal.h"
#include "PreciosArticulos.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"

void RegistrarComprobantes()
{
    RegistrarTiposComprobantes();
    GanchosPreciosArticulos::facturasCompra = [] { return SCFacturasCompra; };
    GanchosRegistroEntidad::listaTiposComprobantes
        = [](std::array<quint8, 255>& lista) { return GetListaTiposComprobantes(lista); };
    GanchosRegistroEntidad::tiposImprimibles = [] { return SCImprimibles; };
    GanchosPrincipal::GetNombreTipoComp = [](int tipo) { return GetNombreTipoComp(tipo); };
}
