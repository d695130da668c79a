#pragma once
// The lots-and-serials module and inquiry, the replacements editor, the variant groups and
// articles from variants, the vehicle register and the customs dispatches, as the main window
// reaches them.

void RegistrarLotesVehiculos();
