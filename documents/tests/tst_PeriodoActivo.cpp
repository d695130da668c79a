// The active period of new documents and its settings screen, against a firm database made by the
// program's own scripts, with the server's today pinned to 2024-05-31 through the session's
// timestamp (the screen's cases pin their own day).

#include "ComprobantesPeriodoActivo.h"
#include "DtMod.h"
#include "DtModComprobantesPeriodoActivo.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "Registros.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Checks that a document date is accepted or refused according to the company's active-period row,
// and that the settings screen shows and stores that row. Each case starts with
// ComprobantesPeriodoActivoDatos empty, then inserts a row itself or lets the check or the screen
// create one. The server's day is pinned in the session of DtMod's connection, which keeps the
// expected dates fixed. Screen cases register a callback before opening the dialog, and the
// callback closes it; the test then compares what the callback saw, the stored row and the
// recorded messages.
const QString kFueraDeRango = QStringLiteral(
    "El Comprobante que desea dar de alta, se encuentra fuera del rango de tiempo establecido");
// Follows the out-of-range error for the user with profile 1; the user with profile 2 gets the
// error alone.
const QString kConfirmar = QStringLiteral("Confirmar el Alta del comprobante fuera de Rango.?");

// How the company's row stands in a chequeo case: not stored, stored with Activo FALSE, active
// with the table's own month counts, or active with SoloMesEnCurso set.
enum Ventana { SinFila, Apagada, DosMeses, MesEnCurso };

} // namespace

// The data table carries Ventana through Qt's meta-type system; the macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Ventana)

class TstPeriodoActivo : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_periodo"), false };
    // Built from m_db, and m_mensajes is taken from it, so the three members must keep this order:
    // C++ initialises them as declared and destroys them in reverse.
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Ventana>();
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        // The users differ in profile: 7 has profile 1 and may confirm a date out of range, 8 has
        // profile 2 and may not.
        ejecutar(QStringLiteral("INSERT INTO Usuarios (Id_Usuario, Usuario, Id_Perfil, Estado) VALUES "
                                "(7, 'ADMIN', 1, 20), (8, 'CAJERO', 2, 20)"));
        QSqlQuery q(DtMod->MyConnection());
        // SET TIMESTAMP affects the current session alone, so it has to run on DtMod's connection;
        // the comparison after it proves that GetFechaHoraServidor sees the pinned day.
        QVERIFY(q.exec(QStringLiteral("SET TIMESTAMP = UNIX_TIMESTAMP('2024-05-31 10:00:00')")));
        QCOMPARE(GetFechaHoraServidor().date(), QDate(2024, 5, 31));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    void init()
    {
        // QtTest calls init before each data row as well, so no row of chequeo inherits the window
        // stored by the one before.
        ejecutar(QStringLiteral("DELETE FROM ComprobantesPeriodoActivoDatos"));
        m_mensajes.limpiar();
    }

    // Puts back the two things a case may change outside the table: the active user and the pinned
    // day, which pantallaVentana moves.
    void cleanup()
    {
        UsuarioActivo.IdUsuario = 0;
        fijarHoy(QDate(2024, 5, 31));
    }

    // QtTest runs only private slots that return void and take no arguments, so the parameter
    // keeps this helper from running as a test; the return value does the same for fila.
    void fijarHoy(const QDate& d)
    {
        QSqlQuery q(DtMod->MyConnection());
        QVERIFY(q.exec(
            QStringLiteral("SET TIMESTAMP = UNIX_TIMESTAMP('%1 10:00:00')").arg(d.toString(Qt::ISODate))));
    }

    // Gives the stored row as one text to compare: 1/2/2/1/0 is company 1, two months back, two
    // ahead, active, not limited to the current month.
    QString fila()
    {
        return m_db
            .valor(QStringLiteral("SELECT CONCAT_WS('/', Id_Entidad, MesesAtras, MesesAdelante, Activo, "
                                  "SoloMesEnCurso) FROM ComprobantesPeriodoActivoDatos"))
            .toString();
    }

    void chequeo_data()
    {
        QTest::addColumn<Ventana>("ventana");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QStringList>("mensajes");

        const QStringList ninguno;
        const QStringList error { kFueraDeRango };
        const QStringList pregunta { kFueraDeRango, kConfirmar };
        // One day past the limit: May 31 less two months is March 31, which is still accepted, so
        // March 30 is the first date refused.
        const QDate fuera(2024, 3, 30);
        QTest::newRow("fecha vacia") << DosMeses << QDate() << 8 << 0 << true << ninguno;
        QTest::newRow("sin fila") << SinFila << fuera << 8 << 0 << true << ninguno;
        QTest::newRow("apagada") << Apagada << fuera << 8 << 0 << true << ninguno;
        QTest::newRow("hoy") << DosMeses << QDate(2024, 5, 31) << 8 << 0 << true << ninguno;
        QTest::newRow("dos meses atras") << DosMeses << QDate(2024, 3, 31) << 8 << 0 << true << ninguno;
        QTest::newRow("un dia antes") << DosMeses << fuera << 8 << 0 << false << error;
        QTest::newRow("dos meses adelante") << DosMeses << QDate(2024, 7, 31) << 8 << 0 << true << ninguno;
        QTest::newRow("un dia despues") << DosMeses << QDate(2024, 8, 1) << 8 << 0 << false << error;
        QTest::newRow("mes en curso, primer dia")
            << MesEnCurso << QDate(2024, 5, 1) << 8 << 0 << true << ninguno;
        // April 30 lies within two months of May 31, so its refusal shows that SoloMesEnCurso
        // overrides the month counts.
        QTest::newRow("mes en curso, mes anterior")
            << MesEnCurso << QDate(2024, 4, 30) << 8 << 0 << false << error;
        QTest::newRow("mes en curso, mes siguiente")
            << MesEnCurso << QDate(2024, 6, 1) << 8 << 0 << false << error;
        QTest::newRow("administrador confirma") << DosMeses << fuera << 7 << int(mrYes) << true << pregunta;
        QTest::newRow("administrador no confirma")
            << DosMeses << fuera << 7 << int(mrNo) << false << pregunta;
        // The prepared Yes must have no effect: user 8 is not asked, so the result is false and
        // only the error is recorded.
        QTest::newRow("otro usuario dice si") << DosMeses << fuera << 8 << int(mrYes) << false << error;
    }

    void chequeo()
    {
        QFETCH(Ventana, ventana);
        QFETCH(QDate, fecha);
        QFETCH(int, usuario);
        QFETCH(int, respuesta);
        QFETCH(bool, resultado);
        QFETCH(QStringList, mensajes);

        // The month counts are left out of the INSERT, so the column defaults apply; the cases at
        // March 31 and July 31 rely on both being 2.
        if (ventana != SinFila)
            ejecutar(QStringLiteral(
                "INSERT INTO ComprobantesPeriodoActivoDatos (Id_Entidad, Activo, SoloMesEnCurso) "
                "VALUES (1, %1, %2)")
                         .arg(ventana == Apagada ? QStringLiteral("FALSE") : QStringLiteral("TRUE"),
                             ventana == MesEnCurso ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
        UsuarioActivo.IdUsuario = usuario;
        if (respuesta != 0)
            m_mensajes.responder(respuesta);

        QCOMPARE(ChkPeriodoActivo(fecha), resultado);
        QCOMPARE(m_mensajes.textos(), mensajes);
        if (!mensajes.isEmpty())
            QCOMPARE(m_mensajes.entradas().first().icono, PresentadorMensajes::Icono::Error);
    }

    void laPrimeraConsultaCreaLaFila()
    {
        // A date more than four years back passes because the row this call creates is inactive.
        QVERIFY(ChkPeriodoActivo(QDate(2020, 1, 1)));
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Id_Entidad, SoloMesEnCurso, MesesAtras, MesesAdelante, Activo "
                                      "FROM ComprobantesPeriodoActivoDatos")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toBool(), false);
        QCOMPARE(q.value(2).toInt(), 2);
        QCOMPARE(q.value(3).toInt(), 2);
        QCOMPARE(q.value(4).toBool(), false);
        QVERIFY(!q.next());

        // Asked again for the same company, nothing more is added.
        CreaPeriodoActivoEntidad(1);
        QCOMPARE(
            m_db.valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesPeriodoActivoDatos")).toInt(), 1);
        QVERIFY(m_mensajes.vacio());
    }

    // The settings screen. A company without a row gets one with the defaults, shown as they are.
    void pantallaSinFilaLaCreaYLaMuestra()
    {
        QStringList vistos;
        // The callback must be registered before the screen is opened, and its click on BtnSalir
        // is what ends the dialog.
        alAbrirse([&](QDialog* d) {
            vistos << QString::number(hijo<QSpinBox>(d, "EdtMesesAtras")->value())
                   << QString::number(hijo<QSpinBox>(d, "EdtMesesAdelante")->value())
                   << QString::number(hijo<QCheckBox>(d, "ChkActivo")->isChecked())
                   << hijo<QLabel>(d, "LblPeriodo")->text();
            hijo<QPushButton>(d, "BtnSalir")->click();
        });
        AbrirComprobantesPeriodoActivo();
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(vistos, (QStringList { "2", "2", "0", "Periodo Activo" }));
        QCOMPARE(fila(), QStringLiteral("1/2/2/0/0"));
        QVERIFY(m_mensajes.vacio());
    }

    void pantallaVentana_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<int>("atras");
        QTest::addColumn<int>("adelante");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cero atras") << QDate(2024, 5, 15) << 0 << 2
                                    << "Periodo Activo del 15-05-24 al 15-07-24";
        // Three months before May 31 would be February 31, cut to the 29th in a leap year; one
        // month after would be June 31, cut to the 30th.
        QTest::newRow("dia cortado por un mes corto")
            << QDate(2024, 5, 31) << 3 << 1 << "Periodo Activo del 29-02-24 al 30-06-24";
        QTest::newRow("cambio de anio")
            << QDate(2024, 1, 10) << 2 << 12 << "Periodo Activo del 10-11-23 al 10-01-25";
    }

    void pantallaVentana()
    {
        QFETCH(QDate, hoy);
        QFETCH(int, atras);
        QFETCH(int, adelante);
        QFETCH(QString, texto);
        fijarHoy(hoy);
        QString visto;
        alAbrirse([&](QDialog* d) {
            hijo<QSpinBox>(d, "EdtMesesAdelante")->setValue(adelante);
            hijo<QSpinBox>(d, "EdtMesesAtras")->setValue(atras);
            // Read after both edits, since the label carries no dates when the screen opens; they
            // appear although Activo is still off.
            visto = hijo<QLabel>(d, "LblPeriodo")->text();
            pulsar(d, Qt::Key_Escape);
        });
        AbrirComprobantesPeriodoActivo();
        QCOMPARE(visto, texto);
        // Leaving by Esc keeps the edits too.
        QCOMPARE(fila(), QStringLiteral("1/%1/%2/0/0").arg(atras).arg(adelante));
    }

    void pantallaGrabaSoloLoCambiado()
    {
        CreaPeriodoActivoEntidad(1);
        alAbrirse([&](QDialog* d) {
            hijo<QCheckBox>(d, "ChkActivo")->click();
            hijo<QPushButton>(d, "BtnSalir")->click();
        });
        AbrirComprobantesPeriodoActivo();
        QCOMPARE(fila(), QStringLiteral("1/2/2/1/0"));

        // Left untouched, the screen writes nothing: a change made elsewhere while it was open stays.
        alAbrirse([&](QDialog* d) {
            // The dialog was loaded with 2 months back and Activo on; had it saved on leaving, the
            // row would read 1/2/2/1/0 again.
            ejecutar(
                QStringLiteral("UPDATE ComprobantesPeriodoActivoDatos SET MesesAtras = 5, Activo = FALSE"));
            hijo<QPushButton>(d, "BtnSalir")->click();
        });
        AbrirComprobantesPeriodoActivo();
        QCOMPARE(fila(), QStringLiteral("1/5/2/0/0"));
        QVERIFY(m_mensajes.vacio());
    }
};

QTEST_MAIN(TstPeriodoActivo)
#include "tst_PeriodoActivo.moc"
