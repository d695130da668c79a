#pragma once

// Registers the cheque, card and bank screens and fills the slots that wait for them.
void RegistrarTesoreriaUiCheques();
