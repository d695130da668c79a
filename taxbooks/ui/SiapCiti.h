#pragma once
// "C.I.T.I. Ventas" and "C.I.T.I. Compras": the sales or purchase documents of a period with their
// VAT, printed and written as the fixed-width CITI files once every CUIT listed is valid.

#include "PantallaImpuesto.h"

void AbrirSiapCitiVentas();
void AbrirSiapCitiCompras();

TPantallaImpuesto PantallaSiapCiti(bool ventas);
