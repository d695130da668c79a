#pragma once
// Current accounts: the statements of a company (stored, for all companies in a tree, or built in
// memory), the balance reports at a date, the manual debits, credits and transfers, and the
// consolidation of a company's account up to a date.
//
// The ledger (CCEmpre, treasury's DtModCuentas) holds signed amounts: positive a debit of the
// company, negative a credit; a balance is the plain sum. The running balances of the statements
// are window sums over the rows in the order they are shown, plus the balance before the first
// row, so they follow the rows exactly whatever order the server would otherwise pick.
//
// Every write here is one transaction: an adjustment (header, index row and ledger entry), a
// transfer (both documents, both entries and the row that links them), each month of a multiple
// adjustment, and a consolidation (marking, document and entry). A failure leaves nothing of the
// unit behind, and its message shows once the transaction has been rolled back.

#include "Registros.h"
#include "qmkRConj.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

inline constexpr quint8 kTipoDebitoCtaCte = 111;
inline constexpr quint8 kTipoCreditoCtaCte = 112;
// The most rows an in-memory statement holds.
inline constexpr int kMaxMovimientosCtaCteTmp = 512;

// ---- Statement of one company ------------------------------------------------------------------

struct TFiltroCtaCte {
    int idEmpresa = 0;
    QDate desde;
    QDate hasta;
    // Comma list of chosen points of sale; empty for all. Only digits and commas reach SQL.
    QString idsPtosVta;
    // The columns of the document's own balance and its accumulation.
    bool saldoComprobante = false;
};

// Rebuilds the connection's CCTMP with the company's live entries of the period (scope of the
// session user, chosen points of sale), for whoever reads them as a table.
bool ArmaCCTMP(const TFiltroCtaCte& f);
// The rows of the statement, read in one statement from the ledger: Id_Comprobante,
// Id_SubComprobante, Fecha, TipoComprobante, NroComprobante, TipoSTR, NumeroSTR, Concepto, Debe,
// Haber, Saldo, Usuario, SaldoComprobante, SaldoComprobanteAcum; entries of amount 0 left out.
// Without saldosEnServidor, Saldo holds the balance before the period and SaldoComprobanteAcum
// its start, and TModeloSaldosCtaCte adds the rows as they are read.
QString SqlCtaCteEmpresa(const TFiltroCtaCte& f, bool saldosEnServidor = true);

// The statement's rows with their running balances added up on the client, row by row as the
// grid asks for them, instead of a window the server computes over the whole account before the
// first row leaves it. Saldo (and SaldoComprobanteAcum with the document balances) read through
// data() equal the window's; the record of a row holds the statement's start values instead.
//
// The rows are read a range of dates at a time: abrir() reads the first rows (about
// filasPorTramo, every row of the last date included) and the grid reads the next range as it
// scrolls to the end (fetchMore), so a long account shows its first rows without the server
// sorting the whole of it. Whoever needs every row (printing, export, sorting by a column) calls
// cargarTodo(). A row's values beyond the first range are read through data() or valor(), never
// through QSqlQueryModel::record(row), which knows the first range only.
class TModeloSaldosCtaCte : public QSqlQueryModel {
public:
    static constexpr int kFilasPorTramo = 256;

    explicit TModeloSaldosCtaCte(QObject* padre = nullptr);

    bool abrir(const TFiltroCtaCte& f);
    // Reads every row not read yet, in one statement.
    void cargarTodo();
    // The rows a range reads at least (the tests use small ones).
    void fijarFilasPorTramo(int filas);
    // The stored value of a row's column (EditRole), whichever range holds the row.
    QVariant valor(int fila, int columna) const;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre = QModelIndex()) const override;
    void fetchMore(const QModelIndex& padre = QModelIndex()) override;

protected:
    void queryChange() override;

private:
    struct Tramo {
        int primera = 0;
        QSqlQuery filas;
    };

    bool acumula(int columna) const;
    void calcularHasta(int fila) const;
    // The next range of about filas rows; every row left with 0.
    void leerTramo(int filas);

    TFiltroCtaCte m_filtro;
    int m_filasPorTramo = kFilasPorTramo;
    // The first date not read yet; null when every row is read.
    QDate m_proximaFecha;
    mutable std::vector<Tramo> m_tramos;
    int m_filasTramos = 0;
    bool m_abriendo = false;
    bool m_acumula = false;
    bool m_acumulaCbte = false;
    int m_cDebe = -1;
    int m_cHaber = -1;
    int m_cSaldo = -1;
    int m_cSaldoCbte = -1;
    int m_cSaldoCbteAcum = -1;
    mutable QList<double> m_saldos;
    mutable QList<QVariant> m_saldosCbte;
    mutable bool m_conSaldoCbte = false;
    mutable __int128 m_acum = 0;
    mutable __int128 m_acumCbte = 0;
    mutable qint64 m_inicio = 0;
    mutable qint64 m_inicioCbte = 0;
};
// The sum of the entries before the period under the same scope and points of sale.
double SaldoInicialCtaCte(const TFiltroCtaCte& f);

// The balances the statement shows, from the ledger routines.
struct TSaldosCtaCte {
    double anterior = 0;
    double periodo = 0;
    double posterior = 0;
    double total = 0;
};
TSaldosCtaCte SaldosCtaCte(int idEmpresa, const QDate& desde, const QDate& hasta);

// "Cuenta Corriente de CODE - Name - Periodo dd-mm-yy al dd-mm-yy" (no period for the unlimited range).
QString TituloCtaCte(const TREmpresa& e, const QDate& desde, const QDate& hasta);

// The ids (ordered by code) whose statement the class printout prints: companies with rows in the
// period and, without conSaldoCero, a period sum other than 0. empresas (when given) receives how
// many companies the classes hold.
QList<int> EmpresasCtaCtePorClase(const SetOfClasesEmpresas& clases, const QDate& desde, const QDate& hasta,
    bool conSaldoCero, int* empresas = nullptr);

// The points of sale a statement may be limited to: not deleted, not denied to the user, of the
// active own company; id and "number - description", by number.
QList<std::pair<int, QString>> PuntosDeVentaCtaCte();

// ---- Statement built in memory ------------------------------------------------------------------

// Replaces the connection's CCTmp with the used rows (Id_Empresa not 0, at most 512), every value
// as a literal. False when no row is used or the script fails.
bool CargaCCTmpMemoria(const QList<TRCCEmpre>& movimientos);
QString SqlCtaCteMemoria();

// ---- All companies in a tree ---------------------------------------------------------------------

enum class TAgrupacionCtaCte { SinAgrupar, Categoria, Clase, Vendedor };

struct TGrupoCtaCte {
    QVariant clave; // category id, class letter or seller id; null for "none"
    QString nombre;
    int cantidad = 0;
    double saldo = 0; // categories only
};
struct TEmpresaArbolCtaCte {
    int idEmpresa = 0;
    QString codNom;
    QVariant clave;
    double saldo = 0;
};

// The groups of the active own company's and branch's companies (empty for SinAgrupar).
QList<TGrupoCtaCte> GruposCtaCte(TAgrupacionCtaCte agrupacion);
// The companies of the group (every company for SinAgrupar), with their balances.
QList<TEmpresaArbolCtaCte> EmpresasArbolCtaCte(TAgrupacionCtaCte agrupacion);

// The statement of the tree: the whole history (conPeriodo false) or the period, rows ordered by
// date and entry, entries of amount 0 included.
QString SqlCtaCteArbol(int idEmpresa, bool conPeriodo, const QDate& desde, const QDate& hasta);

// ---- Balance reports ------------------------------------------------------------------------------

struct TFiltroSaldosCtaCte {
    bool alDebe = true;
    SetOfClasesEmpresas clases; // ['*'] or [] all
    QDate hasta; // null: no limit
    quint16 idCategoria = 0;
    int idVendedor = 0; // 0: every seller
    QString idsPtosVta;
    bool porNombre = false;
};

// The currencies whose entries under the filter do not add up to 0, in the server's order.
QList<QChar> DivisasSaldosCtaCte(const TFiltroSaldosCtaCte& f);
// Rebuilds TmpCCSaldo for the currency and answers the rows' statement.
bool ArmaSaldosCtaCte(const TFiltroSaldosCtaCte& f, QChar divisa);
QString SqlSaldosCtaCte(const TFiltroSaldosCtaCte& f);
// The sellers (class 'V') of the scope; only idVendedor when it is set.
QList<int> VendedoresCtaCte(int idVendedor);

// "Saldos Generales": one class ('\0' all), with or without annulled companies, up to the date.
// One row per company: Codigo, Nombre, Cuit, Telefono, Contacto, ClaseSTR, Clase,
// FechaUltimaOper, DivisaAbrev, Saldo, and the balance under Debe (positive) or Haber (negative,
// as its absolute value).
bool ArmaSaldosGenerales(QChar clase, bool conAnuladas, const QDate& hasta);
QString SqlSaldosGenerales();

// ---- Manual adjustments -----------------------------------------------------------------------------

struct TAjusteCtaCte {
    QDateTime fecha;
    QString concepto;
    double importe = 0;
};

// A debit (111) or credit (112) of the amount on the company's account, header and entry in one
// transaction. The written document is left in hecho when given.
bool GrabaAjusteCtaCte(
    const TREmpresa& e, quint8 tipo, const TAjusteCtaCte& a, TRComprobante* hecho = nullptr);
// The same once a month for meses months from the date (the same day, or the month's last);
// each month is its own transaction and the first failure stops the rest. Answers the months written.
int GrabaAjustesMensualesCtaCte(const TREmpresa& e, quint8 tipo, const TAjusteCtaCte& a, int meses);

struct TMovimientoEntreCtas {
    TREmpresa desde;
    TREmpresa hacia;
    double cotizacionDesde = 1;
    double cotizacionHacia = 1;
    double importeHacia = 0;
};
// The destination's amount: the amount at the source's rate over the destination's (the amount
// itself for the same currency, 0 when the destination's rate is 0).
double ImporteDestinoMovimiento(
    QChar divisaDesde, QChar divisaHacia, double cotDesde, double cotHacia, double importe);
// Credit on the source, debit on the destination and their link, all or nothing.
bool GrabaMovimientoEntreCtas(const TMovimientoEntreCtas& m, const TAjusteCtaCte& a);

// ---- Consolidation ----------------------------------------------------------------------------------

// Marks deleted (22) every entry of the company up to the date and, for an amount other than 0,
// writes the consolidated document (111 above 0, 112 below, Total the signed amount) with its entry
// of that signed amount; all in one transaction.
bool ConsolidaCtaCteEmpresa(
    const TREmpresa& e, const QDateTime& hasta, double importe, const QString& concepto);
