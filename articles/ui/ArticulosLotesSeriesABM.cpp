/*
 * Two dialogs for an article's lots and series live here. The first works on a TLotesSeriesTrabajo
 * working copy: in entry mode it adds and deletes rows there and saves them, and in selection mode
 * it lets the operator mark rows and hands back their ids as comma-separated text. Each edit goes
 * to the working copy first, then the lot grid is redrawn from it, and the series grid follows the
 * current lot. Pending changes are held as the enabled state of the save button, which the closing
 * path consults. The second dialog is a read-only search by lot or batch whose double click can
 * open a voucher through a hook.
 */
#include "ArticulosLotesSeriesABM.h"

#include "ArticulosMuestra.h"
#include "ColumnasVisibles.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace GanchosLotesSeries {
// Empty until the application assigns it. The inquiry tests it before calling, so a double click
// does nothing while no handler is set.
std::function<void(qint64)> abrirComprobante;
} // namespace GanchosLotesSeries

namespace {

// Both ids are stored only on the item in column 0, so every read has to go through index(row, 0),
// whichever cell is current. kRolId holds IdLote or IdLoteSerie; kRolIdTmp holds the row's id in
// the working copy, which edits and lookups use.
constexpr int kRolId = Qt::UserRole + 1;
constexpr int kRolIdTmp = Qt::UserRole + 2;

// The model is set here, before callers touch selectionModel(), because a view replaces its
// selection model when it gets another model. The redraws clear and refill the same model, so the
// connections made in armar() keep working.
QTableView* nuevaGrilla(QWidget* padre, QStandardItemModel* modelo)
{
    auto* g = new QTableView(padre);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The items have no owner until the caller appends the row to a model. Deleted rows are painted
// white on red so they stand out for as long as the working copy still lists them.
QList<QStandardItem*> filaGrilla(const QStringList& textos, bool eliminada)
{
    QList<QStandardItem*> fila;
    for (const QString& t : textos) {
        auto* it = new QStandardItem(t);
        if (eliminada) {
            it->setForeground(Qt::white);
            it->setBackground(Qt::red);
        }
        fila << it;
    }
    return fila;
}

// Any state other than kDisponible reads as "NO", deleted rows included.
QString disponible(quint8 estado)
{
    return estado == EstadosLote::kDisponible ? QStringLiteral("SI") : QStringLiteral("NO");
}

} // namespace

// The working copy is loaded only when ok() holds, so whoever creates the form must check ok()
// before calling exec().
TFrmArticulosLotesSeriesABM::TFrmArticulosLotesSeriesABM(const TRArticulo& a, bool modoAlta, int idEmpProv,
    int unidades, const Conjunto256& soEstados, bool permiteABM, QWidget* padre)
    : QDialog(padre)
    , m_a(a)
    , m_modoAlta(modoAlta)
    , m_idEmpProv(idEmpProv)
    , m_unidadesDoc(unidades)
    , m_soEstados(soEstados)
    , m_permiteABM(permiteABM)
    , m_trabajo(std::make_unique<TLotesSeriesTrabajo>())
{
    setObjectName(QStringLiteral("FrmArticulosLotesSeriesABM"));
    setWindowTitle(QStringLiteral("Módulo de Lotes y Series"));
    // Has to come before recargar(), which writes into the models and grids created here, and
    // before the skin and upper-case calls, which act on this form once it is built.
    armar();
    if (ok())
        recargar();
    if (DtMod) {
        AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        if (DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
    }
}

TFrmArticulosLotesSeriesABM::~TFrmArticulosLotesSeriesABM() = default;

// Every widget is created in both modes and the ones that don't apply are hidden at the end. That
// lets the other methods use any of them without null checks.
void TFrmArticulosLotesSeriesABM::armar()
{
    auto* raiz = new QVBoxLayout(this);
    auto* cab = new QHBoxLayout;
    auto* codigo = new QLineEdit(m_a.Codigo, this);
    auto* descripcion = new QLineEdit(m_a.Descripcion, this);
    codigo->setReadOnly(true);
    descripcion->setReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    descripcion->setFocusPolicy(Qt::NoFocus);
    codigo->setMaximumWidth(140);
    cab->addWidget(new QLabel(QStringLiteral("Artículo :"), this));
    cab->addWidget(codigo);
    cab->addWidget(descripcion, 1);
    raiz->addLayout(cab);

    auto* cuerpo = new QHBoxLayout;
    auto* izq = new QVBoxLayout;
    m_pnlLote = new QGroupBox(QStringLiteral("Alta de Lote"), this);
    auto* fl = new QGridLayout(m_pnlLote);
    m_lote = new QLineEdit(m_pnlLote);
    m_lote->setMaxLength(60);
    // textEdited fires for typing but not for setText(), so rewriting the text here does not call
    // the handler again. setText() sends the cursor to the end; saving and restoring the position
    // keeps typing in the middle of a lot code possible.
    connect(m_lote, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = m_lote->cursorPosition();
        m_lote->setText(t.toUpper());
        m_lote->setCursorPosition(pos);
    });
    m_vence = new QDateEdit(QDate::currentDate(), m_pnlLote);
    m_vence->setCalendarPopup(true);
    m_vence->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_unidades = new QSpinBox(m_pnlLote);
    // Sets the bounds for the later setValue() too: a document quantity above 32767 is shown as
    // 32767.
    m_unidades->setRange(0, 32767);
    auto* agregar = new QPushButton(QStringLiteral("Agregar Lote"), m_pnlLote);
    fl->addWidget(new QLabel(QStringLiteral("Lote :"), m_pnlLote), 0, 0);
    fl->addWidget(m_lote, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Vence :"), m_pnlLote), 1, 0);
    fl->addWidget(m_vence, 1, 1);
    fl->addWidget(new QLabel(QStringLiteral("Unidades :"), m_pnlLote), 2, 0);
    fl->addWidget(m_unidades, 2, 1);
    fl->addWidget(agregar, 3, 1);
    connect(agregar, &QPushButton::clicked, this, &TFrmArticulosLotesSeriesABM::agregarLote);

    m_pnlSerie = new QGroupBox(QStringLiteral("Alta de Serie"), this);
    auto* fs = new QGridLayout(m_pnlSerie);
    m_prefijo = new QLineEdit(m_pnlSerie);
    m_prefijo->setMaxLength(40);
    m_rango = new QRadioButton(QStringLiteral("Rango"), m_pnlSerie);
    m_individual = new QRadioButton(QStringLiteral("Individual"), m_pnlSerie);
    m_rango->setChecked(true);
    m_inicial = new QSpinBox(m_pnlSerie);
    m_inicial->setRange(0, 999999999);
    m_inicial->setValue(1);
    m_final = new QSpinBox(m_pnlSerie);
    m_final->setRange(0, 999999999);
    // Computed by ajustarFinal() and never typed, hence read-only and out of the tab order.
    m_final->setReadOnly(true);
    m_final->setFocusPolicy(Qt::NoFocus);
    m_numero = new QLineEdit(m_pnlSerie);
    m_numero->setMaxLength(40);
    auto* generar = new QPushButton(QStringLiteral("Generar Series"), m_pnlSerie);
    fs->addWidget(new QLabel(QStringLiteral("Prefijo :"), m_pnlSerie), 0, 0);
    fs->addWidget(m_prefijo, 0, 1);
    auto* modos = new QHBoxLayout;
    modos->addWidget(m_rango);
    modos->addWidget(m_individual);
    fs->addLayout(modos, 1, 1);
    auto* lIni = new QLabel(QStringLiteral("Nro. Inicial :"), m_pnlSerie);
    auto* lFin = new QLabel(QStringLiteral("Nro. Final :"), m_pnlSerie);
    auto* lNum = new QLabel(QStringLiteral("Número :"), m_pnlSerie);
    fs->addWidget(lIni, 2, 0);
    fs->addWidget(m_inicial, 2, 1);
    fs->addWidget(lFin, 3, 0);
    fs->addWidget(m_final, 3, 1);
    fs->addWidget(lNum, 4, 0);
    fs->addWidget(m_numero, 4, 1);
    fs->addWidget(generar, 5, 1);
    // Captures by value because the label pointers are locals of armar() and the lambda is called
    // long after it returns.
    auto modo = [=, this] {
        const bool rango = m_rango->isChecked();
        for (QWidget* w : { static_cast<QWidget*>(lIni), static_cast<QWidget*>(m_inicial),
                 static_cast<QWidget*>(lFin), static_cast<QWidget*>(m_final) })
            w->setVisible(rango);
        lNum->setVisible(!rango);
        m_numero->setVisible(!rango);
    };
    // The two radio buttons share a parent and exclude each other, so m_rango toggles on either
    // choice and one connection covers both.
    connect(m_rango, &QRadioButton::toggled, this, modo);
    // m_rango was checked before the connection existed, so the first layout has to be applied by
    // hand.
    modo();
    connect(m_inicial, &QSpinBox::valueChanged, this, &TFrmArticulosLotesSeriesABM::ajustarFinal);
    connect(m_unidades, &QSpinBox::valueChanged, this, &TFrmArticulosLotesSeriesABM::ajustarFinal);
    connect(generar, &QPushButton::clicked, this, &TFrmArticulosLotesSeriesABM::generarSeries);
    izq->addWidget(m_pnlLote);
    izq->addWidget(m_pnlSerie);
    izq->addStretch();
    cuerpo->addLayout(izq);

    m_mdLotes = new QStandardItemModel(this);
    m_mdSeries = new QStandardItemModel(this);
    auto* colLotes = new QVBoxLayout;
    m_grLotes = nuevaGrilla(this, m_mdLotes);
    m_grLotes->setObjectName(QStringLiteral("grLotes"));
    m_elimLote = new QPushButton(QStringLiteral("&Elimina"), this);
    colLotes->addWidget(new QLabel(QStringLiteral("Lotes"), this));
    colLotes->addWidget(m_grLotes, 1);
    colLotes->addWidget(m_elimLote);
    auto* colSeries = new QVBoxLayout;
    m_grSeries = nuevaGrilla(this, m_mdSeries);
    m_grSeries->setObjectName(QStringLiteral("grSeries"));
    m_elimSerie = new QPushButton(QStringLiteral("&Elimina"), this);
    m_todos = new QCheckBox(QStringLiteral("Seleccionar todos"), this);
    colSeries->addWidget(new QLabel(QStringLiteral("Series"), this));
    colSeries->addWidget(m_grSeries, 1);
    colSeries->addWidget(m_elimSerie);
    colSeries->addWidget(m_todos);
    cuerpo->addLayout(colLotes, 1);
    cuerpo->addLayout(colSeries, 1);
    raiz->addLayout(cuerpo, 1);
    connect(m_elimLote, &QPushButton::clicked, this, &TFrmArticulosLotesSeriesABM::eliminarLote);
    connect(m_elimSerie, &QPushButton::clicked, this, &TFrmArticulosLotesSeriesABM::eliminarSerie);
    connect(m_todos, &QCheckBox::toggled, this, &TFrmArticulosLotesSeriesABM::seleccionarTodos);

    auto* pie = new QHBoxLayout;
    m_btnABM = new QPushButton(QStringLiteral("&ABM"), this);
    m_guardar = new QPushButton(QStringLiteral("&Guardar"), this);
    m_salir = new QPushButton(QStringLiteral("Salir"), this);
    m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    pie->addWidget(m_btnABM);
    pie->addStretch();
    // Without autoDefault, pressing Enter in a field does not trigger one of these four buttons.
    for (QPushButton* b : { m_guardar, m_salir, m_aceptar, m_cancelar }) {
        b->setAutoDefault(false);
        pie->addWidget(b);
    }
    raiz->addLayout(pie);
    connect(m_btnABM, &QPushButton::clicked, this, &TFrmArticulosLotesSeriesABM::abm);
    connect(m_guardar, &QPushButton::clicked, this, &TFrmArticulosLotesSeriesABM::guardar);
    connect(m_salir, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_aceptar, &QPushButton::clicked, this, &TFrmArticulosLotesSeriesABM::aceptar);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // One key serves both modes. In entry mode it saves and leaves the screen open; in selection
    // mode it validates the choice and closes.
    connect(f2, &QShortcut::activated, this, [this] {
        if (m_modoAlta)
            guardar();
        else
            aceptar();
    });

    // Entry mode and selection mode show different parts of the same screen.
    m_pnlLote->setVisible(m_modoAlta && m_a.UsaLotes);
    m_pnlSerie->setVisible(m_modoAlta && m_a.UsaSeries);
    m_grLotes->setVisible(m_a.UsaLotes);
    m_grSeries->setVisible(m_a.UsaSeries);
    m_elimLote->setVisible(m_modoAlta && m_a.UsaLotes);
    m_elimSerie->setVisible(m_modoAlta && m_a.UsaSeries);
    m_todos->setVisible(!m_modoAlta && m_a.UsaSeries);
    m_guardar->setVisible(m_modoAlta);
    m_salir->setVisible(m_modoAlta);
    m_aceptar->setVisible(!m_modoAlta);
    m_cancelar->setVisible(!m_modoAlta);
    m_btnABM->setVisible(!m_modoAlta && m_permiteABM);
    // Entry mode works on one row at a time: deleting and hanging new series both use the current
    // row. Selection mode returns a list of ids, so several rows may be marked.
    const auto seleccion
        = m_modoAlta ? QAbstractItemView::SingleSelection : QAbstractItemView::MultiSelection;
    m_grLotes->setSelectionMode(seleccion);
    m_grSeries->setSelectionMode(seleccion);
    m_unidades->setValue(m_unidadesDoc);
    // setValue() emits nothing when the value doesn't change, as with a document of 0 units, so
    // the final number is computed explicitly here. In that case it becomes 1, the same as the
    // initial number.
    ajustarFinal();
    // Starts the screen with no pending changes; see hayCambios().
    m_guardar->setEnabled(false);
    // Follows the current row and not the selection, since in selection mode several lots can be
    // marked but the series grid shows those of a single one.
    connect(m_grLotes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { mostrarSeries(); });
    connect(m_grSeries->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TFrmArticulosLotesSeriesABM::alSeleccionarSeries);
    resize(m_modoAlta ? 860 : 640, 460);
}

// The range covers as many numbers as there are units, both ends included: initial 100 with 5
// units gives 104. Zero units count as one, so the final number doesn't fall below the initial
// one, and the spin box caps the result at 999999999.
void TFrmArticulosLotesSeriesABM::ajustarFinal()
{
    m_final->setValue(m_inicial->value() + std::max(m_unidades->value(), 1) - 1);
}

// Runs on opening and again when the nested entry screen ends accepted. Drawing the lots also
// draws the series, so no separate call is needed.
void TFrmArticulosLotesSeriesABM::recargar()
{
    m_trabajo->cargar(m_a.IdArticulo, m_idEmpProv, m_soEstados);
    mostrarLotes();
}

// Rebuilds the lot grid while keeping the operator on the same lot, matched by working-copy id
// because row numbers may shift after an addition or deletion.
void TFrmArticulosLotesSeriesABM::mostrarLotes()
{
    // Must be read before clear(), which leaves the grid without a current row.
    const qint64 anterior = idLoteTmpActual();
    m_mdLotes->clear();
    // clear() drops the headers along with the rows, so the labels, the hidden column and the
    // widths are all set again on each redraw.
    m_mdLotes->setHorizontalHeaderLabels(
        { QStringLiteral("Lote"), QStringLiteral("Vto."), QStringLiteral("Disp") });
    // Stays at -1 when the previous lot is no longer listed or there was none; the first row then
    // becomes current.
    int actual = -1;
    for (const TFilaLoteTmp& l : m_trabajo->lotes()) {
        auto fila
            = filaGrilla({ l.Lote, l.FechaVto.toString(QStringLiteral("dd/MM/yy")), disponible(l.Estado) },
                l.Estado == EstadosLote::kEliminado);
        fila.first()->setData(l.IdLote, kRolId);
        fila.first()->setData(l.IdLoteTmp, kRolIdTmp);
        m_mdLotes->appendRow(fila);
        if (l.IdLoteTmp == anterior)
            actual = m_mdLotes->rowCount() - 1;
    }
    m_grLotes->setColumnHidden(2, m_modoAlta);
    m_grLotes->setColumnWidth(0, 130);
    m_grLotes->setColumnWidth(1, 70);
    // In selection mode the lot becomes current without being selected, so its series show but the
    // operator still has to mark it for aceptar() to pass. In entry mode current and selected go
    // together.
    if (m_mdLotes->rowCount() > 0)
        m_grLotes->selectionModel()->setCurrentIndex(m_mdLotes->index(actual < 0 ? 0 : actual, 0),
            m_modoAlta ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                       : QItemSelectionModel::NoUpdate);
    // Needed even though changing the current row already redraws the series: with an empty lot
    // grid, as for an article that uses only series, no such signal arrives.
    mostrarSeries();
}

void TFrmArticulosLotesSeriesABM::mostrarSeries()
{
    // Keeps alSeleccionarSeries() quiet while the rows are being replaced, so the unit limit is
    // not evaluated against a half-built grid.
    m_ajustandoSeleccion = true;
    m_mdSeries->clear();
    m_mdSeries->setHorizontalHeaderLabels({ QStringLiteral("Series"), QStringLiteral("Disp.") });
    // -1 is passed when the article doesn't use lots or none is listed. It differs from the 0 that
    // idLoteTmpActual() gives when there are lots but no current row.
    const qint64 idLote = m_a.UsaLotes && m_mdLotes->rowCount() > 0 ? idLoteTmpActual() : -1;
    for (const TFilaSerieTmp& s : m_trabajo->series(idLote)) {
        auto fila = filaGrilla({ s.NroSerie, disponible(s.Estado) }, s.Estado == EstadosLote::kEliminado);
        fila.first()->setData(s.IdLoteSerie, kRolId);
        fila.first()->setData(s.IdSerieTmp, kRolIdTmp);
        m_mdSeries->appendRow(fila);
    }
    m_grSeries->setColumnHidden(1, m_modoAlta);
    m_grSeries->setColumnWidth(0, 180);
    m_ajustandoSeleccion = false;
}

// Returns 0 when no row is current, so callers can pass it on without checking the index first.
qint64 TFrmArticulosLotesSeriesABM::idLoteTmpActual() const
{
    const QModelIndex i = m_grLotes->currentIndex();
    if (!i.isValid())
        return 0;
    return m_mdLotes->index(i.row(), 0).data(kRolIdTmp).toLongLong();
}

// Enforces the document's quantity in selection mode. Going over it clears the whole selection,
// not just the last row: with 3 units, marking a fourth series unmarks all four and shows the
// message.
void TFrmArticulosLotesSeriesABM::alSeleccionarSeries()
{
    if (m_ajustandoSeleccion || m_modoAlta)
        return;
    if (m_grSeries->selectionModel()->selectedRows().size() > m_unidadesDoc) {
        // clearSelection() emits selectionChanged and would re-enter this handler; the flag cuts
        // that off.
        m_ajustandoSeleccion = true;
        m_grSeries->clearSelection();
        m_ajustandoSeleccion = false;
        MsjInfo(QStringLiteral("Ha superado la cantidad de ") + QString::number(m_unidadesDoc)
            + QStringLiteral(" unidades a seleccionar."));
    }
}

// Goes through the normal selection signal, so the unit limit applies here as well: with 10 series
// and 3 units, selecting all ends in the message and an empty selection.
void TFrmArticulosLotesSeriesABM::seleccionarTodos(bool todos)
{
    if (todos)
        m_grSeries->selectAll();
    else
        m_grSeries->clearSelection();
}

void TFrmArticulosLotesSeriesABM::marcarCambios(bool cambios)
{
    m_guardar->setEnabled(cambios);
}

// The button's enabled state is the only record of unsaved work. Enabling or disabling it anywhere
// else would change whether guardar() writes and whether closing asks the question.
bool TFrmArticulosLotesSeriesABM::hayCambios() const
{
    return m_guardar->isEnabled();
}

// Reads the grids, so it is meaningful only after recargar(). Rows marked as deleted count as
// rows.
bool TFrmArticulosLotesSeriesABM::sinFilas() const
{
    return m_mdLotes->rowCount() == 0 && m_mdSeries->rowCount() == 0;
}

// When the working copy refuses the lot, nothing is redrawn and the typed data stays in place for
// correction.
void TFrmArticulosLotesSeriesABM::agregarLote()
{
    qint64 id = 0;
    if (!m_trabajo->agregarLote(m_lote->text(), m_vence->date(), m_unidades->value(), id))
        return;
    marcarCambios(true);
    mostrarLotes();
    // The redraw returns to the lot that was current before, so the new one is searched by the id
    // just obtained and selected. That also switches the series grid to it.
    for (int r = 0; r < m_mdLotes->rowCount(); ++r)
        if (m_mdLotes->index(r, 0).data(kRolIdTmp).toLongLong() == id)
            m_grLotes->selectRow(r);
}

// Adds one series or a whole range to the working copy. For an article with lots, the target is
// the lot typed in the entry panel if the working copy knows it, otherwise the current row; for
// one without lots the id stays 0.
void TFrmArticulosLotesSeriesABM::generarSeries()
{
    qint64 idLote = 0;
    if (m_a.UsaLotes) {
        if (m_mdLotes->rowCount() == 0) {
            MsjError(QStringLiteral("Debe asignar un Lote, antes de generar las Series"));
            m_lote->setFocus();
            return;
        }
        // The typed lot wins over the grid: with "A1" current and an existing "B2" in the edit,
        // the "B2" row is selected and receives the series. Selecting it first keeps the grid on
        // the same lot the series are added to.
        const qint64 porTexto = m_trabajo->idLoteTmpXTexto(m_lote->text());
        if (porTexto != 0)
            for (int r = 0; r < m_mdLotes->rowCount(); ++r)
                if (m_mdLotes->index(r, 0).data(kRolIdTmp).toLongLong() == porTexto)
                    m_grLotes->selectRow(r);
        idLote = idLoteTmpActual();
    }
    if (m_individual->isChecked()) {
        if (m_numero->text().trimmed().isEmpty()) {
            MsjError(QStringLiteral("Debe establecer un valor a número de serie."));
            m_numero->setFocus();
            return;
        }
        // Only a series that was really added marks changes, so a rejected one doesn't cause a
        // save question on closing. The range branch does the same by testing for a positive
        // result.
        if (m_trabajo->generarSerie(idLote, m_prefijo->text(), m_numero->text()))
            marcarCambios(true);
    } else if (m_trabajo->generarRango(idLote, m_prefijo->text(), m_inicial->value(), m_final->value()) > 0) {
        marcarCambios(true);
    }
    mostrarSeries();
}

// The lot's text is used just for the question; the deletion goes by working-copy id. The grid is
// redrawn whatever the outcome, and nothing is saved until guardar().
void TFrmArticulosLotesSeriesABM::eliminarLote()
{
    const QModelIndex i = m_grLotes->currentIndex();
    if (!i.isValid())
        return;
    const QString lote = m_mdLotes->index(i.row(), 0).data().toString();
    if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar el Lote ") + lote + QStringLiteral(" ?")))
        return;
    if (m_trabajo->eliminarLote(idLoteTmpActual()))
        marcarCambios(true);
    mostrarLotes();
}

// Works like eliminarLote(), but only the series grid is redrawn because the lots don't change.
void TFrmArticulosLotesSeriesABM::eliminarSerie()
{
    const QModelIndex i = m_grSeries->currentIndex();
    if (!i.isValid())
        return;
    const QString serie = m_mdSeries->index(i.row(), 0).data().toString();
    if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar la Serie ") + serie + QStringLiteral(" ?")))
        return;
    if (m_trabajo->eliminarSerie(m_mdSeries->index(i.row(), 0).data(kRolIdTmp).toLongLong()))
        marcarCambios(true);
    mostrarSeries();
}

// Returns true when there is nothing to save. False means the save failed and the changes are
// still pending, which puedeCerrar() uses to keep the screen open.
bool TFrmArticulosLotesSeriesABM::guardar()
{
    if (!hayCambios())
        return true;
    if (!m_trabajo->guardar(m_a.UsaLotes, m_a.UsaSeries))
        return false;
    marcarCambios(false);
    // Refreshes both grids from the working copy as the save left it, so the ids held by the rows
    // match it.
    mostrarLotes();
    return true;
}

// Opens another instance of this same form in entry mode, with its own working copy. This form
// sees what was entered there only by reloading its own, which it does when the nested one ends
// accepted.
void TFrmArticulosLotesSeriesABM::abm()
{
    TFrmArticulosLotesSeriesABM alta(m_a, true, m_idEmpProv, m_unidadesDoc, Conjunto256 {}, false, this);
    if (!alta.ok()) {
        MsjError(QStringLiteral("No se pueden abrir más de 32 módulos de Lotes y Series a la vez."));
        return;
    }
    if (alta.exec() == QDialog::Accepted)
        recargar();
}

// A selection is demanded only from a grid that has rows. An article that uses lots but has none
// listed can therefore be accepted with an empty id list.
void TFrmArticulosLotesSeriesABM::aceptar()
{
    if (m_modoAlta)
        return;
    if (m_a.UsaLotes && m_mdLotes->rowCount() > 0 && m_grLotes->selectionModel()->selectedRows().isEmpty()) {
        MsjError(QStringLiteral("Debe seleccionar al menos un Lote"));
        m_grLotes->setFocus();
        return;
    }
    if (m_a.UsaSeries && m_mdSeries->rowCount() > 0
        && m_grSeries->selectionModel()->selectedRows().isEmpty()) {
        MsjError(QStringLiteral("Debe seleccionar al menos un Nro.Serie"));
        m_grSeries->setFocus();
        return;
    }
    accept();
}

namespace {

// Joins the saved ids of the marked rows, or gives an empty string if none is marked. It uses
// kRolId and not the working-copy id because the result outlives the form and its working copy.
QString idsSeleccionados(QTableView* g, QStandardItemModel* m)
{
    QStringList ids;
    QModelIndexList filas = g->selectionModel()->selectedRows();
    // selectedRows() doesn't promise screen order, so the rows are sorted first. Marking row 2 (id
    // 57) and then row 0 (id 41) gives "41,57".
    std::sort(filas.begin(), filas.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& i : filas)
        ids << QString::number(m->index(i.row(), 0).data(kRolId).toLongLong());
    return ids.join(u',');
}

} // namespace

QString TFrmArticulosLotesSeriesABM::idsLotes() const
{
    return idsSeleccionados(m_grLotes, m_mdLotes);
}

// Covers the rows on display, that is, the series of the current lot when the article uses lots.
QString TFrmArticulosLotesSeriesABM::idsSeries() const
{
    return idsSeleccionados(m_grSeries, m_mdSeries);
}

// Decides whether the screen may close and with which result. Selection mode, or entry mode
// without pending changes, closes at once as Rejected. Otherwise Yes saves and gives Accepted, No
// drops the changes and gives Rejected, and Cancel keeps the screen open, as does a failed save.
bool TFrmArticulosLotesSeriesABM::puedeCerrar(int& resultado)
{
    resultado = QDialog::Rejected;
    if (!m_modoAlta || !hayCambios())
        return true;
    switch (MsjConBotones(QString(), QStringLiteral("Desea guardar los cambios hechos?"), mtConfirmation,
        { mbYes, mbNo, mbCancel }, {})) {
    case mrYes:
        if (!guardar())
            return false;
        resultado = QDialog::Accepted;
        return true;
    case mrNo:
        return true;
    default:
        return false;
    }
}

// Esc, Salir and Cancelar all arrive here. It ends through done() and not QDialog::reject()
// because answering Yes to the save question must close the form as Accepted.
void TFrmArticulosLotesSeriesABM::reject()
{
    if (m_cerrando)
        return;
    int resultado = QDialog::Rejected;
    if (!puedeCerrar(resultado))
        return;
    // A reject() that arrives while done() is still running returns at once, so the question isn't
    // asked a second time.
    m_cerrando = true;
    done(resultado);
    m_cerrando = false;
}

// Closing from the window frame asks the same question as reject(). Ignoring the event keeps the
// window open; otherwise done() passes the chosen result to exec().
void TFrmArticulosLotesSeriesABM::closeEvent(QCloseEvent* e)
{
    int resultado = QDialog::Rejected;
    if (!puedeCerrar(resultado)) {
        e->ignore();
        return;
    }
    m_cerrando = true;
    done(resultado);
    m_cerrando = false;
    e->accept();
}

int AbrirArticulosLotesSeriesABM(int IdArticulo, int IdEmpProv, int Unidades, const Conjunto256& SoEstados,
    bool PermiteABM, QString& IdsLotes, QString& IdsSeries)
{
    // Cleared before the first return, so any result other than mrOk leaves the caller with empty
    // lists.
    IdsLotes.clear();
    IdsSeries.clear();
    TRArticulo a;
    if (!LeerArticulo(LeerArtXId, IdArticulo, a) || (!a.UsaLotes && !a.UsaSeries))
        return mrNone;
    // A local object, so it stays in force while the dialog runs and ends with this function on
    // every return path.
    GuardaEnterComoTab enterComoTab(true);
    TFrmArticulosLotesSeriesABM form(a, false, IdEmpProv, Unidades, SoEstados, PermiteABM);
    if (!form.ok()) {
        MsjError(QStringLiteral("No se pueden abrir más de 32 módulos de Lotes y Series a la vez."));
        return mrNone;
    }
    // An empty screen is worth opening only if the operator can reach the entry form from it to
    // create lots or series.
    if (form.sinFilas() && !PermiteABM) {
        MsjInfo(QStringLiteral("El artículo no posee lotes ni series."));
        return mrNone;
    }
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    IdsLotes = form.idsLotes();
    IdsSeries = form.idsSeries();
    return mrOk;
}

int AbrirArticulosLotesSeriesAlta(int IdArticulo, int IdEmpProv, double Unidades)
{
    TRArticulo a;
    if (!LeerArticulo(LeerArtXId, IdArticulo, a) || (!a.UsaLotes && !a.UsaSeries))
        return mrNone;
    GuardaEnterComoTab enterComoTab(true);
    // int() drops the fraction: 2.7 units become 2, and 0.5 becomes 0, which the range calculation
    // then treats as one.
    TFrmArticulosLotesSeriesABM form(a, true, IdEmpProv, int(Unidades), Conjunto256 {}, false);
    if (!form.ok()) {
        MsjError(QStringLiteral("No se pueden abrir más de 32 módulos de Lotes y Series a la vez."));
        return mrNone;
    }
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// ---- Inquiry ----------------------------------------------------------------------------------

namespace {

// Search screen used both modally and through CrearLotesSeriesMuestra(). The grid starts on a
// one-row placeholder model and moves to the query model at the first successful search, so code
// that reads a row has to know which of the two is in place.
class TFrmLotesSeriesMuestra : public QDialog {
public:
    explicit TFrmLotesSeriesMuestra(const QString& titulo, QWidget* padre)
        : QDialog(padre)
    {
        setObjectName(QStringLiteral("FrmLotesSeriesMuestra"));
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Consulta de Lotes/Partidas") : titulo);
        auto* raiz = new QVBoxLayout(this);
        auto* filtros = new QGridLayout;
        m_codigo = new QLineEdit(this);
        m_codigo->setReadOnly(true);
        m_codigo->setMaximumWidth(140);
        m_descripcion = new QLineEdit(this);
        m_descripcion->setReadOnly(true);
        auto* elegir = new QToolButton(this);
        elegir->setText(QStringLiteral("..."));
        auto* limpiar = new QToolButton(this);
        limpiar->setText(QStringLiteral("X"));
        limpiar->setToolTip(QStringLiteral("Quitar el artículo"));
        m_lote = new QLineEdit(this);
        m_partida = new QLineEdit(this);
        m_lote->setObjectName(QStringLiteral("edLote"));
        m_partida->setObjectName(QStringLiteral("edPartida"));
        filtros->addWidget(new QLabel(QStringLiteral("Articulo : "), this), 0, 0);
        auto* fa = new QHBoxLayout;
        fa->addWidget(m_codigo);
        fa->addWidget(m_descripcion, 1);
        fa->addWidget(elegir);
        fa->addWidget(limpiar);
        filtros->addLayout(fa, 0, 1);
        filtros->addWidget(new QLabel(QStringLiteral("Lote :"), this), 1, 0);
        filtros->addWidget(m_lote, 1, 1);
        filtros->addWidget(new QLabel(QStringLiteral("Partida :"), this), 2, 0);
        filtros->addWidget(m_partida, 2, 1);
        raiz->addLayout(filtros);
        m_modelo = new QSqlQueryModel(this);
        m_vacio = new QStandardItemModel(this);
        m_vacio->appendRow(new QStandardItem(QStringLiteral("Introduzca el lote / partida a buscar")));
        m_vacio->setHorizontalHeaderLabels({ QString() });
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("grLotesMuestra"));
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->hide();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_grilla->setModel(m_vacio);
        raiz->addWidget(m_grilla, 1);
        auto* pie = new QHBoxLayout;
        m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        m_aceptar->setAutoDefault(false);
        cancelar->setAutoDefault(false);
        // Stays disabled until a search returns rows; F2 and Enter on the grid both consult this
        // state.
        m_aceptar->setEnabled(false);
        pie->addStretch();
        pie->addWidget(m_aceptar);
        pie->addWidget(cancelar);
        raiz->addLayout(pie);
        connect(m_aceptar, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
        // A shortcut doesn't pass through the button, so it has to test the enabled state itself.
        connect(f2, &QShortcut::activated, this, [this] {
            if (m_aceptar->isEnabled())
                accept();
        });
        // Each edit searches by its own field and ignores the text of the other.
        connect(m_lote, &QLineEdit::returnPressed, this, [this] { buscar(false); });
        connect(m_partida, &QLineEdit::returnPressed, this, [this] { buscar(true); });
        connect(elegir, &QToolButton::clicked, this, [this] {
            TRArticulo a;
            if (AbrirArticulosMuestra(
                    ArtOrdXDescripcion, 2, QString(), TSOBTiposArticulos {}, true, true, false, a)
                    == mrOk
                && a.IdArticulo != 0)
                elegirArticulo(a);
        });
        // Removing the article sets its id back to 0, the same value as before one was chosen, and
        // searches again by lot so the grid doesn't keep the old article's rows.
        connect(limpiar, &QToolButton::clicked, this, [this] {
            m_idArticulo = 0;
            m_codigo->clear();
            m_descripcion->clear();
            buscar(false);
        });
        // Only the voucher column reacts. The model is tested first because the placeholder row
        // has no voucher to open.
        connect(m_grilla, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
            if (m_grilla->model() != m_modelo || i.column() != columna(QStringLiteral("CompEgreso")))
                return;
            // Id_Comp is not among the columns buscar() asks to show, so it is read from the query
            // model by field name. A missing field or a null value gives 0, and nothing is opened.
            const qint64 id
                = m_modelo->index(i.row(), columna(QStringLiteral("Id_Comp"))).data().toLongLong();
            if (id != 0 && GanchosLotesSeries::abrirComprobante)
                GanchosLotesSeries::abrirComprobante(id);
        });
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        resize(820, 480);
    }

    void elegirArticulo(const TRArticulo& a)
    {
        m_idArticulo = a.IdArticulo;
        m_codigo->setText(a.Codigo);
        m_descripcion->setText(a.Descripcion);
        buscar(false);
    }

    // A failed query returns early and leaves the grid, its columns and the accept button
    // untouched. A query that succeeds without rows does replace the grid and disables accepting.
    void buscar(bool porPartida)
    {
        const QString texto = porPartida ? m_partida->text() : m_lote->text();
        if (!ConsultaLotesSeriesMuestra(m_modelo, m_idArticulo, porPartida, texto))
            return;
        m_grilla->setModel(m_modelo);
        MostrarColumnas(m_grilla, m_modelo,
            { { "CodArticulo", "Cod.Art.", 110 }, { "Lote", "Lote", 130 }, { "FVtoLote", "Vto.Lote", 80 },
                { "Partida", "Partida", 130 }, { "FVtoPartida", "Vto.Partida", 80 },
                { "CompEgreso", "Comprobante", 220 } });
        m_aceptar->setEnabled(m_modelo->rowCount() > 0);
        if (m_modelo->rowCount() > 0)
            m_grilla->selectRow(0);
    }

protected:
    // With the focus on the grid, Enter accepts as the button does, and is swallowed while there
    // is nothing to accept. Elsewhere the dialog's usual key handling applies.
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_grilla->hasFocus()) {
            if (m_aceptar->isEnabled())
                accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Gives -1 for a field the query doesn't have, and for every field before the first search,
    // when the record is still empty.
    int columna(const QString& campo) const { return m_modelo->record().indexOf(campo); }

    int m_idArticulo = 0;
    QLineEdit* m_codigo;
    QLineEdit* m_descripcion;
    QLineEdit* m_lote;
    QLineEdit* m_partida;
    QSqlQueryModel* m_modelo;
    QStandardItemModel* m_vacio;
    QTableView* m_grilla;
    QPushButton* m_aceptar;
};

} // namespace

// Returns the dialog without showing it. With a parent, Qt deletes it along with that parent; with
// none, the caller has to.
QDialog* CrearLotesSeriesMuestra(const QString& Titulo, QWidget* padre)
{
    return new TFrmLotesSeriesMuestra(Titulo, padre);
}

int AbrirLotesSeriesMuestra(const QString& Titulo)
{
    // Passes false, unlike the lot and series screens: here Enter has to reach the edits to run
    // the search and the grid to accept.
    GuardaEnterComoTab enterComoTab(false);
    TFrmLotesSeriesMuestra form(Titulo, nullptr);
    // The result tells only whether the operator accepted; the marked row isn't handed back.
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
