#pragma once
// "Opciones de Busqueda": the optional filters of the document listing reports.

#include "FiltroRptComprobantes.h"

// The record is cleared first; after the dialog closes, whatever its result, each ticked filter
// is copied into it. Returns the modal result.
int AbrirComprobantesRptFiltrarPor(TFiltroRptComprobantes& Filtro);
