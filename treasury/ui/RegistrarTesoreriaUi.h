#pragma once

// Fills the slots whose fillers are the treasury's dialogs, and the treasury's own slots that the
// dialogs of earlier subsystems fill.
void RegistrarTesoreriaUi();
// The application of amounts to unpaid documents and the payment-mode, change and VAT dialogs.
void RegistrarTesoreriaUiImputacion();
