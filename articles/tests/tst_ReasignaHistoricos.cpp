// The history reassignment tools against a firm database made by the program's own creation
// routine: own companies 5 (active) and 6. Each test starts from three articles, two companies and
// their history; any message a test did not expect fails it.

#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "ReasignaHistoricos.h"

#include <QScopeGuard>
#include <QtTest>

// Calls the functions that rewrite stored history when one article or company is merged into
// another, or when a Rubro or a cost changes, then reads the tables back with SQL to see which
// rows moved. The database is built once and shared by the tests, so init empties and refills the
// tables before each one and no test depends on rows left by another. Most results are compared as
// a single line of text built by lista, and cleanup then checks the message log that the tests
// share through m_firma.
class TstReasignaHistoricos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_firma.liberar(); }
    void init();
    void cleanup() { m_firma.verificarSinMensajes(); }

    void rubroDeUnArticuloEnTodasLasEntidades();
    void rubroCompletoVaciaElViejo();
    void fusionDeArticulos();
    void falloEnMedioDeFusionNoCambiaNada();
    void fusionDeEmpresas();
    void costoEnHistoricos();
    void mismosRegistrosNoSeFusionan();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    // The query passed in must name its column x. Values are joined in text order, not row order,
    // so an expected string has to be written sorted: 0/101 comes before 101/0 even when it
    // belongs to the second row. With no rows GROUP_CONCAT gives NULL, which arrives here as an
    // empty string.
    QString lista(const QString& sql)
    {
        return m_db
            .valor(QStringLiteral("SELECT GROUP_CONCAT(x ORDER BY 1 SEPARATOR ' ') FROM (") + sql
                + QStringLiteral(") t"))
            .toString();
    }
    TRArticulo articulo(int id, const QString& codigo)
    {
        TRArticulo a;
        a.IdArticulo = id;
        a.Codigo = codigo;
        return a;
    }

    // The order of these three members matters: m_firma is built on m_db, m_msj is bound to the
    // log that m_firma hands out, and C++ initialises members in order of declaration.
    NvTestDb m_db { QStringLiteral("tst_reasignahistoricos"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

// Each step relies on the one before, and a failed check returns at once, after which Qt Test runs
// none of the test functions. Company 5 stays active for the whole run, so a change in a row of
// company 6 shows that a tool reaches beyond the active one.
void TstReasignaHistoricos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(5, 6), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(5, 1));
}

void TstReasignaHistoricos::init()
{
    for (const char* t : { "Articulos", "Ventas", "Articulos_Insumos", "Stock", "Cheques", "Caja", "CCEmpre",
             "Facturas", "Empresas_Zonas", "Empresas_Mensajes" })
        ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // The tests use company ids from 100 up; lower ones are left alone.
    ejecutar("DELETE FROM Empresas WHERE Id_Empresa >= 100");
    // Articles 1 and 2 share Rubro 5, which lets a test tell a change to one article from a change
    // to the whole Rubro. Article 3, with Rubro 9, must stay out of both.
    ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Rubro, Estado) VALUES "
             "(1, 5, 'VIEJO', 'Tornillo viejo', 5, 20), (2, 5, 'NUEVO', 'Tornillo nuevo', 5, 20), "
             "(3, 5, 'OTRO', 'Otro', 9, 20)");
    // Lines of both own companies: sales (1), a purchase (27), one in dollars, one without rate.
    ejecutar("INSERT INTO Ventas (Id_Venta, Id_Entidad, Fecha, TipoComprobante, Id_Empresa, Id_Proveedor, "
             "Id_Vendedor, "
             "Id_Articulo, CodigoArticulo, Rubro, PrecioCosto, CotizacionDivisa) VALUES "
             "(1, 5, '2026-03-01', 1, 100, 0, 0, 1, 'VIEJO', 5, 10, 1), "
             "(2, 6, '2026-03-31', 1, 100, 0, 0, 1, 'VIEJO', 5, 10, 1000), "
             "(3, 5, '2026-03-15', 27, 0, 100, 0, 1, 'VIEJO', 5, 10, 1), "
             "(4, 5, '2026-04-01', 1, 0, 0, 100, 1, 'VIEJO', 5, 10, 1), "
             "(5, 5, '2026-03-10', 1, 101, 0, 0, 3, 'OTRO', 9, 10, 0), "
             "(6, 5, '2026-03-10', 1, 101, 0, 0, 3, 'OTRO', 9, 10, 1)");
    // Article 1 appears once as Id_Articulo and once as Id_ArtInsumo, so a merge has to follow
    // both columns.
    ejecutar("INSERT INTO Articulos_Insumos (Id_Insumo, Id_Entidad, Id_Articulo, Id_ArtInsumo) VALUES "
             "(1, 5, 1, 3), (2, 5, 3, 1)");
    ejecutar("INSERT INTO Stock (Id_Entidad, Id_Articulo, StkComp) VALUES (5, 1, 7)");
    ejecutar("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) VALUES "
             "(100, 5, 'X', 'Vieja SA', 'C', 20), (101, 5, 'Y', 'Nueva SRL', 'C', 20)");
    m_msj.limpiar();
}

void TstReasignaHistoricos::rubroDeUnArticuloEnTodasLasEntidades()
{
    QVERIFY(CambiaRubroArticulo(1, 7));
    QCOMPARE(
        lista("SELECT CONCAT(Id_Articulo, ':', Rubro) AS x FROM Articulos"), QStringLiteral("1:7 2:5 3:9"));
    QCOMPARE(lista("SELECT CONCAT(Id_Venta, ':', Rubro) AS x FROM Ventas"),
        QStringLiteral("1:7 2:7 3:7 4:7 5:9 6:9"));
}

void TstReasignaHistoricos::rubroCompletoVaciaElViejo()
{
    // Unlike the change to a single article, this takes article 2 along as well, since it also has
    // Rubro 5.
    QVERIFY(CambiaRubroCompleto(5, 7));
    QCOMPARE(
        lista("SELECT CONCAT(Id_Articulo, ':', Rubro) AS x FROM Articulos"), QStringLiteral("1:7 2:7 3:9"));
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM Ventas WHERE Rubro = 5").toInt(), 0);
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM Ventas WHERE Rubro = 7").toInt(), 4);
}

// Sales and purchase lines of the old article point to the new one with its code; the bill of
// materials follows; stock stays where it was.
void TstReasignaHistoricos::fusionDeArticulos()
{
    QVERIFY(CambiaCodigoArticulo(articulo(1, "VIEJO"), articulo(2, "NUEVO")));
    // The merged article is kept as a row and only its Estado moves, from the 20 set in init to
    // 22.
    QCOMPARE(m_db.valor("SELECT Estado FROM Articulos WHERE Id_Articulo = 1").toInt(), 22);
    QCOMPARE(lista("SELECT CONCAT(Id_Venta, ':', Id_Articulo, ':', CodigoArticulo) AS x FROM Ventas"),
        QStringLiteral("1:2:NUEVO 2:2:NUEVO 3:2:NUEVO 4:2:NUEVO 5:3:OTRO 6:3:OTRO"));
    QCOMPARE(lista("SELECT CONCAT(Id_Articulo, '>', Id_ArtInsumo) AS x FROM Articulos_Insumos"),
        QStringLiteral("2>3 3>2"));
    QCOMPARE(m_db.valor("SELECT Id_Articulo FROM Stock").toInt(), 1);
}

void TstReasignaHistoricos::falloEnMedioDeFusionNoCambiaNada()
{
    // The trigger makes any update of a Ventas row fail, so the merge breaks off partway through
    // its work.
    ejecutar("CREATE TRIGGER tst_falla BEFORE UPDATE ON Ventas FOR EACH ROW "
             "BEGIN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END");
    // Drops the trigger even when a check below returns early; left in place it would break the
    // later tests that update Ventas.
    const auto quitar = qScopeGuard([&] { ejecutar("DROP TRIGGER IF EXISTS tst_falla"); });
    QVERIFY(!CambiaCodigoArticulo(articulo(1, "VIEJO"), articulo(2, "NUEVO")));
    QVERIFY(!m_msj.vacio());
    // The failure is expected to leave a message, and cleanup would fail the test if it were still
    // in the log.
    m_msj.limpiar();
    // Estado and Articulos_Insumos lie outside the failing table, so their old values show that
    // the merge is undone as a whole.
    QCOMPARE(m_db.valor("SELECT Estado FROM Articulos WHERE Id_Articulo = 1").toInt(), 20);
    QCOMPARE(lista("SELECT CONCAT(Id_Articulo, '>', Id_ArtInsumo) AS x FROM Articulos_Insumos"),
        QStringLiteral("1>3 3>1"));
}

void TstReasignaHistoricos::fusionDeEmpresas()
{
    ejecutar("INSERT INTO Cheques (Id_Cheque, Id_Entidad, Id_EntregadoA, Id_RecibidoDe) VALUES (1, 5, 100, "
             "0), (2, 5, 0, 100)");
    ejecutar("INSERT INTO Caja (Id_Caja, Id_Entidad, Id_EmpreOri) VALUES (1, 5, 100)");
    ejecutar("INSERT INTO CCEmpre (Id_CCEmpre, Id_Entidad, Id_Empresa, CodigoEmpresa, NombreEmpresa) VALUES "
             "(1, 5, 100, 'X', 'Vieja SA')");
    // Invoice 1 has the old company as Id_Empresa with no other roles filled; invoice 2 belongs to
    // company 7 and has it in the three other roles. Each role must change without touching its
    // neighbours.
    ejecutar("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Empresa, CodigoEmpresa, NombreEmpresa, "
             "Id_Emisor, "
             "CodigoEmisor, Id_Garante, CodigoGarante, Id_Vendedor, CodigoVendedor) VALUES "
             "(1, 5, 100, 'X', 'Vieja SA', 0, NULL, 0, NULL, 0, NULL), (2, 5, 7, 'Z', 'Otra', 100, 'X', 100, "
             "'X', 100, 'X')");
    ejecutar("INSERT INTO Empresas_Zonas (Id_Empresa) VALUES (100)");
    TREmpresa x;
    x.IdEmpresa = 100;
    TREmpresa y;
    y.IdEmpresa = 101;
    y.Codigo = QStringLiteral("Y");
    y.Nombre = QStringLiteral("Nueva SRL");
    QVERIFY(CambiaCodigoEmpresa(x, y));
    QCOMPARE(lista("SELECT CONCAT(Id_EntregadoA, '/', Id_RecibidoDe) AS x FROM Cheques"),
        QStringLiteral("0/101 101/0"));
    QCOMPARE(m_db.valor("SELECT Id_EmpreOri FROM Caja").toInt(), 101);
    QCOMPARE(m_db.valor("SELECT CONCAT(Id_Empresa, CodigoEmpresa, NombreEmpresa) FROM CCEmpre").toString(),
        QStringLiteral("101YNueva SRL"));
    // CONCAT_WS skips NULL, so invoice 1 ends in 0/0/0: three ids without their codes. A code
    // wrongly written beside an id of 0 would show up as an extra part.
    QCOMPARE(lista("SELECT CONCAT_WS('/', Id_Empresa, CodigoEmpresa, NombreEmpresa, Id_Emisor, CodigoEmisor, "
                   "Id_Garante, "
                   "CodigoGarante, Id_Vendedor, CodigoVendedor) AS x FROM Facturas"),
        QStringLiteral("101/Y/Nueva SRL/0/0/0 7/Z/Otra/101/Y/101/Y/101/Y"));
    QCOMPARE(
        lista(
            "SELECT CONCAT(Id_Venta, ':', Id_Empresa, '/', Id_Proveedor, '/', Id_Vendedor) AS x FROM Ventas "
            "WHERE Id_Venta <= 4"),
        QStringLiteral("1:101/0/0 2:101/0/0 3:0/101/0 4:0/0/101"));
    QCOMPARE(m_db.valor("SELECT Id_Empresa FROM Empresas_Zonas").toInt(), 101);
    QCOMPARE(m_db.valor("SELECT Estado FROM Empresas WHERE Id_Empresa = 100").toInt(), 22);
    QCOMPARE(m_db.valor("SELECT Estado FROM Empresas WHERE Id_Empresa = 101").toInt(), 20);
}

// March of the article: a sale in dollars at 1000 gets the cost divided; the purchase, the line
// of April and the other article keep theirs.
void TstReasignaHistoricos::costoEnHistoricos()
{
    QVERIFY(CambiaCostoHistorico(1, 2500, QDate(2026, 3, 1), QDate(2026, 3, 31)));
    QCOMPARE(lista("SELECT CONCAT(Id_Venta, ':', CAST(PrecioCosto AS DOUBLE)) AS x FROM Ventas"),
        QStringLiteral("1:2500 2:2.5 3:10 4:10 5:10 6:10"));
    // A line without exchange rate takes the cost undivided instead of failing the statement.
    QVERIFY(CambiaCostoHistorico(3, 40, QDate(2026, 3, 1), QDate(2026, 3, 31)));
    QCOMPARE(lista("SELECT CONCAT(Id_Venta, ':', CAST(PrecioCosto AS DOUBLE)) AS x FROM Ventas WHERE "
                   "Id_Articulo = 3"),
        QStringLiteral("5:40 6:40"));
    // From after to: nothing runs.
    QVERIFY(!CambiaCostoHistorico(1, 1, QDate(2026, 4, 1), QDate(2026, 3, 1)));
    QCOMPARE(m_db.valor("SELECT CAST(PrecioCosto AS DOUBLE) FROM Ventas WHERE Id_Venta = 4").toString(),
        QStringLiteral("10"));
}

void TstReasignaHistoricos::mismosRegistrosNoSeFusionan()
{
    // The same id on both sides, or a target id of 0, is refused before any row is marked 22. The
    // refusal is silent, because cleanup accepts no message here.
    QVERIFY(!CambiaCodigoArticulo(articulo(1, "VIEJO"), articulo(1, "VIEJO")));
    QVERIFY(!CambiaCodigoArticulo(articulo(1, "VIEJO"), articulo(0, QString())));
    TREmpresa x;
    x.IdEmpresa = 100;
    QVERIFY(!CambiaCodigoEmpresa(x, x));
    QCOMPARE(m_db.valor("SELECT COUNT(*) FROM Articulos WHERE Estado = 22").toInt(), 0);
}

QTEST_MAIN(TstReasignaHistoricos)
#include "tst_ReasignaHistoricos.moc"
