#pragma once
// Zip archives of files and folders: the shared print-form folders that travel through the
// database and the export folders of the tax files. The progress form is the widget side
// (ui/FrmqmkCompress.h), reached through the two slots below so these routines hold no widget.

#include <QString>
#include <QStringList>
#include <functional>

// The one compression method the callers use; any other code does nothing and gives false.
constexpr int kMetodoCompresionZip = 3;

namespace GanchosCompress {
// Shows the progress form with the message (replacing the one shown). Empty: nothing is shown.
extern std::function<void(const QString& mensaje)> mostrarProgreso;
// Frees the progress form. Empty: nothing to do.
extern std::function<void()> cerrarProgreso;
} // namespace GanchosCompress

// Adds to the zip file (created when missing; an entry of the same name is replaced) what the
// patterns name: the list's text as one pattern when it has fewer than two lines,
// otherwise each line. A pattern is a file (stored by its name), a folder (stored under its
// own name with everything below it, hidden files included) or a folder followed by a name pattern
// such as "*.frm" (the matching files of that folder and of every folder below it, stored by their
// path under that folder). The progress form shows the message when one is given. True when
// everything was written.
bool ComprimirArchivos(
    const QString& mensaje, int metodo, const QString& archivoZip, const QStringList& patrones);
// The same, leaving out every file whose name (letter case aside) is one of the excluded ones, and
// writing a zip file that did not exist readable by its owner only when privado is set.
bool ComprimirArchivos(const QString& mensaje, int metodo, const QString& archivoZip,
    const QStringList& patrones, const QStringList& nombresExcluidos, bool privado);

// Adds everything below the folder, stored by its path under the folder. With a password every
// entry is encrypted with it (AES-256). False, showing nothing, when the zip file or the folder is
// empty.
bool ComprimirCarpeta(
    int metodo, const QString& archivoZip, const QString& carpeta, const QString& clave = QString());

// Extracts the whole zip file into the destination folder, keeping folder names, creating missing
// folders and overwriting existing files; the password opens encrypted entries. An archive with an
// entry that would land outside the destination (an absolute path, a ".." step, a symbolic link, or
// a folder of the destination that is a link to elsewhere) is refused with a message naming the
// entry, and nothing is written outside the destination: a folder is created only after the
// folder it goes into has been found inside the destination. True when everything was extracted.
bool DescomprimirArchivo(const QString& mensaje, int metodo, const QString& archivoZip, const QString& clave,
    const QString& destino);
