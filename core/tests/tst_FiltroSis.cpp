// Scope conditions: the text for explicit values, its insertion into stored queries, and the
// user-scoped forms against a firm database whose session user the test changes row by row.

#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "qmkGanchos.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Company 5, branch 1, point of sale 3, seller 9.
const TValoresFiltroSis kValores { 5, 1, 3, 9 };

} // namespace

class TstFiltroSis : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void texto_data();
    void texto();
    void enConsulta_data();
    void enConsulta();
    void ptosVtaDenegadosEnConsulta_data();
    void ptosVtaDenegadosEnConsulta();
    void valoresDeLaSesion();
    void formasDelUsuario_data();
    void formasDelUsuario();
    void recargaElUsuarioEnCadaLlamada();

private:
    void ejecutar(const QString& sql);

    NvTestDb m_db { QStringLiteral("tst_filtrosis"), false };

    NvFirmaPrueba m_firma { m_db };
};

void TstFiltroSis::ejecutar(const QString& sql)
{
    QSqlQuery q(m_db.db());
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u'\n' + q.lastError().text()));
}

void TstFiltroSis::texto_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("0x21") << 0x21 << ""
                          << " NOT(Estado = 22)AND(Id_Entidad = 5)";
    QTest::newRow("0x63 F")
        << 0x63 << "F"
        << " NOT(F.Estado = 3)AND NOT(F.Estado = 22)AND(F.Id_Sucursal = 1)AND(F.Id_Entidad = 5)";
    QTest::newRow("0x63 F.")
        << 0x63 << "F."
        << " NOT(F.Estado = 3)AND NOT(F.Estado = 22)AND(F.Id_Sucursal = 1)AND(F.Id_Entidad = 5)";
    QTest::newRow("0x80") << 0x80 << ""
                          << " (Estado = 20)";
    QTest::newRow("0xE0 solo activos") << 0xE0 << ""
                                       << " (Estado = 20)";
    QTest::newRow("0x01 sin blanco") << 0x01 << ""
                                     << "(Id_Entidad = 5)";
    QTest::newRow("0x40") << 0x40 << ""
                          << " NOT(Estado = 3)";
    QTest::newRow("nada") << 0x00 << "F"
                          << "";
    QTest::newRow("0x1F alias en blanco, 0x08 ignorado")
        << 0x1F << "   "
        << "(Id_Vendedor = 9)AND(Id_PtoVta = 3)AND(Id_Sucursal = 1)AND(Id_Entidad = 5)";
    QTest::newRow("0x94 Cja") << 0x94 << "Cja"
                              << " (Cja.Estado = 20)AND(Cja.Id_Vendedor = 9)AND(Cja.Id_PtoVta = 3)";
    QTest::newRow("0x06") << 0x06 << "V"
                          << "(V.Id_PtoVta = 3)AND(V.Id_Sucursal = 1)";
}

void TstFiltroSis::texto()
{
    QFETCH(int, flags);
    QFETCH(QString, alias);
    QFETCH(QString, esperado);
    QCOMPARE(ArmaFiltroSis(quint8(flags), alias, kValores), esperado);
}

void TstFiltroSis::enConsulta_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("esperado");

    QTest::newRow("sin WHERE, con ORDER")
        << QStringList { "SELECT *", "FROM Caja Cja", "ORDER BY Fecha" } << 0x21 << "Cja"
        << QStringList { "SELECT *", "FROM Caja Cja", "",
               "WHERE  NOT(Cja.Estado = 22)AND(Cja.Id_Entidad = 5)", "ORDER BY Fecha" };
    QTest::newRow("con WHERE") << QStringList { "SELECT *", "FROM Caja", "WHERE (Importe > 0)",
        "ORDER BY Fecha" } << 0x21
                               << ""
                               << QStringList { "SELECT *", "FROM Caja", "WHERE (Importe > 0)",
                                      "  AND NOT(Estado = 22)AND(Id_Entidad = 5)", "ORDER BY Fecha" };
    QTest::newRow("WHERE en la ultima linea")
        << QStringList { "SELECT *", "FROM Caja", "WHERE (Importe > 0)" } << 0x20 << ""
        << QStringList { "SELECT *", "FROM Caja", "WHERE (Importe > 0)  AND NOT(Estado = 22)", "" };
    QTest::newRow("FROM en la ultima linea") << QStringList { "SELECT *",
        "FROM Caja" } << 0x20 << "" << QStringList { "SELECT *", "FROM Caja", "WHERE  NOT(Estado = 22)", "" };
    QTest::newRow("GROUP, HAVING, ORDER y LIMIT en su orden")
        << QStringList { "SELECT Id_Empresa, SUM(Importe)AS Total", "FROM CCEmpre C", "GROUP BY Id_Empresa",
               "HAVING SUM(Importe) > 0", "ORDER BY Id_Empresa", "LIMIT 10" }
        << 0x61 << "C"
        << QStringList { "SELECT Id_Empresa, SUM(Importe)AS Total", "FROM CCEmpre C", "",
               "WHERE  NOT(C.Estado = 3)AND NOT(C.Estado = 22)AND(C.Id_Entidad = 5)", "GROUP BY Id_Empresa",
               "HAVING SUM(Importe) > 0", "ORDER BY Id_Empresa", "LIMIT 10" };
    QTest::newRow("columna con nombre de clave y subconsulta")
        << QStringList { "SELECT Codigo,", "       LimiteCredito", "FROM Empresas E",
               "WHERE E.Id_Empresa IN (SELECT Id_Empresa FROM CCEmpre WHERE Importe > 0",
               "    ORDER BY Fecha)", "ORDER BY Codigo" }
        << 0x21 << "E"
        << QStringList { "SELECT Codigo,", "       LimiteCredito", "FROM Empresas E",
               "WHERE E.Id_Empresa IN (SELECT Id_Empresa FROM CCEmpre WHERE Importe > 0",
               "    ORDER BY Fecha)", "  AND NOT(E.Estado = 22)AND(E.Id_Entidad = 5)", "ORDER BY Codigo" };
    QTest::newRow("nada que agregar")
        << QStringList { "SELECT *", "FROM Caja" } << 0x00 << "" << QStringList { "SELECT *", "FROM Caja" };
}

void TstFiltroSis::enConsulta()
{
    QFETCH(QStringList, sql);
    QFETCH(int, flags);
    QFETCH(QString, alias);
    QFETCH(QStringList, esperado);
    AplicaFiltroSis(quint8(flags), alias, kValores, sql);
    QCOMPARE(sql, esperado);
}

void TstFiltroSis::ptosVtaDenegadosEnConsulta_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("tras el WHERE") << QStringList { "SELECT *", "FROM Facturas F", "WHERE (F.Total > 0)",
        "ORDER BY Fecha" }
                                   << QStringList { "SELECT *", "FROM Facturas F", "WHERE (F.Total > 0)",
                                          " AND NOT(F.Id_PtoVta IN(3,7))", "ORDER BY Fecha" };
    QTest::newRow("sin WHERE") << QStringList { "SELECT *", "FROM Facturas F" }
                               << QStringList { "SELECT *", "FROM Facturas F",
                                      "WHERE NOT(F.Id_PtoVta IN(3,7))", "" };
}

void TstFiltroSis::ptosVtaDenegadosEnConsulta()
{
    QFETCH(QStringList, sql);
    QFETCH(QStringList, esperado);
    AplicaFiltroPtosVtaDenegados(QStringLiteral("F"), QStringLiteral("(3,7)"), sql);
    QCOMPARE(sql, esperado);
}

void TstFiltroSis::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QString error;
    QVERIFY2(CrearBaseDeDatosFirma(m_db.db(), m_db.nombre(), &error), qPrintable(error));
    ejecutar(QStringLiteral("USE ") + m_db.nombre());
    ejecutar(
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (5, '30-11111111-5', 'Sur SA')");
    ejecutar("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal) VALUES (1, 5, 'CENTRO')");
    ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES "
             "(3, 5, '0003', 20), (4, 5, '0004', 20), (7, 5, '0007', 20)");
    ejecutar("INSERT INTO Usuarios (Id_Usuario, Usuario, Nombre, Id_Perfil) VALUES (11, 'ana', 'Ana', 50)");

    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(SetEntidadActiva(5));
    QVERIFY(SetSucursalActiva(1));
    UsuarioActivo.IdUsuario = 11;
}

void TstFiltroSis::cleanupTestCase()
{
    LimpiaRUsuario(UsuarioActivo);
    LiberaDtMod();
    Ganchos::conexion = nullptr;
}

void TstFiltroSis::valoresDeLaSesion()
{
    // The current point of sale is the company's first one when the workstation has none set.
    UsuarioActivo.IdEmpVendedor = 9;
    QCOMPARE(GetFiltroSis(0x17, QStringLiteral("F")),
        QStringLiteral("(F.Id_Vendedor = 9)AND(F.Id_PtoVta = 3)AND(F.Id_Sucursal = 1)AND(F.Id_Entidad = 5)"));
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM Caja") };
    AplicaFiltroSis(0x21, QString(), sql);
    QCOMPARE(sql.at(2), QStringLiteral("WHERE  NOT(Estado = 22)AND(Id_Entidad = 5)"));
}

void TstFiltroSis::formasDelUsuario_data()
{
    QTest::addColumn<bool>("xVendedor");
    QTest::addColumn<int>("vendedor");
    QTest::addColumn<bool>("xEntidad");
    QTest::addColumn<bool>("xSucursal");
    QTest::addColumn<QString>("denegados");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("sin ataduras, 0x03") << false << 0 << false << false << "" << 0x03 << ""
                                        << "";
    QTest::newRow("sin ataduras, 0x21") << false << 0 << false << false << "" << 0x21 << ""
                                        << " NOT(Estado = 22)";
    QTest::newRow("atado a todo, 0x23") << false << 0 << true << true << "" << 0x23 << ""
                                        << " NOT(Estado = 22)AND(Id_Sucursal = 1)AND(Id_Entidad = 5)";
    QTest::newRow("vendedor sin id") << true << 0 << true << true << "" << 0x31 << ""
                                     << " NOT(Estado = 22)AND(Id_Entidad = 5)";
    QTest::newRow("vendedor con id") << true << 77 << true << true << "" << 0x31 << ""
                                     << " NOT(Estado = 22)AND(Id_Vendedor = 77)AND(Id_Entidad = 5)";
    QTest::newRow("vendedor apagado") << false << 77 << true << true << "" << 0x31 << ""
                                      << " NOT(Estado = 22)AND(Id_Entidad = 5)";
    QTest::newRow("denegados 0x29")
        << false << 0 << true << true << "3,7" << 0x29 << "F"
        << " NOT(F.Estado = 22)AND(F.Id_Entidad = 5) AND NOT(F.Id_PtoVta IN (3,7))";
    QTest::newRow("denegados sin 0x08") << false << 0 << true << true << "3,7" << 0x21 << "F"
                                        << " NOT(F.Estado = 22)AND(F.Id_Entidad = 5)";
    QTest::newRow("0x08 sin denegados") << false << 0 << true << true << "" << 0x29 << "F"
                                        << " NOT(F.Estado = 22)AND(F.Id_Entidad = 5)";
    // Every other piece dropped for the user: the denial alone, with no bare leading AND.
    QTest::newRow("solo denegados") << false << 0 << false << false << "3,7" << 0x09 << "F"
                                    << " NOT(F.Id_PtoVta IN (3,7))";
}

void TstFiltroSis::formasDelUsuario()
{
    QFETCH(bool, xVendedor);
    QFETCH(int, vendedor);
    QFETCH(bool, xEntidad);
    QFETCH(bool, xSucursal);
    QFETCH(QString, denegados);
    QFETCH(int, flags);
    QFETCH(QString, alias);
    QFETCH(QString, esperado);

    ejecutar(QStringLiteral(
        "UPDATE Usuarios SET FiltraSisXVendedor = %1, Id_EmpVendedor = %2, FiltraSisXEntActiva = %3, "
        "FiltraSisXSucActiva = %4 WHERE Id_Usuario = 11")
                 .arg(int(xVendedor))
                 .arg(vendedor)
                 .arg(int(xEntidad))
                 .arg(int(xSucursal)));
    ejecutar(QStringLiteral("DELETE FROM UsuariosPuntosDeVentasDenegados"));
    // A deleted denial does not count.
    ejecutar(QStringLiteral(
        "INSERT INTO UsuariosPuntosDeVentasDenegados (Id_Usuario, Id_PtoVta, Estado) VALUES (11, 4, 22)"));
    for (const QString& id : denegados.split(u',', Qt::SkipEmptyParts))
        ejecutar(QStringLiteral(
            "INSERT INTO UsuariosPuntosDeVentasDenegados (Id_Usuario, Id_PtoVta) VALUES (11, %1)")
                     .arg(id));

    QCOMPARE(GetFiltroPtoVtaDenegados(quint8(flags), alias), esperado);

    // The in-place form inserts the same pieces, the denial on a line of its own.
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM Facturas F"),
        QStringLiteral("ORDER BY Fecha") };
    AplicaFiltroSisUsuario(quint8(flags), alias, sql);
    const QString condicion
        = ArmaFiltroSis(FlagsFiltroUsuario(quint8(flags)), alias, TValoresFiltroSis { 5, 1, 3, vendedor });
    QStringList esperadas { QStringLiteral("SELECT *"), QStringLiteral("FROM Facturas F") };
    if (!condicion.isEmpty())
        esperadas << QString() << QStringLiteral("WHERE ") + condicion;
    if ((flags & 0x08) && !denegados.isEmpty())
        esperadas << (condicion.isEmpty() ? QStringLiteral("WHERE NOT(") : QStringLiteral(" AND NOT("))
                + CompletaAliasFiltro(alias) + QStringLiteral("Id_PtoVta IN(") + denegados + QStringLiteral("))");
    esperadas << QStringLiteral("ORDER BY Fecha");
    QCOMPARE(sql, esperadas);
}

void TstFiltroSis::recargaElUsuarioEnCadaLlamada()
{
    ejecutar(
        "UPDATE Usuarios SET FiltraSisXEntActiva = TRUE, FiltraSisXSucActiva = FALSE WHERE Id_Usuario = 11");
    QCOMPARE(
        GetFiltroPtoVtaDenegados(0x23, QString()), QStringLiteral(" NOT(Estado = 22)AND(Id_Entidad = 5)"));
    ejecutar("UPDATE Usuarios SET FiltraSisXEntActiva = FALSE WHERE Id_Usuario = 11");
    QCOMPARE(GetFiltroPtoVtaDenegados(0x23, QString()), QStringLiteral(" NOT(Estado = 22)"));
    QVERIFY(!UsuarioActivo.FiltraSisXEntActiva);

    bool llamado = false;
    GanchosFiltroSis::recargaUsuarioSesion = [&llamado] {
        llamado = true;
        UsuarioActivo.FiltraSisXEntActiva = true;
    };
    QCOMPARE(
        GetFiltroPtoVtaDenegados(0x21, QString()), QStringLiteral(" NOT(Estado = 22)AND(Id_Entidad = 5)"));
    QVERIFY(llamado);
    GanchosFiltroSis::recargaUsuarioSesion = nullptr;
}

QTEST_GUILESS_MAIN(TstFiltroSis)
#include "tst_FiltroSis.moc"
