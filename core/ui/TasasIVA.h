#pragma once
// "Tasas de I.V.A. de Sistema": the percentages of the active own company's VAT rates 1 to 7.

int AbrirTasasIVA();
