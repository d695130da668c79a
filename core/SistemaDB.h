#pragma once
// Keeping the database and the workstations in step: the maintenance switch of the version row,
// the emptying of the document editor's draft tables, and the shared print-form folders that
// travel between workstations through table _SystemsFiles (each workstation remembers, per own
// company, the last row it took: RegGetLstIdSystemFiles).
//
// The version row itself and its check are VersionDB.h.

#include <QString>
#include <QStringList>

// The files of a forms folder that travel: print forms and their pictures and settings.
inline const QStringList MascarasArchivosSistema
    = { QStringLiteral("*.frm"), QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.ini") };

// Switches the maintenance flag of the newest version row that is not deleted; false when there is
// no such row or the statement failed (reported).
bool SetModoMantenimiento(bool activo);

// After confirmation, empties the document editor's draft tables; false when declined or failed.
bool BorraTemporalesSistema();

// The program is updated by the system's package manager: there is no updater to start, so this
// answers false and the program goes on (the version check has already shown its message).
bool ActualizaSistema();

// The highest id of the active company's rows of _SystemsFiles that are not deleted; 0 when none.
int GetUltIdSystemFiles();
// The newest row differs from the last one this workstation took.
bool HayArchivosSistemaNuevos();

// Adds the system files of the folder and of every point of sale's forms folder of the active
// company (with their folders below) to the zip, never the installation's INI file; a new zip is
// its owner's only. True when the zip exists afterwards.
bool ComprimeArchivosSistema(const QString& carpeta, const QString& archivoZip);
// After confirmation, stores the active branch's forms folder as a new row; false when declined or
// failed.
bool SubeArchivosSistema();
// After confirmation, backs up the forms folder and replaces its system files with those of the
// newest row; on success the row is recorded as taken. Only system files are written, and only
// inside the forms folder: an archive with an entry that would land elsewhere is refused whole.
bool ActualizaArchivosSistema();
