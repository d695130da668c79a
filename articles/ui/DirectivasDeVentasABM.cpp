/*
 * Shows the sales directives in a tree and lets the user create, edit, save and delete them, along
 * with their lists of companies, sellers, articles and points of sale. Selecting a node leads to
 * ubicar(), which loads the record m_d into the widgets, then to recargarListas() for the four
 * grids, and last to refrescarControles(), which derives visibility and enabling from m_d,
 * m_editando and m_nuevo. Saving goes the other way: leerControles() copies the widgets into m_d,
 * GrabarDirectiva() stores it and construirArbol() rebuilds the tree. The widgets must exist
 * before the combos are filled, and the combos before a directive is shown.
 */
#include "DirectivasDeVentasABM.h"

#include "ArticulosABM.h"
#include "ArticulosMuestra.h"
#include "DirectivasVentas.h"
#include "DtMod.h"
#include "EmpresasABM.h"
#include "EmpresasMuestra.h"
#include "FloatDlg.h"
#include "GanchosOperaciones.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One association tab: its grid and its buttons.
struct TPestania {
    QWidget* pagina = nullptr;
    QTableView* grilla = nullptr;
    QSqlQueryModel* modelo = nullptr;
    // Kept in the order given to pestania(). The connections in armar() and refrescarControles()
    // address the buttons by index, so reordering them changes what each click does.
    QList<QPushButton*> botones;
};

// Has three states: viewing (both flags false), naming a new directive (m_nuevo) and editing
// (m_editando). A new directive passes from naming to editing in confirmarNombre(), and a
// successful guardar() returns to viewing.
class TFrmDirectivasDeVentasABM : public QDialog {
public:
    TFrmDirectivasDeVentasABM(const QString& caption, int idInicial)
    {
        setObjectName(QStringLiteral("FrmDirectivasDeVentasABM"));
        setWindowTitle(caption.isEmpty() ? QStringLiteral("Directivas de Ventas") : caption);
        // Must come before cargarListas(): the first item added to an empty combo fires
        // currentIndexChanged, and refrescarControles() then already uses the tabs, buttons and
        // article model.
        armar();
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        cargarListas();
        // Runs last because ubicar() looks up the ids of the directive in the filled combos.
        construirArbol(idInicial);
        resize(1000, 640);
    }

    // Id of the loaded record, or 0 when there is no directive to show.
    int idActual() const { return m_d.IdDirectiva; }

private:
    // The button is created without a parent. It gets one when its layout is installed in a widget
    // or added to a layout that already belongs to one, and that parent then deletes it.
    QPushButton* boton(QBoxLayout* l, const QString& texto, const char* nombre)
    {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nombre));
        l->addWidget(b);
        return b;
    }

    // Builds a page with the grid on the left and a column of buttons on the right, and appends it
    // to m_pestanias, which must already exist. The model starts without a query; recargarListas()
    // sets it for each directive. The returned struct holds plain pointers, so copying it is
    // harmless: the widgets belong to the page and the model to the dialog.
    TPestania pestania(
        const QString& titulo, const char* nombre, const QList<std::pair<QString, const char*>>& botones)
    {
        TPestania p;
        p.pagina = new QWidget;
        p.pagina->setObjectName(QLatin1String(nombre));
        auto* h = new QHBoxLayout(p.pagina);
        p.grilla = new QTableView;
        p.grilla->setObjectName(QStringLiteral("Grilla") + QLatin1String(nombre));
        p.modelo = new QSqlQueryModel(this);
        p.grilla->setModel(p.modelo);
        p.grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        p.grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        p.grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        p.grilla->horizontalHeader()->setStretchLastSection(true);
        h->addWidget(p.grilla, 1);
        auto* v = new QVBoxLayout;
        for (const auto& [texto, objeto] : botones)
            p.botones << boton(v, texto, objeto);
        v->addStretch();
        h->addLayout(v);
        m_pestanias->addTab(p.pagina, titulo);
        return p;
    }

    // Creates the widgets first and makes nearly all connections at the end, once the buttons they
    // refer to exist. No data is read here.
    void armar()
    {
        auto* raiz = new QHBoxLayout(this);
        auto* izquierda = new QVBoxLayout;
        m_arbol = new QTreeWidget;
        m_arbol->setObjectName(QStringLiteral("Arbol"));
        m_arbol->setHeaderLabel(QStringLiteral("Directivas"));
        m_arbol->setMinimumWidth(240);
        izquierda->addWidget(m_arbol, 1);
        m_agregar = boton(izquierda, QStringLiteral("Agregar Directiva"), "AgregarDirectiva");
        m_editar = boton(izquierda, QStringLiteral("&Editar Directiva"), "EditarDirectiva");
        m_guardar = boton(izquierda, QStringLiteral("&Guardar Directiva"), "GuardarDirectiva");
        m_eliminar = boton(izquierda, QStringLiteral("&Eliminar Directiva"), "EliminarDirectiva");
        raiz->addLayout(izquierda);

        auto* derecha = new QVBoxLayout;
        m_panelNombre = new QGroupBox(QStringLiteral("Directiva"));
        auto* hn = new QHBoxLayout(m_panelNombre);
        hn->addWidget(new QLabel(QStringLiteral("Nombre :")));
        m_nombre = new QLineEdit;
        m_nombre->setObjectName(QStringLiteral("Nombre"));
        m_nombre->setMaxLength(80);
        hn->addWidget(m_nombre, 1);
        m_confirmarNombre = boton(hn, QStringLiteral("Confirmar"), "ConfirmarNombre");
        derecha->addWidget(m_panelNombre);

        m_panelGeneral = new QGroupBox(QStringLiteral("Datos Generales"));
        auto* g = new QGridLayout(m_panelGeneral);
        g->addWidget(new QLabel(QStringLiteral("Plazo :")), 0, 0);
        m_plazo = new QComboBox;
        m_plazo->setObjectName(QStringLiteral("Plazo"));
        g->addWidget(m_plazo, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Fecha Inicio :")), 0, 2);
        m_inicio = new QDateEdit;
        m_inicio->setObjectName(QStringLiteral("FechoInicio"));
        m_inicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        m_inicio->setCalendarPopup(true);
        g->addWidget(m_inicio, 0, 3);
        g->addWidget(new QLabel(QStringLiteral("Fecha Vto :")), 0, 4);
        m_vto = new QDateEdit;
        m_vto->setObjectName(QStringLiteral("FechoVto"));
        m_vto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        m_vto->setCalendarPopup(true);
        g->addWidget(m_vto, 0, 5);
        g->addWidget(new QLabel(QStringLiteral("Parámetro :")), 1, 0);
        m_parametro = new QComboBox;
        m_parametro->setObjectName(QStringLiteral("Parametro"));
        g->addWidget(m_parametro, 1, 1, 1, 3);
        m_activa = new QCheckBox(QStringLiteral("Activa"));
        m_activa->setObjectName(QStringLiteral("Activa"));
        g->addWidget(m_activa, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Observación :")), 2, 0);
        m_observacion = new QPlainTextEdit;
        m_observacion->setObjectName(QStringLiteral("Observacion"));
        m_observacion->setMaximumHeight(50);
        g->addWidget(m_observacion, 2, 1, 1, 5);
        // The table holds the addresses of the member pointers, so the loop below can create each
        // check box and store it in its own member.
        const std::pair<QCheckBox**, const char*> todos[] = {
            { &m_todosEmp, "Aplicar Directiva a todos los CLIENTES a los cuales se les vendan" },
            { &m_todosVend, "Aplicar Directiva a todos los VENDEDORES que generen la venta" },
            { &m_todosArt, "Aplicar Directiva a todos los ARTÍCULOS que se vendan" },
            { &m_todosPtos, "Aplicar Directiva a todos los Puntos de Ventas" },
        };
        // Rows 0 to 2 of the grid hold the fields above, so the four boxes take rows 3 to 6 across
        // all six columns.
        int fila = 3;
        for (const auto& [caja, texto] : todos) {
            *caja = new QCheckBox(QString::fromUtf8(texto));
            g->addWidget(*caja, fila++, 0, 1, 6);
            connect(*caja, &QCheckBox::toggled, this, [this] { refrescarControles(); });
        }
        m_todosEmp->setObjectName(QStringLiteral("AplicaATodosEmp"));
        m_todosVend->setObjectName(QStringLiteral("AplicaATodosVendedor"));
        m_todosArt->setObjectName(QStringLiteral("AplicaATodosArt"));
        m_todosPtos->setObjectName(QStringLiteral("AplicaATodosPtosVts"));
        derecha->addWidget(m_panelGeneral);

        m_pestanias = new QTabWidget;
        // The order of these four calls fixes the tab indexes: companies 0, sellers 1, articles 2,
        // points of sale 3. refrescarControles() hides tabs by these numbers.
        m_emp = pestania(QStringLiteral("Empresas"), "Empresas",
            { { QStringLiteral("Asociar"), "AsociarEmpresas" },
                { QStringLiteral("&Elimina"), "EliminaEmpresa" },
                { QStringLiteral("&Elimina Todas"), "EliminaTodasEmpresas" } });
        m_vend = pestania(QStringLiteral("Vendedores"), "Vendedores",
            { { QStringLiteral("Asociar"), "AsociarVendedores" },
                { QStringLiteral("&Elimina"), "EliminaVendedor" },
                { QStringLiteral("&Elimina Todas"), "EliminaTodosVendedores" } });
        m_art = pestania(QStringLiteral("Productos / Servicios "), "Articulos",
            { { QStringLiteral("Agregar"), "AgregarArticulos" },
                { QStringLiteral("&Elimina"), "EliminaArticulo" },
                { QStringLiteral("Cambiar Valores"), "CambiarValores" } });
        m_ptos = pestania(QStringLiteral("Puntos de Ventas"), "PtosVtas",
            { { QStringLiteral("Agregar"), "AgregarPtoVta" },
                { QStringLiteral("&Elimina"), "EliminaPtoVta" } });
        derecha->addWidget(m_pestanias, 1);
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        auto* salir = boton(pie, QStringLiteral("Salir"), "Salir");
        derecha->addLayout(pie);
        raiz->addLayout(derecha, 1);

        // During an edit the selection may move in the tree, but m_d stays on the directive being
        // edited; otherwise its unsaved values would be replaced. The root node carries no id, so
        // selecting it asks ubicar() for id 0.
        connect(m_arbol, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
            if (i && !m_editando)
                ubicar(i->data(0, Qt::UserRole).toInt());
        });
        // The plazo decides whether the expiry date can be edited, and the parameter decides which
        // article columns show, so both refresh the controls at once, before saving.
        connect(m_plazo, &QComboBox::currentIndexChanged, this, [this] { refrescarControles(); });
        connect(m_parametro, &QComboBox::currentIndexChanged, this, [this] { refrescarControles(); });
        connect(m_agregar, &QPushButton::clicked, this, [this] { agregar(); });
        connect(m_confirmarNombre, &QPushButton::clicked, this, [this] { confirmarNombre(); });
        // Editing needs a loaded directive. From here on the tree no longer changes m_d until the
        // edit is saved.
        connect(m_editar, &QPushButton::clicked, this, [this] {
            if (m_d.IdDirectiva == 0)
                return;
            m_editando = true;
            refrescarControles();
        });
        connect(m_guardar, &QPushButton::clicked, this, [this] { guardar(); });
        connect(m_eliminar, &QPushButton::clicked, this, [this] { eliminar(); });
        connect(m_emp.botones[0], &QPushButton::clicked, this, [this] { asociarEmpresas('C'); });
        // The company name from the current row goes into the question, while the removal uses the
        // id of the association row, not the id of the company.
        connect(m_emp.botones[1], &QPushButton::clicked, this, [this] {
            const QString nombre = valor(m_emp, "Nombre").toString().trimmed();
            if (ConfirmaSiNo(QStringLiteral("Seguro Asociación con ") + nombre + QStringLiteral(" ?")))
                hecho(QuitarEmpresaDirectiva(m_d.IdDirectiva, valor(m_emp, "Id_DirectivaEmp").toLongLong()));
        });
        connect(m_emp.botones[2], &QPushButton::clicked, this, [this] {
            if (ConfirmaSiNo(QStringLiteral("Seguro de eliminar todas las Empresas Asociadas ?")))
                hecho(QuitarTodasEmpresasDirectiva(m_d.IdDirectiva));
        });
        connect(m_vend.botones[0], &QPushButton::clicked, this, [this] { asociarEmpresas('V'); });
        connect(m_vend.botones[1], &QPushButton::clicked, this, [this] {
            const QString nombre = valor(m_vend, "Nombre").toString().trimmed();
            if (ConfirmaSiNo(
                    QStringLiteral("Seguro de Eliminar la Asociación con ") + nombre + QStringLiteral(" ?")))
                hecho(
                    QuitarVendedorDirectiva(m_d.IdDirectiva, valor(m_vend, "Id_DirectivaVend").toLongLong()));
        });
        connect(m_vend.botones[2], &QPushButton::clicked, this, [this] {
            if (ConfirmaSiNo(QStringLiteral("Seguro de eliminar todos los vendedores Asociados ?")))
                hecho(QuitarTodosVendedoresDirectiva(m_d.IdDirectiva));
        });
        connect(m_art.botones[0], &QPushButton::clicked, this, [this] { agregarArticulos(); });
        connect(m_art.botones[1], &QPushButton::clicked, this, [this] {
            const QString descripcion = valor(m_art, "Descripcion").toString().trimmed();
            if (ConfirmaSiNo(QStringLiteral("Seguro de eliminar Ítem : ") + descripcion))
                hecho(QuitarArticuloDirectiva(m_d.IdDirectiva, valor(m_art, "Id_DirectivaArt").toLongLong()));
        });
        connect(m_art.botones[2], &QPushButton::clicked, this, [this] { cambiarValores(); });
        // The picker is a hook that may not be installed, so it is tested before the call. A
        // result of OK with id 0 counts as no choice.
        connect(m_ptos.botones[0], &QPushButton::clicked, this, [this] {
            int id = 0;
            if (GanchosOperaciones::ElegirPuntoDeVenta
                && GanchosOperaciones::ElegirPuntoDeVenta(Conjunto256 {}, id) == mrOk && id != 0) {
                AsociarPtoVtaDirectiva(m_d.IdDirectiva, id);
                recargarListas();
            }
        });
        // This removal takes the id of the association row alone, while the other three lists pass
        // the directive id as well.
        connect(m_ptos.botones[1], &QPushButton::clicked, this, [this] {
            const QString pto = valor(m_ptos, "PtoVta").toString().trimmed();
            if (ConfirmaSiNo(QStringLiteral("Desea eliminar la asignación del Punto de Venta denegado ") + pto
                    + QStringLiteral(" ?")))
                hecho(QuitarPtoVtaDirectiva(valor(m_ptos, "Id_DirectivaPtoVta").toLongLong()));
        });
        // Opens the article of the current row. With no current row valor() gives an empty value,
        // which becomes 0, and nothing opens.
        connect(m_art.grilla, &QTableView::doubleClicked, this, [this] {
            if (const int id = valor(m_art, "Id_Articulo").toInt())
                AbrirArticulosABM(id);
        });
        connect(m_emp.grilla, &QTableView::doubleClicked, this, [this] {
            int id = valor(m_emp, "Id_Empresa").toInt();
            if (id != 0)
                AbrirEmpresasABM(id);
        });
        // Leaving with accept() makes exec() return Accepted, which is what lets the caller
        // receive the current id. Closing with Escape rejects the dialog instead and does not pass
        // through guardar().
        connect(salir, &QPushButton::clicked, this, [this] {
            if (m_editando)
                guardar();
            accept();
        });
    }

    // Reads a field of the current row by its name in the query, so hidden columns such as the
    // association ids can be read too. Without a current row it returns an invalid QVariant, which
    // converts to 0 or an empty string.
    static QVariant valor(const TPestania& p, const char* campo)
    {
        const QModelIndex i = p.grilla->currentIndex();
        return i.isValid() ? p.modelo->record(i.row()).value(QLatin1String(campo)) : QVariant();
    }

    // Stores the first column of each query as the item data, as an int; ubicar() searches for it
    // and leerControles() reads it back. If a query fails its combo stays empty, and its current
    // data then reads as 0.
    void cargarListas()
    {
        QSqlQuery q(Ganchos::Conexion());
        if (q.exec(SqlPlazosDirectivas()))
            while (q.next())
                m_plazo->addItem(
                    q.value(QStringLiteral("Descripcion")).toString().trimmed(), q.value(0).toInt());
        if (q.exec(SqlParametrosDirectivas()))
            while (q.next())
                m_parametro->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    }

    // Rebuilds the tree from the database and selects the directive with the given id. If that id
    // is not found, as after a deletion when 0 is passed, the first directive is taken. With no
    // directives at all, ubicar(0) leaves the form empty.
    void construirArbol(int seleccion)
    {
        // Keeps currentItemChanged from reaching ubicar() while the nodes are being replaced.
        m_arbol->blockSignals(true);
        m_arbol->clear();
        auto* raiz = new QTreeWidgetItem(m_arbol, { QStringLiteral("Directivas de Ventas") });
        QTreeWidgetItem* elegido = nullptr;
        QTreeWidgetItem* primero = nullptr;
        QSqlQuery q(Ganchos::Conexion());
        if (q.exec(SqlDirectivasDeVentas()))
            while (q.next()) {
                auto* i = new QTreeWidgetItem(raiz, { q.value(QStringLiteral("Nombre")).toString() });
                const int id = q.value(QStringLiteral("Id_Directiva")).toInt();
                i->setData(0, Qt::UserRole, id);
                // With directives 4, 7 and 9 and seleccion 7, primero becomes 4 and elegido 7.
                // With seleccion 5 elegido stays null and 4 is used.
                if (id == seleccion)
                    elegido = i;
                else if (!primero)
                    primero = i;
            }
        if (!elegido)
            elegido = primero;
        m_arbol->expandAll();
        m_arbol->blockSignals(false);
        if (elegido)
            m_arbol->setCurrentItem(elegido);
        // Needed besides setCurrentItem(): in edit mode the handler of the tree ignores the
        // change, as happens right after confirmarNombre(), and with an empty tree there is no
        // item to select.
        ubicar(elegido ? elegido->data(0, Qt::UserRole).toInt() : 0);
    }

    // Makes the given directive the current one and copies it into the widgets. An id that cannot
    // be read replaces m_d with a default record, so nothing of the previous directive remains in
    // it.
    void ubicar(int id)
    {
        if (!LeerDirectiva(id, m_d))
            m_d = TRDirectivaVenta {};
        m_nombre->setText(m_d.Nombre);
        // findData() returns -1 for an id that is not in the list, and qMax turns that into 0, the
        // first entry. The cast to int matches the type stored by cargarListas().
        m_plazo->setCurrentIndex(qMax(0, m_plazo->findData(int(m_d.IdPlazo))));
        // QDateEdit ignores an invalid date and would keep showing the one of the previous
        // directive, so today takes its place.
        m_inicio->setDate(m_d.FechoInicio.isValid() ? m_d.FechoInicio : QDate::currentDate());
        m_vto->setDate(m_d.FechoVto.isValid() ? m_d.FechoVto : QDate::currentDate());
        m_parametro->setCurrentIndex(qMax(0, m_parametro->findData(int(m_d.IdDirectVenParam))));
        m_activa->setChecked(m_d.Activa);
        m_observacion->setPlainText(m_d.Observacion);
        for (auto [caja, marca] :
            { std::pair { m_todosEmp, m_d.AplicaATodosEmp }, { m_todosVend, m_d.AplicaATodosVendedor },
                { m_todosArt, m_d.AplicaATodosArt }, { m_todosPtos, m_d.AplicaATodosPtosVts } }) {
            // Without the block each change would run refrescarControles() on a half-loaded form.
            // recargarListas() runs it once at the end.
            caja->blockSignals(true);
            caja->setChecked(marca);
            caja->blockSignals(false);
        }
        recargarListas();
    }

    // Runs the four association queries for the current directive and sets up their columns again.
    // It leaves the general data in the widgets alone, so callers can use it in the middle of an
    // edit without losing what was typed.
    void recargarListas()
    {
        const int id = m_d.IdDirectiva;
        // Each entry names a tab, its query and the columns to show, in display order, as field
        // name and title. Fields not listed here stay hidden but can still be read through
        // valor().
        const std::tuple<TPestania*, QString, QList<std::pair<const char*, QString>>> listas[] = {
            { &m_emp, SqlDirectivaEmpresas(id),
                { { "Codigo", QStringLiteral("Código") }, { "Nombre", QStringLiteral("Nombre") } } },
            { &m_vend, SqlDirectivaVendedores(id),
                { { "Codigo", QStringLiteral("Código") }, { "Nombre", QStringLiteral("Nombre") } } },
            { &m_art, SqlDirectivaArticulos(id),
                { { "Codigo", QStringLiteral("Código") }, { "Descripcion", QStringLiteral("Descripción") },
                    { "ValorVariant", QStringLiteral("Valor") }, { "Precio", QStringLiteral("Precio") },
                    { "Porcentaje", QStringLiteral("Porc.%") } } },
            { &m_ptos, SqlDirectivaPtosVtas(id), { { "PtoVta", QStringLiteral("Punto de Venta") } } },
        };
        for (const auto& [p, sql, columnas] : listas) {
            p->modelo->setQuery(sql, Ganchos::Conexion());
            // record() without a row describes the fields of the query, so the columns can be set
            // up even when the list is empty.
            const QSqlRecord r = p->modelo->record();
            for (int c = 0; c < r.count(); ++c)
                p->grilla->setColumnHidden(c, true);
            int pos = 0;
            for (const auto& [campo, titulo] : columnas) {
                const int c = r.indexOf(QLatin1String(campo));
                p->grilla->setColumnHidden(c, false);
                p->modelo->setHeaderData(c, Qt::Horizontal, titulo);
                // moveSection() works with visual positions, and earlier moves shift them, so the
                // present place of logical column c is looked up each time. For articles this puts
                // Codigo at 0, Descripcion at 1 and ValorVariant at 2.
                p->grilla->horizontalHeader()->moveSection(
                    p->grilla->horizontalHeader()->visualIndex(c), pos++);
            }
            // Makes the first row current, so the remove and change buttons have a row for valor()
            // to read.
            if (p->modelo->rowCount() > 0)
                p->grilla->selectRow(0);
        }
        // Must follow the loop, which has just shown Precio and Porcentaje; this call hides the
        // ones the chosen parameter does not use.
        refrescarControles();
    }

    // Sets visibility and enabling from the present state alone and changes no data, so it can be
    // called at any time once armar() has finished. A change to m_editando, m_nuevo or m_d has to
    // be followed by it, directly or through ubicar().
    void refrescarControles()
    {
        const bool hay = m_d.IdDirectiva != 0;
        const quint8 parametro = quint8(m_parametro->currentData().toUInt());
        // A directive that applies to all needs no list, so its tab is hidden. The associations
        // already stored are not touched.
        m_pestanias->setTabVisible(0, !m_todosEmp->isChecked());
        m_pestanias->setTabVisible(1, !m_todosVend->isChecked());
        m_pestanias->setTabVisible(2, !m_todosArt->isChecked());
        m_pestanias->setTabVisible(3, !m_todosPtos->isChecked());
        for (const TPestania* p : { &m_emp, &m_vend, &m_art, &m_ptos })
            for (QPushButton* b : p->botones)
                b->setEnabled(m_editando && hay);
        // Overrides what the loop has just set: changing values also needs at least one article in
        // the list.
        m_art.botones[2]->setEnabled(m_editando && hay && m_art.modelo->rowCount() > 0);
        m_guardar->setEnabled(m_editando);
        m_agregar->setEnabled(!m_editando);
        m_editar->setEnabled(!m_editando && hay);
        m_eliminar->setEnabled(!m_editando && hay);
        // The name can be edited both while naming a new directive and while editing one, but the
        // confirm button shows only in the first case.
        m_panelNombre->setEnabled(m_editando || m_nuevo);
        m_confirmarNombre->setVisible(m_nuevo);
        m_panelGeneral->setEnabled(m_editando && hay);
        // Only the plazo with id 9 works with an expiry date, and leerControles() tests the same
        // id. Within a disabled panel the field stays disabled whatever is set here.
        m_vto->setEnabled(m_plazo->currentData().toInt() == 9);
        const QSqlRecord r = m_art.modelo->record();
        const int valorCol = r.indexOf(QStringLiteral("ValorVariant"));
        // Precio shows for kParamCambiaTipoPrecio and Porcentaje for kParamDescuentoCantidad; for
        // any other parameter both stay hidden.
        m_art.grilla->setColumnHidden(
            r.indexOf(QStringLiteral("Precio")), parametro != kParamCambiaTipoPrecio);
        m_art.grilla->setColumnHidden(
            r.indexOf(QStringLiteral("Porcentaje")), parametro != kParamDescuentoCantidad);
        // For those same two parameters the value column holds a quantity, so its title changes
        // with the combo.
        m_art.modelo->setHeaderData(valorCol, Qt::Horizontal,
            parametro == kParamCambiaTipoPrecio || parametro == kParamDescuentoCantidad
                ? QStringLiteral("Cantidad")
                : QStringLiteral("Valor"));
    }

    // Common ending of the removal buttons. A false result leaves the screen as it is; otherwise
    // the directive is read again and shown through ubicar().
    void hecho(bool ok)
    {
        if (!ok)
            return;
        LeerDirectiva(m_d.IdDirectiva, m_d);
        const TRDirectivaVenta guardada = m_d;
        ubicar(guardada.IdDirectiva);
    }

    // Starts the naming state without writing to the database; the directive is created in
    // confirmarNombre(). m_d still holds the previous directive meanwhile.
    void agregar()
    {
        m_nuevo = true;
        // Proposes a name from the number of directives in the tree: with four of them it is
        // "Directiva 5". The root node is there because construirArbol() creates it on every run.
        m_nombre->setText(
            QStringLiteral("Directiva ") + QString::number(m_arbol->topLevelItem(0)->childCount() + 1));
        refrescarControles();
        m_nombre->setFocus();
        m_nombre->selectAll();
    }

    void confirmarNombre()
    {
        if (m_nombre->text().trimmed().isEmpty()) {
            MsjError(QStringLiteral("Debe establecer un nombre para la DirVítica"));
            m_nombre->setFocus();
            return;
        }
        // An id of 0 means the directive was not created. The form then stays in the naming state
        // and the user can try again.
        const int id = NuevaDirectiva(m_nombre->text());
        if (id == 0)
            return;
        m_nuevo = false;
        // Set before the tree is rebuilt, so the new directive opens ready for editing.
        m_editando = true;
        construirArbol(id);
    }

    // Copies the widgets into m_d but leaves IdDirectiva alone, so the record keeps its identity
    // when it is saved.
    void leerControles()
    {
        m_d.Nombre = m_nombre->text();
        m_d.IdPlazo = quint8(m_plazo->currentData().toUInt());
        m_d.FechoInicio = m_inicio->date();
        // With any plazo other than 9 the date in the disabled field has no meaning, so an invalid
        // QDate is stored in its place.
        m_d.FechoVto = m_d.IdPlazo == 9 ? m_vto->date() : QDate();
        m_d.IdDirectVenParam = quint8(m_parametro->currentData().toUInt());
        m_d.Activa = m_activa->isChecked();
        m_d.Observacion = m_observacion->toPlainText();
        m_d.AplicaATodosEmp = m_todosEmp->isChecked();
        m_d.AplicaATodosVendedor = m_todosVend->isChecked();
        m_d.AplicaATodosArt = m_todosArt->isChecked();
        m_d.AplicaATodosPtosVts = m_todosPtos->isChecked();
    }

    void guardar()
    {
        if (!m_editando)
            return;
        leerControles();
        // If storing fails the form stays in edit mode with the entered values still in the
        // widgets.
        if (!GrabarDirectiva(m_d))
            return;
        m_editando = false;
        // The name may have changed, so the tree is read again and the same directive selected.
        construirArbol(m_d.IdDirectiva);
    }

    void eliminar()
    {
        if (m_d.IdDirectiva == 0
            || !ConfirmaSiNo(
                QStringLiteral("Seguro de eliminar la Directiva ") + m_d.Nombre + QStringLiteral("?")))
            return;
        if (EliminarDirectiva(m_d.IdDirectiva))
            construirArbol(0);
    }

    // Serves two tabs: 'C' associates the chosen companies as customers and 'V' as sellers. The
    // letter also restricts the picker to that class. Cancelling the picker leaves everything
    // unchanged.
    void asociarEmpresas(char clase)
    {
        QString lista;
        if (AbrirEmpresasMuestraMultiSel(
                QString(), EmpOrdXCodigo, false, lista, SetOfClasesEmpresas { clase })
            != mrOk)
            return;
        // The values on the form are stored before the association is made. Afterwards just the
        // lists are reloaded, so the widgets keep what the user entered.
        leerControles();
        GrabarDirectiva(m_d);
        if (clase == 'C' ? AsociarEmpresasDirectiva(m_d.IdDirectiva, lista)
                         : AsociarVendedoresDirectiva(m_d.IdDirectiva, lista))
            recargarListas();
    }

    void agregarArticulos()
    {
        QString lista;
        if (AbrirArticulosMuestraMultiSel(
                ArtOrdXDescripcion, 2, QString(), TSOBTiposArticulos {}, true, false, true, lista)
            != mrOk)
            return;
        if (AsociarArticulosDirectiva(m_d.IdDirectiva, lista))
            recargarListas();
    }

    // Hands the current article row to CambiarValoresArticuloDirectiva() together with two
    // callbacks through which it can ask the user for a number or a price type. The parameter
    // comes from the combo and not from m_d, so a choice not yet saved already counts.
    void cambiarValores()
    {
        TDialogosValoresDirectiva d;
        d.numero = [](const QString& titulo, double& v) { return AbrirFloatDlg(titulo, true, 2, v) == mrOk; };
        // Returns false when the price type dialog is not installed, the same answer as when the
        // user cancels.
        d.tipoPrecio = [](quint8& tipo) {
            return GanchosOperaciones::AbrirTiposDePrecios
                && GanchosOperaciones::AbrirTiposDePrecios(tipo) == mrOk;
        };
        if (CambiarValoresArticuloDirectiva(
                quint8(m_parametro->currentData().toUInt()), valor(m_art, "Id_DirectivaArt").toLongLong(), d))
            recargarListas();
    }

    // The directive on screen as last read or last copied from the widgets. IdDirectiva 0 means
    // there is none, and editing and deleting are then disabled.
    TRDirectivaVenta m_d;
    // While true the tree handler does not load another directive, and saving is enabled.
    bool m_editando = false;
    // True from agregar() until the new directive has been created under its confirmed name.
    bool m_nuevo = false;
    QTreeWidget* m_arbol = nullptr;
    QPushButton* m_agregar = nullptr;
    QPushButton* m_editar = nullptr;
    QPushButton* m_guardar = nullptr;
    QPushButton* m_eliminar = nullptr;
    QGroupBox* m_panelNombre = nullptr;
    QLineEdit* m_nombre = nullptr;
    QPushButton* m_confirmarNombre = nullptr;
    QGroupBox* m_panelGeneral = nullptr;
    QComboBox* m_plazo = nullptr;
    QDateEdit* m_inicio = nullptr;
    QDateEdit* m_vto = nullptr;
    QComboBox* m_parametro = nullptr;
    QCheckBox* m_activa = nullptr;
    QPlainTextEdit* m_observacion = nullptr;
    QCheckBox* m_todosEmp = nullptr;
    QCheckBox* m_todosVend = nullptr;
    QCheckBox* m_todosArt = nullptr;
    QCheckBox* m_todosPtos = nullptr;
    QTabWidget* m_pestanias = nullptr;
    TPestania m_emp;
    TPestania m_vend;
    TPestania m_art;
    TPestania m_ptos;
};

} // namespace

// Runs the dialog modally. The unnamed argument has no effect, and idDirectiva serves both ways:
// it selects the directive to start on and is overwritten only when the dialog is accepted.
int AbrirDirectivasDeVentasABM(const QString& caption, quint8, int& idDirectiva)
{
    GuardaEnterComoTab enterComoTab(true);
    TFrmDirectivasDeVentasABM form(caption, idDirectiva);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    idDirectiva = form.idActual();
    return mrOk;
}
