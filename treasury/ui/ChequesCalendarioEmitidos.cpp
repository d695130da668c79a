/*
 * Shows a modal dialog of issued cheques by deposit date. A click on the calendar or on a
 * quick-date button changes m_rango; alElegirDias then refreshes the quick dates, the shading and
 * the totals grid. Each load of the totals reloads the detail grid for the current date and bank,
 * and so does a change of current row. A second pair of grids, for cheques not reconciled, works
 * the same way by bank in a side panel that a button shows or hides. The four grids are built by
 * grilla and filled by mostrar, and the row under the cursor is read through
 * TGrillaCalendario::actual.
 */
#include "ChequesCalendarioEmitidos.h"

#include "AplicaPermisos.h"
#include "ChequesABM.h"
#include "ChequesInformes.h"
#include "ColumnasVisibles.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "GanchosDialogos.h"
#include "qmkDBGrid.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

// A plain click puts both ends on the same day, and so does a shift-click while there is no valid
// start yet. For example, a click on the 10th and then a shift-click on the 5th leaves primero at
// 10 and ultimo at 5, which Desde and Hasta return as 5 and 10.
void TRangoCalendario::Clic(const QDate& dia, bool conShift)
{
    if (!conShift || !primero.isValid())
        primero = dia;
    ultimo = dia;
}

namespace {

// Days added to the start of the range. The loops below and the arrays m_rapidas and m_ir are
// fixed at six, so a change in the number of entries has to be made in all of them.
const int kDiasRapidos[] = { 10, 15, 30, 60, 90, 120 };

// A grid with its footer of sums over its query's rows, in the grid's order.
struct TGrillaCalendario {
    QSqlQueryModel* modelo = nullptr;
    TqmkGrillaSumas* sumas = nullptr;
    QTableView* vista() const { return sumas->grilla(); }

    // With no current row this gives an empty record, whose fields read as 0, an empty string or
    // an invalid date. Callers rely on that instead of testing for a row first.
    QSqlRecord actual() const
    {
        const QModelIndex i = vista()->currentIndex();
        if (!i.isValid())
            return {};
        // The view sits on a sorting proxy, so its row number is not the query's. Without the
        // mapping, a sorted grid would hand back another row's record.
        const auto* c = CompanionDeGrilla(vista());
        return modelo->record(c && c->proxy() ? c->proxy()->mapToSource(i).row() : i.row());
    }
};

class TFrmChequesCalendarioEmitidos : public QDialog {
public:
    TFrmChequesCalendarioEmitidos()
        : m_hoy(GanchosDialogos::FechaHoraServidor())
    {
        setObjectName(QStringLiteral("FrmChequesCalendarioEmitidos"));
        setWindowTitle(QStringLiteral("Cheques Emitidos a Fecha "));
        // The action has to exist, with its name, before AplicaPermisosUsuario runs over the
        // dialog. Its resulting state decides further down whether the pending button is visible.
        auto* accion = new QAction(QStringLiteral("Conciliación"), this);
        accion->setObjectName(QStringLiteral("ActBancosConciliacion"));
        addAction(accion);
        AplicaPermisosUsuario(this);

        auto* principal = new QHBoxLayout(this);
        auto* izquierda = new QVBoxLayout;
        m_calendario = new QCalendarWidget(this);
        m_calendario->setObjectName(QStringLiteral("Calendario"));
        m_calendario->setGridVisible(true);
        m_calendario->setFirstDayOfWeek(Qt::Monday);
        // Month and day names in Spanish, like the day names beside the shortcuts.
        m_calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        izquierda->addWidget(m_calendario);
        m_lblRango = new QLabel(this);
        m_lblRango->setObjectName(QStringLiteral("LblRango"));
        izquierda->addWidget(m_lblRango);
        auto* rapidas = new QGridLayout;
        for (int i = 0; i < 6; ++i) {
            const int n = kDiasRapidos[i];
            rapidas->addWidget(new QLabel(n == 120 ? QStringLiteral("120Días") : QStringLiteral("%1 Días").arg(n), this), i, 0);
            auto* caja = new QLineEdit(this);
            caja->setObjectName(QStringLiteral("EdtDias%1").arg(n));
            caja->setReadOnly(true);
            caja->setFocusPolicy(Qt::NoFocus);
            rapidas->addWidget(caja, i, 1);
            auto* ir = new QPushButton(QStringLiteral("Ir"), this);
            ir->setObjectName(QStringLiteral("BtnDias%1").arg(n));
            // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then
            // press one of them.
            ir->setAutoDefault(false);
            rapidas->addWidget(ir, i, 2);
            m_rapidas[i] = caja;
            m_ir[i] = ir;
            connect(ir, &QPushButton::clicked, this, [this, i] { irA(i); });
        }
        izquierda->addLayout(rapidas);
        izquierda->addStretch(1);
        principal->addLayout(izquierda);

        auto* centro = new QVBoxLayout;
        m_totales = grilla(QStringLiteral("Totales Por Día y Banco"), "GrdTotales", centro, 2);
        m_detalle = grilla(QStringLiteral("Detalle Cheques Banco"), "GrdDetalle", centro, 3);
        auto* botones = new QHBoxLayout;
        m_btnVer = new QPushButton(QStringLiteral("&Ver Cheque"), this);
        m_btnVer->setObjectName(QStringLiteral("BtnVerCheque"));
        m_btnPendientes = new QPushButton(QStringLiteral("Ver &Pendientes"), this);
        m_btnPendientes->setObjectName(QStringLiteral("BtnPendientes"));
        m_btnPendientes->setVisible(EsAccionHabilitada(accion));
        auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
        salir->setObjectName(QStringLiteral("BtnSalir"));
        for (QPushButton* b : { m_btnVer, m_btnPendientes, salir }) {
            b->setAutoDefault(false);
            botones->addWidget(b);
        }
        // The stretch goes in at index 2, after the two action buttons, and pushes Salir to the
        // right edge.
        botones->insertStretch(2, 1);
        centro->addLayout(botones);
        principal->addLayout(centro, 3);

        m_panelPendientes = new QWidget(this);
        m_panelPendientes->setObjectName(QStringLiteral("PnlPendientes"));
        auto* pendientes = new QVBoxLayout(m_panelPendientes);
        pendientes->setContentsMargins(0, 0, 0, 0);
        m_pendientes = grilla(QStringLiteral("No Conciliados 30 dias por Banco"), "GrdNoConciliados", pendientes, 3);
        m_pendientesDet = grilla(QStringLiteral("Cheques No Conciliados (30 dias) al ") + m_hoy.date().toString(QStringLiteral("dd/MM/yyyy")),
            "GrdNoConciliadosDet", pendientes, 3);
        principal->addWidget(m_panelPendientes, 2);
        m_panelPendientes->hide();

        connect(m_calendario, &QCalendarWidget::clicked, this, [this](const QDate& dia) {
            // The clicked signal carries only the date, so the Shift state is asked of the
            // application at that moment.
            m_rango.Clic(dia, QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
            alElegirDias();
        });
        connect(m_btnVer, &QPushButton::clicked, this, [this] { verCheque(m_detalle); });
        connect(m_detalle.vista(), &QTableView::doubleClicked, this, [this] { verCheque(m_detalle); });
        connect(m_pendientesDet.vista(), &QTableView::doubleClicked, this, [this] { verCheque(m_pendientesDet); });
        connect(m_btnPendientes, &QPushButton::clicked, this, [this] { alternarPendientes(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);

        // The workstation's own date for the first totals, the server's for the calendar.
        m_calendario->setSelectedDate(m_hoy.date());
        // Gives the range a valid start, so that a shift-click or a quick date works as the very
        // first action.
        m_rango.Clic(m_hoy.date(), false);
        llenarRapidas(m_hoy.date());
        const QDate local = QDate::currentDate();
        cargarTotales(local, local);
        cargarPendientes();
        resize(1180, 560);
    }
    // Undoes the RegistrarGrilla of each grid while the views still exist; as children of the
    // dialog they are destroyed only after this body has run.
    ~TFrmChequesCalendarioEmitidos() override
    {
        for (TGrillaCalendario* g : { &m_totales, &m_detalle, &m_pendientes, &m_pendientesDet })
            LiberarGrilla(g->vista());
    }

protected:
    // F2 is the one key handled here. The rest go to QDialog, where Esc rejects.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Builds one titled grid and returns plain pointers to it. The dialog's widget tree owns the
    // model and the widgets, so copies of the struct share them and must not delete them.
    TGrillaCalendario grilla(const QString& titulo, const char* nombre, QVBoxLayout* destino, int estirar)
    {
        auto* grupo = new QGroupBox(titulo, this);
        auto* l = new QVBoxLayout(grupo);
        TGrillaCalendario g;
        g.modelo = new QSqlQueryModel(this);
        g.sumas = new TqmkGrillaSumas(grupo);
        g.vista()->setObjectName(QLatin1String(nombre));
        // RegistrarGrilla comes first because the next line needs the companion's proxy, which the
        // footer uses to add up the rows.
        RegistrarGrilla(g.vista(), false, g.modelo);
        g.sumas->setModel(CompanionDeGrilla(g.vista())->proxy());
        l->addWidget(g.sumas);
        destino->addWidget(grupo, estirar);
        return g;
    }

    // Opens the query into the grid's model, then applies formats, columns and the footer sum.
    // Formats and columns come after opening because they work on the fields of the result.
    static void mostrar(TGrillaCalendario& g, const QString& sql, std::initializer_list<TColumnaVisible> columnas,
        const QString& columnaSuma)
    {
        DtMod->AbrirModelo(g.modelo, sql, g.vista()->objectName());
        FormateaCamposReales(*g.modelo);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *g.modelo);
        MostrarColumnas(g.vista(), g.modelo, columnas);
        // The sum column is looked up by name in the open query, so the order of the fields in the
        // SQL does not matter.
        g.sumas->setColumnasSuma({ g.modelo->record().indexOf(columnaSuma) });
        // Selecting the first row gives the dependent grid a record to read. An empty result
        // leaves no current row.
        if (g.modelo->rowCount() > 0)
            g.vista()->selectRow(0);
    }

    // Shows the day each shortcut leads to, counted from x: with x on the 1st, the 10-day box
    // shows the 11th followed by the first three letters of its day name.
    void llenarRapidas(const QDate& x)
    {
        for (int i = 0; i < 6; ++i) {
            const QDate d = x.addDays(kDiasRapidos[i]);
            m_rapidas[i]->setText(d.toString(QStringLiteral("dd/MM/yy")) + u' ' + NombreDiaSemana(true, d).left(3));
            // The button keeps its own copy of the date with a four-digit year, because QDate
            // would read the two-digit year of the box as 19xx.
            m_ir[i]->setProperty("fecha", d.toString(QStringLiteral("dd/MM/yyyy")));
        }
    }

    // Acts like a shift-click, so the start stays put and the shortcuts do not add up: pressing 10
    // and then 30 ends 30 days after the start, not 40.
    void irA(int i)
    {
        const QDate d = QDate::fromString(m_ir[i]->property("fecha").toString(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            return;
        m_rango.Clic(d, true);
        alElegirDias();
    }

    // Common end of both ways of choosing days. m_rango must already hold the new range, since all
    // three steps read it.
    void alElegirDias()
    {
        llenarRapidas(m_rango.primero);
        pintarRango();
        cargarTotales(m_rango.Desde(), m_rango.Hasta());
    }

    // The chosen span is shaded; Qt's calendar marks only one day.
    void pintarRango()
    {
        // A null date clears the format of every day; without this, the shading of an earlier,
        // longer range would remain.
        m_calendario->setDateTextFormat(QDate(), QTextCharFormat());
        QTextCharFormat f;
        f.setBackground(palette().color(QPalette::Highlight).lighter(160));
        // Both ends are included: from the 5th to the 8th, four days are shaded.
        for (QDate d = m_rango.Desde(); d <= m_rango.Hasta(); d = d.addDays(1))
            m_calendario->setDateTextFormat(d, f);
        // Setting the date from code does not emit clicked, so this does not come back into the
        // handler that changes the range.
        m_calendario->setSelectedDate(m_rango.ultimo);
        const QString desde = m_rango.Desde().toString(QStringLiteral("dd/MM/yyyy"));
        m_lblRango->setText(m_rango.Desde() == m_rango.Hasta()
                ? desde
                : desde + QStringLiteral(" al ") + m_rango.Hasta().toString(QStringLiteral("dd/MM/yyyy")));
    }

    void cargarTotales(const QDate& desde, const QDate& hasta)
    {
        mostrar(m_totales, SqlChqEmitidosXFechaBco(desde, hasta),
            { { "FechaDeposito", "Fecha", 80 }, { "CodigoRecibidoDe", "Banco", 90 }, { "TotDiaBco", "Total", 110 } },
            QStringLiteral("TotDiaBco"));
        connect(m_totales.vista()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { cargarDetalle(); }, Qt::UniqueConnection);
        // Called directly too, because on the first load the row is selected before the connection
        // exists, and an empty result selects no row although the detail still has to be replaced.
        cargarDetalle();
    }

    // The date and bank code of the current totals row are the key of the detail. With no totals
    // row, an invalid date and an empty code go into the query. The button follows the number of
    // cheques found.
    void cargarDetalle()
    {
        const QSqlRecord r = m_totales.actual();
        mostrar(m_detalle,
            SqlChequesCalendarioEmitidos(r.value(QStringLiteral("FechaDeposito")).toDate(),
                r.value(QStringLiteral("CodigoRecibidoDe")).toString()),
            { { "NroInterno", "Nro.Interno", 70 }, { "FechaDeposito", "Depósito", 75 }, { "NroCheque", "Número", 80 },
                { "FechaRecibido", "Emitido", 75 }, { "Importe", "Importe", 100 }, { "CodigoEntregadoA", "Entregado A", 90 } },
            QStringLiteral("Importe"));
        m_btnVer->setEnabled(m_detalle.modelo->rowCount() > 0);
    }

    // The same SQL function serves both grids: an empty bank with true gives the totals by bank,
    // and a bank code with false gives its cheques. It runs once, on construction, and does not
    // depend on the days chosen on the calendar.
    void cargarPendientes()
    {
        mostrar(m_pendientes, SqlChqNoConciliados(QString(), true),
            { { "CodigoRecibidoDe", "Banco", 90 }, { "TotalBco", "Total", 110 } }, QStringLiteral("TotalBco"));
        connect(m_pendientes.vista()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { cargarPendientesDet(); }, Qt::UniqueConnection);
        cargarPendientesDet();
    }

    void cargarPendientesDet()
    {
        mostrar(m_pendientesDet,
            SqlChqNoConciliados(m_pendientes.actual().value(QStringLiteral("CodigoRecibidoDe")).toString(), false),
            { { "NroInterno", "Nro.Interno", 70 }, { "FechaDeposito", "Depósito", 75 }, { "NroCheque", "Número", 80 },
                { "FechaRecibido", "Emitido", 75 }, { "Importe", "Importe", 100 }, { "EntregadoA", "Entregado A", 150 } },
            QStringLiteral("Importe"));
    }

    // The pending grids are already loaded when the panel is first shown, so only its visibility
    // and the button's caption change.
    void alternarPendientes()
    {
        const bool ver = !m_panelPendientes->isVisible();
        m_panelPendientes->setVisible(ver);
        m_btnPendientes->setText(ver ? QStringLiteral("Ocultar &Pendientes") : QStringLiteral("Ver &Pendientes"));
    }

    void verCheque(const TGrillaCalendario& g)
    {
        TRCheque c;
        // An id of 0 is what an empty record yields, so a double click or the button without a
        // current row opens nothing.
        const int id = g.actual().value(QStringLiteral("Id_Cheque")).toInt();
        if (id != 0 && LeerCheque(c, id))
            AbrirChequesABM(true, c);
    }

    // Server time taken once on opening; it sets the calendar's first day and the date in the
    // title of the pending cheques.
    QDateTime m_hoy;
    TRangoCalendario m_rango;
    QCalendarWidget* m_calendario;
    QLabel* m_lblRango;
    QLineEdit* m_rapidas[6] {};
    QPushButton* m_ir[6] {};
    TGrillaCalendario m_totales;
    TGrillaCalendario m_detalle;
    TGrillaCalendario m_pendientes;
    TGrillaCalendario m_pendientesDet;
    QPushButton* m_btnVer;
    QPushButton* m_btnPendientes;
    QWidget* m_panelPendientes;
};

} // namespace

// Runs the dialog modally. F2 is what gives mrOk; Salir and Esc give mrCancel.
int AbrirChequesCalendarioEmitidos()
{
    TFrmChequesCalendarioEmitidos form;
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
