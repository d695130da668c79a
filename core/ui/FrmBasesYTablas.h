#pragma once
// The databases-and-tables tool of the developer start ("/CREARDB").

#include <QSqlDatabase>

class QDialog;
class QWidget;

// Refuses without the central data module ("El DtMod no se encuentra cargado", then the program
// stops); returns at once unless the connection's account is "root" or an administrative one;
// otherwise shows the tool modally on the data module's connection and frees it.
void AbrirBasesYTablas();

// The tool on a given connection, not shown (tests and AbrirBasesYTablas).
QDialog* CrearFrmBasesYTablas(QSqlDatabase db, QWidget* parent = nullptr);

// Fills the start-up slot GanchosInicio::AbrirBasesYTablas.
void RegistrarBasesYTablas();
