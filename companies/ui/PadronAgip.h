#pragma once
// "Padron Agip de mis Empresas": the screen of PadronArba.h on the city's registry.

#include <QDate>

void AbrirPadronAgip(const QDate& Fecha);
