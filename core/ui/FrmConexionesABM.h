#pragma once
// The editor of the workstation's connection profiles.

// Shows the editor modally. On OK (mrOk) idConexion gets the profile it stands on (0 when there is
// none); otherwise it is left alone. A profiles file that cannot be opened answers mrCancel without
// showing anything.
int AbrirConexionesABM(int& idConexion);
