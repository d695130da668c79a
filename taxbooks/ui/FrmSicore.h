#pragma once
// "Exportar a Sicore": the income-tax and VAT perceptions and withholdings of a month or a
// fortnight and their file for the national withholdings application.

void AbrirSicore();
