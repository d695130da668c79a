#include "RegimenesSiap.h"

#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// The finished line and its length.
QString linea(const QString& expresion)
{
    return QStringLiteral("%1 AS LineaAExportar, LENGTH(%1) AS CrtExp").arg(expresion);
}

QString entre(const QString& columna, const QDate& desde, const QDate& hasta)
{
    return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(columna, FechaSQL(desde), FechaSQL(hasta));
}

// An amount with "." and two decimals, zeros on the left (a "-" stays after them).
QString importe(const QString& columna, int ancho)
{
    return QStringLiteral("LPAD(CAST(%1 AS DECIMAL(10,2)), %2, '0')").arg(columna).arg(ancho);
}

// An amount in cents without sign, zeros on the left.
QString centavos(const QString& columna, int ancho)
{
    return QStringLiteral("LPAD(REPLACE(REPLACE(CAST(%1 AS DECIMAL(10,2)), '.', ''), '-', ''), %2, '0')")
        .arg(columna)
        .arg(ancho);
}

const QString kCuitConGuiones = QStringLiteral("zttables.FormatCUIT(F.NroCuit)");
const QString kCuitDigitos = QStringLiteral("zttables.GetSoloNumerosStr(F.NroCuit)");

// A withholding suffered on collections: the documents of the kind in the period within the
// user's scope, annulled and deleted left out.
QString retencionCobro(int tipo, const QString& lineaExpr, const QDate& desde, const QDate& hasta)
{
    QString sql = QStringLiteral(
        "SELECT F.Id_Comprobante, F.Fecha, GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante) AS "
        "Comprobante,\n"
        "  (SELECT T.Nombre FROM TiposComprobantes AS T WHERE T.Tipo = F.TipoComprobante) AS "
        "TipoComprobanteSTR,\n"
        "  CONCAT(F.NroPtoVta, '-', LPAD(F.NroComprobante, 8, '0')) AS NroComprobanteLegal,\n"
        "  F.CodigoEmpresa, F.NombreEmpresa, F.NroCuit, F.Total, %1\n"
        "FROM Facturas AS F\n"
        "WHERE (F.TipoComprobante = %2)\n"
        "  AND %3\n")
                      .arg(linea(lineaExpr))
                      .arg(tipo)
                      .arg(entre(QStringLiteral("F.Fecha"), desde, hasta));
    const QString alcance = GetFiltroPtoVtaDenegados(97, QStringLiteral("F."));
    if (!alcance.isEmpty())
        sql += QStringLiteral("  AND ") + alcance + u'\n';
    return sql + QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante");
}

QString citi(bool ventas, const QDate& desde, const QDate& hasta)
{
    const QString cuit = QStringLiteral("REPLACE(REPLACE(F.NroCUIT, '-', ''), '/', '')");
    QString expr;
    QString condicion;
    if (ventas) {
        expr = QStringList { QStringLiteral("'1'"), QStringLiteral("DATE_FORMAT(F.Fecha, '%Y%m%d')"),
            QStringLiteral(
                "CASE WHEN F.TipoComprobante IN (12, 86) THEN '01' WHEN F.TipoComprobante = 15 THEN '02' "
                "WHEN F.TipoComprobante = 18 THEN '03' WHEN F.TipoComprobante IN (13, 87) THEN '06' "
                "WHEN F.TipoComprobante = 16 THEN '07' WHEN F.TipoComprobante = 19 THEN '08' "
                "WHEN F.TipoComprobante = 44 THEN '19' WHEN F.TipoComprobante = 45 THEN '20' "
                "WHEN F.TipoComprobante = 46 THEN '21' WHEN F.TipoComprobante = 2 THEN '83' ELSE '--' END"),
            QStringLiteral("'1'"), QStringLiteral("LPAD(F.NroPtoVta, 4, '0')"),
            QStringLiteral("LPAD(F.NroComprobante, 20, '0')"),
            QStringLiteral("LPAD(F.NroComprobante, 20, '0')"),
            QStringLiteral("CASE WHEN F.TipoComprobante IN (12, 86, 15, 18, 13, 87, 16, 19) "
                           "AND CHAR_LENGTH(F.NroCUIT) > 8 THEN '80' "
                           "WHEN F.TipoComprobante IN (13, 87, 16, 19) THEN '96' ELSE '--' END"),
            cuit, QStringLiteral("RPAD(F.NombreEmpresa, 30, ' ')"), centavos(QStringLiteral("F.Total"), 15),
            centavos(QStringLiteral("F.NetoNoGravado"), 15), centavos(QStringLiteral("F.NetoGravado"), 15),
            QStringLiteral("'2100'"), centavos(QStringLiteral("F.IVA"), 15),
            QStringLiteral("REPEAT('0', 90)"), QStringLiteral("'00'"), QStringLiteral("'000'"),
            QStringLiteral("'0000000000'"), QStringLiteral("'1'"), QStringLiteral("'0'"),
            QStringLiteral("'00000000000000'"), QStringLiteral("'00000000'"), QStringLiteral("'00000000'"),
            QStringLiteral("REPEAT('0', 75)"), QStringLiteral("'00000000'"),
            QStringLiteral("REPEAT('0', 15)") }
                   .join(QStringLiteral(", "));
        condicion = QStringLiteral("EsComprobanteDeVenta(F.TipoComprobante) AND NOT (F.Estado <=> 3)");
    } else {
        expr = QStringList { QStringLiteral(
                                 "CASE F.TipoComprobante WHEN 26 THEN '01' WHEN 27 THEN '06' WHEN 28 THEN "
                                 "'11' "
                                 "WHEN 117 THEN '51' WHEN 31 THEN '02' WHEN 32 THEN '07' WHEN 33 THEN '12' "
                                 "WHEN 118 THEN '52' ELSE '--' END"),
            QStringLiteral("LPAD(F.NroPtoVta, 4, '0')"),
            QStringLiteral("LPAD(RIGHT(F.NroComprobante, 8), 20, '0')"),
            QStringLiteral("DATE_FORMAT(F.Fecha, '%Y%m%d')"), cuit,
            QStringLiteral("RPAD(F.NombreEmpresa, 25, ' ')"), centavos(QStringLiteral("F.IVA"), 12),
            QStringLiteral("'00000000000'"), QStringLiteral("REPEAT(' ', 25)"),
            QStringLiteral("'000000000000'") }
                   .join(QStringLiteral(", "));
        condicion
            = QStringLiteral("F.TipoComprobante IN (26, 27, 28, 117, 31, 32, 33, 118) AND NOT (F.IVA = 0)");
    }
    QString sql = QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, "
                                 "GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante) AS Comprobante,\n"
                                 "  F.CodigoEmpresa, F.NombreEmpresa, F.NroCuit, F.IVA, F.Total, %1\n"
                                 "FROM Facturas AS F\n"
                                 "WHERE %2\n"
                                 "  AND %3\n")
                      .arg(linea(QStringLiteral("CONCAT(%1)").arg(expr)), condicion,
                          entre(QStringLiteral("F.Fecha"), desde, hasta));
    const QString alcance = GetFiltroSis(97, QStringLiteral("F."));
    if (!alcance.isEmpty())
        sql += QStringLiteral("  AND ") + alcance + u'\n';
    return sql + QStringLiteral("ORDER BY F.Fecha, F.NroPtoVta, F.TipoComprobante, F.NroComprobante");
}

} // namespace

QString SqlSiapIvaPerEnCompras(const QDate& desde, const QDate& hasta)
{
    const QString expr = QStringLiteral(
        "CONCAT(IF(COT.CodigoRegimen IS NULL OR COT.CodigoRegimen = 0, '241', COT.CodigoRegimen), %1, "
        "DATE_FORMAT(COT.Fecha, '%d/%m/%Y'), LPAD(F.NroComprobante, 8, '0'), LPAD(F.NroComprobante, 8, '0'), "
        "%2)")
                             .arg(kCuitConGuiones, importe(QStringLiteral("COT.Importe"), 16));
    QString sql = QStringLiteral(
        "SELECT COT.Id_Comprobante, COT.Fecha, GetNombreAbrevYNroLegalComprobante(COT.Id_Comprobante) AS "
        "Comprobante,\n"
        "  F.CodigoEmpresa, F.NombreEmpresa, F.NroCuit, COT.CodigoRegimen, COT.Porc, COT.Importe, %1\n"
        "FROM ComprobantesFacturasOtrosTributos AS COT\n"
        "JOIN Facturas AS F ON F.Id_Comprobante = COT.Id_Comprobante\n"
        "WHERE (COT.Id_Tributo = 3) AND EsComprobanteDeCompra(F.TipoComprobante)\n"
        "  AND %2\n")
                      .arg(linea(expr), entre(QStringLiteral("COT.Fecha"), desde, hasta));
    const QString alcance = GetFiltroSis(97, QStringLiteral("COT."));
    if (!alcance.isEmpty())
        sql += QStringLiteral("  AND ") + alcance + u'\n';
    return sql + QStringLiteral("ORDER BY COT.Fecha, COT.Id_OtroTributo");
}

QString SqlSiapIVARetEnCobros(const QDate& desde, const QDate& hasta)
{
    return retencionCobro(52,
        QStringLiteral(
            "CONCAT('214', %1, DATE_FORMAT(F.Fecha, '%d/%m/%Y'), LPAD(F.NroComprobante, 16, '0'), %2)")
            .arg(kCuitConGuiones, importe(QStringLiteral("F.Total"), 16)),
        desde, hasta);
}

QString SqlSiapSUSSRetEnCobros(const QDate& desde, const QDate& hasta)
{
    return retencionCobro(103,
        QStringLiteral("CONCAT(%1, DATE_FORMAT(F.Fecha, '%Y/%m/%d'), LPAD(F.NroComprobante, 10, '0'), %2)")
            .arg(kCuitDigitos, importe(QStringLiteral("F.Total"), 15)),
        desde, hasta);
}

QString SqlSiapGanRetEnCobros(const QDate& desde, const QDate& hasta)
{
    return retencionCobro(92,
        QStringLiteral("CONCAT(%1, LPAD(F.NroComprobante, 10, '0'), DATE_FORMAT(F.Fecha, '%d'), "
                       "DATE_FORMAT(F.Fecha, '%m'), DATE_FORMAT(F.Fecha, '%y'), %2)")
            .arg(kCuitConGuiones, importe(QStringLiteral("F.Total"), 15)),
        desde, hasta);
}

QString SqlSiapCitiVentas(const QDate& desde, const QDate& hasta)
{
    return citi(true, desde, hasta);
}

QString SqlSiapCitiCompras(const QDate& desde, const QDate& hasta)
{
    return citi(false, desde, hasta);
}

QString NombreArchivoCiti(bool ventas, const QDate& desde, const QDate& hasta)
{
    const QString f = QStringLiteral("dd-MM-yy");
    return (ventas ? QStringLiteral("CITIVentas_") : QStringLiteral("CITICompras_")) + desde.toString(f)
        + QStringLiteral(" al ") + hasta.toString(f) + QStringLiteral(".txt");
}

bool VerificarCuitsCiti(QSqlQuery& filas)
{
    if (!filas.first())
        return true;
    do
        if (!ValidarCUIT(filas.value(QStringLiteral("NroCuit")).toString(), false)) {
            MsjError(QStringLiteral("La Empresa ")
                + filas.value(QStringLiteral("CodigoEmpresa")).toString().trimmed() + QStringLiteral(" - ")
                + filas.value(QStringLiteral("NombreEmpresa")).toString()
                + QStringLiteral(" posee un CUIT incorrecto."));
            return false;
        }
    while (filas.next());
    return true;
}
