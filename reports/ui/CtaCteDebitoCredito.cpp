/*
 * Records manual debits and credits on company accounts and transfers between two accounts. Each
 * opening function picks the companies, fills a dialog, executes it and, once it is accepted,
 * passes the dialog's values to a saving routine, so the dialogs themselves write nothing. One
 * dialog class serves both the single and the multiple adjustment, while the transfer has its own
 * with two account panels. The panels and the adjustment dialog share the widget that shows the
 * balances. In the transfer, the destination amount is derived from the two currencies, their
 * rates and the typed amount, and is recomputed when one of these changes.
 */
#include "CtaCteDebitoCredito.h"

#include "CtaCteDatos.h"
#include "CtaCteEmpresa.h"
#include "DtMod.h"
#include "DtModComprobantesPeriodoActivo.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "EmpresasCodigo.h"
#include "EmpresasMuestra.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The class filter handed to the company pickers here, both the one that asks by code and the one
// behind the "..." buttons, so they offer the same companies.
const SetOfClasesEmpresas kTodas { '*' };

// Gives the server's time, or the local clock when the server's is not valid, so date fields and
// balances always have a usable date.
QDateTime AhoraServidor()
{
    const QDateTime t = GetFechaHoraServidor();
    return t.isValid() ? t : QDateTime::currentDateTime();
}

// A null or blank currency becomes 'P'. The labels, the balances and the transfer's conversion all
// get the currency from here, so they agree on that default.
QChar Divisa(int idEmpresa)
{
    const QChar d = GetDivisaDeEmpresa(idEmpresa);
    return d.isNull() || d.isSpace() ? QChar(u'P') : d;
}

QString ConDivisa(QChar divisa, double v)
{
    return NombreAbrDivisa(divisa) + u' ' + FormatFloat(GetFormatoImporte(), v);
}

QDoubleSpinBox* EditorImporte(QWidget* padre)
{
    auto* importe = new QDoubleSpinBox(padre);
    importe->setObjectName(QStringLiteral("EdtImporte"));
    importe->setDecimals(2);
    // Negative amounts can be entered. A new editor stands at 0, which the dialogs treat as an
    // amount not yet filled in.
    importe->setRange(-9999999.99, 9999999.99);
    importe->setGroupSeparatorShown(true);
    importe->setButtonSymbols(QAbstractSpinBox::NoButtons);
    importe->setAlignment(Qt::AlignRight);
    importe->setMinimumWidth(130);
    return importe;
}

// "Saldos" of one company: up to the server's now and in total.
class TSaldosEmpresa : public QWidget {
public:
    // conDosPuntos affects nothing but the " : " after the dated label, which the transfer's
    // panels have and the adjustment dialog does not.
    TSaldosEmpresa(QWidget* padre, bool conDosPuntos)
        : QWidget(padre)
        , m_dosPuntos(conDosPuntos)
    {
        auto* l = new QFormLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        m_rotulo = new QLabel(QStringLiteral("Saldo al 00/00/0000"), this);
        m_alDia = new QLineEdit(this);
        m_total = new QLineEdit(this);
        for (QLineEdit* e : { m_alDia, m_total }) {
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight);
            e->setMinimumWidth(150);
        }
        m_alDia->setObjectName(QStringLiteral("EdtSaldoAl"));
        m_total->setObjectName(QStringLiteral("EdtSaldoTotal"));
        l->addRow(m_rotulo, m_alDia);
        l->addRow(QStringLiteral("Saldo Total Cta.Cte."), m_total);
    }
    // The first figure sums the entries up to the server's date and the second is the account's
    // whole balance, so the two can differ when entries carry a later date. With id 0 both fields
    // are left blank, which tells "no company" apart from a balance of zero.
    void mostrar(int idEmpresa)
    {
        const QDateTime ahora = AhoraServidor();
        m_rotulo->setText(QStringLiteral("Saldo al ") + QLocale().toString(ahora.date(), QLocale::ShortFormat)
            + (m_dosPuntos ? QStringLiteral(" : ") : QString()));
        const QChar d = Divisa(idEmpresa);
        m_alDia->setText(
            idEmpresa ? ConDivisa(d, GetSumaCCEmpreHastaFecha(idEmpresa, ahora.date())) : QString());
        m_total->setText(idEmpresa ? ConDivisa(d, GetSaldoCtaCte(idEmpresa)) : QString());
    }

private:
    bool m_dosPuntos;
    QLabel* m_rotulo;
    QLineEdit* m_alDia;
    QLineEdit* m_total;
};

// The single and the multiple debit or credit of one company.
class TFrmCtaCteDebitoCredito : public QDialog {
public:
    TFrmCtaCteDebitoCredito(bool multiple)
        : m_multiple(multiple)
    {
        setObjectName(multiple ? QStringLiteral("FrmCtaCteDebitoCreditoMult")
                               : QStringLiteral("FrmCtaCteDebitoCredito"));
        auto* principal = new QVBoxLayout(this);
        auto* grupo = new QGroupBox(QStringLiteral("Saldos"), this);
        auto* lg = new QVBoxLayout(grupo);
        m_saldos = new TSaldosEmpresa(grupo, false);
        lg->addWidget(m_saldos);
        principal->addWidget(grupo);

        auto* datos = new QFormLayout;
        m_fecha = new QDateTimeEdit(this);
        m_fecha->setObjectName(QStringLiteral("EdtFecha"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        m_concepto = new QLineEdit(this);
        m_concepto->setObjectName(QStringLiteral("EdtConcepto"));
        m_concepto->setMaxLength(80);
        m_concepto->setMinimumWidth(320);
        m_importe = EditorImporte(this);
        m_rotImporte = new QLabel(QStringLiteral("Importe"), this);
        datos->addRow(QStringLiteral("Fecha"), m_fecha);
        datos->addRow(QStringLiteral("Concepto"), m_concepto);
        datos->addRow(m_rotImporte, m_importe);
        if (multiple) {
            m_meses = new QSpinBox(this);
            m_meses->setObjectName(QStringLiteral("EdtMeses"));
            m_meses->setRange(0, 255);
            m_meses->setValue(1);
            datos->addRow(QStringLiteral("Cant.Meses"), m_meses);
        } else {
            m_soloDescriptivo = new QCheckBox(QStringLiteral("Solo descriptivo - Importe 0"), this);
            m_soloDescriptivo->setObjectName(QStringLiteral("ChkSoloDescriptivo"));
            datos->addRow(QString(), m_soloDescriptivo);
            // Disabling the editor keeps the number in it. With 150.00 typed and the box ticked,
            // ajuste() gives 0; with the box cleared again it gives 150.00.
            connect(m_soloDescriptivo, &QCheckBox::toggled, m_importe, &QWidget::setDisabled);
        }
        principal->addLayout(datos);

        auto* botones = new QHBoxLayout;
        auto* verCtaCte = new QPushButton(
            multiple ? QStringLiteral("&Ver Cta.Cte.") : QStringLiteral("&Ver Cta.Cte.[F8]"), this);
        auto* aceptar
            = new QPushButton(multiple ? QStringLiteral("&Aceptar") : QStringLiteral("&Aceptar [F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        botones->addWidget(verCtaCte);
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        // Without this, Enter in a field would press a button, since buttons in a Qt dialog are
        // auto-default from the start.
        for (QPushButton* b : { verCtaCte, aceptar, cancelar })
            b->setAutoDefault(false);
        principal->addLayout(botones);
        connect(aceptar, &QPushButton::clicked, this, [this] { aceptarSiCompleto(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(verCtaCte, &QPushButton::clicked, this, [this] { verCtaCteEmpresa(); });
        // Setting the text from code does not emit editingFinished, so this handler cannot set
        // itself off again.
        connect(m_concepto, &QLineEdit::editingFinished, this,
            [this] { m_concepto->setText(PrimeraMayuscula(m_concepto->text())); });
        // The setting is read through DtMod, so the pointer is tested first; without it the fields
        // keep the case as typed.
        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        // Replaces the editor's initial two decimals with the configured number, unless that is 0
        // or less, when two remain.
        SetDecimalesForm(this, GetDecimalesImporte() > 0 ? GetDecimalesImporte() : 2);
    }

    // Must run before exec(), because it sets the company that the balances, the currency label
    // and the account viewer work with. The date is renewed, but concept and amount are not
    // touched, so in the single form's loop the next company starts with what was last typed.
    void preparar(const TREmpresa& e, const QString& titulo)
    {
        m_emp = e;
        setWindowTitle(titulo);
        m_saldos->mostrar(e.IdEmpresa);
        m_rotImporte->setText(QStringLiteral("Importe ") + NombreAbrDivisa(Divisa(e.IdEmpresa)));
        m_fecha->setDateTime(AhoraServidor());
        m_concepto->setFocus();
    }

    // The concept leaves the dialog trimmed, in the same form in which aceptarSiCompleto() tested
    // it.
    TAjusteCtaCte ajuste() const
    {
        const bool cero = m_soloDescriptivo && m_soloDescriptivo->isChecked();
        return { m_fecha->dateTime(), m_concepto->text().trimmed(), cero ? 0.0 : m_importe->value() };
    }
    // The single form has no months field and answers 1.
    int meses() const { return m_meses ? m_meses->value() : 1; }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        // The shortcuts belong to the single form, whose buttons show them in their captions. In
        // the multiple form F2 and F8 go on to QDialog like other keys.
        if (!m_multiple && evento->key() == Qt::Key_F2) {
            aceptarSiCompleto();
            return;
        }
        if (!m_multiple && evento->key() == Qt::Key_F8) {
            verCtaCteEmpresa();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    // Common way out for the button and F2. It checks period, concept and amount in that order,
    // stops at the first that fails and puts the focus there, so the user corrects one field at a
    // time.
    void aceptarSiCompleto()
    {
        if (!ChkPeriodoActivo(m_fecha->date())) {
            m_fecha->setFocus();
            return;
        }
        if (m_concepto->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe completar el campo de Concepto."));
            m_concepto->setFocus();
            return;
        }
        // Tests for any amount other than 0, so -50.00 passes. Zero passes just with the
        // descriptive box ticked, which the multiple form does not have.
        if (m_importe->value() != 0 || (m_soloDescriptivo && m_soloDescriptivo->isChecked())) {
            accept();
            return;
        }
        MsjInfo(QStringLiteral("Debe completar el campo de Importe."));
        m_importe->setFocus();
    }

    void verCtaCteEmpresa()
    {
        if (m_emp.IdEmpresa != 0)
            AbrirCuentaCorrienteMuestra(m_emp, false);
    }

    bool m_multiple;
    TREmpresa m_emp;
    TSaldosEmpresa* m_saldos;
    QDateTimeEdit* m_fecha;
    QLineEdit* m_concepto;
    QDoubleSpinBox* m_importe;
    QLabel* m_rotImporte;
    QCheckBox* m_soloDescriptivo = nullptr;
    QSpinBox* m_meses = nullptr;
};

// One side of the transfer.
class TCuentaMovimiento : public QGroupBox {
public:
    TCuentaMovimiento(const QString& titulo, QWidget* padre)
        : QGroupBox(titulo, padre)
    {
        auto* l = new QVBoxLayout(this);
        auto* f = new QFormLayout;
        m_codigo = new QLineEdit(this);
        m_nombre = new QLineEdit(this);
        for (QLineEdit* e : { m_codigo, m_nombre })
            e->setReadOnly(true);
        m_nombre->setMinimumWidth(260);
        auto* fila = new QHBoxLayout;
        fila->addWidget(m_codigo);
        m_cambiar = new QPushButton(QStringLiteral("..."), this);
        m_cambiar->setMaximumWidth(30);
        m_cambiar->setAutoDefault(false);
        fila->addWidget(m_cambiar);
        f->addRow(QStringLiteral("Código :"), fila);
        f->addRow(QStringLiteral("Nombre :"), m_nombre);
        l->addLayout(f);
        m_saldos = new TSaldosEmpresa(this, true);
        l->addWidget(m_saldos);
        m_ver = new QPushButton(QStringLiteral("&Ver Cta.Cte."), this);
        m_ver->setAutoDefault(false);
        l->addWidget(m_ver, 0, Qt::AlignRight);
        connect(m_ver, &QPushButton::clicked, this, [this] {
            if (empresa.IdEmpresa != 0)
                AbrirCuentaCorrienteMuestra(empresa, false);
        });
    }
    void mostrar(const TREmpresa& e)
    {
        empresa = e;
        m_codigo->setText(e.Codigo);
        m_nombre->setText(e.Nombre);
        m_saldos->mostrar(e.IdEmpresa);
    }
    QPushButton* cambiar() const { return m_cambiar; }

    // The dialog reads this member when it computes and when it saves. Change it through
    // mostrar(), or the code, name and balances on screen will belong to another company.
    TREmpresa empresa;

private:
    QLineEdit* m_codigo;
    QLineEdit* m_nombre;
    TSaldosEmpresa* m_saldos;
    QPushButton* m_cambiar;
    QPushButton* m_ver;
};

// Keeps the two rates and the converted amount as members, so that what is saved is what was last
// computed for the screen. mostrar() has to be called before exec() to load both companies and
// their rates.
class TFrmCtaCteMovimientoEntreCtas : public QDialog {
public:
    TFrmCtaCteMovimientoEntreCtas()
    {
        setObjectName(QStringLiteral("FrmCtaCteMovimientoEntreCtas"));
        setWindowTitle(QStringLiteral("Movimiento entre Ctas Ctes"));
        auto* principal = new QVBoxLayout(this);
        auto* cuentas = new QHBoxLayout;
        m_desde = new TCuentaMovimiento(QStringLiteral("Cuenta Desde"), this);
        m_hacia = new TCuentaMovimiento(QStringLiteral("Cuenta Hasta"), this);
        cuentas->addWidget(m_desde);
        cuentas->addWidget(m_hacia);
        principal->addLayout(cuentas);
        auto* datos = new QFormLayout;
        m_fecha = new QDateTimeEdit(AhoraServidor(), this);
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        m_concepto = new QLineEdit(this);
        m_concepto->setObjectName(QStringLiteral("EdtConcepto"));
        m_concepto->setMaxLength(80);
        m_importe = EditorImporte(this);
        m_destino = new QLineEdit(this);
        m_destino->setObjectName(QStringLiteral("EdtImporteDestino"));
        m_destino->setReadOnly(true);
        m_destino->setAlignment(Qt::AlignRight);
        m_rotImporte = new QLabel(QStringLiteral("Importe"), this);
        m_rotDestino = new QLabel(QStringLiteral("Importe destino"), this);
        datos->addRow(QStringLiteral("Fecha"), m_fecha);
        datos->addRow(QStringLiteral("Concepto"), m_concepto);
        datos->addRow(m_rotImporte, m_importe);
        datos->addRow(m_rotDestino, m_destino);
        principal->addLayout(datos);
        auto* botones = new QHBoxLayout;
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar[F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        aceptar->setAutoDefault(false);
        cancelar->setAutoDefault(false);
        principal->addLayout(botones);
        connect(aceptar, &QPushButton::clicked, this, [this] { aceptarSiCompleto(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        // The spin box emits valueChanged while the user types, so the destination amount follows
        // without leaving the field.
        connect(m_importe, &QDoubleSpinBox::valueChanged, this, [this] { recalcular(); });
        connect(m_desde->cambiar(), &QPushButton::clicked, this, [this] { cambiar(m_desde); });
        connect(m_hacia->cambiar(), &QPushButton::clicked, this, [this] { cambiar(m_hacia); });
        // Fixed at two decimals here, whereas the adjustment dialog follows the configured number.
        SetDecimalesForm(this, 2);
    }

    void mostrar(const TREmpresa& desde, const TREmpresa& hacia)
    {
        m_desde->mostrar(desde);
        m_hacia->mostrar(hacia);
        // Both panels must be filled by now, since the currencies are looked up by the ids they
        // hold.
        leerCotizaciones();
    }

    // Passes on the numeric destination amount from recalcular(), not the formatted text of the
    // read-only field.
    TMovimientoEntreCtas movimiento() const
    {
        return { m_desde->empresa, m_hacia->empresa, m_cotDesde, m_cotHacia, m_importeHacia };
    }
    TAjusteCtaCte ajuste() const
    {
        return { m_fecha->dateTime(), m_concepto->text().trimmed(), m_importe->value() };
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            aceptarSiCompleto();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    // A company changed with "..." brings its own rate, and the destination's amount follows.
    void leerCotizaciones()
    {
        const QChar d = Divisa(m_desde->empresa.IdEmpresa);
        const QChar h = Divisa(m_hacia->empresa.IdEmpresa);
        m_cotDesde = CotizacionDivisa(d);
        m_cotHacia = CotizacionDivisa(h);
        m_rotImporte->setText(QStringLiteral("Importe ") + NombreAbrDivisa(d));
        m_rotDestino->setText(QStringLiteral("Importe destino ") + NombreAbrDivisa(h));
        // Comes after both rates are stored, because the conversion reads them from the members.
        // It also covers a change of company with the amount left as it was, when valueChanged
        // does not fire.
        recalcular();
    }
    // Single place where m_importeHacia is set, together with the text that shows it, so the two
    // stay in step. It uses the stored rates and does not ask for new ones while the amount is
    // being typed.
    void recalcular()
    {
        m_importeHacia = ImporteDestinoMovimiento(Divisa(m_desde->empresa.IdEmpresa),
            Divisa(m_hacia->empresa.IdEmpresa), m_cotDesde, m_cotHacia, m_importe->value());
        m_destino->setText(FormatFloat(GetFormatoImporte(), m_importeHacia));
    }
    void cambiar(TCuentaMovimiento* lado)
    {
        // Works on a copy, so a cancelled picker or a blocked company leaves the panel and the
        // rates as they were.
        TREmpresa e = lado->empresa;
        if (AbrirEmpresasMuestra(QString(), EmpOrdXCodigo, false, e, kTodas) != mrOk)
            return;
        if (EsEmpresaBloqueada(e.IdEmpresa, true))
            return;
        lado->mostrar(e);
        // Reads the rates of both sides again, not just of the one that changed, so both are
        // equally recent.
        leerCotizaciones();
    }
    void aceptarSiCompleto()
    {
        if (m_concepto->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe completar el campo de Concepto."));
            m_concepto->setFocus();
            return;
        }
        // A negative amount is accepted, as in the adjustment dialog, and 0 is not. There is no
        // descriptive option here to excuse it.
        if (m_importe->value() != 0) {
            accept();
            return;
        }
        MsjInfo(QStringLiteral("Debe completar el campo de Importe."));
        m_importe->setFocus();
    }

    TCuentaMovimiento* m_desde;
    TCuentaMovimiento* m_hacia;
    QDateTimeEdit* m_fecha;
    QLineEdit* m_concepto;
    QDoubleSpinBox* m_importe;
    QLineEdit* m_destino;
    QLabel* m_rotImporte;
    QLabel* m_rotDestino;
    // Neutral values until mostrar() loads the real rates and computes the amount.
    double m_cotDesde = 1;
    double m_cotHacia = 1;
    double m_importeHacia = 0;
};

// 0 stands for a debit and any other value for a credit: 0 gives kTipoDebitoCtaCte, while 1 or 2
// gives kTipoCreditoCtaCte. The window titles make the same split, so change both together.
quint8 TipoAjuste(quint8 tipo)
{
    return tipo == 0 ? kTipoDebitoCtaCte : kTipoCreditoCtaCte;
}

// Asks a company that is not blocked; false when the picker was cancelled.
bool PideEmpresaNoBloqueada(const QString& titulo, TREmpresa& e)
{
    for (;;) {
        // Cleared on each pass, so a company just refused as blocked is not carried into the next
        // picker.
        LimpiaREmpresa(e);
        if (AbrirEmpresasCodigo(titulo, e, true, kTodas) != mrOk)
            return false;
        if (!EsEmpresaBloqueada(e.IdEmpresa, true))
            return true;
    }
}

} // namespace

// Records one adjustment after another. A company passed in by the caller is used for the first
// round, and after a successful save the picker asks for the next one. e is a copy, so clearing it
// does not reach the caller. The run ends when the picker or the dialog is cancelled, or when
// saving fails.
void AbrirCtaCteDebitoCredito(quint8 tipo, TREmpresa e)
{
    GuardaEnterComoTab enterComoTab(true);
    TFrmCtaCteDebitoCredito form(false);
    for (;;) {
        if (e.IdEmpresa == 0 && AbrirEmpresasCodigo(QStringLiteral("Cta.Cte de"), e, true, kTodas) != mrOk)
            return;
        if (!e.CuentaCC) {
            MsjInfo(QStringLiteral("La empresa no posee Cuenta Corriente"));
            // Emptying e brings the picker back at the top of the loop; with the id still set, the
            // same company would be refused again without end.
            LimpiaREmpresa(e);
            continue;
        }
        // A fixed copy for the rest of the round, so title, dialog and saving refer to the same
        // company.
        const TREmpresa emp = e;
        if (EsEmpresaBloqueada(emp.IdEmpresa, true)) {
            LimpiaREmpresa(e);
            continue;
        }
        form.preparar(emp,
            (tipo == 0 ? QStringLiteral("Débito a la Cta.Cte. de ")
                       : QStringLiteral("Crédito a la Cta.Cte. de "))
                + emp.Nombre);
        if (form.exec() != QDialog::Accepted)
            return;
        if (!GrabaAjusteCtaCte(emp, TipoAjuste(tipo), form.ajuste()))
            return;
        LimpiaREmpresa(e);
    }
}

// Runs once, without the loop of the single adjustment: a cancel, or a company with no account,
// ends it.
void AbrirCtaCteDebitoCreditoMulti(quint8 tipo, TREmpresa e)
{
    GuardaEnterComoTab enterComoTab(true);
    if (e.IdEmpresa == 0 && AbrirEmpresasCodigo(QStringLiteral("Desde la Cta.Cte "), e, true, kTodas) != mrOk)
        return;
    // Asks by id instead of reading the CuentaCC field of e, as the single adjustment does.
    if (!TieneCuentaCC(e.IdEmpresa)) {
        MsjInfo(QStringLiteral("La empresa \"") + e.Nombre + QStringLiteral("\" no posee Cta.Cte."));
        return;
    }
    TFrmCtaCteDebitoCredito form(true);
    form.preparar(e,
        (tipo == 0 ? QStringLiteral("Débito Múltiple a la Cta.Cte. de ")
                   : QStringLiteral("Crédito Múltiple a la Cta.Cte. de "))
            + e.Nombre);
    if (form.exec() != QDialog::Accepted)
        return;
    // Date, concept and amount are entered once, and the number of months goes along as a separate
    // value for the saving routine to apply.
    GrabaAjustesMensualesCtaCte(e, TipoAjuste(tipo), form.ajuste(), form.meses());
}

// Both companies are chosen before the dialog is built, so cancelling either picker ends the
// operation with nothing shown or saved.
void AbrirCtaCteMovimientoEntreCtas()
{
    GuardaEnterComoTab enterComoTab(true);
    TREmpresa desde;
    TREmpresa hacia;
    if (!PideEmpresaNoBloqueada(QStringLiteral("Desde la Cta.Cte "), desde))
        return;
    if (!PideEmpresaNoBloqueada(QStringLiteral("Hasta la Cta.Cte "), hacia))
        return;
    TFrmCtaCteMovimientoEntreCtas form;
    form.mostrar(desde, hacia);
    if (form.exec() != QDialog::Accepted)
        return;
    // movimiento() carries the accounts, rates and destination amount, ajuste() the date, concept
    // and source amount. Both are read after exec() has returned, while the form still exists.
    GrabaMovimientoEntreCtas(form.movimiento(), form.ajuste());
}
