/*
 * Runs two dialogs over groups of variants, where each group has one to three levels of values.
 * The first maintains groups and values: choosing a group or a level tab ends in cargarNivel(),
 * and a panel below the grid adds or edits one value at a time. The second combines base articles
 * with ticked values: elegirGrupo() builds the checkboxes, previsualizar() turns the ticks into
 * preview rows, and crearArticulos() creates articles from those rows. In both, in-memory lists
 * read from the data functions back what is on screen and must be renewed together with it.
 */
#include "ArticulosVariantesABM.h"

#include "DtMod.h"
#include "DtModArticulos.h"
#include "IntDlg.h"
#include "Linea.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The view does not take ownership of the model, so the caller must give the model a parent of its
// own; here that is the dialog. Editing is off by default, and the preview grid sets its own
// triggers afterwards.
QTableView* nuevaGrilla(QWidget* padre, QStandardItemModel* m)
{
    auto* g = new QTableView(padre);
    g->setModel(m);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Without the data module the dialog simply keeps its default look.
void aplicarSkin(QWidget* w)
{
    if (DtMod)
        AjustarFormASkin(w, DtMod->EntidadTexto(QStringLiteral("Skin")));
}

} // namespace

// ---- Groups and their values ------------------------------------------------------------------

TFrmArticulosVariantesABM::TFrmArticulosVariantesABM(QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("FrmArticulosVariantesABM"));
    setWindowTitle(QStringLiteral("Articulos - Variantes"));
    auto* raiz = new QVBoxLayout(this);
    auto* cab = new QHBoxLayout;
    m_grupos = new QComboBox(this);
    auto* nuevo = new QToolButton(this);
    nuevo->setText(QStringLiteral("+"));
    nuevo->setToolTip(QStringLiteral("Nuevo Grupo de Variantes"));
    auto* borrar = new QToolButton(this);
    borrar->setText(QStringLiteral("-"));
    borrar->setToolTip(QStringLiteral("Eliminar el grupo de Variantes"));
    cab->addWidget(new QLabel(QStringLiteral("Grupo de Variantes :"), this));
    cab->addWidget(m_grupos, 1);
    cab->addWidget(nuevo);
    cab->addWidget(borrar);
    raiz->addLayout(cab);
    m_tabs = new QTabBar(this);
    for (int n = 1; n <= 3; ++n)
        m_tabs->addTab(QStringLiteral("Nivel %1").arg(n));
    raiz->addWidget(m_tabs);
    m_modelo = new QStandardItemModel(this);
    m_grilla = nuevaGrilla(this, m_modelo);
    raiz->addWidget(m_grilla, 1);
    auto* botones = new QHBoxLayout;
    auto* agregar = new QPushButton(QStringLiteral("Agregar Item"), this);
    m_editar = new QPushButton(QStringLiteral("Editar"), this);
    m_eliminar = new QPushButton(QStringLiteral("&Elimina"), this);
    botones->addWidget(agregar);
    botones->addWidget(m_editar);
    botones->addWidget(m_eliminar);
    botones->addStretch();
    raiz->addLayout(botones);
    m_panel = new QGroupBox(this);
    auto* fp = new QGridLayout(m_panel);
    m_codigo = new QLineEdit(m_panel);
    m_codigo->setMaxLength(20);
    m_codigo->setMaximumWidth(140);
    // setText() puts the cursor at the end, so its position is saved and restored: typing b
    // between A and C gives "ABC" with the cursor still after the B. setText() does not emit
    // textEdited, so this does not call itself, and codes loaded by editar() are shown as stored.
    connect(m_codigo, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = m_codigo->cursorPosition();
        m_codigo->setText(t.toUpper());
        m_codigo->setCursorPosition(pos);
    });
    m_descripcion = new QLineEdit(m_panel);
    m_descripcion->setMaxLength(60);
    m_observacion = new QLineEdit(m_panel);
    auto* ok = new QPushButton(QStringLiteral("Confirmar"), m_panel);
    auto* cancela = new QPushButton(QStringLiteral("Cancelar"), m_panel);
    fp->addWidget(new QLabel(QStringLiteral("Codigo - Descripción :"), m_panel), 0, 0);
    auto* cd = new QHBoxLayout;
    cd->addWidget(m_codigo);
    cd->addWidget(m_descripcion, 1);
    fp->addLayout(cd, 0, 1);
    fp->addWidget(new QLabel(QStringLiteral("Observación :"), m_panel), 1, 0);
    fp->addWidget(m_observacion, 1, 1);
    auto* bp = new QHBoxLayout;
    bp->addStretch();
    bp->addWidget(ok);
    bp->addWidget(cancela);
    fp->addLayout(bp, 2, 1);
    raiz->addWidget(m_panel);
    auto* pie = new QHBoxLayout;
    auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
    pie->addStretch();
    pie->addWidget(salir);
    raiz->addLayout(pie);
    // Dialog buttons are auto-default unless told otherwise, and Enter in a text field could then
    // press one of them.
    for (QPushButton* b : { agregar, m_editar, m_eliminar, ok, cancela, salir })
        b->setAutoDefault(false);

    connect(nuevo, &QToolButton::clicked, this, &TFrmArticulosVariantesABM::agregarGrupo);
    connect(borrar, &QToolButton::clicked, this, &TFrmArticulosVariantesABM::eliminarGrupo);
    connect(agregar, &QPushButton::clicked, this, &TFrmArticulosVariantesABM::agregarItem);
    connect(m_editar, &QPushButton::clicked, this, &TFrmArticulosVariantesABM::editar);
    connect(m_eliminar, &QPushButton::clicked, this, &TFrmArticulosVariantesABM::eliminarItem);
    connect(ok, &QPushButton::clicked, this, &TFrmArticulosVariantesABM::confirmar);
    connect(cancela, &QPushButton::clicked, this, &TFrmArticulosVariantesABM::cancelar);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    // Tabs count from 0, levels from 1.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { mostrarTab(i + 1); });
    // Each change of group goes back to level 1. The tab signal is blocked so that the values load
    // once, at the end, which is why m_curTab is set by hand. Niveles is held to 1..3: a group
    // with 2 shows tabs 0 and 1 and hides 2, and one with 5 shows all three. With no group found
    // niveles stays 0 and only the first tab remains.
    connect(m_grupos, &QComboBox::currentIndexChanged, this, [this] {
        const QSignalBlocker b(m_tabs);
        m_tabs->setCurrentIndex(0);
        m_curTab = 1;
        int niveles = 0;
        for (const TRGrupoVariantes& g : m_listaGrupos)
            if (g.IdArtVarCab == idGrupo())
                niveles = std::clamp(g.Niveles, 1, 3);
        for (int n = 0; n < 3; ++n)
            m_tabs->setTabVisible(n, n < niveles || (n == 0 && niveles == 0));
        cargarNivel();
    });
    aplicarSkin(this);
    resize(560, 480);
    // Must come last: it fires the group handler connected above, which uses the tabs, the grid,
    // the panel and the buttons.
    cargarGrupos(0);
}

// With nothing selected currentData() is invalid and converts to 0, which the other methods take
// as "no group".
int TFrmArticulosVariantesABM::idGrupo() const
{
    return m_grupos->currentData().toInt();
}

// Takes a combo position, not a group id; a negative one means the last entry. With 3 groups, -1
// selects position 2, and a position past the end is cut to the last.
void TFrmArticulosVariantesABM::cargarGrupos(int seleccionar)
{
    // Renewed before the selection changes, because the group handler looks up the number of
    // levels in this list.
    m_listaGrupos = GruposVariantes();
    {
        const QSignalBlocker b(m_grupos);
        m_grupos->clear();
        for (const TRGrupoVariantes& g : m_listaGrupos)
            m_grupos->addItem(g.Descripcion, g.IdArtVarCab);
        // Filling the combo selects its first entry by itself. Going back to -1 while signals are
        // blocked makes the selection below a real change, so the handler fires once even for
        // position 0.
        m_grupos->setCurrentIndex(-1);
    }
    m_grupos->setCurrentIndex(
        seleccionar < 0 ? m_grupos->count() - 1 : std::min(seleccionar, m_grupos->count() - 1));
    // With no groups the index stays at -1 and no signal comes, so the grid is emptied by a direct
    // call.
    if (m_grupos->count() == 0)
        cargarNivel();
}

// Takes a level from 1 to 3. When called from the tab signal the tab already matches; otherwise it
// is moved with signals blocked, so that the values are not loaded twice.
void TFrmArticulosVariantesABM::mostrarTab(int nivel)
{
    m_curTab = nivel;
    if (m_tabs->currentIndex() != nivel - 1) {
        const QSignalBlocker b(m_tabs);
        m_tabs->setCurrentIndex(nivel - 1);
    }
    cargarNivel();
}

void TFrmArticulosVariantesABM::cargarNivel()
{
    // Row i of the grid is m_valores[i]; editar() and eliminarItem() depend on this, so list and
    // model are always refilled together in the same order.
    m_valores = idGrupo() != 0 ? ValoresVariantes(idGrupo(), m_curTab) : QList<TRValorVariante> {};
    // clear() also drops the headers and columns, so labels and width have to be set again after
    // it.
    m_modelo->clear();
    m_modelo->setHorizontalHeaderLabels({ QStringLiteral("Codigo"), QStringLiteral("Descripcion") });
    for (const TRValorVariante& v : m_valores)
        m_modelo->appendRow({ new QStandardItem(v.CodVariante), new QStandardItem(v.Descripcion) });
    m_grilla->setColumnWidth(0, 120);
    if (!m_valores.isEmpty())
        m_grilla->selectRow(0);
    // The panel follows m_editando, so a level change during an edit does not hide it.
    m_panel->setVisible(m_editando);
    m_editar->setEnabled(!m_valores.isEmpty());
    m_eliminar->setEnabled(!m_valores.isEmpty());
}

void TFrmArticulosVariantesABM::agregarGrupo()
{
    QString nombre;
    if (AbrirLinea(QStringLiteral("Nuevo Grupo de Variantes"), nombre, true) != mrOk)
        return;
    // 2 is the value offered in the dialog. Cancelling either question, or a 0 from the insert,
    // leaves the list as it was.
    int niveles = 2;
    if (AbrirIntDlg(QStringLiteral("Niveles del Grupo"), niveles) != mrOk)
        return;
    if (InsertaGrupoVariantes(nombre, niveles) == 0)
        return;
    cargarGrupos(-1);
}

void TFrmArticulosVariantesABM::eliminarGrupo()
{
    if (idGrupo() == 0)
        return;
    if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar el grupo de Variantes \"") + m_grupos->currentText()
            + QStringLiteral("\" ?")))
        return;
    if (EliminaGrupoVariantes(idGrupo()))
        cargarGrupos(0);
}

void TFrmArticulosVariantesABM::agregarItem()
{
    if (idGrupo() == 0)
        return;
    // Group and level are fixed in the record at this moment, and confirmar() saves them from
    // here, not from the tab shown later. An IdArtVarDet of 0 is what marks the value as new.
    m_edicion = TRValorVariante {};
    m_edicion.IdArtVarCab = idGrupo();
    m_edicion.Nivel = m_curTab;
    m_editando = true;
    m_codigo->clear();
    m_descripcion->clear();
    m_observacion->clear();
    m_panel->show();
    m_codigo->setFocus();
}

void TFrmArticulosVariantesABM::editar()
{
    // With no current row row() is -1, which the range check turns away before the list is read.
    const int fila = m_grilla->currentIndex().row();
    if (fila < 0 || fila >= m_valores.size())
        return;
    m_edicion = m_valores.at(fila);
    m_editando = true;
    m_codigo->setText(m_edicion.CodVariante);
    m_descripcion->setText(m_edicion.Descripcion);
    m_observacion->setText(m_edicion.Observacion);
    m_panel->show();
    m_codigo->setFocus();
}

void TFrmArticulosVariantesABM::confirmar()
{
    if (!m_editando)
        return;
    // Works on a copy, so m_edicion keeps the stored texts to compare with, also on another try
    // after a failed save. A new value is saved even with empty texts; an unchanged existing one
    // closes the panel without a write.
    TRValorVariante v = m_edicion;
    v.CodVariante = m_codigo->text();
    v.Descripcion = m_descripcion->text();
    v.Observacion = m_observacion->text();
    const bool cambios = v.IdArtVarDet == 0 || v.CodVariante != m_edicion.CodVariante
        || v.Descripcion != m_edicion.Descripcion || v.Observacion != m_edicion.Observacion;
    if (cambios && !GuardaValorVariante(v))
        return;
    // Has to be cleared before cargarNivel(), which shows or hides the panel by this flag.
    m_editando = false;
    cargarNivel();
}

// The record left in m_edicion does no harm, since confirmar() returns at once while m_editando is
// false.
void TFrmArticulosVariantesABM::cancelar()
{
    m_editando = false;
    m_panel->hide();
}

void TFrmArticulosVariantesABM::eliminarItem()
{
    const int fila = m_grilla->currentIndex().row();
    if (fila < 0 || fila >= m_valores.size())
        return;
    // A copy, because the reload below replaces m_valores. The list is read again only if the
    // delete succeeded.
    const TRValorVariante v = m_valores.at(fila);
    if (!ConfirmaSiNo(
            QStringLiteral("Seguro de eliminar el Variente \"") + v.CodVariante + QStringLiteral("\" ?")))
        return;
    if (EliminaValorVariante(v.IdArtVarDet))
        cargarNivel();
}

void AbrirArticulosVariantesABM()
{
    GuardaEnterComoTab enterComoTab(true);
    TFrmArticulosVariantesABM form;
    form.exec();
}

// ---- Articles from variants -------------------------------------------------------------------

TFrmArticulosABMConVariantes::TFrmArticulosABMConVariantes(const QList<qint64>& idsBase, QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("FrmArticulosABMConVariantes"));
    setWindowTitle(QStringLiteral("Articulos - Variantes"));
    // unique() removes only neighbouring duplicates, so the ids are sorted first: 7, 3, 7 becomes
    // 3, 7. An id that LeerArticulo() can't read is left out of the bases without a message.
    QList<qint64> ids = idsBase;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (qint64 id : ids) {
        TRArticulo a;
        if (LeerArticulo(LeerArtXId, id, a))
            m_bases << TBaseVariante { a.IdArticulo, a.Codigo, a.Descripcion };
    }
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* grpBases = new QGroupBox(QStringLiteral("Articulos a Base"), this);
    auto* lb = new QVBoxLayout(grpBases);
    auto* mdBases = new QStandardItemModel(this);
    mdBases->setHorizontalHeaderLabels({ QStringLiteral("Codigo"), QStringLiteral("Descripcion") });
    for (const TBaseVariante& b : m_bases)
        mdBases->appendRow({ new QStandardItem(b.Codigo), new QStandardItem(b.Descripcion) });
    lb->addWidget(nuevaGrilla(grpBases, mdBases));
    arriba->addWidget(grpBases, 2);
    auto* der = new QVBoxLayout;
    auto* cab = new QHBoxLayout;
    m_grupos = new QComboBox(this);
    cab->addWidget(new QLabel(QStringLiteral("Grupo de Variantes :"), this));
    cab->addWidget(m_grupos, 1);
    der->addLayout(cab);
    auto* divisor = new QSplitter(Qt::Horizontal, this);
    for (int n = 0; n < 3; ++n) {
        m_cajas[n] = new QGroupBox(QStringLiteral("Variantes Nivel %1").arg(n + 1), divisor);
        auto* lc = new QVBoxLayout(m_cajas[n]);
        auto* scroll = new QScrollArea(m_cajas[n]);
        scroll->setWidgetResizable(true);
        auto* contenido = new QWidget(scroll);
        m_listas[n] = new QVBoxLayout(contenido);
        // This stretch stays the last item of the layout and keeps the checkboxes at the top;
        // elegirGrupo() inserts before it.
        m_listas[n]->addStretch();
        scroll->setWidget(contenido);
        lc->addWidget(scroll);
        divisor->addWidget(m_cajas[n]);
    }
    der->addWidget(divisor, 1);
    arriba->addLayout(der, 3);
    raiz->addLayout(arriba, 1);
    auto* prev = new QPushButton(QStringLiteral("Previsualizar"), this);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(prev);
    raiz->addLayout(fila);
    m_grpPrevia = new QGroupBox(QStringLiteral("Articulos a Generar : 0"), this);
    auto* lp = new QVBoxLayout(m_grpPrevia);
    m_previa = new QStandardItemModel(this);
    m_previa->setHorizontalHeaderLabels({ QStringLiteral("Base"), QStringLiteral("Codigo"),
        QStringLiteral("Descripcion"), QStringLiteral("Crear") });
    auto* grPrevia = nuevaGrilla(m_grpPrevia, m_previa);
    // The items themselves are set as not editable in previsualizar(), so no text editor opens
    // here and the user can change only the tick.
    grPrevia->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Hidden but needed: it carries the base article's id, which filas() reads back from the text.
    grPrevia->setColumnHidden(0, true);
    grPrevia->setColumnWidth(1, 170);
    grPrevia->setColumnWidth(2, 420);
    lp->addWidget(grPrevia);
    raiz->addWidget(m_grpPrevia, 1);
    auto* pie = new QHBoxLayout;
    m_crear = new QPushButton(QStringLiteral("Crear Articulos"), this);
    auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
    m_crear->setEnabled(false);
    pie->addStretch();
    pie->addWidget(m_crear);
    pie->addWidget(salir);
    raiz->addLayout(pie);
    for (QPushButton* b : { prev, m_crear, salir })
        b->setAutoDefault(false);
    connect(prev, &QPushButton::clicked, this, &TFrmArticulosABMConVariantes::previsualizar);
    connect(m_crear, &QPushButton::clicked, this, &TFrmArticulosABMConVariantes::crearArticulos);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);

    // The combo is filled before its signal is connected, so selecting the first entry by itself
    // does not call the slot, and the direct call afterwards loads the values once. With no groups
    // that call gets -1 and all three level boxes are hidden.
    m_listaGrupos = GruposVariantes();
    for (const TRGrupoVariantes& g : m_listaGrupos)
        m_grupos->addItem(g.Descripcion, g.IdArtVarCab);
    // The preselected first group's values are there at once, without picking it again.
    connect(m_grupos, &QComboBox::currentIndexChanged, this, &TFrmArticulosABMConVariantes::elegirGrupo);
    elegirGrupo(m_grupos->currentIndex());
    aplicarSkin(this);
    resize(900, 620);
}

void TFrmArticulosABMConVariantes::elegirGrupo(int indice)
{
    // The preview belongs to the former group's values, so it is emptied and creating is disabled
    // until a new preview has rows.
    m_previa->removeRows(0, m_previa->rowCount());
    m_grpPrevia->setTitle(QStringLiteral("Articulos a Generar : 0"));
    m_crear->setEnabled(false);
    const int id = indice >= 0 ? m_grupos->itemData(indice).toInt() : 0;
    int niveles = 0;
    for (const TRGrupoVariantes& g : m_listaGrupos)
        if (g.IdArtVarCab == id)
            niveles = std::clamp(g.Niveles, 1, 3);
    for (int n = 0; n < 3; ++n) {
        m_cajas[n]->setVisible(n < niveles);
        // The lists hold plain pointers, so they are cleared together with the deletion; a deleted
        // checkbox leaves its layout by itself.
        qDeleteAll(m_casillas[n]);
        m_casillas[n].clear();
    }
    // Read without a level, so all the values come in one list and are shared out by v.Nivel
    // below. previsualizar() searches this same list, so it must match the checkboxes.
    m_valores = ValoresVariantes(id);
    for (const TRValorVariante& v : m_valores) {
        // Guards the arrays of three: n is v.Nivel - 1 and must be 0, 1 or 2.
        if (v.Nivel < 1 || v.Nivel > 3)
            continue;
        const int n = v.Nivel - 1;
        auto* c = new QCheckBox(v.CodVariante.trimmed() + QStringLiteral(" - ") + v.Descripcion);
        c->setProperty("idValor", v.IdArtVarDet);
        // count() - 1 is the position of the stretch, so each checkbox goes after the earlier ones
        // and before it. The layout also gives the checkbox its parent.
        m_listas[n]->insertWidget(m_listas[n]->count() - 1, c);
        m_casillas[n] << c;
        // clicked, not toggled: the setChecked(false) in alClic() does not emit it, so clearing
        // the others causes no further calls.
        connect(c, &QCheckBox::clicked, this, [this, c, n] { alClic(c, n + 1); });
    }
}

QList<QCheckBox*> TFrmArticulosABMConVariantes::casillas(int nivel) const
{
    // Levels count from 1; one outside 1..3 gives an empty list.
    return nivel >= 1 && nivel <= 3 ? m_casillas[nivel - 1] : QList<QCheckBox*> {};
}

// nivel counts from 1 and the array from 0, so m_casillas[nivel] is the next deeper level. With
// values in levels 1 and 2 only, a click in level 1 finds m_casillas[1] filled and clears the rest
// of m_casillas[0], while level 2 finds m_casillas[2] empty and allows several. The test for 3
// comes first and keeps the index within the array.
void TFrmArticulosABMConVariantes::alClic(QCheckBox* casilla, int nivel)
{
    // A level takes a single value when a deeper level has values, several otherwise.
    if (nivel >= 3 || m_casillas[nivel].isEmpty())
        return;
    for (QCheckBox* otra : m_casillas[nivel - 1])
        if (otra != casilla)
            otra->setChecked(false);
}

void TFrmArticulosABMConVariantes::previsualizar()
{
    // One list per level, at index level - 1. Each ticked box is matched to its full record by the
    // idValor set in elegirGrupo(), and the records keep the order of the checkboxes.
    QList<TRValorVariante> marcados[3];
    for (int n = 0; n < 3; ++n)
        for (QCheckBox* c : m_casillas[n])
            if (c->isChecked())
                for (const TRValorVariante& v : m_valores)
                    if (v.IdArtVarDet == c->property("idValor").toInt())
                        marcados[n] << v;
    const QList<TFilaVariante> filas
        = GenerarFilasVariantes(m_bases, ListaSeleccionVariantes(marcados[0], marcados[1], marcados[2]));
    // The rows are built anew, so ticks the user had removed in an earlier preview come back set.
    m_previa->removeRows(0, m_previa->rowCount());
    for (const TFilaVariante& f : filas) {
        auto* base = new QStandardItem(QString::number(f.IdArtBase));
        auto* codigo = new QStandardItem(f.Codigo);
        auto* desc = new QStandardItem(f.Descripcion);
        auto* crear = new QStandardItem;
        for (QStandardItem* it : { base, codigo, desc })
            it->setEditable(false);
        crear->setCheckable(true);
        crear->setCheckState(Qt::Checked);
        crear->setEditable(false);
        m_previa->appendRow({ base, codigo, desc, crear });
    }
    // Counts the preview rows, whatever their ticks.
    m_grpPrevia->setTitle(QStringLiteral("Articulos a Generar : ") + QString::number(filas.size()));
    m_crear->setEnabled(!filas.isEmpty());
}

// Reads the preview model back, so it reflects the user's ticks. Unticked rows are included too,
// with their flag false, and the creating function gets them as such.
QList<TFilaVariante> TFrmArticulosABMConVariantes::filas() const
{
    QList<TFilaVariante> r;
    for (int i = 0; i < m_previa->rowCount(); ++i)
        r << TFilaVariante { m_previa->item(i, 0)->text().toInt(), m_previa->item(i, 1)->text(),
            m_previa->item(i, 2)->text(), m_previa->item(i, 3)->checkState() == Qt::Checked };
    return r;
}

void TFrmArticulosABMConVariantes::setCrear(int fila, bool crear)
{
    // A row outside the preview is ignored, since item() would give null there.
    if (fila >= 0 && fila < m_previa->rowCount())
        m_previa->item(fila, 3)->setCheckState(crear ? Qt::Checked : Qt::Unchecked);
}

void TFrmArticulosABMConVariantes::crearArticulos()
{
    const QList<TFilaVariante> lista = filas();
    // The null text for the cancel button means the dialog has none, so the run can't be stopped
    // from here. The range is the number of rows, including the unticked.
    QProgressDialog progreso(QStringLiteral("Creando Articulos..."), QString(), 0, int(lista.size()), this);
    // processEvents() lets input through during the run; window modality keeps it from reaching
    // this dialog, such as a second press of the create button. A minimum duration of 0 shows the
    // progress without the usual delay.
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(0);
    const int creados = CrearArticulosVariantes(lista, [&progreso](int hechas, int) {
        progreso.setValue(hechas);
        QCoreApplication::processEvents();
    });
    progreso.close();
    MsjInfo(QStringLiteral("Articulos Creados : ") + QString::number(creados));
}

void AbrirArticulosABMConVariantes(const QList<qint64>& idsBase)
{
    // Without base articles there is nothing to combine, so no dialog is shown.
    if (idsBase.isEmpty())
        return;
    GuardaEnterComoTab enterComoTab(true);
    TFrmArticulosABMConVariantes form(idsBase);
    form.exec();
}
