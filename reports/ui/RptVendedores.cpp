#include "RptVendedores.h"

#include "ArticulosABMDatos.h"
#include "ArticulosMarcasABM.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EmpresasCategorias.h"
#include "EmpresasCategoriasABM.h"
#include "EmpresasCodigo.h"
#include "FechaDesdeHasta.h"
#include "MovimientosAIncluir.h"
#include "ReporteListado.h"
#include "RptVentasComun.h"
#include "RubrosArticulos.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

constexpr qreal kAlto = 10;
constexpr Qt::Alignment kDer = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kIzq = Qt::AlignLeft | Qt::AlignVCenter;

TColumnaReporte texto(const char* titulo, const char* columna, qreal ancho)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), ancho, TFormatoCampo::Texto, kIzq };
}

TColumnaReporte importe(const char* titulo, const char* columna, qreal ancho, bool totaliza = false)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), ancho, TFormatoCampo::Importe, kDer,
        totaliza };
}

// The program's display format, or the money format where there is none (no data module).
std::function<QString(const QVariant&)> conMascara(const QString& mascara)
{
    if (mascara.isEmpty())
        return {};
    return
        [mascara](const QVariant& v) { return v.isNull() ? QString() : FormatFloat(mascara, v.toDouble()); };
}

void formatear(TReporte& r, const QStringList& columnas, const QString& mascara)
{
    const auto f = conMascara(mascara);
    if (!f)
        return;
    for (TBandaReporte* b : { &r.detalle, &r.resumen, &r.totalesPagina })
        for (TElementoBanda& e : b->elementos)
            for (const QString& c : columnas)
                if (e.columna.compare(c, Qt::CaseInsensitive) == 0)
                    e.formatear = f;
}

bool ejecutar(const QString& componente, const QStringList& sql, QSqlQuery& q)
{
    ConsultaSQL c(QStringLiteral("FrmRptVendedores"), componente);
    c.query().setForwardOnly(true);
    if (!c.ejecutar(sql))
        return false;
    q = c.tomar();
    return true;
}

void mostrar(const TReporteCompuesto& r, int filas)
{
    if (!MsjSinResultado(filas))
        PrevisualizarReporte(r, QApplication::activeWindow());
}

// The seller, or a seller category where the INI asks for it; false when cancelled.
bool elegirVendedor(const QString& captionCategoria, const QString& captionVendedor, TREmpresa& vendedor,
    quint16& idCategoria, QString& categoria)
{
    if (LeerIniSI(SeccionIni(), QStringLiteral("UsaVendedoresPorCategoria"))
        && ConfirmaSiNo(QStringLiteral("Consulta por Categoria de Vendedor"))) {
        if (AbrirEmpresasCategoriasABM(captionCategoria, false, idCategoria) != mrOk || !idCategoria)
            return false;
        categoria = GetNombreCategoriaEmpresa(idCategoria);
        return true;
    }
    return AbrirEmpresasCodigo(captionVendedor, vendedor, false, SetOfClasesEmpresas { 'V' }) == mrOk
        && vendedor.IdEmpresa;
}

} // namespace

// ---- Invoiced with cost -------------------------------------------------------------------------

TReporteCompuesto ComponerFacturadoConCosto(const QDate& desde, const QDate& hasta, bool costos, int* filas)
{
    ConsultaSQL script(QStringLiteral("FrmRptComprobantesFacturadoConCosto"), QStringLiteral("MyScriptTmp"));
    const QStringList tmp = SqlFacturadoConCostoTmp(desde, hasta);
    script.ejecutar(tmp.first());
    script.ejecutar(tmp.mid(1));
    double total = 0, costo = 0;
    {
        ConsultaSQL t(QStringLiteral("FrmRptComprobantesFacturadoConCosto"), QStringLiteral("MyQTotales"));
        if (t.ejecutar(SqlFacturadoConCostoTotales()) && t.siguiente()) {
            total = t.valor(0).toDouble();
            costo = t.valor(1).toDouble();
        }
    }
    QList<TColumnaReporte> cols {
        texto("Tipo y Nro.", "TipoYNro", 100),
        { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 40, TFormatoCampo::Fecha, Qt::AlignCenter },
        texto("Cod.Emp.", "CodEmp", 50),
        texto("Empresa", "NombreEmpresa", 180),
        importe("Total", "Total", 70, true),
    };
    if (costos)
        cols << importe("Total Costo", "TotalCosto", 70, true)
             << importe("Diferencia", "TotalDiferencia", 70, true) << importe("% Dif.", "DiferenciaPorc", 50);
    const TTitulosRpt t = TitulosFacturadoConCosto(desde, hasta);
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Portrait, cols);
    for (TElementoBanda& e : l.reporte.detalle.elementos)
        if (e.formato == TFormatoCampo::Fecha)
            e.mascara = QStringLiteral("dd/MM/yy");
    if (costos) {
        // The summary's percentage is that of the totals, 0 when nothing was invoiced.
        const int i = cols.size() - 1;
        l.reporte.resumen.Agregar(
            Etiqueta(QRectF(l.xs[i] - 20, l.reporte.resumen.alto - kAlto - 6, cols[i].ancho + 20, kAlto + 2),
                TextoImporteReporte(total == 0 ? 0 : (total - costo) / total * 100), kDer)
                .Negrita()
                .Nombre(QStringLiteral("TotalPorcentaje")));
    }
    QSqlQuery q;
    ejecutar(QStringLiteral("MyQFact"), SqlFacturadoConCosto(), q);
    return ComponerListado(l.reporte, q, filas);
}

void AbrirRptComprobantesFacturadoConCosto()
{
    QDate desde, hasta;
    if (AbrirFechaDesdeHasta(QStringLiteral("Facturado entre Fechas"), desde, hasta) != mrOk)
        return;
    int filas = 0;
    const TReporteCompuesto r
        = ComponerFacturadoConCosto(desde, hasta, TienePermiso(kPermisoVerCostos, false), &filas);
    mostrar(r, filas);
}

// ---- Lines of a seller --------------------------------------------------------------------------

TReporteCompuesto ComponerMovimientosPorVendedor(const TParamMovPorVendedor& p, int* filas)
{
    const QList<TColumnaReporte> cols {
        texto("Comprobante", "TipoYNroComprobanteLegal", 80),
        { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 40, TFormatoCampo::Fecha, Qt::AlignCenter },
        texto("Codigo", "CodigoEmpresa", 40),
        texto("Empresa", "NombreEmpresa", 110),
        texto("Cod.Articulo", "CodigoArticulo", 50),
        texto("Descripción", "DescripcionArticulo", 140),
        importe("Peso", "PesoTotal", 42, true),
        importe("Cantidad", "Cantidad", 42, true),
        importe("Precio", "ImporteTotal", 56, true),
        texto("Div", "DivisaSimbolo", 20),
        { QStringLiteral("Rubro"), QStringLiteral("Rubro"), 26, TFormatoCampo::Entero, kDer },
    };
    const TTitulosRpt t = TitulosMovimientosPorVendedor(p);
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Portrait, cols);
    TReporte& r = l.reporte;
    // The document's columns and the rule above them on its first line only.
    const auto primera
        = [](const TFilaReporte& f) { return f.Valor(QStringLiteral("PrimeraLinea")).toInt() == 1; };
    for (TElementoBanda& e : r.detalle.elementos) {
        if (e.formato == TFormatoCampo::Fecha)
            e.mascara = QStringLiteral("dd/MM/yyyy");
        for (const char* c : { "TipoYNroComprobanteLegal", "Fecha", "CodigoEmpresa", "NombreEmpresa" })
            if (e.columna == QLatin1String(c))
                e.visible = primera;
    }
    r.detalle.Agregar(Linea(0, 0, 0, 0.5).Visible(primera).Nombre(QStringLiteral("ReglaComprobante")));
    // Only the report's totals, under "Totales x Cant :".
    r.totalesPagina = {};
    r.resumen = {};
    QFont negrita = r.fuente;
    negrita.setBold(true);
    r.resumen.alto = kAlto + 8;
    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(
        Etiqueta(QRectF(2, 4, 120, kAlto + 2), QStringLiteral("Totales x Cant :")).Fuente(negrita));
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].totaliza)
            r.resumen.Agregar(Total(QRectF(l.xs[i] - 20, 4, cols[i].ancho + 20, kAlto + 2), TTotal::Suma,
                cols[i].columna, TAmbitoTotal::Reporte)
                                  .Formato(TFormatoCampo::Importe)
                                  .Fuente(negrita)
                                  .Nombre(NombresListado::TotalFinal + cols[i].columna));
    formatear(r, { QStringLiteral("PesoTotal"), QStringLiteral("Cantidad") }, GetFormatoUnidades());
    formatear(r, { QStringLiteral("ImporteTotal") }, GetFormatoPrecio());
    QSqlQuery q;
    ejecutar(QStringLiteral("MyQArticulosMovimientosPorVendedor"), SqlMovimientosPorVendedor(p), q);
    return ComponerListado(r, q, filas);
}

void AbrirRptArticulosMovimientosPorVendedor()
{
    TParamMovPorVendedor p;
    if (!elegirVendedor(QStringLiteral("Seleccione una Categoria de Vendedor"),
            QStringLiteral("Seleccione Vendedor"), p.Vendedor, p.IdCategoria, p.Categoria))
        return;
    QString titulo, rango;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk
        || SeleccionarMovimientosAIncluir(p.Tipos, titulo, p.IdsPtosVta) != mrOk
        || AbrirRubrosDeArticulos(p.Rubros, rango) != mrOk)
        return;
    if (DtMod && DtMod->SucursalBool(QStringLiteral("UsaMarcasEnArticulos"))) {
        quint16 marca = 0;
        if (AbrirArticulosMarcasABM(false, marca) == mrOk)
            p.IdMarca = marca;
    }
    int filas = 0;
    const TReporteCompuesto r = ComponerMovimientosPorVendedor(p, &filas);
    mostrar(r, filas);
}

// ---- Documents with commissions -----------------------------------------------------------------

namespace {

struct TColumna {
    const char* titulo;
    const char* columna;
    qreal x;
    qreal ancho;
    TFormatoCampo formato;
    bool derecha;
};

// The documents (portrait A4, 718 units wide).
const TColumna kDocumento[] = {
    { "Comprobante", "TipoYNroComprobanteLegal", 0, 92, TFormatoCampo::Texto, false },
    { "Fecha", "Fecha", 94, 36, TFormatoCampo::Fecha, false },
    { "Vence", "Vence", 132, 36, TFormatoCampo::Fecha, false },
    { "Empresa", "NombreEmpresa", 170, 106, TFormatoCampo::Texto, false },
    { "SubTotal", "SubTotal", 278, 54, TFormatoCampo::Importe, true },
    { "% Com", "PorcComisionVendedor", 334, 30, TFormatoCampo::Importe, true },
    { "Comisión", "ImporteComisionVendedor", 366, 50, TFormatoCampo::Importe, true },
    { "Total", "Total", 418, 54, TFormatoCampo::Importe, true },
    { "Estado", "EstadoStr", 474, 44, TFormatoCampo::Texto, false },
    { "Saldo", "Saldo", 520, 54, TFormatoCampo::Importe, true },
    { "F.Pago", "FechaPago", 576, 36, TFormatoCampo::Fecha, false },
    { "Concepto", "Concepto", 614, 104, TFormatoCampo::Texto, false },
};

// The lines; the cost only for who may see costs.
const TColumna kLinea[] = {
    { "Descripción", "DescripcionArticulo", 20, 190, TFormatoCampo::Texto, false },
    { "Marca", "Marca", 212, 70, TFormatoCampo::Texto, false },
    { "Cantidad", "Cantidad", 284, 44, TFormatoCampo::Importe, true },
    { "Precio Uni.", "PrecioUniCD", 330, 54, TFormatoCampo::Importe, true },
    { "Precio Tot", "ImporteTotalCD", 386, 58, TFormatoCampo::Importe, true },
    { "Costo", "PrecioCosto", 446, 50, TFormatoCampo::Importe, true },
    { "Comisión", "ComisionTotal", 498, 54, TFormatoCampo::Importe, true },
    { "% Comisión", "ComisionPorcTot", 554, 46, TFormatoCampo::Importe, true },
    { "Div", "DivisaSimbolo", 602, 24, TFormatoCampo::Texto, false },
    { "Rubro", "Rubro", 628, 30, TFormatoCampo::Entero, true },
};

Qt::Alignment alineacion(const TColumna& c)
{
    return c.derecha ? kDer : kIzq;
}

TReporte declararConComisiones(const TTitulosRpt& t, bool costos)
{
    TReporte r = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Portrait, {}).reporte;
    r.encabezadoColumnas = {};
    r.totalesPagina = {};
    r.resumen = {};
    r.detalle = {};
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const QColor gris(0xD4, 0xD0, 0xC8);
    const QString unidades = GetFormatoUnidades();
    const QString precio = GetFormatoPrecio();

    r.encabezadoColumnas.alto = kAlto + 2;
    r.encabezadoColumnas.Agregar(Rectangulo(QRectF(0, 0, 0, kAlto + 1), gris, 0));
    TGrupoReporte doc;
    doc.columna = QStringLiteral("Id_Comprobante");
    doc.encabezado.alto = 2 * kAlto + 6;
    for (const TColumna& c : kDocumento) {
        r.encabezadoColumnas.Agregar(
            Etiqueta(QRectF(c.x, 0, c.ancho, kAlto), QString::fromUtf8(c.titulo), alineacion(c))
                .Fuente(negrita));
        TElementoBanda v
            = Campo(QRectF(c.x, 2, c.ancho, kAlto), QLatin1String(c.columna), c.formato, alineacion(c));
        if (c.formato == TFormatoCampo::Fecha)
            v.mascara = QStringLiteral("dd/MM/yy");
        doc.encabezado.Agregar(v.Negrita().Nombre(QLatin1String(c.columna)));
    }
    for (const TColumna& c : kLinea) {
        if (!costos && QLatin1String(c.columna) == QLatin1String("PrecioCosto"))
            continue;
        doc.encabezado.Agregar(
            Etiqueta(QRectF(c.x, kAlto + 4, c.ancho, kAlto), QString::fromUtf8(c.titulo), alineacion(c))
                .Nombre(QStringLiteral("Tit") + QLatin1String(c.columna)));
        TElementoBanda v
            = Campo(QRectF(c.x, 0, c.ancho, kAlto), QLatin1String(c.columna), c.formato, alineacion(c));
        const QString columna = QLatin1String(c.columna);
        if (columna == QLatin1String("Cantidad"))
            v.formatear = conMascara(unidades);
        else if (columna == QLatin1String("PrecioUniCD") || columna == QLatin1String("ImporteTotalCD"))
            v.formatear = conMascara(precio);
        // A document without lines of the chosen categories prints no line.
        v.visible = [](const TFilaReporte& f) { return !f.Valor(QStringLiteral("Id_Venta")).isNull(); };
        r.detalle.Agregar(v.Nombre(columna));
    }
    r.detalle.alto = kAlto;
    doc.pie.alto = kAlto + 4;
    doc.pie.Agregar(Etiqueta(QRectF(386, 1, 110, kAlto), QStringLiteral("Total Comisión Detalle:"), kDer)
                        .Fuente(negrita));
    doc.pie.Agregar(
        Total(QRectF(498, 1, 54, kAlto), TTotal::Suma, QStringLiteral("ComisionTotal"), TAmbitoTotal::Grupo)
            .Formato(TFormatoCampo::Importe)
            .Fuente(negrita)
            .Nombre(QStringLiteral("TotalCompConformacion")));
    r.grupos << doc;

    r.resumen.alto = 3 * (kAlto + 2) + 6;
    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(
        Etiqueta(QRectF(2, 4, 110, kAlto), QStringLiteral("Cantidad de Comprobantes :")).Fuente(negrita));
    r.resumen.Agregar(
        Total(QRectF(114, 4, 40, kAlto), TTotal::Suma, QStringLiteral("DocCantidad"), TAmbitoTotal::Reporte)
            .Formato(TFormatoCampo::Entero)
            .Alinear(kIzq)
            .Fuente(negrita)
            .Nombre(NombresListado::CantReng));
    const auto fila = [&](qreal y, const QString& titulo, const char* base, const char* comision,
                          const char* nBase, const char* nComi) {
        r.resumen.Agregar(Etiqueta(QRectF(160, y, 110, kAlto), titulo, kDer).Fuente(negrita));
        r.resumen.Agregar(
            Total(QRectF(278, y, 108, kAlto), TTotal::Suma, QLatin1String(base), TAmbitoTotal::Reporte)
                .Formato(TFormatoCampo::Importe)
                .Fuente(negrita)
                .Nombre(QLatin1String(nBase)));
        r.resumen.Agregar(
            Total(QRectF(446, y, 106, kAlto), TTotal::Suma, QLatin1String(comision), TAmbitoTotal::Reporte)
                .Formato(TFormatoCampo::Importe)
                .Fuente(negrita)
                .Nombre(QLatin1String(nComi)));
    };
    fila(4 + kAlto + 2, QStringLiteral("Comprobantes"), "DocSubTotal", "DocComision", "TotFinComprobantes",
        "TotFinComprobantesComi");
    fila(4 + 2 * (kAlto + 2), QStringLiteral("Detalles"), "ImporteTotalCD", "ComisionTotal", "TotFinDetalle",
        "TotFinDetalleComi");
    return r;
}

} // namespace

TReporteCompuesto ComponerConComisiones(
    const TParamConComisiones& p, const QString& divisa, bool costos, int* documentos)
{
    const TReporte r = declararConComisiones(TitulosConComisiones(p), costos);
    QSqlQuery q;
    ejecutar(QStringLiteral("MyQComprobantes"), SqlConComisiones(p, divisa), q);
    return ComponerContando(r, q, QStringLiteral("DocCantidad"), documentos);
}

void PrevisualizarConComisiones(const TParamConComisiones& p, bool costos)
{
    QStringList divisas;
    if (!DivisasDeReporte(
            QStringLiteral("FrmRptArticulosMovimientosConComisiones"), SqlDivisasConComisiones(p), divisas))
        return;
    for (const QString& d : divisas) {
        int documentos = 0;
        const TReporteCompuesto r = ComponerConComisiones(p, d, costos, &documentos);
        // A currency whose documents are all of other sellers previews nothing.
        if (documentos > 0)
            PrevisualizarReporte(r, QApplication::activeWindow());
    }
}

void AbrirRptArticulosMovimientosConComisiones()
{
    TParamConComisiones p;
    const bool costos = TienePermiso(kPermisoVerCostos, false);
    if (LeerIniSI(SeccionIni(), QStringLiteral("UsaVendedoresPorCategoria"))
        && ConfirmaSiNo(QStringLiteral("Consulta por Categoria de Vendedor"))) {
        if (AbrirEmpresasCategoriasABM(
                QStringLiteral("Seleccione una Categoria de VENDEDOR"), false, p.IdCategoria)
                != mrOk
            || !p.IdCategoria)
            return;
        p.Categoria = GetNombreCategoriaEmpresa(p.IdCategoria);
    }
    if (LeerIniSI(SeccionIni(), QStringLiteral("EsRuvek")))
        p.SoloEstadoPago = ConfirmaSiNo(QStringLiteral("Solo comprobantes con estado pago.?"));
    if (!p.IdCategoria
        && (AbrirEmpresasCodigo(QStringLiteral("Vendedor"), p.Vendedor, false, SetOfClasesEmpresas { 'V' })
                != mrOk
            || !p.Vendedor.IdEmpresa))
        return;
    QString rango;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk
        || AbrirRubrosDeArticulos(p.Rubros, rango) != mrOk)
        return;
    if (PreguntaPorEmpresa()
        && AbrirEmpresasCodigo(QStringLiteral("Empresa"), p.Empresa, true, SetOfClasesEmpresas { '*' })
            != mrOk)
        p.Empresa = TREmpresa();
    PrevisualizarConComisiones(p, costos);
}
