#include "RegistrarReportes.h"

#include "Acciones.h"
#include "CRM.h"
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
    // The summary a mailed document carries of the documents it applies.
    GanchosCRM::pdfComprobantesImpagos = [](int, const QString& ids, const QString& titulo, const QString& archivo) {
        return PDFComprobantesImpagosEmpresa(titulo, ids, archivo);
    };
}
