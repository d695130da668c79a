#include "TablaSimpleABM.h"

#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

TFrmTablaSimpleABM::TFrmTablaSimpleABM(
    QSqlTableModel* modelo, const QString& campoId, bool modoABM, TIdUltimaAlta idUltimaAlta)
    : QDialog(nullptr)
    , m_modelo(modelo)
    , m_campoId(campoId)
    , m_modoABM(modoABM)
    , m_idUltimaAlta(std::move(idUltimaAlta))
    , m_grilla(new QTableView(this))
    , m_panel(new QWidget(this))
    , m_campos(new QFormLayout(m_panel))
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

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(m_grilla, 1);
    principal->addWidget(m_panel);
    auto* edicion = new QHBoxLayout;
    for (QPushButton* b : { m_nuevo, m_edita, m_grabar, m_elimina })
        edicion->addWidget(b);
    edicion->addStretch(1);
    principal->addLayout(edicion);
    auto* cierre = new QHBoxLayout;
    cierre->addStretch(1);
    cierre->addWidget(m_aceptar);
    cierre->addWidget(m_cancelar);
    principal->addLayout(cierre);
    for (QPushButton* b : { m_nuevo, m_edita, m_grabar, m_elimina, m_cancelar })
        b->setAutoDefault(false);
    m_aceptar->setDefault(true);

    for (QWidget* w :
        { static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_nuevo), static_cast<QWidget*>(m_edita),
            static_cast<QWidget*>(m_grabar), static_cast<QWidget*>(m_elimina) })
        w->setVisible(modoABM);
    habilitarEdicion(false);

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
        alCambiarFila(fila);
    });
    if (m_modelo->rowCount() > 0)
        irAFilaModelo(0);
    resize(460, 420);
}

TFrmTablaSimpleABM::~TFrmTablaSimpleABM()
{
    LiberarGrilla(m_grilla);
}

QLineEdit* TFrmTablaSimpleABM::agregarCampo(const QString& etiqueta, const QString& campo, int largo)
{
    auto* e = new QLineEdit(m_panel);
    e->setMaxLength(largo);
    e->setObjectName(QStringLiteral("Edt") + campo);
    m_campos->addRow(etiqueta, e);
    m_mapeo->addMapping(e, m_modelo->fieldIndex(campo));
    m_mapeo->setCurrentIndex(filaModelo());
    if (!m_primero)
        m_primero = e;
    e->setEnabled(false);
    connect(e, &QLineEdit::textEdited, this, [this] { ABMDataChange(m_abm); });
    return e;
}

void TFrmTablaSimpleABM::mostrarColumna(const QString& campo, const QString& titulo, int ancho)
{
    const int c = m_modelo->fieldIndex(campo);
    if (c < 0)
        return;
    m_modelo->setHeaderData(c, Qt::Horizontal, titulo);
    m_grilla->setColumnHidden(c, false);
    m_grilla->setColumnWidth(c, ancho);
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

void TFrmTablaSimpleABM::irAFilaModelo(int fila)
{
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    QModelIndex i = m_modelo->index(fila, 0);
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

void TFrmTablaSimpleABM::habilitarEdicion(bool habilitar)
{
    for (QLineEdit* e : m_panel->findChildren<QLineEdit*>())
        e->setEnabled(habilitar);
    m_grabar->setEnabled(habilitar);
}

void TFrmTablaSimpleABM::nuevo()
{
    const int fila = m_modelo->rowCount();
    if (!m_modelo->insertRow(fila))
        return;
    m_nueva = true;
    m_mapeo->setCurrentIndex(fila);
    habilitarEdicion(true);
    if (m_primero)
        m_primero->setFocus();
}

void TFrmTablaSimpleABM::edita()
{
    if (filaModelo() < 0)
        return;
    habilitarEdicion(true);
    m_datos->editar();
    if (m_primero)
        m_primero->setFocus();
}

bool TFrmTablaSimpleABM::grabar()
{
    return grabarFila(true);
}

bool TFrmTablaSimpleABM::grabarFila(bool verificar)
{
    m_mapeo->submit();
    const int fila = m_nueva ? m_mapeo->currentIndex() : filaModelo();
    if (!m_nueva && !m_modelo->isDirty())
        return true;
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
    return true;
}

void TFrmTablaSimpleABM::elimina()
{
    const int fila = filaModelo();
    if (fila < 0 || !ConfirmaSiNo(preguntaEliminar()))
        return;
    m_modelo->setData(m_modelo->index(fila, m_modelo->fieldIndex(QStringLiteral("Estado"))), 22);
    if (!m_modelo->submitAll()) {
        CapturaException(m_modelo->lastError());
        m_modelo->revertAll();
        return;
    }
    m_modelo->select();
    irAFilaModelo(std::min(fila, m_modelo->rowCount() - 1));
}

void TFrmTablaSimpleABM::aceptar()
{
    m_mapeo->submit();
    if (m_nueva || m_modelo->isDirty()) {
        if (m_nueva && !puedeGrabar(true)) {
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
        if (m_modoABM)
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
