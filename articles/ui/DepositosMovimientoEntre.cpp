/*
 * Modal dialog that collects a date and two different warehouses and passes them to
 * EjecutaMovimientoDepositos. Both picks go through one method, elegir, which stores the id and
 * code in m_mov and then has refrescar decide again whether the transfer can start. The date stays
 * in its widget until continuar copies it into m_mov. The opening function runs the dialog and
 * afterwards clears the forced warehouses of the movement editor.
 */
#include "DepositosMovimientoEntre.h"

#include "Depositos.h"
#include "DtMod.h"
#include "MovimientoDepositos.h"
#include "SucursalesConf.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TFrmDepositosMovimientoEntre : public QDialog {
public:
    TFrmDepositosMovimientoEntre()
    {
        setObjectName(QStringLiteral("FrmDepositosMovimientoEntre"));
        setWindowTitle(QStringLiteral("Movimiento entre Depositos"));
        auto* raiz = new QVBoxLayout(this);
        auto* filaFecha = new QHBoxLayout;
        filaFecha->addWidget(new QLabel(QStringLiteral("Fecha :")));
        m_fecha = new QDateEdit;
        m_fecha->setObjectName(QStringLiteral("Fecha"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // The server's date is proposed; the workstation's clock is used only when the server
        // gives no valid time.
        const QDateTime ahora = GetFechaHoraServidor();
        m_fecha->setDate(ahora.isValid() ? ahora.date() : QDate::currentDate());
        filaFecha->addWidget(m_fecha);
        filaFecha->addStretch();
        raiz->addLayout(filaFecha);
        raiz->addWidget(lado(QStringLiteral("Depósito Origen"), QStringLiteral("Origen"), m_codOrigen,
            m_nomOrigen, [this] { elegir(true); }));
        raiz->addWidget(lado(QStringLiteral("Depósito Destino"), QStringLiteral("Destino"), m_codDestino,
            m_nomDestino, [this] { elegir(false); }));
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        m_continuar = new QPushButton(QStringLiteral("Continuar"));
        m_continuar->setObjectName(QStringLiteral("Continuar"));
        auto* salir = new QPushButton(QStringLiteral("&Salir"));
        salir->setObjectName(QStringLiteral("Salir"));
        botones->addWidget(m_continuar);
        botones->addWidget(salir);
        raiz->addLayout(botones);
        connect(m_continuar, &QPushButton::clicked, this, [this] { continuar(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        // The tooltip explains a button that refrescar keeps disabled, since both ask the same
        // function.
        if (!MovimientoDepositosDisponible())
            m_continuar->setToolTip(QStringLiteral("El editor de comprobantes no está disponible."));
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        refrescar();
        resize(520, 260);
    }

private:
    // Builds one warehouse group. The edit pointers are taken by reference because the members are
    // still null at the call: the widgets are created here and handed back through them.
    QGroupBox* lado(const QString& titulo, const QString& nombre, QLineEdit*& codigo, QLineEdit*& descripcion,
        const std::function<void()>& alElegir)
    {
        auto* g = new QGroupBox(titulo);
        g->setObjectName(QStringLiteral("Grupo") + nombre);
        auto* h = new QHBoxLayout(g);
        codigo = new QLineEdit;
        codigo->setObjectName(QStringLiteral("Cod") + nombre);
        codigo->setReadOnly(true);
        codigo->setMaximumWidth(110);
        descripcion = new QLineEdit;
        descripcion->setObjectName(QStringLiteral("Nom") + nombre);
        descripcion->setReadOnly(true);
        auto* b = new QPushButton(QStringLiteral("..."));
        b->setObjectName(QStringLiteral("Elegir") + nombre);
        b->setMaximumWidth(32);
        connect(b, &QPushButton::clicked, this, alElegir);
        h->addWidget(codigo);
        h->addWidget(descripcion, 1);
        h->addWidget(b);
        return g;
    }

    // Picks one side of the transfer. A cancelled, empty or repeated choice returns before m_mov
    // is touched, so the earlier choice stays.
    void elegir(bool origen)
    {
        if (!GanchosSelectores::elegirDeposito)
            return;
        // A local copy, so whatever the picker writes into it on cancel does not reach m_mov.
        int id = origen ? m_mov.IdDepOrigen : m_mov.IdDepDestino;
        if (GanchosSelectores::elegirDeposito(origen ? QStringLiteral("Seleccione el depósito Origen")
                                                     : QStringLiteral("Seleccione el depósito Destino"),
                id)
                != mrOk
            || id == 0)
            return;
        // The new id is compared with the opposite side. With origin 3 already chosen, picking 3
        // as destination shows the message and leaves the destination as it was.
        if (id == (origen ? m_mov.IdDepDestino : m_mov.IdDepOrigen)) {
            MsjError(QStringLiteral("Seleccione otro depósito"));
            return;
        }
        QString codigo, nombre;
        // The picker returns just the id. The code found here goes to the screen and into m_mov,
        // the name to the screen alone.
        GetCodigoNombreDeposito(id, codigo, nombre);
        if (origen) {
            m_mov.IdDepOrigen = id;
            m_mov.CodDepOrigen = codigo;
            m_codOrigen->setText(codigo);
            m_nomOrigen->setText(nombre);
        } else {
            m_mov.IdDepDestino = id;
            m_mov.CodDepDestino = codigo;
            m_codDestino->setText(codigo);
            m_nomDestino->setText(nombre);
        }
        refrescar();
    }

    // Must run after each change of a warehouse id: nothing else enables Continuar, and continuar
    // does not check the ids itself.
    void refrescar()
    {
        m_continuar->setEnabled(
            m_mov.IdDepOrigen != 0 && m_mov.IdDepDestino != 0 && MovimientoDepositosDisponible());
    }

    void continuar()
    {
        m_mov.Fecha = m_fecha->date();
        // Any result other than Realizado leaves the dialog open with its choices, ready for
        // another try.
        if (EjecutaMovimientoDepositos(m_mov) == TResultadoMovimiento::Realizado)
            accept();
    }

    TRMovimientoDepositos m_mov;
    QDateEdit* m_fecha = nullptr;
    QLineEdit* m_codOrigen = nullptr;
    QLineEdit* m_nomOrigen = nullptr;
    QLineEdit* m_codDestino = nullptr;
    QLineEdit* m_nomDestino = nullptr;
    QPushButton* m_continuar = nullptr;
};

} // namespace

void AbrirDepositosMovimientoEntre()
{
    GuardaEnterComoTab enterComoTab(true);
    {
        // The inner block destroys the form before the overrides are cleared below.
        TFrmDepositosMovimientoEntre form;
        form.exec();
    }
    // Runs after a cancel as well as after a transfer, so forced warehouses do not carry over into
    // the next use of the editor.
    if (GanchosMovimientoDepositos::fijarDepositosForzados)
        GanchosMovimientoDepositos::fijarDepositosForzados(0, 0);
}
