#include "EmpresasBusqueda.h"

#include "ClasesEmpresas.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("FrmEmpresasMuestra");

// A browser search returns tens of thousands of rows, so the statement calls no stored function per
// row: the server runs a correlated subquery once per distinct value (its subquery cache) and an
// inline expression without a routine call. Each of these reads exactly what the stored function
// of the same meaning reads (GetNombreAbrDivisa, CompletarCodigo, GetSoloNumerosStr,
// GetNombreProvincia, EmpresaEsDeZona), so the rows and their order are those of the functions.
const QString kDivisaAbrev
    = QStringLiteral("(SELECT D.Abreviacion FROM Divisas AS D WHERE D.Codigo = E.Divisa)");

} // namespace

QString SqlBaseEmpresasMuestra()
{
    return QStringList {
        QStringLiteral("SELECT E.Id_Empresa, E.Codigo, E.Nombre, E.Cuit, E.Telefono,"),
        QStringLiteral("E.Contacto, E.Clase, E.Direccion, E.Localidad, E.Provincia,"),
        QStringLiteral("CodigoVendedor AS Vendedor,"),
        QStringLiteral("FechaUltimaOper,"),
        kDivisaAbrev + QStringLiteral(" AS DivisaAbrev"),
        QStringLiteral("FROM EMPRESAS AS E"),
    }
        .join(u'\r');
}

QString SqlBuscaEmpresas(const TBusquedaEmpresas& b)
{
    const QString patron = SqlLikeContiene(b.texto);
    QString condicion;
    switch (b.por) {
    case TBuscaEmpresaPor::Codigo:
        condicion = QStringLiteral("(E.Codigo ") + patron + u')';
        break;
    case TBuscaEmpresaPor::Nombre:
        condicion = QStringLiteral("((E.Nombre ") + patron + QStringLiteral(")OR(E.NombreFantasia ") + patron
            + QStringLiteral("))");
        break;
    case TBuscaEmpresaPor::Cuit:
        condicion = QStringLiteral("(REGEXP_REPLACE(E.Cuit, '[^0-9]', '') ")
            + SqlLikeContiene(SoloNumeros(b.texto)) + u')';
        break;
    case TBuscaEmpresaPor::Localidad:
        condicion = QStringLiteral("(E.Localidad ") + patron + u')';
        break;
    case TBuscaEmpresaPor::Provincia:
        condicion = QStringLiteral("((E.Provincia ") + patron
            + QStringLiteral(")OR((SELECT P.Provincia FROM zttables.Provincias AS P "
                             "WHERE P.Id_Provincia = E.CodigoProvincia LIMIT 1) ")
            + patron + QStringLiteral("))");
        break;
    case TBuscaEmpresaPor::Direccion:
        condicion = QStringLiteral("(E.Direccion ") + patron + u')';
        break;
    }
    QStringList sql { SqlBaseEmpresasMuestra(), QStringLiteral("WHERE ") + condicion };
    const QString clases = CondicionClasesEmpresa(b.clases, QStringLiteral("E"));
    if (!clases.isEmpty())
        sql << QStringLiteral("  AND(") + clases + u')';
    if (b.idZona != 0)
        sql << QStringLiteral(
            "  AND(EXISTS(SELECT 1 FROM Empresas_Zonas AS EZ WHERE EZ.Id_Empresa = E.Id_Empresa"
            " AND EZ.Id_Zona = %1 AND EZ.Estado = 20))")
                   .arg(b.idZona);
    if (b.idVendedor != 0)
        sql << QStringLiteral("  AND(E.Id_Vendedor = %1)").arg(b.idVendedor);
    sql << QStringLiteral("  AND") + GetFiltroPtoVtaDenegados(0x33, QStringLiteral("E."));
    if (b.orden == EmpOrdXCodigo)
        sql << QStringLiteral("ORDER BY LPAD(E.Codigo, 20, ' ')");
    else if (b.orden == EmpOrdXNombre)
        sql << QStringLiteral("ORDER BY E.Nombre");
    return sql.join(u'\r');
}

bool AbrirBusquedaEmpresas(QSqlQueryModel* modelo, const TBusquedaEmpresas& busqueda)
{
    if (!DtMod || !modelo)
        return false;
    return DtMod->AbrirModelo(modelo, SqlBuscaEmpresas(busqueda), QStringLiteral("MyQEmpresas"));
}

QSqlRecord LeerDetalleEmpresa(int idEmpresa)
{
    if (!DtMod || idEmpresa == 0)
        return QSqlRecord();
    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQEmpresaDetalle"));
    if (!q.ejecutar(QStringLiteral("SELECT *,\r") + kDivisaAbrev
            + QStringLiteral(" AS DivisaAbrev\rFROM EMPRESAS AS E\rWHERE (E.Id_Empresa = %1)").arg(idEmpresa))
        || !q.siguiente())
        return QSqlRecord();
    return q.registro();
}

QString SqlNombresEmpresas(const SetOfClasesEmpresas& clases)
{
    QStringList sql { QStringLiteral("SELECT Id_Emp, Nombre"), QStringLiteral("FROM EmpresasInx"),
        QStringLiteral("WHERE ") + GetFiltroPtoVtaDenegados(0x33, QString()) };
    const QString condicion = CondicionClasesEmpresa(clases);
    if (!condicion.isEmpty())
        sql << QStringLiteral("AND(") + condicion + u')';
    sql << QStringLiteral("      AND NOT((Nombre = '')OR(Nombre IS NULL))")
        << QStringLiteral("ORDER BY Nombre;");
    return sql.join(u'\r');
}

bool AbrirNombresEmpresas(QSqlQueryModel* modelo, const SetOfClasesEmpresas& clases)
{
    if (!DtMod || !modelo)
        return false;
    return DtMod->AbrirModelo(modelo, SqlNombresEmpresas(clases), QStringLiteral("MyQEmp"));
}
