#include "RptComprobantesSQL.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "RptVentasComun.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQuery>

namespace {

const QString kOrden = QStringLiteral("ORDER BY F.FECHA, F.TipoComprobante, F.NroComprobante");

// Deleted documents out, active branch, active own company, the user's bindings.
constexpr quint8 kFlagsAlcance = 0x23;

} // namespace

QStringList SelectRptComprobantes(const SetOfEstadoComprobante& estados)
{
    // Annulled documents reach the totals only when the user asked for them by their state.
    const bool anuladosSuman = estados.contiene(3);
    // The amounts reach the program as DOUBLE: the driver parses every amount of every row from
    // text, and a DECIMAL(20,9) comes with its nine decimals where a DOUBLE comes as its shortest
    // text (a large part of a long listing's layout time). Both give the same double.
    const auto importe = [](const QString& expr) { return QStringLiteral("CAST(%1 AS DOUBLE)").arg(expr); };
    const auto total = [anuladosSuman, &importe](const QString& expr, const QString& nombre) {
        return anuladosSuman ? QStringLiteral("  %1 AS Tot%2,").arg(importe(expr), nombre)
                             : QStringLiteral("  IF(F.Estado = 3, 0, %1) AS Tot%2,").arg(importe(expr), nombre);
    };
    return {
        // The legal number written in line: a stored function called for each of a long list's rows
        // costs the server more than the rest of the row.
        QStringLiteral("SELECT CONCAT(TC.NombreAbreviado, ' ', %1) AS NombreAbrevYNroLegalComprobante,")
            .arg(NroLegalSql(QStringLiteral("F.NroPtoVta"), QStringLiteral("F.NroComprobante"))),
        QStringLiteral("  F.Id_Comprobante, F.Fecha, F.Vence, F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT, F.Descuentos,"),
        QStringLiteral("  %1 AS NetoGravado, %2 AS NetoNoGravado, %3 AS SubTotal, %4 AS IvaMasRni,")
            .arg(importe(QStringLiteral("F.NetoGravado")), importe(QStringLiteral("F.NetoNoGravado")),
                importe(QStringLiteral("F.SubTotal")), importe(QStringLiteral("F.IVA + F.IVARNI"))),
        QStringLiteral("  %1 AS Total, %2 AS Saldo,")
            .arg(importe(QStringLiteral("F.Total")), importe(QStringLiteral("F.Saldo"))),
        total(QStringLiteral("F.NetoGravado"), QStringLiteral("NetoGravado")),
        total(QStringLiteral("F.NetoNoGravado"), QStringLiteral("NetoNoGravado")),
        total(QStringLiteral("F.SubTotal"), QStringLiteral("SubTotal")),
        total(QStringLiteral("(F.IVA + F.IVARNI)"), QStringLiteral("IvaMasRni")),
        total(QStringLiteral("F.Total"), QStringLiteral("Total")),
        total(QStringLiteral("F.Saldo"), QStringLiteral("Saldo")),
        // The state's and the currency's names as subqueries, which the server answers once per
        // state or currency: neither table has a key on that code, so joined they were read again
        // for every block of rows and compared with each row (most of the statement's time).
        QStringLiteral("  F.Estado, (SELECT ES.Nombre FROM Estados AS ES WHERE ES.Id_Estado = F.Estado) AS EstadoStr,"),
        QStringLiteral("  F.CodigoVendedor, F.Divisa,"),
        QStringLiteral("  (SELECT DV.Abreviacion FROM Divisas AS DV WHERE DV.Codigo = F.Divisa) AS DivisaStr,"),
        QStringLiteral("  %1 AS CotizacionDivisa").arg(importe(QStringLiteral("F.CotizacionDivisa"))),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("  LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante"),
    };
}

QStringList SqlRptComprobantes(const TParamRptComprobantes& p)
{
    const TFiltroRptComprobantes& f = p.Filtro;
    QStringList sql = SelectRptComprobantes(p.SEC);
    // The company class is read from the company's row, joined only when the class filters.
    const bool porClase = !f.ClaseEmpresa.isNull() && f.ClaseEmpresa != u'*';
    if (porClase)
        sql << QStringLiteral("  LEFT JOIN Empresas AS EC ON EC.Id_Empresa = F.Id_Empresa");
    sql << QStringLiteral("WHERE (F.Fecha >= %1) AND (F.Fecha <= %2)").arg(FechaSQL(p.Desde), FechaSQL(p.Hasta));
    if (f.Empresa.IdEmpresa)
        sql << QStringLiteral("AND(F.Id_Empresa   = %1)").arg(SqlInt64(f.Empresa.IdEmpresa));
    if (f.Vendedor.IdEmpresa)
        sql << QStringLiteral("AND(F.Id_Vendedor  = %1)").arg(SqlInt64(f.Vendedor.IdEmpresa));
    // The transport is the one of the document's calculated snapshot.
    if (f.Transporte.IdEmpresa)
        sql << QStringLiteral("AND EXISTS(SELECT 1 FROM ComprobantesCalc AS CT WHERE CT.Id_Comp = F.Id_Comprobante "
                              "AND CT.Id_Transporte = %1)")
                   .arg(SqlInt64(f.Transporte.IdEmpresa));
    if (const QString ptos = ListaIds(f.IdsPtoVtaIN); !ptos.isEmpty())
        sql << QStringLiteral("AND(F.Id_PtoVta IN(%1))").arg(ptos);
    if (f.CodProvincia)
        sql << QStringLiteral("AND(F.CodigoProvincia = %1)").arg(SqlInt(f.CodProvincia));
    if (porClase)
        sql << QStringLiteral("AND (EC.Clase = %1)").arg(SqlStr(QString(f.ClaseEmpresa)));
    sql << QStringLiteral("AND (F.TipoComprobante  IN (%1))").arg(ConjuntoBytesATexto(p.STC));
    if (!p.SEC.estaVacio())
        sql << QStringLiteral("AND (F.Estado IN (%1))").arg(ConjuntoBytesATexto(p.SEC));
    if (const QString alcance = GetFiltroPtoVtaDenegados(kFlagsAlcance, QStringLiteral("F.")); !alcance.isEmpty())
        sql << QStringLiteral("AND ") + alcance;
    sql << kOrden;
    return sql;
}

QStringList SqlRptComprobantesLista(const QString& ids)
{
    const QString lista = ListaIds(ids);
    if (lista.isEmpty())
        return {};
    QStringList sql = SelectRptComprobantes({});
    sql << QStringLiteral("WHERE (F.Id_Comprobante IN (%1))").arg(lista);
    if (const QString alcance = GetFiltroPtoVtaDenegados(kFlagsAlcance, QStringLiteral("F.")); !alcance.isEmpty())
        sql << QStringLiteral("      AND ") + alcance;
    sql << kOrden;
    return sql;
}

QString TituloRptComprobantes(const TParamRptComprobantes& p)
{
    const TFiltroRptComprobantes& f = p.Filtro;
    QString t = QStringLiteral("Comprobantes Tipo ") + GetNombreTipoComp(ConjuntoPrimero(p.STC))
        + QStringLiteral(" (") + GetNombreEstadoComp(ConjuntoPrimero(p.SEC)) + u')';
    if (f.Empresa.IdEmpresa)
        t += QStringLiteral(" de la Empresa(") + f.Empresa.Codigo.trimmed() + u')';
    if (f.Vendedor.IdEmpresa)
        t += QStringLiteral(" del Vendedor(") + f.Vendedor.Codigo.trimmed() + u')' + f.Vendedor.Nombre.trimmed();
    if (f.Transporte.IdEmpresa)
        t += QStringLiteral(" del Transporte(") + f.Transporte.Codigo.trimmed() + u')'
            + f.Transporte.Nombre.trimmed();
    if (f.CodProvincia)
        t += QStringLiteral(" de Prov: (") + QString::number(f.CodProvincia) + u')';
    if (!f.ClaseEmpresa.isNull() && f.ClaseEmpresa != u'*')
        t += QStringLiteral(" de ClaseEmp: (") + f.ClaseEmpresa + u')';
    return t;
}

bool AbrirRptComprobantes(const QStringList& sql, QSqlQuery& q)
{
    ConsultaSQL c(QStringLiteral("FrmComprobantesRptComprobantes"), QStringLiteral("MyQComprobantes"));
    c.query().setForwardOnly(true);
    // Prepared, so that the rows come in the binary protocol.
    if (!c.preparar(sql.join(u'\n')) || !c.ejecutarPreparada())
        return false;
    q = c.tomar();
    return true;
}
