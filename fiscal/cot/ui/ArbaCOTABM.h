#pragma once
// "ARBA - COT": the transport operations of the own company, the documents that travel in each with
// their destinations, and the request and print of their transport permit.

// Shows the screen modally; a second opening while it is open is refused with its title.
void AbrirArbaCOTABM();
