/*
 * Spreads the amount of one collection or payment over a company's unpaid documents, in a dialog
 * or at once without it. The entry function loads the rows, and the dialog gives them to a
 * TImputacionImpagos that holds the working figures. Buttons and keys change those figures, the
 * changed rows are published to the temporary table, and the grid queries it again, so publishing
 * has to come before reloading. Rows are addressed by their loading order, which figures and model
 * share; positions in the sorted grid are translated through the proxy.
 */
#include "CobrosPagosImputarComprobrobantesImpagos.h"

#include "ComprobantesABM.h"
#include "ComprobantesMuestra.h"
#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "EditImporte.h"
#include "ImputacionImpagos.h"
#include "qmkDBGrid.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The grid's columns: field, title (empty: hidden).
const struct {
    // The position in this list is used as the model's column number, so the list must follow the
    // field order of the query AbrirConsultaImpagos opens. An entry added in the middle shifts all
    // the later ones.
    const char* campo;
    const char* titulo;
} kColumnas[] = {
    { "Id_Comprobante", "" },
    { "Tipocomprobante", "" },
    { "CodigoEmisor", "" },
    { "NroPtoVta", "" },
    { "NroComprobante", "" },
    { "Fecha", "Fecha" },
    { "Total", "Total" },
    { "Saldo", "Saldo" },
    { "Vence", "Vence" },
    { "Estado", "" },
    { "Divisa", "" },
    { "CotizacionDivisa", "" },
    { "NroComprobanteLegal", "Número" },
    { "TipoAbreviado", "Tipo" },
    { "EstadoSTR", "" },
    { "EstadoPosSTR", "Estado" },
    { "ImporteAImputar", "Imputado" },
    { "SaldoRestante", "Restante" },
    { "EstadoPos", "" },
};
// The order the visible columns are shown in.
const char* const kOrdenVisible[] = { "TipoAbreviado", "NroComprobanteLegal", "Fecha", "Vence", "Total",
    "Saldo", "ImporteAImputar", "SaldoRestante", "EstadoPosSTR" };

// The grid is only a view of the temporary table; what an accepted dialog hands back comes from
// m_imputacion.
class TFrmCobrosPagosImputarComprobrobantesImpagos final : public QDialog {
public:
    TFrmCobrosPagosImputarComprobrobantesImpagos(
        TOperCobranza oper, const TREmpresa& e, double importe, const QList<TRFilaImpago>& filas)
        : QDialog(PropietarioDialogo())
        , m_oper(oper)
        , m_e(e)
        , m_divisa(NombreAbrDivisa(e.Divisa))
    {
        setObjectName(QStringLiteral("FrmCobrosPagosImputarComprobrobantesImpagos"));
        setWindowTitle(QStringLiteral("Imputar Comprobantes Impagos"));
        // The figures come first because refrescarImportes and recargar read them. recargar also
        // needs the widgets made by construir, since it ends in alMoverse, which writes to the
        // label and the amount edit.
        m_imputacion.iniciar(importe, filas);
        construir();
        AplicarSkinEntidad(this);
        m_empresa->setText(e.Codigo + QStringLiteral(" - ") + e.Nombre);
        m_saldo->setText(FormatFloat(m_divisa + QStringLiteral(" 0.00"), e.SaldoCtaCteTMP));
        refrescarImportes();
        recargar(0);
        resize(960, 560);
    }

    ~TFrmCobrosPagosImputarComprobrobantesImpagos() override
    {
        if (m_grilla)
            LiberarGrilla(m_grilla);
    }

    // Read by the caller's callback once the dialog has closed, so the dialog must still exist at
    // that point.
    const TImputacionImpagos& imputacion() const { return m_imputacion; }

    // Cancel asks first; Esc and the window's close box come here too.
    void reject() override
    {
        if (ConfirmaSiNo(QStringLiteral("Cancela la operación?.")))
            QDialog::reject();
    }

protected:
    // Up and Down move the grid from every control, the total edit included.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The total is a spin box, which would take Up and Down as steps of its own value.
        // Returning true stops the key there, so the amount stays as typed.
        if (objeto == m_total && evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(evento)->key();
            if (k == Qt::Key_Up || k == Qt::Key_Down) {
                moverGrilla(k == Qt::Key_Up ? -1 : 1);
                return true;
            }
        }
        return QDialog::eventFilter(objeto, evento);
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        // Combinations with Shift, Ctrl or Alt go to the base class. The keypad flag is masked out
        // because the numeric Enter arrives with it.
        if (evento->modifiers() & ~Qt::KeypadModifier) {
            QDialog::keyPressEvent(evento);
            return;
        }
        switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter depends on the focus: it confirms the total and goes on to the amount, applies
            // the amount to the current row, or presses the button; elsewhere it moves the focus
            // on. The key is not passed to QDialog, which would press a default button.
            if (focusWidget() == m_total) {
                cambiarTotal();
                m_importe->setFocus();
            } else if (focusWidget() == m_importe)
                metodoManual();
            else if (auto* b = qobject_cast<QPushButton*>(focusWidget()))
                b->click();
            else
                focusNextChild();
            return;
        case Qt::Key_F5:
            metodoManual();
            return;
        case Qt::Key_F7:
            metodoAutomatico();
            return;
        case Qt::Key_F2:
            aceptar();
            return;
        case Qt::Key_Escape:
            reject();
            return;
        case Qt::Key_Up:
            moverGrilla(-1);
            return;
        case Qt::Key_Down:
            moverGrilla(1);
            return;
        default:
            QDialog::keyPressEvent(evento);
        }
    }

private:
    void construir()
    {
        auto* cuerpo = new QVBoxLayout(this);
        auto* cabecera = new QGridLayout;
        cuerpo->addLayout(cabecera);
        m_empresa = new QLineEdit(this);
        m_empresa->setObjectName(QStringLiteral("cxTextEditEmpresa"));
        m_empresa->setReadOnly(true);
        m_empresa->setFocusPolicy(Qt::NoFocus);
        m_saldo = new QLineEdit(this);
        m_saldo->setObjectName(QStringLiteral("cxTextEditSaldo"));
        m_saldo->setReadOnly(true);
        m_saldo->setFocusPolicy(Qt::NoFocus);
        m_saldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_total = NuevoEditImporte(this, QStringLiteral("cxCurrEditTotalAImputar"));
        m_imputado = NuevoEditImporte(this, QStringLiteral("cxCurrEditTotImputado"), true);
        m_resta = NuevoEditImporte(this, QStringLiteral("cxCurrEditResta"), true);
        cabecera->addWidget(new QLabel(QStringLiteral("Empresa :"), this), 0, 0);
        cabecera->addWidget(m_empresa, 0, 1, 1, 3);
        cabecera->addWidget(new QLabel(QStringLiteral("Saldo Cta.Cte :"), this), 0, 4);
        cabecera->addWidget(m_saldo, 0, 5);
        cabecera->addWidget(new QLabel(QStringLiteral("Total a Imputar :"), this), 1, 0);
        cabecera->addWidget(m_total, 1, 1);
        cabecera->addWidget(new QLabel(QStringLiteral("Imputado :"), this), 1, 2);
        cabecera->addWidget(m_imputado, 1, 3);
        cabecera->addWidget(new QLabel(QStringLiteral("Resta :"), this), 1, 4);
        cabecera->addWidget(m_resta, 1, 5);
        cabecera->setColumnStretch(1, 1);
        cabecera->setColumnStretch(3, 1);
        cabecera->setColumnStretch(5, 1);
        // editingFinished comes on Enter and on loss of focus, not on each digit, so a half-typed
        // total is not judged. setValue does not raise it, which lets refrescarImportes write this
        // edit without coming back here.
        connect(m_total, &QDoubleSpinBox::editingFinished, this, [this] { cambiarTotal(); });
        m_total->installEventFilter(this);

        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("MyQMuestraComprobantes"));
        // The grid takes no focus, so clicking a row leaves the cursor in the edit being used and
        // the arrows still reach the dialog.
        m_grilla->setFocusPolicy(Qt::NoFocus);
        m_grilla->setContextMenuPolicy(Qt::CustomContextMenu);
        m_modelo = new QSqlQueryModel(this);
        cuerpo->addWidget(m_grilla, 1);
        // Double click only fills in the proposed amount; nothing is applied until the manual
        // method runs.
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { proponer(); });
        connect(
            m_grilla, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) { menu(p); });

        auto* puntual = new QHBoxLayout;
        cuerpo->addLayout(puntual);
        m_lblImputarA = new QLabel(this);
        m_lblImputarA->setObjectName(QStringLiteral("LblImputarA"));
        m_importe = new QLineEdit(this);
        m_importe->setObjectName(QStringLiteral("cxCurrEditImporte"));
        m_importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_importe->setMaximumWidth(160);
        puntual->addWidget(m_lblImputarA, 1);
        puntual->addWidget(m_importe);
        auto* manual = NuevoBoton(this, QStringLiteral("&Imputar [F5]"), "JvXPBtnMetodoManual");
        auto* automatico = NuevoBoton(this, QStringLiteral("&Automatico [F7]"), "JvXPBtnMetodoAuto");
        auto* rest = NuevoBoton(this, QStringLiteral("&Restablecer"), "JvXPBtnRest");
        auto* restTodo = NuevoBoton(this, QStringLiteral("&Restablecer Todo"), "JvXPBtnRestTodo");
        for (QPushButton* b : { manual, automatico, rest, restTodo })
            puntual->addWidget(b);
        connect(manual, &QPushButton::clicked, this, [this] { metodoManual(); });
        connect(automatico, &QPushButton::clicked, this, [this] { metodoAutomatico(); });
        connect(rest, &QPushButton::clicked, this, [this] { restablecer(); });
        connect(restTodo, &QPushButton::clicked, this, [this] { restablecerTodo(); });

        auto* pie = new QHBoxLayout;
        cuerpo->addLayout(pie);
        auto* detalle = NuevoBoton(this, QStringLiteral("&Ver Comprobante"), "JvXPBtnDetalle");
        auto* imprimir = NuevoBoton(this, QStringLiteral("&Imprimir"), "cxBtnImprimir");
        // The documents' list report comes with the reports; until then there is nothing to print.
        imprimir->setEnabled(bool(GanchosComprobantesMuestra::imprimirComprobantes));
        auto* ok = NuevoBoton(this, QStringLiteral("&Aceptar [F2]"), "JvXPBtnOk");
        auto* cancelar = NuevoBoton(this, QStringLiteral("&Cancelar"), "cxBtnCancel");
        pie->addWidget(detalle);
        pie->addWidget(imprimir);
        pie->addStretch();
        pie->addWidget(ok);
        pie->addWidget(cancelar);
        connect(detalle, &QPushButton::clicked, this, [this] {
            if (const int f = filaActual(); f >= 0)
                AbrirComprobantesABM(m_imputacion.filas().at(f).IdComprobante);
        });
        connect(imprimir, &QPushButton::clicked, this, [this] { imprimirLista(); });
        connect(ok, &QPushButton::clicked, this, [this] { aceptar(); });
        connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });

        setTabOrder(m_total, m_importe);
        setTabOrder(m_importe, manual);
        m_total->setFocus();
    }

    // ---- The grid ----

    QSortFilterProxyModel* proxy() const { return m_companion ? m_companion->proxy() : nullptr; }

    // The current row in the order the rows were loaded (the figures' order); −1 without rows.
    int filaActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid() || !proxy())
            return -1;
        // The index belongs to the proxy, which follows the grid's sorting. If the third loaded
        // row is shown first, the index says 0 and this gives 2.
        return proxy()->mapToSource(i).row();
    }

    // Takes a row in loading order; one out of range, −1 included, leaves the grid where it is.
    void irAFila(int fila)
    {
        if (!proxy() || fila < 0 || fila >= m_modelo->rowCount())
            return;
        // The current cell goes in a visible column because column 0, the id, is hidden and could
        // not be scrolled to.
        const QModelIndex i = proxy()->mapFromSource(m_modelo->index(fila, indiceColumna("TipoAbreviado")));
        m_grilla->setCurrentIndex(i);
        m_grilla->scrollTo(i);
        // Called directly because currentRowChanged does not fire when the row was already the
        // current one, and its amount and label must be refreshed then too.
        alMoverse();
    }

    // Steps in the shown order. Without a current row it goes to the first one whatever the
    // direction, and a step beyond either end does nothing.
    void moverGrilla(int paso)
    {
        const QModelIndex i = m_grilla->currentIndex();
        const int visible = i.isValid() ? i.row() + paso : 0;
        if (!proxy() || visible < 0 || visible >= proxy()->rowCount())
            return;
        irAFila(proxy()->mapToSource(proxy()->index(visible, 0)).row());
    }

    // Callers must pass a name that is in kColumnas, since an unknown one gives 0, which is also
    // the id's column.
    static int indiceColumna(const char* campo)
    {
        int i = 0;
        for (const auto& c : kColumnas) {
            if (qstrcmp(c.campo, campo) == 0)
                return i;
            ++i;
        }
        return 0;
    }

    // The grid shows the temporary table again, on the given row. A new query resets the grid's
    // columns, so their titles, order and hidden ones are set each time.
    void recargar(int fila)
    {
        AbrirConsultaImpagos(m_modelo);
        // Done on the first load only, as repeating the connect would run alMoverse several times
        // per move. The connect follows the registration because a view has no selection model
        // until it has a model.
        if (!m_companion) {
            m_companion = RegistrarGrilla(m_grilla, false, m_modelo);
            m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
            m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
            m_grilla->horizontalHeader()->setStretchLastSection(true);
            connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { alMoverse(); });
        }
        int i = 0;
        for (const auto& c : kColumnas) {
            m_modelo->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(c.titulo));
            m_grilla->setColumnHidden(i, *c.titulo == '\0');
            ++i;
        }
        QHeaderView* h = m_grilla->horizontalHeader();
        int destino = 0;
        // The visual position is looked up on each turn because every move shifts other columns.
        // Starting from the query's order, TipoAbreviado goes from 13 to 0, which pushes
        // NroComprobanteLegal from 12 to 13, and the next turn takes it from 13 to 1.
        for (const char* campo : kOrdenVisible)
            h->moveSection(h->visualIndex(indiceColumna(campo)), destino++);
        m_grilla->resizeColumnsToContents();
        // The new query drops the current row, so it is set again. The table has to come back in
        // the order of the figures for the number to mean the same document.
        irAFila(fila);
    }

    void publicar(int fila) { PublicarFilaImpago(m_imputacion.filas().at(fila)); }

    void publicarTodas()
    {
        for (int f = 0; f < m_imputacion.filas().size(); ++f)
            publicar(f);
    }

    // Shows what is already imputed to the row that has become current. Without a row the label is
    // emptied and the amount edit keeps its text.
    void alMoverse()
    {
        const int f = filaActual();
        if (f < 0) {
            m_lblImputarA->clear();
            return;
        }
        const TRFilaImpago& r = m_imputacion.filas().at(f);
        m_importe->setText(QLocale().toString(r.ImporteAImputar, 'f', 2));
        m_lblImputarA->setText(
            QStringLiteral("Imputar importe puntal a ") + r.TipoAbreviado + u' ' + r.NroComprobanteLegal);
    }

    void refrescarImportes()
    {
        m_total->setValue(m_imputacion.impAImputar());
        m_imputado->setValue(m_imputacion.totImputado());
        m_resta->setValue(m_imputacion.resta());
    }

    // ---- The methods ----

    // The typed amount: digits and the decimal separator only, 0 when it does not read, cut to the
    // branch's price decimals.
    double importeTecleado() const
    {
        // Group separators are dropped, so the text written by alMoverse reads back: where the
        // comma is the decimal separator, "1.234,50" becomes "1234,50" and then 1234.5. A minus
        // sign goes too, so the result is not negative. Two separators, as in "1,2,3", do not read
        // and give 0.
        const QString sep = QLocale().decimalPoint();
        QString limpio;
        for (const QChar ch : m_importe->text().isEmpty() ? QStringLiteral("0") : m_importe->text())
            if (ch.isDigit() || QString(ch) == sep)
                limpio += ch;
        bool ok = false;
        const double v = QLocale().toDouble(limpio, &ok);
        return TruncarDecimales(GetDecimalesPrecios(), ok ? v : 0);
    }

    // A refused amount leaves after the message with a 0 in the edit and nothing published. With
    // 300 left to impute and 500 typed for an untouched document of 800, the answer is
    // Insuficiente.
    void metodoManual()
    {
        const int f = filaActual();
        if (f < 0)
            return;
        switch (m_imputacion.imputar(f, importeTecleado())) {
        case TResultadoImputacionManual::MayorAlSaldo:
            MsjError(QStringLiteral("No puede Imputar un Importe Mayor al Saldo del Comprobante."));
            m_importe->setText(QStringLiteral("0"));
            return;
        case TResultadoImputacionManual::Insuficiente:
            MsjError(QStringLiteral("Insuficiente importe imputable, disponible ")
                + FormatFloat(m_divisa + QStringLiteral(" 0.00"), m_imputacion.resta()));
            m_importe->setText(QStringLiteral("0"));
            return;
        case TResultadoImputacionManual::Imputado:
            break;
        }
        refrescarImportes();
        Ganchos::ReproducirSonidoRecurso(QStringLiteral("Add1"));
        // The row is written to the table before the reload reads it. recargar returns to the same
        // row, so moverGrilla then steps to the next one shown; on the last row it stays.
        publicar(f);
        recargar(f);
        moverGrilla(1);
        if (m_importe->hasFocus())
            m_importe->selectAll();
    }

    void metodoAutomatico()
    {
        // The current row is kept across the reload; −1, no current row, becomes the first. All
        // rows are published because the automatic method may change more than this one.
        const int f = std::max(filaActual(), 0);
        m_imputacion.automatico();
        publicarTodas();
        refrescarImportes();
        recargar(f);
        // This comes after recargar, whose alMoverse would otherwise overwrite the 0.
        m_importe->setText(QStringLiteral("0"));
    }

    void proponer()
    {
        const int f = filaActual();
        if (f < 0)
            return;
        // A negative proposal is ignored and the edit keeps its text; 0 is a valid one and is
        // written.
        const double p = m_imputacion.propuesta(f);
        if (p >= 0)
            m_importe->setText(QLocale().toString(p, 'f', 2));
    }

    // Undoing one row is imputing 0 to it, so it goes through metodoManual and shares its checks,
    // publishing and reload.
    void restablecer()
    {
        m_importe->setText(QStringLiteral("0"));
        metodoManual();
        proponer();
        moverGrilla(-1);
    }

    void restablecerTodo()
    {
        const int f = std::max(filaActual(), 0);
        m_imputacion.restablecerTodo();
        publicarTodas();
        refrescarImportes();
        recargar(f);
        // Comes last because the reload fills the edit with the row's imputed amount, which the
        // proposal then replaces.
        proponer();
    }

    // The figures may refuse the typed total; the edit then returns to the one still in force.
    void cambiarTotal()
    {
        if (!m_imputacion.cambiarTotal(m_total->value()))
            m_total->setValue(m_imputacion.impAImputar());
        refrescarImportes();
    }

    void aceptar()
    {
        // F2 can arrive while the total still has the focus and editingFinished has not been
        // raised, so the edit is taken in before the rest is judged.
        cambiarTotal();
        // With 1000 to impute, 800 imputed and one document still unpaid, it asks about the 200;
        // with no document left, the 200 pass without a question. Answering no returns to the
        // dialog.
        if (m_imputacion.resta() != 0 && m_imputacion.cantImpagosRestantes() > 0
            && !ConfirmaSiNo(QStringLiteral("Todavía restan ")
                + FormatFloat(QStringLiteral("$ 0.00"), m_imputacion.resta()) + u'\n'
                + QStringLiteral(" sin aplicar a ningun Comprobante.") + u'\n'
                + QStringLiteral("Desea realizar un pago a cuenta y continuar con la operación ?")))
            return;
        accept();
    }

    void imprimirLista()
    {
        if (!GanchosComprobantesMuestra::imprimirComprobantes)
            return;
        // The current row is noted before the hook runs and set again afterwards. The ids go in
        // loading order as one text, for instance "12,15,18", whatever the grid's sorting.
        const int f = filaActual();
        QStringList ids;
        for (const TRFilaImpago& r : m_imputacion.filas())
            ids << QString::number(r.IdComprobante);
        GanchosComprobantesMuestra::imprimirComprobantes(ids.join(u','));
        irAFila(f);
    }

    void menu(const QPoint& donde)
    {
        if (filaActual() < 0)
            return;
        QMenu m(this);
        // Unlike a double click, this entry fills in the proposal and applies it at once.
        m.addAction(QStringLiteral("Imputar"), this, [this] {
            proponer();
            metodoManual();
        });
        m.addAction(QStringLiteral("Restablecer"), this, [this] { restablecer(); });
        m.exec(m_grilla->viewport()->mapToGlobal(donde));
    }

    TOperCobranza m_oper;
    TREmpresa m_e;
    QString m_divisa;
    // Row n here must be row n of m_modelo, since the same number indexes both.
    TImputacionImpagos m_imputacion;
    QLineEdit* m_empresa = nullptr;
    QLineEdit* m_saldo = nullptr;
    QDoubleSpinBox* m_total = nullptr;
    QDoubleSpinBox* m_imputado = nullptr;
    QDoubleSpinBox* m_resta = nullptr;
    QTableView* m_grilla = nullptr;
    QSqlQueryModel* m_modelo = nullptr;
    // Null until the first recargar, which is why proxy() and the methods that use it test for
    // null.
    TqmkDBGrids* m_companion = nullptr;
    QLabel* m_lblImputarA = nullptr;
    QLineEdit* m_importe = nullptr;
};

} // namespace

int AbrirCobrosPagosImputarComprobrobantesImpagos(
    TOperCobranza oper, bool automatico, TAComprobantesImpagos& impagos, TREmpresa& e, double& importe)
{
    // Leaves before impagos is touched, so with this result the caller's array keeps its contents.
    if (importe <= 0) {
        MsjInfo(QStringLiteral("Operación Cancelada"));
        return 0;
    }
    QList<TRFilaImpago> filas;
    CargarComprobantesImpagos(oper, e, impagos, filas);
    if (filas.isEmpty()) {
        LimpiaAComprobantesImpagos(impagos);
        return ConfirmaSiNo(QStringLiteral("La empresa (") + e.Codigo + QStringLiteral(" - ") + e.Nombre
                   + QStringLiteral(") no posee Comprobantes Impagos.") + u'\n'
                   + QStringLiteral("Desea realizar un Pago a cuenta ?"))
            ? mrOk
            : mrCancel;
    }
    if (automatico) {
        ImputarFilasAutomaticamente(filas, importe, impagos);
        return mrOk;
    }
    auto* dlg = new TFrmCobrosPagosImputarComprobrobantesImpagos(oper, e, importe, filas);
    CentrarEnVentanaPrincipal(dlg);
    // The callback still uses dlg, so the figures are taken out before the dialog is freed. On
    // mrOk importe takes the total as the user left it, which may differ from the one passed in;
    // with another result importe is left alone.
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r == mrOk) {
            dlg->imputacion().guardar(impagos, true);
            importe = dlg->imputacion().impAImputar();
        } else
            LimpiaAComprobantesImpagos(impagos);
    });
}
