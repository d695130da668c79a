// The collections and payments browser, the collector's operations and the balances by seller,
// against a firm database made by the program's own creation routine.
// Fixture: own company 1, branch 1; customers 80 ("A01", seller 95) and 81 ("B01", seller 96),
// collector 90 ("COB1"), sellers 95 ("V1") and 96 ("V2"). Receipts of March 2026:
//   1001 of A01 on 05/03: cash 100, cheques 50 and 25, transfer 30, debit card 999
//   1002 of A01 on 06/03: credit card 40, withholding 5, a deleted cash row of 777
//   1003 of B01 on 07/03: cash 10
// and 1004 of B01 on 02/04 (cash 1000); payment order 2001 of A01 on 05/03 (cash 70).

#include "CobrosPagosMuestra.h"
#include "CobrosPagosMuestraDatos.h"
#include "CobrosPagosReferencia.h"
#include "DtMod.h"
#include "Empresas.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// Builds a temporary firm database, fills it with a few receipts, a payment order and their
// payment rows, and checks what the statements, reports and dialogs make of them. Most checks
// compare text: a query's rows are flattened to strings joined by bars and set against literal
// rows or against the output of a reference script. Dialog tests register a handler first and then
// call the screen's entry function, so the handler plays the user. The documents are created once
// and shared by the tests, so a test that assigns a collector or adds balances undoes that at its
// end.
class TstCobrosPagosMuestra : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_cobros_pagos_muestra"), false };
    // Members are initialised in declaration order: the database comes first, then the firm built
    // on it, then the message log taken from the firm. Reordering them would bind a reference to
    // an object not yet constructed.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();
    // Zero means that no type has been found yet; initTestCase fills both fields before any
    // document is inserted.
    int m_cobro = 0;
    int m_pago = 0;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Inserts one header and one payment row per pair of payment medium and amount, all in state
    // 20. The id doubles as the document number. A nonzero borrado is an amount, not a flag: it
    // adds one more row of medium 3, in state 22.
    void documento(int id, int tipo, int empresa, const char* fecha, const QList<std::pair<int, double>>& detalle, int borrado = 0)
    {
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, Fecha, Id_Empresa, "
                                "NroComprobante, Estado) VALUES (%1, 1, 1, %2, '%3', %4, '%1', 20)")
                     .arg(id)
                     .arg(tipo)
                     .arg(QLatin1String(fecha))
                     .arg(empresa));
        for (const auto& [medio, importe] : detalle)
            ejecutar(QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, Fecha, TipoMovCaja, Importe, Estado) "
                                    "VALUES (%1, %2, '%3', %4, %5, 20)")
                         .arg(id)
                         .arg(tipo)
                         .arg(QLatin1String(fecha))
                         .arg(medio)
                         .arg(importe));
        // The state 22 row has to stay out of the sums. For 1002 it carries 777, yet the expected
        // line shows 0 cash and a total of 45.
        if (borrado != 0)
            ejecutar(QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, Fecha, TipoMovCaja, Importe, Estado) "
                                    "VALUES (%1, %2, '%3', 3, %4, 22)")
                         .arg(id)
                         .arg(tipo)
                         .arg(QLatin1String(fecha))
                         .arg(borrado));
    }

    // The rows of a statement, every column joined; amounts as numbers.
    static QStringList filas(QSqlQuery& q, const QStringList& columnas)
    {
        QStringList r;
        while (q.next()) {
            QStringList f;
            for (const QString& c : columnas) {
                const QVariant v = q.value(c);
                f << (v.typeId() == QMetaType::Double || c == QLatin1String("Efectivo") || c == QLatin1String("Cheques")
                                 || c == QLatin1String("TransfBanc") || c == QLatin1String("Tarjeta") || c == QLatin1String("Otros")
                                 || c == QLatin1String("Total")
                             ? QString::number(v.toDouble())
                             : v.toString());
            }
            r << f.join(u'|');
        }
        return r;
    }

    // Loads first and selects afterwards: the filter goes only to CargaCPTMP, and SqlCPTMP takes
    // no argument, so it depends on what the load left behind. A failed load returns a single
    // marker row, which matches no expected list and so fails the comparison.
    QStringList nuestras(const TFiltroCobrosPagos& f, const QStringList& columnas)
    {
        if (!CargaCPTMP(f))
            return { QStringLiteral("falló") };
        QSqlQuery q(DtMod->MyConnection());
        q.exec(SqlCPTMP());
        return filas(q, columnas);
    }

    QStringList referencia(const TFiltroCobrosPagos& f, const QStringList& columnas)
    {
        QSqlQuery q(DtMod->MyConnection());
        // The script's statements run in list order before the final select. Any error text is
        // returned as the only row, so the failing comparison prints the database's own message.
        for (const QString& s : ScriptCPTMPReferencia(f))
            if (!q.exec(s))
                return { q.lastError().text() };
        if (!q.exec(SqlCPTMPReferencia(f)))
            return { q.lastError().text() };
        return filas(q, columnas);
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        ejecutar("UPDATE Sucursales SET Moneda = 'P' WHERE Id_Sucursal = 1");
        ejecutar("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Divisa, Id_Vendedor, Estado) "
                 "VALUES (80, 1, 1, 'A01', 'Alfa', 'C', 'P', 95, 20), (81, 1, 1, 'B01', 'Beta', 'C', 'P', 96, 20), "
                 "(90, 1, 1, 'COB1', 'Cobrador Uno', 'O', 'P', NULL, 20), (95, 1, 1, 'V1', 'Vendedor Uno', 'V', 'P', NULL, 20), "
                 "(96, 1, 1, 'V2', 'Vendedor Dos', 'V', 'P', NULL, 20)");
        // The helpers query through DtMod, so it has to be connected before any test runs.
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
        // Looks for the first type found only among collections and the first found only among
        // payments. A type in both sets would put the same document on both sides and blur the
        // split these tests check. The type sets must be filled before this loop.
        for (int t = 0; t < 256 && (m_cobro == 0 || m_pago == 0); ++t) {
            if (m_cobro == 0 && SCCobros.contiene(t) && !SCPagos.contiene(t))
                m_cobro = t;
            if (m_pago == 0 && SCPagos.contiene(t) && !SCCobros.contiene(t))
                m_pago = t;
        }
        QVERIFY(m_cobro != 0 && m_pago != 0);
        // Media 4 and 5 both feed the cheques column, so 50 and 25 appear as 75. Medium 15 with
        // its 999 feeds none, which leaves a total of 100 + 75 + 30 = 205.
        documento(1001, m_cobro, 80, "2026-03-05", { { 3, 100 }, { 4, 50 }, { 5, 25 }, { 7, 30 }, { 15, 999 } });
        documento(1002, m_cobro, 80, "2026-03-06", { { 6, 40 }, { 10, 5 } }, 777);
        documento(1003, m_cobro, 81, "2026-03-07", { { 3, 10 } });
        documento(1004, m_cobro, 81, "2026-04-02", { { 3, 1000 } });
        documento(2001, m_pago, 80, "2026-03-05", { { 3, 70 } });
    }

    void cleanupTestCase()
    {
        // Released in the reverse order of creation: the companies module goes before the firm it
        // was created on.
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init() { m_mensajes.limpiar(); }
    // Runs after every test and every data row, so a test that provokes a message must check it
    // and clear the log itself.
    void cleanup() { m_firma.verificarSinMensajes(); }

    // Per company, or per document of one company; a debit card counts in no column.
    void division_data()
    {
        QTest::addColumn<int>("empresa");
        QTest::addColumn<bool>("conFechas");
        QTest::addColumn<QStringList>("esperadas");
        // A01 joins 1001 and 1002: 205 + 45 = 250. B01 has only 1003, because 1004 falls in April.
        QTest::newRow("por empresa") << 0 << true << QStringList { "A01|100|75|30|40|5|250", "B01|10|0|0|0|0|10" };
        // With no dates 1004 counts too, so B01 goes from 10 to 10 + 1000 = 1010, while A01 stays
        // the same.
        QTest::newRow("por empresa sin fechas") << 0 << false << QStringList { "A01|100|75|30|40|5|250", "B01|1010|0|0|0|0|1010" };
        // Naming a company switches to one row per document; 205 and 45 add up to the 250 of the
        // grouped case.
        QTest::newRow("por documento") << 80 << true << QStringList { "A01|100|75|30|0|0|205", "A01|0|0|0|40|5|45" };
    }

    void division()
    {
        QFETCH(int, empresa);
        QFETCH(bool, conFechas);
        QFETCH(QStringList, esperadas);
        TFiltroCobrosPagos f;
        // Zero stands for all companies and gives the grouped form.
        f.idEmpresa = empresa;
        if (conFechas) {
            f.desde = QDate(2026, 3, 1);
            f.hasta = QDate(2026, 3, 31);
        }
        const QStringList suma { "CodEmpresa", "Efectivo", "Cheques", "TransfBanc", "Tarjeta", "Otros", "Total" };
        // Compared without sorting, so the order of the rows is part of what is checked, including
        // 1001 before 1002.
        QCOMPARE(nuestras(f, suma), esperadas);
        // The same columns, values and order as the plain form of the statement.
        QStringList todas { "Id_Emp", "CodEmpresa", "Empresa" };
        todas << suma.mid(1);
        if (empresa != 0)
            todas << "Fecha" << "Id_Comprobante" << "Comprobante";
        // Rows of one company tie on its code, which is all the plain form orders by.
        QStringList nuestro = nuestras(f, todas);
        QStringList plano = referencia(f, todas);
        // Only the per-document case is sorted; in the grouped case both statements must also
        // agree on order.
        if (empresa != 0) {
            nuestro.sort();
            plano.sort();
        }
        QCOMPARE(nuestro, plano);
    }

    void pagos()
    {
        TFiltroCobrosPagos f;
        f.pagos = true;
        // Only 2001 is a payment. B01 has none and gets no row at all, rather than a row with
        // zero.
        QCOMPARE(nuestras(f, { "CodEmpresa", "Total" }), QStringList { "A01|70" });
    }

    // The screen from its entry: without dates every company's collections, one row each, summed
    // in the footer.
    void pantalla()
    {
        // Starts at a value no row count can have, so the test fails if the handler never runs.
        int filas = -1;
        alAbrirse([&](QDialog* d) {
            hijo<QPushButton>(d, "BtnSinFechas")->click();
            hijo<QPushButton>(d, "BtnConsultar")->click();
            auto* grilla = hijo<QTableView>(d, "GrdCobrosPagos");
            filas = grilla->model()->rowCount();
            capturarVentana(d, QStringLiteral("Consulta_de_Cobros_y_Pagos_con_datos"));
            d->reject();
        });
        AbrirCobrosPagosMuestra();
        QCOMPARE(filas, 2);
    }

    // ---- Collector ----

    void operacionesPorCobrador()
    {
        // Both receipts get the same figures, so the totals show the exchange rate at work: 2 ×
        // 100 × 2 = 400 and, for the commission, 2 × 5 × 2 = 20.
        ejecutar(QStringLiteral("UPDATE Facturas SET Id_Vendedor = 90, Total = 100, CotizacionDivisa = 2, ImporteComisionVendedor = 5 "
                                "WHERE Id_Comprobante IN (1001, 1003)"));
        QSqlQuery q(DtMod->MyConnection());
        QVERIFY(q.exec(SqlOperacionesPorCobrador(90, QDate(2026, 3, 1), QDate(2026, 3, 31), QString())));
        auto fuente = FuenteDeQuery(q);
        int cantidad = 0;
        const TReporteCompuesto rep = ComponerRptOperacionesPorCobrador(*fuente, QStringLiteral("t"), QStringLiteral("e"), &cantidad);
        QCOMPARE(cantidad, 2);
        QCOMPARE(rep.paginas.last().Textos(QStringLiteral("Codigo")), QStringList({ "A01", "B01" }));
        QCOMPARE(rep.paginas.last().Texto(QStringLiteral("TotalTotal")).remove(u','), QStringLiteral("400.00"));
        QCOMPARE(rep.paginas.last().Texto(QStringLiteral("TotalImpComi")).remove(u','), QStringLiteral("20.00"));
        // Takes the collector off the shared receipts again.
        ejecutar("UPDATE Facturas SET Id_Vendedor = NULL");
    }

    // Cancelling the dates asks for the collector again.
    void cobradorOtraVez()
    {
        QStringList vistos;
        // One handler per dialog, in order of appearance: the first picks COB1 and accepts with
        // F2, the second cancels the dates, and the third cancels the collector, which ends the
        // loop.
        alAbrirseEnOrden(nullptr, &vistos,
            { [](QDialog* d) {
                 auto* codigo = hijo<QLineEdit>(d, "JvEditCod");
                 codigo->setFocus();
                 QTest::keyClicks(codigo, "COB1");
                 QTest::keyClick(codigo, Qt::Key_Return);
                 QTest::keyClick(d, Qt::Key_F2);
             },
                [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); } },
            this);
        AbrirRptOperacionesPorCobrador();
        QCOMPARE(vistos.size(), 3);
        QCOMPARE(vistos.at(0), QStringLiteral("Seleccione Cobrador"));
        QCOMPARE(vistos.at(2), QStringLiteral("Seleccione Cobrador"));
    }

    // ---- Balances by seller ----

    // A seller at 0.004 is left out; two currencies give the notice and one report each.
    void saldosPorVendedor()
    {
        // Up to 31 March A01 has 100 - 40 = 60 in pesos and 20 in dollars; the 500 of May lies
        // past the cut-off. B01's 0.004 is the only movement for seller V2.
        ejecutar("INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_Empresa, Fecha, Importe, Divisa, TipoComprobante, Estado) VALUES "
                 "(1, 1, 80, '2026-03-01', 100, 'P', 1, 20), (1, 1, 80, '2026-03-02', -40, 'P', 1, 20), "
                 "(1, 1, 81, '2026-03-02', 0.004, 'P', 1, 20), (1, 1, 80, '2026-03-03', 20, 'D', 1, 20), "
                 "(1, 1, 80, '2026-05-01', 500, 'P', 1, 20)");
        QList<TReporteCompuesto> vistos;
        // The hook collects the reports into a local list, so it must be removed before this
        // function returns.
        FijarVistaPreviaReportes([&](const TReporteCompuesto& r) { vistos << r; });
        alAbrirse([](QDialog* d) {
            auto* fecha = d->findChild<QDateEdit*>();
            if (fecha)
                fecha->setDate(QDate(2026, 3, 31));
            QTest::keyClick(d, Qt::Key_F2);
        });
        AbrirCtaCteRptSDebeHaberAgrupadoXVendedores();
        FijarVistaPreviaReportes({});
        QCOMPARE(m_mensajes.textos(), QStringList { QStringLiteral("Se encontraron movimientos en distintas divisas.\r"
                                                                   "Por esta razón se generará un informe por cada una de estas.") });
        // The notice was expected, and leaving it in the log would make cleanup fail.
        m_mensajes.limpiar();
        QCOMPARE(vistos.size(), 2);
        const QString titulo = QStringLiteral("Saldos al Debe al 31-03-2026 por Vendedores en ");
        QVERIFY2(vistos.at(0).titulo.startsWith(titulo), qPrintable(vistos.at(0).titulo));
        // The titles share their beginning and must differ in what follows, one for each currency.
        QVERIFY(vistos.at(0).titulo != vistos.at(1).titulo);
        // Dollars first, then pesos, where the seller at 0.004 is missing.
        QCOMPARE(vistos.at(0).paginas.last().Texto(QStringLiteral("TotalSaldo")), TextoImporteReporte(20));
        QCOMPARE(vistos.at(1).paginas.last().Textos(QStringLiteral("Codigo")), QStringList { "V1" });
        QCOMPARE(vistos.at(1).paginas.last().Texto(QStringLiteral("TotalSaldo")), TextoImporteReporte(60));
        ejecutar("DELETE FROM CCEmpre");
    }
};

// The class is declared in a source file with Q_OBJECT, so its generated code has to be included
// here, after the class.
QTEST_MAIN(TstCobrosPagosMuestra)
#include "tst_CobrosPagosMuestra.moc"
