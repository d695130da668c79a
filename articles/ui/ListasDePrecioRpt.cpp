/*
 * Turns a stored price list into a report ready for preview. The list record is read, its article
 * rows are fetched whole, a layout is declared from the record's options, and the rows are then
 * handed to the composer one at a time through a callback. Layout and rows meet only in the column
 * names and positions declared here, so the enum, the name list and the row values must keep one
 * order. The print entry previews and stamps a list only when composing succeeded.
 */
#include "ListasDePrecioRpt.h"

#include "ListasPrecios.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"

#include <memory>

namespace {

// A4 portrait inside margins of 10 mm, in report units.
constexpr qreal kAncho = 712;
constexpr qreal kAnchoPrecio = 70;
constexpr qreal kAnchoMarca = 88;

// Price column n (0 .. 3) from the right edge: column 1 rightmost, column 4 leftmost.
qreal xPrecio(int n)
{
    // Columns stand 74 units apart, 70 of width and 4 of gap: n = 0 starts at 712 - 70 = 642, n =
    // 1 at 568, n = 2 at 494 and n = 3 at 420.
    return kAncho - (n + 1) * kAnchoPrecio - n * 4;
}

// Positions of the values in a row, in the same order as columnas() and as the list filled in
// ComponerListaDePrecios. The visibility tests read by these numbers, while fields and group keys
// read by name, so a new column has to be inserted at the same place in all three.
enum Columna { CConjunto, CTextoConjunto, CRubro, CCodRubro, CNombreRubro, CMarcaGrupo, CNombreMarca, CCodigo,
    CDescripcion, CMarca, CPrecio1, CPrecio2, CPrecio3, CPrecio4, CNegrita, CNumero };

QStringList columnas()
{
    return { QStringLiteral("Conjunto"), QStringLiteral("TextoConjunto"), QStringLiteral("Rubro"),
        QStringLiteral("CodRubro"), QStringLiteral("NombreRubro"), QStringLiteral("MarcaGrupo"),
        QStringLiteral("NombreMarca"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Marca"),
        QStringLiteral("Precio1"), QStringLiteral("Precio2"), QStringLiteral("Precio3"), QStringLiteral("Precio4"),
        QStringLiteral("Negrita"), QStringLiteral("Numero") };
}

// Declares the layout for one list without reading any row. The lambdas stored in the report run
// later, while it is composed, so they must not keep references to locals of this function.
TReporte declarar(const TRListaPrecio& l, TArticulosOrdenadosX orden)
{
    TReporte r;
    r.titulo = TituloListaDePrecios(l, orden);
    EncabezadoReporte(r);
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    // When the list is grouped by brand, the group heading carries the brand name and the column
    // is dropped, even if the record asks for it.
    const bool conMarca = l.ImprimeMarcas && !l.AgrupaXMarca;
    // The description ends 2 units before its neighbour: at 420 - 88 - 4 - 2 = 326 with a brand
    // column, at 418 without. It is measured from price column 4 even when that column is
    // inactive.
    const qreal finDescripcion = (conMarca ? xPrecio(3) - kAnchoMarca - 4 : xPrecio(3)) - 2;
    // Sizes outside 6 to 14 are pulled to the nearest limit, so a stored 0 prints at 6 and a
    // stored 20 at 14.
    const QFont fuenteFila(QStringLiteral("Arial"), qBound(6, l.FuenteTamanio, 14));
    QFont fuenteNegrita = fuenteFila;
    fuenteNegrita.setBold(true);
    const qreal altoFila = AltoLineaReporte(fuenteFila) + 3;

    // Date, title, subtitle and the grey heading row, on every page.
    TBandaReporte& cab = r.encabezadoColumnas;
    cab.alto = 64;
    cab.Agregar(DatoSistema(QRectF(0, 0, 200, 14), TDatoSistema::FechaImpresion, QStringLiteral("Fecha : "))
            .Nombre(QStringLiteral("Fecha")));
    cab.Agregar(Etiqueta(QRectF(0, 14, kAncho, 18), r.titulo, Qt::AlignCenter)
            .Fuente(QFont(QStringLiteral("Arial"), 12))
            .Negrita()
            .Nombre(QStringLiteral("Titulo")));
    cab.Agregar(Etiqueta(QRectF(0, 32, kAncho, 14), SubtituloListaDePrecios(l), Qt::AlignCenter)
            .Nombre(QStringLiteral("Subtitulo")));
    cab.Agregar(Rectangulo(QRectF(0, 48, kAncho, 15), QColor(210, 210, 210), 0.5));
    cab.Agregar(Etiqueta(QRectF(2, 48, 88, 15), QStringLiteral("Código")).Negrita().Nombre(QStringLiteral("TitCodigo")));
    cab.Agregar(Etiqueta(QRectF(92, 48, finDescripcion - 92, 15), QStringLiteral("Descripción"))
            .Negrita()
            .Nombre(QStringLiteral("TitDescripcion")));
    if (conMarca)
        cab.Agregar(Etiqueta(QRectF(xPrecio(3) - kAnchoMarca - 2, 48, kAnchoMarca, 15), QStringLiteral("Marca"))
                .Negrita()
                .Nombre(QStringLiteral("TitMarca")));
    // An inactive column leaves its place blank and the others do not move: with columns 1 and 3
    // active, the headings stand at 642 and 494. The article row below uses the same test and
    // positions, which keeps prices under their headings.
    for (int n = 0; n < 4; ++n)
        if (l.ColActiva[n])
            cab.Agregar(Etiqueta(QRectF(xPrecio(n), 48, kAnchoPrecio, 15), l.TituloCol[n], derecha)
                    .Negrita()
                    .Nombre(QStringLiteral("TitPrecio%1").arg(n + 1)));

    const QFont fuenteGrupo(QStringLiteral("Arial"), 14, QFont::Bold);
    // Levels are appended from the outside in: set, then category, then the brand group if that is
    // also chosen.
    if (l.AgrupaXConjYRubros) {
        TGrupoReporte conjunto;
        conjunto.columna = QStringLiteral("Conjunto");
        conjunto.encabezado.alto = 22;
        conjunto.encabezado.Agregar(Rectangulo(QRectF(0, 2, kAncho, 18), QColor(200, 200, 200), 0.5));
        conjunto.encabezado.Agregar(
            Campo(QRectF(4, 2, kAncho - 8, 18), QStringLiteral("TextoConjunto")).Negrita().Nombre(QStringLiteral("Conjunto")));
        r.grupos << conjunto;

        TGrupoReporte rubro;
        // The key joins set and category, so category 12 under set 3 ("3/12") and under set 5
        // ("5/12") are different groups although the category is the same.
        rubro.expresion = [](const TFilaReporte& f) {
            return f.Valor(QStringLiteral("Conjunto")).toString() + u'/' + f.Valor(QStringLiteral("Rubro")).toString();
        };
        rubro.encabezado.alto = 26;
        rubro.encabezado.Agregar(Campo(QRectF(2, 2, 60, 22), QStringLiteral("CodRubro"), TFormatoCampo::Texto)
                .Nombre(QStringLiteral("CodRubro")));
        rubro.encabezado.Agregar(Campo(QRectF(0, 2, kAncho, 22), QStringLiteral("NombreRubro"), TFormatoCampo::Texto,
            Qt::AlignCenter)
                .Fuente(fuenteGrupo)
                .Nombre(QStringLiteral("Rubro")));
        r.grupos << rubro;
    }
    if (l.AgrupaXMarca) {
        TGrupoReporte marca;
        // MarcaGrupo holds the brand's key, not its text; the heading prints NombreMarca. The set
        // is part of the key for the same reason as in the category group.
        marca.expresion = [](const TFilaReporte& f) {
            return f.Valor(QStringLiteral("Conjunto")).toString() + u'/' + f.Valor(QStringLiteral("MarcaGrupo")).toString();
        };
        marca.encabezado.alto = 26;
        marca.encabezado.Agregar(Campo(QRectF(0, 2, kAncho, 22), QStringLiteral("NombreMarca"), TFormatoCampo::Texto,
            Qt::AlignCenter)
                .Fuente(fuenteGrupo)
                .Nombre(QStringLiteral("Marca")));
        r.grupos << marca;
    }

    // The article row: a plain and a bold variant of every cell, and with boxed rows a light-grey
    // box on even rows and a white one on odd rows.
    TBandaReporte& d = r.detalle;
    d.alto = altoFila;
    auto esNegrita = [](const TFilaReporte& f) { return f.Valor(CNegrita).toBool(); };
    if (l.EncuadraDetalle) {
        d.Agregar(Rectangulo(QRectF(0, 0, kAncho, altoFila), QColor(227, 227, 230), 0.5)
                .Nombre(QStringLiteral("CajaPar"))
                .Visible([](const TFilaReporte& f) { return f.Valor(CNumero).toInt() % 2 == 0; }));
        d.Agregar(Rectangulo(QRectF(0, 0, kAncho, altoFila), Qt::white, 0.5)
                .Nombre(QStringLiteral("CajaImpar"))
                .Visible([](const TFilaReporte& f) { return f.Valor(CNumero).toInt() % 2 != 0; }));
    }
    // Adds each cell twice in the same rectangle with opposite visibility tests, so one of the two
    // shows for a given row. The predicate is captured by value because the report outlives this
    // function.
    auto celda = [&](const QRectF& rect, const QString& columna, Qt::Alignment a) {
        d.Agregar(Campo(rect, columna, TFormatoCampo::Texto, a)
                .Fuente(fuenteFila)
                .Nombre(columna)
                .Visible([esNegrita](const TFilaReporte& f) { return !esNegrita(f); }));
        d.Agregar(Campo(rect, columna, TFormatoCampo::Texto, a)
                .Fuente(fuenteNegrita)
                .Nombre(columna)
                .Visible(esNegrita));
    };
    celda(QRectF(2, 1, 88, altoFila - 2), QStringLiteral("Codigo"), Qt::AlignLeft | Qt::AlignVCenter);
    celda(QRectF(92, 1, finDescripcion - 92, altoFila - 2), QStringLiteral("Descripcion"), Qt::AlignLeft | Qt::AlignVCenter);
    if (conMarca)
        celda(QRectF(xPrecio(3) - kAnchoMarca - 2, 1, kAnchoMarca, altoFila - 2), QStringLiteral("Marca"),
            Qt::AlignLeft | Qt::AlignVCenter);
    for (int n = 0; n < 4; ++n)
        if (l.ColActiva[n])
            celda(QRectF(xPrecio(n), 1, kAnchoPrecio, altoFila - 2), QStringLiteral("Precio%1").arg(n + 1), derecha);

    // Footer: the list's two messages in small type at the left, under the common footer's legend,
    // and the page number at the right.
    TBandaReporte& pie = r.piePagina;
    const QFont chica(QStringLiteral("Arial"), 6);
    // Whatever height the common footer already takes is kept, and the messages go under it: with
    // a base of 16 they start at 17 and 26 and the band becomes 36 high. With a base of 0 there is
    // no common footer, so the band draws its own rule.
    const qreal base = pie.alto;
    pie.alto = base + 20;
    if (base == 0)
        pie.Agregar(Linea(0, 0, kAncho).Nombre(QStringLiteral("PieRegla")));
    pie.Agregar(Etiqueta(QRectF(0, base + 1, 500, 9), l.MensajeInf1).Fuente(chica).Nombre(QStringLiteral("MensajeInf1")));
    pie.Agregar(Etiqueta(QRectF(0, base + 10, 500, 9), l.MensajeInf2).Fuente(chica).Nombre(QStringLiteral("MensajeInf2")));
    pie.Agregar(DatoSistema(QRectF(kAncho - 120, 2, 120, 14), TDatoSistema::NroPagina, QStringLiteral("Página "), derecha)
            .Nombre(QStringLiteral("Pagina")));
    return r;
}

} // namespace

// Leaves salida untouched on each path that returns false: an id of 0, a list that cannot be read,
// rows that cannot be fetched, or no rows at all.
bool ComponerListaDePrecios(int idListaPrecio, TArticulosOrdenadosX orden, TReporteCompuesto& salida)
{
    TRListaPrecio l;
    if (idListaPrecio == 0 || !LeerListaPrecio(idListaPrecio, l))
        return false;
    QList<TFilaListaPrecio> filas;
    if (!FilasListaDePrecios(l, orden, filas))
        return false;
    if (filas.isEmpty()) {
        // A list grouped in either way ends silently when it is empty.
        if (!l.AgrupaXConjYRubros && !l.AgrupaXMarca)
            MsjSinResultado(0);
        return false;
    }
    const TReporte reporte = declarar(l, orden);
    int i = 0;
    // The source captures the rows and the counter by reference, so it must be used up before this
    // function returns, as it is by the composer call below. The counter only moves forward, which
    // makes the source good for a single pass.
    auto fuente = FuenteDeFilas(columnas(), [&filas, &i](QVariantList& v) {
        if (i >= filas.size())
            return false;
        const TFilaListaPrecio& f = filas.at(i++);
        // Order must match columnas(). Note the brand pair: claveMarca fills the MarcaGrupo column
        // and marcaGrupo fills NombreMarca.
        v = { f.idConjunto, f.conjunto, f.claveRubro, f.codRubro, f.nombreRubro, f.claveMarca, f.marcaGrupo, f.codigo,
            f.descripcion, f.marca, f.precios[0], f.precios[1], f.precios[2], f.precios[3], f.negrita, f.numero };
        return true;
    });
    salida = ComponerReporte(reporte, *fuente);
    return true;
}

void ImprimirListaDePrecios(int idListaPrecio, TArticulosOrdenadosX orden)
{
    TReporteCompuesto r;
    if (!ComponerListaDePrecios(idListaPrecio, orden, r))
        return;
    // Nothing is read back from the preview, so the printing date is stamped once it returns,
    // whatever was done in it.
    PrevisualizarReporte(r, nullptr, true);
    MarcarImpresionListaPrecio(idListaPrecio);
}
