#pragma once
// Connects the treasury routines to the hook slots that earlier subsystems declare for them. The
// program's composition calls it once at start, before any screen opens.

void RegistrarTesoreria();
