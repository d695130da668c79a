#pragma once
// The tax agency's CUIT registration certificate of a company: the agency's page in an embedded
// browser with the company's CUIT filled in on every load, and a picture of the certificate stored
// with its validity among the company's certificates.

#include "Registros.h"

#include <QUrl>

// The agency's certificate page on the host of the installation's settings ([AFIP]
// HostConstanciaCUIT); empty when no host is set.
QUrl DireccionConstanciaCUIT();
// Tests point the screen at a local page instead; an empty address goes back to the setting.
void FijarDireccionConstanciaCUIT(const QUrl& direccion);

// Opens the page for the company; the only closing button, "&Salir", gives mrOk. One screen at a
// time: a second opening is refused with its title and ", ya se encuentra abierto".
int AbrirWebVerificaCUIT(const TREmpresa& E);
