#pragma once
// The plans of the cards, "ABM de Planes con Tarjetas de Credito": kept in edit mode, chosen in
// pick mode; credit plans (instalments and surcharge) or debit plans (the accrediting bank).

#include <QtGlobal>

// On OK IdPlan receives the current plan's id. Returns the modal result.
int AbrirTarjetasPlanesABM(bool ModoABM, bool Debito, qint64& IdPlan);
