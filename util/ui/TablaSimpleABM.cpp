#include "TablaSimpleABM.h"

#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDataWidgetMapper>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

class DelegadoSiNo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& valor, const QLocale&) const override
    {
        const QString t = valor.toString();
        const bool si = t == QStringLiteral("Sí") || valor.toBool();
        return si ? QStringLiteral("Sí") : QStringLiteral("No");
    }
};

class DelegadoTexto : public QStyledItemDelegate {
public:
    DelegadoTexto(std::function<QString(const QVariant&)> texto, QObject* padre)
        : QStyledItemDelegate(padre)
        , m_texto(std::move(texto))
    {
    }
    QString displayText(const QVariant& valor, const QLocale&) const override { return m_texto(valor); }

private:
    std::function<QString(const QVariant&)> m_texto;
};

} // namespace

TComboClave::TComboClave(QAbstractItemModel* lista, int columnaClave, int columnaTexto, QWidget* padre)
    : QComboBox(padre)
    , m_columnaClave(columnaClave)
{
    setModel(lista);
    setModelColumn(columnaTexto);
    setCurrentIndex(-1);
}

QVariant TComboClave::clave() const
{
    if (currentIndex() < 0 || !model())
        return m_claveFueraDeLista;
    return model()->data(model()->index(currentIndex(), m_columnaClave));
}

void TComboClave::setClave(const QVariant& clave)
{
    m_claveFueraDeLista = clave;
    if (model() && !clave.isNull())
        for (int f = 0; f < model()->rowCount(); ++f)
            if (model()->data(model()->index(f, m_columnaClave)) == clave) {
                setCurrentIndex(f);
                return;
            }
    setCurrentIndex(-1);
}

TFrmTablaSimpleABM::TFrmTablaSimpleABM(
    QSqlTableModel* modelo, const QString& campoId, bool modoABM, TIdUltimaAlta idUltimaAlta)
    : QDialog(nullptr)
    , m_modelo(modelo)
    , m_campoId(campoId)
    , m_modoABM(modoABM)
    , m_idUltimaAlta(std::move(idUltimaAlta))
    , m_grilla(new QTableView(this))
    , m_panel(new QWidget(this))
    , m_campos(new QGridLayout(m_panel))
    , m_principal(new QVBoxLayout(this))
    , m_botonesEdicion(new QHBoxLayout)
    , m_mapeo(new QDataWidgetMapper(this))
    , m_nuevo(new QPushButton(QStringLiteral("&Nuevo"), this))
    , m_edita(new QPushButton(QStringLiteral("&Edita"), this))
    , m_grabar(new QPushButton(QStringLiteral("&Grabar"), this))
    , m_elimina(new QPushButton(QStringLiteral("&Elimina"), this))
    , m_aceptar(new QPushButton(QStringLiteral("&Aceptar [F2]"), this))
    , m_cancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
{
    m_modelo->setParent(this);
    m_modelo->select();
    RegistrarGrilla(m_grilla, false, m_modelo);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        m_grilla->setColumnHidden(c, true);
    m_mapeo->setModel(m_modelo);
    m_mapeo->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    m_datos = std::make_unique<TABMTablaSql>(m_modelo, m_mapeo);
    InicABM(m_abm, this, nullptr, m_datos.get(), 0, QString(), 0, nullptr, QString(), 0, nullptr, m_elimina,
        m_grabar, QStringLiteral("Estado"));

    m_campos->setContentsMargins(0, 0, 0, 0);
    m_principal->addWidget(m_grilla, 1);
    m_principal->addWidget(m_panel);
    for (QPushButton* b : { m_nuevo, m_edita, m_grabar, m_elimina })
        m_botonesEdicion->addWidget(b);
    m_botonesEdicion->addStretch(1);
    m_principal->addLayout(m_botonesEdicion);
    auto* cierre = new QHBoxLayout;
    cierre->addStretch(1);
    cierre->addWidget(m_aceptar);
    cierre->addWidget(m_cancelar);
    m_principal->addLayout(cierre);
    for (QPushButton* b : { m_nuevo, m_edita, m_grabar, m_elimina, m_cancelar })
        b->setAutoDefault(false);
    m_aceptar->setDefault(true);

    for (QWidget* w :
        { static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_nuevo), static_cast<QWidget*>(m_edita),
            static_cast<QWidget*>(m_grabar), static_cast<QWidget*>(m_elimina) })
        w->setVisible(modoABM);

    connect(m_nuevo, &QPushButton::clicked, this, [this] { nuevo(); });
    connect(m_edita, &QPushButton::clicked, this, [this] { edita(); });
    connect(m_grabar, &QPushButton::clicked, this, [this] { grabar(); });
    connect(m_elimina, &QPushButton::clicked, this, [this] { elimina(); });
    connect(m_aceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grilla, &QTableView::doubleClicked, this, [this] {
        if (!m_modoABM)
            aceptar();
    });
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int fila = filaModelo();
        if (!m_nueva)
            m_mapeo->setCurrentIndex(fila);
        actualizarBotones();
        alCambiarFila(fila);
    });
    if (m_modelo->rowCount() > 0)
        irAFilaModelo(0);
    habilitarEdicion(false);
    actualizarBotones();
    resize(460, 420);
}

TFrmTablaSimpleABM::~TFrmTablaSimpleABM()
{
    LiberarGrilla(m_grilla);
}

void TFrmTablaSimpleABM::agregarEditor(
    const QString& etiqueta, QWidget* editor, const QString& campo, const QByteArray& propiedad)
{
    editor->setObjectName(QStringLiteral("Edt") + campo);
    const int fila = m_cantCampos / m_columnasPanel;
    const int columna = (m_cantCampos % m_columnasPanel) * 2;
    ++m_cantCampos;
    if (!etiqueta.isEmpty()) {
        auto* l = new QLabel(etiqueta, m_panel);
        l->setBuddy(editor);
        m_campos->addWidget(l, fila, columna);
    }
    m_campos->addWidget(editor, fila, columna + 1);
    if (propiedad.isEmpty())
        m_mapeo->addMapping(editor, m_modelo->fieldIndex(campo));
    else
        m_mapeo->addMapping(editor, m_modelo->fieldIndex(campo), propiedad);
    m_mapeo->setCurrentIndex(filaModelo());
    if (!m_primero)
        m_primero = editor;
    m_editores += editor;
    editor->setEnabled(m_editando);
}

void TFrmTablaSimpleABM::cambioDeDatos()
{
    if (m_editando)
        ABMDataChange(m_abm);
}

QLineEdit* TFrmTablaSimpleABM::agregarCampo(const QString& etiqueta, const QString& campo, int largo)
{
    auto* e = new QLineEdit(m_panel);
    e->setMaxLength(largo);
    agregarEditor(etiqueta, e, campo, QByteArray());
    connect(e, &QLineEdit::textEdited, this, [this] { cambioDeDatos(); });
    return e;
}

TComboClave* TFrmTablaSimpleABM::agregarCombo(const QString& etiqueta, const QString& campo,
    QAbstractItemModel* lista, int columnaClave, int columnaTexto)
{
    auto* c = new TComboClave(lista, columnaClave, columnaTexto, m_panel);
    agregarEditor(etiqueta, c, campo, QByteArrayLiteral("clave"));
    connect(c, &QComboBox::activated, this, [this] { cambioDeDatos(); });
    return c;
}

QCheckBox* TFrmTablaSimpleABM::agregarCheck(const QString& texto, const QString& campo)
{
    auto* c = new QCheckBox(texto, m_panel);
    agregarEditor(QString(), c, campo, QByteArrayLiteral("checked"));
    connect(c, &QCheckBox::clicked, this, [this] { cambioDeDatos(); });
    return c;
}

QPlainTextEdit* TFrmTablaSimpleABM::agregarMemo(const QString& etiqueta, const QString& campo)
{
    auto* m = new QPlainTextEdit(m_panel);
    m->setTabChangesFocus(true);
    m->setMaximumHeight(80);
    agregarEditor(etiqueta, m, campo, QByteArrayLiteral("plainText"));
    connect(m, &QPlainTextEdit::textChanged, this, [this, m] {
        if (m->hasFocus())
            cambioDeDatos();
    });
    return m;
}

QSpinBox* TFrmTablaSimpleABM::agregarEntero(
    const QString& etiqueta, const QString& campo, int minimo, int maximo)
{
    auto* s = new QSpinBox(m_panel);
    s->setRange(minimo, maximo);
    agregarEditor(etiqueta, s, campo, QByteArrayLiteral("value"));
    connect(s, &QSpinBox::valueChanged, this, [this] { cambioDeDatos(); });
    return s;
}

QDoubleSpinBox* TFrmTablaSimpleABM::agregarNumero(
    const QString& etiqueta, const QString& campo, int decimales, double minimo, double maximo)
{
    auto* s = new QDoubleSpinBox(m_panel);
    s->setDecimals(decimales);
    s->setRange(minimo, maximo);
    agregarEditor(etiqueta, s, campo, QByteArrayLiteral("value"));
    connect(s, &QDoubleSpinBox::valueChanged, this, [this] { cambioDeDatos(); });
    return s;
}

void TFrmTablaSimpleABM::agregarDebajo(QWidget* widget)
{
    m_principal->insertWidget(m_principal->indexOf(m_panel) + 1, widget);
}

void TFrmTablaSimpleABM::agregarBotonEdicion(QPushButton* boton)
{
    boton->setAutoDefault(false);
    boton->setVisible(m_modoABM);
    m_botonesEdicion->insertWidget(m_botonesEdicion->count() - 1, boton);
}

void TFrmTablaSimpleABM::mostrarColumna(const QString& campo, const QString& titulo, int ancho)
{
    const int c = m_modelo->fieldIndex(campo);
    if (c < 0)
        return;
    m_modelo->setHeaderData(c, Qt::Horizontal, titulo);
    m_grilla->setColumnHidden(c, false);
    m_grilla->setColumnWidth(c, ancho);
    if (m_grilla->currentIndex().isValid() && m_grilla->isColumnHidden(m_grilla->currentIndex().column()))
        irAFilaModelo(filaModelo());
}

void TFrmTablaSimpleABM::mostrarColumnaSiNo(const QString& campo, const QString& titulo, int ancho)
{
    mostrarColumna(campo, titulo, ancho);
    const int c = m_modelo->fieldIndex(campo);
    if (c >= 0)
        m_grilla->setItemDelegateForColumn(c, new DelegadoSiNo(m_grilla));
}

void TFrmTablaSimpleABM::mostrarColumnaTexto(const QString& campo, const QString& titulo, int ancho,
    std::function<QString(const QVariant&)> texto)
{
    mostrarColumna(campo, titulo, ancho);
    const int c = m_modelo->fieldIndex(campo);
    if (c >= 0)
        m_grilla->setItemDelegateForColumn(c, new DelegadoTexto(std::move(texto), m_grilla));
}

void TFrmTablaSimpleABM::setSeleccionMultiple(bool multiple)
{
    m_grilla->setSelectionMode(
        multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TFrmTablaSimpleABM::seleccionarTodos(bool todos)
{
    if (todos)
        m_grilla->selectAll();
    else
        m_grilla->clearSelection();
    m_grilla->setFocus();
}

QList<qint64> TFrmTablaSimpleABM::idsSeleccionados() const
{
    // selectedRows() leaves out rows whose hidden columns are not selected; every selected cell
    // counts its row.
    QList<int> filasVista;
    for (const QModelIndex& i : m_grilla->selectionModel()->selectedIndexes())
        if (!filasVista.contains(i.row()))
            filasVista += i.row();
    std::sort(filasVista.begin(), filasVista.end());
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(m_grilla->model());
    QList<qint64> ids;
    for (int f : filasVista) {
        const int filaModelo = proxy ? proxy->mapToSource(proxy->index(f, 0)).row() : f;
        ids += m_modelo->record(filaModelo).value(m_campoId).toLongLong();
    }
    return ids;
}

int TFrmTablaSimpleABM::filaModelo() const
{
    const QModelIndex i = m_grilla->currentIndex();
    if (!i.isValid())
        return -1;
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(m_grilla->model()))
        return proxy->mapToSource(i).row();
    return i.row();
}

int TFrmTablaSimpleABM::filas() const
{
    return m_modelo->rowCount();
}

void TFrmTablaSimpleABM::irAFilaModelo(int fila)
{
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    // The current cell goes to the first shown column: from a hidden one the arrow keys do not move.
    int columna = 0;
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        if (!m_grilla->isColumnHidden(c)) {
            columna = c;
            break;
        }
    QModelIndex i = m_modelo->index(fila, columna);
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(m_grilla->model()))
        i = proxy->mapFromSource(i);
    m_grilla->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_mapeo->setCurrentIndex(fila);
}

bool TFrmTablaSimpleABM::ubicar(qint64 id)
{
    for (int f = 0; f < m_modelo->rowCount(); ++f)
        if (m_modelo->record(f).value(m_campoId).toLongLong() == id) {
            irAFilaModelo(f);
            return true;
        }
    return false;
}

qint64 TFrmTablaSimpleABM::idActual() const
{
    const int f = filaModelo();
    return f < 0 ? 0 : m_modelo->record(f).value(m_campoId).toLongLong();
}

QVariant TFrmTablaSimpleABM::valorCampo(const QString& campo) const
{
    if (m_editando)
        m_mapeo->submit();
    const int fila = m_nueva ? m_mapeo->currentIndex() : filaModelo();
    return m_modelo->data(m_modelo->index(fila, m_modelo->fieldIndex(campo)), Qt::EditRole);
}

void TFrmTablaSimpleABM::setValorCampo(const QString& campo, const QVariant& valor)
{
    m_mapeo->submit();
    const int fila = m_nueva ? m_mapeo->currentIndex() : filaModelo();
    m_modelo->setData(m_modelo->index(fila, m_modelo->fieldIndex(campo)), valor, Qt::EditRole);
    m_mapeo->revert();
}

void TFrmTablaSimpleABM::actualizarBotones()
{
    const bool hayFilas = m_modelo->rowCount() > 0;
    m_edita->setEnabled(hayFilas && !m_editando);
    m_elimina->setEnabled(hayFilas && !m_editando);
    m_aceptar->setEnabled(hayFilas || m_modoABM);
}

void TFrmTablaSimpleABM::habilitarEdicion(bool habilitar)
{
    m_editando = habilitar;
    m_panel->setEnabled(habilitar);
    for (QWidget* e : m_editores)
        e->setEnabled(habilitar);
    m_grabar->setEnabled(habilitar);
    m_nuevo->setEnabled(!habilitar);
    actualizarBotones();
    alHabilitarEdicion(habilitar);
}

void TFrmTablaSimpleABM::nuevo()
{
    if (m_editando)
        return;
    const int fila = m_modelo->rowCount();
    if (!m_modelo->insertRow(fila))
        return;
    m_nueva = true;
    alAgregarFila(fila);
    m_mapeo->setCurrentIndex(fila);
    habilitarEdicion(true);
    if (QWidget* foco = focoNuevo() ? focoNuevo() : m_primero)
        foco->setFocus();
}

void TFrmTablaSimpleABM::edita()
{
    if (filaModelo() < 0 || m_editando)
        return;
    habilitarEdicion(true);
    m_datos->editar();
    if (QWidget* foco = focoEdita() ? focoEdita() : m_primero)
        foco->setFocus();
}

bool TFrmTablaSimpleABM::grabar()
{
    return grabarFila(true);
}

bool TFrmTablaSimpleABM::grabarFila(bool verificar)
{
    m_mapeo->submit();
    const int fila = m_nueva ? m_mapeo->currentIndex() : filaModelo();
    if (!m_nueva && !m_modelo->isDirty()) {
        habilitarEdicion(false);
        return true;
    }
    if (verificar && !puedeGrabar(m_nueva)) {
        if (m_nueva && descartarNuevaRechazada()) {
            m_datos->cancelar();
            m_nueva = false;
            habilitarEdicion(false);
            irAFilaModelo(0);
        }
        return false;
    }
    prepararGrabacion(fila);
    const qint64 id = m_nueva ? 0 : m_modelo->record(fila).value(m_campoId).toLongLong();
    if (!m_modelo->submitAll()) {
        CapturaException(m_modelo->lastError());
        return false;
    }
    const qint64 nuevoId = !m_nueva ? id : m_idUltimaAlta ? m_idUltimaAlta() : 0;
    m_nueva = false;
    m_modelo->select();
    habilitarEdicion(false);
    ABMAfterPost(m_abm);
    m_grabar->setEnabled(false);
    if (!ubicar(nuevoId))
        irAFilaModelo(0);
    actualizarBotones();
    return true;
}

void TFrmTablaSimpleABM::elimina()
{
    const int fila = filaModelo();
    if (fila < 0 || !ConfirmaSiNo(preguntaEliminar()))
        return;
    if (m_borradoFisico)
        m_modelo->removeRow(fila);
    else
        m_modelo->setData(m_modelo->index(fila, m_modelo->fieldIndex(QStringLiteral("Estado"))), 22);
    if (!m_modelo->submitAll()) {
        CapturaException(m_modelo->lastError());
        m_modelo->revertAll();
        return;
    }
    m_modelo->select();
    irAFilaModelo(std::min(fila, m_modelo->rowCount() - 1));
    actualizarBotones();
}

void TFrmTablaSimpleABM::aceptar()
{
    if (!m_aceptar->isEnabled())
        return;
    // Only a row being edited is written: the hidden panel of a picker, or a browsed row, would
    // otherwise write its editors' renderings (0 for an empty number) back into the rows.
    if (m_editando)
        m_mapeo->submit();
    if (m_editando && (m_nueva || m_modelo->isDirty())) {
        if (!puedeAceptar(m_nueva)) {
            if (m_primero)
                m_primero->setFocus();
            return;
        }
        if (!grabarFila(false))
            return;
    }
    accept();
}

void TFrmTablaSimpleABM::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F2:
        aceptar();
        return;
    case Qt::Key_Escape:
        m_modelo->revertAll();
        reject();
        return;
    case Qt::Key_Insert:
        if (m_modoABM && m_nuevo->isEnabled())
            nuevo();
        return;
    case Qt::Key_F4:
        if (m_modoABM && m_edita->isEnabled())
            edita();
        return;
    case Qt::Key_Delete:
        if (m_modoABM && m_elimina->isEnabled())
            elimina();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}
