#pragma once
// Settings screen of the active period of new documents, for the active own company.

// Shows the company's settings row (made first when missing) and writes it back on leaving when
// anything was changed.
void AbrirComprobantesPeriodoActivo();
