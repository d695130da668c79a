#pragma once
// Connects the listing reports to the menu's screen registry and to the hook slots that earlier
// subsystems declare for them. The program's composition calls it once at start.

void RegistrarReportes();

// The current-account screens and reports, and the slots that open them; part of RegistrarReportes.
void RegistrarCuentasCorrientes();

// The seller, order and company reports; part of RegistrarReportes.
void RegistrarReportesVentas();
