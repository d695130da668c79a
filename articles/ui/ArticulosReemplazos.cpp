/*
 * Runs one dialog in two roles: an editor that links replacement articles to master articles, and
 * a picker that returns one replacement of a given article. A search fills the masters grid, the
 * current master row drives the replacements grid, and the current replacement row drives the
 * buttons, so a change at one level refreshes those below it. Adding or deleting a link runs the
 * same chain again from the search. The picker keeps the search box and the masters grid hidden
 * but still works through them. The two opening functions at the end refuse to start while another
 * instance of the form exists.
 */
#include "ArticulosReemplazos.h"

#include "ArticulosABM.h"
#include "ArticulosMuestra.h"
#include "ColumnasVisibles.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "ReemplazosArticulos.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by QPointer itself when the form is destroyed, so no path has
// to reset it. Editor and picker share it, which is why either one blocks the other.
QPointer<TFrmArticulosReemplazos> g_abierto;

QTableView* nuevaGrilla(QWidget* padre, QSqlQueryModel* m)
{
    auto* g = new QTableView(padre);
    g->setModel(m);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

bool TFrmArticulosReemplazos::abierto()
{
    return !g_abierto.isNull();
}

// The role is fixed here for the life of the form. Every widget is created in both roles and only
// its visibility differs, so the other methods can use any of them without testing for null.
TFrmArticulosReemplazos::TFrmArticulosReemplazos(int idArtMaster, QWidget* padre)
    : QDialog(padre)
    , m_idArtMaster(idArtMaster)
{
    g_abierto = this;
    setObjectName(QStringLiteral("FrmArticulosReemplazos"));
    setWindowTitle(QStringLiteral("Reemplazos de Articulos"));
    const bool editor = idArtMaster == 0;
    auto* raiz = new QVBoxLayout(this);
    auto* busqueda = new QGroupBox(this);
    auto* fb = new QGridLayout(busqueda);
    m_codigo = new QLineEdit(busqueda);
    m_descripcion = new QLineEdit(busqueda);
    m_codigo->setMaxLength(40);
    m_descripcion->setMaxLength(60);
    fb->addWidget(new QLabel(QStringLiteral("Código :"), busqueda), 0, 0);
    fb->addWidget(m_codigo, 0, 1);
    fb->addWidget(new QLabel(QStringLiteral("Descripción :"), busqueda), 0, 2);
    fb->addWidget(m_descripcion, 0, 3);
    fb->setColumnStretch(3, 1);
    raiz->addWidget(busqueda);

    m_mdMaestros = new QSqlQueryModel(this);
    m_mdReemplazos = new QSqlQueryModel(this);
    auto* grpMaestros = new QGroupBox(QStringLiteral("Articulos Maestros"), this);
    auto* lm = new QVBoxLayout(grpMaestros);
    m_grMaestros = nuevaGrilla(grpMaestros, m_mdMaestros);
    lm->addWidget(m_grMaestros);
    raiz->addWidget(grpMaestros, 3);
    m_grpReemplazos = new QGroupBox(QStringLiteral("Reemplazos"), this);
    auto* lr = new QVBoxLayout(m_grpReemplazos);
    m_grReemplazos = nuevaGrilla(m_grpReemplazos, m_mdReemplazos);
    lr->addWidget(m_grReemplazos);
    auto* br = new QHBoxLayout;
    m_agregar = new QPushButton(QStringLiteral("Agregar reemplazo"), m_grpReemplazos);
    m_eliminar = new QPushButton(QStringLiteral("Eliminar"), m_grpReemplazos);
    br->addWidget(m_agregar);
    br->addWidget(m_eliminar);
    br->addStretch();
    lr->addLayout(br);
    raiz->addWidget(m_grpReemplazos, 2);

    auto* pie = new QHBoxLayout;
    m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_salir = new QPushButton(QStringLiteral("&Salir"), this);
    pie->addStretch();
    for (QPushButton* b : { m_aceptar, m_cancelar, m_salir }) {
        // With autoDefault off, Enter does not press a focused button and reaches keyPressEvent,
        // where it starts the search.
        b->setAutoDefault(false);
        pie->addWidget(b);
    }
    raiz->addLayout(pie);
    for (QPushButton* b : { m_agregar, m_eliminar })
        b->setAutoDefault(false);

    busqueda->setVisible(editor);
    grpMaestros->setVisible(editor);
    m_agregar->setVisible(editor);
    m_eliminar->setVisible(editor);
    m_salir->setVisible(editor);
    m_aceptar->setVisible(!editor);
    m_cancelar->setVisible(!editor);

    // Accepting needs a current replacement, so a caller that gets Accepted can read a nonzero id
    // from idReemplazoActual.
    connect(m_aceptar, &QPushButton::clicked, this, [this] {
        if (idReemplazoActual() != 0)
            accept();
    });
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salir, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_agregar, &QPushButton::clicked, this, [this] {
        TRArticulo a;
        if (AbrirArticulosMuestra(
                ArtOrdXDescripcion, 2, QString(), TSOBTiposArticulos {}, true, true, false, a)
                == mrOk
            && a.IdArticulo != 0)
            agregarReemplazo(a.IdArticulo);
    });
    connect(m_eliminar, &QPushButton::clicked, this, &TFrmArticulosReemplazos::eliminar);
    connect(m_grMaestros, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        const int id = m_mdMaestros->record(i.row()).value(QStringLiteral("Id_Articulo")).toInt();
        if (id != 0)
            AbrirArticulosABM(id);
    });
    // A double click means "choose" in the picker and "open the article's screen" in the editor.
    connect(m_grReemplazos, &QTableView::doubleClicked, this, [this] {
        if (m_idArtMaster != 0) {
            if (idReemplazoActual() != 0)
                accept();
        } else if (idReemplazoActual() != 0) {
            AbrirArticulosABM(idReemplazoActual());
        }
    });
    if (DtMod)
        AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
    resize(editor ? 860 : 640, editor ? 600 : 360);
    // Must stay last: the search fills both grids and enables or disables the buttons, so all of
    // them have to exist by now. Both boxes are still empty, so the first search runs with an
    // empty description.
    buscar(false);
}

TFrmArticulosReemplazos::~TFrmArticulosReemplazos() = default;

void TFrmArticulosReemplazos::mostrarColumnas(QTableView* g, QSqlQueryModel* m, bool maestros)
{
    if (maestros)
        MostrarColumnas(g, m,
            { { "Codigo", "Codigo", 100 }, { "Descripcion", "Descripcion", 300 }, { "Precio", "Precio", 100 },
                { "Stock", "Stock", 100 }, { "EstadoSTR", "Estado", 100 },
                { "CantRelaciones", "Reemplazos", 100 } });
    else
        MostrarColumnas(g, m,
            { { "Codigo", "Codigo", 100 }, { "Descripcion", "Descripcion", 300 }, { "Precio", "Precio", 100 },
                { "Stock", "Stock", 100 } });
}

// The box that is not used is emptied, so the form shows just the criterion in force. The choice
// is kept in m_porCodigo because refrescarMaestros repeats the search after an add or a delete.
void TFrmArticulosReemplazos::buscar(bool porCodigo)
{
    if (porCodigo)
        m_descripcion->clear();
    else
        m_codigo->clear();
    m_porCodigo = porCodigo;
    refrescarMaestros(0);
}

// Repeats the search and tries to return to row fila. The text is read from the box at this
// moment, so text typed since the last search counts too. If the search fails, the selection and
// the replacements list are not touched here.
void TFrmArticulosReemplazos::refrescarMaestros(int fila)
{
    const QString texto = m_porCodigo ? m_codigo->text() : m_descripcion->text();
    if (!BuscarArticulosMaestros(m_mdMaestros, m_idArtMaster, m_porCodigo, texto))
        return;
    mostrarColumnas(m_grMaestros, m_mdMaestros, true);
    // This runs after every search, and UniqueConnection keeps repeated calls from stacking up
    // handlers. It needs a member function as the slot; a lambda would not be recognised as a
    // duplicate.
    connect(m_grMaestros->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &TFrmArticulosReemplazos::alMoverMaestro, Qt::UniqueConnection);
    // The result can be shorter than before, so the row is capped: with fila 4 and 3 rows left,
    // row 2 is selected. With no rows nothing is selected.
    if (m_mdMaestros->rowCount() > 0)
        m_grMaestros->selectRow(std::min(fila, m_mdMaestros->rowCount() - 1));
    // Called directly because currentRowChanged does not fire when the current row stays the same
    // or the result is empty, and the replacements must be reloaded in those cases as well.
    alMoverMaestro();
}

// Loads the replacements of the current master. Without a current row the record is empty, its
// Id_Articulo reads as 0, and the list is requested for article 0.
void TFrmArticulosReemplazos::alMoverMaestro()
{
    const QModelIndex i = m_grMaestros->currentIndex();
    const QSqlRecord r = i.isValid() ? m_mdMaestros->record(i.row()) : QSqlRecord();
    ListarReemplazos(m_mdReemplazos, r.value(QStringLiteral("Id_Articulo")).toInt());
    mostrarColumnas(m_grReemplazos, m_mdReemplazos, false);
    connect(m_grReemplazos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &TFrmArticulosReemplazos::alMoverReemplazo, Qt::UniqueConnection);
    if (i.isValid())
        m_grpReemplazos->setTitle(QStringLiteral("Reemplazos de ( ")
            + r.value(QStringLiteral("Codigo")).toString() + QStringLiteral(" - ")
            + r.value(QStringLiteral("Descripcion")).toString() + QStringLiteral(" )"));
    if (m_mdReemplazos->rowCount() > 0)
        m_grReemplazos->selectRow(0);
    // Brings the buttons up to date even when selecting row 0 emitted no signal, as with an empty
    // list.
    alMoverReemplazo();
}

// Accept and delete depend on there being replacements, while adding needs just a current master,
// so the first replacement can be added to an empty list.
void TFrmArticulosReemplazos::alMoverReemplazo()
{
    const bool hay = m_mdReemplazos->rowCount() > 0;
    m_aceptar->setEnabled(hay);
    m_eliminar->setEnabled(hay);
    m_agregar->setEnabled(m_grMaestros->currentIndex().isValid());
}

int TFrmArticulosReemplazos::idReemplazoActual() const
{
    const QModelIndex i = m_grReemplazos->currentIndex();
    if (!i.isValid())
        return 0;
    // This is the id of the replacement article. The link between the two articles has its own id,
    // Id_ArtRelacion, which eliminar uses.
    return m_mdReemplazos->record(i.row()).value(QStringLiteral("Id_Articulo")).toInt();
}

void TFrmArticulosReemplazos::agregarReemplazo(int idReemplazo)
{
    const QModelIndex i = m_grMaestros->currentIndex();
    if (!i.isValid())
        return;
    // The row number is kept before refreshing because the new search replaces the rows the index
    // refers to.
    const int fila = i.row();
    if (!InsertaReemplazo(
            m_mdMaestros->record(fila).value(QStringLiteral("Id_Articulo")).toInt(), idReemplazo))
        return;
    // The master's count of replacements changes too.
    refrescarMaestros(fila);
}

// Removes the link between the two articles, identified by Id_ArtRelacion. The grids are refreshed
// only if the deletion succeeds, staying on the same master row.
void TFrmArticulosReemplazos::eliminar()
{
    const QModelIndex m = m_grMaestros->currentIndex();
    const QModelIndex r = m_grReemplazos->currentIndex();
    if (!m.isValid() || !r.isValid())
        return;
    const QSqlRecord rr = m_mdReemplazos->record(r.row());
    if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar la realacion entre ")
            + m_mdMaestros->record(m.row()).value(QStringLiteral("Codigo")).toString() + QStringLiteral(" y ")
            + rr.value(QStringLiteral("Codigo")).toString() + u'?'))
        return;
    if (EliminaReemplazo(rr.value(QStringLiteral("Id_ArtRelacion")).toLongLong()))
        refrescarMaestros(m.row());
}

void TFrmArticulosReemplazos::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focused box decides the kind of search. Enter is consumed even when neither box has
        // the focus, so it never reaches QDialog's own handling.
        if (m_codigo->hasFocus())
            buscar(true);
        else if (m_descripcion->hasFocus())
            buscar(false);
        return;
    case Qt::Key_F2:
        // The key does not pass through the Accept button, so its condition is repeated here. In
        // the editor F2 does nothing.
        if (m_idArtMaster != 0 && idReemplazoActual() != 0)
            accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void AbrirArticulosReemplazos()
{
    if (TFrmArticulosReemplazos::abierto()) {
        MsjError(QStringLiteral("Editor de Reemplazos, ya se encuentra abierto"));
        return;
    }
    GuardaEnterComoTab enterComoTab(false);
    auto* form = new TFrmArticulosReemplazos(0);
    // The loop below ends on the form's destroyed signal, so closing must delete the form; if it
    // were merely hidden, this function would not return.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // A local loop keeps the caller waiting while events for the other windows are still handled,
    // unlike exec on the dialog, which would make it modal.
    QEventLoop bucle;
    QObject::connect(form, &QObject::destroyed, &bucle, &QEventLoop::quit);
    form->show();
    bucle.exec();
}

// Art is cleared before any check, so it holds no earlier article when the result is mrNone or
// mrCancel. Id_Articulo must not be 0, since that value builds the editor, which offers no way to
// accept.
int AbrirArticulosReemplazosDeArticulo(int Id_Articulo, TRArticulo& Art)
{
    LimpiaRArticulo(Art);
    if (TFrmArticulosReemplazos::abierto()) {
        MsjError(QStringLiteral("Editor de Reemplazos, ya se encuentra abierto"));
        return mrNone;
    }
    GuardaEnterComoTab enterComoTab(false);
    TFrmArticulosReemplazos form(Id_Articulo);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    // The dialog is hidden but still alive after exec, so its current row can still be read.
    LeerArticulo(LeerArtXId, form.idReemplazoActual(), Art);
    return mrOk;
}
