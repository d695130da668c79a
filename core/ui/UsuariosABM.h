#pragma once
// The users list: creating and deleting users and reaching every per-user screen; without its
// buttons, the picker of a user.

// editar shows the button column. On closing, idUsuario gets the selected row's user. Returns the
// modal result.
int AbrirUsuariosABM(bool editar, int& idUsuario);
