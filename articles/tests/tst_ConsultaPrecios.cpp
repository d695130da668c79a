// The price checker against a firm database: the look-up by the codes a shop scans, the price by
// the branch's price type, and the display driven from its code box.

#include "ArticulosDisplay.h"
#include "ConsultaPrecios.h"
#include "DtMod.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QtTest>

class TstConsultaPrecios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_firma.liberar(); }
    void init() { m_msj.limpiar(); }
    void cleanup() { m_firma.verificarSinMensajes(); }

    void busqueda_data();
    void busqueda();
    void precioPorTipo_data();
    void precioPorTipo();
    void lineas();
    void pantalla();

private:
    NvTestDb m_db { QStringLiteral("tst_consultaprecios"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstConsultaPrecios::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
    m_firma.ejecutar(
        "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, "
        "CostoUltimaCompra, PrecioVenta1, PrecioVenta2, PrecioVenta3, PrecioVenta4, PrecioVenta5, "
        "PrecioVenta6, GravadoIVA, PorcentajeAlicuotaIVA, DescuentoFijo, Id_Unidad, Estado) VALUES "
        "(1, 1, '12', '7790001000012', 'Queso Cremoso', 50, 100, 110, 120, 130, 150, 160, 100, 21, 10, "
        "1, 20), (2, 1, '555', '', 'Jamón Crudo', 1, 2, 3, 4, 5, 6, 7, 100, 21, 0, 7, 21)");
    m_firma.ejecutar(
        "INSERT INTO ArticulosCodigosCompuestosModelos (Id_Entidad, CodModelo, PosStartCod, CantCharsCod, "
        "PosStartQty, CantEnterosQty, CantDecimalesQty, PosStartUnidadMedida, Estado) VALUES "
        "(1, '2', 2, 5, 7, 3, 3, 13, 20)");
    m_firma.ejecutar("UPDATE Sucursales SET PrecioFactCliente = 2, PreciosConIVAEnFactura = FALSE, "
                     "UsaCodigosCompuestosEnArticulos = TRUE");
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
}

void TstConsultaPrecios::busqueda_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("articulo");
    QTest::newRow("codigo") << QStringLiteral("12") << 1;
    QTest::newRow("codigo extenso") << QStringLiteral("7790001000012") << 1;
    QTest::newRow("balanza") << QStringLiteral("2000120015001") << 1;
    // Starts with the model's digit but is too short for it: looked up as it is.
    QTest::newRow("corto con digito de modelo") << QStringLiteral("2001") << 0;
    QTest::newRow("desconocido") << QStringLiteral("999") << 0;
    QTest::newRow("inactivo") << QStringLiteral("555") << 0;
}

void TstConsultaPrecios::busqueda()
{
    QFETCH(QString, texto);
    QFETCH(int, articulo);
    TRArticulo a;
    QCOMPARE(BuscaArticuloConsultaPrecios(texto, OpcionesConsultaPrecios(), a), articulo != 0);
    QCOMPARE(a.IdArticulo, articulo);
}

void TstConsultaPrecios::precioPorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("conIVA");
    QTest::addColumn<double>("precio");
    QTest::newRow("costo") << 1 << false << 50.0;
    QTest::newRow("precio 1") << 2 << false << 100.0;
    QTest::newRow("precio 4") << 5 << false << 130.0;
    QTest::newRow("tipo 6 no tiene precio") << 6 << false << 0.0;
    QTest::newRow("precio 5") << 7 << false << 150.0;
    QTest::newRow("precio 6") << 8 << false << 160.0;
    QTest::newRow("con IVA") << 2 << true << 121.0;
    QTest::newRow("tipo 6 con IVA") << 6 << true << 0.0;
}

void TstConsultaPrecios::precioPorTipo()
{
    QFETCH(int, tipo);
    QFETCH(bool, conIVA);
    QFETCH(double, precio);
    TOpcionesConsultaPrecios op = OpcionesConsultaPrecios();
    op.PrecioFactCliente = quint8(tipo);
    op.PreciosConIVA = conIVA;
    TRArticulo a;
    QVERIFY(BuscaArticuloConsultaPrecios(QStringLiteral("12"), op, a));
    QCOMPARE(PrecioConsultaPrecios(a, op), precio);
}

void TstConsultaPrecios::lineas()
{
    TOpcionesConsultaPrecios op = OpcionesConsultaPrecios();
    op.FormatoPrecio = QStringLiteral("#,##0.00");
    TRArticulo a;
    QVERIFY(BuscaArticuloConsultaPrecios(QStringLiteral("12"), op, a));
    QCOMPARE(LineaPrecioConsulta(a, op), QStringLiteral("PRECIO X Kg. : 100.00"));
    QCOMPARE(LineaDescuentoConsulta(a, op), QStringLiteral("DESCUENTO 10% - PRECIO : 90.00"));
    a.DescuentoFijo = 0;
    QVERIFY(LineaDescuentoConsulta(a, op).isEmpty());
}

void TstConsultaPrecios::pantalla()
{
    bool visto = false;
    alAbrirse([&](QDialog* d) {
        auto* codigo = hijo<QLineEdit>(d, "Codigo");
        auto* descripcion = hijo<QLabel>(d, "Descripcion");
        auto* animacion = hijo<QLabel>(d, "Animacion");
        QVERIFY(animacion->movie() && animacion->movie()->isValid());
        QCOMPARE(animacion->movie()->frameCount(), 12);
        QVERIFY(!hijo<QLabel>(d, "Imagen")->pixmap().isNull());
        // Letters never reach the box.
        QTest::keyClicks(codigo, QStringLiteral("a1b2"));
        QCOMPARE(codigo->text(), QStringLiteral("12"));
        QTest::keyClick(codigo, Qt::Key_Return);
        QCOMPARE(descripcion->text(), QStringLiteral("Queso Cremoso"));
        QVERIFY(codigo->text().isEmpty());
        capturarVentana(d, QStringLiteral("consulta-precios"));
        // An unknown code leaves the empty state, and an inactive article never shows.
        for (const char* texto : { "999", "555" }) {
            QTest::keyClicks(codigo, QLatin1String(texto));
            QTest::keyClick(codigo, Qt::Key_Return);
            QVERIFY(descripcion->text().isEmpty());
            QVERIFY(hijo<QLabel>(d, "Precio")->text().isEmpty());
            QVERIFY(codigo->text().isEmpty());
        }
        visto = true;
        QTest::keyClick(codigo, Qt::Key_Escape);
    });
    MostrarArticulosDisplay();
    QVERIFY(visto);
}

QTEST_MAIN(TstConsultaPrecios)
#include "tst_ConsultaPrecios.moc"
