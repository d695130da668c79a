#include "ComprobantesRptVencimientosPagos.h"

#include "ArticulosMuestra.h"
#include "ComprobantesRptFiltrarPor.h"
#include "DlgComun.h"
#include "EmpresasCategoriasABM.h"
#include "EmpresasCodigo.h"
#include "FechaDesdeHasta.h"
#include "MovimientosAIncluir.h"
#include "ReporteListado.h"
#include "RubrosArticulos.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

constexpr Qt::Alignment kDer = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kIzq = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentro = Qt::AlignCenter;
// The price shown while an article is looked for: the public price.
constexpr quint8 kTipoPrecioBusqueda = 2;

TColumnaReporte texto(const char* titulo, const char* columna, qreal ancho)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), ancho, TFormatoCampo::Texto, kIzq };
}

TColumnaReporte fecha(const char* titulo, const char* columna)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), 34, TFormatoCampo::Fecha, kCentro };
}

TColumnaReporte importe(const char* titulo, const char* columna, qreal ancho, bool totaliza)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), ancho, TFormatoCampo::Importe, kDer,
        totaliza };
}

TReporteCompuesto componer(const QString& propietario, const QStringList& sql, const TTitulosRpt& t,
    const QList<TColumnaReporte>& columnas, int* filas)
{
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Portrait, columnas);
    for (TElementoBanda& e : l.reporte.detalle.elementos)
        if (e.formato == TFormatoCampo::Fecha)
            e.mascara = QStringLiteral("dd/MM/yy");
    QSqlQuery q;
    AbrirRptVencimientosPagos(propietario, sql, q);
    return ComponerListado(l.reporte, q, filas);
}

void mostrar(const TReporteCompuesto& r, int filas)
{
    if (MsjSinResultado(filas))
        return;
    PrevisualizarReporte(r, QApplication::activeWindow());
}

QList<TColumnaReporte> columnasPagos()
{
    return {
        fecha("Emitido", "Fecha"),
        texto("Tipo", "TipoComprobante", 36),
        texto("Numero", "NroComprobanteLegal", 56),
        texto("Cod.Empresa", "CodigoEmpresa", 42),
        texto("Empresa", "NombreEmpresa", 128),
        importe("Total", "Total", 56, true),
        texto("Vendedor", "Vendedor", 116),
        importe("% Comi", "PorcComisionVendedor", 30, false),
        importe("Comisión", "ImporteComisionVendedor", 50, true),
        fecha("Vence", "Vence"),
        fecha("Pagado", "FechaPago"),
        { QStringLiteral("Dif. Días"), QStringLiteral("DifDias"), 32, TFormatoCampo::Entero, kDer },
    };
}

} // namespace

TReporteCompuesto ComponerRptVencimientos(const TParamRptVencimientos& p, int* filas)
{
    return componer(QStringLiteral("FrmComprobantesRptVencimientos"), SqlRptVencimientos(p),
        TitulosRptVencimientos(p),
        {
            fecha("Fecha", "Fecha"),
            fecha("Vence", "Vence"),
            texto("Tipo", "TipoComprobante", 36),
            texto("Numero", "NroComprobanteLegal", 56),
            texto("Código", "CodigoEmpresa", 36),
            texto("Empresa", "NombreEmpresa", 110),
            texto("Domicilio", "Domicilio", 140),
            texto("Teléfono / Contacto", "TelContacto", 98),
            importe("Total", "Total", 56, true),
            importe("Saldo", "Saldo", 56, true),
            texto("Estado", "EstadoComprobante", 40),
        },
        filas);
}

TReporteCompuesto ComponerRptConArticulo(const TParamRptConArticulo& p, int* filas)
{
    return componer(QStringLiteral("FrmComprobantesRptComprobantesConArticulo"), SqlRptConArticulo(p),
        TitulosRptConArticulo(p),
        {
            texto("Tipo", "TipoAbrev", 36),
            texto("Numero", "NroComprobanteLegal", 56),
            fecha("Fecha", "Fecha"),
            fecha("Vence", "Vence"),
            texto("C.U.I.T.", "NroCUIT", 56),
            texto("Empresa", "NombreEmpresa", 140),
            importe("SubTotal", "SubTotal", 54, true),
            importe("IVA", "IVA", 50, true),
            importe("IVA RNI", "IVARNI", 46, true),
            importe("Total", "Total", 54, true),
            importe("Saldo", "Saldo", 54, true),
            texto("Estado", "EstadoComprobante", 48),
        },
        filas);
}

TReporteCompuesto ComponerRptPagos(const TParamRptPagos& p, int* filas)
{
    return componer(QStringLiteral("FrmComprobantesRptComprobantesPagos"), SqlRptPagos(p), TitulosRptPagos(p),
        columnasPagos(), filas);
}

TReporteCompuesto ComponerRptPagosXVendedor(const TParamRptPagosXVendedor& p, int* filas)
{
    return componer(QStringLiteral("FrmComprobantesRptComprobantesPagos"), SqlRptPagosXVendedor(p),
        TitulosRptPagosXVendedor(p), columnasPagos(), filas);
}

void AbrirComprobantesRptVencimientos()
{
    TParamRptVencimientos p;
    if (SeleccionarMovimientosAIncluir(p.Tipos, p.TituloMovimientos, p.IdsPtosVta) != mrOk)
        return;
    if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes a Vencer Entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return;
    LimpiaFiltroRptComprobantes(p.Filtro);
    if (AbrirComprobantesRptFiltrarPor(p.Filtro) != mrOk)
        return;
    int filas = 0;
    const TReporteCompuesto r = ComponerRptVencimientos(p, &filas);
    mostrar(r, filas);
}

void AbrirComprobantesRptComprobantesConArticulo()
{
    TParamRptConArticulo p;
    QString rubros, rango;
    if (AbrirRubrosDeArticulos(rubros, rango) != mrOk)
        return;
    if (AbrirArticulosMuestra(ArtOrdXDescripcion, kTipoPrecioBusqueda, rubros, TSOBTiposArticulos {}, true,
            true, false, p.Articulo)
            != mrOk
        || !p.Articulo.IdArticulo)
        return;
    if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return;
    LimpiaFiltroRptComprobantes(p.Filtro);
    if (AbrirComprobantesRptFiltrarPor(p.Filtro) != mrOk)
        return;
    int filas = 0;
    const TReporteCompuesto r = ComponerRptConArticulo(p, &filas);
    mostrar(r, filas);
}

void AbrirComprobantesRptComprobantesPagos()
{
    TParamRptPagos p;
    if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes de Venta Pagos Entre Fechas"), p.Desde, p.Hasta)
        != mrOk)
        return;
    LimpiaFiltroRptComprobantes(p.Filtro);
    if (AbrirComprobantesRptFiltrarPor(p.Filtro) != mrOk)
        return;
    int filas = 0;
    const TReporteCompuesto r = ComponerRptPagos(p, &filas);
    mostrar(r, filas);
}

void AbrirComprobantesRptComprobantesPagosXVendedor()
{
    TParamRptPagosXVendedor p;
    if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes de Venta Pagos Entre Fechas"), p.Desde, p.Hasta)
        != mrOk)
        return;
    if (LeerIniSI(SeccionIni(), QStringLiteral("UsaVendedoresPorCategoria"))
        && ConfirmaSiNo(QStringLiteral("Consulta por Categoria de Vendedor"))) {
        quint16 cat = 0;
        if (AbrirEmpresasCategoriasABM(QStringLiteral("Seleccione una Categoria de Vendedor"), false, cat)
                != mrOk
            || !cat)
            return;
        p.IdCategoria = cat;
    } else if (AbrirEmpresasCodigo(
                   QStringLiteral("Buscar Vendedor"), p.Vendedor, false, SetOfClasesEmpresas { 'V' })
            != mrOk
        || !p.Vendedor.IdEmpresa) {
        return;
    }
    int filas = 0;
    const TReporteCompuesto r = ComponerRptPagosXVendedor(p, &filas);
    mostrar(r, filas);
}
