#pragma once
// The stock count: the stock the system holds for every stock-kept article of the own company, for
// one warehouse or all (0), frozen into an inventory document (type 11) with one InvetarioDetalle
// row per article. No stock moves and no account is written.

#include "Registros.h"

#include <QString>

// Rebuilds the connection's work table InventTMP for the warehouse; answers how many articles it
// lists (−1 when it could not be built).
int PrevisualizarInventario(int idDeposito);
QString SqlInventTMP();

// Stores the inventory document and its rows, in one transaction; inv receives the document.
// False when nothing was stored.
bool GenerarInventario(TRComprobante& inv);

// The count sheet's rows of an inventory document.
QString SqlInventarioDetalle(int idComprobante);
// "<name and number> del dd/mm/yyyy" of the inventory document.
QString TituloInventario(int idComprobante);
