#pragma once
// Unpaid documents (state 2) grouped by company or by seller, for the unpaid documents report.
//
// One statement gives the report's rows group by group: the groups are chosen first (by the zone,
// the company category, the company classes or a single company as well as by the kinds, dates
// and scope), then every unpaid document of each group is listed with the kinds, dates and scope
// alone. So a class filter of the per-seller report restricts the sellers listed, not the
// documents under them.

#include "qmkRConj.h"

#include <QDate>
#include <QString>

class QSqlQuery;

struct TParamImpagos {
    SetOfTipoComprobante Tipos; // empty: every kind
    QDate Desde; // null: every date
    QDate Hasta;
    SetOfClasesEmpresas Clases; // empty or {'*'}: every class
    int IdCat = 0; // company category
    QString Cat;
    int IdCatVen = 0; // seller category
    QString CatVend;
    bool UnaSolaEmpresa = false;
    int IdEmpresa = 0;
    QString CodigoEmpresa;
    QString NombreEmpresa;
    bool OrderByNombreEmpresa = false;
    bool PorVendedores = false; // one group per seller, else one per company
    int IdVendedor = 0;
    QString CodVendedor;
    QString NombreVendedor;
    int IdZona = 0;
    QString CodZona;
};

// The report's statement. Columns: Grupo (the company's or seller's id; 0 for the documents without
// a seller), CodGrupo, NombreGrupo, CodVendedorGrupo (the group's seller), DireccionGrupo,
// LocalidadGrupo, TelefonoGrupo, then per document TipoComprobante (abbreviated
// name), NroComprobanteLegal, Fecha, Vence, Id_Empresa, CodigoEmpresa, NombreEmpresa, SubTotal,
// DtoComprobante, Total, Saldo, EstadoStr, Concepto and DifDias (days since its date).
QString SqlComprobantesImpagos(const TParamImpagos& p);
// Runs it on the program's connection; false when it failed.
bool AbrirComprobantesImpagos(const TParamImpagos& p, QSqlQuery& q);

// "Reporte Comprobantes Impagos " with what the report is restricted to; `claseVendedor` is the
// singular name of the seller class.
QString TituloImpagos(const TParamImpagos& p, const QString& claseVendedor);

// Ids of the zones and of the sellers (class 'V') within the user's scope, joined by ",".
QString IdsZonasImpagos();
QString IdsVendedoresImpagos();
