#include "DtModComprobantesImpagos.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantes");
// Not deleted, the active own company (as far as the user is bound to them).
constexpr quint8 kFiltroImpagos = 0x21;
constexpr int kEstadoImpago = 2;

bool todasLasClases(const SetOfClasesEmpresas& c)
{
    return ConjuntoCantidad(c) == 0 || (ConjuntoCantidad(c) == 1 && c.contiene('*'));
}

QString alcance(const QString& alias)
{
    const QString f = GetFiltroPtoVtaDenegados(kFiltroImpagos, alias).trimmed();
    return f.isEmpty() ? QString() : QStringLiteral(" AND(") + f + u')';
}

QString tipos(const TParamImpagos& p)
{
    return p.Tipos.estaVacio() ? QString()
                               : QStringLiteral("AND(F.TipoComprobante IN(") + ConjuntoBytesATexto(p.Tipos) + QStringLiteral("))");
}

QString fechas(const TParamImpagos& p)
{
    if (EsFechaNula(p.Desde))
        return QString();
    return QStringLiteral(" AND (F.Fecha >= %1) AND (F.Fecha <= %2)").arg(FechaSQL(p.Desde), FechaSQL(p.Hasta));
}

// A document without a seller (none or 0) falls in the per-seller report's group 0, which has no
// seller row: it is listed there rather than left out.
QString columnaGrupo(const TParamImpagos& p)
{
    return p.PorVendedores ? QStringLiteral("IFNULL(F.Id_Vendedor, 0)") : QStringLiteral("F.Id_Empresa");
}

// The groups: the ids of the companies or sellers with unpaid documents that pass every filter.
QStringList grupos(const TParamImpagos& p)
{
    // The group's seller: the seller itself, or for a company the lowest of its documents' sellers
    // that pass the filters (the seller-category report names it in the group's header).
    QStringList s { QStringLiteral("SELECT ") + columnaGrupo(p) + QStringLiteral(" AS Grupo, ")
            + (p.PorVendedores ? columnaGrupo(p) : QStringLiteral("MIN(F.Id_Vendedor)"))
            + QStringLiteral(" AS VendedorGrupo"),
        QStringLiteral("FROM Facturas AS F"), QStringLiteral("WHERE (F.Estado = %1)").arg(kEstadoImpago) };
    if (!p.Tipos.estaVacio())
        s << tipos(p);
    if (!p.PorVendedores) {
        if (p.IdVendedor)
            s << QStringLiteral("AND(F.Id_Vendedor = %1)").arg(p.IdVendedor);
        if (p.IdCat)
            s << QStringLiteral("AND (GetIdCategoriaEmpresa(F.Id_Empresa) = %1)").arg(p.IdCat);
        if (p.IdCatVen)
            s << QStringLiteral("AND (GetIdCategoriaEmpresa(F.Id_Vendedor) = %1)").arg(p.IdCatVen);
    }
    if (p.IdZona)
        s << QStringLiteral("AND( EmpresaEsDeZona( F.Id_Empresa, %1))").arg(p.IdZona);
    if (!fechas(p).isEmpty())
        s << fechas(p);
    if (!todasLasClases(p.Clases))
        s << QStringLiteral("AND(GetIdClaseEmpresa(F.Id_Empresa) IN (") + ConjuntoCharsASql(p.Clases) + QStringLiteral("))");
    if (!p.PorVendedores && p.UnaSolaEmpresa)
        s << QStringLiteral("AND(F.Id_Empresa = %1)").arg(p.IdEmpresa);
    s << alcance(QStringLiteral("F.")) << QStringLiteral("GROUP BY ") + columnaGrupo(p);
    return s;
}

} // namespace

QString SqlComprobantesImpagos(const TParamImpagos& p)
{
    QStringList s {
        QStringLiteral(
            "SELECT G.Grupo, E.Codigo AS CodGrupo, E.Nombre AS NombreGrupo, V.Codigo AS CodVendedorGrupo,"),
        QStringLiteral("       E.Direccion AS DireccionGrupo, E.Localidad AS LocalidadGrupo, E.Telefono AS "
                       "TelefonoGrupo,"),
        QStringLiteral("       GetNombreAbrevComprobante(F.TipoComprobante)AS TipoComprobante,"),
        QStringLiteral("       CONCAT(F.NroPtoVta,'-',LPAD(F.NroComprobante,8,'0')) AS NroComprobanteLegal,"),
        QStringLiteral(
            "       F.Fecha, F.Vence, F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.SubTotal,"),
        QStringLiteral(
            "       GetDescuentoComprobante(F.Id_Comprobante)AS DtoComprobante, F.Total, F.Saldo,"),
        QStringLiteral("       GetNombreEstado(F.Estado)AS EstadoStr, F.Concepto,"),
        QStringLiteral("       DATEDIFF(CURDATE(),F.Fecha) AS DifDias"), QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("JOIN (")
    };
    s += grupos(p);
    s << QStringLiteral(") AS G ON (G.Grupo = ") + columnaGrupo(p) + u')'
      << QStringLiteral("LEFT JOIN Empresas AS E ON (E.Id_Empresa = G.Grupo)")
      << QStringLiteral("LEFT JOIN Empresas AS V ON (V.Id_Empresa = G.VendedorGrupo)")
      << QStringLiteral("WHERE (F.Estado = %1)").arg(kEstadoImpago);
    if (!p.Tipos.estaVacio())
        s << tipos(p);
    if (!p.PorVendedores) {
        if (p.IdVendedor)
            s << QStringLiteral("AND(F.Id_Vendedor = %1)").arg(p.IdVendedor);
        if (p.IdCatVen)
            s << QStringLiteral("AND (GetIdCategoriaEmpresa(F.Id_Vendedor) = %1)").arg(p.IdCatVen);
    }
    if (!fechas(p).isEmpty())
        s << fechas(p);
    s << alcance(QStringLiteral("F."));
    s << (p.OrderByNombreEmpresa ? QStringLiteral("ORDER BY E.Nombre, G.Grupo, F.Fecha, F.TipoComprobante, F.NroComprobante")
                                 : QStringLiteral("ORDER BY CompletarCodigo(E.Codigo), G.Grupo, F.Fecha, "
                                                  "F.TipoComprobante, F.NroComprobante"));
    return s.join(u'\r');
}

bool AbrirComprobantesImpagos(const TParamImpagos& p, QSqlQuery& q)
{
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL c(kPropietario, QStringLiteral("MyQImpagos"));
    if (!c.ejecutar(SqlComprobantesImpagos(p)))
        return false;
    q = c.tomar();
    return true;
}

QString TituloImpagos(const TParamImpagos& p, const QString& claseVendedor)
{
    QString t = QStringLiteral("Reporte Comprobantes Impagos ");
    if (p.UnaSolaEmpresa)
        t += QStringLiteral("de ") + p.CodigoEmpresa + QStringLiteral(" - ") + p.NombreEmpresa;
    if (p.IdCat)
        t += QStringLiteral(" Categoria ( ") + p.Cat + QStringLiteral(" ) ");
    if (p.IdCatVen)
        t += QStringLiteral(" Categoria de Vendedores ( ") + p.CatVend + QStringLiteral(" ) ");
    if (p.IdVendedor && !p.UnaSolaEmpresa && !p.IdCat && !p.IdCatVen)
        t += QStringLiteral(" del ") + claseVendedor + QStringLiteral(" (") + p.CodVendedor + QStringLiteral(") ")
            + p.NombreVendedor;
    if (p.IdZona)
        t += QStringLiteral(" Zona :") + p.CodZona;
    if (!EsFechaNula(p.Desde))
        t += QStringLiteral(" desde ") + p.Desde.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
            + p.Hasta.toString(QStringLiteral("dd/MM/yyyy"));
    return t;
}

QString IdsZonasImpagos()
{
    QStringList ids;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQZonas"));
    const QString f = GetFiltroPtoVtaDenegados(kFiltroImpagos, QString()).trimmed();
    if (!q.ejecutar(QStringLiteral("SELECT Id_Zona FROM Zonas\rWHERE ") + (f.isEmpty() ? QStringLiteral("TRUE") : f)))
        return QString();
    while (q.siguiente())
        ids << q.valor(0).toString();
    return ids.join(u',');
}

QString IdsVendedoresImpagos()
{
    QStringList ids;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQVendedores"));
    const QString f = GetFiltroPtoVtaDenegados(kFiltroImpagos, QString()).trimmed();
    if (!q.ejecutar(QStringLiteral("SELECT Id_Empresa AS Id_Vend FROM Empresas\rWHERE (Clase = 'V')")
            + (f.isEmpty() ? QString() : QStringLiteral("AND ") + f) + QStringLiteral("\rORDER BY Codigo")))
        return QString();
    while (q.siguiente())
        ids << q.valor(0).toString();
    return ids.join(u',');
}
