#include "RptPedidos.h"

#include "ArticulosABMDatos.h"
#include "ArticulosCodigo.h"
#include "ComprobantesTiposEstados.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EmpresasCodigo.h"
#include "FechaDesdeHasta.h"
#include "ReporteListado.h"
#include "RubrosArticulos.h"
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

TColumnaReporte numero(const char* titulo, const char* columna, qreal ancho, bool totaliza = false)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), ancho, TFormatoCampo::Importe, kDer,
        totaliza };
}

TColumnaReporte fecha(const char* titulo, const char* columna)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), 36, TFormatoCampo::Fecha, Qt::AlignCenter };
}

std::function<QString(const QVariant&)> conMascara(const QString& mascara)
{
    if (mascara.isEmpty())
        return {};
    return
        [mascara](const QVariant& v) { return v.isNull() ? QString() : FormatFloat(mascara, v.toDouble()); };
}

// The listing with only its report totals, under the caption the report gives; quantities and
// prices in their display formats.
TReporteCompuesto componer(const TTitulosRpt& t, QList<TColumnaReporte> cols, bool costos,
    const QString& leyenda, const QStringList& cantidades, const QStringList& sql, int* filas)
{
    if (!costos)
        cols.removeIf([](const TColumnaReporte& c) {
            return c.columna == QLatin1String("CostoTotal") || c.columna == QLatin1String("PrecioCosto");
        });
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Portrait, cols);
    TReporte& r = l.reporte;
    for (TElementoBanda& e : r.detalle.elementos)
        if (e.formato == TFormatoCampo::Fecha)
            e.mascara = QStringLiteral("dd/MM/yy");
    r.totalesPagina = {};
    r.resumen = {};
    QFont negrita = r.fuente;
    negrita.setBold(true);
    r.resumen.alto = kAlto + 8;
    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(Etiqueta(QRectF(2, 4, 80, kAlto + 2), leyenda).Fuente(negrita));
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].totaliza)
            r.resumen.Agregar(Total(QRectF(l.xs[i] - 20, 4, cols[i].ancho + 20, kAlto + 2), TTotal::Suma,
                cols[i].columna, TAmbitoTotal::Reporte)
                                  .Formato(TFormatoCampo::Importe)
                                  .Fuente(negrita)
                                  .Nombre(NombresListado::TotalFinal + cols[i].columna));
    const auto unidades = conMascara(GetFormatoUnidades());
    const auto precio = conMascara(GetFormatoPrecio());
    for (TBandaReporte* b : { &r.detalle, &r.resumen })
        for (TElementoBanda& e : b->elementos) {
            if (e.formato != TFormatoCampo::Importe)
                continue;
            const bool cantidad = cantidades.contains(e.columna, Qt::CaseInsensitive);
            if (cantidad ? bool(unidades) : bool(precio))
                e.formatear = cantidad ? unidades : precio;
        }
    ConsultaSQL c(QStringLiteral("FrmRptArticulosPedidos"), QStringLiteral("MyQArticulosPedidos"));
    c.query().setForwardOnly(true);
    QSqlQuery q;
    if (c.ejecutar(sql))
        q = c.tomar();
    return ComponerListado(r, q, filas);
}

void mostrar(const TReporteCompuesto& r, int filas)
{
    if (!MsjSinResultado(filas))
        PrevisualizarReporte(r, QApplication::activeWindow());
}

TParamPedidos inicial(quint8 tipo)
{
    TParamPedidos p;
    p.Tipo = tipo;
    p.Costos = TienePermiso(kPermisoVerCostos, false);
    p.Tipos.incluir(tipo);
    return p;
}

} // namespace

TReporteCompuesto ComponerPedidosDeEmpresa(const TParamPedidos& p, int* filas)
{
    const QStringList cantidades { QStringLiteral("Cantidad"), QStringLiteral("CantEntregado"),
        QStringLiteral("CantPendiente") };
    return componer(TitulosPedidosDeEmpresa(p),
        {
            fecha("Fecha", "Fecha"),
            texto("Comprobante", "TipoAbrevYNroLegal", 76),
            texto("Código", "CodigoArticulo", 50),
            texto("Descripción", "DescripcionArticulo", 150),
            numero("Cantidad", "Cantidad", 40),
            numero("Entregado", "CantEntregado", 40),
            numero("Pendiente", "CantPendiente", 40),
            fecha("Vence", "FechaEntregaMax"),
            numero("Total Costo", "CostoTotal", 56, true),
            numero("Total Precio", "PrecioTotal", 56, true),
            texto("Div", "DivisaSimbolo", 20),
            texto("Estado", "EstadoAbrev", 26),
            texto("AStk", "AfectaStockStr", 20),
        },
        p.Costos, QStringLiteral("Totales :"), cantidades, SqlPedidosDeEmpresa(p), filas);
}

TReporteCompuesto ComponerPedidosDeUnArticulo(const TParamPedidos& p, int* filas)
{
    const QStringList cantidades { QStringLiteral("Cantidad"), QStringLiteral("CantEntregado"),
        QStringLiteral("CantPendiente") };
    return componer(TitulosPedidosDeUnArticulo(p),
        {
            fecha("Fecha", "Fecha"),
            texto("Comprobante", "TipoAbrevYNroLegal", 76),
            texto("Empresa", "Empresa", 160),
            numero("Cantidad", "Cantidad", 44, true),
            numero("Entregado", "CantEntregado", 44, true),
            numero("Pendiente", "CantPendiente", 44, true),
            numero("Costo unit", "PrecioCosto", 50),
            numero("Precio unit", "Precio", 50),
            numero("Total Costo", "CostoTotal", 56, true),
            numero("Total Precio", "PrecioTotal", 56, true),
            texto("Div", "DivisaSimbolo", 20),
            { QStringLiteral("Rubro"), QStringLiteral("Rubro"), 26, TFormatoCampo::Entero, kDer },
            texto("Estado", "EstadoAbrev", 26),
        },
        p.Costos, QStringLiteral("Tot x Cant :"), cantidades, SqlPedidosDeUnArticulo(p), filas);
}

void AbrirRptArticulosPedidosDeEmpresa(quint8 tipo)
{
    TParamPedidos p = inicial(tipo);
    if (AbrirEmpresasCodigo(QString(), p.Empresa, true, SetOfClasesEmpresas { '*' }) != mrOk
        || !p.Empresa.IdEmpresa
        || AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk
        || AbrirRubrosDeArticulos(p.Rubros, p.RubrosRango) != mrOk
        || AbrirComprobantesTiposEstados(p.Tipos, p.Estados, true, true, true) != mrOk)
        return;
    int filas = 0;
    const TReporteCompuesto r = ComponerPedidosDeEmpresa(p, &filas);
    mostrar(r, filas);
}

void AbrirRptArticulosPedidosDeUnArticulo(quint8 tipo)
{
    TParamPedidos p = inicial(tipo);
    if (AbrirArticulosCodigo(QString(), p.Articulo) != mrOk || !p.Articulo.IdArticulo
        || AbrirFechaDesdeHasta(QStringLiteral("Pedidos entre Fechas"), p.Desde, p.Hasta) != mrOk
        || AbrirComprobantesTiposEstados(p.Tipos, p.Estados, true, true, true) != mrOk)
        return;
    int filas = 0;
    const TReporteCompuesto r = ComponerPedidosDeUnArticulo(p, &filas);
    mostrar(r, filas);
}
