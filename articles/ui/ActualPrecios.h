#pragma once
// "Actualización de Precios General": a new price-update batch (filters, percentage, preview,
// corrections, saving) or a saved batch looked at read-only. The data layer is ActualPrecios.h.

#include <functional>

class QWidget;

namespace GanchosActualPrecios {
// The article master screen on an article (double click on a preview row). Empty: nothing opens.
extern std::function<void(int idArticulo)> abrirArticulo;
} // namespace GanchosActualPrecios

// With ModoInsert a new batch is prepared and, on OK, IdAct receives the saved batch's id;
// without it the batch IdAct is shown read-only. Returns the modal result.
int AbrirActualPrecios(bool ModoInsert, int& IdAct);
// The same window, built and not shown, for the tests.
QWidget* CrearFrmActualPrecios(bool ModoInsert, int IdAct);
