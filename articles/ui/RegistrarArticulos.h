#pragma once
// The articles subsystem's composition: the slots that its data layers and screens answer and its
// screens in the main window's registry.

void RegistrarArticulos();
