/*
 * Builds the printed VAT book and shows it in a preview. ImprimirLibroIVA gathers the vouchers
 * into temporary data, reads lines and optional summaries from it, and passes them to
 * ComponerLibroIVA. That function places the format's columns, describes the bands of a TReporte
 * and feeds it one row per line, then appends the summary pages and numbers the whole. Each
 * printed value travels under a V name and each amount to be summed under a T name, so what a cell
 * shows does not affect the totals.
 */
#include "LibroIVAReporte.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "SeleccionLibroIVA.h"
#include "qmkMensajes.h"

#include <QPageSize>

#include <algorithm>
#include <cmath>

namespace {

// The left edge of the first column, and below it the gap between columns, in report units.
constexpr qreal kX0 = 10;
constexpr qreal kSeparacion = 2;
const QString kAsteriscos = QStringLiteral("**********");

QFont arial(int puntos, bool negrita = false)
{
    QFont f(QStringLiteral("Arial"), puntos);
    f.setBold(negrita);
    return f;
}

// Printable width in report units. Landscape takes the long side of the A4 sheet. In portrait with
// side margins of 10 mm each it is (210 - 20) / 25.4, about 7.48 inches, times
// kUnidadesPorPulgada.
qreal anchoUtil(const TReporte& r)
{
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const qreal ancho = r.orientacion == QPageLayout::Landscape ? mm.height() : mm.width();
    return (ancho - r.margenesMm.left() - r.margenesMm.right()) * kUnidadesPorPulgada / 25.4;
}

// A column as the page places it.
struct TColumnaImpresa {
    // Kept because columns without a title are left out, so the position in the list may differ
    // from the position in the format.
    int indice = 0; // 0-based format column
    qreal x = 0;
    qreal ancho = 0;
    QFont fuente;
    bool importe = false;
    bool valores = false; // has a field
    bool totaliza = false;
};

// Titles wide as the format's characters; amount columns share what the others leave of the width.
QList<TColumnaImpresa> disponer(const TFormatoLIVA& formato, qreal anchoBanda)
{
    QList<TColumnaImpresa> cols;
    for (int c = 0; c < kColumnasLibroIVA; ++c) {
        const TColumnaLIVA& col = formato.Columnas[c];
        // The title decides whether a column is printed: without one it is skipped even if it has
        // a field. A titled column with no field keeps its heading and its space but has no
        // values.
        if (col.Titulo.isEmpty())
            continue;
        TColumnaImpresa ci;
        ci.indice = c;
        ci.fuente = arial(6, col.Negrita);
        // Room for col.Ancho capital X in the column's own font, at least one. For amount columns
        // this width is replaced further down.
        ci.ancho = std::ceil(AnchoTextoReporte(ci.fuente, QString(std::max(1, col.Ancho), u'X')));
        ci.importe = col.EsImporte;
        ci.valores = !col.Campo.trimmed().isEmpty();
        ci.totaliza = ci.valores && col.Totaliza;
        cols << ci;
    }
    const int importes = int(std::count_if(cols.begin(), cols.end(), [](const TColumnaImpresa& c) { return c.importe; }));
    if (importes > 0) {
        qreal otros = 0;
        for (const TColumnaImpresa& c : std::as_const(cols))
            if (!c.importe)
                otros += c.ancho + kSeparacion;
        // Amount columns split evenly what is left. With a band of 500, other columns taking 200
        // and 4 amounts: (500 - 10 - 200) / 4 - 1 - 2 = 69.5, rounded down to 69. The result is
        // never under 12, however little is left.
        const qreal cada = std::max<qreal>(12, (anchoBanda - kX0 - otros) / importes - 1 - kSeparacion);
        for (TColumnaImpresa& c : cols)
            if (c.importe)
                c.ancho = std::floor(cada);
    }
    qreal x = kX0;
    for (TColumnaImpresa& c : cols) {
        c.x = x;
        x += c.ancho + kSeparacion;
    }
    return cols;
}

// Names that tie a row's values to the bands: V for the value shown, T for the number summed. They
// count from 1, so format column 0 is V1 and T1.
QString columnaValor(int c)
{
    return QStringLiteral("V%1").arg(c + 1);
}
QString columnaTotal(int c)
{
    return QStringLiteral("T%1").arg(c + 1);
}

// What a line shows in a column: amounts in the money format, an annulled document's masks, and
// dates as they are, which the engine writes as dd/mm/yyyy.
QVariant valorColumna(const TReporte& r, const TFormatoLIVA& formato, const TLineaLIVA& l, int c)
{
    const TColumnaLIVA& col = formato.Columnas[c];
    // Handled before the value is read, so an annulled voucher's figures are not shown. Date,
    // voucher types and number fall through and print as usual.
    if (l.Anulado) {
        const QString campo = col.Campo.trimmed().toUpper();
        if (campo == QLatin1String("TOTAL"))
            return QStringLiteral("Anulado");
        if (campo != QLatin1String("FECHA") && campo != QLatin1String("TIPOCOMPROBANTE")
            && campo != QLatin1String("TIPOABREVCOMPROBANTE") && campo != QLatin1String("NROCOMPROBANTE"))
            return kAsteriscos;
    }
    const QVariant v = l.Valor(c);
    // Tested before the amount format, so a missing amount prints blank and not as zero.
    if (v.isNull())
        return QString();
    const int tipo = v.metaType().id();
    // Floating-point values get the money format even in a column not marked as amount; whole
    // numbers fall through to plain text.
    if (col.EsImporte || tipo == QMetaType::Double || tipo == QMetaType::Float)
        return r.formatoImporte(v.toDouble());
    if (tipo == QMetaType::QDate)
        return v;
    // The time of day is dropped so that the column prints as a date.
    if (tipo == QMetaType::QDateTime)
        return v.toDate();
    return v.toString();
}

// A bold sum of the column's T values, placed exactly under the column. ambito sets which rows it
// covers, and the name ends in the column number counted from 1.
TElementoBanda suma(const TColumnaImpresa& c, TAmbitoTotal ambito, const QString& nombre, qreal y, qreal alto)
{
    TElementoBanda t = Total(QRectF(c.x, y, c.ancho, alto), TTotal::Suma, columnaTotal(c.indice), ambito);
    t.formato = TFormatoCampo::Importe;
    return t.Fuente(arial(6, true)).Nombre(nombre + QString::number(c.indice + 1));
}

// Company, titles, address, date and page at the top of a page; the report title over them.
void cabecera(TBandaReporte& b, const TTitulosLIVA& t, const QString& titulo, qreal ancho)
{
    // The title has to stay the first element: resumen() renames element 0 of this band.
    b.Agregar(Etiqueta(QRectF(0, 0, ancho, 16), titulo, Qt::AlignCenter).Fuente(arial(10, true)).Nombre(QStringLiteral("TituloRpt")));
    qreal y = 18;
    b.Agregar(Etiqueta(QRectF(kX0, y, ancho - 200, 13), t.NombreEmpresa).Fuente(arial(9, true)).Nombre(QStringLiteral("NombreEmpresa")));
    b.Agregar(Etiqueta(QRectF(ancho - 170, y, 170, 12), QStringLiteral("Fecha  : ") + t.Fecha).Fuente(arial(7)).Nombre(QStringLiteral("Fecha")));
    y += 13;
    // Left without a number on purpose; numerar() finds the label by its name and completes it
    // once all pages exist.
    b.Agregar(Etiqueta(QRectF(ancho - 170, y, 170, 12), QStringLiteral("Página : ")).Fuente(arial(7)).Nombre(NombresLibroIVA::NroPagina));
    for (const QString& linea : { t.Titulo1, t.Titulo2, t.Titulo3, t.Domicilio }) {
        if (linea.isEmpty())
            continue;
        b.Agregar(Etiqueta(QRectF(kX0, y, ancho - 200, 11), linea).Fuente(arial(7)));
        y += 11;
    }
    // Empty lines take no space, so the height varies. With all four lines y reaches 18 + 13 + 44
    // = 75 and the band is 79 high; with none, y is 31 and the minimum gives 48.
    b.alto = std::max<qreal>(y, 44) + 4;
}

// The page-number labels take the book's numbering: the first page's number, then one more each.
void numerar(TReporteCompuesto& r, int primera)
{
    // With primera 5 and three pages the labels read 5, 6 and 7. The count follows the position in
    // the list, so it runs on through the summary pages.
    for (int p = 0; p < r.paginas.size(); ++p)
        for (TElementoPagina& e : r.paginas[p].elementos)
            if (e.nombre == NombresLibroIVA::NroPagina)
                e.texto = QStringLiteral("Página : ") + QString::number(primera + p);
}

// Composes a separate report with one line per summary row and only the totalled columns, which
// get new positions because the text columns are gone. cols is the layout of the book and is
// copied, not changed.
TReporteCompuesto resumen(const TReporte& base, const TFormatoLIVA& formato, const QList<TColumnaImpresa>& cols,
    const TTitulosLIVA& t, const QString& titulo, const QString& caption, const QList<TResumenLIVA>& filas,
    const std::array<double, kColumnasLibroIVA>& finales)
{
    TReporte r;
    r.titulo = base.titulo;
    r.orientacion = base.orientacion;
    r.fuente = base.fuente;
    r.pieEnUltimaPagina = true;
    const qreal ancho = anchoUtil(r);
    cabecera(r.encabezadoPagina, t, titulo, ancho);
    r.encabezadoPagina.elementos[0].nombre = NombresLibroIVA::ResumenTitulo;

    QList<TColumnaImpresa> totalizadas;
    for (const TColumnaImpresa& c : cols)
        if (c.totaliza)
            totalizadas << c;
    const QFont fCaption = arial(6, true);
    const qreal x0 = kX0 + std::ceil(AnchoTextoReporte(fCaption, caption)) + 10;
    // Equal widths for the totalled columns, with a guard against dividing by zero when there are
    // none. With a width of 700, x0 at 100 and 6 columns, each gets 600 / 6 - 2 = 98, and they
    // start at 100, 200, 300 and so on.
    const qreal cada = totalizadas.isEmpty() ? 0 : std::floor((ancho - x0) / totalizadas.size() - kSeparacion);
    for (int i = 0; i < totalizadas.size(); ++i) {
        totalizadas[i].x = x0 + i * (cada + kSeparacion);
        totalizadas[i].ancho = cada;
    }
    const qreal alto = std::ceil(AltoLineaReporte(arial(6))) + 2;
    TBandaReporte& encab = r.encabezadoColumnas;
    encab.Agregar(Rectangulo(QRectF(0, 0, 0, alto + 4), QColor(235, 235, 235)));
    encab.Agregar(Etiqueta(QRectF(kX0, 2, x0 - kX0, alto), caption).Fuente(fCaption));
    for (const TColumnaImpresa& c : std::as_const(totalizadas))
        encab.Agregar(Etiqueta(QRectF(c.x, 2, c.ancho, alto), formato.Columnas[c.indice].Titulo, Qt::AlignCenter)
                          .Fuente(c.fuente));
    encab.alto = alto + 6;

    r.detalle.alto = alto;
    r.detalle.Agregar(Campo(QRectF(kX0, 0, x0 - kX0 - 2, alto), QStringLiteral("Nombre")).Nombre(NombresLibroIVA::ResumenNombre));
    for (const TColumnaImpresa& c : std::as_const(totalizadas))
        r.detalle.Agregar(Campo(QRectF(c.x, 0, c.ancho, alto), columnaValor(c.indice), TFormatoCampo::Automatico,
            Qt::AlignRight | Qt::AlignVCenter)
                              .Nombre(NombresLibroIVA::ResumenDetalle + QString::number(c.indice + 1)));

    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(Etiqueta(QRectF(kX0, 4, x0 - kX0, alto), QStringLiteral("Total")).Fuente(fCaption));
    // The closing totals come from the book's own lines through finales, not from adding up the
    // rows of this summary.
    for (const TColumnaImpresa& c : std::as_const(totalizadas))
        r.resumen.Agregar(Etiqueta(QRectF(c.x, 4, c.ancho, alto), r.formatoImporte(finales[c.indice]),
            Qt::AlignRight | Qt::AlignVCenter)
                              .Fuente(fCaption)
                              .Nombre(NombresLibroIVA::ResumenTotal + QString::number(c.indice + 1)));
    r.resumen.alto = alto + 8;

    QStringList nombres { QStringLiteral("Nombre") };
    for (const TColumnaImpresa& c : std::as_const(totalizadas))
        nombres << columnaValor(c.indice);
    int i = 0;
    // Called for one row at a time until it returns false. It captures i and the other locals by
    // reference, so it may be used only while this function runs; ComponerReporte below consumes
    // it.
    auto fuente = FuenteDeFilas(nombres, [&](QVariantList& v) {
        if (i >= filas.size())
            return false;
        const TResumenLIVA& f = filas[i++];
        v << f.Nombre;
        // A column the summary has no sum for prints nothing on its lines.
        for (const TColumnaImpresa& c : std::as_const(totalizadas)) {
            const QString campo = formato.Columnas[c.indice].Campo.trimmed();
            QString texto;
            // The sums are keyed by field name and compared without regard to case, which is why
            // the map is walked and not looked up directly.
            for (auto it = f.Sumas.cbegin(); it != f.Sumas.cend(); ++it)
                if (it.key().compare(campo, Qt::CaseInsensitive) == 0)
                    texto = r.formatoImporte(it.value());
            v << texto;
        }
        return true;
    });
    return ComponerReporte(r, *fuente);
}

} // namespace

// A null summary pointer leaves that summary out; a list that is present but empty is still
// composed.
TReporteCompuesto ComponerLibroIVA(const TFormatoLIVA& formato, const TTitulosLIVA& titulos,
    const QList<TLineaLIVA>& lineas, const QList<TResumenLIVA>* resumenCondIVA,
    const QList<TResumenLIVA>* resumenProvincias)
{
    TReporte r;
    r.titulo = titulos.TituloRpt;
    r.orientacion = formato.Apaisado ? QPageLayout::Landscape : QPageLayout::Portrait;
    r.fuente = arial(6);
    // The page totals stand on every page but the one where the lines end; the final band has them.
    r.pieEnUltimaPagina = false;
    // The orientation must be set before this, since anchoUtil() reads it from the report.
    const qreal ancho = anchoUtil(r);
    const QList<TColumnaImpresa> cols = disponer(formato, ancho);
    const qreal alto = std::ceil(AltoLineaReporte(arial(6))) + 2;

    cabecera(r.encabezadoPagina, titulos, titulos.TituloRpt, ancho);

    TBandaReporte& encab = r.encabezadoColumnas;
    encab.Agregar(Rectangulo(QRectF(0, 0, 0, alto + 4), QColor(235, 235, 235)));
    for (const TColumnaImpresa& c : cols)
        encab.Agregar(Etiqueta(QRectF(c.x, 3, c.ancho, alto), formato.Columnas[c.indice].Titulo, Qt::AlignCenter)
                          .Fuente(c.fuente)
                          .Nombre(QStringLiteral("Tit%1").arg(c.indice + 1)));
    encab.alto = alto + 6;

    // Adds a caption and one sum per totalled column to a band. The same builder serves the
    // carried, page and final rows, so their figures line up under the same columns.
    const auto filaTotales = [&](TBandaReporte& b, qreal y, const QString& leyenda, TAmbitoTotal ambito,
                                 const QString& nombre) {
        b.Agregar(Etiqueta(QRectF(kX0, y, 80, alto), leyenda).Fuente(arial(6, true)));
        for (const TColumnaImpresa& c : cols)
            if (c.totaliza)
                b.Agregar(suma(c, ambito, nombre, y, alto));
    };
    filaTotales(r.transporte, 0, QStringLiteral("Transporte"), TAmbitoTotal::Transporte, NombresLibroIVA::Transporte);
    r.transporte.alto = alto + 2;

    r.detalle.alto = alto;
    // A column without a field gets no cell here, and accordingly no V name in the rows.
    for (const TColumnaImpresa& c : cols)
        if (c.valores)
            r.detalle.Agregar(Campo(QRectF(c.x + kSeparacion, 0, c.ancho, alto), columnaValor(c.indice),
                TFormatoCampo::Automatico, c.importe ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter)
                                  .Fuente(c.fuente)
                                  .Nombre(NombresLibroIVA::Detalle + QString::number(c.indice + 1)));

    r.totalesPagina.Agregar(Linea(0, 0, 0));
    filaTotales(r.totalesPagina, 2, QStringLiteral("Total Página"), TAmbitoTotal::Pagina, NombresLibroIVA::TotalPagina);
    r.totalesPagina.alto = alto + 4;

    r.resumen.Agregar(Linea(0, 1, 0));
    // The last band stacks two rows: the page total at 3 and the grand total one line lower. With
    // a line height of 10 they start at 3 and 13, and the band is 26 high.
    filaTotales(r.resumen, 3, QStringLiteral("Total Página"), TAmbitoTotal::Pagina, NombresLibroIVA::TotalPaginaFinal);
    filaTotales(r.resumen, 3 + alto, QStringLiteral("Total"), TAmbitoTotal::Reporte, NombresLibroIVA::Total);
    r.resumen.alto = 2 * alto + 6;

    // Only the columns the page shows travel with the rows.
    QStringList nombres;
    // Names and values must follow the same order: for each column V, then T if it is totalled, as
    // in V1, V2, T2. The row source below walks cols with the same two tests, so a change here
    // needs the same change there.
    QList<int> conValor;
    QList<int> conTotal;
    for (const TColumnaImpresa& c : cols) {
        if (c.valores) {
            nombres << columnaValor(c.indice);
            conValor << c.indice;
        }
        if (c.totaliza) {
            nombres << columnaTotal(c.indice);
            conTotal << c.indice;
        }
    }
    // Added up beforehand, by format column, because the summary pages print these totals as
    // finished text.
    std::array<double, kColumnasLibroIVA> finales {};
    for (const TLineaLIVA& l : lineas)
        for (int c : std::as_const(conTotal))
            finales[c] += l.Total(c);
    int i = 0;
    auto fuente = FuenteDeFilas(nombres, [&](QVariantList& v) {
        if (i >= lineas.size())
            return false;
        const TLineaLIVA& l = lineas[i++];
        v.reserve(nombres.size());
        for (const TColumnaImpresa& c : cols) {
            if (c.valores)
                v << valorColumna(r, formato, l, c.indice);
            // The raw number, not the formatted text, so a cell that shows a mask or a word still
            // leaves the sums a number to add.
            if (c.totaliza)
                v << l.Total(c.indice);
        }
        return true;
    });
    TReporteCompuesto libro = ComponerReporte(r, *fuente);
    if (resumenCondIVA) {
        const TReporteCompuesto rm = resumen(r, formato, cols, titulos, QStringLiteral("Resumen Libro de IVA"),
            QStringLiteral("Condición de Iva"), *resumenCondIVA, finales);
        libro.paginas += rm.paginas;
    }
    if (resumenProvincias) {
        const TReporteCompuesto rm = resumen(r, formato, cols, titulos,
            QStringLiteral(" Resumen Por Provincia - Libro de IVA"), QStringLiteral("Provincia"), *resumenProvincias,
            finales);
        libro.paginas += rm.paginas;
    }
    // Last step, after the summaries have been appended, so that their pages take part in the
    // numbering.
    numerar(libro, titulos.NroPagOriginal);
    return libro;
}

// Returns true only if the preview was shown. A missing format, an empty period or a failed read
// gives false.
bool ImprimirLibroIVA(TClaseLIva clase, qint64 idFormato, const QString& ptosVta, const QDate& desde,
    const QDate& hasta, const QDate& listado, int idProvincia, bool consecutiva, int proximaPagina, bool agrupar,
    bool ordenPorTipo, bool conResumen, bool porProvincia, bool resumenProvincias, bool soloAutorizados,
    const QString& provincia)
{
    if (idFormato == 0) {
        MsjError(QStringLiteral("No se encuentra Formatdo de Libro de IVA"));
        return false;
    }
    TFormatoLIVA formato;
    // Leaves before any temporary data has been built, so there is nothing to delete yet.
    if (!LeerFormatoLIVA(idFormato, formato))
        return false;
    const TSucursalLIVA sucursal = LeerSucursalLIVA();
    TParamsSeleccionLIVA p;
    p.Clase = clase;
    p.IdFormato = idFormato;
    p.PtosVta = ptosVta;
    p.Desde = desde;
    p.Hasta = hasta;
    p.PorProvincia = porProvincia;
    p.IdProvincia = idProvincia;
    p.OrdenPorTipo = ordenPorTipo;
    p.SoloAutorizados = soloAutorizados;
    p.IncluyeCierresZ = sucursal.IncluyeCierresZ;
    p.IncluyeRetenciones = sucursal.IncluyeRetenciones;
    p.DivisaSucursal = DivisaSucursal();
    // Uses the currency assigned on the line above, so these two must stay in order.
    p.CotizacionSucursal = CotizacionDivisa(p.DivisaSucursal);
    // Zero means no vouchers and gets a message. A negative result shows neither a message nor a
    // preview here, but still reaches the deletion at the end.
    const int filas = ArmarTmpCompLIVA(p);
    bool mostrado = false;
    if (filas == 0) {
        MsjSinResultado(0,
            QStringLiteral("No se encuentran comprobantes en el periodo")
                + (porProvincia ? QStringLiteral(" de la provincia de ") + provincia : QString()));
    } else if (filas > 0) {
        QList<TLineaLIVA> lineas;
        if (LeerLineasLibroIVA(formato, agrupar, lineas)) {
            const TTitulosLIVA titulos = TitulosLibroIVA(formato, clase, desde, hasta, listado,
                porProvincia ? provincia : QString(), consecutiva, proximaPagina);
            QList<TResumenLIVA> condIva;
            QList<TResumenLIVA> provincias;
            // The summaries are fetched only when asked for, and before the temporary data is
            // deleted.
            if (conResumen)
                condIva = ResumenCondIVALibroIVA();
            if (resumenProvincias)
                provincias = ResumenProvinciasLibroIVA();
            // The lists are passed by address only when wanted; they outlive the call, which
            // returns a finished report.
            const TReporteCompuesto r = ComponerLibroIVA(formato, titulos, lineas, conResumen ? &condIva : nullptr,
                resumenProvincias ? &provincias : nullptr);
            PrevisualizarReporte(r, PropietarioDialogo());
            mostrado = true;
        }
    }
    // Every path after ArmarTmpCompLIVA passes through here. An early return added above would
    // have to delete the temporary data itself.
    BorrarTmpCompLIVA();
    return mostrado;
}
