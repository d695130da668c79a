#pragma once
// The route sheet's work table CompTMP (the connection's): the sale invoices and delivery notes a
// vehicle takes out, gathered by period or one by one. Nothing of it is stored.

#include "qmkRConj.h"

#include <QDate>
#include <QString>

// Creates the work table empty (dropping an old one).
bool CrearCompTMP();
bool VaciarCompTMP();
// The document types of the ticked kinds: sale invoices, and the delivery note (25) alone.
SetOfTipoComprobante TiposHojaDeRuta(bool facturas, bool remitos);
// Refills the work table with the documents of the types in the period (the active branch and
// own company, deleted ones left out). Answers how many rows it holds.
int GenerarHojaDeRutaPeriodo(const SetOfTipoComprobante& tipos, const QDate& desde, const QDate& hasta);
// Appends one document. Answers how many rows the table holds.
int AgregarComprobanteHojaDeRuta(int idComprobante);
bool EstaEnHojaDeRuta(int idComprobante);
// The SQL of the list, by date, type and number.
QString SqlHojaDeRuta(bool soloImprimir);
// The ids of the rows to print, joined by ",".
QString IdsHojaDeRutaImprimir();
// The article summary of the printed documents in the categories (empty: all).
QString SqlResumenArticulosHojaDeRuta(const QString& ids, const QString& rubrosIn);
