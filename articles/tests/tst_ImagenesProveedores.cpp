// Pictures of an article (stored in the firm database, read into the private temporary folder)
// and an article's suppliers and their codes, on a firm database made by the program's own
// creation routine: own company 7 (active, branch 1), suppliers 300 and 301.

#include "ArticulosImagenes.h"
#include "ArticulosProveedores.h"
#include "AbrirArchivo.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "Empresas.h"
#include "ImagenesArticulos.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "ProveedoresArticulos.h"
#include "Registros.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

class TstImagenesProveedores : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void nombreDeServidor();
    void leeLaMasNuevaActiva();
    void nombreGuardadoNoSaleDeLaCarpeta();
    void guardadoRechazadoNoDejaNada();
    void borradaSeOcultaEnAmbasPantallas();

    void codigoNuevoEnMayusculas();
    void eliminarRelacionSoloDeEsteArticulo();
    void busquedaExactaYSimilares_data();
    void busquedaExactaYSimilares();
    void codigoCompartidoSigueLaLista();
    void elegirCodigoDeProveedor();

private:
    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }
    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    int articulo(const QString& codigo, int id = 0);
    QString foto(const QString& nombre, QColor color);
    QStringList archivosTemporales() const
    {
        return QDir(CarpetaTemporalPrivada()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    NvTestDb m_db { QStringLiteral("tst_imgprov"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_msj = m_firma.mensajes();
};

void TstImagenesProveedores::initTestCase()
{
    NV_REQUIRE_DB(m_db);
    QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
    QVERIFY2(m_firma.insertarFirma(7), qPrintable(m_firma.error()));
    ejecutar("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Estado) VALUES "
             "(300, 7, 'P300', 'Bulonera del Oeste', 'P', 20), (301, 7, 'P301', 'Distribuidora Ñandú', 'P', 20)");
    QVERIFY(m_firma.conectarDtMod());
    QVERIFY(m_firma.activar(7, 1));
    CreaDtModEmpresas();
    QVERIFY(!CarpetaTemporalPrivada().isEmpty());
}

void TstImagenesProveedores::cleanupTestCase()
{
    LiberaDtModEmpresas();
    m_firma.liberar();
}

void TstImagenesProveedores::init()
{
    ejecutar("TRUNCATE TABLE Articulos");
    ejecutar("TRUNCATE TABLE Articulos_Imagenes");
    ejecutar("TRUNCATE TABLE ArchivosServidor");
    ejecutar("TRUNCATE TABLE Articulos_Proveedores");
    m_msj.limpiar();
}

void TstImagenesProveedores::cleanup()
{
    m_firma.verificarSinMensajes();
    QCOMPARE(archivosTemporales(), QStringList());
}

int TstImagenesProveedores::articulo(const QString& codigo, int id)
{
    TRArticulo a;
    InicArticulo(a);
    a.Codigo = codigo;
    a.Descripcion = QStringLiteral("Artículo ") + codigo;
    if (!InsertaArticulo(a))
        return 0;
    if (id != 0) {
        ejecutar(QStringLiteral("UPDATE Articulos SET Id_Articulo = %1 WHERE Id_Articulo = %2").arg(id).arg(a.IdArticulo));
        return id;
    }
    return a.IdArticulo;
}

// A small picture file in the fixture's folder.
QString TstImagenesProveedores::foto(const QString& nombre, QColor color)
{
    QImage imagen(32, 24, QImage::Format_RGB32);
    imagen.fill(color);
    const QString ruta = m_firma.archivo(nombre);
    imagen.save(ruta, nombre.endsWith(QLatin1String(".png")) ? "PNG" : "JPG");
    return ruta;
}

void TstImagenesProveedores::nombreDeServidor()
{
    QCOMPARE(BaseNombreImagenArticulo(7, 42), QStringLiteral("7A0000000042"));
    const int id = articulo(QStringLiteral("A42"), 42);
    QVERIFY(GuardarImagenArticulo(id, foto(QStringLiteral("frente.jpg"), Qt::red)));
    const QString servidor = valor("SELECT FileNameServer FROM Articulos_Imagenes").toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^_DBsFiles/7A0000000042@\\d{1,5}_frente\\.jpg$")).match(servidor).hasMatch(),
        qPrintable(servidor));
    QCOMPARE(valor("SELECT FileName FROM Articulos_Imagenes").toString(), QStringLiteral("frente.jpg"));
    QCOMPARE(valor("SELECT COUNT(*) FROM ArchivosServidor WHERE FileNameServer = '" + servidor + "'").toInt(), 1);

    // A name the latin1 column cannot hold, and a long one, come back equal and within 200.
    const QString raro = QStringLiteral("ñandú_€_") + QString(QChar(0x4E2D)) + QString(180, u'x') + QStringLiteral(".png");
    QVERIFY(GuardarImagenArticulo(id, foto(raro, Qt::blue)));
    const QString guardado = valor("SELECT FileNameServer FROM Articulos_Imagenes ORDER BY Id_ArtImagenes DESC LIMIT 1").toString();
    QVERIFY(guardado.size() <= kLargoNombreImagen);
    QVERIFY2(guardado.contains(QStringLiteral("_ñandú_€__xx")), qPrintable(guardado));
    QString archivo;
    QVERIFY(LeerImagenArticulo(id, archivo));
    QVERIFY(QImage(archivo).pixelColor(1, 1).blue() > 200);
    QFile::remove(archivo);

    // Nothing is stored for id 0, an empty path or a missing file.
    QVERIFY(!GuardarImagenArticulo(0, foto(QStringLiteral("otra.jpg"), Qt::red)));
    QVERIFY(!GuardarImagenArticulo(id, QString()));
    QVERIFY(!GuardarImagenArticulo(id, m_firma.archivo(QStringLiteral("no-existe.jpg"))));
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos_Imagenes").toInt(), 2);
}

void TstImagenesProveedores::leeLaMasNuevaActiva()
{
    const int id = articulo(QStringLiteral("A1"));
    QVERIFY(GuardarImagenArticulo(id, foto(QStringLiteral("vieja.jpg"), Qt::red)));
    QVERIFY(GuardarImagenArticulo(id, foto(QStringLiteral("nueva.png"), Qt::green)));
    QString archivo;
    QVERIFY(LeerImagenArticulo(id, archivo));
    QCOMPARE(QFileInfo(archivo).fileName(), QStringLiteral("nueva.png"));
    QCOMPARE(QImage(archivo).pixelColor(1, 1), QColor(Qt::green));
    QFile::remove(archivo);

    // A row in another state than 20 is never fetched, neither as the newest nor by its id.
    const int nueva = valor("SELECT MAX(Id_ArtImagenes) FROM Articulos_Imagenes").toInt();
    ejecutar(QStringLiteral("UPDATE Articulos_Imagenes SET Estado = 22 WHERE Id_ArtImagenes = %1").arg(nueva));
    QVERIFY(LeerImagenArticulo(id, archivo));
    QCOMPARE(QFileInfo(archivo).fileName(), QStringLiteral("vieja.jpg"));
    QFile::remove(archivo);
    QVERIFY(!LeerImagenArticuloXId(nueva, archivo));
    QVERIFY(archivo.isEmpty());
    QVERIFY(!LeerImagenArticulo(0, archivo));
    QVERIFY(!LeerImagenArticulo(id + 1, archivo));

    // Bytes that are gone give an empty file.
    ejecutar("DELETE FROM ArchivosServidor");
    QVERIFY(LeerImagenArticulo(id, archivo));
    QCOMPARE(QFileInfo(archivo).size(), 0);
    QFile::remove(archivo);
}

void TstImagenesProveedores::nombreGuardadoNoSaleDeLaCarpeta()
{
    const int id = articulo(QStringLiteral("A1"));
    QVERIFY(GuardarImagenArticulo(id, foto(QStringLiteral("a.jpg"), Qt::red)));
    const QString carpeta = QDir(CarpetaTemporalPrivada()).canonicalPath();
    const struct {
        const char* guardado;
        const char* esperado;
    } casos[] = { { "../x.jpg", "x.jpg" }, { "..\\..\\y.jpg", "y.jpg" }, { "/etc/z.jpg", "z.jpg" }, { "..", "Archivo" } };
    for (const auto& c : casos) {
        ejecutar(QStringLiteral("UPDATE Articulos_Imagenes SET FileName = '%1'").arg(QString::fromLatin1(c.guardado).replace('\\', "\\\\")));
        QString archivo;
        QVERIFY(LeerImagenArticulo(id, archivo));
        const QFileInfo info(archivo);
        QCOMPARE(info.dir().canonicalPath(), carpeta);
        QCOMPARE(info.fileName(), QString::fromLatin1(c.esperado));
        QFile::remove(archivo);
    }
}

void TstImagenesProveedores::guardadoRechazadoNoDejaNada()
{
    const int id = articulo(QStringLiteral("A1"));
    // The server refuses the row after the bytes went in, as it refuses a picture above its packet
    // limit: neither the row nor the bytes stay.
    ejecutar("CREATE TRIGGER RechazaImagen BEFORE INSERT ON Articulos_Imagenes FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazada'");
    const bool guardada = GuardarImagenArticulo(id, foto(QStringLiteral("a.jpg"), Qt::red));
    ejecutar("DROP TRIGGER RechazaImagen");
    QVERIFY(!guardada);
    QVERIFY(!m_msj.vacio());
    m_msj.limpiar();
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos_Imagenes").toInt(), 0);
    QCOMPARE(valor("SELECT COUNT(*) FROM ArchivosServidor").toInt(), 0);
}

void TstImagenesProveedores::borradaSeOcultaEnAmbasPantallas()
{
    const int id = articulo(QStringLiteral("A1"));
    TWidArticulosImagenes tab;
    tab.setArticulo(id);
    QVERIFY(tab.cargarArchivo(foto(QStringLiteral("uno.jpg"), Qt::red)));
    QVERIFY(tab.cargarArchivo(foto(QStringLiteral("dos.jpg"), Qt::green)));
    QVERIFY(tab.cargarArchivo(foto(QStringLiteral("tres.jpg"), Qt::blue)));
    QCOMPARE(tab.cantidad(), 3);
    // Not on screen: nothing is fetched.
    QVERIFY(!tab.hayImagen());
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // Showing the tab goes to the oldest picture; its temporary file is gone once shown.
    QCOMPARE(tab.filaActual(), 2);
    QVERIFY(tab.hayImagen());
    QCOMPARE(archivosTemporales(), QStringList());

    tab.irA(1);
    m_msj.responder(mrYes);
    tab.borrarActual();
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Seguro de eliminar Imagen ?") });
    m_msj.limpiar();
    QCOMPARE(tab.cantidad(), 2);
    QCOMPARE(valor("SELECT COUNT(*) FROM Articulos_Imagenes WHERE Estado = 22 AND FileName = 'dos.jpg'").toInt(), 1);
    QCOMPARE(valor("SELECT COUNT(*) FROM ArchivosServidor").toInt(), 3);
    tab.hide();

    // The viewer walks the two left, in stored order; a second opening while it is up does nothing.
    QString titulos;
    bool segundaAbrio = true;
    QTimer::singleShot(50, [&] {
        QDialog* visor = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FrmArticulosImagenesMuestra") && w->isVisible())
                visor = qobject_cast<QDialog*>(w);
        QVERIFY(visor);
        QVERIFY(ArticulosImagenesMuestraAbierto());
        QTest::qWait(qEnvironmentVariableIntValue("NV_PAUSA_DIALOGOS"));
        AbrirArticulosImagenesMuestra(id);
        segundaAbrio = false;
        auto* grupo = visor->findChild<QGroupBox*>(QStringLiteral("GrpImagen"));
        titulos = visor->windowTitle() + u'|' + grupo->title();
        capturarVentana(visor, QStringLiteral("visor_imagenes"));
        QTest::keyClick(visor, Qt::Key_Right);
        titulos += u'|' + grupo->title();
        QTest::keyClick(visor, Qt::Key_Right);
        titulos += u'|' + grupo->title();
        QTest::keyClick(visor, Qt::Key_Escape);
    });
    AbrirArticulosImagenesMuestra(id);
    QVERIFY(!segundaAbrio);
    QVERIFY(!ArticulosImagenesMuestraAbierto());
    QCOMPARE(titulos, QStringLiteral("Imagenes de Artículo A1 - Artículo A1|Imagen 1 de 2|Imagen 2 de 2|Imagen 2 de 2"));

    // An article without pictures gets its message and no viewer.
    AbrirArticulosImagenesMuestra(articulo(QStringLiteral("A2")));
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Artículo sin Images") });
    m_msj.limpiar();
}

void TstImagenesProveedores::codigoNuevoEnMayusculas()
{
    const int id = articulo(QStringLiteral("A1"));
    TWidArticulosProveedores tab;
    tab.setArticulo(id, QStringLiteral("A1"));
    QCOMPARE(tab.cantidadProveedores(), 0);
    QVERIFY(tab.agregarProveedor(300));
    QVERIFY(tab.agregarCodigo(QStringLiteral("ab-12 ")));
    // A supplier linked twice is listed once.
    QVERIFY(tab.agregarProveedor(300));
    QCOMPARE(tab.cantidadProveedores(), 1);
    QCOMPARE(tab.cantidadCodigos(), 1);
    QCOMPARE(tab.findChild<QGroupBox*>(QStringLiteral("GrpCodigos"))->title(), QStringLiteral("Códigos de Proveedor P300"));
    QCOMPARE(valor("SELECT CONCAT(CodigoProv, '|', CodigoPropio, '|', Id_Proveedor) FROM Articulos_Proveedores "
                   "WHERE CodigoProv IS NOT NULL")
                 .toString(),
        QStringLiteral("AB-12|A1|300"));

    m_msj.responder(mrYes);
    tab.eliminarCodigo();
    QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Seguro de borrar Código de Proveedor \"AB-12\"") });
    m_msj.limpiar();
    QCOMPARE(tab.cantidadCodigos(), 0);
    QCOMPARE(tab.findChild<QGroupBox*>(QStringLiteral("GrpCodigos"))->title(), QStringLiteral("Códigos de Proveedor"));
}

void TstImagenesProveedores::eliminarRelacionSoloDeEsteArticulo()
{
    const int a1 = articulo(QStringLiteral("A1"));
    const int a2 = articulo(QStringLiteral("A2"));
    for (int id : { a1, a2 }) {
        QVERIFY(AgregarProveedorArticulo(id, 300, QStringLiteral("X")));
        QVERIFY(AgregarCodigoProveedorArticulo(id, 300, QStringLiteral("X"), QStringLiteral("K-1")));
        QVERIFY(AgregarProveedorArticulo(id, 301, QStringLiteral("X")));
    }
    TWidArticulosProveedores tab;
    tab.setArticulo(a1, QStringLiteral("A1"));
    QCOMPARE(tab.cantidadProveedores(), 2);
    tab.irAProveedor(0);
    m_msj.responder(mrYes);
    tab.eliminarProveedor();
    QCOMPARE(m_msj.textos(),
        QStringList { QStringLiteral("Seguro de eliminar la realación con el  Proveedor \"K-1\"") });
    m_msj.limpiar();
    QCOMPARE(tab.cantidadProveedores(), 1);
    const QString estados = QStringLiteral("SELECT GROUP_CONCAT(Estado ORDER BY Id_ArtProveedor) FROM "
                                           "Articulos_Proveedores WHERE Id_Articulo = %1");
    QCOMPARE(valor(estados.arg(a1)).toString(), QStringLiteral("22,22,20"));
    QCOMPARE(valor(estados.arg(a2)).toString(), QStringLiteral("20,20,20"));
}

void TstImagenesProveedores::busquedaExactaYSimilares_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("similares");
    QTest::addColumn<qint64>("proveedor");
    QTest::addColumn<QString>("encontrados");

    QTest::newRow("AB-1 exacto") << "AB-1" << false << qint64(0) << "";
    QTest::newRow("AB-1 similares") << "AB-1" << true << qint64(0) << "AB-123";
    QTest::newRow("AB-123 exacto") << "AB-123" << false << qint64(0) << "AB-123";
    QTest::newRow("minusculas") << "ab-123" << false << qint64(0) << "AB-123";
    QTest::newRow("guion bajo literal") << "AB_1" << true << qint64(0) << "AB_1X";
    QTest::newRow("porcentaje literal") << "%" << true << qint64(0) << "";
    QTest::newRow("comilla") << "O'1" << false << qint64(0) << "";
    QTest::newRow("de otro proveedor") << "AB-1" << true << qint64(301) << "";
}

void TstImagenesProveedores::busquedaExactaYSimilares()
{
    QFETCH(QString, texto);
    QFETCH(bool, similares);
    QFETCH(qint64, proveedor);
    QFETCH(QString, encontrados);
    const int id = articulo(QStringLiteral("A1"));
    for (const char* codigo : { "AB-123", "AB_1X", "ZAB-1" })
        QVERIFY(AgregarCodigoProveedorArticulo(id, 300, QStringLiteral("A1"), QString::fromLatin1(codigo)));
    QSqlQueryModel m;
    QVERIFY(BuscarCodigoProveedor(&m, texto, similares, proveedor));
    QStringList codigos;
    for (int r = 0; r < m.rowCount(); ++r)
        codigos << m.index(r, 2).data().toString().trimmed();
    QCOMPARE(codigos.join(u','), encontrados);
}

void TstImagenesProveedores::codigoCompartidoSigueLaLista()
{
    const int a1 = articulo(QStringLiteral("A1"));
    const int a2 = articulo(QStringLiteral("A2"));
    QVERIFY(AgregarCodigoProveedorArticulo(a1, 300, QStringLiteral("A1"), QStringLiteral("X-9")));
    QVERIFY(AgregarCodigoProveedorArticulo(a2, 301, QStringLiteral("A2"), QStringLiteral("X-9")));
    TREmpresa e;
    TRArticulo a;
    int aux = 5;
    QString primero, desconocido;
    alAbrirse([&](QDialog* d) {
        auto* codigo = hijo<QLineEdit>(d, "EdtCodProv");
        codigo->setFocus();
        QTest::keyClicks(codigo, QStringLiteral("ZZ"));
        emit codigo->editingFinished();
        desconocido = hijo<QStatusBar>(d, "StatusBar")->currentMessage();
        codigo->clear();
        QTest::keyClicks(codigo, QStringLiteral("X-9"));
        emit codigo->editingFinished();
        primero = hijo<QLineEdit>(d, "EdtCodArticulo")->text();
        capturarVentana(d, QStringLiteral("codigo_proveedor"));
        QVERIFY(hijo<QPushButton>(d, "BtnAceptar")->isVisible());
        QVERIFY(hijo<QPushButton>(d, "BtnCancelar")->isVisible());
        auto* lista = hijo<QTableView>(d, "GrdCodigos");
        lista->setCurrentIndex(lista->model()->index(1, 2));
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirArticulosCodigoProveedor(QString(), e, a, aux), int(mrOk));
    QCOMPARE(desconocido, QStringLiteral("No se encuentra Códígo de proveedor \"ZZ\""));
    QCOMPARE(primero, QStringLiteral("A1"));
    QCOMPARE(a.IdArticulo, a2);
    QCOMPARE(aux, 0);

    // A supplier code typed for a company that does not exist.
    QString mensaje;
    alAbrirse([&](QDialog* d) {
        auto* empresa = hijo<QLineEdit>(d, "EdtCodEmpresa");
        empresa->setFocus();
        QTest::keyClicks(empresa, QStringLiteral("P999"));
        emit empresa->editingFinished();
        mensaje = hijo<QStatusBar>(d, "StatusBar")->currentMessage();
        pulsar(d, Qt::Key_Escape);
    });
    QCOMPARE(AbrirArticulosCodigoProveedor(QString(), e, a, aux), int(mrCancel));
    QCOMPARE(mensaje, QStringLiteral("La Empresa \"P999\" no existe"));
}

void TstImagenesProveedores::elegirCodigoDeProveedor()
{
    QString codigo = QStringLiteral("previo");
    QCOMPARE(AbrirArticulosCodigoProveedorMuestra(0, codigo), 0);
    QVERIFY(codigo.isEmpty());
    const int id = articulo(QStringLiteral("A1"));
    QCOMPARE(AbrirArticulosCodigoProveedorMuestra(id, codigo), 0);
    QVERIFY(AgregarProveedorArticulo(id, 300, QStringLiteral("A1")));
    QVERIFY(AgregarCodigoProveedorArticulo(id, 301, QStringLiteral("A1"), QStringLiteral("Q-2")));
    QVERIFY(AgregarCodigoProveedorArticulo(id, 301, QStringLiteral("A1"), QStringLiteral("Q-1")));
    alAbrirse([&](QDialog* d) {
        auto* proveedores = hijo<QTableView>(d, "GrdProveedores");
        proveedores->setCurrentIndex(proveedores->model()->index(1, 1));
        capturarVentana(d, QStringLiteral("codigos_de_proveedor"));
        QVERIFY(hijo<QPushButton>(d, "BtnAceptar")->isVisible());
        pulsar(d, Qt::Key_F2);
    });
    QCOMPARE(AbrirArticulosCodigoProveedorMuestra(id, codigo), int(mrOk));
    QCOMPARE(codigo, QStringLiteral("Q-1"));
}

QTEST_MAIN(TstImagenesProveedores)
#include "tst_ImagenesProveedores.moc"
