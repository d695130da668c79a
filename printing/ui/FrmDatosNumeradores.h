#pragma once
// "Configurar Númeradores": per point of sale of the active own company and per document type, the
// next number and copies, the note and CAI of the numbering row, and this workstation's printer,
// preview and automatic-PDF choices, forms folder, PDF name template and paper type.

// Opens the screen modally; numbers and copies are saved on OK and when another point of sale is
// chosen, the workstation's choices, notes and CAI data at once.
void AbrirDatosNumeradores();
