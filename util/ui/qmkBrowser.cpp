#include "qmkBrowser.h"

#include "ConsultaPorPaginas.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const kClaveBusqueda = "claveBusqueda";

bool esEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

TqmkBrowser::TqmkBrowser(QWidget* propietario, const QString& titulo)
    : QDialog(propietario)
    , m_zonaBusqueda(new QGridLayout)
    , m_detalle(new QGroupBox(QStringLiteral("Info.Detallada"), this))
    , m_filaBotones(new QHBoxLayout)
    , m_grilla(new QTableView(this))
    , m_consulta(new TConsultaPorPaginas(this))
    , m_aceptar(new QPushButton(QStringLiteral("&Aceptar [F2]"), this))
    , m_cancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
    , m_todos(new QCheckBox(QStringLiteral("Seleccionar todos"), this))
    , m_barra(new QStatusBar(this))
    , m_ayuda(new QLabel(this))
    , m_cantidad(new QLabel(this))
{
    setWindowTitle(titulo);
    setModal(true);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(m_zonaBusqueda);
    auto* centro = new QHBoxLayout;
    centro->addWidget(m_grilla, 3);
    centro->addWidget(m_detalle, 1);
    principal->addLayout(centro, 1);
    m_filaBotones->addWidget(m_todos);
    m_filaBotones->addStretch(1);
    principal->addLayout(m_filaBotones);
    auto* aceptarCancelar = new QHBoxLayout;
    aceptarCancelar->addStretch(1);
    aceptarCancelar->addWidget(m_aceptar);
    aceptarCancelar->addWidget(m_cancelar);
    principal->addLayout(aceptarCancelar);
    m_barra->addWidget(m_ayuda, 1);
    m_barra->addPermanentWidget(m_cantidad);
    m_barra->setSizeGripEnabled(false);
    principal->addWidget(m_barra);

    m_companion = RegistrarGrilla(m_grilla, false, m_consulta);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->setAlternatingRowColors(true);
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    m_grilla->installEventFilter(this);
    m_todos->setVisible(false);
    m_aceptar->setEnabled(false);
    // Enter is the browser's own: in a search box it searches, in the grid it accepts.
    for (QPushButton* b : { m_aceptar, m_cancelar }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(m_aceptar, &QPushButton::clicked, this, &TqmkBrowser::intentarAceptar);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grilla, &QTableView::doubleClicked, this, [this] { intentarAceptar(); });
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { alCambiarFila(registroActual()); });
    connect(m_grilla->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { alCambiarSeleccion(); });
    connect(m_todos, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado) {
            cargarTodas();
            m_grilla->selectAll();
        } else
            m_grilla->clearSelection();
        m_grilla->setFocus();
    });
    actualizarEstado();
}

TqmkBrowser::~TqmkBrowser()
{
    LiberarGrilla(m_grilla);
}

void TqmkBrowser::setAyuda(const QString& ayuda)
{
    m_ayuda->setText(ayuda);
}

void TqmkBrowser::setPrefijoCantidad(const QString& prefijo)
{
    m_prefijoCantidad = prefijo;
    actualizarEstado();
}

void TqmkBrowser::setMultiSel(bool multi)
{
    m_multi = multi;
    m_todos->setVisible(multi);
    m_grilla->setSelectionMode(
        multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void TqmkBrowser::agregarBusqueda(QLineEdit* caja, int clave)
{
    caja->setProperty(kClaveBusqueda, clave);
    caja->installEventFilter(this);
}

bool TqmkBrowser::buscar(int clave)
{
    m_ocupado = true;
    m_elegidas.clear();
    const bool ok = ejecutarBusqueda(clave, m_consulta);
    if (!ok)
        m_consulta->clear();
    // A list filled by pages keeps to its first page; any other brings every row now.
    if (!m_consulta->quedanFilas())
        while (m_consulta->canFetchMore())
            m_consulta->fetchMore();
    if (m_companion) {
        m_companion->FOrder = {};
        const QSqlRecord r = m_consulta->record();
        for (int c = 0; c < r.count() && c < kMaxColumnasGrilla; ++c)
            m_companion->FOrder[c] = { r.fieldName(c).left(80), false };
        m_companion->proxy()->sort(-1);
    }
    m_todos->setChecked(false);
    m_ocupado = false;
    const int n = filas();
    alBuscar(clave, n);
    actualizarEstado(false);
    // The size of a list filled by pages is counted apart, once the first page is on screen.
    if (m_consulta->quedanFilas() && !m_prefijoCantidad.isEmpty())
        QTimer::singleShot(0, this, [this] { actualizarEstado(); });
    if (n > 0) {
        irAFila(0);
        m_grilla->setFocus();
    } else {
        alCambiarFila(QSqlRecord());
    }
    return ok;
}

QSqlQueryModel* TqmkBrowser::consulta() const
{
    return m_consulta;
}

bool TqmkBrowser::cargarTodas()
{
    return m_consulta->cargarTodo();
}

int TqmkBrowser::filas() const
{
    return m_grilla->model() ? m_grilla->model()->rowCount() : 0;
}

int TqmkBrowser::filaActual() const
{
    const QModelIndex i = m_grilla->currentIndex();
    return i.isValid() ? i.row() : (filas() > 0 ? 0 : -1);
}

void TqmkBrowser::irAFila(int fila)
{
    // Moving past the rows read brings the next page.
    while (fila >= filas() && m_consulta->quedanFilas() && m_consulta->canFetchMore())
        m_consulta->fetchMore();
    const int n = filas();
    if (n == 0)
        return;
    fila = std::clamp(fila, 0, n - 1);
    // The arrow keys do not move from a cell of a hidden column (ids usually come first, hidden).
    int columna = 0;
    const QHeaderView* cabecera = m_grilla->horizontalHeader();
    for (int v = 0; v < cabecera->count(); ++v)
        if (!m_grilla->isColumnHidden(cabecera->logicalIndex(v))) {
            columna = cabecera->logicalIndex(v);
            break;
        }
    const QModelIndex i = m_grilla->model()->index(fila, columna);
    // In multi-select moving must not choose rows: only a click, Space or "Seleccionar todos" do.
    m_grilla->selectionModel()->setCurrentIndex(i,
        m_multi ? QItemSelectionModel::NoUpdate
                : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grilla->scrollTo(i);
}

int TqmkBrowser::filaFuente(int fila) const
{
    if (fila < 0 || fila >= filas())
        return -1;
    if (m_companion)
        return m_companion->proxy()->mapToSource(m_companion->proxy()->index(fila, 0)).row();
    return fila;
}

QSqlRecord TqmkBrowser::registro(int fila) const
{
    const int f = filaFuente(fila);
    return f < 0 ? QSqlRecord() : m_consulta->record(f);
}

QVariantList TqmkBrowser::valoresElegidos(const QString& campo) const
{
    QVariantList r;
    for (int f : m_elegidas)
        r << m_consulta->record(f).value(campo);
    return r;
}

bool TqmkBrowser::YaAbierto(const QPointer<TqmkBrowser>& abierto, const QString& titulo)
{
    if (!abierto)
        return false;
    MsjInfo(titulo + QStringLiteral(", ya se encuentra abierto"));
    return true;
}

void TqmkBrowser::alCambiarSeleccion()
{
    if (m_ocupado || !m_companion)
        return;
    QList<int> ahora;
    const QModelIndexList filasSel = m_grilla->selectionModel()->selectedRows();
    for (const QModelIndex& i : filasSel)
        ahora << m_companion->proxy()->mapToSource(i).row();
    // Rows that stay chosen keep their place; new ones go to the end in grid order.
    QList<int> nuevas;
    for (int f : std::as_const(ahora))
        if (!m_elegidas.contains(f))
            nuevas << f;
    std::sort(nuevas.begin(), nuevas.end(), [this](int a, int b) {
        return m_companion->proxy()->mapFromSource(m_consulta->index(a, 0)).row()
            < m_companion->proxy()->mapFromSource(m_consulta->index(b, 0)).row();
    });
    m_elegidas.removeIf([&ahora](int f) { return !ahora.contains(f); });
    m_elegidas += nuevas;
}

void TqmkBrowser::actualizarEstado(bool contar)
{
    const int n = filas();
    m_aceptar->setEnabled(n > 0);
    m_cantidad->setText(m_prefijoCantidad.isEmpty()
            ? QString()
            : m_prefijoCantidad + QString::number(contar ? m_consulta->total() : n));
}

void TqmkBrowser::intentarAceptar()
{
    if (!m_aceptar->isEnabled() || !puedeAceptar())
        return;
    accept();
}

void TqmkBrowser::moverFilas(int delta)
{
    if (filas() == 0)
        return;
    irAFila(filaActual() + delta);
}

bool TqmkBrowser::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const int k = tecla->key();
    if (objeto == m_grilla) {
        if (esEnter(k)) {
            intentarAceptar();
            return true;
        }
        if (k == Qt::Key_Home || k == Qt::Key_End) {
            if (k == Qt::Key_End)
                cargarTodas();
            irAFila(k == Qt::Key_Home ? 0 : filas() - 1);
            return true;
        }
    } else if (auto* caja = qobject_cast<QLineEdit*>(objeto); caja && esEnter(k)) {
        buscar(caja->property(kClaveBusqueda).toInt());
        return true;
    }
    if (k == Qt::Key_PageUp || k == Qt::Key_PageDown) {
        moverFilas(k == Qt::Key_PageUp ? -m_filasPagina : m_filasPagina);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TqmkBrowser::keyPressEvent(QKeyEvent* evento)
{
    const int k = evento->key();
    if (teclaFuncion(k, evento->modifiers()))
        return;
    switch (k) {
    case Qt::Key_F2:
        intentarAceptar();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Never the default button: Enter means something only in the boxes and the grid.
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        moverFilas(k == Qt::Key_PageUp ? -m_filasPagina : m_filasPagina);
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

void TqmkBrowser::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    actualizarEstado();
}
