#pragma once
// Corrections of data that documents have already copied into their history: the category of an
// article or of a whole category, an article or a company merged into another existing one (the
// old record deleted), and the cost recorded in an article's lines over a date range.
//
// Each change runs in one transaction: it is applied whole or not at all. Statements run on the
// data module's connection through ConsultaSQL, the owner being the tool's form; a failure is
// reported there and the routine answers false. Stock never moves with a merge.

#include "Registros.h"
#include "RegistrosArticulos.h"

#include <QDate>
#include <QtGlobal>

// The article's category in the article and in every line of every own company.
bool CambiaRubroArticulo(int idArticulo, quint16 rubroNuevo);
// Every article and line of the old category to the new one, over every own company.
bool CambiaRubroCompleto(quint16 rubroViejo, quint16 rubroNuevo);
// The old article's bill-of-materials rows (as product and as input) and lines go to the new one,
// with the new code in the lines; the old article is deleted. Refused (false, nothing run) for
// equal or missing ids.
bool CambiaCodigoArticulo(const TRArticulo& viejo, const TRArticulo& nuevo);
// The old company's cheques, cash rows, current account, companion rows, documents (as customer,
// issuer, guarantor and seller) and lines go to the new one, with its code and name where the
// rows copy them; the old company is deleted. Refused for equal or missing ids.
bool CambiaCodigoEmpresa(const TREmpresa& vieja, const TREmpresa& nueva);
// The cost of every line of the article in a document that is not a purchase, dated within the
// range: the cost (in the local currency) divided by the line's exchange rate, or taken as it is
// where the line has none.
bool CambiaCostoHistorico(int idArticulo, double costo, const QDate& desde, const QDate& hasta);
