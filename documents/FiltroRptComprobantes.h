#pragma once
// The optional filters the document listing reports ask for before they run: a customer, a
// seller, a transport company, some points of sale, a province and a company class.

#include "Registros.h"

#include <QChar>
#include <QString>

class QSqlQueryModel;

struct TFiltroRptComprobantes {
    TREmpresa Empresa;
    TREmpresa Vendedor; // a company of class 'V'
    TREmpresa Transporte; // a company of class 'R'
    QString IdsPtoVtaIN; // Id_PtoVta joined by ",", for an IN condition
    QChar ClaseEmpresa = u'*'; // '*': every class
    quint16 CodProvincia = 0;
};

// Clears every filter; the class goes back to '*'.
void LimpiaFiltroRptComprobantes(TFiltroRptComprobantes& f);

// Every column and NroYDesc ("0001 - Mostrador") of the points of sale the session user may list:
// not deleted, of the active own company, none denied to the user; by number.
bool AbrirPuntosDeVentasFiltroRpt(QSqlQueryModel* modelo);
// Id_Provincia, Provincia and CodyNomSTR ("2 - Córdoba") of every province.
bool AbrirProvinciasFiltroRpt(QSqlQueryModel* modelo);
