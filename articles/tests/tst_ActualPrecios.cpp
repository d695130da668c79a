// The general price update and its batches against a firm database made by the program's own
// creation routine: own company 5 with branch 1. Each test starts from the same six articles and
// empty batch tables; any message a test did not expect fails it.

#include "ActualPreciosDatos.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "qmkMensajes.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Takes TActualPrecios through its stages, CargarPrevia, Calcular and Guardar, then Aplicar or
// Eliminar, and checks what each leaves in PrevPreciosTMP, ActualPreciosDetalle and Articulos. The
// preview is read through the data module's connection, the permanent tables through m_db. Since
// init rebuilds the rows, a test may change them freely and needs nothing from the tests before
// it.
class TstActualPrecios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls init and cleanup around each test function, and for previaYCalculo around each
    // data row as well.
    void init();
    void cleanup();

    void previaYCalculo_data();
    void previaYCalculo();
    void filaDestildadaNoCuentaNiSeGuarda();
    void redondeoDeFinalDaNuevoNeto();
    void loteSinTocarConservaNetos();
    void importacionConservaPreciosDeVenta();
    void porcentajeFueraDeRangoNoGuarda();
    void dosConexionesGuardanCadaUnaSuCabecera();

    void aplicarCostoEscribeSeisPreciosSinRecargos();
    void aplicarPrecio3SoloTocaSuPrecioYRecargo();
    void restaurarPisaEdicionPosteriorExacto();
    void falloEnMedioDeAplicarNoCambiaNada();
    void loteAplicadoNoSeElimina();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // Reads a number; a NULL arrives as 0. Where the difference or the last decimals matter, use
    // artTexto.
    double art(const QString& codigo, const QString& col)
    {
        return valor(QStringLiteral("SELECT %1 FROM Articulos WHERE Codigo = '%2'").arg(col, codigo))
            .toDouble();
    }
    // The server turns the decimal into text, so all nine decimals can be compared. A double holds
    // about 15 to 17 significant digits, too few for 98765432109.123456789.
    QString artTexto(const QString& codigo, const QString& col)
    {
        return valor(
            QStringLiteral("SELECT CAST(%1 AS CHAR) FROM Articulos WHERE Codigo = '%2'").arg(col, codigo))
            .toString();
    }
    // The preview is a temporary table of the data module's connection.
    QVariant tmp(const QString& sql)
    {
        return ValorSQL(ConexionDtMod(), sql, QStringLiteral("prueba"), QStringLiteral("q"));
    }
    // A column that was not calculated reads as 0 here, so an expected 0 in the data table does
    // not tell NULL from zero.
    double previa(const QString& codigo, const QString& col)
    {
        return tmp(QStringLiteral("SELECT %1 FROM PrevPreciosTMP WHERE Codigo = '%2'").arg(col, codigo))
            .toDouble();
    }
    // The articles in the order the preview took them, which lets a test compare selection and
    // order at once.
    QStringList codigosPrevia()
    {
        QStringList r;
        QSqlQuery q(ConexionDtMod());
        q.exec(QStringLiteral("SELECT Codigo FROM PrevPreciosTMP ORDER BY Id_PreciosTmp"));
        while (q.next())
            r << q.value(0).toString().trimmed();
        return r;
    }
    // Loads, calculates and saves a batch over the whole article table and answers its id, or 0 if
    // a stage fails or the preview is empty. Type 1 is the cost; in these tests type 2 is sale
    // price 1 and type 4 is sale price 3.
    qint64 lote(quint8 tipo, double porc, bool recalcular = false, bool conIva = false);

    // The order of these members matters: m_firma is built on m_db, and m_msj refers to an object
    // m_firma hands out. C++ initialises them in order of declaration and destroys them in
    // reverse.
    NvTestDb m_db { QStringLiteral("tst_actualprecios"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    // Constructed with the test object, before initTestCase has connected the data module, so its
    // default constructor cannot count on an open connection.
    TActualPrecios m_act;
};

void TstActualPrecios::initTestCase()
{
    // Comes first because the steps after it need a database. They build on one another: tables,
    // company 5, the data module's connection, and last the active company and branch that the
    // rows of init belong to.
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(5), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(5, 1));
}

void TstActualPrecios::cleanupTestCase()
{
    m_firma.liberar();
}

// Descriptions go in as the article screens store them (a quote becomes an acute accent).
void TstActualPrecios::init()
{
    // TRUNCATE also restarts the automatic ids, so batches and articles are numbered afresh in
    // each test.
    ejecutar("TRUNCATE TABLE Articulos");
    ejecutar("TRUNCATE TABLE ActualPrecios");
    ejecutar("TRUNCATE TABLE ActualPreciosDetalle");
    // Each article has a role. A1 has three realistic prices whose markups match its cost: 130,
    // 150 and 200 over 100 are 30, 50 and 100 %. A3 has the accent in its description, A4 is taxed
    // on half its price, A5 has no cost, and A6 is deleted (state 22) yet matches the words ROJO
    // and XL.
    ejecutar(
        "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, Descripcion, Rubro, Divisa, "
        "CostoUltimaCompra, "
        "PrecioVenta1, PrecioVenta2, PrecioVenta3, PrecioVenta4, PrecioVenta5, PrecioVenta6, Recargos1, "
        "Recargos2, "
        "Recargos3, Recargos4, Recargos5, Recargos6, GravadoIVA, PorcentajeAlicuotaIVA, DescuentoFijo, "
        "Estado) VALUES "
        "(5, 1, 'A1', 'TORNILLO ROJO XL', 1, 'P', 100, 130, 150, 200, 4, 5, 6, 30, 50, 100, 1, 1, 1, 100, "
        "21, 0, 20),"
        "(5, 1, 'A2', 'TUERCA ROJO', 1, 'P', 100, 200, 2, 3, 4, 5, 6, 100, 1, 1, 1, 1, 1, 100, 21, 0, 20),"
        "(5, 1, 'A3', 'ARANDELA O´NEIL', 1, 'P', 10, 12, 2, 3, 4, 5, 6, 20, 1, 1, 1, 1, 1, 100, 21, 0, 20),"
        "(5, 1, 'A4', 'CLAVO 50% XL', 1, 'P', 100, 100, 2, 3, 4, 5, 6, 0, 1, 1, 1, 1, 1, 50, 21, 0, 20),"
        "(5, 1, 'A5', 'CLAVO 500', 1, 'P', 0, 50, 2, 3, 4, 5, 6, 7, 1, 1, 1, 1, 1, 100, 21, 0, 20),"
        "(5, 1, 'A6', 'BORRADO ROJO XL', 1, 'P', 100, 1, 2, 3, 4, 5, 6, 1, 1, 1, 1, 1, 1, 100, 21, 0, 22)");
    // Messages from the preparation are dropped, so that cleanup judges the test alone.
    m_msj.limpiar();
}

void TstActualPrecios::cleanup()
{
    // A test that provokes a message on purpose has to compare it and then clear the register, or
    // it fails here.
    m_firma.verificarSinMensajes();
}

qint64 TstActualPrecios::lote(quint8 tipo, double porc, bool recalcular, bool conIva)
{
    // The words stay empty, so no article is filtered out by its description.
    TFiltroActualPrecios f;
    f.TipoPrecio = tipo;
    f.Porcentaje = porc;
    f.PreciosConIVA = conIva;
    bool hay = false;
    if (!m_act.CargarPrevia(f, QStringLiteral("Articulos"), hay) || !hay
        || !m_act.Calcular(f, false, recalcular))
        return 0;
    return m_act.Guardar(f, QStringLiteral("Lote de prueba"));
}

// Each row names the price type, the percentage, the two switches, the search words, the codes
// expected in the preview and some values expected after the calculation.
void TstActualPrecios::previaYCalculo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("porc");
    QTest::addColumn<bool>("recalcular");
    QTest::addColumn<bool>("conIva");
    QTest::addColumn<QStringList>("palabras");
    QTest::addColumn<QStringList>("codigos");
    // "Codigo.Columna=valor" of the preview after the calculation.
    QTest::addColumn<QStringList>("esperados");

    const QStringList todos { "A1", "A2", "A3", "A4", "A5" };
    // The new cost is 100 * 1.10 = 110, and the sale prices are built on it with their markups:
    // 110 * 1.30 = 143, 110 * 1.50 = 165, 110 * 2 = 220. A5 has cost 0, so its price of 50 becomes
    // 0.
    QTest::newRow("costo +10 recalculando")
        << 1 << 10.0 << true << false << QStringList() << todos
        << QStringList { "A1.CostoPos=110", "A1.PrecioVenta1Pos=143", "A1.PrecioVenta2Pos=165",
               "A1.PrecioVenta3Pos=220", "A1.Recargos1Pos=0", "A5.CostoPos=0", "A5.PrecioVenta1Pos=0" };
    // Without recalculation the cost still rises, but the sale prices are carried over as they
    // were.
    QTest::newRow("costo +10 sin recalcular") << 1 << 10.0 << false << false << QStringList() << todos
                                              << QStringList { "A1.CostoPos=110", "A1.PrecioVenta1Pos=130",
                                                     "A1.PrecioVenta2Pos=150", "A2.PrecioVenta1Pos=200" };
    // A cost of 0 gives no markup: the row keeps its own and the others are still calculated.
    QTest::newRow("precio 1 +10") << 2 << 10.0 << false << false << QStringList() << todos
                                  << QStringList { "A2.PrecioVenta1Pos=220", "A2.Recargos1Pos=120",
                                         "A1.PrecioVenta1Pos=143", "A1.Recargos1Pos=43",
                                         "A5.PrecioVenta1Pos=55", "A5.Recargos1Pos=7",
                                         "A1.PrecioVenta2Pos=0" };
    // At 0 % the final price is the same before and after: 130 * 1.21 = 157.3. For A4, with
    // GravadoIVA 50, it is 100 * 0.50 * 1.21 = 60.5.
    QTest::newRow("precio 1 con IVA") << 2 << 0.0 << false << true << QStringList() << todos
                                      << QStringList { "A1.PrecioVentaAntFinal=157.3",
                                             "A1.PrecioVentaPosFinal=157.3", "A4.PrecioVentaPosFinal=60.5" };
    // Both words must be found: A2 has just ROJO, A4 just XL, and A6 has both but is deleted.
    QTest::newRow("dos palabras") << 2 << 0.0 << false << false << QStringList { "ROJO", "XL" }
                                  << QStringList { "A1" } << QStringList();
    // The stored description has an acute accent where the user types a quote, so the word must go
    // through the same change to be found.
    QTest::newRow("comilla en la palabra")
        << 2 << 0.0 << false << false << QStringList { "O'NEIL" } << QStringList { "A3" } << QStringList();
    // As a LIKE wildcard the percent sign would let "50%" match CLAVO 500 as well, bringing in A5.
    QTest::newRow("comodines literales")
        << 2 << 0.0 << false << false << QStringList { "50%" } << QStringList { "A4" } << QStringList();
    // As a wildcard the underscore would stand for the blank after CLAVO and find A4 and A5; taken
    // literally it finds nothing.
    QTest::newRow("guion bajo literal")
        << 2 << 0.0 << false << false << QStringList { "CLAVO_" } << QStringList() << QStringList();
}

void TstActualPrecios::previaYCalculo()
{
    QFETCH(int, tipo);
    QFETCH(double, porc);
    QFETCH(bool, recalcular);
    QFETCH(bool, conIva);
    QFETCH(QStringList, palabras);
    QFETCH(QStringList, codigos);
    QFETCH(QStringList, esperados);

    TFiltroActualPrecios f;
    f.TipoPrecio = quint8(tipo);
    f.Porcentaje = porc;
    f.PreciosConIVA = conIva;
    // QStringList::value answers an empty string past the end, so rows with one word or none need
    // no special case.
    f.Palabra1 = palabras.value(0);
    f.Palabra2 = palabras.value(1);
    bool hay = false;
    QVERIFY(m_act.CargarPrevia(f, QStringLiteral("Articulos"), hay));
    // An empty preview is a successful load with hay false, not an error. There is nothing to
    // calculate then, so the test ends after comparing the codes.
    QCOMPARE(hay, !codigos.isEmpty());
    QCOMPARE(codigosPrevia(), codigos);
    if (!hay)
        return;
    QVERIFY(m_act.Calcular(f, false, recalcular));
    // Splits "A1.PrecioVentaAntFinal=157.3" into code, column and value. The second section runs
    // from the first dot to the end, so the decimal point in the value does no harm.
    for (const QString& e : esperados) {
        const QString codigo = e.section(u'.', 0, 0);
        const QString col = e.section(u'.', 1).section(u'=', 0, 0);
        const double esperado = e.section(u'=', 1).toDouble();
        const double visto = previa(codigo, col);
        QVERIFY2(qAbs(visto - esperado) < 1e-6,
            qPrintable(e + QStringLiteral(" visto ") + QString::number(visto, 'f', 9)));
    }
}

void TstActualPrecios::filaDestildadaNoCuentaNiSeGuarda()
{
    TFiltroActualPrecios f;
    f.TipoPrecio = 2;
    f.Porcentaje = 10;
    bool hay = false;
    QVERIFY(m_act.CargarPrevia(f, QStringLiteral("Articulos"), hay));
    const qint64 idA2 = tmp("SELECT Id_PreciosTmp FROM PrevPreciosTMP WHERE Codigo = 'A2'").toLongLong();
    // Unticks the row before the calculation, which must then pass it over.
    QVERIFY(m_act.EditarFilaPrevia(idA2, QStringLiteral("Actualizar"), false));
    // Only the editable columns are written.
    QVERIFY(!m_act.EditarFilaPrevia(idA2, QStringLiteral("CostoAnt"), 1));
    // The text starts with the name of an editable column but is not one: the whole name has to
    // match, not its beginning.
    QVERIFY(!m_act.EditarFilaPrevia(idA2, QStringLiteral("Actualizar = 1, CostoAnt"), 1));
    QVERIFY(m_act.Calcular(f, false, false));
    // Tested for NULL directly, because previa would show an uncalculated column as 0.
    QVERIFY(tmp("SELECT PrecioVenta1Pos FROM PrevPreciosTMP WHERE Codigo = 'A2'").isNull());
    const qint64 id = m_act.Guardar(f, QStringLiteral("Sin A2"));
    QVERIFY(id > 0);
    // Five live articles were loaded and one was unticked, so four rows are saved.
    QCOMPARE(
        valor(QStringLiteral("SELECT COUNT(*) FROM ActualPreciosDetalle WHERE Id_ActualPrecio = %1").arg(id))
            .toInt(),
        4);
    QCOMPARE(valor("SELECT COUNT(*) FROM ActualPreciosDetalle AS D JOIN Articulos AS A USING (Id_Articulo) "
                   "WHERE A.Codigo = 'A2'")
                 .toInt(),
        0);
}

// Net 100 at 21 % on the whole price shows 121; rounded, 120.001; saved, its net.
void TstActualPrecios::redondeoDeFinalDaNuevoNeto()
{
    // Cost 50 and price 100 give round numbers: the final price is 121, and the markup depends on
    // the net that the rounding leaves.
    ejecutar("UPDATE Articulos SET PrecioVenta1 = 100, CostoUltimaCompra = 50 WHERE Codigo = 'A2'");
    TFiltroActualPrecios f;
    f.TipoPrecio = 2;
    f.PreciosConIVA = true;
    bool hay = false;
    QVERIFY(m_act.CargarPrevia(f, QStringLiteral("Articulos"), hay));
    QVERIFY(m_act.Calcular(f, false, false));
    QCOMPARE(previa("A2", "PrecioVentaPosFinal"), 121.0);
    // Changes the final prices in the preview; the net that belongs to them is checked on the
    // saved row.
    QVERIFY(m_act.RedondearFinales());
    QCOMPARE(previa("A2", "PrecioVentaPosFinal"), 120.001);
    const qint64 id = m_act.Guardar(f, QStringLiteral("Redondeo"));
    QVERIFY(id > 0);
    const QString d
        = QStringLiteral(" FROM ActualPreciosDetalle AS D JOIN Articulos AS A USING (Id_Articulo) "
                         "WHERE A.Codigo = 'A2' AND D.Id_ActualPrecio = %1")
              .arg(id);
    // The net is taken back from the final price: 120.001 / 1.21 = 99.174380165 at nine decimals.
    // Over a cost of 50 that is a markup of about 98.35 %.
    QCOMPARE(valor("SELECT CAST(D.PrecioVenta1Pos AS CHAR)" + d).toString(), QStringLiteral("99.174380165"));
    QVERIFY(qAbs(valor("SELECT D.Recargos1Pos" + d).toDouble() - (120.001 / 1.21 / 50 - 1) * 100) < 1e-6);
    QCOMPARE(
        valor("SELECT CAST(D.PrecioVentaPosFinal AS CHAR)" + d).toString(), QStringLiteral("120.001000000"));
}

// The final price an untouched row shows is the net's: saving leaves the nets as calculated, also
// for an article taxed on half its price.
void TstActualPrecios::loteSinTocarConservaNetos()
{
    // A4's net rises from 100 to 110 and its final price is 110 * 0.50 * 1.21 = 66.55. Dividing
    // that by 1.21 alone would give 55, so the saved 110 shows that the share taxed was respected.
    // A1 checks the plain case, 130 to 143.
    const qint64 id = lote(2, 10, false, true);
    QVERIFY(id > 0);
    const QString d
        = QStringLiteral("SELECT CAST(D.PrecioVenta1Pos AS CHAR) FROM ActualPreciosDetalle AS D JOIN "
                         "Articulos AS A USING (Id_Articulo) WHERE A.Codigo = '%1'");
    QCOMPARE(valor(d.arg("A4")).toString(), QStringLiteral("110.000000000"));
    QCOMPARE(valor(d.arg("A1")).toString(), QStringLiteral("143.000000000"));
}

// The import's cost is raised by the percentage; without recalculation its sale prices are the
// articles' own.
void TstActualPrecios::importacionConservaPreciosDeVenta()
{
    // The connection lives through all the tests, and so would a temporary table left on it.
    ejecutar("DROP TEMPORARY TABLE IF EXISTS TMPTable");
    QSqlDatabase db = ConexionDtMod();
    // LIKE copies the column definitions, so the import has the same shape as the article table.
    QVERIFY(EjecutaSQL(
        db, QStringLiteral("prueba"), QStringLiteral("CREATE TEMPORARY TABLE TMPTable LIKE Articulos")));
    // Cost, price and description all differ from A1's own, so each check below shows which table
    // a value came from.
    QVERIFY(EjecutaSQL(db, QStringLiteral("prueba"),
        QStringLiteral(
            "INSERT INTO TMPTable (Id_Articulo, Codigo, Descripcion, Rubro, Estado, CostoUltimaCompra, "
            "PrecioVenta1) SELECT Id_Articulo, Codigo, 'OTRA', Rubro, 20, 200, 999 FROM Articulos "
            "WHERE Codigo = 'A1'")));
    TFiltroActualPrecios f;
    f.TipoPrecio = 1;
    f.Porcentaje = 10;
    bool hay = false;
    QVERIFY(m_act.CargarPrevia(f, QStringLiteral("TMPTable"), hay));
    QVERIFY(hay);
    // The second argument marks the source as an import.
    QVERIFY(m_act.Calcular(f, true, false));
    // Needs no condition, because the import has one row and so has the preview.
    auto leer = [&](const QString& col) {
        return ValorSQL(db, QStringLiteral("SELECT ") + col + QStringLiteral(" FROM PrevPreciosTMP"),
            QStringLiteral("prueba"), QStringLiteral("q"));
    };
    // The old cost is the article's 100, the new one the import's 200 raised by 10 %. The price
    // 999 and the description OTRA are not taken over.
    QCOMPARE(leer("CostoAnt").toDouble(), 100.0);
    QCOMPARE(leer("CostoPos").toDouble(), 220.0);
    QCOMPARE(leer("PrecioVenta1Pos").toDouble(), 130.0);
    QCOMPARE(leer("TRIM(Descripcion)").toString(), QStringLiteral("TORNILLO ROJO XL"));
    // A source that is not a plain table name never reaches the statement.
    QVERIFY(!m_act.CargarPrevia(f, QStringLiteral("Articulos; DROP TABLE Articulos"), hay));
    EjecutaSQL(db, QStringLiteral("prueba"), QStringLiteral("DROP TEMPORARY TABLE TMPTable"));
}

void TstActualPrecios::porcentajeFueraDeRangoNoGuarda()
{
    TFiltroActualPrecios f;
    f.TipoPrecio = 2;
    bool hay = false;
    QVERIFY(m_act.CargarPrevia(f, QStringLiteral("Articulos"), hay));
    // Set after loading, so the preview is good and it is Calcular that has to refuse the
    // percentage.
    f.Porcentaje = 1000;
    QVERIFY(!m_act.Calcular(f, false, false));
    // Saving after a failed calculation answers 0 and shows its message, which is compared letter
    // by letter.
    QCOMPARE(m_act.Guardar(f, QStringLiteral("Demasiado")), 0);
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Imposible generar Actualizión de precios.") });
    m_msj.limpiar();
    // Neither a header nor loose rows may remain.
    QCOMPARE(valor("SELECT COUNT(*) FROM ActualPrecios").toInt(), 0);
    QCOMPARE(valor("SELECT COUNT(*) FROM ActualPreciosDetalle").toInt(), 0);
}

// Two workstations save at the same moment: the first has written its header and not yet its
// rows when the second saves whole. Each batch's rows hang under its own header.
void TstActualPrecios::dosConexionesGuardanCadaUnaSuCabecera()
{
    // A clone is a second session on the same database. Temporary tables belong to a session, so
    // each batch has its own PrevPreciosTMP.
    QSqlDatabase otra
        = QSqlDatabase::cloneDatabase(ConexionDtMod(), QStringLiteral("tst_actualprecios_otra"));
    QVERIFY2(otra.open(), qPrintable(otra.lastError().text()));
    {
        // The inner block ends the life of both batches and of the transaction before the
        // connection is removed; removeDatabase needs that nothing uses it any more.
        TActualPrecios a(ConexionDtMod());
        TActualPrecios b(otra);
        TFiltroActualPrecios fa;
        fa.TipoPrecio = 2;
        fa.Palabra1 = QStringLiteral("TORNILLO");
        TFiltroActualPrecios fb;
        fb.TipoPrecio = 2;
        fb.Palabra1 = QStringLiteral("TUERCA");
        bool hay = false;
        QVERIFY(a.CargarPrevia(fa, QStringLiteral("Articulos"), hay) && a.Calcular(fa, false, false));
        QVERIFY(b.CargarPrevia(fb, QStringLiteral("Articulos"), hay) && b.Calcular(fb, false, false));
        qint64 idA = 0;
        qint64 idB = 0;
        // Holds the first batch open between its header and its rows. Guardar could not be stopped
        // there, so the two halves are called separately.
        TransaccionSQL t(ConexionDtMod(), QStringLiteral("prueba"));
        QVERIFY(t.ok());
        idA = a.InsertaCabecera(fa, QStringLiteral("A"));
        QVERIFY(idA > 0);
        idB = b.Guardar(fb, QStringLiteral("B"));
        // The other header is now the newest, so the first batch would go astray if it looked up
        // the last id and did not use its own.
        QVERIFY(idB > idA);
        QVERIFY(a.InsertaDetalle(idA));
        QVERIFY(t.confirmar());
        // GROUP_CONCAT puts the codes of a batch into one text, so a single comparison covers both
        // which articles it holds and how many.
        const QString cod
            = QStringLiteral("SELECT GROUP_CONCAT(GetCodArticulo(Id_Articulo)) FROM ActualPreciosDetalle "
                             "WHERE Id_ActualPrecio = %1");
        QCOMPARE(valor(cod.arg(idA)).toString(), QStringLiteral("A1"));
        QCOMPARE(valor(cod.arg(idB)).toString(), QStringLiteral("A2"));
    }
    otra.close();
    // The variable itself still refers to the connection and has to let go before removeDatabase.
    otra = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("tst_actualprecios_otra"));
}

void TstActualPrecios::aplicarCostoEscribeSeisPreciosSinRecargos()
{
    // Recalculated, so the batch holds six new sale prices besides the cost.
    const qint64 id = lote(1, 10, true);
    QVERIFY(id > 0);
    // A markup changed after saving stays: a cost batch never writes markups.
    ejecutar("UPDATE Articulos SET Recargos1 = 77 WHERE Codigo = 'A1'");
    QVERIFY(m_act.Aplicar(id, false));
    QCOMPARE(art("A1", "CostoUltimaCompra"), 110.0);
    QCOMPARE(art("A1", "PrecioVenta1"), 143.0);
    QCOMPARE(art("A1", "PrecioVenta2"), 165.0);
    // Built from the markup and not from the old price: 110 * 1.01 = 111.1, although the article
    // had 6.
    QCOMPARE(art("A1", "PrecioVenta6"), 111.1);
    QCOMPARE(art("A1", "Recargos1"), 77.0);
    QCOMPARE(artTexto("A1", "FechaCambioPrecio"), QDate::currentDate().toString(Qt::ISODate));
    QVERIFY(valor(QStringLiteral("SELECT Actualizo FROM ActualPrecios WHERE Id_ActualPrecio = %1").arg(id))
                .toBool());
    // The deleted article was never in the batch.
    QCOMPARE(art("A6", "CostoUltimaCompra"), 100.0);
    // Applied twice: refused, nothing written again.
    ejecutar("UPDATE Articulos SET CostoUltimaCompra = 1 WHERE Codigo = 'A1'");
    // The cost was just set to 1, so a second write would show as 110 in the last check.
    QVERIFY(!m_act.Aplicar(id, false));
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("La Actualización de precios ya está aplicada.") });
    m_msj.limpiar();
    QCOMPARE(art("A1", "CostoUltimaCompra"), 1.0);
}

void TstActualPrecios::aplicarPrecio3SoloTocaSuPrecioYRecargo()
{
    // Type 4 is sale price 3: 200 becomes 220, and over the cost of 100 the markup becomes 120.
    const qint64 id = lote(4, 10);
    QVERIFY(id > 0);
    ejecutar("UPDATE Articulos SET DescuentoFijo = 5 WHERE Codigo = 'A1'");
    // The article now says 5 and the saved rows say 3. Reading 3 afterwards shows that applying
    // takes the discount from the batch.
    ejecutar("UPDATE ActualPreciosDetalle SET DescuentoFijo = 3");
    QVERIFY(m_act.Aplicar(id, false));
    QCOMPARE(art("A1", "PrecioVenta3"), 220.0);
    QCOMPARE(art("A1", "Recargos3"), 120.0);
    QCOMPARE(art("A1", "DescuentoFijo"), 3.0);
    // The values from here on are those of init: cost and the other prices and markups must not
    // move with price 3.
    QCOMPARE(art("A1", "CostoUltimaCompra"), 100.0);
    QCOMPARE(art("A1", "PrecioVenta1"), 130.0);
    QCOMPARE(art("A1", "PrecioVenta2"), 150.0);
    QCOMPARE(art("A1", "Recargos1"), 30.0);
    QCOMPARE(art("A1", "Recargos2"), 50.0);
}

// The "Ant" values come back exactly over a later edit; a NULL was captured as 0. The discount
// is the preview's both ways and the date stays the batch's.
void TstActualPrecios::restaurarPisaEdicionPosteriorExacto()
{
    // Sets the hard cases before the batch captures them: a price with more digits than a double
    // can hold, a NULL price and an old date that a change must replace.
    ejecutar("UPDATE Articulos SET PrecioVenta6 = 98765432109.123456789, PrecioVenta5 = NULL, "
             "FechaCambioPrecio = '2020-01-01' WHERE Codigo = 'A1'");
    const qint64 id = lote(1, 10, true);
    QVERIFY(id > 0);
    QVERIFY(m_act.Aplicar(id, false));
    // An edit made after applying. Restoring does not look for it and writes the captured values
    // over it.
    ejecutar("UPDATE Articulos SET CostoUltimaCompra = 555, PrecioVenta1 = 1 WHERE Codigo = 'A1'");
    // True as second argument restores the values from before the batch.
    QVERIFY(m_act.Aplicar(id, true));
    QCOMPARE(artTexto("A1", "CostoUltimaCompra"), QStringLiteral("100.000000000"));
    QCOMPARE(artTexto("A1", "PrecioVenta1"), QStringLiteral("130.000000000"));
    QCOMPARE(artTexto("A1", "PrecioVenta6"), QStringLiteral("98765432109.123456789"));
    QCOMPARE(artTexto("A1", "PrecioVenta5"), QStringLiteral("0.000000000"));
    QCOMPARE(artTexto("A1", "FechaCambioPrecio"), QDate::currentDate().toString(Qt::ISODate));
    // Restoring clears the mark that the batch is applied, which is what lets Aplicar and Eliminar
    // accept it again.
    QVERIFY(!valor(QStringLiteral("SELECT Actualizo FROM ActualPrecios WHERE Id_ActualPrecio = %1").arg(id))
                 .toBool());
    // Restored, it may be applied again.
    QVERIFY(m_act.Aplicar(id, false));
    QCOMPARE(art("A1", "CostoUltimaCompra"), 110.0);
}

void TstActualPrecios::falloEnMedioDeAplicarNoCambiaNada()
{
    const qint64 id = lote(1, 10, true);
    QVERIFY(id > 0);
    // The third article's write fails, after two chunks of one row were written.
    ejecutar(
        "CREATE TRIGGER tst_falla BEFORE UPDATE ON Articulos FOR EACH ROW "
        "BEGIN IF NEW.Codigo = 'A3' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF; END");
    // A failed check returns from the test at once; the guard still drops the trigger, which would
    // otherwise make updates of A3 fail in the tests that follow.
    const auto quitar = qScopeGuard([&] { ejecutar("DROP TRIGGER IF EXISTS tst_falla"); });
    QList<int> pasos;
    // The last argument is the chunk size. With one row per chunk the progress function runs after
    // A1 and A2, and A3 fails before its own call.
    QVERIFY(!m_act.Aplicar(
        id, false, [&](int hechos, int) { pasos << hechos; }, 1));
    // The outer parentheses are needed: the preprocessor would take the comma between the braces
    // as the start of another macro argument.
    QCOMPARE(pasos, (QList<int> { 1, 2 }));
    QVERIFY(!m_msj.vacio());
    m_msj.limpiar();
    // Both had been written when A3 failed, so their old cost shows that the whole run is one
    // transaction.
    QCOMPARE(art("A1", "CostoUltimaCompra"), 100.0);
    QCOMPARE(art("A2", "CostoUltimaCompra"), 100.0);
    QVERIFY(!valor(QStringLiteral("SELECT Actualizo FROM ActualPrecios WHERE Id_ActualPrecio = %1").arg(id))
                 .toBool());
}

void TstActualPrecios::loteAplicadoNoSeElimina()
{
    const qint64 id = lote(2, 10);
    QVERIFY(id > 0);
    QVERIFY(m_act.Aplicar(id, false));
    // An applied batch still holds the values needed to restore the articles, so it is refused and
    // keeps state 20.
    QVERIFY(!m_act.Eliminar(id));
    QCOMPARE(m_msj.textos(),
        QStringList {
            QStringLiteral("La Actualización de precios está aplicada: restáurela antes de eliminarla.") });
    m_msj.limpiar();
    QCOMPARE(
        valor(QStringLiteral("SELECT Estado FROM ActualPrecios WHERE Id_ActualPrecio = %1").arg(id)).toInt(),
        20);
    // The order the message asks for: once restored, the same batch can be deleted.
    QVERIFY(m_act.Aplicar(id, true));
    QVERIFY(m_act.Eliminar(id));
    QCOMPARE(
        valor(QStringLiteral("SELECT Estado FROM ActualPrecios WHERE Id_ActualPrecio = %1").arg(id)).toInt(),
        22);
    // Deleting reaches the rows too: none may stay in state 20 under a deleted header.
    QCOMPARE(valor(QStringLiteral(
                       "SELECT COUNT(*) FROM ActualPreciosDetalle WHERE Id_ActualPrecio = %1 AND Estado = 20")
                       .arg(id))
                 .toInt(),
        0);
    // A deleted batch leaves the list.
    QSqlQuery q(m_db.db());
    QVERIFY(q.exec(TActualPrecios::SqlListaActualPrecios()));
    // It was the one batch in the table, so the list must be empty.
    QVERIFY(!q.next());
}

// Supplies main. The moc include below it is needed because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TstActualPrecios)
#include "tst_ActualPrecios.moc"
