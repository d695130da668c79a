#pragma once
// The application core's composition: every slot that the core's data layers and screens answer,
// whether the slot belongs to the core or to the utility library built before it, and the core's
// screens in the main window's registry.

void RegistrarCore();
