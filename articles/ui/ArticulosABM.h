#pragma once
// "Datos de Artículos y Servicios": the article master screen, one article at a time in code order,
// with its stock, prices, taxes, pictures, suppliers, lots, bill of materials, notes and movements.

// Opens modally on the article (0: the first in code order) and returns once it is closed: true when
// changes still pending at closing were saved then. A second opening is refused with a message and
// answers false.
bool AbrirArticulosABM(int IdArticulo);
