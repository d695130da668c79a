/*
 * Lets the user pick document kinds and their states from two grids, with buttons that load a
 * group of kinds at a time. Choosing a group reopens the kinds query and places the grid on its
 * first row; that move reopens the states query for the current kind. Grid rows pass through a
 * sort/filter proxy, so the helpers translate them to query rows before a field is read. On OK the
 * entry function has the dialog rebuild both sets from the selected rows.
 */
#include "ComprobantesTiposEstados.h"

#include "DlgComun.h"
#include "DtModComprobantesListas.h"
#include "TiposComprobantes.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// A state set holding just this code is emptied before it goes back to the caller.
constexpr int kEstadoTodos = 99;

// The sets come from functions so that they are read when the dialog needs them, not while this
// table is being initialised.
struct TGrupo {
    const char* nombre;
    const char* caption;
    int tecla; // 0: only by click
    // The set that enables the button and the one its click loads.
    SetOfTipoComprobante (*habilita)();
    // Differs from `habilita` only for the Retenciones group, which is enabled by SCRetenciones
    // alone but also loads SCRetencionesPagos.
    SetOfTipoComprobante (*carga)();
};

const TGrupo kGrupos[] = {
    { "BtnVentas", "[F4] Ventas", Qt::Key_F4, [] { return SCVentas; }, [] { return SCVentas; } },
    { "BtnCompras", "[F5] Compras", Qt::Key_F5, [] { return SCCompras; }, [] { return SCCompras; } },
    { "BtnRetenciones", "[F6] Retenciones", Qt::Key_F6, [] { return SCRetenciones; },
        [] { return SCRetenciones + SCRetencionesPagos; } },
    { "BtnPagos", "[F7] Pagos", Qt::Key_F7, [] { return SCPagos; }, [] { return SCPagos; } },
    { "BtnCobros", "[F8] Cobros", Qt::Key_F8, [] { return SCCobros; }, [] { return SCCobros; } },
    { "BtnInternos", "[F9] Internos", Qt::Key_F9, [] { return SCInternos; }, [] { return SCInternos; } },
    { "BtnTodos", "[F10]Todos", 0, [] { return SCTodos; }, [] { return SCTodos; } },
};
constexpr int kCantGrupos = int(std::size(kGrupos));
constexpr int kGrupoTodos = kCantGrupos - 1;

QTableView* nuevaGrilla(QWidget* padre, const char* nombre)
{
    auto* g = new QTableView(padre);
    g->setObjectName(QLatin1String(nombre));
    return g;
}

// Grids of one name column: no titles, no lines.
void prepararGrilla(QTableView* g, bool multiple)
{
    g->horizontalHeader()->setVisible(false);
    g->verticalHeader()->setVisible(false);
    g->setShowGrid(false);
    // Tab then leaves the grid for the next control instead of walking its cells, which the
    // constructor's tab order relies on.
    g->setTabKeyNavigation(false);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    // Plain name lists: a row as high as its text, so more kinds fit.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
}

class TFrmComprobantesTiposEstados : public DialogoBase {
public:
    TFrmComprobantesTiposEstados(SetOfTipoComprobante tipos, const SetOfEstadoComprobante& estados,
        bool muestraTipos, bool seleccionMultiple, bool muestraEstados)
        : DialogoBase(PropietarioDialogo(), false)
        , STC(tipos)
        , m_muestraTipos(muestraTipos)
        , m_multiple(seleccionMultiple)
        , m_muestraEstados(muestraEstados)
    {
        setObjectName(QStringLiteral("FrmComprobantesTiposEstados"));
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(QStringLiteral("Tipo de Comprobantes y Estados"));
        m_tipos = new QSqlQueryModel(this);
        m_estados = new QSqlQueryModel(this);

        auto* fila = new QHBoxLayout;
        m_cuerpo->insertLayout(0, fila, 1);

        m_panelGrupos = new QWidget(this);
        auto* grupos = new QVBoxLayout(m_panelGrupos);
        grupos->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < kCantGrupos; ++i) {
            auto* b = new QPushButton(QString::fromUtf8(kGrupos[i].caption), m_panelGrupos);
            b->setObjectName(QLatin1String(kGrupos[i].nombre));
            b->setCheckable(true);
            // Keeps the dialog from taking a group button as its default one, which Enter would
            // then press.
            b->setAutoDefault(false);
            // A click on a group does not take the keyboard focus away from the lists.
            b->setFocusPolicy(Qt::NoFocus);
            grupos->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, i] { elegirGrupo(i); });
            m_botones[i] = b;
        }
        grupos->addStretch();
        fila->addWidget(m_panelGrupos);

        m_cajaTipos = new QGroupBox(QStringLiteral("Tipos de Comprobantes"), this);
        auto* cajaTipos = new QVBoxLayout(m_cajaTipos);
        m_grillaTipos = nuevaGrilla(m_cajaTipos, "cxGridTipos");
        cajaTipos->addWidget(m_grillaTipos);
        m_todosTipos = new QCheckBox(QStringLiteral("Todos los tipos de comprobantes"), m_cajaTipos);
        m_todosTipos->setObjectName(QStringLiteral("ChkTodosTipos"));
        cajaTipos->addWidget(m_todosTipos);
        fila->addWidget(m_cajaTipos, 3);

        m_cajaEstados = new QGroupBox(QStringLiteral("Estados Posibles "), this);
        auto* cajaEstados = new QVBoxLayout(m_cajaEstados);
        m_grillaEstados = nuevaGrilla(m_cajaEstados, "cxGridEstados");
        cajaEstados->addWidget(m_grillaEstados);
        m_todosEstados = new QCheckBox(QStringLiteral("Todos los Estados"), m_cajaEstados);
        m_todosEstados->setObjectName(QStringLiteral("ChkTodosEstados"));
        cajaEstados->addWidget(m_todosEstados);
        fila->addWidget(m_cajaEstados, 2);

        // Has to come before the selection model is used below, since a view has none until it is
        // given a model. proxy() also counts on the grid's model being a QSortFilterProxyModel
        // over the query.
        RegistrarGrilla(m_grillaTipos, false, m_tipos);
        RegistrarGrilla(m_grillaEstados, false, m_estados);
        prepararGrilla(m_grillaTipos, m_multiple);
        prepararGrilla(m_grillaEstados, true);
        m_grillaTipos->setMinimumSize(300, 320);
        m_grillaEstados->setMinimumSize(200, 320);
        m_todosTipos->setVisible(m_multiple);

        // `toggled` fires only when the box changes, so code that needs the rows marked whatever
        // its state calls marcarTodas itself.
        connect(m_todosTipos, &QCheckBox::toggled, this, [this](bool si) { marcarTodas(m_grillaTipos, si); });
        connect(
            m_todosEstados, &QCheckBox::toggled, this, [this](bool si) { marcarTodas(m_grillaEstados, si); });
        connect(m_grillaTipos, &QAbstractItemView::doubleClicked, this, [this] { intentarAceptar(); });
        m_grillaTipos->installEventFilter(this);
        // The states follow the current kind.
        connect(m_grillaTipos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { alMoverTipo(); });

        habilitarGrupos();
        // An empty set means every kind is allowed, so the list is loaded with all of them.
        if (STC.estaVacio())
            STC = SCTodos;
        // Runs after the connection above, so that placing the grid on the first kind also loads
        // its states.
        cargarTipos(STC);

        m_cajaEstados->setVisible(m_muestraEstados);
        m_cajaTipos->setVisible(m_muestraTipos);
        m_panelGrupos->setVisible(m_muestraTipos);
        // States only: the list comes from the caller's allowed states instead of from a kind.
        // alMoverTipo returns at once in this mode, so nothing replaces it later.
        if (m_muestraEstados && !m_muestraTipos) {
            AbrirEstadosActivos(m_estados, estados);
            mostrarColumna(m_grillaEstados, m_estados, QStringLiteral("EstadoNombre"));
            setWindowTitle(QStringLiteral("Estados de Comprobantes Posibles"));
        }
        adjustSize();
        setTabOrder(m_grillaTipos, m_todosTipos);
        setTabOrder(m_todosTipos, m_grillaEstados);
        setTabOrder(m_grillaEstados, m_todosEstados);
        setTabOrder(m_todosEstados, botonAceptar());
        setTabOrder(botonAceptar(), botonCancelar());
    }

    // The grids still exist here: Qt deletes child widgets in the base class destructor, after
    // this body.
    ~TFrmComprobantesTiposEstados() override
    {
        LiberarGrilla(m_grillaTipos);
        LiberarGrilla(m_grillaEstados);
    }

    // The sets as the dialog leaves them on OK (both are emptied first).
    void resultado(SetOfTipoComprobante& tipos, SetOfEstadoComprobante& estados) const
    {
        tipos.vaciar();
        estados.vaciar();
        const QList<int> elegidos = m_muestraTipos ? filasElegidas(m_grillaTipos) : QList<int>();
        if (!elegidos.isEmpty()) {
            for (int f : elegidos)
                tipos.incluir(valor(m_tipos, f, "Tipo"));
        } else {
            // The row 0 used for hidden kinds may not exist, hence the check against rowCount().
            const int actual = m_muestraTipos ? filaActual(m_grillaTipos) : 0;
            if (actual >= 0 && actual < m_tipos->rowCount())
                tipos.incluir(valor(m_tipos, actual, "Tipo"));
        }
        const QList<int> estadosElegidos = filasElegidas(m_grillaEstados);
        if (!estadosElegidos.isEmpty()) {
            for (int f : estadosElegidos)
                estados.incluir(valor(m_estados, f, "EstadoTipo"));
        } else {
            const int actual = filaActual(m_grillaEstados);
            if (actual >= 0)
                estados.incluir(valor(m_estados, actual, "EstadoTipo"));
        }
    }

protected:
    void showEvent(QShowEvent* evento) override
    {
        DialogoBase::showEvent(evento);
        if (m_mostrado)
            return;
        m_mostrado = true;
        // isVisibleTo() tells whether the box was hidden on purpose, even if the dialog is not on
        // screen yet.
        if (!m_cajaTipos->isVisibleTo(this)) {
            m_grillaEstados->setFocus();
            return;
        }
        for (int i = 0; i < kCantGrupos; ++i)
            if (m_botones[i]->isEnabled())
                elegirGrupo(i);
        m_grillaTipos->setFocus();
    }

    // Group keys work only without modifiers and with the kinds shown. The key of a disabled group
    // is consumed without effect; keys that match nothing go on to the base dialog.
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->modifiers() == Qt::NoModifier && m_muestraTipos) {
            if (evento->key() == Qt::Key_F10 && m_multiple) {
                m_todosTipos->setChecked(true);
                // Needed even after setChecked: if the box was already checked no signal is sent,
                // and rows deselected since then would stay that way.
                marcarTodas(m_grillaTipos, true);
                return;
            }
            for (int i = 0; i < kCantGrupos; ++i) {
                if (kGrupos[i].tecla == evento->key()) {
                    if (m_botones[i]->isEnabled())
                        elegirGrupo(i);
                    return;
                }
            }
        }
        DialogoBase::keyPressEvent(evento);
    }

    // A letter typed in the kinds list moves it to the first kind whose name starts with it.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == m_grillaTipos && evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            const QString texto = tecla->text();
            if (texto.size() == 1 && texto.at(0).isPrint() && !texto.at(0).isSpace()
                && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                ubicarTipoPorInicial(texto.at(0));
                return true;
            }
        }
        return DialogoBase::eventFilter(objeto, evento);
    }

private:
    // `fila` is a row of the query, not of the grid. A field that is missing or null reads as 0.
    static int valor(QSqlQueryModel* m, int fila, const char* campo)
    {
        return m->record(fila).value(QLatin1String(campo)).toInt();
    }

    static QSortFilterProxyModel* proxy(QTableView* g)
    {
        return static_cast<QSortFilterProxyModel*>(g->model());
    }

    // Rows of the query, not of the grid.
    static QList<int> filasElegidas(QTableView* g)
    {
        QList<int> filas;
        if (!g->selectionModel())
            return filas;
        for (const QModelIndex& i : g->selectionModel()->selectedRows())
            filas << proxy(g)->mapToSource(i).row();
        std::sort(filas.begin(), filas.end());
        return filas;
    }

    // Gives -1 when the grid has no current row.
    static int filaActual(QTableView* g)
    {
        const QModelIndex i = g->currentIndex();
        return i.isValid() ? proxy(g)->mapToSource(i).row() : -1;
    }

    // Takes a query row and makes it both the current and the only selected one. The index needs a
    // column that is shown: with columns 0 and 1 hidden the loop stops at 2, and it never goes
    // past the last column.
    static void ubicar(QTableView* g, int filaQuery)
    {
        int columna = 0;
        while (columna + 1 < g->model()->columnCount() && g->isColumnHidden(columna))
            ++columna;
        const QModelIndex visible
            = proxy(g)->mapFromSource(proxy(g)->sourceModel()->index(filaQuery, columna));
        g->selectionModel()->setCurrentIndex(
            visible, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        g->scrollTo(visible);
    }

    static void marcarTodas(QTableView* g, bool si)
    {
        if (si)
            g->selectAll();
        else
            g->clearSelection();
    }

    // Hides every column except `campo`; if the query lacks that field, all are hidden.
    static void mostrarColumna(QTableView* g, QSqlQueryModel* m, const QString& campo)
    {
        const int visible = m->record().indexOf(campo);
        for (int c = 0; c < m->columnCount(); ++c)
            g->setColumnHidden(c, c != visible);
        // QSqlQueryModel may load its rows in batches. Fetching them all makes rowCount(), the
        // search by initial and "select all" cover the whole list.
        while (m->canFetchMore())
            m->fetchMore();
    }

    void habilitarGrupos()
    {
        const bool todos = STC.estaVacio() || STC == SCTodos;
        for (int i = 0; i < kGrupoTodos; ++i) {
            const SetOfTipoComprobante s = kGrupos[i].habilita();
            m_botones[i]->setEnabled(todos ? !s.estaVacio() : s == STC);
        }
        m_botones[kGrupoTodos]->setEnabled(todos);
    }

    // With no kinds there is no row to move to and no signal, so the states are refreshed by hand,
    // for kind 0.
    void cargarTipos(const SetOfTipoComprobante& tipos)
    {
        AbrirTiposComprobantesActivos(m_tipos, tipos);
        mostrarColumna(m_grillaTipos, m_tipos, QStringLiteral("Nombre"));
        // Moving to the first kind brings its states.
        if (m_tipos->rowCount() > 0)
            ubicar(m_grillaTipos, 0);
        else
            alMoverTipo();
    }

    void alMoverTipo()
    {
        if (m_muestraEstados && !m_muestraTipos)
            return;
        const int fila = filaActual(m_grillaTipos);
        AbrirEstadosTipoComprobante(m_estados, fila >= 0 ? valor(m_tipos, fila, "Tipo") : 0);
        mostrarColumna(m_grillaEstados, m_estados, QStringLiteral("EstadoNombre"));
        m_todosEstados->setChecked(false);
        for (int f = 0; f < m_estados->rowCount(); ++f) {
            if (m_estados->record(f).value(QStringLiteral("EstadoNombre")).toString()
                == QStringLiteral("Todos")) {
                ubicar(m_grillaEstados, f);
                return;
            }
        }
    }

    // Makes the group buttons exclusive by hand and loads the group's kinds. It serves clicks,
    // function keys and the first showing alike.
    void elegirGrupo(int i)
    {
        const SetOfTipoComprobante s = kGrupos[i].carga();
        if (s.estaVacio()) {
            // The click has already toggled the checkable button, so its mark is put back to match
            // the group really loaded.
            m_botones[i]->setChecked(m_grupoElegido == i);
            return;
        }
        for (int j = 0; j < kCantGrupos; ++j)
            m_botones[j]->setChecked(j == i);
        m_grupoElegido = i;
        // Unchecked before loading, since the new list starts with one row selected and the box
        // would otherwise still say that all are.
        m_todosTipos->setChecked(false);
        cargarTipos(s);
        m_grillaTipos->setFocus();
    }

    // Ignores case and always searches from the top in the query's order, so typing the same
    // letter again stays on the same kind. With no match the grid does not move.
    void ubicarTipoPorInicial(QChar letra)
    {
        const QString inicial = QString(letra).toUpper();
        for (int f = 0; f < m_tipos->rowCount(); ++f) {
            if (m_tipos->record(f).value(QStringLiteral("Nombre")).toString().toUpper().startsWith(inicial)) {
                ubicar(m_grillaTipos, f);
                return;
            }
        }
    }

    // The kinds the caller allows, or SCTodos if it passed none; choosing a group does not change
    // it.
    SetOfTipoComprobante STC;
    bool m_muestraTipos;
    bool m_multiple;
    bool m_muestraEstados;
    bool m_mostrado = false;
    // Index in kGrupos of the group loaded, -1 while none has been chosen.
    int m_grupoElegido = -1;
    QSqlQueryModel* m_tipos;
    QSqlQueryModel* m_estados;
    QWidget* m_panelGrupos;
    QPushButton* m_botones[kCantGrupos] {};
    QGroupBox* m_cajaTipos;
    QGroupBox* m_cajaEstados;
    QTableView* m_grillaTipos;
    QTableView* m_grillaEstados;
    QCheckBox* m_todosTipos;
    QCheckBox* m_todosEstados;
};

} // namespace

// Both sets are input and output. The dialog takes what it needs from them while it is built, so
// resultado() can empty and refill the same variables. On cancel the kinds come back untouched.
quint8 AbrirComprobantesTiposEstados(SetOfTipoComprobante& Tipos, SetOfEstadoComprobante& Estados,
    bool MuestraTipos, bool SeleccionMultiple, bool MuestraEstados)
{
    GuardaEnterComoTab enterComoTab(true);
    auto* dlg
        = new TFrmComprobantesTiposEstados(Tipos, Estados, MuestraTipos, SeleccionMultiple, MuestraEstados);
    CentrarEnVentanaPrincipal(dlg);
    const int resultado = EjecutarYLiberar(dlg, [&](int r) {
        if (r == mrOk)
            dlg->resultado(Tipos, Estados);
    });
    // "Todos" alone is no restriction, whichever way the dialog closed.
    if (Estados.cantidad() == 1 && Estados.contiene(kEstadoTodos))
        Estados.vaciar();
    return quint8(resultado);
}
