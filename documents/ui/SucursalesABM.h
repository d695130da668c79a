#pragma once
// The branch screen ("Datos Titulos de Sucursales"): code, name, address, titles and special lines
// of an own company's branches, and the workstation's general report printer and print-forms
// folder that go with the branch.

#include <QtGlobal>

// Shows the company's branches, on idSucursal when it is not 0 (else the first). A company without
// a branch gets one at once. On OK idSucursal is the branch shown then; answers the modal result.
int AbrirSucursalesABM(int& idSucursal, qint64 idEntidad);
