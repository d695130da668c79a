#pragma once
// Connects the logistics routines to the hook slots that earlier subsystems declare for them. The
// program's composition calls it once at start.

void RegistrarLogistica();
