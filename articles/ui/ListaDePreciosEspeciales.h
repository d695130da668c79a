#pragma once
// "Precios Especiales": special price lists, created, copied, deleted and filled with articles on
// a working copy that is written back when the user saves.

#include <QtGlobal>

// idEmpresa is the company the screen was opened for (0 from the main window). On OK
// idListaPrecioEsp is the id of the list under the cursor; otherwise 0. Returns the modal result.
int AbrirListaDePreciosEspeciales(qint64 idEmpresa, qint64& idListaPrecioEsp);
