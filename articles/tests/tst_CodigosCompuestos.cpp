// Composite barcodes: decoding with the active own company's models, the sample code a model builds,
// and the one-live-model-per-digit rule. Own companies 1 (active) and 2.

#include "CodigosCompuestos.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"

#include <QtTest>

// Checks the decoding of composite barcodes, the building of sample codes and the search for a
// second model with the same digit, comparing results with fixed expectations. The slots ending in
// _data supply rows, and Qt Test runs the matching slot once per row. Before each run init
// rebuilds the same five models, so no test sees rows left by another. After each run cleanup
// checks the shared message log, so a test that provokes a message has to empty the log itself.
// The database and the active company are set up once for the whole class.
class TstCodigosCompuestos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void decodifica_data();
    void decodifica();
    void errorDeLectura_data();
    void errorDeLectura();
    void muestra_data();
    void muestra();
    void unModeloPorDigito();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Declaration order matters here: m_firma is built from m_db, and m_msj refers to an object
    // obtained from m_firma, so each member needs the one above it to exist first.
    NvTestDb m_db { QStringLiteral("tst_codcomp"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

// The steps build on one another, and each QVERIFY leaves the function when it fails. Qt Test then
// skips the test slots, so none of them runs on a half-built company.
void TstCodigosCompuestos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
}

void TstCodigosCompuestos::cleanupTestCase()
{
    m_firma.liberar();
}

void TstCodigosCompuestos::init()
{
    ejecutar("DELETE FROM ArticulosCodigosCompuestosModelos");
    // Digit 1 keeps every default; digit 2 belongs to the other company; digit 3 was deleted; the
    // letter model can never be reached, since a code starting with a letter is not looked up.
    ejecutar("INSERT INTO ArticulosCodigosCompuestosModelos (Id_Entidad) VALUES (1)");
    ejecutar("INSERT INTO ArticulosCodigosCompuestosModelos (Id_Entidad, CodModelo) VALUES (2, '2')");
    ejecutar(
        "INSERT INTO ArticulosCodigosCompuestosModelos (Id_Entidad, CodModelo, Estado) VALUES (1, '3', 22)");
    ejecutar("INSERT INTO ArticulosCodigosCompuestosModelos (Id_Entidad, CodModelo) VALUES (1, 'A')");
    // Digit 4: a code of 3 at position 2, a quantity of 2 + 1 digits at 5, the unit at 8.
    ejecutar(
        "INSERT INTO ArticulosCodigosCompuestosModelos (Id_Entidad, CodModelo, PosStartCod, CantCharsCod, "
        "PosStartQty, CantEnterosQty, CantDecimalesQty, PosStartUnidadMedida) VALUES (1, '4', 2, 3, 5, 2, 1, "
        "8)");
    // Drops whatever the setup may have logged, so that cleanup judges the test alone.
    m_msj.limpiar();
}

void TstCodigosCompuestos::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstCodigosCompuestos::decodifica_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<int>("unidad");

    // With the default model the text splits as 1, 00123, 001250, 5: model digit, code without its
    // leading zeros, quantity with three decimals (1.250) and unit.
    QTest::newRow("ejemplo de 13 digitos") << "1001230012505" << true << "123" << 1.25 << 5;
    // A zero quantity is refused, yet the code already read stays in the result. The unit remains
    // 0 although the text ends in 5.
    QTest::newRow("cantidad cero") << "1001230000005" << false << "123" << 0.0 << 0;
    // Stripping leading zeros must leave one digit, so 00000 gives "0" and not an empty code.
    QTest::newRow("codigo solo de ceros") << "1000000010001" << true << "0" << 1.0 << 1;
    // The two literals join into 40771239. Model 4 reads it as 4, 077, 123, 9, with positions
    // counted from 1; one decimal turns 123 into 12.3.
    QTest::newRow("otro modelo") << "4077123"
                                    "9"
                                 << true << "77" << 12.3 << 9;
    QTest::newRow("empieza con letra") << "A001230012505" << false << "" << 0.0 << 0;
    QTest::newRow("vacio") << "" << false << "" << 0.0 << 0;
    QTest::newRow("modelo de otra empresa") << "2001230012505" << false << "" << 0.0 << 0;
    QTest::newRow("modelo borrado") << "3001230012505" << false << "" << 0.0 << 0;
    QTest::newRow("digito sin modelo") << "9001230012505" << false << "" << 0.0 << 0;
}

void TstCodigosCompuestos::decodifica()
{
    QFETCH(QString, texto);
    QFETCH(bool, ok);
    QFETCH(QString, codigo);
    QFETCH(double, cantidad);
    QFETCH(int, unidad);

    TRCodArtCompuesto r;
    // Non-zero values are planted so that the last two comparisons prove the decoder resets these
    // fields, even in the rows where it returns false.
    r.Precio = 9;
    r.PrimerCharPais = 7;
    QCOMPARE(DecodificaCodigoCompuesto(texto, r), ok);
    QCOMPARE(r.Codigo, codigo);
    QCOMPARE(r.Cantidad, cantidad);
    QCOMPARE(int(r.UnidadMedida), unidad);
    QCOMPARE(r.Precio, 0.0);
    QCOMPARE(int(r.PrimerCharPais), 0);
}

void TstCodigosCompuestos::errorDeLectura_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");

    // The quantity field holds positions 7 to 12, here 00A250. In the next row it is -01250, which
    // shows that a sign is refused like a letter.
    QTest::newRow("letras en la cantidad") << "10012300A2505" << kErrorCantidadCodCompuesto;
    QTest::newRow("signo en la cantidad") << "100123-012505" << kErrorCantidadCodCompuesto;
    // The text ends right after the code, so the quantity is reported as the first field that
    // cannot be read.
    QTest::newRow("codigo corto sin cantidad") << "100123" << kErrorCantidadCodCompuesto;
    QTest::newRow("unidad no numerica") << "100123001250K" << kErrorUnidadCodCompuesto;
    QTest::newRow("sin unidad") << "100123001250" << kErrorUnidadCodCompuesto;
}

void TstCodigosCompuestos::errorDeLectura()
{
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    TRCodArtCompuesto r;
    QVERIFY(!DecodificaCodigoCompuesto(texto, r));
    // Comparing the whole list demands exactly one message, so a bad quantity must not add a unit
    // error as well.
    QCOMPARE(m_msj.textos(), QStringList { mensaje });
    // The expected message has to go, or cleanup would count it as an unexpected one.
    m_msj.limpiar();
}

void TstCodigosCompuestos::muestra_data()
{
    QTest::addColumn<int>("posPrecio");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<QString>("esperada");

    // Position 0 leaves the price out. The rest is 1, 00193, 004660, 0: the code padded to five
    // digits and 4.66 written with three decimals.
    QTest::newRow("valores iniciales") << 0 << "193" << 4.66 << "1001930046600";
    // The code keeps its first five digits, 12345, and loses the end.
    QTest::newRow("codigo largo se corta") << 0 << "1234567" << 4.66 << "1123450046600";
    // 1.0005 rounds up to 1.001, written as 001001.
    QTest::newRow("cantidad redondeada a 3 decimales") << 0 << "5" << 1.0005 << "1000050010010";
    // A price at 7 with 2 + 2 digits overwrites part of the quantity's place.
    QTest::newRow("con precio") << 7 << "193" << 4.66 << "1001931250600";
}

void TstCodigosCompuestos::muestra()
{
    QFETCH(int, posPrecio);
    QFETCH(QString, codigo);
    QFETCH(double, cantidad);
    QFETCH(QString, esperada);
    TRModeloCodCompuesto m;
    m.PosStartPrecio = quint8(posPrecio);
    m.CantEnterosPrecio = 2;
    m.CantDecimalesPrecio = 2;
    QCOMPARE(MuestraCodigoCompuesto(m, codigo, cantidad, 12.5, QStringLiteral("0")), esperada);
}

void TstCodigosCompuestos::unModeloPorDigito()
{
    const qint64 id = m_db.valor("SELECT Id_CodsCompuestosMod FROM ArticulosCodigosCompuestosModelos "
                                 "WHERE Id_Entidad = 1 AND CodModelo = '1'")
                          .toLongLong();
    // The second argument is the model to leave out of the search. With 0 nothing is left out, so
    // the live model for digit 1 is found.
    QVERIFY(ExisteOtroModeloConDigito(u'1', 0));
    // The model itself, another company's and a deleted one do not count.
    QVERIFY(!ExisteOtroModeloConDigito(u'1', id));
    QVERIFY(!ExisteOtroModeloConDigito(u'2', 0));
    QVERIFY(!ExisteOtroModeloConDigito(u'3', 0));
}

// Supplies a main without a GUI. The moc file is included below it because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstCodigosCompuestos)
#include "tst_CodigosCompuestos.moc"
