#include "RegistrarComprobantes.h"

#include "BasesYTablas.h"
#include "ComprobantesABM.h"
#include "ComprobantesUi.h"
#include "RegistrarComprobantesABMLIva.h"
#include "FrmPrincipal.h"
#include "InformesArticulosPrincipal.h"
#include "MovimientosArticulo.h"
#include "PreciosArticulos.h"
#include "RegistrarComprobantesEstado.h"
#include "RegistrarInformesComprobantes.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"

void RegistrarComprobantes()
{
    RegistrarTiposComprobantes();
    RegistrarComprobantesUi();
    RegistrarComprobantesABMLIva();
    RegistrarComprobantesEstado();
    RegistrarInformesComprobantes();
    RegistrarInformesArticulosPrincipal();
    GanchosPreciosArticulos::facturasCompra = [] { return SCFacturasCompra; };
    GanchosMovimientosArticulo::ingresanStock = [] { return SCIngresanStock; };
    GanchosMovimientosArticulo::egresanStock = [] { return SCEgresanStock; };
    GanchosMovimientosArticulo::abrirComprobante = [](qint64 id) { AbrirComprobantesABM(int(id)); };
    GanchosBasesYTablas::tiposCompra = [] { return SCCompras; };
    GanchosRegistroEntidad::listaTiposComprobantes
        = [](std::array<quint8, 255>& lista) { return GetListaTiposComprobantes(lista); };
    GanchosRegistroEntidad::tiposImprimibles = [] { return SCImprimibles; };
    GanchosPrincipal::GetNombreTipoComp = [](int tipo) { return GetNombreTipoComp(tipo); };
}
