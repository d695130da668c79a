#include "RegistrarFacturacion.h"

#include "GanchosFacturacion.h"
#include "InteraccionDialogos.h"

void RegistrarFacturacion()
{
    // An editor that shows its dialogs asks through the program's own ones.
    GanchosFacturacion::crearInteraccion = [] { return new TInteraccionDialogos; };
}
