// The data step of the copy of an article, on a firm database made by the program's own scripts,
// with the server's clock pinned so that the new dates can be told from the origin's.

#include "CopiaArticulo.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "NvFirmaPrueba.h"
#include "NvTestDb.h"
#include "RegistrosArticulos.h"

#include <QSqlQuery>
#include <QtTest>

class TstCopiaArticulo : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_copiaarticulo"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();

    int inserta(const QString& codigo, const QString& extenso, const QString& descripcion, double costo)
    {
        TRArticulo a;
        InicArticulo(a);
        a.Codigo = codigo;
        a.CodigoExtenso = extenso;
        a.Descripcion = descripcion;
        a.CostoUltimaCompra = costo;
        a.IdEntidad = 1;
        a.FechaAlta = QDate(2020, 1, 1);
        a.FechaUltimaCompra = QDate(2020, 1, 1);
        a.Id_UltProveedor = 33;
        a.CodUltProveedor = QStringLiteral("PROV33");
        return InsertaArticulo(a) ? a.IdArticulo : 0;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        QSqlQuery q(DtMod->MyConnection());
        QVERIFY(q.exec(QStringLiteral("SET TIMESTAMP = UNIX_TIMESTAMP('2024-05-31 10:00:00')")));
    }

    void cleanupTestCase() { m_firma.liberar(); }

    // The new article keeps its id and both codes; everything else comes from the origin, the dates
    // are the server's and the last supplier is gone.
    void copiaConservandoCodigosDelDestino()
    {
        const int origen = inserta(QStringLiteral("TORN-8"), QStringLiteral("7790001000018"),
            QStringLiteral("Tornillo 8 mm"), 12.5);
        const int destino = inserta(QStringLiteral("TORN-10"), QStringLiteral("7790001000025"),
            QStringLiteral("Provisorio"), 0);
        QVERIFY(origen > 0 && destino > 0);

        QVERIFY(CopiaDatosArticulo(origen, destino));

        TRArticulo d;
        QVERIFY(LeerArticulo(LeerArtXId, destino, d));
        QCOMPARE(d.IdArticulo, destino);
        QCOMPARE(d.Codigo, QStringLiteral("TORN-10"));
        QCOMPARE(d.CodigoExtenso, QStringLiteral("7790001000025"));
        QCOMPARE(d.Descripcion, QStringLiteral("Tornillo 8 mm"));
        QCOMPARE(d.CostoUltimaCompra, 12.5);
        QCOMPARE(d.FechaAlta, QDate(2024, 5, 31));
        QCOMPARE(d.FechaUltimoCambio, QDate(2024, 5, 31));
        QCOMPARE(d.FechaUltimaCompra, QDate(2024, 5, 31));
        QCOMPARE(d.Id_UltProveedor, 0);
        QVERIFY(d.CodUltProveedor.isEmpty());

        // The origin is left as it was.
        TRArticulo o;
        QVERIFY(LeerArticulo(LeerArtXId, origen, o));
        QCOMPARE(o.Codigo, QStringLiteral("TORN-8"));
        QCOMPARE(o.Id_UltProveedor, 33);
        QCOMPARE(o.FechaAlta, QDate(2020, 1, 1));
    }

    void articuloInexistenteNoEscribeNada()
    {
        const int origen = inserta(QStringLiteral("CLAVO"), QString(), QStringLiteral("Clavo"), 1);
        QVERIFY(!CopiaDatosArticulo(origen, 999999));
        QVERIFY(!CopiaDatosArticulo(999999, origen));
        TRArticulo o;
        QVERIFY(LeerArticulo(LeerArtXId, origen, o));
        QCOMPARE(o.Descripcion, QStringLiteral("Clavo"));
    }
};

QTEST_MAIN(TstCopiaArticulo)
#include "tst_CopiaArticulo.moc"
