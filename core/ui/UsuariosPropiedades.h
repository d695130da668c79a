#pragma once
// One user's properties: name, password, profile, supervisor code, seller link, scope switches,
// own companies, branches, denied points of sale and photo.

// Returns the modal result.
int AbrirUsuariosPropiedades(int idUsuario);
