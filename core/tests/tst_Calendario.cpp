// The events calendar on a firm database: who sees which events, the privacy question, events
// created by code, the branch's working days and hours, the reminders and the right that allows
// them, and the screens themselves.

#include "AplicaPermisos.h"
#include "Calendario.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "GanchosDialogos.h"
#include "NvFirmaPrueba.h"
#include "NvCapturas.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "Registros.h"
#include "qmkCalendario.h"
#include "qmkGanchos.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

namespace {

const QDateTime kAhora(QDate(2025, 5, 7), QTime(10, 0)); // a Wednesday


} // namespace

class TstCalendario : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_calendario"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    void usuario(int id, const QString& nombre)
    {
        UsuarioActivo = TRUsuario();
        UsuarioActivo.IdUsuario = id;
        UsuarioActivo.Usuario = nombre;
    }
    void evento(qint64 entidad, int usuario, bool publico, const QString& titulo, const QString& inicio)
    {
        ejecutar(QStringLiteral("INSERT INTO CalendarioEventos (Id_Entidad, Id_Sucursal, Id_Usuario, EventoPublico, "
                                "Caption, Start, Finish) VALUES (%1, 1, %2, %3, '%4', '%5', '%5' + INTERVAL 1 HOUR)")
                     .arg(entidad)
                     .arg(usuario)
                     .arg(publico ? 1 : 0)
                     .arg(titulo, inicio));
    }
    QStringList titulosVistos()
    {
        QStringList t;
        for (const TEventoCalendario& e :
            DtModZtScheduler()->Eventos(QDateTime(QDate(2025, 1, 1), {}), QDateTime(QDate(2026, 1, 1), {})))
            t << e.titulo;
        return t;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        // As the program's composition fills them.
        GanchosCalendario::filtroSis = [](quint8 flags) { return GetFiltroSis(flags, QString()); };
        GanchosCalendario::idEntidadActiva = [] { return GetIdEntidadActiva(); };
        GanchosCalendario::idSucursalActiva = [] { return GetIdSucursalActiva(); };
        GanchosCalendario::inicCalendarioConf = InicCalendarioConf;
        GanchosCalendario::aplicaPermisosUsuario = AplicaPermisosUsuario;
        GanchosDialogos::fechaHoraServidor = [] { return kAhora; };
        ejecutar(QStringLiteral("INSERT INTO Usuarios (Id_Usuario, Usuario, Nombre, Id_Perfil, Estado) VALUES "
                                "(7, 'ana', 'Ana', 50, 20), (8, 'beto', 'Beto', 50, 20), (9, 'admin', 'Admin', 1, 20)"));
    }
    void cleanupTestCase()
    {
        GanchosDialogos::fechaHoraServidor = nullptr;
        m_firma.liberar();
    }
    void init()
    {
        m_msj.limpiar();
        usuario(7, QStringLiteral("ana"));
    }
    void cleanup()
    {
        Ganchos::esUsuarioTecnico = nullptr;
        ejecutar(QStringLiteral("DELETE FROM CalendarioEventos"));
        ejecutar(QStringLiteral("DELETE FROM CalendarioConf"));
        AbrirCalendarioEventos(false);
        m_firma.verificarSinMensajes();
    }

    // A user sees own and public events of the active own company; an administrator's calendar
    // all of that company; nobody another own company's, public or not.
    void quienVeQue_data()
    {
        QTest::addColumn<int>("idUsuario");
        QTest::addColumn<bool>("administradoresVenTodo");
        QTest::addColumn<QStringList>("vistos");
        QTest::newRow("perfil 50") << 7 << true << QStringList { "propio", "publico de beto" };
        QTest::newRow("otro perfil 50") << 8 << true << QStringList { "privado de beto", "publico de beto" };
        QTest::newRow("administrador") << 9 << true
                                       << QStringList { "propio", "privado de beto", "publico de beto" };
        QTest::newRow("administrador, recordatorios") << 9 << false << QStringList { "publico de beto" };
    }
    void quienVeQue()
    {
        QFETCH(int, idUsuario);
        QFETCH(bool, administradoresVenTodo);
        QFETCH(QStringList, vistos);
        evento(1, 7, false, QStringLiteral("propio"), QStringLiteral("2025-05-05 09:00"));
        evento(1, 8, false, QStringLiteral("privado de beto"), QStringLiteral("2025-05-06 09:00"));
        evento(1, 8, true, QStringLiteral("publico de beto"), QStringLiteral("2025-05-07 09:00"));
        evento(2, 8, true, QStringLiteral("publico de otra firma"), QStringLiteral("2025-05-07 11:00"));
        usuario(idUsuario, QStringLiteral("u"));
        AbrirCalendarioEventos(administradoresVenTodo);
        QCOMPARE(titulosVistos(), vistos);
    }

    // A new event belongs to the branch, the user and the own company; the question decides its
    // privacy. An event made by code with EventoPublicoTMP is public without the question, and the
    // flag only covers that one.
    void nuevosEventos()
    {
        AbrirCalendarioEventos(true);
        TEventoCalendario e;
        e.titulo = QStringLiteral("Visita");
        e.inicio = QDateTime(QDate(2025, 5, 8), QTime(11, 0));
        e.fin = e.inicio.addSecs(3600);
        m_msj.responder(mrYes);
        QVERIFY(DtModZtScheduler()->Insertar(e) > 0);
        QCOMPARE(m_msj.textos(), QStringList { "Desea que este evento sea únicamente para \" ana \"?" });
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS(',', Id_Entidad, Id_Sucursal, Id_Usuario, EventoPublico) "
                                      "FROM CalendarioEventos WHERE Id_CalEvento = %1")
                           .arg(e.id))
                     .toString(),
            QStringLiteral("1,1,7,0"));
        m_msj.limpiar();

        // A project's delivery reminder.
        TEventoCalendario p;
        p.lugar = QStringLiteral("Calle 1 - Lanus");
        p.inicio = QDateTime(QDate(2025, 5, 10), QTime(8, 0));
        p.fin = p.inicio;
        p.minutosRecordatorio = 15;
        p.titulo = QStringLiteral("C1 - Cliente uno");
        p.idEmpresa = 44;
        DtModZtScheduler()->EventoPublicoTMP = true;
        QVERIFY(DtModZtScheduler()->Insertar(p) > 0);
        QVERIFY(m_msj.vacio());
        QVERIFY(!DtModZtScheduler()->EventoPublicoTMP);
        QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS(',', EventoPublico, Id_Empresa, Location, Start, Finish, "
                                      "ReminderMinutes, ReminderDate) FROM CalendarioEventos WHERE Id_CalEvento = %1")
                           .arg(p.id))
                     .toString(),
            QStringLiteral("1,44,Calle 1 - Lanus,2025-05-10 08:00:00,2025-05-10 08:00:00,15,2025-05-10 07:45:00"));
        // The next one asks again; No makes it public.
        TEventoCalendario otro = e;
        m_msj.responder(mrNo);
        QVERIFY(DtModZtScheduler()->Insertar(otro) > 0);
        QCOMPARE(m_msj.textos().size(), 1);
        QVERIFY(otro.publico);
        m_msj.limpiar();
    }

    // A branch without settings gets Monday to Friday, 09:00 to 18:00 on first use; the settings
    // screen stores what is chosen, for that branch only.
    void diasYHorasLaborables()
    {
        // Another branch's row, first in the table, is not the active branch's.
        ejecutar(QStringLiteral("INSERT INTO CalendarioConf (Id_Entidad, Id_Sucursal, WDSabado, WComienza) "
                                "VALUES (1, 2, TRUE, '07:00')"));
        TCalendarioConf conf;
        QVERIFY(LeerCalendarioConf(conf));
        QCOMPARE(conf.dias, (std::array<bool, 7> { true, true, true, true, true, false, false }));
        QCOMPARE(conf.comienza, QTime(9, 0));
        QCOMPARE(conf.termina, QTime(18, 0));
        QCOMPARE(valor("SELECT COUNT(*) FROM CalendarioConf WHERE Id_Entidad = 1 AND Id_Sucursal = 1").toInt(), 1);

        alAbrirse([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Configuración de Calendario"));
            capturarVentana(d, QStringLiteral("calendario_configuracion"));
            hijo<QCheckBox>(d, "ChkWDSabado")->setChecked(true);
            hijo<QCheckBox>(d, "ChkWDLunes")->setChecked(false);
            hijo<QTimeEdit>(d, "EdtComienza")->setTime(QTime(8, 30));
            QTest::keyClick(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirCalendarioConfig(), int(mrOk));
        QVERIFY(LeerCalendarioConf(conf));
        QCOMPARE(conf.dias, (std::array<bool, 7> { false, true, true, true, true, true, false }));
        QCOMPARE(conf.comienza, QTime(8, 30));

        // An end before the start is refused and the dialog stays.
        alAbrirse([&](QDialog* d) {
            hijo<QTimeEdit>(d, "EdtTermina")->setTime(QTime(7, 0));
            QTest::keyClick(d, Qt::Key_F2);
            QVERIFY(d->isVisible());
            d->reject();
        });
        QCOMPARE(AbrirCalendarioConfig(), int(mrCancel));
        QCOMPARE(m_msj.textos(), QStringList { "El horario laboral debe terminar después de comenzar." });
        m_msj.limpiar();
        QVERIFY(LeerCalendarioConf(conf));
        QCOMPARE(conf.termina, QTime(18, 0));
    }

    // Reminders go off by the server's clock only while the right is held; the window lists the due
    // ones and dismissing one takes it away for good.
    void recordatorios()
    {
        evento(1, 7, false, QStringLiteral("Llamar al banco"), QStringLiteral("2025-05-07 10:05"));
        ejecutar(QStringLiteral("UPDATE CalendarioEventos SET ReminderDate = '2025-05-07 09:50'"));
        evento(1, 7, false, QStringLiteral("Mas tarde"), QStringLiteral("2025-05-07 15:00"));
        ejecutar(QStringLiteral("UPDATE CalendarioEventos SET ReminderDate = '2025-05-07 14:45' WHERE Caption = 'Mas tarde'"));

        AbrirCalendarioEventos(false);
        QVERIFY(!DtModZtScheduler()->Recordatorios);
        RevisarRecordatoriosCalendario();
        QApplication::processEvents();
        const auto ventana = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("FrmRecordatorios") && w->isVisible())
                    return w;
            return static_cast<QWidget*>(nullptr);
        };
        QVERIFY(!ventana());

        Ganchos::esUsuarioTecnico = [] { return true; };
        AbrirCalendarioEventos(false);
        QVERIFY(DtModZtScheduler()->Recordatorios);
        RevisarRecordatoriosCalendario();
        QWidget* w = ventana();
        QVERIFY(w);
        capturarVentana(w, QStringLiteral("calendario_recordatorios"));
        auto* lista = w->findChild<QListWidget*>(QStringLiteral("LstRecordatorios"));
        QCOMPARE(lista->count(), 1);
        QVERIFY(lista->item(0)->text().contains(QStringLiteral("Llamar al banco")));
        w->findChild<QPushButton*>(QStringLiteral("BtnDescartar"))->click();
        QTRY_VERIFY(!ventana());
        QVERIFY(valor("SELECT ReminderDate IS NULL FROM CalendarioEventos WHERE Caption = 'Llamar al banco'").toBool());

        // An administrator's calendar shows everyone's events, the reminders stay the user's own
        // and the public ones.
        evento(1, 8, false, QStringLiteral("Privado de beto"), QStringLiteral("2025-05-07 10:30"));
        ejecutar(QStringLiteral("UPDATE CalendarioEventos SET ReminderDate = '2025-05-07 09:55' "
                                "WHERE Caption = 'Privado de beto'"));
        AbrirCalendarioEventos(true);
        QCOMPARE(DtModZtScheduler()->Eventos(kAhora.addDays(-1), kAhora.addDays(1)).size(), 3);
        QVERIFY(DtModZtScheduler()->RecordatoriosPendientes(kAhora).isEmpty());
    }

    // The screen opens only with its right; it shows the user, the dates ahead from the server's
    // today and the four views over the events of the period.
    void pantalla()
    {
        AbrirCalendario(); // no right: nothing is shown, nothing waits
        Ganchos::esUsuarioTecnico = [] { return true; };
        evento(1, 7, true, QStringLiteral("Reunión de ventas"), QStringLiteral("2025-05-07 11:00"));
        evento(1, 7, true, QStringLiteral("Entrega"), QStringLiteral("2025-05-07 11:30"));
        evento(1, 7, true, QStringLiteral("Feria"), QStringLiteral("2025-04-02 10:00"));
        bool visto = false;
        alAbrirse([&](QDialog* d) {
            visto = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Calendario de Eventos"));
            QCOMPARE(hijo<QLabel>(d, "LblUsuario")->text(), QStringLiteral("Usuario : ana"));
            QCOMPARE(hijo<QLineEdit>(d, "EdtFecha0")->text(), QStringLiteral("07/05/25 Mié"));
            QCOMPARE(hijo<QLineEdit>(d, "EdtFecha10")->text(), QStringLiteral("17/05/25 Sáb"));
            QCOMPARE(hijo<QLineEdit>(d, "EdtFecha120")->text(), QStringLiteral("04/09/25 Jue"));
            auto* vista = static_cast<TVistaCalendario*>(hijo<QWidget>(d, "VistaCalendario"));
            auto* modos = hijo<QComboBox>(d, "CmbVista");
            const QStringList nombres { "dia", "semana", "semanas", "anio" };
            for (int i = 0; i < 4; ++i) {
                modos->setCurrentIndex(i);
                capturarVentana(d, QStringLiteral("calendario_") + nombres.at(i));
            }
            modos->setCurrentIndex(1);
            QCOMPARE(vista->desde(), QDate(2025, 5, 5));
            QCOMPARE(vista->eventos().size(), 2);
            hijo<QPushButton>(d, "BtnDias30")->click();
            QCOMPARE(vista->fecha(), QDate(2025, 6, 6));
            QCOMPARE(vista->eventos().size(), 0);
            modos->setCurrentIndex(3);
            QCOMPARE(vista->eventos().size(), 3);
            // A double click on an empty half hour of the day makes an event there.
            modos->setCurrentIndex(0);
            hijo<QPushButton>(d, "BtnHoy")->click();
            alAbrirse([](QDialog* e) {
                QCOMPARE(e->windowTitle(), QStringLiteral("Nuevo Evento"));
                capturarVentana(e, QStringLiteral("calendario_evento"));
                hijo<QLineEdit>(e, "EdtAsunto")->setText(QStringLiteral("Llamar a Juan"));
                QTest::keyClick(e, Qt::Key_F2);
            });
            m_msj.responder(mrNo);
            QTest::mouseDClick(vista, Qt::LeftButton, {}, QPoint(vista->width() / 2, vista->height() - 4));
            QCOMPARE(m_msj.textos(), QStringList { "Desea que este evento sea únicamente para \" ana \"?" });
            m_msj.limpiar();
            QCOMPARE(vista->eventos().size(), 3);
            QCOMPARE(vista->eventos().last().titulo, QStringLiteral("Llamar a Juan"));
            QCOMPARE(vista->eventos().last().inicio, QDateTime(QDate(2025, 5, 7), QTime(17, 30)));
            // A second opening while it is shown does nothing.
            AbrirCalendario();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        AbrirCalendario();
        QVERIFY(visto);
        QCOMPARE(FeriadoDelDia(QDate(2025, 4, 2)), QStringLiteral("Malvinas Argentinas"));
    }
};

QTEST_MAIN(TstCalendario)
#include "tst_Calendario.moc"
