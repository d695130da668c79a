#pragma once
// The central bank's debtor-situation page for a CUIT, "Comprueba CAI / CAE", in an embedded
// browser.

#include <QString>
#include <QUrl>

// The central bank's debtor-situation page on the host of the installation's settings ([BCRA]
// HostSituacionDeudores, over https); empty when no host is set.
QUrl DireccionSituacionDeudores();

// Shows the page at the address with the CUIT (its 11 digits) in the field "CUIT" of every form.
void AbrirWebBCRA(const QUrl& direccion, const QString& cuit);
