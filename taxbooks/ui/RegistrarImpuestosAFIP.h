#pragma once
// The Impuestos and Empresas entries of the income-tax withholding forms, the payment vouchers and
// the CUIT check.

void RegistrarImpuestosAFIP();
