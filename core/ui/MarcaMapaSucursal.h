#pragma once
// The start mark that maps of companies, delivery places and warehouses share: the active branch,
// with the own company's logo as the mark's icon and picture.

#include "qmkGoogleMapsDatos.h"

// Fills the mark with the active branch's name, address, locality and province name, the own
// company's web address, and, when the own company has a logo, writes it twice into the session's
// private temporary folder (25 × 25 for the icon, full size for the picture); a file that was not
// written leaves its path empty. The map form deletes both files when it closes.
void MarcaSucursalActiva(TRGoogleMapsMark& marca, bool animada);
