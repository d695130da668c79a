// The bank screens' data against a firm database made by the program's own creation routine:
// reconciliation of an account's rows, the running balance with every filter, the balances at a
// date and the editor of bank institutions.
// Fixture: own company 1 with its bank account 50 ("BCO1", pesos) and a second account 51.

#include "BancosABM.h"
#include "BancosSaldosGenerales.h"
#include "DtMod.h"
#include "DtModBancos.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

// Runs the bank functions on a real database and judges them by what they return and by the rows
// read back with SQL. initTestCase builds the firm and its two accounts once, while init empties
// the ledger and the cheques, so each test works on the rows it inserts through movimiento. The
// tests share one database, one firm and the message log m_mensajes; a test that provokes a
// message clears the log before cleanup looks at it. The editor test drives a modal dialog through
// a callback registered before the dialog is opened.
class TstBancos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_bancos"), false };
    // Built on m_db, so it stays declared after it: members are constructed in declaration order
    // and destroyed in reverse. m_mensajes is in turn a reference taken from this object.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // One row of the account's ledger; its id.
    int movimiento(int banco, const char* fecha, double importe, int tipo, const QString& concepto,
        bool conciliado, int idCheque = 0, int estado = 20)
    {
        // QString::arg replaces the lowest numbered marker left in the text, and the concept goes
        // in before the last three values. "Cheque 100%55" brings in %55, which is higher than the
        // pending %6, %7 and %8, so it survives as text; a concept holding a marker below those
        // would swallow one of the later values.
        ejecutar(
            QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Importe, TipoComprobante, "
                           "Concepto, Conciliado, Id_SubComprobante, NroPtoVta, NroComprobante, Estado) "
                           "VALUES (1, %1, '%2', %3, %4, '%5', %6, %7, '0001', '00000012', %8)")
                .arg(banco)
                .arg(QLatin1String(fecha))
                .arg(importe)
                .arg(tipo)
                .arg(concepto)
                .arg(conciliado ? 1 : 0)
                .arg(idCheque == 0 ? QStringLiteral("NULL") : QString::number(idCheque))
                .arg(estado));
        // The highest id is the new row's as long as ids ascend and nobody else is inserting into
        // the table.
        return valor("SELECT MAX(Id_CCEmpre) FROM CCEmpre").toInt();
    }

    static QList<double> columna(const QSqlQueryModel& m, const char* campo)
    {
        QList<double> r;
        for (int f = 0; f < m.rowCount(); ++f)
            r << m.record(f).value(QLatin1String(campo)).toDouble();
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        // The ids are given explicitly so that the tests can name 50 and 51 without looking them
        // up. init does not touch Empresas, so both accounts last for the whole run.
        ejecutar("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Divisa, "
                 "LimiteCtaCte, Estado) VALUES (50, 1, 1, 'BCO1', 'Banco Uno', 'B', 'P', 5000, 20), "
                 "(51, 1, 1, 'BCO2', 'Banco Dos', 'B', 'P', 0, 20)");
        // The bank functions receive neither a connection nor a company, so both are set up here
        // before any test calls them.
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    void init()
    {
        // QtTest calls init before each data row as well as each plain test, so every row of
        // saldosConFiltros starts from an empty ledger.
        ejecutar("DELETE FROM CCEmpre");
        ejecutar("DELETE FROM Cheques");
        m_mensajes.limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    // A cheque deposited on 10 March: reconciled at the 8th is refused, at the 12th the row and the
    // cheque take the 12th, and un-reconciling keeps it.
    void conciliarCheque()
    {
        ejecutar("INSERT INTO Cheques (Id_Entidad, NroInterno, NroCheque, FechaDeposito, Importe, Estado) "
                 "VALUES (1, '7', '555', '2026-03-10', 100, 20)");
        const int cheque = valor("SELECT Id_Cheque FROM Cheques").toInt();
        // The cheque's id travels in Id_SubComprobante, the column the query below joins on.
        const int fila = movimiento(50, "2026-03-10", 100, 96, QStringLiteral("Cheque 555"), false, cheque);
        // CONCAT_WS skips nulls, so without the IFNULL an unset reconciliation date would vanish
        // from the text instead of showing as "-".
        const QString estado = QStringLiteral(
            "SELECT CONCAT_WS('|', CC.Fecha, CC.Conciliado, IFNULL(C.FechaConciliacion, '-')) "
            "FROM CCEmpre AS CC JOIN Cheques AS C ON C.Id_Cheque = CC.Id_SubComprobante");

        // The 8th is before the deposit on the 10th, so the call is refused and both the row and
        // the cheque stay as they were.
        QCOMPARE(ConciliarMovimiento(fila, QDate(2026, 3, 8)), TResultadoConciliacion::FechaAnterior);
        QCOMPARE(valor(estado).toString(), QStringLiteral("2026-03-10|0|-"));

        QCOMPARE(ConciliarMovimiento(fila, QDate(2026, 3, 12)), TResultadoConciliacion::Hecho);
        QCOMPARE(valor(estado).toString(), QStringLiteral("2026-03-12|1|2026-03-12"));

        // The same call toggles the mark: on a reconciled row it removes it. The 20th passed here
        // is ignored, and the row and the cheque both keep the 12th.
        QCOMPARE(ConciliarMovimiento(fila, QDate(2026, 3, 20)), TResultadoConciliacion::Hecho);
        QCOMPARE(valor(estado).toString(), QStringLiteral("2026-03-12|0|2026-03-12"));

        // A row that is not a cheque only changes its mark.
        const int otra = movimiento(50, "2026-03-11", 40, 30, QStringLiteral("Transferencia"), false);
        // 1 January is earlier than the row's own date of 11 March and is still accepted: the date
        // check applies to the cheque, and this row has none. Its date is not moved either.
        QCOMPARE(ConciliarMovimiento(otra, QDate(2026, 1, 1)), TResultadoConciliacion::Hecho);
        QCOMPARE(
            valor(QStringLiteral("SELECT CONCAT(Fecha, '|', Conciliado) FROM CCEmpre WHERE Id_CCEmpre = %1")
                      .arg(otra))
                .toString(),
            QStringLiteral("2026-03-11|1"));
        QCOMPARE(ConciliarMovimiento(424242, QDate()), TResultadoConciliacion::SinDatos);
    }

    // The cheque's date and the row are one write: when the row cannot be written the cheque keeps
    // no reconciliation date.
    void conciliacionEsUnaEscritura()
    {
        ejecutar("INSERT INTO Cheques (Id_Entidad, NroInterno, NroCheque, FechaDeposito, Importe, Estado) "
                 "VALUES (1, '8', '556', '2026-03-10', 100, 20)");
        const int cheque = valor("SELECT Id_Cheque FROM Cheques").toInt();
        const int fila = movimiento(50, "2026-03-10", 100, 96, QStringLiteral("Cheque 556"), false, cheque);
        // Only the ledger update is made to fail. A date left on the cheque afterwards would show
        // that the two updates were not undone together.
        QVERIFY2(m_firma.provocarConflictos("CCEmpre", "UPDATE", 100), qPrintable(m_firma.error()));
        QCOMPARE(ConciliarMovimiento(fila, QDate(2026, 3, 12)), TResultadoConciliacion::Fallo);
        m_firma.quitarConflictos();
        // The failed write may have left messages, which cleanup would otherwise count against
        // this test.
        m_mensajes.limpiar();
        QVERIFY(valor("SELECT FechaConciliacion FROM Cheques").isNull());
        QCOMPARE(valor("SELECT CONCAT(Fecha, '|', Conciliado) FROM CCEmpre").toString(),
            QStringLiteral("2026-03-10|0"));
    }

    void saldosConFiltros_data()
    {
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<bool>("noConciliados");
        QTest::addColumn<bool>("soloCheques");
        QTest::addColumn<QString>("nroCheque");
        QTest::addColumn<double>("saldoInicial");
        QTest::addColumn<QList<double>>("saldos");
        const QDate d1(2026, 3, 1);
        const QDate d2(2026, 3, 31);
        // The February row gives the opening 1000; then 1000 - 200 = 800, 800 + 300 = 1100 and
        // 1100 - 50 = 1050. The row of amount zero, the one in state 22 and the one of account 51
        // are not listed.
        QTest::newRow("periodo") << d1 << d2 << false << false << QString() << 1000.0
                                 << QList<double> { 800, 1100, 1050 };
        // Without a start date nothing comes before the list, so the opening is 0 and the February
        // 1000 is its first row.
        QTest::newRow("sin fechas") << QDate() << QDate() << false << false << QString() << 0.0
                                    << QList<double> { 1000, 800, 1100, 1050, 1150 };
        // With no end date the April row is listed too: 1050 + 100 = 1150.
        QTest::newRow("solo desde") << d1 << QDate() << false << false << QString() << 1000.0
                                    << QList<double> { 800, 1100, 1050, 1150 };
        // The reconciled -50 drops out of the list, yet the opening still includes the February
        // row, which is reconciled as well.
        QTest::newRow("no conciliados")
            << d1 << d2 << true << false << QString() << 1000.0 << QList<double> { 800, 1100 };
        // The balance runs over the listed rows alone: 1000 - 200 = 800, then 800 - 50 = 750, with
        // the transfer of 300 skipped.
        QTest::newRow("solo cheques")
            << d1 << d2 << false << true << QString() << 1000.0 << QList<double> { 800, 750 };
        // The number's "%" is a character, not a pattern.
        QTest::newRow("nro con %") << d1 << d2 << false << false << QStringLiteral("100%5") << 1000.0
                                   << QList<double> { 800 };
        QTest::newRow("nro") << d1 << d2 << false << false << QStringLiteral("777") << 1000.0
                             << QList<double> { 950 };
        // The one concept containing 1005 belongs to the row in state 22, so the list is empty
        // while the opening stays at 1000.
        QTest::newRow("nro sin filas")
            << d1 << d2 << false << false << QStringLiteral("1005") << 1000.0 << QList<double> {};
    }

    // The running balance is the opening balance plus the listed rows up to each one; the opening
    // balance ignores the filters.
    void saldosConFiltros()
    {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(bool, noConciliados);
        QFETCH(bool, soloCheques);
        QFETCH(QString, nroCheque);
        QFETCH(double, saldoInicial);
        QFETCH(QList<double>, saldos);
        movimiento(50, "2026-02-20", 1000, 30, QStringLiteral("Deposito"), true);
        movimiento(50, "2026-03-05", -200, 96, QStringLiteral("Cheque 100%55"), false);
        movimiento(50, "2026-03-05", 300, 30, QStringLiteral("Transferencia"), false);
        movimiento(50, "2026-03-20", -50, 96, QStringLiteral("Cheque 777"), true);
        movimiento(50, "2026-03-21", 0, 30, QStringLiteral("Sin importe"), false);
        movimiento(50, "2026-03-25", 10, 30, QStringLiteral("Anulado 1005"), false, 0, 22);
        movimiento(51, "2026-03-06", 99, 30, QStringLiteral("Otro banco"), false);
        movimiento(50, "2026-04-02", 100, 30, QStringLiteral("Abril"), false);

        TFiltroConciliacion f;
        f.idBanco = 50;
        f.desde = desde;
        f.hasta = hasta;
        f.soloNoConciliados = noConciliados;
        f.soloCheques = soloCheques;
        f.nroCheque = nroCheque;
        QCOMPARE(SaldoInicialConciliacion(f), saldoInicial);
        QSqlQueryModel m;
        QVERIFY(AbrirMovimientosConciliacion(&m, f));
        // The two rows of 5 March have to come in insertion order; the other way round the
        // balances would start 1300, 1100 instead of 800, 1100.
        QCOMPARE(columna(m, "Saldo"), saldos);
    }

    void debeYHaber()
    {
        // A negative amount is shown as a positive Haber with Debe null, and a positive one the
        // other way round. The filter has no dates, so both rows are listed.
        movimiento(50, "2026-03-05", -200, 96, QStringLiteral("Cheque"), false);
        movimiento(50, "2026-03-06", 300, 30, QStringLiteral("Deposito"), false);
        TFiltroConciliacion f;
        f.idBanco = 50;
        QSqlQueryModel m;
        QVERIFY(AbrirMovimientosConciliacion(&m, f));
        QCOMPARE(m.rowCount(), 2);
        QVERIFY(m.record(0).value("Debe").isNull());
        QCOMPARE(m.record(0).value("Haber").toDouble(), 200.0);
        QCOMPARE(m.record(1).value("Debe").toDouble(), 300.0);
        QVERIFY(m.record(1).value("Haber").isNull());
    }

    // The balance at a date is the start of that day: a row dated on it is not included.
    void saldosGeneralesAFecha()
    {
        movimiento(50, "2026-02-20", 1000, 30, QStringLiteral("Deposito"), true);
        movimiento(50, "2026-03-05", -200, 96, QStringLiteral("Cheque"), false);
        movimiento(50, "2026-03-05", 10, 30, QStringLiteral("Anulado"), false, 0, 3);
        movimiento(51, "2026-03-01", 70, 30, QStringLiteral("Otro"), false);
        // QVERIFY expands to a bare return, which does not compile in a lambda that returns a
        // QString, so the check sits in an inner lambda returning nothing.
        const auto saldos = [this](const QDate& fecha) {
            QSqlQueryModel m;
            [&] { QVERIFY(AbrirBancosSaldosGenerales(&m, fecha)); }();
            QStringList r;
            for (int f = 0; f < m.rowCount(); ++f)
                r << m.record(f).value("Codigo").toString().trimmed() + u'='
                        + QString::number(m.record(f).value("SaldoActual").toDouble());
            return r.join(u' ');
        };
        // On the 5th the -200 of that same day is still out, giving 1000; a day later it counts,
        // giving 800. The row of 10 in state 3 counts on neither date.
        QCOMPARE(saldos(QDate(2026, 3, 5)), QStringLiteral("BCO2=70 BCO1=1000"));
        QCOMPARE(saldos(QDate(2026, 3, 6)), QStringLiteral("BCO2=70 BCO1=800"));
        // The 70 of account 51 is dated on this very day, so its balance is 0, but the account is
        // still listed.
        QCOMPARE(saldos(QDate(2026, 3, 1)), QStringLiteral("BCO2=0 BCO1=1000"));
    }

    // A bank typed "banco piano" is saved "Banco piano" with its code in upper case; OK hands the
    // code back; deleting removes the row.
    void editorDeBancos()
    {
        // Registered before AbrirBancosABM, because that call does not return until the dialog has
        // been closed.
        alAbrirse([](QDialog* d) {
            const auto botones = d->findChildren<QPushButton*>();
            const auto boton = [&](const QString& texto) {
                for (QPushButton* b : botones)
                    if (b->text() == texto)
                        return b;
                // The cast keeps both returns of the same type; a plain nullptr would break the
                // deduction of the lambda's return type.
                return static_cast<QPushButton*>(nullptr);
            };
            boton(QStringLiteral("&Nuevo"))->click();
            hijo<QLineEdit>(d, "EdtCodigoEntidad")->setText(QStringLiteral("piano2"));
            hijo<QLineEdit>(d, "EdtNombreEntidad")->setText(QStringLiteral("banco piano"));
            boton(QStringLiteral("&Grabar"))->click();
            boton(QStringLiteral("&Aceptar [F2]"))->click();
        });
        QString codigo;
        QCOMPARE(AbrirBancosABM(codigo), int(mrOk));
        QCOMPARE(codigo, QStringLiteral("PIANO2"));
        QCOMPARE(
            valor("SELECT CONCAT(CodigoEntidad, '|', NombreEntidad, '|', Activo) FROM EntidadesBancarias "
                  "WHERE CodigoEntidad = 'PIANO2'")
                .toString(),
            QStringLiteral("PIANO2|Banco piano|1"));

        // The answer is queued before the dialog opens, since the question appears while the
        // callback is clicking the delete button.
        m_mensajes.responder(mrYes);
        alAbrirse([](QDialog* d) {
            auto* grilla = d->findChild<QTableView*>();
            // The row is found by its code in column 1 and selected first, because the delete
            // button acts on the selected bank.
            for (int f = 0; f < grilla->model()->rowCount(); ++f)
                if (grilla->model()->index(f, 1).data().toString().trimmed() == QLatin1String("PIANO2"))
                    grilla->selectRow(f);
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("&Elimina"))
                    b->click();
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirBancosABM(codigo), int(mrCancel));
        // codigo still held "PIANO2" from the first call, so an empty value proves that cancelling
        // resets it.
        QVERIFY(codigo.isEmpty());
        QCOMPARE(m_mensajes.textos(), QStringList { QStringLiteral("Seguro de eliminar Banco : PIANO2") });
        m_mensajes.limpiar();
        QCOMPARE(valor("SELECT COUNT(*) FROM EntidadesBancarias WHERE CodigoEntidad = 'PIANO2'").toInt(), 0);
        // The other institutions come from the creation routine; rows left here show that the
        // deletion did not empty the table.
        QVERIFY(valor("SELECT COUNT(*) FROM EntidadesBancarias").toInt() > 0);
    }
};

QTEST_MAIN(TstBancos)
#include "tst_Bancos.moc"
