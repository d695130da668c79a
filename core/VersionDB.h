#pragma once
// The version row of the firm database (DBInfo) against the program's version, and the
// maintenance flag of that row.

#include "qmkString.h"

#include <QString>
#include <QtGlobal>

// Answers of VerificaVersionDB.
inline constexpr quint8 VersionIgual = 1;
inline constexpr quint8 VersionDiferenciaGrande = 2;
inline constexpr quint8 VersionDiferenciaChica = 5;

// Version of the newest DBInfo row that is not deleted; empty when none or without DtMod.
QString GetVersionDB();
// The comparison alone, number by number: equal versions 1; a different major or minor number 2;
// otherwise (release or build differ) 5.
quint8 ComparaVersiones(const TRVersion& programa, const TRVersion& base);
// The program's version is QCoreApplication::applicationVersion(). A database without a version
// row gets one with the program's version (answer 1). Shows the messages of a difference; a large
// difference answers 1 for the administrative users. 0 without DtMod.
quint8 VerificaVersionDB();
// The maintenance flag of the newest DBInfo row that is not deleted; false without a row.
bool EnModoMantenimiento();

// Fills the start-up slots of the version check and the maintenance flag.
void RegistrarVersionDB();
