/*
 * Fills a print form's variables with the texts and barcode of each document in a batch and
 * renders one PDF per document. The variables belong to a single form loaded in the process: the
 * issuer's are set once before the loop, and the document's are overwritten on each pass just
 * before printing. The form must therefore be read first, and it is cleared on leaving.
 */
#include "CuponesCobro.h"

#include "CodificaBarrasI25.h"
#include "DtMod.h"
#include "RegistroEntidad.h"
#include "RptForms.h"
#include "ZtWinReg.h"
#include "qmkForms.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QLocale>

namespace {

QString Dmy(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

// "$ " and the amount in its shortest decimal form.
QString Pesos(double importe)
{
    // The C locale gives a decimal point and no thousands separator, and the shortest form drops
    // trailing zeros: 1234.50 becomes "$ 1234.5".
    return QStringLiteral("$ ")
        + QLocale::c().toString(RedondearStr(2, importe), 'g', QLocale::FloatingPointShortest);
}

void Variable(const char* nombre, const QString& valor)
{
    SetVariableFormulario(QLatin1String(nombre), 0, valor, 2);
}

// The form is the process's one loaded form: released on every way out.
struct FormularioCargado {
    ~FormularioCargado() { LimpiaValoresFormulario(); }
};

} // namespace

bool ArmaRapiPago(const TRMedioCobroElect& m, const QList<TComprobanteLote>& comprobantes,
    const QDate& fechaLote, QStringList* pdfs)
{
    if (m.IdMcElectronico == 0 || m.FrmCupon.trimmed().isEmpty())
        return false;
    const QString archivoFrm
        = ResolverArchivoFormulario(IncluirBarra(RegGetDefaultFormsPath()) + m.FrmCupon.trimmed());
    if (!LeerArchivoFormulario(archivoFrm))
        return false;
    // Created only once the form has been read, so the early returns above clear nothing. The
    // explicit call after it removes values left by an earlier use.
    FormularioCargado liberar;
    LimpiaValoresFormulario();
    const qint64 entidad = GetIdEntidadActiva();
    Variable("NombreEmisor", GetRazonSocialEntidad(entidad));
    if (DtMod) {
        Variable("DireccionEmisor", DtMod->SucursalTexto(QStringLiteral("Direccion")));
        Variable("TelefonoEmisor", DtMod->SucursalTexto(QStringLiteral("Telefono")));
    }
    const quint8 impresora = ZtWinReg ? ZtWinReg->WRegGetPrinterIndex(1) : 0;
    for (const TComprobanteLote& c : comprobantes) {
        QString digitos = DigitosCodigoBarrasCupon(m.IdAsignado, c);
        // Without a check digit there is no valid code to print, so the batch ends here and the
        // guard still clears the form.
        if (!AgregaDigitoVerificador(digitos))
            return false;
        const QString c7 = CodigoClienteC7(c.CodigoEmpresa);
        Variable("NombreCliente", c.NombreEmpresa);
        Variable("CodigoCliente", c7);
        Variable("CodYNomCliente", c7 + QStringLiteral(" - ") + c.NombreEmpresa);
        Variable("ConceptoComprobante", c.Concepto);
        // The first period starts on day 1 of the document's month, not on its date: dated
        // 17/03/24 and due 20/03/24, it prints 01/03/24 to 20/03/24.
        Variable("NotaComprobante1",
            QStringLiteral("1er. vto. del (") + Dmy(QDate(c.Fecha.year(), c.Fecha.month(), 1))
                + QStringLiteral(" al ") + Dmy(c.Vence) + u')');
        Variable("TotalComprobante", Pesos(c.Total));
        Variable("NotaComprobante2",
            QStringLiteral("2do. vto. del (") + Dmy(c.Vence) + QStringLiteral(" al ") + Dmy(c.Vence2) + u')');
        Variable("TotalComprobanteVto1", Pesos(c.TotalVto));
        // Interleaved 2 of 5 encodes digits in pairs, so the flag reports an odd count: 43 digits
        // pass true, 44 pass false.
        const QString barras = CodificaBarrasI25(digitos, digitos.size() % 2 == 1);
        Variable("CodBarrasAFIP", barras);
        Variable("CodBarrasAFIPwFont", barras);
        Variable("ValorGen1", digitos);
        const QString pdf = ArchivoPdfCupon(m.PathPDfsOUT, c.NombreEmpresa, fechaLote);
        ImprimeFormulario(QString(), archivoFrm, pdf, false, false, true, 1, impresora);
        if (pdfs)
            *pdfs << pdf;
    }
    return true;
}
