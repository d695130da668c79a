#pragma once
// The session's private temporary folder: made on first use under the system's temporary folder,
// readable by its owner only, and removed with everything in it when the program ends. Files that
// come from the database (pictures, attachments) are written here, never beside other users' files.

#include <QString>

// The folder with its trailing separator; empty when it cannot be made.
QString CarpetaTemporalPrivada();

// A stored or received file name reduced to a bare name that stays inside a folder: folder parts
// (either separator) and a name of only dots are dropped, characters a name may not hold are
// removed. Empty when nothing usable is left.
QString NombreArchivoSeguro(const QString& nombre);
