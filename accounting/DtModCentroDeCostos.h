#pragma once
// Cost centres: the allocation rows (CajaCentroDeCostosDet) that classify money by what it was for.

// Cancels (state 22) every allocation of the document, whether it is annulled or deleted. False for
// id 0 or when the write failed.
bool AnularCentroDeCostosDeComprobante(int idComprobante);
