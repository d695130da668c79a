#include "DtModBancos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "DtModCuentas.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>

using namespace Tesoreria;

namespace {

const QString kPropietario = QStringLiteral("DtModBancos");
const SentenciasSQL kSql(kPropietario);

// The scope condition joined after a WHERE that already holds a condition; nothing when the
// flags leave no condition for this user.
QString YFiltro(const QString& filtro)
{
    return filtro.trimmed().isEmpty() ? QString() : QStringLiteral("      AND ") + filtro;
}

} // namespace

QSqlTableModel* CreaModeloEntidadesBancarias(QObject* padre)
{
    auto* modelo = new QSqlTableModel(padre, DtMod ? DtMod->MyConnection() : QSqlDatabase());
    modelo->setTable(QStringLiteral("EntidadesBancarias"));
    modelo->setEditStrategy(QSqlTableModel::OnManualSubmit);
    modelo->setSort(modelo->fieldIndex(QStringLiteral("NombreEntidad")), Qt::AscendingOrder);
    return modelo;
}

void PreparaEntidadBancariaParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    const QSqlRecord r = modelo->record(fila);
    const int codigo = modelo->fieldIndex(QStringLiteral("CodigoEntidad"));
    const int nombre = modelo->fieldIndex(QStringLiteral("NombreEntidad"));
    modelo->setData(modelo->index(fila, codigo), r.value(codigo).toString().trimmed().toUpper().left(10));
    modelo->setData(modelo->index(fila, nombre), PrimeraMayuscula(r.value(nombre).toString()).left(80));
    const int activo = modelo->fieldIndex(QStringLiteral("Activo"));
    if (r.value(activo).isNull())
        modelo->setData(modelo->index(fila, activo), true);
}

bool AbrirBancosSaldosGenerales(QSqlQueryModel* modelo, const QDate& fecha)
{
    const QStringList sql {
        QStringLiteral(
            "SELECT Id_Empresa,Codigo,Nombre,GetNombreAbrDivisa(Divisa) AS DivisaAbrev,LimiteCtaCte,"),
        QStringLiteral("       SumaSaldoAnteriorCCEmpre(%1, E.Id_Empresa, %2) AS SaldoActual")
            .arg(SqlInt64(GetIdEntidadActiva()), FechaSQL(fecha)),
        QStringLiteral("FROM Empresas AS E"),
        QStringLiteral("WHERE ") + GetFiltroPtoVtaDenegados(0x21, QStringLiteral("E")),
        QStringLiteral("      AND(E.Clase = 'B')"),
        QStringLiteral("ORDER BY NOMBRE"),
    };
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQBancos"));
}

bool AbrirBancosConciliacion(QSqlQueryModel* modelo)
{
    const QStringList sql {
        QStringLiteral("SELECT Id_Empresa, CONCAT(Codigo,' - ',Nombre) AS Nombre"),
        QStringLiteral("FROM Empresas"),
        QStringLiteral("WHERE (Clase = 'B') AND NOT(IFNULL(Estado, 20) = 22)")
            + YFiltro(GetFiltroSis(0x01, QString())),
        QStringLiteral("ORDER BY Nombre"),
    };
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQBancos"));
}

double SaldoInicialConciliacion(const TFiltroConciliacion& filtro)
{
    if (filtro.desde.isNull() || filtro.idBanco == 0)
        return 0;
    return kSql
        .valor(QStringLiteral("MyQSaldoInicial"),
            { QStringLiteral("SELECT IFNULL(SUM(Importe), 0) AS Result"), QStringLiteral("FROM CCEmpre"),
                QStringLiteral("WHERE (Id_Empresa = %1) AND (Fecha < %2)")
                        .arg(filtro.idBanco)
                        .arg(FechaSQL(filtro.desde))
                    + YFiltro(GetFiltroPtoVtaDenegados(0x69, QString())) })
        .toDouble();
}

bool AbrirMovimientosConciliacion(QSqlQueryModel* modelo, const TFiltroConciliacion& filtro)
{
    const double saldoInicial = SaldoInicialConciliacion(filtro);
    // The running balance comes from a window over the listed rows in the list's own order, so it
    // never depends on the order in which the server evaluates the select list.
    QStringList sql {
        QStringLiteral("SELECT Id_CCEmpre, Fecha, TipoComprobante, NroComprobante,"),
        QStringLiteral("       GetNombreAbrevComprobante(TipoComprobante) AS TipoSTR,"),
        QStringLiteral("       zttables.GetNroComprobanteLegalQel(NroPtoVta, NroComprobante) AS NumeroSTR,"),
        QStringLiteral("       Concepto,"),
        QStringLiteral("       IF(Importe > 0, Importe, NULL) AS Debe,"),
        QStringLiteral("       IF(Importe < 0, -Importe, NULL) AS Haber,"),
        QStringLiteral("       %1 + SUM(Importe) OVER (ORDER BY Fecha, Id_CCEmpre) AS Saldo,")
            .arg(SqlFloat(saldoInicial, 2)),
        QStringLiteral(
            "       Conciliado, GetUsuario(Id_Usuario) AS Usuario, Id_Comprobante, Id_SubComprobante"),
        QStringLiteral("FROM CCEmpre"),
        QStringLiteral("WHERE (Id_Empresa = %1)").arg(filtro.idBanco),
        // A row with neither a debit nor a credit is not a movement.
        QStringLiteral("      AND (Importe <> 0)"),
    };
    if (!filtro.desde.isNull())
        sql << QStringLiteral("      AND (Fecha >= %1)").arg(FechaSQL(filtro.desde));
    if (!filtro.hasta.isNull())
        sql << QStringLiteral("      AND (Fecha <= %1)").arg(FechaSQL(filtro.hasta));
    const QString alcance = YFiltro(GetFiltroPtoVtaDenegados(0x69, QString()));
    if (!alcance.isEmpty())
        sql << alcance;
    if (filtro.soloNoConciliados)
        sql << QStringLiteral("      AND NOT IFNULL(Conciliado, FALSE)");
    if (filtro.soloCheques)
        sql << QStringLiteral("      AND (TipoComprobante = %1)").arg(kTipoComprobanteCheque);
    if (!filtro.nroCheque.trimmed().isEmpty())
        sql << QStringLiteral("      AND (Concepto ") + SqlLikeContiene(filtro.nroCheque) + u')';
    sql << QStringLiteral("ORDER BY Fecha, Id_CCEmpre");
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQMovimientos"));
}

bool ConciliacionPideFecha(const TRCCEmpre& fila)
{
    return !fila.Conciliado && fila.TipoComprobante == kTipoComprobanteCheque;
}

TResultadoConciliacion ConciliarMovimiento(int idCCEmpre, const QDate& fecha)
{
    TResultadoConciliacion resultado = TResultadoConciliacion::Fallo;
    const bool ok = EnTransaccion(kPropietario, [&] {
        resultado = TResultadoConciliacion::SinDatos;
        TRCCEmpre fila;
        if (!LeerCCEmpre(idCCEmpre, fila))
            return false;
        if (ConciliacionPideFecha(fila)) {
            if (!fecha.isValid() || (fila.Fecha.isValid() && fecha < fila.Fecha)) {
                resultado = TResultadoConciliacion::FechaAnterior;
                return false;
            }
            TRCheque cheque;
            if (!LeerCheque(cheque, fila.Id_SubComprobante))
                return false;
            cheque.FechaConciliacion = fecha;
            resultado = TResultadoConciliacion::Fallo;
            if (!ActualizarCheque(cheque))
                return false;
            fila.Fecha = fecha;
        }
        fila.Conciliado = !fila.Conciliado;
        resultado = TResultadoConciliacion::Fallo;
        if (!ModificarCCEmpre(fila))
            return false;
        resultado = TResultadoConciliacion::Hecho;
        return true;
    });
    return ok ? TResultadoConciliacion::Hecho : resultado;
}
