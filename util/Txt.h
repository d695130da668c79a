#pragma once
// Text files of the system (exports in the tax-agency and bank formats, the application log):
// Windows-1252, each line ended by CR LF.

#include <QByteArray>
#include <QString>
#include <stdexcept>

class QSqlQuery;

// A file that could not be created, opened, written or closed; the message names it.
class ErrorArchivo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates the file empty, or empties an existing one. Throws ErrorArchivo.
void CrearArchivoTexto(const QString& archivo);
// Appends the line and CR LF, creating the file when it does not exist. Throws ErrorArchivo.
void AgregarLineaArchivo(const QString& archivo, const QString& linea);
// Writes the whole file at once: the text and its closing CR LF, in Windows-1252, first to a
// temporary file beside it that then takes its name, so the file is either the old one or the new
// one, never half of either. Throws ErrorArchivo.
void EscribirArchivoTexto(const QString& archivo, const QString& texto);
// Writes the bytes as they are, the same way (temporary file, then its name). An existing file is
// replaced only when reemplazar is set (the user confirmed it, or the name identifies the
// content); otherwise it stays as it was and the answer is false. Throws ErrorArchivo.
bool EscribirArchivoBytes(const QString& archivo, const QByteArray& bytes, bool reemplazar);

// Creates the file empty. False, touching nothing, when a file of that name exists (a link counts
// as the file it points to). Throws ErrorArchivo.
bool CrearArchivoTxt(const QString& archivo);
// Writes the field of every row of the query as one line of the file (a NULL value as an empty
// line), each ended by CR LF, in Windows-1252: the whole file at once, so a disk error leaves the
// empty file of the first step rather than half of the lines. Errors as their boxes: an existing
// file, a query that was not run. True when the file exists afterwards. Throws ErrorArchivo.
bool ExportarCampoATxt(QSqlQuery& query, const QString& campo, const QString& archivo);
