#pragma once
// "IVA Percepciones en Compras", "IVA Retenciones en Cobros", "S.U.S.S. Retenciones en Cobros" and
// "Ganancias Retenciones en Cobros": the amounts suffered in a period, listed, printed and
// written as the import files of the agency's information-regime application.

#include "PantallaImpuesto.h"

void AbrirSiapIvaPerEnCompras();
void AbrirSiapIVARetEnCobros();
void AbrirSiapSUSSRetEnCobros();
void AbrirSiapGanRetEnCobros();

// The screens as the entries open them (tests run them on a period of their own).
TPantallaImpuesto PantallaSiapIvaPerEnCompras();
TPantallaImpuesto PantallaSiapIVARetEnCobros();
TPantallaImpuesto PantallaSiapSUSSRetEnCobros();
TPantallaImpuesto PantallaSiapGanRetEnCobros();
