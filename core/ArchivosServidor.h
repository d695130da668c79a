#pragma once
// Files attached to records (photos, scans, pictures of cheques): a record keeps the file's
// "server file name" and the bytes live in the firm database's table ArchivosServidor under that
// name, so nothing is written to the server's disk. Every statement runs on the program's
// connection, inside the caller's transaction when one is open.

#include <QByteArray>
#include <QString>

// A server file name not yet stored: "_DBsFiles/" + base + "@" + a random part + extension, with
// the characters a file name may not hold removed. Empty when the table cannot be read.
QString NuevoNombreArchivoServidor(const QString& base, const QString& extension);
// Stores the bytes under a new name; false when the name exists or the insert fails.
bool GuardarArchivoServidor(const QString& nombre, const QByteArray& bytes, const QString& propietario);
// Reads the bytes stored under the name; existe tells whether there are any (a missing file is
// not an empty one). False only when the table cannot be read.
bool LeerArchivoServidor(const QString& nombre, QByteArray& bytes, bool& existe, const QString& propietario);
