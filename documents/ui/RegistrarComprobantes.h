#pragma once
// The documents subsystem's composition: the slots of earlier subsystems that the document kinds
// answer, and its screens in the main window's registry.

void RegistrarComprobantes();
