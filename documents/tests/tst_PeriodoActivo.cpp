// The active period of new documents against a firm database made by the program's own scripts,
// with the server's today pinned to 2024-05-31 through the session's timestamp.

#include "DtMod.h"
#include "DtModComprobantesPeriodoActivo.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "Registros.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

const QString kFueraDeRango
    = QStringLiteral("El Comprobante que desea dar de alta, se encuentra fuera del rango de tiempo establecido");
const QString kConfirmar = QStringLiteral("Confirmar el Alta del comprobante fuera de Rango.?");

enum Ventana { SinFila, Apagada, DosMeses, MesEnCurso };

} // namespace

Q_DECLARE_METATYPE(Ventana)

class TstPeriodoActivo : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_periodo"), false };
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
        ejecutar(QStringLiteral("INSERT INTO Usuarios (Id_Usuario, Usuario, Id_Perfil, Estado) VALUES "
                                "(7, 'ADMIN', 1, 20), (8, 'CAJERO', 2, 20)"));
        QSqlQuery q(DtMod->MyConnection());
        QVERIFY(q.exec(QStringLiteral("SET TIMESTAMP = UNIX_TIMESTAMP('2024-05-31 10:00:00')")));
        QCOMPARE(GetFechaHoraServidor().date(), QDate(2024, 5, 31));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    void init()
    {
        ejecutar(QStringLiteral("DELETE FROM ComprobantesPeriodoActivoDatos"));
        m_mensajes.limpiar();
    }

    void cleanup() { UsuarioActivo.IdUsuario = 0; }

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
        const QDate fuera(2024, 3, 30);
        QTest::newRow("fecha vacia") << DosMeses << QDate() << 8 << 0 << true << ninguno;
        QTest::newRow("sin fila") << SinFila << fuera << 8 << 0 << true << ninguno;
        QTest::newRow("apagada") << Apagada << fuera << 8 << 0 << true << ninguno;
        QTest::newRow("hoy") << DosMeses << QDate(2024, 5, 31) << 8 << 0 << true << ninguno;
        QTest::newRow("dos meses atras") << DosMeses << QDate(2024, 3, 31) << 8 << 0 << true << ninguno;
        QTest::newRow("un dia antes") << DosMeses << fuera << 8 << 0 << false << error;
        QTest::newRow("dos meses adelante") << DosMeses << QDate(2024, 7, 31) << 8 << 0 << true << ninguno;
        QTest::newRow("un dia despues") << DosMeses << QDate(2024, 8, 1) << 8 << 0 << false << error;
        QTest::newRow("mes en curso, primer dia") << MesEnCurso << QDate(2024, 5, 1) << 8 << 0 << true << ninguno;
        QTest::newRow("mes en curso, mes anterior")
            << MesEnCurso << QDate(2024, 4, 30) << 8 << 0 << false << error;
        QTest::newRow("mes en curso, mes siguiente")
            << MesEnCurso << QDate(2024, 6, 1) << 8 << 0 << false << error;
        QTest::newRow("administrador confirma") << DosMeses << fuera << 7 << int(mrYes) << true << pregunta;
        QTest::newRow("administrador no confirma") << DosMeses << fuera << 7 << int(mrNo) << false << pregunta;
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

        if (ventana != SinFila)
            ejecutar(QStringLiteral("INSERT INTO ComprobantesPeriodoActivoDatos (Id_Entidad, Activo, SoloMesEnCurso) "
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
        QCOMPARE(m_db.valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesPeriodoActivoDatos")).toInt(), 1);
        QVERIFY(m_mensajes.vacio());
    }
};

QTEST_GUILESS_MAIN(TstPeriodoActivo)
#include "tst_PeriodoActivo.moc"
