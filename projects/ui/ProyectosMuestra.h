#pragma once
// "Proyectos Disponibles": the live projects of the own company; a project is opened in its
// editor, and a new one is created here only.

#include <QString>

// Shows the list modally under the caption ("Muestra Comprobantes" when empty); the modal result.
int AbrirProyectosMuestra(const QString& caption);
