#pragma once
// "Comisiones Empresa" and "Descuentos Empresa": a company's commission and discount percentage per
// letter, each change kept as history. Both screens are one form.

#include "Registros.h"

// Nothing for a company with id 0. Return the modal result.
int AbrirEmpresaComisiones(const TREmpresa& E);
int AbrirEmpresaDescuentos(const TREmpresa& E);
