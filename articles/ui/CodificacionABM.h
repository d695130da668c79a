#pragma once
// "Configurar Codificación": the automatic-code rows of the active own company, one per kind of
// object (and, for articles, per article set).

// Returns the modal result.
int AbrirCodificacionABM();
