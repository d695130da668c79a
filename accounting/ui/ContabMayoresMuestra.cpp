/*
 * Shows the ledgers of a period in two linked grids and lays out the same ledgers as a printed
 * report. Consulting runs the totals query; each change of current account then reloads the lines
 * below, and a double click on a line opens its entry. The dialog and the report share no rows:
 * ReporteMayores runs its own query and works out the account totals itself. The entry function
 * checks for an active fiscal year before it builds the dialog, whose constructor already uses
 * that year.
 */
#include "ContabMayoresMuestra.h"

#include "ConsultaSQL.h"
#include "ContabAsientos.h"
#include "ContabMayores.h"
#include "ContabPeriodoConsulta.h"
#include "ContabPlanDeCuentasABM.h"
#include "DlgComun.h"
#include "DtModContab.h"
#include "qmkDBGrid.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkReporte.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPropietario = QStringLiteral("FrmContabMayoresMuestra");

// Null and non-numeric values convert to 0 as well, so they also print as blanks.
QString blancoSiCero(const QVariant& v)
{
    return v.toDouble() == 0 ? QString() : TextoImporteReporte(v.toDouble());
}

class TFrmContabMayoresMuestra : public QDialog {
public:
    // No query runs on opening: the grids stay empty and printing stays disabled until the first
    // consultation. The period starts with the dates of the active fiscal year.
    TFrmContabMayoresMuestra()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmContabMayoresMuestra"));
        setWindowTitle(QStringLiteral("Consulta General de Mayores - Ejercicio ")
            + GetPeriodoEjercicio(GetIdEjercicioActivo()));
        resize(900, 620);
        m_qCuentas = new TModeloCuentasContab(this);
        m_qLineas = new QSqlQueryModel(this);
        auto* raiz = new QVBoxLayout(this);

        auto* filtros = new QHBoxLayout;
        m_periodo = new TPeriodoConsultaContab(this);
        filtros->addWidget(m_periodo);
        filtros->addSpacing(12);
        filtros->addWidget(new QLabel(QStringLiteral("Cuenta :"), this));
        m_cuenta = new QLineEdit(this);
        m_cuenta->setObjectName(QStringLiteral("EdtCuenta"));
        m_cuenta->setReadOnly(true);
        m_cuenta->setMinimumWidth(220);
        filtros->addWidget(m_cuenta, 1);
        auto* elegir = new QToolButton(this);
        elegir->setObjectName(QStringLiteral("BtnElegirCuenta"));
        elegir->setText(QStringLiteral("..."));
        auto* quitar = new QToolButton(this);
        quitar->setObjectName(QStringLiteral("BtnQuitarCuenta"));
        quitar->setText(QStringLiteral("X"));
        filtros->addWidget(elegir);
        filtros->addWidget(quitar);
        auto* consultar = new QPushButton(QStringLiteral("Consultar Mayor"), this);
        consultar->setObjectName(QStringLiteral("BtnConsultar"));
        consultar->setAutoDefault(false);
        filtros->addWidget(consultar);
        raiz->addLayout(filtros);

        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdMayores"));
        raiz->addWidget(m_grilla, 1);

        m_detalle = new QGroupBox(QStringLiteral("Detalle del Mayor"), this);
        auto* vd = new QVBoxLayout(m_detalle);
        m_grillaLineas = new QTableView(m_detalle);
        m_grillaLineas->setObjectName(QStringLiteral("GrdLineasMayor"));
        vd->addWidget(m_grillaLineas);
        raiz->addWidget(m_detalle, 1);

        auto* botones = new QHBoxLayout;
        botones->addStretch(1);
        m_imprimir = new QPushButton(QStringLiteral("&Imprimir [F7]"), this);
        m_imprimir->setObjectName(QStringLiteral("BtnImprimir"));
        m_imprimir->setAutoDefault(false);
        m_imprimir->setEnabled(false);
        auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
        salir->setObjectName(QStringLiteral("BtnSalir"));
        salir->setAutoDefault(false);
        botones->addWidget(m_imprimir);
        botones->addWidget(salir);
        raiz->addLayout(botones);
        m_estado = new QStatusBar(this);
        m_estado->setSizeGripEnabled(false);
        raiz->addWidget(m_estado);

        connect(consultar, &QPushButton::clicked, this, &TFrmContabMayoresMuestra::consultarMayores);
        connect(elegir, &QToolButton::clicked, this, &TFrmContabMayoresMuestra::elegirCuenta);
        connect(quitar, &QToolButton::clicked, this, [this] {
            LimpiaCuentaContable(CtaContab);
            m_cuenta->clear();
        });
        connect(m_imprimir, &QPushButton::clicked, this, &TFrmContabMayoresMuestra::imprimir);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_grillaLineas, &QTableView::doubleClicked, this, &TFrmContabMayoresMuestra::verAsiento);
        LimpiaCuentaContable(CtaContab);
        m_periodo->fechasDelEjercicio();
    }

    // Releases both grids while they still exist: Qt deletes the child widgets later, in the base
    // class destructor.
    ~TFrmContabMayoresMuestra() override
    {
        LiberarGrilla(m_grilla);
        LiberarGrilla(m_grillaLineas);
    }

    TRCuentaContable CtaContab;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            accept();
            return;
        }
        if (e->key() == Qt::Key_F7) {
            if (m_imprimir->isEnabled())
                imprimir();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Runs the totals query with the current account and period and puts the cursor on the first
    // account. A failed query returns before the model is touched, so the previous result stays on
    // screen.
    void consultarMayores()
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQMayores"));
        if (!q.ejecutar(SqlConsultarMayores(CtaContab.IdCuentaContab, m_periodo->FDesde, m_periodo->FHasta)))
            return;
        m_qCuentas->setQuery(q.tomar());
        // Done once, after the first successful query. A view gets its selection model along with
        // its model, so the connection has to wait until RegistrarGrilla has been called; later
        // queries refill the same model and the connection still holds.
        if (!m_companion) {
            m_companion = RegistrarGrilla(m_grilla, false, m_qCuentas);
            if (m_companion)
                connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this] { alMoverse(); });
        }
        // Id_CuentaContab gets no title, which hides it; the record still carries it, and
        // alMoverse needs it to load the lines.
        MostrarColumnasContab(m_grilla, m_qCuentas,
            { { QStringLiteral("CodCuenta"), QStringLiteral("Cuenta") },
                { QStringLiteral("DescCuenta"), QStringLiteral("Descripción Cuenta") },
                { QStringLiteral("TtlDebe"), QStringLiteral("Ttl.Debe") },
                { QStringLiteral("TtlHaber"), QStringLiteral("Ttl.Haber") },
                { QStringLiteral("TtlSaldo"), QStringLiteral("Ttl.Saldo") } });
        m_grilla->horizontalHeader()->setSectionResizeMode(
            m_qCuentas->record().indexOf(QStringLiteral("DescCuenta")), QHeaderView::Stretch);
        if (m_qCuentas->rowCount() > 0)
            m_grilla->setCurrentIndex(
                m_grilla->model()->index(0, m_qCuentas->record().indexOf(QStringLiteral("CodCuenta"))));
        // Called directly because an empty result gives no row change to signal, and the title,
        // the lines and the print button must still be reset.
        alMoverse();
    }

    // The view's index belongs to the proxy, so it is mapped to the query model first: under
    // another sort order the top row on screen may be row 5 of the query. Returns an empty record
    // before the first query or when no row is current.
    QSqlRecord cuentaActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid() || !m_companion)
            return {};
        return m_qCuentas->record(m_companion->proxy()->mapToSource(i).row());
    }

    void alMoverse()
    {
        m_imprimir->setEnabled(m_qCuentas->rowCount() > 0);
        m_estado->showMessage(
            QStringLiteral("Mayores consultados : ") + QString::number(m_qCuentas->rowCount()));
        const QSqlRecord r = cuentaActual();
        if (r.isEmpty()) {
            m_detalle->setTitle(QStringLiteral("Detalle del Mayor"));
            m_qLineas->clear();
            return;
        }
        // The code is formatted here because record() reads the edit role, while the model formats
        // only the display role.
        m_detalle->setTitle(QStringLiteral("Mayor detallado de la cuenta : ")
            + FormatearCodigoCuenta(r.value(QStringLiteral("CodCuenta")).toString()) + QStringLiteral(" - ")
            + r.value(QStringLiteral("DescCuenta")).toString());
        consultarLineas(r.value(QStringLiteral("Id_CuentaContab")).toInt());
    }

    // Uses the period as it stands now, so the dates matter on each row change, not just on
    // consulting. The lines grid is registered on the first success, and Id_Asiento stays hidden
    // in it for verAsiento to read.
    void consultarLineas(int idCuenta)
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQMayorDet"));
        if (!q.ejecutar(SqlLineasMayor(idCuenta, m_periodo->FDesde, m_periodo->FHasta)))
            return;
        m_qLineas->setQuery(q.tomar());
        if (!m_companionLineas)
            m_companionLineas = RegistrarGrilla(m_grillaLineas, false, m_qLineas);
        MostrarColumnasContab(m_grillaLineas, m_qLineas,
            { { QStringLiteral("NroAsiento"), QStringLiteral("Nro.") },
                { QStringLiteral("CptAsiento"), QStringLiteral("Concepto") },
                { QStringLiteral("ValorDebe"), QStringLiteral("Debe") },
                { QStringLiteral("ValorHaber"), QStringLiteral("Haber") },
                { QStringLiteral("Saldo"), QStringLiteral("Saldo") },
                { QStringLiteral("Fecha"), QStringLiteral("Fecha") } });
        m_grillaLineas->horizontalHeader()->setSectionResizeMode(
            m_qLineas->record().indexOf(QStringLiteral("CptAsiento")), QHeaderView::Stretch);
    }

    // Reads the account into a local record first, so cancelling, a failed read or an account that
    // is not Imputable leaves CtaContab and its text as they were. The new filter takes effect at
    // the next consultation or print.
    void elegirCuenta()
    {
        int id = CtaContab.IdCuentaContab;
        if (ElegirCuentaContable(QStringLiteral("Seleccione una Cuenta"), id, true) != mrOk || id == 0)
            return;
        TRCuentaContable c;
        if (!LeerCuentaContable(0, QString::number(id), c))
            return;
        if (!c.Imputable) {
            MsjError(QStringLiteral("La cuenta ") + FormatearCodigoCuenta(c.Codigo) + QStringLiteral(" - ")
                + c.Descripcion + QStringLiteral(", no es imputable."));
            return;
        }
        CtaContab = c;
        m_cuenta->setText(FormatearCodigoCuenta(c.Codigo) + QStringLiteral(" - ") + c.Descripcion);
    }

    void verAsiento(const QModelIndex& i)
    {
        if (!i.isValid() || !m_companionLineas)
            return;
        // Maps the double-clicked row through the proxy, as cuentaActual does; a null Id_Asiento
        // becomes 0 and is ignored.
        const int id = m_qLineas->record(m_companionLineas->proxy()->mapToSource(i).row())
                           .value(QStringLiteral("Id_Asiento"))
                           .toInt();
        if (id == 0)
            return;
        VerAsientoContable(id);
        const QSqlRecord r = cuentaActual();
        if (!r.isEmpty())
            consultarLineas(r.value(QStringLiteral("Id_CuentaContab")).toInt());
    }

    // Prints from a fresh query with the account and period as they stand now, not from the rows
    // on screen.
    void imprimir()
    {
        // The grids are detached while the report reads the lines.
        m_grilla->setUpdatesEnabled(false);
        m_grillaLineas->setUpdatesEnabled(false);
        const TReporteCompuesto r = ReporteMayores(
            CtaContab.IdCuentaContab, m_periodo->FDesde, m_periodo->FHasta, m_periodo->textoPeriodo());
        m_grilla->setUpdatesEnabled(true);
        m_grillaLineas->setUpdatesEnabled(true);
        PrevisualizarReporte(r, this);
    }

    TModeloCuentasContab* m_qCuentas;
    QSqlQueryModel* m_qLineas;
    // Both companions stay null until their grid's first successful query; the methods that map
    // rows test them first.
    TqmkDBGrids* m_companion = nullptr;
    TqmkDBGrids* m_companionLineas = nullptr;
    TPeriodoConsultaContab* m_periodo;
    QLineEdit* m_cuenta;
    QTableView* m_grilla;
    QGroupBox* m_detalle;
    QTableView* m_grillaLineas;
    QPushButton* m_imprimir;
    QStatusBar* m_estado;
};

} // namespace

// Lays out the bands first, then reads all the lines and sums them per account, and at the end
// feeds them to the composer with the totals attached. A failed or empty query still yields a
// report, with no lines in it.
TReporteCompuesto ReporteMayores(int idCuenta, const QDate& desde, const QDate& hasta, const QString& periodo)
{
    TReporte r;
    // Each x matches the fields placed below, and amounts are 75 wide: Debe runs from 420 to 495,
    // Haber from 500 to 575, Saldo from 580 to 655. Moving a column means changing its heading and
    // its fields in the other bands together.
    EncabezadoReporteContab(r, QStringLiteral("Reporte General de Mayores - ") + periodo,
        { { QStringLiteral("Fecha"), 0, false }, { QStringLiteral("Nro.Asiento"), 55, false },
            { QStringLiteral("Concepto"), 120, false }, { QStringLiteral("Debe"), 420, true },
            { QStringLiteral("Haber"), 500, true }, { QStringLiteral("Saldo"), 580, true } });

    const auto codigo = [](const TFilaReporte& f) {
        return FormatearCodigoCuenta(f.Valor(QStringLiteral("CodCuenta")).toString());
    };
    const auto importe = [](const QRectF& rect, const QString& columna) {
        TElementoBanda e = Campo(rect, columna, TFormatoCampo::Texto, Qt::AlignRight | Qt::AlignVCenter);
        e.formatear = blancoSiCero;
        return e;
    };
    // Groups on the account id, so the query has to deliver the lines of one account together;
    // split runs would each print a footer.
    TGrupoReporte g;
    g.columna = QStringLiteral("Id_CuentaContab");
    g.encabezado.alto = 14;
    g.encabezado.Agregar(CampoCalculado(QRectF(0, 0, 110, 12), codigo, TFormatoCampo::Texto).Negrita());
    g.encabezado.Agregar(
        Campo(QRectF(120, 0, 0, 12), QStringLiteral("DescCuenta"), TFormatoCampo::Texto).Negrita());
    g.pie.alto = 18;
    g.pie.Agregar(Etiqueta(QRectF(0, 2, 90, 12), QStringLiteral("Total de la Cuenta :")).Negrita());
    g.pie.Agregar(CampoCalculado(QRectF(90, 2, 90, 12), codigo, TFormatoCampo::Texto));
    g.pie.Agregar(Campo(QRectF(180, 2, 235, 12), QStringLiteral("DescCuenta"), TFormatoCampo::Texto));
    g.pie.Agregar(
        importe(QRectF(420, 2, 75, 12), QStringLiteral("TtlDebe")).Nombre(QStringLiteral("TtlDebeCuenta")));
    g.pie.Agregar(
        importe(QRectF(500, 2, 75, 12), QStringLiteral("TtlHaber")).Nombre(QStringLiteral("TtlHaberCuenta")));
    g.pie.Agregar(
        importe(QRectF(580, 2, 75, 12), QStringLiteral("TtlSaldo")).Nombre(QStringLiteral("TtlSaldoCuenta")));
    r.grupos << g;

    r.detalle.alto = 12;
    r.detalle.Agregar(Campo(QRectF(0, 0, 55, 12), QStringLiteral("Fecha"), TFormatoCampo::Fecha));
    r.detalle.Agregar(Campo(QRectF(55, 0, 60, 12), QStringLiteral("NroAsiento"), TFormatoCampo::Entero));
    r.detalle.Agregar(Campo(QRectF(120, 0, 295, 12), QStringLiteral("CptAsiento"), TFormatoCampo::Texto));
    r.detalle.Agregar(
        importe(QRectF(420, 0, 75, 12), QStringLiteral("ValorDebe")).Nombre(QStringLiteral("Debe")));
    r.detalle.Agregar(
        importe(QRectF(500, 0, 75, 12), QStringLiteral("ValorHaber")).Nombre(QStringLiteral("Haber")));

    r.resumen.alto = 18;
    r.resumen.Agregar(Linea(420, 1, 235));
    r.resumen.Agregar(Etiqueta(QRectF(300, 3, 115, 12), QStringLiteral("Saldo General :")).Negrita());
    // Adds up the line amounts. Summing TtlDebe instead would count an account's total once per
    // line: three lines with a total of 150 would add 450.
    r.resumen.Agregar(
        Total(QRectF(420, 3, 75, 12), TTotal::Suma, QStringLiteral("ValorDebe"), TAmbitoTotal::Reporte)
            .Nombre(QStringLiteral("TtlDebe")));
    r.resumen.Agregar(
        Total(QRectF(500, 3, 75, 12), TTotal::Suma, QStringLiteral("ValorHaber"), TAmbitoTotal::Reporte)
            .Nombre(QStringLiteral("TtlHaber")));

    // Each account's totals travel with its lines, for the footer that closes it.
    QList<QVariantList> filas;
    QHash<qint64, std::pair<double, double>> totales;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQReporte"));
    if (q.ejecutar(SqlReporteMayores(idCuenta, desde, hasta)))
        while (q.siguiente()) {
            QVariantList f;
            // Columns are taken by position, so the first eight names given to FuenteDeFilas must
            // follow the order of the query; 6 and 7 are the debit and credit summed below.
            for (int c = 0; c < 8; ++c)
                f << q.valor(c);
            auto& t = totales[f.at(0).toLongLong()];
            t.first += f.at(6).toDouble();
            t.second += f.at(7).toDouble();
            filas << f;
        }
    int i = 0;
    auto fuente = FuenteDeFilas(
        { QStringLiteral("Id_CuentaContab"), QStringLiteral("CodCuenta"), QStringLiteral("DescCuenta"),
            QStringLiteral("Fecha"), QStringLiteral("NroAsiento"), QStringLiteral("CptAsiento"),
            QStringLiteral("ValorDebe"), QStringLiteral("ValorHaber"), QStringLiteral("TtlDebe"),
            QStringLiteral("TtlHaber"), QStringLiteral("TtlSaldo") },
        [&](QVariantList& v) {
            // The callback holds references to i, filas and totales, so the source must be used up
            // before this function returns.
            if (i >= filas.size())
                return false;
            v = filas.at(i++);
            const auto t = totales.value(v.at(0).toLongLong());
            // Adds the last three columns to every line. With debits of 100 and 50 and a credit of
            // 30, each line of that account gets 150, 30 and 120.
            v << t.first << t.second << t.first - t.second;
            return true;
        });
    return ComponerReporte(r, *fuente);
}

int AbrirContabMayoresMuestra()
{
    // The settings are loaded before the active year is tested; if either check fails, no window
    // is built.
    if (!CargarContabDatos() || IdEjercicioActivo == 0)
        return mrCancel;
    return EjecutarYLiberar(new TFrmContabMayoresMuestra, [](int) {});
}
