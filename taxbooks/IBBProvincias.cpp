/*
 * Fills the temporary table IBBTmp with the gross-income tax rows of one listing and period, then
 * reads it back at three levels: plain rows, documents with their lines, and totals per province.
 * ArmarIBBTmp has to run first. The readers take neither listing nor period, so they answer for
 * whatever was built last. A MySQL temporary table is visible only to the connection that made it,
 * so the build and the reads must share one.
 */
#include "IBBProvincias.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("FrmSiapIB");

// Perceptions and withholdings differ below in the document that names the row, in the advance
// type (1 or 2) and in the concept's wording.
bool esPercepcion(TListadoIBB l)
{
    return l == TListadoIBB::PerEnCompras || l == TListadoIBB::PerEnVentas;
}

} // namespace

const TDefListadoIBB& DefListadoIBB(TListadoIBB l)
{
    // The enumerator is the index, so the entries must keep the order of TListadoIBB: RetEnCobros
    // has the value 2 and takes the third. Being static, the table outlives the call and the
    // returned reference stays valid.
    static const TDefListadoIBB defs[] = {
        { QStringLiteral("IB - Percepciones en Compras"), QStringLiteral("frmSiapIBPerEnCompras"),
            QStringLiteral("Percepciones en Compras"),
            QStringLiteral("No se registran Percepciones en el periodo.") },
        { QStringLiteral("IB - Percepciones en Ventas"), QStringLiteral("frmSiapIBPerEnVentas"),
            QStringLiteral("Percepciones en Ventas"),
            QStringLiteral("No se registran Percepciones en el periodo.") },
        { QStringLiteral("IB - Retenciones en Cobros"), QStringLiteral("frmSiapIBRetEnCobros"),
            QStringLiteral("Retenciones en Cobros"),
            QStringLiteral("No se registran Retenciones en el periodo.") },
        { QStringLiteral("IB - Retenciones en Pagos"), QStringLiteral("frmSiapIBRetEnPagos"),
            QStringLiteral("Retenciones en Pagos"),
            QStringLiteral("No se registran Retenciones en el periodo.") },
    };
    return defs[static_cast<int>(l)];
}

QStringList SqlArmarIBBTmp(TListadoIBB l, const QDate& desde, const QDate& hasta)
{
    const bool per = esPercepcion(l);
    QString documentos;
    // Perceptions are chosen by the certified type kept in the tax row itself, withholdings by the
    // type of the joined Facturas row.
    switch (l) {
    case TListadoIBB::PerEnCompras:
        documentos = QStringLiteral("EsComprobanteDeCompra(COT.TipoCompCertificado)");
        break;
    case TListadoIBB::PerEnVentas:
        documentos = QStringLiteral("EsComprobanteDeVenta(COT.TipoCompCertificado)");
        break;
    case TListadoIBB::RetEnCobros:
        documentos = QStringLiteral("EsComprobanteDeCobro(F.TipoComprobante)");
        break;
    case TListadoIBB::RetEnPagos:
        documentos = QStringLiteral("EsComprobanteDePago(F.TipoComprobante)");
        break;
    }
    // Purchase perceptions are placed in the period by the date GetFechaLivaComprobanteId gives,
    // the other listings by the tax row's own date, both ends included. IBBTmp.Fecha is the row's
    // date in every case, so a purchase row can show a date outside the period asked for.
    const QString periodo = l == TListadoIBB::PerEnCompras
        ? QStringLiteral("AND (GetFechaLivaComprobanteId(COT.Id_Comprobante) BETWEEN %1 AND %2)")
              .arg(FechaSQL(desde), FechaSQL(hasta))
        : QStringLiteral("AND (COT.Fecha >= %1)AND(COT.Fecha <= %2)").arg(FechaSQL(desde), FechaSQL(hasta));
    // A constant of this unit: written as it stands, its last blank included.
    const QString concepto
        = per ? QStringLiteral("'Percepción IBB de '") : QStringLiteral("'Retención IBB de '");
    // The order counts: CREATE would fail while a table of an earlier listing still exists. The
    // arg calls depend on their order too, since each fills the lowest markers left: %1 and %2,
    // then %3 with the number, then %4 to %6. Province 2 gets CodProvAfip 902. IFNULL keeps the
    // concept's prefix when the province has no name, because CONCAT with a NULL gives NULL.
    return {
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS IBBTmp"),
        QStringLiteral("CREATE TEMPORARY TABLE IBBTmp ENGINE=InnoDB\n"
                       "SELECT COT.Id_OtroTributo, COT.Id_Comprobante, COT.Fecha,\n"
                       "       CAST(GetNombreAbrevYNroLegalComprobante(%1) AS CHAR(60)) AS Comprobante,\n"
                       "       F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroCuit, COT.Id_Provincia,\n"
                       "       COT.Id_Provincia + 900 AS CodProvAfip,\n"
                       "       CAST(CONCAT(%2, IFNULL(zttables.GetNombreProvincia(COT.Id_Provincia), '')) AS "
                       "CHAR(80)) AS Concepto,\n"
                       "       COT.Porc, COT.BaseImp, COT.Importe\n"
                       "FROM ComprobantesFacturasOtrosTributos AS COT\n"
                       "INNER JOIN Facturas AS F ON F.Id_Comprobante = COT.Id_Comprobante\n"
                       "WHERE (COT.Id_Tributo = 2)AND(COT.Id_TipoAnticipoTributo = %3)AND %4\n"
                       "%5\n"
                       "AND %6\n"
                       "ORDER BY COT.Fecha, COT.Id_OtroTributo")
            .arg(per ? QStringLiteral("COT.Id_Comprobante") : QStringLiteral("COT.Id_CompCertificado"),
                concepto)
            .arg(per ? 1 : 2)
            .arg(documentos, periodo, GetFiltroSis(0x61, QStringLiteral("COT"))),
    };
}

// Runs the statements in order and stops at the first failure. The answer 0 means a period without
// rows, while -1 means that a statement or the count failed, so callers must tell them apart.
int ArmarIBBTmp(TListadoIBB l, const QDate& desde, const QDate& hasta)
{
    for (const QString& s : SqlArmarIBBTmp(l, desde, hasta))
        if (!EjecutaSQL(kPropietario, QStringLiteral("MySptIBB"), s))
            return -1;
    bool ok = false;
    const QVariant n = ValorSQL(
        QStringLiteral("SELECT COUNT(*) FROM IBBTmp"), kPropietario, QStringLiteral("MyQIBB"), &ok);
    return ok ? n.toInt() : -1;
}

// One row per tax row, so a document taxed in two provinces appears twice; Id_OtroTributo settles
// the order within a day.
QString SqlFilasIBBTmp()
{
    return QStringLiteral(
        "SELECT Fecha, Comprobante, CodigoEmpresa AS Codigo, NombreEmpresa AS Empresa, NroCuit AS CUIT,\n"
        "       CodProvAfip AS CodProv, Importe, Id_Comprobante, Id_Provincia\n"
        "FROM IBBTmp ORDER BY Fecha, Id_OtroTributo");
}

// Grouping is by document id alone, so MIN just picks one of the values of the other columns. The
// base is not added up: two lines of base 1000 with amounts 30 and 15 give BaseImp 1000 and
// Importe 45.
QString SqlDocumentosIBBTmp()
{
    return QStringLiteral("SELECT Id_Comprobante, MIN(Fecha) AS Fecha, MIN(Comprobante) AS Comprobante,\n"
                          "       MIN(CodigoEmpresa) AS CodigoEmpresa, MIN(NombreEmpresa) AS NombreEmpresa,\n"
                          "       MIN(NroCuit) AS NroCuit, MAX(BaseImp) AS BaseImp, SUM(Importe) AS Importe\n"
                          "FROM IBBTmp GROUP BY Id_Comprobante ORDER BY MIN(Fecha), MIN(Id_OtroTributo)");
}

QString SqlLineasIBBTmp(qint64 idComprobante)
{
    return QStringLiteral("SELECT Concepto, Porc, Importe FROM IBBTmp WHERE Id_Comprobante = %1\n"
                          "ORDER BY Id_Provincia, Id_OtroTributo")
        .arg(idComprobante);
}

// ProvinciasIBBTmp reads these columns by position, so their order matters there and not their
// aliases.
QString SqlProvinciasIBBTmp()
{
    return QStringLiteral("SELECT Id_Provincia, zttables.GetNombreProvincia(Id_Provincia) AS Pronicia,\n"
                          "       SUM(Importe) AS TotalProv\n"
                          "FROM IBBTmp GROUP BY Id_Provincia ORDER BY Id_Provincia");
}

// Day 1 serves only to make a date from which the month's name is taken; mes must be 1 to 12 for
// that date to be valid.
QString TituloReporteIBB(TListadoIBB l, int mes, int anio)
{
    return DefListadoIBB(l).titulo + QStringLiteral(" de ") + NombreMes(QDate(anio, mes, 1)) + u' '
        + QString::number(anio);
}

// Adds the lines loaded in memory, not the sum the document query also returns, so it is 0 until
// the lines are read.
double TDocumentoIBB::Total() const
{
    double t = 0;
    for (const TLineaIBB& l : Lineas)
        t += l.Importe;
    return t;
}

// Works in two passes: the document query is read to its end, then each document gets a query of
// its own for its lines. An empty list stands for a period without documents and also for a failed
// document query.
QList<TDocumentoIBB> DocumentosIBBTmp()
{
    QList<TDocumentoIBB> docs;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQRptDocs"));
    if (!q.ejecutar(SqlDocumentosIBBTmp()))
        return docs;
    while (q.siguiente()) {
        TDocumentoIBB d;
        d.IdComprobante = q.valor(QStringLiteral("Id_Comprobante")).toLongLong();
        d.Fecha = q.valor(QStringLiteral("Fecha")).toDate();
        d.Comprobante = q.valor(QStringLiteral("Comprobante")).toString();
        d.CodigoEmpresa = q.valor(QStringLiteral("CodigoEmpresa")).toString();
        d.NombreEmpresa = q.valor(QStringLiteral("NombreEmpresa")).toString();
        d.NroCuit = q.valor(QStringLiteral("NroCuit")).toString();
        d.BaseImp = q.valor(QStringLiteral("BaseImp")).toDouble();
        docs << d;
    }
    for (TDocumentoIBB& d : docs) {
        ConsultaSQL l(kPropietario, QStringLiteral("MyQRptDetalle"));
        if (!l.ejecutar(SqlLineasIBBTmp(d.IdComprobante)))
            break;
        // Positions 0 to 2 follow the select list of SqlLineasIBBTmp and the field order of
        // TLineaIBB; a change in one needs the same change in the other.
        while (l.siguiente())
            d.Lineas << TLineaIBB { l.valor(0).toString(), l.valor(1).toDouble(), l.valor(2).toDouble() };
    }
    return docs;
}

QList<TProvinciaIBB> ProvinciasIBBTmp()
{
    QList<TProvinciaIBB> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQRptProv"));
    if (!q.ejecutar(SqlProvinciasIBBTmp()))
        return r;
    while (q.siguiente())
        r << TProvinciaIBB { q.valor(0).toInt(), q.valor(1).toString(), q.valor(2).toDouble() };
    return r;
}
