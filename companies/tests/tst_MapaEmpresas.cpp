// The maps the companies open: a delivery place and the companies of the browser, each after the
// active branch as start mark with the own company's logo; the logo files go when the map closes.

#include "AbrirArchivo.h"
#include "DtMod.h"
#include "Empresas.h"
#include "EmpresasLugaresEntregaABM.h"
#include "EmpresasMuestra.h"
#include "LugaresEntrega.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarEmpresas.h"
#include "qmkGoogleMapsDatos.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSqlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Finds every address once, at the same place.
class GeocodificadorFijo : public TGeocodificador {
public:
    explicit GeocodificadorFijo(QStringList* consultas)
        : m_consultas(consultas)
    {
    }
    TRGeocodificacion geocodificar(const QString& direccion) override
    {
        *m_consultas << direccion;
        TRGeocodificacion r;
        r.estado = TEstadoGeocodificacion::Ok;
        r.cantidad = 1;
        r.latitud = -34.6 - 0.01 * m_consultas->size();
        r.longitud = -58.4;
        return r;
    }

private:
    QStringList* m_consultas;
};

QStringList IconosTemporales()
{
    return QDir(CarpetaTemporalPrivada()).entryList({ QStringLiteral("IconTMP*") }, QDir::Files);
}

} // namespace

class TstMapaEmpresas : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_mapaemp"), false };
    NvFirmaPrueba m_firma { m_db };
    QStringList m_consultas;

    // Reads the open map once its marks are placed and closes it: its caption and its marks.
    static std::function<void(QDialog*)> leerMapa(QString* titulo, QVariantList* marcas)
    {
        return [titulo, marcas](QDialog* d) {
            *titulo = d->windowTitle();
            QVERIFY(QTest::qWaitFor([d] { return d->property("ubicacionTerminada").toBool(); }, 20000));
            auto* web = d->findChild<QWebEngineView*>(QStringLiteral("WebBrowser"));
            bool listo = false;
            web->page()->runJavaScript(QStringLiteral("nvEstado()"), [&](const QVariant& v) {
                *marcas = v.toList();
                listo = true;
            });
            QVERIFY(QTest::qWaitFor([&] { return listo; }, 10000));
            pulsar(d, Qt::Key_Escape);
        };
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QByteArray jpeg;
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        logo.save(&b, "JPG");
        QSqlQuery q(m_db.db());
        QVERIFY(q.prepare(QStringLiteral("UPDATE Entidades SET Logo = ?, Web = 'www.ferreteria.com.ar'")));
        q.addBindValue(jpeg);
        QVERIFY(q.exec());
        m_firma.ejecutar(QStringLiteral("UPDATE Sucursales SET Nombre = 'Casa Central', Direccion = 'Rivadavia 1000', "
                                        "CodigoProvincia = 1"));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        CreaDtModEmpresas();
        m_firma.ejecutar(QStringLiteral(
            "INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, TipoDocumento, CUIT, CodCondIVA, "
            "Estado, FechaCambioDatos, Direccion, CodigoProvincia, Provincia, Localidad, Telefono) VALUES "
            "(1, 1, 'C1', 'Cliente uno', 'C', 80, '', 2, 20, '2020-01-01', 'Calle 1', 2, 'Buenos Aires', 'Lanus', "
            "'4222-1111')"));
        FijarFabricaGeocodificador(
            [this](const TRConfigMapas&) { return std::make_unique<GeocodificadorFijo>(&m_consultas); });
    }
    void cleanupTestCase()
    {
        FijarFabricaGeocodificador(nullptr);
        LiberaDtModEmpresas();
        m_firma.liberar();
    }
    void init() { m_consultas.clear(); }

    // "Ver en GoogleMap" of a delivery place: the branch, animated and with the logo, then the place
    // titled with the company.
    void lugarDeEntrega()
    {
        TREmpresa e;
        QVERIFY(LeerEmpresa(LeerEmpXCodigo, QStringLiteral("C1"), e));
        QString titulo;
        QVariantList marcas;
        alAbrirse([&](QDialog* d) {
            alAbrirseEnOrden(d, nullptr, { leerMapa(&titulo, &marcas) }, d);
            d->findChild<QPushButton*>(QStringLiteral("BtnVerMapa"))->click();
            pulsar(d, Qt::Key_Escape);
        });
        TRLugarEntrega l;
        AbrirEmpresasLugaresEntregaABM(false, e, l);
        QCOMPARE(titulo, QStringLiteral("GoogleMaps - Calle 1"));
        QCOMPARE(m_consultas, QStringList({ "Rivadavia 1000 Capital Federal Argentina", "Calle 1 Lanus Buenos Aires Argentina" }));
        QCOMPARE(marcas.size(), 2);
        const QVariantMap sucursal = marcas[0].toMap();
        QCOMPARE(sucursal.value("titulo").toString(), QStringLiteral("Casa Central"));
        QVERIFY(sucursal.value("animada").toBool());
        QVERIFY(sucursal.value("icono").toBool());
        QVERIFY(sucursal.value("html").toString().contains(QStringLiteral("<img src=\"data:image/png;base64,")));
        QVERIFY(sucursal.value("html").toString().contains(QStringLiteral("http://www.ferreteria.com.ar")));
        QCOMPARE(marcas[1].toMap().value("titulo").toString(), QStringLiteral("Cliente uno (C1)"));
        QVERIFY(IconosTemporales().isEmpty());
    }

    // The browser's "Google Maps" as the program composes it: one mark per company shown.
    void navegadorDeEmpresas()
    {
        RegistrarEmpresas();
        QVERIFY(GanchosEmpresasMuestra::mostrarMapa);
        QSqlQuery q(m_db.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Codigo, Nombre, Direccion, Localidad, Provincia, Telefono, "
                                      "'Juan' AS Vendedor FROM Empresas")));
        QList<QSqlRecord> empresas;
        while (q.next())
            empresas << q.record();
        QString titulo;
        QVariantList marcas;
        alAbrirse(leerMapa(&titulo, &marcas));
        GanchosEmpresasMuestra::mostrarMapa(QStringLiteral("Selección de Empresas"), empresas);
        QCOMPARE(titulo, QStringLiteral("GoogleMaps - Selección de Empresas"));
        QCOMPARE(marcas.size(), 2);
        QVERIFY(!marcas[0].toMap().value("animada").toBool());
        const QVariantMap cliente = marcas[1].toMap();
        QCOMPARE(cliente.value("titulo").toString(), QStringLiteral("Cliente uno (C1)"));
        QVERIFY(cliente.value("html").toString().contains(QStringLiteral("Tel.: 4222-1111<br>Vendedor : Juan<br>")));
        QVERIFY(IconosTemporales().isEmpty());
    }
};

QTEST_MAIN(TstMapaEmpresas)
#include "tst_MapaEmpresas.moc"
