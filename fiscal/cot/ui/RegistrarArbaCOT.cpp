#include "RegistrarArbaCOT.h"

#include "Acciones.h"
#include "ArbaCOTABM.h"
#include "CodigoArtCOT.h"
#include "ComprobantesABMLIva.h"
#include "ComprobantesImpGral.h"
#include "DtArbaCOT.h"
#include "FactDlgVerificadorCompras.h"
#include "ImprimeFormulario799.h"
#include "qmkMensajes.h"

namespace {

// The CAE check sheet (special form 781) of a document the agency confirmed; false when the form
// did not load.
bool imprimeConstatacion(const TRComprobante& c)
{
    if (!CargaFormularioEspecial(781))
        return false;
    TAROtrosTributos otros {};
    QString pdf;
    ImprimeFormulario799(781, QString(), otros, QDate(), c, true, pdf);
    return true;
}

} // namespace

void RegistrarArbaCOT()
{
    CreaDtArbaCOT();
    RegistroPantallas::Registrar(QStringLiteral("AbrirArbaCOTABM"), [](const QVariant&) {
        AbrirArbaCOTABM();
        return true;
    });
    GanchosCodigoArtCOT::nomenclador = [] {
        QList<TRNomencladorCOT> lista;
        if (DtArbaCOT)
            for (const TRNomencladorArbaCOT& n : DtArbaCOT->Nomenclador())
                lista << TRNomencladorCOT { n.CodNomenclador, n.Descripcion };
        return lista;
    };
    // A request stopped by an article without its code lets the user choose it at once.
    GanchosArbaCOT::elegirCodigoArticulo = [](qint64 idArticulo, const QString& actual) {
        QString codigo = actual;
        QString descripcion;
        if (AbrirCodigoArtCOT(codigo, descripcion) == mrOk)
            GrabarCodigoCOTArticulo(idArticulo, codigo);
    };
    GanchosComprobantesABMLIvaUi::ImprimeConstatacion = imprimeConstatacion;
    GanchosVerificadorCompras::imprimeConstatacion = imprimeConstatacion;
}
