#include "ArticulosMuestraMovXEmpresa.h"

#include "DtMod.h"
#include "Empresas.h"
#include "EmpresasMuestra.h"
#include "FechaDesdeHasta.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

namespace {

enum Columna { ColFecha, ColCodigo, ColDescripcion, ColCantidad, ColCosto, ColPrecio, ColDivisa, ColTipo, ColNumero, kColumnas };

class TModeloMovEmpresa : public QAbstractTableModel {
public:
    explicit TModeloMovEmpresa(QObject* padre)
        : QAbstractTableModel(padre)
        , m_formatoCantidad(GetFormatoUnidades())
        , m_formatoImporte(GetFormatoImporte())
    {
    }

    void cargar(QList<TRMovEmpresa> filas)
    {
        beginResetModel();
        m_filas = std::move(filas);
        endResetModel();
    }
    const QList<TRMovEmpresa>& filas() const { return m_filas; }

    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(m_filas.size()); }
    int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : kColumnas; }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override
    {
        if (o != Qt::Horizontal || rol != Qt::DisplayRole)
            return {};
        static const char* const titulos[kColumnas] = { "Fecha", "Código", "Descripción", "Cantidad", "P.U. Costo",
            "Precio Un.", "Divisa", "Tipo", "Nro. Comprobante" };
        return QString::fromUtf8(titulos[seccion]);
    }

    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid())
            return {};
        const TRMovEmpresa& f = m_filas.at(i.row());
        const int c = i.column();
        if (rol == Qt::TextAlignmentRole) {
            const bool numero = c == ColCantidad || c == ColCosto || c == ColPrecio;
            return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        if (rol != Qt::DisplayRole)
            return {};
        switch (c) {
        case ColFecha:
            return f.Fecha.toString(QStringLiteral("dd/MM/yyyy"));
        case ColCodigo:
            return f.CodigoArticulo;
        case ColDescripcion:
            return f.DescripcionArticulo;
        case ColCantidad:
            return FormatFloat(m_formatoCantidad, f.Cantidad);
        case ColCosto:
            return FormatFloat(m_formatoImporte, f.PrecioCosto);
        case ColPrecio:
            return FormatFloat(m_formatoImporte, f.Precio);
        case ColDivisa:
            return f.DivisaAbrev;
        case ColTipo:
            return f.TipoCompABrev;
        case ColNumero:
            return f.NroCompLegal;
        }
        return {};
    }

private:
    QString m_formatoCantidad;
    QString m_formatoImporte;
    QList<TRMovEmpresa> m_filas;
};

class TFrmArticulosMuestraMovXEmpresa : public QDialog {
public:
    TFrmArticulosMuestraMovXEmpresa(int idEmpresa, const QDate& desde, const QDate& hasta)
        : m_modelo(new TModeloMovEmpresa(this))
        , m_grilla(new QTableView(this))
        , m_verComprobante(new QPushButton(QStringLiteral("&Ver Comprobante"), this))
        , m_mostrarGrafico(new QPushButton(QStringLiteral("Mostrar Gráfico"), this))
    {
        setObjectName(QStringLiteral("FrmArticulosMuestraMovXEmpresa"));
        TREmpresa e;
        LeerEmpresa(LeerEmpXId, idEmpresa, e);
        setWindowTitle(QStringLiteral("Movimientos de Empresa: ") + e.Codigo + QStringLiteral(" - ") + e.Nombre);

        m_grilla->setObjectName(QStringLiteral("GrdMovimientos"));
        m_grilla->setModel(m_modelo);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->setDefaultSectionSize(m_grilla->fontMetrics().height() + 6);
        m_grilla->verticalHeader()->hide();

        auto* totales = new QHBoxLayout;
        auto etiqueta = [this](const QString& nombre) {
            auto* l = new QLabel(this);
            l->setObjectName(nombre);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::StyledPanel);
            l->setMinimumWidth(110);
            return l;
        };
        m_totalCosto = etiqueta(QStringLiteral("LblTotalCosto"));
        m_totalPrecio = etiqueta(QStringLiteral("LblTotalPrecio"));
        totales->addStretch(1);
        totales->addWidget(new QLabel(QStringLiteral("Totales  $ :"), this));
        totales->addWidget(m_totalCosto);
        totales->addWidget(m_totalPrecio);

        m_verComprobante->setObjectName(QStringLiteral("BtnVerComprobante"));
        m_mostrarGrafico->setObjectName(QStringLiteral("BtnGrafico"));
        auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
        for (QPushButton* b : { m_verComprobante, m_mostrarGrafico, cerrar })
            b->setAutoDefault(false);
        auto* botones = new QHBoxLayout;
        botones->addWidget(m_verComprobante);
        botones->addWidget(m_mostrarGrafico);
        botones->addStretch(1);
        botones->addWidget(cerrar);

        auto* principal = new QVBoxLayout(this);
        principal->addWidget(m_grilla, 1);
        principal->addWidget(crearGrafico(), 1);
        principal->addLayout(totales);
        principal->addLayout(botones);

        connect(m_verComprobante, &QPushButton::clicked, this, [this] { verComprobante(); });
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { verComprobante(); });
        connect(m_mostrarGrafico, &QPushButton::clicked, this, [this] { alternarGrafico(); });
        connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);

        QList<TRMovEmpresa> filas;
        LeerMovimientosEmpresa(idEmpresa, desde, hasta, filas, m_totales);
        m_modelo->cargar(std::move(filas));
        m_grilla->resizeColumnsToContents();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        if (m_modelo->rowCount() > 0)
            m_grilla->selectRow(0);
        const QString formato = GetFormatoImporte();
        m_totalCosto->setText(FormatFloat(formato, m_totales.TotalCosto));
        m_totalPrecio->setText(FormatFloat(formato, m_totales.TotalPrecio));
        llenarGrafico();
        resize(900, 560);
    }

    const TTotalesMovEmpresa& totales() const { return m_totales; }

private:
    void verComprobante()
    {
        const int r = m_grilla->currentIndex().row();
        if (r < 0 || r >= m_modelo->rowCount() || !GanchosMovimientosEmpresa::abrirComprobante)
            return;
        const TRMovEmpresa& f = m_modelo->filas().at(r);
        if (PuedeVerComprobanteMovEmpresa(f))
            GanchosMovimientosEmpresa::abrirComprobante(f.IdComprobante);
    }

    QWidget* crearGrafico()
    {
        m_panelGrafico = new QWidget(this);
        m_panelGrafico->setObjectName(QStringLiteral("PnlGrafico"));
        m_chart = new QChart;
        m_chart->setTitle(QStringLiteral("Gráfico Movimiento de Empresa"));
        m_chart->legend()->setAlignment(Qt::AlignBottom);
        m_series = new QBarSeries;
        m_chart->addSeries(m_series);
        m_ejeX = new QBarCategoryAxis;
        m_ejeY = new QValueAxis;
        m_ejeY->setTitleText(QStringLiteral("Valores"));
        m_chart->addAxis(m_ejeX, Qt::AlignBottom);
        m_chart->addAxis(m_ejeY, Qt::AlignLeft);
        m_series->attachAxis(m_ejeX);
        m_series->attachAxis(m_ejeY);
        m_venta = new QBarSet(QStringLiteral("Tot.Venta"), this);
        m_costo = new QBarSet(QStringLiteral("Tot.Costo"), this);

        auto* chkVenta = new QCheckBox(QStringLiteral("Tot.Venta"), m_panelGrafico);
        chkVenta->setObjectName(QStringLiteral("ChkTotVenta"));
        chkVenta->setChecked(true);
        auto* chkCosto = new QCheckBox(QStringLiteral("Tot.Costo"), m_panelGrafico);
        chkCosto->setObjectName(QStringLiteral("ChkTotCosto"));
        connect(chkVenta, &QCheckBox::toggled, this, [this] { armarSeries(); });
        connect(chkCosto, &QCheckBox::toggled, this, [this] { armarSeries(); });
        m_chkVenta = chkVenta;
        m_chkCosto = chkCosto;

        auto* casillas = new QHBoxLayout;
        casillas->addWidget(chkVenta);
        casillas->addWidget(chkCosto);
        casillas->addStretch(1);
        auto* vista = new QChartView(m_chart, m_panelGrafico);
        vista->setObjectName(QStringLiteral("ChartMovimientos"));
        vista->setRenderHint(QPainter::Antialiasing);
        auto* l = new QVBoxLayout(m_panelGrafico);
        l->setContentsMargins(0, 0, 0, 0);
        l->addLayout(casillas);
        l->addWidget(vista, 1);
        m_panelGrafico->hide();
        return m_panelGrafico;
    }

    // One bar per line, labelled by its date: the discounted sale total and the cost total.
    void llenarGrafico()
    {
        QStringList fechas;
        QHash<QString, int> vistas;
        for (const TRMovEmpresa& f : m_modelo->filas()) {
            // Equal labels would put the lines of one day into one category: the repeats carry
            // invisible marks.
            const QString fecha = f.Fecha.toString(QStringLiteral("dd/MM/yy"));
            fechas << fecha + QString(QChar(0x200b)).repeated(vistas[fecha]++);
            *m_venta << f.PrecioTotal;
            *m_costo << f.CostoTotal;
        }
        m_ejeX->append(fechas);
        armarSeries();
    }

    void armarSeries()
    {
        for (QBarSet* s : m_series->barSets())
            m_series->take(s);
        double maximo = 0;
        double minimo = 0;
        for (auto [set, chk] : { std::pair { m_venta, m_chkVenta }, std::pair { m_costo, m_chkCosto } }) {
            if (!chk->isChecked())
                continue;
            m_series->append(set);
            for (int i = 0; i < set->count(); ++i) {
                maximo = std::max(maximo, set->at(i));
                minimo = std::min(minimo, set->at(i));
            }
        }
        m_ejeY->setRange(minimo, maximo > minimo ? maximo : minimo + 1);
        m_ejeY->applyNiceNumbers();
    }

    void alternarGrafico()
    {
        const bool mostrar = m_panelGrafico->isHidden();
        m_grilla->setVisible(!mostrar);
        m_panelGrafico->setVisible(mostrar);
        m_verComprobante->setVisible(!mostrar);
        m_mostrarGrafico->setText(mostrar ? QStringLiteral("Ocultar Gráfico") : QStringLiteral("Mostrar Gráfico"));
    }

    TModeloMovEmpresa* m_modelo;
    QTableView* m_grilla;
    QPushButton* m_verComprobante;
    QPushButton* m_mostrarGrafico;
    QLabel* m_totalCosto = nullptr;
    QLabel* m_totalPrecio = nullptr;
    QWidget* m_panelGrafico = nullptr;
    QChart* m_chart = nullptr;
    QBarSeries* m_series = nullptr;
    QBarCategoryAxis* m_ejeX = nullptr;
    QValueAxis* m_ejeY = nullptr;
    QBarSet* m_venta = nullptr;
    QBarSet* m_costo = nullptr;
    QCheckBox* m_chkVenta = nullptr;
    QCheckBox* m_chkCosto = nullptr;
    TTotalesMovEmpresa m_totales;
};

} // namespace

QDialog* CrearArticulosMuestraMovXEmpresa(int idEmpresa, const QDate& desde, const QDate& hasta)
{
    return new TFrmArticulosMuestraMovXEmpresa(idEmpresa, desde, hasta);
}

int AbrirArticulosMuestraMovXEmpresa(bool conEmpresa, int idEmpresa)
{
    TREmpresa e;
    if (conEmpresa) {
        LeerEmpresa(LeerEmpXId, idEmpresa, e);
    } else {
        const int r = AbrirEmpresasMuestra(QString(), EmpOrdXCodigo, true, e, SetOfClasesEmpresas {});
        if (r != mrOk)
            return r;
        idEmpresa = e.IdEmpresa;
    }
    QDate desde = QDate::currentDate();
    QDate hasta = desde;
    const int r = AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), desde, hasta);
    if (r != mrOk)
        return r;
    QDialog* d = CrearArticulosMuestraMovXEmpresa(idEmpresa, desde, hasta);
    const int resultado = d->exec();
    delete d;
    return resultado;
}
