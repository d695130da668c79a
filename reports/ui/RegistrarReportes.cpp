#include "RegistrarReportes.h"

#include "Acciones.h"
#include "ComprobantesMuestra.h"
#include "ComprobantesRptComprobantes.h"
#include "XtrasRptCuadroResultado.h"

void RegistrarReportes()
{
    RegistroPantallas::Registrar(QStringLiteral("AbrirComprobantesRptComprobantes"), [](const QVariant&) {
        AbrirComprobantesRptComprobantes();
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirXtrasRptCuadroResultado"), [](const QVariant&) {
        AbrirXtrasRptCuadroResultado();
        return true;
    });
    GanchosComprobantesMuestra::imprimirComprobantes = RptComprobantesLista;
}
