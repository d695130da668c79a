#include "ComprobantesUi.h"

#include "PuntosDeVentasMuestra.h"
#include "SucursalesConf.h"

void RegistrarComprobantesUi()
{
    GanchosSelectores::elegirPuntoDeVenta = [](qint64 idEntidad, int& idPtoVta) {
        quint16 id = 0;
        const int resultado = AbrirPuntosDeVentasMuestra(Conjunto256 {}, id, idEntidad);
        idPtoVta = id;
        return resultado;
    };
}
