#include "RptVencimientosPagosSQL.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QLocale>
#include <QSqlQuery>

namespace {

const QString kNroLegal = QStringLiteral("CONCAT(F.NroPtoVta, '-', LPAD(F.NroComprobante, 8, '0'))");
const QString kJoinTipo
    = QStringLiteral("  LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante");
const QString kJoinEstado = QStringLiteral("  LEFT JOIN Estados AS ES ON ES.Id_Estado = F.Estado");

bool porClase(const TFiltroRptComprobantes& f)
{
    return !f.ClaseEmpresa.isNull() && f.ClaseEmpresa != u'*';
}

// The company, seller, class and province the filter dialog chose; the class is read from the
// company's row, joined as EC.
void condicionesFiltro(const TFiltroRptComprobantes& f, QStringList& sql)
{
    if (f.Empresa.IdEmpresa)
        sql << QStringLiteral("AND(F.Id_Empresa = %1)").arg(SqlInt64(f.Empresa.IdEmpresa));
    if (f.Vendedor.IdEmpresa)
        sql << QStringLiteral("AND(F.Id_Vendedor = %1)").arg(SqlInt64(f.Vendedor.IdEmpresa));
    if (porClase(f))
        sql << QStringLiteral("AND(EC.Clase = %1)").arg(SqlStr(QString(f.ClaseEmpresa)));
    if (f.CodProvincia)
        sql << QStringLiteral("AND(F.CodigoProvincia = %1)").arg(SqlInt(f.CodProvincia));
}

// The filter's parts of a title: company, seller, province and class.
QString tituloFiltro(const TFiltroRptComprobantes& f, bool conVendedor, bool claseSiempre)
{
    QString t;
    if (f.Empresa.IdEmpresa)
        t += QStringLiteral(" de la Empresa(") + f.Empresa.Codigo.trimmed() + u')'
            + f.Empresa.Nombre.trimmed();
    if (conVendedor && f.Vendedor.IdEmpresa)
        t += QStringLiteral(" del Vendedor(") + f.Vendedor.Codigo.trimmed() + u')'
            + f.Vendedor.Nombre.trimmed();
    if (f.CodProvincia)
        t += QStringLiteral(" de Prov: (") + QString::number(f.CodProvincia) + u')';
    if (claseSiempre || porClase(f))
        t += QStringLiteral(" de ClaseEmp: (") + (f.ClaseEmpresa.isNull() ? QChar(u'*') : f.ClaseEmpresa)
            + u')';
    return t;
}

QString fechaCorta(const QDate& d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

// The seller's name and the document's commission turned into the seller's currency.
QStringList selectPagos()
{
    return {
        QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, TC.NombreAbreviado AS TipoComprobante,"),
        QStringLiteral("  %1 AS NroComprobanteLegal,").arg(kNroLegal),
        QStringLiteral(
            "  F.CodigoEmpresa, F.NombreEmpresa, F.Total, F.CodigoVendedor, VE.Nombre AS NombreVendedor,"),
        QStringLiteral("  CONCAT_WS(' ', NULLIF(TRIM(F.CodigoVendedor), ''), VE.Nombre) AS Vendedor,"),
        QStringLiteral("  F.PorcComisionVendedor,"),
        QStringLiteral("  PasarADivisaXCotizaciones(F.ImporteComisionVendedor, F.CotizacionDivisa, DVV.Valor)"
                       " AS ImporteComisionVendedor,"),
        QStringLiteral("  F.Divisa, F.Vence, F.FechaPago, DATEDIFF(F.FechaPago, F.Vence) AS DifDias"),
        QStringLiteral("FROM Facturas AS F"),
        kJoinTipo,
        QStringLiteral("  LEFT JOIN Empresas AS VE ON VE.Id_Empresa = F.Id_Vendedor"),
        QStringLiteral("  LEFT JOIN Divisas AS DVV ON DVV.Codigo = VE.Divisa"),
    };
}

} // namespace

QStringList SqlRptVencimientos(const TParamRptVencimientos& p)
{
    const TFiltroRptComprobantes& f = p.Filtro;
    QStringList sql {
        QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, F.Vence, TC.NombreAbreviado AS TipoComprobante,"),
        QStringLiteral("  %1 AS NroComprobanteLegal,").arg(kNroLegal),
        QStringLiteral("  F.CodigoEmpresa, F.NombreEmpresa, EC.Contacto AS ContactoEmpresa,"),
        QStringLiteral("  EC.Direccion AS DireccionEmpresa, EC.Localidad AS LocalidadEmpresa,"),
        QStringLiteral("  EC.Provincia AS ProvinciaEmpresa, EC.Telefono AS TelEmpresa,"),
        QStringLiteral("  CONCAT_WS(' - ', NULLIF(TRIM(EC.Direccion), ''), NULLIF(TRIM(EC.Localidad), ''),"
                       " NULLIF(TRIM(EC.Provincia), '')) AS Domicilio,"),
        QStringLiteral("  CONCAT_WS(' / ', NULLIF(TRIM(EC.Telefono), ''), NULLIF(TRIM(EC.Contacto), '')) AS "
                       "TelContacto,"),
        QStringLiteral("  F.Total, F.Saldo, F.Estado, ES.Nombre AS EstadoComprobante"),
        QStringLiteral("FROM Facturas AS F"),
        kJoinTipo,
        kJoinEstado,
        // The contact data of the document's own company row, not of any company sharing its code.
        QStringLiteral("  LEFT JOIN Empresas AS EC ON EC.Id_Empresa = F.Id_Empresa"),
        QStringLiteral("WHERE (F.Vence >= %1) AND (F.Vence <= %2) AND F.Vence<>0")
            .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta)),
        QStringLiteral("      AND (F.Estado=2)"),
        // A kind list that is not a list of codes chooses nothing.
        QStringLiteral("      AND (F.TipoComprobante IN (%1))")
            .arg(ListaIds(p.Tipos).isEmpty() ? QStringLiteral("NULL") : ListaIds(p.Tipos)),
    };
    condicionesFiltro(f, sql);
    // The points of sale chosen in either dialog, each list only when it holds some.
    for (const QString& lista : { p.IdsPtosVta, f.IdsPtoVtaIN })
        if (const QString ids = ListaIds(lista); !ids.isEmpty())
            sql << QStringLiteral("AND(F.Id_PtoVta IN (%1))").arg(ids);
    sql << QStringLiteral("ORDER BY F.FECHA, F.TipoComprobante, LPAD(F.NROCOMPROBANTE,8,'0')");
    AplicaFiltroSisUsuario(0x63, QStringLiteral("F"), sql);
    return sql;
}

TTitulosRpt TitulosRptVencimientos(const TParamRptVencimientos& p)
{
    const QString resto = tituloFiltro(p.Filtro, true, true);
    return { QStringLiteral("Reporte Vencimientos de Comprobantes Grupo ") + p.TituloMovimientos
            + QStringLiteral(" Impagos s Vencer") + resto,
        QStringLiteral("Comprobantes Grupo ") + p.TituloMovimientos + QStringLiteral(" Impagos a Vencer")
            + resto };
}

QStringList SqlRptConArticulo(const TParamRptConArticulo& p)
{
    const TFiltroRptComprobantes& f = p.Filtro;
    QStringList sql {
        QStringLiteral("SELECT F.Id_Comprobante, TC.NombreAbreviado AS TipoAbrev, %1 AS NroComprobanteLegal,")
            .arg(kNroLegal),
        QStringLiteral(
            "  F.Fecha, F.Vence, F.NombreEmpresa, F.NroCUIT, F.SubTotal, F.IVA, F.IVARNI, F.Total, F.Saldo,"),
        QStringLiteral("  ES.Nombre AS EstadoComprobante"),
        QStringLiteral("FROM Facturas AS F"),
        kJoinTipo,
        kJoinEstado,
    };
    if (porClase(f))
        sql << QStringLiteral("  LEFT JOIN Empresas AS EC ON EC.Id_Empresa = F.Id_Empresa");
    // Each document once, however many of its lines carry the article.
    sql << QStringLiteral("WHERE (F.Fecha >= %1) AND (F.Fecha <= %2)")
               .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta))
        // The lines carry their document's date, which lets the article's lines be read by date.
        << QStringLiteral(
               "  AND F.Id_Comprobante IN (SELECT V.Id_Comprobante FROM Ventas AS V WHERE V.Id_Articulo = %1"
               " AND V.Fecha >= %2 AND V.Fecha <= %3)")
               .arg(SqlInt(p.Articulo.IdArticulo), FechaSQL(p.Desde), FechaSQL(p.Hasta))
        << QStringLiteral(
               "  AND (EsComprobanteDeCompra(F.TipoComprobante) OR EsComprobanteDeVenta(F.TipoComprobante)"
               " OR EsComprobanteDePresupuesto(F.TipoComprobante) OR "
               "EsComprobanteDeRemitos(F.TipoComprobante))");
    condicionesFiltro(f, sql);
    if (const QString alcance = GetFiltroPtoVtaDenegados(0x21, QStringLiteral("F.")); !alcance.isEmpty())
        sql << QStringLiteral("AND ") + alcance;
    sql << QStringLiteral("ORDER BY F.FECHA, F.TipoComprobante, LPAD(F.NROCOMPROBANTE,8,'0')");
    return sql;
}

TTitulosRpt TitulosRptConArticulo(const TParamRptConArticulo& p)
{
    const QString t = QStringLiteral("Reporte Comprobantes con Artículo (") + p.Articulo.Codigo.trimmed()
        + u')' + tituloFiltro(p.Filtro, false, true);
    return { t, t };
}

QStringList SqlRptPagos(const TParamRptPagos& p)
{
    const TFiltroRptComprobantes& f = p.Filtro;
    QStringList sql = selectPagos();
    if (porClase(f))
        sql << QStringLiteral("  LEFT JOIN Empresas AS EC ON EC.Id_Empresa = F.Id_Empresa");
    sql << QStringLiteral("WHERE (F.FechaPago >= %1) AND (F.FechaPago <= %2) AND F.Vence<>0")
               .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta))
        << QStringLiteral("      AND (F.Estado=1) AND (EsComprobanteDeVenta(F.TipoComprobante))");
    condicionesFiltro(f, sql);
    sql << QStringLiteral("ORDER BY F.FechaPago,F.NroPtoVta,F.TipoComprobante,LPAD(F.NROCOMPROBANTE,8,'0')");
    AplicaFiltroSisUsuario(0x63, QStringLiteral("F"), sql);
    return sql;
}

TTitulosRpt TitulosRptPagos(const TParamRptPagos& p)
{
    const QString t
        = QStringLiteral("Reporte Comprobantes de Ventas Pagos ") + tituloFiltro(p.Filtro, true, true);
    return { t, t };
}

QStringList SqlRptPagosXVendedor(const TParamRptPagosXVendedor& p)
{
    QStringList sql = selectPagos();
    sql << QStringLiteral("WHERE (F.FechaPago >= %1) AND (F.FechaPago <= %2) AND (F.Vence <> 0)")
               .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta))
        << QStringLiteral("      AND (F.Estado = 1) AND (EsComprobanteDeVenta(F.TipoComprobante))");
    if (p.IdCategoria)
        sql << QStringLiteral("AND (VE.Id_Categoria = %1)").arg(SqlInt(p.IdCategoria));
    else
        sql << QStringLiteral("AND(F.Id_Vendedor = %1)").arg(SqlInt64(p.Vendedor.IdEmpresa));
    sql << QStringLiteral("ORDER BY F.FechaPago, F.TipoComprobante, F.NroComprobante");
    AplicaFiltroSisUsuario(0x63, QStringLiteral("F."), sql);
    return sql;
}

TTitulosRpt TitulosRptPagosXVendedor(const TParamRptPagosXVendedor& p)
{
    QString titulo = QStringLiteral("Reporte Comprobantes de Venta Pagos");
    QString etiqueta = QStringLiteral("Reporte Comprobantes de Venta Pagos ");
    if (!p.IdCategoria && p.Vendedor.IdEmpresa) {
        const QString v = QStringLiteral(" del Vendedor (") + p.Vendedor.Codigo.trimmed()
            + QStringLiteral(") ") + p.Vendedor.Nombre.trimmed();
        titulo += v;
        etiqueta += v;
    }
    const QString fechas
        = QStringLiteral(" del ") + fechaCorta(p.Desde) + QStringLiteral(" al ") + fechaCorta(p.Hasta);
    return { titulo + fechas, etiqueta + fechas };
}

bool AbrirRptVencimientosPagos(const QString& propietario, const QStringList& sql, QSqlQuery& q)
{
    ConsultaSQL c(propietario, QStringLiteral("MyQComprobantes"));
    c.query().setForwardOnly(true);
    if (!c.ejecutar(sql))
        return false;
    q = c.tomar();
    return true;
}
