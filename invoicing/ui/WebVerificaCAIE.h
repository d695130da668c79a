#pragma once
// "Comprueba CAI / CAE": the tax agency's public check page of a received document's CAI or CAE,
// with the page's form filled from the document; the user finishes the check on the page itself.

#include <QDate>
#include <QString>
#include <QUrl>

// The agency's CAE check page on the services host of the settings ([AFIP] HostServiciosWeb,
// https://serviciosweb.afip.gob.ar when not set).
QUrl DireccionVerificaCAE();

// Where "&Guardar" writes the page's picture: the program's data folder. Tests point it elsewhere;
// an empty folder goes back to the data folder.
QString CarpetaImagenesVerificaCAIE();
void FijarCarpetaImagenesVerificaCAIE(const QString& carpeta);

// Shows the page modally in a window that fills the screen and frees it. nroCUITEmisor is the
// receiver's CUIT (the own company's), nroCUIT the issuer's, both as digits. Returns the modal
// result.
int AbrirWebVerificaCAIE(const QUrl& url, const QString& nroCUITEmisor, const QString& CAIE, const QString& nroPtoVta,
    const QString& nroComp, const QString& nroCUIT, const QDate& fechaEmision, double importe);
