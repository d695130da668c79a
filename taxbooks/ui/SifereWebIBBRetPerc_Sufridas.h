#pragma once
// "SIFERE WEB - Ret.Perc. Sufridas": the month's gross-income withholdings or perceptions suffered
// in every province, their spreadsheet and the import file.

void AbrirSifereWebIBBRetPerc_Sufridas();
