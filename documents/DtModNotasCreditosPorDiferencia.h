#pragma once
// The small positive balances left on sales invoices A and B after collection: the companies that
// carry them up to a limit, the invoices of one company, and the single line of the credit note by
// concept that cancels their sum.

#include "Registros.h"

#include <QString>

class QSqlQueryModel;

// One row per company: Id_Empresa, CodigoEmpresa, NombreEmpresa, Cantidad (invoices) and TotalDif
// (their balance), invoices of kinds 12 and 13 with a balance above 0 and up to the limit, within
// the user's scope. False when the statement failed.
bool AbrirEmpresasConSaldo(QSqlQueryModel* modelo, double limite);
// The ids of those invoices of one company, joined by ","; empty when none.
QString IdsFacturasConSaldo(int idEmpresa, double limite);
// The VAT rate (percent) of the article's rate; 0 when the article is unknown.
double PorcIVAArticulo(int idArticulo);
// The unit price, VAT excluded, of the line whose price with VAT is the whole balance.
double PrecioNotaCreditoDiferencia(double totalDif, double porcIVA);
// The header and single line of the credit note for the company's balance: own company, point of
// sale, date now, the article as concept at quantity 1.
void ArmaNotaCreditoDiferencia(int idPtoVta, const TREmpresa& empresa, int idArticulo, const QString& codigo,
    const QString& descripcion, double totalDif, TRComprobante& c, TARCompDetalle& lineas);
