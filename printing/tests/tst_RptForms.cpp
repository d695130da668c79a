// The renderer on its laid-out pages: lines continued from page to page, totals, page numbers and
// copy names, the zero rule of line amounts, fixed texts, the stacking of elements, paper sizes,
// the barcode text, and a PDF whose QR code and barcode a reader decodes again.

#include "CodificaBarrasI25.h"
#include "FormularioPrueba.h"
#include "RegistroMensajes.h"
#include "RptForms.h"
#include "qmkForms.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

// Gathers the texts in the page's element order, so a caller can compare a whole column by
// position. A negative left takes elements at any left edge. qFuzzyCompare cannot match a value
// against zero, hence the 1 added to both sides.
QStringList Textos(const TPaginaReporte& p, const QString& prefijo, qreal left = -1)
{
    QStringList r;
    for (const TElementoPagina& e : p.elementos)
        if (e.tipo == TTipoElemento::Texto && e.nombre.startsWith(prefijo) && (left < 0 || qFuzzyCompare(e.rect.left() + 1, left + 1)))
            r << e.texto;
    return r;
}

// Looks an element up by its top left corner and returns the first text found there. The marker
// for no match keeps a missing element apart from one whose text is empty, which several tests
// expect.
QString Texto(const TPaginaReporte& p, qreal left, qreal top)
{
    for (const TElementoPagina& e : p.elementos)
        if (e.tipo == TTipoElemento::Texto && qFuzzyCompare(e.rect.left() + 1, left + 1) && qFuzzyCompare(e.rect.top() + 1, top + 1))
            return e.texto;
    return QStringLiteral("<ninguno>");
}

// Sets the text, place and height; width, font and colour stay at the defaults of CampoPrueba
// unless a test changes them.
CampoPrueba Campo(const QString& texto, int left, int top, int alto = 12)
{
    CampoPrueba c;
    c.texto = texto;
    c.left = left;
    c.top = top;
    c.alto = alto;
    return c;
}

// Runs a tool and waits up to 60 seconds for it. A program that cannot be started also ends in the
// marker, because waitForFinished returns false for it. The exit code is not looked at and error
// output is not returned, so callers judge by the standard output or by the files left behind.
QString Ejecutar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<sin terminar>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The variable values live outside this class and are shared by its tests. A test therefore sets
// its values first and composes or prints afterwards, and init wipes them before the next test or
// data row.
class TstRptForms : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Collects the messages raised while a test runs. A test that provokes some must compare and
    // clear them before it ends, or cleanup fails it.
    RegistroMensajes m_msj;
    // A member because installTranslator does not take ownership: the translator has to live as
    // long as the tests use it.
    QTranslator m_qt;

    QString ruta(const QString& nombre) const { return m_dir.filePath(nombre); }

    // Lines of 20 per page on a form whose lines continue.
    FormularioPrueba formularioMultiHoja() const
    {
        // Slots 0 to 5 are taken here; a test that adds a field to this form has to use a later
        // slot.
        FormularioPrueba f;
        f.multiHoja = 1;
        f.renglones = 20;
        f.campos[0] = Campo(QStringLiteral("CantidadRn"), 50, 100);
        f.campos[1] = Campo(QStringLiteral("DescripcionRn"), 150, 100, 15);
        f.campos[2] = Campo(QStringLiteral("TotalComprobante"), 400, 700);
        f.campos[3] = Campo(QStringLiteral("NroHoja"), 400, 20);
        f.campos[4] = Campo(QStringLiteral("NombreCopia"), 600, 20);
        f.campos[5] = Campo(QStringLiteral("NombreEmisor"), 50, 20);
        return f;
    }

    // Goes through a real file: the form is saved, read into the shared form buffer and then
    // composed with the values set so far. A form that cannot be saved or read gives a report
    // without pages. Each call overwrites the same f.frm.
    TReporteCompuesto componer(const FormularioPrueba& f, bool ceroSiVacio = false, int zoom = 100)
    {
        const QString archivo = ruta(QStringLiteral("f.frm"));
        if (!f.guardar(archivo) || !LeerArchivoFormulario(archivo))
            return {};
        return ComponerFormulario(archivo, zoom, ceroSiVacio);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Sends the standard locations to test folders, so the settings of the user running the
        // tests are neither read nor changed.
        QStandardPaths::setTestModeEnabled(true);
        // The expected amounts depend on this locale: decimal comma and point for thousands, as in
        // 1.234,50.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        // Qt's own Spanish texts are optional here; when the translation file is not installed the
        // tests go on without it.
        if (m_qt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&m_qt);
    }
    // Qt Test calls this before each test and before each data row, so no row sees the values of
    // the one before.
    void init()
    {
        m_msj.limpiar();
        LimpiaValoresFormulario();
    }
    // Makes silence part of every test: a message left over at the end is a failure, and its text
    // is shown.
    void cleanup() { QVERIFY2(m_msj.vacio(), qPrintable(m_msj.textos().join(u'\n'))); }

    // 45 lines at 20 a page: lines 21 to 40 on page 2, 41 to 45 on page 3; totals wait for the
    // last page; page numbers and copy names follow the page.
    void lineasContinuadas()
    {
        // 45 lines need three pages: 20, 20 and 5.
        for (int n = 1; n <= 45; ++n) {
            SetVariableFormulario(QStringLiteral("CantidadRn"), n, n, 2);
            SetVariableFormulario(QStringLiteral("DescripcionRn"), n, QStringLiteral("Linea %1").arg(n), 0);
        }
        SetVariableFormulario(QStringLiteral("TotalComprobante"), 0, 1234.5, 2);
        SetVariableFormulario(QStringLiteral("NombreEmisor"), 0, QStringLiteral("Ferretería Sur SA"), 0);
        const TReporteCompuesto r = componer(formularioMultiHoja());
        QCOMPARE(r.paginas.size(), 3);

        // The copy name goes by page: the first page is the original, the second the duplicate,
        // the third the triplicate.
        const QStringList copias { "Original", "Duplicado", "Triplicado" };
        for (int p = 0; p < 3; ++p) {
            const TPaginaReporte& pagina = r.paginas[p];
            const QStringList descripciones = Textos(pagina, QStringLiteral("QRLblRen_"), 150);
            QCOMPARE(descripciones.size(), 20); // the labels stay, empty below the last line
            for (int k = 1; k <= 20; ++k) {
                const int linea = p * 20 + k;
                // A description is padded with blanks to 120 characters, while a label past the
                // last line holds no characters at all.
                const QString esperado = linea <= 45 ? QStringLiteral("Linea %1").arg(linea).leftJustified(120) : QString();
                QCOMPARE(descripciones[k - 1], esperado);
                QCOMPARE(Texto(pagina, 150, 100 + (k - 1) * 15), esperado); // one line pitch apart
            }
            // The amount is printed on the last page, right-aligned in 20 characters; pages 1 and
            // 2 carry the continuation mark in its place.
            QCOMPARE(Textos(pagina, QStringLiteral("QRLblTotal_")),
                QStringList { p < 2 ? QStringLiteral("** Continua **") : QStringLiteral("1.234,50").rightJustified(20) });
            QCOMPARE(Texto(pagina, 400, 20), QStringLiteral("Página %1 de 3").arg(p + 1));
            QCOMPARE(Texto(pagina, 600, 20), copias[p]);
            QCOMPARE(Texto(pagina, 50, 20), QStringLiteral("Ferretería Sur SA").leftJustified(40));
        }
        QCOMPARE(Texto(r.paginas[1], 50, 100), QStringLiteral("21,00").rightJustified(10));
    }

    // Without a single line value a continuing form yields no page. It does so without a message,
    // as cleanup confirms.
    void sinLineasSinPaginas()
    {
        QCOMPARE(componer(formularioMultiHoja()).paginas.size(), 0);
    }

    // One page: copies are made by the printer from it, so every copy reads "Original"; a page
    // number field keeps its value.
    void unaHoja()
    {
        FormularioPrueba f = formularioMultiHoja();
        // With the flag off the form no longer continues: the same 45 lines give one page, and
        // those after the 20th are not printed.
        f.multiHoja = 0;
        SetVariableFormulario(QStringLiteral("NroHoja"), 0, QStringLiteral("7"), 0);
        for (int n = 1; n <= 45; ++n)
            SetVariableFormulario(QStringLiteral("CantidadRn"), n, n, 0);
        SetVariableFormulario(QStringLiteral("TotalComprobante"), 0, 5, 2);
        const TReporteCompuesto r = componer(f);
        QCOMPARE(r.paginas.size(), 1);
        QCOMPARE(Texto(r.paginas[0], 600, 20), QStringLiteral("Original"));
        // NroHoja is an ordinary field here: the 7 that was set is printed, padded to 20
        // characters, and no page count is written over it.
        QCOMPARE(Texto(r.paginas[0], 400, 20), QStringLiteral("7").leftJustified(20));
        // The prefix covers both columns. The 20 texts are the quantities; the description column
        // was never filled and adds none.
        QCOMPARE(Textos(r.paginas[0], QStringLiteral("QRLblRen_")).size(), 20);
        QCOMPARE(Textos(r.paginas[0], QStringLiteral("QRLblTotal_")), QStringList { QStringLiteral("5,00").rightJustified(20) });
    }

    // A zero line amount prints empty unless the installation asks for it; a header amount of zero
    // always prints; a line that was never set takes no room.
    void importesCero_data()
    {
        QTest::addColumn<bool>("ceroSiVacio");
        QTest::newRow("apagado") << false;
        QTest::newRow("ZeroIfEmptyInFrm") << true;
    }
    void importesCero()
    {
        QFETCH(bool, ceroSiVacio);
        FormularioPrueba f = formularioMultiHoja();
        f.multiHoja = 0;
        SetVariableFormulario(QStringLiteral("CantidadRn"), 1, 0.0, 2);
        SetVariableFormulario(QStringLiteral("CantidadRn"), 3, 2.0, 2);
        SetVariableFormulario(QStringLiteral("TotalComprobante"), 0, 0.0, 2);
        const TReporteCompuesto r = componer(f, ceroSiVacio);
        const QString cero = QStringLiteral("0,00").rightJustified(10);
        QCOMPARE(Textos(r.paginas[0], QStringLiteral("QRLblRen_"), 50),
            (QStringList { ceroSiVacio ? cero : QString(), QStringLiteral("2,00").rightJustified(10) }));
        QCOMPARE(Texto(r.paginas[0], 50, 115), QStringLiteral("2,00").rightJustified(10)); // empty lines take no room
        QCOMPARE(Textos(r.paginas[0], QStringLiteral("QRLblTotal_")), QStringList { QStringLiteral("0,00").rightJustified(20) });
    }

    // Fixed texts as stored, a carriage return starting a new line, the zoom on places and fonts,
    // and the stacking from the bottom: boxes (a later one under an earlier one), pictures, texts,
    // barcodes.
    void elementos()
    {
        FormularioPrueba f;
        // This text names no variable, so it is printed as it stands, with its leading and
        // trailing blanks and without padding.
        f.campos[0] = Campo(QStringLiteral("  Fecha:  "), 10, 10);
        f.campos[0].estilo = 1;
        // Form colours keep red in the lowest byte and blue in the third: this value is red, and
        // the fill 0x00FF0000 of the second box is blue.
        f.campos[0].color = 0x000000FF;
        f.campos[1] = Campo(QStringLiteral("LeyendaMonotributoLey27618"), 10, 40);
        f.imagenCampos[0] = Campo(QStringLiteral("CodBarrasAFIP"), 10, 200, 40);
        f.cajas[0].left = 5;
        f.cajas[1].left = 6;
        f.cajas[1].relleno = 0x00FF0000;
        // The picture file is found by the form's name and the slot number counted from 1: slot 1
        // of f.frm is F_2.PNG. Upper case in the file name does not matter.
        f.imagenes[1] = ImagenPrueba();
        f.imagenes[4] = ImagenPrueba(); // no file beside the form: skipped
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(ruta(QStringLiteral("F_2.PNG"))));
        SetVariableFormulario(QStringLiteral("LeyendaMonotributoLey27618"), 0,
            QStringLiteral("El monto del IVA discriminado no puede computarse \rcomo crédito fiscal, Ley Nº27.618."), 0);
        SetVariableFormulario(QStringLiteral("CodBarrasAFIP"), 0, CodificaBarrasI25(QStringLiteral("1234"), false), 0);

        const TReporteCompuesto r = componer(f, false, 150);
        QCOMPARE(r.paginas.size(), 1);
        // A text broken over two lines gives two elements of the same name, so repeats in a row
        // are folded into one before the order is compared.
        QStringList orden;
        for (const TElementoPagina& e : r.paginas[0].elementos)
            if (orden.isEmpty() || orden.last() != e.nombre)
                orden << e.nombre;
        QCOMPARE(orden, (QStringList { "QRShp_2", "QRShp_1", "QRImg_2", "QRLbl_1", "QRLbl_2", "QrEanImg_1" }));

        const TPaginaReporte& p = r.paginas[0];
        const TElementoPagina* fija = p.Buscar(QStringLiteral("QRLbl_1"));
        QCOMPARE(fija->texto, QStringLiteral("  Fecha:  "));
        // Zoom 150 turns place 10 into 10 * 150 / 100 = 15. Font sizes grow in the same
        // proportion.
        QCOMPARE(fija->rect.topLeft(), QPointF(15, 15));
        QVERIFY(fija->forma->fuente.bold());
        QCOMPARE(fija->forma->fuente.pointSizeF(), 15.0);
        QCOMPARE(fija->forma->color, QColor(Qt::red));
        // The value is padded to 120 characters before it is split. The first part has 50
        // characters and the carriage return is one more, which leaves 120 - 51 = 69 for the
        // second part.
        QCOMPARE(p.Textos(QStringLiteral("QRLbl_2")),
            (QStringList { QStringLiteral("El monto del IVA discriminado no puede computarse "),
                QStringLiteral("como crédito fiscal, Ley Nº27.618.").leftJustified(120 - 51) }));
        QCOMPARE(p.Buscar(QStringLiteral("QRShp_2"))->forma->relleno, QColor(Qt::blue));
        QCOMPARE(p.Buscar(QStringLiteral("QRImg_2"))->forma->imagen.pixelColor(0, 0), QColor(Qt::red));
        // The zoom applies to the barcode box as well: top 200 becomes 300 and height 40 becomes
        // 60.
        QCOMPARE(p.Buscar(QStringLiteral("QrEanImg_1"))->rect, QRectF(15, 300, 180, 60)); // width + 20
    }

    void codificaBarrasI25_data()
    {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<bool>("verificador");
        QTest::addColumn<QList<int>>("codigos");
        // 201 and 202 open and close the code, and each pair of digits becomes one character. Low
        // pairs get 33 added: 12 gives 45 and 34 gives 67.
        QTest::newRow("1234") << "1234" << false << QList<int> { 201, 45, 67, 202 };
        // The check digit completes the last pair. With weights 3 and 1 from the right, 3 * 3 + 2
        // + 1 * 3 = 14, so the digit is 6; the pair 36 gives 69.
        QTest::newRow("123 con verificador") << "123" << true << QList<int> { 201, 45, 69, 202 };
        // High pairs use another offset: 95 gives 95 + 101 = 196.
        QTest::newRow("95") << "95" << false << QList<int> { 201, 196, 202 };
        // Digits are coded in pairs, so their count, check digit included, must be even. Five
        // digits alone, or four plus a check digit, give an empty text.
        QTest::newRow("impar sin verificador") << "12345" << false << QList<int> {};
        QTest::newRow("par con verificador") << "1234" << true << QList<int> {};
        QTest::newRow("no digitos") << "12a4" << false << QList<int> {};
        QTest::newRow("vacio") << "" << false << QList<int> {};
    }
    void codificaBarrasI25()
    {
        QFETCH(QString, digitos);
        QFETCH(bool, verificador);
        QFETCH(QList<int>, codigos);
        const QString texto = CodificaBarrasI25(digitos, verificador);
        QList<int> obtenidos;
        for (QChar c : texto)
            obtenidos << c.unicode();
        QCOMPARE(obtenidos, codigos);
        // With a check digit the code holds one digit more than the input, so the round trip is
        // tried just on rows without one.
        if (!texto.isEmpty() && !verificador)
            QCOMPARE(DecodificaBarrasI25(texto), digitos);
    }

    // The QR picture for screens: untouched for an empty text, otherwise 105 pixels a side and
    // readable.
    void bitmapQR()
    {
        // The odd size of 3 by 3 serves as a mark: if it is still there after the call, the
        // picture was not replaced.
        QImage imagen(3, 3, QImage::Format_RGB32);
        GeneraBitmapQR(QString(), imagen);
        QCOMPARE(imagen.size(), QSize(3, 3));
        GeneraBitmapQR(QStringLiteral("0001-00000123"), imagen);
        QCOMPARE(imagen.size(), QSize(105, 105));
        const QString png = ruta(QStringLiteral("qr.png"));
        // Enlarged exactly four times, 105 to 420, so that each point of the code becomes a whole
        // block of pixels for the reader.
        QVERIFY(imagen.scaled(420, 420).save(png));
        QCOMPARE(Ejecutar(QStringLiteral("zbarimg"), { QStringLiteral("-q"), png }).trimmed(),
            QStringLiteral("QR-Code:0001-00000123"));
    }

    // PapelFormulario turns the paper code of a form into a page size, and code 0 falls back to
    // A4. PapelPdf then settles the size for a PDF: small A4 and Executive become A4, while Legal
    // stays as it is.
    void papel()
    {
        QCOMPARE(PapelFormulario(10, 0, 0).id(), QPageSize::A4Small);
        QCOMPARE(PapelFormulario(1, 0, 0).id(), QPageSize::Letter);
        QCOMPARE(PapelFormulario(0, 0, 0).id(), QPageSize::A4);
        QCOMPARE(PapelPdf(PapelFormulario(10, 0, 0)).id(), QPageSize::A4);
        QCOMPARE(PapelPdf(PapelFormulario(5, 0, 0)).id(), QPageSize::Legal);
        QCOMPARE(PapelPdf(PapelFormulario(7, 0, 0)).id(), QPageSize::A4); // Executive
    }

    // The PDF of a small-A4 form is A4, and a reader finds the QR text and the barcode digits in it.
    void pdfLegible()
    {
        // Missing tools fail the test instead of skipping it, so a machine without them cannot
        // pass unnoticed.
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("zbar-tools and poppler-utils are needed (tools/deps installs them)");
        FormularioPrueba f;
        f.papel = 10;
        f.imagenCampos[0] = Campo(QStringLiteral("CodQRAFIP"), 100, 100, 200);
        f.imagenCampos[0].ancho = 200;
        f.imagenCampos[1] = Campo(QStringLiteral("CodBarrasAFIP"), 100, 450, 60);
        f.imagenCampos[1].ancho = 400;
        const QString frm = ruta(QStringLiteral("pdf.frm"));
        QVERIFY(f.guardar(frm));
        const QString qr = QStringLiteral("https://qr.prueba.invalid/fe/qr/?p=eyJ2ZXIiOjF9");
        // 22 digits make 11 pairs, so the barcode needs no check digit.
        const QString digitos = QStringLiteral("3011111111501000012345");
        SetVariableFormulario(QStringLiteral("CodQRAFIP"), 0, qr, 0);
        SetVariableFormulario(QStringLiteral("CodBarrasAFIP"), 0, CodificaBarrasI25(digitos, false), 0);

        // Neither folder of this path exists yet; ImprimeFormulario has to create both before it
        // writes the file.
        const QString pdf = ruta(QStringLiteral("sub/carpeta/f.pdf"));
        ImprimeFormulario(QStringLiteral("Prueba"), frm, pdf, false, false, false, 1, 0);
        QVERIFY(QFileInfo::exists(pdf));
        QVERIFY(Ejecutar(QStringLiteral("pdfinfo"), { pdf }).contains(QStringLiteral("(A4)")));
        // pdftoppm adds the page number to the given prefix, so the single page arrives as
        // pagina-1.png. At 200 dots per inch the bars are fine enough to be read back.
        Ejecutar(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                                 pdf, ruta(QStringLiteral("pagina")) });
        // zbarimg writes one line per symbol, with the kind of code before the text. The order of
        // the lines is not relied on.
        const QStringList leidos = Ejecutar(QStringLiteral("zbarimg"), { QStringLiteral("-q"), ruta(QStringLiteral("pagina-1.png")) })
                                       .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(leidos.contains(QStringLiteral("QR-Code:") + qr), qPrintable(leidos.join(u'|')));
        QVERIFY2(leidos.contains(QStringLiteral("I2/5:") + digitos), qPrintable(leidos.join(u'|')));
    }

    void errores()
    {
        const QString falta = ruta(QStringLiteral("no-esta.frm"));
        ImprimeFormulario(QStringLiteral("Prueba"), falta, ruta(QStringLiteral("x.pdf")), false, false, false, 1, 0);
        // The first message gives the cause with the path and the second the outcome. Both are
        // expected, in this order, and no file may appear.
        QCOMPARE(m_msj.textos(), (QStringList { QStringLiteral("ERROR: Imposible acceder al Formulario de Impresión ") + falta,
                                     QStringLiteral("Imposible Imprimir Comprobante") }));
        QVERIFY(!QFileInfo::exists(ruta(QStringLiteral("x.pdf"))));
        m_msj.limpiar();

        const QString frm = ruta(QStringLiteral("ok.frm"));
        QVERIFY(FormularioPrueba().guardar(frm));
        // A plain file stands where the path needs a folder, so creating the folder below it must
        // fail, whoever runs the test.
        QFile archivo(ruta(QStringLiteral("archivo")));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        ImprimeFormulario(QStringLiteral("Prueba"), frm, ruta(QStringLiteral("archivo/sub/x.pdf")), false, false, false, 1, 0);
        QCOMPARE(m_msj.textos(), QStringList { QStringLiteral("Imposible crear el Directorio Destino del PDF : \"")
                                     + ruta(QStringLiteral("archivo/sub")) + u'"' });
        m_msj.limpiar();

        // GuardaReportePDF refuses a null report, an empty name and a folder that does not exist,
        // without a message. A report with one empty page is enough for it to succeed.
        TReporteCompuesto r;
        r.paginas << TPaginaReporte();
        QVERIFY(!GuardaReportePDF(nullptr, ruta(QStringLiteral("r.pdf"))));
        QVERIFY(!GuardaReportePDF(&r, QString()));
        QVERIFY(!GuardaReportePDF(&r, ruta(QStringLiteral("falta/r.pdf"))));
        QVERIFY(GuardaReportePDF(&r, ruta(QStringLiteral("r.pdf"))));
    }

    // The preview of a two-page form opens with the report's title; with NV_CAPTURAS naming a
    // folder a picture of it is left there, and NV_VISTA_ESPERA (ms) keeps it open to look at.
    void vistaPrevia()
    {
        FormularioPrueba f = formularioMultiHoja();
        f.campos[6] = Campo(QStringLiteral("Descripción"), 150, 80);
        f.campos[6].estilo = 1;
        f.cajas[0].left = 40;
        f.cajas[0].top = 75;
        f.cajas[0].ancho = 700;
        f.cajas[0].alto = 330;
        // 30 lines at 20 a page make two pages. The total set below is their sum: 1.5 * (1 + 2 +
        // ... + 30) = 1.5 * 465 = 697.5.
        for (int n = 1; n <= 30; ++n) {
            SetVariableFormulario(QStringLiteral("CantidadRn"), n, n * 1.5, 2);
            SetVariableFormulario(QStringLiteral("DescripcionRn"), n, QStringLiteral("Artículo de prueba %1").arg(n), 0);
        }
        SetVariableFormulario(QStringLiteral("TotalComprobante"), 0, 697.5, 2);
        SetVariableFormulario(QStringLiteral("NombreEmisor"), 0, QStringLiteral("Ferretería Sur SA"), 0);
        const QString frm = ruta(QStringLiteral("vista.frm"));
        QVERIFY(f.guardar(frm));

        QString titulo;
        const int espera = qEnvironmentVariableIntValue("NV_VISTA_ESPERA");
        // ImprimeFormulario does not return while the preview is open, so the timer is started
        // beforehand and fires inside the dialog's own event loop. The locals captured by
        // reference are still alive then.
        QTimer::singleShot(500, this, [&] {
            auto* vista = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!vista)
                return;
            // Another kind of dialog leaves the title empty but is still closed below, so the test
            // fails on the comparison instead of hanging.
            if (qobject_cast<QPrintPreviewDialog*>(vista))
                titulo = vista->windowTitle();
            const QString carpeta = qEnvironmentVariable("NV_CAPTURAS");
            if (!carpeta.isEmpty())
                vista->grab().save(QDir(carpeta).filePath(QStringLiteral("vista_previa_formulario.png")));
            // The wait is 0 when the variable is unset, which closes the dialog as soon as control
            // returns to the event loop. With the dialog as context, the timer is dropped if
            // someone closes it earlier.
            QTimer::singleShot(espera, vista, &QDialog::reject);
        });
        // An empty PDF path with the first flag set asks for the preview; pdfLegible passes a path
        // and leaves that flag off.
        ImprimeFormulario(QStringLiteral("Factura A 0001-00000001"), frm, QString(), true, false, false, 1, 0);
        QCOMPARE(titulo, QStringLiteral("Factura A 0001-00000001"));
    }
};

// A full QApplication is needed for the fonts, pictures and the preview dialog.
QTEST_MAIN(TstRptForms)
#include "tst_RptForms.moc"
