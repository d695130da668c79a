#pragma once
// The main window's article list reports "por Código" and "por Descripción": the price type, the
// categories and, for users allowed to see costs, whether costs are printed, then the report.

void RegistrarInformesArticulosPrincipal();
