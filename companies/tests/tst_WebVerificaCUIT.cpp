// The CUIT certificate page on a local copy of the agency's form: the CUIT filled on every load, the
// certificate stored as a picture with its validity, and the way in from the company master screen.

#include "DtMod.h"
#include "Empresas.h"
#include "EmpresasABM.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "WebVerificaCUIT.h"
#include "qmkFecha.h"
#include "qmkWebControl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QtTest>

namespace {

QUrl PaginaLocal()
{
    return QUrl::fromLocalFile(QStringLiteral(NV_TEST_DATA_DIR "/constancia.html"));
}

QWebEngineView* Navegador(QDialog* d)
{
    return d->findChild<QWebEngineView*>(QStringLiteral("WebBrowser"));
}

} // namespace

class TstWebVerificaCUIT : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_webcuit"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
    TREmpresa m_e;

    int constancias() { return m_db.valor(QStringLiteral("SELECT COUNT(*) FROM Empresas_ConstanciasCUIT")).toInt(); }

    // Waits until the page's form shows the CUIT the screen wrote.
    static bool cuitEscrito(QWebEngineView* web, const QString& cuit)
    {
        return QTest::qWaitFor(
            [&] {
                TWebControl w(web);
                return w.WebFormFieldValue(0, QStringLiteral("cuit")) == cuit;
            },
            15000);
    }

    // Opens the page on the company, waits for the CUIT, then saves the certificate answering the
    // question and the two date dialogs with the steps given; answers the browser's size before and
    // after.
    QPair<QSize, QSize> guardar(int respuesta, QList<std::function<void(QDialog*)>> fechas, QStringList* vistos)
    {
        QPair<QSize, QSize> tamanios;
        FijarDireccionConstanciaCUIT(PaginaLocal());
        alAbrirse([&](QDialog* d) {
            QWebEngineView* web = Navegador(d);
            QVERIFY(cuitEscrito(web, QStringLiteral("20123456786")));
            tamanios.first = web->size();
            m_msj.responder(respuesta);
            alAbrirseEnOrden(d, vistos, fechas, d);
            d->findChild<QPushButton*>(QStringLiteral("BtnGuardarConstancia"))->click();
            tamanios.second = web->size();
            pulsar(d, Qt::Key_Escape);
        });
        AbrirWebVerificaCUIT(m_e);
        return tamanios;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, TipoDocumento, CUIT, CodCondIVA, "
            "Estado, FechaCambioDatos) VALUES "
            "(1, 1, 'C1', 'Cliente uno', 'C', 80, '20-12345678-6', 2, 20, '2020-01-01'), "
            "(1, 1, 'C2', 'Sin CUIT', 'C', 80, '20-11111111-1', 2, 20, '2020-01-01')"));
        QVERIFY(LeerEmpresa(LeerEmpXCodigo, QStringLiteral("C1"), m_e));
    }
    void cleanupTestCase()
    {
        FijarDireccionConstanciaCUIT(QUrl());
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init() { m_msj.limpiar(); }
    void cleanup()
    {
        m_firma.ejecutar(QStringLiteral("DELETE FROM Empresas_ConstanciasCUIT"));
        FijarDireccionConstanciaCUIT(QUrl());
    }

    // A CUIT stored with dashes is shown, copied and filled as its eleven digits, on the first load
    // and on the load after the user submits; a form without the field is left alone.
    void cuitEnCadaCarga()
    {
        FijarDireccionConstanciaCUIT(PaginaLocal());
        alAbrirse([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Constancia C.U.I.T - Afip"));
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("EdtCUIT"))->text(), QStringLiteral("20123456786"));
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("EdtNombre"))->text(), QStringLiteral("Cliente uno"));
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("20123456786"));
            QWebEngineView* web = Navegador(d);
            QVERIFY(cuitEscrito(web, QStringLiteral("20123456786")));
            TWebControl w(web);
            QCOMPARE(w.WebFormFieldValue(1, QStringLiteral("codigo")), QStringLiteral("sin cambios"));

            QSignalSpy cargada(web, &QWebEngineView::loadFinished);
            w.WebFormSetFieldValue(0, QStringLiteral("cuit"), QString());
            w.WebFormSubmit(0);
            QVERIFY(cargada.wait(15000));
            QVERIFY(web->url().query().isEmpty() == false);
            QVERIFY(cuitEscrito(web, QStringLiteral("20123456786")));
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirWebVerificaCUIT(m_e), int(mrOk));
    }

    // The picture is the page drawn at 800 × 1300 whatever the window's size, with the dates the
    // server's clock proposes; the browser gets its size back.
    void guardaLaConstancia()
    {
        QStringList vistos;
        const auto aceptar = [](QDialog* f) { pulsar(f, Qt::Key_F2); };
        const auto tamanios = guardar(mrYes, { aceptar, aceptar }, &vistos);
        QCOMPARE(vistos, QStringList({ "Vigencia a partir de", "Vigencia hasta " }));
        QCOMPARE(m_msj.textos(), QStringList({ "Desea guardar Contancia de CUIT?" }));
        QVERIFY(tamanios.first.isValid());
        QCOMPARE(tamanios.second, tamanios.first);

        QCOMPARE(constancias(), 1);
        const QDate hoy = GetFechaHoraServidor().date();
        QCOMPARE(m_db.valor(QStringLiteral("SELECT FechaDesde FROM Empresas_ConstanciasCUIT")).toDate(), hoy);
        QCOMPARE(m_db.valor(QStringLiteral("SELECT FechaHasta FROM Empresas_ConstanciasCUIT")).toDate(), SumarMeses(6, hoy));
        QCOMPARE(m_db.valor(QStringLiteral("SELECT Id_Empresa FROM Empresas_ConstanciasCUIT")).toInt(), m_e.IdEmpresa);
        QCOMPARE(m_db.valor(QStringLiteral("SELECT Estado FROM Empresas_ConstanciasCUIT")).toInt(), 20);
        const QImage imagen = QImage::fromData(
            m_db.valor(QStringLiteral("SELECT Imagen FROM Empresas_ConstanciasCUIT")).toByteArray(), "JPG");
        QCOMPARE(imagen.size(), QSize(800, 1300));
        // The page was drawn: the heading's dark text is there, not a blank picture.
        int oscuros = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 400; ++x)
                oscuros += qGray(imagen.pixel(x, y)) < 100;
        QVERIFY2(oscuros > 50, qPrintable(QString::number(oscuros)));
        // Nothing left behind in the working folder.
        QVERIFY(QDir::current().entryList({ QStringLiteral("*.JTm") }).isEmpty());
    }

    void cancelarNoGuarda_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<int>("fechasAceptadas");
        QTest::addColumn<QStringList>("dialogos");
        QTest::newRow("no a la pregunta") << int(mrNo) << 0 << QStringList();
        QTest::newRow("primera fecha") << int(mrYes) << 0 << QStringList({ "Vigencia a partir de" });
        QTest::newRow("segunda fecha") << int(mrYes) << 1 << QStringList({ "Vigencia a partir de", "Vigencia hasta " });
    }

    void cancelarNoGuarda()
    {
        QFETCH(int, respuesta);
        QFETCH(int, fechasAceptadas);
        QFETCH(QStringList, dialogos);
        QList<std::function<void(QDialog*)>> pasos;
        for (int i = 0; i < dialogos.size(); ++i)
            pasos << (i < fechasAceptadas ? std::function<void(QDialog*)>([](QDialog* f) { pulsar(f, Qt::Key_F2); })
                                          : std::function<void(QDialog*)>([](QDialog* f) { pulsar(f, Qt::Key_Escape); }));
        QStringList vistos;
        const auto tamanios = guardar(respuesta, pasos, &vistos);
        QCOMPARE(vistos, dialogos);
        QCOMPARE(constancias(), 0);
        QCOMPARE(tamanios.second, tamanios.first);
    }

    void sinDireccionConfigurada()
    {
        alAbrirse([&](QDialog* d) {
            auto* aviso = d->findChild<QLabel*>(QStringLiteral("LblSinPagina"));
            QVERIFY(aviso->isVisible());
            QVERIFY(aviso->text().contains(QStringLiteral("HostConstanciaCUIT")));
            QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("BtnGuardarConstancia"))->isEnabled());
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirWebVerificaCUIT(m_e), int(mrOk));
        QCOMPARE(DireccionConstanciaCUIT(), QUrl());
    }

    // "Agregar" of the master screen's certificates: a CUIT that fails its check stops there; a
    // valid one opens the page on the company.
    void agregarDesdeLaFichaDeEmpresa()
    {
        FijarDireccionConstanciaCUIT(PaginaLocal());
        QStringList vistos;
        alAbrirse([&](QDialog* d) {
            alAbrirseEnOrden(d, &vistos, { [](QDialog* f) {
                QCOMPARE(f->findChild<QLineEdit*>(QStringLiteral("EdtCUIT"))->text(), QStringLiteral("20123456786"));
                pulsar(f, Qt::Key_Escape);
            } }, d);
            d->findChild<QPushButton*>(QStringLiteral("BtnAgregarConstancia"))->click();
            pulsar(d, Qt::Key_Escape);
        });
        int id = m_e.IdEmpresa;
        AbrirEmpresasABM(id);
        QCOMPARE(vistos, QStringList({ "Constancia C.U.I.T - Afip" }));

        TREmpresa otra;
        QVERIFY(LeerEmpresa(LeerEmpXCodigo, QStringLiteral("C2"), otra));
        alAbrirse([&](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("BtnAgregarConstancia"))->click();
            pulsar(d, Qt::Key_Escape);
        });
        id = otra.IdEmpresa;
        AbrirEmpresasABM(id);
        QVERIFY(m_msj.textos().contains(QStringLiteral("El Nro. de C.U.I.T. No es Válido.")));
        m_msj.limpiar();
    }
};

QTEST_MAIN(TstWebVerificaCUIT)
#include "tst_WebVerificaCUIT.moc"
