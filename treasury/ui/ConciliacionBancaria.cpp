/*
 * Runs a modal dialog that lists the movements of one bank and lets the user reconcile them or
 * undo it. The filter controls write their value into the shared m_filtro and call recargar(),
 * which queries again, picks a row and refreshes the button. conciliar() and verFila() both start
 * from filaActual(), the grid's current row translated back to the query's row. Id_CCEmpre
 * identifies a movement across reloads, because row numbers change with each query. The list
 * starts empty, and the first reload fills it.
 */
#include "ConciliacionBancaria.h"

#include "Acciones.h"
#include "ChequesABM.h"
#include "ColumnasVisibles.h"
#include "ComprobantesABM.h"
#include "DlgFecha.h"
#include "DtMod.h"
#include "DtModBancos.h"
#include "DtModCheques.h"
#include "DtModCuentas.h"
#include "Empresas.h"
#include "FechaDesdeHasta.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Conciliación Bancaria");
// Shown from two places in conciliar(): the check made on the chosen date before writing, and the
// FechaAnterior result of the write itself.
const QString kFechaAnterior
    = QStringLiteral("Fecha de Conciliacion no puedo ser inferior a la Fecha de deposito.");

// The two query models and the widgets are children of the dialog, so Qt deletes them with it.
// m_filtro is the only copy of the filter that the query sees; the period boxes merely display it.
class TFrmConciliacionBancaria : public QDialog {
public:
    TFrmConciliacionBancaria()
        : m_bancos(new QSqlQueryModel(this))
        , m_movimientos(new QSqlQueryModel(this))
        , m_banco(new QComboBox(this))
        , m_desde(new QLineEdit(this))
        , m_hasta(new QLineEdit(this))
        , m_noConciliados(new QCheckBox(QStringLiteral("Movimientos no Conciliados"), this))
        , m_soloCheques(new QCheckBox(QStringLiteral("Solo Cheques"), this))
        , m_nroCheque(new QLineEdit(this))
        , m_grilla(new QTableView(this))
        , m_vacia(new QLabel(QStringLiteral("Sin movimientos"), m_grilla->viewport()))
        , m_conciliar(new QPushButton(QStringLiteral("Conciliar Movimiento [F2]"), this))
    {
        setObjectName(QStringLiteral("FrmConciliacionBancaria"));
        setWindowTitle(kTitulo);
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        // The default period is the whole current month by the server's date, not the
        // workstation's: on 15/02/2024 it runs from 01/02/2024 to 29/02/2024.
        const QDate hoy = GetFechaHoraServidor().date();
        m_filtro.desde = QDate(hoy.year(), hoy.month(), 1);
        m_filtro.hasta = QDate(hoy.year(), hoy.month(), hoy.daysInMonth());

        auto* principal = new QVBoxLayout(this);
        auto* filtros = new QGridLayout;
        m_banco->setObjectName(QStringLiteral("CmbBanco"));
        m_banco->setMinimumWidth(320);
        m_desde->setObjectName(QStringLiteral("EdtDesde"));
        m_hasta->setObjectName(QStringLiteral("EdtHasta"));
        for (QLineEdit* e : { m_desde, m_hasta }) {
            e->setReadOnly(true);
            e->setFixedWidth(100);
        }
        auto* fechas = new QPushButton(QStringLiteral("&Fechas..."), this);
        fechas->setObjectName(QStringLiteral("BtnFechas"));
        auto* limpiar = new QPushButton(QStringLiteral("&Limpiar Fechas"), this);
        limpiar->setObjectName(QStringLiteral("BtnLimpiarFechas"));
        m_noConciliados->setObjectName(QStringLiteral("ChkNoConciliados"));
        m_soloCheques->setObjectName(QStringLiteral("ChkSoloCheques"));
        m_nroCheque->setObjectName(QStringLiteral("EdtNroCheque"));
        m_nroCheque->setMaxLength(20);
        filtros->addWidget(new QLabel(QStringLiteral("Banco :"), this), 0, 0);
        filtros->addWidget(m_banco, 0, 1, 1, 4);
        filtros->addWidget(new QLabel(QStringLiteral("Período :"), this), 1, 0);
        filtros->addWidget(m_desde, 1, 1);
        filtros->addWidget(m_hasta, 1, 2);
        filtros->addWidget(fechas, 1, 3);
        filtros->addWidget(limpiar, 1, 4);
        filtros->addWidget(m_noConciliados, 2, 1, 1, 2);
        filtros->addWidget(m_soloCheques, 2, 3);
        filtros->addWidget(new QLabel(QStringLiteral("Nro.Cheque :"), this), 3, 0);
        filtros->addWidget(m_nroCheque, 3, 1, 1, 2);
        filtros->setColumnStretch(5, 1);
        principal->addLayout(filtros);

        m_grilla->setObjectName(QStringLiteral("GrdMovimientos"));
        // Two filters are needed because the events reach different objects: key presses arrive at
        // the grid, while the resize that matters to the "Sin movimientos" label is the
        // viewport's.
        m_grilla->installEventFilter(this);
        m_grilla->viewport()->installEventFilter(this);
        m_vacia->setAlignment(Qt::AlignCenter);
        principal->addWidget(m_grilla, 1);
        RegistrarGrilla(m_grilla, false, m_movimientos);
        m_grilla->horizontalHeader()->setStretchLastSection(true);

        auto* botones = new QHBoxLayout;
        m_conciliar->setObjectName(QStringLiteral("BtnConciliar"));
        auto* gasto = new QPushButton(QStringLiteral("&Gasto"), this);
        gasto->setObjectName(QStringLiteral("BtnGasto"));
        auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
        botones->addWidget(m_conciliar);
        botones->addWidget(gasto);
        botones->addStretch(1);
        botones->addWidget(salir);
        principal->addLayout(botones);
        // A button with autoDefault on takes Enter as a click. With it off, Enter reaches
        // keyPressEvent() and moves the focus on.
        for (QPushButton* b : { fechas, limpiar, m_conciliar, gasto, salir })
            b->setAutoDefault(false);
        // The expense button opens its screen by name through RegistroPantallas, so it stays
        // disabled when no screen is registered under that name.
        gasto->setEnabled(RegistroPantallas::Registrada(QStringLiteral("AbrirFacturador")));

        AbrirBancosConciliacion(m_bancos);
        m_banco->setModel(m_bancos);
        m_banco->setModelColumn(1);
        // Column 0 of the bank query is the id and column 1 the text shown. The loop preselects
        // the bank whose id equals the last one used; without a match the combo keeps the entry it
        // already had.
        const int ultimo = GetUltIdEmpresaDeClase(u'B');
        for (int fila = 0; fila < m_bancos->rowCount(); ++fila) {
            if (m_bancos->record(fila).value(0).toInt() == ultimo)
                m_banco->setCurrentIndex(fila);
        }
        // The filter takes the preselected bank by hand, since the combo's signal is connected
        // only further down. Connecting it earlier would run a query during construction.
        m_filtro.idBanco = bancoElegido();
        mostrarPeriodo();
        actualizarBoton();

        connect(m_banco, &QComboBox::currentIndexChanged, this, [this] {
            m_filtro.idBanco = bancoElegido();
            recargar();
        });
        connect(fechas, &QPushButton::clicked, this, [this] {
            // The period dialog works on copies, so cancelling leaves the filter untouched. After
            // the dates were cleared it is offered today for the start, and the end falls back to
            // the start.
            QDate desde = m_filtro.desde.isNull() ? GetFechaHoraServidor().date() : m_filtro.desde;
            QDate hasta = m_filtro.hasta.isNull() ? desde : m_filtro.hasta;
            if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), desde, hasta) != mrOk)
                return;
            m_filtro.desde = desde;
            m_filtro.hasta = hasta;
            mostrarPeriodo();
            recargar();
        });
        connect(limpiar, &QPushButton::clicked, this, [this] {
            // Null dates stand for a cleared period: mostrarPeriodo() shows them as empty boxes
            // and the query receives them as they are.
            m_filtro.desde = QDate();
            m_filtro.hasta = QDate();
            mostrarPeriodo();
            recargar();
        });
        connect(m_noConciliados, &QCheckBox::toggled, this, [this](bool v) {
            m_filtro.soloNoConciliados = v;
            recargar();
        });
        connect(m_soloCheques, &QCheckBox::toggled, this, [this](bool v) {
            m_filtro.soloCheques = v;
            recargar();
        });
        connect(m_nroCheque, &QLineEdit::editingFinished, this, [this] {
            // editingFinished also fires when the box merely loses the focus, so an unchanged
            // number returns here instead of repeating the query.
            if (m_filtro.nroCheque == m_nroCheque->text())
                return;
            m_filtro.nroCheque = m_nroCheque->text();
            recargar();
        });
        connect(m_conciliar, &QPushButton::clicked, this, [this] { conciliar(); });
        connect(gasto, &QPushButton::clicked, this,
            [] { RegistroPantallas::Abrir(QStringLiteral("AbrirFacturador"), 26); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { verFila(); });
        resize(980, 600);
    }
    // The grid is released here because it still exists at this point; Qt deletes the child
    // widgets later, in the base class destructor.
    ~TFrmConciliacionBancaria() override { LiberarGrilla(m_grilla); }

    // The rows as the grid lists them now.
    QSqlQueryModel* movimientos() const { return m_movimientos; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // F2 is consumed even when the button is disabled, so the grid never handles the key
        // itself.
        if (objeto == m_grilla && evento->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
            if (m_conciliar->isEnabled())
                conciliar();
            return true;
        }
        // The label lies over the viewport outside any layout, so its size must follow the
        // viewport by hand.
        if (objeto == m_grilla->viewport() && evento->type() == QEvent::Resize)
            m_vacia->setGeometry(m_grilla->viewport()->rect());
        return QDialog::eventFilter(objeto, evento);
    }
    void keyPressEvent(QKeyEvent* evento) override
    {
        // Enter moves between the filters; it does not close the screen.
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
            focusNextChild();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    int bancoElegido() const
    {
        // Returns 0 when no bank is selected, for instance when the bank list is empty.
        const int fila = m_banco->currentIndex();
        return fila < 0 ? 0 : m_bancos->record(fila).value(0).toInt();
    }

    void mostrarPeriodo()
    {
        m_desde->setText(
            m_filtro.desde.isNull() ? QString() : m_filtro.desde.toString(QStringLiteral("dd/MM/yyyy")));
        m_hasta->setText(
            m_filtro.hasta.isNull() ? QString() : m_filtro.hasta.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // Returns an empty record when the grid has no current row. Callers rely on that: a value read
    // from it converts to 0 or false, which they treat as "no movement".
    QSqlRecord filaActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return {};
        const TqmkDBGrids* companion = CompanionDeGrilla(m_grilla);
        // With a proxy in place the visible row may differ from the query's row. After sorting,
        // visible row 0 may be row 7 of the query, and reading record(0) would act on another
        // movement.
        const int fila = companion && companion->proxy() ? companion->proxy()->mapToSource(i).row() : i.row();
        return m_movimientos->record(fila);
    }

    // ubicarId is the Id_CCEmpre to select after the query; 0 means staying on the current
    // movement.
    void recargar(int ubicarId = 0)
    {
        // The current id has to be read before the query below replaces the rows it comes from.
        if (ubicarId == 0)
            ubicarId = filaActual().value(QStringLiteral("Id_CCEmpre")).toInt();
        AbrirMovimientosConciliacion(m_movimientos, m_filtro);
        FormateaCamposReales(*m_movimientos);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *m_movimientos);
        MostrarColumnas(m_grilla, m_movimientos,
            { { "Fecha", "Fecha", 80 }, { "TipoSTR", "Tipo", 90 }, { "NumeroSTR", "Número", 120 },
                { "Concepto", "Concepto", 260 }, { "Debe", "Debe", 100 }, { "Haber", "Haber", 100 },
                { "Saldo", "Saldo", 110 }, { "Conciliado", "Conciliado", 70 } });
        // Falls back to the first row when the wanted movement is no longer listed, as can happen
        // after reconciling it with "Movimientos no Conciliados" ticked; -1 means there is nothing
        // to select.
        int elegida = m_movimientos->rowCount() > 0 ? 0 : -1;
        for (int fila = 0; fila < m_movimientos->rowCount() && ubicarId != 0; ++fila) {
            if (m_movimientos->record(fila).value(QStringLiteral("Id_CCEmpre")).toInt() == ubicarId)
                elegida = fila;
        }
        if (elegida >= 0)
            m_grilla->selectRow(elegida);
        actualizarBoton();
    }

    // Brings the label, the button's state and its caption in line with the current row. It runs
    // after each reload and on each change of row, so the caption tells which way conciliar() will
    // go for that movement.
    void actualizarBoton()
    {
        const bool hay = m_movimientos->rowCount() > 0;
        m_vacia->setVisible(!hay);
        m_vacia->setGeometry(m_grilla->viewport()->rect());
        m_conciliar->setEnabled(hay);
        const bool conciliado = hay && filaActual().value(QStringLiteral("Conciliado")).toBool();
        m_conciliar->setText(conciliado ? QStringLiteral("Des-conciliar Movimiento [F2]")
                                        : QStringLiteral("Conciliar Movimiento [F2]"));
        // m_conectada makes the connection happen once. Since this method runs repeatedly, it
        // would otherwise add another connection each time and repeat its own work for a single
        // row change.
        if (m_grilla->selectionModel() && !m_conectada) {
            m_conectada = true;
            connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { actualizarBoton(); });
        }
    }

    // Serves both directions; ConciliarMovimiento() receives the same arguments whether the button
    // reads "Conciliar" or "Des-conciliar".
    void conciliar()
    {
        const int id = filaActual().value(QStringLiteral("Id_CCEmpre")).toInt();
        TRCCEmpre fila;
        // The movement is read again by id instead of trusting the grid's values; without a row or
        // a readable record nothing happens.
        if (id == 0 || !LeerCCEmpre(id, fila))
            return;
        // The movement's own date is the proposal in the date dialog, and also the date passed on
        // when ConciliacionPideFecha() says none has to be asked.
        QDate fecha = fila.Fecha;
        if (ConciliacionPideFecha(fila)) {
            if (AbrirDlgFecha(QStringLiteral("Fecha de Conciliacion"), fecha) != mrOk)
                return;
            // The same day is accepted: for a movement of 10/05, choosing 09/05 is refused and
            // 10/05 passes. A movement without a valid date skips this check.
            if (fila.Fecha.isValid() && fecha < fila.Fecha) {
                MsjError(kFechaAnterior);
                return;
            }
        }
        if (ConciliarMovimiento(id, fecha) == TResultadoConciliacion::FechaAnterior)
            MsjError(kFechaAnterior);
        // Reloads after a refusal too, so the grid shows what is stored, and returns to the same
        // movement by its id.
        recargar(id);
        m_grilla->setFocus();
    }

    void verFila()
    {
        const QSqlRecord r = filaActual();
        if (r.isEmpty())
            return;
        // For a cheque the id to open is in Id_SubComprobante. A cheque that cannot be read opens
        // nothing; it does not fall through to the voucher branch.
        if (r.value(QStringLiteral("TipoComprobante")).toInt() == kTipoComprobanteCheque) {
            TRCheque cheque;
            if (LeerCheque(cheque, r.value(QStringLiteral("Id_SubComprobante")).toInt()))
                AbrirChequesABM(true, cheque);
        } else if (const int idComprobante = r.value(QStringLiteral("Id_Comprobante")).toInt();
                   idComprobante != 0) {
            AbrirComprobantesABM(idComprobante);
        }
    }

    QSqlQueryModel* m_bancos;
    QSqlQueryModel* m_movimientos;
    QComboBox* m_banco;
    QLineEdit* m_desde;
    QLineEdit* m_hasta;
    QCheckBox* m_noConciliados;
    QCheckBox* m_soloCheques;
    QLineEdit* m_nroCheque;
    QTableView* m_grilla;
    QLabel* m_vacia;
    QPushButton* m_conciliar;
    TFiltroConciliacion m_filtro;
    bool m_conectada = false;
};

} // namespace

void AbrirConciliacionBancaria()
{
    // Declared before the form so that it is destroyed after it and stays in force for the whole
    // modal run.
    GuardaEnterComoTab enterComoTab(true);
    TFrmConciliacionBancaria form;
    form.exec();
}
