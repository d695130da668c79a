#include "RegistrarContabilidad.h"

#include "DtModCentroDeCostos.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModContab.h"

void RegistrarContabilidad()
{
    GanchosAnulacion::EsComprobanteAsentado = EsComprobanteAsentado;
    GanchosAnulacion::AnularCentroDeCostosDeComprobante = AnularCentroDeCostosDeComprobante;
}
