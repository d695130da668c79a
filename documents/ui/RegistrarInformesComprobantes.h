#pragma once
// The document reports and the receipt books: their part of the program's composition.

// Registers their screens for the main window. Called once at start.
void RegistrarInformesComprobantes();
