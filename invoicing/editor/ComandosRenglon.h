#pragma once
// The commands the editor offers on the current line (its context menu and keys): VAT rate and
// price list of the line, the price list of every line, deleting lines, the lote, vehicles and
// customs dispatch of a line, lotes and serial numbers from the lotes module, the general discount
// spread on the lines and the scan loop. Each works on the open editor's draft and asks through its
// interaction; with no editor or draft open it does nothing.

#include <QtGlobal>

// The line's VAT rate; its discount is kept.
void CambiarTasaIVARenglon(quint8 idTasaIva);
// The line's price from the article's price list (converted to the document's currency at the
// branch's price decimals); its discount is kept. Nothing for a line without article.
void CambiarPrecioRenglon(quint8 tipoPrecio);
// Every line with an article takes the price list chosen in the price-type picker.
void CambioMasivoPrecios();
// The current line deleted: with the branch's grouping of articles every line of its article,
// otherwise only hidden (state 22) until the draft is cleared. An empty line follows.
void EliminarItem();
// Every line of the draft, after the user confirmed.
void EliminarTodosLosItems();

// The lote and batch of the current line, through the lotes dialog.
void SetLote();
// The vehicles of the current line, as many as its quantity.
void SetVehiculo();
// The customs dispatch of the current line.
void SetDespachoRenglon();
// Lotes and serial numbers of the current line from the lotes module.
void AsignarLotesYSeries();
void EliminarLote();
void EliminarVehiculo();

// A discount typed once onto every line without a sales directive (when not 0, only lines without
// a discount of their own).
void SetDtoGralEnDetalle();
// The scan loop: codes and quantities are asked until cancelled, each one becoming a line; in the
// checking mode each must be on the order being prepared, and Terminar is pressed at the end.
void InsertArtsByLoop();
