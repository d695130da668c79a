#pragma once
// The document screens' part of the program's composition.

// Fills the slots earlier subsystems keep for the document pickers and dialogs, and registers the
// document screens the main window opens. Called once at start.
void RegistrarComprobantesUi();
