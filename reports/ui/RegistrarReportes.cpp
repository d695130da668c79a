#include "RegistrarReportes.h"

#include "Acciones.h"
#include "ComprobantesABM.h"
#include "ComprobantesMuestra.h"
#include "ComprobantesRptComprobantes.h"
#include "ComprobantesRptImpagosPorVendedorConDetalle.h"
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
    GanchosComprobantesABM::informeAfectados = [](const QString& titulo, const QString& ids) {
        PDFComprobantesImpagosEmpresa(titulo, ids, QString());
    };
}
