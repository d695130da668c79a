#pragma once

// Registers the projects' screens and the main window's collection with interest.
void RegistrarProyectos();
