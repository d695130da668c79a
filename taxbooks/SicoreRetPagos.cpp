/*
 * Produces two outputs from the same withholdings: fixed-width records and a listing in code page
 * 1252. ArmarArchivosRetPagos walks the rows of SqlRetencionesPagos, gathers the documents,
 * supplier and tax row of each into a TRetencionPago and passes it to AgregarRetencionPago, which
 * adds to both outputs. The helpers at the top decide document number, code and text forms, and
 * valoresLinea pairs its values with the layout's fields by position, so those two must be changed
 * together.
 */
#include "SicoreRetPagos.h"

#include "ArchivosAgentes.h"
#include "Cp1252.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesTributos.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkRConj.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <cmath>
#include <memory>

namespace {

// Document kind that selects tax code 0767 in valoresLinea; the other kinds get 0217.
constexpr int kRetencionIVAPagos = 116;

QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// "0.00" with "," (rounded), as the listing and the file's amounts.
QString importe(double v)
{
    return Codificar::ImporteConSeparador(2)(v, 0, u',');
}

CampoFijo importeBlancos(const QString& nombre, int ancho)
{
    return { nombre, ancho, u' ', true, Codificar::ImporteConSeparador(2) };
}

// Salary receipts are known only by this phrase in the concept, in upper or lower case; it changes
// both the document number and the code of the line.
bool esSueldo(const TRComprobante& w)
{
    return w.Concepto.contains(QStringLiteral("Recibo de Sueldo"), Qt::CaseInsensitive);
}

// The document number of the line: the payment order's, or for a salary receipt or a refund the
// digits of the withholding's concept read as a number.
QString numeroDocumento(const TRetencionPago& r)
{
    if (esSueldo(r.W) || r.OT.EsDevolucion) {
        QString d = SoloNumeros(r.W.Concepto);
        // Stops at one character so that a zero survives: 00045 gives 45, 000 gives 0, and a
        // concept without digits gives 0 as well.
        while (d.size() > 1 && d.startsWith(u'0'))
            d.remove(0, 1);
        return d.isEmpty() ? QStringLiteral("0") : d;
    }
    return r.O.NroComprobante;
}

QString codigoComprobante(const TRetencionPago& r)
{
    // The refund is tested first, so a refund of a salary withholding is 03 and not 08.
    if (r.OT.EsDevolucion)
        return QStringLiteral("03");
    return esSueldo(r.W) ? QStringLiteral("08") : QStringLiteral("06");
}

QString cuit(const QString& t)
{
    // The CUIT keeps its digits (and the decimal separator the file uses).
    QString r;
    for (QChar c : t)
        if (c.isDigit() || c == u',')
            r += c;
    return r;
}

} // namespace

QString SqlRetencionesPagos(const QDate& desde, const QDate& hasta)
{
    // The subqueries on ComprobantesAfectadosSaldos must find at most one row per withholding, or
    // the statement fails. With none, IdOrden is NULL, which is later read as 0, and NroOrdenPago
    // falls back to the concept. Both end dates are included. Point of sale 3 with number 45 gives
    // the legal number 0000-3-000045.
    return QStringLiteral(
        "SELECT F.Id_Comprobante, F.TipoComprobante,\n"
        "       (SELECT CAS.Id_ComprobanteAfectado FROM ComprobantesAfectadosSaldos AS CAS\n"
        "        WHERE CAS.Id_Comprobante = F.Id_Comprobante) AS IdOrden,\n"
        "       F.Fecha, CONCAT('0000-', F.NroPtoVta, '-', LPAD(F.NroComprobante, 6, '0')) AS "
        "NroComprobanteLegal,\n"
        "       IFNULL(GetNombreAbrevYNroLegalComprobante((SELECT CAS.Id_ComprobanteAfectado\n"
        "              FROM ComprobantesAfectadosSaldos AS CAS WHERE CAS.Id_Comprobante = "
        "F.Id_Comprobante)),\n"
        "              F.Concepto) AS NroOrdenPago,\n"
        "       F.NroComprobante, F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT, F.Total\n"
        "FROM Facturas AS F\n"
        "WHERE (TipoComprobante IN(%1))\n"
        "      AND %2\n"
        "      AND (F.Fecha >= %3)AND (F.Fecha <= %4)\n"
        "ORDER BY F.Fecha, NroComprobanteLegal;")
        .arg(ConjuntoBytesATexto(SCRetGananciasIVAPagos), GetFiltroSis(0x61, QString()), FechaSQL(desde),
            FechaSQL(hasta));
}

const DisenoRegistro& DisenoSicoreRetPago()
{
    // The widths must add up to 212, with the tax code starting after the first 44 characters. The
    // certificate number is filled with zeros instead of blanks, so an empty value comes out as
    // fourteen zeros.
    static const DisenoRegistro d { QStringLiteral("SICORE retención en pagos"), 212,
        {
            CampoFijoTexto(QStringLiteral("Código de comprobante"), 2),
            CampoFijoTexto(QStringLiteral("Fecha de emisión del comprobante"), 10),
            { QStringLiteral("Número de comprobante"), 16, u' ', true, {} },
            importeBlancos(QStringLiteral("Importe del comprobante"), 16),
            CampoFijoTexto(QStringLiteral("Código de impuesto"), 4),
            CampoNumeroFijo(QStringLiteral("Código de régimen"), 3),
            CampoFijoTexto(QStringLiteral("Código de operación"), 1),
            importeBlancos(QStringLiteral("Base de cálculo"), 14),
            CampoFijoTexto(QStringLiteral("Fecha de emisión de la retención"), 10),
            CampoFijoTexto(QStringLiteral("Código de condición"), 2),
            CampoFijoTexto(QStringLiteral("Retención a sujetos suspendidos"), 1),
            importeBlancos(QStringLiteral("Importe de la retención"), 14),
            importeBlancos(QStringLiteral("Porcentaje de exclusión"), 6),
            CampoFijoTexto(QStringLiteral("Fecha de publicación del boletín"), 10),
            { QStringLiteral("Tipo de documento del retenido"), 2, u' ', true, {} },
            CampoFijoTexto(QStringLiteral("Número de documento del retenido"), 20),
            { QStringLiteral("Número de certificado original"), 14, u'0', false, {} },
            CampoFijoTexto(QStringLiteral("Denominación del ordenante"), 30),
            CampoFijoTexto(QStringLiteral("Acrecentamiento"), 1),
            CampoFijoTexto(QStringLiteral("CUIT del país del retenido"), 11),
            CampoFijoTexto(QStringLiteral("CUIT del ordenante"), 11),
            CampoFijoTexto(QStringLiteral("Ceros"), 14),
        },
        "\r\n", u',' };
    return d;
}

static QVariantList valoresLinea(const TRetencionPago& r)
{
    // Only a refund names the original order: four zeros, four digits of point of sale and six of
    // number, 14 in all, so 3 and 45 give 00000003000045.
    const QString certificado = r.OT.EsDevolucion ? QStringLiteral("0000")
            + RellenarIzquierda(r.O.NroPtoVta, 4, u'0') + RellenarIzquierda(r.O.NroComprobante, 6, u'0')
                                                  : QString();
    // The withheld amount is written unsigned, while the order's total and the base are passed as
    // they stand. A missing regime becomes 0. Both dates are the withholding's own.
    return { codigoComprobante(r), fecha(r.W.Fecha), numeroDocumento(r), r.O.Total,
        r.W.TipoComprobante == kRetencionIVAPagos ? QStringLiteral("0767") : QStringLiteral("0217"),
        r.OT.CodigoRegimen.isEmpty() ? QStringLiteral("0") : r.OT.CodigoRegimen, QStringLiteral("1"),
        r.OT.BaseImp, fecha(r.W.Fecha), r.OT.EsInscripto ? QStringLiteral("01") : QStringLiteral("02"),
        QStringLiteral("0"), std::fabs(r.W.Total), 0.0, QString(), QString::number(r.Proveedor.TipoDocumento),
        cuit(r.W.NroCUIT), certificado, QString(), QStringLiteral("0"), QString(), QString(),
        QString(14, u'0') };
}

QString LineaSicoreRetPago(const TRetencionPago& r)
{
    return ArmarRegistro(DisenoSicoreRetPago(), valoresLinea(r));
}

QString EncabezadoListadoRetPago()
{
    return QStringLiteral(
        "Nro.Ret;Concepto operación; Regimen;Tipo de comprobante OP-RC;Fecha OP-RC;Nro OP-RC;"
        "Importe que origina la retención;Fecha Ret;Base calculo;Importe Ret;Cuit;Razon social;"
        "Domicilio");
}

QString LineaListadoRetPago(const TRetencionPago& r)
{
    // Thirteen values in the order of the header's thirteen titles; RC is written when no payment
    // order was read.
    return QStringList { r.NombreYNro, r.W.Concepto, r.OT.CodigoRegimen,
        r.O.IdComprobante != 0 ? QStringLiteral("OP") : QStringLiteral("RC"), fecha(r.W.Fecha),
        numeroDocumento(r), importe(r.O.Total), fecha(r.W.Fecha), importe(r.OT.BaseImp),
        importe(std::fabs(r.W.Total)), cuit(r.W.NroCUIT), r.Proveedor.Nombre, r.Proveedor.Direccion }
        .join(u';');
}

bool AgregarRetencionPago(const TRetencionPago& r, TArchivoFijo& archivo, QByteArray& listado)
{
    // Lets a caller start with an empty listing and still get the header once.
    if (listado.isEmpty())
        listado = ACp1252(EncabezadoListadoRetPago()) + "\r\n";
    // The record goes first: if it is refused, the listing gets no line, so both outputs keep the
    // same rows.
    if (!archivo.agregar(DisenoSicoreRetPago(), valoresLinea(r), r.NombreYNro))
        return false;
    listado += ACp1252(LineaListadoRetPago(r)) + "\r\n";
    return true;
}

bool ArmarArchivosRetPagos(QSqlQuery& filas, TArchivoFijo& archivo, QByteArray& listado)
{
    // Assigned, not appended, so an old listing is dropped and an empty period still gives the
    // header.
    listado = ACp1252(EncabezadoListadoRetPago()) + "\r\n";
    if (!filas.first())
        return !archivo.fallido();
    do {
        // New for each row, so a withholding without order or tax row does not inherit those of
        // the row before.
        TRetencionPago r;
        const QSqlRecord f = filas.record();
        // Has to come before the supplier, tax and name lookups, which use ids taken from W.
        LeerComprobante(f.value(QStringLiteral("Id_Comprobante")).toInt(), r.W);
        const int idOrden = f.value(QStringLiteral("IdOrden")).toInt();
        if (idOrden != 0)
            LeerComprobante(idOrden, r.O);
        LeerEmpresa(1, r.W.IdEmpresa, r.Proveedor);
        auto tributos = std::make_unique<TAROtrosTributos>();
        if (LeerOtrosTributosComprobante(r.W.IdComprobante, true, *tributos))
            r.OT = (*tributos)[0];
        r.NombreYNro = GetNombreYNroComprobante(r.W.IdComprobante);
        if (!AgregarRetencionPago(r, archivo, listado))
            return false;
    } while (filas.next());
    filas.first();
    return true;
}

QString NombreArchivoRetPagos(const QString& periodo)
{
    QString n = NombreArchivoValido(periodo);
    // Dots go before the extension is added, or its own would be lost.
    n.remove(u'.');
    return n + QStringLiteral(".TXT");
}
