#pragma once
// The program's composition: every subsystem fills the slots and registers the screens it answers,
// in subsystem order. The program and the tests call this one routine, so what the tests prove is
// the program as it runs.

void RegistrarTodo();
