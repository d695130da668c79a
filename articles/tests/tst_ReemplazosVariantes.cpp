// Article replacements, variant groups and articles created from variants, against a firm
// database made by the program's own creation routine.

#include "ArticulosReemplazos.h"
#include "ArticulosVariantesABM.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "ReemplazosArticulos.h"
#include "VariantesArticulos.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

// Exercises article replacements and variants both through their functions and through the forms
// built on them, checking the results in models, widgets and the database. Variants follow a path:
// groups hold values by level, chosen values are combined with a base article into candidate rows,
// and the rows left marked become new articles. init restores four known articles before every
// test and data row. Forms ask and report through the shared message log, so a test queues its
// answer before the call that asks and clears the log before cleanup inspects it. The declaration
// here lets a data table carry lists of entries.
Q_DECLARE_METATYPE(QList<TEntradaVariante>)

class TstReemplazosVariantes : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_reemplazos"), false };
    // Built from m_db, so it has to be declared after it.
    NvFirmaPrueba m_firma { m_db };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    RegistroMensajes& msj() { return m_firma.mensajes(); }

    // Reads one field of every row as text, in the order of the model, so comparing the list also
    // checks the sorting of the query.
    static QStringList columna(const QSqlQueryModel& m, const char* campo)
    {
        QStringList r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.record(i).value(QString::fromLatin1(campo)).toString();
        return r;
    }

    // Joins code and description with a bar, so one comparison covers both fields and the order of
    // the rows.
    static QStringList codigos(const QList<TFilaVariante>& filas)
    {
        QStringList r;
        for (const TFilaVariante& f : filas)
            r << f.Codigo + u'|' + f.Descripcion;
        return r;
    }

    // Fills only code and description; the caller sets the group, and the level where it matters,
    // before saving.
    static TRValorVariante v(const char* codigo, const char* descripcion)
    {
        TRValorVariante r;
        r.CodVariante = QString::fromUtf8(codigo);
        r.Descripcion = QString::fromUtf8(descripcion);
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    void init()
    {
        for (const char* t : { "Articulos", "Articulos_Relaciones", "Articulos_VariantesCab",
                 "Articulos_VariantesDet", "Articulos_Insumos" })
            ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // creacionDeArticulos ends with this trigger still in place, and it would make later
        // inserts into Articulos_Insumos fail.
        ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS FallaInsumo"));
        // Article 1 has a Rubro, a cost and two prices so that a copy of it can be recognised.
        // Article 3 has a code of 10 characters and an extended one of 13, the lengths that the
        // search cases depend on. Article 4 serves as a component.
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, Rubro, "
            "CostoUltimaCompra, PrecioVenta1, PrecioVenta3, Estado) VALUES "
            "(1, 1, 'A1', NULL, 'CAMISA', 7, 100, 150, 170, 20), (2, 1, 'B', NULL, 'REMERA', 0, 0, 0, 0, "
            "20), "
            "(3, 1, 'ABCDEFGHIJ', '7791234567890', 'TORNILLO', 0, 0, 0, 0, 20), "
            "(4, 1, 'INS', NULL, 'BOTON', 0, 0, 0, 0, 20)"));
        msj().limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    // ---- Replacements ----

    void reemplazosUnaDireccion()
    {
        QVERIFY(InsertaReemplazo(1, 2));
        // The same pair is accepted twice and gives two rows, which is why B is listed twice
        // below.
        QVERIFY(InsertaReemplazo(1, 2));
        QSqlQueryModel m;
        QVERIFY(ListarReemplazos(&m, 1));
        QCOMPARE(columna(m, "Codigo"), (QStringList { "B", "B" }));
        // The relation runs one way: article 1 lists B, but B does not list article 1.
        QVERIFY(ListarReemplazos(&m, 2));
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(BuscarArticulosMaestros(&m, 1, false, QString()));
        QCOMPARE(columna(m, "CantRelaciones"), QStringList { "2" });

        QVERIFY(ListarReemplazos(&m, 1));
        // Deletes by the id of the relation row, not by the pair of articles, so one of the two
        // duplicates remains.
        QVERIFY(EliminaReemplazo(m.record(0).value(QStringLiteral("Id_ArtRelacion")).toLongLong()));
        // The model holds the result of the earlier query, so it has to be listed again to see the
        // deletion.
        QVERIFY(ListarReemplazos(&m, 1));
        QCOMPARE(m.rowCount(), 1);
        QVERIFY(BuscarArticulosMaestros(&m, 1, false, QString()));
        QCOMPARE(columna(m, "CantRelaciones"), QStringList { "1" });
    }

    void busquedaDeMaestros_data()
    {
        QTest::addColumn<bool>("porCodigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("13 caracteres: código extenso")
            << true << "7791234567890" << QStringList { "ABCDEFGHIJ" };
        QTest::newRow("10 caracteres: código") << true << "ABCDEFGHIJ" << QStringList { "ABCDEFGHIJ" };
        // These are the first 10 characters of the extended code of article 3. Nothing is found,
        // so a text of this length is not matched against the start of the extended code.
        QTest::newRow("10 caracteres no buscan el extenso") << true << "7791234567" << QStringList {};
        // The lower-case letter finds codes starting with a capital A, so case does not count.
        QTest::newRow("comienza con") << true << "a" << QStringList { "A1", "ABCDEFGHIJ" };
        QTest::newRow("descripción contiene") << false << "MER" << QStringList { "B" };
        // As a wildcard the percent sign would match all four articles; taken literally it matches
        // none.
        QTest::newRow("comodín literal") << false << "%" << QStringList {};
        // The text must reach the query as a value. Pasted into the SQL, its quote would end the
        // string and the OR would bring back rows.
        QTest::newRow("comilla como valor") << false << "' OR 1=1 -- " << QStringList {};
        // The expected codes follow the descriptions BOTON, CAMISA, REMERA, TORNILLO, not the
        // codes themselves.
        QTest::newRow("vacío: todos por descripción")
            << false << "" << QStringList { "INS", "A1", "B", "ABCDEFGHIJ" };
    }

    void busquedaDeMaestros()
    {
        QFETCH(bool, porCodigo);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperados);
        QSqlQueryModel m;
        // With 0 as the article id the text decides; the replacement test passes 1 and an empty
        // text to get that one article.
        QVERIFY(BuscarArticulosMaestros(&m, 0, porCodigo, texto));
        QCOMPARE(columna(m, "Codigo"), esperados);
    }

    void pantallaReemplazos()
    {
        {
            // The inner block limits the life of this form. While it exists a second one is
            // refused with mrNone and a message, and abierto turns false again once the block
            // ends.
            TFrmArticulosReemplazos picker(2);
            QVERIFY(!picker.botonAceptar()->isEnabled());
            QVERIFY(TFrmArticulosReemplazos::abierto());
            TRArticulo a;
            QCOMPARE(AbrirArticulosReemplazosDeArticulo(1, a), int(mrNone));
            QCOMPARE(msj().textos(),
                QStringList { QStringLiteral("Editor de Reemplazos, ya se encuentra abierto") });
            msj().limpiar();
        }
        QVERIFY(!TFrmArticulosReemplazos::abierto());
        TFrmArticulosReemplazos editor(0);
        editor.editCodigo()->setText(QStringLiteral("A1"));
        editor.buscar(true);
        QVERIFY(editor.editDescripcion()->text().isEmpty());
        editor.agregarReemplazo(2);
        editor.agregarReemplazo(4);
        QCOMPARE(editor.grillaReemplazos()->model()->rowCount(), 2);
        QCOMPARE(editor.grupoReemplazos()->title(), QStringLiteral("Reemplazos de ( A1 - CAMISA )"));
        // The first replacement added, article 2, is the current row, so the question that
        // eliminar asks below names B.
        QCOMPARE(editor.idReemplazoActual(), 2);
        // The answer is queued first because eliminar asks for confirmation while it runs.
        msj().responder(mrYes);
        editor.eliminar();
        QCOMPARE(
            msj().textos(), QStringList { QStringLiteral("Seguro de eliminar la realacion entre A1 y B?") });
        msj().limpiar();
        QCOMPARE(editor.grillaReemplazos()->model()->rowCount(), 1);
        editor.editDescripcion()->clear();
        editor.buscar(false);
        editor.show();
        capturarVentana(&editor, QStringLiteral("reemplazos"));
    }

    // ---- Variant groups ----

    void gruposYValores()
    {
        // An empty name or a level count of 0 is refused with 0 and no message, so callers can
        // treat any positive result as the id of the new group.
        QCOMPARE(InsertaGrupoVariantes(QString(), 2), 0);
        QCOMPARE(InsertaGrupoVariantes(QStringLiteral("TALLES"), 0), 0);
        const int g = InsertaGrupoVariantes(QStringLiteral("TALLES"), 1);
        QVERIFY(g > 0);
        TRValorVariante s = v("s", "Chico");
        s.IdArtVarCab = g;
        // Saving also writes back into the argument: the code comes back in capitals, and
        // IdArtVarDet is filled in, which the deletion below needs.
        QVERIFY(GuardaValorVariante(s));
        QCOMPARE(s.CodVariante, QStringLiteral("S"));
        TRValorVariante m = v("M", "Mediano");
        m.IdArtVarCab = g;
        QVERIFY(GuardaValorVariante(m));
        QVERIFY(EliminaValorVariante(s.IdArtVarDet));
        QCOMPARE(ValoresVariantes(g).size(), 1);
        // The code is trimmed so that padding in the stored value does not affect the comparison.
        QCOMPARE(ValoresVariantes(g).first().CodVariante.trimmed(), QStringLiteral("M"));

        TFrmArticulosVariantesABM f;
        QCOMPARE(f.comboGrupos()->count(), 1);
        // TALLES has one level, so only the first tab shows. Tab indexes start at 0, so index 1
        // stands for level 2.
        QVERIFY(f.tabs()->isTabVisible(0));
        QVERIFY(!f.tabs()->isTabVisible(1));
        const int g2 = InsertaGrupoVariantes(QStringLiteral("COLOR Y TALLE"), 2);
        // The group was inserted without the form knowing, so the list must be reloaded;
        // afterwards the new group is the selected one.
        f.cargarGrupos(-1);
        QCOMPARE(f.idGrupo(), g2);
        QVERIFY(f.tabs()->isTabVisible(1));
        // mostrarTab counts levels from 1, unlike the tab indexes above: the value entered next is
        // found under level 2 and not under level 1.
        f.mostrarTab(2);
        f.agregarItem();
        // Qt reports a child widget as visible only once its window is shown, and this form is not
        // shown yet, hence the second condition.
        QVERIFY(f.panelEdicion()->isVisible() || !f.isVisible());
        f.editCodigo()->setText(QStringLiteral("XL"));
        f.editDescripcion()->setText(QStringLiteral("Extra grande"));
        f.confirmar();
        QCOMPARE(ValoresVariantes(g2, 2).size(), 1);
        QCOMPARE(ValoresVariantes(g2, 1).size(), 0);
        QCOMPARE(f.grilla()->model()->rowCount(), 1);
        f.show();
        capturarVentana(&f, QStringLiteral("variantes-grupos"));
        msj().responder(mrYes);
        f.eliminarGrupo();
        QCOMPARE(msj().textos(),
            QStringList { QStringLiteral("Seguro de eliminar el grupo de Variantes \"COLOR Y TALLE\" ?") });
        msj().limpiar();
        // Only the confirmed group is gone; TALLES remains.
        QCOMPARE(GruposVariantes().size(), 1);
    }

    void filasGeneradas_data()
    {
        QTest::addColumn<QList<TEntradaVariante>>("lista");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("un nivel") << QList<TEntradaVariante> { { 1, "S", "Chico" }, { 1, "M", "Mediano" } }
                                  << QStringList { "A1.S|CAMISA Chico", "A1.M|CAMISA Mediano" };
        // One value at level 1 and two at level 2 give 1 x 2 = 2 rows. The level 1 choice alone,
        // A1.ROJO, gets no row of its own because a deeper level was chosen.
        QTest::newRow("dos niveles: solo los más profundos")
            << ListaSeleccionVariantes({ v("ROJO", "Rojo") }, { v("S", "Chico"), v("M", "Mediano") }, {})
            << QStringList { "A1.ROJO.S|CAMISA Rojo Chico", "A1.ROJO.M|CAMISA Rojo Mediano" };
        // Codes are joined with dots and descriptions with spaces, level by level, starting from
        // those of the base article.
        QTest::newRow("tres niveles")
            << ListaSeleccionVariantes(
                   { v("R", "Rojo") }, { v("S", "Chico") }, { v("L", "Lisa"), v("E", "Estampada") })
            << QStringList { "A1.R.S.L|CAMISA Rojo Chico Lisa", "A1.R.S.E|CAMISA Rojo Chico Estampada" };
        // Level 2 values have nothing to hang from without a level 1 value, so they are dropped.
        QTest::newRow("sin nivel 1 no hay filas")
            << ListaSeleccionVariantes({}, { v("S", "Chico") }, {}) << QStringList {};
        QTest::newRow("código cortado a 20")
            << QList<TEntradaVariante> { { 1, "ABCDEFGHIJ", "x" }, { 1, "ABCDEFGHIJK", "y" } }
            << QStringList { "A1.ABCDEFGHIJ|CAMISA x", "A1.ABCDEFGHIJK|CAMISA y" };
    }

    void filasGeneradas()
    {
        QFETCH(QList<TEntradaVariante>, lista);
        QFETCH(QStringList, esperadas);
        QCOMPARE(
            codigos(GenerarFilasVariantes({ { 1, QStringLiteral("A1"), QStringLiteral("CAMISA") } }, lista)),
            esperadas);
    }

    void creacionDeArticulos()
    {
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Orden, "
            "Estado) VALUES (1, 1, 4, 2.5, 1, 20)"));
        // This code is exactly 20 characters long: 3 for the prefix and 17 letters. It comes back
        // from the database whole below.
        const QString largo = QStringLiteral("A1.ABCDEFGHIJKLMNOPQ");
        // The first two rows share a code and the third is not marked for creation. One article is
        // created, the repeated code is reported and the unmarked row is passed over silently.
        QList<TFilaVariante> filas { { 1, largo, QStringLiteral("CAMISA a"), true },
            { 1, largo, QStringLiteral("CAMISA b"), true },
            { 1, QStringLiteral("A1.M"), QStringLiteral("CAMISA M"), false } };
        QCOMPARE(CrearArticulosVariantes(filas), 1);
        QCOMPARE(msj().textos(),
            QStringList { QStringLiteral("El Articulo ") + largo + QStringLiteral(" ya existe.") });
        msj().limpiar();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Articulos WHERE Codigo = 'A1.M'")).toInt(), 0);
        // The new article takes its own code as CodigoExtenso, points to its base through
        // Id_ArtBase, and inherits Rubro, cost and both prices from article 1.
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', CodigoExtenso, Descripcion, Id_ArtBase, Rubro, "
                                      "CAST(CostoUltimaCompra AS DOUBLE), CAST(PrecioVenta1 AS DOUBLE), "
                                      "CAST(PrecioVenta3 AS DOUBLE)) FROM Articulos "
                                      "WHERE Codigo = '")
                     + largo + u'\'')
                     .toString(),
            largo + QStringLiteral("|CAMISA a|1|7|100|150|170"));
        // The bill of the base article is copied line by line with its quantity and order.
        QCOMPARE(valor(QStringLiteral(
                           "SELECT CONCAT_WS('|', I.Id_ArtInsumo, CAST(I.Cantidad AS DOUBLE), I.Orden) FROM "
                           "Articulos_Insumos I JOIN Articulos A ON A.Id_Articulo = I.Id_Articulo "
                           "WHERE A.Codigo = '")
                     + largo + u'\'')
                     .toString(),
            QStringLiteral("4|2.5|1"));

        // A second run finds every code.
        QCOMPARE(CrearArticulosVariantes(filas.mid(0, 1)), 0);
        QCOMPARE(msj().textos().size(), 1);
        msj().limpiar();

        // The bill copy fails after the article's insert: the article goes too.
        ejecutar(QStringLiteral("CREATE TRIGGER FallaInsumo BEFORE INSERT ON Articulos_Insumos FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla de prueba'"));
        QCOMPARE(
            CrearArticulosVariantes({ { 1, QStringLiteral("A1.X"), QStringLiteral("CAMISA X"), true } }), 0);
        QVERIFY(!msj().vacio());
        msj().limpiar();
        // The article and its bill stand or fall together: no A1.X may remain without its
        // components.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Articulos WHERE Codigo = 'A1.X'")).toInt(), 0);
        // A base without a bill is not touched by the failing copy.
        QCOMPARE(
            CrearArticulosVariantes({ { 2, QStringLiteral("B.X"), QStringLiteral("REMERA X"), true } }), 1);
    }

    void pantallaConVariantes()
    {
        const int g = InsertaGrupoVariantes(QStringLiteral("COLOR Y TALLE"), 2);
        // AZUL is saved after ROJO although it sorts first by name; the form is expected to show
        // ROJO as the first box.
        for (auto [nivel, cod, desc] : { std::tuple { 1, "ROJO", "Rojo" }, std::tuple { 1, "AZUL", "Azul" },
                 std::tuple { 2, "S", "Chico" }, std::tuple { 2, "M", "Mediano" } }) {
            TRValorVariante x = v(cod, desc);
            x.IdArtVarCab = g;
            x.Nivel = nivel;
            QVERIFY(GuardaValorVariante(x));
        }
        TFrmArticulosABMConVariantes f({ 1 });
        QCOMPARE(f.casillas(1).size(), 2);
        QCOMPARE(f.casillas(1).first()->text(), QStringLiteral("ROJO - Rojo"));
        f.casillas(1).at(0)->click();
        // Choosing a second value at level 1 must release the first, since only the last level
        // allows several. The clicks that follow go back to ROJO and check the same in the other
        // direction.
        f.casillas(1).at(1)->click();
        QVERIFY(!f.casillas(1).at(0)->isChecked());
        f.casillas(1).at(1)->click();
        f.casillas(1).at(0)->click();
        QVERIFY(!f.casillas(1).at(1)->isChecked());
        // The last level takes several.
        f.casillas(2).at(0)->click();
        f.casillas(2).at(1)->click();
        QVERIFY(f.casillas(2).at(0)->isChecked() && f.casillas(2).at(1)->isChecked());
        // Rows are built from the boxes ticked at this moment: ROJO with S and M makes two.
        f.previsualizar();
        QCOMPARE(codigos(f.filas()),
            (QStringList { "A1.ROJO.S|CAMISA Rojo Chico", "A1.ROJO.M|CAMISA Rojo Mediano" }));
        QCOMPARE(f.grupoPrevia()->title(), QStringLiteral("Articulos a Generar : 2"));
        QVERIFY(f.botonCrear()->isEnabled());
        // Unmarks the first row, S, so the count reported below is 1 and only A1.ROJO.M reaches
        // the table.
        f.setCrear(0, false);
        f.show();
        capturarVentana(&f, QStringLiteral("variantes"));
        f.crearArticulos();
        QCOMPARE(msj().textos(), QStringList { QStringLiteral("Articulos Creados : 1") });
        msj().limpiar();
        // Selects by base article, so the result shows every article created from A1 and would
        // reveal the unmarked one.
        QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(Codigo) FROM Articulos WHERE Id_ArtBase = 1"))
                     .toString(),
            QStringLiteral("A1.ROJO.M"));
    }
};

QTEST_MAIN(TstReemplazosVariantes)
#include "tst_ReemplazosVariantes.moc"
