/*
 * Modal dialog that creates or edits one production order: its header, the articles to produce and
 * the inputs of the selected article. The data lives in a TProduccionEdicion; button handlers
 * change it there and then redraw from it, so the widgets hold no state of their own to save.
 * Changes to the article list go through recargar, which reruns the query, then alMoverse for the
 * inputs and refrescarVista for the header and buttons. Header changes need refrescarVista alone.
 * Confirming articles and finalizing require an order that already has an id, so a new one must be
 * saved first.
 */
#include "ProduccionABM.h"

#include "AplicaPermisos.h"
#include "ArticulosABM.h"
#include "Depositos.h"
#include "DtMod.h"
#include "Empresas.h"
#include "EmpresasCodigo.h"
#include "FloatDlg.h"
#include "Linea.h"
#include "NotaDlg.h"
#include "PreciosArticulos.h"
#include "Produccion.h"
#include "SucursalesConf.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace G = GanchosProduccion;

namespace {

// Reads a cell by field name, so it does not depend on the column order; a field the query lacks
// gives an empty string.
QString textoFila(const QSqlQueryModel* m, int fila, const char* campo)
{
    return m->record(fila).value(QLatin1String(campo)).toString();
}

// A read-only grid over a query, showing the columns given with their titles.
void mostrarColumnas(
    QTableView* grilla, QSqlQueryModel* modelo, const QList<std::pair<const char*, QString>>& columnas)
{
    // Everything is hidden first, so fields the query brings only for the code, such as ids, stay
    // out of sight unless listed.
    const QSqlRecord r = modelo->record();
    for (int c = 0; c < r.count(); ++c)
        grilla->setColumnHidden(c, true);
    int pos = 0;
    for (const auto& [campo, titulo] : columnas) {
        const int c = r.indexOf(QLatin1String(campo));
        // A listed field the query lacks is skipped without using up a position.
        if (c < 0)
            continue;
        grilla->setColumnHidden(c, false);
        modelo->setHeaderData(c, Qt::Horizontal, titulo);
        // Columns follow the order of the list, not of the query. With fields A, B, C and the list
        // C, A, C moves from position 2 to 0, which pushes A to 1, where it then stays. The visual
        // index is looked up each time because earlier moves shift the rest.
        grilla->horizontalHeader()->moveSection(grilla->horizontalHeader()->visualIndex(c), pos++);
    }
}

// The inputs of one article: the primary ones stand out, deeper levels read by their indentation.
class TModeloInsumos : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Only the three appearance roles of rows with Nivel 1 are answered here: bold, white text on
    // orange. Every other role or level goes to the base model, so the displayed values are
    // untouched.
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if ((rol == Qt::FontRole || rol == Qt::BackgroundRole || rol == Qt::ForegroundRole)
            && record(i.row()).value(QStringLiteral("Nivel")).toInt() == 1) {
            if (rol == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return rol == Qt::BackgroundRole ? QVariant(QColor(0xe0, 0x70, 0x00))
                                             : QVariant(QColor(Qt::white));
        }
        return QSqlQueryModel::data(i, rol);
    }
};

// The dialog itself. Its handlers follow one pattern: ask the user, change m_p, then call recargar
// if rows may have changed or refrescarVista if only the header did.
class TFrmProduccionABM : public QDialog {
public:
    explicit TFrmProduccionABM(const QString& caption, qint64 id)
    {
        setObjectName(QStringLiteral("FrmProduccionABM"));
        setWindowTitle(caption);
        m_usaDepositos = new QAction(this);
        m_usaDepositos->setObjectName(QStringLiteral("ActUsaDepositos"));
        addAction(m_usaDepositos);
        // The widgets and the action must exist before the permissions and the skin are applied to
        // the form, and m_p must be prepared before recargar, which reads the order from it.
        armar();
        AplicaPermisosUsuario(this);
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        m_p.Preparar(id);
        recargar();
        resize(980, 680);
    }

    qint64 idProduccion() const { return m_p.IdProduccion(); }
    TProduccionEdicion& edicion() { return m_p; }

protected:
    // F7 acts as a click on the print button while that is enabled. All other keys go on to
    // QDialog, which turns Esc into reject().
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F7 && m_imprimir->isEnabled()) {
            m_imprimir->click();
            return;
        }
        QDialog::keyPressEvent(e);
    }

    // Common exit for the Salir button, Esc and the window's close button. Cancel keeps the dialog
    // open, and so does answering Yes when the save fails, so the edits are not lost.
    void reject() override
    {
        if (m_p.Modificado()) {
            const int r
                = MsjConBotones(windowTitle(), QStringLiteral("Desea guardar los cambios realizados?"),
                    mtConfirmation, { mbYes, mbNo, mbCancel }, {});
            if (r == mrCancel)
                return;
            if (r == mrYes && !guardar())
                return;
        }
        // Once the order has an id the dialog ends as accepted, even when the last changes were
        // declined, so the caller learns the id of an order saved earlier in the session. Only an
        // order that was never saved ends as rejected.
        if (m_p.IdProduccion() != 0)
            QDialog::accept();
        else
            QDialog::reject();
    }

private:
    // The button may be added to a layout that has no widget yet; Qt gives it its parent when that
    // layout is joined to the dialog's. Sub-layouts must therefore end up inside raiz.
    QPushButton* boton(QBoxLayout* l, const QString& texto, const char* nombre)
    {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nombre));
        l->addWidget(b);
        return b;
    }

    // Read-only box: its content is set by the refresh methods and changed through the pickers,
    // not typed. The caller has to place it in a layout, which is what gives it an owner.
    QLineEdit* caja(const char* nombre)
    {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        return e;
    }

    // Builds the widgets and connects them, without reading any data; the constructor fills them
    // afterwards through recargar.
    void armar()
    {
        auto* raiz = new QVBoxLayout(this);
        m_cabecera = new QGroupBox(QStringLiteral("Detalles de la Producción"));
        m_cabecera->setObjectName(QStringLiteral("Cabecera"));
        auto* g = new QGridLayout(m_cabecera);
        g->addWidget(new QLabel(QStringLiteral("Nro. :")), 0, 0);
        m_numero = caja("Numero");
        g->addWidget(m_numero, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Finalidad :")), 0, 2);
        m_finalidad = new QComboBox;
        m_finalidad->setObjectName(QStringLiteral("Finalidad"));
        m_finalidad->addItems({ QStringLiteral("Stock"), QStringLiteral("A Pedido") });
        g->addWidget(m_finalidad, 0, 3);
        m_estado = new QLabel;
        m_estado->setObjectName(QStringLiteral("EstadoStr"));
        m_estado->setAlignment(Qt::AlignCenter);
        m_estado->setMinimumWidth(140);
        g->addWidget(m_estado, 0, 4);
        g->addWidget(new QLabel(QStringLiteral("Descripción :")), 1, 0);
        m_descripcion = caja("Descripcion");
        g->addWidget(m_descripcion, 1, 1, 1, 4);

        m_panelPedido = new QWidget;
        auto* hp = new QHBoxLayout(m_panelPedido);
        hp->setContentsMargins(0, 0, 0, 0);
        hp->addWidget(new QLabel(QStringLiteral("Pedido :")));
        m_pedido = caja("Pedido");
        // QLineEdit has no double-click signal, so eventFilter catches the event.
        m_pedido->installEventFilter(this);
        hp->addWidget(m_pedido, 1);
        m_elegirPedido = boton(hp, QStringLiteral("..."), "ElegirPedido");
        g->addWidget(m_panelPedido, 2, 0, 1, 5);

        m_panelDeposito = new QWidget;
        auto* hd = new QHBoxLayout(m_panelDeposito);
        hd->setContentsMargins(0, 0, 0, 0);
        hd->addWidget(new QLabel(QStringLiteral("Deposito destino :")));
        m_deposito = caja("Deposito");
        hd->addWidget(m_deposito, 1);
        m_elegirDeposito = boton(hd, QStringLiteral("..."), "ElegirDeposito");
        hd->addWidget(new QLabel(QStringLiteral("Responsable :")));
        m_responsable = caja("Responsable");
        hd->addWidget(m_responsable, 1);
        m_elegirResponsable = boton(hd, QStringLiteral("..."), "ElegirResponsable");
        g->addWidget(m_panelDeposito, 3, 0, 1, 5);
        raiz->addWidget(m_cabecera);

        auto* medio = new QHBoxLayout;
        m_articulos = new QTableView;
        m_articulos->setObjectName(QStringLiteral("Articulos"));
        m_qArticulos = new QSqlQueryModel(this);
        m_articulos->setModel(m_qArticulos);
        // The selection model exists only after setModel, so this connection must follow it;
        // setting another model later would need a new connection.
        connect(m_articulos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { alMoverse(); });
        m_articulos->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_articulos->setSelectionMode(QAbstractItemView::SingleSelection);
        m_articulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
        medio->addWidget(m_articulos, 1);
        auto* lateral = new QVBoxLayout;
        m_agregar = boton(lateral, QStringLiteral("Agregar"), "Agregar");
        m_edita = boton(lateral, QStringLiteral("&Edita"), "Edita");
        m_elimina = boton(lateral, QStringLiteral("&Elimina"), "Elimina");
        m_subir = boton(lateral, QStringLiteral("▲"), "Subir");
        m_bajar = boton(lateral, QStringLiteral("▼"), "Bajar");
        lateral->addSpacing(12);
        m_confirmar = boton(lateral, QStringLiteral("Confirmar"), "Confirmar");
        m_confirmarTodos = boton(lateral, QStringLiteral("Confirmar Todos"), "ConfirmarTodos");
        lateral->addStretch();
        medio->addLayout(lateral);
        raiz->addLayout(medio, 2);

        m_paginas = new QTabWidget;
        auto* paginaInsumos = new QWidget;
        auto* vi = new QVBoxLayout(paginaInsumos);
        m_insumos = new QTableView;
        m_insumos->setObjectName(QStringLiteral("Insumos"));
        m_qInsumos = new TModeloInsumos(this);
        m_insumos->setModel(m_qInsumos);
        m_insumos->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_insumos->setEditTriggers(QAbstractItemView::NoEditTriggers);
        vi->addWidget(m_insumos, 1);
        auto* hi = new QHBoxLayout;
        m_refrescar = boton(hi, QStringLiteral("Refrescar"), "Refrescar");
        hi->addStretch();
        hi->addWidget(new QLabel(QStringLiteral("Total Costo por Insumos :")));
        m_costoInsumos = caja("TotalCostoInsumos");
        m_costoInsumos->setAlignment(Qt::AlignRight);
        m_costoInsumos->setMaximumWidth(140);
        hi->addWidget(m_costoInsumos);
        vi->addLayout(hi);
        m_paginas->addTab(paginaInsumos, QStringLiteral("Insumos"));
        auto* paginaCif = new QWidget;
        auto* hc = new QHBoxLayout(paginaCif);
        hc->addStretch();
        hc->addWidget(new QLabel(QStringLiteral("Total Costos CIF :")));
        auto* cif = caja("TotalCostosCIF");
        cif->setMaximumWidth(140);
        hc->addWidget(cif);
        m_paginas->addTab(paginaCif, QStringLiteral("Costos Indirectos"));
        m_paginas->addTab(new QWidget, QStringLiteral("Tareas"));
        raiz->addWidget(m_paginas, 2);

        auto* pie = new QHBoxLayout;
        pie->addWidget(new QLabel(QStringLiteral("Total Costos :")));
        auto* total = caja("TotalCostos");
        total->setMaximumWidth(140);
        pie->addWidget(total);
        pie->addStretch();
        m_finalizar = boton(pie, QStringLiteral("Finalizar Producción"), "Finalizar");
        m_imprimir = boton(pie, QStringLiteral("&Imprimir [F7]"), "Imprimir");
        m_guardar = boton(pie, QStringLiteral("&Guardar"), "Guardar");
        auto* salir = boton(pie, QStringLiteral("Salir"), "Salir");
        raiz->addLayout(pie);

        // activated fires only on a user's choice, so the setCurrentIndex in refrescarVista does
        // not come back here. The stored value is the index plus one: "A Pedido" is index 1 and is
        // stored as 2, the value refrescarVista tests for.
        connect(m_finalidad, &QComboBox::activated, this, [this](int i) {
            m_p.SetFinalidad(quint8(i + 1));
            refrescarVista();
        });
        connect(m_elegirPedido, &QPushButton::clicked, this, [this] { elegirPedido(); });
        connect(m_elegirDeposito, &QPushButton::clicked, this, [this] { elegirDeposito(); });
        connect(m_elegirResponsable, &QPushButton::clicked, this, [this] { elegirResponsable(); });
        connect(m_agregar, &QPushButton::clicked, this, [this] { agregar(); });
        connect(m_edita, &QPushButton::clicked, this, [this] { cambiarCantidad(); });
        connect(m_elimina, &QPushButton::clicked, this, [this] { eliminarArticulo(); });
        connect(m_subir, &QPushButton::clicked, this, [this] { mover(-1); });
        connect(m_bajar, &QPushButton::clicked, this, [this] { mover(1); });
        connect(m_refrescar, &QPushButton::clicked, this, [this] { refrescarInsumos(); });
        connect(m_confirmar, &QPushButton::clicked, this, [this] { confirmar(idArticulo()); });
        connect(m_confirmarTodos, &QPushButton::clicked, this, [this] {
            // Stops at the first article that is not confirmed, whether the user declined or it
            // failed. With three pending and the second declined, the first stays confirmed and
            // the third is not asked about.
            for (int id : m_p.ArticulosPendientes())
                if (!confirmar(id))
                    break;
        });
        connect(m_finalizar, &QPushButton::clicked, this, [this] {
            if (m_p.Finalizar())
                recargar();
        });
        connect(m_guardar, &QPushButton::clicked, this, [this] { guardar(); });
        connect(m_imprimir, &QPushButton::clicked, this, [this] {
            if (G::imprimeOrdenProduccion)
                G::imprimeOrdenProduccion(m_p.Orden().value(QStringLiteral("Id_Comprobante")).toInt());
        });
        connect(salir, &QPushButton::clicked, this, &TFrmProduccionABM::reject);
        connect(m_articulos, &QTableView::doubleClicked, this, [this] {
            if (const int id = idArticulo())
                AbrirArticulosABM(id);
        });
        // The input is taken from the row clicked, so inputs at deeper levels can be opened too. A
        // row without an article id opens nothing.
        connect(m_insumos, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
            if (const int id = m_qInsumos->record(i.row()).value(QStringLiteral("Id_ArtInsumo")).toInt())
                AbrirArticulosABM(id);
        });
    }

    // A double click on the order box shows the linked order, if there is one and the hook is set.
    // The event is consumed in either case, so the line edit does not select a word.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_pedido && e->type() == QEvent::MouseButtonDblClick) {
            const int pedido = m_p.Orden().value(QStringLiteral("Id_CompPedido")).toInt();
            if (pedido != 0 && G::verComprobante)
                G::verComprobante(pedido);
            return true;
        }
        return QDialog::eventFilter(o, e);
    }

    // Id of the current row, or 0 when there is none. The handlers rely on 0 meaning "no article"
    // and return early on it.
    int idArticulo() const
    {
        const QModelIndex i = m_articulos->currentIndex();
        return i.isValid() ? m_qArticulos->record(i.row()).value(QStringLiteral("Id_Articulo")).toInt() : 0;
    }

    // Reruns the article query and restores the selection. With the default -1 the current article
    // is kept; an id selects that article; 0 matches none, so the first row is selected.
    void recargar(int seleccion = -1)
    {
        // Must be read before setQuery, which resets the model and with it the current row.
        const int actual = seleccion >= 0 ? seleccion : idArticulo();
        m_qArticulos->setQuery(TProduccionEdicion::SqlArticulos(), Ganchos::Conexion());
        FormateaCamposReales(*m_qArticulos);
        mostrarColumnas(m_articulos, m_qArticulos,
            { { "CodArt", QStringLiteral("Código") }, { "CodDesc", QStringLiteral("Descripción") },
                { "UnidadStr", QStringLiteral("Unidad") }, { "Cantidad", QStringLiteral("Cantidad") },
                { "EstadoStr", QStringLiteral("Estado") } });
        m_articulos->horizontalHeader()->setStretchLastSection(true);
        m_articulos->setColumnWidth(m_qArticulos->record().indexOf(QStringLiteral("CodDesc")), 320);
        // Searched by id rather than by row number, because rows may have been added, removed or
        // reordered. If the article is gone, row 0 remains.
        int fila = 0;
        for (int f = 0; f < m_qArticulos->rowCount(); ++f)
            if (m_qArticulos->record(f).value(QStringLiteral("Id_Articulo")).toInt() == actual)
                fila = f;
        if (m_qArticulos->rowCount() > 0)
            m_articulos->selectRow(fila);
        // Resetting the model emits no row change, and an empty list selects nothing, so without
        // this call the inputs of the former article would stay on screen.
        alMoverse();
        refrescarVista();
    }

    // Brings the input grid, its cost and the confirm buttons in line with the current article. It
    // runs on each row change and from recargar, and must cope with id 0.
    void alMoverse()
    {
        const int id = idArticulo();
        m_qInsumos->setQuery(TProduccionEdicion::SqlInsumos(id), Ganchos::Conexion());
        FormateaCamposReales(*m_qInsumos);
        mostrarColumnas(m_insumos, m_qInsumos,
            { { "CodDescInsumo", QStringLiteral("Insumo") }, { "UnidadStr", QStringLiteral("Unidad") },
                { "Cantidad", QStringLiteral("Cantidad") },
                { "TieneInsumos", QStringLiteral("Tiene Insumos") },
                { "CostoUnit", QStringLiteral("Costo Unit.") },
                { "CostoXCantidad", QStringLiteral("Costo x Cant.") } });
        m_insumos->setColumnWidth(m_qInsumos->record().indexOf(QStringLiteral("CodDescInsumo")), 360);
        m_costoInsumos->setText(FormatFloat(GetFormatoImporte(), m_p.CostoInsumos(id)));
        const quint8 estado = id ? m_p.EstadoArticulo(id) : 0;
        const bool guardada = m_p.IdProduccion() != 0;
        // Confirming needs a saved order that is not finalized and an article not yet produced.
        // The button for all depends on the pending list instead, so it can be enabled while the
        // selected article is already produced.
        m_confirmar->setEnabled(guardada && id != 0 && estado != kEstadoProdProducido && !finalizada());
        m_confirmarTodos->setEnabled(guardada && !m_p.ArticulosPendientes().isEmpty() && !finalizada());
        m_paginas->setCurrentIndex(0);
    }

    bool finalizada() const
    {
        return m_p.Orden().value(QStringLiteral("Estado")).toInt() == kEstadoProdFinalizado;
    }

    // Sets the header texts and the state of the buttons from the order held in m_p. It does not
    // rerun the article query, but it uses its row count, so recargar calls it last.
    void refrescarVista()
    {
        const QSqlRecord o = m_p.Orden();
        // Mode 3 is the one this dialog treats as a new order.
        const bool nueva = m_p.Modo() == 3;
        const bool fin = finalizada();
        const bool aPedido = o.value(QStringLiteral("TipoFinalidad")).toInt() == 2;
        const int idComp = o.value(QStringLiteral("Id_Comprobante")).toInt();
        m_finalidad->setCurrentIndex(aPedido ? 1 : 0);
        m_panelPedido->setVisible(aPedido);
        m_panelDeposito->setVisible(EsAccionHabilitada(m_usaDepositos));
        // A disabled group disables the widgets inside it, so the finality combo and the pickers
        // work only while the order is new, whatever the setEnabled calls below say.
        m_cabecera->setEnabled(nueva);
        // The number comes from the voucher; until there is one, or if the hook is not set, the
        // box says it is undefined.
        m_numero->setText(idComp != 0 && G::nroLegal ? G::nroLegal(idComp) : QStringLiteral("SIN DEFINIR"));
        m_descripcion->setText(o.value(QStringLiteral("Descripcion")).toString());
        m_estado->setText(DtMod ? DtMod->MyQString(QStringLiteral("SELECT GetNombreEstado(%1)AS Result")
                                                       .arg(o.value(QStringLiteral("Estado")).toInt()))
                                : QString());
        m_estado->setStyleSheet(fin
                ? QStringLiteral("color: white; background: black; font-weight: bold;")
                : QStringLiteral("color: white; background: #e07000; font-weight: bold;"));
        const int pedido = o.value(QStringLiteral("Id_CompPedido")).toInt();
        QString textoPedido;
        if (pedido != 0 && G::nombreAbrevYNro) {
            TRComprobante p;
            if (G::leerComprobante)
                G::leerComprobante(pedido, p);
            // If the hook that reads the voucher is not set, p keeps its initial values and the
            // text is still built from the order's number.
            textoPedido = G::nombreAbrevYNro(pedido) + QStringLiteral(" : ") + p.CodigoEmpresa.trimmed()
                + u' ' + p.NombreEmpresa.trimmed();
        }
        m_pedido->setText(textoPedido);
        const int deposito = o.value(QStringLiteral("Id_DepositoStock")).toInt();
        QString cod, nom;
        if (deposito != 0)
            GetCodigoNombreDeposito(deposito, cod, nom);
        m_deposito->setText(
            deposito != 0 ? cod + QStringLiteral(" - ") + nom : QStringLiteral("Sin depósito asignado"));
        const int responsable = o.value(QStringLiteral("Id_EmpResponsable")).toInt();
        QString resp;
        if (responsable != 0)
            GetCodigoNombreEmpresa(responsable, resp);
        m_responsable->setText(responsable != 0 ? resp : QStringLiteral("Sin responsable asignado"));
        // Articles can be added, edited or removed only in a new order for stock. With "A Pedido"
        // the three buttons are hidden; the order is chosen through elegirPedido instead.
        const bool editaArticulos = nueva && !aPedido;
        for (QPushButton* b : { m_agregar, m_edita, m_elimina })
            b->setVisible(editaArticulos);
        // Moving needs at least two rows, editing and deleting at least one; a finalized order
        // blocks all of them.
        const bool hayFilas = m_qArticulos->rowCount() > 0;
        m_edita->setEnabled(hayFilas && !fin);
        m_elimina->setEnabled(hayFilas && !fin);
        m_agregar->setEnabled(!fin);
        m_subir->setEnabled(m_qArticulos->rowCount() > 1 && !fin);
        m_bajar->setEnabled(m_qArticulos->rowCount() > 1 && !fin);
        m_elegirPedido->setEnabled(!fin);
        m_elegirDeposito->setEnabled(!fin);
        m_elegirResponsable->setEnabled(!fin);
        m_imprimir->setEnabled(idComp != 0 && G::imprimeOrdenProduccion);
        m_finalizar->setEnabled(m_p.IdProduccion() != 0 && !fin);
        // A new order can be saved even before anything is changed.
        m_guardar->setEnabled(m_p.Modificado() || nueva);
    }

    // Opens the picker again until m_p accepts the chosen order or the user cancels. A cancel
    // leaves the order as it was and skips the reload.
    void elegirPedido()
    {
        if (!G::elegirPedido)
            return;
        for (;;) {
            int id = 0;
            if (!G::elegirPedido(QStringLiteral("Seleccione Pedido"), id) || id == 0)
                return;
            if (m_p.AsignarPedido(id) == TAsignaPedido::Asignado)
                break;
        }
        // Assigning an order can change the whole article list, so the selection goes back to the
        // first row.
        recargar(0);
    }

    void elegirDeposito()
    {
        if (!GanchosSelectores::elegirDeposito)
            return;
        // Starts from the current deposit, so the picker receives it; m_p is touched only on mrOk.
        int id = m_p.Orden().value(QStringLiteral("Id_DepositoStock")).toInt();
        if (GanchosSelectores::elegirDeposito(QStringLiteral("Seleccione el deposito destino"), id) != mrOk)
            return;
        m_p.SetDeposito(id);
        refrescarVista();
    }

    void elegirResponsable()
    {
        TREmpresa e;
        e.IdEmpresa = m_p.Orden().value(QStringLiteral("Id_EmpResponsable")).toInt();
        // The picker is limited to class 'E', and the current person in charge goes in through e,
        // which also brings back the choice.
        if (AbrirEmpresasCodigo(
                QStringLiteral("Seleccione un Responsable"), e, false, SetOfClasesEmpresas { 'E' })
            != mrOk)
            return;
        m_p.SetResponsable(e.IdEmpresa);
        refrescarVista();
    }

    // Picks a line and hands it to m_p. Agregado and the two results that end the attempt leave
    // the loop; any other result shows the picker again with a fresh line of quantity 1.
    void agregar()
    {
        if (!G::elegirRenglon)
            return;
        for (;;) {
            TRCompDetalle linea;
            linea.Cantidad = 1;
            if (!G::elegirRenglon(QStringLiteral("Seleccione el Artículo a Producir"), linea))
                return;
            const TAgregaArticulo r = m_p.AgregarArticulo(linea);
            if (r == TAgregaArticulo::Agregado) {
                // Reloads with the new article selected, so its inputs show at once.
                recargar(linea.IdArticulo);
                return;
            }
            if (r == TAgregaArticulo::Completa || r == TAgregaArticulo::Error)
                return;
        }
    }

    void cambiarCantidad()
    {
        const int id = idArticulo();
        if (id == 0)
            return;
        // The dialog starts from the current quantity and changes this local copy, so a cancel
        // leaves the order as it was.
        double cantidad = m_p.CantidadArticulo(id);
        if (AbrirFloatDlg(QStringLiteral("Nueva Cantidad a Producir"), false, 2, cantidad) != mrOk)
            return;
        m_p.CambiarCantidad(id, cantidad);
        recargar(id);
    }

    void eliminarArticulo()
    {
        const int id = idArticulo();
        if (id == 0)
            return;
        // The code is read from the grid while the row still exists, for the question to the user.
        const QString codigo = textoFila(m_qArticulos, m_articulos->currentIndex().row(), "CodArt").trimmed();
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar la Producción del Artículo ") + codigo))
            return;
        m_p.EliminarArticulo(id);
        recargar(0);
    }

    // sentido is -1 for up and 1 for down. The grid is reloaded only if m_p did move the article,
    // and the selection follows it, so repeated clicks keep moving the same one.
    void mover(int sentido)
    {
        const int id = idArticulo();
        if (id != 0 && m_p.Mover(id, sentido))
            recargar(id);
    }

    // Asks first because, as the question warns, the inputs already assigned are dropped in favour
    // of the article's present structure.
    void refrescarInsumos()
    {
        const int id = idArticulo();
        if (id == 0
            || !ConfirmaSiNo(
                QStringLiteral("Seguro de eliminar la estructura de insumos a asignar la actual ?")))
            return;
        m_p.RefrescarInsumos(id);
        recargar(id);
    }

    bool confirmar(int id)
    {
        if (id == 0 || m_p.IdProduccion() == 0)
            return false;
        // Acts as a gate: without the hook, or if the order's voucher can't be read, nothing is
        // confirmed.
        TRComprobante doc;
        if (!G::leerComprobante
            || !G::leerComprobante(m_p.Orden().value(QStringLiteral("Id_Comprobante")).toInt(), doc))
            return false;
        // Missing stock is shown as a warning and does not block; the user decides in the question
        // that follows.
        QString faltantes = m_p.FaltantesStock(id);
        if (!faltantes.isEmpty())
            AbrirNotaDlg(QStringLiteral("Advertencia "), true, faltantes);
        const QString codigo = DtMod
            ? DtMod->MyQString(QStringLiteral("SELECT GetCodArticulo(%1)AS Result").arg(id)).trimmed()
            : QString();
        if (!ConfirmaSiNo(QStringLiteral("Confirma la Producción del Artículo ") + codigo + u',' + u'\n'
                + QStringLiteral("esta acción afectará el Stock de sus Insumos primarios. Continua ?")))
            return false;
        // Cost per unit, worked out before the confirmation: inputs costing 500 for a quantity of
        // 4 give 125. A quantity of 0 gives 0 instead of dividing by it.
        const double cantidad = m_p.CantidadArticulo(id);
        const double costoUnit = cantidad != 0 ? m_p.CostoInsumos(id) / cantidad : 0;
        if (!m_p.ConfirmarArticulo(id)) {
            // The grid is reloaded after a failure too, so that it shows the state as stored.
            recargar(id);
            return false;
        }
        // The production is already confirmed here, so these answers affect only cost and prices.
        // Sale prices are offered only after the cost was updated, since both use the same
        // costoUnit.
        if (ConfirmaSiNo(QStringLiteral("Desea actualizar el Costo actual del producto ?"))) {
            SetCostoUltimaCompraArticulo(id, 0, costoUnit);
            if (ConfirmaSiNo(QStringLiteral(
                    "Costo actualizado. Desea actualizar los precios de venta por su recargo ?")))
                ActualizaPreciosDesdeCosto(id, 0, costoUnit);
        }
        const QString descripcion = DtMod
            ? DtMod->MyQString(QStringLiteral("SELECT GetDescripcionArticulo(%1)AS Result").arg(id)).trimmed()
            : QString();
        MsjInfo(descripcion + QStringLiteral(", Producido con Exito."));
        recargar(id);
        return true;
    }

    // Saves the order and reopens it by its id. False means nothing further was done and the
    // dialog keeps its edits; reject() relies on that to stay open.
    bool guardar()
    {
        // Taken before Guardar, because the description is asked for only on the first save and
        // the mode may no longer tell afterwards.
        const bool nueva = m_p.Modo() == 3;
        if (!m_p.Guardar())
            return false;
        if (nueva) {
            QString descripcion = m_p.DescripcionPropuesta();
            // The result of the dialog is not checked: whatever descripcion holds on return is
            // stored. The order is already saved at this point, so cancelling here does not undo
            // it.
            AbrirLinea(QStringLiteral("Descripción de la Produccción"), descripcion, false);
            m_p.FijarDescripcion(descripcion);
        }
        // Must follow FijarDescripcion, so that the order is prepared again with its description
        // in place and recargar shows it.
        m_p.Preparar(m_p.IdProduccion());
        recargar();
        return true;
    }

    // The order being edited and the single source for the widgets. Its id is 0 until the first
    // save.
    TProduccionEdicion m_p;
    // Serves only as a permission switch: no handler is connected to it, and whether it is enabled
    // decides if the deposit and responsible panel is visible.
    QAction* m_usaDepositos = nullptr;
    QGroupBox* m_cabecera = nullptr;
    QLineEdit* m_numero = nullptr;
    QComboBox* m_finalidad = nullptr;
    QLabel* m_estado = nullptr;
    QLineEdit* m_descripcion = nullptr;
    QWidget* m_panelPedido = nullptr;
    QLineEdit* m_pedido = nullptr;
    QPushButton* m_elegirPedido = nullptr;
    QWidget* m_panelDeposito = nullptr;
    QLineEdit* m_deposito = nullptr;
    QPushButton* m_elegirDeposito = nullptr;
    QLineEdit* m_responsable = nullptr;
    QPushButton* m_elegirResponsable = nullptr;
    QTableView* m_articulos = nullptr;
    QSqlQueryModel* m_qArticulos = nullptr;
    QPushButton* m_agregar = nullptr;
    QPushButton* m_edita = nullptr;
    QPushButton* m_elimina = nullptr;
    QPushButton* m_subir = nullptr;
    QPushButton* m_bajar = nullptr;
    QPushButton* m_confirmar = nullptr;
    QPushButton* m_confirmarTodos = nullptr;
    QTabWidget* m_paginas = nullptr;
    QTableView* m_insumos = nullptr;
    QSqlQueryModel* m_qInsumos = nullptr;
    QPushButton* m_refrescar = nullptr;
    QLineEdit* m_costoInsumos = nullptr;
    QPushButton* m_finalizar = nullptr;
    QPushButton* m_imprimir = nullptr;
    QPushButton* m_guardar = nullptr;
};

} // namespace

// Runs the dialog for the order idProduccion. The variable is written only on mrOk, so after a
// cancel the caller keeps its value.
int AbrirProduccionABM(const QString& caption, qint64& idProduccion)
{
    // Declared before the form, so it outlives it and covers the dialog's whole life.
    GuardaEnterComoTab enterComoTab(true);
    TFrmProduccionABM form(caption, idProduccion);
    const int r = form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    if (r == mrOk)
        idProduccion = form.idProduccion();
    return r;
}
