#include "ContabPlanDeCuentasDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("FrmContabPlanDeCuentasABM");
}

QString SqlCuentasPlan(const TBusquedaCuentas& busqueda)
{
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM ContabCuentas"),
        QStringLiteral("WHERE") + GetFiltroSis(0x21, QString()) };
    if (!busqueda.codigo.trimmed().isEmpty())
        sql << QStringLiteral("AND(Codigo ") + SqlLikeContiene(SoloNumeros(busqueda.codigo)) + u')';
    else if (!busqueda.descripcion.trimmed().isEmpty())
        sql << QStringLiteral("AND(Descripcion ") + SqlLikeContiene(busqueda.descripcion) + u')';
    if (busqueda.soloImputables)
        sql << QStringLiteral("AND Imputable");
    sql << QStringLiteral("ORDER BY Codigo;");
    return sql.join(u'\n');
}

bool AbrirCuentasPlan(QSqlQueryModel* modelo, const TBusquedaCuentas& busqueda)
{
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQPCuentas"));
    if (!q.ejecutar(SqlCuentasPlan(busqueda)))
        return false;
    modelo->setQuery(q.tomar());
    while (modelo->canFetchMore())
        modelo->fetchMore();
    return true;
}

bool PlanDeCuentasVacio()
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ContabCuentas WHERE") + GetFiltroSis(0x21, QString()),
               kPropietario, QStringLiteral("MyQPCuentas"))
               .toInt()
        == 0;
}

int InsertaCuentaContable(const QString& codigo, const std::array<int, 15>& padres)
{
    QStringList columnas { QStringLiteral("Id_Entidad"), QStringLiteral("Codigo"), QStringLiteral("Imputable") };
    QStringList valores { QString::number(GetIdEntidadActiva()), SqlStr(SoloNumeros(codigo)), QStringLiteral("TRUE") };
    for (int n = 1; n <= ContabDatos().PCCantidadNiveles && n < int(padres.size()); ++n) {
        if (padres[n] == 0)
            continue;
        columnas << QStringLiteral("Id_CCPadre%1").arg(n);
        valores << QString::number(padres[n]);
    }
    ConsultaSQL q(kPropietario, QStringLiteral("MyQPCuentas"));
    if (!q.ejecutar(QStringLiteral("INSERT INTO ContabCuentas(%1) VALUES (%2);")
                .arg(columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")))))
        return 0;
    return int(q.idInsertado());
}

bool GrabarCuentaContable(const TRCuentaContable& c)
{
    if (c.IdCuentaContab == 0)
        return false;
    const QString saldo = c.SaldoHabitual == u'H' ? QStringLiteral("'H'") : QStringLiteral("'D'");
    return EjecutaSQL(kPropietario, QStringLiteral("MyQPCuentas"),
        QStringList { QStringLiteral("UPDATE ContabCuentas"),
            QStringLiteral("SET Codigo:= %1, Descripcion:= %2, Imputable:= %3, SaldoHabitual:= %4,")
                .arg(SqlStr(SoloNumeros(c.Codigo).left(20)), SqlStr(c.Descripcion.left(120)),
                    c.Imputable ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), saldo),
            QStringLiteral("    LeyendaDebe:= %1, LeyendaHaber:= %2")
                .arg(SqlStr(c.LeyendaDebe.left(120)), SqlStr(c.LeyendaHaber.left(120))),
            QStringLiteral("WHERE (Id_CuentaContab = %1);").arg(c.IdCuentaContab) }
            .join(u'\n'));
}

bool EliminarCuentaContable(int idCuenta)
{
    if (idCuenta == 0)
        return false;
    return EjecutaSQL(kPropietario, QStringLiteral("MyQPCuentas"),
        QStringLiteral("UPDATE ContabCuentas SET Estado:= 22 WHERE (Id_CuentaContab = %1);").arg(idCuenta));
}
