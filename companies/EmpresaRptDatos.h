#pragma once
// The rows of a company's data sheet: the company with its category, VAT condition and class
// names, and its companion row of personal and employment data.

#include <QSqlRecord>

struct TDatosEmpresaRpt {
    QSqlRecord empresa; // empty when the company does not exist
    QSqlRecord aux; // empty when the company has no companion row
};

// False when a statement failed (reported); id 0 reads nothing and answers false.
bool LeerDatosEmpresaRpt(int idEmpresa, TDatosEmpresaRpt& datos);
