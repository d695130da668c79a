#pragma once
// The chart-of-accounts window's data: the account query of the own company (not deleted, by code)
// and the writes of the editor.

#include "DtModContab.h"

#include <QString>

class QSqlQueryModel;

struct TBusquedaCuentas {
    bool soloImputables = false;
    QString codigo; // the accounts whose code contains the digits typed
    QString descripcion; // the accounts whose description contains the text typed
};

// The statement of the account query, its typed texts as escaped LIKE literals.
QString SqlCuentasPlan(const TBusquedaCuentas& busqueda);
bool AbrirCuentasPlan(QSqlQueryModel* modelo, const TBusquedaCuentas& busqueda);
bool PlanDeCuentasVacio();

// A new account of the own company with its code and ancestors (padres[1] … , 0 where none; the
// unused columns stay NULL), imputable; its id, 0 on failure.
int InsertaCuentaContable(const QString& codigo, const std::array<int, 15>& padres);
// The data panel's fields of an account: code, description, imputable, normal side, both texts.
bool GrabarCuentaContable(const TRCuentaContable& cuenta);
bool EliminarCuentaContable(int idCuenta);
