#pragma once
// The main window's multi-step operations: collections and payments, the annulment of a document
// by its number, the copy of an article, the document look-ups and the workstation tasks. Each is
// registered in RegistroPantallas under its handler's name; the window's dispatcher has already
// run the supervision check and released the grids when one starts.
//
// The screens and services of later subsystems that an operation chains are the slots of
// GanchosOperaciones (core/GanchosOperaciones.h). An
// operation is registered only while every slot its chain needs is filled, so its menu entry
// enables by itself once the last of its screens is built.

#include "GanchosOperaciones.h"

#include <QString>
#include <QStringList>

// Registers each operation whose slots are all filled and takes away the others. Called once the
// program is composed (and again by tests that fill or empty slots).
void RegistrarOperacionesPrincipal();
// The handler names of the operations whose slots are not all filled.
QStringList OperacionesPrincipalIncompletas();

// "Subir archivos de Sistema a DB" (technical users, an operation of the window itself): the
// system files go to the database and the workstation records the upload as already taken.
bool SubirArchivosSistemaPuesto();

// The file name proposed for the workstation's export: host "_" login name (or "Unknown") ".reg".
QString NombreExportacionPuesto(const QString& equipo, const QString& usuario);
