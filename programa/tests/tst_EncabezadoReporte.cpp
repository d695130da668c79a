// The page header of every report, as the program composes it: the active own company's logo and
// the active branch's name and title lines, read from the firm database.

#include "DtMod.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistrarTodo.h"
#include "qmkGraphics.h"
#include "qmkReporte.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QtTest>

class TstEncabezadoReporte : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_EncabezadoReporte"), false };
    NvFirmaPrueba m_firma { m_db };

    TReporteCompuesto componer()
    {
        TReporte r;
        r.titulo = QStringLiteral("Listado de prueba");
        EncabezadoReporte(r);
        r.detalle.alto = 14;
        r.detalle.Agregar(Campo(QRectF(0, 0, 200, 14), QStringLiteral("Nombre")));
        int fila = 0;
        auto fuente = FuenteDeFilas({ QStringLiteral("Nombre") }, [&fila](QVariantList& valores) {
            if (fila >= 3)
                return false;
            valores = { QStringLiteral("Fila %1").arg(++fila) };
            return true;
        });
        return ComponerReporte(r, *fuente);
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        // A logo and the branch's texts, as the own-companies and branch screens store them.
        QImage logo(160, 120, QImage::Format_RGB32);
        logo.fill(QColor(30, 80, 150));
        QPainter p(&logo);
        p.fillRect(QRect(40, 30, 80, 60), QColor(240, 200, 40));
        p.end();
        QSqlQuery q(m_db.db());
        QVERIFY(q.prepare(QStringLiteral("UPDATE Entidades SET Logo = ? WHERE Id_Entidad = 1")));
        q.addBindValue(BitmapAJPEGStream(logo));
        QVERIFY(q.exec());
        m_firma.ejecutar(QStringLiteral(
            "UPDATE Sucursales SET Nombre = 'Casa Central', Titulo1 = 'Ferretería Sur SA', "
            "Titulo2 = 'Av. Belgrano 1450 - B. Blanca', Titulo3 = 'IVA Responsable Inscripto' "
            "WHERE Id_Sucursal = 1"));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        m_firma.mensajes();
        RegistrarTodo();
    }

    void cleanupTestCase() { m_firma.liberar(); }

    void encabezadoDeLaSucursalActiva()
    {
        const TReporteCompuesto doc = componer();
        QVERIFY(!doc.paginas.isEmpty());
        const TPaginaReporte& pagina = doc.paginas.first();
        QCOMPARE(pagina.Texto(QStringLiteral("EncabezadoSucursal")), QStringLiteral("Casa Central"));
        QCOMPARE(pagina.Texto(QStringLiteral("EncabezadoTitulo1")), QStringLiteral("Ferretería Sur SA"));
        QCOMPARE(pagina.Texto(QStringLiteral("EncabezadoTitulo2")), QStringLiteral("Av. Belgrano 1450 - B. Blanca"));
        QCOMPARE(pagina.Texto(QStringLiteral("EncabezadoTitulo3")), QStringLiteral("IVA Responsable Inscripto"));
        const TElementoPagina* logo = pagina.Buscar(QStringLiteral("EncabezadoLogo"));
        QVERIFY(logo && !logo->forma->imagen.isNull());
        QVERIFY(pagina.Buscar(QStringLiteral("EncabezadoSucursal"))->rect.left() > logo->rect.right());
        QVERIFY(!pagina.Texto(QStringLiteral("PieProducto")).isEmpty());
        m_firma.verificarSinMensajes();

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("encabezado.pdf"));
        QVERIFY(GuardarReportePdf(doc, pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        // A copy to look at, when asked for.
        const QString muestra = qEnvironmentVariable("NV_REPORTE_PDF");
        if (!muestra.isEmpty())
            QVERIFY(GuardarReportePdf(doc, muestra));
    }

    // An own company without logo: the header has none, and still its branch's texts.
    void sinLogo()
    {
        m_firma.ejecutar(QStringLiteral("UPDATE Entidades SET Logo = NULL WHERE Id_Entidad = 1"));
        QVERIFY(SetEntidadActiva(1));
        const TReporteCompuesto doc = componer();
        const TPaginaReporte& pagina = doc.paginas.first();
        QVERIFY(!pagina.Buscar(QStringLiteral("EncabezadoLogo")));
        QCOMPARE(pagina.Texto(QStringLiteral("EncabezadoSucursal")), QStringLiteral("Casa Central"));
    }
};

QTEST_MAIN(TstEncabezadoReporte)
#include "tst_EncabezadoReporte.moc"
