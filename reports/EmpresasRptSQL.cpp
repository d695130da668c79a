#include "EmpresasRptSQL.h"

#include "FiltroSis.h"
#include "qmkString.h"

QStringList SqlEmpresasRpt(const TParamEmpresasRpt& p)
{
    QStringList sql {
        QStringLiteral(
            "SELECT E.Id_Empresa, E.Codigo, E.Nombre, E.Direccion, E.Telefono, E.Contacto, E.Localidad,"),
        QStringLiteral("  E.Provincia, E.Email, E.FechaCreacion, VE.Codigo AS CodVendedor, EC.Categoria AS "
                       "CategoriaEmp"),
    };
    if (p.PorVendedor)
        sql.last() += QStringLiteral(", U.UltCtaCte");
    sql << QStringLiteral("FROM Empresas AS E")
        << QStringLiteral("  LEFT JOIN Empresas AS VE ON VE.Id_Empresa = E.Id_Vendedor")
        << QStringLiteral("  LEFT JOIN Empresas_Categorias AS EC ON EC.Id_Categoria = E.Id_Categoria");
    if (p.PorVendedor) {
        // The date of each company's newest live entry of the active own company, in one pass.
        sql << QStringLiteral("  LEFT JOIN (SELECT C.Id_Empresa, MAX(C.Fecha) AS UltCtaCte FROM CCEmpre AS C")
            << QStringLiteral("             WHERE ") + GetFiltroSis(0x61, QStringLiteral("C."))
            << QStringLiteral("             GROUP BY C.Id_Empresa) AS U ON U.Id_Empresa = E.Id_Empresa");
        if (p.IdCategoriaVendedor)
            sql << QStringLiteral("  LEFT JOIN Empresas AS CV ON CV.Id_Empresa = E.Id_Vendedor");
    }
    sql << QStringLiteral("WHERE ") + GetFiltroPtoVtaDenegados(0x83, QStringLiteral("E."));
    if (!p.PorVendedor && !p.Clases.estaVacio() && !p.Clases.contiene('*'))
        sql << QStringLiteral("AND E.Clase IN (%1)").arg(ConjuntoCharsASql(p.Clases));
    if (p.IdCategoria)
        sql << QStringLiteral("AND (E.Id_Categoria = %1)").arg(SqlInt(p.IdCategoria));
    if (p.IdCondicionPago)
        sql << QStringLiteral(
            "AND (E.Id_Empresa IN(SELECT Id_Emp1 FROM Proyectos WHERE(Id_Emp1 = E.Id_Empresa)"
            "AND(Id_CondicionPago = %1))AND NOT(E.Estado = 22))")
                   .arg(SqlInt(p.IdCondicionPago));
    QString orden = p.PorNombre ? QStringLiteral("E.Nombre") : QStringLiteral("E.Codigo");
    if (p.PorVendedor) {
        if (p.IdCategoriaVendedor) {
            sql << QStringLiteral("AND (CV.Id_Categoria = %1)").arg(SqlInt(p.IdCategoriaVendedor));
            orden = QStringLiteral("VE.Codigo, E.Nombre");
        } else {
            sql << QStringLiteral("AND E.Id_Vendedor = %1").arg(SqlInt(p.Vendedor.IdEmpresa));
        }
    }
    sql << QStringLiteral("ORDER BY ") + orden;
    return sql;
}

TTitulosRpt TitulosEmpresasRpt(const TParamEmpresasRpt& p)
{
    QString t = QStringLiteral("Empresas Ordenadas por ")
        + (p.PorNombre ? QStringLiteral("Nombre") : QStringLiteral("Código")) + QStringLiteral(" de Clase (")
        + p.NombreClase + u')';
    if (p.PorVendedor) {
        if (p.IdCategoriaVendedor)
            t += QStringLiteral(" Por Categoria de Vendedores ( ") + p.CategoriaVendedor
                + QStringLiteral(" ) ");
        else
            t += QStringLiteral(" del Vendedor ") + p.Vendedor.Nombre.trimmed();
    }
    if (p.IdCategoria)
        t += QStringLiteral(" Cat.: ") + p.Categoria;
    if (p.IdCondicionPago)
        t += QStringLiteral(" - Proyecto : ") + p.CondicionPago;
    return { QStringLiteral("Reporte de ") + t, t };
}
