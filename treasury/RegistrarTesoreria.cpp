#include "RegistrarTesoreria.h"

void RegistrarTesoreria()
{
    // The subsystems built before treasury call its data layers directly; the slots of those that
    // reach it through a hook are filled here as they are declared.
}
