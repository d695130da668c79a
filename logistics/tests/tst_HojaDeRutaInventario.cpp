// The route sheet's gathering and printed pages, and the stock count's document, rows and sheet.

#include "FirmaLogistica.h"
#include "HojaDeRuta.h"
#include "HojaDeRutaDatos.h"
#include "Inventarios.h"
#include "InventariosABM.h"

#include "DtMod.h"
#include <QtTest>

class TstHojaDeRutaInventario : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_hojaderuta"), false };
    FirmaLogistica m_f { m_db };
    int m_factura = 0, m_factura2 = 0, m_remito = 0;

    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // The work tables are temporary tables of the program's connection.
    QVariant valorTmp(const QString& sql) { return ValorSQL(sql, QStringLiteral("tst"), QStringLiteral("q")); }
    void ejecutarTmp(const QString& sql) { QVERIFY(EjecutaSQL(QStringLiteral("tst"), QStringLiteral("q"), sql)); }
    QString filas()
    {
        return valorTmp(QStringLiteral("SELECT GROUP_CONCAT(Id_Comprobante ORDER BY Fecha, TipoComprobante, NroComprobante) FROM CompTMP")).toString();
    }
    static QString ids(std::initializer_list<int> l)
    {
        QStringList r;
        for (int i : l)
            r << QString::number(i);
        return r.join(u',');
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_f.crear(), qPrintable(m_f.firma().error()));
        const QDate d(2024, 6, 10);
        m_factura = m_f.documento(12, m_f.cliente1, { { 1, 2, 100, 1.5 }, { 2, 1, 50, 2.25 } }, QStringLiteral("10"), {}, 0, d);
        m_factura2 = m_f.documento(13, m_f.cliente2, { { 1, 1, 100, 1.5 } }, QStringLiteral("11"), {}, 0, d.addDays(1));
        m_remito = m_f.documento(25, m_f.cliente1, { { 3, 4, 0, 1 } }, QStringLiteral("12"), {}, 0, d);
        m_f.documento(22, m_f.cliente1, { { 3, 1, 1 } }, QStringLiteral("13"), {}, 0, d); // a quotation: never taken
        // Stock: article 1 in two warehouses, 2 in one; 3 keeps no stock; 4 is deleted.
        m_f.ejecutar("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock) VALUES "
                     "(1, 1, 1, 10), (1, 1, 2, 5), (2, 1, 1, 7), (3, 1, 1, 9), (4, 1, 1, 3)");
        m_f.ejecutar("UPDATE Articulos SET ManejaStock = (Id_Articulo IN (1, 2, 4, 5)), Estado = IF(Id_Articulo = 4, 22, 20)");
        m_f.ejecutar("UPDATE Articulos SET Estado = 3 WHERE Id_Articulo = 5");
        QVERIFY(CrearCompTMP());
    }
    void cleanupTestCase() { m_f.firma().liberar(); }
    void init()
    {
        VaciarCompTMP();
        m_f.mensajes().limpiar();
    }
    void cleanup() { m_f.firma().verificarSinMensajes(); }

    void periodo_data()
    {
        QTest::addColumn<bool>("facturas");
        QTest::addColumn<bool>("remitos");
        QTest::addColumn<QString>("esperado"); // by date, type and number
        QTest::newRow("ambos") << true << true << "f1,r,f2";
        QTest::newRow("solo facturas") << true << false << "f1,f2";
        QTest::newRow("remitos solos") << false << true << "r";
    }
    void periodo()
    {
        QFETCH(bool, facturas);
        QFETCH(bool, remitos);
        QFETCH(QString, esperado);
        const int n = GenerarHojaDeRutaPeriodo(TiposHojaDeRuta(facturas, remitos), QDate(2024, 6, 1), QDate(2024, 6, 30));
        QString e = esperado;
        e.replace(QStringLiteral("f1"), QString::number(m_factura))
            .replace(QStringLiteral("f2"), QString::number(m_factura2))
            .replace(QStringLiteral("r"), QString::number(m_remito));
        QCOMPARE(filas(), e);
        QCOMPARE(n, int(esperado.count(u',') + 1));
    }

    // The weight is the sum of the lines' Peso; a document added by number joins once.
    void pesoYAgregado()
    {
        QCOMPARE(AgregarComprobanteHojaDeRuta(m_factura), 1);
        QVERIFY(EstaEnHojaDeRuta(m_factura));
        QVERIFY(!EstaEnHojaDeRuta(m_remito));
        QCOMPARE(valorTmp(QStringLiteral("SELECT CONCAT(ROUND(TotalPeso, 2), '/', Imprimir, '/', NroComprobante) FROM CompTMP")).toString(),
            QStringLiteral("3.75/1/0001-00000010"));
    }

    void impresion_data()
    {
        QTest::addColumn<bool>("imprimeTotal");
        QTest::addColumn<bool>("ninguno");
        QTest::newRow("con total") << true << false;
        QTest::newRow("sin total: el peso en su lugar") << false << false;
        QTest::newRow("ninguna fila tildada") << true << true;
    }
    void impresion()
    {
        QFETCH(bool, imprimeTotal);
        QFETCH(bool, ninguno);
        GenerarHojaDeRutaPeriodo(TiposHojaDeRuta(true, true), QDate(2024, 6, 1), QDate(2024, 6, 30));
        ejecutarTmp(QStringLiteral("UPDATE CompTMP SET Imprimir = %1, Observacion = 'Timbre 2' WHERE Id_Comprobante = %2")
                         .arg(ninguno ? QStringLiteral("FALSE") : QStringLiteral("TRUE"))
                         .arg(m_factura));
        if (ninguno)
            ejecutarTmp(QStringLiteral("UPDATE CompTMP SET Imprimir = FALSE"));
        TOpcionesHojaDeRuta o;
        o.vuelto = 200;
        o.imprimeTotal = imprimeTotal;
        o.observacion = QStringLiteral("Salir temprano");
        const QList<TReporteCompuesto> r = ComponerHojaDeRuta(o, {});
        QCOMPARE(r.size(), ninguno ? 1 : 2);
        if (imprimeTotal && !ninguno) {
            guardarPdfPrueba(r[0], QStringLiteral("hoja_de_ruta"));
            guardarPdfPrueba(r[1], QStringLiteral("hoja_de_ruta_resumen"));
        }
        const TPaginaReporte& p = r[0].paginas.first();
        QCOMPARE(p.filasDetalle, ninguno ? 0 : 3);
        const double total = ninguno ? 0 : 250 + 100 + 0;
        QCOMPARE(p.Texto(QStringLiteral("TotalAEntregar")),
            QStringLiteral("Total a Entregar con cambio en efectivo incluido \"%1\" : %2")
                .arg(TextoImporteReporte(200), TextoImporteReporte(200 + total)));
        QCOMPARE(p.Texto(QStringLiteral("ObservacionHoja")), QStringLiteral("Observación : Salir temprano"));
        QCOMPARE(p.Textos(QStringLiteral("Total")).isEmpty(), !imprimeTotal || ninguno);
        if (!ninguno) {
            QCOMPARE(p.Textos(QStringLiteral("Observacion")).contains(QStringLiteral("Timbre 2")), true);
            // The summary: articles 1 (2 + 1), 2 and 3 of the printed documents.
            QCOMPARE(r[1].paginas.first().Textos(QStringLiteral("CantidadTotal")).size(), 3);
        }
    }

    void inventario_data()
    {
        QTest::addColumn<int>("deposito");
        QTest::addColumn<QString>("filas"); // article:warehouse:stock
        QTest::newRow("todos los depositos") << 0 << "1:0:15,2:0:7";
        QTest::newRow("deposito 2") << 2 << "1:2:5,2:2:0";
    }
    void inventario()
    {
        QFETCH(int, deposito);
        QFETCH(QString, filas);
        QCOMPARE(PrevisualizarInventario(deposito), 2);
        TRComprobante inv;
        QVERIFY(GenerarInventario(inv));
        QVERIFY(inv.IdComprobante > 0);
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(TipoComprobante, '/', Estado) FROM Facturas WHERE Id_Comprobante = %1")
                           .arg(inv.IdComprobante))
                     .toString(),
            QStringLiteral("11/20"));
        QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Id_Articulo, ':', Id_Deposito, ':', ROUND(Stock)) "
                                      "ORDER BY Id_Articulo) FROM InvetarioDetalle WHERE Id_CompInventario = %1")
                           .arg(inv.IdComprobante))
                     .toString(),
            filas);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Stock")).toInt(), 0);
        // The first print and a reprint from the viewer are the same sheet.
        const TReporteCompuesto a = ComponerInventario(inv.IdComprobante);
        const TReporteCompuesto b = ComponerInventario(inv.IdComprobante);
        const TPaginaReporte& p = a.paginas.first();
        guardarPdfPrueba(a, QStringLiteral("inventario_%1").arg(deposito));
        QCOMPARE(p.filasDetalle, 2);
        QVERIFY(p.Texto(QStringLiteral("Titulo")).endsWith(QStringLiteral(" del ") + GetFechaHoraServidor().date().toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(p.Texto(QStringLiteral("Responsable")), QStringLiteral("Responsable : ") + valor(QStringLiteral("SELECT GetUsuarioComprobante(%1)").arg(inv.IdComprobante)).toString());
        QCOMPARE(b.paginas.first().Textos(QStringLiteral("Stock")), p.Textos(QStringLiteral("Stock")));
        QCOMPARE(b.paginas.first().Texto(QStringLiteral("Titulo")), p.Texto(QStringLiteral("Titulo")));
    }
};

QTEST_MAIN(TstHojaDeRutaInventario)
#include "tst_HojaDeRutaInventario.moc"
