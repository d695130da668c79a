// The dashboard's main page on a firm database. Own company 1 (2 is another own company, left out
// everywhere); the dollar is worth 1000 pesos.
//   balances: 11 C +100 P; 12 C +2 D (2000); 13 P −300; 14 C −50; 15 P +40; a deleted +500
//   cash: today 70 P and 1 D (1000); left out: one in a closing, one of tomorrow, one not cash
//   stock at cost: article 1 (category 5) 3 × 10; 2 (category 7) 1 × 2 D (2000); 3 (2047) 4 × 1
//   cheques: 200 in portfolio, 50 rejected and still in portfolio, 77 out of portfolio

#include "Acciones.h"
#include "DashBoardConfig.h"
#include "DashboardPpal.h"
#include "DashboardPpalSQL.h"
#include "Graficos.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Usuarios.h"
#include "qmkNumero.h"

#include <QAbstractAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <memory>

class TstDashboardPpal : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_dashboardppal"), false };
    NvFirmaPrueba m_firma { m_db };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    static TDashBoardConfig todos()
    {
        TDashBoardConfig c;
        c.IdEntidad = 1;
        return c;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        UsuarioActivo.IdUsuario = 7;
        ejecutar(QStringLiteral("INSERT INTO DashBoardConfig (Id_Entidad) VALUES (1)"));
        ejecutar(QStringLiteral("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'"));
        ejecutar(QStringLiteral(
            "INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado) VALUES "
            "(11, 1, 'C', 'P', 100, 20), (12, 1, 'C', 'D', 2, 20), (13, 1, 'P', 'P', -300, 20), "
            "(14, 1, 'C', 'P', -50, 20), (15, 1, 'P', 'P', 40, 20), (16, 2, 'C', 'P', 9999, 20), "
            "(17, 1, 'C', 'P', 500, 3)"));
        ejecutar(QStringLiteral(
            "INSERT INTO Caja (Id_Entidad, TipoMovCaja, Fecha, Importe, Divisa, Id_Cierre, Estado) VALUES "
            "(1, 3, CURDATE(), 70, 'P', NULL, 20), (1, 3, CURDATE(), 1, 'D', NULL, 20), "
            "(1, 3, CURDATE(), 5, 'P', 9, 20), (1, 3, CURDATE() + INTERVAL 1 DAY, 8, 'P', NULL, 20), "
            "(1, 1, CURDATE(), 6, 'P', NULL, 20), (2, 3, CURDATE(), 600, 'P', NULL, 20)"));
        ejecutar(
            QStringLiteral("INSERT INTO Articulos (Id_Articulo, Rubro, Divisa, CostoUltimaCompra) VALUES "
                           "(1, 5, 'P', 10), (2, 7, 'D', 2), (3, 2047, 'P', 1)"));
        ejecutar(QStringLiteral("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Stock, Estado) VALUES "
                                "(1, 1, 3, 20), (2, 1, 1, 20), (3, 1, 4, 20), (1, 2, 100, 20)"));
        ejecutar(QStringLiteral("INSERT INTO Cheques (Id_Entidad, Importe, EnCartera, Estado) VALUES "
                                "(1, 200, 1, 20), (1, 50, 1, 44), (1, 77, 0, 20), (2, 999, 1, 20)"));
    }
    void cleanupTestCase()
    {
        UsuarioActivo = TRUsuario {};
        m_firma.liberar();
    }
    void init() { m_firma.mensajes().limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void figuras_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QList<double>>("esperado"); // debe, caja, stock, cartera, haber, rechazados
        // Dollars at their rate; a negative balance never owed to the firm, a positive never owed
        // by it; the full range sums every stock row; a rejected cheque in portfolio on both sides.
        QTest::newRow("todo") << "todo" << QList<double> { 2140, 1070, 2034, 250, 350, 50 };
        QTest::newRow("clases y empresa excluida")
            << "clases" << QList<double> { 100, 1070, 2034, 250, 300, 50 };
        QTest::newRow("rubros y articulo excluido")
            << "rubros" << QList<double> { 2140, 1070, 30, 250, 350, 50 };
        QTest::newRow("sin banderas") << "nada" << QList<double> { 0, 0, 0, 0, 0, 0 };
    }
    void figuras()
    {
        QFETCH(QString, caso);
        QFETCH(QList<double>, esperado);
        TDashBoardConfig c = todos();
        if (caso == QLatin1String("clases")) {
            // Company 12 is of an included class and still left out.
            c.ActivosSDebeClasesEmpIN = QStringLiteral("'C'");
            c.ActivosSDebeNOTEmpIN = QStringLiteral("12");
            c.PasivosSHaberClasesEmpIN = QStringLiteral("'P'");
        } else if (caso == QLatin1String("rubros")) {
            c.ActivosStockValRubrosIN = QStringLiteral("5-7");
            c.ActivosStockValNOTIdArtsIN = QStringLiteral("2");
        } else if (caso == QLatin1String("nada")) {
            c.ActivosSaldosAlDebe = c.ActivosCajaEft = c.ActivosStockVal = c.ActivosChequesEnCartera = false;
            c.ActivosStockValRemitos = c.PasivosSaldosAlHaber = c.PasivosChequesRechazados = false;
        }
        QVERIFY(NormalizarDashBoardConfig(c).isEmpty());
        TFigurasDashboard f;
        QVERIFY(CalcularFigurasDashboard(c, 1, f));
        QCOMPARE((QList<double> { f.SaldosAlDebe, f.CajaEft, f.StockAlCosto, f.ChqEnCartera, f.SaldosAlHaber,
                     f.ChqRechazados }),
            esperado);
        QCOMPARE(f.StockRemitido, 0.0);
        QCOMPARE(f.diferencia(),
            esperado[0] + esperado[1] + esperado[2] + esperado[3] - esperado[4] - esperado[5]);
    }

    void tituloResultado_data()
    {
        QTest::addColumn<double>("diferencia");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("cero") << 0.0 << QStringLiteral("RESULTADO NEGATIVO : ") + TextoImporte(0);
        QTest::newRow("positivo") << 0.01 << QStringLiteral("RESULTADO POSITIVO : ") + TextoImporte(0.01);
        QTest::newRow("negativo") << -5.0 << QStringLiteral("RESULTADO NEGATIVO : ") + TextoImporte(-5);
    }
    void tituloResultado()
    {
        QFETCH(double, diferencia);
        QFETCH(QString, titulo);
        QCOMPARE(TituloResultadoDashboard(diferencia), titulo);
    }

    // The page: captions with their amounts, a hidden series for an unset flag, the result's
    // title, and a clock that counts its own seconds.
    void pagina()
    {
        ejecutar(QStringLiteral("UPDATE DashBoardConfig SET ActivosSaldosAlDebeCaption = 'Deudores', "
                                "ActivosCajaEft = 0 WHERE Id_Entidad = 1"));
        std::unique_ptr<QWidget> p(CrearDashboardPpal());
        QVERIFY(p);
        auto* act = p->findChild<TGrafico*>(QStringLiteral("cxGrdActivos"));
        QCOMPARE(act->serie(0).titulo, QStringLiteral("Deudores : ") + TextoImporte(2140));
        QVERIFY(act->serie(0).activa);
        QVERIFY(!act->serie(1).activa);
        QVERIFY(!act->chart()->axes(Qt::Vertical).value(0)->labelsVisible());
        auto* res = p->findChild<TGrafico*>(QStringLiteral("cxGrdRes"));
        QCOMPARE(res->titulo(), QStringList { TituloResultadoDashboard(2140 + 2034 + 250 - 400) });

        auto* reloj = p->findChild<QLabel*>(QStringLiteral("cxLblFechaHora"));
        auto* timer = p->findChild<QTimer*>(QStringLiteral("TmFecha"));
        const QString antes = reloj->text();
        const QDateTime t0
            = QDateTime::fromString(antes.section(u' ', 1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QVERIFY(t0.isValid());
        for (int i = 0; i < 5; ++i)
            QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
        QCOMPARE(
            reloj->text().section(u' ', 1), t0.addSecs(5).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));

        const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
        if (!carpeta.isEmpty()) {
            p->show();
            QTest::qWait(50);
            QVERIFY(p->grab().save(carpeta + QStringLiteral("/dashboard-principal.png")));
        }
    }

    // A click on a bar opens the listing behind its figure, with the settings' classes and
    // categories; a figure without a listing opens nothing.
    void clicEnBarras_data()
    {
        QTest::addColumn<QString>("grafico");
        QTest::addColumn<QString>("leyenda"); // the start of the bar's legend
        QTest::addColumn<QString>("pantalla"); // empty: nothing opens
        QTest::addColumn<QVariant>("argumento");
        QTest::newRow("saldos al debe") << "cxGrdActivos" << "Deudores" << "AbrirCtaCteRptSDebeHaberClases"
                                        << QVariant(QVariantList { true, QStringLiteral("'C','P'") });
        QTest::newRow("saldos al haber") << "cxGrdPasivos" << "Acreedores" << "AbrirCtaCteRptSDebeHaberClases"
                                         << QVariant(QVariantList { false, QStringLiteral("Todos") });
        QTest::newRow("stock") << "cxGrdActivos" << "Stock" << "AbrirArticulosRptStockValorizado"
                               << QVariant(QVariantList { 0, QStringLiteral("5,6,7") });
        QTest::newRow("cheques en cartera") << "cxGrdActivos" << "Cartera" << "AbrirChequesMuestra" << QVariant();
        QTest::newRow("caja") << "cxGrdActivos" << "Caja" << QString() << QVariant();
        QTest::newRow("cheques rechazados") << "cxGrdPasivos" << "Rechazados" << QString() << QVariant();
    }
    void clicEnBarras()
    {
        QFETCH(QString, grafico);
        QFETCH(QString, leyenda);
        QFETCH(QString, pantalla);
        QFETCH(QVariant, argumento);
        ejecutar(QStringLiteral(
            "UPDATE DashBoardConfig SET ActivosSaldosAlDebeCaption = 'Deudores', ActivosCajaEftCaption = 'Caja', "
            "ActivosStockValCaption = 'Stock', ActivosChqsEnCarteraCaption = 'Cartera', "
            "PasivosSaldosAlHaberCaption = 'Acreedores', PasivosChqsRechazadosCaption = 'Rechazados', "
            "ActivosSDebeClasesEmpIN = '''C'',''P''', PasivosSHaberClasesEmpIN = 'Todos', "
            "ActivosStockValRubrosIN = '5-7', ActivosStockValTPrecio = 0, ActivosCajaEft = 1 "
            "WHERE Id_Entidad = 1"));
        const QStringList pantallas { QStringLiteral("AbrirCtaCteRptSDebeHaberClases"),
            QStringLiteral("AbrirArticulosRptStockValorizado"), QStringLiteral("AbrirChequesMuestra") };
        QList<std::pair<QString, QVariant>> abiertas;
        for (const QString& n : pantallas)
            RegistroPantallas::Registrar(n, [&abiertas, n](const QVariant& a) {
                abiertas.append({ n, a });
                return true;
            });
        const auto quitar = qScopeGuard([&] {
            for (const QString& n : pantallas)
                RegistroPantallas::Quitar(n);
        });
        std::unique_ptr<QWidget> p(CrearDashboardPpal());
        QVERIFY(p);
        QBarSet* barra = nullptr;
        for (QAbstractSeries* s : p->findChild<TGrafico*>(grafico)->chart()->series())
            if (auto* b = qobject_cast<QBarSeries*>(s))
                for (QBarSet* set : b->barSets())
                    if (set->label().startsWith(leyenda + QStringLiteral(" : ")))
                        barra = set;
        QVERIFY(barra);
        emit barra->clicked(0);
        if (pantalla.isEmpty()) {
            QVERIFY(abiertas.isEmpty());
            return;
        }
        QCOMPARE(abiertas.size(), 1);
        QCOMPARE(abiertas[0].first, pantalla);
        QCOMPARE(abiertas[0].second, argumento);
    }
};

QTEST_MAIN(TstDashboardPpal)
#include "tst_DashboardPpal.moc"
