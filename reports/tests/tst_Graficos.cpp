// The statistics charts: the monthly, weekday, category and document queries against a firm
// database, and the chart screen (series switched by permission, the data panel's totals, the
// bitmap and the landscape print). Fixture (own company 1, dollars at 200), lines by document:
//   1 FactA  2025-01-20 C 11, Impago:      2 × 100.00 (cost 60), category 1
//   5 FactA  2025-01-25 C 12, Pago 03-01:  1 × 40.00 (cost 10), category 1
//   9 FactA  2025-01-19 C 12, Pago 01-19:  1 × 1.00 (cost 0), category 1 (a Sunday)
//   4 Cpr-A  2025-02-10 supplier 17:       3 × 10.00 (cost 10), category 2
//   6 FactC  2025-02-15 C 11, Impago (no lines); 8 FactB 2025-02-20 C 11, Impago (no lines)
//   2 FactB  2025-03-05 C 11, Pago 04-10:  1 × 50.00 in dollars (cost 30), category 1
//   3 NCr-A  2025-03-06 C 11:             −1 × 100.00 (cost 60), category 1
//   7 FactA  2024-02-29 C 11:              1 × 7.00 (cost 0), category 1
//   10 FactA 2025-03-07 of own company 2:  1 × 999.00, category 1

#include "DtMod.h"
#include "FiltroRptComprobantes.h"
#include "GraficosEstadisticos.h"
#include "GraficosSQL.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "TiposComprobantes.h"
#include "qmkNumero.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

namespace {

struct Fila {
    QString etiqueta;
    double precio, costo, dif;
};

} // namespace

class TstGraficos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_graficos"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    static TParamGrafico param(const QDate& d, const QDate& h)
    {
        TParamGrafico p;
        p.Desde = d;
        p.Hasta = h;
        p.Rubros = QStringLiteral("1,2");
        p.RubrosRango = QStringLiteral("1-2");
        p.Tipos = QStringLiteral("12,13,18");
        return p;
    }

    // Runs the monthly chart's script and reads its months on the program's connection.
    QList<Fila> mensual(TGraficoMensual g, const TParamGrafico& p)
    {
        QList<Fila> r;
        QSqlQuery q(DtMod->MyConnection());
        for (const QString& s : ScriptGraficoMensual(g, p))
            if (!q.exec(s))
                qWarning() << q.lastError().text() << s;
        const QString sql = SqlPeriodosGrafico(g, p);
        if (!q.exec(sql))
            qWarning() << q.lastError().text() << sql;
        while (q.next())
            r << Fila { q.value(0).toString(), q.value(QStringLiteral("TotalPrecio")).toDouble(),
                q.value(QStringLiteral("TotalCosto")).toDouble(),
                q.value(QStringLiteral("TotalDiferencia")).toDouble() };
        for (const QString& s : ScriptBorrarGraficoMensual(g))
            q.exec(s);
        return r;
    }

    static TDatosGrafico datosDePrueba()
    {
        TDatosGrafico d;
        d.etiquetas = { QStringLiteral("2025-01"), QStringLiteral("2025-02"), QStringLiteral("2025-03") };
        d.columnas = ColumnasGrafico(TGraficoEstadistico::Articulo);
        d.valores = { { 240, 0, 9900 }, { 130, 0, 5940 }, { 110, 0, 3960 }, { 3, 0, 0 } };
        return d;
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
        // A user bound to the active own company and branch.
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.FiltraSisXEntActiva = true;
        UsuarioActivo.FiltraSisXSucActiva = true;
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                "TipoComprobante, NroPtoVta, "
                                "NroComprobante, Fecha, FechaPago, Id_Empresa, Total, Saldo, Estado) VALUES "
                                "(1, 1, 1, 1, 12, '0001', '1', '2025-01-20', NULL, 11, 242, 242, 2),"
                                "(5, 1, 1, 1, 12, '0001', '5', '2025-01-25', '2025-03-01', 12, 48.4, 0, 1),"
                                "(9, 1, 1, 1, 12, '0001', '9', '2025-01-19', '2025-01-19', 12, 1.21, 0, 1),"
                                "(4, 1, 1, 1, 26, '0001', '4', '2025-02-10', NULL, 17, 36.3, 36.3, 2),"
                                "(6, 1, 1, 1, 14, '0001', '6', '2025-02-15', NULL, 11, 70, 70, 2),"
                                "(8, 1, 1, 1, 13, '0001', '8', '2025-02-20', NULL, 11, 500, 500, 2),"
                                "(2, 1, 1, 1, 13, '0001', '2', '2025-03-05', '2025-04-10', 11, 12100, 0, 1),"
                                "(3, 1, 1, 1, 18, '0001', '3', '2025-03-06', NULL, 11, 121, 0, 20),"
                                "(7, 1, 1, 1, 12, '0001', '7', '2024-02-29', NULL, 11, 7, 7, 2),"
                                "(10, 2, 1, 1, 12, '0001', '10', '2025-03-07', NULL, 11, 999, 999, 2)"));
        ejecutar(QStringLiteral(
            "INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, NroDeRenglon, "
            "TipoComprobante, "
            "Fecha, Id_Empresa, Id_Proveedor, Id_Vendedor, Id_Articulo, Cantidad, Precio, PrecioCosto, "
            "Descuento, "
            "DescuentoTotal, Divisa, CotizacionDivisa, Rubro, Estado) VALUES "
            "(1, 1, 1, 1, 1, 12, '2025-01-20', 11, NULL, 21, 1, 2, 100, 60, 0, 0, 'P', 1, 1, 20),"
            "(1, 1, 1, 5, 1, 12, '2025-01-25', 12, NULL, 21, 1, 1, 40, 10, 0, 0, 'P', 1, 1, 20),"
            "(1, 1, 1, 9, 1, 12, '2025-01-19', 12, NULL, 21, 2, 1, 1, 0, 0, 0, 'P', 1, 1, 20),"
            "(1, 1, 1, 4, 1, 26, '2025-02-10', 0, 17, NULL, 3, 3, 10, 10, 0, 0, 'P', 1, 2, 20),"
            "(1, 1, 1, 2, 1, 13, '2025-03-05', 11, NULL, 21, 1, 1, 50, 30, 0, 0, 'D', 200, 1, 20),"
            "(1, 1, 1, 3, 1, 18, '2025-03-06', 11, NULL, 21, 1, -1, 100, 60, 0, 0, 'P', 1, 1, 20),"
            "(1, 1, 1, 7, 1, 12, '2024-02-29', 11, NULL, 21, 1, 1, 7, 0, 0, 0, 'P', 1, 1, 20),"
            "(2, 1, 1, 10, 1, 12, '2025-03-07', 11, NULL, 21, 1, 1, 999, 0, 0, 0, 'P', 1, 1, 20)"));
    }
    void cleanupTestCase()
    {
        UsuarioActivo = TRUsuario {};
        m_firma.liberar();
    }
    void init() { m_msj.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    // Every month of the range gets its row, at zero when empty; dollars enter at their rate; the
    // other own company stays out; a credit note subtracts.
    void mensualPorRubros_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<QStringList>("etiquetas");
        QTest::addColumn<QList<double>>("precios");
        QTest::addColumn<QList<double>>("costos");
        QTest::newRow("15 de enero al 10 de marzo")
            << QDate(2025, 1, 15) << QDate(2025, 3, 10) << QStringList { "2025-01", "2025-02", "2025-03" }
            << QList<double> { 241, 0, 9900 } << QList<double> { 130, 0, 5940 };
        QList<double> bisiesto(12, 0.0);
        bisiesto[1] = 7;
        QStringList meses;
        for (int m = 1; m <= 12; ++m)
            meses << QStringLiteral("2024-%1").arg(m, 2, 10, QChar(u'0'));
        QTest::newRow("año bisiesto completo")
            << QDate(2024, 1, 1) << QDate(2024, 12, 31) << meses << bisiesto << QList<double>(12, 0.0);
    }
    void mensualPorRubros()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(QStringList, etiquetas);
        QFETCH(QList<double>, precios);
        QFETCH(QList<double>, costos);
        const QList<Fila> filas = mensual(TGraficoMensual::Rubros, param(desde, hasta));
        QCOMPARE(filas.size(), etiquetas.size());
        for (int i = 0; i < filas.size(); ++i) {
            QCOMPARE(filas[i].etiqueta, etiquetas[i]);
            QCOMPARE(filas[i].precio, precios[i]);
            QCOMPARE(filas[i].costo, costos[i]);
            QCOMPARE(filas[i].dif, precios[i] - costos[i]);
        }
    }

    // Only "Pago": the lines of the documents paid in the range, grouped by their own date.
    void soloPagoPorFechaDePago()
    {
        TParamGrafico p = param(QDate(2025, 3, 1), QDate(2025, 4, 30));
        p.Estados.incluir(1);
        QSqlQuery q(DtMod->MyConnection());
        for (const QString& s : ScriptGraficoMensual(TGraficoMensual::Rubros, p))
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("SELECT Ano, Mes, TotalPrecio FROM Grf_x_Rubros ORDER BY Ano, Mes")));
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1-%2:%3")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toDouble());
        QCOMPARE(r, (QStringList { "2025-1:40", "2025-3:10000" }));

        // Another state keeps the document's date and filters by the header's state.
        p.Estados.vaciar();
        p.Estados.incluir(2);
        p.Desde = QDate(2025, 1, 1);
        const QList<Fila> f = mensual(TGraficoMensual::Rubros, p);
        QCOMPARE(f.size(), 4);
        QCOMPARE(f[0].precio, 200.0);
        QCOMPARE(f[2].precio, 0.0);
    }

    // The company chart: only purchase kinds select the company's lines as supplier.
    void empresaComoProveedorOCliente()
    {
        TParamGrafico p = param(QDate(2025, 1, 1), QDate(2025, 3, 31));
        p.Tipos = QStringLiteral("26");
        p.IdEmpresa = 17;
        p.ComoProveedor = true;
        QCOMPARE(mensual(TGraficoMensual::Empresa, p).at(1).precio, 30.0);
        p.ComoProveedor = false;
        QCOMPARE(mensual(TGraficoMensual::Empresa, p).at(1).precio, 0.0);
        p.Tipos = QStringLiteral("12,13,18");
        p.IdEmpresa = 11;
        const QList<Fila> c = mensual(TGraficoMensual::Empresa, p);
        QCOMPARE(c.at(0).precio, 200.0);
        QCOMPARE(c.at(2).precio, 9900.0);
    }

    void documentosImpagosAyB()
    {
        TParamGrafico p = param(QDate(2025, 1, 1), QDate(2025, 3, 31));
        p.Tipos = QStringLiteral("12,13");
        p.Estados.incluir(2);
        TFiltroRptComprobantes f;
        TDatosGrafico d;
        QVERIFY(LeerDatosGrafico(QStringLiteral("tst"), QString(), SqlGraficoComprobantes(p, f),
            EtiquetaGrafico(TGraficoEstadistico::Comprobantes),
            ColumnasGrafico(TGraficoEstadistico::Comprobantes), d));
        QCOMPARE(d.etiquetas, (QStringList { "2025-01", "2025-02" }));
        QCOMPARE(d.columna(QStringLiteral("TotalFormularios")), (QList<double> { 1, 1 }));
        QCOMPARE(d.columna(QStringLiteral("TotalComprobantes")), (QList<double> { 242, 500 }));
    }

    void diasDeLaSemana()
    {
        TParamGrafico p = param(QDate(2025, 1, 1), QDate(2025, 3, 31));
        p.Tipos = QStringLiteral("12,13,18,26");
        TDatosGrafico d;
        QVERIFY(LeerDatosGrafico(QStringLiteral("tst"), QString(), SqlGraficoSemanal(p),
            EtiquetaGrafico(TGraficoEstadistico::EvoSemanal),
            ColumnasGrafico(TGraficoEstadistico::EvoSemanal), d));
        QCOMPARE(d.etiquetas, (QStringList { "Domingo", "Lunes", "Miércoles", "Jueves", "Sabado" }));
        QCOMPARE(d.columna(QStringLiteral("TotalCantidad")), (QList<double> { 1, 5, 1, -1, 1 }));
    }

    // Without "Permite ver Costos" no cost or difference element exists on the screen.
    void sinPermisoDeCostos()
    {
        std::unique_ptr<QDialog> f(
            CrearFrmGrafico(TGraficoEstadistico::Articulo, datosDePrueba(), { "T" }, false));
        QStringList casillas;
        for (QCheckBox* c : f->findChildren<QCheckBox*>())
            casillas << c->text();
        QCOMPARE(casillas, (QStringList { "Total Importe", "Total Cantidad" }));
        auto* g = f->findChild<QTableWidget*>(QStringLiteral("GrdDatos"));
        QCOMPARE(g->columnCount(), 3);
        QVERIFY(!f->findChild<QLabel*>(QStringLiteral("LblTotCol2")));
        QVERIFY(!f->findChild<QLabel*>(QStringLiteral("LblTotCol3")));
        auto* graf = f->findChild<TGrafico*>();
        QCOMPARE(graf->cantidadSeries(), 2);
    }

    // "&Ver Datos" shows the sums of the grid's columns and switches back.
    void verDatosSumaLaGrilla()
    {
        std::unique_ptr<QDialog> f(
            CrearFrmGrafico(TGraficoEstadistico::Articulo, datosDePrueba(), { "T" }, true));
        f->show();
        auto* ver = f->findChild<QPushButton*>(QStringLiteral("BtnVerDatos"));
        ver->click();
        QCOMPARE(ver->text(), QStringLiteral("Muestra Gráfico"));
        QVERIFY(!f->findChild<TGrafico*>()->isVisible());
        auto* g = f->findChild<QTableWidget*>(QStringLiteral("GrdDatos"));
        QVERIFY(g->isVisible());
        for (int c = 1; c < g->columnCount(); ++c) {
            double s = 0;
            for (int r = 0; r < g->rowCount(); ++r)
                s += g->item(r, c)->data(Qt::UserRole).toDouble();
            auto* l = f->findChild<QLabel*>(QStringLiteral("LblTotCol%1").arg(c));
            QVERIFY(l);
            QCOMPARE(l->text(), TextoImporte(s));
        }
        ver->click();
        QCOMPARE(ver->text(), QStringLiteral("Muestra Datos"));
        QVERIFY(f->findChild<TGrafico*>()->isVisible());
    }

    // The bitmap through the save dialog, with its message; the print in landscape to a PDF.
    void guardarEImprimir()
    {
        std::unique_ptr<QDialog> f(
            CrearFrmGrafico(TGraficoEstadistico::Rubros, datosDePrueba(), { "Título", "Línea" }, true));
        f->show();
        capturarVentana(f.get(), QStringLiteral("grafico_rubros"));
        // The proposed name, with the bitmap extension, in the folder the user goes to.
        const QString archivo = m_firma.archivo(QStringLiteral("Grafico_por_rubros.BMP"));
        alAbrirse([archivo](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            QVERIFY(fd);
            QCOMPARE(fd->windowTitle(), QStringLiteral("Ingrese Nombre para Guardar el Gráfico"));
            fd->setDirectory(QFileInfo(archivo).absolutePath());
            QMetaObject::invokeMethod(fd, "accept");
        });
        f->findChild<QPushButton*>(QStringLiteral("BtnGuardar"))->click();
        QVERIFY(QFileInfo::exists(archivo));
        QCOMPARE(QImage(archivo).isNull(), false);
        QCOMPARE(m_msj.ultimo().texto, QStringLiteral("Gráfico guardado con exito en ") + archivo);
        m_msj.limpiar();

        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_firma.archivo(QStringLiteral("grafico.pdf"));
        impresora.setOutputFileName(pdf);
        ImprimirGraficoEn(f->findChild<TGrafico*>(), impresora);
        QCOMPARE(impresora.pageLayout().orientation(), QPageLayout::Landscape);
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
        if (!carpeta.isEmpty())
            QFile::copy(pdf, carpeta + QStringLiteral("/grafico_rubros.pdf"));
    }

    // A month's days and the bars' captions under a narrow chart stand upright instead of being
    // cut, and lie flat again when the chart is wide; bar captions carry the value rounded to the
    // cent.
    void etiquetasYValoresEnBarras()
    {
        TDatosGrafico d;
        d.columnas = { QStringLiteral("Total") };
        d.valores = { {} };
        for (int dia = 1; dia <= 31; ++dia) {
            d.etiquetas << QStringLiteral("%1 Mié").arg(dia);
            d.valores[0] << dia + 0.125;
        }
        TGrafico g;
        g.resize(300, 200);
        g.setValoresEnBarras(true);
        g.setDatos(
            d, TTipoGrafico::Barras, { { QStringLiteral("Total"), QStringLiteral("Total"), true, {} } });
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTRY_VERIFY(g.etiquetasVerticales());
        // The captions, wider than the narrow bars, stand upright along them too.
        auto* barras = qobject_cast<QBarSeries*>(g.chart()->series().value(0));
        QVERIFY(barras && barras->isLabelsVisible());
        QTRY_COMPARE(barras->labelsAngle(), -90.0);
        g.resize(3000, 200);
        QTRY_VERIFY(!g.etiquetasVerticales());
        QTRY_COMPARE(barras->labelsAngle(), 0.0);
        QCOMPARE(barras->barSets().value(0)->at(0), 1.13);
        QCOMPARE(d.valores[0][0], 1.125); // the rows keep their own value
    }
};

QTEST_MAIN(TstGraficos)
#include "tst_Graficos.moc"
