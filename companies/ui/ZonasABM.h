#pragma once
// The zone screen "ABM de Zonas", and as a picker "Seleccione la Zona".

// On OK IdZona is the current row's id (unchanged on Cancel). Returns the modal result.
int AbrirZonasABM(bool ModoABM, int& IdZona);
