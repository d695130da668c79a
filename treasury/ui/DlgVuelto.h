#pragma once
// "Calculo de Importe Vuelto": the change of a cash collection.

#include <QString>

// The modal result (1 accepted, 2 cancelled). Afterwards, whatever the result, the amount to
// collect becomes the received amount when less was received, and both are cut to 2 decimals.
// With importeSuperior the received amount may not be below the amount to collect.
quint8 AbrirDlgVuelto(int idEmpresa, const QString& divisa, bool importeSuperior, double& importeACobrar,
    double& importeRecibido);
