#include "ui/qmkWebControl.h"

#include <QFile>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace {

QUrl Pagina(const char* nombre)
{
    return QUrl::fromLocalFile(QStringLiteral(NV_TEST_DATA_DIR "/") + QLatin1String(nombre));
}

} // namespace

class TstQmkWebControl : public QObject {
    Q_OBJECT

    QWebEngineView* m_vista = nullptr;

    // Every value the fixture's fields hold.
    static QStringList valoresDeLaPagina(TWebControl& w)
    {
        QStringList r;
        for (const char* campo : { "cuit", "tipo", "nota" })
            r << w.WebFormFieldValue(0, QLatin1String(campo));
        r << w.WebFormFieldValue(1, QStringLiteral("cuit"));
        return r;
    }

    void cargarFormularios() { QVERIFY(CargarPaginaWeb(m_vista, Pagina("formularios.html"))); }

private slots:
    void initTestCase()
    {
        m_vista = NuevoNavegadorWeb(nullptr);
        m_vista->resize(640, 480);
        m_vista->show();
    }

    void cleanupTestCase() { delete m_vista; }

    void init() { cargarFormularios(); }

    void formulariosYCampos()
    {
        TWebControl w(m_vista);
        w.WebFormNames();
        QCOMPARE(w.FForms, QStringList({ "consulta", "segundo" }));
        // Appended, never cleared: a second call lists every form again.
        w.WebFormNames();
        QCOMPARE(w.FForms, QStringList({ "consulta", "segundo", "consulta", "segundo" }));

        // Always the first form, whatever name is asked for; ids for elements that hold no value.
        w.WebFormFields(QStringLiteral("segundo"));
        const QStringList campos { "grupo", "cuit", "tipo", "nota", "boton", "enviar" };
        QCOMPARE(w.FFields, campos);
        w.WebFormFields(QString());
        QCOMPARE(w.FFields, campos + campos);

        w.Clear();
        QVERIFY(w.FForms.isEmpty() && w.FFields.isEmpty() && w.FLinks.isEmpty());

        QCOMPARE(w.WebFormGet(1).value(QStringLiteral("name")).toString(), QStringLiteral("segundo"));
        QVERIFY(w.WebFormGet(2).isEmpty());
    }

    void valores_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("despues");

        QTest::newRow("input por nombre") << 0 << "cuit" << "" << "20123456786" << "20123456786";
        QTest::newRow("input por id") << 0 << "idcuit" << "" << "30-1" << "30-1";
        QTest::newRow("select") << 0 << "tipo" << "B" << "A" << "A";
        QTest::newRow("textarea") << 0 << "nota" << "línea ñ" << "\"comillas\" y </script>" << "\"comillas\" y </script>";
        QTest::newRow("otro tipo de elemento") << 0 << "boton" << "" << "x" << "";
        QTest::newRow("campo que no existe") << 0 << "falta" << "" << "x" << "";
        QTest::newRow("segundo form") << 1 << "cuit" << "9" << "27" << "27";
        QTest::newRow("form que no existe") << 5 << "cuit" << "" << "1" << "";
    }

    void valores()
    {
        QFETCH(int, form);
        QFETCH(QString, campo);
        QFETCH(QString, antes);
        QFETCH(QString, escrito);
        QFETCH(QString, despues);
        TWebControl w(m_vista);
        const QStringList previos = valoresDeLaPagina(w);
        QCOMPARE(w.WebFormFieldValue(form, campo), antes);
        w.WebFormSetFieldValue(form, campo, escrito);
        QCOMPARE(w.WebFormFieldValue(form, campo), despues);
        if (despues.isEmpty())
            QCOMPARE(valoresDeLaPagina(w), previos);
        // The other form's field of the same name is untouched.
        if (campo == QLatin1String("cuit"))
            QCOMPARE(w.WebFormFieldValue(1 - form, campo), form == 0 ? QStringLiteral("9") : QString());
    }

    void enlacesEmpiezanVacios()
    {
        TWebControl w(m_vista);
        w.FLinks << QStringLiteral("viejo");
        w.WebLinks();
        w.WebLinks();
        QCOMPARE(w.FLinks, QStringList({ Pagina("enviado.html").toString(), "https://ejemplo.invalid/dos" }));
    }

    void enviar()
    {
        TWebControl w(m_vista);
        w.WebFormSetFieldValue(0, QStringLiteral("cuit"), QStringLiteral("20 12&3"));
        QSignalSpy cargada(m_vista, &QWebEngineView::loadFinished);
        w.WebFormSubmit(0);
        QVERIFY(cargada.wait(10000));
        QCOMPARE(m_vista->url().fileName(), QStringLiteral("enviado.html"));
        // The value travels form-encoded, whatever characters it holds.
        QVERIFY2(m_vista->url().query(QUrl::FullyEncoded).startsWith(QStringLiteral("cuit=20+12%263&")),
            qPrintable(m_vista->url().toString()));
        QCOMPARE(w.WebContent().trimmed(), QStringLiteral("Recibido"));
    }

    void guardarYCargarHtml()
    {
        TWebControl w(m_vista);
        w.WebFormSetFieldValue(0, QStringLiteral("nota"), QStringLiteral("escrita"));
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("pagina.html"));
        w.WebSaveAsHTML(archivo);
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString guardado = QString::fromUtf8(f.readAll());
        QVERIFY(guardado.contains(QStringLiteral("Consulta de prueba")));
        QVERIFY(guardado.contains(QStringLiteral("name=\"segundo\"")));

        // A folder cannot be written over.
        try {
            w.WebSaveAsHTML(dir.path());
            QFAIL("no exception");
        } catch (const ErrorWebControl& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("SaveAs HTML fail!"));
        }

        w.WebLoadHTML(QStringLiteral("<html><body><form name=\"nuevo\"><input name=\"año\" value=\"ñandú €\"></form></body></html>"));
        w.WebFormNames();
        QCOMPARE(w.FForms, QStringList({ "nuevo" }));
        QCOMPARE(w.WebFormFieldValue(0, QStringLiteral("año")), QStringLiteral("ñandú €"));
        w.WebAddHTML(QStringLiteral("<p id=\"fin\">Agregado</p>"));
        QVERIFY(w.WebHTMLCode().endsWith(QStringLiteral("<p id=\"fin\">Agregado</p>")));
        QCOMPARE(w.WebContent().trimmed(), QStringLiteral("Agregado"));
    }

    void sinNavegadorNoHaceNada()
    {
        TWebControl w(nullptr);
        w.WebFormNames();
        w.WebFormFields(QString());
        w.WebLinks();
        w.WebFormSetFieldValue(0, QStringLiteral("cuit"), QStringLiteral("1"));
        w.WebLoadHTML(QStringLiteral("<p>x</p>"));
        QVERIFY(w.FForms.isEmpty() && w.FFields.isEmpty() && w.FLinks.isEmpty());
        QVERIFY(w.WebFormFieldValue(0, QStringLiteral("cuit")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(ErrorWebControl, w.WebSaveAsHTML(QStringLiteral("/tmp/x.html")));
    }

    void imprimirSinDialogo()
    {
        TWebControl w(m_vista);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("pagina.pdf"));
        w.Impresora()->setOutputFormat(QPrinter::PdfFormat);
        w.Impresora()->setOutputFileName(pdf);
        w.WebPrintWithoutDialog();
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5).startsWith("%PDF"));
    }
};

QTEST_MAIN(TstQmkWebControl)
#include "tst_qmkWebControl.moc"
