#pragma once
// The small article-related masters (brands, payment terms, stock movement types, automatic codes,
// notes): their entries in the screens registry and the hooks of earlier subsystems they fill.

void RegistrarMaestrosArticulos();
