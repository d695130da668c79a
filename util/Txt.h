#pragma once
// Text files of the system (exports in the tax-agency and bank formats, the application log):
// Windows-1252, each line ended by CR LF.

#include <QByteArray>
#include <QString>
#include <stdexcept>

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
