/*
 * Runs the article browser: a searchable, paged grid with a price panel, opened modally to pick
 * one article or several. Both public functions go through Mostrar, which builds the form, hands
 * it the caller's filters, settles the price type and collects the result through a callback on
 * OK. A search travels from the edits through busqueda() into the paged query; alBuscar then lays
 * out the columns and alCambiarFila fills the panel for the current row. The order preparar, then
 * fijarTipoPrecio, matters, because the base statement is built from flags that preparar sets.
 */
#include "ArticulosMuestra.h"

#include "Acciones.h"
#include "AplicaPermisos.h"
#include "ArticulosAltaRapida.h"
#include "ArticulosBusqueda.h"
#include "ArticulosImagenes.h"
#include "ArticulosMuestraMovDeArticulo.h"
#include "ArticulosProveedores.h"
#include "ArticulosRptArticulos.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "GanchosOperaciones.h"
#include "StockArticulos.h"
#include "TAppMsg.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkBrowser.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace {

const QString kTitulo = QStringLiteral("Muestra de Articulos");
constexpr int kPermisoAltaArticulo = 15;
constexpr int kPermisoVerCostos = 17;
// Mostrar falls back to this type when the requested one yields no base statement.
constexpr quint8 kTipoPrecioPublico = 2;
// Registry name of the article master, shared by abrirABM and altaRapida.
const QString kEntradaABM = QStringLiteral("AbrirArticulosABM");

// Offers in bold: the delegate reads the row's EsOferta through whatever model the grid shows.
class TNegritaOferta : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A value of -1 turns the bold off. alBuscar sets it again after a search, because the field's
    // position depends on the statement, and indexOf also gives -1 when the field is absent.
    int columnaOferta = -1;

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override
    {
        // The base goes first because it may take a font from the model, which would replace a
        // bold set earlier.
        QStyledItemDelegate::initStyleOption(opcion, indice);
        if (columnaOferta >= 0 && indice.sibling(indice.row(), columnaOferta).data(Qt::EditRole).toBool())
            opcion->font.setBold(true);
    }
};

class TFrmArticulosMuestra : public TqmkBrowser {
public:
    // Builds and connects the widgets without any of the caller's filters. The searches are not
    // ready until preparar and fijarTipoPrecio have run, since m_sqlOri is empty before that.
    explicit TFrmArticulosMuestra(QWidget* propietario)
        : TqmkBrowser(propietario, kTitulo)
    {
        setObjectName(QStringLiteral("FrmArticulosMuestra"));
        grilla()->setObjectName(QStringLiteral("cxGridArticulos"));
        setPrefijoCantidad(QStringLiteral("Artículos mostrados : "));
        setAyuda(QStringLiteral("Home/End/PgUp/PgDn:Otras     F3: Busca por Código     F4: Busca por nombre"));
        setFilasPagina(10);
        m_delegado = new TNegritaOferta(grilla());
        grilla()->setItemDelegate(m_delegado);

        m_busqueda = new QGroupBox(this);
        auto* caja = new QGridLayout(m_busqueda);
        m_codigo = new QLineEdit(m_busqueda);
        m_codigo->setObjectName(QStringLiteral("EdtBuscaCodigo"));
        m_codigo->setMaxLength(20);
        m_descripcion = new QLineEdit(m_busqueda);
        m_descripcion->setObjectName(QStringLiteral("EdtBuscaDescripcion"));
        caja->addWidget(new QLabel(QStringLiteral("Código :"), m_busqueda), 0, 0);
        caja->addWidget(m_codigo, 0, 1);
        caja->addWidget(new QLabel(QStringLiteral("Descripción :"), m_busqueda), 0, 2);
        caja->addWidget(m_descripcion, 0, 3);
        // The number registered with an edit is its TBuscaArticuloPor value; ejecutarBusqueda
        // casts its key back to that type, so both sides must keep using the same enum.
        agregarBusqueda(m_codigo, int(TBuscaArticuloPor::Codigo));
        agregarBusqueda(m_descripcion, int(TBuscaArticuloPor::Descripcion));
        EditEnMayusculas(m_codigo);

        m_etiquetaMarca = new QLabel(QStringLiteral("Marca :"), m_busqueda);
        m_marca = new QComboBox(m_busqueda);
        m_marca->setObjectName(QStringLiteral("CmbMarca"));
        m_marcas = new QSqlQueryModel(this);
        m_marca->setModel(m_marcas);
        m_marca->setModelColumn(1);
        // Lets eventFilter catch Enter on the combo and turn it into a search by brand.
        m_marca->installEventFilter(this);
        caja->addWidget(m_etiquetaMarca, 1, 0);
        caja->addWidget(m_marca, 1, 1);

        m_activos = new QRadioButton(QStringLiteral("Activos"), m_busqueda);
        m_activos->setObjectName(QStringLiteral("RbActivos"));
        m_todosArt = new QRadioButton(QStringLiteral("Todos"), m_busqueda);
        m_todosArt->setObjectName(QStringLiteral("RbTodos"));
        m_activos->setChecked(true);
        m_pnlActDesAct = new QWidget(m_busqueda);
        auto* act = new QHBoxLayout(m_pnlActDesAct);
        act->setContentsMargins(0, 0, 0, 0);
        act->addWidget(m_activos);
        act->addWidget(m_todosArt);
        caja->addWidget(m_pnlActDesAct, 0, 4);
        caja->setColumnStretch(1, 1);
        caja->setColumnStretch(3, 3);
        zonaBusqueda()->addWidget(m_busqueda, 0, 0);

        armarDetalle();

        // Creates a button in the button row and connects it. Auto-default is switched off because
        // a dialog may otherwise let Enter press such a button, and here Enter is needed for
        // searching and accepting.
        const auto boton = [&](const char* nombre, const QString& texto, auto accion) {
            auto* b = new QPushButton(texto, this);
            b->setObjectName(QLatin1String(nombre));
            b->setAutoDefault(false);
            filaBotones()->addWidget(b);
            connect(b, &QPushButton::clicked, this, accion);
            return b;
        };
        boton("BtnVerPrecios", QStringLiteral("&Ver Precios"),
            [this] { panelDetalle()->setVisible(!panelDetalle()->isVisible()); });
        m_actImagen = new QAction(QStringLiteral("Ver &imagen del Artículo"), this);
        m_actImagen->setObjectName(QStringLiteral("ActArticulosImagenes"));
        connect(m_actImagen, &QAction::triggered, this, [this] { verImagen(); });
        m_btnImagen = boton("BtnVerImagen", m_actImagen->text(), [this] { m_actImagen->trigger(); });
        // The button is not bound to the action by Qt, so its visibility and enabled state are
        // copied whenever the action changes. The context menu holds the action itself and needs
        // no copy.
        connect(m_actImagen, &QAction::changed, m_btnImagen, [this] {
            m_btnImagen->setVisible(m_actImagen->isVisible());
            m_btnImagen->setEnabled(m_actImagen->isEnabled());
        });
        boton("BtnBuscaCodProveedor", QStringLiteral("&Buscar x Cod.Proveedor"), [this] { buscarCodProveedor(); });
        boton("BtnImprimir", QStringLiteral("&Imprimir [F7]"), [this] { imprimir(); });
        boton("BtnAltaRapida", QStringLiteral("Alta Rápida [F10]"), [this] { altaRapida(); });

        grilla()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grilla(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            QMenu menu(this);
            menu.addAction(QStringLiteral("ABM del Artículo"), this, [this] { abrirABM(); });
            menu.addAction(QStringLiteral("Muestra Movimientos del Artículo [Ctrl + F7]"), this,
                [this] { movimientos(); });
            menu.addAction(QStringLiteral("Consultar Stock"), this, [this] { consultarStock(); });
            menu.addAction(m_actImagen);
            menu.exec(grilla()->viewport()->mapToGlobal(p));
        });
        // The stock column opens the stock per warehouse; any other cell accepts (the base's).
        grilla()->installEventFilter(this);
        // Mouse events of an item view are delivered to its viewport, so the double click on the
        // stock column can be caught there and not on the grid itself.
        grilla()->viewport()->installEventFilter(this);
        resize(1100, 620);
    }

    void preparar(TArticulosOrdenadosX orden, const QString& rubrosIN, const TSOBTiposArticulos& tipos,
        bool esParaVenta, bool esParaCompra, bool muestraPnlActDesAct)
    {
        m_orden = orden;
        m_rubrosIN = rubrosIN;
        m_tipos = tipos;
        m_esParaVenta = esParaVenta;
        m_esParaCompra = esParaCompra;
        AplicaPermisosUsuario(this);
        // Copied outright after the permissions pass, so the button agrees with the action even if
        // that pass left the action unchanged and no changed signal was emitted.
        m_btnImagen->setVisible(m_actImagen->isVisible());
        m_btnImagen->setEnabled(m_actImagen->isEnabled());
        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        const bool tecnico = EsUsuarioTecnico();
        m_etiquetaTCV->setVisible(tecnico);
        m_detTCV->setVisible(tecnico);

        // The caption grows with the requested types: an empty set gives "Muestra de Artículos
        // Generales", while types 1 and 2 give "Muestra de Artículos Servicios". The names carry
        // their own leading space.
        QString titulo = QStringLiteral("Muestra de");
        if (tipos.estaVacio())
            titulo += QStringLiteral(" Artículos Generales");
        const std::pair<int, const char*> nombres[]
            = { { 1, " Artículos" }, { 2, " Servicios" }, { 3, " Gastos" }, { 4, " Insumos" } };
        for (const auto& [tipo, nombre] : nombres)
            if (tipos.contiene(tipo))
                titulo += QString::fromUtf8(nombre);
        setWindowTitle(titulo);

        // Hides or shows the cost and surcharge widgets gathered by armarDetalle in one go. The
        // flag is kept because imprimir passes it on to the report.
        m_pCosto = TienePermiso(kPermisoVerCostos, false);
        for (QWidget* w : m_soloConCosto)
            w->setVisible(m_pCosto);
        panelDetalle()->setVisible(DtMod && DtMod->SucursalBool(QStringLiteral("VerPnlPreciosArtMuestra")));

        m_usaMarcas = DtMod && DtMod->SucursalBool(QStringLiteral("UsaMarcasEnArticulos"));
        m_etiquetaMarca->setVisible(m_usaMarcas);
        m_marca->setVisible(m_usaMarcas);
        // The brands are read just when the branch uses them. Otherwise the combo stays empty with
        // no current index, and busqueda() sends brand 0.
        if (m_usaMarcas)
            AbrirMarcasArticulosMuestra(m_marcas);
        m_pnlActDesAct->setVisible(EligeActivos(muestraPnlActDesAct));
        m_esRuvek = LeerIniSI(SeccionIni(), QStringLiteral("EsRuvek"));
        m_conUbicacion = LeerIniSI(SeccionIni(), QStringLiteral("EsHalvstrand"));
        m_conImpuestos = DtMod && DtMod->SucursalBool(QStringLiteral("MuestraPreciosConImps"));
    }

    // Whether the user chooses between active and every article: only when the caller offers it
    // and the user is an administrator.
    static bool EligeActivos(bool muestraPnl) { return muestraPnl && TienePerfil(Conjunto256 { 1 }, false); }

    // The price type's caption and column; false when the type has no article price column.
    bool fijarTipoPrecio(quint8 tipo)
    {
        if (DtMod)
            DtMod->UbicarTipoPrecio(tipo);
        m_captionPrecio = QStringLiteral("Precio ") + GetNombreTipoDePrecio(tipo).trimmed();
        // The statement's columns follow the flags set by preparar. Calling this before it would
        // build the statement with taxes, brands and location all off, and alBuscar skips any
        // field that the statement does not bring.
        TColumnasArticulosMuestra c;
        c.columnaPrecio = GetEqEnTablaArticulos(tipo);
        c.conImpuestos = m_conImpuestos;
        c.usaMarcas = m_usaMarcas;
        c.conUbicacion = m_conUbicacion;
        c.idEntidad = GetIdEntidadActiva();
        m_sqlOri = SqlBaseArticulosMuestra(c);
        return !m_sqlOri.isEmpty();
    }

    // Mostrar queues this with a zero timer, so it runs from the event loop and not during
    // construction. The cursor starts in the edit that matches the requested order: description
    // for ArtOrdXDescripcion, code for any other.
    void alMostrarse()
    {
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        if (m_orden == ArtOrdXDescripcion)
            m_descripcion->setFocus();
        else
            m_codigo->setFocus();
    }

    QString sqlOri() const { return m_sqlOri; }
    // The search of clave with the screen's filters as they stand.
    TBusquedaArticulos busqueda(TBuscaArticuloPor por) const
    {
        TBusquedaArticulos b;
        b.por = por;
        b.texto = por == TBuscaArticuloPor::Codigo ? m_codigo->text() : m_descripcion->text();
        b.rubrosIN = m_rubrosIN;
        b.tipos = m_tipos;
        b.esParaVenta = m_esParaVenta;
        b.esParaCompra = m_esParaCompra;
        b.usaMarcas = m_usaMarcas;
        // The combo shows m_marcas directly, so its index is also the model's row. With nothing
        // selected the id is 0.
        b.idMarca = m_marca->currentIndex() >= 0
            ? m_marcas->record(m_marca->currentIndex()).value(QStringLiteral("Id_Marca")).toInt()
            : 0;
        // When the choice is not offered, the search is limited to active articles whatever the
        // radio buttons say. isVisible() is also false while the form itself is not on screen, so
        // a search built before showing it is limited in the same way.
        b.soloActivos = !m_pnlActDesAct->isVisible() || m_activos->isChecked();
        b.orden = m_orden;
        return b;
    }

protected:
    bool ejecutarBusqueda(int clave, QSqlQueryModel*) override
    {
        const auto por = TBuscaArticuloPor(clave);
        // Clears the edit that was not searched, so that one text at most remains. abrirABM relies
        // on this: it looks at which edit is filled to repeat the same search.
        if (por == TBuscaArticuloPor::Codigo)
            m_descripcion->clear();
        else
            m_codigo->clear();
        // The grid's query (paginas()) shows the first page at once and reads the rest as the user
        // scrolls.
        const TBusquedaArticulos b = busqueda(por);
        // Rows and count are built from the same search object, so the total answers to the same
        // filters as the pages. A new filter has to reach both statements.
        return AbrirBusquedaArticulos(paginas(), SqlBuscaArticulos(m_sqlOri, b), SqlCuentaArticulos(b));
    }

    void alBuscar(int, int) override
    {
        const QSqlRecord r = consulta()->record();
        struct Col {
            const char* campo;
            QString titulo;
            bool visible;
            int ancho;
        };
        // Fields are matched by name, and a row's place in this table is its place on screen.
        // Precio and PrecioFinal exclude each other through m_conImpuestos. Id_Articulo is hidden
        // but must stay in the statement, because the row actions and the result readers fetch it
        // by name.
        const Col columnas[] = {
            { "Id_Articulo", QString(), false, 0 },
            { "Codigo", QStringLiteral("Código"), true, 110 },
            { "Descripcion", QStringLiteral("Descripción"), true, 360 },
            { "Marca", QStringLiteral("Marca"), m_usaMarcas, 110 },
            { "Stock", QStringLiteral("Stock"), true, 80 },
            { "Precio", m_captionPrecio, !m_conImpuestos, 100 },
            { "PrecioFinal", QStringLiteral("P.Final"), m_conImpuestos, 100 },
            { "UbicacionFisica", QStringLiteral("Ubicacion"), m_conUbicacion, 100 },
            { "Rubro", QStringLiteral("Rubro"), true, 60 },
            { "DivisaSimbolo", QStringLiteral("Divisa"), !m_esRuvek, 50 },
            { "DescuentoFijo", QStringLiteral("Dto%"), m_esRuvek, 50 },
            { "EsOferta", QStringLiteral("Oferta"), m_esRuvek, 50 },
        };
        // Everything is hidden first, so a field of the statement that is not listed in the table
        // above stays out of sight.
        for (int c = 0; c < r.count(); ++c)
            grilla()->setColumnHidden(c, true);
        const QString formatoPrecio = GetFormatoPrecio();
        // The grid shows the columns in this table's order, whatever order the statement
        // brings them in (stock beside the description, not off to the right).
        QHeaderView* cabecera = grilla()->horizontalHeader();
        int posicion = 0;
        for (const Col& col : columnas) {
            const int c = r.indexOf(QLatin1String(col.campo));
            if (c < 0)
                continue;
            // The header may still carry the order of an earlier search, so the present visual
            // position is looked up before moving. For example, if Marca is absent and Stock sits
            // at visual position 7 when posicion is 3, moveSection(7, 3) puts it right after the
            // description and shifts positions 3 to 6 one to the right. Positions below posicion
            // are already settled. Hidden fields count too, missing ones do not.
            const int actual = cabecera->visualIndex(c);
            if (actual != posicion)
                cabecera->moveSection(actual, posicion);
            ++posicion;
            grilla()->setColumnHidden(c, !col.visible);
            consulta()->setHeaderData(c, Qt::Horizontal, col.titulo);
            if (col.ancho > 0)
                grilla()->setColumnWidth(c, col.ancho);
        }
        // With no configured format no mask is set on the grid, whereas the detail panel falls
        // back to "#,##0.00".
        if (!formatoPrecio.isEmpty()) {
            FijarMascaraColumna(*consulta(), QStringLiteral("Precio"), formatoPrecio);
            FijarMascaraColumna(*consulta(), QStringLiteral("PrecioFinal"), formatoPrecio);
        }
        m_delegado->columnaOferta = r.indexOf(QStringLiteral("EsOferta"));
    }

    void alCambiarFila(const QSqlRecord& fila) override
    {
        // The panel is filled by a separate read for the row's article. If that read gives an
        // empty record, prices come out blank instead of 0.00, and texts and dates come out empty
        // as well, so no figures of the previous row remain.
        const QSqlRecord d = LeerDetalleArticuloMuestra(fila.value(QStringLiteral("Id_Articulo")).toInt());
        const QString formato = GetFormatoPrecio();
        const auto precio = [&](const char* campo) {
            return d.isEmpty() ? QString() : FormatFloat(formato.isEmpty() ? QStringLiteral("#,##0.00") : formato,
                                       d.value(QLatin1String(campo)).toDouble());
        };
        const auto fecha = [&](const char* campo) {
            const QDate f = d.value(QLatin1String(campo)).toDate();
            return f.isValid() ? f.toString(QStringLiteral("dd/MM/yy")) : QString();
        };
        m_detCosto->setText(precio("CostoUltimaCompra"));
        for (int i = 0; i < 3; ++i) {
            // The index is shifted by one: i = 0 reads PrecioVenta1 and Recargos1. The temporary
            // Latin-1 array lives until the end of the full expression, so its pointer is valid
            // throughout the call to precio.
            m_detPrecio[i]->setText(precio(QStringLiteral("PrecioVenta%1").arg(i + 1).toLatin1().constData()));
            m_detRecargo[i]->setText(precio(QStringLiteral("Recargos%1").arg(i + 1).toLatin1().constData()));
        }
        m_detTCV->setText(d.value(QStringLiteral("RubroComision")).toString());
        m_detRubro->setText(d.value(QStringLiteral("Rubro")).toString());
        m_detUltCambio->setText(fecha("FechaUltimoCambio"));
        m_detUltPrecio->setText(fecha("FechaCambioPrecio"));
        m_detUltCompra->setText(fecha("FechaUltimaCompra"));
    }

    // Returns true for the keys handled here and false for the others. F8 is a second key for F4,
    // the description search.
    bool teclaFuncion(int tecla, Qt::KeyboardModifiers mods) override
    {
        switch (tecla) {
        case Qt::Key_F3:
            m_codigo->setFocus();
            return true;
        case Qt::Key_F4:
        case Qt::Key_F8:
            m_descripcion->setFocus();
            return true;
        case Qt::Key_F5:
            abrirABM();
            return true;
        case Qt::Key_F7:
            // Ctrl alone decides: Ctrl+Shift+F7 opens the movements too, while Shift+F7 prints.
            if (mods.testFlag(Qt::ControlModifier))
                movimientos();
            else
                imprimir();
            return true;
        case Qt::Key_F10:
            altaRapida();
            return true;
        default:
            return false;
        }
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Enter on the brand combo empties both texts, so the search runs on the brand and the
        // standing filters. Returning true consumes the key, so the combo and the form do not act
        // on it as well.
        if (objeto == m_marca && evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(evento)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                m_codigo->clear();
                m_descripcion->clear();
                buscar(int(TBuscaArticuloPor::Descripcion));
                return true;
            }
        }
        if (objeto == grilla()->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
            // The position is already in viewport coordinates, which is what indexAt expects.
            // column() is the logical column, so it can be compared with the field's index in the
            // record even though alBuscar has moved the sections on screen.
            const QModelIndex i = grilla()->indexAt(static_cast<QMouseEvent*>(evento)->pos());
            if (i.isValid() && i.column() == consulta()->record().indexOf(QStringLiteral("Stock"))) {
                consultarStock();
                return true;
            }
        }
        return TqmkBrowser::eventFilter(objeto, evento);
    }

private:
    void armarDetalle()
    {
        panelDetalle()->setTitle(QStringLiteral("Precios"));
        panelDetalle()->setObjectName(QStringLiteral("PnlPrecios"));
        auto* g = new QGridLayout(panelDetalle());
        // Adds a framed, right-aligned value label at the given grid cell and returns it, so the
        // caller can keep the pointer that alCambiarFila fills later.
        const auto dato = [&](int fila, int col) {
            auto* l = new QLabel(panelDetalle());
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::StyledPanel);
            l->setMinimumWidth(80);
            g->addWidget(l, fila, col);
            return l;
        };
        auto* etqCosto = new QLabel(QStringLiteral("Costo"), panelDetalle());
        g->addWidget(etqCosto, 0, 0);
        m_detCosto = dato(0, 1);
        // Whatever reveals cost has to be added to this list, because preparar hides exactly its
        // contents from users without the permission. The sale prices are left out of it and stay
        // visible.
        m_soloConCosto << etqCosto << m_detCosto;
        g->addWidget(new QLabel(QStringLiteral("Precio :"), panelDetalle()), 1, 1);
        auto* etqRecargo = new QLabel(QStringLiteral("Recargo % :"), panelDetalle());
        g->addWidget(etqRecargo, 1, 2);
        m_soloConCosto << etqRecargo;
        const QString nombres[] = { QStringLiteral("Público"), QStringLiteral("Gremio"), QStringLiteral("Empresa") };
        // Index i ties the pieces together: caption i sits in row 2 + i and shows PrecioVenta and
        // Recargos number i + 1, so "Gremio" (i = 1) is in row 3 with PrecioVenta2.
        for (int i = 0; i < 3; ++i) {
            g->addWidget(new QLabel(nombres[i], panelDetalle()), 2 + i, 0);
            m_detPrecio[i] = dato(2 + i, 1);
            m_detRecargo[i] = dato(2 + i, 2);
            m_soloConCosto << m_detRecargo[i];
        }
        m_etiquetaTCV = new QLabel(QStringLiteral("TCV :"), panelDetalle());
        g->addWidget(m_etiquetaTCV, 5, 0);
        m_detTCV = dato(5, 1);
        g->addWidget(new QLabel(QStringLiteral("Rubro :"), panelDetalle()), 6, 0);
        m_detRubro = dato(6, 1);
        g->addWidget(new QLabel(QStringLiteral("Ult.Cambio"), panelDetalle()), 7, 0);
        m_detUltCambio = dato(7, 1);
        g->addWidget(new QLabel(QStringLiteral("Ult.Precio"), panelDetalle()), 8, 0);
        m_detUltPrecio = dato(8, 1);
        g->addWidget(new QLabel(QStringLiteral("Ult.Compra"), panelDetalle()), 9, 0);
        m_detUltCompra = dato(9, 1);
        // The unused row 10 takes the spare height and keeps rows 0 to 9 packed at the top.
        g->setRowStretch(10, 1);
    }

    // A result of 0 means there is no current article; the row actions test for it before opening
    // anything.
    int idActual() const
    {
        return filas() > 0 ? registroActual().value(QStringLiteral("Id_Articulo")).toInt() : 0;
    }

    // Opens the master for the current article and, if it returns non-zero, repeats the search so
    // the grid shows the edited data. It searches by code when just the code has text; with both
    // edits empty, as after a search by brand, it uses the description key, the same one the brand
    // combo uses.
    void abrirABM()
    {
        const int id = idActual();
        if (id == 0)
            return;
        // The master screen is reached by its registry name, as the main window reaches it.
        if (RegistroPantallas::Abrir(kEntradaABM, id))
            buscar(m_descripcion->text().isEmpty() && !m_codigo->text().isEmpty() ? int(TBuscaArticuloPor::Codigo)
                                                                                 : int(TBuscaArticuloPor::Descripcion));
    }

    void movimientos()
    {
        // The movements screen takes a whole article record, so it is read first; without a
        // current row, or if the read fails, nothing opens.
        TRArticulo a;
        if (idActual() != 0 && LeerArticulo(LeerArtXId, idActual(), a))
            AbrirArticulosMuestraMovDeArticulo(a);
    }

    void consultarStock()
    {
        if (idActual() != 0)
            MostrarStockPorDeposito(idActual());
    }

    void verImagen()
    {
        if (EsAccionHabilitada(m_actImagen) && idActual() != 0)
            AbrirArticulosImagenesMuestra(idActual());
    }

    void buscarCodProveedor()
    {
        TREmpresa e;
        LimpiaREmpresa(e);
        TRArticulo a;
        LimpiaRArticulo(a);
        // This and the company record are there to satisfy the call's parameters; the article is
        // the one result used afterwards.
        int aux = 0;
        if (AbrirArticulosCodigoProveedor(QString(), e, a, aux) != mrOk || a.IdArticulo == 0)
            return;
        // Shows the chosen article by running an ordinary code search, which may also bring other
        // articles. The remaining pages are loaded before looking for the exact id, since it may
        // lie beyond the first one. If the screen's filters leave the article out, the loop ends
        // without moving the row.
        m_codigo->setText(a.Codigo);
        buscar(int(TBuscaArticuloPor::Codigo));
        cargarTodas();
        for (int f = 0; f < filas(); ++f)
            if (registro(f).value(QStringLiteral("Id_Articulo")).toInt() == a.IdArticulo) {
                irAFila(f);
                break;
            }
    }

    void imprimir()
    {
        if (filas() == 0)
            return;
        // The report lists the whole search, not only the rows read into the grid so far.
        cargarTodas();
        // Remembered so that the user is back on this row once the report closes.
        const int actual = filaActual();
        QStringList ids;
        for (int f = 0; f < filas(); ++f)
            ids << registro(f).value(QStringLiteral("Id_Articulo")).toString();
        // The report receives the ids as a comma list in grid order, such as "12,15,40", and
        // m_pCosto tells it whether this user may see costs.
        ImprimirArticulosRptArticulosIds(true, m_pCosto, ids.join(u','));
        irAFila(actual);
    }

    void altaRapida()
    {
        // Checked before any dialog opens, so a user without the permission gets no entry form,
        // whether coming from the button or from F10.
        if (!TienePermiso(kPermisoAltaArticulo, true))
            return;
        TRArticulo a;
        LimpiaRArticulo(a);
        if (AbrirArticulosAltaRapida(QString(), a) != mrOk || a.IdArticulo == 0)
            return;
        // The master opens on the article just created. Its result is not tested, because the new
        // article has to be searched for and shown in either case.
        RegistroPantallas::Abrir(kEntradaABM, a.IdArticulo);
        m_codigo->setText(a.Codigo);
        buscar(int(TBuscaArticuloPor::Codigo));
    }

    TNegritaOferta* m_delegado;
    QGroupBox* m_busqueda;
    QLineEdit* m_codigo;
    QLineEdit* m_descripcion;
    QLabel* m_etiquetaMarca;
    QComboBox* m_marca;
    QSqlQueryModel* m_marcas;
    QWidget* m_pnlActDesAct;
    QRadioButton* m_activos;
    QRadioButton* m_todosArt;
    QAction* m_actImagen;
    QPushButton* m_btnImagen;
    QLabel* m_detCosto;
    QLabel* m_detPrecio[3];
    QLabel* m_detRecargo[3];
    QLabel* m_etiquetaTCV;
    QLabel* m_detTCV;
    QLabel* m_detRubro;
    QLabel* m_detUltCambio;
    QLabel* m_detUltPrecio;
    QLabel* m_detUltCompra;
    QList<QWidget*> m_soloConCosto;

    TArticulosOrdenadosX m_orden = ArtOrdXCodigo;
    QString m_rubrosIN;
    TSOBTiposArticulos m_tipos;
    bool m_esParaVenta = false;
    bool m_esParaCompra = false;
    bool m_pCosto = false;
    bool m_usaMarcas = false;
    bool m_conImpuestos = false;
    bool m_conUbicacion = false;
    bool m_esRuvek = false;
    QString m_captionPrecio;
    QString m_sqlOri;
};

// A QPointer turns null by itself when the form is destroyed, so no exit path of Mostrar has to
// reset it before the screen can be opened again.
QPointer<TqmkBrowser> g_abierto;

template <class F>
int Mostrar(TArticulosOrdenadosX orden, quint8 tipoPrecio, const QString& rubrosIN, const TSOBTiposArticulos& tipos,
    bool esParaVenta, bool esParaCompra, bool muestraPnl, bool multiSel, F&& alAceptar)
{
    // Both public functions share this one instance. A second call while the browser is open
    // returns 0 without running alAceptar.
    if (TqmkBrowser::YaAbierto(g_abierto, QStringLiteral("El formulario Muestra Artículos")))
        return 0;
    GuardaEnterComoTab enterComoTab(false);
    auto* form = new TFrmArticulosMuestra(multiSel ? nullptr : PropietarioDialogo());
    g_abierto = form;
    form->preparar(orden, rubrosIN, tipos, esParaVenta, esParaCompra, muestraPnl);
    // The caller may leave the price type to the user. An unset hook, a cancelled choice and a
    // type of 0 all end the call with 0 before the browser is shown.
    if (tipoPrecio == kTipoPrecioPreguntar) {
        quint8 elegido = 0;
        if (!GanchosOperaciones::AbrirTiposDePrecios || GanchosOperaciones::AbrirTiposDePrecios(elegido) != mrOk
            || elegido == 0) {
            // EjecutarYLiberar has not taken over the form yet, so this exit must delete it
            // itself.
            delete form;
            return 0;
        }
        tipoPrecio = elegido;
    }
    // A type without an article price column shows the public price rather than no list at all.
    if (!form->fijarTipoPrecio(tipoPrecio))
        form->fijarTipoPrecio(kTipoPrecioPublico);
    form->setMultiSel(multiSel);
    // Passing the form as the timer's context drops the pending call if the form is destroyed
    // first.
    QTimer::singleShot(0, form, [form] { form->alMostrarse(); });
    // The callback runs while the form still exists, so alAceptar must copy out whatever it needs
    // from the grid and keep no reference to the form.
    return EjecutarYLiberar(form, [&](int resultado) {
        if (resultado == mrOk)
            alAceptar(*form);
    });
}

} // namespace

// Art is written on OK alone. It is cleared first, so accepting an empty grid gives a blank
// article instead of the one passed in; on any other result it keeps its contents.
int AbrirArticulosMuestra(TArticulosOrdenadosX ArtOrdX, quint8 TipoPrecio, const QString& RubrosIN,
    const TSOBTiposArticulos& SoBTipoArticulos, bool EsParaVenta, bool EsParaCompra, bool MuestraPnlActDesAct,
    TRArticulo& Art)
{
    return Mostrar(ArtOrdX, TipoPrecio, RubrosIN, SoBTipoArticulos, EsParaVenta, EsParaCompra, MuestraPnlActDesAct,
        false, [&Art](TFrmArticulosMuestra& form) {
            LimpiaRArticulo(Art);
            if (form.filas() > 0)
                LeerArticulo(LeerArtXId, form.registroActual().value(QStringLiteral("Id_Articulo")), Art);
        });
}

int AbrirArticulosMuestraMultiSel(TArticulosOrdenadosX ArtOrdX, quint8 TipoPrecio, const QString& RubrosIN,
    const TSOBTiposArticulos& SoBTipoArticulos, bool EsParaVenta, bool EsParaCompra, bool MuestraPnlActDesAct,
    QString& Lista)
{
    // Emptied before the browser opens, so a cancelled or refused call leaves an empty list,
    // unlike the single choice, which keeps the caller's article. On OK it holds the chosen ids
    // joined by commas, such as "7,19,23".
    Lista.clear();
    return Mostrar(ArtOrdX, TipoPrecio, RubrosIN, SoBTipoArticulos, EsParaVenta, EsParaCompra, MuestraPnlActDesAct,
        true, [&Lista](TFrmArticulosMuestra& form) {
            QStringList ids;
            const QVariantList elegidos = form.valoresElegidos(QStringLiteral("Id_Articulo"));
            for (const QVariant& v : elegidos)
                ids << QString::number(v.toLongLong());
            Lista = ids.join(u',');
        });
}
