// Credit notes for small differences: which companies and invoices count, the line that cancels
// their sum at the concept article's VAT rate, and the screen's commands. Fixture: own company 1,
// branch 1, customers "Farmacia Sol" and "Kiosco Luz", articles at 21 % and 10.5 %.

#include "DtModNotasCreditosPorDiferencia.h"
#include "NotasCreditosPorDiferencia.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrosArticulos.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkDBGrid.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

namespace G = GanchosNotasCreditosPorDiferencia;

// The queries and the building of the note are tested by direct calls first, then the same data is
// seen through the screen. The invoices are inserted once and no test changes them, so the counts
// and sums expected below all rest on initTestCase.
class TstNotasCreditosPorDiferencia : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_ncdif"), false };
    NvFirmaPrueba m_firma { m_db };
    // Ids assigned by the database, filled in by initTestCase and used later to ask for one
    // customer's invoices.
    int m_farmacia = 0;
    int m_kiosco = 0;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Inserts a customer and returns its new id. LAST_INSERT_ID() is kept per connection, so the
    // insert and the query must use the same one, with no other insert between them.
    int empresa(const QString& codigo, const QString& nombre)
    {
        ejecutar(QStringLiteral("INSERT INTO Empresas (Codigo, Nombre, Clase, CuentaCC, Divisa, CodCondIVA) VALUES "
                                "('%1', '%2', 'C', TRUE, 'P', 5)")
                     .arg(codigo, nombre));
        return m_db.valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    }

    // Each arg call fills the lowest-numbered placeholder left, so the values follow the numbers
    // and not the column order: the branch is %5 although its column comes second. The defaults,
    // state 2 and branch 1, describe an invoice that counts.
    void factura(int idEmpresa, const QString& nombre, int tipo, double saldo, int estado = 2, int sucursal = 1)
    {
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, TipoComprobante, Id_Empresa, "
                                "NombreEmpresa, Total, Saldo, Estado) VALUES (1, %5, %1, %2, '%3', 100, %4, %6)")
                     .arg(tipo)
                     .arg(idEmpresa)
                     .arg(nombre)
                     .arg(saldo)
                     .arg(sucursal)
                     .arg(estado));
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        FijarArchivoIni(m_firma.archivo(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        // Existing rates are removed first so that ids 4 and 5 are free for the two the articles
        // refer to.
        ejecutar("DELETE FROM TasasIVA");
        ejecutar("INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo) VALUES "
                 "(4, 1, 'IVA 10.5%', 10.5, TRUE), (5, 1, 'IVA 21%', 21, TRUE)");
        ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, TipoArticulo, Estado, "
                 "Id_TasaIVA) VALUES (1, 1, 'DIF', 'Diferencias de cobro', 1, 20, 5), "
                 "(2, 1, 'DIF105', 'Diferencias 10,5', 1, 20, 4)");
        m_farmacia = empresa(QStringLiteral("FAR01"), QStringLiteral("Farmacia Sol"));
        m_kiosco = empresa(QStringLiteral("KIO01"), QStringLiteral("Kiosco Luz"));
        // These first two count for Farmacia Sol and add up to 3.90. Each of its other invoices
        // breaks one condition, so a condition dropped from the query changes the count or the
        // sum.
        factura(m_farmacia, QStringLiteral("Farmacia Sol"), 13, 3.50);
        factura(m_farmacia, QStringLiteral("Farmacia Sol"), 13, 0.40);
        factura(m_farmacia, QStringLiteral("Farmacia Sol"), 13, 0, 1); // paid
        factura(m_farmacia, QStringLiteral("Farmacia Sol"), 12, 150); // above the limit
        factura(m_farmacia, QStringLiteral("Farmacia Sol"), 18, 5); // not an invoice
        factura(m_farmacia, QStringLiteral("Farmacia Sol"), 13, 7, 22); // deleted
        factura(m_farmacia, QStringLiteral("Farmacia Sol"), 13, 9, 2, 2); // another branch
        // Type 12 counts as well as 13, so the 150 invoice above is left out for its amount and
        // not for its type.
        factura(m_kiosco, QStringLiteral("Kiosco Luz"), 12, 12.10);
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    }

    void cleanupTestCase() { m_firma.liberar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void empresasConSaldo()
    {
        QSqlQueryModel m;
        QVERIFY(AbrirEmpresasConSaldo(&m, 100));
        QCOMPARE(m.rowCount(), 2);
        QStringList filas;
        for (int r = 0; r < m.rowCount(); ++r)
            filas << QStringLiteral("%1|%2|%3")
                         .arg(m.record(r).value(QStringLiteral("NombreEmpresa")).toString())
                         .arg(m.record(r).value(QStringLiteral("Cantidad")).toInt())
                         .arg(m.record(r).value(QStringLiteral("TotalDif")).toDouble(), 0, 'f', 2);
        QCOMPARE(filas, (QStringList { QStringLiteral("Farmacia Sol|2|3.90"), QStringLiteral("Kiosco Luz|1|12.10") }));
        // The limit applies to each invoice, not to the customer's sum. At 3.49 the 3.50 and 12.10
        // invoices drop out, and Farmacia Sol stays with 0.40 alone.
        QVERIFY(AbrirEmpresasConSaldo(&m, 3.49));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.record(0).value(QStringLiteral("TotalDif")).toDouble(), 0.40);
        QCOMPARE(IdsFacturasConSaldo(m_farmacia, 100).split(u',').size(), 2);
        // Tested with isEmpty because splitting an empty string still gives one empty piece, so a
        // count of pieces would be 1.
        QVERIFY(IdsFacturasConSaldo(m_farmacia, 0.1).isEmpty());
    }

    // The line's price with its article's VAT is the balance: 12.10 at 21 % is 10.00; at 10.5 % the
    // price changes so that the note still cancels 12.10.
    void lineaDeLaNota()
    {
        TREmpresa e;
        // Clears the record before the fields are set; done later, it would wipe them.
        LimpiaREmpresa(e);
        e.IdEmpresa = m_kiosco;
        e.Codigo = QStringLiteral("KIO01");
        e.Nombre = QStringLiteral("Kiosco Luz");
        TRComprobante c;
        TARCompDetalle lineas {};
        // The description is 130 characters long to show that it is cut to 120. The price is 12.10
        // / 1.21 = 10.00.
        ArmaNotaCreditoDiferencia(1, e, 1, QStringLiteral("DIF"), QString(130, u'x'), 12.10, c, lineas);
        QCOMPARE(c.IdEntidad, qint64(1));
        QCOMPARE(c.IdPtoVta, 1);
        QCOMPARE(c.IdEmpresa, qint64(m_kiosco));
        QCOMPARE(c.NombreEmpresa, QStringLiteral("Kiosco Luz"));
        QCOMPARE(lineas[0].Cantidad, 1.0);
        QCOMPARE(QString::number(lineas[0].Precio, 'f', 6), QStringLiteral("10.000000"));
        QCOMPARE(lineas[0].DescripcionArticulo.size(), 120);
        // The note has a single line: the next entry keeps article id 0.
        QCOMPARE(lineas[1].IdArticulo, 0);
        ArmaNotaCreditoDiferencia(1, e, 2, QStringLiteral("DIF105"), QStringLiteral("x"), 12.10, c, lineas);
        // 12.10 / 1.105 is about 10.950226. A price rounded to 10.95 would give 12.099750 and
        // fail, so the price must keep its extra decimals.
        QCOMPARE(QString::number(lineas[0].Precio * 1.105, 'f', 6), QStringLiteral("12.100000"));
    }

    // The screen: the list, its sums, the commands it offers, and what cancelling issues.
    void pantalla()
    {
        int emitidas = 0;
        int elegidos = 0;
        // Fills in an article and yet returns mrCancel: the screen must go by the result and not
        // by the filled record.
        G::elegirArticulo = [&](TRArticulo& a) {
            ++elegidos;
            a.IdArticulo = 1;
            return int(mrCancel);
        };
        G::facturarNotaCreditoConcepto = [&](const TRComprobante&, const TARCompDetalle&, int&) {
            ++emitidas;
            return true;
        };
        alAbrirse([&](QDialog* d) {
            auto* grilla = hijo<QTableView>(d, "grdEmpresas");
            QCOMPARE(grilla->model()->rowCount(), 2);
            // The view sits inside the widget that keeps the sums, so that widget is reached as
            // its parent. The last column adds 3.90 and 12.10 to 16.00.
            auto* sumas = dynamic_cast<TqmkGrillaSumas*>(grilla->parentWidget());
            QCOMPARE(sumas->suma(grilla->model()->columnCount() - 1), 16.0);
            QVERIFY(hijo<QPushButton>(d, "btnGenerar")->isEnabled());
            QVERIFY(!hijo<QPushButton>(d, "btnCtaCte")->isEnabled()); // no current-account view yet
            hijo<QPushButton>(d, "btnGenerar")->click();
            auto* limite = d->findChild<QDoubleSpinBox*>(QStringLiteral("edLimite"));
            // 0.1 is below the smallest balance, 0.40, so the new query lists no customers and the
            // generate button goes off.
            limite->setValue(0.1);
            hijo<QPushButton>(d, "btnConsultar")->click();
            QCOMPARE(grilla->model()->rowCount(), 0);
            QVERIFY(!hijo<QPushButton>(d, "btnGenerar")->isEnabled());
            pulsar(d, Qt::Key_Escape);
        });
        AbrirNotasCreditosPorDiferencia();
        // Both hooks capture the local counters by reference, so they are reset before the test
        // returns.
        G::elegirArticulo = nullptr;
        G::facturarNotaCreditoConcepto = nullptr;
        // One call to the chooser proves that the click got that far, so zero notes issued means
        // the cancel was obeyed and not that the button did nothing.
        QCOMPARE(elegidos, 1);
        QCOMPARE(emitidas, 0);
    }
};

QTEST_MAIN(TstNotasCreditosPorDiferencia)
#include "tst_NotasCreditosPorDiferencia.moc"
