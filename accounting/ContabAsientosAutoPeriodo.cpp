#include "ContabAsientosAutoPeriodo.h"

#include "ConsultaSQL.h"
#include "ContabAsientosAuto.h"
#include "DtModComprobantesConsultas.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"

namespace {

// The builder's statements belong to the accounting data module; the screen's Debug box dumps them.
const QString kPropietarioConstructor = QStringLiteral("DtModContab");

struct TColecta {
    SetOfTipoComprobante tipos;
    SetOfEstadoComprobante estados; // empty: every state
};

// The documents a page collects: one or two collections, the credit notes second.
QList<TColecta> colectas(int pagina)
{
    const SetOfEstadoComprobante vigentes { 1, 2, 20 };
    switch (pagina) {
    case PagAutoCompras:
        return { { SCFacturasCompra + SCNDebitoCompra, {} }, { SCNCreditoCompra, {} } };
    case PagAutoVentas:
        return { { SCFacturasVenta + SCNDebitoVenta, {} }, { SCNCreditoVenta, {} } };
    case PagAutoPagos:
        return { { SCPagos, vigentes } };
    case PagAutoCobros:
        return { { SetOfTipoComprobante { 42 } + SCCobros, vigentes } };
    case PagAutoMovsFondos:
        return { { SetOfTipoComprobante { 106 }, {} } };
    default:
        return {};
    }
}

bool construir(int pagina, bool agrupa, QString& ids, const SetOfTipoComprobante& tipos,
    TAsientoConDetalle& a, QString& error)
{
    switch (pagina) {
    case PagAutoCompras:
        return ArmaAsientoCompraVentas(TAAutoCompras, agrupa, ids, tipos, a, error);
    case PagAutoVentas:
        return ArmaAsientoCompraVentas(TAAutoVentas, agrupa, ids, tipos, a, error);
    case PagAutoPagos:
        return ArmaAsientoCobrosPagos(TAAutoPagos, agrupa, ids, a, error);
    case PagAutoCobros:
        return ArmaAsientoCobrosPagos(TAAutoCobros, agrupa, ids, a, error);
    case PagAutoMovsFondos:
        return ArmaAsientoMovsFondos(TAAutoMovsFondos, agrupa, ids, a, error);
    default:
        return true;
    }
}

// The dump of the builder's statements, on for one build only.
class DebugConstructor {
public:
    explicit DebugConstructor(bool activo)
        : m_previo(QueryDebugPropietario(kPropietarioConstructor))
    {
        SetQueryDebugPropietario(kPropietarioConstructor, activo || m_previo);
    }
    ~DebugConstructor() { SetQueryDebugPropietario(kPropietarioConstructor, m_previo); }

private:
    bool m_previo;
};

} // namespace

QString TituloPaginaAsientosAuto(int pagina)
{
    static const QStringList titulos { QStringLiteral("Compras"), QStringLiteral("Ventas"),
        QStringLiteral("Pagos"), QStringLiteral("Cobros"), QStringLiteral("Pagos en Cta.Cte."),
        QStringLiteral("Movimientos de Fondos"), QStringLiteral("Activo Fijo"),
        QStringLiteral("Pago de IVA DDJJ (Original/Rectificatoria)"), QStringLiteral("Resumen DDJJ Original"),
        QStringLiteral("Resumen DDJJ Original Rectificatoria") };
    return titulos.value(pagina);
}

bool PaginaConConstructor(int pagina)
{
    return !colectas(pagina).isEmpty();
}

QString ConceptoPaginaAsientosAuto(int pagina)
{
    switch (pagina) {
    case PagAutoCompras:
        return QStringLiteral("Asiento General de Compras");
    case PagAutoVentas:
        return QStringLiteral("Asiento General de Ventas");
    case PagAutoPagos:
        return QStringLiteral("Asiento General de Pagos");
    case PagAutoCobros:
        return QStringLiteral("Asiento General de Cobros");
    case PagAutoMovsFondos:
        return QStringLiteral("Asiento General de Movimientos de Fondos");
    default:
        return {};
    }
}

bool GenerarAsientosAuto(const TParamAsientosAuto& p, TAsientoConDetalle& Asiento, QString& IdsComp)
{
    IdsComp.clear();
    LimpiaAsientoConDetalle(Asiento);
    const QList<TColecta> lista = colectas(p.pagina);
    if (!lista.isEmpty()) {
        if (!FechaEnEjercicio(true, p.fecha))
            return false;
        LimpiaAsientoConDetalle(Asiento);
        Asiento.A.Fecha = p.fecha;
        Asiento.A.Concepto = p.concepto.left(120);
        const bool compraVenta = p.pagina == PagAutoCompras || p.pagina == PagAutoVentas;
        DebugConstructor debug(p.debug && compraVenta);
        QStringList juntos;
        for (const TColecta& c : lista) {
            QString ids;
            GetIdsComprobantes(0, c.tipos, c.estados, p.desde, p.hasta, ids);
            if (p.noProcesados)
                QuitarComprobantesAsentados(ids);
            QString error;
            if (!construir(p.pagina, p.agrupado, ids, c.tipos, Asiento, error)) {
                MsjError(error);
                return false;
            }
            if (!ids.isEmpty())
                juntos << ids;
        }
        IdsComp = juntos.join(u',');
    }
    if (IdsComp.isEmpty())
        MsjInfo(QStringLiteral("No se encuetran comprobantes disponibles para procesar."));
    return true;
}
