/*
 * Runs a cheque query in a modal browser and loads the accepted cheque into the caller's record.
 * The entry functions at the end prepare the SQL, the title and a few switches, then hand over to
 * Mostrar, which searches first and opens the dialog only if there are rows. The browser base
 * supplies the grid and the search; the overrides here run the SQL, set up the columns and totals
 * and decide what may be accepted. A delegate colours the rows, using the same server time as the
 * portfolio totals, so both judge the dates from one moment.
 */
#include "ChequesMuestra.h"

#include "ChequesABM.h"
#include "ChequesDatos.h"
#include "ColumnasVisibles.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkBrowser.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Value of the Estado column that makes the delegate paint a row in black.
constexpr int kEstadoRechazado = 44;
// The rows to be deposited within the 30-day window.
const QColor kColorADepositar(0xFF, 0xB8, 0x71);

// Rows to be deposited and rejected cheques stand out; the row's state and payment date come from
// its hidden columns.
class DelegadoCheques : public QStyledItemDelegate {
public:
    // The column numbers are positions in the grid's model, and ahora stays fixed for the life of
    // the delegate, so a row does not change colour while the list is open.
    DelegadoCheques(QObject* padre, int colEstado, int colFecha, QDateTime ahora)
        : QStyledItemDelegate(padre)
        , m_colEstado(colEstado)
        , m_colFecha(colFecha)
        , m_ahora(std::move(ahora))
    {
    }

protected:
    // The colours go into the item's own option, so the style paints background and text from it
    // in its one pass.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& indice) const override
    {
        // The base call must come first: it fills the brush and the palette from the model and
        // would overwrite the colours set below.
        QStyledItemDelegate::initStyleOption(o, indice);
        // Reads the state from the row's own Estado cell, whichever cell is being painted, so the
        // whole row gets one colour. EditRole asks for the value rather than the display text.
        const bool rechazado
            = indice.siblingAtColumn(m_colEstado).data(Qt::EditRole).toInt() == kEstadoRechazado;
        const bool aDepositar
            = EnVentanaADepositar(indice.siblingAtColumn(m_colFecha).data(Qt::EditRole).toDate(), m_ahora);
        if (!rechazado && !aDepositar)
            return;
        // Rejection wins: a rejected cheque whose date is also inside the window is painted black,
        // not orange.
        QColor fondo = rechazado ? QColor(Qt::black) : kColorADepositar;
        QColor texto = Qt::white;
        if (o->state & QStyle::State_Selected) {
            // A chosen rejected cheque stays black; only its text takes the highlight's colour.
            // The active group's colours: the chosen row reads the same when the list has no focus.
            if (!rechazado)
                fondo = o->palette.color(QPalette::Active, QPalette::Highlight);
            texto = o->palette.color(QPalette::Active, QPalette::HighlightedText);
        }
        // With the selected flag left on, the style would paint its own highlight and text colour
        // instead of the ones chosen here.
        o->state &= ~QStyle::State_Selected;
        o->backgroundBrush = QBrush(fondo);
        o->palette.setColor(QPalette::Text, texto);
    }

private:
    int m_colEstado;
    int m_colFecha;
    QDateTime m_ahora;
};

// Three switches shape the list: conTotales shows the totals panel, filtraEnCartera has the
// portfolio figures calculated, and conFechaRecibido keeps the reception date column. They are
// independent, so a panel can be visible with its portfolio lines left at their defaults, as
// ElegirChequesEmpresa does for the sake of the selected total.
class TFrmChequesMuestra : public TqmkBrowser {
public:
    TFrmChequesMuestra(const QString& sql, const QString& titulo, bool conTotales, bool filtraEnCartera,
        bool conFechaRecibido)
        : TqmkBrowser(nullptr, titulo)
        , m_sql(sql)
        , m_filtraEnCartera(filtraEnCartera)
        , m_conFechaRecibido(conFechaRecibido)
        , m_ahora(GetFechaHoraServidor())
    {
        setObjectName(QStringLiteral("FrmChequesMuestra"));
        // Several rows can be marked so that their amounts are added up in the panel; puedeAceptar
        // still refuses more than one as the answer.
        setMultiSel(true);
        setPrefijoCantidad(QStringLiteral("Cantidad de Registros Mostrados : "));
        setAyuda(QStringLiteral("[F2] Aceptar  [Esc] Cancelar"));
        m_nroInterno = new QLineEdit(this);
        m_nroInterno->setObjectName(QStringLiteral("EdtNroInterno"));
        // Digits only, because the text is compared as a prefix of the internal number.
        m_nroInterno->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_nroInterno));
        m_nroInterno->setMaxLength(20);
        zonaBusqueda()->addWidget(new QLabel(QStringLiteral("Nro.Interno"), this), 0, 0);
        zonaBusqueda()->addWidget(m_nroInterno, 0, 1);
        zonaBusqueda()->setColumnStretch(2, 1);
        connect(m_nroInterno, &QLineEdit::returnPressed, this, [this] { ubicarNroInterno(); });

        auto* totales = new QGridLayout(panelDetalle());
        m_cantCartera = etiqueta("LblEnCarteraCant");
        m_totalCartera = etiqueta("LblEnCarteraTotal");
        m_cantHoy = etiqueta("LblADepositarHoyCant");
        m_totalHoy = etiqueta("LblADepositarHoyTotal");
        m_totalElegido = etiqueta("LblTotalSeleccionado");
        totales->addWidget(new QLabel(QStringLiteral("En Cartera :"), panelDetalle()), 0, 0);
        totales->addWidget(m_cantCartera, 0, 1);
        totales->addWidget(m_totalCartera, 0, 2);
        totales->addWidget(new QLabel(QStringLiteral("A Depositar hoy :"), panelDetalle()), 1, 0);
        totales->addWidget(m_cantHoy, 1, 1);
        totales->addWidget(m_totalHoy, 1, 2);
        totales->addWidget(new QLabel(QStringLiteral("Total Seleccionado :"), panelDetalle()), 2, 0);
        totales->addWidget(m_totalElegido, 2, 2);
        totales->setRowStretch(3, 1);
        // The labels are created even when the panel is hidden, so alBuscar and
        // actualizarSeleccion can write to them without checking.
        panelDetalle()->setVisible(conTotales);
        m_totalElegido->setText(QStringLiteral("0.00"));

        // A double click shows the cheque rather than choosing it.
        QObject::disconnect(grilla(), &QTableView::doubleClicked, this, nullptr);
        connect(grilla(), &QTableView::doubleClicked, this, [this] {
            TRCheque c;
            if (LeerCheque(c, registroActual().value(QStringLiteral("Id_Cheque")).toInt()))
                AbrirChequesABM(true, c);
        });
        connect(grilla()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { actualizarSeleccion(); });
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        resize(1120, 560);
    }

    // Walks the rows from the top and moves to the first with that id. When the id is not in the
    // list it returns false and the current row stays where it was.
    bool ubicarId(int idCheque)
    {
        for (int f = 0; f < filas(); ++f) {
            if (registro(f).value(QStringLiteral("Id_Cheque")).toInt() == idCheque) {
                irAFila(f);
                return true;
            }
        }
        return false;
    }

    int idActual() const { return registroActual().value(QStringLiteral("Id_Cheque")).toInt(); }

protected:
    // The search number is ignored: each search runs the SQL given at construction, so the set of
    // columns stays the same between searches.
    bool ejecutarBusqueda(int, QSqlQueryModel* consulta) override
    {
        return AbrirChequesMuestraModelo(consulta, m_sql);
    }

    // Prepares the grid after a search: formats and columns first, then the delegate, then the
    // totals.
    void alBuscar(int, int n) override
    {
        QSqlQueryModel* q = consulta();
        FormateaCamposReales(*q);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *q);
        MostrarColumnas(grilla(), q,
            { { "NroInterno", "N.Interno", 70 }, { "NroCheque", "N.Cheque", 90 },
                { "RecibidoDe", "Recibido de", 170 }, { "FechaDeposito", "F.Deposito", 80 },
                { "CodigoBanco", "Banco", 70 }, { "FechaRecibido", "F.Recibido", 80 },
                { "NoALaOrdenSTR", "N.Ord", 45 }, { "EnCarteraSTR", "En Cartera", 70 },
                { "EsElectronicoSTR", "E-Cheque", 65 }, { "Importe", "Importe", 100 } });
        const QSqlRecord r = q->record();
        // The column is hidden after MostrarColumnas, which has just listed it among the visible
        // ones.
        if (!m_conFechaRecibido)
            grilla()->setColumnHidden(r.indexOf(QStringLiteral("FechaRecibido")), true);
        const int colEstado = r.indexOf(QStringLiteral("Estado"));
        const int colFecha = r.indexOf(QStringLiteral("FechaDeposito"));
        // Created once, and only if both columns exist in the result. Later searches can keep it
        // because the SQL, and with it the column positions, does not change. The grid is its
        // parent because setItemDelegate takes no ownership.
        if (!m_delegado && colEstado >= 0 && colFecha >= 0) {
            m_delegado = new DelegadoCheques(grilla(), colEstado, colFecha, m_ahora);
            grilla()->setItemDelegate(m_delegado);
        }
        // Without the portfolio filter the figures keep the defaults of TTotalesCartera and the
        // rows are not added up.
        TTotalesCartera t;
        if (m_filtraEnCartera)
            t = CalcularTotalesCartera(q, m_ahora);
        m_cantCartera->setText(QString::number(t.enCarteraCant));
        m_totalCartera->setText(QStringLiteral("$ ") + TextoImporte(t.enCarteraImporte));
        m_cantHoy->setText(QString::number(t.aDepositarHoyCant));
        m_totalHoy->setText(QStringLiteral("$ ") + TextoImporte(t.aDepositarHoyImporte));
        Q_UNUSED(n);
    }

    // The button takes one cheque at most; F2 takes the current row as it is.
    bool puedeAceptar() override
    {
        if (filas() == 0)
            return false;
        // No marked row is acceptable too, since the answer is taken from the current row and not
        // from the selection.
        if (grilla()->selectionModel()->selectedRows().size() > 1) {
            MsjInfo(QStringLiteral("No puede seleccionar mas de un cheque."));
            return false;
        }
        return true;
    }

    // F2 accepts directly, without going through puedeAceptar, so several marked rows do not stop
    // it. It returns true on an empty list as well, which marks the key as handled.
    bool teclaFuncion(int tecla, Qt::KeyboardModifiers) override
    {
        if (tecla == Qt::Key_F2) {
            if (filas() > 0)
                accept();
            return true;
        }
        return false;
    }

private:
    QLabel* etiqueta(const char* nombre)
    {
        auto* l = new QLabel(panelDetalle());
        l->setObjectName(QLatin1String(nombre));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    }

    // Goes to the first row whose internal number begins with the typed digits: with 3120, 1204
    // and 12 in that order, typing 12 stops at 1204. The box is emptied before the search, ready
    // for the next number, and keeps the focus when nothing matches.
    void ubicarNroInterno()
    {
        const QString buscado = m_nroInterno->text();
        m_nroInterno->clear();
        if (buscado.isEmpty())
            return;
        for (int f = 0; f < filas(); ++f) {
            if (registro(f).value(QStringLiteral("NroInterno")).toString().trimmed().startsWith(buscado)) {
                irAFila(f);
                grilla()->setFocus();
                return;
            }
        }
    }

    // Adds up all the marked rows again at each change instead of tracking what was marked or
    // unmarked, so the figure cannot drift from the selection.
    void actualizarSeleccion()
    {
        double total = 0;
        for (const QModelIndex& i : grilla()->selectionModel()->selectedRows())
            total += registro(i.row()).value(QStringLiteral("Importe")).toDouble();
        m_totalElegido->setText(TextoImporte(total));
    }

    QString m_sql;
    bool m_filtraEnCartera;
    bool m_conFechaRecibido;
    QDateTime m_ahora;
    QLineEdit* m_nroInterno;
    QLabel* m_cantCartera;
    QLabel* m_totalCartera;
    QLabel* m_cantHoy;
    QLabel* m_totalHoy;
    QLabel* m_totalElegido;
    DelegadoCheques* m_delegado = nullptr;
};

// Shows the list; an empty one gives the message and 0.
quint8 Mostrar(const QString& sql, const QString& titulo, bool conTotales, bool filtraEnCartera,
    bool conFechaRecibido, const QString& sinResultado, TRCheque& cheque)
{
    TFrmChequesMuestra form(sql, titulo, conTotales, filtraEnCartera, conFechaRecibido);
    // The search has to run before the rows are counted and before ubicarId, which looks only
    // through loaded rows.
    form.buscar(0);
    if (form.filas() == 0) {
        // Callers without a message of their own pass an empty string and get the general one.
        MsjInfo(sinResultado.isEmpty() ? QStringLiteral("Consulta sin Resultado.") : sinResultado);
        return 0;
    }
    // The result is not needed: if the record's cheque is not in the list, the dialog simply opens
    // on the row it already had.
    if (cheque.Id_Cheque != 0)
        form.ubicarId(cheque.Id_Cheque);
    // On cancel the caller's record keeps what it held on entry.
    if (form.exec() != QDialog::Accepted)
        return quint8(mrCancel);
    LeerCheque(cheque, form.idActual());
    return quint8(mrOk);
}

} // namespace

// SoloEnCartera goes to Mostrar twice, to show the totals panel and to have it calculated, and
// DeEmpresa also decides whether the reception date column is seen.
quint8 AbrirChequesMuestra(bool SoloEnCartera, bool PorFechaRecibido, bool PorFechaDeposito, bool DeEmpresa,
    bool EntregadosAVencer, const TREmpresa& Empresa, const QDate& FechaDesde, const QDate& FechaHasta,
    TRCheque& Cheque)
{
    TOpcionesChequesMuestra o;
    o.soloEnCartera = SoloEnCartera;
    o.porFechaRecibido = PorFechaRecibido;
    o.porFechaDeposito = PorFechaDeposito;
    o.deEmpresa = DeEmpresa;
    o.entregadosAVencer = EntregadosAVencer;
    o.empresa = Empresa;
    o.desde = FechaDesde;
    o.hasta = FechaHasta;
    QString titulo;
    // SqlChequesMuestra also fills titulo. It stands in a statement of its own because C++ does
    // not fix the order in which arguments are evaluated, and inside the call below the title
    // could be read while still empty.
    const QString sql = SqlChequesMuestra(o, titulo);
    return Mostrar(sql, titulo, SoloEnCartera, SoloEnCartera, DeEmpresa, QString(), Cheque);
}

quint8 ElegirChequesEnCartera(const QList<qint64>& Excluir, TRCheque& Cheque)
{
    return Mostrar(SqlChequesEnCartera(Excluir), QStringLiteral("Cheques en Cartera"), true, true, false,
        QStringLiteral("Sin cheques en cartera disponibles"), Cheque);
}

quint8 ElegirChequesEmpresa(
    bool Recibidos, const TREmpresa& Empresa, const QList<qint64>& Excluir, TRCheque& Cheque)
{
    // The same wording goes into the title and into the message for an empty list, so both always
    // speak of the same direction and company.
    const QString quien = Recibidos ? QStringLiteral("recibidos de ") : QStringLiteral("entregados a ");
    return Mostrar(SqlChequesEmpresa(Recibidos, Empresa.IdEmpresa, Excluir),
        QStringLiteral("Cheques ") + quien + Empresa.Nombre, true, false, false,
        QStringLiteral("Sin cheques ") + quien + Empresa.Nombre + QStringLiteral(" disponibles"), Cheque);
}
