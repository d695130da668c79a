/*
 * Takes a contribution to or withdrawal from a cash box from data entry to the printed voucher.
 * For the cheque variants the cheque is obtained first and then poured into the form; the plain
 * ones start with the form empty. The form only gathers and checks data: once accepted, Operacion
 * turns its widgets into one record, and AbrirCajaRetiroMoneda registers that record, prints the
 * resulting voucher and announces it. Cancelling at the cheque or at the form therefore leaves
 * nothing registered by this code.
 */
#include "CajaRetiroMoneda.h"

#include "CajaComun.h"
#include "ChequeNuevo.h"
#include "ChequesMuestra.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantesPeriodoActivo.h"
#include "DtModDivisas.h"
#include "EditImporte.h"
#include "Empresas.h"
#include "EmpresasABM.h"
#include "ImprimeComprobante.h"
#include "Registros.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"
#include "qmkRConj.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TFrmCajaRetiroMoneda final : public QDialog {
public:
    // The operation type sets the title here and later decides whether aceptar checks the limit of
    // the category.
    explicit TFrmCajaRetiroMoneda(TOperCaja oper)
        : QDialog(PropietarioDialogo())
        , TipoOpCaja(oper)
    {
        setObjectName(QStringLiteral("FrmCajaRetiroMoneda"));
        setWindowTitle(QStringLiteral("Retiro de Caja en Pesos"));
        auto* cuerpo = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        cuerpo->addLayout(form);
        m_concepto = new QLineEdit(this);
        m_concepto->setObjectName(QStringLiteral("EdtConcepto"));
        m_concepto->setMaxLength(120);
        m_concepto->setMinimumWidth(360);
        form->addRow(QStringLiteral("Concepto"), m_concepto);
        m_divisa = new QComboBox(this);
        m_divisa->setObjectName(QStringLiteral("cxLkpCboDivisa"));
        LlenarComboDivisas(m_divisa);
        form->addRow(QStringLiteral("Divisa"), m_divisa);
        m_importe = NuevoEditImporte(this, QStringLiteral("JvCalcEdtImporte"));
        form->addRow(QStringLiteral("Importe"), m_importe);
        m_fecha = new QDateEdit(GetFechaHoraServidor().date(), this);
        m_fecha->setObjectName(QStringLiteral("cxDateEdtFecha"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        form->addRow(QStringLiteral("Fecha"), m_fecha);
        m_rubro = new QComboBox(this);
        m_rubro->setObjectName(QStringLiteral("cxLkpCboRubro"));
        // Id 0 stands for no category and is the initial choice, being the first item added.
        m_rubro->addItem(QStringLiteral("(Sin Rubro)"), 0);
        for (const TRRubroCaja& r : RubrosCaja()) {
            m_rubro->addItem(QStringLiteral("%1 - %2").arg(r.Codigo).arg(r.Nombre), r.IdCajaRub);
            // The combo item carries only the id, so the code is kept aside for Operacion to look
            // up.
            m_codigos.insert(r.IdCajaRub, r.Codigo);
        }
        form->addRow(QStringLiteral("Rubro"), m_rubro);

        // The cost centre is offered once accounting allocates and picks cost centres.
        auto* cc = new QHBoxLayout;
        m_centro = new QLineEdit(this);
        m_centro->setObjectName(QStringLiteral("EdtCentroDeCostos"));
        m_centro->setReadOnly(true);
        auto* elegir = new QPushButton(QStringLiteral("..."), this);
        elegir->setObjectName(QStringLiteral("BtnCentroDeCostos"));
        auto* limpiar = new QPushButton(QStringLiteral("X"), this);
        limpiar->setObjectName(QStringLiteral("BtnBorraCentroDeCostos"));
        for (QPushButton* b : { elegir, limpiar }) {
            b->setAutoDefault(false);
            b->setFixedWidth(28);
        }
        cc->addWidget(m_centro, 1);
        cc->addWidget(elegir);
        cc->addWidget(limpiar);
        auto* etiquetaCC = new QLabel(QStringLiteral("Centro de Costos :"), this);
        form->addRow(etiquetaCC, cc);
        // All three hooks are required because elegirCentro calls two of them unchecked and the
        // third concerns the allocation itself. With the buttons hidden, both ids stay 0.
        const bool conCentro = GanchosCaja::InsertaCentroDeCostosDet && GanchosEmpresasABM::seleccionarCentroDeCostos
            && GanchosEmpresasABM::descripcionCentroDeCostos;
        for (QWidget* w : std::initializer_list<QWidget*> { etiquetaCC, m_centro, elegir, limpiar })
            w->setVisible(conCentro);
        connect(elegir, &QPushButton::clicked, this, [this] { elegirCentro(); });
        // Clears the chosen centre but leaves the concept text, which the user may have edited
        // since.
        connect(limpiar, &QPushButton::clicked, this, [this] {
            IdCCCpto = IdCCSubCpto = 0;
            m_centro->clear();
        });

        m_usuario = new QComboBox(this);
        m_usuario->setObjectName(QStringLiteral("cxLkpCboUsuarios"));
        // Only an administrator records in another user's box.
        const bool administrador = TienePerfil(Conjunto256 { 1 }, false);
        // Other users get a list restricted to their own id.
        LlenarComboUsuariosCaja(m_usuario, administrador ? 0 : GetIdUsuarioActivo());
        const int propio = m_usuario->findData(GetIdUsuarioActivo());
        // If the own id is missing from the list, it is added for a non-administrator, so that the
        // disabled combo still yields a valid user to Operacion.
        if (propio >= 0)
            m_usuario->setCurrentIndex(propio);
        else if (!administrador)
            m_usuario->addItem(UsuarioActivo.Usuario, GetIdUsuarioActivo());
        m_usuario->setEnabled(administrador);
        form->addRow(QStringLiteral("Usuario de la Operación :"), m_usuario);

        auto* botones = new QHBoxLayout;
        m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        m_aceptar->setObjectName(QStringLiteral("cxBtnAceptar"));
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        cancelar->setObjectName(QStringLiteral("cxBtnCancelar"));
        // Without this, Enter in a field would press a button and could accept a half-filled form.
        for (QPushButton* b : { m_aceptar, cancelar })
            b->setAutoDefault(false);
        botones->addStretch();
        botones->addWidget(m_aceptar);
        botones->addWidget(cancelar);
        cuerpo->addLayout(botones);
        connect(m_aceptar, &QPushButton::clicked, this, [this] { aceptar(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_importe, &QDoubleSpinBox::valueChanged, this, [this] { verificar(); });
        connect(m_concepto, &QLineEdit::textChanged, this, [this] { verificar(); });

        // The cheque variants fall to the default because ConCheque sets their title afterwards.
        switch (oper) {
        case CajaOperAporte:
            setWindowTitle(QStringLiteral("Aporte de Caja "));
            break;
        case CajaOperRetiro:
            setWindowTitle(QStringLiteral("Retiro de Caja "));
            break;
        default:
            break;
        }
        // Nothing has emitted a change signal yet, so this call gives the accept button its
        // initial disabled state.
        verificar();
    }

    // The cheque variants: the cheque fixes the amount, the concept and, for an own cheque, the bank.
    void ConCheque(const TRCheque& cheque, const TREmpresa& banco)
    {
        // Must run before the form is shown. Both records are kept whole because Operacion hands
        // them on with the rest of the data.
        Cheque = cheque;
        Banco = banco;
        if (TipoOpCaja == CajaOperAporteDdeBco) {
            // The title has to be set before the concept, which is built from it: the title, a
            // space and the bank name of the cheque.
            setWindowTitle(QStringLiteral("Aporte A Caja Dde Cta Bco."));
            m_concepto->setText(windowTitle() + u' ' + cheque.Banco);
        } else {
            setWindowTitle(QStringLiteral("Aporte A Caja con Cheque "));
            m_concepto->setText(windowTitle() + QStringLiteral(" Nro.Int.") + cheque.NroInterno);
        }
        m_importe->setValue(cheque.Importe);
        verificar();
    }

    // Reads the widgets directly, so it has to be called while the form still exists. The exchange
    // rate is looked up at this moment for the currency then selected.
    TROperCaja Operacion() const
    {
        TROperCaja op;
        op.Oper = TipoOpCaja;
        op.Fecha = m_fecha->date();
        op.Concepto = m_concepto->text().trimmed();
        op.Importe = m_importe->value();
        op.Divisa = DivisaElegida(m_divisa);
        op.Cotizacion = CotizacionDivisa(op.Divisa);
        op.IdUsuario = m_usuario->currentData().toInt();
        op.IdCajaRub = m_rubro->currentData().toInt();
        // With no category the id is 0 and is normally not in the hash, so value() returns 0 as
        // the code.
        op.CodigoRubro = m_codigos.value(op.IdCajaRub);
        op.IdSubCCCpto = IdCCSubCpto;
        op.Cheque = Cheque;
        op.Banco = Banco;
        return op;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // F2 works from any field that lets the key through and takes the same route as the
        // button.
        if (e->key() == Qt::Key_F2) {
            aceptar();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // A concept made only of spaces counts as empty, in line with the trimming done in Operacion.
    void verificar() { m_aceptar->setEnabled(m_importe->value() != 0 && !m_concepto->text().trimmed().isEmpty()); }

    void elegirCentro()
    {
        // The hook works on copies, so cancelling the choice keeps the previous centre.
        qint64 cpto = IdCCCpto;
        qint64 sub = IdCCSubCpto;
        if (!GanchosEmpresasABM::seleccionarCentroDeCostos(cpto, sub))
            return;
        IdCCCpto = cpto;
        IdCCSubCpto = sub;
        const QString texto = GanchosEmpresasABM::descripcionCentroDeCostos(sub, cpto);
        m_centro->setText(texto);
        // The description replaces any concept already typed; it can be edited afterwards.
        m_concepto->setText(texto);
        verificar();
    }

    void aceptar()
    {
        // F2 arrives here without going through the button, so its disabled state must be tested
        // explicitly or an operation with no amount or concept could be accepted.
        if (!m_aceptar->isEnabled())
            return;
        // A date outside the active period leaves the form open, so it can be corrected without
        // retyping the rest.
        if (!ChkPeriodoActivo(m_fecha->date()))
            return;
        // Only plain withdrawals are checked against the category limit; contributions skip it.
        // The check answers with a message, and an empty one means the amount fits.
        if (TipoOpCaja == CajaOperRetiro) {
            const QString exceso
                = ExcesoLimiteRubro(m_rubro->currentData().toInt(), m_importe->value(), GetFechaHoraServidor().date());
            if (!exceso.isEmpty()) {
                MsjInfo(exceso);
                m_importe->setFocus();
                reject();
                return;
            }
        }
        accept();
    }

    TOperCaja TipoOpCaja;
    qint64 IdCCCpto = 0;
    qint64 IdCCSubCpto = 0;
    TRCheque Cheque;
    TREmpresa Banco;
    // Category code by category id, filled along with the combo.
    QHash<int, int> m_codigos;
    QLineEdit* m_concepto;
    QComboBox* m_divisa;
    QDoubleSpinBox* m_importe;
    QDateEdit* m_fecha;
    QComboBox* m_rubro;
    QLineEdit* m_centro;
    QComboBox* m_usuario;
    QPushButton* m_aceptar;
};

} // namespace

// Returns false only when the user backs out, either at the cheque or at the form.
bool AbrirCajaRetiroMoneda(TOperCaja oper)
{
    TRCheque cheque;
    TREmpresa banco;
    // The plain and portfolio variants never load a bank, so they pass on this blank record.
    LimpiaREmpresa(banco);
    if (oper == CajaOperAporteDdeBco) {
        if (AbrirChequeNuevo(cheque, QString(), QString()) != mrOk)
            return false;
        // The own cheque identifies its bank only by id; the full record is read here for the
        // operation.
        LeerEmpresa(LeerEmpXId, cheque.Id_BancoPropio, banco);
    } else if (oper == CajaOperAporteChqEnCartera) {
        if (ElegirChequesEnCartera({}, cheque) != mrOk)
            return false;
    }
    auto* f = new TFrmCajaRetiroMoneda(oper);
    // Needs the finished form, since it overwrites the title, concept and amount.
    if (oper == CajaOperAporteDdeBco || oper == CajaOperAporteChqEnCartera)
        f->ConCheque(cheque, banco);
    CentrarEnVentanaPrincipal(f);
    TROperCaja op;
    const bool aceptado = EjecutarYLiberar(f, [&](int r) {
        // The data is copied out inside the callback because the form is not available once the
        // call returns.
        if (r == mrOk)
            op = f->Operacion();
    }) == mrOk;
    if (!aceptado)
        return false;
    TRComprobante doc;
    // A failed registration still returns true, since the result reports acceptance of the form;
    // printing and the notice are skipped because there is no voucher to show.
    if (!RegistrarOperCaja(op, doc))
        return true;
    QString pdf;
    ImprimeComprobante(doc, GetOrdenImpresionRenglones(), false, pdf);
    // Announced last, once the voucher has been registered and sent to print.
    AvisarOperacionRegistrada(doc);
    return true;
}
