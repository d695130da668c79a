/*
 * Shows how a company's credit is being used before an operation goes on, and returns whether the
 * user accepted. The summary function derives the total, the verdict and the headline from the
 * record it is given, and the dialog lays out those figures with buttons to look into them. Branch
 * options decide which lines are visible, and the account and cheque screens are reached through
 * hooks that other code must set.
 */
#include "CtaCteRiesgoFinanciero.h"

#include "ComprobantesMuestra.h"
#include "DtMod.h"
#include "DtModComprobantesEstado.h"
#include "Empresas.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDate>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace GanchosRiesgoFinanciero {
// While a hook is empty its button is disabled, since calling an empty std::function throws. This
// is tested when the dialog is built, so a hook set later does not enable a dialog already open.
std::function<void(int)> verCtaCte;
// Takes the company's id and which cheques to show: true for those in the portfolio, false for
// those handed to third parties.
std::function<void(int, bool)> verCheques;
} // namespace GanchosRiesgoFinanciero

namespace G = GanchosRiesgoFinanciero;

// Adds up five amounts: 1000 of balance, 200 for the operation, 300 and 0 in cheques and 50 in
// delivery notes give 1550 used. The verdict does not come from that total but from
// CreditoDisponible, which the caller has already worked out. Exactly 0 counts as exceeded, and so
// does 0.004 when rounded to two decimals.
TResumenRiesgo ResumenRiesgoFinanciero(const TRRiesgoFinanciero& r)
{
    TResumenRiesgo s;
    s.creditoUtilizado
        = r.SaldoCtaCte + r.ImporteOperacion + r.ChequesEnCartera + r.ChequesEntregados + r.RemitosNoFacturados;
    // Judged on the amount as shown, so that a remainder of a fraction of a cent does not read as
    // credit left.
    s.excede = RedondearStr(kDecimalesImporte, r.CreditoDisponible) <= 0;
    s.titular = s.excede ? QStringLiteral("La Empresa EXCEDE el Límite de Crédito.")
                         : QStringLiteral("La Empresa posee Crédito Disponible");
    return s;
}

namespace {

class TFrmCtaCteRiesgoFinanciero : public QDialog {
public:
    explicit TFrmCtaCteRiesgoFinanciero(const TRRiesgoFinanciero& r)
        : QDialog(QApplication::activeWindow())
    {
        setObjectName(QStringLiteral("FrmCtaCteRiesgoFinanciero"));
        TREmpresa e;
        LimpiaREmpresa(e);
        LeerEmpresa(LeerEmpXId, r.IdEmpresa, e);
        setWindowTitle(QStringLiteral("Riesgo Financiero de Empresa ") + e.Nombre);
        const QString divisa = NombreAbrDivisaEstado(GetDivisaDeEmpresa(r.IdEmpresa));
        const TResumenRiesgo s = ResumenRiesgoFinanciero(r);
        // Without a data module every option reads as false, which hides the three optional lines
        // below.
        const auto opcion = [](const char* campo) { return DtMod && DtMod->SucursalBool(QLatin1String(campo)); };

        auto* capa = new QGridLayout(this);
        auto* titular = new QLabel(s.titular, this);
        titular->setObjectName(QStringLiteral("lblTitular"));
        QFont grande = titular->font();
        grande.setBold(true);
        grande.setPointSizeF(grande.pointSizeF() * 1.3);
        titular->setFont(grande);
        titular->setStyleSheet(s.excede ? QStringLiteral("color: rgb(255,0,0);") : QStringLiteral("color: rgb(0,128,0);"));
        capa->addWidget(titular, 0, 0, 1, 3);
        int fila = 1;
        // Adds a label, a read-only field and an optional button in the next grid row, and
        // advances `fila`, so the order of the calls is the order on screen. The pair is returned
        // for lines that are hidden or coloured later.
        auto renglon = [&](const QString& rotulo, const char* nombre, const QString& valor, QPushButton* boton = nullptr) {
            auto* l = new QLabel(rotulo, this);
            l->setObjectName(QLatin1String(nombre) + QStringLiteral("Rotulo"));
            auto* e = new QLineEdit(valor, this);
            e->setObjectName(QLatin1String(nombre));
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight);
            e->setMinimumWidth(160);
            capa->addWidget(l, fila, 0);
            capa->addWidget(e, fila, 1);
            if (boton)
                capa->addWidget(boton, fila, 2);
            ++fila;
            return std::pair { l, e };
        };
        auto boton = [&](const QString& texto, const char* nombre, bool habilitado, std::function<void()> accion) {
            auto* b = new QPushButton(texto, this);
            b->setObjectName(QLatin1String(nombre));
            // Leaves the button marked as default further down as the only one Enter can trigger
            // by that route.
            b->setAutoDefault(false);
            b->setEnabled(habilitado);
            connect(b, &QPushButton::clicked, this, accion);
            return b;
        };
        // Copied so that the button actions capture a plain number and do not depend on the
        // caller's record.
        const int id = r.IdEmpresa;
        renglon(QStringLiteral("Saldo Actual Cta.Cte"), "edSaldo", divisa + u' ' + TextoImporte(r.SaldoCtaCte));
        auto remitos = renglon(QStringLiteral("Remitos no facturados"), "edRemitos", TextoImporte(r.RemitosNoFacturados),
            boton(QStringLiteral("Ver Remitos No Facturados"), "btnVerRemitos", true, [id] {
                // The browser needs a document to write the chosen one into; here it serves only
                // for looking, and the choice is discarded.
                TRComprobante c;
                LimpiaRComprobante(c);
                AbrirComprobantesMuestra(QStringLiteral("Remitos No Facturados "), false, false, c,
                    SetOfEstadoComprobante { 8 }, SetOfTipoComprobante { 25 }, id);
            }));
        renglon(QStringLiteral("Operación Actual"), "edOperacion", TextoImporte(r.ImporteOperacion));
        renglon(QStringLiteral("Límite Cta.Cte"), "edLimite", divisa + u' ' + TextoImporte(r.LimiteCtaCte));
        auto entregados = renglon(QStringLiteral("Cheques Entregados a 3ros"), "edChequesEntregados",
            TextoImporte(r.ChequesEntregados),
            boton(QStringLiteral("Ver Cheques Recibidos de Empresa entregados a 3ros"), "btnVerChequesEntregados",
                static_cast<bool>(G::verCheques), [id] { G::verCheques(id, false); }));
        auto cartera = renglon(QStringLiteral("Cheques en Cartera"), "edChequesCartera", TextoImporte(r.ChequesEnCartera),
            boton(QStringLiteral("Ver Cheques en Cartera"), "btnVerChequesCartera", static_cast<bool>(G::verCheques),
                [id] { G::verCheques(id, true); }));
        renglon(QStringLiteral("Total Crédito Utilizado"), "edUtilizado", TextoImporte(s.creditoUtilizado));
        auto disponible = renglon(QStringLiteral("Crédito Disponible ") + divisa, "edDisponible", TextoImporte(r.CreditoDisponible));
        QPalette p = disponible.second->palette();
        // Palette Base is the field's background: red or green by the same verdict as the
        // headline, so the two cannot disagree.
        p.setColor(QPalette::Base, s.excede ? QColor(255, 128, 128) : QColor(192, 220, 192));
        disponible.second->setPalette(p);

        // Hides or shows a whole line. The label, field and button are separate widgets in the
        // grid, so each has to be set.
        const auto mostrar = [&](auto par, QPushButton* b, bool visible) {
            par.first->setVisible(visible);
            par.second->setVisible(visible);
            if (b)
                b->setVisible(visible);
        };
        // These buttons were created inside the renglon calls and no variable keeps them, so they
        // are found again by object name. Renaming one there without changing it here would leave
        // it visible when its line is hidden.
        mostrar(cartera, findChild<QPushButton*>(QStringLiteral("btnVerChequesCartera")),
            opcion("ChequearLimiteCtaCteCChqCartera"));
        mostrar(entregados, findChild<QPushButton*>(QStringLiteral("btnVerChequesEntregados")),
            opcion("ChequearLimiteCtaCteCChqEntregado"));
        mostrar(remitos, findChild<QPushButton*>(QStringLiteral("btnVerRemitos")), opcion("ChequearLimiteCtaCteCRemitosNF"));

        auto* botones = new QHBoxLayout;
        // By now `fila` is the first row after the last line, so the buttons stay at the bottom if
        // lines are added.
        capa->addLayout(botones, fila, 0, 1, 3);
        botones->addWidget(boton(QStringLiteral("&Ver Cta.Cte."), "btnVerCtaCte", static_cast<bool>(G::verCtaCte),
            [id] { G::verCtaCte(id); }));
        botones->addStretch();
        botones->addWidget(boton(QStringLiteral("&Cancelar"), "btnCancelar", true, [this] { reject(); }));
        auto* aceptar = boton(QStringLiteral("&Aceptar"), "btnAceptar", true, [this] { accept(); });
        aceptar->setDefault(true);
        botones->addWidget(aceptar);
    }
};

} // namespace

// Returns mrOk only if the user accepts; Cancel, Escape and closing the window give mrCancel. An
// exceeded limit does not disable the accept button, so mrOk means that the user agreed to go on,
// not that there is credit.
int AbrirCtaCteRiesgoFinanciero(const TRRiesgoFinanciero& r)
{
    GuardaEnterComoTab enterComoTab(true);
    TFrmCtaCteRiesgoFinanciero f(r);
    return f.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
