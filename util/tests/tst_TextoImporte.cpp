#include "qmkNumero.h"
#include "qmkString.h"
#include "ui/qmkDBGrid.h"
#include "ui/qmkReporte.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>
#include <cmath>

// One amount reads the same wherever the program prints it: the grid of a list whose real fields
// carry the money format, the grid's sum footer, a report's field and total, a message, and the
// cents of the amount in words.
class TstTextoImporte : public QObject {
    Q_OBJECT

    QSqlDatabase m_db;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        m_db = QSqlDatabase::addDatabase("QSQLITE", "importes");
        m_db.setDatabaseName(":memory:");
        QVERIFY(m_db.open());
        QSqlQuery q(m_db);
        QVERIFY(q.exec("CREATE TABLE Mov (Id INTEGER, Importe REAL)"));
        QVERIFY(q.exec("INSERT INTO Mov VALUES (1, 1.005), (2, 2.675), (3, -0.004), (4, 1234567.891), "
                       "(5, -1500.125), (6, 0.5)"));
    }

    void cleanupTestCase()
    {
        m_db.close();
        QLocale::setDefault(QLocale::c());
    }

    void igualEnTodasPartes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("letras");
        QTest::newRow("1.005") << 1 << 1.005 << "1,01"
                               << "UNO CON  1/100.- ";
        QTest::newRow("2.675") << 2 << 2.675 << "2,68"
                               << "DOS CON 68/100.- ";
        QTest::newRow("-0.004") << 3 << -0.004 << "0,00"
                                << "CERO";
        QTest::newRow("1234567.891") << 4 << 1234567.891 << "1.234.567,89"
                                     << " CON 89/100.- ";
        QTest::newRow("-1500.125") << 5 << -1500.125 << "-1.500,13"
                                   << "MENOS MIL QUINIENTOS CON 13/100.- ";
        QTest::newRow("0.5") << 6 << 0.5 << "0,50"
                             << "CERO CON 50/100.- ";
    }

    void igualEnTodasPartes()
    {
        QFETCH(int, id);
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QFETCH(QString, letras);

        // A message.
        QCOMPARE(TextoImporte(valor), texto);

        // The grid, its column formatted as money, and the grid's sum footer.
        QSqlQueryModel modelo;
        modelo.setQuery(QStringLiteral("SELECT Importe FROM Mov WHERE Id = %1").arg(id), m_db);
        FijarMascaraColumna(modelo, QStringLiteral("Importe"), MascaraDecimales(kDecimalesImporte));
        TqmkGrillaSumas sumas;
        RegistrarGrilla(sumas.grilla(), false, &modelo);
        sumas.setColumnasSuma({ 0 });
        sumas.recalcular();
        QCOMPARE(sumas.grilla()->model()->index(0, 0).data().toString(), texto);
        QCOMPARE(sumas.pie()->model()->index(0, 0).data().toString(), texto);
        LiberarGrillas();

        // A report with its default money format: the field and the total.
        TReporte r;
        r.detalle.Agregar(Campo(QRectF(0, 0, 100, 12), "Importe", TFormatoCampo::Importe).Nombre("Importe"));
        r.resumen.Agregar(Total(QRectF(0, 0, 100, 12), TTotal::Suma, "Importe").Nombre("Total"));
        bool leida = false;
        auto fuente = FuenteDeFilas({ "Importe" }, [&](QVariantList& v) {
            if (leida)
                return false;
            v << valor;
            leida = true;
            return true;
        });
        const TReporteCompuesto doc = ComponerReporte(r, *fuente);
        QCOMPARE(doc.paginas.first().Texto("Importe"), texto);
        QCOMPARE(doc.paginas.first().Texto("Total"), texto);
        QCOMPARE(ImporteConSeparadores(valor), texto);
        QCOMPARE(ImporteDosDecimales(valor), QString(texto).remove('.').replace(',', '.'));

        // The amount in words carries the same cents.
        QString linea1, linea2;
        ImporteEnLetras(valor, linea1, linea2);
        QVERIFY2((linea1 + linea2).endsWith(letras) || linea1 == letras, qPrintable(linea1 + linea2));
    }

    void mascaras_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sin miles") << "0.00" << 1234.5 << "1234,50";
        QTest::newRow("cuatro decimales") << "#,##0.0000" << 1.00005 << "1,0001";
        QTest::newRow("sin decimales") << "#,##0" << 2500.5 << "2.501";
        QTest::newRow("cero sin digitos obligatorios") << "#,##" << 0.0 << "";
        QTest::newRow("decimales opcionales") << "0.##" << 2.5 << "2,5";
        QTest::newRow("prefijo") << "$ #,##0.00" << 1234.5 << "$ 1.234,50";
        QTest::newRow("negativo") << "#,##0.00" << -0.005 << "-0,01";
    }

    void mascaras()
    {
        QFETCH(QString, mascara);
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(FormatFloat(mascara, valor), texto);
    }

    // The money text writes its own mask's digits directly: it gives what the mask gives, at the
    // rounding edges, across the limit of its exact cents, in each locale and when the locale changes
    // between two amounts.
    void comoLaMascara()
    {
        QList<double> valores { 0.0, -0.0, 0.004, -0.004, 0.005, -0.005, 0.995, 1.005, 2.675, -1500.125,
            999.995, 999999.995, 1234567.891, 9999999999999.99, -9999999999999.994, 1e13, -1e13,
            123456789012345.67, 1e-300, 5e-324, qInf(), -qInf(), qQNaN() };
        quint64 x = 88172645463325252ULL;
        for (int i = 0; i < 20000; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            // Magnitudes from cents to trillions, a third of them exact halves of a cent.
            const double base = double(x % 100000000) / 1000.0 * std::pow(10.0, double(x % 11));
            valores << (i % 3 == 0 ? std::round(base * 200) / 200 : base) * (x % 2 ? -1 : 1);
        }
        for (const QLocale& local :
            { QLocale(QLocale::Spanish, QLocale::Argentina), QLocale::c(),
                QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French, QLocale::France) })
            for (double v : std::as_const(valores))
                QCOMPARE(TextoImporte(v, local), FormatFloat(QStringLiteral("#,##0.00"), v, local));
    }
};

QTEST_MAIN(TstTextoImporte)
#include "tst_TextoImporte.moc"
