#include "ArticulosRptMovimientos.h"

#include "ArticulosCodigo.h"
#include "ArticulosMarcasABM.h"
#include "ArticulosRptComun.h"
#include "DtMod.h"
#include "EmpresasCategorias.h"
#include "EmpresasCategoriasABM.h"
#include "EmpresasCodigo.h"
#include "FechaDesdeHasta.h"
#include "MovimientosAIncluir.h"
#include "RubrosArticulos.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"
#include "qmkRConj.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

constexpr Qt::Alignment kDer = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kIzq = Qt::AlignLeft | Qt::AlignVCenter;

TColumnaReporte texto(const char* titulo, const char* columna, qreal ancho)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), ancho, TFormatoCampo::Texto, kIzq };
}

TColumnaReporte fecha(const char* titulo = "Fecha")
{
    return { QString::fromUtf8(titulo), QStringLiteral("Fecha"), 34, TFormatoCampo::Fecha, Qt::AlignCenter };
}

TColumnaReporte numero(const char* titulo, const char* columna, qreal ancho, bool totaliza = false)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), ancho, TFormatoCampo::Importe, kDer,
        totaliza };
}

QString propietario(TRptMovArticulos r)
{
    switch (r) {
    case TRptMovArticulos::DeEmpresa:
        return QStringLiteral("FrmRptArticulosMovimientosDeEmpresa");
    case TRptMovArticulos::DeUnArticulo:
        return QStringLiteral("FrmRptArticulosMovimientosDeUnArticulo");
    case TRptMovArticulos::Comprados:
        return QStringLiteral("FrmRptArticulosMovimientosComprados");
    default:
        return QStringLiteral("FrmRptArticulosMovimientosCompradosAProveedor");
    }
}

const QString kPropTodosDetallado = QStringLiteral("FrmArticulosRptMovimientosTodosDetallado");

void fechasCortas(TListado& l)
{
    for (TElementoBanda& e : l.reporte.detalle.elementos)
        if (e.formato == TFormatoCampo::Fecha)
            e.mascara = QStringLiteral("dd/MM/yy");
}

TListado listadoMovArticulos(TRptMovArticulos r, const TParamMovArticulos& p, bool conCostos)
{
    const TTitulosRpt t = TitulosMovArticulos(r, p);
    QList<TColumnaReporte> c;
    QHash<QString, QString> sumas;
    QStringList precios, unidades, importes;
    QString leyenda;
    QPageLayout::Orientation o = QPageLayout::Portrait;
    switch (r) {
    case TRptMovArticulos::DeUnArticulo:
        c << fecha() << numero("Cantidad", "Cantidad", 44, true) << texto("Empresa", "CodigoEmpresa", 42)
          << texto("Descripción", "DescripcionArticulo", 170);
        if (conCostos)
            c << numero("Costo unit", "PrecioCosto", 56, true);
        c << numero("Precio unit", "Precio", 56, true) << texto("Div", "DivisaSimbolo", 20)
          << texto("Rubro", "Rubro", 26) << texto("Comprobante", "TipoYNroComprobanteLegal", 100);
        sumas = { { QStringLiteral("PrecioCosto"), QStringLiteral("CostoTotal") },
            { QStringLiteral("Precio"), QStringLiteral("PrecioTotal") } };
        unidades << QStringLiteral("Cantidad");
        precios << QStringLiteral("PrecioCosto") << QStringLiteral("Precio");
        leyenda = QStringLiteral("Tot x Cant :");
        break;
    case TRptMovArticulos::DeEmpresa:
        o = QPageLayout::Landscape;
        c << texto("Código", "CodigoArticulo", 60) << texto("Descripción", "DescripcionArticulo", 240)
          << fecha() << numero("Cantidad", "Cantidad", 50);
        if (conCostos)
            c << numero("Total Costo", "CostoTotal", 64, true);
        c << numero("Precio Unit.", "PrecioUnitario", 60) << numero("Total Precio", "PrecioTotal", 64, true)
          << texto("Div", "DivisaSimbolo", 22) << texto("Comprobante", "TipoComprobanteAbrev", 40)
          << texto("", "NroComprobanteLegal", 70);
        unidades << QStringLiteral("Cantidad");
        precios << QStringLiteral("CostoTotal") << QStringLiteral("PrecioUnitario")
                << QStringLiteral("PrecioTotal");
        leyenda = QStringLiteral("Totales :");
        break;
    case TRptMovArticulos::Comprados:
    case TRptMovArticulos::CompradosAProveedor: {
        const bool aProveedor = r == TRptMovArticulos::CompradosAProveedor;
        c << texto("Código", "CodigoArticulo", 50) << texto("Descripción", "DescripcionArticulo", 150)
          << fecha() << numero("Cantidad", "Cantidad", 44, true);
        if (conCostos)
            c << numero("P/Compra", "Precio", 54, true);
        c << texto("Div", "DivisaSimbolo", 20) << texto("Comprobante", "TipoYNroComprobanteLegal", 90);
        if (aProveedor)
            c << numero("Stock", "Stock", 44);
        else
            c << texto("Empresa", "Empresa", 150);
        c << texto("Rubro", "Rubro", 26);
        sumas = { { QStringLiteral("Precio"), QStringLiteral("CostoTotal") } };
        if (aProveedor) {
            unidades << QStringLiteral("Cantidad") << QStringLiteral("Stock");
            precios << QStringLiteral("Precio");
            leyenda = QStringLiteral("Totales x Cant :");
        } else {
            importes << QStringLiteral("Cantidad") << QStringLiteral("Precio");
            leyenda = QStringLiteral("Totales x Cantidad:");
        }
        break;
    }
    }
    TListado l = NuevoListado(t.titulo, t.etiqueta, o, c, sumas);
    fechasCortas(l);
    FormatoColumnas(l, unidades, GetFormatoUnidades());
    FormatoColumnas(l, precios, GetFormatoPrecio());
    FormatoColumnas(l, importes, GetFormatoImporte());
    LeyendaResumen(l, leyenda);
    return l;
}

// A row of the VAT table: its caption and its seven figures, named after the condition.
void filaIva(TBandaReporte& b, qreal y, const QString& caption, const QString& nombre, const TFilaTablaIva& f,
    const QList<qreal>& xs, bool negrita)
{
    b.Agregar(Etiqueta(QRectF(xs[0], y, 110, 10), caption).Negrita(negrita));
    const double v[] = { f.NetTot, f.IvaTot, f.Net21, f.IVA21, f.Net105, f.IVA105, f.Tot };
    static const char* const kCampos[] = { "NetTot", "IvaTot", "Net21", "IVA21", "Net105", "IVA105", "Tot" };
    const QString m = GetFormatoPrecio().isEmpty() ? QStringLiteral("#,##0.00") : GetFormatoPrecio();
    for (int i = 0; i < 7; ++i)
        b.Agregar(Etiqueta(QRectF(xs[i + 1], y, 70, 10), FormatFloat(m, v[i]), kDer)
                      .Negrita(negrita)
                      .Nombre(nombre + QLatin1String(kCampos[i])));
}

void agregarTablaIva(TListado& l, const TTablaIva& t)
{
    TBandaReporte& b = l.reporte.resumen;
    qreal y = b.alto + 8;
    QFont titulo(QStringLiteral("Arial"), 8);
    titulo.setBold(true);
    b.Agregar(Etiqueta(QRectF(0, y, 200, 12), QStringLiteral("Detalle de IVA")).Fuente(titulo));
    y += 14;
    const QList<qreal> xs { 4, 120, 194, 268, 342, 416, 490, 564 };
    b.Agregar(Rectangulo(QRectF(0, y, 640, 11), QColor(0xd4, 0xd0, 0xc8), 0));
    static const char* const kTitulos[] = { "Condición de IVA", "Neto Gravado", "Total IVA", "Neto 21",
        "IVA 21", "Neto 10.5", "IVA 10.5", "TOTAL" };
    for (int i = 0; i < 8; ++i)
        b.Agregar(
            Etiqueta(QRectF(xs[i], y, i ? 70 : 110, 11), QString::fromUtf8(kTitulos[i]), i ? kDer : kIzq));
    y += 13;
    static const char* const kFilas[]
        = { "Consumidor Final", "Monotributo", "Resp. Inscripto", "Resp. No Inscripto", "Exento" };
    static const char* const kPrefijos[] = { "CF", "MON", "RI", "RNI", "EX" };
    for (int i = 0; i < 5; ++i) {
        filaIva(b, y, QString::fromUtf8(kFilas[i]), QLatin1String(kPrefijos[i]), t.Filas[i], xs, false);
        y += 11;
    }
    b.Agregar(Linea(0, y + 1, 640));
    y += 3;
    filaIva(b, y, QStringLiteral("Totales"), QStringLiteral("TTot"), t.Totales, xs, true);
    b.alto = y + 14;
}

} // namespace

TReporteCompuesto ComponerRptMovArticulos(
    TRptMovArticulos r, const TParamMovArticulos& p, QChar divisa, bool conCostos, int* filas)
{
    TListado l = listadoMovArticulos(r, p, conCostos);
    QSqlQuery q;
    AbrirRptMovArticulos(propietario(r), SqlMovArticulos(r, p, divisa), q);
    return ComponerListado(l.reporte, q, filas);
}

void PrevisualizarRptMovArticulos(TRptMovArticulos r, const TParamMovArticulos& p)
{
    const bool conCostos = TienePermiso(17, false);
    if (r == TRptMovArticulos::Comprados || r == TRptMovArticulos::CompradosAProveedor) {
        int filas = 0;
        const TReporteCompuesto rc = ComponerRptMovArticulos(r, p, u'P', conCostos, &filas);
        if (!MsjSinResultado(filas))
            PrevisualizarReporte(rc, QApplication::activeWindow());
        return;
    }
    PrevisualizarPorDivisa(DivisasMovArticulos(propietario(r), SqlDivisasMovArticulos(r, p)),
        [&](QChar d, int& filas) { return ComponerRptMovArticulos(r, p, d, conCostos, &filas); });
}

TReporteCompuesto ComponerRptMovTodosDetallado(const TParamMovArticulos& p, QChar divisa, int* filas)
{
    const TTitulosRpt t = TitulosMovTodosDetallado(p);
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Landscape,
        { fecha(), texto("Codigo", "CodigoArticulo", 50), texto("Descripción", "DescripcionArticulo", 160),
            numero("Cantidad", "Cantidad", 44, true), numero("Peso", "Peso", 40),
            texto("Cod.Empre", "CodigoEmpresa", 40), texto("Empresa", "NombreEmpresa", 120),
            numero("ImporteTotal", "PrecioTotal", 60, true), numero("$ IVA", "ImporteIva", 52, true),
            texto("Comprobante", "TipoComprobanteSTR", 34), texto("", "NroComprobanteLegal", 62),
            texto("Rubro y Conjunto", "Rubro", 130), texto("CodVend", "CodigoVendedor", 40) });
    fechasCortas(l);
    FormatoColumnas(l, { QStringLiteral("Cantidad") }, GetFormatoUnidades());
    FormatoColumnas(l, { QStringLiteral("PrecioTotal"), QStringLiteral("ImporteIva") }, GetFormatoPrecio());
    LeyendaResumen(l, QStringLiteral("Totales :"));
    if (TElementoBanda* e = ElementoDetalle(l, QStringLiteral("Rubro")))
        e->expresion = RubroYConjunto(QStringLiteral("Rubro"));
    TTablaIva tabla;
    LeerTablaIva(kPropTodosDetallado, SqlIvaMovTodosDetallado(p, divisa), tabla);
    agregarTablaIva(l, tabla);
    QSqlQuery q;
    AbrirRptMovArticulos(kPropTodosDetallado, SqlMovTodosDetallado(p, divisa), q);
    return ComponerListado(l.reporte, q, filas);
}

void PrevisualizarRptMovTodosDetallado(const TParamMovArticulos& p)
{
    PrevisualizarPorDivisa(DivisasMovArticulos(kPropTodosDetallado, SqlDivisasMovTodosDetallado(p)),
        [&](QChar d, int& filas) { return ComponerRptMovTodosDetallado(p, d, &filas); });
}

void AbrirRptArticulosMovimientosDeEmpresa()
{
    // After each company's reports the company is asked again; cancelling a later dialog returns to
    // the company, cancelling the company ends.
    for (;;) {
        TParamMovArticulos p;
        if (AbrirEmpresasCodigo(QString(), p.E, true, SetOfClasesEmpresas {}) != mrOk || !p.E.IdEmpresa)
            return;
        if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk)
            continue;
        if (AbrirRubrosDeArticulos(p.WhereInRubros, p.Rubros) != mrOk)
            continue;
        if (SeleccionarMovimientosAIncluir(p.ConjDeCompro, p.ConjuntoTitulo, p.IdsPtosVtsIN) != mrOk)
            continue;
        const QList<QChar> divisas = DivisasMovArticulos(
            propietario(TRptMovArticulos::DeEmpresa), SqlDivisasMovArticulos(TRptMovArticulos::DeEmpresa, p));
        if (divisas.isEmpty()) {
            MsjSinResultado(0);
            return;
        }
        const bool conCostos = TienePermiso(17, false);
        PrevisualizarPorDivisa(divisas, [&](QChar d, int& filas) {
            return ComponerRptMovArticulos(TRptMovArticulos::DeEmpresa, p, d, conCostos, &filas);
        });
    }
}

void AbrirRptArticulosMovimientosDeUnArticulo()
{
    TParamMovArticulos p;
    TRArticulo a;
    if (AbrirArticulosCodigo(QString(), a) != mrOk || !a.IdArticulo)
        return;
    p.IdArticulo = a.IdArticulo;
    p.CodigoArticulo = a.Codigo;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return;
    if (SeleccionarMovimientosAIncluir(p.ConjDeCompro, p.ConjuntoTitulo, p.IdsPtosVtsIN) != mrOk)
        return;
    if (ConfirmaSiNo(QStringLiteral("Por Empresa ?"))
        && (AbrirEmpresasCodigo(QStringLiteral("Seleccione Empresa"), p.E, false, SetOfClasesEmpresas { 'C' })
                != mrOk
            || !p.E.IdEmpresa))
        return;
    if (ConfirmaSiNo(QStringLiteral("Por Categroria de EMPRESA ?"))) {
        if (AbrirEmpresasCategoriasABM(
                QStringLiteral("Seleccione una Categoria de EMPRESA "), false, p.IdCatEmp)
                != mrOk
            || !p.IdCatEmp)
            return;
        p.NomCatEmp = GetNombreCategoriaEmpresa(p.IdCatEmp);
    }
    if (ConfirmaSiNo(QStringLiteral("Por Vendedor ?"))
        && (AbrirEmpresasCodigo(
                QStringLiteral("Seleccione Vendedor"), p.V, false, SetOfClasesEmpresas { 'V' })
                != mrOk
            || !p.V.IdEmpresa))
        return;
    if (LeerIniSI(SeccionIni(), QStringLiteral("UsaVendedoresPorCategoria"))
        && ConfirmaSiNo(QStringLiteral("Consulta por Categoria de Vendedor"))) {
        if (AbrirEmpresasCategoriasABM(
                QStringLiteral("Seleccione una Categoria de VENDEDOR"), false, p.IdCatVen)
                != mrOk
            || !p.IdCatVen)
            return;
        p.NomCatVen = GetNombreCategoriaEmpresa(p.IdCatVen);
    }
    PrevisualizarRptMovArticulos(TRptMovArticulos::DeUnArticulo, p);
}

void AbrirRptArticulosMovimientosComprados()
{
    TParamMovArticulos p;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return;
    if (AbrirRubrosDeArticulos(p.WhereInRubros, p.Rubros) != mrOk)
        return;
    p.ConjDeCompro = ConjuntoBytesATexto(SCCompras);
    PrevisualizarRptMovArticulos(TRptMovArticulos::Comprados, p);
}

void AbrirRptArticulosMovimientosCompradosAProveedor()
{
    TParamMovArticulos p;
    if (AbrirEmpresasCodigo(QStringLiteral("Seleccione Proveedor"), p.E, true, SetOfClasesEmpresas {}) != mrOk
        || !p.E.IdEmpresa)
        return;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return;
    if (AbrirRubrosDeArticulos(p.WhereInRubros, p.Rubros) != mrOk)
        return;
    p.ConjDeCompro = ConjuntoBytesATexto(SCCompras);
    PrevisualizarRptMovArticulos(TRptMovArticulos::CompradosAProveedor, p);
}

void AbrirArticulosRptMovimientosTodosDetallado()
{
    TParamMovArticulos p;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return;
    if (AbrirRubrosDeArticulos(p.WhereInRubros, p.Rubros) != mrOk)
        return;
    if (SeleccionarMovimientosAIncluir(p.ConjDeCompro, p.ConjuntoTitulo, p.IdsPtosVtsIN) != mrOk)
        return;
    if (DtMod && DtMod->SucursalBool(QStringLiteral("UsaMarcasEnArticulos"))) {
        quint16 marca = 0;
        if (AbrirArticulosMarcasABM(false, marca) == mrOk)
            p.IdMarca = marca;
    }
    PrevisualizarRptMovTodosDetallado(p);
}
