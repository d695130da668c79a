/*
 * Runs a modal dialog that adds one company with a minimum of data, in two steps. Only the code
 * can be typed at first; once confirmarCodigo finds it free, pasoDatos opens the data panel and
 * fills in the defaults. guardar checks the fields, looks the code up again, has armar build the
 * record and inserts it, and its accept is what makes AbrirEmpresasAltaRapida answer mrOk and
 * write the caller's record. Whether the data panel is enabled is the mark of the current step,
 * and several methods test it. Work that belongs to other subsystems goes through hooks, which may
 * be empty.
 */
#include "EmpresasAltaRapida.h"

#include "Acciones.h"
#include "ClasesEmpresas.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "Empresas.h"
#include "EmpresasABM.h"
#include "EmpresasABMDatos.h"
#include "EmpresasAltaRapidaDatos.h"
#include "EmpresasCategorias.h"
#include "IntDlg.h"
#include "ProvinciasLocalidades.h"
#include "TAppMsg.h"
#include "Usuarios.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"
#include "qmkString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Id of the VAT condition, as held in the data of CmbCondIVA, for which actualizarPadron refuses
// to ask for rates.
constexpr int kCondIVAConsumidorFinal = 1;
const QString kCUITInvalido = QStringLiteral("El Nro de C.U.I.T. no es Válido.");

// Column 0 of the list is the key and column 1 the text shown. The key is stored as a string
// whatever its database type, and elegir depends on that.
void llenar(QComboBox* c, TListaEmpresaABM lista)
{
    QSqlQueryModel m;
    AbrirListaEmpresaABM(lista, &m);
    for (int i = 0; i < m.rowCount(); ++i)
        c->addItem(m.index(i, 1).data().toString(), m.index(i, 0).data().toString());
}

// Selects by key, turning the value into a string to match what llenar stored: elegir(c, 80) looks
// for "80". A key that is not in the list gives index -1, which leaves the combo with nothing
// selected.
void elegir(QComboBox* c, const QVariant& v)
{
    c->setCurrentIndex(c->findData(v.toString()));
}

// The dialog itself. Its widgets are all built in the constructor and belong to their Qt parents,
// so nothing is deleted by hand.
class TFrmEmpresasAltaRapida : public QDialog {
public:
    // emp is copied into m_emp, which guardar replaces once the insert succeeds; the caller's
    // record is not touched from here. An empty titulo gives a title made from the name of the
    // class.
    TFrmEmpresasAltaRapida(const QString& titulo, QChar clase, const TREmpresa& emp)
        : QDialog(PropietarioDialogo())
        , m_clase(clase)
        , m_emp(emp)
    {
        setObjectName(QStringLiteral("FrmEmpresasAltaRapida"));
        // Must come before the category combo is filled further down, so that a category created
        // here is already in its list.
        CreaCategoriaPorDefecto();
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ingrese Nuevo Código de ")
                    + GetNombreClaseEmpresa(SetOfClasesEmpresas { clase.unicode() })
                                        : titulo);
        auto* raiz = new QVBoxLayout(this);

        m_panelCodigo = new QWidget(this);
        auto* lc = new QHBoxLayout(m_panelCodigo);
        lc->addWidget(new QLabel(QStringLiteral("Nuevo Código :"), m_panelCodigo));
        m_codigo = new QLineEdit(m_panelCodigo);
        m_codigo->setObjectName(QStringLiteral("EdtCodigo"));
        m_codigo->setMaxLength(10);
        // textEdited is emitted for the user's typing and not for setText, so writing the
        // upper-case text back does not call this again, and a code put in by sugerir keeps its
        // m_sugerido mark. setText sends the cursor to the end, hence saving and restoring it;
        // without that, typing in the middle of the code would jump. Any edit by hand makes the
        // code no longer a suggested one.
        connect(m_codigo, &QLineEdit::textEdited, m_codigo, [this](const QString& t) {
            const int cursor = m_codigo->cursorPosition();
            m_codigo->setText(t.toUpper());
            m_codigo->setCursorPosition(cursor);
            m_sugerido = false;
        });
        m_codigo->installEventFilter(this);
        lc->addWidget(m_codigo, 1);
        m_sugerir = boton(QStringLiteral("&Sugerir Código [F10]"), "BtnSugerirCodigo", [this] { sugerir(); });
        m_sugerir->setEnabled(bool(GanchosEmpresasAltaRapida::getProxCodigoAutomatico));
        lc->addWidget(m_sugerir);
        m_confirmar = boton(QStringLiteral("Confirmar"), "BtnConfirmarCodigo", [this] { confirmarCodigo(); });
        lc->addWidget(m_confirmar);
        m_codificacion = boton(QStringLiteral("Configurar Codificacion"), "BtnConfigurarCodificacion",
            [] { GanchosEmpresasAltaRapida::abrirCodificacionABM(); });
        // The click handler calls the hook without testing it, so this condition is what keeps an
        // empty hook from being called. Profile 1 is required as well.
        m_codificacion->setEnabled(
            bool(GanchosEmpresasAltaRapida::abrirCodificacionABM) && TienePerfil(Conjunto256 { 1 }, false));
        lc->addWidget(m_codificacion);
        raiz->addWidget(m_panelCodigo);

        m_panelDatos = new QGroupBox(this);
        m_panelDatos->setObjectName(QStringLiteral("PnlDatos"));
        auto* g = new QGridLayout(m_panelDatos);
        int fila = 0;
        // Puts a label in column col of the current row and its widget in the next one, over ancho
        // columns. With col 0 and ancho 3 the widget covers columns 1 to 3; with col 2 it sits in
        // column 3. fila is captured by reference, so each ++fila below moves the following calls
        // down a row.
        const auto par = [&](const QString& etiqueta, QWidget* w, int col = 0, int ancho = 1) {
            g->addWidget(new QLabel(etiqueta, m_panelDatos), fila, col);
            g->addWidget(w, fila, col + 1, 1, ancho);
        };
        m_nombre = edit("EdtNombre", 60);
        par(QStringLiteral("Razón Social"), m_nombre, 0, 3);
        ++fila;
        auto* claseLbl = new QLabel(GetNombreClaseEmpresa(SetOfClasesEmpresas { clase.unicode() }), m_panelDatos);
        claseLbl->setObjectName(QStringLiteral("LblClase"));
        par(QStringLiteral("Clase"), claseLbl);
        m_categoria = combo("CmbCategoria", TListaEmpresaABM::Categorias);
        par(QStringLiteral("Categoria : "), m_categoria, 2);
        ++fila;
        m_condIVA = combo("CmbCondIVA", TListaEmpresaABM::CondicionesIVA);
        par(QStringLiteral("Condición IVA"), m_condIVA);
        ++fila;
        m_tipoDoc = combo("CmbTipoDocumento", TListaEmpresaABM::TiposDocumento);
        par(QStringLiteral("Tipo Documento"), m_tipoDoc);
        m_cuit = edit("EdtCUIT", 20);
        // Lets only digits and hyphens be typed, the empty text included. Whether the number is
        // valid is looked at later, in cuitSalida.
        m_cuit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), m_cuit));
        m_cuit->installEventFilter(this);
        par(QStringLiteral("Nro.Documento"), m_cuit, 2);
        ++fila;
        m_direccion = edit("EdtDireccion", 60);
        par(QStringLiteral("Dirección"), m_direccion, 0, 3);
        ++fila;
        m_provincia = new QComboBox(m_panelDatos);
        m_provincia->setObjectName(QStringLiteral("CmbProvincia"));
        for (const TRProvinciaFija& p : ProvinciasFijas())
            m_provincia->addItem(p.Provincia, p.IdProvincia);
        m_txtProvincia = edit("EdtProvincia", 20);
        // activated is emitted only when the user chooses, not by setCurrentIndex, so code that
        // sets the province must also set the name and, where wanted, call localidades. The
        // handler uses m_localidad, created further down, which is fine because no choice can be
        // made before the constructor ends.
        connect(m_provincia, &QComboBox::activated, this, [this](int i) {
            m_txtProvincia->setText(NombreProvinciaFija(m_provincia->itemData(i).toInt()));
            localidades();
            m_localidad->setFocus();
        });
        par(QStringLiteral("Provincia"), m_provincia);
        g->addWidget(m_txtProvincia, fila, 2, 1, 2);
        ++fila;
        m_localidad = new QComboBox(m_panelDatos);
        m_localidad->setObjectName(QStringLiteral("CmbLocalidad"));
        m_txtLocalidad = edit("EdtLocalidad", 60);
        m_codPostal = edit("EdtCodPostal", 10);
        // Each item carries the locality and its postal code as a two-element list, stored by
        // localidades. The choice only copies them to the edits, and armar saves the edits, so a
        // locality missing from the list can be typed.
        connect(m_localidad, &QComboBox::activated, this, [this](int i) {
            const QStringList v = m_localidad->itemData(i).toStringList();
            if (v.size() == 2) {
                m_txtLocalidad->setText(v[0]);
                m_codPostal->setText(v[1]);
            }
        });
        par(QStringLiteral("Localidad"), m_localidad);
        g->addWidget(m_txtLocalidad, fila, 2);
        auto* cp = new QHBoxLayout;
        cp->addWidget(new QLabel(QStringLiteral("CP.:"), m_panelDatos));
        cp->addWidget(m_codPostal);
        g->addLayout(cp, fila, 3);
        ++fila;
        m_telefono = edit("EdtTelefono", 20);
        par(QStringLiteral("Tel./Fax"), m_telefono);
        m_email = edit("EdtEMail", 120);
        par(QStringLiteral("E-Mail"), m_email, 2);
        ++fila;
        m_tipoPrecio = combo("CmbTipoPrecio", TListaEmpresaABM::TiposPrecio);
        par(QStringLiteral("Tipo de Precio"), m_tipoPrecio);
        m_divisa = combo("CmbDivisa", TListaEmpresaABM::Divisas);
        par(QStringLiteral("Divisa"), m_divisa, 2);
        ++fila;
        m_cuentaCC = new QCheckBox(QStringLiteral("Tiene Cuenta Corriente"), m_panelDatos);
        m_cuentaCC->setObjectName(QStringLiteral("ChkCuentaCC"));
        g->addWidget(m_cuentaCC, fila, 1);
        ++fila;
        // Builds the box of rates for one province and hands its three value labels back through
        // the reference parameters, so that actualizarPadron can fill them later. provincia is 2
        // for ARBA and 1 for AGIP.
        const auto pane = [&](const QString& t, const char* nombre, int provincia, QLabel*& perc, QLabel*& ret,
                              QLabel*& fec) {
            auto* p = new QGroupBox(t, m_panelDatos);
            p->setObjectName(QLatin1String(nombre));
            auto* f = new QFormLayout(p);
            perc = new QLabel(QStringLiteral("0.00"), p);
            ret = new QLabel(QStringLiteral("0.00"), p);
            fec = new QLabel(p);
            f->addRow(QStringLiteral("Percepción %"), perc);
            f->addRow(QStringLiteral("Retención %"), ret);
            f->addRow(QStringLiteral("F.Validez"), fec);
            auto* act = new QPushButton(QStringLiteral("Actualizar"), p);
            act->setObjectName(QLatin1String(nombre) + QStringLiteral("Actualizar"));
            act->setToolTip(QStringLiteral("Actualiza Perc/Ret segun padrón ARBA"));
            act->setAutoDefault(false);
            act->setEnabled(bool(GanchosEmpresasAltaRapida::actualizarPadronEmpresa));
            connect(act, &QPushButton::clicked, this, [this, provincia] { actualizarPadron(provincia); });
            f->addRow(act);
            // The box is shown when either of the two agent queries for its province holds. This
            // is decided once, when the dialog is built.
            p->setVisible(EsAgentePercRet(true, 2, quint8(provincia)) || EsAgentePercRet(false, 2, quint8(provincia)));
            return p;
        };
        g->addWidget(pane(QStringLiteral("ARBA"), "GrpArba", 2, m_arbaPerc, m_arbaRet, m_arbaFecha), fila, 0, 1, 2);
        g->addWidget(pane(QStringLiteral("AGIP"), "GrpAgip", 1, m_agipPerc, m_agipRet, m_agipFecha), fila, 2, 1, 2);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        raiz->addWidget(m_panelDatos, 1);

        auto* botones = new QHBoxLayout;
        m_afip = boton(QStringLiteral("Obtener datos de AFIP"), "BtnDatosAFIP", [this] { datosAFIP(); });
        botones->addWidget(m_afip);
        botones->addStretch();
        m_masDatos = boton(QStringLiteral("mas datos..."), "BtnMasDatos", [this] { guardar(true); });
        m_guardar = boton(QStringLiteral("&Guardar [F2]"), "BtnGuardar", [this] { guardar(false); });
        botones->addWidget(m_masDatos);
        botones->addWidget(m_guardar);
        botones->addWidget(boton(QStringLiteral("&Salir"), "BtnSalir", [this] { reject(); }));
        raiz->addLayout(botones);
        m_barra = new QStatusBar(this);
        m_barra->setSizeGripEnabled(false);
        raiz->addWidget(m_barra);

        // Comes after the last line edit has been created, since it is given the whole dialog to
        // work on.
        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        HabilitarControlesPanel(m_panelDatos, false);
        // Puts the dialog in its first step. confirmarCodigo, cuitSalida and the F10 key ask
        // isEnabled() of this panel to know which step they are in.
        m_panelDatos->setEnabled(false);
        m_afip->setEnabled(false);
        m_guardar->setEnabled(false);
        m_masDatos->setEnabled(false);
        resize(720, 480);
    }

    const TREmpresa& empresa() const { return m_emp; }
    bool enterAlConfirmar() const { return m_appEnter; }

protected:
    // Watches the code and document number edits, the two on which the constructor installs it.
    // Enter in the code confirms it and is consumed, so the dialog does not handle the key as
    // well.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_codigo && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                confirmarCodigo();
                return true;
            }
        }
        // isVisible() avoids the database lookup and its message when focus is lost because the
        // dialog is closing.
        if (e->type() == QEvent::FocusOut) {
            // A code already refused is not refused again each time the focus leaves it.
            if (o == m_codigo && m_verificarAlSalir && !m_codigo->text().trimmed().isEmpty() && isVisible()
                && m_codigo->text().trimmed() != m_rechazado)
                codigoExiste();
            else if (o == m_cuit)
                cuitSalida();
        }
        // The focus event is passed on rather than consumed, because the line edit needs it for
        // its own handling.
        return QDialog::eventFilter(o, e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // F2 follows the state of the Guardar button, so it does nothing before the code is
        // confirmed. F10 suggests a code only in the first step. Both keys are swallowed even when
        // they do nothing.
        if (e->key() == Qt::Key_F2) {
            if (m_guardar->isEnabled())
                guardar(false);
            return;
        }
        if (e->key() == Qt::Key_F10) {
            if (!m_panelDatos->isEnabled())
                sugerir();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* boton(const QString& t, const char* nombre, std::function<void()> a)
    {
        auto* b = new QPushButton(t, this);
        b->setObjectName(QLatin1String(nombre));
        // QDialog makes its push buttons auto-default, and Enter in an edit would then press one
        // of them. Every button here is created with that turned off.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [a] { a(); });
        return b;
    }
    QLineEdit* edit(const char* nombre, int largo)
    {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(largo);
        return e;
    }
    QComboBox* combo(const char* nombre, TListaEmpresaABM lista)
    {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nombre));
        llenar(c, lista);
        return c;
    }
    // Reloads the localities of the province selected in the combo.
    void localidades()
    {
        m_localidad->clear();
        for (const TRLocalidadFija& l : LocalidadesFijas(m_provincia->currentData().toInt()))
            m_localidad->addItem(l.Localidad + QStringLiteral(" (") + l.CodPostal + u')',
                QStringList { l.Localidad, l.CodPostal });
        // A combo selects its first item when it is filled. Clearing the selection avoids showing
        // a locality that nobody chose and that is not in the edits.
        m_localidad->setCurrentIndex(-1);
    }

    // Writes the next automatic code of the class into the edit. An object number of 0, an empty
    // hook, a failed call or an empty code all leave the edit as it was. The hook is tested here
    // too because F10 arrives without passing through the button.
    void sugerir()
    {
        const int objeto = ObjetoCodificacionClase(m_clase);
        QString codigo;
        if (objeto == 0 || !GanchosEmpresasAltaRapida::getProxCodigoAutomatico
            || !GanchosEmpresasAltaRapida::getProxCodigoAutomatico(objeto, 0, codigo) || codigo.isEmpty())
            return;
        // Remembered until save time, when guardar passes the coding object to the insert only for
        // a code that is still the suggested one.
        m_sugerido = true;
        m_codigo->setText(codigo);
        m_codigo->setFocus();
    }

    // True (with its message) when a company with exactly the code exists.
    bool codigoExiste()
    {
        m_barra->clearMessage();
        const QString codigo = m_codigo->text().trimmed();
        TREmpresa e;
        if (!LeerEmpresa(LeerEmpXCodigo, codigo, e))
            return false;
        // The suggestion has turned out to be taken, so it must not count as one at the next save.
        m_sugerido = false;
        m_rechazado = codigo;
        // Guardar stays disabled until the caller allows it again: pasoDatos in the first step,
        // volverAlCodigo in the second.
        m_guardar->setEnabled(false);
        MsjError(QStringLiteral("La Empresa \"") + codigo + QStringLiteral("\" ya existe"));
        // In the second step the code panel is disabled, and the edit with it, so it cannot take
        // the focus yet; volverAlCodigo enables the panel first and then gives it.
        if (m_codigo->isEnabled())
            m_codigo->setFocus();
        return true;
    }

    // Goes from the first step to the second. Once the data panel is enabled it returns at once,
    // so pressing Enter in a code being corrected later does not run pasoDatos again and overwrite
    // the data already entered with the defaults.
    void confirmarCodigo()
    {
        if (m_panelDatos->isEnabled())
            return;
        if (m_codigo->text().trimmed().isEmpty()) {
            MsjError(QStringLiteral("Debe asignar un Código"));
            m_codigo->setFocus();
            return;
        }
        if (codigoExiste())
            return;
        pasoDatos();
    }

    // Opens the data panel with the defaults of a new company. Defaults taken from the branch
    // settings need DtMod; without it the price type is 2 and the payment condition 0.
    void pasoDatos()
    {
        // Must be read before the next line changes the setting. AbrirEmpresasAltaRapida uses it
        // to decide how to leave Enter when the dialog ends.
        m_appEnter = EnterComoTabActivo();
        ActivarEnterComoTab();
        m_panelDatos->setEnabled(true);
        HabilitarControlesPanel(m_panelDatos, true);
        m_afip->setEnabled(bool(GanchosEmpresasABM::consultarPadronAFIP));
        m_guardar->setEnabled(true);
        m_masDatos->setEnabled(true);
        elegir(m_condIVA, 2);
        elegir(m_tipoDoc, 80);
        elegir(m_divisa, QStringLiteral("P"));
        elegir(m_tipoPrecio, DtMod ? DtMod->SucursalInt(QStringLiteral("PrecioFactCliente")) : 2);
        m_provincia->setCurrentIndex(m_provincia->findData(1));
        m_txtProvincia->setText(NombreProvinciaFija(1));
        // setCurrentIndex does not emit activated, so the name and the localities of the province
        // are loaded by hand here.
        localidades();
        elegir(m_categoria, GetIdPrimeraCategoria());
        const int condPago = DtMod ? DtMod->SucursalInt(QStringLiteral("Id_CondicionPago")) : 0;
        // The current account is ticked unless the default payment condition is of type 1.
        m_cuentaCC->setChecked(GetTipoCondicionPago(condPago) != 1);
        // The creation date is the server's, not the workstation's, and is fixed when the code is
        // confirmed, not when the company is saved.
        m_fechaCreacion = GetFechaHoraServidor().date();
        if (UsuarioActivo.IdEmpVendedor != 0) {
            m_idVendedor = UsuarioActivo.IdEmpVendedor;
            m_codVendedor = GetCodigoEmpresa(m_idVendedor);
        }
        m_confirmar->hide();
        // Has to be cleared before the focus moves to the name. Otherwise leaving the code edit
        // would look up again the code that has just been checked.
        m_verificarAlSalir = false;
        m_nombre->setFocus();
        m_panelCodigo->setEnabled(false);
    }

    // Formats and checks the number when the focus leaves it, for document types 80 and 86 only.
    // An invalid number just brings up a message: the text stays and the focus is not brought
    // back.
    void cuitSalida()
    {
        if (!m_panelDatos->isEnabled())
            return;
        const int tipo = m_tipoDoc->currentData().toInt();
        if (tipo != 80 && tipo != 86)
            return;
        if (!m_cuit->text().isEmpty())
            m_cuit->setText(FormatearCUIT(m_cuit->text()));
        if (!ValidarCUIT(m_cuit->text(), false))
            MsjInfo(kCUITInvalido);
    }

    // Builds the record from the controls. The record is cleared first, so each field not assigned
    // here keeps the value LimpiaREmpresa gives it. A combo with nothing selected yields 0 for its
    // number.
    TREmpresa armar() const
    {
        TREmpresa e;
        LimpiaREmpresa(e);
        e.IdEntidad = GetIdEntidadActiva();
        e.IdSucursal = quint8(GetIdSucursalActiva());
        e.Codigo = m_codigo->text().trimmed();
        e.FechaCreacion = m_fechaCreacion;
        e.Nombre = m_nombre->text().trimmed();
        e.Direccion = m_direccion->text().trimmed();
        e.CodigoProvincia = quint8(m_provincia->currentData().toInt());
        e.Provincia = m_txtProvincia->text().trimmed();
        e.Localidad = m_txtLocalidad->text().trimmed();
        e.CodPostal = m_codPostal->text().trimmed();
        e.Telefono = m_telefono->text().trimmed();
        e.EMail = m_email->text().trimmed();
        e.CodCondIVA = quint8(m_condIVA->currentData().toInt());
        e.TipoDocumento = quint8(m_tipoDoc->currentData().toInt());
        e.CUIT = m_cuit->text().trimmed();
        e.Clase = m_clase;
        const QString divisa = m_divisa->currentData().toString();
        // Only the first character of the key is kept, and 'P' is used when no currency is
        // selected.
        e.Divisa = divisa.isEmpty() ? QChar(u'P') : divisa.at(0);
        e.TipoPrecio = quint8(m_tipoPrecio->currentData().toInt());
        e.CuentaCC = m_cuentaCC->isChecked();
        e.IdPais = 200;
        e.Pais = GetNombrePais(200);
        e.IdCategoria = m_categoria->currentData().toInt();
        e.Id_Vendedor = m_idVendedor;
        e.CodigoVendedor = m_codVendedor;
        e.Estado = 20;
        return e;
    }

    // True once the company is written (now or before).
    bool guardar(bool masDatos)
    {
        // Makes a second call harmless: actualizarPadron saves first too, and the company must not
        // be inserted twice.
        if (m_grabada)
            return true;
        if (m_codigo->text().trimmed().isEmpty()) {
            MsjError(QStringLiteral("Debe asignar un Código"));
            return false;
        }
        if (m_nombre->text().trimmed().isEmpty()) {
            MsjError(QStringLiteral("Debe asignar un Nombre"));
            return false;
        }
        // The repeated number is looked for among companies of the same class, by its digits only,
        // so the hyphens do not matter. It is done only where the branch setting asks for it.
        if (DtMod && DtMod->SucursalBool(QStringLiteral("VerificaCUITRepetido"))
            && ExisteCUITEmpresa(SoloNumeros(m_cuit->text()), SetOfClasesEmpresas { m_clase.unicode() }, true)) {
            m_cuit->setFocus();
            return false;
        }
        // Undoes the lock on the code so that it can be corrected. The Confirmar button is hidden
        // by now, so the user changes the code and saves again, and the other data stays as typed.
        // Guardar has to be enabled again because codigoExiste disables it.
        const auto volverAlCodigo = [this] {
            m_guardar->setEnabled(true);
            m_panelCodigo->setEnabled(true);
            m_codigo->setFocus();
        };
        // The code was free when confirmed, but it may have been taken while the data was being
        // typed, or changed after an earlier refusal.
        if (codigoExiste()) {
            volverAlCodigo();
            return false;
        }
        TREmpresa e = armar();
        // The second argument is the coding object when the code is the suggested one, and 0 when
        // it was typed or edited by hand.
        const TAltaEmpresa r = InsertaEmpresaAltaRapida(e, m_sugerido ? ObjetoCodificacionClase(m_clase) : 0);
        if (r == TAltaEmpresa::CodigoExistente) {
            // Another workstation saved the code meanwhile.
            m_sugerido = false;
            MsjError(QStringLiteral("La Empresa \"") + e.Codigo + QStringLiteral("\" ya existe"));
            volverAlCodigo();
            return false;
        }
        // Any other failure closes the dialog as cancelled, so the caller's record is left
        // unchanged.
        if (r != TAltaEmpresa::Grabada) {
            reject();
            return false;
        }
        // Set before the hook and the full screen below, which work on the saved company and its
        // id.
        m_emp = e;
        m_grabada = true;
        m_guardar->setEnabled(false);
        if (UsaContabilidad() && GanchosEmpresasAltaRapida::pedirCuentaContableNuevaEmpresa)
            GanchosEmpresasAltaRapida::pedirCuentaContableNuevaEmpresa(m_emp);
        if (masDatos) {
            // AbrirEmpresasABM takes a non-const reference, so it is given a copy of the id. It is
            // modal: the log entry and the closing of this dialog wait until it returns.
            int id = m_emp.IdEmpresa;
            AbrirEmpresasABM(id);
        }
        RegistraLogUsuario(QStringLiteral("Alta Empresa"), QStringLiteral("EMPRESAS"), m_emp.IdEmpresa, 20);
        accept();
        return true;
    }

    // Brings the perception and retention rates of the company for one province. The number and
    // the VAT condition are checked before saving, so a refusal for either leaves nothing written.
    void actualizarPadron(int provincia)
    {
        if (!ValidarCUIT(m_cuit->text(), false)) {
            MsjInfo(kCUITInvalido);
            return;
        }
        if (m_condIVA->currentData().toInt() == kCondIVAConsumidorFinal) {
            MsjInfo(QStringLiteral("El Consumidor Final, es exento de Percepción/Retención."));
            return;
        }
        // The hook and the later read both find the company by its id, so it has to be in the
        // database first. If the save fails, nothing is asked.
        if (!guardar(false) || !GanchosEmpresasAltaRapida::actualizarPadronEmpresa)
            return;
        TRPercRetEmpresa r;
        if (!GanchosEmpresasAltaRapida::actualizarPadronEmpresa(provincia, m_emp.IdEmpresa, GetFechaHoraServidor())
            || !LeerPercRetEmpresa(m_emp.IdEmpresa, 2, provincia, r))
            return;
        QLabel* perc = provincia == 2 ? m_arbaPerc : m_agipPerc;
        QLabel* ret = provincia == 2 ? m_arbaRet : m_agipRet;
        QLabel* fec = provincia == 2 ? m_arbaFecha : m_agipFecha;
        perc->setText(QString::number(r.Percepcion, 'f', 2));
        ret->setText(QString::number(r.Retencion, 'f', 2));
        fec->setText(r.FHasta.toString(QStringLiteral("dd-MM-yyyy")));
    }

    // Fills the form from the tax agency's registry, after asking for the number and for
    // confirmation.
    void datosAFIP()
    {
        if (!GanchosEmpresasABM::consultarPadronAFIP)
            return;
        const QString digitos = SoloNumeros(m_cuit->text());
        // A text with no digits, or one too long for 64 bits such as twenty nines, gives 0. The
        // user is then asked starting from 0, and accepting 0 ends without a query.
        qint64 numero = digitos.isEmpty() ? 0 : digitos.toLongLong();
        if (AbrirIntDlgInt64(QStringLiteral("Indique Nro.Documento"), numero) != mrOk || numero == 0)
            return;
        TREmpresa e;
        QString estado;
        if (!GanchosEmpresasABM::consultarPadronAFIP(QString::number(numero), e, estado))
            return;
        elegir(m_condIVA, e.CodCondIVA);
        if (!ConfirmaSiNo(QStringLiteral("Incorporar los siguientes datos :\rRazon Social : ") + e.Nombre
                + QStringLiteral("\rDireccion    : ") + e.Direccion + u' ' + e.Localidad + u' ' + e.Provincia
                + QStringLiteral("\rCond.IVA     : ") + m_condIVA->currentText() + QStringLiteral("\rESTADO       : ")
                + estado))
            return;
        m_nombre->setText(e.Nombre);
        // Address, locality, province and postal code are replaced together, and only if the
        // registry brought an address; otherwise what was typed stays.
        if (!e.Direccion.isEmpty()) {
            m_direccion->setText(e.Direccion);
            m_txtLocalidad->setText(e.Localidad);
            m_txtProvincia->setText(e.Provincia);
            m_provincia->setCurrentIndex(m_provincia->findData(int(e.CodigoProvincia)));
            m_codPostal->setText(e.CodPostal);
        }
        m_cuit->setText(e.CUIT);
        elegir(m_tipoDoc, e.TipoDocumento);
    }

    QChar m_clase;
    TREmpresa m_emp;
    // True while the code in the edit is exactly the one sugerir wrote.
    bool m_sugerido = false;
    // Set once the insert has succeeded and never cleared; guardar then answers true without
    // writing.
    bool m_grabada = false;
    bool m_appEnter = false;
    // True only in the first step; from pasoDatos on, the code is checked again by guardar and not
    // on leaving the edit.
    bool m_verificarAlSalir = true;
    QDate m_fechaCreacion;
    // Stays 0, with an empty code beside it, when the active user has no seller assigned.
    int m_idVendedor = 0;
    QString m_codVendedor;
    // Last code found to exist, kept so that the focus check does not repeat its message for the
    // same text.
    QString m_rechazado;
    QWidget* m_panelCodigo;
    QLineEdit* m_codigo;
    QPushButton *m_sugerir, *m_confirmar, *m_codificacion, *m_afip, *m_guardar, *m_masDatos;
    QGroupBox* m_panelDatos;
    QLineEdit *m_nombre, *m_cuit, *m_direccion, *m_txtProvincia, *m_txtLocalidad, *m_codPostal, *m_telefono, *m_email;
    QComboBox *m_categoria, *m_condIVA, *m_tipoDoc, *m_provincia, *m_localidad, *m_tipoPrecio, *m_divisa;
    QCheckBox* m_cuentaCC;
    QLabel *m_arbaPerc, *m_arbaRet, *m_arbaFecha, *m_agipPerc, *m_agipRet, *m_agipFecha;
    QStatusBar* m_barra;
};

} // namespace

// Emp is written only when the result is mrOk, which requires the company to have been inserted.
int AbrirEmpresasAltaRapida(const QString& Titulo, QChar Clase, TREmpresa& Emp)
{
    const bool enterAntes = EnterComoTabActivo();
    // Enter has to reach the code edit as a key press, because there it confirms the code.
    // pasoDatos turns the setting on for the data fields.
    DesactivarEnterComoTab();
    int resultado = mrCancel;
    bool enterFinal = enterAntes;
    {
        TFrmEmpresasAltaRapida form(Titulo, Clase, Emp);
        resultado = form.exec() == QDialog::Accepted ? mrOk : mrCancel;
        if (resultado == mrOk)
            Emp = form.empresa();
        // Read while the form still exists, since the block ends its life. The setting is left on
        // if it was on either before opening or when the code was confirmed, and off otherwise,
        // whichever way the dialog was closed.
        enterFinal = form.enterAlConfirmar() || enterAntes;
    }
    if (enterFinal)
        ActivarEnterComoTab();
    else
        DesactivarEnterComoTab();
    return resultado;
}
