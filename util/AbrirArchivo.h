#pragma once
// Opening a file with the program the desktop associates with its type, without a shell: the file
// reaches the desktop's opener as one argument, whatever its name holds. Files that would run
// rather than open (programs, scripts, desktop launchers, anything marked executable) are refused.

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
