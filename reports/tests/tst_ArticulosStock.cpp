// Critical and valued stock, articles with their inputs and modified prices, checked on the
// laid-out pages against a firm database. Fixture (own company 1, branch 1; own company 2):
//   articles (code, minimum, public price, stock rows: warehouse/state/quantity):
//     601 S1  5   0   none
//     602 S2  5   7   1/20/3                      location in warehouse 1 "BX2"
//     603 S3  5  10   1/20/−3
//     604 S4  1   2   1/20/4, 2/20/6, 2/21/2, 2/22/9, own company 2: 1/20/100; no package size
//                                                 location in warehouse 1 "B_2", minimum there 5
//   bills of materials: 701 K1 takes 601 ×2, 604 ×1, 702 ×3 (and a deleted line of 603);
//   702 K2 takes 602. Prices changed: 801 (100, taxed on 100 % at 21 %), 802 (100, on 50 %),
//   803 changed before the range, 804 never.

#include "ArticulosRptStock.h"
#include "DtMod.h"
#include "InformesArticulosPrueba.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "ReporteListado.h"
#include "Usuarios.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QAbstractButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace InformesPrueba;

// Builds one small firm database and checks the article reports against it: critical stock, valued
// stock, articles with their inputs, and modified prices. The setup loads the rows and stays in
// force for the whole run, so expected values in the tests are worked out from that data and a
// changed row can break several of them. Most tests fill a parameter struct, compose the report
// without showing it and read cell texts back by column name; one compares SQL result sets
// instead, and two go through a dialog or the opening function. Recorded messages and previewed
// reports are shared state, emptied before each test.
class TstArticulosStock : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_articulosstock"), false };
    // Declared after m_db and before m_msj because members are built in declaration order: this
    // one takes the database, and the message reference is taken from it.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    QList<TReporteCompuesto> m_vistos;

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

    // Base case for the valued stock tests: zero stock included and no warehouse chosen. It is
    // returned by value, so each test changes its own copy. Prices come from PrecioVenta1, so S1
    // to S4 are valued at 0, 7, 10 and 2.
    static TParamStockValorizado valorizado()
    {
        TParamStockValorizado p;
        p.IncluyeStockCero = true;
        p.RubrosIN = QStringLiteral("3");
        p.RubrosTexto = QStringLiteral("3");
        p.NombrePrecio = QStringLiteral("Público");
        p.ColumnaPrecio = QStringLiteral("PrecioVenta1");
        p.Orden = 1;
        p.IdEntidadStock = 1;
        return p;
    }

    // Codes are trimmed so that padding in the laid-out cell doesn't make a comparison with the
    // bare code fail.
    QStringList codigos(const TReporteCompuesto& r)
    {
        QStringList c = Textos(r, QStringLiteral("Codigo"));
        for (QString& s : c)
            s = s.trimmed();
        return c;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        // A failed check here returns at once, and QtTest then runs none of the tests, so they can
        // rely on the firm being created, connected and active.
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        // The Rubro value keeps the groups apart: 3 for the stock articles, 5 for the kits and 8
        // for the price articles further down. Each test filters by one of them, so a new article
        // in an existing group changes that group's expected lists and totals.
        ejecutar(QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Rubro, "
                                "StockMinimo1, PrecioVenta1, "
                                "CantidadXPaquete, EstaEnLista, ManejaStock, Estado) VALUES "
                                "(601, 1, 'S1', 'Clavo', 3, 5, 0, 1, TRUE, TRUE, 20), (602, 1, 'S2', "
                                "'Perno', 3, 5, 7, 1, TRUE, TRUE, 20), "
                                "(603, 1, 'S3', 'Tarugo', 3, 5, 10, 1, TRUE, TRUE, 20), (604, 1, 'S4', "
                                "'Mecha', 3, 1, 2, 0, TRUE, TRUE, 20), "
                                "(701, 1, 'K1', 'Kit', 5, 0, 0, 1, TRUE, FALSE, 20), (702, 1, 'K2', "
                                "'Subkit', 5, 0, 0, 1, TRUE, FALSE, 20)"));
        // S4 is built so that each way of counting gives a different figure: 4 + 6 = 10 for
        // company 1 in state 20, 12 with the 2 in state 21, and 110 when company 2's 100 is added
        // to the 10. The 9 in state 22 belongs to none of them.
        ejecutar(QStringLiteral("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) "
                                "VALUES (602, 1, 1, 3, 20), "
                                "(603, 1, 1, -3, 20), (604, 1, 1, 4, 20), (604, 1, 2, 6, 20), (604, 1, 2, 2, "
                                "21), (604, 1, 2, 9, 22), "
                                "(604, 2, 1, 100, 20)"));
        // S4's minimum is 5 here but 1 on the article. Its 4 units in warehouse 1 are therefore
        // critical only if the report takes the warehouse's own minimum.
        ejecutar(QStringLiteral(
            "INSERT INTO Depositos_Articulos (Id_Deposito, Id_Articulo, Ubicacion, StockMinimo, "
            "Estado) VALUES (1, 601, '', 5, 20), (1, 602, 'BX2', 5, 20), (1, 603, '', 5, 20), "
            "(1, 604, 'B_2', 5, 20)"));
        // The line for 603 is in state 22 and must not show up among K1's inputs. K2 is both an
        // input of K1 and an article with an input of its own.
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Orden, "
            "Estado) VALUES (1, 701, 601, 2, 1, 20), (1, 701, 604, 1, 2, 20), (1, 701, 702, 3, 3, 20), "
            "(1, 701, 603, 8, 4, 22), (1, 702, 602, 1, 1, 20)"));
        // M1 and M2 differ in tax only by GravadoIVA, 100 against 50, so a difference between
        // their taxed prices comes from that column. M3's date lies before the tested range and M4
        // has none.
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, Rubro, "
            "CostoUltimaCompra, "
            "PrecioVenta1, PrecioVenta2, GravadoIVA, PorcentajeAlicuotaIVA, FechaCambioPrecio, EstaEnLista, "
            "Estado) "
            "VALUES (801, 1, 'M1', 'M-0001', 'Martillo', 8, 50, 100, 90, 100, 21, '2026-03-10', TRUE, 20), "
            "(802, 1, 'M2', 'M-0002', 'Maza', 8, 50, 100, 90, 50, 21, '2026-03-11', TRUE, 20), "
            "(803, 1, 'M3', '', 'Mazo', 8, 50, 100, 90, 100, 21, '2026-01-10', TRUE, 20), "
            "(804, 1, 'M4', '', 'Maceta', 8, 50, 100, 90, 100, 21, NULL, TRUE, 20)"));
        // User 7 is the one whose permissions costoSinPermiso deletes, so the two numbers must
        // stay equal.
        UsuarioActivo.IdUsuario = 7;
        UsuarioActivo.FiltraSisXEntActiva = true;
        // Reports sent to preview are collected in m_vistos, which lets a test prove that nothing
        // was shown.
        FijarVistaPreviaReportes([this](const TReporteCompuesto& r) { m_vistos << r; });
    }
    void cleanupTestCase()
    {
        // The hook captures this object, so it is removed before the rest is torn down.
        FijarVistaPreviaReportes(nullptr);
        UsuarioActivo = TRUsuario {};
        m_firma.liberar();
    }
    // QtTest calls this before each test function and again before each data row, so a check for
    // "no message" or "nothing shown" sees only what its own run produced.
    void init()
    {
        m_msj.limpiar();
        m_vistos.clear();
    }

    // The stock worked out once per article gives what the stored functions give per row.
    void joinIgualAFunciones()
    {
        // With zero stock included all four articles of group 3 stay in the result, even S1, which
        // has no stock row at all.
        TParamStockValorizado v = valorizado();
        CompararFormas(m_db.db(), SqlStockValorizado(v),
            QStringLiteral("SELECT A.Id_Articulo, GetStockGral(1, A.Id_Articulo) AS Stock, "
                           "GetStockGral(1, A.Id_Articulo) * A.PrecioVenta1 AS StockValorizado "
                           "FROM Articulos AS A WHERE A.ManejaStock AND A.Rubro IN (3) ORDER BY A.Codigo"),
            4);
        // Warehouse 2 holds only S4, yet four rows are still expected: the articles without stock
        // there must come out with 0 rather than vanish from the join.
        v.XDeposito = true;
        v.IdDep = 2;
        CompararFormas(m_db.db(), SqlStockValorizado(v),
            QStringLiteral("SELECT A.Id_Articulo, GetStockDeposito(1, A.Id_Articulo, 2) AS Stock "
                           "FROM Articulos AS A WHERE A.ManejaStock AND A.Rubro IN (3) ORDER BY A.Codigo"),
            4);
        // XDeposito is still set from the previous step, so this is warehouse 1 narrowed by
        // location. "BX2" and "B_2" both start with B, which leaves S2 and S4.
        v.IdDep = 1;
        v.Ubicacion = QStringLiteral("B");
        CompararFormas(m_db.db(), SqlStockValorizado(v),
            QStringLiteral(
                "SELECT A.Id_Articulo FROM Articulos AS A WHERE A.ManejaStock AND A.Rubro IN (3) "
                "AND GetUbicacionArticuloFromDeposito(1, A.Id_Articulo) LIKE 'B%' ORDER BY A.Codigo"),
            2);
        // The reference query names the warehouse minimum StockMinimo1, and its HAVING compares
        // against that alias. S1 (0) and S3 (−3) fail the general stock condition; S2 passes with
        // 3 <= 5 and S4 with 4 <= 5.
        TParamStockCritico c;
        c.RubrosIN = QStringLiteral("3");
        c.IncluyeStockCero = true;
        c.IdDep = 1;
        c.IdEntidadStock = 1;
        CompararFormas(m_db.db(), SqlStockCritico(c),
            QStringLiteral(
                "SELECT A.Id_Articulo, DA.StockMinimo AS StockMinimo1, "
                "GetStockDeposito(A.Id_Entidad, A.Id_Articulo, 1) AS Stock, "
                "GetStockGral(1, A.Id_Articulo) AS StockGral FROM Articulos AS A, Depositos_Articulos AS DA "
                "WHERE A.Rubro IN (3) AND A.Id_Articulo = DA.Id_Articulo AND DA.Id_Deposito = 1 "
                "HAVING StockGral > 0 AND Stock <= StockMinimo1 ORDER BY A.Codigo"),
            2);
    }

    // Zero and negative stock only with zero stock included; per warehouse the general stock must
    // be above 0, whatever the warehouse holds.
    void stockCritico_data()
    {
        QTest::addColumn<int>("deposito");
        QTest::addColumn<bool>("cero");
        QTest::addColumn<QStringList>("listados");
        // S4 is missing because its general stock of 10 is above its article minimum of 1.
        QTest::newRow("general con cero")
            << 0 << true << QStringList { QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3") };
        // Without zero stock S3 goes as well as S1, since −3 is not above 0. Valued stock behaves
        // differently and keeps the negative row.
        QTest::newRow("general sin cero") << 0 << false << QStringList { QStringLiteral("S2") };
        QTest::newRow("depósito con cero")
            << 1 << true << QStringList { QStringLiteral("S2"), QStringLiteral("S4") };
    }
    void stockCritico()
    {
        QFETCH(int, deposito);
        QFETCH(bool, cero);
        QFETCH(QStringList, listados);
        TParamStockCritico p;
        p.RubrosIN = QStringLiteral("3");
        p.RubrosTexto = QStringLiteral("3");
        p.IncluyeStockCero = cero;
        p.IdDep = deposito;
        p.CodDep = QStringLiteral("01");
        p.NomDep = QStringLiteral("Central");
        p.IdEntidadStock = 1;
        int filas = 0;
        const TReporteCompuesto r = ComponerRptStockCritico(p, &filas);
        QCOMPARE(codigos(r), listados);
        if (deposito) {
            // The last row is S4, so this relies on the list being in code order. The general
            // report must have no location texts at all.
            QCOMPARE(Textos(r, QStringLiteral("Ubicacion")).last(), QStringLiteral("B_2"));
            QVERIFY(r.titulo.endsWith(QStringLiteral(" en depósito : 01 - Central")));
        } else {
            QVERIFY(Textos(r, QStringLiteral("Ubicacion")).isEmpty());
        }
    }

    // Valued stock: −3 at 10 is −30 and lowers the total; warehouses; bound and unbound users;
    // the location as a prefix with "_" taken literally.
    void stockValorizado_data()
    {
        QTest::addColumn<bool>("cero");
        QTest::addColumn<int>("deposito");
        QTest::addColumn<QString>("depositos");
        QTest::addColumn<qint64>("entidad");
        QTest::addColumn<QString>("ubicacion");
        QTest::addColumn<QStringList>("stocks");
        QTest::addColumn<double>("total");
        // Expected quantities go through the same unit mask as the report, so the rows don't fix a
        // number of decimals themselves.
        const auto u = [](double v) { return ConMascara(GetFormatoUnidades(), v); };
        // Totals are written as one term per article, quantity times price: S1 0, S2 3 × 7 = 21,
        // S3 −3 × 10 = −30, S4 10 × 2 = 20, which makes 11.
        QTest::newRow("general con cero") << true << 0 << QString() << qint64(1) << QString()
                                          << QStringList { u(0), u(3), u(-3), u(10) } << 0 + 21 - 30 + 20.0;
        // Leaving out zero stock drops S1 only. The total stays 11 because S1 added nothing.
        QTest::newRow("general sin cero") << false << 0 << QString() << qint64(1) << QString()
                                          << QStringList { u(3), u(-3), u(10) } << 11.0;
        // Of S4's rows in warehouse 2 only the 6 in state 20 counts, giving 6 × 2 = 12.
        QTest::newRow("un depósito, estado 20")
            << false << 2 << QString() << qint64(1) << QString() << QStringList { u(6) } << 12.0;
        // A list of warehouses also counts state 21, unlike a single warehouse: 4 + 6 + 2 = 12
        // units of S4, worth 24. The 9 in state 22 stays out.
        QTest::newRow("dos depósitos, no borrados")
            << false << 0 << QStringLiteral("1,2") << qint64(1) << QString()
            << QStringList { u(3), u(-3), u(12) } << 21 - 30 + 24.0;
        // Company 0 stands for no restriction, so company 2's 100 joins the 10 of company 1: 110
        // units at 2 are 220.
        QTest::newRow("usuario sin empresa") << false << 0 << QString() << qint64(0) << QString()
                                             << QStringList { u(3), u(-3), u(110) } << 21 - 30 + 220.0;
        // Were "_" a wildcard, "BX2" would match too, and S2 would add a row of 3 and 21 to the
        // total.
        QTest::newRow("ubicación B_")
            << true << 1 << QString() << qint64(1) << QStringLiteral("B_") << QStringList { u(4) } << 8.0;
    }
    void stockValorizado()
    {
        QFETCH(bool, cero);
        QFETCH(int, deposito);
        QFETCH(QString, depositos);
        QFETCH(qint64, entidad);
        QFETCH(QString, ubicacion);
        QFETCH(QStringList, stocks);
        QFETCH(double, total);
        TParamStockValorizado p = valorizado();
        p.IncluyeStockCero = cero;
        // The warehouse switch must be on for a single warehouse as well as for a list; the
        // general rows have neither.
        p.XDeposito = deposito || !depositos.isEmpty();
        p.IdDep = deposito;
        p.IdsDepositos = depositos;
        p.IdEntidadStock = entidad;
        p.Ubicacion = ubicacion;
        int filas = 0;
        const TReporteCompuesto r = ComponerRptStockValorizado(p, &filas);
        GuardarParaVer(r, QStringLiteral("stock_valorizado"));
        QCOMPARE(Textos(r, QStringLiteral("Stock")), stocks);
        // The total's cell is found by the final total prefix followed by the column name, and it
        // is compared as formatted text.
        QCOMPARE(Texto(r, NombresListado::TotalFinal + QStringLiteral("StockValorizado")),
            ConMascara(GetFormatoImporte(), total));
        if (!ubicacion.isEmpty())
            QVERIFY(r.titulo.endsWith(QStringLiteral(" con Ubicacion \"B_\"")));
    }

    // No package size: no package count, and the package total leaves it out.
    void paquetes()
    {
        const TReporteCompuesto r = ComponerRptStockValorizado(valorizado());
        // S4 is the last row, and its package size is 0.
        QCOMPARE(Textos(r, QStringLiteral("Paquetes")).last(), QString());
        // The other three have a package size of 1, so their counts equal their stock: 0, 3 and
        // −3. Any count for S4 would move the total away from 0.
        QCOMPARE(Texto(r, NombresListado::TotalFinal + QStringLiteral("Paquetes")),
            ConMascara(GetFormatoImporte(), 0 + 3 - 3));
    }

    // Confirmed without a choice: the server's order and the form's title; Esc cancels.
    void ordenSinElegir()
    {
        // 9 is a start value that the dialog must overwrite, so the 0 checked below can't be a
        // leftover.
        quint8 orden = 9;
        // The handler is set before the call because AbrirDlgOrderBy returns only once the dialog
        // is closed.
        alAbrirse([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Seleccione un Orden de presentacion"));
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirDlgOrderBy(QString(), orden), int(mrOk));
        QCOMPARE(orden, quint8(0));
        TParamStockValorizado p = valorizado();
        p.Orden = orden;
        QCOMPARE(TitulosStockValorizado(p).titulo, QStringLiteral("Articulos Stock Valorizado"));
        // An option is picked before Esc, so the unchanged 0 afterwards shows that a cancelled
        // choice isn't written back.
        alAbrirse([](QDialog* d) {
            hijo<QAbstractButton>(d, "RdBtn4")->click();
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirDlgOrderBy(QStringLiteral("Orden"), orden), int(mrCancel));
        QCOMPARE(orden, quint8(0));
    }

    // The cost price type is not valued for a user without permission 17: nothing is asked or shown.
    void costoSinPermiso()
    {
        // The rows are not put back, so user 7 has no permissions in the tests that follow, which
        // run in declaration order.
        ejecutar(QStringLiteral("DELETE FROM UsuariosPermisos WHERE Id_Usuario = 7"));
        AbrirArticulosRptStockValorizado(1, true, QStringLiteral("3"), QStringLiteral("3"));
        QVERIFY(m_vistos.isEmpty());
        QVERIFY(m_msj.vacio());
    }

    // One article line and its three active inputs; "SI" for an input with inputs of its own; the
    // count is of articles.
    void conInsumos()
    {
        int articulos = 0;
        const TReporteCompuesto r
            = ComponerRptArticulosConInsumos(QStringLiteral("5"), QStringLiteral("5"), &articulos);
        GuardarParaVer(r, QStringLiteral("con_insumos"));
        // The list has four input lines but only two articles, so counting lines would give 4.
        QCOMPARE(articulos, 2);
        QCOMPARE(codigos(r), (QStringList { QStringLiteral("K1"), QStringLiteral("K2") }));
        // K1's inputs come in their Orden, 1 to 3, and then K2's single input. S3 would appear
        // after K2 if the deleted line were read.
        QCOMPARE(Textos(r, QStringLiteral("CodigoInsumo")),
            (QStringList {
                QStringLiteral("S1"), QStringLiteral("S4"), QStringLiteral("K2"), QStringLiteral("S2") }));
        // Index 2 is K2 as an input of K1, the only input in the list that has a bill of materials
        // itself.
        QCOMPARE(Textos(r, QStringLiteral("PoseeInsumos")).at(2), QStringLiteral("SI"));
        QCOMPARE(
            Texto(r, QStringLiteral("TotArtConInsumo")), QStringLiteral("Total Artículos con Insumos: 2"));
    }

    // 100 taxed on all of it at 21 % is 121.00, on half of it 60.50; outside the range or never
    // changed is not listed; all prices go landscape.
    void preciosModificados_data()
    {
        QTest::addColumn<bool>("conImpuestos");
        QTest::addColumn<QStringList>("precios");
        // The taxed share multiplies the whole price: 100 × 1.00 × 1.21 = 121.00 and 100 × 0.50 ×
        // 1.21 = 60.50.
        QTest::newRow("con impuestos")
            << true << QStringList { QStringLiteral("121.00"), QStringLiteral("60.50") };
        QTest::newRow("sin impuestos")
            << false << QStringList { QStringLiteral("100.00"), QStringLiteral("100.00") };
    }
    void preciosModificados()
    {
        QFETCH(bool, conImpuestos);
        QFETCH(QStringList, precios);
        TParamPreciosModificados p;
        p.Desde = QDate(2026, 3, 1);
        p.Hasta = QDate(2026, 3, 31);
        p.RubrosIN = QStringLiteral("8");
        p.RubrosTexto = QStringLiteral("8");
        p.PorDescripcion = false;
        p.NombrePrecio = QStringLiteral("Público");
        p.ConImpuestos = conImpuestos;
        int filas = 0;
        // With a single price the chosen column is passed by name and comes out under PrecioSelec,
        // on a portrait page.
        TReporteCompuesto r = ComponerRptPreciosModificados(p, QStringLiteral("PrecioVenta1"), &filas);
        QCOMPARE(filas, 2);
        QCOMPARE(Textos(r, QStringLiteral("PrecioSelec")), precios);
        QCOMPARE(r.orientacion, QPageLayout::Portrait);
        // The same parameters are composed again with all prices. No column is passed now, and
        // each price appears under its own name with the same tax treatment as before.
        p.TodosLosPrecios = true;
        r = ComponerRptPreciosModificados(p, QString(), &filas);
        GuardarParaVer(r, QStringLiteral("precios_modificados"));
        QCOMPARE(r.orientacion, QPageLayout::Landscape);
        QCOMPARE(r.titulo, QStringLiteral("Articulos Modificados"));
        QCOMPARE(Textos(r, QStringLiteral("PrecioVenta1")), precios);
        // The cost stays 50.00 in both data rows, so the tax option must not touch it.
        QCOMPARE(Textos(r, QStringLiteral("CostoUltimaCompra")).first(), QStringLiteral("50.00"));
    }
};

// Supplies main with an application object, which the dialog test needs. The moc output is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstArticulosStock)
#include "tst_ArticulosStock.moc"
