// Automatic codes, the codification screen and the quick article creation, on a firm database
// made by the program's own creation routine. Own companies 1 (active, branch 1) and 2.

#include "ArticulosAltaRapida.h"
#include "Codificacion.h"
#include "CodificacionABM.h"
#include "DtModArticulos.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "qmkMensajes.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// Types as a user would, through key events, so the field's own handling of typed text runs; the
// code field, for one, turns "a00099" into "A00099".
void escribir(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    // Clears the old text even when texto is empty, as keyClicks would then send nothing.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

// The text must match exactly, including the & of the shortcut and any "[F2]". Gives null, after a
// warning, when no button has it.
QPushButton* boton(QDialog* d, const QString& texto)
{
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    qWarning("no button %s", qPrintable(texto));
    return nullptr;
}

} // namespace

// The tests share one firm database, but init() puts the codification and article tables back to
// the same start before each test and each data row. Most checks therefore follow the counter from
// 25: a saved article with a proposed code moves it on by one, a refusal or a failure leaves it
// alone.
class TstCodificacion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup() { m_firma.verificarSinMensajes(); }

    void reglaDelCodigo_data();
    void reglaDelCodigo();
    void proximoCodigoPorFila_data();
    void proximoCodigoPorFila();
    void altaRapidaConCodigoSugerido();
    void altaRapidaRechazos();
    void altaRapidaFallaLaGrabacion();
    void mismoCodigoSugeridoEnDosPuestos();
    void segundoPuestoEsperaAlPrimero();
    void pantallaDeCodificacion();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    // Reads the row init() inserts with id 1, whatever its company or state, so it also shows that
    // a row which must not be touched kept its number.
    qint64 proximo() { return valor("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Codificacion = 1").toLongLong(); }
    // Drives the quick dialog: the code typed or proposed, the description, then F2.
    int altaRapida(const QString& codigo, bool sugerir, const QString& descripcion, TRArticulo& art);

    NvTestDb m_db { QStringLiteral("tst_codificacion"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstCodificacion::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
}

void TstCodificacion::cleanupTestCase()
{
    m_firma.liberar();
}

// With this row the first proposal is A00025: the prefix takes one of the 6 characters and 25
// takes two, which leaves three zeros of filling. The fixed id 1 is what proximo() looks up.
void TstCodificacion::init()
{
    ejecutar("DELETE FROM Codificacion");
    ejecutar("DELETE FROM Articulos");
    // Articles: prefix A, filled with 0 to 6 characters, next number 25.
    ejecutar("INSERT INTO Codificacion (Id_Codificacion, Id_Entidad, Id_Objeto, Objeto, Id_ConjuntoArt, Prefijo, "
             "CompletaCharRelleno, CharRelleno, LargoTotal, ProxNroCodigo) VALUES "
             "(1, 1, 1, 'Articulos', 0, 'A', TRUE, '0', 6, 25)");
    m_msj.limpiar();
}

void TstCodificacion::reglaDelCodigo_data()
{
    QTest::addColumn<QString>("prefijo");
    QTest::addColumn<bool>("completa");
    QTest::addColumn<QString>("relleno");
    QTest::addColumn<int>("largo");
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("relleno a la izquierda") << "A" << true << "0" << 6 << qint64(25) << "A00025";
    // Without filling the total length plays no part: "@CS-" becomes "3-" and the number follows
    // directly, though the length given is 10.
    QTest::newRow("sucursal, sin relleno") << "@CS-" << false << "0" << 10 << qint64(7) << "3-7";
    // A number longer than the room left loses its last digits, not its first: 123456 in 4
    // characters gives 1234.
    QTest::newRow("numero largo se corta") << "" << true << "0" << 4 << qint64(123456) << "1234";
    // When the prefix alone reaches the total length there is neither filling nor cutting, and the
    // whole number is appended, so the code ends up longer than the length set.
    QTest::newRow("prefijo tan largo como el total") << "ABCD" << true << "0" << 4 << qint64(12) << "ABCD12";
    QTest::newRow("prefijo mas largo que el total") << "ABCDE" << true << "0" << 3 << qint64(9) << "ABCDE9";
    // The prefix loses its trailing blanks and goes to upper case before the filling is worked
    // out: AB takes 2 of 5 characters and the number 1, which leaves two asterisks.
    QTest::newRow("minusculas y blancos finales") << "ab  " << true << "*" << 5 << qint64(1) << "AB**1";
    QTest::newRow("relleno vacio son blancos") << "P" << true << "" << 4 << qint64(5) << "P  5";
    // The branch replaces @CS before the length is counted: X3 takes 2 of 6 characters, so 42 is
    // filled to 0042.
    QTest::newRow("sucursal dentro del relleno") << "X@CS" << true << "0" << 6 << qint64(42) << "X30042";
}

void TstCodificacion::reglaDelCodigo()
{
    QFETCH(QString, prefijo);
    QFETCH(bool, completa);
    QFETCH(QString, relleno);
    QFETCH(int, largo);
    QFETCH(qint64, numero);
    QFETCH(QString, codigo);
    // The branch is passed with blanks around it; the rows with @CS expect a bare 3, so the rule
    // has to trim it.
    QCOMPARE(ArmaCodigoAutomatico(prefijo, QStringLiteral(" 3 "), completa, relleno, largo, numero), codigo);
}

void TstCodificacion::proximoCodigoPorFila_data()
{
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<int>("objeto");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("articulos") << "" << 1 << "A00025";
    QTest::newRow("objeto 0") << "" << 0 << "";
    QTest::newRow("sin fila del objeto") << "" << 13 << "";
    QTest::newRow("fila borrada") << "UPDATE Codificacion SET Estado = 22" << 1 << "";
    QTest::newRow("fila de otra empresa") << "UPDATE Codificacion SET Id_Entidad = 2" << 1 << "";
    // The active branch gives CENTRO. The row keeps its total length of 6, yet the 8 characters of
    // CENTRO-7 are not cut because filling is off.
    QTest::newRow("sucursal activa")
        << "UPDATE Codificacion SET Prefijo = '@CS-', CompletaCharRelleno = FALSE, ProxNroCodigo = 7" << 1 << "CENTRO-7";
}

// The proposal reads the live row of the active own company; advancing touches only that row.
void TstCodificacion::proximoCodigoPorFila()
{
    QFETCH(QString, preparar);
    QFETCH(int, objeto);
    QFETCH(QString, codigo);
    if (!preparar.isEmpty())
        ejecutar(preparar);
    // Starts with a value that is no valid result, so the comparison below proves that a refused
    // proposal empties the variable instead of leaving it as it was.
    QString propuesto = QStringLiteral("x");
    QCOMPARE(GetProxCodigoAutomatico(quint8(objeto), 0, propuesto), !codigo.isEmpty());
    QCOMPARE(propuesto, codigo);
    const qint64 antes = proximo();
    // Succeeds even when no row fits; the check after it shows that nothing moved then. For the
    // plain articles row the counter goes from 25 to 26, for the branch row from 7 to 8.
    QVERIFY(IncProxNroCodigo(quint8(objeto), 0));
    QCOMPARE(proximo(), antes + (codigo.isEmpty() ? 0 : 1));
}

// Returns the result of the dialog, and art receives what the dialog hands back. The steps are
// registered first because the call that opens the dialog doesn't return until it closes. A failed
// QCOMPARE inside the steps leaves only the lambda, not the test.
int TstCodificacion::altaRapida(const QString& codigo, bool sugerir, const QString& descripcion, TRArticulo& art)
{
    alAbrirse([=](QDialog* d) {
        auto* edtCodigo = hijo<QLineEdit>(d, "EdtCodigo");
        if (sugerir) {
            hijo<QPushButton>(d, "BtnSugerir")->click();
            QCOMPARE(QApplication::focusWidget(), edtCodigo);
            // Typing over the proposal stands for a user who edits it; the dialog must still treat
            // the code as a proposed one.
            if (edtCodigo->text() != codigo)
                escribir(edtCodigo, codigo);
        } else {
            escribir(edtCodigo, codigo);
        }
        // Leaving the field with Tab confirms the code. Only an accepted code enables the
        // description, so a refused one ends the steps here, before F2.
        QTest::keyClick(edtCodigo, Qt::Key_Tab);
        auto* desc = hijo<QLineEdit>(d, "EdtDescripcion");
        if (!desc->isEnabled())
            return;
        QCOMPARE(QApplication::focusWidget(), desc);
        // Adds the text at the cursor without key events, and it would join a text already there.
        // The check for exactly "Tornillo" thus also shows that the caller's description was not
        // carried into the field.
        desc->insert(descripcion);
        capturarVentana(d, QStringLiteral("alta_rapida"));
        pulsar(d, Qt::Key_F2);
    });
    return AbrirArticulosAltaRapida(QString(), art);
}

// The counter moves once per article saved with a proposed code, also when the user edited it,
// and not for a code typed by hand.
void TstCodificacion::altaRapidaConCodigoSugerido()
{
    const struct {
        const char* caso;
        const char* codigo;
        bool sugerir;
        qint64 proximo;
    } casos[] = {
        { "sugerido", "A00025", true, 26 },
        { "sugerido y editado", "A00026B", true, 27 },
        { "escrito a mano", "MANUAL1", false, 27 },
    };
    // The cases build on each other within one test, so their order matters: 25 goes to 26, the
    // second proposal A00026 is edited to A00026B and moves it to 27, and the typed MANUAL1 leaves
    // it at 27.
    for (const auto& c : casos) {
        TRArticulo art;
        art.Descripcion = QStringLiteral("del llamador");
        QCOMPARE(altaRapida(QString::fromUtf8(c.codigo), c.sugerir, QStringLiteral("Tornillo"), art), int(mrOk));
        QVERIFY2(art.IdArticulo > 0, c.caso);
        QCOMPARE(art.Codigo, QString::fromUtf8(c.codigo));
        QCOMPARE(art.CodigoExtenso, QString::fromUtf8(c.codigo));
        QCOMPARE(art.Descripcion, QStringLiteral("Tornillo"));
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT(Codigo, '/', Id_Entidad, '/', Estado) FROM Articulos "
                                      "WHERE Id_Articulo = %1")
                           .arg(art.IdArticulo))
                     .toString(),
            QString::fromUtf8(c.codigo) + QStringLiteral("/1/20"));
        QVERIFY2(proximo() == c.proximo, c.caso);
    }
}

void TstCodificacion::altaRapidaRechazos()
{
    ejecutar("INSERT INTO Articulos (Id_Entidad, Codigo, Descripcion) VALUES (1, 'A00025', 'Existente')");
    // A proposed code already taken: the status text, "&Aceptar [F2]" stays disabled and F2 does
    // nothing; then an empty description is refused; Esc leaves the caller's record.
    TRArticulo art;
    art.Codigo = QStringLiteral("ORIGEN");
    alAbrirse([this](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Ingrese Nuevo Código Artículo"));
        auto* codigo = hijo<QLineEdit>(d, "EdtCodigo");
        auto* aceptar = boton(d, QStringLiteral("&Aceptar [F2]"));
        hijo<QPushButton>(d, "BtnSugerir")->click();
        QCOMPARE(codigo->text(), QStringLiteral("A00025"));
        QTest::keyClick(codigo, Qt::Key_Tab);
        QCOMPARE(hijo<QLabel>(d, "LblEstado")->text(), QStringLiteral("El Artículo \"A00025\" ya existe"));
        QVERIFY(!aceptar->isEnabled());
        QVERIFY(!hijo<QLineEdit>(d, "EdtDescripcion")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), codigo);
        pulsar(d, Qt::Key_F2);
        QVERIFY(d->isVisible());
        // A free code typed after the refusal, this time confirmed with the button instead of Tab.
        // It must clear the status text and enable the accept button again.
        escribir(codigo, QStringLiteral("a00099"));
        QCOMPARE(codigo->text(), QStringLiteral("A00099"));
        hijo<QPushButton>(d, "BtnConfirmar")->click();
        QCOMPARE(hijo<QLabel>(d, "LblEstado")->text(), QString());
        QVERIFY(aceptar->isEnabled());
        pulsar(d, Qt::Key_F2);
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Debe asignar una Descripción") });
        m_msj.limpiar();
        pulsar(d, Qt::Key_Escape);
    });
    QCOMPARE(AbrirArticulosAltaRapida(QString(), art), int(mrCancel));
    // Neither the refused code nor the accepted A00099 reaches the caller's record when the dialog
    // is cancelled. The counter is still 25 because asking for a proposal reserves nothing.
    QCOMPARE(art.Codigo, QStringLiteral("ORIGEN"));
    QCOMPARE(art.IdArticulo, 0);
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos").toInt(), 1);
    QCOMPARE(proximo(), qint64(25));
}

// A refused insert closes the dialog with cancel and leaves the counter where it was.
void TstCodificacion::altaRapidaFallaLaGrabacion()
{
    TRArticulo art;
    // The same proposed code saves without trouble in altaRapidaConCodigoSugerido; here the typed
    // description, with its Ω, makes the insert fail. The one message it raises is counted and
    // then cleared for cleanup().
    QCOMPARE(altaRapida(QStringLiteral("A00025"), true, QStringLiteral("Resistencia 10 Ω"), art), int(mrCancel));
    QCOMPARE(m_msj.entradas().size(), 1);
    m_msj.limpiar();
    QCOMPARE(art.IdArticulo, 0);
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos").toInt(), 0);
    QCOMPARE(proximo(), qint64(25));
}

// Two workstations were proposed the same code: the first saves it, the second is refused.
void TstCodificacion::mismoCodigoSugeridoEnDosPuestos()
{
    QString primero;
    QString segundo;
    QVERIFY(GetProxCodigoAutomatico(kObjetoArticulos, 0, primero));
    QVERIFY(GetProxCodigoAutomatico(kObjetoArticulos, 0, segundo));
    // A proposal only reads the counter, so two requests with no save between them both give
    // A00025. The clash must be caught when saving.
    QCOMPARE(primero, segundo);
    TRArticulo a;
    TRArticulo b;
    b.Codigo = QStringLiteral("SIN CAMBIO");
    QCOMPARE(GrabaArticuloAltaRapida(a, primero, QStringLiteral("Uno"), true, 0), TAltaRapida::Grabado);
    QCOMPARE(GrabaArticuloAltaRapida(b, segundo, QStringLiteral("Dos"), true, 0), TAltaRapida::CodigoExistente);
    QCOMPARE(b.Codigo, QStringLiteral("SIN CAMBIO"));
    QCOMPARE(valor("SELECT GROUP_CONCAT(Descripcion) FROM Articulos WHERE Codigo = 'A00025'").toString(),
        QStringLiteral("Uno"));
    // Moved once, by the first save; the refused one must not use up a number.
    QCOMPARE(proximo(), qint64(26));
}

// Another workstation holds the codification row while it saves the proposed code; this one waits
// for its commit, sees the article and is refused.
void TstCodificacion::segundoPuestoEsperaAlPrimero()
{
    std::atomic<bool> bloqueado { false };
    std::atomic<bool> confirmado { false };
    std::atomic<bool> hecho { false };
    QString error;
    // A database connection in Qt may be used only by the thread that opened it, so the second
    // workstation opens its own here.
    std::thread otro([&] {
        {
            QSqlDatabase db = NvTestDb::abrirConexion(QStringLiteral("otro_puesto"), m_db.nombre());
            QSqlQuery q(db);
            // FOR UPDATE locks the codification row until the commit, which is what the other save
            // has to wait for. The chain stops at the first statement that fails, so lastError()
            // still belongs to that one.
            bool ok = db.transaction()
                && q.exec("SELECT Id_Codificacion FROM Codificacion WHERE Id_Objeto = 1 AND Id_ConjuntoArt = 0 "
                          "AND Id_Entidad = 1 AND NOT(Estado = 22) FOR UPDATE")
                && q.exec("INSERT INTO Articulos (Id_Entidad, Codigo, CodigoExtenso, Descripcion) "
                          "VALUES (1, 'A00025', 'A00025', 'Del otro puesto')")
                && q.exec("UPDATE Codificacion SET ProxNroCodigo := (ProxNroCodigo + 1) WHERE Id_Codificacion = 1");
            if (!ok)
                error = q.lastError().text();
            // Set even when a statement failed, or the main thread would wait forever in its loop.
            bloqueado = true;
            // Keeps the transaction open long enough for the main thread to start its save and run
            // into the lock.
            QThread::msleep(700);
            // Must come before the commit. The commit frees the waiting save, which could return
            // and read this flag before a later line had set it, and the test would fail although
            // the save did wait.
            confirmado = true;
            hecho = ok && db.commit();
            db.close();
        }
        // The inner block ends first so that db and q are gone by now; Qt requires that no
        // connection object or query is in use when its connection is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("otro_puesto"));
    });
    while (!bloqueado)
        QThread::msleep(5);
    TRArticulo art;
    const TAltaRapida r = GrabaArticuloAltaRapida(art, QStringLiteral("A00025"), QStringLiteral("Mío"), true, 0);
    // Read before join(): once the thread has ended the flag is true in any case and would prove
    // nothing.
    const bool espero = confirmado;
    // Joined before the checks, because a failed check returns from the test and destroying a
    // thread that was not joined ends the program. After it, hecho and error are final.
    otro.join();
    QVERIFY2(hecho, qPrintable(error));
    QVERIFY2(espero, "the save did not wait for the other workstation");
    QCOMPARE(r, TAltaRapida::CodigoExistente);
    QCOMPARE(valor("SELECT GROUP_CONCAT(Descripcion) FROM Articulos WHERE Codigo = 'A00025'").toString(),
        QStringLiteral("Del otro puesto"));
    // One step from 25, made by the other workstation's own update.
    QCOMPARE(proximo(), qint64(26));
}

void TstCodificacion::pantallaDeCodificacion()
{
    // Picks Articulos for 1 and Clientes for any other id. setCurrentIndex() doesn't emit
    // activated(), which Qt sends only for a choice by the user, so it is emitted by hand.
    const auto elegirObjeto = [](QDialog* d, int idObjeto) {
        auto* objeto = hijo<QComboBox>(d, "EdtId_Objeto");
        const int i = objeto->findText(idObjeto == 1 ? QStringLiteral("Articulos") : QStringLiteral("Clientes"));
        objeto->setCurrentIndex(i);
        emit objeto->activated(i);
    };
    // "&Grabar" of a second row for articles is refused and the row dropped; one for customers is
    // saved; "&Aceptar [F2]" of a duplicate keeps it for correction.
    alAbrirse([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Configurar Codificación"));
        auto* conjunto = hijo<QComboBox>(d, "EdtId_ConjuntoArt");
        QVERIFY(conjunto->isVisible());
        boton(d, QStringLiteral("&Nuevo"))->click();
        QCOMPARE(QApplication::focusWidget(), hijo<QComboBox>(d, "EdtId_Objeto"));
        elegirObjeto(d, 1);
        boton(d, QStringLiteral("&Grabar"))->click();
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Ya existe una codificación para Articulos") });
        m_msj.limpiar();
        // Still the one row from init(): the refused new row was taken out of the table.
        QCOMPARE(d->findChild<QTableView*>()->model()->rowCount(), 1);

        boton(d, QStringLiteral("&Nuevo"))->click();
        elegirObjeto(d, 10);
        // The article set applies to articles, so choosing customers hides its field.
        QVERIFY(!conjunto->isVisible());
        escribir(hijo<QLineEdit>(d, "EdtPrefijo"), QStringLiteral("cl"));
        boton(d, QStringLiteral("&Grabar"))->click();
        QCOMPARE(d->findChild<QTableView*>()->model()->rowCount(), 2);

        boton(d, QStringLiteral("&Nuevo"))->click();
        elegirObjeto(d, 10);
        pulsar(d, Qt::Key_F2);
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Ya existe una codificación para Clientes") });
        m_msj.limpiar();
        QVERIFY(d->isVisible());
        // Unlike after "&Grabar", the duplicate row stays, and the focus goes to the field that
        // has to be corrected.
        QCOMPARE(QApplication::focusWidget(), hijo<QComboBox>(d, "EdtId_Objeto"));
        pulsar(d, Qt::Key_Escape);
    });
    // Esc drops only the pending duplicate. The customers row was already written by "&Grabar" and
    // survives the cancel, as the query below shows, with its prefix turned from "cl" to "CL".
    QCOMPARE(AbrirCodificacionABM(), int(mrCancel));
    QCOMPARE(valor("SELECT GROUP_CONCAT(CONCAT(Id_Objeto, ' ', Objeto, ' ', Prefijo, ' ', Id_Entidad, ' ', "
                   "LargoTotal, ' ', Estado) ORDER BY Id_Codificacion) FROM Codificacion")
                 .toString(),
        QStringLiteral("1 Articulos A 1 6 20,10 Clientes CL 1 10 20"));

    // Deleting the articles row leaves articles unproposed; a new row for them can be made.
    alAbrirse([&](QDialog* d) {
        // The answer has to be set before the click, since the question is asked and answered
        // while the click is handled.
        m_msj.responder(mrYes);
        boton(d, QStringLiteral("&Elimina"))->click();
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Seguro de eliminar la codificación para Articulos") });
        m_msj.limpiar();
        QString codigo;
        // Checked while the dialog is still open: the deletion takes effect at once, without
        // waiting for F2.
        QVERIFY(!GetProxCodigoAutomatico(kObjetoArticulos, 0, codigo));
        boton(d, QStringLiteral("&Nuevo"))->click();
        elegirObjeto(d, 1);
        escribir(hijo<QLineEdit>(d, "EdtPrefijo"), QStringLiteral("N"));
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirCodificacionABM(), int(mrOk));
    QString codigo;
    QVERIFY(GetProxCodigoAutomatico(kObjetoArticulos, 0, codigo));
    // The new row has only its object and prefix set by the test, so N1 shows that it starts
    // counting at 1 and adds no filling.
    QCOMPARE(codigo, QStringLiteral("N1"));
}

QTEST_MAIN(TstCodificacion)
#include "tst_Codificacion.moc"
