#pragma once
// The own-companies screen "Datos de Entidades": the companies' data, logo and tax-agency
// activities, and the creation of a new own company.

#include <QtGlobal>

// Positioned on the company (0: the first; with no company at all a new one is started at once).
// Returns the modal result; on OK the id holds the company shown (or the new one).
int AbrirEntidadesABM(qint64& idEntidad);

// Fills the choice of the active company's slot that creates the first company.
void RegistrarEntidadesABM();
