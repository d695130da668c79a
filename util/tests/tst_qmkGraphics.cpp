/*
 * Checks the JPEG, resize, icon and text-picture helpers, then the header and footer that
 * EncabezadoReporte and EncabezadoReporteBasico add to a report. The image tests work on small
 * pictures made in memory and look at sizes, signatures and sample pixels. The report tests first
 * install lambdas in the static GanchosReporte hooks, then build a TReporte, run the header
 * function and look up the added band elements by name. Those hooks outlive a test, so they are
 * reset after each one.
 */
#include "ui/qmkGraphics.h"
#include "ui/qmkReporte.h"
#include "ui/qmkStringUi.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Colour follows position, so a decoded copy can be checked at a known pixel: (40, 30) holds red
// 160, green 150 and blue 140. The factors keep the channels in range for this size, with maxima
// of 252, 235 and 220; a larger picture would need smaller ones.
QImage Muestra()
{
    QImage imagen(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x)
            imagen.setPixelColor(x, y, QColor(x * 4, y * 5, (x + y) * 2));
    }
    return imagen;
}

// Finds the first element with that name. The pointer refers into the band's own list, so it holds
// only while the band lives and its list isn't changed; nullptr means absent, which some tests
// expect.
const TElementoBanda* Elemento(const TBandaReporte& banda, const QString& nombre)
{
    for (const TElementoBanda& e : banda.elementos) {
        if (e.nombre == nombre)
            return &e;
    }
    return nullptr;
}

} // namespace

class TstQmkGraphics : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, failed ones included. A hook left set would
    // carry titles or fonts into the next test, and one printer hook refers to a local variable
    // that is gone by then.
    void cleanup()
    {
        GanchosReporte::titulos = nullptr;
        GanchosReporte::fuentes = nullptr;
        GanchosReporte::impresoraReportes = nullptr;
        GanchosReporte::productoYFabricante = nullptr;
    }

    void jpeg()
    {
        const QByteArray datos = BitmapAJPEGStream(Muestra());
        QVERIFY(datos.startsWith("\xFF\xD8"));
        QImage leida;
        BlobAImagen(datos, leida);
        QCOMPARE(leida.size(), QSize(64, 48));
        // Lossy, but close.
        QVERIFY(qAbs(leida.pixelColor(40, 30).red() - 160) < 16);

        // The picture still holds the decoded 64 x 48 image here, so a null result shows that an
        // empty value clears it.
        BlobAImagen(QVariant(), leida);
        QVERIFY(leida.isNull());

        // Refilled because the previous step left it null; otherwise the size check couldn't tell
        // an untouched picture from a cleared one.
        leida = Muestra();
        QVERIFY_THROWS_EXCEPTION(ErrorImagen, BlobAImagen(QByteArray("no es una imagen"), leida));
        QCOMPARE(leida.size(), QSize(64, 48)); // left as it was
    }

    void guardarJpeg()
    {
        QTemporaryDir dir;
        const QString baja = dir.filePath("baja.jpg");
        const QString alta = dir.filePath("alta.jpg");
        QVERIFY(GuardarJPEG(Muestra(), baja, 5));
        QVERIFY(GuardarJPEG(Muestra(), alta, 100));
        // Same picture at quality 5 and 100: the difference in size shows that the number reaches
        // the encoder.
        QVERIFY(QFileInfo(baja).size() < QFileInfo(alta).size());
        // The missing folders aren't created; the save throws instead of returning false.
        QVERIFY_THROWS_EXCEPTION(ErrorImagen, GuardarJPEG(Muestra(), dir.filePath("no/hay/carpeta.jpg"), 80));
    }

    void redimensionarEIcono()
    {
        QImage imagen = Muestra();
        // Proportions aren't kept: 64 x 48 scaled to a width of 10 would be about 7 high, yet 30
        // is expected.
        RedimensionarBitmap(imagen, 10, 30);
        QCOMPARE(imagen.size(), QSize(10, 30));

        QPixmap mapa(24, 24);
        mapa.fill(Qt::red);
        QImage desdeIcono;
        IconoABitmap(QIcon(mapa), desdeIcono);
        QCOMPARE(desdeIcono.size(), QSize(24, 24));
        QCOMPARE(desdeIcono.pixelColor(12, 12), QColor(Qt::red));
    }

    void textoAPng()
    {
        QFont fuente("Tahoma", 12);
        const QImage png = TextoAPng("ABC", fuente);
        QCOMPARE(png.format(), QImage::Format_Grayscale8);
        QCOMPARE(png.width(), AnchoTextoEnPixeles(fuente, "ABC") + 2 * AnchoTextoEnPixeles(fuente, " "));
        QCOMPARE(png.height(), AltoTextoEnPixeles(fuente));
        QCOMPARE(png.pixelColor(0, 0), QColor(Qt::white));
        // A blank picture would pass the checks so far, so look for one pixel darker than 100.
        // Both loop conditions test the flag, which ends the search at the first hit.
        bool hayTinta = false;
        for (int x = 0; x < png.width() && !hayTinta; ++x) {
            for (int y = 0; y < png.height() && !hayTinta; ++y)
                hayTinta = qGray(png.pixel(x, y)) < 100;
        }
        QVERIFY(hayTinta);
        QVERIFY(TextoAPngBytes("ABC", fuente).startsWith("\x89PNG"));
    }

    void encabezadoSinLogoNiIni()
    {
        GanchosReporte::titulos = [] {
            return TRTitulosReporte { {}, "Casa Central", "Linea uno", "Linea dos", "Linea tres" };
        };
        int slotPedido = 0;
        GanchosReporte::impresoraReportes = [&slotPedido](int slot) {
            slotPedido = slot;
            return QStringLiteral("Laser Oficina");
        };
        GanchosReporte::productoYFabricante = [] { return QStringLiteral("Norvaxa Sistemas"); };

        TReporte r;
        r.detalle.Agregar(Campo(QRectF(0, 0, 50, 12), "x").Fuente(QFont("Courier", 9)));
        EncabezadoReporte(r);

        QCOMPARE(slotPedido, 1);
        QCOMPARE(r.impresora, QString("Laser Oficina"));
        QCOMPARE(r.encabezadoPagina.alto, 65.0);
        QVERIFY(!Elemento(r.encabezadoPagina, "EncabezadoLogo"));
        const TElementoBanda* sucursal = Elemento(r.encabezadoPagina, "EncabezadoSucursal");
        const TElementoBanda* t1 = Elemento(r.encabezadoPagina, "EncabezadoTitulo1");
        const TElementoBanda* t3 = Elemento(r.encabezadoPagina, "EncabezadoTitulo3");
        // QVERIFY leaves the test on failure, so the pointers can be dereferenced below.
        QVERIFY(sucursal && t1 && t3);
        QCOMPARE(sucursal->rect.topLeft(), QPointF(4, 0));
        // Without a logo the texts start at x = 4; beside the 60-wide logo of the next test they
        // start at 62.
        QCOMPARE(t1->rect.x(), 4.0);
        QCOMPARE(sucursal->fuente->family(), QString("Tahoma"));
        // With no fonts hook set, the built-in choice applies: Tahoma, 10 bold for the branch and
        // 8 plain for the third title.
        QCOMPARE(sucursal->fuente->pointSize(), 10);
        QVERIFY(sucursal->fuente->bold());
        QCOMPARE(t3->fuente->pointSize(), 8);
        QVERIFY(!t3->fuente->bold());
        QCOMPARE(t3->texto, QString("Linea tres"));
        // Each line lower than the one before, without the letters of two lines touching.
        QVERIFY(t1->rect.top() > sucursal->rect.top() + 10);
        QVERIFY(t3->rect.bottom() <= 65);
        // Without the section the report keeps its own fonts.
        QCOMPARE(r.detalle.elementos.first().fuente->family(), QString("Courier"));

        QCOMPARE(r.piePagina.alto, 22.0);
        const TElementoBanda* producto = Elemento(r.piePagina, "PieProducto");
        QVERIFY(producto);
        QCOMPARE(producto->texto, QString("Norvaxa Sistemas"));
        QCOMPARE(producto->rect.topLeft(), QPointF(25, 5));
        QCOMPARE(producto->fuente->pointSize(), 7);
        QVERIFY(Elemento(r.piePagina, "PieMarcoSuperior") && Elemento(r.piePagina, "PieMarcoInferior"));
    }

    void encabezadoConLogoEIni()
    {
        GanchosReporte::titulos = [] {
            return TRTitulosReporte { Muestra(), "Sucursal Norte", "T1", "", "" };
        };
        GanchosReporte::fuentes = [] {
            return TRFuentesReporte { true, QStringLiteral("Verdana"), QStringLiteral("Georgia"), 11 };
        };

        TReporte r;
        r.encabezadoPagina.alto = 40;
        r.encabezadoPagina.Agregar(Etiqueta(QRectF(300, 0, 100, 14), "Titulo").Fuente(QFont("Arial", 12)));
        r.piePagina.Agregar(Etiqueta(QRectF(0, 0, 100, 14), "Propio").Nombre("Propio"));
        EncabezadoReporte(r);

        // An existing header keeps its items and height; the band still holds what was added.
        QCOMPARE(r.encabezadoPagina.alto, 40.0);
        QCOMPARE(r.encabezadoPagina.elementos.first().texto, QString("Titulo"));
        QVERIFY(r.encabezadoPagina.AltoEfectivo() >= 60);
        const TElementoBanda* logo = Elemento(r.encabezadoPagina, "EncabezadoLogo");
        QVERIFY(logo);
        QCOMPARE(logo->rect, QRectF(0, 0, 60, 60));
        QVERIFY(!logo->estirar);
        const TElementoBanda* sucursal = Elemento(r.encabezadoPagina, "EncabezadoSucursal");
        QCOMPARE(sucursal->rect.x(), 62.0);
        QCOMPARE(sucursal->fuente->family(), QString("Georgia"));
        // The hook's 11 is the size of the titles; the branch gets two points more, 13, the same
        // step as 10 over 8 without the hook.
        QCOMPARE(sucursal->fuente->pointSize(), 13);
        QCOMPARE(Elemento(r.encabezadoPagina, "EncabezadoTitulo1")->fuente->pointSize(), 11);

        // The INI's default font reaches the report's own texts, not the header's.
        QCOMPARE(r.fuente.family(), QString("Verdana"));
        // Arial 12 becomes Verdana 12: the family is replaced, the item's own size kept.
        QCOMPARE(r.encabezadoPagina.elementos.first().fuente->family(), QString("Verdana"));
        QCOMPARE(r.encabezadoPagina.elementos.first().fuente->pointSize(), 12);

        // An existing footer gets the product line but no frame of its own.
        QVERIFY(Elemento(r.piePagina, "Propio"));
        QVERIFY(Elemento(r.piePagina, "PieProducto"));
        QVERIFY(!Elemento(r.piePagina, "PieMarcoSuperior"));
    }

    void encabezadoBasico()
    {
        GanchosReporte::titulos = [] { return TRTitulosReporte { {}, "Casa", "", "", "" }; };
        // The header family is empty and the size 0, so the header falls back to Tahoma and
        // doesn't borrow the Verdana given for the report's texts.
        GanchosReporte::fuentes = [] { return TRFuentesReporte { true, QStringLiteral("Verdana"), {}, 0 }; };
        TReporte r;
        r.fuente = QFont("Courier", 8);
        r.pieEnUltimaPagina = false;
        EncabezadoReporteBasico(r);
        // The basic variant adds the header only: the report font stays Courier despite the hook,
        // and the footer stays inactive.
        QCOMPARE(r.fuente.family(), QString("Courier"));
        QVERIFY(!r.piePagina.Activa());
        QVERIFY(!r.pieEnUltimaPagina);
        QCOMPARE(r.encabezadoPagina.alto, 65.0);
        QCOMPARE(Elemento(r.encabezadoPagina, "EncabezadoSucursal")->fuente->family(), QString("Tahoma"));
        QVERIFY(r.impresora.isEmpty());
    }
};

QTEST_MAIN(TstQmkGraphics)
#include "tst_qmkGraphics.moc"
