#pragma once
// The band-based report engine every printed list of the program is built on.
//
// A report is declared, not drawn: a TReporte holds its bands (title, page header, column header,
// carried-forward line, group headers and footers, detail, page totals, summary, page footer), each
// band a list of elements placed in report units (1/96 inch, the unit the report definitions use).
// ComponerReporte runs once over a row source and lays out whole pages; the result can be inspected
// (rows per page, every text with its position) and is drawn by one painting routine for the
// preview, the printer and PDF files alike.

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QSqlQuery;
class QWidget;

// ---- Rows ---------------------------------------------------------------------------------------

// Where the detail rows come from. A report reads its source once, forward, row by row.
class TFuenteReporte {
public:
    virtual ~TFuenteReporte() = default;
    virtual QStringList Columnas() const = 0;
    // Moves to the next row (the first call to the first row); false when there is none.
    virtual bool Siguiente() = 0;
    virtual QVariant Valor(int columna) const = 0;
    // Whether Reiniciar can give the same rows once more.
    virtual bool Releible() const { return false; }
    // Back before the first row, to read the rows again; false when it cannot.
    virtual bool Reiniciar() { return false; }
};

// Reads an active query from its first row; a scrollable query is moved back before its first row.
// Read again, a scrollable query goes back to its start and a forward-only one runs again.
std::unique_ptr<TFuenteReporte> FuenteDeQuery(QSqlQuery& query);
// Rows of a table model; the column names are the model's horizontal header texts.
std::unique_ptr<TFuenteReporte> FuenteDeModelo(const QAbstractItemModel& modelo);
// Rows computed by the caller: `siguiente` fills the values of the next row, in column order, and
// returns false at the end.
std::unique_ptr<TFuenteReporte> FuenteDeFilas(
    const QStringList& columnas, std::function<bool(QVariantList& valores)> siguiente);

// One row as the bands see it. Column names are matched without regard to letter case, as the
// server does; an unknown column reads as null.
class TFilaReporte {
public:
    TFilaReporte() = default;
    TFilaReporte(std::shared_ptr<const QHash<QString, int>> indices, QVariantList valores);
    QVariant Valor(const QString& columna) const;
    QVariant Valor(int indice) const { return m_valores.value(indice); }
    int Indice(const QString& columna) const;

private:
    std::shared_ptr<const QHash<QString, int>> m_indices;
    QVariantList m_valores;
};

// ---- Declaration --------------------------------------------------------------------------------

enum class TTipoElemento : quint8 { Texto, Linea, Rectangulo, Imagen };

enum class TFormatoCampo {
    Automatico, // dates as dd/MM/yyyy, sums as money, counts as integers, anything else as text
    Texto,
    Importe, // through the report's money format
    Entero,
    Fecha, // `mascara` or dd/MM/yyyy
    FechaHora, // `mascara` or dd/MM/yyyy HH:mm
};

enum class TTotal { Ninguno, Suma, Cuenta };

// Which rows a total covers. `Banda` takes it from where the element stands: a group header or
// footer its group, the page totals and the page footer the page, the carried-forward band every
// earlier page, the detail (a running total), the title and the summary the whole report so far.
enum class TAmbitoTotal { Banda, Grupo, Pagina, Transporte, Reporte };

enum class TDatoSistema {
    Ninguno,
    NroPagina,
    TotalPaginas,
    PaginaDeTotal, // "n de m"
    FechaImpresion,
    FechaHoraImpresion,
};

// One element of a band. A text element shows `texto` alone, or `texto` as a prefix to a value: a
// column of the row, an expression over it, a total or a system datum (first one set wins: system,
// total, expression, column). Rectangles are relative to the band's top left; a width of 0 reaches
// the band's right edge. Lines run along the top edge of their rectangle (or the left edge when the
// width is 0 and the height is not).
struct TElementoBanda {
    TTipoElemento tipo = TTipoElemento::Texto;
    QString nombre;
    QRectF rect;
    QString texto;
    QString columna;
    std::function<QVariant(const TFilaReporte&)> expresion;
    TTotal total = TTotal::Ninguno;
    TAmbitoTotal ambito = TAmbitoTotal::Banda;
    int nivelGrupo = -1; // with `ambito` Grupo: the group level; -1 the band's own group
    TDatoSistema sistema = TDatoSistema::Ninguno;
    TFormatoCampo formato = TFormatoCampo::Automatico;
    QString mascara;
    std::function<QString(const QVariant&)> formatear;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<QFont> fuente; // unset: the report's font
    bool negrita = false; // on top of the font
    QColor color = Qt::black;
    QColor relleno; // rectangles; invalid: no fill
    qreal grosor = 1; // lines and frames, report units
    bool multilinea = false; // wraps at word breaks; the band grows to hold it
    QImage imagen;
    bool estirar = false; // pictures: stretched to the rectangle, else fitted and centred
    // Unset: always placed. Otherwise placed only on the rows it accepts (a bold or shaded variant of
    // a row stacked on the plain one).
    std::function<bool(const TFilaReporte&)> visible;

    TElementoBanda& Nombre(const QString& n);
    TElementoBanda& Fuente(const QFont& f);
    TElementoBanda& Negrita(bool si = true);
    TElementoBanda& Alinear(Qt::Alignment a);
    TElementoBanda& Formato(TFormatoCampo f, const QString& mascaraFecha = {});
    TElementoBanda& Ambito(TAmbitoTotal a, int nivel = -1);
    TElementoBanda& Multilinea(bool si = true);
    TElementoBanda& Visible(std::function<bool(const TFilaReporte&)> condicion);
};

TElementoBanda Etiqueta(
    const QRectF& rect, const QString& texto, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
TElementoBanda Campo(const QRectF& rect, const QString& columna,
    TFormatoCampo formato = TFormatoCampo::Automatico,
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
TElementoBanda CampoCalculado(const QRectF& rect, std::function<QVariant(const TFilaReporte&)> expresion,
    TFormatoCampo formato = TFormatoCampo::Automatico,
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
// A sum of `columna` (Suma) or a row count (Cuenta, `columna` ignored), right-aligned.
TElementoBanda Total(
    const QRectF& rect, TTotal total, const QString& columna, TAmbitoTotal ambito = TAmbitoTotal::Banda);
TElementoBanda DatoSistema(const QRectF& rect, TDatoSistema dato, const QString& prefijo = {},
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
TElementoBanda Linea(qreal x, qreal y, qreal ancho, qreal grosor = 1);
TElementoBanda Rectangulo(const QRectF& rect, const QColor& relleno = {}, qreal grosor = 1);
TElementoBanda Imagen(const QRectF& rect, const QImage& imagen, bool estirar = false);

struct TBandaReporte {
    qreal alto = 0;
    QList<TElementoBanda> elementos;

    bool Activa() const { return alto > 0 || !elementos.isEmpty(); }
    // Never shorter than what it holds.
    qreal AltoEfectivo() const;
    TBandaReporte& Agregar(const TElementoBanda& elemento);
};

// A grouping level: rows with equal keys (a column, or an expression over the row) form a group,
// so the rows must come ordered by the group keys, outermost first.
struct TGrupoReporte {
    QString columna;
    std::function<QVariant(const TFilaReporte&)> expresion;
    TBandaReporte encabezado;
    TBandaReporte pie;
};

QString ImporteDosDecimales(double valor); // 1234.50
QString ImporteConSeparadores(double valor); // 1.234,50
// The default money format of a report is the program's money text (TextoImporte, qmkNumero.h).
QString TextoImporteReporte(double valor);

struct TReporte {
    QString titulo; // preview caption and print-job name
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    QMarginsF margenesMm { 10, 10, 10, 10 };
    QFont fuente { QStringLiteral("Arial"), 8 };
    QString impresora; // empty: the system's default printer
    QDateTime fechaImpresion = QDateTime::currentDateTime();
    std::function<QString(double)> formatoImporte = TextoImporteReporte;
    bool encabezadoEnPrimeraPagina = true;
    bool pieEnUltimaPagina = true;

    TBandaReporte bandaTitulo; // first page only, under the page header
    TBandaReporte encabezadoPagina;
    TBandaReporte encabezadoColumnas;
    TBandaReporte transporte; // continued pages only, under the column header
    QList<TGrupoReporte> grupos; // outermost first
    TBandaReporte detalle;
    TBandaReporte resumen;
    TBandaReporte totalesPagina; // bottom of every page, above the page footer
    TBandaReporte piePagina;

    // Every text element of every band.
    QList<TElementoBanda*> ElementosDeTexto();
};

// A column of a plain list: its heading, its value and whether it is summed.
struct TColumnaReporte {
    QString titulo;
    QString columna;
    qreal ancho = 60;
    TFormatoCampo formato = TFormatoCampo::Automatico;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    bool totaliza = false;
};

// Lays the columns out left to right with a gap of 2: headings on a light-grey box in the column
// header, values in the detail (elements named after the column); rows are at least one line of
// the report's font high. Returns the x of each column.
QList<qreal> AgregarColumnas(TReporte& reporte, const QList<TColumnaReporte>& columnas,
    const QFont& fuenteTitulos, qreal altoFila = 12);
// Puts a sum under every totalled column (x from AgregarColumnas) into the band, named
// `prefijo` + column, after an optional caption at the band's left.
void AgregarTotales(TBandaReporte& banda, const QList<TColumnaReporte>& columnas, const QList<qreal>& xs,
    const QString& prefijo, const QString& leyenda = {}, TAmbitoTotal ambito = TAmbitoTotal::Banda,
    qreal alto = 14);

// ---- Laid-out pages -----------------------------------------------------------------------------

enum class TTipoBanda : quint8 {
    Titulo,
    EncabezadoPagina,
    EncabezadoColumnas,
    Transporte,
    EncabezadoGrupo,
    Detalle,
    PieGrupo,
    Resumen,
    TotalesPagina,
    PiePagina,
};

// How a placed element looks. Every element placed from one element of a band (each row's value of
// a column, each page's footer) looks alike, so they hold one look between them instead of a font,
// colours and a picture each: a long report keeps millions of elements.
struct TFormaElemento : QSharedData {
    QFont fuente;
    Qt::Alignment alineacion;
    QColor color;
    QColor relleno;
    qreal grosor = 1;
    bool multilinea = false;
    QImage imagen;
    bool estirar = false;
};

// A placed element, in report units from the top left of the paper.
struct TElementoPagina {
    TTipoElemento tipo = TTipoElemento::Texto;
    TTipoBanda banda = TTipoBanda::Detalle;
    int nivelGrupo = -1;
    QString nombre;
    QRectF rect;
    QString texto;
    // Shared with the elements of the same look; changing it through a non-const element gives
    // that element a look of its own.
    QSharedDataPointer<TFormaElemento> forma { new TFormaElemento };
};

struct TPaginaReporte {
    QList<TElementoPagina> elementos;
    int filasDetalle = 0;

    QStringList Textos(const QString& nombre) const;
    // The first text of that name; empty when there is none.
    QString Texto(const QString& nombre) const;
    const TElementoPagina* Buscar(const QString& nombre) const;
};

struct TReporteCompuesto {
    QString titulo;
    QString impresora;
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    QSizeF tamanio; // report units
    QList<TPaginaReporte> paginas;
    std::optional<QPageSize> papel; // unset: A4
    int copias = 1; // made by the printer from each page

    QPageLayout DisenioPagina() const;
};

// Report units per inch.
inline constexpr qreal kUnidadesPorPulgada = 96;

// Measures in report units, as the layout uses them.
qreal AnchoTextoReporte(const QFont& fuente, const QString& texto);
qreal AltoLineaReporte(const QFont& fuente);
// Ascent of the font's line and the width of one character, in report units.
qreal AscensoReporte(const QFont& fuente);
qreal AnchoCaracterReporte(const QFont& fuente, QChar caracter);
// Where word wrapping in a width of report units breaks the text: the start of every line, as the
// layout broke it.
QList<qsizetype> InicioLineasReporte(const QFont& fuente, qreal ancho, const QString& texto);

// Lays the whole report out over the source. Always gives at least one page.
TReporteCompuesto ComponerReporte(const TReporte& reporte, TFuenteReporte& fuente);
// The same pages, each handed to `pagina` as soon as it is finished instead of kept: once `pagina`
// returns, the page's memory serves the next one. False when `pagina` refuses a page (the layout
// stops there) and when the report prints the page count (TotalPaginas, PaginaDeTotal), which is
// known only at the end: then nothing is laid out.
bool ComponerReportePorPaginas(
    const TReporte& reporte, TFuenteReporte& fuente, std::function<bool(const TPaginaReporte& pagina)> pagina);

// ---- Output -------------------------------------------------------------------------------------

// Draws one page; `escala` is device pixels per report unit.
void DibujarPagina(QPainter& pintor, const TPaginaReporte& pagina, qreal escala);
// Draws every page onto a device already set up (a printer, the preview's printer, a PDF writer).
bool DibujarReporte(const TReporteCompuesto& reporte, QPagedPaintDevice& dispositivo);
// Writes a PDF file; false when it cannot be written.
bool GuardarReportePdf(const TReporteCompuesto& reporte, const QString& archivo);
// Lays the report out and writes the same file as ComponerReporte and GuardarReportePdf, each page
// written as soon as it is laid out, in the memory of one page instead of the whole report. Where
// the page count is printed or the source cannot be read again, the pages are kept as before.
bool ComponerReportePdf(const TReporte& reporte, TFuenteReporte& fuente, const QString& archivo);
// Prints on `impresora`, or on the report's printer (the default one when unset or unknown).
bool ImprimirReporte(const TReporteCompuesto& reporte, QPrinter* impresora = nullptr);
// Modal preview, from which the user may print; anchoDePagina zooms it to the page's width.
void PrevisualizarReporte(const TReporteCompuesto& reporte, QWidget* padre = nullptr, bool anchoDePagina = false);
// What the preview does with its printer, both to show the pages and to print them: draws the
// report on it, except that a printer writing a PDF file (the print dialog's print to file) on the
// report's own paper gets the file from GuardarReportePdf.
bool DibujarEnImpresora(const TReporteCompuesto& reporte, QPrinter& impresora);
// Tests take the previewed reports instead of the preview window; an empty function gives the
// window back.
void FijarVistaPreviaReportes(std::function<void(const TReporteCompuesto& reporte)> vista);

// The printer at that position of the system's list; the first one when there is no such position;
// empty when there is no printer at all.
QString NombreImpresoraPorIndice(int indice);
