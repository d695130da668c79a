/*
 * Composes the printed list of articles and shows its preview. There are two ways in, one choosing
 * articles by Rubros and an optional brand, the other by a list of ids; both fill a
 * TParamRptArticulos and meet in imprimir. From there the SQL is built and run, the bands and
 * columns are laid out, and the rows are turned into a finished report, which is previewed only if
 * every step succeeded. The price column, its name and the tax setting are read from DtMod on each
 * call.
 */
#include "ArticulosRptArticulos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

namespace GanchosRptArticulos {
// Optional hook that asks for a brand. It may be left unset, so it is tested before the call; a
// false result means no brand filter.
std::function<bool(int& idMarca, QString& nombre)> elegirMarca;
} // namespace GanchosRptArticulos

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosRptArticulos");

// The price type in use, as the query needs it (columna) and as titles and captions show it
// (nombre). Both stay empty when there is no DtMod.
struct TPrecioEnUso {
    QString columna;
    QString nombre;
};

TPrecioEnUso precioEnUso()
{
    TPrecioEnUso p;
    if (!DtMod)
        return p;
    const quint8 tipo = DtMod->TipoPrecioActual();
    p.columna = GetEqEnTablaArticulos(tipo);
    p.nombre = GetNombreTipoDePrecio(tipo).trimmed();
    return p;
}

bool conImpuestos()
{
    return DtMod && DtMod->SucursalBool(QStringLiteral("MuestraPreciosConImps"));
}

void imprimir(const TParamRptArticulos& p, bool muestraCosto, const QString& titulo, const QString& linea,
    const QString& captionPrecio)
{
    TReporteCompuesto r;
    if (ComponerRptArticulos(p, muestraCosto, titulo, linea, captionPrecio, r))
        PrevisualizarReporte(r);
}

} // namespace

// Returns false, leaving salida untouched, when there is no SQL, the query fails or
// MsjSinResultado stops it. The output is assigned in a single step at the end.
bool ComponerRptArticulos(const TParamRptArticulos& p, bool muestraCosto, const QString& titulo,
    const QString& lineaTitulo, const QString& captionPrecio, TReporteCompuesto& salida)
{
    const QString sql = SqlArticulosRptArticulos(p);
    if (sql.isEmpty()) {
        MsjError(QStringLiteral("El tipo de precio en uso no tiene columna de precio de artículos."));
        return false;
    }
    ConsultaSQL q(kPropietario, QStringLiteral("MyQRpt"));
    if (!q.ejecutar(sql))
        return false;
    // QSqlQuery::size gives -1 when the size cannot be determined, and qMax passes that on as 0.
    if (MsjSinResultado(qMax(0, q.query().size())))
        return false;

    TReporte reporte;
    reporte.titulo = titulo;
    EncabezadoReporte(reporte);
    reporte.bandaTitulo.alto = 20;
    reporte.bandaTitulo.Agregar(
        Etiqueta(QRectF(0, 0, 0, 18), lineaTitulo, Qt::AlignCenter).Negrita().Multilinea().Nombre(QStringLiteral("LineaTitulo")));
    reporte.piePagina.alto = 14;
    reporte.piePagina.Agregar(DatoSistema(
        QRectF(0, 0, 200, 12), TDatoSistema::FechaImpresion, QStringLiteral("Fecha : ")));
    reporte.piePagina.Agregar(DatoSistema(QRectF(500, 0, 200, 12), TDatoSistema::NroPagina,
        QStringLiteral("Página "), Qt::AlignRight | Qt::AlignVCenter));
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    // The cost column stays in the layout even when costs are hidden: its heading is emptied here
    // and its values further down, so the columns after it keep their positions and widths.
    const QList<TColumnaReporte> columnas { { QStringLiteral("Codigo"), QStringLiteral("Codigo"), 90 },
        { QStringLiteral("Descripción"), QStringLiteral("Descripcion"), 270 },
        { QStringLiteral("Stock"), QStringLiteral("Stock"), 70, TFormatoCampo::Texto, derecha },
        { muestraCosto ? QStringLiteral("Costo") : QString(), QStringLiteral("CostoUltimaCompra"), 80,
            TFormatoCampo::Texto, derecha },
        { captionPrecio, QStringLiteral("Precio"), 90, TFormatoCampo::Texto, derecha },
        { QStringLiteral("Rubro"), QStringLiteral("Rubro"), 50, TFormatoCampo::Texto, derecha } };
    QFont negrita = reporte.fuente;
    negrita.setBold(true);
    AgregarColumnas(reporte, columnas, negrita);
    const QString formatoCantidad = GetFormatoUnidades();
    const QString formatoPrecio = GetFormatoPrecio();
    for (TElementoBanda& e : reporte.detalle.elementos) {
        if (e.nombre == QLatin1String("Stock"))
            e.formatear = [formatoCantidad](const QVariant& v) { return FormatFloat(formatoCantidad, v.toDouble()); };
        else if (e.nombre == QLatin1String("Precio"))
            e.formatear = [formatoPrecio](const QVariant& v) { return FormatFloat(formatoPrecio, v.toDouble()); };
        else if (e.nombre == QLatin1String("CostoUltimaCompra"))
            e.formatear = [formatoPrecio, muestraCosto](const QVariant& v) {
                return muestraCosto ? FormatFloat(formatoPrecio, v.toDouble()) : QString();
            };
    }
    // The rows are read from q while composing, so q has to remain open until ComponerReporte
    // returns.
    auto fuente = FuenteDeQuery(q.query());
    salida = ComponerReporte(reporte, *fuente);
    return true;
}

void ImprimirArticulosRptArticulos(bool PorDescripcion, bool MuestraCosto, const QString& Rubros, const QString& RubrosTexto)
{
    int idMarca = 0;
    QString marca;
    // The order matters: the hook is called only if the branch uses brands and a hook is set. When
    // it returns false the id goes back to 0, whatever the hook wrote in it.
    if (DtMod && DtMod->SucursalBool(QStringLiteral("UsaMarcasEnArticulos")) && GanchosRptArticulos::elegirMarca
        && !GanchosRptArticulos::elegirMarca(idMarca, marca))
        idMarca = 0;
    const TPrecioEnUso precio = precioEnUso();
    TParamRptArticulos p;
    p.PorDescripcion = PorDescripcion;
    p.ColumnaPrecio = precio.columna;
    p.ConImpuestos = conImpuestos();
    p.Rubros = Rubros;
    p.IdMarca = idMarca;
    const QString orden = PorDescripcion ? QStringLiteral("por Descripción") : QStringLiteral("por Código");
    // Ordered by description, with price name "Lista 1" and Rubros text "Bebidas", the title reads
    // "Reporte de Articulos por Descripción con Precio Lista 1 de los Rubros (Bebidas)".
    const QString cola
        = QStringLiteral(" con Precio ") + precio.nombre + QStringLiteral(" de los Rubros (") + RubrosTexto + u')';
    QString titulo = QStringLiteral("Reporte de Articulos ") + orden + cola;
    QString linea = QStringLiteral("Articulos ") + orden + cola;
    if (idMarca != 0) {
        titulo += QStringLiteral("\nMarca :") + marca;
        linea += QStringLiteral("\nMarca :") + marca;
    }
    imprimir(p, MuestraCosto, titulo, linea, QStringLiteral("Precio ") + precio.nombre);
}

// Prints just the listed articles, without asking for a brand. A list with no integers in it ends
// quietly, with no message or preview.
void ImprimirArticulosRptArticulosIds(bool PorDescripcion, bool MuestraCosto, const QString& Ids)
{
    if (ListaEnteros(Ids).isEmpty())
        return;
    const TPrecioEnUso precio = precioEnUso();
    TParamRptArticulos p;
    p.PorDescripcion = PorDescripcion;
    p.ColumnaPrecio = precio.columna;
    p.ConImpuestos = conImpuestos();
    p.Ids = Ids;
    const QString orden = PorDescripcion ? QStringLiteral("por Descripción") : QStringLiteral("por Código");
    // The caption tells the reader when taxes are included: "Precio Lista 1" becomes "Precio Lista
    // 1 Final".
    imprimir(p, MuestraCosto, QStringLiteral("Reporte de Articulos ") + orden, QStringLiteral("Articulos ") + orden,
        QStringLiteral("Precio ") + precio.nombre + (p.ConImpuestos ? QStringLiteral(" Final") : QString()));
}
