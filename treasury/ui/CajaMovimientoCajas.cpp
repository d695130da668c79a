/*
 * Takes a transfer of cash between two users' boxes in a modal dialog and records it after the
 * dialog has closed. The source user rules the screen: origenCambiado() derives from it the amount
 * available and the list of destinations. Both the button and F2 end in aceptar(), which has the
 * move validated against that amount, and the callback of AbrirCajaMovimientoCajas() then takes
 * the move out of the dialog for recording.
 */
#include "CajaMovimientoCajas.h"

#include "CajaComun.h"
#include "CajaOperaciones.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "EditImporte.h"
#include "Registros.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"
#include "qmkRConj.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TFrmCajaMovimientoCajas final : public QDialog {
public:
    TFrmCajaMovimientoCajas()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmCajaMovimientoCajas"));
        setWindowTitle(QStringLiteral("Movimiento entre Depositos"));
        auto* cuerpo = new QVBoxLayout(this);
        auto* origen = new QGroupBox(QStringLiteral("Caja Origen"), this);
        auto* fo = new QFormLayout(origen);
        m_origen = new QComboBox(origen);
        m_origen->setObjectName(QStringLiteral("cxLkpCboUsuarioOrigen"));
        m_origen->setToolTip(QStringLiteral("Caja Origen"));
        fo->addRow(QStringLiteral("Usuario :"), m_origen);
        m_disponible = new QLineEdit(origen);
        m_disponible->setObjectName(QStringLiteral("EdtDisponible"));
        m_disponible->setReadOnly(true);
        m_disponible->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fo->addRow(QStringLiteral("Disponibilidad :"), m_disponible);
        cuerpo->addWidget(origen);
        auto* destino = new QGroupBox(QStringLiteral("Caja Destino"), this);
        auto* fd = new QFormLayout(destino);
        m_destino = new QComboBox(destino);
        m_destino->setObjectName(QStringLiteral("cxLkpCboUsuarioDestino"));
        m_destino->setToolTip(QStringLiteral("Caja Destino"));
        fd->addRow(QStringLiteral("Usuario :"), m_destino);
        auto* filaImporte = new QHBoxLayout;
        m_importe = NuevoEditImporte(destino, QStringLiteral("JvCalcEdtImporte"));
        auto* completa = new QPushButton(QStringLiteral("$"), destino);
        completa->setObjectName(QStringLiteral("BtnCompletaEfectivo"));
        completa->setToolTip(QStringLiteral("Completa con efectivo"));
        completa->setAutoDefault(false);
        completa->setFixedWidth(28);
        filaImporte->addWidget(m_importe, 1);
        filaImporte->addWidget(completa);
        fd->addRow(QStringLiteral("Importe"), filaImporte);
        cuerpo->addWidget(destino);
        auto* abajo = new QFormLayout;
        m_fecha = new QDateTimeEdit(GetFechaHoraServidor(), this);
        m_fecha->setObjectName(QStringLiteral("cxDateEdtFecha"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        abajo->addRow(QStringLiteral("Fecha :"), m_fecha);
        m_divisa = new QComboBox(this);
        m_divisa->setObjectName(QStringLiteral("cxLkpCboDivisa"));
        LlenarComboDivisas(m_divisa);
        abajo->addRow(QStringLiteral("Divisa :"), m_divisa);
        cuerpo->addLayout(abajo);
        auto* botones = new QHBoxLayout;
        m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        m_aceptar->setObjectName(QStringLiteral("cxBtnAceptar"));
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        cancelar->setObjectName(QStringLiteral("cxBtnCancelar"));
        for (QPushButton* b : { m_aceptar, cancelar })
            b->setAutoDefault(false);
        botones->addStretch();
        botones->addWidget(m_aceptar);
        botones->addWidget(cancelar);
        cuerpo->addLayout(botones);
        m_aceptar->setEnabled(false);

        // The source list is filled and placed before its signal is connected, so these steps do
        // not recalculate anything. The call of origenCambiado() at the end does it once, when the
        // currency and destination combos exist.
        CargarUsuariosOrigen();
        // Starts on the session user's own box. If that user is not in the list, the row chosen by
        // the filling stays.
        const int propio = m_origen->findData(GetIdUsuarioActivo());
        if (propio >= 0)
            m_origen->setCurrentIndex(propio);
        connect(m_origen, &QComboBox::currentIndexChanged, this, [this] { origenCambiado(); });
        // The amount available depends on the currency too.
        connect(m_divisa, &QComboBox::currentIndexChanged, this, [this] { recalcularDisponible(); });
        connect(m_importe, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_aceptar->setEnabled(v != 0); });
        // Offers the whole amount available. The change of value enables the accept button through
        // valueChanged; with 0 available it stays disabled.
        connect(completa, &QPushButton::clicked, this, [this] { m_importe->setValue(Disponible); });
        connect(m_aceptar, &QPushButton::clicked, this, [this] { aceptar(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        origenCambiado();
    }

    // Builds the move from the fields at each call: aceptar() uses it for validation and the
    // callback for recording. The names travel beside the ids, and the exchange rate is looked up
    // for the selected currency.
    TRMovimientoCajas Movimiento() const
    {
        TRMovimientoCajas m;
        m.IdUsuarioOrigen = m_origen->currentData().toInt();
        m.UsuarioOrigen = m_origen->currentText();
        m.IdUsuarioDestino = m_destino->currentData().toInt();
        m.UsuarioDestino = m_destino->currentText();
        m.Fecha = m_fecha->date();
        m.Importe = m_importe->value();
        m.Divisa = DivisaElegida(m_divisa);
        m.Cotizacion = CotizacionDivisa(m.Divisa);
        return m;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            // F2 obeys the same condition as the button, and the key is consumed even when nothing
            // happens.
            if (m_aceptar->isEnabled())
                aceptar();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Only an administrator gives from another user's box.
    void CargarUsuariosOrigen()
    {
        // A 0 lifts the restriction. User 7 without profile 1 passes 7 and gets at most one row,
        // his own.
        LlenarComboUsuariosCaja(m_origen, TienePerfil(Conjunto256 { 1 }, false) ? 0 : GetIdUsuarioActivo());
    }

    // Nobody gives to himself unless he is an administrative database user.
    void CargarUsuariosDestino()
    {
        // Depends on the source, so it runs again whenever that changes. With source 7, user 7 is
        // left out; if the source then becomes 9 and 9 was the destination, the combo falls back
        // to its first row.
        LlenarComboUsuariosCaja(m_destino, 0, EsUsuarioTecnico() ? 0 : m_origen->currentData().toInt());
    }

    // Keeps the number and its text in step. It has to run after any change of source or currency,
    // because the "$" button and the validation use the stored number.
    void recalcularDisponible()
    {
        const int usuario = m_origen->currentData().toInt();
        const QChar divisa = DivisaElegida(m_divisa);
        // Without a selected user there is no box to ask about, and the amount is 0.
        Disponible = usuario != 0 ? DisponibleCaja(usuario, divisa) : 0;
        // QString::number() ignores the locale: 1234.5 is shown as 1234.50, with a point and no
        // thousands separator.
        m_disponible->setText(QStringLiteral("%1 %2").arg(NombreAbrDivisa(divisa), QString::number(Disponible, 'f', 2)));
    }

    void origenCambiado()
    {
        recalcularDisponible();
        CargarUsuariosDestino();
    }

    void aceptar()
    {
        // An empty text means that the move is accepted. Otherwise the text is shown and the
        // dialog stays open with the data as typed.
        const QString error = ValidarMovimientoCajas(Movimiento(), Disponible);
        if (!error.isEmpty()) {
            MsjInfo(error);
            return;
        }
        accept();
    }

    // The value behind the text of m_disponible, kept as a number so that it need not be parsed
    // back.
    double Disponible = 0;
    QComboBox* m_origen;
    QLineEdit* m_disponible;
    QComboBox* m_destino;
    QDoubleSpinBox* m_importe;
    QDateTimeEdit* m_fecha;
    QComboBox* m_divisa;
    QPushButton* m_aceptar;
};

} // namespace

bool AbrirCajaMovimientoCajas()
{
    auto* f = new TFrmCajaMovimientoCajas;
    CentrarEnVentanaPrincipal(f);
    TRMovimientoCajas m;
    // The move is taken inside the callback; f is not used after this call.
    if (EjecutarYLiberar(f, [&](int) { m = f->Movimiento(); }) != mrOk)
        return false;
    // Results the call has to write somewhere; here just its success counts.
    int retiro = 0;
    int aporte = 0;
    if (!RegistrarMovimientoCajas(m, retiro, aporte))
        return false;
    MsjInfo(QStringLiteral("Movimiento de Fondos generado correctamente."));
    return true;
}
