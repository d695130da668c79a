// The article master screen, the bill-of-materials screen and the COT code picker, driven as a user
// would on a firm database made by the program's own creation routine. Own companies 1 and 2 (1
// active); session user 7 "juan", whose permissions each test grants.

#include "ArticulosABM.h"
#include "ArticulosABMDatos.h"
#include "ArticulosInsumosABM.h"
#include "CodigoArtCOT.h"
#include "CopiaInsumos.h"
#include "InsumosArticulos.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kSinPermiso = QStringLiteral("El Usuario \"juan\" no posee permisos para realizar esta operación.");

void clic(QDialog* d, const char* nombre)
{
    if (auto* b = hijo<QAbstractButton>(d, nombre))
        b->click();
}

void escribir(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

QString codigo(QDialog* d)
{
    return hijo<QLineEdit>(d, "EdtCodigo")->text();
}

} // namespace

class TstArticulosABM : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void abreEnElPrimeroYNoPasaDelUltimo();
    void codigoInexistenteOAltaRapida();
    void edicionSinPermiso_data();
    void edicionSinPermiso();
    void edicionConPermiso();
    void stockEnLaEmpresaDelArticulo();
    void preciosFinales_data();
    void preciosFinales();
    void borradoConLineas();
    void segundaApertura();

    void insumoRepetido();
    void tiposOfrecidos_data();
    void tiposOfrecidos();
    void copiasAnidadasYBorrado();
    void precioDeLaComposicion();
    void limiteDeInstancias();

    void cotFinalYBusqueda();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    void permisos(const QList<int>& lista);

    NvTestDb m_db { QStringLiteral("tst_articulos_abm"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstArticulosABM::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(1, 2), qPrintable(m_firma.error()));
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(1, 1));
    Ganchos::idUsuarioActivo = [] { return 7; };
    Ganchos::usuarioActivo = [] { return QStringLiteral("juan"); };
    ejecutar("DELETE FROM TasasIVA");
    ejecutar("INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo) VALUES "
             "(5, 1, 'IVA 21%', 21, TRUE)");
}

void TstArticulosABM::cleanupTestCase()
{
    Ganchos::idUsuarioActivo = nullptr;
    Ganchos::usuarioActivo = nullptr;
    GanchosCodigoArtCOT::nomenclador = nullptr;
    m_firma.liberar();
}

void TstArticulosABM::init()
{
    ejecutar("DELETE FROM Articulos");
    ejecutar("DELETE FROM Articulos_Insumos");
    ejecutar("DELETE FROM UsuariosPermisos");
    ejecutar("DELETE FROM Ventas");
    // "9" comes before "10" in code order; article 3 belongs to own company 2.
    ejecutar("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Id_Sucursal, Codigo, Descripcion, TipoArticulo, "
             "PrecioVenta1, GravadoIVA, Id_TasaIVA, FechaUltimoCambio, Estado) VALUES "
             "(1, 1, 1, '10', 'DIEZ', 1, 100, 50, 5, '2020-01-01', 20),"
             "(2, 1, 1, '9', 'NUEVE', 1, 100, 100, 5, '2020-01-01', 20),"
             "(3, 2, 1, 'A1', 'OTRA EMPRESA', 1, 100, 0, 5, '2020-01-01', 20),"
             "(4, 1, 1, 'S1', 'SERVICIO', 2, 10, 100, 5, '2020-01-01', 20),"
             "(5, 1, 1, 'I1', 'INSUMO', 4, 10, 100, 5, '2020-01-01', 20),"
             "(6, 1, 1, 'C8', 'COMPUESTO', 8, 0, 100, 5, '2020-01-01', 20)");
    m_msj.limpiar();
}

void TstArticulosABM::cleanup()
{
    m_firma.verificarSinMensajes();
}

void TstArticulosABM::permisos(const QList<int>& lista)
{
    for (int p : lista)
        ejecutar(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor) VALUES (7, %1, '')").arg(p));
}

void TstArticulosABM::abreEnElPrimeroYNoPasaDelUltimo()
{
    QStringList vistos;
    alAbrirse([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Datos de Artículos y Servicios"));
        vistos << codigo(d);
        clic(d, "BtnSiguiente");
        vistos << codigo(d);
        clic(d, "BtnUltimo");
        vistos << codigo(d);
        clic(d, "BtnSiguiente");
        vistos << codigo(d);
        pulsar(d, Qt::Key_PageUp);
        vistos << codigo(d);
        clic(d, "BtnSalir");
    });
    QVERIFY(!AbrirArticulosABM(0));
    QCOMPARE(vistos, (QStringList { "9", "10", "S1", "S1", "I1" }));
}

void TstArticulosABM::codigoInexistenteOAltaRapida()
{
    alAbrirse([&](QDialog* d) {
        auto* e = hijo<QLineEdit>(d, "EdtCodigo");
        escribir(e, QStringLiteral("zzz"));
        QTest::keyClick(e, Qt::Key_Tab);
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("El Artículo \"ZZZ\" no existe.") });
        m_msj.limpiar();
        QCOMPARE(e->text(), QStringLiteral("9"));
        clic(d, "BtnSalir");
    });
    AbrirArticulosABM(0);

    // With no article at all the code offers the quick creation instead.
    ejecutar("DELETE FROM Articulos");
    permisos({ 15 });
    QStringList titulos;
    alAbrirse([&](QDialog* d) {
        QCOMPARE(codigo(d), QString());
        alAbrirseEnOrden(d, &titulos, { [](QDialog* alta) { alta->reject(); } });
        auto* e = hijo<QLineEdit>(d, "EdtCodigo");
        escribir(e, QStringLiteral("NUEVO"));
        QTest::keyClick(e, Qt::Key_Tab);
        QTRY_COMPARE(titulos.size(), 1);
        QCOMPARE(e->text(), QString());
        clic(d, "BtnSalir");
    });
    AbrirArticulosABM(0);
    QCOMPARE(titulos, QStringList { QStringLiteral("Ingrese Nuevo Código Artículo") });
}

void TstArticulosABM::edicionSinPermiso_data()
{
    QTest::addColumn<int>("via");
    QTest::newRow("F2") << 0;
    QTest::newRow("Esc y Sí") << 1;
    QTest::newRow("cerrar la ventana") << 2;
}

void TstArticulosABM::edicionSinPermiso()
{
    QFETCH(int, via);
    bool cerrada = false;
    alAbrirse([&](QDialog* d) {
        escribir(hijo<QLineEdit>(d, "EdtDescripcion"), QStringLiteral("CAMBIADA"));
        QVERIFY(hijo<QPushButton>(d, "BtnGrabar")->isEnabled());
        if (via == 0) {
            pulsar(d, Qt::Key_F2);
            QCOMPARE(hijo<QLineEdit>(d, "EdtDescripcion")->text(), QStringLiteral("NUEVE"));
            QVERIFY(!hijo<QPushButton>(d, "BtnGrabar")->isEnabled());
            clic(d, "BtnSalir");
        } else if (via == 1) {
            m_msj.responder(mrYes);
            pulsar(d, Qt::Key_Escape);
        } else {
            d->close();
        }
        cerrada = !d->isVisible();
    });
    QVERIFY(!AbrirArticulosABM(2));
    QVERIFY(cerrada);
    QStringList esperados;
    if (via == 1)
        esperados << QStringLiteral("Desea guardar las modificaciones realizadas?");
    esperados << kSinPermiso;
    QCOMPARE(m_msj.textos(), esperados);
    m_msj.limpiar();
    QCOMPARE(valor("SELECT CONCAT(Descripcion, ' ', FechaUltimoCambio) FROM Articulos WHERE Id_Articulo = 2").toString(),
        QStringLiteral("NUEVE 2020-01-01"));
}

void TstArticulosABM::edicionConPermiso()
{
    permisos({ 16 });
    bool resultado = false;
    alAbrirse([&](QDialog* d) {
        escribir(hijo<QLineEdit>(d, "EdtDescripcion"), QStringLiteral("con f2"));
        pulsar(d, Qt::Key_F2);
        QVERIFY(!hijo<QPushButton>(d, "BtnGrabar")->isEnabled());
        escribir(hijo<QLineEdit>(d, "EdtDescripcion"), QStringLiteral("al cerrar"));
        d->close();
    });
    resultado = AbrirArticulosABM(2);
    QVERIFY(resultado);
    QCOMPARE(valor("SELECT Descripcion FROM Articulos WHERE Id_Articulo = 2").toString(), QStringLiteral("al cerrar"));
    QCOMPARE(valor("SELECT FechaUltimoCambio = CURDATE() FROM Articulos WHERE Id_Articulo = 2").toInt(), 1);
}

void TstArticulosABM::stockEnLaEmpresaDelArticulo()
{
    permisos({ 1 });
    // Stock 5 of article 3 in its own company 2, while company 1 is active.
    ejecutar("CALL InsertStock(3, 2, 0, 0, 0, 0, 0, 5)");
    const auto movimientos = [this] {
        return valor("SELECT GROUP_CONCAT(CONCAT(Id_Entidad, ':', ROUND(StkComp)) ORDER BY Id_Stock) FROM Stock "
                     "WHERE Id_Articulo = 3")
            .toString();
    };
    const QString antes = movimientos();
    alAbrirse([&](QDialog* d) {
        QCOMPARE(hijo<QDoubleSpinBox>(d, "EdtStock")->value(), 5.0);
        alAbrirseEnOrden(d, nullptr, { [](QDialog* n) { pulsar(n, Qt::Key_F2); } });
        clic(d, "BtnCambiaStock");
        QCOMPARE(hijo<QDoubleSpinBox>(d, "EdtStock")->value(), 5.0);
        clic(d, "BtnSalir");
    });
    AbrirArticulosABM(3);
    QCOMPARE(movimientos(), antes + QStringLiteral(",2:-5,2:5"));
    QCOMPARE(valor("SELECT GetStockGral(2, 3)").toDouble(), 5.0);
    QCOMPARE(valor("SELECT GetStockGral(1, 3)").toDouble(), 0.0);
}

void TstArticulosABM::preciosFinales_data()
{
    QTest::addColumn<double>("precio");
    QTest::addColumn<double>("gravado");
    QTest::addColumn<double>("esperado");
    QTest::newRow("50 %") << 100.0 << 50.0 << 60.5;
    QTest::newRow("0 %") << 100.0 << 0.0 << 0.0;
    QTest::newRow("100 %") << 100.0 << 100.0 << 121.0;
}

void TstArticulosABM::preciosFinales()
{
    QFETCH(double, precio);
    QFETCH(double, gravado);
    QFETCH(double, esperado);
    QCOMPARE(PrecioFinalArticulo(precio, gravado, 21), esperado);
    // The screen shows the same for article 1 (50 % taxed) and 3 (0 %).
    if (gravado == 100)
        return;
    double visto = -1;
    alAbrirse([&](QDialog* d) {
        visto = hijo<QDoubleSpinBox>(d, "EdtFinal1")->value();
        clic(d, "BtnSalir");
    });
    AbrirArticulosABM(gravado == 50 ? 1 : 3);
    QCOMPARE(visto, esperado);
}

void TstArticulosABM::borradoConLineas()
{
    permisos({ 10 });
    ejecutar("INSERT INTO Ventas (Id_Entidad, Id_Comprobante, TipoComprobante, Id_Articulo, Cantidad, Estado) "
             "VALUES (2, 1, 43, 2, 1, 22)");
    alAbrirse([&](QDialog* d) {
        clic(d, "BtnBorrar");
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("El Artículo posee Movimientos, imposible de eliminar.") });
        m_msj.limpiar();
        clic(d, "BtnSalir");
    });
    AbrirArticulosABM(2);
    QCOMPARE(valor("SELECT Estado FROM Articulos WHERE Id_Articulo = 2").toInt(), 20);

    // Without lines: asked, then deleted, and the screen goes back to the first article.
    alAbrirse([&](QDialog* d) {
        m_msj.responder(mrYes);
        clic(d, "BtnBorrar");
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("¿Borra Código : 10?") });
        m_msj.limpiar();
        QCOMPARE(codigo(d), QStringLiteral("9"));
        clic(d, "BtnSalir");
    });
    AbrirArticulosABM(1);
    QCOMPARE(valor("SELECT Estado FROM Articulos WHERE Id_Articulo = 1").toInt(), 22);
}

void TstArticulosABM::segundaApertura()
{
    bool segunda = true;
    alAbrirse([&](QDialog* d) {
        segunda = AbrirArticulosABM(0);
        QCOMPARE(m_msj.textos(),
            QStringList { QStringLiteral("El formulario Datos de Artículos, ya se encuentra abierto") });
        m_msj.limpiar();
        clic(d, "BtnSalir");
    });
    AbrirArticulosABM(0);
    QVERIFY(!segunda);
}

void TstArticulosABM::insumoRepetido()
{
    ejecutar("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad) VALUES (1, 6, 4, 2)");
    QStringList titulos;
    alAbrirse([&](QDialog* d) {
        QCOMPARE(hijo<QTableView>(d, "GrdInsumos")->model()->rowCount(), 1);
        // The picker offers the service already listed: refused, the picker comes back, then Esc.
        alAbrirseEnOrden(d, &titulos,
            { [](QDialog* b) {
                 auto* e = hijo<QLineEdit>(b, "EdtBuscaCodigo");
                 escribir(e, QStringLiteral("S1"));
                 QTest::keyClick(e, Qt::Key_Return);
                 pulsar(b, Qt::Key_F2);
             },
                [](QDialog* b) { pulsar(b, Qt::Key_Escape); } });
        clic(d, "BtnNuevo");
        QCOMPARE(titulos.size(), 2);
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("El Articulo S1 - SERVICIO ya se encuentra asignado.") });
        m_msj.limpiar();
        pulsar(d, Qt::Key_Escape);
    });
    AbrirArticulosInsumosABM(QString(), 6);
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos_Insumos WHERE Id_Articulo = 6").toInt(), 1);
}

void TstArticulosABM::tiposOfrecidos_data()
{
    QTest::addColumn<int>("idArticulo");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("artículo: servicios e insumos") << 2 << "Muestra de Servicios Insumos";
    QTest::newRow("compuesto: artículos, servicios e insumos") << 6 << "Muestra de Artículos Servicios Insumos";
    QTest::newRow("insumo: sin restricción") << 5 << "Muestra de Artículos Generales";
}

void TstArticulosABM::tiposOfrecidos()
{
    QFETCH(int, idArticulo);
    QFETCH(QString, titulo);
    QStringList titulos;
    alAbrirse([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Composición de ") + valor(QStringLiteral(
            "SELECT CONCAT(Codigo, ' - ', Descripcion) FROM Articulos WHERE Id_Articulo = %1").arg(idArticulo)).toString());
        alAbrirseEnOrden(d, &titulos, { [](QDialog* b) { pulsar(b, Qt::Key_Escape); } });
        clic(d, "BtnNuevo");
        pulsar(d, Qt::Key_Escape);
    });
    AbrirArticulosInsumosABM(QString(), idArticulo);
    QCOMPARE(titulos, QStringList { titulo });
}

void TstArticulosABM::copiasAnidadasYBorrado()
{
    ejecutar("INSERT INTO Articulos_Insumos (Id_Insumo, Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad) VALUES "
             "(50, 1, 6, 4, 2), (51, 1, 6, 5, 1), (52, 1, 5, 4, 3)");
    // The outer article's copy survives the copy of an input opened above it.
    const int fuera = TomaSlotInsumos();
    const int dentro = TomaSlotInsumos();
    QVERIFY(fuera >= 0 && dentro >= 0 && fuera != dentro);
    QVERIFY(CreaCopiaInsumos(fuera, 6));
    QVERIFY(EliminaInsumoCopia(fuera, 5));
    QVERIFY(AgregaInsumoCopia(fuera, 6, 2, 4));
    QVERIFY(CreaCopiaInsumos(dentro, 5));
    QVERIFY(CambiaCantidadInsumoCopia(dentro, 4, 7.5));
    QVERIFY(AgregaInsumoCopia(dentro, 5, 1, 1));
    QVERIFY(EliminaInsumoCopia(dentro, 1));
    QVERIFY(GrabaCopiaInsumos(dentro));
    QVERIFY(GrabaCopiaInsumos(fuera));
    DescartaCopiaInsumos(dentro);
    DescartaCopiaInsumos(fuera);
    LiberaSlotInsumos(dentro);
    LiberaSlotInsumos(fuera);
    QCOMPARE(valor("SELECT GROUP_CONCAT(CONCAT(Id_Articulo, '>', Id_ArtInsumo, ':', ROUND(Cantidad, 1), ':', Estado) "
                   "ORDER BY Id_Articulo, Id_ArtInsumo) FROM Articulos_Insumos")
                 .toString(),
        QStringLiteral("5>4:7.5:20,6>2:4.0:20,6>4:2.0:20,6>5:1.0:22"));
}

void TstArticulosABM::precioDeLaComposicion()
{
    ejecutar("UPDATE Articulos SET PrecioVenta1 = 10 WHERE Id_Articulo IN (4, 5)");
    ejecutar("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad) VALUES "
             "(1, 6, 4, 2), (1, 6, 5, 0.5)");
    QCOMPARE(GetCostoInsumosArticulo(6, 2), 25.0);
    QString texto;
    alAbrirse([&](QDialog* d) {
        alAbrirseEnOrden(d, nullptr, { [&texto](QDialog* memo) {
            QCOMPARE(memo->windowTitle(), QStringLiteral("Precios del Articulo Compuesto : C8 - COMPUESTO"));
            for (QWidget* w : memo->findChildren<QWidget*>())
                if (w->property("plainText").isValid())
                    texto = w->property("plainText").toString();
            memo->reject();
        } });
        clic(d, "BtnVerPrecios");
        pulsar(d, Qt::Key_Escape);
    });
    AbrirArticulosInsumosABM(QString(), 6);
    QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("P.blico : 25[,.]00"))), qPrintable(texto));
}

void TstArticulosABM::limiteDeInstancias()
{
    QList<int> tomados;
    for (int i = 0; i < kMaxCopiasInsumos; ++i)
        tomados << TomaSlotInsumos();
    QVERIFY(!tomados.contains(-1));
    QCOMPARE(AbrirArticulosInsumosABM(QString(), 6), 0);
    QCOMPARE(m_msj.textos().size(), 1);
    m_msj.limpiar();
    for (int s : tomados)
        LiberaSlotInsumos(s);
    QVERIFY(TomaSlotInsumos() >= 0);
    LiberaSlotInsumos(0);
}

void TstArticulosABM::cotFinalYBusqueda()
{
    GanchosCodigoArtCOT::nomenclador = [] {
        return QList<TRNomencladorCOT> { { "01", "ANIMALES VIVOS" }, { "0101", "Caballos" },
            { "010110", "Caballos de raza" }, { "10", "CEREALES" }, { "1001", "Trigo" }, { "100110", "Trigo duro" },
            { "100190", "cereal mezcla" } };
    };
    QString cod = QStringLiteral("010110");
    QString desc;
    alAbrirse([&](QDialog* d) {
        auto* g = hijo<QTableView>(d, "GrdNomenclador");
        QCOMPARE(g->currentIndex().row(), 2);
        g->setCurrentIndex(g->model()->index(1, 0));
        pulsar(d, Qt::Key_F2);
        QCOMPARE(m_msj.textos(),
            QStringList { QStringLiteral("Codigo (0101) intermedio invalido, debe seleccionar un codigo final.") });
        m_msj.limpiar();
        QVERIFY(d->isVisible());
        auto* e = hijo<QLineEdit>(d, "EdtBuscar");
        escribir(e, QStringLiteral("cereal"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(g->currentIndex().row(), 3);
        QVERIFY(g->hasFocus());
        escribir(e, QStringLiteral("cereal m"));
        QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClick(g, Qt::Key_Return);
    });
    QCOMPARE(AbrirCodigoArtCOT(cod, desc), int(mrOk));
    QCOMPARE(cod + u'|' + desc, QStringLiteral("100190|cereal mezcla"));
}

QTEST_MAIN(TstArticulosABM)
#include "tst_ArticulosABM.moc"
