/*
 * Shows the session user's cash box totals in a modal dialog and, when opened for closing, adds a
 * count by denomination and the closing buttons. The totals sit in one record that the member
 * CargarTotalesCaja refills for a given date; each refill repaints the figures and reruns the
 * count, so the difference always refers to the totals on screen. CerrarCaja reloads that record
 * for the chosen date before asking how much money stays, registers the closing, opens its report
 * and returns to today's totals. The counted amounts stay on screen and are not part of the
 * closing data.
 */
#include "CajaMuestra.h"

#include "AplicaPermisos.h"
#include "CajaOperaciones.h"
#include "CajaRptCierre.h"
#include "DlgComun.h"
#include "DlgFecha.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "FloatDlg.h"
#include "GanchosOperaciones.h"
#include "Registros.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkRConj.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

struct TDenominacion {
    const char* texto;
    double valor;
};
// The position of an entry ties it to the spin box and the subtotal with the same index. The grid
// has room for exactly these eleven: a twelfth would land on the cell that holds the total.
constexpr TDenominacion kDenominaciones[] = { { "5 Ctvos.", 0.05 }, { "10 Ctvos", 0.10 }, { "25 Ctvos.", 0.25 },
    { "50 Ctvos.", 0.50 }, { "1 ", 1 }, { "2 ", 2 }, { "5 ", 5 }, { "10 ", 10 }, { "20 ", 20 }, { "50 ", 50 },
    { "100 ", 100 } };

QLineEdit* CajaImporte(QWidget* padre, const QString& nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMinimumWidth(110);
    return e;
}

class TFrmCajaMuestra final : public QDialog {
public:
    // Every widget is built even for plain viewing and the closing ones are then hidden, because
    // each load of totals also writes to the count and difference fields. The load has to come
    // last: it uses widget pointers that hold no value until they are created here.
    explicit TFrmCajaMuestra(bool realizaCierre)
        : QDialog(PropietarioDialogo())
        , RealizaCierre(realizaCierre)
    {
        setObjectName(QStringLiteral("FrmCajaMuestra"));
        setWindowTitle(QStringLiteral("Estado Actual de Caja en sucursal %1 - %2")
                           .arg(DtMod ? DtMod->SucursalTexto(QStringLiteral("Codigo")) : QString(),
                               DtMod ? DtMod->SucursalTexto(QStringLiteral("Nombre")) : QString()));
        auto* cuerpo = new QVBoxLayout(this);
        auto* fila = new QHBoxLayout;
        fila->addWidget(new QLabel(QStringLiteral("Usuario :"), this));
        auto* usuario = new QLineEdit(UsuarioActivo.Usuario, this);
        usuario->setObjectName(QStringLiteral("cxDBTxtEdtUsuario"));
        usuario->setReadOnly(true);
        fila->addWidget(usuario, 1);
        cuerpo->addLayout(fila);

        auto* detalles = new QGroupBox(this);
        detalles->setObjectName(QStringLiteral("PnlDetalles"));
        auto* g = new QGridLayout(detalles);
        const QString moneda = NombreAbrDivisa(MonedaCaja());
        const QString extranjera = NombreAbrDivisa(MonedaExtranjeraCaja());
        g->addWidget(new QLabel(QStringLiteral("Contado"), detalles), 0, 1, Qt::AlignRight);
        g->addWidget(new QLabel(QStringLiteral("Divisa Ctdo."), detalles), 0, 3, Qt::AlignRight);
        // The row order must match the value arrays in CargarTotalesCaja, which fill these boxes
        // by index.
        const char* filas[] = { "Inicio de Caja", "Movimientos", "Saldos Totales" };
        for (int i = 0; i < 3; ++i) {
            g->addWidget(new QLabel(QString::fromUtf8(filas[i]), detalles), i + 1, 0);
            m_contado[i] = CajaImporte(detalles, QStringLiteral("EdtContado%1").arg(i + 1));
            m_divisa[i] = CajaImporte(detalles, QStringLiteral("EdtDivisa%1").arg(i + 1));
            g->addWidget(m_contado[i], i + 1, 1);
            g->addWidget(new QLabel(moneda, detalles), i + 1, 2);
            g->addWidget(m_divisa[i], i + 1, 3);
            g->addWidget(new QLabel(extranjera, detalles), i + 1, 4);
        }
        cuerpo->addWidget(detalles);

        // The count compares the counted cash with the expected one; shown when the box is closed.
        m_arqueo = new QGroupBox(QStringLiteral("Arqueo de Caja"), this);
        m_arqueo->setObjectName(QStringLiteral("PnlArqueo"));
        auto* ga = new QGridLayout(m_arqueo);
        int i = 0;
        for (const TDenominacion& d : kDenominaciones) {
            // Six rows per block, three columns per entry. Index 4 goes to row 4, column 0; index
            // 6 starts the second block at row 0, column 3; index 10 ends it at row 4, leaving row
            // 5, column 3 for the total.
            const int f = i % 6;
            const int c = (i / 6) * 3;
            ga->addWidget(new QLabel(QString::fromUtf8(d.texto), m_arqueo), f, c);
            auto* cantidad = new QSpinBox(m_arqueo);
            cantidad->setObjectName(QStringLiteral("SpnArqueo%1").arg(i + 1));
            cantidad->setRange(0, 999999);
            cantidad->setButtonSymbols(QAbstractSpinBox::NoButtons);
            auto* subtotal = CajaImporte(m_arqueo, QStringLiteral("EdtArqueoSubTotal%1").arg(i + 1));
            subtotal->setMinimumWidth(80);
            ga->addWidget(cantidad, f, c + 1);
            ga->addWidget(subtotal, f, c + 2);
            m_cantidades << cantidad;
            m_subtotales << subtotal;
            // editingFinished fires on Enter or when focus leaves, so the count is not
            // recalculated at every keystroke.
            connect(cantidad, &QSpinBox::editingFinished, this, [this] { recalcularArqueo(); });
            ++i;
        }
        ga->addWidget(new QLabel(QStringLiteral("Total"), m_arqueo), 5, 3);
        m_totalArqueo = CajaImporte(m_arqueo, QStringLiteral("EdtArqueoTotal"));
        ga->addWidget(m_totalArqueo, 5, 4, 1, 2);
        cuerpo->addWidget(m_arqueo);
        m_diferencia = new QGroupBox(QStringLiteral("Diferencia"), this);
        m_diferencia->setObjectName(QStringLiteral("PnlDiferencia"));
        auto* gd = new QHBoxLayout(m_diferencia);
        m_difImporte = CajaImporte(m_diferencia, QStringLiteral("EdtDiferencia"));
        gd->addWidget(m_difImporte);
        cuerpo->addWidget(m_diferencia);

        auto* botones = new QHBoxLayout;
        m_cierreZ = new QPushButton(QStringLiteral("Cierre-Z Fiscal"), this);
        m_cierreZ->setObjectName(QStringLiteral("JvXPBtnCierreFiscal"));
        m_cerrar = new QPushButton(QStringLiteral("&Cerrar Caja"), this);
        m_cerrar->setObjectName(QStringLiteral("cxBtnCerrarCaja"));
        botones->addWidget(m_cierreZ);
        botones->addStretch();
        botones->addWidget(m_cerrar);
        cuerpo->addLayout(botones);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a count field
        // would then press one of them and start a closing.
        for (QPushButton* b : { m_cierreZ, m_cerrar })
            b->setAutoDefault(false);
        connect(m_cerrar, &QPushButton::clicked, this, [this] { CerrarCaja(); });
        connect(m_cierreZ, &QPushButton::clicked, this, [this] { cierreFiscal(); });

        m_arqueo->setVisible(RealizaCierre);
        m_diferencia->setVisible(RealizaCierre);
        m_cerrar->setVisible(RealizaCierre);
        // The Z closing follows the fiscal module's grant, and waits for the fiscal printers.
        auto* actFiscal = new QAction(this);
        // The action has no handler and serves only to carry a permission. It needs its name and
        // its place in the dialog before the permissions are applied, since its state is read
        // right afterwards.
        actFiscal->setObjectName(QStringLiteral("ActFiscal"));
        addAction(actFiscal);
        AplicaPermisosUsuario(this);
        // Both hooks are tested here because cierreFiscal calls them without checking; calling an
        // unset one would fail.
        m_cierreZ->setVisible(RealizaCierre && EsAccionHabilitada(actFiscal)
            && bool(GanchosOperaciones::EmitirCierreFiscal) && bool(GanchosOperaciones::ElegirPuntoDeVenta));
        CargarTotalesCaja(GetFechaHoraServidor().date());
    }

    bool YaCerro = false;

private:
    // The global function of the same name does the reading; the leading :: is required because
    // this member hides it. The figures are for the session user up to the date passed in.
    void CargarTotalesCaja(const QDate& fecha)
    {
        ::CargarTotalesCaja(fecha, GetIdUsuarioActivo(), m_t);
        const double contado[] = { m_t.TotalInicContado, m_t.TotalContado, m_t.SaldoContado };
        const double divisa[] = { m_t.TotalInicDivExt, m_t.TotalDivisaExt, m_t.SaldoContadoExt };
        for (int i = 0; i < 3; ++i) {
            m_contado[i]->setText(TextoImporte(contado[i]));
            m_divisa[i]->setText(TextoImporte(divisa[i]));
        }
        // The difference depends on the balance just loaded, so it has to be worked out again even
        // if no quantity changed.
        recalcularArqueo();
    }

    // Refreshes each subtotal while adding up. Three of 0.10 and two of 5 give 0.30 + 10 = 10.30;
    // the final rounding removes the binary residue that factors such as 0.10 leave in a double.
    double CalcularArqueo()
    {
        double total = 0;
        for (int i = 0; i < m_cantidades.size(); ++i) {
            const double sub = m_cantidades[i]->value() * kDenominaciones[i].valor;
            m_subtotales[i]->setText(TextoImporte(sub));
            total += sub;
        }
        return RedondearStr(2, total);
    }

    void recalcularArqueo()
    {
        TotDivisaSisArqueo = CalcularArqueo();
        m_totalArqueo->setText(TextoImporte(TotDivisaSisArqueo));
        // Positive means cash is missing: 500 expected and 480 counted gives 20, while 510 counted
        // gives -10.
        const double diferencia = RedondearStr(2, m_t.SaldoContado - TotDivisaSisArqueo);
        m_difImporte->setText(TextoImporte(diferencia));
        if (diferencia <= 0)
            m_cerrar->setEnabled(true);
    }

    // Cancelling any of the prompts leaves before anything is registered.
    void CerrarCaja()
    {
        if (YaCerro)
            return;
        QDate fecha = GetFechaHoraServidor().date();
        if (AbrirDlgFecha(QStringLiteral("Cierre al Inclusive"), fecha) != mrOk)
            return;
        if (!ConfirmaSiNo(
                QStringLiteral("Seguro de Realizar el Cierre de Caja al %1?").arg(fecha.toString(QStringLiteral("dd-MM-yyyy")))))
            return;
        // The amounts offered next must be the balances at the closing date, not those loaded when
        // the dialog opened.
        CargarTotalesCaja(fecha);
        TRCierreCaja datos;
        datos.Fecha = fecha;
        // A zero balance skips its prompt, as there is nothing to leave. Otherwise the whole
        // balance is proposed and the user may change it; the foreign currency follows the same
        // pattern.
        if (m_t.SaldoContado != 0) {
            datos.DejaContado = m_t.SaldoContado;
            if (AbrirFloatDlg(QStringLiteral("Deja ") + NombreAbrDivisa(MonedaCaja()), false, 2, datos.DejaContado) != mrOk)
                return;
        }
        if (m_t.SaldoContadoExt != 0) {
            datos.DejaDivisa = m_t.SaldoContadoExt;
            if (AbrirFloatDlg(QStringLiteral("Deja ") + NombreAbrDivisa(MonedaExtranjeraCaja()), false, 2, datos.DejaDivisa)
                != mrOk)
                return;
        }
        TRComprobante cierre;
        TRTotalesCaja totales;
        if (!RegistrarCierreCaja(datos, cierre, totales))
            return;
        // Set only after a successful registration, so a failed attempt can be repeated but a
        // completed closing cannot be run twice from this dialog.
        YaCerro = true;
        AbrirCajaRptCierre(cierre);
        CargarTotalesCaja(GetFechaHoraServidor().date());
    }

    // Independent of CerrarCaja: it neither registers a cash closing nor touches the loaded
    // totals.
    void cierreFiscal()
    {
        int idPtoVta = 0;
        if (GanchosOperaciones::ElegirPuntoDeVenta(Conjunto256 { 2 }, idPtoVta) != mrOk)
            return;
        if (!ConfirmaSiNo(QStringLiteral("Seguro de Realizar el Cierre-Z Fiscal?")))
            return;
        if (!GanchosOperaciones::EmitirCierreFiscal(idPtoVta, u'Z'))
            MsjError(QStringLiteral("Imposible realizar el cierre Z"));
    }

    double TotDivisaSisArqueo = 0;
    bool RealizaCierre;
    // Last totals loaded; the count and the closing prompts both read their balances from here.
    TRTotalesCaja m_t;
    QLineEdit* m_contado[3] {};
    QLineEdit* m_divisa[3] {};
    QGroupBox* m_arqueo;
    QGroupBox* m_diferencia;
    QList<QSpinBox*> m_cantidades;
    QList<QLineEdit*> m_subtotales;
    QLineEdit* m_totalArqueo;
    QLineEdit* m_difImporte;
    QPushButton* m_cerrar;
    QPushButton* m_cierreZ;
};

} // namespace

void AbrirCajaMuestra(bool realizaCierre)
{
    auto* f = new TFrmCajaMuestra(realizaCierre);
    CentrarEnVentanaPrincipal(f);
    // The result is ignored because a closing is registered inside the dialog, not on its return.
    EjecutarYLiberar(f, [](int) {});
}
