#pragma once
// The supervisor's approval of a supervised action: a borderless black window that takes a
// supervisor code in a box the user cannot see (a badge reader may type it and press Enter), allows
// three codes and 20 seconds, and shows the outcome with a picture before it closes by itself.

#include <QString>

// The dialog's three intervals in milliseconds (tests shorten them).
struct TTiemposSupervisarAccion {
    int imagen = 1500; // the refused picture stays this long
    int aprobado = 2000; // from an accepted code to the dialog's closing
    int limite = 20000; // from the dialog's creation to its closing without approval
};
void FijarTiemposSupervisarAccion(const TTiemposSupervisarAccion& tiempos);
TTiemposSupervisarAccion TiemposSupervisarAccion();

// True when a supervisor approved the action. The session user's own code is refused: nobody
// approves his own supervised action.
bool AbrirDlgSupervisarAccion(const QString& accion);

// Fills the supervised-action check's dialog hook (AccionesUsuario.h).
void RegistrarDlgSupervisarAccion();
