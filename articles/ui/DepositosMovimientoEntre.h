#pragma once
// "Movimiento entre Depositos": the date and the two warehouses of a stock transfer, then the
// transfer itself (MovimientoDepositos.h). Modal; after a transfer that printed it closes itself.

// The screen, modal; the editor's warehouse overrides are 0 again when it closes.
void AbrirDepositosMovimientoEntre();
