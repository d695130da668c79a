#include "RegistrarReportesArticulos.h"

#include "Acciones.h"
#include "ArticulosRptMovimientos.h"
#include "ArticulosRptMovimientosTotales.h"
#include "ArticulosRptStock.h"
#include "GanchosOperaciones.h"

void RegistrarReportesArticulos()
{
    const auto registrar = [](const char* nombre, void (*abrir)()) {
        RegistroPantallas::Registrar(QLatin1String(nombre), [abrir](const QVariant&) {
            abrir();
            return true;
        });
    };
    registrar("AbrirRptArticulosMovimientosDeEmpresa", AbrirRptArticulosMovimientosDeEmpresa);
    registrar("AbrirRptArticulosMovimientosDeUnArticulo", AbrirRptArticulosMovimientosDeUnArticulo);
    registrar("AbrirRptArticulosMovimientosComprados", AbrirRptArticulosMovimientosComprados);
    registrar(
        "AbrirRptArticulosMovimientosCompradosAProveedor", AbrirRptArticulosMovimientosCompradosAProveedor);
    registrar("AbrirArticulosRptMovimientosTodosDetallado", AbrirArticulosRptMovimientosTodosDetallado);
    registrar("AbrirArticulosRptMovimientosTotalesMensuales", AbrirArticulosRptMovimientosTotalesMensuales);
    registrar("AbrirArticulosRptMovimientosTotalesAnuales", AbrirArticulosRptMovimientosTotalesAnuales);
    registrar("AbrirFrmRptArticulosMovimientoTodos2", AbrirFrmRptArticulosMovimientoTodos2);
    registrar("AbrirArticulosRptArticulosConInsumos", AbrirArticulosRptArticulosConInsumos);
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosRptPreciosModificados"), [](const QVariant&) {
        AbrirArticulosRptPreciosModificados(true);
        return true;
    });
    GanchosOperaciones::AbrirArticulosRptStockCritico
        = [](bool conStockCero, bool porDescripcion, const QString& rubrosIn, const QString& rubrosRango) {
              AbrirArticulosRptStockCritico(porDescripcion, conStockCero, rubrosIn, rubrosRango);
          };
    GanchosOperaciones::AbrirArticulosRptStockValorizado
        = [](quint8 tipoPrecio, const QString& rubrosIn, bool conStockCero, const QString& rubrosRango) {
              AbrirArticulosRptStockValorizado(tipoPrecio, conStockCero, rubrosIn, rubrosRango);
          };
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosMuestraMovCompraVenta"), [](const QVariant&) {
        AbrirArticulosMuestraMovCompraVenta();
        return true;
    });
}
