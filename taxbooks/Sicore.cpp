/*
 * Turns the other-tax rows of a period into fixed-width records for income tax and VAT. SqlSicore
 * writes the query; ArmarArchivoSicore walks its result, reads the documents behind each row and
 * hands them to AgregarPercepcionSicore or AgregarRetencionSicore. Those two build a list of
 * values that must match the fields of their layout in number and order, so a change in one needs
 * the same change in the other. Query and walk must be given the same regime and operation, since
 * these also pick the codes and the layout.
 */
#include "Sicore.h"

#include "DtModComprobantes.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <cmath>

namespace {

QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Cut to two decimals with ",", blanks on the left; a negative amount is "-" before the blanks.
CampoFijo importe(const QString& nombre, int ancho)
{
    // The encoder gets the absolute value and the sign is put in front afterwards, in the first
    // column: -12.34 in a width of 14 becomes "-", eight blanks and "12,34". A negative that cuts
    // to zero, such as -0.004, stays a plain "0,00".
    const CodificadorCampo cortado = Codificar::ImporteCortado(2);
    return { nombre, ancho, u' ', true, [cortado](const QVariant& valor, int w, QChar sep) {
                const double v = valor.toDouble();
                const QString abs = cortado(std::fabs(v), w, sep);
                if (v >= 0 || abs == QStringLiteral("0") + sep + QStringLiteral("00"))
                    return abs;
                return u'-' + abs.rightJustified(w - 1, u' ');
            } };
}

CampoFijo numero(const QString& nombre, int ancho)
{
    return CampoNumeroFijo(nombre, ancho);
}

CampoFijo texto(const QString& nombre, int ancho)
{
    return CampoFijoTexto(nombre, ancho);
}

} // namespace

// Income tax has a regime of its own only for withholdings (078) and VAT only for perceptions
// (602); the other two pairs carry 000.
TCodigosSicore CodigosSicore(TRegimenSicore regimen, TOperacionSicore op)
{
    const bool ret = op == TOperacionSicore::Retenciones;
    if (regimen == TRegimenSicore::Ganancias)
        return { QStringLiteral("0217"), ret ? QStringLiteral("078") : QStringLiteral("000") };
    return { QStringLiteral("0767"), ret ? QStringLiteral("000") : QStringLiteral("602") };
}

QString SqlSicore(
    TRegimenSicore regimen, TOperacionSicore op, TMetodoSicore metodo, const QDate& desde, const QDate& hasta)
{
    const bool practicadas = metodo == TMetodoSicore::Practicadas;
    // The base text must end inside its WHERE clause: every branch goes on with AND, and ORDER BY
    // closes the statement.
    QString s = SqlOtrosTributosDelPeriodo(desde, hasta);
    // The certifying document tells made from suffered: kind 100 or 92 for income tax, 116 or 52
    // for VAT withholdings, and a sale or a purchase for VAT perceptions.
    if (regimen == TRegimenSicore::Ganancias)
        s += QStringLiteral("AND(TipoCompCertificado = %1)").arg(practicadas ? 100 : 92);
    else if (op == TOperacionSicore::Retenciones)
        s += QStringLiteral(
            "AND(Id_TipoAnticipoTributo = 2)AND(Id_Tributo = 3)\nAND(TipoCompCertificado = %1)")
                 .arg(practicadas ? 116 : 52);
    else
        s += QStringLiteral("AND(Id_TipoAnticipoTributo = 1)AND(Id_Tributo = 3)\nAND %1(TipoCompCertificado)")
                 .arg(practicadas ? QStringLiteral("EsComprobanteDeVenta")
                                  : QStringLiteral("EsComprobanteDeCompra"));
    return s + QStringLiteral("\nORDER BY Fecha, Id_OtroTributo");
}

const DisenoRegistro& DisenoSicorePercepcion()
{
    // Built on the first call and shared from then on. The widths must add up to 159: 44 through
    // the document's amount, 87 from the tax code to the document number, 28 for the certificate.
    static const DisenoRegistro d { QStringLiteral("SICORE percepción"), 159,
        { numero(QStringLiteral("Código de comprobante"), 2),
            texto(QStringLiteral("Fecha del comprobante"), 10), numero(QStringLiteral("Punto de venta"), 5),
            numero(QStringLiteral("Número de comprobante"), 8),
            importe(QStringLiteral("Importe del comprobante"), 19),
            texto(QStringLiteral("Código de impuesto"), 4), texto(QStringLiteral("Código de régimen"), 3),
            texto(QStringLiteral("Código de operación"), 1), importe(QStringLiteral("Base de cálculo"), 14),
            texto(QStringLiteral("Fecha de emisión"), 10), texto(QStringLiteral("Código de condición"), 3),
            importe(QStringLiteral("Importe percibido"), 14),
            importe(QStringLiteral("Porcentaje de exclusión"), 6),
            texto(QStringLiteral("Fecha de boletín"), 10), numero(QStringLiteral("Tipo de documento"), 2),
            texto(QStringLiteral("Número de documento"), 20),
            texto(QStringLiteral("Certificado original"), 28) },
        "\r\n", u',' };
    return d;
}

const DisenoRegistro& DisenoSicoreRetencion()
{
    // Cut at 44 and 131 like the perception layout, but in the first part the number takes 12 and
    // the amount 20, and the last 28 are split into 22 and 6.
    static const DisenoRegistro d { QStringLiteral("SICORE retención"), 159,
        { texto(QStringLiteral("Código de comprobante"), 2),
            texto(QStringLiteral("Fecha del comprobante"), 10),
            numero(QStringLiteral("Número de comprobante"), 12),
            importe(QStringLiteral("Importe del comprobante"), 20),
            texto(QStringLiteral("Código de impuesto"), 4), texto(QStringLiteral("Código de régimen"), 3),
            texto(QStringLiteral("Código de operación"), 1), importe(QStringLiteral("Base de cálculo"), 14),
            texto(QStringLiteral("Fecha de emisión"), 10), texto(QStringLiteral("Código de condición"), 3),
            importe(QStringLiteral("Importe retenido"), 14),
            importe(QStringLiteral("Porcentaje de exclusión"), 6),
            texto(QStringLiteral("Fecha de boletín"), 10), numero(QStringLiteral("Tipo de documento"), 2),
            texto(QStringLiteral("Número de documento"), 20),
            numero(QStringLiteral("Punto de venta del certificado"), 22),
            numero(QStringLiteral("Número de certificado"), 6) },
        "\r\n", u',' };
    return d;
}

bool AgregarPercepcionSicore(
    const TCodigosSicore& codigos, const TROtrosTributos& ot, const TRComprobante& d, TArchivoFijo& archivo)
{
    const double base = SCNCreditoVenta.contiene(d.TipoComprobante) ? ot.Importe : ot.BaseImp;
    // Every amount goes out unsigned here. A credit note with 30 perceived therefore shows 30,00
    // both as base and as perceived amount.
    return archivo.agregar(DisenoSicorePercepcion(),
        { GetTipoAFIPComprobante(d.TipoComprobante), fecha(d.Fecha), d.NroPtoVta, d.NroComprobante,
            std::fabs(d.Total), codigos.impuesto, codigos.regimen, QStringLiteral("2"), std::fabs(base),
            fecha(d.Fecha), QStringLiteral("130"), std::fabs(ot.Importe), 0.0, QString(), d.TipoDoc,
            SoloNumeros(d.NroCUIT), QString(28, u'0') },
        d.NroComprobante);
}

bool AgregarRetencionSicore(const TCodigosSicore& codigos, const TROtrosTributos& ot, const TRComprobante& d,
    const TRComprobante& c, int tipoDocEmpresa, TArchivoFijo& archivo)
{
    // d supplies date, number and amount, c the tax id and the closing 28 characters. Amounts keep
    // their sign, unlike in the perception, so a negative one shows its "-".
    return archivo.agregar(DisenoSicoreRetencion(),
        { QStringLiteral("06"), fecha(d.Fecha), d.NroComprobante, d.Total, codigos.impuesto, codigos.regimen,
            QStringLiteral("1"), ot.BaseImp, fecha(d.Fecha), QStringLiteral("010"), ot.Importe, 0.0,
            QString(), c.TipoDoc != 0 ? int(c.TipoDoc) : tipoDocEmpresa, SoloNumeros(c.NroCUIT), c.NroPtoVta,
            c.NroComprobante },
        d.NroComprobante);
}

bool ArmarArchivoSicore(TRegimenSicore regimen, TOperacionSicore op, QSqlQuery& filas, TArchivoFijo& archivo)
{
    const TCodigosSicore codigos = CodigosSicore(regimen, op);
    if (!filas.first())
        return !archivo.fallido();
    do {
        const TROtrosTributos ot = OtroTributoDeFila(filas.record());
        TRComprobante d;
        // continue jumps to the filas.next() test, so the loop still advances past a dropped row.
        if (!LeerComprobante(ot.IdComp, d))
            continue;
        bool ok = true;
        if (op == TOperacionSicore::Retenciones) {
            TRComprobante c;
            if (!LeerComprobante(ot.IdCompCertif, c))
                continue;
            // The company lookup runs only when the certificate has no document type; otherwise
            // the 0 passed is ignored.
            ok = AgregarRetencionSicore(
                codigos, ot, d, c, c.TipoDoc ? 0 : GetTipoDocumentoDeEmpresa(d.IdEmpresa), archivo);
        } else {
            ok = AgregarPercepcionSicore(codigos, ot, d, archivo);
        }
        if (!ok)
            return false;
    } while (filas.next());
    // Leaves the caller on the first row again, which needs a query that is not forward-only;
    // after a failed record it stays on the failing row.
    filas.first();
    return true;
}

QString NombreArchivoSicore(TRegimenSicore regimen, TOperacionSicore op, int mes, const QString& anio)
{
    return (op == TOperacionSicore::Percepciones ? QStringLiteral("Percepciones")
                                                 : QStringLiteral("Retenciones"))
        + QStringLiteral(" de ")
        + (regimen == TRegimenSicore::IVA ? QStringLiteral("IVA") : QStringLiteral("Ganancias"))
        + QStringLiteral(" - ") + NombreMes(QDate(2000, mes, 1)) + anio + QStringLiteral(".txt");
}
