#pragma once
// Connects the listing reports to the menu's screen registry and to the hook slots that earlier
// subsystems declare for them. The program's composition calls it once at start.

void RegistrarReportes();
