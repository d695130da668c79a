#include "RegistrarTesoreriaUiConformacion.h"

#include "EditorFacturador.h"
#include "GanchosOperaciones.h"
#include "PantallaCobrosPagosConformacion.h"

void RegistrarTesoreriaUiConformacion()
{
    // The document editor opens the screen while it saves a combined payment; the main window's
    // actions open it from the menu.
    GanchosOperaciones::AbrirCobrosPagosConformacion
        = [](TOperCobranza op, TAComprobantesImpagos& impagos, double importe, TREmpresa& e) {
              const TOrigenImputacion origen = FacturadorAbierto() ? TOIFacturador : TOIMenu;
              return AbrirCobrosPagosConformacion(op, origen, impagos, QDateTime(), e, importe);
          };
}
