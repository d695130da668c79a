#pragma once
// "Padron ARBA de mis Empresas": the rates of the registry of the month for every company of the
// own company, read from the registry servers and written on "Actualizar Porcentajes".

#include <QDate>

struct TDefPadronIB;

void AbrirPadronArba(const QDate& Fecha);
// The screen of either registry (PadronAgip.h opens the city's).
void AbrirPadronIB(const TDefPadronIB& def, const QDate& Fecha);
