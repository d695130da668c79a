/*
 * Turns the loaded print form and its variable values into report pages, and sends them to a PDF
 * file, the preview or the printer. The form is first read into a design made of zoomed positions
 * and three layers; each page then copies the background, resolves the labels for its page number
 * and puts the codes on top. The form's fields and variables are global state kept elsewhere, so a
 * form has to be loaded before a page is composed. The QR encoding is shared with a separate
 * function that paints a code into an image.
 */
#include "RptForms.h"

#include "CodificaBarrasI25.h"
#include "RegistroEntidad.h"
#include "ZtWinReg.h"
#include "qmkForms.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <qrencode.h>
#include <zint.h>

#include <memory>

namespace {

constexpr int kZoomNormal = 100;
const QString kNombreCopia = QStringLiteral("NombreCopia");
const QString kNroHoja = QStringLiteral("NroHoja");

// Forms are designed with the Windows faces; the Liberation faces have the same metrics, so texts
// keep their widths and fields do not run into each other.
void sustituirFuentes()
{
    // The initialiser of a static local runs once, on the first call, so repeated prints do not
    // register the substitutions again.
    static const bool hecho = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    Q_UNUSED(hecho);
}

// Windows colours keep red in the lowest byte, the reverse of the usual RGB order: 0x0080FF is red
// 255, green 128, blue 0.
QColor colorWindows(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The class decides how a label's text is found for each page: fixed text as it is, a total only
// on the last sheet, and a line by looking up the value that falls on that page.
enum class TClaseEtiqueta { Fija, Variable, Total, Renglon };

// A label is placed once and reused on every page, so its position, height and font are stored
// with the zoom already applied. For lines, texto stays empty and the value is looked up through
// the variable's name.
struct TEtiqueta {
    TClaseEtiqueta clase = TClaseEtiqueta::Fija;
    QString nombre;
    QString texto; // fixed text, or the value of a variable label
    QString variable;
    TTipoDato tipo = tdTexto;
    // Slot within the sheet, counted from 1, not the line's number in the whole document.
    int renglon = 0;
    QPointF origen;
    qreal alto = 0;
    QFont fuente;
    QColor color;
    Qt::Alignment alineacion = Qt::AlignLeft;
};

// The design is the part that does not depend on the page number. The layers are added to a page
// in the order fondo, etiquetas, frente, so the codes end up above the texts.
struct TDisenioForm {
    int zoom = kZoomNormal;
    bool ceroSiVacio = false;
    bool multiHoja = false;
    int porHoja = 0;
    // Number of pages to compose: the form's sheet count when it is multi-sheet, otherwise 1.
    int repeticiones = 1;
    QList<TElementoPagina> fondo; // boxes and pictures
    QList<TEtiqueta> etiquetas;
    QList<TElementoPagina> frente; // barcodes and QR codes

    // Percent scaling in floating point: 50 units at zoom 150 give 75, and at zoom 75 they give
    // 37.5 without rounding.
    qreal z(qreal v) const { return v * zoom / kZoomNormal; }
    QRectF rect(qreal left, qreal top, qreal ancho, qreal alto) const
    {
        return QRectF(z(left), z(top), z(ancho), z(alto));
    }
};

// The style is a set of bits: 1 bold, 2 italic, 4 underline, 8 strike-out, so 5 means bold and
// underlined. The size is raised to at least 1 before zooming because Qt rejects a point size of
// zero or less.
QFont fuenteDe(const TCampoFormulario& c, int zoom)
{
    QFont f(c.fuente.trimmed().isEmpty() ? QStringLiteral("Arial") : c.fuente);
    f.setPointSizeF(qMax<qreal>(1, c.tamanio) * zoom / kZoomNormal);
    f.setBold(c.estilo & 1);
    f.setItalic(c.estilo & 2);
    f.setUnderline(c.estilo & 4);
    f.setStrikeOut(c.estilo & 8);
    return f;
}

Qt::Alignment alineacionDe(TAlignment a)
{
    switch (a) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Filled rectangle with line thickness 0, the building block for code modules, bars and their
// white backgrounds. Form boxes start from it too and then set their own thickness.
TElementoPagina rectangulo(const QString& nombre, const QRectF& r, const QColor& relleno)
{
    TElementoPagina e;
    e.tipo = TTipoElemento::Rectangulo;
    e.banda = TTipoBanda::Titulo;
    e.nombre = nombre;
    e.rect = r;
    e.forma->relleno = relleno;
    e.forma->grosor = 0;
    return e;
}

// The modules of a QR code of the text (level L, mode chosen by the encoder), row by row; the side
// is 0 when the text cannot be encoded.
struct TModulosQR {
    int lado = 0;
    QList<bool> oscuros;
    bool oscuro(int x, int y) const { return oscuros[y * lado + x]; }
};

TModulosQR modulosQR(const QString& texto)
{
    TModulosQR m;
    const QByteArray datos = texto.toUtf8();
    // The unique_ptr hands the code back to the library's own release function on every path.
    // Version 0 lets the library pick the smallest size that fits, so the side varies with the
    // text.
    std::unique_ptr<QRcode, void (*)(QRcode*)> qr(
        QRcode_encodeString(datos.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), QRcode_free);
    if (!qr)
        return m;
    m.lado = qr->width;
    m.oscuros.resize(qsizetype(m.lado) * m.lado);
    // The library keeps several flags in each module's byte; only the lowest bit says whether it
    // is dark.
    for (int i = 0; i < m.oscuros.size(); ++i)
        m.oscuros[i] = qr->data[i] & 1;
    return m;
}

// The QR code with a quiet zone of one module, as dark runs stretched over the rectangle, on white.
// Nothing for an empty text.
void agregarQR(QList<TElementoPagina>& destino, const QString& nombre, const QString& texto, const QRectF& r)
{
    if (texto.isEmpty())
        return;
    const TModulosQR qr = modulosQR(texto);
    if (qr.lado == 0)
        return;
    // One extra module on each side makes the quiet zone. A 21-module code is divided into 23, so
    // in a rectangle 230 wide each module takes 10 and the first one starts at 10.
    const int lado = qr.lado + 2;
    const qreal ancho = r.width() / lado;
    const qreal alto = r.height() / lado;
    destino << rectangulo(nombre, r, Qt::white);
    for (int y = 0; y < qr.lado; ++y) {
        int x = 0;
        while (x < qr.lado) {
            if (!qr.oscuro(x, y)) {
                ++x;
                continue;
            }
            // Neighbouring dark modules become a single rectangle. If modules 3 to 5 are dark, one
            // bar starts at (3 + 1) modules and is 3 wide, which means fewer elements and no
            // joints inside the run.
            const int desde = x;
            while (x < qr.lado && qr.oscuro(x, y))
                ++x;
            destino << rectangulo(nombre,
                QRectF(r.left() + (desde + 1) * ancho, r.top() + (y + 1) * alto, (x - desde) * ancho, alto),
                Qt::black);
        }
    }
}

// Interleaved 2 of 5 bars of the digits (no check digit added), scaled into the rectangle on white.
void agregarI25(QList<TElementoPagina>& destino, const QString& nombre, const QString& digitos, const QRectF& r)
{
    // Deleting the symbol also frees the vector drawing read below, so the bars have to be copied
    // before the function ends.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s)
        return;
    s->symbology = BARCODE_C25INTER;
    // Leaves out the readable digits, so the bars take the full height.
    s->show_hrt = 0;
    const QByteArray datos = digitos.toLatin1();
    // Results below ZINT_ERROR are warnings and are accepted. The size checks also protect the two
    // divisions that follow; on failure nothing is added, not even the white background.
    if (ZBarcode_Encode_and_Buffer_Vector(
            s.get(), reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()), 0)
            >= ZINT_ERROR
        || !s->vector || s->vector->width <= 0 || s->vector->height <= 0)
        return;
    // Width and height are scaled separately, so the bars fill the rectangle whatever its
    // proportions.
    const qreal fx = r.width() / s->vector->width;
    const qreal fy = r.height() / s->vector->height;
    destino << rectangulo(nombre, r, Qt::white);
    for (const zint_vector_rect* b = s->vector->rectangles; b; b = b->next)
        destino << rectangulo(
            nombre, QRectF(r.left() + b->x * fx, r.top() + b->y * fy, b->width * fx, b->height * fy), Qt::black);
}

// A barcode text (an Interleaved 2 of 5 one) is drawn as bars; any other text as a picture of the
// text in the entry's font.
void agregarCodigo(QList<TElementoPagina>& destino, const TDisenioForm& d, const QString& nombre,
    const TCampoFormulario& c, const QString& valor, qreal top)
{
    // Spaces are removed before anything else, so a value made only of spaces draws nothing.
    QString texto = valor;
    texto.remove(u' ');
    if (texto.isEmpty())
        return;
    // The 20 added to the width is in form units and is zoomed along with the rest.
    const QRectF r = d.rect(c.left, top, c.ancho + 20, c.alto);
    const QString digitos = DecodificaBarrasI25(texto);
    if (!digitos.isEmpty()) {
        agregarI25(destino, nombre, digitos, r);
        return;
    }
    TElementoPagina e;
    e.tipo = TTipoElemento::Imagen;
    e.banda = TTipoBanda::Titulo;
    e.nombre = nombre;
    e.forma->imagen = TextoAPng(texto, fuenteDe(c, d.zoom));
    // Only the field's top left corner is used here; the picture keeps its own pixel size, which
    // comes from the already zoomed font, and is not stretched.
    e.rect = QRectF(r.topLeft(), QSizeF(e.forma->imagen.size()));
    destino << e;
}

// Reads the loaded form into a design in four passes: image fields, text fields, pictures and
// boxes. Positions are zoomed here, once. A zoom of 0 or less counts as 100.
TDisenioForm disenio(const QString& archivoFrm, int zoom, bool ceroSiVacio)
{
    TDisenioForm d;
    d.zoom = zoom > 0 ? zoom : kZoomNormal;
    d.ceroSiVacio = ceroSiVacio;
    const TEncabezadoFormulario enc = EncabezadoFormulario();
    d.multiHoja = enc.multiHoja != 0;
    d.porHoja = enc.renglonesPorHoja;
    d.repeticiones = d.multiHoja ? GetCantHojasFormulario() : 1;
    const qreal paso = GetAltoRenglonFormulario();
    int numero = 0;

    // Image fields: QR codes, barcodes, and barcodes per line.
    for (int i = 0; i < kCantElementosFormulario; ++i) {
        const TCampoFormulario c = ImagenCampoFormulario(i);
        TVariableFormulario v;
        // An image field must name a known variable; otherwise it is skipped, unlike a text field,
        // which then prints its own words.
        if (c.Vacio() || !GetVariableFormulario(c.texto, v))
            continue;
        const QString n = QString::number(i + 1);
        if (v.Categoria == TCategoriaVariable::Renglon) {
            if (v.TipoDato != tdCodBarras)
                continue;
            // Counts the values placed, not the slots visited, so empty values leave no gap. With
            // top 100, a row height of 20 and values in slots 1 and 3, the second code goes at
            // 120.
            int puestos = 0;
            // Two limits: the rows that fit on a sheet, and the size of the value array, which the
            // form's own setting could exceed.
            for (int k = 1; k <= d.porHoja && k <= kCantValoresVariable; ++k) {
                const QString& valor = v.ValorVar[size_t(k - 1)];
                if (valor.isEmpty())
                    continue;
                agregarCodigo(d.frente, d, QStringLiteral("QrEanImg_") + n, c, valor, c.top + puestos * paso);
                ++puestos;
            }
        } else if (v.TipoDato == tdCodRQ) {
            agregarQR(d.frente, QStringLiteral("QrQRCodImg_") + n, v.ValorVar[0], d.rect(c.left, c.top, c.ancho, c.alto));
        } else {
            agregarCodigo(d.frente, d, QStringLiteral("QrEanImg_") + n, c, v.ValorVar[0], c.top);
        }
    }

    // Field slots: fixed texts, variables, totals and lines.
    for (int i = 0; i < kCantCamposFormulario; ++i) {
        const TCampoFormulario c = CampoFormulario(i);
        if (c.Vacio())
            continue;
        TEtiqueta base;
        base.fuente = fuenteDe(c, d.zoom);
        base.color = colorWindows(c.color);
        base.origen = QPointF(d.z(c.left), d.z(c.top));
        base.alto = d.z(c.alto);
        TVariableFormulario v;
        // Text that matches no variable is a caption and is printed literally.
        if (!GetVariableFormulario(c.texto, v)) {
            base.nombre = QStringLiteral("QRLbl_") + QString::number(++numero);
            base.texto = c.texto;
            d.etiquetas << base;
            continue;
        }
        base.variable = v.NombreVar;
        base.tipo = v.TipoDato;
        base.alineacion = alineacionDe(v.Justificado);
        // One label is made per filled slot, stacked like the barcodes above. The text is not
        // stored, because the same slot shows a different line on each sheet.
        if (EsCategoriaRenglon(v.Categoria) || v.Categoria == TCategoriaVariable::EtiquetasArticulos) {
            int puestos = 0;
            for (int k = 1; k <= d.porHoja && k <= kCantValoresVariable; ++k) {
                if (v.ValorVar[size_t(k - 1)].isEmpty())
                    continue;
                TEtiqueta e = base;
                e.clase = TClaseEtiqueta::Renglon;
                e.nombre = QStringLiteral("QRLblRen_") + QString::number(++numero);
                // Keeps the slot k and not the position: with slot 2 empty, slot 3 is drawn in the
                // second row but still reads the third value.
                e.renglon = k;
                e.alto = d.z(paso);
                e.origen.setY(d.z(c.top + puestos * paso));
                d.etiquetas << e;
                ++puestos;
            }
            continue;
        }
        const bool total = v.Categoria == TCategoriaVariable::Totales;
        base.clase = total ? TClaseEtiqueta::Total : TClaseEtiqueta::Variable;
        // The counter is shared by the different label kinds, so the number in a name is not
        // repeated even where the prefixes are the same.
        base.nombre = (total ? QStringLiteral("QRLblTotal_") : QStringLiteral("QRLbl_")) + QString::number(++numero);
        base.texto = v.ValorVar[0];
        d.etiquetas << base;
    }

    // Pictures beside the form file, then boxes: the later box under the earlier one.
    QList<TElementoPagina> imagenes;
    const QFileInfo frm(archivoFrm);
    // For "/forms/factura.frm" the first picture is looked for as "/forms/factura_1.jpg" and then
    // as "/forms/factura_1.png".
    const QString prefijo = frm.dir().filePath(frm.completeBaseName()) + QLatin1Char('_');
    for (int i = 0; i < kCantElementosFormulario; ++i) {
        const TImagenFormulario im = ImagenFormulario(i);
        if (im.nombre.trimmed().isEmpty())
            continue;
        QString archivo = ResolverArchivoFormulario(prefijo + QString::number(i + 1) + QStringLiteral(".jpg"));
        if (!QFileInfo(archivo).isFile())
            archivo = ResolverArchivoFormulario(prefijo + QString::number(i + 1) + QStringLiteral(".png"));
        QImage imagen;
        // A missing or unreadable picture is left out and the rest of the form still prints.
        if (!QFileInfo(archivo).isFile() || !imagen.load(archivo))
            continue;
        TElementoPagina e;
        e.tipo = TTipoElemento::Imagen;
        e.banda = TTipoBanda::Titulo;
        e.nombre = QStringLiteral("QRImg_") + QString::number(i + 1);
        e.rect = d.rect(im.left, im.top, im.ancho, im.alto);
        e.forma->imagen = imagen;
        e.forma->estirar = true;
        imagenes << e;
    }
    for (int i = kCantElementosFormulario - 1; i >= 0; --i) {
        const TCajaFormulario b = CajaFormulario(i);
        if (b.nombre.trimmed().isEmpty())
            continue;
        TElementoPagina e = rectangulo(QStringLiteral("QRShp_") + QString::number(i + 1),
            d.rect(b.left, b.top, b.ancho, b.alto), colorWindows(b.relleno));
        // A negative thickness counts as 0; the others follow the zoom like any measurement.
        e.forma->grosor = d.z(qMax(0, b.grosor));
        d.fondo << e;
    }
    // Added after the boxes, so a filled box does not hide a picture placed on it.
    d.fondo << imagenes;
    return d;
}

QString nombreCopia(int repeticion)
{
    switch (repeticion) {
    case 1:
        return QStringLiteral("Original");
    case 2:
        return QStringLiteral("Duplicado");
    case 3:
        return QStringLiteral("Triplicado");
    default:
        return QString();
    }
}

// A line amount whose digits are all zeros (or that has none) prints empty unless asked otherwise.
bool importeCero(const QString& valor)
{
    // Signs and separators are ignored: "-0,00" counts as zero, "0,05" does not.
    for (QChar c : valor)
        if (c.isDigit() && c != u'0')
            return false;
    return true;
}

// Gives the text a label shows on page r, counted from 1. An empty result means the label has
// nothing to show there.
QString textoEnPagina(const TDisenioForm& d, const TEtiqueta& e, int r)
{
    switch (e.clase) {
    case TClaseEtiqueta::Fija:
        return e.texto;
    case TClaseEtiqueta::Total:
        // On a multi-sheet form the total belongs to the last sheet; earlier ones carry the
        // continuation mark in its place.
        return !d.multiHoja || r == d.repeticiones ? e.texto : QStringLiteral("** Continua **");
    case TClaseEtiqueta::Variable:
        if (e.variable == kNombreCopia)
            return nombreCopia(r);
        if (e.variable == kNroHoja && d.multiHoja)
            return QStringLiteral("Página %1 de %2").arg(r).arg(d.repeticiones);
        return e.texto;
    case TClaseEtiqueta::Renglon: {
        // Turns page and slot into the document's line number. With 10 lines per sheet, slot 3 of
        // page 2 is (2 - 1) * 10 + 3 = 13, stored at array position 12. Numbers past the array's
        // size give empty text instead of reading outside it.
        const int indice = (r - 1) * d.porHoja + e.renglon;
        if (indice > kCantValoresVariable)
            return QString();
        TVariableFormulario v;
        GetVariableFormulario(e.variable, v);
        const QString valor = v.ValorVar[size_t(indice - 1)];
        // Zero suppression applies to amounts only; a quantity or a text made of zeros still
        // prints.
        if (valor.isEmpty() || (e.tipo == tdImporte && !d.ceroSiVacio && importeCero(valor)))
            return QString();
        return valor;
    }
    }
    return QString();
}

// Each line of a caption is a text of its own, auto-sized, one font line under the other.
void agregarEtiqueta(TPaginaReporte& pagina, const TEtiqueta& e, const QString& texto)
{
    // The pair comes first in the pattern, so CR LF counts as one break and not as two with an
    // empty line between them.
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    const QStringList lineas = texto.split(saltos);
    const qreal altoLinea = AltoLineaReporte(e.fuente);
    for (int i = 0; i < lineas.size(); ++i) {
        TElementoPagina t;
        t.tipo = TTipoElemento::Texto;
        t.banda = TTipoBanda::Titulo;
        t.nombre = e.nombre;
        t.texto = lineas[i];
        t.forma->fuente = e.fuente;
        t.forma->color = e.color;
        t.forma->alineacion = e.alineacion | Qt::AlignTop;
        // A single line keeps at least the field's own height. With several lines each takes just
        // the font's line height, so the rectangles follow one another without overlapping.
        const qreal alto = lineas.size() == 1 ? qMax(e.alto, altoLinea) : altoLinea;
        t.rect = QRectF(e.origen.x(), e.origen.y() + i * altoLinea, AnchoTextoReporte(e.fuente, lineas[i]) + 1, alto);
        pagina.elementos << t;
    }
}

} // namespace

// Code 0 means no paper chosen and gives A4. A code Qt recognises decides by itself, as 9 does for
// A4, and the form's measurements are then ignored; they count only for an unknown code, and only
// if both are above zero.
QPageSize PapelFormulario(quint8 codigoWindows, quint16 ancho, quint16 alto)
{
    if (codigoWindows == 0)
        return QPageSize(QPageSize::A4);
    const QPageSize::PageSizeId id = QPageSize::id(int(codigoWindows));
    if (id != QPageSize::Custom)
        return QPageSize(id);
    if (ancho > 0 && alto > 0)
        return QPageSize(QSizeF(ancho, alto) / kUnidadesPorPulgada, QPageSize::Inch);
    return QPageSize(QPageSize::A4);
}

// Five common sizes pass through; anything else, custom sizes and an absent paper included,
// becomes A4.
QPageSize PapelPdf(const std::optional<QPageSize>& papel)
{
    if (papel) {
        switch (papel->id()) {
        case QPageSize::Letter:
        case QPageSize::Legal:
        case QPageSize::A3:
        case QPageSize::A4:
        case QPageSize::A5:
            return QPageSize(papel->id());
        default:
            break;
        }
    }
    return QPageSize(QPageSize::A4);
}

TReporteCompuesto ComponerFormulario(const QString& archivoFrm, int zoom, bool ceroSiVacio)
{
    // Has to come before the labels are built, because their widths and line heights are measured
    // with the substituted fonts.
    sustituirFuentes();
    // Built once for all the pages; only the label texts are worked out again inside the loop.
    const TDisenioForm d = disenio(archivoFrm, zoom, ceroSiVacio);
    const TEncabezadoFormulario enc = EncabezadoFormulario();
    TReporteCompuesto r;
    r.orientacion = enc.orientacion == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    r.papel = PapelFormulario(enc.tamanioPapel, enc.ancho, enc.alto);
    // The zoom enlarges the composed area and its contents, while the paper keeps its real size.
    r.tamanio = QSizeF(d.z(enc.ancho), d.z(enc.alto));
    for (int rep = 1; rep <= d.repeticiones; ++rep) {
        TPaginaReporte pagina;
        pagina.elementos = d.fondo;
        for (const TEtiqueta& e : d.etiquetas)
            agregarEtiqueta(pagina, e, textoEnPagina(d, e, rep));
        pagina.elementos << d.frente;
        r.paginas << pagina;
    }
    return r;
}

// Loads the form file, composes it and picks the destination. With a PDF name the result goes to
// that file and, if asked, also to the preview, but not to the printer. Without one it goes either
// to the preview or to the printer.
void ImprimeFormulario(const QString& titulo, const QString& archivoFrm, const QString& archivoPdf,
    bool previsualizar, bool multiFormulario, bool embeberFuentes, quint8 copias, quint8 impresora)
{
    Q_UNUSED(multiFormulario);
    Q_UNUSED(embeberFuentes);
    // Zero copies with no PDF would leave nothing to do, so the call becomes a preview. This has
    // to be settled before the destination is chosen below.
    if (archivoPdf.isEmpty() && !previsualizar && copias == 0)
        previsualizar = true;
    const bool ceroSiVacio = LeerIniSI(SeccionIni(), QStringLiteral("ZeroIfEmptyInFrm"));
    const int zoom = RegGetZoomReportsComprobantes();
    // The file is read again even if the form was loaded before, since composing works on the form
    // in memory.
    if (!LeerArchivoFormulario(archivoFrm)) {
        MsjError(QStringLiteral("Imposible Imprimir Comprobante"));
        return;
    }
    TReporteCompuesto reporte = ComponerFormulario(archivoFrm, zoom, ceroSiVacio);
    reporte.titulo = titulo;
    reporte.impresora = NombreImpresoraPorIndice(impresora);
    // Zero copies can still reach this point with a preview or a PDF, and the report is given at
    // least one.
    reporte.copias = qMax(1, int(copias));

    if (!archivoPdf.isEmpty()) {
        const QString carpeta = QFileInfo(archivoPdf).absolutePath();
        // Creates the missing parent folders too; a folder that already exists counts as success.
        if (!QDir().mkpath(carpeta)) {
            MsjError(QStringLiteral("Imposible crear el Directorio Destino del PDF : \"") + carpeta + QStringLiteral("\""));
            return;
        }
        // Works on a copy, so the paper forced for the PDF does not change the report the preview
        // shows.
        TReporteCompuesto pdf = reporte;
        pdf.papel = PapelPdf(reporte.papel);
        GuardarReportePdf(pdf, archivoPdf);
        if (previsualizar)
            PrevisualizarReporte(reporte);
        return;
    }
    if (previsualizar)
        PrevisualizarReporte(reporte);
    else
        ImprimirReporte(reporte);
}

// Saves a report that is already composed. Unlike the form print, it does not create the folder: a
// missing folder, a null report or an empty name gives false before anything is written.
bool GuardaReportePDF(const TReporteCompuesto* reporte, const QString& archivo)
{
    if (!reporte || archivo.isEmpty() || !QFileInfo(QFileInfo(archivo).absolutePath()).isDir())
        return false;
    TReporteCompuesto pdf = *reporte;
    pdf.papel = PapelPdf(reporte->papel);
    GuardarReportePdf(pdf, archivo);
    return QFileInfo::exists(archivo);
}

// For an empty text, or one that cannot be encoded, the caller's image is left exactly as it was.
void GeneraBitmapQR(const QString& texto, QImage& imagen)
{
    if (texto.isEmpty())
        return;
    const TModulosQR qr = modulosQR(texto);
    if (qr.lado == 0)
        return;
    constexpr int kLado = 105;
    const int lado = qr.lado + 2;
    QImage resultado(kLado, kLado, QImage::Format_RGB32);
    resultado.fill(Qt::white);
    QPainter pintor(&resultado);
    // The image side is fixed, so the module size adapts to the code: 21 modules plus the margin
    // make 23, about 4.57 pixels each. The + 1 in the loop skips the margin.
    const qreal escala = qreal(kLado) / lado;
    for (int y = 0; y < qr.lado; ++y)
        for (int x = 0; x < qr.lado; ++x)
            if (qr.oscuro(x, y))
                pintor.fillRect(QRectF((x + 1) * escala, (y + 1) * escala, escala, escala), Qt::black);
    // Painting ends before the assignment, so the caller receives a finished image with no painter
    // still active on it.
    pintor.end();
    imagen = resultado;
}
