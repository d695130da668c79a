// The VAT book's formats and own codes, driven through their screens: the field catalogue, the
// editor's choices and refusals, deleting from the list, and the own codes seeded once per company
// and saved only when the user says so.

#include "DtMod.h"
#include "LibroIVA.h"
#include "LibroIVAFormatos.h"
#include "LibroIVASeteo.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

// Drives the VAT book's format editor, format list, own-code grid and settings dialog as a user
// would, then checks the rows left in the database. A test hands alAbrirse a function that works
// on the dialog and closes it, and afterwards calls the function that opens the screen, which
// returns once the dialog is closed. Answers to question boxes are queued before the click that
// raises them. The tests share one firm, so several first delete the rows they are about to create
// or count, and the one that removes the formats has to run last.
class TstLibroIVAFormatos : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_libroivaformatos"), false };
    NvFirmaPrueba m_firma { m_db };

    QVariant valor(const QString& sql) { return m_db.valor(sql); }

    // A click on a disabled button does nothing in Qt, so the enabled check turns a silent no-op
    // into a failure. A failed QVERIFY leaves just this helper; the calling function goes on.
    static void clic(QDialog* d, const char* nombre)
    {
        auto* b = hijo<QPushButton>(d, nombre);
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        b->click();
    }

    // Chooses the catalogue entry of that screen name in column n, as the user does.
    static void elegir(QDialog* d, int n, const QString& pantalla)
    {
        auto* c = d->findChild<QComboBox*>(QStringLiteral("CmbCampo%1").arg(n));
        QVERIFY(c);
        // findText matches the whole text exactly and gives -1 when it is absent, so pantalla must
        // equal the catalogue's screen name to the last character.
        const int i = c->findText(pantalla);
        QVERIFY2(i >= 0, qPrintable(pantalla));
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for user choices, so it is
        // emitted by hand. The index is set first so that a slot reading the combo finds the new
        // entry.
        emit c->activated(i);
    }

    // Finds a numbered control such as SpnAncho2 from its base name and column. The result is null
    // if either the name or the type T does not match.
    template <class T> static T* control(QDialog* d, const char* base, int n)
    {
        return d->findChild<T*>(QLatin1String(base) + QString::number(n));
    }

    // Copies the texts of all boxes recorded since the last clearing. It does not empty the
    // record, so two calls in one test repeat the earlier boxes.
    QStringList cajas()
    {
        QStringList r;
        for (const RegistroMensajes::Entrada& e : m_firma.mensajes().entradas())
            r << e.texto;
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        m_firma.mensajes();
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    // Clearing beforehand makes cajas() and ultimo() speak of the current test alone. There is no
    // general check for messages afterwards, because several tests end with boxes they expect.
    void init() { m_firma.mensajes().limpiar(); }

    // The first column is the entry's position counted from 1. The rows take the ends of the
    // catalogue, the first and last perceptions and the entries that break a pattern.
    void catalogo_data()
    {
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("largo");
        QTest::addColumn<bool>("negrita");
        QTest::addColumn<int>("esImporte");
        QTest::addColumn<bool>("totaliza");
        QTest::newRow("1") << 1 << "Tipo Comprobante" << "TipoComprobante" << 14 << false << 0 << false;
        QTest::newRow("5 fecha") << 5 << "Fecha Comprobante" << "Fecha" << 8 << false << 3 << false;
        QTest::newRow("11") << 11 << "Condicion IVA" << "CondIVA" << 8 << false << 0 << false;
        QTest::newRow("12 código propio") << 12 << "Condicion IVA Personalizado" << "CondIVACustom" << 8 << false << 0
                                          << false;
        QTest::newRow("35 primera percepción") << 35 << "PercIBBCaba" << "PercIBBCaba" << 10 << false << 1 << true;
        QTest::newRow("58 última percepción") << 58 << "PercIBBTucuman" << "PercIBBTucuman" << 10 << false << 1
                                              << true;
        QTest::newRow("61 total") << 61 << "Total" << "Total" << 10 << true << 1 << true;
        // Saldo is an amount that is not totalled, so esImporte and totaliza cannot be derived
        // from each other.
        QTest::newRow("62 saldo") << 62 << "Saldo" << "Saldo" << 10 << false << 1 << false;
        QTest::newRow("72 no importe") << 72 << "Nro.Modificación" << "NroModificacion" << 1 << false << 0 << false;
        // The blank at the end of the screen name is part of the catalogue text.
        QTest::newRow("80") << 80 << "Ret/Perc.IVA " << "ImpRetPercIVA" << 10 << false << 1 << true;
        QTest::newRow("87 hora") << 87 << "Hora" << "Hora" << 8 << false << 3 << false;
        // Width 0 makes this entry useful to nuevoFormato, which expects its width box to be
        // disabled.
        QTest::newRow("88") << 88 << "Ret.Ganancias" << "Falta Definir ....." << 0 << false << 0 << false;
    }

    void catalogo()
    {
        QFETCH(int, entrada);
        // Checked before at() is used, since at() requires a valid index. The fixed size also
        // shows when an entry is added or dropped, which could shift the positions used in the
        // rows.
        QCOMPARE(CamposLibroIVA().size(), 88);
        const TCampoLibroIVA& e = CamposLibroIVA().at(entrada - 1);
        QTEST(e.CampoPantalla, "pantalla");
        QTEST(e.NomCampo, "campo");
        // QTEST needs the value to have the column's type, hence the casts to int.
        QTEST(int(e.Largo), "largo");
        QTEST(e.Negrita, "negrita");
        QTEST(int(e.EsImporte), "esImporte");
        QTEST(e.Totaliza, "totaliza");
    }

    // A new format: its defaults, what each choice allows, the refusals, and what is stored.
    void nuevoFormato()
    {
        // Frees the name so that the final save is accepted and the row read at the end is the one
        // made here.
        m_firma.ejecutar("DELETE FROM LibroIvaFormatos WHERE NombreFormato = 'Mensual'");
        // Filled while the dialog is open and compared after it closes.
        QStringList vistos;
        alAbrirse([&](QDialog* d) {
            auto* titulo = hijo<QLineEdit>(d, "EdtTitulo");
            QCOMPARE(titulo->text(), QStringLiteral("Libro de IVA @CLASE"));
            QVERIFY(!hijo<QCheckBox>(d, "ChkApaisado")->isChecked());
            QVERIFY(!control<QLineEdit>(d, "EdtTitulo", 1)->isEnabled());

            elegir(d, 1, QStringLiteral("Ret.Ganancias"));
            QVERIFY(!control<QSpinBox>(d, "SpnAncho", 1)->isEnabled());
            QCOMPARE(control<QSpinBox>(d, "SpnAncho", 1)->value(), 0);
            // Choosing again in the same column has to undo the disabled state left by the
            // zero-width entry. The width limit then follows the catalogue, 8 for this field.
            elegir(d, 1, QStringLiteral("Fecha Comprobante"));
            QCOMPARE(control<QLineEdit>(d, "EdtTitulo", 1)->text(), QStringLiteral("Fecha Comprobante"));
            QVERIFY(control<QSpinBox>(d, "SpnAncho", 1)->isEnabled());
            QCOMPARE(control<QSpinBox>(d, "SpnAncho", 1)->maximum(), 8);
            QVERIFY(!control<QCheckBox>(d, "ChkTotaliza", 1)->isEnabled());
            elegir(d, 2, QStringLiteral("Total"));
            QVERIFY(control<QCheckBox>(d, "ChkNegrita", 2)->isChecked());
            QVERIFY(control<QCheckBox>(d, "ChkTotaliza", 2)->isEnabled());
            QVERIFY(control<QCheckBox>(d, "ChkTotaliza", 2)->isChecked());
            // One below the catalogue's 10 for Total, so the stored row shows the user's width and
            // not the default.
            control<QSpinBox>(d, "SpnAncho", 2)->setValue(9);
            capturarVentana(d, QStringLiteral("editor-formato"));

            auto* nombre = hijo<QLineEdit>(d, "EdtNombreFormato");
            // The name is still empty here, so saving is refused and the editor has to stay open.
            clic(d, "BtnGuardar");
            vistos << cajas();
            QVERIFY(d->isVisible());
            // Differs from the stored format Normal just in the case of its first letter, and
            // still has to be refused as a duplicate.
            nombre->setText(QStringLiteral("normal"));
            clic(d, "BtnGuardar");
            vistos << cajas();
            QVERIFY(d->isVisible());
            // Leaving the name edit gives it its first capital.
            nombre->setText(QStringLiteral("mensual"));
            // setText does not emit editingFinished, and click() does not move the focus, so
            // leaving the field is imitated by hand.
            emit nombre->editingFinished();
            QCOMPARE(nombre->text(), QStringLiteral("Mensual"));
            clic(d, "BtnGuardar");
        });
        // A format id of 0 opens the editor for a new format; editarFormato passes the id of an
        // existing one.
        QCOMPARE(AbrirLibroIVAEditarFormato(1, 0), int(mrOk));
        // Two saves were refused but three texts are expected: the first call to cajas() gave one
        // box, and the second gave that one again plus the new one.
        QCOMPARE(vistos,
            QStringList({ QStringLiteral("Debe asignar un Nombre al Formato."),
                QStringLiteral("Debe asignar un Nombre al Formato."),
                QStringLiteral("Ya Existe un Formato con ese Nombre.") }));
        // CONCAT_WS skips NULL values together with their separator, so the unused third column
        // goes through IFNULL to keep its place at the end.
        const QString fila = QStringLiteral(
            "SELECT CONCAT_WS('|', Titulo, Apaisado, Col1_Campo, Col1_Titulo, Col1_Ancho, Col1_EsImporte, "
            "Col2_Campo, Col2_Ancho, Col2_Negrita, Col2_EsImporte, Col2_Totaliza, IFNULL(Col3_Campo, '')) "
            "FROM LibroIvaFormatos WHERE NombreFormato = 'Mensual'");
        // Column 1 is stored with EsImporte 0 although the catalogue gives the date field 3.
        // Column 2 has the chosen width 9, followed by bold, amount and totalled, each 1.
        QCOMPARE(valor(fila).toString(),
            QStringLiteral("Libro de IVA @CLASE|0|Fecha|Fecha Comprobante|8|0|Total|9|1|1|1|"));
    }

    // Editing keeps the name read-only and writes the changed column over the same row.
    void editarFormato()
    {
        const qint64 id = valor("SELECT Id_LibroIVAFormato FROM LibroIvaFormatos WHERE NombreFormato = 'Normal'")
                              .toLongLong();
        // A missing format would read as id 0, which would open the editor on a new format
        // instead.
        QVERIFY(id > 0);
        alAbrirse([&](QDialog* d) {
            QVERIFY(hijo<QLineEdit>(d, "EdtNombreFormato")->isReadOnly());
            QCOMPARE(control<QComboBox>(d, "CmbCampo", 9)->currentText(), QStringLiteral("Total"));
            // Saving is disabled on opening and becomes possible with the changes made below.
            QVERIFY(!hijo<QPushButton>(d, "BtnGuardar")->isEnabled());
            hijo<QCheckBox>(d, "ChkApaisado")->setChecked(true);
            elegir(d, 10, QStringLiteral("Neto No Gravado"));
            // Saves through the F2 key, where the previous test used the button.
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirLibroIVAEditarFormato(0, id), int(mrOk));
        // Column 9 keeps Total, while column 10 receives the new field along with its amount flag.
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', Apaisado, Col9_Campo, Col10_Campo, Col10_EsImporte) "
                                      "FROM LibroIvaFormatos WHERE Id_LibroIVAFormato = %1")
                           .arg(id))
                     .toString(),
            QStringLiteral("1|Total|NetoNoGravado|1"));
        // Still one row of that name: the save updated the format and did not add a copy.
        QCOMPARE(valor("SELECT COUNT(*) FROM LibroIvaFormatos WHERE NombreFormato = 'Normal'").toInt(), 1);
    }

    // Deleting asks with the format's name; No keeps it, Yes deletes it.
    void borrarDesdeLaLista()
    {
        m_firma.ejecutar("INSERT INTO LibroIvaFormatos (NombreFormato, Titulo) VALUES ('Borrable', 'x')");
        // Opens the list anew for each answer, so the second run works on what the first one left
        // in the table.
        const auto borrar = [this](int respuesta) {
            alAbrirse([&](QDialog* d) {
                auto* grilla = hijo<QTableWidget>(d, "GrdFormatos");
                // findItems looks through every cell, so the check for one match comes before its
                // row is selected.
                const QList<QTableWidgetItem*> items = grilla->findItems(QStringLiteral("Borrable"), Qt::MatchExactly);
                QCOMPARE(items.size(), 1);
                grilla->selectRow(items.first()->row());
                // The answer has to be waiting before the click, because the question is raised
                // while the click is being handled.
                m_firma.mensajes().responder(respuesta);
                clic(d, "BtnBorrar");
                // Closes the list; the call that opened it returns after this.
                d->reject();
            });
            AbrirLibroIVAABM();
        };
        // No goes first because the row must survive for the Yes run to have something to delete.
        borrar(mrNo);
        QCOMPARE(m_firma.mensajes().ultimo().texto, QStringLiteral("Seguro de borrar formato \"Borrable\"?"));
        QCOMPARE(valor("SELECT COUNT(*) FROM LibroIvaFormatos WHERE NombreFormato = 'Borrable'").toInt(), 1);
        borrar(mrYes);
        QCOMPARE(valor("SELECT COUNT(*) FROM LibroIvaFormatos WHERE NombreFormato = 'Borrable'").toInt(), 0);
    }

    // The defaults are made once for the company; No after editing leaves the codes stored, Yes
    // writes them, Cancel keeps the screen open.
    void codigosPropios()
    {
        // Starts without codes, so the first opening has to create the defaults.
        m_firma.ejecutar("DELETE FROM LibroIvaCodCompsCustom");
        const auto abrir = [this](const QString& nuevo, QList<int> respuestas) {
            alAbrirse([=](QDialog* d) {
                capturarVentana(d, QStringLiteral("codigos-propios"));
                auto* grilla = hijo<QTableWidget>(d, "GrdCodigos");
                QCOMPARE(grilla->rowCount(), 30);
                if (!nuevo.isEmpty()) {
                    // Typed in the first row's own code and left without moving off the cell.
                    grilla->setCurrentCell(0, 1);
                    grilla->editItem(grilla->item(0, 1));
                    // The cell's editor is created by the grid when editing starts, so it is
                    // reached through the keyboard focus and not by an object name.
                    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    QVERIFY(editor);
                    editor->setText(nuevo);
                }
                for (int r : respuestas)
                    m_firma.mensajes().responder(r);
                // One click on exit per queued answer, and at least one when there are none. With
                // Cancel and Yes the first click leaves the screen open and the second closes it;
                // the visibility test stops the loop once it has closed.
                for (int i = 0; i < qMax(1, int(respuestas.size())) && d->isVisible(); ++i)
                    clic(d, "BtnSalir");
            });
            AbrirLibroIVATiposCustom();
        };
        const QString primero = QStringLiteral("SELECT CodCustom FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 1 "
                                               "ORDER BY Id_LibroIvaCodCompCustom LIMIT 1");
        // Nothing is typed, so the screen has to close without a question, yet the 30 defaults are
        // already stored.
        abrir(QString(), {});
        QCOMPARE(valor("SELECT COUNT(*) FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 1").toInt(), 30);
        QCOMPARE(valor(primero).toString(), QStringLiteral("FCA"));
        QVERIFY(m_firma.mensajes().vacio());

        abrir(QStringLiteral("F-A"), { mrNo });
        QCOMPARE(m_firma.mensajes().ultimo().texto, QStringLiteral("Desea guardar los cambios realizados?"));
        QCOMPARE(valor(primero).toString(), QStringLiteral("FCA"));

        // Cancel must keep the typed code, since the Yes that follows stores F-A without typing it
        // again.
        abrir(QStringLiteral("F-A"), { mrCancel, mrYes });
        QCOMPARE(valor(primero).toString(), QStringLiteral("F-A"));
        // Three openings still leave 30 rows, so the defaults were not added again, and company 2
        // received none.
        QCOMPARE(valor("SELECT COUNT(*) FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 1").toInt(), 30);
        QCOMPARE(valor("SELECT COUNT(*) FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 2").toInt(), 0);
    }

    // The other two tables are seeded from the active VAT conditions and identity documents.
    void codigosPropiosSemillas()
    {
        m_firma.ejecutar("DELETE FROM LibroIvaCodCondIVACustom");
        m_firma.ejecutar("DELETE FROM LibroIvaTipoDocCustom");
        // The second pass finds the codes already there; it has to succeed and add nothing, or the
        // counts below would double.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(SembrarCodigosPropios(TCodigosPropios::CondicionesIVA, 1));
            QVERIFY(SembrarCodigosPropios(TCodigosPropios::TiposDocumento, 1));
        }
        // The expected number comes from the active rows of the system table, so it follows that
        // table's contents. No company filter is needed, as the table was emptied and seeded for
        // company 1 alone.
        QCOMPARE(valor("SELECT COUNT(*) FROM LibroIvaCodCondIVACustom").toInt(),
            valor("SELECT COUNT(*) FROM zttables.CondicionesIVAQel WHERE Activo").toInt());
        QCOMPARE(valor("SELECT COUNT(*) FROM LibroIvaTipoDocCustom").toInt(),
            valor("SELECT COUNT(*) FROM zttables.TipoDocumentos WHERE Activo").toInt());
        const QList<TCodigoPropio> l = LeerCodigosPropios(TCodigosPropios::TiposDocumento, 1);
        // first() requires a list that is not empty.
        QVERIFY(!l.isEmpty());
        QVERIFY(!l.first().NombreSistema.isEmpty());
        QCOMPARE(l.first().CodPropio, QString());
    }

    // The settings dialog: the class of the menu entry, the month moving the period, and the
    // points of sale listed all ticked once "Todos los Puntos de Ventas" is cleared.
    void seteo()
    {
        m_firma.ejecutar("DELETE FROM PuntosDeVentas");
        // A deleted point of sale is not offered.
        m_firma.ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) "
                         "VALUES (1, 1, '0001', 'Mostrador', 20), (2, 1, '0002', 'Web', 20), (3, 1, '0003', 'Baja', 22)");
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Libro de I.V.A."));
            QCOMPARE(hijo<QComboBox>(d, "CmbClase")->currentText(), QStringLiteral("Venta"));
            auto* anio = hijo<QComboBox>(d, "CmbAnio");
            anio->setCurrentText(QStringLiteral("2024"));
            // Emitted by hand for the same reason as in elegir: setting the text alone does not
            // count as a user's choice.
            emit anio->activated(anio->currentIndex());
            auto* mes = hijo<QComboBox>(d, "CmbMes");
            // Month entries count from 0, so index 1 is February, and with 2024 chosen the period
            // has to end on the 29th.
            mes->setCurrentIndex(1);
            emit mes->activated(1);
            QCOMPARE(hijo<QDateEdit>(d, "DtpDesde")->date(), QDate(2024, 2, 1));
            QCOMPARE(hijo<QDateEdit>(d, "DtpHasta")->date(), QDate(2024, 2, 29));
            auto* ptos = hijo<QListWidget>(d, "LstPtosVta");
            QVERIFY(!ptos->isEnabled());
            hijo<QCheckBox>(d, "ChkTodosPtosVta")->setChecked(false);
            QVERIFY(ptos->isEnabled());
            // Three points of sale were inserted, but Baja has state 22 and is left out.
            QCOMPARE(ptos->count(), 2);
            QCOMPARE(ptos->item(0)->text(), QStringLiteral("0001 - Mostrador"));
            QCOMPARE(ptos->item(1)->checkState(), Qt::Checked);
            capturarVentana(d, QStringLiteral("libro-iva-seteo"));
            pulsar(d, Qt::Key_Escape);
        });
        AbrirLibroIVASeteo(LIvaVentas);
        // Called here because this class has no cleanup step that checks for messages.
        m_firma.verificarSinMensajes();
    }

    // Without formats the dialog does not open. Last: it leaves the firm without formats.
    void sinFormatos()
    {
        m_firma.ejecutar("DELETE FROM LibroIvaFormatos");
        // No function is registered for a dialog this time: the call has to show its message and
        // return by itself.
        AbrirLibroIVASeteo(LIvaCompras);
        QCOMPARE(cajas(), QStringList { QStringLiteral("No se encuentran Formatos de Libro de IVA disponibles.") });
    }
};

QTEST_MAIN(TstLibroIVAFormatos)
#include "tst_LibroIVAFormatos.moc"
