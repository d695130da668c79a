#include "ConsultaSQL.h"
#include "DashboardConfig.h"
#include "DashboardPaginas.h"
#include "DashboardSQL.h"
#include "DtMod.h"
#include "EmpresasRptRanking.h"
#include "Graficos.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kProp = QStringLiteral("FrmDashboardPag2");

QString importe(double v)
{
    return TextoImporte(v);
}

// A single-row query as a chart of one bar per series.
TDatosGrafico fila(const QString& componente, const QString& sql, const QStringList& columnas)
{
    TDatosGrafico d;
    LeerDatosGrafico(kProp, componente, sql, QString(), columnas, d);
    return d;
}

// The page keeps its code in a property, so that the entries of both pages read it the same way.
class TFrmDashboardPag2 : public QWidget {
public:
    explicit TFrmDashboardPag2(const TDashBoardConfig& c)
        : QWidget(nullptr, Qt::Tool)
        , m_c(c)
    {
        setObjectName(QStringLiteral("FrmDashboardPag2"));
        setWindowTitle(QStringLiteral("Dashboard"));
        setProperty("mr", 0);
        resize(1300, 760);
        auto* raiz = new QHBoxLayout(this);
        auto* volver = new QPushButton(QStringLiteral("<<"), this);
        volver->setObjectName(QStringLiteral("cxBtnBack"));
        volver->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        volver->setFixedWidth(36);
        raiz->addWidget(volver);
        auto* col = new QVBoxLayout;
        raiz->addLayout(col, 1);

        auto* titulo = new QHBoxLayout;
        auto* prev = new QPushButton(QStringLiteral("<<"), this);
        prev->setObjectName(QStringLiteral("cxBtnPrev"));
        m_titulo = new QLabel(this);
        m_titulo->setObjectName(QStringLiteral("cxLblTit"));
        m_titulo->setAlignment(Qt::AlignCenter);
        QFont f = m_titulo->font();
        f.setPointSize(f.pointSize() + 6);
        f.setBold(true);
        m_titulo->setFont(f);
        auto* next = new QPushButton(QStringLiteral(">>"), this);
        next->setObjectName(QStringLiteral("cxBtnNext"));
        titulo->addWidget(prev);
        titulo->addWidget(m_titulo, 1);
        titulo->addWidget(next);
        col->addLayout(titulo);

        m_ventas = grafico(QStringLiteral("cxGrdVentas"));
        m_ventas->setLeyenda(false);
        m_ventas->setMinimumHeight(180);
        col->addWidget(m_ventas, 1);
        auto* rankings = new QHBoxLayout;
        m_vend = grafico(QStringLiteral("cxGrdVend"));
        m_emp = grafico(QStringLiteral("cxGrdEmp"));
        m_vend->setLeyenda(true, Qt::AlignRight);
        m_emp->setLeyenda(true, Qt::AlignRight);
        m_vend->setMinimumHeight(230);
        m_vend->setTextoChico(true);
        m_emp->setTextoChico(true);
        rankings->addWidget(m_vend, 1);
        rankings->addWidget(m_emp, 1);
        col->addLayout(rankings, 1);

        auto* franja = new QWidget;
        auto* lf = new QHBoxLayout(franja);
        lf->setContentsMargins(0, 0, 0, 0);
        m_totales = grafico(QStringLiteral("cxGrdTotalVentasCompras"));
        m_iva = grafico(QStringLiteral("cxGrdIVA"));
        m_pedidos = grafico(QStringLiteral("cxGrdPedidos"));
        m_remitos = grafico(QStringLiteral("cxGrdRemitos"));
        m_otrab = grafico(QStringLiteral("cxGrdOTrab"));
        // The small charts are 236 pixels wide at least and share what the page has beyond that:
        // at the page's size all five are seen whole; a narrower window scrolls them, and the band
        // keeps room for its scroll bar under them.
        for (TGrafico* g : { m_totales, m_iva, m_pedidos, m_remitos, m_otrab }) {
            g->setParent(franja);
            g->setMinimumWidth(236);
            g->setFixedHeight(250);
            g->setTextoChico(true);
            g->setLeyendaEnColumna(true);
            lf->addWidget(g, 1);
        }
        auto* desliza = new QScrollArea(this);
        desliza->setObjectName(QStringLiteral("SbxGraficosChicos"));
        desliza->setWidget(franja);
        desliza->setWidgetResizable(true);
        desliza->setFrameShape(QFrame::NoFrame);
        desliza->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        desliza->setFixedHeight(250 + desliza->horizontalScrollBar()->sizeHint().height());
        col->addWidget(desliza);

        // The charts whose flag is off are hidden and their queries never run.
        m_ventas->setVisible(m_c.MensualVentas);
        m_vend->setVisible(m_c.MensualRankVendedores);
        m_emp->setVisible(m_c.MensualRankEmpresas);
        m_iva->setVisible(m_c.MensualIVA);
        m_pedidos->setVisible(m_c.MensualPedidos);
        m_remitos->setVisible(m_c.MensualRemitos);
        m_otrab->setVisible(m_c.MensualOrdenesTrabajo);

        connect(volver, &QPushButton::clicked, this, [this] {
            setProperty("mr", 7);
            close();
        });
        connect(prev, &QPushButton::clicked, this, [this] { moverMes(-1); });
        connect(next, &QPushButton::clicked, this, [this] { moverMes(1); });
        m_emp->viewport()->installEventFilter(this);

        AplicarTemaOscuro(this);
        m_curDate = GetFechaHoraServidor().date();
        fijarMes();
    }

    void moverMes(int pasos)
    {
        m_curDate = pasos < 0 ? MesAnterior(m_curDate) : MesSiguiente(m_curDate);
        fijarMes();
        cargar();
    }

    QDate fd() const { return m_fd; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == kEventoFechaDashboard) {
            m_curDate = property("CurDate").toDate();
            fijarMes();
            cargar();
            return true;
        }
        // The month is read when the page is first shown, unless a date was set before: set-up
        // and a date given afterwards would read two months for one page.
        if (e->type() == QEvent::Show && !m_cargada)
            cargar();
        return QWidget::event(e);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_emp->viewport() && e->type() == QEvent::MouseButtonDblClick) {
            AbrirEmpresasRptRankingPeriodo(SCFacturasVenta, m_fd, m_fh);
            return true;
        }
        return QWidget::eventFilter(o, e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            setProperty("mr", 0);
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    TGrafico* grafico(const QString& nombre)
    {
        auto* g = new TGrafico(this);
        g->setObjectName(nombre);
        return g;
    }

    void fijarMes()
    {
        m_fd = PrimerDiaDelMes(m_curDate);
        m_fh = UltimoDiaDelMes(m_fd);
        m_titulo->setText(NombreMes(m_fd) + u' ' + QString::number(m_fd.year()));
    }

    void cargar()
    {
        m_cargada = true;
        const TTiposDashboard t = TiposDashboard(IncluyeCierresZEnIVA());
        if (m_c.MensualVentas) {
            TDatosGrafico d;
            LeerDatosGrafico(kProp, QStringLiteral("MyQVentas"), SqlDashVentasAnual(m_fd),
                QStringLiteral("Mes"), { QStringLiteral("Importe") }, d);
            m_ventas->setDatos(d, TTipoGrafico::Lineas,
                { { QStringLiteral("Importe"), QStringLiteral("Importe"), true, {} } });
            m_ventas->setTitulo({ QStringLiteral("Facturación ") + QString::number(m_fd.year()) });
        }
        const auto ranking = [this](TGrafico* g, const QString& comp, const QString& sql,
                                 const QString& etiqueta, const QString& titulo) {
            TDatosGrafico d;
            LeerDatosGrafico(kProp, comp, sql, etiqueta, { QStringLiteral("Importe") }, d);
            g->setDatos(d, TTipoGrafico::Torta, { { titulo, QStringLiteral("Importe"), true, {} } });
            g->setTitulo({ titulo });
        };
        if (m_c.MensualRankVendedores)
            ranking(m_vend, QStringLiteral("MyQVend"), SqlDashRankVendedores(m_fd, m_fh),
                QStringLiteral("CodVendedor"), QStringLiteral("Ranking de Vendedores"));
        if (m_c.MensualRankEmpresas)
            ranking(m_emp, QStringLiteral("MyQEmp"), SqlDashRankEmpresas(m_fd, m_fh),
                QStringLiteral("CodEmpresa"), QStringLiteral("Ranking de Ventas"));

        // A sum over no document is empty and counts as zero.
        const TDatosGrafico tot
            = fila(QStringLiteral("MyQTotalVentasCompras"), SqlDashTotalVentasCompras(m_fd, m_fh, t),
                { QStringLiteral("TotalVentas"), QStringLiteral("TotalCompras") });
        const double ventas = tot.suma(QStringLiteral("TotalVentas")),
                     compras = tot.suma(QStringLiteral("TotalCompras"));
        m_totales->setDatos(tot, TTipoGrafico::Barras,
            { { QStringLiteral("Total VENTAS  : ") + importe(ventas), QStringLiteral("TotalVentas"), true,
                  {} },
                { QStringLiteral("Total COMPRAS : ") + importe(compras), QStringLiteral("TotalCompras"), true,
                    {} } });
        m_totales->setTitulo({ QStringLiteral("Dif.Ventas y Compras : ") + importe(ventas - compras) });

        if (m_c.MensualIVA) {
            const TDatosGrafico iva = fila(QStringLiteral("MyQIVA"), SqlDashIVA(m_fd, m_fh, t),
                { QStringLiteral("IVACompras"), QStringLiteral("IVAVentas") });
            const double ic = iva.suma(QStringLiteral("IVACompras")),
                         iv = iva.suma(QStringLiteral("IVAVentas"));
            m_iva->setDatos(iva, TTipoGrafico::Barras,
                { { QStringLiteral("IVA COMPRAS : ") + importe(ic), QStringLiteral("IVACompras"), true,
                      QColor(0x85, 0xbb, 0x65) },
                    { QStringLiteral("IVA VENTAS : ") + importe(iv), QStringLiteral("IVAVentas"), true,
                        QColor(Qt::red) } });
            m_iva->setTitulo({ QStringLiteral("Total IVA : ") + importe(iv - ic) });
        }
        const auto conteos
            = [](TGrafico* g, const TDatosGrafico& d, const QString& titulo, const QStringList& textos) {
                  QList<TSerieGrafico> s;
                  for (int i = 0; i < d.columnas.size(); ++i) {
                      const double v = d.suma(d.columnas[i]);
                      s << TSerieGrafico { textos[i] + QString::number(v, 'f', v == qRound64(v) ? 0 : 2),
                          d.columnas[i], true, {} };
                  }
                  g->setDatos(d, TTipoGrafico::Barras, s);
                  g->setTitulo({ titulo });
              };
        if (m_c.MensualPedidos)
            conteos(m_pedidos,
                fila(QStringLiteral("MyQPedidos"), SqlDashPedidos(),
                    { QStringLiteral("PedFacturados"), QStringLiteral("PedPendientes") }),
                QStringLiteral("Pedidos"),
                { QStringLiteral("Facturados : "), QStringLiteral("Pendientes : ") });
        if (m_c.MensualRemitos)
            conteos(m_remitos,
                fila(QStringLiteral("MyQRemitos"), SqlDashRemitos(m_fd, m_fh),
                    { QStringLiteral("RemFacturados"), QStringLiteral("RemNoFacturados") }),
                QStringLiteral("Remitos"),
                { QStringLiteral("Facturados    : "), QStringLiteral("No Facturados : ") });
        if (m_c.MensualOrdenesTrabajo)
            conteos(m_otrab,
                fila(QStringLiteral("MyQOTrabajo"), SqlDashOTrabajo(m_fd, m_fh),
                    { QStringLiteral("OTPendientes"), QStringLiteral("OTFinalizado") }),
                QStringLiteral("Ordenes de Trabajo"),
                { QStringLiteral("Pendientes  : "), QStringLiteral("Finalizados : ") });
    }

    TDashBoardConfig m_c;
    QDate m_curDate, m_fd, m_fh;
    QLabel* m_titulo = nullptr;
    bool m_cargada = false;
    TGrafico *m_ventas, *m_vend, *m_emp, *m_totales, *m_iva, *m_pedidos, *m_remitos, *m_otrab;
};

} // namespace

QWidget* CrearDashboardPag2()
{
    TDashBoardConfig c;
    if (!AsegurarDashBoardConfig(c))
        return nullptr;
    auto* f = new TFrmDashboardPag2(c);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    return f;
}

void FijarFechaDashboard(QWidget* pagina, const QDate& fecha)
{
    pagina->setProperty("CurDate", fecha);
    QEvent e(kEventoFechaDashboard);
    QApplication::sendEvent(pagina, &e);
}

int CodigoPaginaDashboard(QWidget* pagina)
{
    return pagina ? pagina->property("mr").toInt() : 0;
}

// Shows the page without modality and runs the events until it is hidden.
int MostrarPaginaDashboard(QWidget* pagina)
{
    if (!pagina)
        return 0;
    QPointer<QWidget> p = pagina;
    QEventLoop bucle;
    struct TAlOcultarse : QObject {
        QEventLoop* bucle;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
                bucle->quit();
            return false;
        }
    } filtro;
    filtro.bucle = &bucle;
    pagina->installEventFilter(&filtro);
    pagina->show();
    pagina->activateWindow();
    bucle.exec();
    const int mr = p ? CodigoPaginaDashboard(p) : 0;
    if (p) {
        p->removeEventFilter(&filtro);
        delete p;
    }
    return mr;
}

int AbrirDashboardPag2()
{
    return MostrarPaginaDashboard(CrearDashboardPag2());
}
