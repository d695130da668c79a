#include "NvPruebaDialogos.h"
#include "RegistroMensajes.h"
#include "qmkAppMessage.h"
#include "qmkGanchos.h"
#include "ui/GanchosDialogos.h"
#include "ui/SystemInfo.h"
#include "ui/TAppMsg.h"
#include "ui/qmkInfo.h"
#include "ui/qmkVerTxt.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// The value shown beside a caption of the system-information window.
QString valorDe(QDialog* d, const QString& etiqueta)
{
    for (QFormLayout* f : d->findChildren<QFormLayout*>()) {
        for (int i = 0; i < f->rowCount(); ++i) {
            auto* l = qobject_cast<QLabel*>(f->itemAt(i, QFormLayout::LabelRole)
                    ? f->itemAt(i, QFormLayout::LabelRole)->widget()
                    : nullptr);
            auto* v = f->itemAt(i, QFormLayout::FieldRole)
                ? qobject_cast<QLabel*>(f->itemAt(i, QFormLayout::FieldRole)->widget())
                : nullptr;
            if (l && v && l->text() == etiqueta)
                return v->text();
        }
    }
    return QStringLiteral("(no row)");
}

} // namespace

class TstQmkVerTxt : public QObject {
    Q_OBJECT

    TAppMsg m_appMsg;

private slots:
    // The search prompt's answer and the message it gives.
    void buscar_data()
    {
        QTest::addColumn<QString>("buscado"); // empty: the prompt is cancelled
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("first line") << "primera" << QStringList();
        QTest::newRow("accents and ñ") << "ñandú" << QStringList();
        QTest::newRow("plain letters differ") << "nandu" << QStringList { "No encontré \"nandu\"" };
        QTest::newRow("missing") << "zzz" << QStringList { "No encontré \"zzz\"" };
        QTest::newRow("prompt cancelled") << "" << QStringList();
    }

    void buscar()
    {
        QFETCH(QString, buscado);
        QFETCH(QStringList, mensajes);
        RegistroMensajes registro;
        QString texto = QStringLiteral("Primera línea\r\nun ÑANDÚ corre\r\nfin");
        QString tituloPregunta;
        bool focoEnEditor = false;
        alAbrirse([&](QDialog* visor) {
            alAbrirse([&](QDialog* pregunta) {
                tituloPregunta = pregunta->windowTitle();
                if (buscado.isEmpty()) {
                    pulsar(pregunta, Qt::Key_Escape);
                    return;
                }
                hijo<QLineEdit>(pregunta, "EditLinea")->setText(buscado);
                pulsar(pregunta, Qt::Key_Return);
            });
            QTest::mouseClick(hijo<QPushButton>(visor, "JvXPBtnBuscar"), Qt::LeftButton);
            focoEnEditor = visor->focusWidget() == hijo<QPlainTextEdit>(visor, "cxRichEdit");
            pulsar(visor, Qt::Key_Escape);
        });
        AbrirQmkVerTxt(QStringLiteral("Abonos"), texto);
        QCOMPARE(tituloPregunta, QStringLiteral("Buscar Texto"));
        QCOMPARE(registro.textos(), mensajes);
        QVERIFY(focoEnEditor);
    }

    void devuelveLoEscritoYGuarda()
    {
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("nota.txt"));
        {
            QFile viejo(archivo);
            QVERIFY(viejo.open(QIODevice::WriteOnly));
            viejo.write(QByteArray(500, 'x'));
        }
        QString texto = QStringLiteral("año 1\r\ndos");
        QString titulo;
        bool maximizado = false;
        alAbrirse([&](QDialog* visor) {
            titulo = visor->windowTitle();
            maximizado = visor->windowState() & Qt::WindowMaximized;
            auto* editor = hijo<QPlainTextEdit>(visor, "cxRichEdit");
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, " y m");
            editor->insertPlainText(QStringLiteral("ás"));
            alAbrirse([&](QDialog* guardar) {
                auto* dlg = qobject_cast<QFileDialog*>(guardar);
                QVERIFY(dlg);
                QCOMPARE(dlg->windowTitle(), QStringLiteral("Guardar Archivo de Texto"));
                QCOMPARE(dlg->defaultSuffix(), QStringLiteral("txt"));
                dlg->setDirectory(dir.path());
                hijo<QLineEdit>(dlg, "fileNameEdit")->setText(QStringLiteral("nota"));
                static_cast<QDialog*>(dlg)->accept();
            });
            QTest::mouseClick(hijo<QPushButton>(visor, "JvXPBtnSave"), Qt::LeftButton);
            QTest::mouseClick(hijo<QPushButton>(visor, "cxBtnSalir"), Qt::LeftButton);
        });
        AbrirQmkVerTxt(QStringLiteral("Texto"), texto);
        QCOMPARE(titulo, QStringLiteral("Texto"));
        QVERIFY(maximizado);
        QCOMPARE(texto, QStringLiteral("año 1\r\ndos y más"));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a\xf1o 1\r\ndos y m\xe1s\r\n"));
    }

    void informacionDeSistema()
    {
        // No network here: the public address must stay empty without blocking or a message.
        RegistroMensajes registro;
        QString bits64, ramTotal, caption, equipo, usuario, ipPublica;
        int direcciones = -1;
        alAbrirse([&](QDialog* d) {
            caption = d->windowTitle();
            bits64 = valorDe(d, QStringLiteral("64 Bits"));
            ramTotal = valorDe(d, QStringLiteral("Total"));
            equipo = valorDe(d, QStringLiteral("Nombre Equipo"));
            usuario = valorDe(d, QStringLiteral("Usuario Actual"));
            ipPublica = valorDe(d, QStringLiteral("IP Publica"));
            direcciones = d->findChild<QComboBox*>(QStringLiteral("CmbxIpLocales"))->count();
            QTest::qWait(50);
            ipPublica += valorDe(d, QStringLiteral("IP Publica"));
            QTest::mouseClick(hijo<QPushButton>(d, "JvXPBtnAceptar"), Qt::LeftButton);
        });
        AbrirSystemInfo();
        QCOMPARE(caption, QStringLiteral("Información de Sistema"));
        if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"))
            QCOMPARE(bits64, QStringLiteral("SI"));
        QVERIFY2(ramTotal.endsWith(QLatin1String("GB")) || ramTotal.endsWith(QLatin1String("MB")),
            qPrintable(ramTotal));
        QCOMPARE(equipo, QSysInfo::machineHostName());
        QVERIFY(!usuario.isEmpty());
        QVERIFY(direcciones >= 1);
        QVERIFY(ipPublica.isEmpty() || ipPublica.contains(u'.'));
        QVERIFY(registro.vacio());
    }

    void acercaDe()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("acercaDe"));
        db.setHostName(QStringLiteral("servidor1"));
        db.setUserName(QStringLiteral("dvx00_cajero"));
        db.setDatabaseName(QStringLiteral("dvx00_ferreteria"));
        Ganchos::conexion = [] { return QSqlDatabase::database(QStringLiteral("acercaDe"), false); };
        GanchosDialogos::versionPrograma = [] { return QStringLiteral("3.2.1.0"); };
        QString version, servidor, usuario, empresa, infoTitulo;
        alAbrirse([&](QDialog* d) {
            version = hijo<QLabel>(d, "LblVersion")->text();
            servidor = hijo<QLineEdit>(d, "EditServidor")->text();
            usuario = hijo<QLineEdit>(d, "EditUsuario")->text();
            empresa = hijo<QLineEdit>(d, "EditDB")->text();
            alAbrirse([&](QDialog* info) {
                infoTitulo = info->windowTitle();
                pulsar(info, Qt::Key_Escape);
            });
            QTest::mouseClick(hijo<QPushButton>(d, "JvXPBtnInfoSistema"), Qt::LeftButton);
            pulsar(d, Qt::Key_Escape);
        });
        AbrirQmkInfo();
        Ganchos::conexion = nullptr;
        GanchosDialogos::versionPrograma = nullptr;
        QCOMPARE(version, QStringLiteral("Versión : 3.2.1.0"));
        QCOMPARE(servidor, QStringLiteral("servidor1"));
        QCOMPARE(usuario, QStringLiteral("cajero"));
        QCOMPARE(empresa, QStringLiteral("ferreteria"));
        QCOMPARE(infoTitulo, QStringLiteral("Información de Sistema"));
    }
};

QTEST_MAIN(TstQmkVerTxt)
#include "tst_qmkVerTxt.moc"
