#include "RegistrarLogistica.h"

#include "DtModComprobantesAnulacion.h"
#include "Expedicion.h"

void RegistrarLogistica()
{
    GanchosAnulacion::BajaExpedicionComprobante = BajaExpedicionComprobante;
}
