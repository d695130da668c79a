#pragma once
// The login dialog: the only place where the program's connection is opened.

#include "Conexion.h"
#include "Registros.h"

// Shows the dialog in the mode. On OK the record gets the typed user name and password (every other
// field keeps its value) and the result is true; for every mode but MCChkUsr that means DtMod's
// connection is open. False (record untouched) when the user gave up, the time ran out or the third
// connection attempt failed.
bool MuestraConexion(TModoConexion modo, TRUsuario& usuario);

// Fills the start-up's login slots (the normal login and the developer start's server login).
void RegistrarConexion();
