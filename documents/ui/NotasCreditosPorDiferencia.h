#pragma once
// "Notas de Credito por diferencia": the companies whose sales invoices A and B keep small balances
// up to a limit, and for the chosen one a credit note by concept for their sum, issued through the
// document editor.

#include "Registros.h"

#include <QString>
#include <functional>

struct TRArticulo;

namespace GanchosNotasCreditosPorDiferencia {
// The article picker (single choice); the modal result.
extern std::function<int(TRArticulo& articulo)> elegirArticulo;
// The document editor's programmatic entry, as a credit note by concept shown to the user; true
// when a document was saved, its id in idComprobante.
extern std::function<bool(const TRComprobante& c, const TARCompDetalle& lineas, int& idComprobante)>
    facturarNotaCreditoConcepto;
// The company's current-account view.
extern std::function<void(int idEmpresa)> verCtaCte;
} // namespace GanchosNotasCreditosPorDiferencia

void AbrirNotasCreditosPorDiferencia();
