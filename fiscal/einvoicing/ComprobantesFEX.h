#pragma once
// Authorisation of export documents (letter E) by the agency's export-invoice service, and the last
// number it holds. The authorisation takes over from AutorizarComprobanteFE once the snapshot is
// loaded and the certificate checked, and shares its ticket store and its record of attempts.

#include "DtModWsFE.h"

#include <QString>
#include <QtGlobal>

// The snapshot (loaded by CargarComprobanteFE) sent to the export service; true when the agency
// approved it and the document carries its CAE and number.
bool AutorizarComprobanteFEX(const TComprobanteFE& comprobante);

// The last number the export service holds for the point of sale and the system's type; 0 when
// the certificate check, the login or the query fails (each says why).
int ConsultarUltNroFEX(int idPtoVta, quint16 nroPtoVta, quint8 tipo);

// The customer's address as the export service takes it: the street without accents, then locality
// and province (letters, digits, blank, "-" and "_"), joined by " - ", cut at a word to 300.
QString DomicilioClienteFEX(const QString& direccion, const QString& localidad, const QString& provincia);
// Each line's own discount: quantity × unit price − line total, never below 0.
double BonificacionItemFEX(double cantidad, double precioUnitario, double totalItem);

QString DireccionWSFEXv1(bool test);
