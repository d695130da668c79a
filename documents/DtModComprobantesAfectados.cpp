/*
 * Records which document applied an amount to which other, and answers questions about those
 * links. Two writers share one column list: a plain insert that stores the caller's figures, and a
 * settlement that locks the applied row of Facturas, checks it, inserts the link and then lowers
 * the balance, in that order and in one transaction. A refused settlement comes back only as a
 * result code, so the caller can roll back before it shows the message. The readers build their
 * SQL here and run it through Ids for lists or kSql for single values, where a failed query and an
 * empty answer look alike.
 */
#include "DtModComprobantesAfectados.h"

#include "ConsultaSQL.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantes");
constexpr quint8 kEstadoPago = 1;
constexpr quint8 kEstadoImpago = 2;
// The queries further down also spell these states and the payment order kind as literals (3, 22
// and 5), so a change to a constant here has to be made there too.
constexpr quint8 kEstadoAnulado = 3;
constexpr quint8 kEstadoEliminado = 22;
constexpr quint8 kTipoOrdenPago = 5;

// Both writers start from this list, one followed by VALUES and the other by a SELECT. Each must
// supply its eleven values in exactly this order; a column added here needs a value in both.
const QString kColumnasInsert = QStringLiteral(
    "INSERT INTO ComprobantesAfectadosSaldos(Fecha, Tipo, TipoSub, TipoAfectado, Id_Comprobante, "
    "Id_SubComprobante, Id_ComprobanteAfectado,\nSaldoAnt, ImporteAplicado, SaldoPos, Estado)");

// Nine decimals go to the server although the settlement compares at two, so a finer amount is
// stored as it was given.
QString Importe(double valor)
{
    return SqlFloat(valor, 9);
}

// Neither annulled nor deleted.
QString Vigentes()
{
    return GetFiltroSis(0x60, QString());
}

// Built from kPropietario, so it must stay below it: the variables of one source file are
// initialised in the order they are written.
const SentenciasSQL kSql(kPropietario);

// The first column of every row, in the server's order.
QStringList Ids(const QStringList& sql)
{
    QStringList ids;
    if (!HayConexionPrograma())
        return ids;
    // A missing connection or a failed statement gives the same empty list as a query without
    // rows; callers cannot tell them apart.
    ConsultaSQL q(kPropietario, QStringLiteral("MyQIds"));
    if (!q.ejecutar(sql))
        return ids;
    while (q.siguiente())
        ids << QString::number(q.valor(0).toLongLong());
    return ids;
}

bool ListaEntreParentesis(const QStringList& sql, QString& lista)
{
    const QStringList ids = Ids(sql);
    // The parentheses are added only around a list that has ids, so a caller can paste the text
    // after IN and never gets "()", which the server rejects.
    lista = ids.isEmpty() ? QString() : u'(' + ids.join(u',') + u')';
    return !ids.isEmpty();
}

} // namespace

// ---- Writing links ------------------------------------------------------------------------------

bool InsertaComprobanteAfectadoSaldo(int idComprobante, int idSubComprobante, int idComprobanteAfectado,
    double saldoAnt, double importeAplicado, double saldoPos, quint8 estado)
{
    if (idComprobante == 0 || idComprobanteAfectado == 0 || !HayConexionPrograma())
        return false;
    const QString comp = SqlInt(idComprobante);
    const QString sub = SqlInt(idSubComprobante);
    const QString afectado = SqlInt(idComprobanteAfectado);
    ConsultaSQL q(kPropietario, QStringLiteral("MySctComp"));
    q.silenciar();
    // Only the date and the three kinds are looked up by the server. The ids, balances and state
    // are joined on as text after the placeholders are filled, following the column list.
    return q.ejecutar(QStringList {
        kColumnasInsert + QStringLiteral("VALUES"),
        QStringLiteral("(GetFechaComprobanteId(%1), GetTipoComprobante(%1),GetTipoComprobante(%2),"
                       "GetTipoComprobante(%3),")
                .arg(comp, sub, afectado)
            + QStringList { comp, sub, afectado, Importe(saldoAnt), Importe(importeAplicado), Importe(saldoPos),
                  QString::number(estado) }
                  .join(u',')
            + QStringLiteral(");") });
}

TResultadoImputacion ImputaComprobanteAfectado(
    int idComprobante, int idComprobanteAfectado, double importe, TRImputacion* resultado, int idSubComprobante)
{
    return ImputaComprobanteAfectado(
        Ganchos::Conexion(), idComprobante, idComprobanteAfectado, importe, resultado, idSubComprobante);
}

TResultadoImputacion ImputaComprobanteAfectado(QSqlDatabase db, int idComprobante, int idComprobanteAfectado,
    double importe, TRImputacion* resultado, int idSubComprobante)
{
    // Cleared before the first check, so after a refusal or an error the caller reads zeros and
    // not the figures of an earlier application.
    if (resultado)
        *resultado = TRImputacion();
    if (!db.isOpen())
        return TResultadoImputacion::ErrorImputacion;

    TransaccionSQL transaccion(db, kPropietario);
    if (!transaccion.ok())
        return TResultadoImputacion::ErrorImputacion;
    TResultadoImputacion rechazada = TResultadoImputacion::ErrorImputacion;
    double saldo = 0;
    quint8 estadoPos = 0;
    // One unit: after a conflict it runs again from the start and reads the balance afresh under
    // its lock. Whatever ends an attempt short of success leaves the caller's transaction to be
    // undone.
    const bool hecho = transaccion.ejecutar([&] {
        // Notes why the attempt ends and answers false, which is what makes the transaction count
        // it as not done.
        auto rechazo = [&rechazada](TResultadoImputacion r) {
            rechazada = r;
            return false;
        };
        // Set again on each attempt, so a reason left by an earlier one does not survive. It also
        // means that if the block answers true but the transaction still does not succeed, the
        // caller gets ErrorImputacion.
        rechazada = TResultadoImputacion::ErrorImputacion;

        // The check uses the amount cut to two decimals: 0.009 becomes 0 and is refused, as are 0
        // and negative amounts.
        const double importe2 = TruncarDecimales(2, importe);
        if (idComprobante == 0 || idComprobanteAfectado == 0 || importe2 <= 0)
            return rechazo(TResultadoImputacion::ImputacionInvalida);

        const QString afectado = QString::number(idComprobanteAfectado);
        saldo = 0;
        {
            // The inner block ends this query before the insert and the update run on the same
            // connection; only the balance is carried out of it.
            ConsultaSQL q(db, kPropietario, QStringLiteral("MyQSaldoAfectado"));
            if (!q.ejecutar(QStringList { QStringLiteral("SELECT Saldo, Estado"), QStringLiteral("FROM Facturas"),
                    QStringLiteral("WHERE (Id_Comprobante = %1)").arg(afectado), QStringLiteral("FOR UPDATE;") }))
                return rechazo(TResultadoImputacion::ErrorImputacion);
            if (!q.siguiente())
                return rechazo(TResultadoImputacion::ComprobanteInexistente);
            // The state is checked before the amount, so an annulled document is reported as
            // annulled even when its balance would also be too small.
            const int estado = q.valor(1).toInt();
            if (estado == kEstadoAnulado || estado == kEstadoEliminado)
                return rechazo(TResultadoImputacion::ComprobanteAnulado);
            saldo = q.valor(0).toDouble();
        }
        // A balance of 100.005 counts as 100.00 here: 100.00 may be applied, 100.01 is refused.
        const double saldo2 = TruncarDecimales(2, saldo);
        if (importe2 > saldo2)
            return rechazo(TResultadoImputacion::ImporteMayorAlSaldo);

        // As the application dialog reckons it: what remains of the balance at 2 decimals decides
        // whether the document is paid.
        estadoPos = RedondearStr(2, saldo2 - importe2) > 0 ? kEstadoImpago : kEstadoPago;

        // The balances are taken from the locked row and subtracted by the server, in decimals.
        const QString comp = SqlInt(idComprobante);
        const QString sub = SqlInt(idSubComprobante);
        // This is the amount as given, not the one cut for the checks. The same text goes into the
        // link and into the update, so both subtract the same figure.
        const QString monto = Importe(importe);
        const QString componente = QStringLiteral("MySctComp");
        // The link must be inserted before the update, because it reads F.Saldo as the balance
        // before. With 1000 pending and 400 applied it stores 1000, 400 and 600; after the update
        // it would store 600, 400 and 200.
        if (!EjecutaSQL(db, kPropietario, componente,
                QStringList {
                    kColumnasInsert,
                    QStringLiteral("SELECT GetFechaComprobanteId(%1), GetTipoComprobante(%1), GetTipoComprobante(%2), "
                                   "F.TipoComprobante,")
                        .arg(comp, sub),
                    QStringLiteral("       %1, %2, F.Id_Comprobante, F.Saldo, %3, F.Saldo - %3, %4")
                        .arg(comp, sub, monto)
                        .arg(estadoPos),
                    QStringLiteral("FROM Facturas AS F"), QStringLiteral("WHERE (F.Id_Comprobante = %1);").arg(afectado) }
                    .join(u'\n')))
            return rechazo(TResultadoImputacion::ErrorImputacion);

        QStringList update { QStringLiteral("UPDATE Facturas"),
            QStringLiteral("  SET Saldo:= Saldo - %1,").arg(monto) };
        // A partial payment leaves FechaPago untouched. The date is the applying document's, not
        // today's.
        if (estadoPos == kEstadoPago)
            update << QStringLiteral("      FechaPago:= GetFechaComprobanteId(%1),").arg(comp);
        update << QStringLiteral("      Estado:= %1").arg(estadoPos)
               << QStringLiteral("WHERE (Id_Comprobante = %1);").arg(afectado);
        if (!EjecutaSQL(db, kPropietario, componente, update.join(u'\n')))
            return rechazo(TResultadoImputacion::ErrorImputacion);

        return true;
    });
    // The reason noted inside the block is returned here, whether it was a refusal or a failed
    // statement.
    if (!hecho)
        return rechazada;
    // Filled only after success. Inside a caller's transaction these figures hold only if that
    // transaction is committed later.
    if (resultado) {
        resultado->SaldoAnt = saldo;
        resultado->ImporteAplicado = importe;
        // Reckoned here from the balance read under the lock, and rounded to nine decimals to drop
        // the residue of binary subtraction; the stored balance is the server's own subtraction.
        resultado->SaldoPos = RedondearStr(9, saldo - importe);
        resultado->EstadoPos = estadoPos;
    }
    return TResultadoImputacion::Imputado;
}

bool EsImputacionRechazada(TResultadoImputacion r)
{
    // There is no default on purpose of coverage: every result is listed, so a compiler can warn
    // when a new one is added and not sorted as refusal or not.
    switch (r) {
    case TResultadoImputacion::ImporteMayorAlSaldo:
    case TResultadoImputacion::ComprobanteAnulado:
    case TResultadoImputacion::ComprobanteInexistente:
    case TResultadoImputacion::ImputacionInvalida:
        return true;
    case TResultadoImputacion::Imputado:
    case TResultadoImputacion::ErrorImputacion:
        break;
    }
    return false;
}

void MsjImputacionRechazada(TResultadoImputacion r)
{
    // The four refusals share one text, including a missing document or an amount of 0; the caller
    // needs the result code to tell them apart.
    if (EsImputacionRechazada(r))
        MsjError(QStringLiteral("No puede Imputar un Importe Mayor al Saldo del Comprobante."));
}

// ---- Lists --------------------------------------------------------------------------------------

bool GetIdsComprobantesAfectados(int idComprobante, const SetOfTipoComprobante& tipos, QString& lista)
{
    lista.clear();
    if (idComprobante == 0)
        return false;
    QStringList sql { QStringLiteral("SELECT Id_ComprobanteAfectado AS Id"),
        QStringLiteral("FROM ComprobantesAfectadosSaldos"),
        QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idComprobante) };
    // An empty set simply drops the condition, so every kind is listed.
    if (!tipos.estaVacio())
        sql << QStringLiteral("AND (TipoAfectado IN(%1))").arg(ConjuntoBytesATexto(tipos));
    sql << QStringLiteral("      AND (Id_SubComprobante IS NULL)") << QStringLiteral("      AND ") + Vigentes();
    return ListaEntreParentesis(sql, lista);
}

bool GetIdsComprobantesAfectantes(int idComprobanteAfectado, const SetOfTipoComprobante& tipos, QString& lista)
{
    lista.clear();
    // Unlike the list of applied documents, an empty set stops here; it would otherwise produce an
    // empty IN list.
    if (idComprobanteAfectado == 0 || tipos.estaVacio())
        return false;
    return ListaEntreParentesis(
        { QStringLiteral("SELECT Id_Comprobante AS Id"), QStringLiteral("FROM ComprobantesAfectadosSaldos"),
            QStringLiteral("WHERE (Id_ComprobanteAfectado = %1)").arg(idComprobanteAfectado),
            QStringLiteral("AND (Tipo IN(%1))").arg(ConjuntoBytesATexto(tipos)),
            QStringLiteral("      AND (Id_SubComprobante IS NULL)"), QStringLiteral("      AND ") + Vigentes() },
        lista);
}

bool GetIdsComprobantesAfectadosScope(int idComprobante, TARComprobante& comprobantes)
{
    LimpiaAComprobantes(comprobantes);
    QString lista;
    // The empty set asks for all kinds. When nothing is found the array has already been cleared.
    if (!GetIdsComprobantesAfectados(idComprobante, {}, lista))
        return false;
    const QStringList ids = ListaIds(lista).split(u',', Qt::SkipEmptyParts);
    std::size_t slot = 0;
    for (const QString& id : ids) {
        if (slot == comprobantes.size())
            break;
        // The slot advances whatever the read answers, so positions in the array keep matching
        // positions in the list, and the function still answers true.
        LeerComprobante(id.toInt(), comprobantes[slot++]);
    }
    return true;
}

int GetIdComprobanteAfectado(int idComprobante)
{
    if (idComprobante == 0)
        return 0;
    // Rows with a sub-document count here as well, unlike in the lists above. The query sets no
    // order, so with several links the server decides which one is returned.
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT Id_ComprobanteAfectado AS Result"),
                QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idComprobante), QStringLiteral("LIMIT 1") })
        .toInt();
}

// ---- Counts -------------------------------------------------------------------------------------

bool GetCantAfectacionesTipo(quint8 tipo, int idComprobanteAfectado)
{
    if (tipo == 0 || idComprobanteAfectado == 0)
        return false;
    // Answers whether there is one, not how many. Rows with a sub-document are counted too, since
    // only the live filter applies.
    return kSql.valor(QStringLiteral("MyQInt"),
                   { QStringLiteral("SELECT COUNT(*)AS Result"),
                       QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                       QStringLiteral("WHERE (Tipo = %1)AND(Id_ComprobanteAfectado = %2)")
                           .arg(tipo)
                           .arg(idComprobanteAfectado),
                       QStringLiteral("      AND ") + Vigentes() })
               .toLongLong()
        != 0;
}

QString GetCantAfectacionesTipoTxt(int idComprobanteAfectado, quint8 tipo)
{
    const QString cantidad
        = kSql.valor(QStringLiteral("MyQString"),
                  { QStringLiteral("SELECT CAST(COUNT(*) AS CHAR(20))AS RESULT"),
                      QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                      QStringLiteral("WHERE (Id_ComprobanteAfectado = %1)").arg(idComprobanteAfectado),
                      QStringLiteral(" AND (Tipo = %1)").arg(tipo),
                      QStringLiteral("      AND ") + Vigentes() })
              .toString();
    // An empty answer is turned into "0", so the text can be shown or converted as it is.
    return cantidad.isEmpty() ? QStringLiteral("0") : cantidad;
}

int GetCantAfectadosTipoComprobante(int idComprobante, quint8 tipoAfectado)
{
    // The count arrives as text and is converted here; an empty text converts to 0.
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT CAST(COUNT(*) AS CHAR(20))AS RESULT"),
                QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idComprobante),
                QStringLiteral("      AND (TipoAfectado = %1)").arg(tipoAfectado),
                QStringLiteral("      AND ") + Vigentes() },
            true)
        .toString()
        .toInt();
}

int GetIdInteresComprobante(quint8 tipo, int idComprobanteAfectado)
{
    // The snapshot keeps its document's id in Id_Comp.
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT Id_Comp AS Result"), QStringLiteral("FROM ComprobantesCalc"),
                QStringLiteral("WHERE (Tipo = %1)AND(Id_ComprobanteAfectado = %2)")
                    .arg(tipo)
                    .arg(idComprobanteAfectado),
                QStringLiteral("      AND ") + Vigentes(), QStringLiteral("LIMIT 1;") })
        .toInt();
}

// ---- Unapplied documents ------------------------------------------------------------------------

bool GetIdsComprobantesSinAfectar(int idEmpresa, const SetOfTipoComprobante& tipos,
    const SetOfEstadoComprobante& estados, const QDate& desde, const QDate& hasta, QString& lista)
{
    lista.clear();
    if (tipos.estaVacio())
        return false;
    QString candidatos;
    // The candidates are chosen first by company, kind, state and date; the second query only
    // removes those that have applied something.
    if (GetIdsComprobantes(idEmpresa, tipos, estados, desde, hasta, candidatos) == 0)
        return false;
    const QString ids = ListaIds(candidatos);
    if (ids.isEmpty())
        return false;
    // The live filter is not used here because annulled links still count as applications: a
    // receipt whose only link has state 3 is left out, while one whose only link has state 22 is
    // listed.
    lista = Ids({ QStringLiteral("SELECT Id_Comprobante AS Id"), QStringLiteral("FROM Facturas"),
        QStringLiteral("WHERE (Id_Comprobante IN (%1))").arg(ids),
        QStringLiteral("      AND(Id_Comprobante NOT IN (SELECT R.Id_Comprobante FROM "
                       "ComprobantesAfectadosSaldos AS R WHERE NOT(R.Estado = 22)));") })
                .join(u',');
    return !lista.isEmpty();
}

void GetIdsPagosSinAplicar(int idEmpresa, quint8 tipo, QString& lista)
{
    lista.clear();
    if (idEmpresa == 0 || !(tipo == kTipoOrdenPago || SCRecibos.contiene(tipo)))
        return;
    // The ids come bare, as 12,15 without parentheses. Nothing is returned, so an empty text is
    // the only sign that none was found. Documents with a total of 0 are skipped.
    lista = Ids({ QStringLiteral("SELECT F.Id_Comprobante AS Result"), QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE (F.Id_Empresa = %1)AND ").arg(idEmpresa),
        QStringLiteral("      (TipoComprobante = 5)AND NOT (Estado IN (3,22))"),
        QStringLiteral("      AND NOT (F.Total = 0)AND"),
        QStringLiteral("      NOT (GetImporteAplicadoFromCobroPago(F.Id_Comprobante) = F.Total);") })
                .join(u',');
}

double GetSaldoSinAplicarCobroPago(int idComprobante)
{
    if (idComprobante == 0)
        return 0;
    // A payment of 1000 with 400 applied gives 600. An id without a row in Facturas yields no
    // value, which converts to 0.
    return kSql
        .valor(QStringLiteral("MyQReal"),
            { QStringLiteral("SELECT (F.Total - GetImporteAplicadoFromCobroPago(F.Id_Comprobante))AS Result"),
                QStringLiteral("FROM Facturas AS F"),
                QStringLiteral("WHERE (F.Id_Comprobante = %1);").arg(idComprobante) })
        .toDouble();
}
