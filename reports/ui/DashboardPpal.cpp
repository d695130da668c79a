#include "DashboardPpal.h"

#include "Acciones.h"
#include "DashboardConfig.h"
#include "DashboardPaginas.h"
#include "DashboardPpalSQL.h"
#include "DtMod.h"
#include "Graficos.h"
#include "qmkFecha.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kVerdeDinero(0x85, 0xbb, 0x65);

class TFrmDashboardPpal : public QWidget {
public:
    explicit TFrmDashboardPpal(QWidget* dueno, const TDashBoardConfig& c)
        : QWidget(dueno, Qt::Tool)
        , m_c(c)
    {
        setObjectName(QStringLiteral("FrmDashboardPpal"));
        setWindowTitle(QStringLiteral("Dashboard"));
        setProperty("mr", 0);
        resize(694, 411);
        m_idEnt = GetIdEntidadActiva();

        auto* raiz = new QHBoxLayout(this);
        raiz->setContentsMargins(2, 2, 2, 2);
        auto* arts = lateral("cxBtnArts", QStringLiteral("<<"), 30);
        raiz->addWidget(arts);
        auto* panel = new QVBoxLayout;
        raiz->addLayout(panel, 1);
        auto* pag2 = lateral("cxBtnPag2", QStringLiteral(">>"), 29);
        raiz->addWidget(pag2);

        auto* titulo = new QLabel(QStringLiteral("Estado de Situación "), this);
        titulo->setObjectName(QStringLiteral("cxLblTit"));
        titulo->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(21);
        f.setBold(true);
        titulo->setFont(f);
        panel->addWidget(titulo);
        m_reloj = new QLabel(this);
        m_reloj->setObjectName(QStringLiteral("cxLblFechaHora"));
        m_reloj->setAlignment(Qt::AlignCenter);
        panel->addWidget(m_reloj);

        auto* banda = new QHBoxLayout;
        m_activos = grafico("cxGrdActivos");
        m_activos->setFixedWidth(335);
        m_pasivos = grafico("cxGrdPasivos");
        // The captions carry their amounts: one a line under the plot, whole; the columns need no
        // value labels beside them.
        m_activos->setLeyendaEnColumna(true);
        m_pasivos->setLeyendaEnColumna(true);
        m_activos->setEtiquetasEjeValores(false);
        m_pasivos->setEtiquetasEjeValores(false);
        banda->addWidget(m_activos);
        banda->addWidget(m_pasivos, 1);
        auto* bandaW = new QWidget(this);
        bandaW->setLayout(banda);
        banda->setContentsMargins(0, 0, 0, 0);
        bandaW->setFixedHeight(165);
        panel->addWidget(bandaW);
        m_res = grafico("cxGrdRes");
        m_res->setLeyenda(true, Qt::AlignBottom);
        panel->addWidget(m_res, 1);

        auto* pie = new QHBoxLayout;
        auto* actualizar = boton(pie, "cxBtnRefresh", QStringLiteral("Actualizar"));
        auto* config = boton(pie, "cxBtnConfig", QStringLiteral("Configurar"));
        auto* foto = boton(pie, "cxBtnFoto", QString());
        foto->setFlat(true);
        foto->setFixedWidth(28);
        pie->addStretch();
        auto* salir = boton(pie, "cxBtnExit", QStringLiteral("Salir"));
        panel->addLayout(pie);

        connect(arts, &QPushButton::clicked, this, [this] { cerrarCon(4); });
        connect(pag2, &QPushButton::clicked, this, [this] { cerrarCon(6); });
        connect(salir, &QPushButton::clicked, this, &QWidget::close);
        connect(actualizar, &QPushButton::clicked, this, [this] { refrescar(); });
        connect(config, &QPushButton::clicked, this, [this] {
            AbrirDashboardConfig();
            refrescar();
        });

        // A click on a figure opens the listing behind it, when that screen is there.
        m_activos->setAlClicSerie([this](int serie) {
            if (serie == 0)
                abrir(QStringLiteral("AbrirCtaCteRptSDebeHaberClases"),
                    QVariantList { true, m_c.ActivosSDebeClasesEmpIN });
            else if (serie == 2)
                abrir(QStringLiteral("AbrirArticulosRptStockValorizado"),
                    QVariantList { int(m_c.ActivosStockValTPrecio), RubrosStockSql(m_c) });
            else if (serie == 3)
                abrir(QStringLiteral("AbrirChequesMuestra"), QVariant());
        });
        m_pasivos->setAlClicSerie([this](int serie) {
            if (serie == 0)
                abrir(QStringLiteral("AbrirCtaCteRptSDebeHaberClases"),
                    QVariantList { false, m_c.PasivosSHaberClasesEmpIN });
        });

        AplicarTemaOscuro(this);
        m_fechaHora = GetFechaHoraServidor();
        mostrarReloj();
        m_tmFecha = new QTimer(this);
        m_tmFecha->setObjectName(QStringLiteral("TmFecha"));
        m_tmFecha->setInterval(1000);
        connect(m_tmFecha, &QTimer::timeout, this, [this] { tic(); });
        m_tmFecha->start();
        cargar();
    }

    void refrescar()
    {
        TDashBoardConfig c;
        if (LeerDashBoardConfig(m_idEnt, c))
            m_c = c;
        cargar();
    }

    // One tick of the clock: a second more, the server is not asked again.
    void tic()
    {
        m_fechaHora = SumarSegundos(1, m_fechaHora);
        mostrarReloj();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    QPushButton* lateral(const char* nombre, const QString& texto, int ancho)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(ancho);
        return b;
    }
    QPushButton* boton(QHBoxLayout* l, const char* nombre, const QString& texto)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        l->addWidget(b);
        return b;
    }
    TGrafico* grafico(const char* nombre)
    {
        auto* g = new TGrafico(this);
        g->setObjectName(QLatin1String(nombre));
        g->setTextoChico(true);
        g->setLeyenda(true, Qt::AlignRight);
        return g;
    }

    void cerrarCon(int mr)
    {
        setProperty("mr", mr);
        close();
    }

    static void abrir(const QString& pantalla, const QVariant& argumento)
    {
        if (RegistroPantallas::Registrada(pantalla))
            RegistroPantallas::Abrir(pantalla, argumento);
    }

    void mostrarReloj() { m_reloj->setText(TextoRelojDashboard(m_fechaHora)); }

    static QString texto(const QString& caption, double v)
    {
        return caption + QStringLiteral(" : ") + TextoImporte(v);
    }

    void cargar()
    {
        m_activos->setTitulo({ m_c.ActivoCaption });
        m_pasivos->setTitulo({ m_c.PasivoCaption });
        TFigurasDashboard f;
        CalcularFigurasDashboard(m_c, m_idEnt, f);

        TDatosGrafico act;
        act.etiquetas = { QString() };
        act.columnas = { QStringLiteral("VTActFSaldosAlDebe"), QStringLiteral("VTActFCajaEft"),
            QStringLiteral("VTActFStockAlCosto"), QStringLiteral("VTActFChqEnCartera"),
            QStringLiteral("VTActFStockRemitido") };
        act.valores = { { f.SaldosAlDebe }, { f.CajaEft }, { f.StockAlCosto }, { f.ChqEnCartera },
            { f.StockRemitido } };
        m_activos->setDatos(act, TTipoGrafico::Barras,
            { { texto(m_c.ActivosSaldosAlDebeCaption, f.SaldosAlDebe), act.columnas[0],
                  m_c.ActivosSaldosAlDebe, {} },
                { texto(m_c.ActivosCajaEftCaption, f.CajaEft), act.columnas[1], m_c.ActivosCajaEft, {} },
                { texto(m_c.ActivosStockValCaption, f.StockAlCosto), act.columnas[2], m_c.ActivosStockVal,
                    {} },
                { texto(m_c.ActivosChqsEnCarteraCaption, f.ChqEnCartera), act.columnas[3],
                    m_c.ActivosChequesEnCartera, {} },
                { texto(QStringLiteral("Stock Remitido"), f.StockRemitido), act.columnas[4],
                    m_c.ActivosStockValRemitos, {} } });

        TDatosGrafico pas;
        pas.etiquetas = { QString() };
        pas.columnas = { QStringLiteral("VTPasFSaldosAlHaber"), QStringLiteral("VTPasFChqRechazados") };
        pas.valores = { { f.SaldosAlHaber }, { f.ChqRechazados } };
        m_pasivos->setDatos(pas, TTipoGrafico::Barras,
            { { texto(m_c.PasivosSaldosAlHaberCaption, f.SaldosAlHaber), pas.columnas[0],
                  m_c.PasivosSaldosAlHaber, {} },
                { texto(m_c.PasivosChqsRechazadosCaption, f.ChqRechazados), pas.columnas[1],
                    m_c.PasivosChequesRechazados, {} } });

        TDatosGrafico res;
        res.etiquetas = { QString() };
        res.columnas = { QStringLiteral("VTResFldTtlActivo"), QStringLiteral("VTResFldTtlPasivo") };
        res.valores = { { f.totalActivo() }, { f.totalPasivo() } };
        m_res->setDatos(res, TTipoGrafico::Barras,
            { { texto(m_c.ActivoCaption, f.totalActivo()), res.columnas[0], true, kVerdeDinero },
                { texto(m_c.PasivoCaption, f.totalPasivo()), res.columnas[1], true, QColor(Qt::red) } });
        m_res->setTitulo({ TituloResultadoDashboard(f.diferencia()) });
        setProperty("Figuras",
            QVariant::fromValue(QList<double> { f.SaldosAlDebe, f.CajaEft, f.StockAlCosto, f.ChqEnCartera,
                f.StockRemitido, f.SaldosAlHaber, f.ChqRechazados }));
    }

    TDashBoardConfig m_c;
    qint64 m_idEnt = 0;
    QDateTime m_fechaHora;
    QLabel* m_reloj;
    QTimer* m_tmFecha;
    TGrafico *m_activos, *m_pasivos, *m_res;
};

} // namespace

QWidget* CrearDashboardPpal(QWidget* dueno)
{
    TDashBoardConfig c;
    if (!AsegurarDashBoardConfig(c))
        return nullptr;
    return new TFrmDashboardPpal(dueno, c);
}

void RefrescarDashboardPpal(QWidget* pagina)
{
    if (auto* p = dynamic_cast<TFrmDashboardPpal*>(pagina))
        p->refrescar();
}

int AbrirDashboardPpal()
{
    QWidget* principal = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmPrincipal"))
            principal = w;
    QWidget* p = CrearDashboardPpal(principal);
    if (p) {
        if (QScreen* s = QGuiApplication::primaryScreen())
            p->move(s->availableGeometry().center() - p->rect().center());
    }
    return MostrarPaginaDashboard(p);
}
