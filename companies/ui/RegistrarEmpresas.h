#pragma once
// The companies subsystem's composition: the slots of earlier subsystems that it answers (the
// company pickers, the class names, the default classes of a new own company) and its screens in
// the main window's registry.

void RegistrarEmpresas();
