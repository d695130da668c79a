#pragma once
// Data the program carries inside itself (templates, samples, sounds), kept in the Qt resource
// system under ":/recursos/" (built from the resources/ folder).

#include <QString>

// Where the resource of that name lives; a name that already begins with ":/" is taken as it is.
QString RutaRecurso(const QString& nombre);

// Creates (or replaces) the file with the bytes of the resource. False when the file name is
// empty; otherwise whether the file exists afterwards. Throws std::runtime_error when the resource
// does not exist or the file cannot be written.
bool GuardarRecursoEnArchivo(const QString& recurso, const QString& archivo);
