#pragma once
// The current state of the session user's cash box ("Estado Actual de Caja") and, opened for
// closing, its closing.

// Shows the box modally; with realizaCierre it also offers "&Cerrar Caja" and the fiscal Z closing.
void AbrirCajaMuestra(bool realizaCierre);
