#pragma once
// The four screens that edit one user's grants: numbered permissions, action lists, special
// actions and supervised actions. Each shows the catalogue beside the user's rows; every button
// writes at once.

// Nothing for user 0. Each returns the modal result.
int AbrirUsuariosPermisos(int idUsuario);
int AbrirUsuariosActionsList(int idUsuario);
int AbrirUsuariosActionsListEspeciales(int idUsuario);
int AbrirActionsListSupervisadas(int idUsuario);
