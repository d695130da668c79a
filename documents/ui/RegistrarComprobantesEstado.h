#pragma once
// The document viewer's, the PAMI export's, the financial-risk screen's and the small-differences
// credit notes' part of the program's composition.

void RegistrarComprobantesEstado();
