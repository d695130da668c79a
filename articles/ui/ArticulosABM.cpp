/*
 * Shows one article in a dialog, lets the user edit it, and moves between articles. The stored row
 * and an edited copy are kept side by side: input goes into the copy, a difference between the two
 * means there is something to save, and saving or navigating reads the row again. Shared ABM
 * routines drive the keys, buttons and saving, and reach the form through two small adapters, one
 * for the row and one for navigation. Opening has a fixed order: controls, lists, first article,
 * then visibility rules. The function at the end allows one open window at a time and reports
 * whether closing it saved pending changes.
 */
#include "ArticulosABM.h"

#include "AplicaPermisos.h"
#include "ArticuloMensajes.h"
#include "ArticulosABMDatos.h"
#include "ArticulosABMDescripcionAdicional.h"
#include "ArticulosActPrecios.h"
#include "ArticulosAltaRapida.h"
#include "ArticulosImagenes.h"
#include "ArticulosInsumosABM.h"
#include "ArticulosMarcasABM.h"
#include "ArticulosMuestra.h"
#include "ArticulosMuestraMovDeArticulo.h"
#include "ArticulosProveedores.h"
#include "ArticulosRubrosMuestra.h"
#include "CodigoArtCOT.h"
#include "DepositosABM.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "EmpresasCodigo.h"
#include "FloatDlg.h"
#include "Usuarios.h"
#include "StockArticulos.h"
#include "TAppMsg.h"
#include "ZtWinReg.h"
#include "qmkABM.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Datos de Artículos y Servicios");
// Name of the dynamic property that ties a control to its column. The factory methods set it and
// cargarControles reads it back, so a control without it is neither loaded nor written by the
// generic code.
const char* const kCampo = "campo";
// Price type passed to the article search. The same numbering is used in preparar, where types 2,
// 3 and 4 name the three price rows.
constexpr quint8 kTipoPrecioPublico = 2;

class TFrmArticulosABM;
// A QPointer goes back to null by itself when the form is destroyed, so AbrirArticulosABM can test
// it without anyone having to reset it.
QPointer<TFrmArticulosABM> g_abierto;

// The article row as the shared master routines see it: every save, whatever asks for it (Save,
// the question of Esc, closing), goes through the screen's one Save with its permission.
class TDatosArticulo : public TABMDatos {
public:
    explicit TDatosArticulo(TFrmArticulosABM* form)
        : m_form(form)
    {
    }
    bool modificado() const override;
    bool grabar() override;
    void cancelar() override;
    // Nothing to prepare before an edit: setValor writes straight into the form's edited copy.
    void editar() override { }
    // The shared routines get no deletion through this adapter. Deleting goes through
    // TFrmArticulosABM::borrar, which checks the permission and the movements and asks the user
    // first.
    bool borrar() override { return false; }
    // Closing the record drops pending changes, so a save that is wanted has to come before this
    // call.
    void cerrar() override { cancelar(); }
    QVariant valor(const QString& campo) const override;
    void setValor(const QString& campo, const QVariant& valor) override;

private:
    // Not owned. The form holds this adapter as a member, so the pointer is valid for as long as
    // the adapter exists.
    TFrmArticulosABM* m_form;
};

// Navigation in code order within the user's scope.
class TIndiceArticulo : public TABMIndice {
public:
    explicit TIndiceArticulo(TFrmArticulosABM* form)
        : m_form(form)
    {
    }
    void primero() override;
    void anterior() override;
    void siguiente() override;
    void ultimo() override;
    void refrescar() override;
    bool localizar(const QString& codigo) override;

private:
    TFrmArticulosABM* m_form;
};

// Refills a combo from a model whose column 0 is the key stored as item data and whose
// columnaTexto is the text shown; the rubros list, for example, shows column 2. A null model
// leaves the combo empty. Clearing also loses the current selection, so callers that refill a
// loaded form must select the value again with ponerCombo.
void llenarCombo(QComboBox* c, QSqlQueryModel* m, int columnaTexto = 1)
{
    c->clear();
    if (!m)
        return;
    for (int i = 0; i < m->rowCount(); ++i)
        c->addItem(m->index(i, columnaTexto).data().toString().trimmed(), m->index(i, 0).data());
}

// The window itself. m_original holds the row as last read and m_fila the same row with the user's
// edits; the controls are views of m_fila. Anything that changes a value must go through setValor,
// or modificado() will not see it and it will not be saved.
class TFrmArticulosABM : public QDialog {
public:
    explicit TFrmArticulosABM(int idArt)
        : QDialog(PropietarioDialogo())
        , m_idArt(idArt)
    {
        setObjectName(QStringLiteral("FrmArticulosABM"));
        setWindowTitle(kTitulo);
        // Must come before InicABM: the code box and the Delete and Save buttons passed there are
        // created by armar, and the pointer members have no initial value until then.
        armar();
        // The shared state keeps working with the two adapters through their addresses, which is
        // why they are members of the form and not locals of this constructor.
        InicABM(m_abm, this, &m_indice, &m_datos, 0, QString(), 0, m_codigo, QStringLiteral("Codigo"), 20, nullptr,
            m_btnBorrar, m_btnGrabar, QStringLiteral("Estado"));
    }

    // The steps of opening after the form exists: the lists, the first article and the rules of
    // what the user sees.
    void abrir()
    {
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        AnulaArticulosSinCodigo();
        if (m_idArt == 0)
            GetIdPrimerArticulo(m_idArt);
        // The lists come before mostrar because ponerCombo can select only items that are already
        // in the combo. preparar comes last because it reads TipoArticulo from the row that
        // mostrar has loaded.
        abrirListas();
        mostrar(m_idArt);
        preparar();
    }

    // ---- The record, for the shared routines ----

    bool modificado() const { return !m_fila.isEmpty() && m_fila != m_original; }

    // Save: the permission (16, or 15 for an insert), the stamp, the write. Without the permission
    // the changes are dropped, so nothing that is refused stays pending.
    bool grabar()
    {
        // With nothing changed the save counts as done, with no permission check and no write, so
        // a caller may go on to leave the record.
        if (!modificado())
            return true;
        // Both versions of the row are handed over, the one last read and the edited one. The
        // three outcomes differ in what happens to the edits: stored, dropped, or kept.
        switch (GrabarFilaArticulo(m_idArt, m_original, m_fila)) {
        case TGrabaArticulo::Grabado:
            m_grabados = true;
            // Reads the row back, so m_original and m_fila are equal again and include whatever
            // the write itself set in the row.
            mostrar(m_idArt);
            return true;
        case TGrabaArticulo::SinPermiso:
            cancelar();
            // True although nothing was written: the edits are gone, so nothing holds the user on
            // this record. m_grabados stays as it was, which is how alCerrar tells this case from
            // a real save.
            return true;
        case TGrabaArticulo::Fallo:
            // m_fila keeps the edits, so the user can correct them and try again.
            return false;
        }
        return false;
    }

    // Goes back to the row as last read, without a new query, and redraws the controls from it
    // before telling the shared state that the edit is over.
    void cancelar()
    {
        m_fila = m_original;
        cargarControles();
        ABMAfterCancel(m_abm);
    }

    // An unknown field name gives an invalid QVariant, which the conversions used in this form
    // turn into 0, false or an empty text.
    QVariant valor(const QString& campo) const { return m_fila.value(campo); }
    void setValor(const QString& campo, const QVariant& v)
    {
        // A field the query did not bring is ignored. This also covers the time when no article is
        // loaded and the row is empty: typing then leaves m_fila empty and modificado() false.
        if (m_fila.indexOf(campo) < 0)
            return;
        m_fila.setValue(campo, v);
        // While cargarControles is running, a value that arrives here is not a user's change and
        // must not be announced as one.
        if (!m_cargando)
            ABMDataChange(m_abm);
    }

    // ---- Navigation ----

    void irA(bool encontrado, int id)
    {
        // When there is no next or previous article the current one stays on screen.
        if (encontrado && id != 0)
            mostrar(id);
    }
    // Takes the code from the stored row, not from the code box, so a half-typed code does not
    // alter where "previous" and "next" start from.
    QString codigoActual() const { return m_original.value(QStringLiteral("Codigo")).toString(); }
    int idActual() const { return m_idArt; }

    // Makes an article the current one. It replaces both copies of the row, so pending edits are
    // gone once it runs; navegar and salirDelCodigo ask ABMPuedeSalirDelRegistro before calling
    // it. If the row can't be read the form stays open with id 0, which disables the buttons and
    // the image tab that need an article.
    void mostrar(int id)
    {
        m_idArt = id;
        QSqlRecord fila;
        if (!LeerFilaArticulo(id, fila))
            m_idArt = 0;
        // Both copies start out equal, which is what makes modificado() false right after loading.
        m_original = fila;
        m_fila = fila;
        cargarControles();
        const bool hay = m_idArt != 0;
        for (QWidget* w : { static_cast<QWidget*>(m_btnInsumos), static_cast<QWidget*>(m_btnDescAdic),
                 static_cast<QWidget*>(m_btnNotas), static_cast<QWidget*>(m_btnPrecios),
                 static_cast<QWidget*>(m_btnBorrar) })
            w->setEnabled(hay);
        m_tabs->setTabEnabled(m_tabs->indexOf(m_imagenes), hay);
        m_imagenes->setArticulo(m_idArt);
        m_proveedores->setArticulo(m_idArt, codigoActual());
        // Overwrites the panel on each load, so a caller that wants another text there must set it
        // after mostrar.
        m_panelCantidad->setText(QStringLiteral("Articulos Mostrados : ") + QString::number(hay ? 1 : 0));
        ABMAfterCancel(m_abm);
        ABMIndexAfterScroll(m_abm);
    }

    // True only if the closing itself saved something. Saves made earlier with the Save button do
    // not count.
    bool resultadoAlCerrar() const { return m_guardadoAlCerrar; }

    // What the window does once it is closed by any way but "&Salir": changes still pending are
    // saved, under the same permission as Save.
    void alCerrar()
    {
        if (m_salir || !modificado())
            return;
        // m_grabados is set aside and cleared so that, after grabar, it tells whether this one
        // save wrote the row. For example, with an earlier save and a refused one now,
        // m_guardadoAlCerrar becomes false while m_grabados returns to true.
        const bool antes = m_grabados;
        m_grabados = false;
        grabar();
        m_guardadoAlCerrar = m_grabados;
        m_grabados = m_grabados || antes;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const int k = e->key();
        switch (k) {
        case Qt::Key_F2:
            grabarBoton();
            return;
        case Qt::Key_F3:
            buscar();
            return;
        case Qt::Key_F5:
            // The function keys follow the state of their buttons, so F5, F8 and F9 do nothing
            // while no article is loaded. F2 needs no test here because grabarBoton makes its own.
            if (m_btnDescAdic->isEnabled())
                descripcionAdicional();
            return;
        case Qt::Key_F8:
            if (m_btnNotas->isEnabled())
                notas();
            return;
        case Qt::Key_F9:
            if (m_btnInsumos->isEnabled())
                insumos();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter moves to the next control and is not passed on to QDialog, which would
            // otherwise press a default button.
            SiguienteControl(focusWidget());
            return;
        default:
            break;
        }
        // The shared routine sees the remaining keys before QDialog does. QDialog would close the
        // window on Esc at once, without the question about pending changes.
        if (ABMFormKeyDown(m_abm, k, e->modifiers()))
            return;
        QDialog::keyPressEvent(e);
    }

    void reject() override
    {
        // Esc reaches here only through the shared close routine, which has already asked.
        alCerrar();
        QDialog::reject();
    }

    void closeEvent(QCloseEvent* e) override
    {
        // QDialog::closeEvent calls reject() on a visible dialog, so alCerrar can run a second
        // time. After a successful save the second run finds nothing pending and leaves
        // m_guardadoAlCerrar untouched.
        alCerrar();
        QDialog::closeEvent(e);
    }

private:
    // ---- Building the form ----

    QLineEdit* texto(const char* campo, int largo, bool soloLectura = false, bool mayusculas = false)
    {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edt") + QLatin1String(campo));
        e->setProperty(kCampo, QLatin1String(campo));
        // QLineEdit cuts longer texts to this length, loaded ones too. The date boxes use 10, just
        // enough for dd/MM/yyyy.
        e->setMaxLength(largo);
        e->setReadOnly(soloLectura);
        // Upper case first, so the field takes the text as the box shows it.
        if (mayusculas)
            EditEnMayusculas(e);
        if (!soloLectura)
            connect(e, &QLineEdit::textEdited, this, [this, e] {
                // textEdited fires for typing but not for setText, so loading the form does not
                // pass through here. The upper-case setting is read at each edit, because preparar
                // sets it after the boxes have been created.
                setValor(e->property(kCampo).toString(), m_todoMayusculas ? e->text().toUpper() : e->text());
                ABMHabilitarGrabar(m_abm);
            });
        // Read-only boxes are listed too, since cargarControles fills whatever is in this list;
        // they just have no connection that writes back.
        m_textos << e;
        return e;
    }

    // Creates an editable number tied to a column. Unlike the text boxes and combos it does not
    // call setValor here, but hands the edit to the shared routine that validates changes.
    QDoubleSpinBox* numero(const char* campo, int decimales = 2)
    {
        auto* e = new QDoubleSpinBox(this);
        e->setObjectName(QStringLiteral("Edt") + QLatin1String(campo));
        e->setProperty(kCampo, QLatin1String(campo));
        // The default range of a QDoubleSpinBox ends at 99.99 and setValue clamps to the range, so
        // without this a stored 1500 would show as 99.99.
        e->setRange(-1e12, 1e12);
        e->setDecimals(decimales);
        e->setGroupSeparatorShown(true);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setAlignment(Qt::AlignRight);
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, e] {
            // A second guard besides the signal blocker in cargarControles: a value set while
            // loading is not taken for the user's.
            if (!m_cargando)
                ABMValidateEditChange(m_abm, e);
        });
        m_numeros << e;
        return e;
    }

    // Creates a number that is only shown. It has no column property and is not in m_numeros, so
    // cargarControles or calcularFinales must set it by name. Without focus, it is also left out
    // of the tab order.
    QDoubleSpinBox* mostrador(const char* nombre, int decimales = 2)
    {
        auto* e = new QDoubleSpinBox(this);
        e->setObjectName(QLatin1String(nombre));
        e->setRange(-1e15, 1e15);
        e->setDecimals(decimales);
        e->setGroupSeparatorShown(true);
        e->setReadOnly(true);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setAlignment(Qt::AlignRight);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    }

    QCheckBox* marca(const char* campo, const QString& titulo)
    {
        auto* c = new QCheckBox(titulo, this);
        c->setObjectName(QStringLiteral("Chk") + QLatin1String(campo));
        c->setProperty(kCampo, QLatin1String(campo));
        // Uses clicked and not toggled, because setChecked emits toggled but not clicked; ticking
        // the boxes while loading therefore does not reach the shared routine.
        connect(c, &QCheckBox::clicked, this, [this, c] { ABMCheckBoxClick(m_abm, c); });
        m_marcas << c;
        return c;
    }

    QComboBox* combo(const char* campo)
    {
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("Cmb") + QLatin1String(campo));
        c->setProperty(kCampo, QLatin1String(campo));
        // activated comes only from the user's choice, not from setCurrentIndex, so selecting the
        // loaded value leaves the row alone.
        connect(c, &QComboBox::activated, this, [this, c] {
            setValor(c->property(kCampo).toString(), c->currentData());
            // Choosing a VAT rate also stores its percentage, so both fields change together. The
            // comparison is made when the signal fires, by which time m_tasaIVA has been assigned.
            // An index outside m_porcIVA gives 0.
            if (c == m_tasaIVA)
                setValor(QStringLiteral("PorcentajeAlicuotaIVA"), m_porcIVA.value(c->currentIndex()));
            ABMHabilitarGrabar(m_abm);
        });
        m_combos << c;
        return c;
    }

    QPushButton* boton(const char* nombre, const QString& titulo, void (TFrmArticulosABM::*accion)())
    {
        auto* b = new QPushButton(titulo, this);
        b->setObjectName(QLatin1String(nombre));
        // Push buttons in a QDialog are auto-default, so Enter could press one of them. Here Enter
        // is meant to move between controls.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, accion);
        return b;
    }

    QToolButton* puntos(const char* nombre, void (TFrmArticulosABM::*accion)())
    {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nombre));
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, accion);
        return b;
    }

    // Creates the controls and their connections, with no article data. The pointer members get
    // their values here and in the three tab builders it calls, so nothing that uses them may run
    // earlier. Its order on screen matters little to the rest of the code, except that the tabs
    // are later found with indexOf and not by a fixed number.
    void armar()
    {
        auto* principal = new QHBoxLayout;
        auto* izquierda = new QVBoxLayout;

        // Header.
        auto* cabecera = new QGridLayout;
        // This box is deliberately built without texto(): it carries no column property and does
        // not write to the row. Typing a code here looks up another article, as salirDelCodigo
        // shows, and does not rename the current one.
        m_codigo = new QLineEdit(this);
        m_codigo->setObjectName(QStringLiteral("EdtCodigo"));
        m_codigo->setMaxLength(20);
        EditEnMayusculas(m_codigo);
        connect(m_codigo, &QLineEdit::editingFinished, this, [this] { salirDelCodigo(); });
        m_btnNuevo = new QToolButton(this);
        m_btnNuevo->setObjectName(QStringLiteral("BtnNuevo"));
        m_btnNuevo->setText(QStringLiteral("+"));
        m_btnNuevo->setToolTip(QStringLiteral("Nuevo Artículo"));
        // Goes through a lambda because nuevoArticulo returns bool, while puntos() accepts only
        // methods that return void.
        connect(m_btnNuevo, &QToolButton::clicked, this, [this] { nuevoArticulo(); });
        m_codigoExtenso = texto("CodigoExtenso", 20, false, true);
        m_id = new QLineEdit(this);
        m_id->setObjectName(QStringLiteral("EdtIdArticulo"));
        m_id->setReadOnly(true);
        m_id->setMaximumWidth(90);
        m_descripcion = texto("Descripcion", 80);
        m_descAdicional = texto("DescripcionAdicional1", 40);
        m_etiquetaDescAdic = new QLabel(QStringLiteral("Descripcion Adicional :"), this);
        m_btnBuscar = boton("BtnBuscar", QStringLiteral("&Buscar [F3]"), &TFrmArticulosABM::buscar);
        m_btnBuscar->setMinimumHeight(48);
        auto* filaCodigo = new QHBoxLayout;
        filaCodigo->addWidget(m_codigo, 1);
        filaCodigo->addWidget(m_btnNuevo);
        cabecera->addWidget(new QLabel(QStringLiteral("Código :"), this), 0, 0);
        cabecera->addLayout(filaCodigo, 0, 1);
        cabecera->addWidget(new QLabel(QStringLiteral("Código Extenso :"), this), 0, 2);
        cabecera->addWidget(m_codigoExtenso, 0, 3);
        cabecera->addWidget(m_id, 0, 4);
        cabecera->addWidget(new QLabel(QStringLiteral("Descripción :"), this), 1, 0);
        cabecera->addWidget(m_descripcion, 1, 1, 1, 4);
        cabecera->addWidget(m_etiquetaDescAdic, 2, 0);
        cabecera->addWidget(m_descAdicional, 2, 1, 1, 4);
        cabecera->addWidget(m_btnBuscar, 0, 5, 3, 1);
        cabecera->setColumnStretch(1, 1);
        cabecera->setColumnStretch(3, 1);
        izquierda->addLayout(cabecera);

        // Stock and last supplier.
        m_pnlStock = new QGroupBox(this);
        m_pnlStock->setObjectName(QStringLiteral("PnlStock"));
        auto* stock = new QHBoxLayout(m_pnlStock);
        // qMax keeps a negative count of decimals from reaching the spin box.
        m_stock = mostrador("EdtStock", qMax(0, GetDecimalesUnidades()));
        auto* btnStock = puntos("BtnStockDepositos", &TFrmArticulosABM::stockPorDeposito);
        m_etiquetaMinimo = new QLabel(QStringLiteral("Mínimo"), this);
        m_minimo = numero("StockMinimo1");
        m_etiquetaMaximo = new QLabel(QStringLiteral("Máximo"), this);
        m_maximo = numero("StockMaximo");
        m_btnPropDeposito
            = boton("BtnPropDeposito", QStringLiteral("Propidades en Depósito"), &TFrmArticulosABM::propiedadesDeposito);
        stock->addWidget(new QLabel(QStringLiteral("Stock Actual"), this));
        stock->addWidget(m_stock);
        stock->addWidget(btnStock);
        stock->addWidget(m_etiquetaMinimo);
        stock->addWidget(m_minimo);
        stock->addWidget(m_etiquetaMaximo);
        stock->addWidget(m_maximo);
        stock->addWidget(m_btnPropDeposito);
        stock->addStretch(1);
        izquierda->addWidget(m_pnlStock);

        auto* proveedor = new QHBoxLayout;
        m_codUltProv = texto("CodUltProveedor", 10, true);
        m_codUltProv->setMaximumWidth(100);
        m_nomUltProv = texto("NomUltProveedor", 60, true);
        m_fechaUltCompra = texto("FechaUltimaCompra", 10, true);
        m_fechaUltCompra->setMaximumWidth(100);
        m_btnUltProv = puntos("BtnUltProveedor", &TFrmArticulosABM::cambiarUltimoProveedor);
        proveedor->addWidget(new QLabel(QStringLiteral("Cod.Ult.Prov."), this));
        proveedor->addWidget(m_codUltProv);
        proveedor->addWidget(m_nomUltProv, 1);
        proveedor->addWidget(new QLabel(QStringLiteral("Ult. Compra"), this));
        proveedor->addWidget(m_fechaUltCompra);
        proveedor->addWidget(m_btnUltProv);
        izquierda->addLayout(proveedor);

        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("PgcArticulos"));
        armarGenerales();
        armarPrecios();
        armarImpuestos();
        m_imagenes = new TWidArticulosImagenes(this);
        m_tabs->addTab(m_imagenes, QStringLiteral("Imagenes"));
        m_proveedores = new TWidArticulosProveedores(this);
        m_tabs->addTab(m_proveedores, QStringLiteral("Proveedores"));
        m_lotes = new QWidget(this);
        auto* lotes = new QVBoxLayout(m_lotes);
        lotes->addWidget(marca("UsaLotes", QStringLiteral("Utiliza Lotes")));
        lotes->addWidget(marca("UsaSeries", QStringLiteral("Utiliza números de Series")));
        lotes->addStretch(1);
        m_tabs->addTab(m_lotes, QStringLiteral("Lotes y Series"));
        izquierda->addWidget(m_tabs, 1);

        // Dates, read-only.
        auto* fechas = new QHBoxLayout;
        const std::pair<const char*, QString> camposFecha[] = { { "FechaAlta", QStringLiteral("Fecha Alta") },
            { "FechaUltimoCambio", QStringLiteral("Ult.Cambio") },
            { "FechaUltimaOperacion", QStringLiteral("Ult.Oper") }, { "FechaCambioPrecio", QStringLiteral("C.Precio") } };
        for (const auto& [campo, titulo] : camposFecha) {
            fechas->addWidget(new QLabel(titulo, this));
            auto* f = texto(campo, 10, true);
            f->setFocusPolicy(Qt::NoFocus);
            f->setMaximumWidth(100);
            fechas->addWidget(f);
        }
        fechas->addStretch(1);
        izquierda->addLayout(fechas);
        principal->addLayout(izquierda, 1);

        // Right column.
        auto* derecha = new QVBoxLayout;
        auto* nav = new QHBoxLayout;
        const std::pair<const char*, QString> navegacion[]
            = { { "BtnPrimero", QStringLiteral("|<") }, { "BtnAnterior", QStringLiteral("<") },
                  { "BtnSiguiente", QStringLiteral(">") }, { "BtnUltimo", QStringLiteral(">|") } };
        for (int i = 0; i < 4; ++i) {
            auto* b = new QToolButton(this);
            b->setObjectName(QLatin1String(navegacion[i].first));
            b->setText(navegacion[i].second);
            // i is captured by value, so each button keeps its own number, 0 to 3, which navegar
            // turns into first, previous, next or last.
            connect(b, &QToolButton::clicked, this, [this, i] { navegar(i); });
            nav->addWidget(b);
        }
        derecha->addLayout(nav);
        m_btnInsumos = boton("BtnInsumos", QStringLiteral("&Insumos [F9]"), &TFrmArticulosABM::insumos);
        m_btnCambiaStock = boton("BtnCambiaStock", QStringLiteral("Cambia Stock [F4]"), &TFrmArticulosABM::cambiarStock);
        m_btnDescAdic
            = boton("BtnDescAdic", QStringLiteral("Descrip. Adic.[F5]"), &TFrmArticulosABM::descripcionAdicional);
        m_btnNotas = boton("BtnNotas", QStringLiteral("&Notas [F8]"), &TFrmArticulosABM::notas);
        auto* btnMov = boton("BtnMovimientos", QStringLiteral("M&ovimientos"), &TFrmArticulosABM::movimientos);
        m_btnBorrar = boton("BtnBorrar", QStringLiteral("&Borrar"), &TFrmArticulosABM::borrar);
        m_btnGrabar = boton("BtnGrabar", QStringLiteral("&Grabar [F2]"), &TFrmArticulosABM::grabarBoton);
        auto* btnSalir = boton("BtnSalir", QStringLiteral("&Salir"), &TFrmArticulosABM::salir);
        for (QPushButton* b : { m_btnInsumos, m_btnCambiaStock, m_btnDescAdic, m_btnNotas, btnMov })
            derecha->addWidget(b);
        derecha->addStretch(1);
        for (QPushButton* b : { m_btnBorrar, m_btnGrabar, btnSalir })
            derecha->addWidget(b);
        principal->addLayout(derecha);

        auto* todo = new QVBoxLayout(this);
        todo->addLayout(principal, 1);
        m_barra = new QStatusBar(this);
        m_barra->setSizeGripEnabled(false);
        m_panelCantidad = new QLabel(this);
        m_barra->addPermanentWidget(m_panelCantidad);
        todo->addWidget(m_barra);
        CapturaHint(m_barra);

        // These actions are in no menu or toolbar of this form. They stand for features by name:
        // preparar looks them up with accion() to decide on tabs and deposit controls, so they
        // must exist before it runs.
        for (const char* nombre : { "ActArticulosImagenes", "ActArticulosUsaLotesSerie", "ActUsaDepositos",
                 "ActUsaProduccion" }) {
            auto* a = new QAction(this);
            a->setObjectName(QLatin1String(nombre));
            addAction(a);
            m_acciones << a;
        }
        resize(980, 680);
    }

    void armarGenerales()
    {
        auto* w = new QWidget(this);
        auto* g = new QGridLayout(w);
        m_divisa = combo("Divisa");
        m_unidad = combo("Id_Unidad");
        m_rubro = combo("Rubro");
        m_despacho = texto("Despacho", 25);
        m_ubicacion = texto("UbicacionFisica", 40);
        m_tipo = combo("TipoArticulo");
        m_artBase = new QLineEdit(w);
        m_artBase->setObjectName(QStringLiteral("EdtArtBase"));
        m_artBase->setReadOnly(true);
        m_rubroDescuento = combo("RubroDescuento");
        m_etiquetaRubroDescuento = new QLabel(QStringLiteral("Rubro de Descuento"), w);
        m_estado = combo("Estado");
        auto* filaRubro = new QHBoxLayout;
        filaRubro->addWidget(m_rubro, 1);
        filaRubro->addWidget(puntos("BtnRubros", &TFrmArticulosABM::rubros));
        int f = 0;
        // Adds a label and either a control or a layout on the next grid row. It captures f by
        // reference, so each call moves the row on for whatever is added after it.
        const auto fila = [&](const QString& titulo, QWidget* control, QLayout* disposicion = nullptr) {
            g->addWidget(new QLabel(titulo, w), f, 0);
            if (control)
                g->addWidget(control, f, 1);
            else
                g->addLayout(disposicion, f, 1);
            ++f;
        };
        fila(QStringLiteral("Divisa del Artículo"), m_divisa);
        fila(QStringLiteral("Unidad de Medida"), m_unidad);
        fila(QStringLiteral("Rubro"), nullptr, filaRubro);
        fila(QStringLiteral("Despacho Unico"), m_despacho);
        fila(QStringLiteral("Ubicación Física"), m_ubicacion);
        fila(QStringLiteral("Tipo de Artículo"), m_tipo);
        fila(QStringLiteral("Artículo Base"), m_artBase);
        // Added by hand and not with fila, because preparar hides this label along with its combo
        // and so needs a pointer to it.
        g->addWidget(m_etiquetaRubroDescuento, f, 0);
        g->addWidget(m_rubroDescuento, f++, 1);
        fila(QStringLiteral("Estado"), m_estado);

        auto* derecha = new QGridLayout;
        int d = 0;
        const std::pair<const char*, QString> medidas[] = { { "CantidadXPaquete", QStringLiteral("Cantidad por Paquete") },
            { "Peso", QStringLiteral("Peso") }, { "Volumen", QStringLiteral("Volumen") } };
        for (const auto& [campo, titulo] : medidas) {
            derecha->addWidget(new QLabel(titulo, w), d, 0);
            derecha->addWidget(numero(campo), d++, 1);
        }
        derecha->addWidget(marca("EsArticuloImportado", QStringLiteral("Es Importado")), d++, 0, 1, 2);
        derecha->addWidget(marca("EsPVenta", QStringLiteral("Disponible para la Venta")), d++, 0, 1, 2);
        derecha->addWidget(marca("EsPCompra", QStringLiteral("Disponible para la Compra")), d++, 0, 1, 2);
        derecha->addWidget(marca("ManejaStock", QStringLiteral("Maneja Stock")), d++, 0, 1, 2);
        derecha->setRowStretch(d, 1);
        // Placed after the left rows because it spans them: f is 9 here, eight rows from fila and
        // the discount one. The brand and model row then takes row 9 and the list options row 10.
        g->addLayout(derecha, 0, 2, f, 1);
        g->setColumnStretch(1, 1);

        // Label, combo and button share one panel so that a single setVisible hides the brand as a
        // whole. The model stays outside and remains visible.
        m_pnlMarca = new QWidget(w);
        auto* filaMarca = new QHBoxLayout(m_pnlMarca);
        filaMarca->setContentsMargins(0, 0, 0, 0);
        m_marca = combo("Id_Marca");
        filaMarca->addWidget(new QLabel(QStringLiteral("Marca"), w));
        filaMarca->addWidget(m_marca, 1);
        filaMarca->addWidget(puntos("BtnMarcas", &TFrmArticulosABM::marcas));
        auto* filaModelo = new QHBoxLayout;
        filaModelo->addWidget(m_pnlMarca, 1);
        filaModelo->addWidget(new QLabel(QStringLiteral("Modelo"), w));
        filaModelo->addWidget(texto("Modelo", 40), 1);
        g->addLayout(filaModelo, f++, 0, 1, 3);

        auto* lista = new QGroupBox(w);
        auto* l = new QHBoxLayout(lista);
        l->addWidget(marca("EstaEnLista", QStringLiteral("Figura en Lista")));
        l->addWidget(marca("SaltaPagEnLista", QStringLiteral("Salta Pág.en Lista")));
        l->addWidget(marca("EsTitulo", QStringLiteral("Es Título en Lista")));
        l->addWidget(marca("EsOferta", QStringLiteral("Esta en Oferta")));
        l->addWidget(marca("TieneMensaje", QStringLiteral("Activa Mensaje")));
        l->addWidget(new QLabel(QStringLiteral("Nro.Orden en Lista"), w));
        auto* orden = new QLineEdit(w);
        orden->setObjectName(QStringLiteral("EdtNroOrdenLista"));
        orden->setMaximumWidth(60);
        l->addWidget(orden);
        g->addWidget(lista, f++, 0, 1, 3);
        g->setRowStretch(f, 1);
        m_tabs->addTab(w, QStringLiteral("Datos &Generales"));
    }

    void armarPrecios()
    {
        auto* w = new QWidget(this);
        auto* g = new QGridLayout(w);
        const int dec = qMax(0, GetDecimalesPrecios());
        m_etiquetaCosto = new QLabel(QStringLiteral("Costo última Compra"), w);
        m_costo = mostrador("EdtCostoUltimaCompra", dec);
        g->addWidget(m_etiquetaCosto, 0, 0);
        g->addWidget(m_costo, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Final"), w), 0, 3);
        // Row i of the grid arrays shows the fields numbered i + 1: index 0 is on grid row 1 and
        // takes Recargos1 and PrecioVenta1. Prices use the configured decimals, while surcharges
        // and final prices keep the default of two.
        for (int i = 0; i < 3; ++i) {
            m_etiquetaRecargo[i] = new QLabel(w);
            m_etiquetaPrecio[i] = new QLabel(w);
            // The byte array is a temporary that lives until the end of this statement. That is
            // enough, since mostrador uses the name at once and keeps no pointer to it.
            m_recargo[i] = mostrador(QStringLiteral("EdtRecargos%1").arg(i + 1).toLatin1().constData());
            m_precio[i] = mostrador(QStringLiteral("EdtPrecioVenta%1").arg(i + 1).toLatin1().constData(), dec);
            m_final[i] = mostrador(QStringLiteral("EdtFinal%1").arg(i + 1).toLatin1().constData());
            m_final[i]->setStyleSheet(QStringLiteral("QDoubleSpinBox { background: #c8f0c8; }"));
            g->addWidget(m_etiquetaRecargo[i], 1 + i, 0);
            g->addWidget(m_recargo[i], 1 + i, 1);
            g->addWidget(m_etiquetaPrecio[i], 1 + i, 2);
            g->addWidget(m_precio[i], 1 + i, 3);
            g->addWidget(m_final[i], 1 + i, 4);
        }
        g->addWidget(new QLabel(QStringLiteral("Descuento Fijo"), w), 4, 0);
        g->addWidget(numero("DescuentoFijo"), 4, 1);
        m_btnPrecios = boton("BtnModificarPrecios", QStringLiteral("Modificar Precios"), &TFrmArticulosABM::precios);
        g->addWidget(m_btnPrecios, 5, 0, 1, 2);
        g->setRowStretch(6, 1);
        g->setColumnStretch(5, 1);
        m_tabs->addTab(w, QStringLiteral("Precios"));
    }

    void armarImpuestos()
    {
        auto* w = new QWidget(this);
        auto* g = new QGridLayout(w);
        m_actividad = combo("CodActividadAfip");
        m_tasaIVA = combo("Id_TasaIVA");
        // Read-only: the code changes only through the button beside it, in codigoCOT.
        m_cot = texto("CodigoCOT", 10, true);
        auto* filaCot = new QHBoxLayout;
        filaCot->addWidget(m_cot, 1);
        filaCot->addWidget(puntos("BtnCodigoCOT", &TFrmArticulosABM::codigoCOT));
        m_porcentaje = numero("Porcentaje");
        m_etiquetaPorcentaje = new QLabel(QStringLiteral("Valor Porcentaje"), w);
        int f = 0;
        g->addWidget(new QLabel(QStringLiteral("Actividad"), w), f, 0);
        g->addWidget(m_actividad, f++, 1);
        g->addWidget(new QLabel(QStringLiteral("Retención unitaria"), w), f, 0);
        g->addWidget(numero("RetunitFija"), f++, 1);
        g->addWidget(new QLabel(QStringLiteral("Alicuota IVA"), w), f, 0);
        g->addWidget(m_tasaIVA, f++, 1);
        g->addWidget(new QLabel(QStringLiteral("Gravado IVA %"), w), f, 0);
        g->addWidget(numero("GravadoIVA"), f++, 1);
        g->addWidget(m_etiquetaPorcentaje, f, 0);
        g->addWidget(m_porcentaje, f++, 1);
        g->addWidget(new QLabel(QStringLiteral("Codigo ARBA"), w), f, 0);
        g->addLayout(filaCot, f++, 1);
        m_pnlImpInternos = new QGroupBox(w);
        m_pnlImpInternos->setObjectName(QStringLiteral("PnlImpInternos"));
        auto* ii = new QHBoxLayout(m_pnlImpInternos);
        ii->addWidget(new QLabel(QStringLiteral("Impuesto Interno Fijo"), w));
        ii->addWidget(numero("ImpIntFijo"));
        ii->addWidget(new QLabel(QStringLiteral("Impuesto Interno %"), w));
        ii->addWidget(numero("ImpIntPorc"));
        g->addWidget(m_pnlImpInternos, f++, 0, 1, 2);
        g->setRowStretch(f, 1);
        g->setColumnStretch(1, 1);
        m_tabs->addTab(w, QStringLiteral("Impuestos"));
    }

    // ---- Lists, preparation and loading ----

    void abrirListas()
    {
        // One model serves several lists in turn. This works because llenarCombo copies the rows
        // into the combo before the model is opened again.
        auto* m = new QSqlQueryModel(this);
        AbrirListaArticuloABM(TListaArticuloABM::Divisas, m);
        llenarCombo(m_divisa, m);
        AbrirListaArticuloABM(TListaArticuloABM::Unidades, m);
        llenarCombo(m_unidad, m);
        AbrirListaArticuloABM(TListaArticuloABM::TiposArticulo, m);
        llenarCombo(m_tipo, m);
        AbrirListaArticuloABM(TListaArticuloABM::Estados, m);
        llenarCombo(m_estado, m);
        AbrirListaArticuloABM(TListaArticuloABM::TasasIVA, m);
        llenarCombo(m_tasaIVA, m);
        // Keeps the percentages in the same order as the items of m_tasaIVA, one per row, so that
        // the combo's index finds its rate. It must be filled while m still holds the VAT list;
        // sorting or filtering the combo alone would pair rates with the wrong percentages.
        m_porcIVA.clear();
        for (int i = 0; i < m->rowCount(); ++i)
            m_porcIVA << m->index(i, 2).data().toDouble();
        abrirMarcas();
        if (DtMod) {
            DtMod->AbrirLookups(true);
            llenarCombo(m_rubro, DtMod->MyQArticulosRubros(), 2);
            QSqlQueryModel* d = DtMod->MyQDescuentosMaestro();
            m_rubroDescuento->clear();
            // Read by field name and not by column position, so llenarCombo does not fit this
            // list.
            for (int i = 0; i < d->rowCount(); ++i)
                m_rubroDescuento->addItem(d->record(i).value(QStringLiteral("Nombre")).toString(),
                    d->record(i).value(QStringLiteral("TIPO")));
        }
        delete m;
    }

    // Separate from abrirListas because marcas() calls it again after the brands window. The model
    // can be a local, since the combo keeps its own copies.
    void abrirMarcas()
    {
        QSqlQueryModel m;
        AbrirListaArticuloABM(TListaArticuloABM::Marcas, &m);
        llenarCombo(m_marca, &m);
    }

    // Applies permissions and settings to the finished form. abrir calls it once, after the first
    // article is loaded.
    void preparar()
    {
        // Runs before the actions are asked for isVisible below, so the tabs follow the
        // permissions applied here.
        AplicaPermisosUsuario(this);
        m_todoMayusculas = DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula"));
        if (m_todoMayusculas)
            EditsEnMayusculas(this);
        const bool tecnico = EsUsuarioTecnico();
        m_id->setVisible(tecnico);
        const int tipo = m_original.value(QStringLiteral("TipoArticulo")).toInt();
        // Only these article types show the stock panel and the stock button: an article of type 4
        // shows them, one of type 2 does not.
        const bool conStock = QList<int> { 1, 4, 5, 6, 8 }.contains(tipo);
        m_pnlStock->setVisible(conStock);
        m_btnCambiaStock->setVisible(conStock);
        const bool costo = TienePermiso(kPermisoVerCostos, false);
        m_etiquetaCosto->setVisible(costo);
        m_costo->setVisible(costo);
        m_tabs->setTabVisible(m_tabs->indexOf(m_imagenes), accion("ActArticulosImagenes")->isVisible());
        m_tabs->setTabVisible(m_tabs->indexOf(m_lotes), accion("ActArticulosUsaLotesSerie")->isVisible());
        m_btnUltProv->setVisible(TienePerfil(Conjunto256 { 1 }, false));
        m_pnlImpInternos->setEnabled(EsAgentePercRet(true, 1, 0) || EsAgentePercRet(false, 1, 0));
        m_pnlMarca->setVisible(DtMod && DtMod->SucursalBool(QStringLiteral("UsaMarcasEnArticulos")));
        const bool depositos = EsAccionHabilitada(accion("ActUsaDepositos"));
        // Minimum and maximum are edited here only when deposits are not in use. With deposits,
        // the button for the deposit's properties appears instead; it sits inside the stock panel,
        // so it stays hidden if the panel is.
        for (QWidget* c : { static_cast<QWidget*>(m_etiquetaMinimo), static_cast<QWidget*>(m_minimo),
                 static_cast<QWidget*>(m_etiquetaMaximo), static_cast<QWidget*>(m_maximo) })
            c->setVisible(conStock && !depositos);
        m_btnPropDeposito->setVisible(depositos);
        for (QWidget* c : { static_cast<QWidget*>(m_etiquetaRubroDescuento), static_cast<QWidget*>(m_rubroDescuento),
                 static_cast<QWidget*>(m_etiquetaPorcentaje), static_cast<QWidget*>(m_porcentaje) }) {
            c->setVisible(tecnico);
            c->setEnabled(tecnico);
        }
        m_tabs->setCurrentIndex(0);
        for (int i = 0; i < 3; ++i) {
            // Rows 0, 1 and 2 take the names of price types 2, 3 and 4.
            const QString nombre = GetNombreTipoDePrecio(quint8(2 + i)).trimmed();
            m_etiquetaRecargo[i]->setText(QStringLiteral("Recargo ") + nombre);
            m_etiquetaPrecio[i]->setText(QStringLiteral("Precio ") + nombre);
        }
        const bool descAdic = LeerIniSI(SeccionIni(), QStringLiteral("UsaDescripcionAdicional1EnRemitos"));
        m_etiquetaDescAdic->setVisible(descAdic);
        m_descAdicional->setVisible(descAdic);
    }

    // Finds one of the actions created in armar by its object name. preparar uses the result
    // without testing it, so a name asked for there must be in armar's list.
    QAction* accion(const char* nombre) const
    {
        for (QAction* a : m_acciones)
            if (a->objectName() == QLatin1String(nombre))
                return a;
        return nullptr;
    }

    // Selects the item whose key equals the value. Both are compared as trimmed text, so an
    // integer 3 matches "3" and a key padded with blanks matches its short form. A null value or
    // one that is not in the list leaves the combo with no selection, while m_fila keeps the
    // value, so showing a record never alters it.
    static void ponerCombo(QComboBox* c, const QVariant& v)
    {
        int i = -1;
        for (int k = 0; k < c->count() && !v.isNull(); ++k)
            if (c->itemData(k).toString().trimmed() == v.toString().trimmed()) {
                i = k;
                break;
            }
        c->setCurrentIndex(i);
    }

    // Redraws the controls from m_fila. It reads the edited copy and not the stored one, so releer
    // can call it without losing what the user has typed.
    void cargarControles()
    {
        m_cargando = true;
        // Blocks the code box until the end of the method, so nothing connected to it reacts to
        // the text being loaded.
        const QSignalBlocker bloqueo(m_codigo);
        m_codigo->setText(m_fila.value(QStringLiteral("Codigo")).toString());
        m_id->setText(m_idArt ? QString::number(m_idArt) : QString());
        for (QLineEdit* e : std::as_const(m_textos)) {
            const QVariant v = m_fila.value(e->property(kCampo).toString());
            // Dates get a fixed format here; other types use their plain text conversion.
            e->setText(v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString());
        }
        // Numeric edits and check boxes: a NULL or empty field shows 0 or unchecked, and loading
        // never counts as a change.
        for (QDoubleSpinBox* e : std::as_const(m_numeros)) {
            const QSignalBlocker b(e);
            e->setValue(m_fila.value(e->property(kCampo).toString()).toDouble());
        }
        for (QCheckBox* c : std::as_const(m_marcas))
            c->setChecked(m_fila.value(c->property(kCampo).toString()).toBool());
        for (QComboBox* c : std::as_const(m_combos))
            ponerCombo(c, m_fila.value(c->property(kCampo).toString()));
        m_stock->setValue(m_fila.value(QStringLiteral("Stock")).toDouble());
        m_costo->setValue(m_fila.value(QStringLiteral("CostoUltimaCompra")).toDouble());
        for (int i = 0; i < 3; ++i) {
            m_recargo[i]->setValue(m_fila.value(QStringLiteral("Recargos%1").arg(i + 1)).toDouble());
            m_precio[i]->setValue(m_fila.value(QStringLiteral("PrecioVenta%1").arg(i + 1)).toDouble());
        }
        m_artBase->setText(GetCodDescArticuloBase(m_fila.value(QStringLiteral("Id_ArtBase")).toInt()));
        // The activities depend on the article's entity, so the list is queried again only when
        // the entity changes or the list is still empty. Moving between articles of the same
        // entity saves a query.
        if (m_actividadEntidad != m_fila.value(QStringLiteral("Id_Entidad")).toLongLong() || m_actividad->count() == 0) {
            m_actividadEntidad = m_fila.value(QStringLiteral("Id_Entidad")).toLongLong();
            QSqlQueryModel m;
            AbrirListaArticuloABM(TListaArticuloABM::Actividades, &m, m_actividadEntidad);
            llenarCombo(m_actividad, &m);
            // The loop above tried to select the activity in the previous list, so the selection
            // has to be repeated after refilling.
            ponerCombo(m_actividad, m_fila.value(QStringLiteral("CodActividadAfip")));
        }
        calcularFinales();
        m_cargando = false;
    }

    // Works out the three final prices from m_fila: each sale price together with the taxed part
    // and the VAT percentage of the article's rate. They are for display only and are not written
    // to the row. With no article they show 0.
    void calcularFinales()
    {
        const double gravado = m_fila.value(QStringLiteral("GravadoIVA")).toDouble();
        const double porc = GetPorcIVA(m_fila.value(QStringLiteral("Id_TasaIVA")).toInt());
        for (int i = 0; i < 3; ++i)
            m_final[i]->setValue(m_idArt == 0 ? 0
                                              : PrecioFinalArticulo(m_fila.value(QStringLiteral("PrecioVenta%1").arg(i + 1)).toDouble(),
                                                    gravado, porc));
    }

    // After an action wrote the row: the stored values come back, the user's pending changes stay.
    void releer()
    {
        QSqlRecord nueva;
        if (!LeerFilaArticulo(m_idArt, nueva))
            return;
        for (int i = 0; i < nueva.count(); ++i) {
            const QString campo = nueva.fieldName(i);
            // A field that is equal in both copies was not touched by the user and takes the new
            // stored value; one that differs keeps the edit. For example, if stock was 10 and is
            // now 12 while the description is being edited, stock becomes 12 and the typed
            // description stays.
            if (m_fila.value(campo) == m_original.value(campo))
                m_fila.setValue(campo, nueva.value(i));
        }
        // Must follow the loop, which still needs the old values to tell which fields were edited.
        // From here on, pending changes are measured against the new row.
        m_original = nueva;
        cargarControles();
        if (!modificado())
            ABMAfterCancel(m_abm);
    }

    // ---- Actions ----

    void navegar(int cual)
    {
        // Deals with pending changes before moving, because mostrar replaces the row.
        if (!ABMPuedeSalirDelRegistro(m_abm))
            return;
        switch (cual) {
        case 0:
            m_indice.primero();
            break;
        case 1:
            m_indice.anterior();
            break;
        case 2:
            m_indice.siguiente();
            break;
        default:
            m_indice.ultimo();
        }
    }

    // Treats the text in the code box as a request to go to that article. A known code loads it;
    // an unknown one is reported and the current code comes back; if there are no articles at all,
    // the quick entry window opens instead. An empty box or the current code does nothing.
    void salirDelCodigo()
    {
        // Leaving the box emits editingFinished, and the messages and windows opened below take
        // the focus away, so this could be entered again while still at work. The flag must be
        // cleared at the end, or later codes would be ignored.
        if (m_enCodigo)
            return;
        const QString codigo = m_codigo->text().trimmed();
        if (codigo.isEmpty() || codigo == codigoActual().trimmed())
            return;
        m_enCodigo = true;
        int id = 0;
        if (GetIdArticuloXCodigo(codigo, id) && id != 0) {
            // If the user chooses to stay on the current record, the box gets that article's code
            // back.
            if (ABMPuedeSalirDelRegistro(m_abm))
                mostrar(id);
            else
                m_codigo->setText(codigoActual());
        } else if (GetCantArticulos() != 0) {
            MsjError(QStringLiteral("El Artículo \"") + codigo + QStringLiteral("\" no existe."));
            m_codigo->setText(codigoActual());
            m_codigo->setFocus();
        } else if (!nuevoArticulo()) {
            m_codigo->setText(codigoActual());
            m_codigo->setFocus();
        }
        m_enCodigo = false;
    }

    // Creates an article in the quick entry window and shows it. Returns false if the permission
    // is missing, the window is cancelled or it gives back id 0; salirDelCodigo then restores the
    // code box.
    bool nuevoArticulo()
    {
        if (!TienePermiso(kPermisoAltaArticulo, true))
            return false;
        TRArticulo a;
        LimpiaRArticulo(a);
        if (AbrirArticulosAltaRapida(QString(), a) != mrOk || a.IdArticulo == 0)
            return false;
        RegistraLogUsuario(QStringLiteral("Alta Articulo"), QStringLiteral("ARTICULOS"), a.IdArticulo, 20);
        m_panelCantidad->setText(QStringLiteral("Artículos Disponibles : ") + QString::number(GetCantArticulos()));
        mostrar(a.IdArticulo);
        // Set after mostrar, which has just put its own count in this panel.
        m_panelCantidad->setText(QStringLiteral("Artículos Disponibles : ") + QString::number(GetCantArticulos()));
        m_codigo->setFocus();
        return true;
    }

    void buscar()
    {
        TRArticulo a;
        LimpiaRArticulo(a);
        if (AbrirArticulosMuestra(ArtOrdXDescripcion, kTipoPrecioPublico, GetListaRubrosPermitidos(),
                TSOBTiposArticulos {}, true, true, true, a)
                != mrOk
            || a.IdArticulo == 0)
            return;
        mostrar(a.IdArticulo);
        m_codigo->setFocus();
    }

    void grabarBoton()
    {
        // F2 also arrives here, so the button's state is checked to keep the key from saving when
        // the button could not.
        if (!m_btnGrabar->isEnabled())
            return;
        ABMGrabar(m_abm, m_btnGrabar);
    }

    void salir()
    {
        // Leaves without saving: the edits are dropped and the base reject() is called directly,
        // skipping the override that would save them. The flag makes alCerrar do nothing if it is
        // still reached.
        m_salir = true;
        cancelar();
        QDialog::reject();
    }

    void borrar()
    {
        if (m_idArt == 0 || !TienePermiso(kPermisoBorraArticulo, true))
            return;
        // An article with movement lines is refused before the question is asked, so the user does
        // not confirm something that can't be done.
        if (GetCantLineasArticulo(m_idArt) > 0) {
            MsjError(QStringLiteral("El Artículo posee Movimientos, imposible de eliminar."));
            return;
        }
        if (!ConfirmaSiNo(QStringLiteral("¿Borra Código : ") + codigoActual() + QStringLiteral("?")))
            return;
        if (!BorrarArticuloLogico(m_idArt))
            return;
        // Drops any edits to the deleted article, then the form moves to the first one that
        // remains. If none is found, mostrar is left with an id that gives no row and the form
        // goes blank.
        m_fila = m_original;
        int primero = 0;
        GetIdPrimerArticulo(primero);
        mostrar(primero);
        m_panelCantidad->setText(QStringLiteral("Articulos Disponibles : ") + QString::number(GetCantArticulos()));
    }

    void cambiarStock()
    {
        // Tests visibility as well as the enabled state, because preparar hides the button for
        // article types without stock.
        if (m_idArt == 0 || !m_btnCambiaStock->isEnabled() || !m_btnCambiaStock->isVisible()
            || !TienePermiso(kPermisoCambiarStock, true))
            return;
        // Starts from the stored stock. If it is 10 and the user enters 12, the call below
        // receives both 10 and 12.
        const double actual = m_original.value(QStringLiteral("Stock")).toDouble();
        double cantidad = actual;
        if (AbrirFloatDlg(QStringLiteral("Cambiar Stock"), true, GetDecimalesUnidades(), cantidad) != mrOk)
            return;
        // Both movements go to the company the shown stock belongs to: the article's own.
        if (CambiarStockArticulo(m_idArt, m_original.value(QStringLiteral("Id_Entidad")).toLongLong(), actual, cantidad))
            releer();
    }

    void precios()
    {
        if (m_idArt == 0 || !TienePermiso(kPermisoModificarPrecios, true))
            return;
        TRArticulo a;
        // The price window works on an article record and not on this form's row, so the record is
        // read first. If the read fails, the window does not open.
        if (!LeerArticulo(LeerArtXId, m_idArt, a) || AbrirArticulosActPrecios(a, true, 0) != mrOk)
            return;
        // Brings in the new prices before any save, so that the row compared and written next
        // already holds them. If Save is still enabled after that, the user's other edits are
        // stored as well.
        releer();
        if (m_btnGrabar->isEnabled())
            ABMGrabar(m_abm, m_btnGrabar);
        calcularFinales();
    }

    void cambiarUltimoProveedor()
    {
        if (m_idArt == 0)
            return;
        TREmpresa e;
        LimpiaREmpresa(e);
        if (AbrirEmpresasCodigo(QStringLiteral("Seleccione un Proveedor"), e, false, SetOfClasesEmpresas { 'P' }) != mrOk
            || e.IdEmpresa == 0)
            return;
        // The supplier is written directly to the article, outside the Save button, so the row is
        // read again to show it while keeping pending edits.
        if (SetUltimoProveedorArticulo(m_idArt, e.IdEmpresa))
            releer();
    }

    void stockPorDeposito()
    {
        if (m_idArt != 0)
            MostrarStockPorDeposito(m_idArt);
    }

    void propiedadesDeposito()
    {
        int idDeposito = 0;
        // The id is tested first, so the deposit window does not open without an article. It
        // returns the chosen deposit through idDeposito, and 0 means none was chosen.
        if (m_idArt != 0 && AbrirDepositosABM(QStringLiteral("Seleccione deposito"), false, idDeposito) == mrOk
            && idDeposito != 0)
            AbrirDepositosArticulos(idDeposito, m_idArt);
    }

    void insumos()
    {
        if (m_idArt != 0)
            AbrirArticulosInsumosABM(QString(), m_idArt);
    }

    void descripcionAdicional()
    {
        if (m_idArt != 0 && AbrirArticulosABMDescripcionAdicional(m_idArt) == mrOk)
            releer();
    }

    void notas()
    {
        if (m_idArt != 0)
            AbrirArticuloMensajes(m_idArt);
    }

    void movimientos()
    {
        TRArticulo a;
        if (m_idArt != 0 && LeerArticulo(LeerArtXId, m_idArt, a))
            AbrirArticulosMuestraMovDeArticulo(a);
    }

    void rubros()
    {
        if (!TienePermiso(kPermisoModificarArticulo, true))
            return;
        ListarRubrosConArticulos();
        if (DtMod) {
            DtMod->AbrirLookups(true);
            llenarCombo(m_rubro, DtMod->MyQArticulosRubros(), 2);
            // Refilling the combo lost its selection, so it is set again from the edited row,
            // which may hold a rubro not saved yet.
            ponerCombo(m_rubro, m_fila.value(QStringLiteral("Rubro")));
        }
    }

    void marcas()
    {
        // Goes in as the current brand and comes back as the chosen one; a null brand goes in as
        // 0.
        quint16 idMarca = quint16(m_fila.value(QStringLiteral("Id_Marca")).toUInt());
        if (AbrirArticulosMarcasABM(true, idMarca) != mrOk)
            return;
        // The list is loaded again before selecting, because the chosen brand may have just been
        // created. The value is stored with setValor explicitly, as ponerCombo changes only what
        // is shown.
        abrirMarcas();
        setValor(QStringLiteral("Id_Marca"), idMarca);
        ponerCombo(m_marca, idMarca);
        ABMHabilitarGrabar(m_abm);
    }

    void codigoCOT()
    {
        QString codigo = m_fila.value(QStringLiteral("CodigoCOT")).toString();
        QString descripcion;
        if (AbrirCodigoArtCOT(codigo, descripcion) != mrOk)
            return;
        setValor(QStringLiteral("CodigoCOT"), codigo);
        // setText does not emit textEdited, and this box has no such connection anyway, so the row
        // and the box are updated separately.
        m_cot->setText(codigo);
        ABMHabilitarGrabar(m_abm);
    }

    int m_idArt;
    // The row as last read from the database. Its codigoActual() is the starting point for
    // navigation and its stock the one that cambiarStock changes.
    QSqlRecord m_original;
    // The row with the user's edits, with the same fields as m_original. It is empty when no
    // article is loaded.
    QSqlRecord m_fila;
    bool m_cargando = false;
    bool m_todoMayusculas = false;
    bool m_enCodigo = false;
    bool m_salir = false;
    bool m_grabados = false;
    bool m_guardadoAlCerrar = false;
    // Entity whose activities are in the combo; -1 until the first load, so that a row with a null
    // entity, read as 0, still triggers the query.
    qint64 m_actividadEntidad = -1;
    TABM m_abm;
    TDatosArticulo m_datos { this };
    TIndiceArticulo m_indice { this };

    // These lists hold the controls tied to a column and drive the loading loops. They do not own
    // the controls, which belong to the form through Qt's parent system.
    QList<QLineEdit*> m_textos;
    QList<QDoubleSpinBox*> m_numeros;
    QList<QCheckBox*> m_marcas;
    QList<QComboBox*> m_combos;
    QList<QAction*> m_acciones;
    QList<double> m_porcIVA;

    QLineEdit* m_codigo;
    QToolButton* m_btnNuevo;
    QLineEdit* m_codigoExtenso;
    QLineEdit* m_id;
    QLineEdit* m_descripcion;
    QLineEdit* m_descAdicional;
    QLabel* m_etiquetaDescAdic;
    QPushButton* m_btnBuscar;
    QGroupBox* m_pnlStock;
    QDoubleSpinBox* m_stock;
    QLabel* m_etiquetaMinimo;
    QDoubleSpinBox* m_minimo;
    QLabel* m_etiquetaMaximo;
    QDoubleSpinBox* m_maximo;
    QPushButton* m_btnPropDeposito;
    QLineEdit* m_codUltProv;
    QLineEdit* m_nomUltProv;
    QLineEdit* m_fechaUltCompra;
    QToolButton* m_btnUltProv;
    QTabWidget* m_tabs;
    QComboBox* m_divisa;
    QComboBox* m_unidad;
    QComboBox* m_rubro;
    QLineEdit* m_despacho;
    QLineEdit* m_ubicacion;
    QComboBox* m_tipo;
    QLineEdit* m_artBase;
    QLabel* m_etiquetaRubroDescuento;
    QComboBox* m_rubroDescuento;
    QComboBox* m_estado;
    QWidget* m_pnlMarca;
    QComboBox* m_marca;
    QLabel* m_etiquetaCosto;
    QDoubleSpinBox* m_costo;
    QLabel* m_etiquetaRecargo[3];
    QLabel* m_etiquetaPrecio[3];
    QDoubleSpinBox* m_recargo[3];
    QDoubleSpinBox* m_precio[3];
    QDoubleSpinBox* m_final[3];
    QPushButton* m_btnPrecios;
    QComboBox* m_actividad;
    QComboBox* m_tasaIVA;
    QLineEdit* m_cot;
    QLabel* m_etiquetaPorcentaje;
    QDoubleSpinBox* m_porcentaje;
    QGroupBox* m_pnlImpInternos;
    TWidArticulosImagenes* m_imagenes;
    TWidArticulosProveedores* m_proveedores;
    QWidget* m_lotes;
    QPushButton* m_btnInsumos;
    QPushButton* m_btnCambiaStock;
    QPushButton* m_btnDescAdic;
    QPushButton* m_btnNotas;
    QPushButton* m_btnBorrar;
    QPushButton* m_btnGrabar;
    QStatusBar* m_barra;
    QLabel* m_panelCantidad;
};

// The adapters' methods are defined down here because they call the form, whose class has to be
// complete by then.
bool TDatosArticulo::modificado() const
{
    return m_form->modificado();
}
bool TDatosArticulo::grabar()
{
    return m_form->grabar();
}
void TDatosArticulo::cancelar()
{
    m_form->cancelar();
}
QVariant TDatosArticulo::valor(const QString& campo) const
{
    return m_form->valor(campo);
}
void TDatosArticulo::setValor(const QString& campo, const QVariant& valor)
{
    m_form->setValor(campo, valor);
}

void TIndiceArticulo::primero()
{
    int id = 0;
    const bool hallado = GetIdPrimerArticulo(id);
    m_form->irA(hallado, id);
}
void TIndiceArticulo::anterior()
{
    int id = 0;
    // Moves relative to the stored code of the article on screen. If nothing comes before it, irA
    // leaves the form as it is.
    const bool hallado = GetIdArticuloAnterior(m_form->codigoActual(), id);
    m_form->irA(hallado, id);
}
void TIndiceArticulo::siguiente()
{
    int id = 0;
    const bool hallado = GetIdArticuloSiguiente(m_form->codigoActual(), id);
    m_form->irA(hallado, id);
}
void TIndiceArticulo::ultimo()
{
    int id = 0;
    const bool hallado = GetIdUltimoArticulo(id);
    m_form->irA(hallado, id);
}
void TIndiceArticulo::refrescar()
{
    // Reads the current article again from the database, which replaces both copies of the row.
    m_form->mostrar(m_form->idActual());
}
bool TIndiceArticulo::localizar(const QString& codigo)
{
    int id = 0;
    // Returns false without touching the form when the code is unknown, so the article on screen
    // stays.
    if (!GetIdArticuloXCodigo(codigo, id) || id == 0)
        return false;
    m_form->mostrar(id);
    return true;
}

} // namespace

// Opens the window on the given article, or on the first one when the id is 0, and returns once it
// is closed. The result is true only if pending changes were saved while closing; a second call
// while the window is open shows a message and returns false.
bool AbrirArticulosABM(int IdArticulo)
{
    if (g_abierto) {
        MsjInfo(QStringLiteral("El formulario Datos de Artículos, ya se encuentra abierto"));
        return false;
    }
    GuardaEnterComoTab enterComoTab(true);
    auto* form = new TFrmArticulosABM(IdArticulo);
    // Set before abrir(), so a second request that arrives while the form is still loading is
    // already refused.
    g_abierto = form;
    form->abrir();
    bool resultado = false;
    // The result is read inside the callback, while the form still exists; after this call the
    // pointer must not be used.
    EjecutarYLiberar(form, [&](int) { resultado = form->resultadoAlCerrar(); });
    return resultado;
}
