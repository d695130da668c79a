#pragma once
// Connects the accounting and cost-centre routines to the hook slots that earlier subsystems
// declare for them. The program's composition calls it once at start.

void RegistrarContabilidad();
