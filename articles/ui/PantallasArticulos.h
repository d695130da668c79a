#pragma once
// The articles subsystem's entries in the main window's screens registry and its start-up step.

void RegistrarPantallasArticulos();
