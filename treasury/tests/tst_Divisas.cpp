// Currencies: the list, quoted rates and their history, and buying and selling foreign currency at
// the cash box, against a firm database made by the program's own creation routine. Fixture: own
// company 1 with branch 1 in pesos ('P', "$") and point of sale 1 numbering cash withdrawals (108)
// and contributions (109); the dollar ('D', "U$S") and a currency 'E' with a sale line.

#include "ConsultaSQL.h"
#include "DivisasCpraVta.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"

#include <QtTest>

class TstDivisas : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_divisas"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int cuenta(const QString& sql) { return valor(sql).toInt(); }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        ejecutar("UPDATE Sucursales SET Moneda = 'P' WHERE Id_Sucursal = 1");
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')");
        for (const int tipo : { 108, 109 })
            ejecutar(QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, %1, 1)")
                         .arg(tipo));
        ejecutar("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES ('E', 'EUROS', 'EUR', 1000)");
        ejecutar("INSERT INTO Ventas (Id_Entidad, Divisa) VALUES (1, 'E')");
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        UsuarioActivo.IdUsuario = 7;
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        RegistrarTesoreria();
    }

    void cleanupTestCase()
    {
        LiberaDtModEmpresas();
        m_firma.liberar();
    }

    void init()
    {
        m_mensajes.limpiar();
        for (const char* tabla : { "Facturas", "Caja", "ComprobantesINX", "Divisas_Historico" })
            ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        ejecutar("UPDATE NumeradoresComprobantes SET ProximoNro = 1");
        ejecutar("UPDATE Divisas SET Valor = 850, Estado = 20 WHERE Codigo = 'D'");
    }

    void cleanup()
    {
        ejecutar("DROP TRIGGER IF EXISTS nv_falla");
        m_firma.verificarSinMensajes();
    }

    // The history keeps the price as typed; the current rate is cut after 4 decimals.
    void nuevaCotizacion()
    {
        QVERIFY(NuevaCotizacionDivisa(u'D', QDate(2024, 5, 10), QTime(11, 22, 33), 1200.5, 1234.56789));
        QCOMPARE(valor("SELECT ValorVenta FROM Divisas_Historico WHERE Codigo = 'D'").toDouble(), 1234.56789);
        QCOMPARE(valor("SELECT ValorCompra FROM Divisas_Historico WHERE Codigo = 'D'").toDouble(), 1200.5);
        QCOMPARE(valor("SELECT Valor FROM Divisas WHERE Codigo = 'D'").toDouble(), 1234.5678);
        QCOMPARE(valor("SELECT Fecha FROM Divisas WHERE Codigo = 'D'").toDate(), QDate(2024, 5, 10));
        QCOMPARE(valor("SELECT Hora FROM Divisas WHERE Codigo = 'D'").toTime(), QTime(11, 22, 33));
        QCOMPARE(CotizacionDivisa(u'D'), 1234.5678);

        const QList<TRCotizacionDivisa> historia = HistoricoDivisa(u'D', QDate(2024, 5, 1), QDate(2024, 5, 31));
        QCOMPARE(historia.size(), 1);
        QCOMPARE(historia[0].Divisa, QStringLiteral("DOLARES"));
        QCOMPARE(historia[0].Simbolo, QStringLiteral("U$S"));
        QCOMPARE(historia[0].ValorVenta, 1234.56789);
        QVERIFY(HistoricoDivisa(u'D', QDate(2024, 6, 1), QDate(2024, 6, 30)).isEmpty());
        QVERIFY(HistoricoDivisa(u'E', QDate(2024, 5, 1), QDate(2024, 5, 31)).isEmpty());
    }

    // The rate is not changed without its history row: both or neither.
    void nuevaCotizacionTodoONada()
    {
        ejecutar("CREATE TRIGGER nv_falla BEFORE UPDATE ON Divisas FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'");
        QVERIFY(!NuevaCotizacionDivisa(u'D', QDate(2024, 5, 10), QTime(11, 0), 1, 900));
        m_mensajes.limpiar();
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Divisas_Historico"), 0);
        QCOMPARE(valor("SELECT Valor FROM Divisas WHERE Codigo = 'D'").toDouble(), 850.0);
    }

    void listaYBaja()
    {
        QVERIFY(EsDivisaDeSistema(u'P') && EsDivisaDeSistema(u'D') && !EsDivisaDeSistema(u'E'));
        QCOMPARE(CantVentasDivisa(u'E'), 1);
        QCOMPARE(CantVentasDivisa(u'D'), 0);
        TRDivisa nueva;
        nueva.Codigo = u'R';
        nueva.Nombre = QStringLiteral("REALES DE BRASIL");
        nueva.Abreviacion = QStringLiteral("R$");
        QVERIFY(GuardaDivisa(nueva));
        QVERIFY(nueva.IdDivisa > 0);
        auto codigos = [] {
            QString t;
            for (const TRDivisa& d : ListaDivisas(0x60))
                t += d.Codigo;
            return t;
        };
        QCOMPARE(codigos(), QStringLiteral("DEPR")); // by name
        QCOMPARE(valor("SELECT Nombre FROM Divisas WHERE Codigo = 'R'").toString(), QStringLiteral("REALES DE"));
        QVERIFY(EliminaDivisa(nueva.IdDivisa));
        QCOMPARE(codigos(), QStringLiteral("DEP"));
        QCOMPARE(valor("SELECT Estado FROM Divisas WHERE Codigo = 'R'").toInt(), 22);
        ejecutar("DELETE FROM Divisas WHERE Codigo = 'R'");
    }

    // Buying 100 dollars at 850 and selling them at 900.
    void compraVenta_data()
    {
        QTest::addColumn<bool>("compra");
        QTest::addColumn<double>("cotizacion");
        QTest::addColumn<QString>("esperado");
        // kind, currency, rate, total, movement, rubro; withdrawal first.
        QTest::newRow("compra") << true << 850.0 << "108 P 1 85000 -85000 R|109 D 850 100 100 S";
        QTest::newRow("venta") << false << 900.0 << "108 D 900 100 -100 K|109 P 1 90000 90000 A";
    }
    void compraVenta()
    {
        QFETCH(bool, compra);
        QFETCH(double, cotizacion);
        QFETCH(QString, esperado);
        TRCpraVtaDivisa op;
        op.Compra = compra;
        op.Divisa = u'D';
        op.Simbolo = QStringLiteral("U$S");
        op.Cantidad = 100;
        op.Cotizacion = cotizacion;
        op.Total = TotalCpraVtaDivisa(op.Cantidad, op.Cotizacion);
        int retiro = 0;
        int aporte = 0;
        QVERIFY(RegistrarCpraVtaDivisa(op, retiro, aporte));
        QVERIFY(retiro > 0 && aporte > retiro);
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec("SELECT F.TipoComprobante, F.Divisa, F.CotizacionDivisa, F.Total, C.Importe, C.TipoRubroCaja, "
                       "C.Divisa, C.Cotizacion, C.TipoMovCaja, F.NombreEmpresa, C.Detalle, F.Id_Empresa "
                       "FROM Facturas AS F JOIN Caja AS C ON C.Id_Comprobante = F.Id_Comprobante "
                       "ORDER BY F.Id_Comprobante"));
        QStringList filas;
        while (q.next()) {
            filas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble()),
                             QString::number(q.value(3).toDouble()), QString::number(q.value(4).toDouble()),
                             q.value(5).toString());
            QCOMPARE(q.value(6).toString(), q.value(1).toString());
            QCOMPARE(q.value(7).toDouble(), q.value(2).toDouble());
            QCOMPARE(q.value(8).toInt(), 3);
            // The document keeps the description cut to 40; the movement keeps it whole.
            QCOMPARE(q.value(9).toString(), q.value(10).toString().left(40));
            QVERIFY(q.value(11).isNull() || q.value(11).toInt() == 0);
        }
        QCOMPARE(filas.join(QLatin1Char('|')), esperado);
        QVERIFY(valor("SELECT Detalle FROM Caja ORDER BY Id_Caja LIMIT 1")
                    .toString()
                    .startsWith(compra ? QStringLiteral("Ret. $ por CprDiv U$S 100") : QStringLiteral("Ret. U$S por VtaDiv 100")));
        QCOMPARE(cuenta("SELECT COUNT(*) FROM CCEmpre"), 0);
    }

    // The contribution cannot be written: the withdrawal goes with it.
    void compraTodoONada()
    {
        ejecutar("CREATE TRIGGER nv_falla BEFORE INSERT ON Facturas FOR EACH ROW "
                 "IF NEW.TipoComprobante = 109 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF");
        TRCpraVtaDivisa op { true, u'D', QStringLiteral("U$S"), 100, 850, 85000 };
        int retiro = -1;
        int aporte = -1;
        QVERIFY(!RegistrarCpraVtaDivisa(op, retiro, aporte));
        QCOMPARE(m_mensajes.ultimo().texto, QStringLiteral("Operación Cancelada."));
        m_mensajes.limpiar();
        QCOMPARE(retiro, 0);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Facturas"), 0);
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Caja"), 0);
        QCOMPARE(valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Tipo = 108").toInt(), 1);
    }

    void compraDivisaBase()
    {
        TRCpraVtaDivisa op { true, u'P', QStringLiteral("$"), 100, 1, 100 };
        int retiro = 0;
        int aporte = 0;
        QVERIFY(!RegistrarCpraVtaDivisa(op, retiro, aporte));
        QCOMPARE(m_mensajes.textos(), QStringList { QStringLiteral("No se puede Comprar/Vender la Divisa Base del Sistema") });
        m_mensajes.limpiar();
        QCOMPARE(cuenta("SELECT COUNT(*) FROM Facturas"), 0);
        // A total typed at a rate of 0 buys nothing.
        QCOMPARE(CantidadCpraVtaDivisa(1000, 0), 0.0);
    }
};

QTEST_GUILESS_MAIN(TstDivisas)
#include "tst_Divisas.moc"
