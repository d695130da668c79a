#pragma once
// The profile picker.

// Lists the profiles in force; on OK writes the chosen Id_Perfil. Returns the modal result.
int ElegirPerfil(int& idPerfil);
