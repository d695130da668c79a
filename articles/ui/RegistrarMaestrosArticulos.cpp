#include "RegistrarMaestrosArticulos.h"

#include "Acciones.h"
#include "CodificacionABM.h"
#include "CondicionesPagosABM.h"
#include "SucursalesConf.h"
#include "TiposMovsStockABM.h"
#include "qmkMensajes.h"

void RegistrarMaestrosArticulos()
{
    GanchosSelectores::abrirCondicionesPagosABM = [] {
        int id = 0;
        quint8 tipo = 0;
        AbrirCondicionesPagosABM(1, Conjunto256 {}, id, tipo);
    };
    RegistroPantallas::Registrar(QStringLiteral("AbrirTiposMovsStockABM"), [](const QVariant&) {
        int id = 0;
        return AbrirTiposMovsStockABM(1, true, id) == mrOk;
    });
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirCodificacionABM"), [](const QVariant&) { return AbrirCodificacionABM() == mrOk; });
}
