#pragma once
// The code look-up "Ingrese Código de Empresa": a company by its code, by a name from the list, or
// through the browser.

#include "Registros.h"
#include "qmkRConj.h"

#include <QString>
#include <functional>

namespace GanchosEmpresasCodigo {
// Shows the company's messages after it was chosen (when the branch shows them). Empty: nothing.
extern std::function<void(const TREmpresa& e)> mostrarMensajesEmpresa;
} // namespace GanchosEmpresasCodigo

// Opens on E when E.IdEmpresa is set. On OK E is the chosen company. Returns the modal result.
int AbrirEmpresasCodigo(
    const QString& Titulo, TREmpresa& E, bool CambiarClase, const SetOfClasesEmpresas& Clases);
