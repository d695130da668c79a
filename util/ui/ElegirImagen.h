#pragma once
// The file chooser of the pictures a user stores (a profile photo, a company's photo).

#include <QString>

// An empty name when cancelled.
QString ElegirArchivoImagen();
