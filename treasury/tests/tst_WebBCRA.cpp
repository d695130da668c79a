// The central bank's debtor page on local copies: the CUIT goes into the field "CUIT" of every form
// of the page (none on a page without forms, with no error), and "Guardar" writes the page's picture
// into the private temporary folder and opens it from there.

#include "AbrirArchivo.h"
#include "NvPruebaDialogos.h"
#include "RegistroMensajes.h"
#include "WebBCRA.h"
#include "qmkWebControl.h"

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Waits in an event loop of its own until the page has loaded and "Guardar" is enabled.
bool esperarCarga(QPushButton* guardar)
{
    // The nested loop lets the page go on loading while the button is polled every 50 ms.
    QEventLoop bucle;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, &bucle, [&] {
        if (guardar->isEnabled())
            bucle.quit();
    });
    reloj.start(50);
    // Gives up after 30 seconds. With the loop as context object, a shot still pending when the
    // function returns is dropped instead of reaching a destroyed loop.
    QTimer::singleShot(30000, &bucle, &QEventLoop::quit);
    bucle.exec();
    // Read again because the loop also ends on the time limit, which must give false.
    return guardar->isEnabled();
}

} // namespace

class TstWebBCRA : public QObject {
    Q_OBJECT

    RegistroMensajes m_mensajes;

private slots:
    void cuitEnCadaFormulario_data()
    {
        // Each row holds a page and the values expected in "CUIT", one per form, so a page without
        // forms expects an empty list.
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QStringList>("valores");
        QTest::newRow("dos formularios")
            << "bcra_dos_formularios.html" << QStringList { "20123456786", "20123456786" };
        QTest::newRow("sin formulario") << "bcra_sin_formulario.html" << QStringList {};
    }

    void cuitEnCadaFormulario()
    {
        QFETCH(QString, pagina);
        QFETCH(QStringList, valores);
        QStringList leidos;
        bool cargada = false;
        alAbrirse([&](QDialog* d) {
            auto* guardar = hijo<QPushButton>(d, "BtnGuardar");
            cargada = esperarCarga(guardar);
            auto* web = d->findChild<QWebEngineView*>(QStringLiteral("WebBrowser"));
            TWebControl w(web);
            // Called before the loop, which takes its bound from w.FForms.
            w.WebFormNames();
            for (int i = 0; i < w.FForms.size(); ++i)
                leidos << w.WebFormFieldValue(i, QStringLiteral("CUIT"));
            pulsar(d, Qt::Key_Escape);
        });
        AbrirWebBCRA(QUrl::fromLocalFile(QStringLiteral(NV_TEST_DATA_DIR "/") + pagina),
            QStringLiteral("20123456786"));
        // Needed for "sin formulario": its empty list would match even if the page had never
        // loaded.
        QVERIFY(cargada);
        QCOMPARE(leidos, valores);
        QVERIFY(m_mensajes.vacio());
    }

    void guardarEnCarpetaPrivada()
    {
        QTemporaryDir registro;
        const QString anotador = registro.filePath(QStringLiteral("abrio"));
        FijarAbridorArchivos(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("printf '%s' \"$0\" > '") + anotador + u'\'' });
        alAbrirse([&](QDialog* d) {
            auto* guardar = hijo<QPushButton>(d, "BtnGuardar");
            QVERIFY(esperarCarga(guardar));
            guardar->click();
            // Waits with events running until the opener has left its note, and only then closes
            // the dialog.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(anotador), 10000);
            pulsar(d, Qt::Key_Escape);
        });
        AbrirWebBCRA(QUrl::fromLocalFile(QStringLiteral(NV_TEST_DATA_DIR "/bcra_dos_formularios.html")),
            QStringLiteral("20123456786"));
        // Done ahead of the checks, since a failing one returns from the method at once and would
        // skip it.
        FijarAbridorArchivos(QString());
        QFile f(anotador);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString archivo = QString::fromUtf8(f.readAll());
        QCOMPARE(QFileInfo(archivo).absolutePath(), QDir(CarpetaTemporalPrivada()).absolutePath());
        QVERIFY2(QFileInfo(archivo).fileName().startsWith(QStringLiteral("Tmp")), qPrintable(archivo));
        const QImage imagen(archivo);
        QCOMPARE(imagen.size(), QSize(800, 1300));
        QVERIFY(m_mensajes.vacio());
    }
};

// Provides main() and the application object that the dialog and its web view run under.
QTEST_MAIN(TstWebBCRA)
#include "tst_WebBCRA.moc"
