// The dashboard's monthly and articles pages against a firm database: the month's figures from the
// document index (kinds counted per chart, the rankings, the month stepped back), and the articles
// page's sets, categories and charts over the line index. The pages are built, moved to a fixed
// date and read through their controls.
//
// Document index (own company 1; March 2025 unless said):
//   sales FactA of sellers 21..28 with SubTotal 10 × k (k = 1..8), IVA 2.1 × k, Total 12.1 × k;
//     customer 11 for k = 1..7, customer 12 for k = 8
//   purchases Cpr-A SubTotal 50, IVA 10.5; RetIVA (52) SubTotal 3, IVA 3; bank charge (127)
//     SubTotal 2, IVA 0.42; closing Z (80) SubTotal 1000, IVA 210
//   orders: state 7 SubTotal 5 (2024-06-01), state 8 SubTotal 7 (2025-01-10)
//   delivery notes: two in state 7, one in 8; work orders: one in state 5, one in 42
//   April 2025: one Cpr-A SubTotal 40; own company 2: one FactA of 999
// Line index (March 2015), article (category): price × quantity at hour
//   5th: A1 (1) 10 × 2 at 10:15; A2 (20) 5 × 1 at 10:40; A3 (21) 7 × 3 at 15:00
//   10th: A4 (22) 1 × 10; A6 (30) 100 × 1; a purchase line (2); own company 2 (1) 1000 × 1
// Sets: "Uno" 1,20-22; "Vacio" 40-41; "Malo" x-y.

#include "DashboardPaginas.h"
#include "DashboardSQL.h"
#include "DtMod.h"
#include "Graficos.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "TiposComprobantes.h"
#include "qmkNumero.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>
#include <memory>

class TstDashboard : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_dashboard"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    static TGrafico* grafico(QWidget* p, const char* nombre)
    {
        auto* g = p->findChild<TGrafico*>(QLatin1String(nombre));
        if (!g)
            qWarning("no chart %s", nombre);
        return g;
    }
    static QStringList columna(QTableWidget* g, int c)
    {
        QStringList r;
        for (int f = 0; f < g->rowCount(); ++f)
            r << g->item(f, c)->text();
        return r;
    }

    std::unique_ptr<QWidget> pag2(const QDate& fecha)
    {
        std::unique_ptr<QWidget> p(CrearDashboardPag2());
        if (p)
            FijarFechaDashboard(p.get(), fecha);
        return p;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(1);
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.FiltraSisXEntActiva = true;
        UsuarioActivo.FiltraSisXSucActiva = true;
        ejecutar(QStringLiteral("INSERT INTO DashBoardConfig (Id_Entidad) VALUES (1)"));
        QStringList emp, inx;
        emp << QStringLiteral("(11, 1, 'C01', 'Cliente Chico', 'C', 20)")
            << QStringLiteral("(12, 1, 'C02', 'Cliente Grande', 'C', 20)");
        for (int k = 1; k <= 8; ++k) {
            emp << QStringLiteral("(%1, 1, 'V%2', 'Vendedor %2', 'V', 20)").arg(20 + k).arg(k);
            inx << QStringLiteral("(1, 12, %1, %2, '2025-03-%3', '2025-03-%3', %4, %5, %6, 20)")
                       .arg(k < 8 ? 11 : 12)
                       .arg(20 + k)
                       .arg(k + 1, 2, 10, QChar(u'0'))
                       .arg(10 * k)
                       .arg(2.1 * k)
                       .arg(12.1 * k);
        }
        inx << "(1, 26, 17, NULL, '2025-03-05', '2025-03-05', 50, 10.5, 60.5, 20)"
            << "(1, 52, 17, NULL, '2025-03-06', '2025-03-06', 3, 3, 3, 20)"
            << "(1, 127, NULL, NULL, '2025-03-07', '2025-03-07', 2, 0.42, 2.42, 20)"
            << "(1, 80, NULL, NULL, '2025-03-08', '2025-03-08', 1000, 210, 1210, 20)"
            << "(1, 6, 11, NULL, '2024-06-01', '2024-06-01', 5, 0, 5, 7)"
            << "(1, 6, 11, NULL, '2025-01-10', '2025-01-10', 7, 0, 7, 8)"
            << "(1, 25, 11, NULL, '2025-03-10', '2025-03-10', 0, 0, 0, 7)"
            << "(1, 25, 11, NULL, '2025-03-11', '2025-03-11', 0, 0, 0, 7)"
            << "(1, 25, 11, NULL, '2025-03-12', '2025-03-12', 0, 0, 0, 8)"
            << "(1, 126, 11, NULL, '2025-03-12', '2025-03-12', 0, 0, 0, 5)"
            << "(1, 126, 11, NULL, '2025-03-13', '2025-03-13', 0, 0, 0, 42)"
            << "(1, 26, 17, NULL, '2025-04-03', '2025-04-03', 40, 8.4, 48.4, 20)"
            << "(2, 12, 11, 21, '2025-03-05', '2025-03-05', 999, 0, 999, 20)";
        ejecutar(QStringLiteral(
                     "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) VALUES ")
            + emp.join(u','));
        ejecutar(QStringLiteral(
                     "INSERT INTO ComprobantesINX (Id_Entidad, TipoComp, Id_Empresa, Id_Vendedor, Fecha, "
                     "FechaLIVA, SubTotal, IVA, Total, Estado) VALUES ")
            + inx.join(u','));

        ejecutar(QStringLiteral(
            "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Estado) VALUES "
            "(1, 1, 'A1', 'Tornillo', 20), (2, 1, 'A2', 'Tuerca', 20), (3, 1, 'A3', 'Arandela', 20),"
            "(4, 1, 'A4', 'Clavo', 20), (5, 1, 'A5', 'Arandela base', 20), (6, 1, 'A6', 'Taladro', 20)"));
        ejecutar(QStringLiteral("INSERT INTO ComprobantesDetINX (Id_Entidad, Fecha, Hora, TipoComp, Rubro, "
                                "Id_Articulo, Id_ArtBase, Precio, "
                                "Cantidad, Estado) VALUES "
                                "(1, '2015-03-05', '10:15', 12, 1, 1, NULL, 10, 2, 20), (1, '2015-03-05', "
                                "'10:40', 12, 20, 2, NULL, 5, 1, 20),"
                                "(1, '2015-03-05', '15:00', 12, 21, 3, 5, 7, 3, 20), (1, '2015-03-10', "
                                "'09:00', 12, 22, 4, NULL, 1, 10, 20),"
                                "(1, '2015-03-10', '09:30', 12, 30, 6, NULL, 100, 1, 20), (1, '2015-03-12', "
                                "'09:00', 26, 2, 1, NULL, 9, 9, 20),"
                                "(2, '2015-03-10', '09:00', 12, 1, 1, NULL, 1000, 1, 20)"));
        ejecutar(QStringLiteral("UPDATE Articulos_Rubros SET Nombre = 'Ferretería' WHERE CodRubro = 1"));
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros) VALUES "
            "(1, 1, 'Uno', '1,20-22'), (1, 2, 'Vacio', '40-41'), (1, 3, 'Malo', 'x-y')"));
    }
    void cleanupTestCase()
    {
        UsuarioActivo = TRUsuario {};
        m_firma.liberar();
    }
    void init() { m_msj.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // Kinds 52 and 127, the closings Z with the branch's option, and a month without sales.
    void totalesEIvaDelMes_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<bool>("cierresZ");
        QTest::addColumn<double>("ventas");
        QTest::addColumn<double>("compras");
        QTest::addColumn<double>("ivaVentas");
        QTest::addColumn<double>("ivaCompras");
        QTest::newRow("marzo") << QDate(2025, 3, 20) << false << 360.0 << 52.0 << 75.6 << 13.92;
        QTest::newRow("marzo con cierres Z")
            << QDate(2025, 3, 20) << true << 1360.0 << 52.0 << 285.6 << 13.92;
        QTest::newRow("abril sin ventas") << QDate(2025, 4, 2) << false << 0.0 << 40.0 << 0.0 << 8.4;
    }
    void totalesEIvaDelMes()
    {
        QFETCH(QDate, fecha);
        QFETCH(bool, cierresZ);
        QFETCH(double, ventas);
        QFETCH(double, compras);
        QFETCH(double, ivaVentas);
        QFETCH(double, ivaCompras);
        ejecutar(QStringLiteral("UPDATE Sucursales SET IncluyeCierresZEnIVA = %1 WHERE Id_Sucursal = 1")
                     .arg(cierresZ));
        auto p = pag2(fecha);
        QVERIFY(p);
        TGrafico* t = grafico(p.get(), "cxGrdTotalVentasCompras");
        QCOMPARE(t->serie(0).titulo, QStringLiteral("Total VENTAS  : ") + TextoImporte(ventas));
        QCOMPARE(t->serie(1).titulo, QStringLiteral("Total COMPRAS : ") + TextoImporte(compras));
        QCOMPARE(
            t->titulo().value(0), QStringLiteral("Dif.Ventas y Compras : ") + TextoImporte(ventas - compras));
        TGrafico* iva = grafico(p.get(), "cxGrdIVA");
        QCOMPARE(iva->serie(0).titulo, QStringLiteral("IVA COMPRAS : ") + TextoImporte(ivaCompras));
        QCOMPARE(iva->serie(1).titulo, QStringLiteral("IVA VENTAS : ") + TextoImporte(ivaVentas));
        // The orders are all of the company's, the same in every month.
        QCOMPARE(grafico(p.get(), "cxGrdPedidos")->serie(0).titulo, QStringLiteral("Facturados : 5"));
        QCOMPARE(grafico(p.get(), "cxGrdPedidos")->serie(1).titulo, QStringLiteral("Pendientes : 7"));
        if (fecha.month() == 4)
            QCOMPARE(grafico(p.get(), "cxGrdVend")->datos().filas(), 0);
        ejecutar(QStringLiteral("UPDATE Sucursales SET IncluyeCierresZEnIVA = FALSE"));
    }

    void rankingsYConteos()
    {
        auto p = pag2(QDate(2025, 3, 31));
        QVERIFY(p);
        capturarVentana(p.get(), QStringLiteral("dashboard_mensual"));
        const TDatosGrafico v = grafico(p.get(), "cxGrdVend")->datos();
        QCOMPARE(v.filas(), 7);
        QCOMPARE(v.etiquetas.first(), QStringLiteral("V8 Vendedor 8"));
        QVERIFY(!v.etiquetas.contains(QStringLiteral("V1 Vendedor 1")));
        QCOMPARE(grafico(p.get(), "cxGrdEmp")->datos().etiquetas,
            (QStringList { QStringLiteral("C01 Cliente Chico"), QStringLiteral("C02 Cliente Grande") }));
        QCOMPARE(grafico(p.get(), "cxGrdRemitos")->serie(0).titulo, QStringLiteral("Facturados    : 2"));
        QCOMPARE(grafico(p.get(), "cxGrdRemitos")->serie(1).titulo, QStringLiteral("No Facturados : 1"));
        QCOMPARE(grafico(p.get(), "cxGrdOTrab")->serie(0).titulo, QStringLiteral("Pendientes  : 1"));
        QCOMPARE(grafico(p.get(), "cxGrdOTrab")->serie(1).titulo, QStringLiteral("Finalizados : 1"));
        QCOMPARE(grafico(p.get(), "cxGrdVentas")->titulo().value(0), QStringLiteral("Facturación 2025"));
        QCOMPARE(grafico(p.get(), "cxGrdVentas")->datos().etiquetas, QStringList { QStringLiteral("3-Mar") });

        // From 31 March one month back is February, whole.
        QTest::mouseClick(p->findChild<QWidget*>(QStringLiteral("cxBtnPrev")), Qt::LeftButton);
        QCOMPARE(p->findChild<QLabel*>(QStringLiteral("cxLblTit"))->text(), QStringLiteral("Febrero 2025"));
        QCOMPARE(grafico(p.get(), "cxGrdVend")->datos().filas(), 0);
        QTest::keyClick(p.get(), Qt::Key_Escape);
        QCOMPARE(CodigoPaginaDashboard(p.get()), 0);
    }

    // A page opened without a date reads the current period once it is shown, not before.
    void leidaAlMostrarse()
    {
        std::unique_ptr<QWidget> mensual(CrearDashboardPag2());
        std::unique_ptr<QWidget> arts(CrearDashboardArts());
        QVERIFY(mensual && arts);
        auto* ventas = grafico(mensual.get(), "cxGrdVentas");
        auto* pie = arts->findChild<QLabel*>(QStringLiteral("PieConjuntos"));
        QVERIFY(ventas->titulo().isEmpty());
        QVERIFY(pie->text().isEmpty());
        mensual->show();
        arts->show();
        QCOMPARE(ventas->titulo(),
            QStringList {
                QStringLiteral("Facturación ") + QString::number(GetFechaHoraServidor().date().year()) });
        QCOMPARE(pie->text(), QStringLiteral("Sin Movimientos"));

        // At the page's size the five small charts are seen whole, none left behind the scroll bar.
        auto* franja = mensual->findChild<QScrollArea*>(QStringLiteral("SbxGraficosChicos"));
        QVERIFY(franja);
        QVERIFY(QTest::qWaitForWindowExposed(mensual.get()));
        QTRY_COMPARE(franja->horizontalScrollBar()->maximum(), 0);
        auto* ot = grafico(mensual.get(), "cxGrdOTrab");
        QVERIFY(ot->width() >= 236);
        const QPoint esquina = ot->mapTo(franja->viewport(), QPoint(ot->width(), ot->height()));
        QVERIFY(esquina.x() <= franja->viewport()->width());
        QVERIFY(esquina.y() <= franja->viewport()->height());
    }

    void conjuntosYRubros()
    {
        std::unique_ptr<QWidget> p(CrearDashboardArts());
        QVERIFY(p);
        FijarFechaDashboard(p.get(), QDate(2015, 3, 5));
        auto* conj = p->findChild<QTableWidget*>(QStringLiteral("GrdConjuntos"));
        QCOMPARE(columna(conj, 0), QStringList { QStringLiteral("Uno") });
        QCOMPARE(conj->item(0, 1)->data(Qt::UserRole).toDouble(), 56.0);
        auto* rub = p->findChild<QTableWidget*>(QStringLiteral("GrdRubros"));
        QCOMPARE(columna(rub, 1), (QStringList { "21", "1", "22", "20" }));
        QCOMPARE(rub->item(1, 0)->text(), QStringLiteral("Ferretería"));
        QCOMPARE(rub->item(0, 0)->text(), QStringLiteral("Sin Nombre de Rubro"));
        // Variants not in use: the group is hidden and A3 stands under its own code.
        QVERIFY(p->findChild<QGroupBox*>(QStringLiteral("GrpVariantes"))->isHidden());
        auto* arts = p->findChild<QTableWidget*>(QStringLiteral("GrdArticulos"));
        QCOMPARE(columna(arts, 0), QStringList { QStringLiteral("A3 - Arandela") });
        QCOMPARE(arts->horizontalHeaderItem(2)->text(), QStringLiteral("Totales"));
        QCOMPARE(grafico(p.get(), "cxGrdDBCVVentas")->datos().columna(QStringLiteral("Total")),
            (QList<double> { 46, 110 }));

        // Quantities: the sums follow, the articles grid keeps both figures under its captions.
        p->findChild<QRadioButton*>(QStringLiteral("RbCantidades"))->click();
        QCOMPARE(grafico(p.get(), "cxGrdDBCVVentas")->datos().columna(QStringLiteral("Total")),
            (QList<double> { 6, 11 }));
        QCOMPARE(conj->horizontalHeaderItem(1)->text(), QStringLiteral("Cantidades"));
        QCOMPARE(arts->horizontalHeaderItem(2)->text(), QStringLiteral("Totales"));
        QCOMPARE(columna(rub, 1), (QStringList { "22", "21", "1", "20" }));
        rub->setCurrentCell(1, 0);
        QCOMPARE(columna(arts, 0), QStringList { QStringLiteral("A3 - Arandela") });
        QCOMPARE(arts->item(0, 1)->data(Qt::UserRole).toDouble(), 3.0);
        QCOMPARE(arts->item(0, 2)->data(Qt::UserRole).toDouble(), 21.0);
        capturarVentana(p.get(), QStringLiteral("dashboard_articulos"));

        // The daily period: its label and one point per hour with sales.
        p->findChild<QRadioButton*>(QStringLiteral("RbDiario"))->click();
        QCOMPARE(p->findChild<QLabel*>(QStringLiteral("LblDia"))->text(),
            QStringLiteral("Jueves 5 de Marzo de 2015"));
        QCOMPARE(grafico(p.get(), "cxGrdDBCVVentas")->datos().etiquetas, (QStringList { "10:15", "15:00" }));

        // Activation brings the month back, whatever period was shown.
        QEvent activa(QEvent::WindowActivate);
        QApplication::sendEvent(p.get(), &activa);
        QApplication::sendEvent(p.get(), &activa);
        QVERIFY(p->findChild<QRadioButton*>(QStringLiteral("RbMensual"))->isChecked());
        QCOMPARE(grafico(p.get(), "cxGrdDBCVVentas")->datos().filas(), 2);
    }

    void sinConjuntos()
    {
        ejecutar(QStringLiteral("UPDATE Articulos_Conjuntos SET Id_Entidad = 2"));
        std::unique_ptr<QWidget> p(CrearDashboardArts());
        FijarFechaDashboard(p.get(), QDate(2015, 3, 5));
        QCOMPARE(p->findChild<QTableWidget*>(QStringLiteral("GrdConjuntos"))->rowCount(), 0);
        QCOMPARE(columna(p->findChild<QTableWidget*>(QStringLiteral("GrdRubros")), 1),
            (QStringList { "30", "21", "1", "22", "20" }));
        ejecutar(QStringLiteral("UPDATE Articulos_Conjuntos SET Id_Entidad = 1"));
    }
};

QTEST_MAIN(TstDashboard)
#include "tst_Dashboard.moc"
