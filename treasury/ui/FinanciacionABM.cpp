/*
 * Edits the general financing conditions and the parameters of single financings, through two
 * dialogs. The conditions dialog loads one record into its controls and stores it back when
 * validated or when document types are picked. The other dialog serves three modes with the same
 * controls: muestra() shows a parameter record, leeEn() writes the controls over a copy of it, and
 * the mode decides whether that copy is stored, generates a document or returns to the caller.
 * Entry functions for real financings first pass ExigeCondiciones(), and results are collected in
 * a callback while the form still exists.
 */
#include "FinanciacionABM.h"

#include "DlgComun.h"
#include "DlgFecha.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "EmpresasMuestra.h"
#include "GanchosOperaciones.h"
#include "NotaDlg.h"
#include "TiposComprobantes.h"
#include "qmkAppMessage.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkRConj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The order is part of the logic: position i here labels m_dias[i], and the day arrays in
// muestra(), lee() and leeEn() list their fields in the same Monday to Sunday order. The accented
// name is why the texts are converted with fromUtf8.
const char* const kDias[7] = { "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sabado", "Domingo" };

// A list whose value changes only by a pick: typed keys are ignored.
QComboBox* ListaFija(const QStringList& valores)
{
    auto* c = new QComboBox;
    c->addItems(valores);
    c->setEditable(false);
    c->setFocusPolicy(Qt::StrongFocus);
    return c;
}

// A text that is not in the list selects the first entry, so an empty or unknown stored value is
// shown as that entry, and reading the form back yields the entry's text rather than the old
// value.
void Elegir(QComboBox* c, const QString& valor)
{
    const int i = c->findText(valor);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

// Each entry carries its currency code as a one-character string in the item data. ElegirDivisa()
// searches by it and DivisaElegida() takes it back, so the three must agree on that form.
QComboBox* ListaDivisasCombo()
{
    auto* c = new QComboBox;
    for (const TRDivisa& d : ListaDivisas(0x60))
        c->addItem(d.Nombre, QString(d.Codigo));
    return c;
}

// Unlike Elegir(), there is no fallback: for an unknown code findData gives -1, which leaves the
// combo with no selection, and DivisaElegida() then returns a null QChar.
void ElegirDivisa(QComboBox* c, QChar codigo)
{
    const int i = c->findData(QString(codigo));
    c->setCurrentIndex(i);
}

QChar DivisaElegida(const QComboBox* c)
{
    const QString t = c->currentData().toString();
    return t.isEmpty() ? QChar() : t.at(0);
}

// Used for interest rates and for the exchange rate. Values are rounded to four decimals and
// clamped to 0 to 1,000,000, so what is read back can differ from what was set: 1.23456 becomes
// 1.2346.
QDoubleSpinBox* Tasa()
{
    auto* s = new QDoubleSpinBox;
    s->setDecimals(4);
    s->setRange(0, 1e6);
    return s;
}

// Two fixed decimals with no thousands separator: 1234.5 gives the currency's abbreviation
// followed by "1234.50".
QString ImporteConSimbolo(QChar divisa, double importe)
{
    return NombreAbrDivisa(divisa) + QStringLiteral(" ") + QString::number(importe, 'f', 2);
}

// ---- Conditions ---------------------------------------------------------------------------------

class TFrmDatosCondicionesFinanciacion final : public DialogoBase {
public:
    TFrmDatosCondicionesFinanciacion()
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmDatosCondicionesFinanciacion"));
        setWindowTitle(QStringLiteral("Condiciones de Financiación"));
        AseguraDatosFinanciacion();
        CargarDatosFinanciacion(&m_datos);

        auto* form = new QFormLayout;
        m_metodo = ListaFija({ kMetodoAcumulativo, kMetodoSobreCapital });
        m_metodo->setObjectName(QStringLiteral("CmbMetodo"));
        m_aplicacion = ListaFija({ kAplicacionDiaria, kAplicacionMensual });
        m_aplicacion->setObjectName(QStringLiteral("CmbAplicacion"));
        m_tasa = Tasa();
        m_tasa->setObjectName(QStringLiteral("EdtTasa"));
        m_divisa = ListaDivisasCombo();
        m_porVenc = new QCheckBox(QStringLiteral("Calcula intereses a partir del día de Vencimiento"));
        m_diaVenc = new QSpinBox;
        m_diaVenc->setRange(0, 31);
        m_auto = new QCheckBox(QStringLiteral("Calcula intereses automáticamente al iniciar Sistema"));
        form->addRow(QStringLiteral("Metodo Financiación"), m_metodo);
        form->addRow(QStringLiteral("Aplicación"), m_aplicacion);
        form->addRow(QStringLiteral("Tasa Interes Gral."), m_tasa);
        form->addRow(QStringLiteral("Divisa Gral.Financiación"), m_divisa);
        form->addRow(m_porVenc);
        form->addRow(QStringLiteral("Día de Vencimiento"), m_diaVenc);
        auto* grupo = new QGroupBox(QStringLiteral("Días de Aplicación Intereses"));
        auto* filaDias = new QHBoxLayout(grupo);
        for (int i = 0; i < 7; ++i) {
            m_dias[i] = new QCheckBox(QString::fromUtf8(kDias[i]));
            m_dias[i]->setObjectName(QStringLiteral("ChkDia%1").arg(i + 1));
            filaDias->addWidget(m_dias[i]);
        }
        form->addRow(grupo);
        form->addRow(m_auto);
        m_comprobantes = new QPushButton(QStringLiteral("Comprobantes con Intereses"));
        // This is also the guard for eligeComprobantes(), which calls the hook without testing it.
        // Enabling the button elsewhere would need that test.
        m_comprobantes->setEnabled(bool(GanchosOperaciones::AbrirComprobantesTiposEstados));
        auto* calcular = new QPushButton(QStringLiteral("&Calcular Interes"));
        auto* botones = new QHBoxLayout;
        botones->addWidget(m_comprobantes);
        botones->addWidget(calcular);
        botones->addStretch();
        // The form and the buttons go to positions 0 and 1, before anything the base class already
        // placed in the body, and the base's own button row is put at the end.
        m_cuerpo->insertLayout(0, form);
        m_cuerpo->insertLayout(1, botones);
        m_cuerpo->addLayout(m_filaBotones);

        // Runs before the combo is connected, so filling the controls triggers no handler;
        // muestra() calls habilitaDias() itself.
        muestra();
        connect(m_aplicacion, &QComboBox::currentIndexChanged, this, [this] { habilitaDias(); });
        connect(m_comprobantes, &QPushButton::clicked, this, [this] { eligeComprobantes(); });
        connect(calcular, &QPushButton::clicked, this, [] { CargarDatosFinanciacion(); });
        resize(sizeHint().width() + 40, sizeHint().height());
    }

protected:
    // Copies the controls into m_datos and stores the record, returning whether the store
    // succeeded. After a failure m_datos keeps the edited values.
    bool validar() override
    {
        lee();
        return GuardaDatosFinanciacion(m_datos);
    }

private:
    void muestra()
    {
        Elegir(m_metodo, m_datos.Metodo);
        Elegir(m_aplicacion, m_datos.Aplicacion);
        m_tasa->setValue(m_datos.PorcInteresGral);
        ElegirDivisa(m_divisa, m_datos.DivisaGral);
        m_porVenc->setChecked(m_datos.CalculaPorVenc);
        m_diaVenc->setValue(m_datos.DiaVencimiento);
        const bool dias[7] = { m_datos.CalculaLunes, m_datos.CalculaMartes, m_datos.CalculaMiercoles,
            m_datos.CalculaJueves, m_datos.CalculaViernes, m_datos.CalculaSabado, m_datos.CalculaDomingo };
        for (int i = 0; i < 7; ++i)
            m_dias[i]->setChecked(dias[i]);
        m_auto->setChecked(m_datos.CalculaAutoInicSistema);
        habilitaDias();
        armaAyuda();
    }

    void lee()
    {
        m_datos.Metodo = m_metodo->currentText();
        m_datos.Aplicacion = m_aplicacion->currentText();
        m_datos.PorcInteresGral = m_tasa->value();
        m_datos.DivisaGral = DivisaElegida(m_divisa);
        m_datos.CalculaPorVenc = m_porVenc->isChecked();
        // The spin box is limited to 0 to 31, so the value fits the narrower type without loss.
        m_datos.DiaVencimiento = quint8(m_diaVenc->value());
        // Pointers to the fields in the same order as the check boxes, so that one loop writes all
        // seven days.
        bool* dias[7] = { &m_datos.CalculaLunes, &m_datos.CalculaMartes, &m_datos.CalculaMiercoles,
            &m_datos.CalculaJueves, &m_datos.CalculaViernes, &m_datos.CalculaSabado, &m_datos.CalculaDomingo };
        for (int i = 0; i < 7; ++i)
            *dias[i] = m_dias[i]->isChecked();
        m_datos.CalculaAutoInicSistema = m_auto->isChecked();
    }

    void habilitaDias()
    {
        // Only the daily application uses the day boxes. Disabling them leaves their ticks alone,
        // so lee() still saves them and they reappear when the application goes back to daily.
        const bool diaria = m_aplicacion->currentText() == kAplicacionDiaria;
        for (QCheckBox* c : m_dias)
            c->setEnabled(diaria);
    }

    void armaAyuda()
    {
        QString ayuda = QStringLiteral("Comprobante/s a los cuales se les aplica Intereses : \n");
        SetOfTipoComprobante tipos;
        ConjuntoBytesDesdeTexto(m_datos.CompsINAplicaInteres, tipos);
        // The search restarts one past each type found; starting at t again would return the same
        // one for ever. With types 3 and 7 it finds 3, asks from 4 and finds 7, asks from 8, gets
        // a negative value and stops. Beginning at 1 leaves out type 0.
        for (int t = tipos.siguiente(1); t >= 0; t = tipos.siguiente(t + 1))
            ayuda += GetNombreTipoComp(t) + QStringLiteral("; ");
        m_comprobantes->setToolTip(ayuda);
    }

    void eligeComprobantes()
    {
        SetOfTipoComprobante tipos = SCDebitos;
        SetOfEstadoComprobante estados;
        if (GanchosOperaciones::AbrirComprobantesTiposEstados(tipos, estados, true, true, false) != mrOk)
            return;
        // The whole record is stored here, not just the types, so pending edits in the form are
        // read first. They are therefore saved at this point too, even if the dialog is cancelled
        // afterwards.
        lee();
        m_datos.CompsINAplicaInteres = ConjuntoARangos(tipos);
        GuardaDatosFinanciacion(m_datos);
        // The tooltip is built from the stored text of types, so it has to be rebuilt after that
        // text changes.
        armaAyuda();
    }

    TRDatosFinanciacion m_datos;
    QComboBox* m_metodo;
    QComboBox* m_aplicacion;
    QDoubleSpinBox* m_tasa;
    QComboBox* m_divisa;
    QCheckBox* m_porVenc;
    QSpinBox* m_diaVenc;
    QCheckBox* m_dias[7] = {};
    QCheckBox* m_auto;
    QPushButton* m_comprobantes;
};

// ---- One financing ------------------------------------------------------------------------------

enum class TModoFinanciacion {
    Existente, // a stored row, read-only until "Nuevos Parámetros"
    Nueva, // a new financing: company, amount and rate generate its document
    Simulacion, // a record adjusted and simulated, stored nowhere
};

// One form for the three modes. All the controls exist in each of them and the mode only hides or
// disables some, so the methods can touch any control without asking for the mode. m_param stays
// the starting record: edits live in the controls until leeEn() puts them over a copy.
class TFrmFinanciacionABM final : public QDialog {
public:
    TFrmFinanciacionABM(TModoFinanciacion modo, const TRFinanciacionParametros& p, const QString& observacion)
        : QDialog(PropietarioDialogo())
        , m_modo(modo)
        , m_param(p)
    {
        setObjectName(QStringLiteral("FrmFinanciacionABM"));
        setWindowTitle(QStringLiteral("Parámetros de Financiación"));
        auto* cuerpo = new QVBoxLayout(this);

        m_simular = new QPushButton(QStringLiteral("Simulación de calculo [F7]"));
        m_simular->setObjectName(QStringLiteral("BtnSimular"));
        // The simulate button is the main action of a simulation, so it goes on top there; in the
        // other modes it is added to the bottom row further down.
        if (m_modo == TModoFinanciacion::Simulacion)
            cuerpo->addWidget(m_simular);

        m_grupoEmpresa = new QGroupBox(QStringLiteral("Empresa"));
        auto* filaEmpresa = new QHBoxLayout(m_grupoEmpresa);
        m_codigo = new QLineEdit;
        m_codigo->setObjectName(QStringLiteral("EdtCodigoEmpresa"));
        m_codigo->setMaxLength(10);
        m_codigo->setMaximumWidth(110);
        auto* buscar = new QPushButton(QStringLiteral("&Buscar Empresa [F3]"));
        m_nombre = new QLineEdit;
        m_nombre->setReadOnly(true);
        m_nombre->setMinimumWidth(220);
        m_cuenta = new QLineEdit(QStringLiteral("Sin Cuenta"));
        m_cuenta->setReadOnly(true);
        m_cuenta->setMaximumWidth(130);
        m_verCuenta = new QPushButton(QStringLiteral("..."));
        m_verCuenta->setToolTip(QStringLiteral("Ver Cta.Cte."));
        m_verCuenta->setEnabled(false);
        m_verCuenta->setMaximumWidth(30);
        filaEmpresa->addWidget(m_codigo);
        filaEmpresa->addWidget(buscar);
        filaEmpresa->addWidget(m_nombre, 1);
        filaEmpresa->addWidget(m_cuenta);
        filaEmpresa->addWidget(m_verCuenta);
        cuerpo->addWidget(m_grupoEmpresa);
        m_grupoEmpresa->setVisible(m_modo == TModoFinanciacion::Nueva);

        m_central = new QWidget;
        auto* form = new QFormLayout(m_central);
        m_fecha = new QDateEdit;
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        m_importe = new QDoubleSpinBox;
        m_importe->setDecimals(2);
        m_importe->setRange(0, 1e12);
        m_importe->setGroupSeparatorShown(true);
        m_importe->setObjectName(QStringLiteral("EdtImporte"));
        m_metodo = ListaFija({ kMetodoAcumulativo, kMetodoSobreCapital });
        m_metodo->setObjectName(QStringLiteral("CmbMetodo"));
        m_aplicacion = ListaFija({ kAplicacionDiaria, kAplicacionMensual });
        m_aplicacion->setObjectName(QStringLiteral("CmbAplicacion"));
        m_tasa = Tasa();
        m_tasa->setObjectName(QStringLiteral("EdtTasa"));
        m_divisa = ListaDivisasCombo();
        m_cotizacion = Tasa();
        m_cotizacion->setReadOnly(true);
        m_cancela = new QCheckBox(QStringLiteral("Limite de Cancelación"));
        m_fechaCancela = new QDateEdit;
        m_fechaCancela->setCalendarPopup(true);
        m_fechaCancela->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        auto* filaCancela = new QHBoxLayout;
        filaCancela->addWidget(m_cancela);
        filaCancela->addWidget(m_fechaCancela);
        form->addRow(QStringLiteral("Fecha"), m_fecha);
        form->addRow(QStringLiteral("Importe"), m_importe);
        form->addRow(QStringLiteral("Metodo"), m_metodo);
        form->addRow(QStringLiteral("Aplicación"), m_aplicacion);
        form->addRow(QStringLiteral("Interes %"), m_tasa);
        form->addRow(QStringLiteral("Divisa"), m_divisa);
        form->addRow(QStringLiteral("Cotización"), m_cotizacion);
        form->addRow(filaCancela);
        cuerpo->addWidget(m_central);

        m_tabs = new QTabWidget;
        m_tabs->setObjectName(QStringLiteral("TabOpciones"));
        m_pagDias = new QWidget;
        auto* filaDias = new QHBoxLayout(m_pagDias);
        for (int i = 0; i < 7; ++i) {
            m_dias[i] = new QCheckBox(QString::fromUtf8(kDias[i]));
            m_dias[i]->setObjectName(QStringLiteral("ChkDia%1").arg(i + 1));
            filaDias->addWidget(m_dias[i]);
        }
        m_observacion = new QPlainTextEdit(observacion);
        m_observacion->setMaximumHeight(80);
        m_tabs->addTab(m_pagDias, QStringLiteral("Dias de aplicación"));
        m_tabs->addTab(m_observacion, QStringLiteral("Observación"));
        cuerpo->addWidget(m_tabs);

        m_nuevos = new QPushButton(QStringLiteral("Nuevos Parámetros"));
        m_generar = new QPushButton(QStringLiteral("&Generar Financiación"));
        m_generar->setObjectName(QStringLiteral("BtnGenerar"));
        auto* salir = new QPushButton(QStringLiteral("Salir"));
        auto* botones = new QHBoxLayout;
        if (m_modo != TModoFinanciacion::Simulacion)
            botones->addWidget(m_simular);
        botones->addWidget(m_nuevos);
        botones->addStretch();
        botones->addWidget(m_generar);
        botones->addWidget(salir);
        cuerpo->addLayout(botones);
        m_status = new QStatusBar;
        m_status->setSizeGripEnabled(false);
        cuerpo->addWidget(m_status);

        m_nuevos->setVisible(m_modo == TModoFinanciacion::Existente);
        m_generar->setVisible(m_modo == TModoFinanciacion::Nueva);
        // A new form has no company yet. tomaEmpresa() enables the button and limpiaEmpresa()
        // disables it again.
        m_generar->setEnabled(false);

        // Comes before the connections, so choosing the stored currency does not replace the
        // stored exchange rate with the current one. The enabling that follows needs it done as
        // well, because it looks at the cancellation box.
        muestra();
        habilitaEdicion(m_modo != TModoFinanciacion::Existente);

        connect(m_aplicacion, &QComboBox::currentIndexChanged, this, [this] { muestraDias(); });
        connect(m_cancela, &QCheckBox::toggled, m_fechaCancela, &QWidget::setEnabled);
        connect(m_divisa, &QComboBox::currentIndexChanged, this,
            [this] { m_cotizacion->setValue(CotizacionDivisa(DivisaElegida(m_divisa))); });
        connect(m_codigo, &QLineEdit::editingFinished, this, [this] { buscaPorCodigo(); });
        connect(buscar, &QPushButton::clicked, this, [this] { buscaEmpresa(); });
        connect(m_verCuenta, &QPushButton::clicked, this, [this] {
            if (GanchosOperaciones::AbrirCuentaCorrienteMuestra && m_empresa.IdEmpresa != 0)
                GanchosOperaciones::AbrirCuentaCorrienteMuestra(m_empresa, false);
        });
        // In a simulation the button just accepts, and SimularFinanciacion() takes the edited
        // values; in the other modes it calculates and shows the result while the form stays open.
        connect(m_simular, &QPushButton::clicked, this, [this] {
            if (m_modo == TModoFinanciacion::Simulacion)
                accept();
            else
                simular();
        });
        connect(m_nuevos, &QPushButton::clicked, this, [this] { nuevosParametros(); });
        connect(m_generar, &QPushButton::clicked, this, [this] { generar(); });
        connect(salir, &QPushButton::clicked, this, [this] { salirGuardando(); });
    }

    // The row current at closing and whether new parameters were stored.
    int idActual() const { return m_param.IdFinanciacionParam; }
    // The starting record with the controls' values over it; m_param itself is not changed. It
    // reads live widgets, so it must be called before the form is freed.
    TRFinanciacionParametros editado() const
    {
        TRFinanciacionParametros p = m_param;
        leeEn(p);
        return p;
    }
    // Opens the screen with a new unsaved row, as "Nuevos Parámetros" does.
    void empiezaNuevos()
    {
        // The flag makes salirGuardando() offer to save. The id goes to 0 because the row does not
        // exist yet, so idActual() returns 0 unless a later save replaces m_param.
        m_nuevaFila = true;
        m_param.IdFinanciacionParam = 0;
        m_nuevos->setEnabled(false);
        habilitaNuevos();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F7) {
            if (m_modo != TModoFinanciacion::Simulacion)
                simular();
            return;
        }
        // The company can be chosen only in a new financing; in the other modes its group is
        // hidden and the key goes on to QDialog.
        if (e->key() == Qt::Key_F3 && m_modo == TModoFinanciacion::Nueva) {
            buscaEmpresa();
            return;
        }
        // Swallowed because QDialog would press its default button, and push buttons inside a
        // dialog are auto-default unless told otherwise. Enter in a field could then trigger one
        // of them.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            return;
        QDialog::keyPressEvent(e);
    }

private:
    void muestra()
    {
        m_fecha->setDate(m_param.Fecha.isValid() ? m_param.Fecha : QDate::currentDate());
        m_importe->setValue(m_param.Importe);
        Elegir(m_metodo, m_param.Metodo);
        Elegir(m_aplicacion, m_param.Aplicacion);
        m_tasa->setValue(m_param.PorcInteres);
        ElegirDivisa(m_divisa, m_param.Divisa);
        // Must follow the currency: once the signals are connected, a change of currency writes
        // the current rate into this field, and this line puts the record's own rate back.
        m_cotizacion->setValue(m_param.CotizacionDivisa);
        m_cancela->setChecked(m_param.Cancela);
        // A record without a cancellation date shows the financing's date, so m_fecha has to be
        // set earlier.
        m_fechaCancela->setDate(m_param.FechaCancela.isValid() ? m_param.FechaCancela : m_fecha->date());
        const bool dias[7] = { m_param.CalculaLunes, m_param.CalculaMartes, m_param.CalculaMiercoles,
            m_param.CalculaJueves, m_param.CalculaViernes, m_param.CalculaSabado, m_param.CalculaDomingo };
        for (int i = 0; i < 7; ++i)
            m_dias[i]->setChecked(dias[i]);
        // Called directly because the combo sends no signal when its index does not change, nor
        // reaches a handler during construction.
        muestraDias();
    }

    // Overwrites only the fields that have an editable control. The rest, such as the id, the
    // company and CalculaPorVenc, stay as they were in p, so callers pass a copy of m_param and
    // not an empty record.
    void leeEn(TRFinanciacionParametros& p) const
    {
        p.Fecha = m_fecha->date();
        p.Importe = m_importe->value();
        p.Metodo = m_metodo->currentText();
        p.Aplicacion = m_aplicacion->currentText();
        p.PorcInteres = m_tasa->value();
        p.Divisa = DivisaElegida(m_divisa);
        p.Cancela = m_cancela->isChecked();
        p.FechaCancela = m_fechaCancela->date();
        bool* dias[7] = { &p.CalculaLunes, &p.CalculaMartes, &p.CalculaMiercoles, &p.CalculaJueves, &p.CalculaViernes,
            &p.CalculaSabado, &p.CalculaDomingo };
        for (int i = 0; i < 7; ++i)
            *dias[i] = m_dias[i]->isChecked();
    }

    void muestraDias()
    {
        // Index 0 is the days page because it is added first; a tab inserted before it would be
        // hidden in its place. Hidden boxes keep their ticks and leeEn() still reads them.
        m_tabs->setTabVisible(0, m_aplicacion->currentText() == kAplicacionDiaria);
    }

    void habilitaEdicion(bool si)
    {
        // The casts give the list a single element type. Disabling the days page disables its
        // seven boxes with it. The simulate button is not in the list, so a read-only row can
        // still be simulated.
        for (QWidget* w : { static_cast<QWidget*>(m_fecha), static_cast<QWidget*>(m_importe),
                 static_cast<QWidget*>(m_metodo), static_cast<QWidget*>(m_aplicacion), static_cast<QWidget*>(m_tasa),
                 static_cast<QWidget*>(m_divisa), static_cast<QWidget*>(m_cancela), static_cast<QWidget*>(m_pagDias),
                 static_cast<QWidget*>(m_observacion) })
            w->setEnabled(si);
        // The date follows two conditions, editing allowed and the box ticked, which is why it is
        // handled apart from the loop.
        m_fechaCancela->setEnabled(si && m_cancela->isChecked());
    }

    // After "Nuevos Parámetros" only the cancellation, the rate and the two tabs change.
    void habilitaNuevos()
    {
        // Everything is switched off first and the permitted controls are then switched on, so a
        // control added to the list in habilitaEdicion() stays locked here until it is named
        // below.
        habilitaEdicion(false);
        m_cancela->setEnabled(true);
        m_fechaCancela->setEnabled(m_cancela->isChecked());
        m_tasa->setEnabled(true);
        m_pagDias->setEnabled(true);
        m_observacion->setEnabled(true);
    }

    // Forgets the company and disables what depends on it. The code and name texts are left to the
    // callers, since buscaPorCodigo() must keep the code just typed on screen.
    void limpiaEmpresa()
    {
        LimpiaREmpresa(m_empresa);
        m_status->clearMessage();
        m_generar->setEnabled(false);
        m_verCuenta->setEnabled(false);
    }

    // The single place where a company becomes the current one, whether typed or searched. One
    // without a current account is refused and any earlier choice is dropped as well. Otherwise
    // the fields, the balance, the buttons and m_param.IdEmpresa are set together, so they always
    // describe the same company.
    void tomaEmpresa(const TREmpresa& e)
    {
        if (!e.CuentaCC) {
            MsjError(QStringLiteral("La Empresa debe tener Cuenta Corriente"));
            m_codigo->clear();
            m_nombre->clear();
            m_cuenta->setText(QStringLiteral("Sin Cuenta"));
            limpiaEmpresa();
            return;
        }
        m_empresa = e;
        m_codigo->setText(e.Codigo);
        m_nombre->setText(e.Nombre);
        m_cuenta->setText(ImporteConSimbolo(e.Divisa, GetSaldoCtaCte(e.IdEmpresa)));
        m_verCuenta->setEnabled(true);
        m_generar->setEnabled(true);
        m_param.IdEmpresa = e.IdEmpresa;
    }

    void buscaPorCodigo()
    {
        const QString codigo = m_codigo->text().trimmed();
        // editingFinished also arrives when the field merely loses the focus. With the code
        // unchanged there is nothing to read, and going on would clear the company and query it
        // again.
        if (codigo == m_empresa.Codigo && m_empresa.IdEmpresa != 0)
            return;
        // The old company goes before the new code is looked up, so an empty or unknown code
        // cannot leave Generar enabled for the previous one.
        limpiaEmpresa();
        if (codigo.isEmpty())
            return;
        TREmpresa e;
        if (!LeerEmpresa(LeerEmpXCodigo, codigo, e)) {
            m_nombre->clear();
            m_status->showMessage(QStringLiteral("La Empresa \"%1\" no existe").arg(codigo));
            return;
        }
        tomaEmpresa(e);
    }

    void buscaEmpresa()
    {
        TREmpresa e;
        LimpiaREmpresa(e);
        // Leaving the search without mrOk keeps the company that was already chosen.
        if (AbrirEmpresasMuestra(QString(), EmpOrdXNombre, false, e, SetOfClasesEmpresas { 'C' }) == mrOk)
            tomaEmpresa(e);
    }

    // An amount and a rate are needed to simulate or to generate.
    bool conImporteYTasa(const TRFinanciacionParametros& p)
    {
        // Exact comparison with zero is enough, because the values come from spin boxes that round
        // them and start at 0. The amount test also protects the division by p.Importe in
        // simular().
        if (p.Importe == 0) {
            MsjInfo(QStringLiteral("Debe indicar un Importe"));
            m_importe->setFocus();
            return false;
        }
        if (p.PorcInteres == 0) {
            MsjInfo(QStringLiteral("Debe indicar un Interes"));
            m_tasa->setFocus();
            return false;
        }
        return true;
    }

    // Calculates on a copy, so a simulation leaves m_param untouched. The date is proposed one
    // year from today and can be changed; cancelling it or a failed calculation ends without
    // showing a note.
    void simular()
    {
        TRFinanciacionParametros p = m_param;
        leeEn(p);
        if (!conImporteYTasa(p))
            return;
        QDate hasta = SumarAnios(1, QDate::currentDate());
        if (AbrirDlgFecha(QStringLiteral("Calcular interes al"), hasta) != mrOk)
            return;
        double interes = 0;
        if (!GenerarInteresComprobante(p, 0, 2, QDateTime::currentDateTime(), hasta.startOfDay(), p.Importe, true,
                interes))
            return;
        auto linea = [](const QString& etiqueta, const QString& valor) {
            // Pads label and value into two columns: "Importe a Financiar" has 19 characters and
            // gets 6 blanks. Longer texts are not cut, they only push the rest to the right.
            return etiqueta.leftJustified(25) + QStringLiteral(" : ") + valor.rightJustified(15);
        };
        QString nota = QStringList { linea(QStringLiteral("Importe a Financiar"), ImporteConSimbolo(p.Divisa, p.Importe)),
            linea(QStringLiteral("Tasa de Interes ") + p.Aplicacion,
                QStringLiteral("% ") + QString::number(p.PorcInteres, 'f', 4)),
            linea(QStringLiteral("Intereses al ") + hasta.toString(QStringLiteral("dd/MM/yyyy")),
                ImporteConSimbolo(p.Divisa, interes)),
            linea(QStringLiteral("Total Diferencia "),
                QStringLiteral("% ") + QString::number(interes * 100 / p.Importe, 'f', 2)) }
                           .join(QLatin1Char('\r'));
        AbrirNotaDlg(QStringLiteral("Simulación de calculo"), true, nota);
    }

    void nuevosParametros()
    {
        // The stored row is read again, so the new parameters start from what is saved; if it
        // cannot be read, the record already shown is used. This must precede empiezaNuevos(),
        // which sets to 0 the id used for the reading.
        TRFinanciacionParametros leidos;
        if (LeerFinanciacionParam(m_param.IdFinanciacionParam, leidos)) {
            m_param = leidos;
            muestra();
        }
        empiezaNuevos();
    }

    // Asks to save only when an existing financing was given new parameters. A failed insert keeps
    // the form open with the edits in place, while answering no closes it without storing. Every
    // exit here ends in reject(), even after a save, so callers look at idActual() and not at the
    // modal result.
    void salirGuardando()
    {
        if (m_modo == TModoFinanciacion::Existente && m_nuevaFila
            && ConfirmaSiNo(QStringLiteral("Guardar cambios en los parametros de financiación?"))) {
            TRFinanciacionParametros p = m_param;
            leeEn(p);
            if (!InsertaFinanciacionParam(p))
                return;
            // Taken over only after the insert succeeded, as idActual() reports the id held in
            // m_param.
            m_param = p;
        }
        reject();
    }

    // Turns the form into a financing document. The company, the amount, the rate and the user's
    // confirmation are checked before anything is generated, and a failure at any point leaves the
    // form open. After a search for a missing company the method stops, so the user has to press
    // the button again.
    void generar()
    {
        if (m_empresa.IdEmpresa == 0) {
            MsjInfo(QStringLiteral("Debe indicar una Empresa"));
            buscaEmpresa();
            return;
        }
        TRFinanciacionParametros p = m_param;
        leeEn(p);
        p.IdEmpresa = m_empresa.IdEmpresa;
        if (!conImporteYTasa(p))
            return;
        if (!ConfirmaSiNo(QStringLiteral("Generar Financiación?")))
            return;
        int idComprobante = 0;
        if (!GenerarComprobanteFinanciacion(p, m_observacion->toPlainText(), m_empresa, idComprobante)) {
            MsjError(QStringLiteral("Operación Cancelada."));
            return;
        }
        // From here on the document exists: its parameters become the current ones, and interest
        // is generated for a set holding only type 40 before the form accepts.
        m_param = p;
        double total = 0;
        SetOfTipoComprobante financiaciones;
        financiaciones.incluir(40);
        GenerarInteresesEmpresa(financiaciones, 0, 2, GetFechaHoraServidor(), false, total);
        accept();
    }

    TModoFinanciacion m_modo;
    // The record the form started from, replaced only when a row is read again, saved or
    // generated. Its IdFinanciacionParam is the result the callers receive.
    TRFinanciacionParametros m_param;
    // The chosen company; an IdEmpresa of 0 means that there is none.
    TREmpresa m_empresa;
    bool m_nuevaFila = false;

    QGroupBox* m_grupoEmpresa;
    QLineEdit* m_codigo;
    QLineEdit* m_nombre;
    QLineEdit* m_cuenta;
    QPushButton* m_verCuenta;
    QWidget* m_central;
    QDateEdit* m_fecha;
    QDoubleSpinBox* m_importe;
    QComboBox* m_metodo;
    QComboBox* m_aplicacion;
    QDoubleSpinBox* m_tasa;
    QComboBox* m_divisa;
    QDoubleSpinBox* m_cotizacion;
    QCheckBox* m_cancela;
    QDateEdit* m_fechaCancela;
    QTabWidget* m_tabs;
    QWidget* m_pagDias;
    QCheckBox* m_dias[7] = {};
    QPlainTextEdit* m_observacion;
    QPushButton* m_simular;
    QPushButton* m_nuevos;
    QPushButton* m_generar;
    QStatusBar* m_status;
};

// The own company's defaults are needed before any financing: without them the conditions open
// first.
bool ExigeCondiciones()
{
    if (CargarDatosFinanciacion())
        return true;
    MsjError(QStringLiteral("Debe establecer configuración previamente antes de Generar una Financiación"));
    AbrirDatosCondicionesFinanciacion();
    // The record is loaded again instead of trusting the dialog's result, so the financing goes
    // ahead only if the conditions can really be read, however the dialog was closed.
    return CargarDatosFinanciacion();
}

} // namespace

int AbrirDatosCondicionesFinanciacion()
{
    // The callback is empty because the dialog stores its own data in validar() and in
    // eligeComprobantes().
    return EjecutarYLiberar(new TFrmDatosCondicionesFinanciacion, [](int) {});
}

int AbrirFinanciacionABM(const QString& caption, int idFinanciacionParam, int& idResultado)
{
    // Set first, so each early return hands back the id that came in and the caller sees no
    // change.
    idResultado = idFinanciacionParam;
    if (!ExigeCondiciones())
        return mrCancel;
    GuardaEnterComoTab enterComoTab(true);
    TRFinanciacionParametros p;
    TModoFinanciacion modo = TModoFinanciacion::Existente;
    // An id of 0 asks for a new financing, prepared without a company and with the server's date.
    // Any other id must be readable, or the form does not open.
    if (idFinanciacionParam == 0) {
        modo = TModoFinanciacion::Nueva;
        InicFinanciacionParametros(0, p, GetFechaHoraServidor().date());
    } else if (!LeerFinanciacionParam(idFinanciacionParam, p)) {
        return mrCancel;
    }
    auto* f = new TFrmFinanciacionABM(modo, p, GetObservacionFinanciacionParam(idFinanciacionParam));
    if (!caption.isEmpty())
        f->setWindowTitle(caption);
    // The id is read inside the callback, while f is still valid; after this call the form must
    // not be used.
    return EjecutarYLiberar(f, [&](int) { idResultado = f->idActual(); });
}

void AbrirFinanciacionComprobante(int idComprobante)
{
    TRComprobante c;
    // The document is read first, so the conditions dialog does not appear for a document that
    // cannot be read.
    if (!LeerComprobante(idComprobante, c) || !ExigeCondiciones())
        return;
    const QString caption = QStringLiteral("Propiedades Financieras de ") + GetNombreAbrevTipoComp(c.TipoComprobante);
    const int actual = GetIdFinanciacionParamDeComprobante(idComprobante);
    int nuevo = actual;
    if (actual != 0) {
        AbrirFinanciacionABM(caption, actual, nuevo);
    } else {
        // A document without parameters gets new ones from the defaults, saved only on request.
        GuardaEnterComoTab enterComoTab(true);
        TRFinanciacionParametros p;
        InicFinanciacionParametros(c.IdEmpresa, p, c.Fecha);
        p.Importe = c.Total;
        // Opened as Existente although no row is stored, because that is the mode in which
        // salirGuardando() offers to save and in which the company group and Generar are hidden.
        auto* f = new TFrmFinanciacionABM(TModoFinanciacion::Existente, p, QString());
        f->setWindowTitle(caption);
        f->empiezaNuevos();
        EjecutarYLiberar(f, [&](int) { nuevo = f->idActual(); });
    }
    // Links the document only to a newly saved row. If it had 12 and 15 was saved, 15 is linked;
    // if the form closed with no new parameters, the id is still 12; if saving was declined, it is
    // 0. The last two cases change nothing.
    if (nuevo != 0 && nuevo != actual)
        InsertaFinanciacionParamComprobante(idComprobante, nuevo);
}

// Lets the caller's record be adjusted without storing it. A zero amount returns 0 without opening
// the form, and p changes only when the form ends with mrOk.
int SimularFinanciacion(TRFinanciacionParametros& p)
{
    if (p.Importe == 0)
        return 0;
    GuardaEnterComoTab enterComoTab(true);
    auto* f = new TFrmFinanciacionABM(TModoFinanciacion::Simulacion, p, QString());
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado != mrOk)
            return;
        const TRFinanciacionParametros e = f->editado();
        // These two values are not editable in the form, so the caller's own are set aside and
        // restored after the whole record is replaced.
        const double cotizacion = p.CotizacionDivisa;
        const bool porVenc = p.CalculaPorVenc;
        p = e;
        p.CotizacionDivisa = cotizacion;
        p.CalculaPorVenc = porVenc;
    });
}
