#pragma once
// "Plan de Cuentas": the chart of accounts of the active own company, as a tree or a flat list
// (F4 switches), in one window that serves as the chart editor and as the account picker. Up to 32
// chart windows may be open at once (a picker opened from a picker); none opens on an account that
// an open one shows.

#include <QString>

// The editor. idCuenta is the account shown first. The window's modal result (1 or 2).
int AbrirContabPlanDeCuentasABM(int& idCuenta);

// The picker: 1 when an account was chosen (idCuenta set), 2 when refused or cancelled. With
// soloImputables only imputable accounts are listed and may be chosen.
int ElegirCuentaContable(const QString& Titulo, int& idCuenta, bool soloImputables);
