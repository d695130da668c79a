// Warehouse look-ups and the settings of an article in a warehouse, against a firm database made by
// the program's own creation routine. Own company 1 with warehouses 3 and 7, and 9 deleted.

#include "Depositos.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"

#include <QtTest>

class TstDepositos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void codigoYNombre();
    void codigosYNombresDeVarios_data();
    void codigosYNombresDeVarios();
    void leerDepositoArticulo();
    void creaYGrabaDepositoArticulo();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    NvTestDb m_db { QStringLiteral("tst_depositos"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstDepositos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
}

void TstDepositos::cleanupTestCase()
{
    m_firma.liberar();
}

void TstDepositos::init()
{
    ejecutar("DELETE FROM Depositos");
    ejecutar("DELETE FROM Depositos_Articulos");
    ejecutar(
        "INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre) VALUES (3, 1, 'CEN', 'Central'), "
        "(7, 1, 'NOR', 'Norte'), (8, 1, NULL, NULL)");
    ejecutar("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Estado) VALUES (9, 1, 'VIE', "
             "'Viejo', 22)");
    m_msj.limpiar();
}

void TstDepositos::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstDepositos::codigoYNombre()
{
    QString codigo = QStringLiteral("x");
    QString nombre = QStringLiteral("y");
    GetCodigoNombreDeposito(0, codigo, nombre);
    QCOMPARE(codigo + nombre, QStringLiteral("xy"));
    GetCodigoNombreDeposito(7, codigo, nombre);
    QCOMPARE(codigo, QStringLiteral("NOR"));
    QCOMPARE(nombre, QStringLiteral("Norte"));
    GetCodigoNombreDeposito(8, codigo, nombre);
    QCOMPARE(codigo + nombre, QString());
    codigo = QStringLiteral("x");
    GetCodigoNombreDeposito(50, codigo, nombre);
    QCOMPARE(codigo + nombre, QString());
}

void TstDepositos::codigosYNombresDeVarios_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("texto");

    QTest::newRow("dos depositos") << "3,7"
                                   << "CEN - Central; NOR - Norte; ";
    QTest::newRow("uno") << "7"
                         << "NOR - Norte; ";
    QTest::newRow("con espacios") << " 3 , 7 "
                                  << "CEN - Central; NOR - Norte; ";
    QTest::newRow("piezas que no son numeros") << "3,x,7) OR (1=1"
                                               << "CEN - Central; ";
    QTest::newRow("lista vacia") << ""
                                 << "";
    QTest::newRow("solo comas") << ",,"
                                << "";
    QTest::newRow("primero sin texto") << "8"
                                       << "";
    QTest::newRow("otro sin texto") << "3,8"
                                    << "CEN - Central; ; ";
    QTest::newRow("inexistente") << "50"
                                 << "";
}

void TstDepositos::codigosYNombresDeVarios()
{
    QFETCH(QString, ids);
    QFETCH(QString, texto);
    QString r = QStringLiteral("viejo");
    GetCodNomDepositos(ids, r);
    QCOMPARE(r, texto);
}

void TstDepositos::leerDepositoArticulo()
{
    ejecutar("INSERT INTO Depositos_Articulos (Id_Deposito, Id_Articulo, Ubicacion, StockMinimo, "
             "StockMaximo, Estado) "
             "VALUES (3, 5, 'A-1', 1, 2, 22), (3, 5, 'B-2', 4.5, 10, 20)");
    TRDepositoArticulo r;
    r.Ubicacion = QStringLiteral("basura");
    QVERIFY(!LeerDepositoArticulo(0, 5, r));
    QVERIFY(r == TRDepositoArticulo {});
    QVERIFY(!LeerDepositoArticulo(3, 0, r));
    QVERIFY(!LeerDepositoArticulo(7, 5, r));
    QVERIFY(LeerDepositoArticulo(3, 5, r));
    QCOMPARE(r.IdDeposito, 3);
    QCOMPARE(r.IdArticulo, 5);
    QCOMPARE(r.Ubicacion, QStringLiteral("B-2"));
    QCOMPARE(r.StockMinimo, 4.5);
    QCOMPARE(r.StockMaximo, 10.0);
    QCOMPARE(r.Estado, quint8(20));
}

void TstDepositos::creaYGrabaDepositoArticulo()
{
    TRDepositoArticulo r;
    QString nota;
    QVERIFY(!LeerOCreaDepositoArticulo(0, 5, r, nota));
    QCOMPARE(valor("SELECT COUNT(*) FROM Depositos_Articulos").toInt(), 0);

    QVERIFY(LeerOCreaDepositoArticulo(7, 5, r, nota));
    QVERIFY(r.IdDeposArts > 0);
    QCOMPARE(r.StockMinimo, 0.0);
    QCOMPARE(r.StockMaximo, 0.0);
    QCOMPARE(r.Estado, quint8(20));

    r.StockMinimo = 2.5;
    r.StockMaximo = 40;
    r.Ubicacion = QStringLiteral("Estante 4 ") + QString(60, u'x');
    QVERIFY(GrabaDepositoArticulo(r, QStringLiteral("Frágil")));
    TRDepositoArticulo leido;
    QVERIFY(LeerOCreaDepositoArticulo(7, 5, leido, nota));
    QCOMPARE(leido.IdDeposArts, r.IdDeposArts);
    QCOMPARE(leido.StockMinimo, 2.5);
    QCOMPARE(leido.StockMaximo, 40.0);
    QCOMPARE(leido.Ubicacion, (QStringLiteral("Estante 4 ") + QString(60, u'x')).left(60));
    QCOMPARE(nota, QStringLiteral("Frágil"));
    QCOMPARE(valor("SELECT COUNT(*) FROM Depositos_Articulos").toInt(), 1);
}

QTEST_GUILESS_MAIN(TstDepositos)
#include "tst_Depositos.moc"
