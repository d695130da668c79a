#pragma once
// The companies file: every company of a firm database written as fixed records of 1,544 bytes
// (no header, no count), read back into another database where it replaces the companies table.
//
// A record holds the fields of TREmpresa at fixed offsets, encoded as util's RegistroBinario.h
// says (texts and characters in Windows-1252).
//
// The import loads the file into the temporary copy TMPEMP first and replaces Empresas only after
// the user confirms, in one transaction: the old companies leave and the file's arrive with the
// ids 1…N in file order, or nothing changes. It is refused while any other table refers to a
// company: those rows would hang on whichever company gets that id.

#include "Registros.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace GanchosEmpresasArchivo {
// The file dialogs: a title, the filter and the proposed name; the chosen path, empty when
// cancelled. Empty: no file is ever chosen.
extern std::function<QString(const QString& titulo, const QString& filtro, const QString& propuesto)>
    elegirArchivoGuardar;
extern std::function<QString(const QString& titulo, const QString& filtro, const QString& propuesto)>
    elegirArchivoAbrir;
// The progress window: caption, position and end (an end of 0 shows no bar); it serves the
// pending window events. Empty: no progress is shown.
extern std::function<void(const QString& texto, int posicion, int fin)> progreso;
extern std::function<void()> ocultarProgreso;
} // namespace GanchosEmpresasArchivo

inline constexpr int kTamRegistroArchivoEmpresa = 1544;

// The record of a company as the file holds it.
QByteArray RegistroArchivoEmpresa(const TREmpresa& e);
// Clears the record and fills it from the bytes of one record. False for a record that is not
// one: another size, a text longer than its field, a boolean other than 0 or 1, a real or date
// that is not a number.
bool LeerRegistroArchivoEmpresa(const QByteArray& registro, TREmpresa& e);

// Writes every company of the companies table (all own companies and states) to the file, in id
// order. False, after "ERROR: imposible acceder al archivo …", when the file cannot be written.
// No company: nothing is written, and the answer is true.
bool EscribirArchivoEmpresas(const QString& archivo);

enum class TCargaEmpresas {
    Cargada,
    ArchivoDaniado, // "Error en archivo de Empresas." shown
    ErrorBase, // the server's error reported
};
// Makes TMPEMP and fills it with the file's companies, each one given the active own company and
// branch. The companies table setting points at TMPEMP only while the file is read. On any
// failure TMPEMP is dropped again.
TCargaEmpresas CargarArchivoEmpresas(const QString& archivo);
// True when a row of another table (documents, lines, ledger, cheques, cash, projects, the
// companies' own sub-tables) refers to a company. The companion rows the companies' triggers keep
// are not counted: they leave and arrive with their company.
bool HayDatosDeEmpresas();
// Replaces Empresas by TMPEMP in one transaction and drops TMPEMP. False when the transaction
// failed (reported) or another table came to refer to a company meanwhile (said): Empresas is
// then as it was.
bool ReemplazarEmpresasPorTMPEMP();
void DescartarTMPEMP();

// The two administrative tasks, with their dialogs and progress. Nothing happens without the
// companies data module.
void ExportarEmpresas();
void ImportarEmpresas();
