#pragma once
// Opening a file with the program the desktop associates with its type, without a shell: the file
// reaches the desktop's opener as one argument, whatever its name holds. Files that would run
// rather than open (programs, scripts, desktop launchers, anything marked executable) are refused.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The opener and the arguments before the file; the program runs "xdg-open". Tests point it at a
// recorder.
void FijarAbridorArchivos(const QString& programa, const QStringList& argumentos = {});

// Whether the file may be handed to the opener: it exists, is a plain file and is not of a kind
// that runs.
bool EsArchivoParaAbrir(const QString& archivo);

// Starts the opener on the file and returns at once; false when the file is refused or the opener
// could not be started.
bool AbrirConProgramaAsociado(const QString& archivo);

// ---- The session's private temporary folder ------------------------------------------------------
// Files fetched from the database to be looked at live in one folder of the session that only the
// user may enter, removed when the program ends.

QString CarpetaTemporalPrivada();
// The bare name a stored file is written under: the last part of the name as given (either slash
// separates parts), without the characters a file name may not hold; "Archivo" when nothing is left
// or only dots are.
QString NombreArchivoSeguro(const QString& nombre);
// Writes the bytes under the safe name into the private folder and gives the path; empty when the
// folder cannot be made or the file not written.
QString EscribirArchivoTemporalPrivado(const QString& nombre, const QByteArray& bytes);
// Whether the file is a document or a picture (PDF, office and text documents, images) by name and
// by content: the kinds a stored attachment is opened as; anything else is only saved where the user
// chooses.
bool EsDocumentoOImagen(const QString& archivo);
// Writes a stored attachment into the private folder and opens it when it is a document or a
// picture; anything else is left there unopened with a message that tells the user to save it
// instead. False when it was not opened.
bool AbrirArchivoAdjunto(const QString& nombre, const QByteArray& bytes);
