#include "ContabSumasYSaldosMuestra.h"

#include "ConsultaSQL.h"
#include "ContabMayores.h"
#include "ContabPeriodoConsulta.h"
#include "DlgComun.h"
#include "DtModContab.h"
#include "qmkDBGrid.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkReporte.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kPropietario = QStringLiteral("FrmContabSumasYSaldosMuestra");

class TFrmContabSumasYSaldosMuestra : public QDialog {
public:
    TFrmContabSumasYSaldosMuestra()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmContabSumasYSaldosMuestra"));
        setWindowTitle(QStringLiteral("Consulta General de Sumas y Saldos - Ejercicio ")
            + GetPeriodoEjercicio(GetIdEjercicioActivo()));
        resize(820, 560);
        m_q = new TModeloCuentasContab(this);
        auto* raiz = new QVBoxLayout(this);
        auto* filtros = new QHBoxLayout;
        m_periodo = new TPeriodoConsultaContab(this);
        filtros->addWidget(m_periodo);
        filtros->addStretch(1);
        auto* consultar = new QPushButton(QStringLiteral("Consultar Sumas y Saldos"), this);
        consultar->setObjectName(QStringLiteral("BtnConsultar"));
        consultar->setAutoDefault(false);
        filtros->addWidget(consultar);
        raiz->addLayout(filtros);

        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdSumasYSaldos"));
        raiz->addWidget(m_grilla, 1);

        auto* botones = new QHBoxLayout;
        botones->addStretch(1);
        auto boton = [&](const QString& t, const char* n) {
            auto* b = new QPushButton(t, this);
            b->setObjectName(QLatin1String(n));
            b->setAutoDefault(false);
            botones->addWidget(b);
            return b;
        };
        m_excel = boton(QStringLiteral("Exportar a Excel"), "BtnExportarExcel");
        m_imprimir = boton(QStringLiteral("&Imprimir [F7]"), "BtnImprimir");
        auto* salir = boton(QStringLiteral("Salir"), "BtnSalir");
        raiz->addLayout(botones);

        connect(consultar, &QPushButton::clicked, this, [this] { consultarSumasYSaldos(0); });
        connect(m_excel, &QPushButton::clicked, this, [this] {
            ExportarVistaAExcel(m_grilla, false, QStringLiteral("Balance de comprobación de Sumas y Saldos"));
        });
        connect(m_imprimir, &QPushButton::clicked, this, &TFrmContabSumasYSaldosMuestra::imprimir);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        m_periodo->fechasDelEjercicio();
        actualizar();
    }

    ~TFrmContabSumasYSaldosMuestra() override { LiberarGrilla(m_grilla); }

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
    void consultarSumasYSaldos(qint64 idPadre)
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQSumasYSaldos"));
        if (!q.ejecutar(SqlConsultarSumasYSaldos(idPadre, m_periodo->FDesde, m_periodo->FHasta)))
            return;
        m_q->setQuery(q.tomar());
        if (!m_companion)
            m_companion = RegistrarGrilla(m_grilla, false, m_q);
        MostrarColumnasContab(m_grilla, m_q,
            { { QStringLiteral("CodCuenta"), QStringLiteral("Cuenta") },
                { QStringLiteral("DescCuenta"), QStringLiteral("Descripción Cuenta") },
                { QStringLiteral("SumasAlDebe"), QStringLiteral("Debe") },
                { QStringLiteral("SumasAlHaber"), QStringLiteral("Haber") },
                { QStringLiteral("Saldo"), QStringLiteral("Saldo") } });
        const QSqlRecord r = m_q->record();
        m_grilla->horizontalHeader()->setSectionResizeMode(
            r.indexOf(QStringLiteral("DescCuenta")), QHeaderView::Stretch);
        actualizar();
    }

    void actualizar()
    {
        const bool filas = m_q->rowCount() > 0;
        m_imprimir->setEnabled(filas);
        m_excel->setEnabled(filas);
    }

    void imprimir()
    {
        // The grid is detached while the report runs its queries.
        m_grilla->setUpdatesEnabled(false);
        const TReporteCompuesto r
            = ReporteSumasYSaldos(m_periodo->FDesde, m_periodo->FHasta, m_periodo->textoPeriodo());
        m_grilla->setUpdatesEnabled(true);
        PrevisualizarReporte(r, this);
        consultarSumasYSaldos(0);
    }

    TModeloCuentasContab* m_q;
    TqmkDBGrids* m_companion = nullptr;
    TPeriodoConsultaContab* m_periodo;
    QTableView* m_grilla;
    QPushButton* m_excel;
    QPushButton* m_imprimir;
};

} // namespace

TReporteCompuesto ReporteSumasYSaldos(const QDate& desde, const QDate& hasta, const QString& periodo)
{
    TReporte r;
    EncabezadoReporteContab(r, QStringLiteral("Balance de comprobación de Sumas y Saldos - ") + periodo,
        { { QStringLiteral("Cuenta"), 0, false }, { QStringLiteral("Descripción Cuenta"), 110, false },
            { QStringLiteral("Debe"), 420, true }, { QStringLiteral("Haber"), 500, true },
            { QStringLiteral("Saldo"), 580, true } });

    // Two kinds of rows: a group's title line ('G') with its totals, and the accounts under it ('C').
    const auto esGrupo = [](const TFilaReporte& f) {
        return f.Valor(QStringLiteral("Tipo")).toString() == QLatin1String("G");
    };
    const auto esCuenta = [](const TFilaReporte& f) {
        return f.Valor(QStringLiteral("Tipo")).toString() == QLatin1String("C");
    };
    const auto codigo = [](const TFilaReporte& f) {
        return FormatearCodigoCuenta(f.Valor(QStringLiteral("Codigo")).toString());
    };
    r.detalle.alto = 13;
    r.detalle.Agregar(
        CampoCalculado(QRectF(0, 0, 108, 12), codigo, TFormatoCampo::Texto).Negrita().Visible(esGrupo));
    r.detalle.Agregar(Campo(QRectF(110, 0, 305, 12), QStringLiteral("Descripcion"), TFormatoCampo::Texto)
                          .Negrita()
                          .Visible(esGrupo)
                          .Nombre(QStringLiteral("Grupo")));
    const QList<std::pair<QString, qreal>> importes { { QStringLiteral("Debe"), 420 },
        { QStringLiteral("Haber"), 500 }, { QStringLiteral("Saldo"), 580 } };
    for (const auto& [col, x] : importes) {
        r.detalle.Agregar(Campo(QRectF(x, 0, 75, 12), col + QStringLiteral("Grupo"), TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter)
                              .Negrita()
                              .Visible(esGrupo)
                              .Nombre(col + QStringLiteral("Grupo")));
        r.detalle.Agregar(
            Campo(QRectF(x, 0, 75, 12), col, TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter)
                .Visible(esCuenta)
                .Nombre(col));
    }
    r.detalle.Agregar(CampoCalculado(QRectF(12, 0, 96, 12), codigo, TFormatoCampo::Texto).Visible(esCuenta));
    r.detalle.Agregar(Campo(QRectF(110, 0, 305, 12), QStringLiteral("Descripcion"), TFormatoCampo::Texto)
                          .Visible(esCuenta));

    r.resumen.alto = 18;
    r.resumen.Agregar(Linea(420, 1, 235));
    r.resumen.Agregar(Etiqueta(QRectF(300, 3, 115, 12), QStringLiteral("Totales generales")).Negrita());
    for (const auto& [col, x] : importes)
        r.resumen.Agregar(Total(QRectF(x, 3, 75, 12), TTotal::Suma, col, TAmbitoTotal::Reporte)
                              .Nombre(QStringLiteral("Ttl") + col));

    QList<TGrupoBalance> grupos;
    BalanceSumasYSaldos(desde, hasta, grupos);
    QList<QVariantList> filas;
    for (const TGrupoBalance& g : std::as_const(grupos)) {
        const TCuentaBalance& p = g.cuenta;
        filas << QVariantList { QStringLiteral("G"), p.codigo, p.descripcion, 0.0, 0.0, 0.0, p.debe, p.haber,
            p.saldo() };
        for (const TCuentaBalance& c : g.cuentas)
            filas << QVariantList { QStringLiteral("C"), c.codigo, c.descripcion, c.debe, c.haber, c.saldo(),
                0.0, 0.0, 0.0 };
    }
    int i = 0;
    auto fuente = FuenteDeFilas(
        { QStringLiteral("Tipo"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
            QStringLiteral("Debe"), QStringLiteral("Haber"), QStringLiteral("Saldo"),
            QStringLiteral("DebeGrupo"), QStringLiteral("HaberGrupo"), QStringLiteral("SaldoGrupo") },
        [&](QVariantList& v) {
            if (i >= filas.size())
                return false;
            v = filas.at(i++);
            return true;
        });
    return ComponerReporte(r, *fuente);
}

int AbrirContabSumasYSaldosMuestra()
{
    // Opens also without a fiscal year: the grid then stays empty.
    CargarContabDatos(false);
    return EjecutarYLiberar(new TFrmContabSumasYSaldosMuestra, [](int) {});
}
