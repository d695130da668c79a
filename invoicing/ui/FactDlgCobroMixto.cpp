#include "FactDlgCobroMixto.h"

#include "CobroMixtoTmp.h"
#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "EmpresasMuestra.h"
#include "FloatDlg.h"
#include "GanchosFacturacion.h"
#include "GanchosOperaciones.h"
#include "SentenciasFacturador.h"
#include "TiposComprobantes.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

TPreguntasCobroMixto PreguntasCobroMixto;

namespace {

QString Formato(double valor)
{
    return FormatFloat(QStringLiteral("0.00"), valor);
}

// The grid's columns, in the order they are shown, with their titles.
const QList<std::pair<const char*, const char*>> kColumnas = {
    { "ModoPago", "ModoPago" },
    { "CodBanco", "CodBanco" },
    { "CodTarjeta", "Tarjeta" },
    { "DescripcionPlan", "Descripcion" },
    { "Cuotas", "Cuotas" },
    { "Importe", "Importe" },
    { "PorcInteres", "% Interes" },
    { "ImporteRecargo", "Recargo" },
    { "ImporteCuota", "Imp.Cuota" },
    { "TotalConRecargo", "Total Final" },
};

class TFrmFactDlgCobroMixto : public DialogoBase {
public:
    TFrmFactDlgCobroMixto(TEditorFacturador& ed, double importe)
        : DialogoBase(PropietarioDialogo(), false)
        , Importe(importe)
        , m_ed(ed)
    {
        setObjectName(QStringLiteral("FrmFactDlgCobroMixto"));
        setWindowTitle(QStringLiteral("Cobros con recargo"));
        IdEntidadStr = GetIdEntidadActivaStr();
        m_tipo = ed.LeerCabecera().Tipo;

        auto* totales = new QHBoxLayout;
        m_lblImporte = etiqueta(totales, "lblImporte", QStringLiteral("Importe :"));
        totales->addSpacing(24);
        m_lblRestan = etiqueta(totales, "lblRestan", QStringLiteral("Restan :"));
        totales->addStretch();
        m_cuerpo->addLayout(totales);

        m_modelo = new QSqlQueryModel(this);
        m_grilla = new TqmkGrillaSumas(this);
        m_grilla->grilla()->setObjectName(QStringLiteral("GrdCobroMixto"));
        RegistrarGrilla(m_grilla->grilla(), false, m_modelo);
        m_grilla->grilla()->verticalHeader()->hide();
        m_grilla->grilla()->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->grilla()->setSelectionMode(QAbstractItemView::SingleSelection);
        auto* vacia = new QLabel(QStringLiteral("Sin Planes"), this);
        vacia->setAlignment(Qt::AlignCenter);
        m_pila = new QStackedWidget(this);
        m_pila->addWidget(m_grilla);
        m_pila->addWidget(vacia);
        m_cuerpo->addWidget(m_pila, 1);

        auto* medios = new QHBoxLayout;
        m_btnCredito = boton(
            medios, "btnTCredito", QStringLiteral("T.Credito [F5]"), [this] { agregarTarjeta(false); });
        m_btnDebito
            = boton(medios, "btnTDebito", QStringLiteral("T.Debito [F6]"), [this] { agregarTarjeta(true); });
        m_btnTransfer = boton(
            medios, "btnTransfer", QStringLiteral("Transfer [F7]"), [this] { agregarTransferencia(); });
        m_btnCtaCte = boton(medios, "btnCtaCte", QStringLiteral("Cta.Cte.[F8]"), [this] { agregarCtaCte(); });
        m_btnSaldo = boton(medios, "btnSaldo", QStringLiteral("Saldo [F9]"), [this] { agregarSaldo(); });
        m_btnEfectivo
            = boton(medios, "btnEfectivo", QStringLiteral("Efectivo [F10]"), [this] { agregarEfectivo(); });
        medios->addSpacing(16);
        m_btnEliminar
            = boton(medios, "btnEliminar", QStringLiteral("Eliminar [DEL]"), [this] { eliminar(); });
        m_cuerpo->addLayout(medios);

        m_barra = new QStatusBar(this);
        m_barra->setObjectName(QStringLiteral("stbCobroMixto"));
        m_barra->setSizeGripEnabled(false);
        m_cuerpo->addLayout(m_filaBotones);
        m_cuerpo->addWidget(m_barra);

        leerSaldo();
        refrescar();
        resize(980, 420);
    }

    double Importe = 0;
    double ImpAplicado = 0;
    double SaldoCC = 0;
    QString IdEntidadStr;

protected:
    bool validar() override { return botonAceptar()->isEnabled(); }

    void keyPressEvent(QKeyEvent* e) override
    {
        const std::pair<int, QPushButton*> teclas[] = { { Qt::Key_F5, m_btnCredito },
            { Qt::Key_F6, m_btnDebito }, { Qt::Key_F7, m_btnTransfer }, { Qt::Key_F8, m_btnCtaCte },
            { Qt::Key_F9, m_btnSaldo }, { Qt::Key_F10, m_btnEfectivo }, { Qt::Key_Delete, m_btnEliminar } };
        if (e->modifiers() == Qt::NoModifier)
            for (const auto& [tecla, b] : teclas)
                if (e->key() == tecla) {
                    if (b->isEnabled())
                        b->click();
                    return;
                }
        DialogoBase::keyPressEvent(e);
    }

private:
    QLabel* etiqueta(QHBoxLayout* fila, const char* nombre, const QString& titulo)
    {
        auto* t = new QLabel(titulo, this);
        auto* v = new QLabel(this);
        v->setObjectName(QLatin1String(nombre));
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        v->setMinimumWidth(90);
        fila->addWidget(t);
        fila->addWidget(v);
        return v;
    }

    template <class F>
    QPushButton* boton(QHBoxLayout* fila, const char* nombre, const QString& texto, F&& accion)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::forward<F>(accion));
        fila->addWidget(b);
        return b;
    }

    bool tieneCtaCte() const { return m_ed.Emp.IdEmpresa != 0 && TieneCuentaCC(m_ed.Emp.IdEmpresa); }

    // The balance in favour the rows may use; a company without current account is offered none.
    void leerSaldo()
    {
        SaldoCC = 0;
        m_barra->showMessage(QStringLiteral("Sin Cuenta Corriente"));
        if (!tieneCtaCte())
            return;
        const double saldo
            = GanchosOperaciones::GetSaldoCtaCte ? GanchosOperaciones::GetSaldoCtaCte(m_ed.Emp.IdEmpresa) : 0;
        if (saldo < 0) {
            SaldoCC = -saldo;
            m_barra->showMessage(QStringLiteral("Saldo Cta.Cte (A favor) de ") + m_ed.Emp.Nombre.trimmed()
                + QStringLiteral(" : ") + Formato(SaldoCC));
        } else
            m_barra->showMessage(QStringLiteral("Saldo de Cta.Cte : ") + Formato(saldo));
    }

    void refrescar()
    {
        m_modelo->setQuery(QSqlQuery());
        ConsultaSQL q(m_ed.conexion(), QStringLiteral("FrmFactDlgCobroMixto"), QStringLiteral("MyQCMixto"));
        // The shown columns first, in the grid's order, so that the sums stand under their columns.
        if (q.ejecutar(QStringLiteral(
                "SELECT GetNombreAbrevTipoMovCaja(TipoMovCaja)AS ModoPago, "
                "GetCodEmpresaXId(Id_Banco)AS CodBanco, GetCodigoTarjeta(Id_Tarjeta)AS CodTarjeta, "
                "GetTarjetasPlanesDescripcionPlan(Id_TarjetaPlan)AS DescripcionPlan, Cuotas, "
                "Importe, PorcInteres, ImporteRecargo, ImporteCuota, TotalConRecargo, "
                "Id_CompCMixto, TipoMovCaja FROM TMP_CompCobroMixto "
                "WHERE (Id_CompTmp = %1)AND NOT(Estado = 22) ORDER BY Id_CompCMixto;")
                           .arg(m_ed.IdCompTmp)))
            m_modelo->setQuery(q.tomar());
        QTableView* g = m_grilla->grilla();
        const QSqlRecord r = m_modelo->record();
        QList<int> sumas;
        for (int c = 0; c < r.count(); ++c) {
            g->setColumnHidden(c, c >= kColumnas.size());
            if (c >= kColumnas.size())
                continue;
            m_modelo->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kColumnas.at(c).second));
            g->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
            const QString campo = QLatin1String(kColumnas.at(c).first);
            if (campo == QLatin1String("Importe") || campo == QLatin1String("ImporteRecargo")
                || campo == QLatin1String("TotalConRecargo"))
                sumas << c;
        }
        m_grilla->setColumnasSuma(sumas);
        m_grilla->recalcular();
        const bool hayFilas = m_modelo->rowCount() > 0;
        m_pila->setCurrentIndex(hayFilas ? 0 : 1);
        if (hayFilas && !g->currentIndex().isValid())
            g->selectRow(0);
        estados();
    }

    void estados()
    {
        m_btnEliminar->setEnabled(m_modelo->rowCount() > 0);
        m_btnEfectivo->setEnabled(!HayFilaCobroMixto(kCobroMixtoEfectivo) && admiteEfectivo());
        m_btnCtaCte->setEnabled(tieneCtaCte() && !HayFilaCobroMixto(kCobroMixtoCtaCte));
        m_btnSaldo->setEnabled(SaldoCC != 0 && !HayFilaCobroMixto(kCobroMixtoSaldo));
        m_btnSaldo->setToolTip(QStringLiteral("Saldo a favor : ") + Formato(SaldoCC));
        const QString restan = Formato(RedondearDecimales(2, Importe - GetTotalCobroMixto()));
        m_lblImporte->setText(Formato(Importe));
        m_lblRestan->setText(restan);
        botonAceptar()->setEnabled(restan == Formato(0));
    }

    bool admiteEfectivo() const
    {
        return m_tipo == 6 || ConjuntosTiposComprobantes.SCNCreditoVenta.contiene(m_tipo)
            || ConjuntosTiposComprobantes.SCFacturasVenta.contiene(m_tipo);
    }

    bool pedirNumero(double& valor)
    {
        if (PreguntasCobroMixto.pedirImporte)
            return PreguntasCobroMixto.pedirImporte(valor);
        return AbrirFloatDlg(QStringLiteral("Importe"), false, 2, valor) == mrOk;
    }

    // The amount of a new row, never above what remains; 0 adds nothing.
    double PideImporteCobroMixto()
    {
        ImpAplicado = GetTotalCobroMixto();
        if (Formato(Importe) == Formato(ImpAplicado)) {
            MsjInfo(QStringLiteral("El Importe total de la operción ya se encuentra aplicado."));
            return 0;
        }
        const double propuesto = RedondearDecimales(2, Importe - ImpAplicado);
        for (;;) {
            double valor = propuesto;
            if (!pedirNumero(valor))
                return 0;
            if (RedondearDecimales(2, valor) > propuesto) {
                MsjInfo(QStringLiteral("El valor indicado, no puede ser superior a ") + Formato(propuesto));
                continue;
            }
            return valor;
        }
    }

    void agregarTarjeta(bool debito)
    {
        const double monto = PideImporteCobroMixto();
        if (monto <= 0)
            return;
        qint64 plan = 0;
        const bool elegido = PreguntasCobroMixto.elegirPlan
            ? PreguntasCobroMixto.elegirPlan(debito, plan)
            : GanchosFacturacion::elegirTarjetaPlan && GanchosFacturacion::elegirTarjetaPlan(debito, plan);
        if (!elegido || plan == 0)
            return;
        AgregarTarjetaCobroMixto(debito ? kCobroMixtoTarjetaDebito : kCobroMixtoTarjetaCredito, plan, monto);
        refrescar();
    }

    void agregarTransferencia()
    {
        const double monto = PideImporteCobroMixto();
        if (monto <= 0)
            return;
        int banco = 0;
        if (PreguntasCobroMixto.elegirBanco) {
            if (!PreguntasCobroMixto.elegirBanco(banco))
                return;
        } else {
            TREmpresa e;
            if (AbrirEmpresasMuestra(QStringLiteral("Seleccione el Banco destino"), EmpOrdXNombre, false, e,
                    SetOfClasesEmpresas { 'B' })
                != mrOk)
                return;
            banco = e.IdEmpresa;
        }
        if (banco == 0)
            return;
        AgregarTransferenciaCobroMixto(banco, monto);
        refrescar();
    }

    void agregarCtaCte()
    {
        const double monto = PideImporteCobroMixto();
        if (monto <= 0)
            return;
        AgregarImporteCobroMixto(kCobroMixtoCtaCte, monto);
        refrescar();
    }

    void agregarSaldo()
    {
        for (;;) {
            const double monto = PideImporteCobroMixto();
            if (monto <= 0)
                return;
            if (RedondearDecimales(2, monto) > RedondearDecimales(2, SaldoCC)) {
                MsjInfo(QStringLiteral("Importe (") + Formato(monto)
                    + QStringLiteral(")indicado no puede ser mayor al saldo de Cte.Cte.(") + Formato(SaldoCC)
                    + QStringLiteral(")"));
                continue;
            }
            AgregarImporteCobroMixto(kCobroMixtoSaldo, monto);
            refrescar();
            return;
        }
    }

    void agregarEfectivo()
    {
        if (!admiteEfectivo() || HayFilaCobroMixto(kCobroMixtoEfectivo))
            return;
        double monto = 0;
        const bool vuelto = DtMod && DtMod->SucursalBool(QStringLiteral("PreguntaVuelto"))
            && ConjuntosTiposComprobantes.SCFacturasVenta.contiene(m_tipo)
            && GanchosFacturacion::abrirDlgVuelto;
        if (vuelto) {
            // The change dialog gives the cash handed over and the amount it pays.
            monto = RedondearDecimales(2, Importe - GetTotalCobroMixto());
            double recibido = m_ed.EfectivoRecibido;
            if (!GanchosFacturacion::abrirDlgVuelto(m_ed.Emp, DtMod->SucursalTexto(QStringLiteral("Moneda")),
                    !tieneCtaCte(), recibido, monto))
                return;
            m_ed.EfectivoRecibido = recibido;
        } else
            monto = PideImporteCobroMixto();
        if (monto <= 0)
            return;
        AgregarImporteCobroMixto(kCobroMixtoEfectivo, monto);
        refrescar();
    }

    void eliminar()
    {
        const QModelIndex i = m_grilla->grilla()->currentIndex();
        if (!i.isValid())
            return;
        const qint64 id = m_modelo->record(i.row()).value(QStringLiteral("Id_CompCMixto")).toLongLong();
        if (id == 0)
            return;
        EliminarFilaCobroMixto(id);
        refrescar();
    }

    TEditorFacturador& m_ed;
    quint8 m_tipo = 0;
    QSqlQueryModel* m_modelo = nullptr;
    TqmkGrillaSumas* m_grilla = nullptr;
    QStackedWidget* m_pila = nullptr;
    QLabel* m_lblImporte = nullptr;
    QLabel* m_lblRestan = nullptr;
    QStatusBar* m_barra = nullptr;
    QPushButton* m_btnCredito = nullptr;
    QPushButton* m_btnDebito = nullptr;
    QPushButton* m_btnTransfer = nullptr;
    QPushButton* m_btnCtaCte = nullptr;
    QPushButton* m_btnSaldo = nullptr;
    QPushButton* m_btnEfectivo = nullptr;
    QPushButton* m_btnEliminar = nullptr;
};

} // namespace

int AbrirFactDlgCobroMixto(double importe, double& recargo)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || importe == 0)
        return mrCancel;
    GuardaEnterComoTab enterComoTab(true);
    auto* f = new TFrmFactDlgCobroMixto(*ed, importe);
    const int resultado = EjecutarYLiberar(f, [](int) {});
    recargo = GetTotalRecargoCobroMixto();
    return resultado;
}
