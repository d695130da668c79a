// Article sets and category ranges against a firm database made by the program's own creation
// routine. Own companies 1 (active) and 2; the session user 7 "juan". Any message a test did not
// expect fails it.

#include "ArticulosRubros.h"
#include "ConjuntosArticulos.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "qmkGanchos.h"
#include "qmkPermisos.h"
#include "qmkRConj.h"

#include <QSqlQueryModel>
#include <QtTest>

// Exercises article sets, category range texts, user permissions on categories and the category
// list, comparing them with rows each test inserts. Before every run init empties the sets,
// articles and permissions, while the category table keeps its changes from one test to the next.
// The slots run in the order they are declared, so a test that needs untouched category names has
// to come before those that rename them. Two hooks replace the session user for the whole run, and
// cleanup checks the message log after each test.
class TstConjuntosRubros : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void conjuntoTodosUnoPorEmpresa();
    void conjuntoDeUnRubro();
    void nombresYCodigos();
    void articulosEnRubros();
    void rangos_data();
    void rangos();
    void permisoDeRubros_data();
    void permisoDeRubros();
    void proximoCodigoDeConjunto();
    void listaDeRubros();
    void grabaRubro();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int conjunto(qint64 entidad, int codigo, const QString& rangos, int estado = 20);

    // Each member is built from the one before it, so this order has to stay.
    NvTestDb m_db { QStringLiteral("tst_conjuntos"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

// Inserts one set and returns its id, taken as the highest in the table; this relies on new rows
// getting rising ids. %2 appears twice in the text, so the code also forms the name: code 12 gives
// "Conjunto 12". Estado 20 marks a live row and 22 a deleted one.
int TstConjuntosRubros::conjunto(qint64 entidad, int codigo, const QString& rangos, int estado)
{
    ejecutar(QStringLiteral(
        "INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, ConjuntoRubros, Estado) "
        "VALUES (%1, %2, 'Conjunto %2', '%3', %4)")
                 .arg(entidad)
                 .arg(codigo)
                 .arg(rangos)
                 .arg(estado));
    return valor("SELECT MAX(Id_Conjunto) FROM Articulos_Conjuntos").toInt();
}

void TstConjuntosRubros::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    // The permission tests depend on both hooks: the id selects the rows in UsuariosPermisos, and
    // the name appears in the refusal message.
    Ganchos::idUsuarioActivo = [] { return 7; };
    Ganchos::usuarioActivo = [] { return QStringLiteral("juan"); };
}

void TstConjuntosRubros::cleanupTestCase()
{
    // The hooks are global, so they are cleared rather than left set after the tests.
    Ganchos::idUsuarioActivo = nullptr;
    Ganchos::usuarioActivo = nullptr;
    m_firma.liberar();
}

// Articulos_Rubros is not emptied here. A test that depends on names or active flags has to set
// them itself or run before the tests that change them.
void TstConjuntosRubros::init()
{
    ejecutar("DELETE FROM Articulos_Conjuntos");
    ejecutar("DELETE FROM Articulos");
    ejecutar("DELETE FROM UsuariosPermisos");
    m_msj.limpiar();
}

void TstConjuntosRubros::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstConjuntosRubros::conjuntoTodosUnoPorEmpresa()
{
    // A deleted set with code 0 does not count.
    conjunto(2, 0, "0-2047", 22);
    // The second pass repeats the creation with the sets already present; it must add nothing.
    for (int inicio = 0; inicio < 2; ++inicio) {
        CreaConjuntoTodosLosArticulos(1);
        CreaConjuntoTodosLosArticulos(2);
    }
    // Joins all live sets into one text, so an extra or missing row shows up as well as a wrong
    // value. The comma in "1,2" separates two rows: it follows the active flag of company 1 and
    // precedes the id of company 2.
    QCOMPARE(
        valor("SELECT GROUP_CONCAT(CONCAT_WS('|', Id_Entidad, CodConjunto, Nombre, ConjuntoRubros, Activo) "
              "ORDER BY Id_Entidad) FROM Articulos_Conjuntos WHERE Estado = 20")
            .toString(),
        QStringLiteral("1|0|Todos los Artículos|0-2047|1,2|0|Todos los Artículos|0-2047|1"));
    QCOMPARE(GetIdConjuntoTodos(1),
        valor("SELECT Id_Conjunto FROM Articulos_Conjuntos WHERE Id_Entidad = 1").toInt());
    // Company 3 has no such set, and 0 is the answer for "none".
    QCOMPARE(GetIdConjuntoTodos(3), 0);
}

void TstConjuntosRubros::conjuntoDeUnRubro()
{
    conjunto(1, 0, "0-2047");
    // Set 0 covers category 7 too, but a set holding every category is not an answer here.
    QCOMPARE(GetIdConjuntoXRubro(7), 0);

    const int uno = conjunto(1, 1, "1-10");
    const int dos = conjunto(1, 2, "5-20");
    conjunto(1, 3, "25-30x"); // does not read as a whole: never used
    conjunto(1, 4, "31,32,"); // neither
    conjunto(1, 5, "0-2047"); // every category, like set 0
    conjunto(1, 6, "40-45", 22);
    conjunto(2, 1, "50-60");

    const int siete = GetIdConjuntoXRubro(7);
    // Category 7 lies in both 1-10 and 5-20. Either set is accepted, so the test does not fix
    // which one wins.
    QVERIFY(siete == uno || siete == dos);
    QCOMPARE(GetIdConjuntoXRubro(15), dos);
    // Category 0 is covered only by the two full-range sets, and both are passed over.
    QCOMPARE(GetIdConjuntoXRubro(0), 0);
    // 25 could be read from the start of "25-30x", but one bad part discards the whole text. The
    // same holds for 31 in "31,32,", although ExpandirRangos accepts a final comma.
    QCOMPARE(GetIdConjuntoXRubro(25), 0);
    QCOMPARE(GetIdConjuntoXRubro(31), 0);
    QCOMPARE(GetIdConjuntoXRubro(30), 0);
    QCOMPARE(GetIdConjuntoXRubro(100), 0);
    // 42 belongs only to a deleted set, and 55 in the next check only to the other company.
    QCOMPARE(GetIdConjuntoXRubro(42), 0);
    QCOMPARE(GetIdConjuntoXRubro(55), 0);
}

void TstConjuntosRubros::nombresYCodigos()
{
    const int id = conjunto(1, 12, "1-3");
    ejecutar("UPDATE Articulos_Rubros SET Nombre = 'Tornillos' WHERE CodRubro = 12");
    QCOMPARE(GetCodConjunto(id), 12);
    QCOMPARE(GetCodConjunto(id + 100), 0);
    // Starts with old text so that the check after the call with id 0 proves an unknown set
    // empties the string instead of leaving it alone.
    QString texto = QStringLiteral("viejo");
    GetNombreConjunto(id, texto);
    QCOMPARE(texto, QStringLiteral("Conjunto 12"));
    GetNombreConjunto(0, texto);
    QCOMPARE(texto, QString());
    GetNombreRubro(12, texto);
    QCOMPARE(texto, QStringLiteral("Tornillos"));
    // Category 13 still has the empty name it was created with. This holds because listaDeRubros,
    // which names every category, is declared later and therefore runs later.
    GetNombreRubro(13, texto);
    QCOMPARE(texto, QString());
}

void TstConjuntosRubros::articulosEnRubros()
{
    // Categories 1, 3 and 4 live; one of category 3 annulled, one of category 4 deleted.
    const int rubros[] = { 1, 2, 3, 3, 4, 4, 5 };
    const int estados[] = { 20, 20, 20, 3, 20, 22, 20 };
    for (int i = 0; i < 7; ++i)
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Codigo, Rubro, Estado) VALUES (1, 'C%1', %2, %3)")
                     .arg(i)
                     .arg(rubros[i])
                     .arg(estados[i]));
    // Of the five articles in categories 1, 3 and 4, the annulled and the deleted one drop out,
    // leaving 3. The full range below adds categories 2 and 5 and gives 5.
    QCOMPARE(GetCantArticulosEnRubros(QStringLiteral("1,3-4")), 3);
    QCOMPARE(GetCantArticulosEnRubros(QStringLiteral("0-2047")), 5);
    // A text that yields no category must count nothing; it must not turn into a search without a
    // filter.
    QCOMPARE(GetCantArticulosEnRubros(QString()), 0);
    QCOMPARE(GetCantArticulosEnRubros(QStringLiteral(",")), 0);
    QCOMPARE(GetCantArticulosEnRubros(QStringLiteral("3000")), 0);
}

void TstConjuntosRubros::rangos_data()
{
    QTest::addColumn<QString>("rango");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<bool>("aceptado");

    // The ends are swapped when the first is larger, so 5-1 reads as 1 to 5.
    QTest::newRow("rango invertido") << "5-1"
                                     << "1,2,3,4,5" << true;
    QTest::newRow("fuera de los rubros") << "3000"
                                         << "" << false;
    QTest::newRow("coma final") << "1,2,"
                                << "1,2" << true;
    QTest::newRow("rango y numero") << "1-3,10"
                                    << "1,2,3,10" << true;
    QTest::newRow("con espacios") << " 7 , 9 "
                                  << "7,9" << true;
    QTest::newRow("coma sola") << ","
                               << "" << false;
    QTest::newRow("vacio") << ""
                           << "" << false;
    // The list is left empty because this row is checked by its length instead.
    QTest::newRow("todos") << "0-2047"
                           << "" << true;
}

void TstConjuntosRubros::rangos()
{
    QFETCH(QString, rango);
    QFETCH(QString, lista);
    QFETCH(bool, aceptado);
    // The full range has 2047 commas between its numbers, hence 2048 entries. Counting them avoids
    // writing out the whole list.
    if (rango != QStringLiteral("0-2047"))
        QCOMPARE(ExpandirRangos(rango), lista);
    else
        QCOMPARE(ExpandirRangos(rango).count(u',') + 1, 2048);
    QString mensaje;
    // init has emptied the permissions, so the user is unrestricted and a refusal here comes from
    // the range alone.
    const TVerificaRangoRubros r = VerificaRangoRubros(rango, mensaje);
    QCOMPARE(r == TVerificaRangoRubros::Aceptado, aceptado);
    QCOMPARE(mensaje, aceptado ? QString() : kDebeAsignarRubro);
}

void TstConjuntosRubros::permisoDeRubros_data()
{
    QTest::addColumn<QString>("permiso"); // "-": no row for permission 25
    QTest::addColumn<QString>("rango");
    QTest::addColumn<bool>("aceptado");

    QTest::newRow("dentro del permiso") << "1-10"
                                        << "5,7" << true;
    // One category outside the permission is enough to refuse the whole range: 5 is allowed, 11 is
    // not.
    QTest::newRow("fuera del permiso") << "1-10"
                                       << "5,11" << false;
    // An empty value restricts nothing, just like having no row at all.
    QTest::newRow("permiso vacio") << ""
                                   << "5,11" << true;
    QTest::newRow("sin permiso") << "-"
                                 << "0-2047" << true;
}

void TstConjuntosRubros::permisoDeRubros()
{
    QFETCH(QString, permiso);
    QFETCH(QString, rango);
    QFETCH(bool, aceptado);
    if (permiso != QStringLiteral("-"))
        ejecutar(QStringLiteral(
            "INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor) VALUES (7, 25, '%1')")
                     .arg(permiso));
    // Another user's row and an inactive one of this user are no permission.
    ejecutar("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor) VALUES (8, 25, '1')");
    ejecutar("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor, Estado) VALUES (7, 25, '2', 21)");
    // The two extra rows hold 1 and 2, so taking either by mistake would change this text.
    QCOMPARE(GetRubrosPermitidos(),
        permiso.isEmpty() || permiso == QStringLiteral("-") ? QStringLiteral("0-2047") : permiso);

    QString mensaje;
    const TVerificaRangoRubros r = VerificaRangoRubros(rango, mensaje);
    QCOMPARE(r, aceptado ? TVerificaRangoRubros::Aceptado : TVerificaRangoRubros::NoPermitido);
    QCOMPARE(mensaje,
        aceptado ? QString()
                 : QStringLiteral("El Usuario \"juan\", no posee permisos para relizar esta consulta."));
}

void TstConjuntosRubros::proximoCodigoDeConjunto()
{
    QCOMPARE(ProximoCodConjunto(), 1);
    conjunto(1, 0, "0-2047");
    conjunto(2, 8, "1");
    // Set 0 does not use up code 1, and code 8 of company 2 has no effect on the numbering of
    // company 1.
    QCOMPARE(ProximoCodConjunto(), 1);
    conjunto(1, 1, "1");
    conjunto(1, 2, "2");
    QCOMPARE(ProximoCodConjunto(), 3);
    // A deleted set's code is given again.
    ejecutar("UPDATE Articulos_Conjuntos SET Estado = 22 WHERE Id_Entidad = 1 AND CodConjunto = 2");
    QCOMPARE(ProximoCodConjunto(), 2);
}

void TstConjuntosRubros::listaDeRubros()
{
    // Gives all categories a known name and leaves only category 3 inactive, so the counts below
    // do not depend on what earlier tests wrote.
    ejecutar("UPDATE Articulos_Rubros SET Nombre = CONCAT('Rubro ', CodRubro), Activo = (CodRubro <> 3)");
    ejecutar("UPDATE Articulos_Rubros SET Nombre = 'Tuercas 50%' WHERE CodRubro = 9");
    // Each entry is category, company, state. Category 3 gets two live articles and 5 gets one; 6
    // has only a deleted article and 7 only one of the other company.
    const int articulos[][3] = { { 3, 1, 20 }, { 3, 1, 20 }, { 5, 1, 20 }, { 6, 1, 22 }, { 7, 2, 20 } };
    for (const auto& a : articulos)
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Codigo, Rubro, Estado) VALUES (%1, 'X', %2, %3)")
                     .arg(a[1])
                     .arg(a[0])
                     .arg(a[2]));
    QSqlQueryModel m;
    // Turns the model's current rows into "code:count" pairs from columns 0 and 3. It captures the
    // model by reference, so each call shows the list opened last. The count is trimmed because it
    // comes padded.
    const auto codigos = [&m] {
        QStringList r;
        for (int f = 0; f < m.rowCount(); ++f)
            r += m.data(m.index(f, 0)).toString() + u':' + m.data(m.index(f, 3)).toString().trimmed();
        return r.join(u' ');
    };
    AbrirListaRubros(&m, TListaRubros::EnUso, true);
    QCOMPARE(codigos(), QStringLiteral("3:2 5:1"));
    // Checks the untrimmed count, which fills a fixed width of 15 characters.
    QCOMPARE(m.data(m.index(0, 3)).toString().size(), 15);
    // Category 3 is in use but inactive, so it disappears from this list.
    AbrirListaRubros(&m, TListaRubros::ActivosEnUso, true);
    QCOMPARE(codigos(), QStringLiteral("5:1"));
    AbrirListaRubros(&m, TListaRubros::Todos, true);
    QCOMPARE(m.rowCount(), 2048);
    AbrirListaRubros(&m, TListaRubros::Activos, false);
    QCOMPARE(m.rowCount(), 2047);
    // The search takes the text as it stands: "%" is no wildcard.
    AbrirListaRubros(&m, TListaRubros::EnUso, true, QStringLiteral("50%"));
    // Category 9 has no articles, yet it appears under EnUso: a search text also reaches
    // categories not in use. As a wildcard the "%" would have let in names such as "Rubro 50".
    QCOMPARE(codigos(), QStringLiteral("9:0"));
    AbrirListaRubros(&m, TListaRubros::EnUso, false, QStringLiteral("Rubro 3"));
    // Matches 3, 30 to 39 and 300 to 399. There is nothing from 3000 on, since the codes end at
    // 2047.
    QCOMPARE(m.rowCount(), 1 + 10 + 100);
    // The last argument limits the search to active categories, which removes category 3 and
    // leaves 110.
    AbrirListaRubros(&m, TListaRubros::EnUso, false, QStringLiteral("Rubro 3"), true);
    QCOMPARE(m.rowCount(), 10 + 100);
}

void TstConjuntosRubros::grabaRubro()
{
    // The name has 10 + 40 characters and is stored cut to 30, so reading it back gives the 10 and
    // only 20 of the x. The accented letter counts as one character.
    QVERIFY(GrabaRubro(20, QStringLiteral("Bulonería ") + QString(40, u'x'), false));
    QString nombre;
    // Starts as true so that reading false proves LeerRubro filled it in.
    bool activo = true;
    QVERIFY(LeerRubro(20, nombre, activo));
    QCOMPARE(nombre, QStringLiteral("Bulonería ") + QString(20, u'x'));
    QVERIFY(!activo);
    // An empty name is valid and replaces the old one.
    QVERIFY(GrabaRubro(20, QString(), true));
    QVERIFY(LeerRubro(20, nombre, activo));
    QCOMPARE(nombre, QString());
    QVERIFY(activo);
    // 4000 lies beyond the last category, so there is no row to read.
    QVERIFY(!LeerRubro(4000, nombre, activo));
}

QTEST_GUILESS_MAIN(TstConjuntosRubros)
#include "tst_ConjuntosRubros.moc"
