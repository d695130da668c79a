/*
 * Builds and runs the dialog that lists one article's movement lines between two dates. The entry
 * functions at the end ask for the dates, fill a TConsultaMovArticulo and run the form; a nonzero
 * IdEmpresa in that query switches columns, footer and price format to the one-company view. The
 * form's constructor builds grid, footer and chart first and then calls cargar, which reads lines
 * and totals and refreshes everything. Grid, chart and document button all work from the list held
 * by the model.
 */
#include "ArticulosMuestraMovDeArticulo.h"

#include "DtMod.h"
#include "DtModArticulos.h"
#include "Empresas.h"
#include "FechaDesdeHasta.h"
#include "MovimientosArticulo.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <limits>

namespace {

// The order is a contract: headerData picks its titles by these values, and data takes everything
// up to ColDescripcion as text. kColumnas must stay last, because it is the column count.
enum Columna {
    ColFecha,
    ColComprobante,
    ColNumero,
    ColEmpresa,
    ColDescripcion,
    ColCantidad,
    ColIngreso,
    ColEgreso,
    ColSaldo,
    ColCosto,
    ColPrecio,
    ColPrecioSD,
    ColDescuento,
    ColDivisa,
    ColCotizacion,
    kColumnas
};

// The lines as the grid and the spreadsheet see them: raw values for editing and export, the
// branch's formats for display.
class TModeloMovimientos : public QAbstractTableModel {
public:
    // Formats and the discount setting are read once, here, so a changed setting shows only in a
    // dialog opened afterwards.
    TModeloMovimientos(bool porEmpresa, QObject* padre)
        : QAbstractTableModel(padre)
        , m_porEmpresa(porEmpresa)
    {
        m_formatoCantidad = GetFormatoUnidades();
        // An empty format makes data fall back to TextoImporte for the three price columns; the
        // one-company view asks for that on purpose by leaving it empty.
        m_formatoPrecio = porEmpresa ? QString() : GetFormatoPrecio();
        // Decides whether Descuento is the text of PorcDescuentoStr or the number in Descuento.
        // Alignment, display and raw value all consult this flag and have to agree.
        m_descuentoTexto = LeerIniSI(SeccionIni(), QStringLiteral("DescuentoCompuestoEnDetalle"));
    }

    void cargar(QList<TRMovArticulo> filas)
    {
        // The list may be replaced only between begin and end, so that views drop their indexes
        // into the old rows. The current row is lost with them, and the caller has to select one
        // again.
        beginResetModel();
        m_filas = std::move(filas);
        endResetModel();
    }
    // Returned by reference because filaActual hands out the address of an element; a copy would
    // leave that pointer dangling.
    const QList<TRMovArticulo>& filas() const { return m_filas; }

    // A valid parent means a cell, and cells of a table have no children, hence 0.
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(m_filas.size()); }
    int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : kColumnas; }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override
    {
        if (o != Qt::Horizontal || rol != Qt::DisplayRole)
            return {};
        static const char* const titulos[kColumnas] = { "Fecha", "Comprobante", "Número", "Cód.Emp.",
            "Descripción", "Cantidad", "Ingreso", "Egreso", "Saldo", "P.U.Costo", "P.U.Venta", "Precio S/D",
            "Descuento", "Divisa", "Cotización" };
        return QString::fromUtf8(titulos[seccion]);
    }

    // EditRole gets the raw value from valor and DisplayRole the same value turned into text, so
    // what is shown and what is read raw cannot come from different fields.
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid())
            return {};
        const TRMovArticulo& f = m_filas.at(i.row());
        if (rol == Qt::TextAlignmentRole) {
            if (i.column() == ColFecha)
                return int(Qt::AlignCenter);
            // Descuento goes left with the text columns only while it is shown as text; as a
            // number it lines up right with the amounts.
            const bool texto = i.column() <= ColDescripcion || i.column() == ColDivisa
                || (i.column() == ColDescuento && m_descuentoTexto);
            return int((texto ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        }
        if (rol == Qt::EditRole)
            return valor(f, i.column());
        if (rol != Qt::DisplayRole)
            return {};
        const QVariant v = valor(f, i.column());
        // An amount the line does not have arrives as an invalid QVariant and gives an empty cell,
        // while a real 0 goes on to be formatted. A line with Ingreso 5 and no Egreso shows a
        // blank Egreso, not a zero.
        if (v.isNull())
            return QString();
        switch (i.column()) {
        case ColFecha:
            return f.Fecha.toString(QStringLiteral("dd/MM/yy"));
        case ColCantidad:
        case ColIngreso:
        case ColEgreso:
        case ColSaldo:
            return FormatFloat(m_formatoCantidad, v.toDouble());
        case ColCosto:
        case ColPrecio:
        case ColPrecioSD:
            return m_formatoPrecio.isEmpty() ? TextoImporte(v.toDouble()) : FormatFloat(m_formatoPrecio, v.toDouble());
        case ColDescuento:
            return m_descuentoTexto ? v.toString() : TextoImporte(v.toDouble());
        case ColCotizacion:
            return TextoImporte(v.toDouble());
        default:
            return v;
        }
    }

private:
    // The one mapping from column to field. A column added to the enum without a case here falls
    // through to the last return and stays blank.
    QVariant valor(const TRMovArticulo& f, int columna) const
    {
        auto opt = [](const std::optional<double>& d) { return d ? QVariant(*d) : QVariant(); };
        switch (columna) {
        case ColFecha:
            return f.Fecha;
        case ColComprobante:
            return f.TipoComprobanteSTR;
        case ColNumero:
            return f.NroComprobanteLegal;
        case ColEmpresa:
            return f.CodEmpresa;
        case ColDescripcion:
            return f.DescripcionArticulo;
        case ColCantidad:
            return f.Cantidad;
        case ColIngreso:
            return opt(f.Ingreso);
        case ColEgreso:
            return opt(f.Egreso);
        case ColSaldo:
            return f.Saldo;
        case ColCosto:
            return opt(f.PCosto);
        case ColPrecio:
            return opt(f.Precio);
        case ColPrecioSD:
            return opt(f.PrecioSD);
        case ColDescuento:
            return m_descuentoTexto ? QVariant(f.PorcDescuentoStr) : QVariant(f.Descuento);
        case ColDivisa:
            return f.Divisa;
        case ColCotizacion:
            return f.CotizacionDivisa;
        }
        return {};
    }

    bool m_porEmpresa;
    bool m_descuentoTexto = false;
    QString m_formatoCantidad;
    QString m_formatoPrecio;
    QList<TRMovArticulo> m_filas;
};

// One query for the life of the dialog: whether it names a company is settled in the constructor,
// and the layout follows from that. The grid and the chart are two pages of a stack above a shared
// footer.
class TFrmArticulosMuestraMovDeArticulo : public QDialog {
public:
    TFrmArticulosMuestraMovDeArticulo(const TConsultaMovArticulo& consulta, const QString& caption)
        : m_consulta(consulta)
        , m_modelo(new TModeloMovimientos(consulta.IdEmpresa != 0, this))
        , m_grilla(new QTableView(this))
        , m_pila(new QStackedWidget(this))
        , m_verComprobante(new QPushButton(QStringLiteral("&Ver Comprobante"), this))
        , m_grafico(new QPushButton(QStringLiteral("Mostrar Gráfico"), this))
    {
        setObjectName(QStringLiteral("FrmArticulosMuestraMovDeArticulo"));
        setWindowTitle(caption);
        const bool porEmpresa = consulta.IdEmpresa != 0;

        m_grilla->setObjectName(QStringLiteral("GrdMovimientos"));
        // setModel creates the selection model, so it has to come before the connect that follows.
        m_grilla->setModel(m_modelo);
        // "&Ver Comprobante" follows the row the user stands on.
        connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { actualizarVer(); });
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->setDefaultSectionSize(m_grilla->fontMetrics().height() + 6);
        m_grilla->verticalHeader()->hide();
        // Each view shows the columns it speaks of.
        for (int c : { ColDescripcion, ColCantidad })
            m_grilla->setColumnHidden(c, !porEmpresa);
        // Opposite condition to the loop above: exactly one of the two groups shows, and the
        // columns in neither group appear in both views.
        for (int c : { ColIngreso, ColEgreso, ColSaldo, ColEmpresa })
            m_grilla->setColumnHidden(c, porEmpresa);

        // The order of adding counts: alternarGrafico relies on page 0 being the grid and page 1
        // the chart.
        m_pila->addWidget(m_grilla);
        m_pila->addWidget(crearGrafico());

        auto* pie = new QGridLayout;
        auto etiqueta = [this](const QString& nombre) {
            auto* l = new QLabel(this);
            l->setObjectName(nombre);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::StyledPanel);
            l->setMinimumWidth(90);
            return l;
        };
        m_ingresos = etiqueta(QStringLiteral("LblTotalIngresos"));
        m_egresos = etiqueta(QStringLiteral("LblTotalEgresos"));
        m_diferencia = etiqueta(QStringLiteral("LblDiferencia"));
        m_costo = etiqueta(QStringLiteral("LblTotalCosto"));
        m_precio = etiqueta(QStringLiteral("LblTotalPrecio"));
        m_promCosto = etiqueta(QStringLiteral("LblPromedioCosto"));
        m_promPrecio = etiqueta(QStringLiteral("LblPromedioPrecio"));
        auto* titTotales = new QLabel(QStringLiteral("Totales"), this);
        auto* titPromedio = new QLabel(QStringLiteral("Promedio  $ :"), this);
        // cargar fills the same labels in both views, so those without a place here still have to
        // exist. They are children of the dialog outside its layout and would be drawn over its
        // top left corner if they were not hidden.
        if (porEmpresa) {
            // Only the amounts and their averages speak of one company's lines.
            for (QLabel* l : { m_ingresos, m_egresos, m_diferencia })
                l->hide();
            pie->addWidget(titTotales, 0, 0);
            pie->addWidget(m_costo, 0, 1);
            pie->addWidget(m_precio, 0, 2);
            pie->addWidget(titPromedio, 1, 0);
            pie->addWidget(m_promCosto, 1, 1);
            pie->addWidget(m_promPrecio, 1, 2);
            pie->setColumnStretch(3, 1);
        } else {
            pie->addWidget(titTotales, 0, 0);
            pie->addWidget(m_ingresos, 0, 1);
            pie->addWidget(m_egresos, 0, 2);
            pie->addWidget(m_diferencia, 0, 3);
            pie->addWidget(m_costo, 0, 4);
            pie->addWidget(m_precio, 0, 5);
            pie->addWidget(titPromedio, 1, 0);
            pie->addWidget(m_promCosto, 1, 4);
            pie->addWidget(m_promPrecio, 1, 5);
            pie->setColumnStretch(0, 1);
        }

        auto* exportar = new QPushButton(QStringLiteral("Exportar a Excel"), this);
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        m_verComprobante->setObjectName(QStringLiteral("BtnVerComprobante"));
        m_grafico->setObjectName(QStringLiteral("BtnGrafico"));
        exportar->setObjectName(QStringLiteral("BtnExportar"));
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them while the user is in the grid.
        for (QPushButton* b : { m_verComprobante, m_grafico, exportar, aceptar, cancelar })
            b->setAutoDefault(false);
        auto* botones = new QHBoxLayout;
        botones->addWidget(m_verComprobante);
        botones->addWidget(exportar);
        botones->addWidget(m_grafico);
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);

        auto* principal = new QVBoxLayout(this);
        principal->addWidget(m_pila, 1);
        principal->addLayout(pie);
        principal->addLayout(botones);

        connect(m_verComprobante, &QPushButton::clicked, this, [this] { verComprobante(); });
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { verComprobante(); });
        connect(exportar, &QPushButton::clicked, this, [this] {
            ExportarVistaAExcel(m_grilla, false, windowTitle());
        });
        connect(m_grafico, &QPushButton::clicked, this, [this] { alternarGrafico(); });
        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

        // Has to come after everything above: it writes to the labels, the chart series and the
        // axes, and its row selection relies on the connected selection model.
        cargar();
        resize(porEmpresa ? 900 : 980, 560);
    }

    const TTotalesMovArticulo& totales() const { return m_totales; }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Only the bare key accepts; F2 with a modifier and all other keys go to QDialog, which
        // closes on Esc.
        if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
            accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Reads lines and totals in one call, then passes the lines to the model. From there on filas
    // is moved from and must not be used; the chart reads the model instead.
    void cargar()
    {
        QList<TRMovArticulo> filas;
        LeerMovimientosArticulo(m_consulta, filas, m_totales);
        m_modelo->cargar(std::move(filas));
        m_grilla->resizeColumnsToContents();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_ingresos->setText(TextoImporte(m_totales.TotalCantIngresos));
        m_egresos->setText(TextoImporte(m_totales.TotalCantEgresos));
        m_diferencia->setText(TextoImporte(m_totales.Diferencia()));
        m_costo->setText(TextoImporte(m_totales.TotalCosto));
        m_precio->setText(TextoImporte(m_totales.TotalPrecio));
        m_promCosto->setText(TextoImporte(m_totales.PromedioCosto()));
        m_promPrecio->setText(TextoImporte(m_totales.PromedioPrecio()));
        if (m_modelo->rowCount() > 0)
            m_grilla->selectRow(0);
        llenarGrafico();
        // Called explicitly because an empty result selects no row and so sends no row change; the
        // button would otherwise keep its initial enabled state.
        actualizarVer();
    }

    // Null when there is no current row, as in an empty list. The pointer leads into the model's
    // list and is good only until the next cargar.
    const TRMovArticulo* filaActual() const
    {
        const int r = m_grilla->currentIndex().row();
        return r >= 0 && r < m_modelo->rowCount() ? &m_modelo->filas().at(r) : nullptr;
    }

    void actualizarVer()
    {
        const TRMovArticulo* f = filaActual();
        m_verComprobante->setEnabled(
            GanchosMovimientosArticulo::abrirComprobante && f && PuedeVerComprobanteMov(*f));
    }

    // Repeats the conditions of actualizarVer because a double click on the grid comes here too,
    // whether or not the button is enabled.
    void verComprobante()
    {
        const TRMovArticulo* f = filaActual();
        if (!GanchosMovimientosArticulo::abrirComprobante || !f || !PuedeVerComprobanteMov(*f))
            return;
        GanchosMovimientosArticulo::abrirComprobante(f->IdComprobante);
    }

    // Builds the empty chart; llenarGrafico supplies points and ranges later. The chart takes
    // ownership of axes and series and the chart view that of the chart, so the pointers kept in
    // the form must not be deleted.
    QWidget* crearGrafico()
    {
        auto* panel = new QWidget(this);
        m_chart = new QChart;
        m_chart->setTitle(QStringLiteral("Gráfico Movimientos del Artículo Evolución Costo / Precio"));
        m_chart->legend()->setAlignment(Qt::AlignBottom);
        const QStringList nombres { QStringLiteral("P.U.Venta"), QStringLiteral("P.U.Costo"),
            QStringLiteral("Ingresos"), QStringLiteral("Egresos") };
        auto* ejeX = new QDateTimeAxis;
        ejeX->setFormat(QStringLiteral("dd/MM/yy"));
        ejeX->setTitleText(QStringLiteral("Fecha"));
        m_ejePrecios = new QValueAxis;
        m_ejePrecios->setTitleText(QStringLiteral("Precio"));
        m_ejeCantidades = new QValueAxis;
        m_ejeCantidades->setTitleText(QStringLiteral("Cantidad"));
        m_chart->addAxis(ejeX, Qt::AlignBottom);
        m_chart->addAxis(m_ejePrecios, Qt::AlignLeft);
        m_chart->addAxis(m_ejeCantidades, Qt::AlignRight);
        m_ejeX = ejeX;
        auto* casillas = new QHBoxLayout;
        for (int i = 0; i < 4; ++i) {
            auto* s = new QLineSeries;
            s->setName(nombres[i]);
            s->setPointsVisible(true);
            // A series can be attached to an axis only once both belong to the chart, hence the
            // axes before the loop and addSeries before attachAxis.
            m_chart->addSeries(s);
            s->attachAxis(ejeX);
            // Series 0 and 1 are prices and 2 and 3 quantities; llenarGrafico depends on the same
            // order and the same split at 2.
            s->attachAxis(i < 2 ? m_ejePrecios : m_ejeCantidades);
            m_series[i] = s;
            auto* c = new QCheckBox(nombres[i], panel);
            c->setObjectName(QStringLiteral("ChkSerie%1").arg(i + 1));
            c->setChecked(true);
            // Unticking only hides the line. The axes keep their ranges, since those are computed
            // from all the lines in llenarGrafico.
            connect(c, &QCheckBox::toggled, s, &QLineSeries::setVisible);
            casillas->addWidget(c);
        }
        casillas->addStretch(1);
        auto* vista = new QChartView(m_chart, panel);
        vista->setObjectName(QStringLiteral("ChartMovimientos"));
        vista->setRenderHint(QPainter::Antialiasing);
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addLayout(casillas);
        l->addWidget(vista, 1);
        return panel;
    }

    // Sale price, cost, inflows and outflows over the dates; prices on the left axis, quantities
    // on the right.
    void llenarGrafico()
    {
        QList<QPointF> puntos[4];
        // The limits start crossed, minimum above maximum, so that the first value replaces both
        // and a pair still crossed after the loop means nothing was found. lowest() is needed
        // because min() of a double is a tiny positive number.
        double minP = std::numeric_limits<double>::max(), maxP = std::numeric_limits<double>::lowest();
        double maxC = 0;
        qint64 desde = std::numeric_limits<qint64>::max(), hasta = std::numeric_limits<qint64>::lowest();
        for (const TRMovArticulo& f : m_modelo->filas()) {
            // Noon places the point in the middle of its day; lines of the same date share one x.
            const qreal x = QDateTime(f.Fecha, QTime(12, 0)).toMSecsSinceEpoch();
            desde = std::min<qint64>(desde, qint64(x));
            hasta = std::max<qint64>(hasta, qint64(x));
            const std::optional<double> valores[4] = { f.Precio, f.PCosto, f.Ingreso, f.Egreso };
            for (int i = 0; i < 4; ++i) {
                // A missing amount gives no point, so the line joins its neighbours instead of
                // dropping to zero.
                if (!valores[i])
                    continue;
                puntos[i] << QPointF(x, *valores[i]);
                if (i < 2) {
                    minP = std::min(minP, *valores[i]);
                    maxP = std::max(maxP, *valores[i]);
                } else {
                    maxC = std::max(maxC, *valores[i]);
                }
            }
        }
        for (int i = 0; i < 4; ++i)
            m_series[i]->replace(puntos[i]);
        // Still crossed means no lines at all: the axis then spans the dates that were asked for.
        if (desde > hasta) {
            desde = QDateTime(m_consulta.Desde, QTime(0, 0)).toMSecsSinceEpoch();
            hasta = QDateTime(m_consulta.Hasta, QTime(23, 59)).toMSecsSinceEpoch();
        }
        // With all lines on one date the range would have no width, so it is widened by 86400000
        // ms, one day, on each side.
        if (desde == hasta) {
            desde -= 86400000;
            hasta += 86400000;
        }
        m_ejeX->setRange(QDateTime::fromMSecsSinceEpoch(desde), QDateTime::fromMSecsSinceEpoch(hasta));
        if (minP > maxP)
            minP = maxP = 0;
        // Starts at 0 unless a price is negative, and leaves a tenth of headroom: a highest price
        // of 200 gives a top of 220. With no positive price the top is 1, so the axis never
        // collapses.
        m_ejePrecios->setRange(std::min(0.0, minP), maxP > 0 ? maxP * 1.1 : 1);
        m_ejeCantidades->setRange(0, maxC > 0 ? maxC * 1.1 : 1);
    }

    void alternarGrafico()
    {
        const bool mostrar = m_pila->currentIndex() == 0;
        m_pila->setCurrentIndex(mostrar ? 1 : 0);
        m_grafico->setText(mostrar ? QStringLiteral("Ocultar Gráfico") : QStringLiteral("Mostrar Gráfico"));
        // The document button acts on the grid's current row, which cannot be seen while the chart
        // is up.
        m_verComprobante->setVisible(!mostrar);
    }

    TConsultaMovArticulo m_consulta;
    TTotalesMovArticulo m_totales;
    TModeloMovimientos* m_modelo;
    QTableView* m_grilla;
    QStackedWidget* m_pila;
    QPushButton* m_verComprobante;
    QPushButton* m_grafico;
    QLabel* m_ingresos = nullptr;
    QLabel* m_egresos = nullptr;
    QLabel* m_diferencia = nullptr;
    QLabel* m_costo = nullptr;
    QLabel* m_precio = nullptr;
    QLabel* m_promCosto = nullptr;
    QLabel* m_promPrecio = nullptr;
    QChart* m_chart = nullptr;
    QDateTimeAxis* m_ejeX = nullptr;
    QValueAxis* m_ejePrecios = nullptr;
    QValueAxis* m_ejeCantidades = nullptr;
    QLineSeries* m_series[4] = {};
};

QString captionArticulo(const TRArticulo& a)
{
    return QStringLiteral("Movimientos de (") + a.Codigo.trimmed() + QStringLiteral(") ") + a.Descripcion.trimmed();
}

} // namespace

QDialog* CrearArticulosMuestraMovDeArticulo(const TConsultaMovArticulo& consulta, const QString& caption)
{
    return new TFrmArticulosMuestraMovDeArticulo(consulta, caption);
}

void AbrirArticulosMuestraMovDeArticulo(const TRArticulo& Art)
{
    QDate desde, hasta;
    // The dates are declared outside the loop, so the same two variables, with the last range in
    // them, go into each new question. The form is local to one round and is gone before the next.
    while (AbrirFechaDesdeHasta(QStringLiteral("Movimientos de un Artículo entre Fechas"), desde, hasta) == mrOk) {
        TConsultaMovArticulo c;
        c.IdArticulo = Art.IdArticulo;
        c.Desde = desde;
        c.Hasta = hasta;
        TFrmArticulosMuestraMovDeArticulo form(c, captionArticulo(Art));
        form.exec();
    }
}

void AbrirArticulosMuestraMovDeArticuloEmpresa(quint8 TipoComprobante, int IdArticulo, int IdEmpresa)
{
    QDate desde, hasta;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), desde, hasta) != mrOk)
        return;
    // The company and article records serve only the window title, for example "Movimientos de
    // (A1) Tornillo a 25 Casa Sur"; the query itself goes by the ids.
    TREmpresa e;
    LeerEmpresa(LeerEmpXId, IdEmpresa, e);
    TRArticulo a;
    LeerArticulo(LeerArtXId, IdArticulo, a);
    TConsultaMovArticulo c;
    c.IdArticulo = IdArticulo;
    // A nonzero id here is what turns the form to the one-company view; with 0 it would lay itself
    // out as for all companies.
    c.IdEmpresa = IdEmpresa;
    c.TipoComprobante = TipoComprobante;
    c.Desde = desde;
    c.Hasta = hasta;
    c.PrecioEnDivisaEQ = LeerIniSI(SeccionIni(), QStringLiteral("EsHalvstrand"));
    TFrmArticulosMuestraMovDeArticulo form(c,
        captionArticulo(a) + QStringLiteral(" a ") + e.Codigo.trimmed() + u' ' + e.Nombre.trimmed());
    form.exec();
}
