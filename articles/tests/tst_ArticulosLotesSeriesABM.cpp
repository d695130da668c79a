// The lots-and-serials module: its working copy (per instance), saving it, and the screen's
// selection rules, against a firm database made by the program's own creation routine.

#include "ArticulosLotesSeriesABM.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "LotesSeriesModulo.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "qmkMensajes.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

// Tests share one database and one message register, so order matters. init() refills the three
// article tables and clears the register before each test, and cleanup() checks the register
// afterwards. A test that provokes a message therefore compares it and calls msj().limpiar()
// before going on. The first half drives TLotesSeriesTrabajo directly; the second half drives the
// dialogs built on it.
class TstArticulosLotesSeriesABM : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_lotesmod"), false };
    // Built from m_db, so it must stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    NvFirmaPrueba m_firma { m_db };

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    RegistroMensajes& msj() { return m_firma.mensajes(); }

    // Article 1 uses lots and series, 2 only series. Stored lots of article 1: L33 (state 33) with
    // serial S33, L36 (36) with S36, LDEL (22).
    void fixture()
    {
        // Article 2 has UsaLotes FALSE, which is what lets soloSeriesConLoteCero and
        // excesoDeSeriesLimpiaSeleccion work with serials that have no lot.
        ejecutar(
            QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, UsaLotes, "
                           "UsaSeries, Estado) VALUES (1, 1, 'A1', 'TALADRO', TRUE, TRUE, 20), "
                           "(2, 1, 'A2', 'AMOLADORA', FALSE, TRUE, 20)"));
        // The ids are fixed so that tests can name them. The deleted lot has the highest one, 502,
        // so a check such as lote1 > 502 covers the deleted row as well as the live ones.
        ejecutar(QStringLiteral("INSERT INTO Articulos_Lotes (Id_Lote, Id_Articulo, Lote, Estado) VALUES "
                                "(500, 1, 'L33', 33), (501, 1, 'L36', 36), (502, 1, 'LDEL', 22)"));
        // Each serial row carries both its lot's id and its lot's text. Lot 501 has two serials,
        // so that deleting it must reach more than one row and the screen test can choose the
        // second one, 902.
        ejecutar(
            QStringLiteral("INSERT INTO Articulos_LotesSeries (Id_LoteSerie, Id_Lote, Lote, Id_Articulo, "
                           "NroSerie, Estado) VALUES (900, 500, 'L33', 1, 'S33', 33), "
                           "(901, 501, 'L36', 1, 'S36', 36), (902, 501, 'L36', 1, 'S36B', 36)"));
    }

    // Flattens the copy's lots to "Lote:Estado", for example "L33:33", in the order the copy gives
    // them, so a comparison checks content, state and order at once.
    static QStringList lotes(const TLotesSeriesTrabajo& t)
    {
        QStringList r;
        for (const TFilaLoteTmp& l : t.lotes())
            r << l.Lote + u':' + QString::number(l.Estado);
        return r;
    }

    // Same form for serials. The default -1 brings the serials of every lot in the copy; a lot's
    // temporary id narrows it to that lot, and 0 is the id used for serials without a lot.
    static QStringList series(const TLotesSeriesTrabajo& t, qint64 idLoteTmp = -1)
    {
        QStringList r;
        for (const TFilaSerieTmp& s : t.series(idLoteTmp))
            r << s.NroSerie + u':' + QString::number(s.Estado);
        return r;
    }

    // Reads the stored serials as one string, "NroSerie:Id_Lote:Lote:Estado" joined by commas and
    // sorted by serial. The IFNULLs are needed because CONCAT_WS skips NULL arguments, which would
    // shift the fields: a serial without lot text reads "SN1:0:-:36". No matching row gives NULL
    // and so an empty string. The condition is pasted in as it stands, so callers pass complete
    // SQL.
    QString guardadas(const QString& where)
    {
        return valor(
            QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', NroSerie, IFNULL(Id_Lote, 0), "
                           "IFNULL(Lote, '-'), Estado) ORDER BY NroSerie) FROM Articulos_LotesSeries "
                           "WHERE ")
            + where)
            .toString();
    }

private slots:
    // Each step relies on the one before: the database must be reachable before the firm is
    // created, and the firm must have its company row before it is connected and activated. A
    // failed check returns at once, and QtTest then runs none of the tests.
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    // Deletes before inserting because the fixture uses fixed ids, which would clash with the
    // previous test's rows. The register is cleared last, so a test starts with it empty.
    void init()
    {
        ejecutar(QStringLiteral("DELETE FROM Articulos"));
        ejecutar(QStringLiteral("DELETE FROM Articulos_Lotes"));
        ejecutar(QStringLiteral("DELETE FROM Articulos_LotesSeries"));
        fixture();
        msj().limpiar();
    }

    void cleanup() { m_firma.verificarSinMensajes(); }

    // Each row gives the states asked for and what the copy must hold. State 36 brings one lot but
    // two serials, since L36 has S36 and S36B. The empty list is a case of its own: it means no
    // filter by state except that LDEL, in state 22, stays out.
    void copiaSegunEstados_data()
    {
        QTest::addColumn<QList<int>>("estados");
        QTest::addColumn<QStringList>("lotesEsperados");
        QTest::addColumn<QStringList>("seriesEsperadas");
        QTest::newRow("venta") << QList<int> { 33 } << QStringList { "L33:33" } << QStringList { "S33:33" };
        QTest::newRow("compra") << QList<int> { 36 } << QStringList { "L36:36" }
                                << QStringList { "S36:36", "S36B:36" };
        QTest::newRow("alta: todos menos eliminados") << QList<int> {} << QStringList { "L33:33", "L36:36" }
                                                      << QStringList { "S33:33", "S36:36", "S36B:36" };
    }

    void copiaSegunEstados()
    {
        QFETCH(QList<int>, estados);
        QFETCH(QStringList, lotesEsperados);
        QFETCH(QStringList, seriesEsperadas);
        Conjunto256 c;
        // With an empty list nothing is included, and cargar receives the empty set that stands
        // for all but the deleted.
        for (int e : estados)
            c.incluir(e);
        TLotesSeriesTrabajo t;
        QVERIFY(t.cargar(1, 0, c));
        QCOMPARE(lotes(t), lotesEsperados);
        QCOMPARE(series(t), seriesEsperadas);
    }

    // Generating AB10..AB12, one of them already stored for the lot, then saving under the lot's
    // stored id; a second lot keeps its own serials.
    void generaYGuardaRango()
    {
        // This stored serial has Id_Lote 0 and only the text 'NUEVO'. The lot does not exist yet,
        // so the clash with AB11 can be found through the lot's text alone, not through an id.
        ejecutar(
            QStringLiteral("INSERT INTO Articulos_LotesSeries (Id_Lote, Lote, Id_Articulo, NroSerie, Estado) "
                           "VALUES (0, 'NUEVO', 1, 'AB11', 36)"));
        TLotesSeriesTrabajo t;
        QVERIFY(t.cargar(1, 0, {}));
        qint64 lote1 = 0, lote2 = 0;
        // Typed with blanks and in lower case; the checks below expect it trimmed and in capitals,
        // as "NUEVO".
        QVERIFY(t.agregarLote(QStringLiteral(" nuevo "), QDate(2027, 1, 31), 3, lote1));
        // The temporary id lies above the fixture's stored ids, deleted lot included, so it cannot
        // be mistaken for one of them within the copy.
        QVERIFY(lote1 > 502);
        QVERIFY(t.agregarLote(QStringLiteral("OTRO"), QDate(), 2, lote2));
        QVERIFY(lote2 > lote1);
        // Three candidates, AB10, AB11 and AB12. The stored AB11 is refused with a message, but
        // the range goes on to AB12, so the result is the 2 serials really added and not the 3
        // asked for.
        QCOMPARE(t.generarRango(lote1, QStringLiteral("AB"), 10, 12), 2);
        QCOMPARE(msj().textos(), QStringList { QStringLiteral("Ya existe la serie \"AB11\"") });
        msj().limpiar();
        // The same AB11 is accepted here: a serial must be unique within its lot, not within the
        // article.
        QCOMPARE(t.generarRango(lote2, QStringLiteral("AB"), 11, 11), 1);
        // 98 is the state of a serial that exists in the copy but has not been saved; guardar()
        // turns it into 36, as the stored rows below show.
        QCOMPARE(series(t, lote1), (QStringList { "AB10:98", "AB12:98" }));
        QCOMPARE(series(t, lote2), (QStringList { "AB11:98" }));
        // Already in the copy's lot.
        QVERIFY(!t.generarSerie(lote1, QStringLiteral("AB"), QStringLiteral("10")));
        QCOMPARE(msj().textos(), QStringList { QStringLiteral("Ya existe la serie \"AB10\"") });
        msj().limpiar();

        // The two flags say whether lots and serials are in use, here both; soloSeriesConLoteCero
        // passes false for the lots.
        QVERIFY(t.guardar(true, true));
        const int idNuevo
            = valor(QStringLiteral("SELECT Id_Lote FROM Articulos_Lotes WHERE Lote = 'NUEVO'")).toInt();
        const int idOtro
            = valor(QStringLiteral("SELECT Id_Lote FROM Articulos_Lotes WHERE Lote = 'OTRO'")).toInt();
        // Saving replaces the temporary ids by stored ones, given in the order in which the lots
        // were added.
        QVERIFY(idNuevo > 502 && idOtro > idNuevo);
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', Estado, Unidades, FechaVto, Id_Articulo) FROM "
                                      "Articulos_Lotes WHERE Lote = 'NUEVO'"))
                     .toString(),
            QStringLiteral("36|3|2027-01-31|1"));
        // arg() replaces both %1 marks with the same id; with id 503 the text is
        // "AB10:503:NUEVO:36,AB12:503:NUEVO:36". The AB11 inserted at the start still has Id_Lote
        // 0, so it does not appear here.
        QCOMPARE(guardadas(QStringLiteral("Id_Lote = ") + QString::number(idNuevo)),
            QStringLiteral("AB10:%1:NUEVO:36,AB12:%1:NUEVO:36").arg(idNuevo));
        QCOMPARE(guardadas(QStringLiteral("Id_Lote = ") + QString::number(idOtro)),
            QStringLiteral("AB11:%1:OTRO:36").arg(idOtro));
        // Reloaded: the copy now holds the stored rows.
        QVERIFY(lotes(t).contains(QStringLiteral("NUEVO:36")));
    }

    void loteRepetidoRechazado()
    {
        TLotesSeriesTrabajo t;
        // Loads state 33 only, so L36 is not in the copy and its repetition can be found only by
        // asking the database.
        QVERIFY(t.cargar(1, 0, { 33 }));
        qint64 id = 0;
        // Stored, though outside the copy's states.
        QVERIFY(!t.agregarLote(QStringLiteral("l36"), QDate(), 1, id));
        QVERIFY(t.agregarLote(QStringLiteral("X"), QDate(), 1, id));
        // This one is the opposite case: X exists in the copy and not in the database. Both
        // sources have to be checked, and without regard to capitals.
        QVERIFY(!t.agregarLote(QStringLiteral("x"), QDate(), 1, id));
        // The messages name the lot in capitals although it was typed in lower case, so the text
        // is normalised before it is compared.
        QCOMPARE(msj().textos(),
            (QStringList {
                QStringLiteral("Ya existe Lote \"L36\""), QStringLiteral("Ya existe Lote \"X\"") }));
        msj().limpiar();
        // A deleted stored lot does not block its text.
        QVERIFY(t.agregarLote(QStringLiteral("LDEL"), QDate(), 1, id));
    }

    void eliminadosAlGuardar()
    {
        TLotesSeriesTrabajo t;
        QVERIFY(t.cargar(1, 0, {}));
        qint64 nuevo = 0;
        QVERIFY(t.agregarLote(QStringLiteral("EFIMERO"), QDate(), 1, nuevo));
        QCOMPARE(t.generarRango(nuevo, QStringLiteral("E"), 1, 2), 2);
        // A lot that was never stored disappears with its serials, so saving writes nothing for
        // it.
        QVERIFY(t.eliminarLote(nuevo));
        // A stored lot is kept and marked with state 22, and the mark passes to its serials in the
        // copy straight away, before any saving.
        QVERIFY(t.eliminarLote(501));
        QCOMPARE(series(t, 501), (QStringList { "S36:22", "S36B:22" }));
        QVERIFY(t.guardar(true, true));
        QCOMPARE(
            valor(QStringLiteral("SELECT COUNT(*) FROM Articulos_Lotes WHERE Lote = 'EFIMERO'")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Articulos_LotesSeries WHERE NroSerie LIKE 'E%'"))
                     .toInt(),
            0);
        // Deleting is a change of state: the row stays in the table with its id, so rows that
        // refer to it still find it.
        QCOMPARE(valor(QStringLiteral("SELECT Estado FROM Articulos_Lotes WHERE Id_Lote = 501")).toInt(), 22);
        QCOMPARE(
            guardadas(QStringLiteral("Id_Lote = 501")), QStringLiteral("S36:501:L36:22,S36B:501:L36:22"));
        // The other lot is untouched.
        QCOMPARE(guardadas(QStringLiteral("Id_Lote = 500")), QStringLiteral("S33:500:L33:33"));
    }

    void soloSeriesConLoteCero()
    {
        TLotesSeriesTrabajo t;
        QVERIFY(t.cargar(2, 0, {}));
        // Lot id 0 is accepted without adding a lot first, because article 2 has none.
        QCOMPARE(t.generarRango(0, QStringLiteral("SN"), 1, 2), 2);
        // With no prefix the number text is the whole serial, and it need not be numeric.
        QVERIFY(t.generarSerie(0, QString(), QStringLiteral("X-9")));
        // With lots off the serials are stored with Id_Lote 0 and a NULL lot text, which guardadas
        // shows as "0" and "-".
        QVERIFY(t.guardar(false, true));
        QCOMPARE(
            guardadas(QStringLiteral("Id_Articulo = 2")), QStringLiteral("SN1:0:-:36,SN2:0:-:36,X-9:0:-:36"));
    }

    // An entry-mode instance opened from a selection: its copy is its own, so cancelling it leaves
    // the selection's rows (states outside its set included) as they were.
    void instanciasSeparadas()
    {
        TLotesSeriesTrabajo seleccion;
        QVERIFY(seleccion.cargar(1, 0, { 33 }));
        {
            // The inner block destroys this instance before the checks, so its unsaved lot and
            // serial are discarded while the selection's copy is still open.
            TLotesSeriesTrabajo alta;
            QVERIFY(alta.ok());
            // Each open copy has its own slot; two instances sharing one would see and overwrite
            // each other's rows.
            QVERIFY(alta.slot() != seleccion.slot());
            QVERIFY(alta.cargar(1, 0, {}));
            qint64 id = 0;
            QVERIFY(alta.agregarLote(QStringLiteral("TEMPORAL"), QDate(), 1, id));
            QCOMPARE(alta.generarRango(id, QStringLiteral("T"), 1, 1), 1);
        }
        QCOMPARE(lotes(seleccion), QStringList { "L33:33" });
        QCOMPARE(series(seleccion), QStringList { "S33:33" });
        QCOMPARE(
            valor(QStringLiteral("SELECT COUNT(*) FROM Articulos_Lotes WHERE Lote = 'TEMPORAL'")).toInt(), 0);
    }

    void instanciaDeMasRechazada()
    {
        std::vector<std::unique_ptr<TLotesSeriesTrabajo>> abiertas;
        // Counts from the number of instances already open, so the limit is reached exactly
        // whatever was open before.
        while (TLotesSeriesTrabajo::instanciasAbiertas() < TLotesSeriesTrabajo::kMaxInstancias)
            abiertas.push_back(std::make_unique<TLotesSeriesTrabajo>());
        // Construction does not fail loudly beyond the limit: the object exists, ok() is false and
        // cargar() refuses. Callers have to look at ok() or at the result of cargar().
        TLotesSeriesTrabajo deMas;
        QVERIFY(!deMas.ok());
        QVERIFY(!deMas.cargar(1, 0, {}));
        // Destroying one instance frees its place, and the next one takes it even though deMas,
        // which never had a place, is still alive.
        abiertas.pop_back();
        TLotesSeriesTrabajo libre;
        QVERIFY(libre.ok());
    }

    // ---- The screen ----

    void seleccionSegunDocumento()
    {
        TRArticulo a;
        QVERIFY(LeerArticulo(LeerArtXId, 1, a));
        TFrmArticulosLotesSeriesABM venta(a, false, 0, 1, { 33 }, false);
        QCOMPARE(venta.grillaLotes()->model()->rowCount(), 1);
        QCOMPARE(venta.grillaLotes()->model()->index(0, 2).data().toString(), QStringLiteral("SI"));
        // isHidden() is used because the window has not been shown yet: isVisible() would be false
        // for a button that is not hidden too.
        QVERIFY(venta.botonABM()->isHidden());
        TFrmArticulosLotesSeriesABM compra(a, false, 0, 1, { 36 }, true);
        QCOMPARE(compra.grillaLotes()->model()->index(0, 0).data().toString(), QStringLiteral("L36"));
        QCOMPARE(compra.grillaLotes()->model()->index(0, 2).data().toString(), QStringLiteral("NO"));
        QVERIFY(!compra.botonABM()->isHidden());
        compra.show();
        capturarVentana(&compra, QStringLiteral("lotes-seleccion"));

        // Accepting needs a lot chosen; then the ids come back.
        compra.aceptar();
        // Accepting checks lots first and serials second, with one message for each refusal, so
        // the second message can appear only after a lot is selected.
        QCOMPARE(msj().textos(), QStringList { QStringLiteral("Debe seleccionar al menos un Lote") });
        msj().limpiar();
        compra.grillaLotes()->selectRow(0);
        compra.aceptar();
        QCOMPARE(msj().textos(), QStringList { QStringLiteral("Debe seleccionar al menos un Nro.Serie") });
        msj().limpiar();
        // Row 1 is S36B, the second serial of lot 501, so the ids returned must be "501" and "902"
        // and not simply those of the first rows.
        compra.grillaSeries()->selectRow(1);
        compra.aceptar();
        QCOMPARE(compra.result(), int(QDialog::Accepted));
        QCOMPARE(compra.idsLotes(), QStringLiteral("501"));
        QCOMPARE(compra.idsSeries(), QStringLiteral("902"));
    }

    void excesoDeSeriesLimpiaSeleccion()
    {
        TRArticulo a;
        QVERIFY(LeerArticulo(LeerArtXId, 2, a));
        ejecutar(QStringLiteral(
            "INSERT INTO Articulos_LotesSeries (Id_Lote, Id_Articulo, NroSerie, Estado) VALUES "
            "(0, 2, 'K1', 33), (0, 2, 'K2', 33), (0, 2, 'K3', 33), (0, 2, 'K4', 33)"));
        // The 3 is the number of units, which limits how many serials may be selected.
        TFrmArticulosLotesSeriesABM f(a, false, 0, 3, { 33 }, false);
        QTableView* g = f.grillaSeries();
        QCOMPARE(g->model()->rowCount(), 4);
        // Select with Rows adds to what is already selected, so this loop reaches exactly 3, which
        // is still allowed and raises no message.
        for (int r = 0; r < 3; ++r)
            g->selectionModel()->select(
                g->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(g->selectionModel()->selectedRows().size(), 3);
        QVERIFY(msj().vacio());
        g->selectionModel()->select(
            g->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Going over the limit clears the whole selection, the first three rows included, and not
        // only the fourth.
        QCOMPARE(g->selectionModel()->selectedRows().size(), 0);
        QCOMPARE(msj().textos(),
            QStringList { QStringLiteral("Ha superado la cantidad de 3 unidades a seleccionar.") });
        msj().limpiar();
    }

    void altaYCierre()
    {
        TRArticulo a;
        QVERIFY(LeerArticulo(LeerArtXId, 1, a));
        TFrmArticulosLotesSeriesABM f(a, true, 0, 3, {}, false);
        f.show();
        f.editLote()->setText(QStringLiteral("LX"));
        f.agregarLote();
        f.editPrefijo()->setText(QStringLiteral("AB"));
        f.editInicial()->setValue(10);
        // The last number follows from the first and the units: 10 + 3 - 1 = 12, so AB10 to AB12
        // make one serial for each unit.
        QCOMPARE(f.editFinal()->value(), 12);
        f.generarSeries();
        QCOMPARE(f.grillaSeries()->model()->rowCount(), 3);
        QVERIFY(f.hayCambios());
        capturarVentana(&f, QStringLiteral("lotes-alta"));

        // Cancel keeps it open with its copy; then saving and closing without changes is cancel.
        msj().responder(mrCancel);
        f.reject();
        QVERIFY(f.isVisible());
        QCOMPARE(msj().textos(), QStringList { QStringLiteral("Desea guardar los cambios hechos?") });
        msj().limpiar();
        // Saving resets hayCambios(), which is why the next reject() closes without asking and
        // leaves no message to clear.
        QVERIFY(f.guardar());
        QVERIFY(!f.hayCambios());
        f.reject();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(guardadas(QStringLiteral("Lote = 'LX'")).count(QStringLiteral(":36")), 3);

        // Answering Yes saves and closes with OK.
        TFrmArticulosLotesSeriesABM g(a, true, 0, 1, {}, false);
        g.show();
        g.editLote()->setText(QStringLiteral("LY"));
        g.agregarLote();
        // The answer is prepared before reject(), since the question is asked and answered inside
        // that call.
        msj().responder(mrYes);
        g.reject();
        msj().limpiar();
        // Although the close began as a rejection, the result is Accepted because the changes were
        // saved, so the caller treats it as an OK.
        QCOMPARE(g.result(), int(QDialog::Accepted));
        QCOMPARE(valor(QStringLiteral("SELECT Estado FROM Articulos_Lotes WHERE Lote = 'LY'")).toInt(), 36);

        // Series need a lot first.
        ejecutar(QStringLiteral("DELETE FROM Articulos_Lotes"));
        // A new instance is needed after the delete: its copy is loaded with no lots, which is the
        // case to refuse.
        TFrmArticulosLotesSeriesABM h(a, true, 0, 1, {}, false);
        h.generarSeries();
        QCOMPARE(msj().textos(),
            QStringList { QStringLiteral("Debe asignar un Lote, antes de generar las Series") });
        msj().limpiar();
    }

    void consulta()
    {
        // One row for each reason to be left out: 72 belongs to another company and 73 is in state
        // 22. Of the live rows, 70 has the lot text searched for and 71 a Partida containing a
        // real percent sign.
        ejecutar(QStringLiteral(
            "INSERT INTO CompDetalleCalcLotes (Id_Entidad, Id_Comp, Id_Articulo, Lote, Partida, "
            "Estado) VALUES (1, 70, 1, 'LOTE-7', 'P1', 20), (1, 71, 1, 'OTRO', 'P%2', 20), "
            "(2, 72, 1, 'LOTE-8', 'P3', 20), (1, 73, 1, 'LOTE-9', 'P4', 22)"));
        QSqlQueryModel m;
        // Lower-case "lote" finds LOTE-7 alone; LOTE-8 and LOTE-9 match the text but are excluded
        // by company and state.
        QVERIFY(ConsultaLotesSeriesMuestra(&m, 0, false, QStringLiteral("lote")));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.record(0).value(QStringLiteral("Lote")).toString(), QStringLiteral("LOTE-7"));
        QCOMPARE(m.record(0).value(QStringLiteral("CodArticulo")).toString(), QStringLiteral("A1"));
        // The text is a value: a quote is no SQL and a wildcard matches only itself.
        QVERIFY(ConsultaLotesSeriesMuestra(&m, 0, false, QStringLiteral("x' OR '1'='1")));
        QCOMPARE(m.rowCount(), 0);
        // With true the text is looked for in Partida instead of Lote. Were % a wildcard both live
        // rows would come; as plain text it matches only 'P%2'.
        QVERIFY(ConsultaLotesSeriesMuestra(&m, 0, true, QStringLiteral("%")));
        QCOMPARE(m.rowCount(), 1);
        // Empty text puts no condition on the lot, so rows 70 and 71 both come.
        QVERIFY(ConsultaLotesSeriesMuestra(&m, 1, false, QString()));
        QCOMPARE(m.rowCount(), 2);

        // The dialog is created without being run, so the test owns it and the unique_ptr destroys
        // it at the end.
        std::unique_ptr<QDialog> f(CrearLotesSeriesMuestra(QString()));
        QCOMPARE(f->windowTitle(), QStringLiteral("Consulta de Lotes/Partidas"));
        f->show();
        auto* lote = f->findChild<QLineEdit*>(QStringLiteral("edLote"));
        // An "O" is found inside LOTE-7 as well as at the start of OTRO, so two rows show that the
        // search is by content and not by beginning.
        lote->setText(QStringLiteral("O"));
        QTest::keyClick(lote, Qt::Key_Return);
        auto* grilla = f->findChild<QTableView*>(QStringLiteral("grLotesMuestra"));
        QCOMPARE(grilla->model()->rowCount(), 2);
        capturarVentana(f.get(), QStringLiteral("lotes-consulta"));
        // init() does not empty this table, so the test removes its own rows.
        ejecutar(QStringLiteral("DELETE FROM CompDetalleCalcLotes"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file; without
// it the class's meta-object code would be missing at link time.
QTEST_MAIN(TstArticulosLotesSeriesABM)
#include "tst_ArticulosLotesSeriesABM.moc"
