#include "qmkReportePdf.h"

#include "qmkReporte.h"

#include "Cp1252.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontInfo>
#include <QHash>
#include <QIODevice>
#include <QRawFont>
#include <QSet>
#include <QVarLengthArray>
#include <QtEndian>
#include <array>
#include <bitset>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Report units (1/96 inch) to PDF points (1/72 inch).
constexpr qreal kPuntosPorUnidad = 72.0 / kUnidadesPorPulgada;

// Numbers as PDF writes them: at most two decimals, no exponent.
void Numero(QByteArray& b, qreal v)
{
    if (!std::isfinite(v))
        v = 0;
    long long centesimos = std::llround(v * 100);
    char cifras[32];
    int n = 0;
    const bool negativo = centesimos < 0;
    if (negativo)
        centesimos = -centesimos;
    const int resto = int(centesimos % 100);
    if (resto != 0) {
        if (resto % 10 != 0)
            cifras[n++] = char('0' + resto % 10);
        cifras[n++] = char('0' + resto / 10);
        cifras[n++] = '.';
    }
    long long entero = centesimos / 100;
    do {
        cifras[n++] = char('0' + entero % 10);
        entero /= 10;
    } while (entero != 0 && n < 30);
    if (negativo)
        cifras[n++] = '-';
    char texto[32];
    for (int i = 0; i < n; ++i)
        texto[i] = cifras[n - 1 - i];
    b.append(texto, n);
}

void Color(QByteArray& b, const QColor& c, const char* operador)
{
    const QColor rgb = c.toRgb();
    Numero(b, rgb.redF());
    b += ' ';
    Numero(b, rgb.greenF());
    b += ' ';
    Numero(b, rgb.blueF());
    b += ' ';
    b += operador;
    b += '\n';
}

// A font of the report as the PDF writes it: which standard font, its size, and the measures the
// layout used, so that alignment matches.
struct FuentePdf {
    int numero = 0; // resource name /F<numero>
    QByteArray nombreBase; // a standard font; empty when the font travels in the file
    QRawFont cara; // the face that travels in the file
    qreal puntos = 0;
    qreal ascenso = 0; // report units
    qreal alto = 0;
    std::array<float, 256> anchos {}; // report units per Windows-1252 code
    QFont fuente;
    // The kerning the layout applied between two codes (report units), measured once per pair;
    // NaN while not measured.
    std::vector<float> ajustes;

    float Ajuste(uchar a, uchar b)
    {
        const size_t par = size_t(a) << 8 | b;
        if (ajustes.empty())
            ajustes.assign(65536, std::numeric_limits<float>::quiet_NaN());
        if (!std::isnan(ajustes[par]))
            return ajustes[par];
        float ajuste = float(AnchoTextoReporte(fuente, QString(QChar(CaracterCp1252(a))) + QChar(CaracterCp1252(b))))
            - anchos[a] - anchos[b];
        if (qAbs(ajuste) < 0.005F)
            ajuste = 0;
        ajustes[par] = ajuste;
        return ajuste;
    }
};

QByteArray NombreBase(const QString& familia, bool negrita, bool cursiva)
{
    const QString f = familia.toLower();
    QByteArray base;
    if (f == u"liberation sans" || f == u"arial" || f == u"helvetica")
        base = "Helvetica";
    else if (f == u"liberation serif" || f == u"times new roman" || f == u"times")
        base = "Times";
    else if (f == u"liberation mono" || f == u"courier new" || f == u"courier")
        base = "Courier";
    else
        return {};
    if (base == "Times") {
        if (negrita && cursiva)
            return "Times-BoldItalic";
        if (negrita)
            return "Times-Bold";
        return cursiva ? "Times-Italic" : "Times-Roman";
    }
    if (negrita && cursiva)
        return base + "-BoldOblique";
    if (negrita)
        return base + "-Bold";
    return cursiva ? base + "-Oblique" : base;
}

class EscritorPdf {
public:
    explicit EscritorPdf(const TReporteCompuesto& reporte)
        : m_titulo(reporte.titulo)
        , m_tamanio(reporte.DisenioPagina().fullRectPoints().size())
    {
    }

    // The file is written in three steps: its head, each page in turn, and the fonts, pictures and
    // indexes the pages point to. What is written so far is in Pendiente() until Volcado() takes it.
    void Comenzar();
    bool AgregarPagina(const TPaginaReporte* pagina); // nullptr: a blank page
    bool Terminar();
    const QByteArray& Pendiente() const { return m_pdf; }
    void Volcado()
    {
        m_volcados += m_pdf.size();
        m_pdf.truncate(0); // keeps its room for the next page
    }
    const QString& Motivo() const { return m_motivo; }

private:
    QString m_titulo;
    QSizeF m_tamanio; // points
    QByteArray m_pdf;
    qint64 m_volcados = 0; // bytes already handed over before m_pdf
    QList<qint64> m_desplazamientos { 0 }; // by object number; 0 unused
    QHash<QString, FuentePdf> m_fuentes; // by QFont::key()
    QFont m_ultimaFuente; // the font last asked for and its entry
    FuentePdf* m_ultima = nullptr;
    QHash<QByteArray, int> m_numeroFuente; // face name to resource number
    QHash<int, FuentePdf> m_caras; // resource number to the first font of that face
    QHash<int, std::bitset<256>> m_usados; // resource number to the codes written in it
    QByteArray ObjetosFuente(int numero, const QByteArray& nombre);
    QHash<qint64, std::pair<int, int>> m_imagenes; // image cache key to (resource number, object)
    QString m_motivo;
    qreal m_altoPagina = 0; // points
    int m_catalogo = 0;
    int m_paginas = 0;
    int m_recursos = 0;
    int m_info = 0;
    QByteArray m_hijos; // the page objects, for the page tree
    qsizetype m_cantidad = 0;
    QByteArray m_contenido;
    QByteArray m_codigos; // the text being written, line by line
    QByteArray m_caja;

    int NuevoObjeto()
    {
        m_desplazamientos << -1;
        return int(m_desplazamientos.size() - 1);
    }
    void AbrirObjeto(int numero)
    {
        m_desplazamientos[numero] = m_volcados + m_pdf.size();
        m_pdf += QByteArray::number(numero) + " 0 obj\n";
    }
    void Stream(int numero, const QByteArray& diccionario, const QByteArray& datos, bool comprimir);

    FuentePdf* Fuente(const QFont& fuente);
    bool Pagina(const TPaginaReporte& pagina, QByteArray& contenido);
    // The font in use is told by its resource and size: the fonts' table may move its entries.
    using FuenteEnUso = std::pair<int, qreal>;
    bool Texto(const TElementoPagina& e, QByteArray& c, FuenteEnUso& fuenteActual, QColor& colorTexto,
        bool& enTexto);
    bool Imagen(const QImage& imagen, int& recurso);
    qreal Y(qreal unidades) const { return m_altoPagina - unidades * kPuntosPorUnidad; }
};

void EscritorPdf::Stream(int numero, const QByteArray& diccionario, const QByteArray& datos, bool comprimir)
{
    QByteArray cuerpo = datos;
    QByteArray filtro;
    if (comprimir) {
        // qCompress gives a zlib stream behind four bytes of length: FlateDecode reads the stream.
        cuerpo = qCompress(datos, 1).mid(4);
        filtro = " /Filter /FlateDecode";
    }
    AbrirObjeto(numero);
    m_pdf += "<< " + diccionario + filtro + " /Length " + QByteArray::number(cuerpo.size()) + " >>\nstream\n";
    m_pdf += cuerpo;
    m_pdf += "\nendstream\nendobj\n";
}

FuentePdf* EscritorPdf::Fuente(const QFont& fuente)
{
    // Texts one after another nearly always share one font: comparing it with the last one spares
    // building its key for every text.
    if (m_ultima && m_ultimaFuente == fuente)
        return m_ultima;
    const QString clave = fuente.key();
    auto it = m_fuentes.find(clave);
    if (it != m_fuentes.end()) {
        m_ultimaFuente = fuente;
        m_ultima = &*it;
        return m_ultima;
    }
    if (fuente.pointSizeF() <= 0 || fuente.underline() || fuente.strikeOut() || fuente.overline()
        || fuente.letterSpacing() != 0 || fuente.wordSpacing() != 0
        || (fuente.stretch() != 0 && fuente.stretch() != 100)) {
        m_motivo = QStringLiteral("fuente con atributos: ") + clave;
        return nullptr;
    }
    const QFontInfo info(fuente);
    const bool negrita = fuente.weight() >= QFont::DemiBold;
    const bool cursiva = fuente.italic();
    FuentePdf f;
    f.nombreBase = NombreBase(info.family(), negrita, cursiva);
    QByteArray cara = f.nombreBase;
    if (f.nombreBase.isEmpty()) {
        // Any other font travels in the file as the face the layout measured. A bold or slanted
        // look the system makes up from a plain face is not written.
        f.cara = QRawFont::fromFont(fuente);
        if (!f.cara.isValid() || f.cara.fontTable("glyf").isEmpty() || f.cara.fontTable("loca").isEmpty()
            || (negrita && f.cara.weight() < QFont::DemiBold)
            || (cursiva && f.cara.style() == QFont::StyleNormal)) {
            m_motivo = QStringLiteral("fuente que no se puede incluir: ") + info.family();
            return nullptr;
        }
        cara = (f.cara.familyName() + u'-' + f.cara.styleName()).toLatin1();
        cara.replace(' ', "");
    }
    f.puntos = fuente.pointSizeF();
    f.fuente = fuente;
    f.ascenso = AscensoReporte(fuente);
    f.alto = AltoLineaReporte(fuente);
    for (int codigo = 0; codigo < 256; ++codigo) {
        const char16_t c = CaracterCp1252(uchar(codigo));
        f.anchos[size_t(codigo)] = c == 0 ? 0.F : float(AnchoCaracterReporte(fuente, QChar(c)));
    }
    auto n = m_numeroFuente.constFind(cara);
    if (n == m_numeroFuente.constEnd()) {
        n = m_numeroFuente.insert(cara, int(m_numeroFuente.size()) + 1);
        m_caras.insert(*n, f);
    }
    f.numero = *n;
    // The insertion may move the table's entries: the last font is looked up again next time.
    m_ultima = &*m_fuentes.insert(clave, f);
    m_ultimaFuente = fuente;
    return m_ultima;
}

bool EscritorPdf::Texto(const TElementoPagina& e, QByteArray& c, FuenteEnUso& fuenteActual,
    QColor& colorTexto, bool& enTexto)
{
    const TFormaElemento& forma = *e.forma;
    FuentePdf* f = Fuente(forma.fuente);
    if (!f)
        return false;
    // The lines to write: one, or where the layout's word wrapping breaks the text.
    QVarLengthArray<QStringView, 1> lineas;
    if (forma.multilinea) {
        const QList<qsizetype> inicios = InicioLineasReporte(forma.fuente, e.rect.width(), e.texto);
        for (qsizetype i = 0; i < inicios.size(); ++i) {
            const qsizetype fin = i + 1 < inicios.size() ? inicios[i + 1] : e.texto.size();
            QStringView l = QStringView(e.texto).mid(inicios[i], fin - inicios[i]);
            while (!l.isEmpty() && (l.back().isSpace() || l.back() == QChar::LineSeparator))
                l.chop(1);
            lineas.append(l);
        }
    } else {
        lineas.append(QStringView(e.texto));
    }
    // Encoded and measured first: a character outside the code page gives the report up. Each
    // line's operator goes into one buffer kept from text to text: a plain string, or with the
    // kerning between its characters the array of pieces and moves that TJ takes.
    struct LineaCodificada {
        qsizetype desde;
        qsizetype hasta;
        qreal ancho;
    };
    QVarLengthArray<LineaCodificada, 1> codificadas;
    qreal anchoMayor = 0;
    std::bitset<256>& usados = m_usados[f->numero];
    m_codigos.truncate(0);
    for (QStringView l : lineas) {
        const qsizetype inicio = m_codigos.size();
        m_codigos += "[(";
        qreal ancho = 0;
        int anterior = -1;
        bool conAjustes = false;
        for (QChar ch : l) {
            char16_t u = ch.unicode();
            if (u == u'\n' || u == u'\t' || u == QChar::LineSeparator)
                u = u' ';
            else if (u == u'\r')
                continue;
            const int codigo = CodigoCp1252(u);
            if (codigo < 0) {
                m_motivo = QStringLiteral("carácter fuera de Windows-1252: U+")
                    + QString::number(u, 16).toUpper().rightJustified(4, u'0');
                return false;
            }
            ancho += f->anchos[size_t(codigo)];
            usados.set(size_t(codigo));
            if (anterior >= 0) {
                const float ajuste = f->Ajuste(uchar(anterior), uchar(codigo));
                if (ajuste != 0) {
                    ancho += ajuste;
                    m_codigos += ") ";
                    Numero(m_codigos, -ajuste * kPuntosPorUnidad / f->puntos * 1000);
                    m_codigos += " (";
                    conAjustes = true;
                }
            }
            anterior = codigo;
            if (codigo == '(' || codigo == ')' || codigo == '\\')
                m_codigos += '\\';
            m_codigos += char(codigo);
        }
        // Without kerning the string stands alone: the array's bracket is left out.
        m_codigos += conAjustes ? ")] TJ" : ") Tj";
        codificadas.append({ conAjustes ? inicio : inicio + 1, m_codigos.size(), ancho });
        anchoMayor = qMax(anchoMayor, ancho);
    }
    const QRectF& r = e.rect;
    const qreal altoBloque = f->alto * qreal(lineas.size());
    qreal arriba = r.top();
    if (forma.alineacion & Qt::AlignBottom)
        arriba = r.bottom() - altoBloque;
    else if (forma.alineacion & Qt::AlignVCenter)
        arriba = r.top() + (r.height() - altoBloque) / 2;
    // Like the painter, a text that does not fit its box is cut at the box.
    constexpr qreal kHolgura = 0.01;
    const bool recortar = anchoMayor > r.width() + kHolgura || altoBloque > r.height() + kHolgura;
    if (recortar) {
        if (enTexto)
            c += "ET\n";
        enTexto = false;
        c += "q ";
        Numero(c, r.left() * kPuntosPorUnidad);
        c += ' ';
        Numero(c, Y(r.bottom()));
        c += ' ';
        Numero(c, r.width() * kPuntosPorUnidad);
        c += ' ';
        Numero(c, r.height() * kPuntosPorUnidad);
        c += " re W n\n";
    }
    if (!enTexto) {
        c += "BT\n";
        enTexto = true;
    }
    if (fuenteActual != FuenteEnUso { f->numero, f->puntos }) {
        c += "/F" + QByteArray::number(f->numero) + ' ';
        Numero(c, f->puntos);
        c += " Tf\n";
        fuenteActual = { f->numero, f->puntos };
    }
    if (colorTexto != forma.color) {
        Color(c, forma.color, "rg");
        colorTexto = forma.color;
    }
    for (qsizetype i = 0; i < codificadas.size(); ++i) {
        const LineaCodificada& linea = codificadas[i];
        if (linea.ancho == 0)
            continue;
        qreal x = r.left();
        if (forma.alineacion & Qt::AlignRight)
            x = r.right() - linea.ancho;
        else if (forma.alineacion & Qt::AlignHCenter)
            x = r.left() + (r.width() - linea.ancho) / 2;
        const qreal base = arriba + f->alto * qreal(i) + f->ascenso;
        c += "1 0 0 1 ";
        Numero(c, x * kPuntosPorUnidad);
        c += ' ';
        Numero(c, Y(base));
        c += " Tm ";
        c.append(m_codigos.constData() + linea.desde, linea.hasta - linea.desde);
        c += '\n';
    }
    if (recortar) {
        c += "ET Q\n";
        enTexto = false;
        // What the box changed is undone with it.
        fuenteActual = {};
        colorTexto = QColor();
    }
    return true;
}

bool EscritorPdf::Imagen(const QImage& imagen, int& recurso)
{
    const qint64 clave = imagen.cacheKey();
    auto it = m_imagenes.constFind(clave);
    if (it != m_imagenes.constEnd()) {
        recurso = it->first;
        return true;
    }
    const QImage rgb = imagen.convertToFormat(QImage::Format_RGB888);
    QByteArray pixeles;
    pixeles.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        pixeles.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    QByteArray mascara;
    int objetoMascara = 0;
    if (imagen.hasAlphaChannel()) {
        const QImage alfa = imagen.convertToFormat(QImage::Format_Alpha8);
        mascara.reserve(qsizetype(alfa.width()) * alfa.height());
        for (int y = 0; y < alfa.height(); ++y)
            mascara.append(reinterpret_cast<const char*>(alfa.constScanLine(y)), alfa.width());
        objetoMascara = NuevoObjeto();
        Stream(objetoMascara,
            "/Type /XObject /Subtype /Image /Width " + QByteArray::number(alfa.width()) + " /Height "
                + QByteArray::number(alfa.height()) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
            mascara, true);
    }
    const int objeto = NuevoObjeto();
    QByteArray dic = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(rgb.width()) + " /Height "
        + QByteArray::number(rgb.height()) + " /ColorSpace /DeviceRGB /BitsPerComponent 8";
    if (objetoMascara)
        dic += " /SMask " + QByteArray::number(objetoMascara) + " 0 R";
    Stream(objeto, dic, pixeles, true);
    recurso = int(m_imagenes.size()) + 1;
    m_imagenes.insert(clave, { recurso, objeto });
    return true;
}

bool EscritorPdf::Pagina(const TPaginaReporte& pagina, QByteArray& c)
{
    FuenteEnUso fuente;
    QColor colorTexto;
    QColor colorTrazo;
    qreal grosorTrazo = -1;
    bool enTexto = false;
    auto salirDeTexto = [&] {
        if (enTexto)
            c += "ET\n";
        enTexto = false;
    };
    auto trazo = [&](const QColor& color, qreal grosor) {
        if (colorTrazo != color) {
            Color(c, color, "RG");
            colorTrazo = color;
        }
        if (grosorTrazo != grosor) {
            Numero(c, grosor);
            c += " w\n";
            grosorTrazo = grosor;
        }
    };
    auto rect = [&](const QRectF& r) {
        Numero(c, r.left() * kPuntosPorUnidad);
        c += ' ';
        Numero(c, Y(r.bottom()));
        c += ' ';
        Numero(c, r.width() * kPuntosPorUnidad);
        c += ' ';
        Numero(c, r.height() * kPuntosPorUnidad);
        c += " re ";
    };
    for (const TElementoPagina& e : pagina.elementos) {
        const TFormaElemento& forma = *e.forma;
        switch (e.tipo) {
        case TTipoElemento::Texto:
            if (!e.texto.isEmpty() && !Texto(e, c, fuente, colorTexto, enTexto))
                return false;
            break;
        case TTipoElemento::Linea: {
            salirDeTexto();
            // The painter's pen: the element's width, never thinner than one dot of a 600 dpi page.
            trazo(forma.color, qMax<qreal>(forma.grosor * kPuntosPorUnidad, 72.0 / 600));
            const QRectF& r = e.rect;
            Numero(c, r.left() * kPuntosPorUnidad);
            c += ' ';
            Numero(c, Y(r.top()));
            c += " m ";
            if (r.width() <= 0 && r.height() > 0) {
                Numero(c, r.left() * kPuntosPorUnidad);
                c += ' ';
                Numero(c, Y(r.bottom()));
            } else {
                Numero(c, r.right() * kPuntosPorUnidad);
                c += ' ';
                Numero(c, Y(r.top()));
            }
            c += " l S\n";
            break;
        }
        case TTipoElemento::Rectangulo:
            salirDeTexto();
            if (forma.relleno.isValid()) {
                Color(c, forma.relleno, "rg");
                colorTexto = forma.relleno;
                rect(e.rect);
                c += "f\n";
            }
            if (forma.grosor > 0) {
                trazo(forma.color, forma.grosor * kPuntosPorUnidad);
                rect(e.rect);
                c += "S\n";
            }
            break;
        case TTipoElemento::Imagen: {
            if (forma.imagen.isNull())
                break;
            salirDeTexto();
            QRectF destino = e.rect;
            if (!forma.estirar) {
                // Natural size (96 per inch), shrunk to fit when larger, centred in its box.
                QSizeF tamanio = QSizeF(forma.imagen.size());
                if (tamanio.width() > destino.width() || tamanio.height() > destino.height())
                    tamanio.scale(destino.size(), Qt::KeepAspectRatio);
                destino = QRectF(QPointF(), tamanio);
                destino.moveCenter(e.rect.center());
            }
            int recurso = 0;
            if (!Imagen(forma.imagen, recurso))
                return false;
            c += "q ";
            Numero(c, destino.width() * kPuntosPorUnidad);
            c += " 0 0 ";
            Numero(c, destino.height() * kPuntosPorUnidad);
            c += ' ';
            Numero(c, destino.left() * kPuntosPorUnidad);
            c += ' ';
            Numero(c, Y(destino.bottom()));
            c += " cm /Im" + QByteArray::number(recurso) + " Do Q\n";
            break;
        }
        }
    }
    salirDeTexto();
    return true;
}

// The face's outlines and their index keeping only the glyphs in `usados` (and those they are
// made of): the others are left empty, so every glyph keeps its number. False when the tables
// cannot be read as TrueType outlines.
bool ReducirContornos(const QByteArray& cabecera, const QByteArray& maxp, QByteArray& glyf, QByteArray& loca,
    QSet<quint32> usados)
{
    if (cabecera.size() < 54 || maxp.size() < 6)
        return false;
    const bool largo = qFromBigEndian<qint16>(cabecera.constData() + 50) != 0;
    const int cantidad = qFromBigEndian<quint16>(maxp.constData() + 4);
    if (loca.size() < (cantidad + 1) * (largo ? 4 : 2))
        return false;
    auto posicion = [&](int g) -> quint32 {
        return largo ? qFromBigEndian<quint32>(loca.constData() + 4 * g)
                     : quint32(qFromBigEndian<quint16>(loca.constData() + 2 * g)) * 2;
    };
    // The parts of composite glyphs join the set.
    QList<quint32> pendientes(usados.begin(), usados.end());
    while (!pendientes.isEmpty()) {
        const quint32 g = pendientes.takeLast();
        if (g >= quint32(cantidad))
            continue;
        const quint32 desde = posicion(int(g));
        const quint32 hasta = posicion(int(g) + 1);
        if (hasta <= desde + 10 || hasta > quint32(glyf.size()))
            continue;
        if (qFromBigEndian<qint16>(glyf.constData() + desde) >= 0)
            continue;
        quint32 p = desde + 10;
        for (;;) {
            if (p + 4 > hasta)
                return false;
            const quint16 banderas = qFromBigEndian<quint16>(glyf.constData() + p);
            const quint16 parte = qFromBigEndian<quint16>(glyf.constData() + p + 2);
            if (!usados.contains(parte)) {
                usados.insert(parte);
                pendientes << parte;
            }
            p += 4 + ((banderas & 0x0001) ? 4 : 2);
            if (banderas & 0x0008)
                p += 2;
            else if (banderas & 0x0040)
                p += 4;
            else if (banderas & 0x0080)
                p += 8;
            if (!(banderas & 0x0020))
                break;
        }
    }
    QByteArray nuevoGlyf;
    QByteArray nuevaLoca;
    auto anotar = [&](quint32 v) {
        if (largo) {
            const quint32 be = qToBigEndian(v);
            nuevaLoca.append(reinterpret_cast<const char*>(&be), 4);
        } else {
            const quint16 be = qToBigEndian(quint16(v / 2));
            nuevaLoca.append(reinterpret_cast<const char*>(&be), 2);
        }
    };
    for (int g = 0; g < cantidad; ++g) {
        anotar(quint32(nuevoGlyf.size()));
        if (!usados.contains(quint32(g)))
            continue;
        const quint32 desde = posicion(g);
        const quint32 hasta = posicion(g + 1);
        if (hasta < desde || hasta > quint32(glyf.size()))
            return false;
        nuevoGlyf += glyf.mid(desde, hasta - desde);
        while (nuevoGlyf.size() % 4)
            nuevoGlyf += '\0';
    }
    anotar(quint32(nuevoGlyf.size()));
    glyf = nuevoGlyf;
    loca = nuevaLoca;
    return true;
}

// A TrueType file made of the face's tables with the glyphs of the codes used, as a PDF carries
// it; empty when the face cannot be written.
QByteArray ArchivoTrueType(const QRawFont& cara, const std::bitset<256>& codigos)
{
    static const char* const kTablas[] = { "OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca",
        "maxp", "prep" }; // in the order of their tags
    QString texto;
    for (int c = 0; c < 256; ++c)
        if (codigos.test(size_t(c)))
            texto += QChar(CaracterCp1252(uchar(c)));
    QSet<quint32> usados { 0 };
    for (quint32 g : cara.glyphIndexesForString(texto))
        usados.insert(g);
    QByteArray glyf = cara.fontTable("glyf");
    QByteArray loca = cara.fontTable("loca");
    if (!ReducirContornos(cara.fontTable("head"), cara.fontTable("maxp"), glyf, loca, usados))
        return {};
    QList<std::pair<QByteArray, QByteArray>> tablas;
    for (const char* etiqueta : kTablas) {
        const QByteArray nombre(etiqueta);
        const QByteArray t = nombre == "glyf" ? glyf : nombre == "loca" ? loca : cara.fontTable(etiqueta);
        if (!t.isEmpty())
            tablas.append({ nombre, t });
    }
    const auto n = quint16(tablas.size());
    quint16 potencia = 1;
    quint16 exponente = 0;
    while (potencia * 2 <= n) {
        potencia *= 2;
        ++exponente;
    }
    QByteArray archivo;
    auto u16 = [&archivo](quint16 v) {
        const quint16 be = qToBigEndian(v);
        archivo.append(reinterpret_cast<const char*>(&be), 2);
    };
    auto u32 = [&archivo](quint32 v) {
        const quint32 be = qToBigEndian(v);
        archivo.append(reinterpret_cast<const char*>(&be), 4);
    };
    u32(0x00010000);
    u16(n);
    u16(quint16(potencia * 16));
    u16(exponente);
    u16(quint16(n * 16 - potencia * 16));
    quint32 desplazamiento = 12 + 16 * quint32(n);
    for (const auto& [etiqueta, datos] : tablas) {
        QByteArray relleno = datos;
        while (relleno.size() % 4)
            relleno += '\0';
        quint32 suma = 0;
        for (qsizetype i = 0; i < relleno.size(); i += 4)
            suma += qFromBigEndian<quint32>(relleno.constData() + i);
        archivo += etiqueta;
        u32(suma);
        u32(desplazamiento);
        u32(quint32(datos.size()));
        desplazamiento += quint32(relleno.size());
    }
    for (const auto& t : tablas) {
        archivo += t.second;
        while (archivo.size() % 4)
            archivo += '\0';
    }
    return archivo;
}

// A text string of the document's information: UTF-16 with its mark, in hexadecimal.
QByteArray TextoInfo(const QString& texto)
{
    QByteArray b = "<FEFF";
    for (QChar ch : texto) {
        const ushort u = ch.unicode();
        b += QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
    }
    return b + '>';
}

// The objects of one font; gives the number of the font's own object.
QByteArray EscritorPdf::ObjetosFuente(int numero, const QByteArray& nombre)
{
    const FuentePdf& f = m_caras[numero];
    const int obj = NuevoObjeto();
    if (!f.nombreBase.isEmpty()) {
        AbrirObjeto(obj);
        m_pdf += "<< /Type /Font /Subtype /Type1 /BaseFont /" + nombre + " /Encoding /WinAnsiEncoding >>\nendobj\n";
        return QByteArray::number(obj);
    }
    // Widths in thousandths of the size, as the layout measured them, so the viewer advances each
    // character as far as the layout did.
    QByteArray anchos;
    for (int codigo = 32; codigo < 256; ++codigo) {
        Numero(anchos, f.anchos[size_t(codigo)] * kPuntosPorUnidad / f.puntos * 1000);
        anchos += ' ';
    }
    const QByteArray cabecera = f.cara.fontTable("head");
    const qreal porEm = cabecera.size() >= 54 ? qFromBigEndian<quint16>(cabecera.constData() + 18) : 2048;
    auto medida = [&](int desplazamiento) {
        const qreal v = cabecera.size() >= 54 ? qFromBigEndian<qint16>(cabecera.constData() + desplazamiento) : 0;
        return QByteArray::number(qRound(v * 1000 / porEm));
    };
    const qreal tamanio = f.cara.pixelSize();
    const QByteArray ttf = ArchivoTrueType(f.cara, m_usados.value(numero));
    if (ttf.isEmpty()) {
        m_motivo = QStringLiteral("fuente que no se puede incluir: ") + f.cara.familyName();
        return {};
    }
    // A face cut down to the glyphs used is named with a tag of its own, as PDF asks.
    const QByteArray subconjunto = QByteArray("NVXA") + char('A' + numero / 26 % 26) + char('A' + numero % 26) + '+'
        + nombre;
    const int objArchivo = NuevoObjeto();
    Stream(objArchivo, "/Length1 " + QByteArray::number(ttf.size()), ttf, true);
    const int objDescriptor = NuevoObjeto();
    AbrirObjeto(objDescriptor);
    m_pdf += "<< /Type /FontDescriptor /FontName /" + subconjunto + " /Flags "
        + QByteArray(f.cara.style() == QFont::StyleNormal ? "32" : "96") + " /FontBBox [" + medida(36) + ' '
        + medida(38) + ' ' + medida(40) + ' ' + medida(42) + "] /ItalicAngle 0 /Ascent "
        + QByteArray::number(qRound(f.cara.ascent() / tamanio * 1000)) + " /Descent "
        + QByteArray::number(-qRound(f.cara.descent() / tamanio * 1000)) + " /CapHeight "
        + QByteArray::number(qRound(f.cara.capHeight() / tamanio * 1000)) + " /StemV 80 /FontFile2 "
        + QByteArray::number(objArchivo) + " 0 R >>\nendobj\n";
    AbrirObjeto(obj);
    m_pdf += "<< /Type /Font /Subtype /TrueType /BaseFont /" + subconjunto + " /FirstChar 32 /LastChar 255 /Widths ["
        + anchos + "] /Encoding /WinAnsiEncoding /FontDescriptor " + QByteArray::number(objDescriptor)
        + " 0 R >>\nendobj\n";
    return QByteArray::number(obj);
}

void EscritorPdf::Comenzar()
{
    m_altoPagina = m_tamanio.height();
    m_pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    m_catalogo = NuevoObjeto();
    m_paginas = NuevoObjeto();
    m_recursos = NuevoObjeto();
    m_info = NuevoObjeto();
    m_caja = "[0 0 " + QByteArray::number(qRound(m_tamanio.width())) + ' '
        + QByteArray::number(qRound(m_tamanio.height())) + ']';
}

bool EscritorPdf::AgregarPagina(const TPaginaReporte* pagina)
{
    m_contenido.truncate(0);
    if (pagina && !Pagina(*pagina, m_contenido))
        return false;
    const int objContenido = NuevoObjeto();
    Stream(objContenido, QByteArray(), m_contenido, true);
    const int objPagina = NuevoObjeto();
    AbrirObjeto(objPagina);
    m_pdf += "<< /Type /Page /Parent " + QByteArray::number(m_paginas) + " 0 R /MediaBox " + m_caja
        + " /Resources " + QByteArray::number(m_recursos) + " 0 R /Contents " + QByteArray::number(objContenido)
        + " 0 R >>\nendobj\n";
    m_hijos += QByteArray::number(objPagina) + " 0 R ";
    ++m_cantidad;
    return true;
}

bool EscritorPdf::Terminar()
{
    // A file has at least one page.
    if (m_cantidad == 0 && !AgregarPagina(nullptr))
        return false;
    // The fonts and pictures every page shares.
    QByteArray fuentes;
    for (auto it = m_numeroFuente.constBegin(); it != m_numeroFuente.constEnd(); ++it) {
        const QByteArray obj = ObjetosFuente(it.value(), it.key());
        if (obj.isEmpty())
            return false;
        fuentes += "/F" + QByteArray::number(it.value()) + ' ' + obj + " 0 R ";
    }
    QByteArray imagenes;
    for (auto it = m_imagenes.constBegin(); it != m_imagenes.constEnd(); ++it)
        imagenes += "/Im" + QByteArray::number(it->first) + ' ' + QByteArray::number(it->second) + " 0 R ";
    AbrirObjeto(m_recursos);
    m_pdf += "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " + fuentes + ">> /XObject << " + imagenes
        + ">> >>\nendobj\n";
    AbrirObjeto(m_paginas);
    m_pdf += "<< /Type /Pages /Kids [" + m_hijos + "] /Count " + QByteArray::number(m_cantidad) + " >>\nendobj\n";
    AbrirObjeto(m_catalogo);
    m_pdf += "<< /Type /Catalog /Pages " + QByteArray::number(m_paginas) + " 0 R >>\nendobj\n";
    AbrirObjeto(m_info);
    m_pdf += "<< /Title " + TextoInfo(m_titulo) + " /Creator " + TextoInfo(QCoreApplication::applicationName())
        + " /Producer " + TextoInfo(QStringLiteral("Norvaxa")) + " >>\nendobj\n";
    const qint64 inicioXref = m_volcados + m_pdf.size();
    m_pdf += "xref\n0 " + QByteArray::number(m_desplazamientos.size()) + "\n0000000000 65535 f \n";
    for (qsizetype n = 1; n < m_desplazamientos.size(); ++n)
        m_pdf += QByteArray::number(m_desplazamientos[n]).rightJustified(10, '0') + " 00000 n \n";
    m_pdf += "trailer\n<< /Size " + QByteArray::number(m_desplazamientos.size()) + " /Root "
        + QByteArray::number(m_catalogo) + " 0 R /Info " + QByteArray::number(m_info) + " 0 R >>\nstartxref\n"
        + QByteArray::number(inicioXref) + "\n%%EOF\n";
    return true;
}

} // namespace

bool EscribirPdfReporte(const TReporteCompuesto& reporte, QIODevice& salida, QString* motivo)
{
    // Kept whole until the end, so that nothing reaches `salida` when the writer gives up.
    EscritorPdf escritor(reporte);
    escritor.Comenzar();
    bool ok = true;
    for (qsizetype i = 0; ok && i < reporte.paginas.size(); ++i)
        ok = escritor.AgregarPagina(&reporte.paginas[i]);
    if (!ok || !escritor.Terminar()) {
        if (motivo)
            *motivo = escritor.Motivo();
        return false;
    }
    if (salida.write(escritor.Pendiente()) != escritor.Pendiente().size()) {
        if (motivo)
            *motivo = salida.errorString();
        return false;
    }
    return true;
}

struct TPdfPorPaginas::Datos {
    EscritorPdf escritor;
    QIODevice& salida;
    QString motivo;
    bool fallaSalida = false;

    bool Volcar()
    {
        const QByteArray& b = escritor.Pendiente();
        if (salida.write(b) != b.size()) {
            motivo = salida.errorString();
            fallaSalida = true;
            return false;
        }
        escritor.Volcado();
        return true;
    }
};

TPdfPorPaginas::TPdfPorPaginas(const TReporteCompuesto& disenio, QIODevice& salida)
    : d(new Datos { EscritorPdf(disenio), salida, {} })
{
    d->escritor.Comenzar();
}

TPdfPorPaginas::~TPdfPorPaginas() = default;

bool TPdfPorPaginas::Pagina(const TPaginaReporte& pagina)
{
    if (!d->escritor.AgregarPagina(&pagina)) {
        d->motivo = d->escritor.Motivo();
        return false;
    }
    return d->Volcar();
}

bool TPdfPorPaginas::Terminar()
{
    if (!d->escritor.Terminar()) {
        d->motivo = d->escritor.Motivo();
        return false;
    }
    return d->Volcar();
}

QString TPdfPorPaginas::Motivo() const
{
    return d->motivo;
}

bool TPdfPorPaginas::FallaSalida() const
{
    return d->fallaSalida;
}
