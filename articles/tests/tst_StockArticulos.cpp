// Stock movements and stock questions against a firm database made by the program's own creation
// routine. Fixture: own companies 5 (active) and 6; warehouses 1 and 2 of company 5, 3 of company 5
// but deleted, 4 of company 6; article 1 keeps stock, article 2 (a service) does not. Every test
// starts with no movements. Any message a test did not expect fails it.

#include "DtMod.h"
#include "DtModArticulos.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "StockArticulos.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Movimiento {
    qint64 entidad;
    int deposito;
    int despacho;
    int lote;
    int serie; // through InsertStockFunc: the program's own procedure always writes serial 0
    double cantidad;
};

struct Esperado {
    int deposito;
    double stock;
};

} // namespace

class TstStockArticulos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void primerYSegundoMovimiento();
    void saldosTrasSecuencias();
    void documentoEnUnaSentencia();
    void stockDeDespacho();
    void insertarStockNoControlaYMuestraElError();
    void stockPorDeposito();
    void tiposDeMovimiento();
    void tresPuestosGuardanDocumentosDelMismoArticulo();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    void mover(const Movimiento& m);
    // One active row per key, each row's balance carried from the previous one of its key, and
    // StockInx holding the sum of each key's movements.
    void verificarLibroDeStock(const char* caso);

    NvTestDb m_db { QStringLiteral("tst_stock"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstStockArticulos::mover(const Movimiento& m)
{
    static int comprobante = 0;
    ++comprobante;
    if (m.serie == 0) {
        QVERIFY(InsertarStock(m.deposito, comprobante, 1, m.entidad, m.despacho, m.lote, m.cantidad));
        return;
    }
    ejecutar(QStringLiteral("SELECT InsertStockFunc(1, %1, %2, %3, %4, %5, %6, %7)")
                 .arg(m.entidad)
                 .arg(m.deposito)
                 .arg(m.despacho)
                 .arg(m.lote)
                 .arg(m.serie)
                 .arg(comprobante)
                 .arg(m.cantidad, 0, 'f', 9));
}

void TstStockArticulos::verificarLibroDeStock(const char* caso)
{
    const QString clave
        = QStringLiteral("Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie");
    QCOMPARE(valor(QStringLiteral(
                       "SELECT COUNT(*) FROM (SELECT SUM(Activo) AS A FROM Stock GROUP BY %1 HAVING A <> 1) "
                       "AS T")
                       .arg(clave))
                 .toInt(),
        0);
    const int encadenadas = valor(
        "SELECT COUNT(*) FROM Stock AS S WHERE S.Stock <> S.StkAnt + S.StkComp OR S.StkAnt <> IFNULL("
        "(SELECT P.Stock FROM Stock AS P WHERE P.Id_Articulo = S.Id_Articulo AND P.Id_Entidad = S.Id_Entidad "
        "AND P.Id_Deposito = S.Id_Deposito AND P.Id_Despacho = S.Id_Despacho AND P.Id_Lote = S.Id_Lote "
        "AND P.Id_Serie = S.Id_Serie AND P.Id_Stock < S.Id_Stock ORDER BY P.Id_Stock DESC LIMIT 1), 0)")
                                .toInt();
    QVERIFY2(encadenadas == 0, caso);
    const int claves = valor(QStringLiteral("SELECT COUNT(DISTINCT %1) FROM Stock").arg(clave)).toInt();
    QVERIFY2(valor("SELECT COUNT(*) FROM StockInx").toInt() == claves, caso);
    const int distintas
        = valor(QStringLiteral("SELECT COUNT(*) FROM StockInx AS X INNER JOIN (SELECT %1, SUM(StkComp) "
                               "AS Total FROM Stock GROUP BY %1) AS S USING (%1) "
                               "WHERE X.Stock <> S.Total")
                    .arg(clave))
              .toInt();
    QVERIFY2(distintas == 0, caso);
}

void TstStockArticulos::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(5, 6), qPrintable(m_firma.error()));
    ejecutar("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Estado) VALUES "
             "(1, 5, 'CEN', 'Central', 20), (2, 5, 'NOR', 'Depósito Norte', 20), (3, 5, 'VIE', 'Viejo', 22), "
             "(4, 6, 'AJ', 'Ajeno', 20)");
    ejecutar(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, ManejaStock, Estado) VALUES "
        "(1, 5, 'TOR-8', 'Tornillo', TRUE, 20), (2, 5, 'FLETE', 'Flete', FALSE, 20)");

    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(5, 1));
}

void TstStockArticulos::cleanupTestCase()
{
    GanchosStockArticulos::mostrarTexto = nullptr;
    m_firma.liberar();
}

void TstStockArticulos::init()
{
    ejecutar("TRUNCATE TABLE Stock");
    ejecutar("TRUNCATE TABLE StockInx");
    UsuarioActivo.FiltraSisXEntActiva = true;
    m_msj.limpiar();
}

void TstStockArticulos::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstStockArticulos::primerYSegundoMovimiento()
{
    QCOMPARE(GetStockGralArticulo(1), 0.0);
    QVERIFY(InsertarStock(1, 100, 1, 5, 0, 0, 10));
    QCOMPARE(valor("SELECT Stock FROM StockInx WHERE Id_Articulo = 1").toDouble(), 10.0);
    QVERIFY(InsertarStock(1, 101, 1, 5, 0, 0, -3));

    QCOMPARE(valor("SELECT COUNT(*) FROM Stock").toInt(), 2);
    QSqlQuery q(m_db.db());
    QVERIFY(q.exec("SELECT StkAnt, StkComp, Stock, Id_Comp, CodArt FROM Stock WHERE Activo"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 10.0);
    QCOMPARE(q.value(1).toDouble(), -3.0);
    QCOMPARE(q.value(2).toDouble(), 7.0);
    QCOMPARE(q.value(3).toInt(), 101);
    QCOMPARE(q.value(4).toString(), QStringLiteral("TOR-8"));
    QVERIFY(!q.next());
    QCOMPARE(valor("SELECT Stock FROM StockInx WHERE Id_Articulo = 1").toDouble(), 7.0);
    QCOMPARE(GetStockGralArticulo(1), 7.0);
}

void TstStockArticulos::saldosTrasSecuencias()
{
    struct Caso {
        const char* nombre;
        bool vinculado;
        QList<Movimiento> movimientos;
        double general;
        QList<Esperado> depositos;
    };
    const Caso casos[] = {
        { "dos depositos", true, { { 5, 1, 0, 0, 0, 5 }, { 5, 2, 0, 0, 0, 2 } }, 7,
            { { 1, 5 }, { 2, 2 }, { 3, 0 } } },
        { "fracciones en un deposito", true,
            { { 5, 1, 0, 0, 0, 2.5 }, { 5, 1, 0, 0, 0, -0.125 }, { 5, 1, 0, 0, 0, 0.3333 },
                { 5, 1, 0, 0, 0, -1.1 } },
            1.6083, { { 1, 1.6083 }, { 2, 0 } } },
        { "lotes", true,
            { { 5, 1, 0, 10, 0, 3.75 }, { 5, 1, 0, 11, 0, 1.25 }, { 5, 1, 0, 10, 0, -0.5 },
                { 5, 2, 0, 10, 0, 0.001 } },
            4.501, { { 1, 4.5 }, { 2, 0.001 } } },
        { "series", true,
            { { 5, 1, 0, 10, 1001, 1 }, { 5, 1, 0, 10, 1002, 1 }, { 5, 1, 0, 10, 1001, -1 },
                { 5, 2, 0, 10, 1001, 1 } },
            2, { { 1, 1 }, { 2, 1 } } },
        { "sin deposito y salidas en negativo", true,
            { { 5, 0, 0, 0, 0, 1.5 }, { 5, 1, 0, 0, 0, -2.25 }, { 5, 0, 0, 0, 0, -0.75 } }, -1.5,
            { { 0, 0.75 }, { 1, -2.25 } } },
        { "otra empresa, usuario vinculado", true, { { 5, 1, 0, 0, 0, 4 }, { 6, 4, 0, 0, 0, 9.5 } }, 4,
            { { 1, 4 }, { 4, 0 } } },
        { "otra empresa, usuario libre", false, { { 5, 1, 0, 0, 0, 4 }, { 6, 4, 0, 0, 0, 9.5 } }, 13.5,
            { { 1, 4 }, { 4, 9.5 } } },
        { "misma clave en dos empresas", false,
            { { 5, 1, 0, 0, 0, 4 }, { 6, 1, 0, 0, 0, 1.25 }, { 5, 1, 0, 0, 0, -1 } }, 4.25, { { 1, 4.25 } } },
    };
    for (const Caso& c : casos) {
        ejecutar("TRUNCATE TABLE Stock");
        ejecutar("TRUNCATE TABLE StockInx");
        UsuarioActivo.FiltraSisXEntActiva = c.vinculado;
        for (const Movimiento& m : c.movimientos)
            mover(m);
        verificarLibroDeStock(c.nombre);
        const double general = GetStockGralArticulo(1);
        QVERIFY2(std::abs(general - c.general) < 1e-9,
            qPrintable(QStringLiteral("%1: general %2").arg(QLatin1String(c.nombre)).arg(general)));
        for (const Esperado& e : c.depositos) {
            const double stock = GetStockDepositoArticulo(1, e.deposito);
            QVERIFY2(std::abs(stock - e.stock) < 1e-9,
                qPrintable(QStringLiteral("%1: deposito %2 da %3")
                               .arg(QLatin1String(c.nombre))
                               .arg(e.deposito)
                               .arg(stock)));
        }
        QCOMPARE(GetStockGralArticulo(2), 0.0);
    }
}

void TstStockArticulos::documentoEnUnaSentencia()
{
    // Two lines of one key in the same statement: the second must start from the first's balance.
    ejecutar("INSERT INTO Ventas (Id_Entidad, Id_Comprobante, Id_Articulo, Id_Deposito, Cantidad, "
             "TipoComprobante) "
             "VALUES (5, 500, 1, 1, 2, 12), (5, 500, 1, 2, 1.5, 12), (5, 500, 1, 1, 0.25, 12), "
             "(5, 501, 1, 1, 99, 12)");
    QVERIFY(InsertarStock(1, 1, 1, 5, 0, 0, 10));
    ejecutar("SELECT InsertStockFunc(Id_Articulo, Id_Entidad, Id_Deposito, 0, 0, 0, 500, "
             "zttables.PasarANegativo(Cantidad)) FROM Ventas WHERE Id_Comprobante = 500");
    verificarLibroDeStock("documento");
    QCOMPARE(GetStockDepositoArticulo(1, 1), 7.75);
    QCOMPARE(GetStockDepositoArticulo(1, 2), -1.5);
    QCOMPARE(GetStockGralArticulo(1), 6.25);
    QCOMPARE(valor("SELECT COUNT(*) FROM Stock WHERE Id_Comp = 500").toInt(), 3);
    ejecutar("TRUNCATE TABLE Ventas");
}

void TstStockArticulos::stockDeDespacho()
{
    QVERIFY(InsertarStock(1, 1, 1, 5, 77, 0, 4));
    QVERIFY(InsertarStock(2, 2, 1, 5, 77, 3, 1.5));
    QVERIFY(InsertarStock(1, 3, 1, 6, 77, 0, 0.5));
    QVERIFY(InsertarStock(1, 4, 1, 5, 77, 0, -1));
    QVERIFY(InsertarStock(1, 5, 1, 5, 78, 0, 2));
    QVERIFY(InsertarStock(1, 6, 2, 5, 77, 0, 10));
    QCOMPARE(GetStockArticuloDespacho(1, 77), 5.0);
    QCOMPARE(GetStockArticuloDespacho(1, 78), 2.0);
    QCOMPARE(GetStockArticuloDespacho(0, 77), 15.0);
    QCOMPARE(GetStockArticuloDespacho(1, 79), 0.0);
    QCOMPARE(GetStockArticuloDespacho(1, 0), 0.0);
}

void TstStockArticulos::insertarStockNoControlaYMuestraElError()
{
    QVERIFY(InsertarStock(1, 1, 9999, 5, 0, 0, 1));
    QCOMPARE(valor("SELECT COUNT(*) FROM Stock WHERE Id_Articulo = 9999 AND CodArt IS NULL").toInt(), 1);
    // A quantity the column cannot hold is refused by the server: false, nothing written, and the
    // server's error shown rather than swallowed.
    QVERIFY(!InsertarStock(1, 2, 1, 5, 0, 0, 1e12));
    QCOMPARE(valor("SELECT COUNT(*) FROM Stock WHERE Id_Articulo = 1").toInt(), 0);
    QCOMPARE(m_msj.textos().size(), 1);
    QVERIFY2(m_msj.ultimo().texto.contains(QStringLiteral("1264")) || m_msj.ultimo().texto.contains(QStringLiteral("range")),
        qPrintable(m_msj.ultimo().texto));
    m_msj.limpiar();
    // The key's lock is released after the failure: the next movement goes through.
    QVERIFY(InsertarStock(1, 3, 1, 5, 0, 0, 2));
    QCOMPARE(GetStockGralArticulo(1), 2.0);
}

void TstStockArticulos::stockPorDeposito()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    QVERIFY(InsertarStock(1, 1, 1, 5, 0, 0, 1234.5));
    QVERIFY(InsertarStock(2, 2, 1, 5, 0, 0, 2.25));
    QVERIFY(InsertarStock(4, 3, 1, 6, 0, 0, 50));

    QString titulo;
    QString texto;
    QVERIFY(TextoStockPorDeposito(1, titulo, texto));
    QCOMPARE(titulo, QStringLiteral("Stock disponible de TOR-8 - Tornillo"));
    const QString esperado = QStringLiteral("Stock General                            : 1.236,75\n"
                                            "(CEN) Central                            : 1.234,50\n"
                                            "(NOR) Depósito Norte                     : 2,25\n");
    QCOMPARE(texto, esperado);

    QStringList mostrados;
    GanchosStockArticulos::mostrarTexto = [&](const QString& t, const QString&) { mostrados << t; };
    MostrarStockPorDeposito(1);
    MostrarStockPorDeposito(2);
    MostrarStockPorDeposito(0);
    GanchosStockArticulos::mostrarTexto = nullptr;
    QCOMPARE(mostrados, QStringList { titulo });
    QVERIFY(!TextoStockPorDeposito(2, titulo, texto));
    QVERIFY(titulo.isEmpty() && texto.isEmpty());
    QLocale::setDefault(QLocale::c());
}

void TstStockArticulos::tiposDeMovimiento()
{
    QVERIFY(CreaTiposMovsStockPorDefecto(5));
    QSqlQuery q(m_db.db());
    QVERIFY(q.exec(
        "SELECT Id_StkTMov, Id_Entidad, IncStock, Motivo FROM Stock_TipoMovimientos ORDER BY Id_StkTMov"));
    const QStringList motivos
        = { QStringLiteral("Movimiento entre depositos"), QStringLiteral("Movimiento entre depositos"),
              QStringLiteral("Mortandad"), QStringLiteral("Destrucción") };
    const QList<bool> incrementan = { true, false, false, false };
    for (int i = 0; i < motivos.size(); ++i) {
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toLongLong(), qint64(5));
        QCOMPARE(q.value(2).toBool(), incrementan.at(i));
        QString motivo;
        GetMotivoTipoMovStock(quint16(q.value(0).toInt()), motivo);
        QCOMPARE(motivo, motivos.at(i));
    }
    QVERIFY(!q.next());
    QString motivo = QStringLiteral("sin tocar");
    GetMotivoTipoMovStock(0, motivo);
    QCOMPARE(motivo, QString());
    motivo = QStringLiteral("sin tocar");
    GetMotivoTipoMovStock(999, motivo);
    QCOMPARE(motivo, QString());
}

// Three workstations save documents of one article at once, each document taking stock out of two
// warehouses in one statement inside its transaction, as the save does. Every save must go
// through on its first attempt and the stock must be the sum of the movements.
void TstStockArticulos::tresPuestosGuardanDocumentosDelMismoArticulo()
{
    constexpr int kPuestos = 3;
    constexpr int kDocumentos = 40;
    std::atomic<int> fallas { 0 };
    QStringList errores;
    std::mutex mutexErrores;
    std::vector<std::thread> puestos;
    for (int p = 0; p < kPuestos; ++p) {
        puestos.emplace_back([&, p] {
            const QString nombre = QStringLiteral("puesto_stock_%1").arg(p);
            {
                QSqlDatabase db = NvTestDb::abrirConexion(nombre, m_db.nombre());
                auto falla = [&](const QSqlQuery& q) {
                    ++fallas;
                    std::lock_guard<std::mutex> l(mutexErrores);
                    errores << q.lastError().text();
                };
                for (int d = 0; db.isOpen() && d < kDocumentos; ++d) {
                    QSqlQuery q(db);
                    if (!db.transaction()) {
                        ++fallas;
                        continue;
                    }
                    // A read first, so the transaction's snapshot is older than the others' commits.
                    bool ok = q.exec(QStringLiteral("SELECT Codigo FROM Articulos WHERE Id_Articulo = 1"))
                        && q.exec(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, "
                                                 "TipoComprobante, NroComprobante, AfectoStock, Estado) "
                                                 "VALUES (5, 1, 21, '%1-%2', TRUE, 8)")
                                      .arg(p)
                                      .arg(d));
                    const qint64 id = ok ? q.lastInsertId().toLongLong() : 0;
                    ok = ok
                        && q.exec(QStringLiteral(
                            "INSERT INTO Ventas (Id_Entidad, Id_Comprobante, TipoComprobante, Id_Articulo, "
                            "Id_Deposito, Cantidad, AfectoStock, Estado) VALUES "
                            "(5, %1, 21, 1, 1, 2, TRUE, 8), (5, %1, 21, 1, 2, 1, TRUE, 8)")
                                      .arg(id))
                        && q.exec(QStringLiteral(
                            "SELECT InsertStockFunc(Id_Articulo, Id_Entidad, Id_Deposito, 0, 0, 0, %1, "
                            "zttables.PasarANegativo(Cantidad)) FROM Ventas WHERE Id_Comprobante = %1 "
                            "ORDER BY Id_Venta")
                                      .arg(id));
                    while (ok && q.next()) { }
                    if (!ok || !db.commit()) {
                        falla(q);
                        db.rollback();
                    }
                }
                if (!db.isOpen())
                    ++fallas;
            }
            QSqlDatabase::removeDatabase(nombre);
        });
    }
    for (std::thread& t : puestos)
        t.join();
    QVERIFY2(fallas == 0, qPrintable(errores.join(u'\n')));

    const double salidas = kPuestos * kDocumentos;
    QCOMPARE(valor("SELECT COUNT(*) FROM Stock").toInt(), 2 * kPuestos * kDocumentos);
    QCOMPARE(GetStockDepositoArticulo(1, 1), -2 * salidas);
    QCOMPARE(GetStockDepositoArticulo(1, 2), -salidas);
    QCOMPARE(GetStockGralArticulo(1), -3 * salidas);
    verificarLibroDeStock("tres puestos");
    ejecutar("DELETE FROM Ventas");
    ejecutar("DELETE FROM Facturas");
}

QTEST_GUILESS_MAIN(TstStockArticulos)
#include "tst_StockArticulos.moc"
