// What the editor's kind decides on its own, as tables: the document type of every kind for each
// letter class, the foreign supplier, the fixed types, the MiPyME credit types, the electronic and
// fiscal flags by the point of sale's emission class, and the point of sale each kind takes.

#include "TiposFacturador.h"

#include <QtTest>

class TstTiposFacturador : public QObject {
    Q_OBJECT

    TConjuntosTiposComprobantes m_c;

private slots:
    void initTestCase()
    {
        InicConjuntosTiposComprobantes(m_c);
        LlenaTiposComprobantes(m_c, 1, {});
    }

    void tipoPorLetra_data()
    {
        QTest::addColumn<QList<int>>("tipos");
        QTest::addColumn<QList<int>>("porClase"); // letter class 0, A, B, C, E, M
        QTest::addColumn<bool>("compra");
        const auto fila = [](const char* nombre, QList<int> tipos, QList<int> esperados, bool compra = false) {
            QTest::newRow(nombre) << tipos << esperados << compra;
        };
        fila("facturas", { 0, 1 }, { 1, 12, 13, 14, 44, 123 });
        fila("notas de crédito: sin letra también es nota de crédito", { 2, 3 }, { 18, 18, 19, 20, 46, 125 });
        fila("notas de débito y rechazo de cheques", { 4, 5, 20 }, { 7, 15, 16, 17, 45, 124 });
        fila("compras: M no existe", { 12, 13 }, { 3, 26, 27, 28, 47, 0 }, true);
        fila("créditos de compra", { 14, 15 }, { 38, 34, 35, 36, 50, 0 }, true);
        fila("débitos de compra", { 16, 17, 21 }, { 37, 31, 32, 33, 49, 0 }, true);
        fila("remito", { 6 }, { 25, 25, 25, 25, 25, 25 });
        fila("presupuestos", { 7, 8 }, { 22, 22, 22, 22, 22, 22 });
        fila("pedidos", { 9, 10, 11 }, { 6, 6, 6, 6, 6, 6 });
        fila("órdenes de compra", { 18, 19 }, { 10, 10, 10, 10, 10, 10 });
        fila("despacho a plaza", { 22 }, { 81, 81, 81, 81, 81, 81 }, true);
        fila("movimientos internos", { 23 }, { 84, 84, 84, 84, 84, 84 });
        fila("baja de stock", { 24 }, { 85, 85, 85, 85, 85, 85 });
        fila("orden de trabajo", { 25 }, { 126, 126, 126, 126, 126, 126 });
        fila("gasto bancario", { 26 }, { 127, 127, 127, 127, 127, 127 }, true);
        fila("presupuesto de compra", { 27 }, { 95, 95, 95, 95, 95, 95 }, true);
        fila("remito de compra", { 28 }, { 114, 114, 114, 114, 114, 114 }, true);
    }
    void tipoPorLetra()
    {
        QFETCH(QList<int>, tipos);
        QFETCH(QList<int>, porClase);
        QFETCH(bool, compra);
        for (int tipo : tipos)
            for (quint8 clase = 0; clase < 6; ++clase) {
                // The class that matters is the purchase one for purchases, the sales one otherwise;
                // the other is set to something else to show it is not read.
                const quint8 venta = compra ? quint8(5 - clase) : clase;
                const quint8 compraClase = compra ? clase : quint8(5 - clase);
                QCOMPARE(int(TipoComprobanteFacturador(TFacturador(tipo), venta, compraClase, 1)), porClase[clase]);
            }
    }

    void casosEspeciales()
    {
        // A foreign supplier gets the foreign purchase type whatever the letter; the fixed purchase
        // types stay as they are; a sale to a foreign customer is not affected.
        for (int tipo : { 12, 13, 14, 15, 16, 17, 21 })
            for (quint8 clase = 0; clase < 6; ++clase)
                QCOMPARE(int(TipoComprobanteFacturador(TFacturador(tipo), 1, clase, 10)), 53);
        QCOMPARE(int(TipoComprobanteFacturador(TFDespachoAPlaza, 0, 0, 10)), 81);
        QCOMPARE(int(TipoComprobanteFacturador(TFGastoBancario, 0, 0, 10)), 127);
        QCOMPARE(int(TipoComprobanteFacturador(TFPresupuestoCompraArticulos, 0, 0, 10)), 95);
        QCOMPARE(int(TipoComprobanteFacturador(TFRemitoCompraArticulos, 0, 0, 10)), 114);
        QCOMPARE(int(TipoComprobanteFacturador(TFFactArticulos, 1, 1, 10)), 12);
        // A class outside 0-5 gives no type.
        QCOMPARE(int(TipoComprobanteFacturador(TFFactArticulos, 6, 0, 1)), 0);
        QCOMPARE(int(TipoComprobanteFacturador(TFFCompraArticulos, 0, 7, 1)), 0);
    }

    void miPyME()
    {
        const QList<std::pair<int, int>> conversion { { 12, 201 }, { 13, 206 }, { 14, 211 }, { 15, 202 },
            { 16, 207 }, { 17, 212 }, { 18, 203 }, { 19, 208 }, { 20, 213 } };
        for (const auto& [tipo, mipyme] : conversion)
            QCOMPARE(int(TipoComprobanteMiPyME(quint8(tipo))), mipyme);
        for (int tipo : { 1, 6, 11, 21, 22, 25, 44, 201 })
            QCOMPARE(int(TipoComprobanteMiPyME(quint8(tipo))), 0);
    }

    void titulos()
    {
        QCOMPARE(TituloFacturador(TFRemitoArticulos, QStringLiteral("Remito")), QStringLiteral("Editor de Remitos"));
        QCOMPARE(TituloFacturador(TFNDebConcepto, QString()), QStringLiteral("Editor de Nota de Débito"));
        QCOMPARE(TituloFacturador(TFIngresoStock, QString()), QStringLiteral("Movimiento Interno de Stock - Alta"));
        for (int k = 0; k <= 28; ++k)
            QVERIFY2(!TituloFacturador(TFacturador(k), QStringLiteral("Remito")).isEmpty(), qPrintable(QString::number(k)));
    }

    void flagsEmision_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("tipoComp");
        QTest::addColumn<int>("clase");
        QTest::addColumn<int>("claseExportacion");
        QTest::addColumn<bool>("acciones");
        QTest::addColumn<bool>("ws");
        QTest::addColumn<bool>("wsfex");
        QTest::addColumn<bool>("fiscal");
        QTest::newRow("factura en punto electrónico") << 0 << 13 << 4 << 0 << true << true << false << false;
        QTest::newRow("sin la acción no es electrónica") << 0 << 13 << 4 << 0 << false << false << false << false;
        QTest::newRow("factura en impresora fiscal") << 0 << 13 << 2 << 0 << true << false << false << true;
        QTest::newRow("servicios no va a la fiscal") << 1 << 13 << 2 << 0 << true << false << false << false;
        QTest::newRow("punto manual") << 0 << 13 << 1 << 0 << true << false << false << false;
        QTest::newRow("exportación con su punto") << 0 << 44 << 1 << 5 << true << false << true << false;
        QTest::newRow("exportación sin punto de exportación") << 0 << 44 << 1 << 1 << true << false << false << false;
        QTest::newRow("remito: nunca electrónico") << 6 << 25 << 4 << 5 << true << false << false << false;
        QTest::newRow("débito por cheques, electrónico") << 20 << 16 << 4 << 0 << true << true << false << false;
        QTest::newRow("pedido en punto electrónico") << 9 << 6 << 4 << 0 << true << false << false << false;
    }
    void flagsEmision()
    {
        QFETCH(int, tipo);
        QFETCH(int, tipoComp);
        QFETCH(int, clase);
        QFETCH(int, claseExportacion);
        QFETCH(bool, acciones);
        QFETCH(bool, ws);
        QFETCH(bool, wsfex);
        QFETCH(bool, fiscal);
        TREmisionFacturador e { acciones, acciones, acciones, clase, claseExportacion };
        const TRFlagsEmision f = FlagsEmisionFacturador(TFacturador(tipo), quint8(tipoComp), e, m_c);
        QCOMPARE(f.EsWS, ws);
        QCOMPARE(f.ESWSFex, wsfex);
        QCOMPARE(f.EsFiscal, fiscal);
    }

    void ptoVtaPorTipo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("tipoComp");
        QTest::addColumn<int>("gral");
        QTest::addColumn<int>("esperado");
        // Points of sale: 1 the editor's own, 2 the branch's general one, 3 export, 4 delivery notes,
        // 5 the workstation's current one.
        QTest::newRow("factura: el propio") << 0 << 13 << 0 << 1;
        QTest::newRow("factura: el general de la sucursal") << 0 << 13 << 2 << 2;
        QTest::newRow("exportación") << 0 << 44 << 2 << 3;
        QTest::newRow("remito") << 6 << 25 << 2 << 4;
        for (int k : { 7, 8, 9, 11, 18, 19, 25, 26, 27 })
            QTest::newRow(qPrintable(QStringLiteral("puesto, tipo %1").arg(k))) << k << 6 << 2 << 5;
        QTest::newRow("compra: el general") << 12 << 27 << 2 << 2;
    }
    void ptoVtaPorTipo()
    {
        QFETCH(int, tipo);
        QFETCH(int, tipoComp);
        QFETCH(int, gral);
        QFETCH(int, esperado);
        const TRPtosVtaFacturador p { 1, gral, 3, 4, 5 };
        QCOMPARE(PtoVtaFacturador(TFacturador(tipo), quint8(tipoComp), false, p, m_c), esperado);
    }
};

QTEST_APPLESS_MAIN(TstTiposFacturador)
#include "tst_TiposFacturador.moc"
