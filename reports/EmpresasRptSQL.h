#pragma once
// The printed list of companies by code or by name, and the list of one seller's companies (or
// of the companies of a seller category) with the date of each one's latest current-account
// entry.

#include "Registros.h"
#include "RptVencimientosPagosSQL.h"
#include "qmkRConj.h"

#include <QString>
#include <QStringList>

struct TParamEmpresasRpt {
    bool PorNombre = false;
    bool PorVendedor = false;
    SetOfClasesEmpresas Clases; // '*' or empty: every class
    QString NombreClase; // for the titles
    int IdCategoria = 0;
    QString Categoria;
    int IdCondicionPago = 0; // projects with that payment condition
    QString CondicionPago;
    TREmpresa Vendedor; // the seller variant
    int IdCategoriaVendedor = 0; // the seller variant by seller category
    QString CategoriaVendedor;
};
QStringList SqlEmpresasRpt(const TParamEmpresasRpt& p);
TTitulosRpt TitulosEmpresasRpt(const TParamEmpresasRpt& p);
