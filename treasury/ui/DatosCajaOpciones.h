#pragma once
// "Opciones de Caja": the cash settings of the active branch.

// Shows the dialog modally; on "&Aceptar [F2]" writes the changed columns and refreshes the
// branch. Returns the modal result.
int AbrirDatosCajaOpciones();
