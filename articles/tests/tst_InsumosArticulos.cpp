// Bills of materials against a firm database made by the program's own creation routine. Each test
// writes the articles and bill lines it needs; any message a test did not expect fails it.

#include "ConsultaSQL.h"
#include "InsumosArticulos.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "qmkGanchos.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Holds one expected row of an exploded bill of materials. explosion_data builds small trees as
// text and lists of these rows, and explosion turns the text into articles and bill lines, runs
// CalculaInsumosArbol and compares its array slot by slot. The other tests call the program's
// functions directly on data they insert themselves. init empties both tables before each test, so
// fixed article ids can be used again from one test to the next.
struct Linea {
    QString orden;
    int nivel;
    int padre;
    int insumo;
    bool tieneInsumos;
    double cantidad;
    double costoUnit;
    double costoXCantidad;
};

} // namespace

// The QList<Linea> column travels through Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Linea)

class TstInsumosArticulos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void explosion_data();
    void explosion();
    void sinInsumos();
    void masDeDiezNiveles();
    void dentroDeUnaTransaccion();
    void cantidadYCostoDeInsumos();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // The explosion's tables are temporary tables of the program's connection.
    static QVariant enPrograma(const QString& sql)
    {
        // Another connection would not see InsTMP, because a temporary table exists only for the
        // session that created it; valor() reads through m_db and so cannot serve here.
        return ValorSQL(sql, QStringLiteral("prueba"), QString());
    }
    void articulo(int id, double costo);
    // Status 20 is a line that counts. The tests pass 22 and 3 to get lines that the explosion or
    // the count must skip.
    void insumo(int padre, int hijo, double cantidad, int estado = 20);

    // The order of these three members matters: m_firma is built on m_db and m_msj is bound to a
    // member call on m_firma, and members are initialised in the order of declaration.
    NvTestDb m_db { QStringLiteral("tst_insumos"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstInsumosArticulos::articulo(int id, double costo)
{
    // The id is given by the caller, since the bill lines refer to articles by number.
    // PrecioVenta1 is twice the cost, so a test can tell which of the two prices was used.
    ejecutar(QStringLiteral(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CostoUltimaCompra, PrecioVenta1, "
        "Estado) VALUES (%1, 1, 'A%1', %2, %3, 20)")
                 .arg(id)
                 .arg(costo)
                 .arg(costo * 2));
}

void TstInsumosArticulos::insumo(int padre, int hijo, double cantidad, int estado)
{
    ejecutar(QStringLiteral(
        "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) "
        "VALUES (1, %1, %2, %3, %4)")
                 .arg(padre)
                 .arg(hijo)
                 .arg(cantidad)
                 .arg(estado));
}

void TstInsumosArticulos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    // Each step needs the one before it: the database, the company row, the program's connection
    // and then the active company. A failed check returns at once, and QtTest then runs none of
    // the tests.
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
}

void TstInsumosArticulos::cleanupTestCase()
{
    m_firma.liberar();
}

void TstInsumosArticulos::init()
{
    ejecutar("DELETE FROM Articulos");
    ejecutar("DELETE FROM Articulos_Insumos");
    // Cleared last, so that a message left over from earlier work is not charged to the test about
    // to start.
    m_msj.limpiar();
}

void TstInsumosArticulos::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstInsumosArticulos::explosion_data()
{
    QTest::addColumn<QString>("bom"); // "padre>hijo:cantidad" lines, "!" marks a deleted line
    QTest::addColumn<QString>("costos"); // "articulo:costo"
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<double>("total");
    QTest::addColumn<QList<Linea>>("lineas");

    // P=1 made of A=2 (2 per unit, cost 10) and B=3 (1 per unit), B made of B1=4 (3 per unit, cost 5).
    QTest::newRow("arbol de dos niveles")
        << "1>2:2 1>3:1 3>4:3"
        << "2:10 3:0 4:5" << 4.0 << 140.0
        << QList<Linea> { { "11", 1, 1, 2, false, 8, 10, 80 }, { "2", 1, 1, 3, true, 4, 0, 60 },
               { "2021", 2, 3, 4, false, 12, 5, 60 } };
    // The quantity becomes 1.01 before it is multiplied: 1.01 x 2 = 2.02, at 10 each 20.2. As a
    // double, 1.005 lies slightly below the half, so rounding its binary value directly would give
    // 1.00 and a total of 20.
    QTest::newRow("cantidad a producir redondeada a 2 decimales")
        << "1>2:2"
        << "2:10" << 1.005 << 20.2 << QList<Linea> { { "11", 1, 1, 2, false, 2.02, 10, 20.2 } };
    // The parent's quantity enters its inputs' product rounded too: 0.333 counts as 0.33.
    QTest::newRow("cantidad del padre redondeada")
        << "1>3:0.333 3>4:3"
        << "3:0 4:1" << 1.0 << 0.99
        << QList<Linea> { { "1", 1, 1, 3, true, 0.333, 0, 0.99 }, { "1011", 2, 3, 4, false, 0.99, 1, 0.99 } };
    QTest::newRow("linea borrada no se explota")
        << "1>2:2 !1>5:7 !3>4:1"
        << "2:10 5:100" << 1.0 << 20.0 << QList<Linea> { { "11", 1, 1, 2, false, 2, 10, 20 } };
    // A sub-assembly S=6 used by A=2 (2 per unit) and C=7 (3 per unit); S is made of Z=8 (cost 10).
    // Each use keeps its own quantities and costs.
    QTest::newRow("subconjunto usado dos veces")
        << "1>2:1 1>7:1 2>6:2 7>6:3 6>8:1"
        << "8:10" << 1.0 << 50.0
        << QList<Linea> { { "1", 1, 1, 2, true, 1, 0, 20 }, { "2", 1, 1, 7, true, 1, 0, 30 },
               { "101", 2, 2, 6, true, 2, 0, 20 }, { "202", 2, 7, 6, true, 3, 0, 30 },
               { "101011", 3, 6, 8, false, 2, 10, 20 }, { "202022", 3, 6, 8, false, 3, 10, 30 } };
}

void TstInsumosArticulos::explosion()
{
    QFETCH(QString, bom);
    QFETCH(QString, costos);
    QFETCH(double, cantidad);
    QFETCH(double, total);
    QFETCH(QList<Linea>, lineas);

    // Only the articles listed here get a row. In the sub-assembly case 2, 6 and 7 exist in bill
    // lines alone, and the tree still has to show them with unit cost 0.
    for (const QString& c : costos.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList p = c.split(u':');
        articulo(p[0].toInt(), p[1].toDouble());
    }
    // The root is added here with cost 0, so a cost list must not name article 1.
    articulo(1, 0);
    for (QString l : bom.split(u' ', Qt::SkipEmptyParts)) {
        const bool borrada = l.startsWith(u'!');
        if (borrada)
            l.remove(0, 1);
        // "3>4:3" splits into parent 3, input 4 and quantity 3.
        const QStringList p = l.split(QRegularExpression(QStringLiteral("[>:]")));
        insumo(p[0].toInt(), p[1].toInt(), p[2].toDouble(), borrada ? 22 : 20);
    }

    // The -1 and the junk in slot 254, far past the rows of every case, show that the call
    // overwrites the total and clears the whole array instead of only the slots it fills.
    double costo = -1;
    TARInsumos insumos;
    insumos[254].Orden = QStringLiteral("basura");
    QVERIFY(CalculaInsumosArbol(1, costo, insumos, cantidad));
    QVERIFY2(qFuzzyCompare(costo, total), qPrintable(QString::number(costo)));
    for (int i = 0; i < lineas.size(); ++i) {
        const Linea& e = lineas[i];
        const TRInsumo& r = insumos[i];
        const QString donde = QStringLiteral("línea %1").arg(i);
        // Orden tells branches apart where the ids cannot: in the sub-assembly case both level 3
        // rows have parent 6 and input 8, but one is 101011 under 101 and the other 202022 under
        // 202.
        QVERIFY2(r.Orden == e.orden, qPrintable(donde + ": " + r.Orden));
        QCOMPARE(r.Nivel, quint8(e.nivel));
        QCOMPARE(r.IdArticulo, e.padre);
        QCOMPARE(r.IdArtInsumo, e.insumo);
        QCOMPARE(r.TieneInsumos, e.tieneInsumos);
        QVERIFY2(
            qFuzzyCompare(r.Cantidad, e.cantidad), qPrintable(donde + ": " + QString::number(r.Cantidad)));
        // Adding 1 to both sides keeps the comparison usable when the expected cost is 0, as
        // qFuzzyCompare is relative and would accept no difference at all from zero.
        QVERIFY2(qFuzzyCompare(1 + r.CostoUnit, 1 + e.costoUnit), qPrintable(donde));
        QVERIFY2(qFuzzyCompare(1 + r.CostoXCantidad, 1 + e.costoXCantidad),
            qPrintable(donde + ": " + QString::number(r.CostoXCantidad)));
    }
    for (std::size_t i = lineas.size(); i < insumos.size(); ++i)
        QVERIFY(insumos[i] == TRInsumo {});

    // The tree stays in InsTMP; the level tables are gone.
    QCOMPARE(enPrograma("SELECT COUNT(*) FROM InsTMP").toInt(), int(lineas.size()));
}

// The only bill line is a deleted one, so the call returns false. It must still set the cost to 0
// and empty the array, here filled beforehand in slots 0 and 100.
void TstInsumosArticulos::sinInsumos()
{
    articulo(1, 3);
    insumo(1, 2, 1, 22);
    double costo = 5;
    TARInsumos insumos;
    insumos[0].Orden = QStringLiteral("1");
    insumos[100].Cantidad = 4;
    QVERIFY(!CalculaInsumosArbol(1, costo, insumos, 1));
    QCOMPARE(costo, 0.0);
    QVERIFY(insumos == TARInsumos {});
}

void TstInsumosArticulos::masDeDiezNiveles()
{
    // A chain of twelve articles, 1 made of 2 made of 3 …; the last one costs 7.
    for (int i = 1; i <= 12; ++i)
        articulo(i, i == 12 ? 7 : 0);
    for (int i = 1; i < 12; ++i)
        insumo(i, i + 1, 1);
    double costo = -1;
    TARInsumos insumos;
    QVERIFY(CalculaInsumosArbol(1, costo, insumos, 1));
    // Levels 1 to 10 hold articles 2 to 11; article 11's own input is never exploded and counts 0.
    for (int n = 1; n <= 10; ++n) {
        QCOMPARE(insumos[n - 1].Nivel, quint8(n));
        QCOMPARE(insumos[n - 1].IdArtInsumo, n + 1);
        // Article 11 on level 10 is also marked as having inputs, although the tree stops there.
        QVERIFY(insumos[n - 1].TieneInsumos);
    }
    // One character for level 1 and two for each of the nine deeper levels make 19.
    QCOMPARE(insumos[9].Orden, QStringLiteral("1010101010101010101"));
    QVERIFY(insumos[10] == TRInsumo {});
    // The 7 of article 12 is the only cost in the chain and lies below the cut, so the total is 0.
    QCOMPARE(costo, 0.0);
    QCOMPARE(enPrograma("SELECT MAX(Nivel) FROM InsTMP").toInt(), 10);
}

// MySQL commits implicitly on an ordinary CREATE TABLE but not on a temporary one. If the
// explosion caused such a commit, the UPDATE made before it would survive the rollback and
// Descripcion would no longer be NULL.
void TstInsumosArticulos::dentroDeUnaTransaccion()
{
    articulo(1, 0);
    articulo(2, 10);
    insumo(1, 2, 2);
    {
        TransaccionSQL t(QStringLiteral("prueba"));
        QVERIFY(t.propia());
        QVERIFY(EjecutaSQL(QStringLiteral("prueba"),
            QStringLiteral("UPDATE Articulos SET Descripcion = 'x' WHERE Id_Articulo = 1")));
        double costo = 0;
        TARInsumos insumos;
        QVERIFY(CalculaInsumosArbol(1, costo, insumos, 3));
        // Three units of an article that takes 2 of an input costing 10: 3 x 2 x 10 = 60.
        QCOMPARE(costo, 60.0);
        t.deshacer();
    }
    // The temporary tables did not commit the caller's work.
    QVERIFY(valor("SELECT Descripcion IS NULL FROM Articulos WHERE Id_Articulo = 1").toBool());
}

void TstInsumosArticulos::cantidadYCostoDeInsumos()
{
    articulo(1, 0);
    articulo(2, 10);
    articulo(3, 4);
    insumo(1, 2, 2);
    insumo(1, 3, 0.5);
    // These two lines have statuses 22 and 3; with quantity 9 they would show up at once in the
    // count or in the cost if they were not skipped.
    insumo(1, 4, 9, 22);
    insumo(1, 5, 9, 3);

    int cantidad = -1;
    QVERIFY(!GetCantInsumosArticulo(0, cantidad));
    // Article id 0 is refused before the count is written, so -1 survives, whereas an article
    // without inputs also returns false but sets the count to 0.
    QCOMPARE(cantidad, -1);
    QVERIFY(GetCantInsumosArticulo(1, cantidad));
    QCOMPARE(cantidad, 2);
    QVERIFY(!GetCantInsumosArticulo(2, cantidad));
    QCOMPARE(cantidad, 0);

    // Cost price (type 1) and list price 1 (type 2, twice the cost in this fixture).
    QCOMPARE(GetCostoInsumosArticulo(1, 1), 22.0);
    // At cost the sum is 2 x 10 + 0.5 x 4 = 22; at the list price it is 2 x 20 + 0.5 x 8 = 44.
    QCOMPARE(GetCostoInsumosArticulo(1, 2), 44.0);
    QCOMPARE(GetCostoInsumosArticulo(2, 1), 0.0);

    QVERIFY(EjecutaScriptArticulos(false, QString()));
    QVERIFY(EjecutaScriptArticulos(false,
        "UPDATE Articulos SET Rubro = 4 WHERE Id_Articulo = 2;\n"
        "UPDATE Articulos SET Rubro = 5 WHERE Id_Articulo = 3;"));
    // 4 + 5 = 9 shows that both statements of the script ran, not just the first.
    QCOMPARE(valor("SELECT SUM(Rubro) FROM Articulos").toInt(), 9);
}

QTEST_GUILESS_MAIN(TstInsumosArticulos)
#include "tst_InsumosArticulos.moc"
