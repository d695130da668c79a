// The receipt books screen and its data, driven offscreen against a firm database made by the
// program's own creation routine. Fixture: own company 1 with points of sale 1 "0003" and 2 "0004"
// (pre-printed forms) and 3 "0001" (fiscal printer); the books and documents are of kind 90
// (Recibo-X) at point of sale 1 unless a case says otherwise.

#include "DtModComprobantesTalonarios.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "TalonariosPpal.h"
#include "TiposComprobantes.h"
#include "qmkReporte.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Reads the display text of one row across every model column, so the tests compare what a cell
// shows and not the raw value; a cell without data becomes an empty string.
QStringList fila(QTableView* g, int f)
{
    QStringList r;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        r << g->model()->index(f, c).data().toString();
    return r;
}

// The same reading down one column. It goes through the model, so the column number is the model's
// even if the view hides or moves columns.
QStringList columna(QTableView* g, int c)
{
    QStringList r;
    for (int f = 0; f < g->model()->rowCount(); ++f)
        r << g->model()->index(f, c).data().toString();
    return r;
}

// Puts the screen on a point of sale (by number) and a kind.
void elegir(QDialog* d, const QString& nroPtoVta, int tipo)
{
    auto* g = hijo<QTableView>(d, "GrillaPtosVta");
    // Column 1 of GrillaPtosVta holds the point of sale number, the same column apertura compares;
    // indexOf gives -1 when the number is not listed.
    const int f = columna(g, 1).indexOf(nroPtoVta);
    // A failed check here returns from elegir only. The failure is recorded, but the caller's
    // remaining steps still run on whatever selection the screen had.
    QVERIFY2(f >= 0, qPrintable(nroPtoVta));
    g->setCurrentIndex(g->model()->index(f, 1));
    auto* cmb = hijo<QComboBox>(d, "CmbTipo");
    // The position is looked up by the kind's name, so the tests do not depend on the order of the
    // combo.
    const int i = cmb->findText(GetNombreTipoComp(tipo));
    QVERIFY(i >= 0);
    cmb->setCurrentIndex(i);
}

} // namespace

// All cases share one database and one firm, made once in initTestCase, so a case that needs a
// known set of books and documents starts with vaciar() and adds its own rows. Work on the screen
// runs inside callbacks armed before the dialog opens; the stored rows are then checked after it
// has closed.
class TstTalonarios : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_talonarios"), false };
    // Members are built in declaration order: m_firma takes m_db, and m_msj is bound to an object
    // obtained from m_firma, so these three must stay in this order.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    // Empties documents and books but keeps the points of sale, which are inserted once for the
    // whole run. Without it, books left by an earlier case or data row would break checks such as
    // libros.size() being 1.
    void vaciar()
    {
        ejecutar(QStringLiteral("DELETE FROM Facturas"));
        ejecutar(QStringLiteral("DELETE FROM PuntosDeVentas_Talonarios"));
    }
    // Idents and numbers of points of sale are passed separately, so a caller must keep the pairs
    // of the fixture: 1 with "0003", 2 with "0004". Estado 20 is the ordinary document and 22 the
    // deleted one.
    void documento(const QString& numero, int idPtoVta = 1, const QString& nroPtoVta = QStringLiteral("0003"),
        int estado = 20, const QString& empresa = QStringLiteral("CLI001"), int tipo = 90)
    {
        // Each arg() fills the lowest placeholder left, so the chain must follow the numbering: %1
        // to %3 singly, then numero and empresa together as %4 and %5, then estado as %6. The
        // number is quoted, so "00000002" reaches the statement with its zeros.
        ejecutar(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, TipoComprobante, "
                                "NroComprobante, Fecha, CodigoEmpresa, Estado) "
                                "VALUES (1, 1, %1, '%2', %3, '%4', '2026-11-02', '%5', %6)")
                .arg(idPtoVta)
                .arg(nroPtoVta)
                .arg(tipo)
                .arg(numero, empresa)
                .arg(estado));
    }
    // Writes a book straight to the table, so a range the dialogs might not offer can be tested,
    // such as 10 to 5. NroPtoVta is '0003' whatever idPtoVta says, which fits the default of 1
    // used by the calls here.
    void talonario(int desde, int hasta, int idPtoVta = 1, int tipo = 90)
    {
        ejecutar(QStringLiteral("INSERT INTO PuntosDeVentas_Talonarios (Id_Entidad, Id_PtoVta, NroPtoVta, "
                                "TipoComprobante, FechaAlta, NroDesde, NroHasta) "
                                "VALUES (1, %1, '0003', %2, '2026-10-01', %3, %4)")
                .arg(idPtoVta)
                .arg(tipo)
                .arg(desde)
                .arg(hasta));
    }
    // Opens the screen, runs the steps on it and closes it.
    void enPantalla(std::function<void(QDialog*)> pasos)
    {
        // The steps must be armed before AbrirTalonariosPpal, which returns once the dialog is
        // closed. A failed check inside pasos leaves only pasos, so reject() still closes the
        // screen.
        alAbrirse([pasos](QDialog* d) {
            pasos(d);
            d->reject();
        });
        AbrirTalonariosPpal();
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        InicTiposComprobantes(1);
        // The third row has another Id_PtoVtaClase, 2 instead of 1, so that apertura can show it
        // is left out of the grid.
        ejecutar(QStringLiteral(
            "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, "
            "Descripcion, Estado) VALUES (1, 1, 1, '0003', 'Mostrador', 20), "
            "(2, 1, 1, '0004', 'Reparto', 20), (3, 1, 2, '0001', 'Fiscal', 20)"));
    }
    void cleanupTestCase() { m_firma.liberar(); }
    void init() { m_msj.limpiar(); }
    // Runs after each case and each data row. A case that expects messages must therefore compare
    // them and clear them itself, as eliminaYObservacion does.
    void cleanup() { m_firma.verificarSinMensajes(); }

    void apertura()
    {
        const SetOfTipoComprobante tipos = TiposConTalonario();
        // Kinds that must not be offered for books, against 90, which must.
        for (int t : { 2, 4, 42, 54, 114 })
            QVERIFY2(!tipos.contiene(t), qPrintable(QString::number(t)));
        QVERIFY(tipos.contiene(90));
        vaciar();
        enPantalla([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("ABM DE Talenarios"));
            // Only the pre-printed-form points of sale, by number.
            QCOMPARE(columna(hijo<QTableView>(d, "GrillaPtosVta"), 1),
                (QStringList { QStringLiteral("0003"), QStringLiteral("0004") }));
            // Nothing is selected by the test here: the screen must open by itself on kind 90 and
            // the first point of sale, 0003.
            auto* cmb = hijo<QComboBox>(d, "CmbTipo");
            QCOMPARE(cmb->currentText(), GetNombreTipoComp(90));
            QCOMPARE(hijo<QGroupBox>(d, "GrpTalonarios")->title(),
                QStringLiteral("Talonarios de ") + GetNombreTipoComp(90) + QStringLiteral(" del Pto.Vta.0003"));
            QCOMPARE(hijo<QLabel>(d, "LblSinTalonarios")->text(),
                QStringLiteral("Sin talonarios ") + GetNombreTipoComp(90) + QStringLiteral(" de 0003"));
            QVERIFY(hijo<QGroupBox>(d, "GrpComprobantes")->isHidden());
            // The width with the documents panel hidden; comprobantesDelTalonario expects 1120
            // while it is shown.
            QCOMPARE(d->width(), 770);
        });
    }

    // The count of a book and the numbers left above the highest number issued of the kind at the
    // point of sale.
    void cantidadYRestan_data()
    {
        // An entry of emitidos is a plain number, or a prefix and a number joined by a colon for a
        // document that must not count.
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<QStringList>("emitidos");
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<int>("restan");
        // Both ends belong to the book: 499 - 1 + 1 = 499.
        QTest::newRow("nada emitido") << 1 << 499 << QStringList {} << 499 << 499;
        QTest::newRow("emitido el último") << 1 << 499 << QStringList { "12", "499" } << 499 << 0;
        // The highest number is taken by value: 499 - 120 = 379. Compared as text, "3" would come
        // after "120" and leave 496.
        QTest::newRow("emitido dentro") << 1 << 499 << QStringList { "3", "120" } << 499 << 379;
        // A highest number beyond the end does not use up the book: all 499 remain.
        QTest::newRow("emitido más allá") << 1 << 499 << QStringList { "620" } << 499 << 499;
        // 998 - 500 + 1 = 499, and number 12 lies below the range, so nothing is taken off.
        QTest::newRow("emitido antes del primero") << 500 << 998 << QStringList { "12" } << 499 << 499;
        // 5 - 10 + 1 would be -4; a reversed range must give 0 for both figures.
        QTest::newRow("último bajo el primero") << 10 << 5 << QStringList {} << 0 << 0;
        // Deleted documents, other kinds and other points of sale do not count.
        QTest::newRow("solo ajenos") << 1 << 499 << QStringList { "borrado:300", "pto2:400", "tipo25:450" } << 499
                                     << 499;
    }
    void cantidadYRestan()
    {
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(QStringList, emitidos);
        QFETCH(int, cantidad);
        QFETCH(int, restan);
        vaciar();
        talonario(desde, hasta);
        for (const QString& e : emitidos) {
            // Takes the part after the last colon, or the whole text when there is none:
            // "borrado:300" gives "300" and "12" stays "12".
            const QString nro = e.section(u':', -1);
            if (e.startsWith(QStringLiteral("borrado")))
                documento(nro, 1, QStringLiteral("0003"), 22);
            else if (e.startsWith(QStringLiteral("pto2")))
                documento(nro, 2, QStringLiteral("0004"));
            else if (e.startsWith(QStringLiteral("tipo25")))
                documento(nro, 1, QStringLiteral("0003"), 20, QStringLiteral("CLI001"), 25);
            else
                documento(nro);
        }
        // The figures are checked first in the data functions and then in the grid, so a failure
        // tells which of the two layers differs.
        const QList<TRTalonario> libros = LeerTalonarios(1, 90);
        QCOMPARE(libros.size(), 1);
        QCOMPARE(libros.first().Cantidad, cantidad);
        QCOMPARE(libros.first().Restan, restan);
        enPantalla([&](QDialog* d) {
            elegir(d, QStringLiteral("0003"), 90);
            auto* g = hijo<QTableView>(d, "GrillaTalonarios");
            QCOMPARE(fila(g, 0).mid(0, 4),
                (QStringList { QStringLiteral("01/10/26"), QStringLiteral("%1-%2").arg(desde).arg(hasta),
                    QString::number(cantidad), QString::number(restan) }));
            // The documents can be consulted only while Restan is not 0, so the button is disabled
            // for the book issued to its last number and for the reversed range.
            QCOMPARE(hijo<QPushButton>(d, "BtnConsultar")->isEnabled(), restan != 0);
        });
    }

    // "&Nuevo" proposes the server date and the numbers 1 to 499; a cancel stores nothing.
    void nuevo()
    {
        vaciar();
        QStringList propuestos;
        enPantalla([&](QDialog* d) {
            elegir(d, QStringLiteral("0004"), 90);
            // Three dialogs follow one another: date, first number, last number. Each callback
            // arms the next one before pressing the key that opens it, and the outermost is armed
            // before BtnNuevo is clicked.
            alAbrirse([&](QDialog* fecha) {
                QCOMPARE(fecha->windowTitle(), QStringLiteral("Fecha Alta"));
                alAbrirse([&](QDialog* primero) {
                    propuestos << primero->findChild<QAbstractSpinBox*>(QStringLiteral("JvSpnEditCant"))->text();
                    alAbrirse([&](QDialog* ultimo) {
                        propuestos << ultimo->findChild<QAbstractSpinBox*>(QStringLiteral("JvSpnEditCant"))->text();
                        pulsar(ultimo, Qt::Key_F2);
                    });
                    pulsar(primero, Qt::Key_F2);
                });
                pulsar(fecha, Qt::Key_F2);
            });
            hijo<QPushButton>(d, "BtnNuevo")->click();
            // Column 0 is skipped because it holds the server's date, which changes from run to
            // run.
            QCOMPARE(fila(hijo<QTableView>(d, "GrillaTalonarios"), 0).mid(1, 3),
                (QStringList { QStringLiteral("1-499"), QStringLiteral("499"), QStringLiteral("499") }));
            QVERIFY(hijo<QLabel>(d, "LblSinTalonarios")->isHidden());

            // Cancelling the last number stores nothing.
            alAbrirse([&](QDialog* fecha) {
                alAbrirse([&](QDialog* primero) {
                    // Date and first number are accepted and only the last step is cancelled, so
                    // this shows that nothing is written before the whole chain is confirmed.
                    alAbrirse([&](QDialog* ultimo) { pulsar(ultimo, Qt::Key_Escape); });
                    pulsar(primero, Qt::Key_F2);
                });
                pulsar(fecha, Qt::Key_F2);
            });
            hijo<QPushButton>(d, "BtnNuevo")->click();
            QCOMPARE(hijo<QTableView>(d, "GrillaTalonarios")->model()->rowCount(), 1);
        });
        // Only the first round records its proposals, hence two entries and not four.
        QCOMPARE(propuestos, (QStringList { QStringLiteral("1"), QStringLiteral("499") }));
        // The new book must take both the ident and the number of the selected point of sale, 2
        // and 0004. CONCAT gives NULL if any column is NULL, so an unfilled column fails the
        // comparison too.
        QCOMPARE(m_db.valor(QStringLiteral("SELECT CONCAT(Id_Entidad, '|', Id_PtoVta, '|', NroPtoVta, '|', "
                                           "TipoComprobante, '|', NroDesde, '|', NroHasta, '|', Estado) "
                                           "FROM PuntosDeVentas_Talonarios"))
                     .toString(),
            QStringLiteral("1|2|0004|90|1|499|20"));
        QCOMPARE(m_db.valor(QStringLiteral("SELECT COUNT(*) FROM PuntosDeVentas_Talonarios")).toInt(), 1);
    }

    // "&Elimina" asks first; the note is stored only when it changed and the user agrees.
    void eliminaYObservacion()
    {
        vaciar();
        talonario(1, 499);
        // The ident is kept because the note is read again after the book has left the grid.
        const qint64 id = m_db.valor(QStringLiteral("SELECT MAX(Id_PtoVtaTalonario) FROM PuntosDeVentas_Talonarios"))
                              .toLongLong();
        enPantalla([&](QDialog* d) {
            elegir(d, QStringLiteral("0003"), 90);
            alAbrirse([](QDialog* nota) {
                QCOMPARE(nota->windowTitle(), QStringLiteral("Observacion"));
                auto* editor = nota->findChild<QWidget*>(QStringLiteral("MNota"));
                editor->setFocus();
                QTest::keyClicks(editor, QStringLiteral("Falta el duplicado"));
                pulsar(nota, Qt::Key_F2);
            });
            // The answer is queued before the click that raises the question. With nothing queued
            // the question is answered No, which the first BtnElimina click relies on.
            m_msj.responder(mrYes);
            d->findChild<QToolButton*>(QStringLiteral("BtnObservacion0"))->click();

            hijo<QPushButton>(d, "BtnElimina")->click(); // answered No
            QCOMPARE(hijo<QTableView>(d, "GrillaTalonarios")->model()->rowCount(), 1);
            m_msj.responder(mrYes);
            hijo<QPushButton>(d, "BtnElimina")->click();
            QCOMPARE(hijo<QTableView>(d, "GrillaTalonarios")->model()->rowCount(), 0);
        });
        // Three questions in order: the note, the refused deletion and the accepted one.
        QCOMPARE(m_msj.textos(),
            (QStringList { QStringLiteral("Guarda los cmabios de la Observación?"),
                QStringLiteral("Seguro de eliminar el Talonario ?"), QStringLiteral("Seguro de eliminar el Talonario ?") }));
        // Without this, the check in cleanup() would find the expected questions and fail the
        // case.
        m_msj.limpiar();
        QCOMPARE(GetObservacionTalonario(id).trimmed(), QStringLiteral("Falta el duplicado"));
        // Deleting only marks the row with Estado 22; the row and its note stay in the table.
        QCOMPARE(m_db.valor(QStringLiteral("SELECT Estado FROM PuntosDeVentas_Talonarios")).toInt(), 22);
    }

    // The documents of a book, number by number, on screen and in the report; a change of point
    // of sale or kind hides them.
    void comprobantesDelTalonario()
    {
        vaciar();
        talonario(1, 5);
        documento(QStringLiteral("1"), 1, QStringLiteral("0003"), 20, QStringLiteral("CLI001"));
        // A padded number with another Estado must still be matched to number 2 of the book.
        documento(QStringLiteral("00000002"), 1, QStringLiteral("0003"), 3, QStringLiteral("CLI002"));
        documento(QStringLiteral("2"), 1, QStringLiteral("0003"), 20, QStringLiteral("CLI009")); // taken twice
        documento(QStringLiteral("4"), 1, QStringLiteral("0003"), 20, QStringLiteral("CLI003"));
        documento(QStringLiteral("3"), 1, QStringLiteral("0003"), 22); // deleted
        // With 5 issued only at 0004, the highest live number at 0003 is 4. One number remains, 5
        // - 4 = 1, and BtnConsultar stays enabled for the steps below.
        documento(QStringLiteral("5"), 2, QStringLiteral("0004")); // another point of sale
        // One line for each number from 1 to 5, even though 2 has two documents. Number 3 is
        // deleted and 5 belongs to another point of sale, so both are reported as not found.
        const QStringList esperados { QStringLiteral("0003-00000001"), QStringLiteral("0003-00000002"),
            QStringLiteral("* NO SE ENCUENTRA 3 *"), QStringLiteral("0003-00000004"),
            QStringLiteral("* NO SE ENCUENTRA 5 *") };
        enPantalla([&](QDialog* d) {
            elegir(d, QStringLiteral("0003"), 90);
            auto* grupo = hijo<QGroupBox>(d, "GrpComprobantes");
            auto* g = hijo<QTableView>(d, "GrillaComprobantes");
            hijo<QPushButton>(d, "BtnConsultar")->click();
            QVERIFY(grupo->isVisible());
            QCOMPARE(d->width(), 1120);
            QCOMPARE(grupo->title(), GetNombreTipoComp(90) + QStringLiteral(" del Talonario 1-5"));
            QCOMPARE(columna(g, 1), esperados);
            QCOMPARE(fila(g, 0).mid(0, 3),
                (QStringList { QStringLiteral("02/11/26"), QStringLiteral("0003-00000001"), QStringLiteral("CLI001") }));
            // Of the two documents numbered 2, the one listed is CLI002 and not CLI009.
            QCOMPARE(columna(g, 2).at(1), QStringLiteral("CLI002"));
            QVERIFY(!columna(g, 3).at(1).isEmpty());
            // A number without a document has no date to show.
            QCOMPARE(fila(g, 2).at(0), QString());

            // Only the kind changes here, and that alone must hide the panel and bring the width
            // back.
            elegir(d, QStringLiteral("0003"), 25);
            QVERIFY(grupo->isHidden());
            QCOMPARE(d->width(), 770);
            elegir(d, QStringLiteral("0003"), 90);
            // The panel is opened again so that the next step tests a change of point of sale on
            // its own.
            hijo<QPushButton>(d, "BtnConsultar")->click();
            QVERIFY(grupo->isVisible());
            elegir(d, QStringLiteral("0004"), 90);
            QVERIFY(grupo->isHidden());
            // The list is emptied as well as hidden, so it holds no rows of the previous book.
            QCOMPARE(g->model()->rowCount(), 0);
        });

        const QList<TRCompTalonario> filas = ComprobantesDeTalonario(90, QStringLiteral("0003"), 1, 5);
        const TReporteCompuesto rep = ComponerInformeTalonario(QStringLiteral("Recibo-X del Talonario 1-5"), filas);
        // Lines are gathered over all pages, so the comparison holds wherever the report breaks
        // them.
        QStringList impresos;
        for (const TPaginaReporte& p : rep.paginas)
            impresos += p.Textos(QStringLiteral("CompStr"));
        QCOMPARE(impresos, esperados);
        QCOMPARE(rep.paginas.first().Texto(QStringLiteral("Titulo")), QStringLiteral("Comprobantes de Talonario"));
        // The total on the last page counts the lines, including the two numbers not found: 3 + 2
        // = 5.
        QCOMPARE(rep.paginas.last().Texto(QStringLiteral("Cantidad")), QStringLiteral("5"));
        // A range whose end lies below its start gives an empty list.
        QVERIFY(ComprobantesDeTalonario(90, QStringLiteral("0003"), 5, 1).isEmpty());
    }
};

// Supplies main() with the application object that the widgets need before any dialog is created.
QTEST_MAIN(TstTalonarios)
#include "tst_Talonarios.moc"
