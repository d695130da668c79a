#pragma once
// What the utility units need from the application core, which is built after them. The core fills
// these slots at start-up; until then each one behaves in the safe way noted beside it, so the
// utility units and their tests run without a core.

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace Ganchos {

// Beep of a kind (2 information, 3 question); the core keeps it silent when sounds are muted.
// Empty: no sound.
extern std::function<void(int tipo)> emiteBeep;
// Plays a WAVE resource ("Error1", "Confirm1") without waiting; silent when sounds are muted.
// Empty: no sound.
extern std::function<void(const QString& recurso)> reproducirSonidoRecurso;

// The session user. Empty: no user (id 0, no name), so no permission is granted.
extern std::function<int()> idUsuarioActivo;
extern std::function<QString()> usuarioActivo;
// True for the administrative database accounts. Empty: false.
extern std::function<bool()> esUsuarioTecnico;
// The firm connection. Empty: an invalid database, so every look-up finds nothing.
extern std::function<QSqlDatabase()> conexion;

// Ends the program at once with the exit code (fatal errors, the lost server). Empty: the process
// exits without further clean-up.
extern std::function<void(int codigo)> detenerPrograma;

// Global keys that open screens of later units. Empty: the key does nothing.
extern std::function<void()> abrirCalendario;
extern std::function<void()> abrirInformacionSistema;

// Calls that apply the safe default when the slot is empty.
void EmiteBeep(int tipo);
void ReproducirSonidoRecurso(const QString& recurso);
int IdUsuarioActivo();
QString UsuarioActivo();
bool EsUsuarioTecnico();
QSqlDatabase Conexion();
void DetenerPrograma(int codigo);

} // namespace Ganchos
