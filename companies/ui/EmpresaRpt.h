#pragma once
// The company data sheet: the company's master data and, for persons, their personal and
// employment data, previewed. The master screen prints it with the common page header; the
// projects print it with up to ten lines of their own and a signature line.

#include <QString>
#include <array>

using TTextosAdicionalesEmpresaRpt = std::array<QString, 10>;

// Id 0 does nothing.
void AbrirEmpresaRpt(int idEmpresa, bool conFirma);
// Each non-empty text (up to 120 characters) fills its line of the additional data; without the
// common page header.
void ImprimirEmpresaRpt(int idEmpresa, const TTextosAdicionalesEmpresaRpt& textos, bool conFirma);
