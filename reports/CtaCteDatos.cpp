/*
 * Turns the ledger of company current accounts into statements and balance reports, and writes
 * adjustments and consolidations back to it. Some functions return the text of a SELECT, while
 * others first fill a temporary table that a matching SELECT reads, so the filling step must come
 * first and on the same connection. The on-screen statement goes through TModeloSaldosCtaCte,
 * which reads the period in date ranges and adds up the running balance itself. Writing operations
 * number a document, store it and then store its ledger entry, all inside one transaction.
 */
#include "CtaCteDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "RptVentasComun.h"
#include "ScriptSQL.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {

// Must stay above kSql, which is built from it: objects of one source file are initialised in the
// order they are defined. It also prefixes the component name in reported errors.
const QString kPropietario = QStringLiteral("CtaCteDatos");
const SentenciasSQL kSql(kPropietario);
// Concept texts are cut to this many characters before being written, both in the temporary table
// and in real documents.
constexpr int kLargoConcepto = 80;
constexpr quint8 kEstadoEliminado = 22;

// A filter text after "AND", or nothing when the scope dropped every piece.
QString Y(const QString& filtro)
{
    // No space is added after AND, so the filter text has to bring its own or open with a
    // parenthesis.
    return filtro.trimmed().isEmpty() ? QString() : QStringLiteral("AND") + filtro;
}

// The alias comes with its dot. With "CC." and a list of 1,3 the result is "AND (CC.Id_PtoVta IN
// (1,3))"; an empty list gives no condition, which means every point of sale.
QString CondicionPtosVta(const QString& alias, const QString& idsPtosVta)
{
    const QString ids = ListaIds(idsPtosVta);
    return ids.isEmpty() ? QString() : QStringLiteral("AND (%1Id_PtoVta IN (%2))").arg(alias, ids);
}

// The company's entries under the statement's scope (not annulled, not deleted, no denied point of
// sale, active own company) and points of sale; the date condition is the caller's.
QStringList CondicionCtaCte(int idEmpresa, const QString& idsPtosVta, const QString& alias = QString())
{
    // WHERE is opened here, so whatever a caller adds must begin with AND. Pieces that come out
    // empty are harmless once the list is joined.
    return { QStringLiteral("WHERE (%1Id_Empresa = %2)").arg(alias, QString::number(idEmpresa)),
        Y(GetFiltroPtoVtaDenegados(0x69, alias)), CondicionPtosVta(alias, idsPtosVta) };
}

// A script of several statements, split by the script runner (quoted texts may hold ";").
bool Escribe(const QString& componente, const QStringList& lineas)
{
    // Without a connection the result is false and nothing is reported; an error is reported only
    // when the script itself fails.
    if (!kSql.conectada())
        return false;
    ResultadoScript r;
    if (EjecutaScriptSQL(kSql.conexion(), lineas.join(u'\n'), false, 0, &r))
        return true;
    ReportaErrorSQL(kPropietario + u'.' + componente, r.nroError, r.mensaje());
    return false;
}

bool EsClaseTodas(const SetOfClasesEmpresas& clases)
{
    // Callers leave the class condition out when this is true. An empty set could not be written
    // as a condition anyway, because "IN ()" is not valid SQL.
    return clases.estaVacio() || clases.contiene('*');
}

} // namespace

// ---- Statement of one company ------------------------------------------------------------------

namespace {

// The company's live entries of the period with the kind's name, the document's legal number
// (GetNroComprobanteLegalId; the entry's own number when the entry has no stored document) and the
// user's name joined, not looked up row by row. No order: whoever reads them gives theirs.
QStringList SqlFilasCtaCte(const TFiltroCtaCte& f)
{
    // The joins are LEFT so that an entry without a known kind, document or user still appears and
    // still counts. Each join must match at most one row: a second match would repeat the entry
    // and add its amount twice to the balance. SaldoComprobante is only the amount here;
    // SqlEstadoCtaCte replaces it when the document's balance is asked for.
    QStringList sql {
        QStringLiteral(
            "SELECT CC.Id_CCEmpre, CC.Id_Comprobante, CC.Id_SubComprobante, CC.Fecha, CC.TipoComprobante,"),
        QStringLiteral("       CC.NroComprobante, T.Nombre AS TipoSTR,"),
        QStringLiteral("       IF(F.Id_Comprobante IS NULL, %1, %2) AS NumeroSTR,")
            .arg(NroLegalSql(QStringLiteral("CC.NroPtoVta"), QStringLiteral("CC.NroComprobante")),
                NroLegalSql(QStringLiteral("F.NroPtoVta"), QStringLiteral("F.NroComprobante"))),
        QStringLiteral(
            "       CC.Concepto, CC.Importe, CC.Importe AS SaldoComprobante, CC.Id_Usuario, U.Usuario"),
        QStringLiteral("FROM CCEmpre AS CC"),
        QStringLiteral("LEFT JOIN TiposComprobantes AS T ON (T.Tipo = CC.TipoComprobante)"),
        QStringLiteral("LEFT JOIN Facturas AS F ON (F.Id_Comprobante = CC.Id_Comprobante)"),
        QStringLiteral("LEFT JOIN Usuarios AS U ON (U.Id_Usuario = CC.Id_Usuario)")
    };
    sql << CondicionCtaCte(f.idEmpresa, f.idsPtosVta, QStringLiteral("CC."));
    // Both ends are included. The opening balance takes the dates strictly before desde, so an
    // entry dated on desde is counted once, as a row.
    sql << QStringLiteral("AND (CC.Fecha >= %1) AND (CC.Fecha <= %2)")
               .arg(FechaSQL(f.desde), FechaSQL(f.hasta));
    return sql;
}

} // namespace

// Replaces any CCTMP left by an earlier call. The table is temporary, so it exists only for the
// connection that created it, and the reader has to use that same connection.
bool ArmaCCTMP(const TFiltroCtaCte& f)
{
    QStringList sql { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CCTMP;"),
        QStringLiteral("CREATE TEMPORARY TABLE CCTMP") };
    sql << SqlFilasCtaCte(f);
    // The script is split at semicolons, so the one that ends CREATE ... SELECT goes after the
    // last condition.
    sql.last() += u';';
    return Escribe(QStringLiteral("MyScriptCCTMP"), sql);
}

// Returned without a final semicolon because SqlEstadoCtaCte places it in parentheses as a
// subquery. IFNULL matters there: with no earlier entries SUM is NULL, and NULL plus any amount
// would leave every balance empty.
QString SqlSaldoInicialCtaCte(const TFiltroCtaCte& f)
{
    QStringList sql { QStringLiteral("SELECT IFNULL(SUM(Importe), 0) FROM CCEmpre") };
    sql << CondicionCtaCte(f.idEmpresa, f.idsPtosVta);
    sql << QStringLiteral("AND (Fecha < %1)").arg(FechaSQL(f.desde));
    return sql.join(u' ');
}

double SaldoInicialCtaCte(const TFiltroCtaCte& f)
{
    return kSql.valor(QStringLiteral("MyQReal"), SqlSaldoInicialCtaCte(f)).toDouble();
}

namespace {

// The statement's rows under f (its dates bound the rows read), with saldoInicial as the balance
// before them.
QString SqlEstadoCtaCte(const TFiltroCtaCte& f, const QString& saldoInicial, bool saldosEnServidor)
{
    // The order of the window is the order of the rows: the running balance follows what is shown.
    const QString orden = QStringLiteral("ORDER BY Fecha, TipoSTR, NumeroSTR, Id_CCEmpre");
    // Gives two shapes with the same columns. With an opening balance of 100 and rows of +50 and
    // -30, the server shape returns 150 and 120 in Saldo, while the other returns 100 on both rows
    // and leaves the adding to the model. Id_CCEmpre closes the order so that rows equal in date,
    // kind and number still have one fixed sequence, and with it one fixed running balance.
    QStringList sql {
        QStringLiteral("SELECT Id_Comprobante, Id_SubComprobante, Fecha, TipoComprobante, NroComprobante,"),
        QStringLiteral("       TipoSTR, NumeroSTR, Concepto,"),
        QStringLiteral("       IF(Importe > 0, Importe, NULL) AS Debe,"),
        QStringLiteral("       IF(Importe < 0, -Importe, NULL) AS Haber,"),
        saldosEnServidor
            ? QStringLiteral("       (%1) + SUM(Importe) OVER (%2) AS Saldo,").arg(saldoInicial, orden)
            : QStringLiteral("       (%1) AS Saldo,").arg(saldoInicial),
        QStringLiteral("       Usuario,")
    };
    // The small constant is the start value in both shapes, so the model, which reads it from the
    // first row, reaches the same totals as the window. When document balances are not wanted,
    // both columns repeat the amount just to keep their names in the result.
    if (f.saldoComprobante)
        sql << QStringLiteral("       GetComprobanteSaldo(Id_Comprobante) AS SaldoComprobante,")
            << (saldosEnServidor ? QStringLiteral(
                    "       0.0000001 + SUM(GetComprobanteSaldo(Id_Comprobante)) OVER (%1) AS "
                    "SaldoComprobanteAcum")
                                       .arg(orden)
                                 : QStringLiteral("       0.0000001 AS SaldoComprobanteAcum"));
    else
        sql << QStringLiteral("       Importe AS SaldoComprobante, Importe AS SaldoComprobanteAcum");
    // The rows are read where they are, in one statement: copying them to a table first cost as
    // much as reading them.
    sql << QStringLiteral("FROM (") << SqlFilasCtaCte(f) << QStringLiteral(") AS CCTMP")
        << QStringLiteral("WHERE (Importe <> 0)") << orden + u';';
    return sql.join(u'\n');
}

// The rows of the statement from desde on, by the ledger's key in date order, with the
// statement's own conditions: every row counted is a row the statement shows.
QStringList SqlFechasCtaCte(const TFiltroCtaCte& f, const QString& columna, const QString& desde)
{
    // The parameter desde is a whole condition, not a date, so the caller chooses between >= and
    // >. Order and LIMIT are added by the caller too, hence no semicolon.
    QStringList sql { QStringLiteral("SELECT %1 FROM CCEmpre").arg(columna) };
    sql << CondicionCtaCte(f.idEmpresa, f.idsPtosVta);
    sql << QStringLiteral("AND (Importe <> 0) AND %1 AND (Fecha <= %2)").arg(desde, FechaSQL(f.hasta));
    return sql;
}

// A range of the statement from desde: about filas rows, up to the last row of the last date it
// reaches. hasta is that date (f.hasta when fewer rows are left); siguiente the first later date
// with a row, null when none is left.
struct TTramoCtaCte {
    QDate hasta;
    QDate siguiente;
};

TTramoCtaCte TramoCtaCte(const TFiltroCtaCte& f, const QDate& desde, int filas)
{
    // Starts as "everything up to f.hasta, nothing after", which is the answer returned when the
    // probe below finds no valid date.
    TTramoCtaCte t { f.hasta, QDate() };
    QStringList sql
        = SqlFechasCtaCte(f, QStringLiteral("Fecha"), QStringLiteral("(Fecha >= %1)").arg(FechaSQL(desde)));
    // The offset lands on the row number filas. With filas = 3 and rows on days 1, 1, 2, 2 and 5,
    // offset 2 finds day 2: the range ends there and takes four rows, and siguiente becomes day 5.
    sql << QStringLiteral("ORDER BY Fecha LIMIT 1 OFFSET %1").arg(qMax(0, filas - 1));
    const QDate fin = kSql.valor(QStringLiteral("MyQFinTramo"), sql).toDate();
    // No date means that fewer than filas rows are left; the last date of the period means that
    // nothing can follow it. In both cases the range runs to f.hasta.
    if (!fin.isValid() || fin >= f.hasta)
        return t;
    t.hasta = fin;
    // The first row after it, not MIN(Fecha): the server would read every later key to find it.
    sql = SqlFechasCtaCte(f, QStringLiteral("Fecha"), QStringLiteral("(Fecha > %1)").arg(FechaSQL(fin)));
    sql << QStringLiteral("ORDER BY Fecha LIMIT 1");
    t.siguiente = kSql.valor(QStringLiteral("MyQFinTramo"), sql).toDate();
    return t;
}

// Where the next range starts: the day after the range, so that a row written meanwhile on a date
// between the two is read too; null when no row was left.
QDate ProximaFechaCtaCte(const TTramoCtaCte& t)
{
    return t.siguiente.isValid() ? t.hasta.addDays(1) : QDate();
}

} // namespace

// The whole period in one statement, with the opening balance inside it as a subquery. With
// saldosEnServidor false the Saldo column holds only that opening balance, so the reader has to
// accumulate.
QString SqlCtaCteEmpresa(const TFiltroCtaCte& f, bool saldosEnServidor)
{
    return SqlEstadoCtaCte(f, SqlSaldoInicialCtaCte(f), saldosEnServidor);
}

// ---- Running balances on the client ---------------------------------------------------------------

namespace {

// Amounts are DECIMAL(20,9): summed as whole billionths they add up exactly, as the server's
// window does, and the total is handed back through the same decimal text the driver reads.
constexpr double kEscalaImporte = 1e9;

// NULL counts as 0 because each row fills only one of Debe and Haber. Rounding to the nearest
// billionth drops the binary noise of the double: 12.5 becomes 12500000000.
qint64 Escalado(const QVariant& v)
{
    return v.isNull() ? 0 : std::llround(v.toDouble() * kEscalaImporte);
}

// Writes the number as decimal text and parses it, so the result is the double nearest to the
// exact total. For example -1500000000 gives "-1.500000000" and then -1.5.
double DesdeEscalado(__int128 v)
{
    const bool negativo = v < 0;
    unsigned __int128 u = negativo ? static_cast<unsigned __int128>(-v) : static_cast<unsigned __int128>(v);
    // A 128-bit integer has at most 39 decimal digits, so 48 places are enough.
    char cifras[48];
    int n = 0;
    // Digits come out from the lowest up. At least ten are produced, nine decimals and one whole
    // digit, so 5 becomes "0.000000005" instead of losing its zeros.
    do {
        cifras[n++] = char('0' + int(u % 10));
        u /= 10;
    } while (u != 0 || n < 10);
    QByteArray texto;
    texto.reserve(n + 2);
    if (negativo)
        texto += '-';
    for (int i = n - 1; i >= 0; --i) {
        // The digits are stored reversed, so they are read from the end. Index 9 is the units
        // digit, and the point goes right after it.
        texto += cifras[i];
        if (i == 9)
            texto += '.';
    }
    return texto.toDouble();
}

} // namespace

TModeloSaldosCtaCte::TModeloSaldosCtaCte(QObject* padre)
    : QSqlQueryModel(padre)
{
    // Whatever statement replaces the rows, the ranges read after the first go with the old ones.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The ranges and their row count go together: rowCount adds m_filasTramos, and valor looks
        // those rows up in m_tramos.
        m_tramos.clear();
        m_filasTramos = 0;
        m_proximaFecha = QDate();
    });
}

// Qt calls this whenever the model's query changes. Columns are found by name, and one that the
// statement lacks gets -1, which turns its handling off. The cached balances and sums belong to
// the old rows, so they start again from zero.
void TModeloSaldosCtaCte::queryChange()
{
    const QSqlRecord r = QSqlQueryModel::record();
    m_cDebe = r.indexOf(QStringLiteral("Debe"));
    m_cHaber = r.indexOf(QStringLiteral("Haber"));
    m_cSaldo = r.indexOf(QStringLiteral("Saldo"));
    m_cSaldoCbte = r.indexOf(QStringLiteral("SaldoComprobante"));
    m_cSaldoCbteAcum = r.indexOf(QStringLiteral("SaldoComprobanteAcum"));
    m_saldos.clear();
    m_saldosCbte.clear();
    m_acum = 0;
    m_acumCbte = 0;
    m_inicio = 0;
    m_inicioCbte = 0;
    m_conSaldoCbte = false;
    // Only the statement opened here carries start values; any other leaves its columns alone.
    m_acumula = m_abriendo;
}

// Opens the statement with its first range only and keeps the filter, because leerTramo builds the
// later ranges from it. The client shape of the statement is used, since calcularHasta does the
// adding.
bool TModeloSaldosCtaCte::abrir(const TFiltroCtaCte& f)
{
    m_filtro = f;
    m_acumulaCbte = f.saldoComprobante;
    // The first range ends on the date of its last row: the rows of a date are never split, so
    // the ranges read one after another give the statement's own order.
    TFiltroCtaCte primero = f;
    // Without DtMod nothing is probed and nothing is opened, and the function ends returning
    // false.
    const TTramoCtaCte t = DtMod ? TramoCtaCte(f, f.desde, m_filasPorTramo) : TTramoCtaCte { f.hasta, {} };
    primero.hasta = t.hasta;
    // Raised only while the statement is being opened: queryChange runs during that call and
    // copies the flag into m_acumula. Any other query set on the model later finds it lowered, and
    // its columns are shown as they come.
    m_abriendo = true;
    const bool ok = DtMod
        && DtMod->AbrirModelo(
            this, SqlEstadoCtaCte(primero, SqlSaldoInicialCtaCte(f), false), QStringLiteral("MyQCCempre"));
    m_abriendo = false;
    // Set after opening and not before, because the model reset caused by the new query clears
    // m_proximaFecha. If the opening fails, no further range is offered.
    if (ok)
        m_proximaFecha = ProximaFechaCtaCte(t);
    return ok;
}

// At least one row per range; the new size applies from the next range read, and rows already
// loaded stay as they are.
void TModeloSaldosCtaCte::fijarFilasPorTramo(int filas)
{
    m_filasPorTramo = qMax(1, filas);
}

// Rows of the first query and of the later ranges form a single sequence, the first query's rows
// coming first. A valid parent has no children, as in any table model.
int TModeloSaldosCtaCte::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : QSqlQueryModel::rowCount(padre) + m_filasTramos;
}

// There is more to read while either the first query has unfetched rows or a later range is
// pending.
bool TModeloSaldosCtaCte::canFetchMore(const QModelIndex& padre) const
{
    return !padre.isValid() && (m_proximaFecha.isValid() || QSqlQueryModel::canFetchMore(padre));
}

// The first query is drained before any range is added. Each range records its first row as an
// index in the whole model, so if the first query grew afterwards, those indexes would point to
// the wrong rows.
void TModeloSaldosCtaCte::fetchMore(const QModelIndex& padre)
{
    if (QSqlQueryModel::canFetchMore(padre))
        QSqlQueryModel::fetchMore(padre);
    else if (!padre.isValid())
        leerTramo(m_filasPorTramo);
}

// Loads everything left: first the rest of the first query, then all the remaining dates as a
// single range, which is what 0 asks for.
void TModeloSaldosCtaCte::cargarTodo()
{
    while (QSqlQueryModel::canFetchMore())
        QSqlQueryModel::fetchMore();
    leerTramo(0);
}

// Appends the next range to the model. With filas above 0 it takes about that many rows, extended
// to the end of the last date; with 0 it goes straight to the end of the period.
void TModeloSaldosCtaCte::leerTramo(int filas)
{
    if (!m_proximaFecha.isValid())
        return;
    TFiltroCtaCte tramo = m_filtro;
    tramo.desde = m_proximaFecha;
    const TTramoCtaCte t
        = filas > 0 ? TramoCtaCte(m_filtro, m_proximaFecha, filas) : TTramoCtaCte { m_filtro.hasta, {} };
    tramo.hasta = t.hasta;
    // Cleared before the read, so that after a failure canFetchMore stops offering the range and a
    // view does not request it over and over.
    m_proximaFecha = QDate();
    // The balance before the range is the first row's start plus the rows before it: the range
    // needs no start value of its own.
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCCempre"));
    if (!q.ejecutar(SqlEstadoCtaCte(tramo, QStringLiteral("NULL"), false)))
        return;
    // The query itself is kept in m_tramos, and valor moves within it to read each cell; the rows
    // are not copied anywhere else.
    QSqlQuery consulta = q.tomar();
    m_proximaFecha = ProximaFechaCtaCte(t);
    // QSqlQuery gives -1 when it cannot tell the size, which is taken as no rows. An empty range
    // adds nothing, but m_proximaFecha has already moved on, so the next fetch continues after it.
    const int nuevas = qMax(0, consulta.size());
    if (nuevas == 0)
        return;
    const int primera = rowCount();
    // Views must be told the exact span before the count changes, so m_filasTramos grows between
    // the begin and end calls.
    beginInsertRows(QModelIndex(), primera, primera + nuevas - 1);
    m_tramos.push_back({ primera, std::move(consulta) });
    m_filasTramos += nuevas;
    endInsertRows();
}

// Returns the raw cell of any loaded row, from the first query or from a range. It calls the base
// class's data on purpose: the override would call calcularHasta, which calls back here.
QVariant TModeloSaldosCtaCte::valor(int fila, int columna) const
{
    const int base = QSqlQueryModel::rowCount();
    if (fila < base)
        return QSqlQueryModel::data(index(fila, columna), Qt::EditRole);
    if (m_tramos.empty() || fila >= rowCount() || columna < 0 || columna >= columnCount())
        return QVariant();
    // The rows of a later range hold no start value: a record reads the statement's.
    if (acumula(columna))
        return base > 0 ? QSqlQueryModel::data(index(0, columna), Qt::EditRole) : QVariant();
    // Finds the first range that starts after the row and steps back one. With ranges starting at
    // 100 and 250, row 180 stops at 250, steps back to 100 and reads position 80. The step back is
    // valid because the first range starts where the first query ends, and smaller rows were
    // answered above.
    auto t = std::upper_bound(
        m_tramos.begin(), m_tramos.end(), fila, [](int f, const Tramo& tr) { return f < tr.primera; });
    --t;
    // This moves the position of the stored query, so the value has to be read right after it.
    if (!t->filas.seek(fila - t->primera))
        return QVariant();
    return t->filas.value(columna);
}

// The test for a negative column matters because missing columns are stored as -1 and would
// otherwise match an invalid index.
bool TModeloSaldosCtaCte::acumula(int columna) const
{
    return m_acumula && columna >= 0
        && (columna == m_cSaldo || (m_acumulaCbte && columna == m_cSaldoCbteAcum));
}

// Computes balances only as far as they are asked for and keeps them. The size of m_saldos is the
// next row to add, so each row enters the sums once, however often a view repaints. With a start
// of 100, a Debe of 50 and then a Haber of 30, it stores 150 and 120.
void TModeloSaldosCtaCte::calcularHasta(int fila) const
{
    // The start values are read once, from row 0, where the statement repeats them; rows of later
    // ranges carry none.
    if (m_saldos.isEmpty() && fila >= 0) {
        m_inicio = m_cSaldo >= 0 ? Escalado(valor(0, m_cSaldo)) : 0;
        m_inicioCbte = m_cSaldoCbteAcum >= 0 ? Escalado(valor(0, m_cSaldoCbteAcum)) : 0;
    }
    // The rows arrive in the order they are shown: each balance is the one before plus its row.
    for (int f = int(m_saldos.size()); f <= fila; ++f) {
        if (m_cDebe >= 0)
            m_acum += Escalado(valor(f, m_cDebe));
        if (m_cHaber >= 0)
            m_acum -= Escalado(valor(f, m_cHaber));
        // The running sum stays in whole billionths and only the result becomes a double, so
        // rounding does not build up from row to row.
        m_saldos << DesdeEscalado(m_inicio + m_acum);
        if (m_acumulaCbte && m_cSaldoCbte >= 0) {
            // A sum over rows without a document balance yet is NULL, as the window's is.
            const QVariant v = valor(f, m_cSaldoCbte);
            // Once a document balance has appeared the flag stays on. Rows with NULL, NULL and 5
            // therefore give NULL, NULL and 5.0000001, the fraction being the start value.
            m_conSaldoCbte = m_conSaldoCbte || !v.isNull();
            m_acumCbte += Escalado(v);
            m_saldosCbte << (m_conSaldoCbte ? QVariant(DesdeEscalado(m_inicioCbte + m_acumCbte))
                                            : QVariant(QMetaType::fromType<double>()));
        }
    }
}

// Replaces only the displayed and edited values; other roles go to the base class. The row check
// keeps calcularHasta within the rows already loaded.
QVariant TModeloSaldosCtaCte::data(const QModelIndex& i, int rol) const
{
    if (i.isValid() && (rol == Qt::DisplayRole || rol == Qt::EditRole) && i.row() < rowCount()) {
        if (acumula(i.column())) {
            calcularHasta(i.row());
            return i.column() == m_cSaldo ? QVariant(m_saldos.at(i.row())) : m_saldosCbte.at(i.row());
        }
        if (i.row() >= QSqlQueryModel::rowCount())
            return valor(i.row(), i.column());
    }
    return QSqlQueryModel::data(i, rol);
}

// Each figure comes from its own call and takes just the company and the dates, so a choice of
// points of sale made for the statement has no effect here.
TSaldosCtaCte SaldosCtaCte(int idEmpresa, const QDate& desde, const QDate& hasta)
{
    TSaldosCtaCte s;
    s.anterior = GetSumaCCEmpreAntesDeFecha(idEmpresa, desde);
    s.periodo = GetSumaCCEmpreEntreFechas(idEmpresa, desde, hasta);
    s.posterior = GetSumaCCEmpreDespuesDeFecha(idEmpresa, hasta);
    s.total = GetSaldoCtaCte(idEmpresa);
    return s;
}

QString TituloCtaCte(const TREmpresa& e, const QDate& desde, const QDate& hasta)
{
    QString t = QStringLiteral("Cuenta Corriente de ") + CodNomEmpresa(e);
    if (!EsRangoSinLimites(desde, hasta))
        t += QStringLiteral(" - Periodo ") + desde.toString(QStringLiteral("dd-MM-yy"))
            + QStringLiteral(" al ") + hasta.toString(QStringLiteral("dd-MM-yy"));
    return t;
}

// Returns the companies in the order of their completed codes. If empresas is given, it receives
// how many companies matched the classes, before those without movements are dropped, and 0 when
// the query fails.
QList<int> EmpresasCtaCtePorClase(const SetOfClasesEmpresas& clases, const QDate& desde, const QDate& hasta,
    bool conSaldoCero, int* empresas)
{
    QList<int> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEmpresasXClase"));
    // A NULL state is read as 20, which is not in the list. Without the IFNULL the condition would
    // be NULL for those companies and the server would leave them out.
    QStringList sql { QStringLiteral("SELECT Id_Empresa FROM Empresas AS E"),
        QStringLiteral("WHERE NOT(IFNULL(E.Estado, 20) IN (3, 22))") };
    if (!EsClaseTodas(clases))
        sql << QStringLiteral("AND (E.Clase IN (%1))").arg(ConjuntoCharsASql(clases));
    sql << QStringLiteral("ORDER BY CompletarCodigo(E.Codigo);");
    if (empresas)
        *empresas = 0;
    if (!q.ejecutar(sql))
        return r;
    QList<int> ids;
    while (q.siguiente())
        ids << q.valor(0).toInt();
    if (empresas)
        *empresas = int(ids.size());
    for (const int id : std::as_const(ids)) {
        // A company without entries in the period is left out even when zero balances are wanted.
        // conSaldoCero decides only about those that have entries adding up to nothing, such as
        // +100 and -100.
        if (GetCantCCEmpreEntreFechas(id, desde, hasta) == 0)
            continue;
        if (!conSaldoCero && GetSumaCCEmpreEntreFechas(id, desde, hasta) == 0)
            continue;
        r << id;
    }
    return r;
}

QList<std::pair<int, QString>> PuntosDeVentaCtaCte()
{
    QList<std::pair<int, QString>> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQPtosVtas"));
    // IFNULL keeps the points of sale without a description readable: CONCAT returns NULL as soon
    // as one of its parts is NULL.
    if (!q.ejecutar(QStringList {
            QStringLiteral("SELECT Id_PtoVta, CONCAT(NroPtoVta, ' - ', IFNULL(Descripcion, '')) AS NroYDesc"),
            QStringLiteral("FROM PuntosDeVentas"),
            QStringLiteral("WHERE") + GetFiltroPtoVtaDenegados(0x29, QString()),
            QStringLiteral("ORDER BY NroPtoVta;") }))
        return r;
    while (q.siguiente())
        r << std::pair { q.valor(0).toInt(), q.valor(1).toString() };
    return r;
}

// ---- Statement built in memory ------------------------------------------------------------------

bool CargaCCTmpMemoria(const QList<TRCCEmpre>& movimientos)
{
    // Zero stands for "no value" in the records and is written as NULL.
    const auto entero = [](qint64 v) { return v == 0 ? QStringLiteral("NULL") : QString::number(v); };
    QStringList filas;
    for (const TRCCEmpre& m : movimientos) {
        if (m.Id_Empresa == 0)
            continue;
        // The limit counts accepted rows, not list positions, so skipped records do not use it up.
        // Movements beyond it are not loaded.
        if (filas.size() == kMaxMovimientosCtaCteTmp)
            break;
        const QChar divisa = m.Divisa.isNull() || m.Divisa.isSpace() ? QChar(u'P') : m.Divisa;
        // All the values go in a single arg call. With chained calls, a concept containing
        // something like "%5" would be taken for a place marker and overwritten.
        filas << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                     .arg(entero(m.Id_Comprobante), entero(m.Id_SubComprobante), entero(m.TipoComprobante),
                         SqlStr(m.NroPtoVta.left(4)), SqlStr(m.NroComprobante.left(10)),
                         m.Fecha.isValid() ? FechaSQL(m.Fecha) : QStringLiteral("NULL"),
                         SqlStr(m.Concepto.left(kLargoConcepto)), SqlStr(QString(divisa)),
                         SqlFloat(m.Cotizacion, 2), SqlFloat(m.Importe, 2));
    }
    // With nothing to load, the script is not run, so a CCTmp from an earlier call is still there;
    // check the result before reading it.
    if (filas.isEmpty())
        return false;
    // LIKE copies the ledger's column definitions, indexes and defaults, so the columns not named
    // in the INSERT take the same defaults they have in CCEmpre.
    return Escribe(QStringLiteral("MyScriptCCTmp"),
        { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CCTmp;"),
            QStringLiteral("CREATE TEMPORARY TABLE CCTmp LIKE CCEmpre;"),
            QStringLiteral(
                "INSERT INTO CCTmp (Id_Comprobante, Id_SubComprobante, TipoComprobante, NroPtoVta,"),
            QStringLiteral("  NroComprobante, Fecha, Concepto, Divisa, Cotizacion, Importe) VALUES"),
            filas.join(QStringLiteral(",\n")) + u';' });
}

// Reads what CargaCCTmpMemoria loaded, on the same connection. There is no opening balance: the
// running sum starts from zero at the first row, and its window uses the same order as the rows.
QString SqlCtaCteMemoria()
{
    return QStringList {
        QStringLiteral("SELECT Id_Comprobante, Id_SubComprobante, Fecha, TipoComprobante, NroComprobante,"),
        QStringLiteral("       GetNombreComprobante(TipoComprobante) AS TipoSTR,"),
        QStringLiteral("       GetNroComprobanteLegalQel(NroPtoVta, NroComprobante) AS NumeroSTR, Concepto,"),
        QStringLiteral("       IF(Importe > 0, Importe, NULL) AS Debe,"),
        QStringLiteral("       IF(Importe < 0, -Importe, NULL) AS Haber,"),
        QStringLiteral("       SUM(Importe) OVER (ORDER BY Fecha, Id_CCEmpre) AS Saldo,"),
        QStringLiteral("       GetUsuario(Id_Usuario) AS Usuario"), QStringLiteral("FROM CCTmp"),
        QStringLiteral("ORDER BY Fecha, Id_CCEmpre;")
    }
        .join(u'\n');
}

// ---- All companies in a tree ---------------------------------------------------------------------

namespace {

// Shared by the groups and the companies of the tree, so that the key of a company matches the key
// of its group. It is empty when there is no grouping.
QString ColumnaGrupo(TAgrupacionCtaCte a)
{
    switch (a) {
    case TAgrupacionCtaCte::Categoria:
        return QStringLiteral("Id_Categoria");
    case TAgrupacionCtaCte::Clase:
        return QStringLiteral("Clase");
    case TAgrupacionCtaCte::Vendedor:
        return QStringLiteral("Id_Vendedor");
    case TAgrupacionCtaCte::SinAgrupar:
        break;
    }
    return QString();
}

} // namespace

// One entry per distinct value of the grouping column, NULL included, sorted by the displayed
// name. Without grouping the list is empty and no query is run.
QList<TGrupoCtaCte> GruposCtaCte(TAgrupacionCtaCte agrupacion)
{
    QList<TGrupoCtaCte> r;
    QString nombre;
    switch (agrupacion) {
    case TAgrupacionCtaCte::Categoria:
        nombre
            = QStringLiteral("IF(Id_Categoria IS NULL, 'Sin Categoría', GetCategoriaEmpresa(Id_Categoria))");
        break;
    case TAgrupacionCtaCte::Clase:
        nombre = QStringLiteral("GetClaseEmpresa(Clase)");
        break;
    case TAgrupacionCtaCte::Vendedor:
        nombre = QStringLiteral(
            "IF(Id_Vendedor IS NULL, 'Empresas sin Vendedor', GetNombreEmpresaXId(Id_Vendedor))");
        break;
    case TAgrupacionCtaCte::SinAgrupar:
        return r;
    }
    const QString col = ColumnaGrupo(agrupacion);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGrupos"));
    if (!q.ejecutar(
            QStringList { QStringLiteral("SELECT %1, %2 AS Nombre, COUNT(*) AS Cantidad").arg(col, nombre),
                QStringLiteral("FROM Empresas"), QStringLiteral("WHERE") + GetFiltroSis(0x63, QString()),
                QStringLiteral("GROUP BY %1").arg(col), QStringLiteral("ORDER BY Nombre;") }))
        return r;
    while (q.siguiente()) {
        TGrupoCtaCte g;
        g.clave = q.valor(0);
        g.nombre = q.valor(1).toString();
        g.cantidad = q.valor(2).toInt();
        r << g;
    }
    // Only categories get a balance here; in the other groupings the field keeps its initial
    // value. The group without a category has a NULL key, which toInt turns into 0.
    if (agrupacion == TAgrupacionCtaCte::Categoria)
        for (TGrupoCtaCte& g : r)
            g.saldo = GetSaldoCCEmpreCategoria(g.clave.toInt());
    return r;
}

// Without grouping the key column is selected as a literal NULL, so the positions of the result do
// not change.
QList<TEmpresaArbolCtaCte> EmpresasArbolCtaCte(TAgrupacionCtaCte agrupacion)
{
    QList<TEmpresaArbolCtaCte> r;
    const QString col = ColumnaGrupo(agrupacion);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEmp"));
    if (!q.ejecutar(
            QStringList { QStringLiteral("SELECT Id_Empresa, CONCAT(Codigo, ' - ', Nombre) AS CodNom, %1")
                              .arg(col.isEmpty() ? QStringLiteral("NULL") : col),
                QStringLiteral("FROM Empresas"), QStringLiteral("WHERE") + GetFiltroSis(0x63, QString()),
                QStringLiteral("ORDER BY CompletarCodigo(Codigo);") }))
        return r;
    while (q.siguiente()) {
        TEmpresaArbolCtaCte e;
        e.idEmpresa = q.valor(0).toInt();
        e.codNom = q.valor(1).toString();
        e.clave = q.valor(2);
        r << e;
    }
    // The balances are requested once the list is complete, one call per company, and without any
    // period.
    for (TEmpresaArbolCtaCte& e : r)
        e.saldo = GetSaldoCtaCte(e.idEmpresa);
    return r;
}

// With a period, the running balance starts from the sum of everything before desde; if that is
// 200 and the first row is -50, the row shows 150. Without one, it starts from 0 and all the
// entries are listed.
QString SqlCtaCteArbol(int idEmpresa, bool conPeriodo, const QDate& desde, const QDate& hasta)
{
    // The same scope serves the rows and the opening subquery. If they differed, the opening
    // balance would include entries that the statement itself never lists.
    const QString alcance = QStringLiteral("WHERE (Id_Empresa = %1) %2")
                                .arg(QString::number(idEmpresa), Y(GetFiltroSis(0x63, QString())));
    const QString inicio = conPeriodo
        ? QStringLiteral("(SELECT IFNULL(SUM(Importe), 0) FROM CCEmpre %1 AND (Fecha < %2))")
              .arg(alcance, FechaSQL(desde))
        : QStringLiteral("0");
    QStringList sql {
        QStringLiteral("SELECT Id_Comprobante, Id_SubComprobante, Fecha, TipoComprobante, NroComprobante,"),
        QStringLiteral("       GetNombreComprobante(TipoComprobante) AS TipoSTR,"),
        QStringLiteral(
            "       zttables.GetNroComprobanteLegalQel(NroPtoVta, NroComprobante) AS NumeroSTR, Concepto,"),
        QStringLiteral("       IF(Importe > 0, Importe, NULL) AS Debe,"),
        QStringLiteral("       IF(Importe < 0, -Importe, NULL) AS Haber,"),
        QStringLiteral("       %1 + SUM(Importe) OVER (ORDER BY Fecha, Id_CCEmpre) AS Saldo,").arg(inicio),
        QStringLiteral("       GetUsuario(Id_Usuario) AS Usuario"), QStringLiteral("FROM CCEmpre"), alcance
    };
    if (conPeriodo)
        sql << QStringLiteral("AND (Fecha >= %1) AND (Fecha <= %2)").arg(FechaSQL(desde), FechaSQL(hasta));
    sql << QStringLiteral("ORDER BY Fecha, Id_CCEmpre;");
    return sql.join(u'\n');
}

// ---- Balance reports ------------------------------------------------------------------------------

namespace {

// A report lists thousands of companies, so its statement calls no stored function per row: these
// read what GetClaseEmpresa and GetNombreAbrDivisa read, and the server runs each once per class or
// currency (its subquery cache) instead of once per company.
const QString kClaseSTR
    = QStringLiteral("(SELECT EC.Nombre FROM Empresas_Clases AS EC WHERE EC.Tipo = E.Clase LIMIT 1)");
// Both subqueries refer to E, so a statement that uses them must give Empresas that alias. This
// one has no LIMIT, so a code may appear only once in Divisas: the server rejects a scalar
// subquery that returns two rows.
const QString kDivisaAbrev
    = QStringLiteral("(SELECT D.Abreviacion FROM Divisas AS D WHERE D.Codigo = E.Divisa)");

// The scope of the ledger for the balances: with chosen points of sale flags 0x63 and the list,
// otherwise flags 0x69 (the currencies use 0x6B there).
QString AlcancePtosVta(const QString& idsPtosVta, quint8 sinPuntos)
{
    const QString ids = ListaIds(idsPtosVta);
    if (!ids.isEmpty())
        return Y(GetFiltroPtoVtaDenegados(0x63, QStringLiteral("CC.")))
            + QStringLiteral(" AND (CC.Id_PtoVta IN(%1))").arg(ids);
    return Y(GetFiltroPtoVtaDenegados(sinPuntos, QStringLiteral("CC.")));
}

} // namespace

// Returns the currencies to report on; ArmaSaldosCtaCte then takes one of them at a time.
QList<QChar> DivisasSaldosCtaCte(const TFiltroSaldosCtaCte& f)
{
    // WHERE TRUE lets each optional condition below be appended with AND, whichever of them is
    // present.
    QStringList sql { QStringLiteral("SELECT SUM(Importe) AS DivImporte, Divisa"),
        QStringLiteral("FROM CCEmpre AS CC"), QStringLiteral("WHERE TRUE") };
    if (!EsFechaNula(f.hasta))
        sql << QStringLiteral("AND (CC.Fecha <= %1)").arg(FechaSQL(f.hasta));
    if (!EsClaseTodas(f.clases))
        sql << QStringLiteral("AND (GetIdClaseEmpresa(CC.Id_Empresa) IN (%1))")
                   .arg(ConjuntoCharsASql(f.clases));
    if (f.idCategoria != 0)
        sql << QStringLiteral("AND (GetIdCategoriaEmpresa(CC.Id_Empresa) = %1)").arg(f.idCategoria);
    sql << AlcancePtosVta(f.idsPtosVta, 0x6B);
    sql << QStringLiteral("GROUP BY Divisa") << QStringLiteral("HAVING NOT(DivImporte = 0);");
    QList<QChar> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDivisas"));
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente()) {
        const QString d = q.valor(1).toString();
        r << (d.isEmpty() ? QChar(u'P') : d.at(0));
    }
    return r;
}

// Fills TmpCCSaldo with one balance per company in the given currency, for SqlSaldosCtaCte to
// read. ArmaSaldosGenerales uses the same table name, so the rows of one report must be read
// before the other is prepared on that connection.
bool ArmaSaldosCtaCte(const TFiltroSaldosCtaCte& f, QChar divisa)
{
    QStringList sql { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TmpCCSaldo;"),
        QStringLiteral("CREATE TEMPORARY TABLE TmpCCSaldo(SELECT E.Id_Empresa,"),
        QStringLiteral("  E.Codigo,"), QStringLiteral("  SUM(CC.Importe) AS Saldo"),
        QStringLiteral("FROM Empresas AS E, CCEmpre AS CC"),
        QStringLiteral("WHERE (CC.Id_Empresa = E.Id_Empresa)") };
    if (!EsFechaNula(f.hasta))
        sql << QStringLiteral("  AND(CC.Fecha <= %1)").arg(FechaSQL(f.hasta));
    sql << QStringLiteral("  AND(CC.Divisa = %1)").arg(SqlStr(QString(divisa)));
    if (!EsClaseTodas(f.clases))
        sql << QStringLiteral("  AND (E.Clase IN (%1))").arg(ConjuntoCharsASql(f.clases));
    if (f.idCategoria != 0)
        sql << QStringLiteral("  AND (GetIdCategoriaEmpresa(E.Id_Empresa) = %1)").arg(f.idCategoria);
    if (f.idVendedor != 0)
        sql << QStringLiteral("  AND (GetIdVendedorEmpresa(E.Id_Empresa) = %1)").arg(f.idVendedor);
    sql << QStringLiteral("  ") + AlcancePtosVta(f.idsPtosVta, 0x69);
    // Leaves out balances that round to zero cents: 0.004 is dropped and 0.01 stays. The last
    // parenthesis closes the one opened in CREATE TEMPORARY TABLE.
    sql << QStringLiteral("GROUP BY E.Id_Empresa") << QStringLiteral("HAVING NOT(ROUND(Saldo, 2) = 0));");
    return Escribe(QStringLiteral("MyScriptTmp"), sql);
}

// alDebe selects one sign and the amount is always shown positive. Ordering by Saldo uses the
// displayed column, so on the credit side -300 comes before -50, as 300 and 50.
QString SqlSaldosCtaCte(const TFiltroSaldosCtaCte& f)
{
    return QStringList {
        QStringLiteral("SELECT E.Id_Empresa, E.Codigo, E.Nombre, E.Cuit, E.Telefono, E.Contacto,"),
        QStringLiteral("       %1 AS ClaseSTR, E.Clase, E.FechaUltimaOper, E.Divisa,").arg(kClaseSTR),
        QStringLiteral("       %1 AS DivisaAbrev,").arg(kDivisaAbrev),
        QStringLiteral("       IF((CCTMP.Saldo > 0), CCTMP.Saldo, -CCTMP.Saldo) AS Saldo"),
        QStringLiteral("FROM Empresas AS E, TmpCCSaldo AS CCTMP"),
        QStringLiteral("WHERE (CCTMP.Id_Empresa = E.Id_Empresa)"),
        f.alDebe ? QStringLiteral("AND (CCTMP.Saldo > 0)") : QStringLiteral("AND (CCTMP.Saldo < 0)"),
        Y(GetFiltroPtoVtaDenegados(0x61, QStringLiteral("E."))),
        f.porNombre ? QStringLiteral("ORDER BY E.Nombre;") : QStringLiteral("ORDER BY Saldo DESC, E.Nombre;")
    }
        .join(u'\n');
}

// With an id the result holds that company if its class is V and nothing otherwise; with 0 it
// holds the sellers that the filter admits.
QList<int> VendedoresCtaCte(int idVendedor)
{
    QList<int> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQVend"));
    const QString donde = idVendedor != 0
        ? QStringLiteral("WHERE (Id_Empresa = %1)").arg(idVendedor)
        : QStringLiteral("WHERE") + GetFiltroPtoVtaDenegados(0x21, QString());
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT Id_Empresa"), QStringLiteral("FROM Empresas"), donde,
            QStringLiteral("AND (Clase = 'V')"), QStringLiteral("ORDER BY CompletarCodigo(Codigo);") }))
        return r;
    while (q.siguiente())
        r << q.valor(0).toInt();
    return r;
}

// Sums a company's entries in all currencies together, up to and including hasta. Zero balances
// stay in the table, and SqlSaldosGenerales skips them. A null clase means every class.
bool ArmaSaldosGenerales(QChar clase, bool conAnuladas, const QDate& hasta)
{
    // One row per company: grouped and joined back by the company's id, so two companies that share
    // a code (of two own companies, or after a re-coding) each keep their own balance.
    QStringList sql { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TmpCCSaldo;"),
        QStringLiteral("CREATE TEMPORARY TABLE TmpCCSaldo(SELECT E.Id_Empresa, E.Codigo,"),
        QStringLiteral("  SUM(CC.Importe) AS Saldo"), QStringLiteral("FROM Empresas AS E, CCEmpre AS CC"),
        QStringLiteral("WHERE (CC.Id_Empresa = E.Id_Empresa)"),
        QStringLiteral("  ") + Y(GetFiltroPtoVtaDenegados(0x61, QStringLiteral("CC."))),
        QStringLiteral("  ") + Y(GetFiltroPtoVtaDenegados(0x21, QStringLiteral("E."))) };
    if (!clase.isNull())
        sql << QStringLiteral("  AND (E.Clase IN (%1))").arg(SqlStr(QString(clase)));
    // This is added to the class condition, so asking for class A with conAnuladas false leaves
    // the table empty.
    if (!conAnuladas)
        sql << QStringLiteral("  AND NOT (E.Clase = 'A')");
    sql << QStringLiteral("  AND (CC.Fecha <= %1)").arg(FechaSQL(hasta));
    sql << QStringLiteral("GROUP BY E.Id_Empresa);");
    return Escribe(QStringLiteral("MyScriptTmp"), sql);
}

// Needs TmpCCSaldo as ArmaSaldosGenerales leaves it. The signed balance is also split in two
// columns: -80 gives a NULL Debe and a Haber of 80.
QString SqlSaldosGenerales()
{
    return QStringList { QStringLiteral("SELECT E.Codigo, E.Nombre, E.Cuit, E.Telefono, E.Contacto,"),
        QStringLiteral("       %1 AS ClaseSTR, E.Clase, E.FechaUltimaOper,").arg(kClaseSTR),
        QStringLiteral("       %1 AS DivisaAbrev, CCTMP.Saldo AS Saldo,").arg(kDivisaAbrev),
        QStringLiteral("       IF(CCTMP.Saldo > 0, CCTMP.Saldo, NULL) AS Debe, IF(CCTMP.Saldo < 0, "
                       "-CCTMP.Saldo, NULL) AS Haber"),
        QStringLiteral("FROM Empresas AS E, TmpCCSaldo AS CCTMP"),
        QStringLiteral("WHERE (CCTMP.Id_Empresa = E.Id_Empresa) AND (CCTMP.Saldo <> 0)"),
        Y(GetFiltroPtoVtaDenegados(0x21, QStringLiteral("E."))),
        QStringLiteral("ORDER BY CompletarCodigo(E.Codigo);") }
        .join(u'\n');
}

// ---- Manual adjustments -----------------------------------------------------------------------------

namespace {

// A company without a currency is treated as using P, the same default given to movements loaded
// in memory.
QChar DivisaEmpresa(int idEmpresa)
{
    const QChar d = GetDivisaDeEmpresa(idEmpresa);
    return d.isNull() || d.isSpace() ? QChar(u'P') : d;
}

// Numbers and writes one adjustment inside the transaction the caller holds.
bool EscribeAjuste(const TREmpresa& e, quint8 tipo, const TAjusteCtaCte& a, double total, QChar divisa,
    const double* cotizacion, TRComprobante& c)
{
    InicRComprobante(c);
    // The numbering receives the record with its date already in place. The date is set again
    // afterwards, so the adjustment's own date stands whatever that call leaves in the record.
    c.Fecha = a.fecha.date();
    if (!GetProxNroComprobante(e, tipo, c))
        return false;
    c.Fecha = a.fecha.date();
    c.Hora = a.fecha.time();
    c.Total = total;
    // A new document starts entirely open: its pending balance equals its total.
    c.Saldo = total;
    c.Concepto = a.concepto.left(kLargoConcepto);
    c.Divisa = divisa;
    if (cotizacion)
        c.CotizacionDivisa = *cotizacion;
    // The order matters: the ledger entry is written from the record only once the document has
    // been stored and has its id. A false here becomes the result of the whole transaction block.
    return InsertaComprobante(c) && c.IdComprobante != 0 && InsertaCCEmpre(c);
}

} // namespace

// The amount is taken in the company's own currency and no exchange rate is set. hecho may be null
// and is filled only on success, so after a failure the caller's record is unchanged.
bool GrabaAjusteCtaCte(const TREmpresa& e, quint8 tipo, const TAjusteCtaCte& a, TRComprobante* hecho)
{
    TRComprobante c;
    const bool ok = EjecutaTransaccion(kPropietario,
        [&] { return EscribeAjuste(e, tipo, a, a.importe, DivisaEmpresa(e.IdEmpresa), nullptr, c); });
    if (ok && hecho)
        *hecho = c;
    return ok;
}

// Each month is a transaction of its own. If the third of six fails, the first two remain recorded
// and the result is 2, so the caller must compare it with meses.
int GrabaAjustesMensualesCtaCte(const TREmpresa& e, quint8 tipo, const TAjusteCtaCte& a, int meses)
{
    TAjusteCtaCte mes = a;
    int hechos = 0;
    for (int i = 0; i < meses; ++i) {
        if (!GrabaAjusteCtaCte(e, tipo, mes))
            break;
        ++hechos;
        // Only the date moves on, each time from the previous month's; time, amount and concept
        // are the same in every adjustment.
        mes.fecha.setDate(MesSiguiente(mes.fecha.date()));
    }
    return hechos;
}

// Goes through the common currency of the two rates: 100 at a rate of 1000 into a currency at 1250
// gives 100 * 1000 / 1250 = 80. Equal currencies need no rates, and a target rate of 0 gives 0
// instead of a division by zero.
double ImporteDestinoMovimiento(
    QChar divisaDesde, QChar divisaHacia, double cotDesde, double cotHacia, double importe)
{
    if (divisaDesde == divisaHacia)
        return importe;
    if (cotHacia == 0)
        return 0;
    return importe * cotDesde / cotHacia;
}

// Credits the source company and debits the target in one transaction, each in its own currency.
// The amount for the target is used as it comes in importeHacia and is not recalculated here. The
// link between both documents goes last because it needs the two ids.
bool GrabaMovimientoEntreCtas(const TMovimientoEntreCtas& m, const TAjusteCtaCte& a)
{
    return EjecutaTransaccion(kPropietario, [&] {
        TRComprobante origen;
        TRComprobante destino;
        return EscribeAjuste(m.desde, kTipoCreditoCtaCte, a, a.importe, DivisaEmpresa(m.desde.IdEmpresa),
                   &m.cotizacionDesde, origen)
            && EscribeAjuste(m.hacia, kTipoDebitoCtaCte, a, m.importeHacia, DivisaEmpresa(m.hacia.IdEmpresa),
                &m.cotizacionHacia, destino)
            && InsertaComprobanteAfectadoSaldo(
                destino.IdComprobante, 0, origen.IdComprobante, 0, destino.Total, 0, destino.Estado);
    });
}

// ---- Consolidation ----------------------------------------------------------------------------------

bool ConsolidaCtaCteEmpresa(
    const TREmpresa& e, const QDateTime& hasta, double importe, const QString& concepto)
{
    // Rounded to cents before anything is decided: 1234.567 becomes 1234.57, while 0.004 becomes 0
    // and so creates no document.
    const double monto = std::round(importe * 100) / 100;
    return EjecutaTransaccion(kPropietario, [&] {
        TRComprobante c;
        const quint8 tipo = monto > 0 ? kTipoDebitoCtaCte : kTipoCreditoCtaCte;
        // The number first: its row lock orders two consolidations of the same point of sale.
        if (monto != 0) {
            InicRComprobante(c);
            c.Fecha = hasta.date();
            if (!GetProxNroComprobante(e, tipo, c))
                return false;
        }
        // Goes before the new entry is written: that entry belongs to the same company and carries
        // the very date given to the deletion, so written earlier it could be removed along with
        // the old ones.
        if (!BorrarCCEmpreDeEmpresa(e.IdEmpresa, false, kEstadoEliminado, hasta.date()))
            return false;
        // With nothing to carry forward, the consolidation ends with the old entries removed and
        // no new document.
        if (monto == 0)
            return true;
        c.Fecha = hasta.date();
        c.Hora = hasta.time();
        c.Concepto = concepto.left(kLargoConcepto);
        c.Divisa = DivisaEmpresa(e.IdEmpresa);
        c.CotizacionDivisa = CotizacionDivisa(c.Divisa);
        // The document keeps the signed balance; the ledger turns kind 112 negative by itself, so
        // its entry is written from the absolute amount and carries the signed balance too.
        c.Total = monto;
        if (!InsertaComprobante(c) || c.IdComprobante == 0)
            return false;
        // Copied after the insertion, so the entry carries the id of the stored document. With a
        // balance of -250 the document keeps -250 and the entry is handed over as 250; with +250
        // both are equal.
        TRComprobante entrada = c;
        entrada.Total = std::abs(monto);
        return InsertaCCEmpre(entrada);
    });
}
