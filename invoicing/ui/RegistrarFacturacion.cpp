#include "RegistrarFacturacion.h"

#include "GanchosFacturacion.h"
#include "InteraccionDialogos.h"
#include "qmkForms.h"

void RegistrarFacturacion()
{
    // An editor that shows its dialogs asks through the program's own ones.
    GanchosFacturacion::crearInteraccion = [] { return new TInteraccionDialogos; };
    GanchosFacturacion::formularioUsaVariable = [](const QString& variable) { return FormularioUsaVariable(variable); };
}
