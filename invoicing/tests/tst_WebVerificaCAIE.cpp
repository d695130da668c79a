// The check page of a received document's CAI or CAE on a local copy of the agency's form: every
// field filled from the document, a value that looks like script reaching the page as plain text,
// the page's address on the services host of the settings, and the page's picture written to a new
// file that never replaces one already there.

#include "AbrirArchivo.h"
#include "NvCapturas.h"
#include "NvPruebaDialogos.h"
#include "RegistroMensajes.h"
#include "WebVerificaCAIE.h"
#include "qmkWebControl.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

QUrl PaginaLocal()
{
    return QUrl::fromLocalFile(QStringLiteral(NV_TEST_DATA_DIR "/cae.html"));
}

QWebEngineView* Navegador(QDialog* d)
{
    return d->findChild<QWebEngineView*>(QStringLiteral("WebBrowser"));
}

// The page's first form as the screen left it, field by field, once it has been filled.
QMap<QString, QString> CamposLlenos(QWebEngineView* web, const QStringList& campos)
{
    QMap<QString, QString> r;
    QTest::qWaitFor(
        [&] {
            TWebControl w(web);
            return !w.WebFormFieldValue(0, QStringLiteral("p_nro_doc")).isEmpty();
        },
        15000);
    TWebControl w(web);
    for (const QString& c : campos)
        r[c] = w.WebFormFieldValue(0, c);
    return r;
}

} // namespace

class TstWebVerificaCAIE : public QObject {
    Q_OBJECT

    RegistroMensajes m_msj;
    QTemporaryDir m_dir;

    // Opens the page on a document, lets paso act once its form is filled, and closes it.
    int abrir(const QString& cae, double importe, const std::function<void(QDialog*)>& paso)
    {
        alAbrirse([&](QDialog* d) {
            paso(d);
            pulsar(d, Qt::Key_Escape);
        });
        return AbrirWebVerificaCAIE(PaginaLocal(), QStringLiteral("30712345671"), cae, QStringLiteral("0003"),
            QStringLiteral("00001234"), QStringLiteral("20123456786"), QDate(2026, 3, 7), importe);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        FijarCarpetaImagenesVerificaCAIE(m_dir.path());
        FijarAbridorArchivos(QStringLiteral("/bin/true"));
    }
    void cleanupTestCase()
    {
        FijarCarpetaImagenesVerificaCAIE(QString());
        FijarAbridorArchivos(QStringLiteral("xdg-open"));
    }
    void init() { m_msj.limpiar(); }

    // Each field of the page's first form gets its value; the second form is left alone. A code
    // holding quotes and a closing script tag arrives as the text it is.
    void llenaElFormulario_data()
    {
        QTest::addColumn<QString>("cae");
        QTest::addColumn<double>("importe");
        QTest::addColumn<QString>("importeEsperado");
        QTest::newRow("plain code") << QStringLiteral("71234567890123") << 1234.5 << QStringLiteral("1234.50");
        QTest::newRow("no amount") << QStringLiteral("71234567890123") << 0.0 << QStringLiteral("0.00");
        QTest::newRow("script-like code") << QStringLiteral("7\"1'</script><script>x=1</script>") << 10.0
                                          << QStringLiteral("10.00");
    }
    void llenaElFormulario()
    {
        QFETCH(QString, cae);
        QFETCH(double, importe);
        QFETCH(QString, importeEsperado);
        QMap<QString, QString> campos;
        QString titulo;
        QString segundo;
        const int r = abrir(cae, importe, [&](QDialog* d) {
            titulo = d->windowTitle();
            QWebEngineView* web = Navegador(d);
            campos = CamposLlenos(web,
                { "p_CUIT", "p_CAE", "p_CAI", "p_fch_emision", "p_pto_vta", "p_nro_cbte", "p_importe", "p_nro_doc" });
            segundo = TWebControl(web).WebFormFieldValue(1, QStringLiteral("p_CUIT"));
            if (qEnvironmentVariableIsSet("NV_CAPTURAS"))
                QTest::qWait(1500); // the page is painted a moment after it is filled
            capturarVentana(d, QStringLiteral("comprueba_cai_cae_") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("BtnGuardar"))->isEnabled());
        });
        QCOMPARE(r, int(mrOk));
        QCOMPARE(titulo, QStringLiteral("Comprueba CAI / CAE"));
        const QMap<QString, QString> esperado { { "p_CUIT", "20123456786" }, { "p_CAE", cae }, { "p_CAI", cae },
            { "p_fch_emision", "07/03/2026" }, { "p_pto_vta", "0003" }, { "p_nro_cbte", "00001234" },
            { "p_importe", importeEsperado }, { "p_nro_doc", "30712345671" } };
        QCOMPARE(campos, esperado);
        QCOMPARE(segundo, QStringLiteral("sin cambios"));
    }

    // The page's path is fixed; its host comes from the settings, the agency's when none is set.
    void direccionDeLaPagina()
    {
        const QUrl u = DireccionVerificaCAE();
        QCOMPARE(u.scheme(), QStringLiteral("https"));
        QCOMPARE(u.host(), QStringLiteral("serviciosweb.afip.gob.ar"));
        QCOMPARE(u.path(), QStringLiteral("/genericos/comprobantes/cae.aspx"));
    }

    // "&Guardar" writes a new 800 × 1300 picture named Tmp<number>.jpg; with every such name taken
    // it says so and every existing file keeps its content.
    void guardaSinReemplazar()
    {
        QDir carpeta(m_dir.path());
        for (const QString& f : carpeta.entryList(QDir::Files))
            carpeta.remove(f);
        const auto guardar = [&] {
            abrir(QStringLiteral("71234567890123"), 1, [&](QDialog* d) {
                CamposLlenos(Navegador(d), {});
                d->findChild<QPushButton*>(QStringLiteral("BtnGuardar"))->click();
            });
        };
        guardar();
        const QStringList primeros = carpeta.entryList({ "Tmp*.jpg" }, QDir::Files);
        QCOMPARE(primeros.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^Tmp\\d{1,4}\\.jpg$")).match(primeros.first()).hasMatch());
        QCOMPARE(QImage(carpeta.filePath(primeros.first())).size(), QSize(800, 1300));
        QVERIFY(m_msj.entradas().isEmpty());

        for (int i = 0; i < 9999; ++i) {
            QFile f(carpeta.filePath(QStringLiteral("Tmp%1.jpg").arg(i)));
            if (!f.exists()) {
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("previo");
            }
        }
        const QByteArray guardada = [&] {
            QFile f(carpeta.filePath(primeros.first()));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        guardar();
        QCOMPARE(m_msj.ultimo().texto, QStringLiteral("No se pudo guardar la imagen de la página."));
        QCOMPARE(carpeta.entryList({ "Tmp*.jpg" }, QDir::Files).size(), 9999);
        for (const QString& f : carpeta.entryList({ "Tmp*.jpg" }, QDir::Files)) {
            QFile a(carpeta.filePath(f));
            QVERIFY(a.open(QIODevice::ReadOnly));
            QCOMPARE(a.readAll(), f == primeros.first() ? guardada : QByteArray("previo"));
        }
    }
};

QTEST_MAIN(TstWebVerificaCAIE)
#include "tst_WebVerificaCAIE.moc"
