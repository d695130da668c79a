#pragma once
// Connects the transport permits to the program: the screen's entry, the nomenclator the article
// picker reads, the code picker of a request, and the special prints of the CAE check sheet.
void RegistrarArbaCOT();
