#pragma once

// The composition screen of collections and payments, for the main window's treasury actions and
// the document editor's combined payment.
void RegistrarTesoreriaUiConformacion();
