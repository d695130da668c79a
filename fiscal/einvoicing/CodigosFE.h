#pragma once
// What a printed electronic document carries of its authorisation: the agency's QR payload and the
// interleaved 2-of-5 barcode digits. The texts are built by pure functions from the values; the
// entries read them from the saved document.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace GanchosFE {
// The agency's currency code of a currency letter (treasury). Empty: the letter itself.
extern std::function<QString(QChar divisa)> codigoAfipDivisa;
} // namespace GanchosFE

// The values the QR payload is made of, as the document stores them.
struct TDatosQRFE {
    QDate fecha;
    QString cuitEmisor;
    QString nroPtoVta;
    int tipoAfip = 0;
    QString nroComprobante;
    double importe = 0;
    QString moneda;
    double cotizacion = 0;
    int tipoDocReceptor = 0;
    QString nroDocReceptor;
    QString cae;
};

// The JSON text, keys in the agency's order, no blanks, "." as decimal point whatever the locale.
// A number field taken from a text without digits is written 0.
QString JsonQRFE(const TDatosQRFE& d);
// Standard Base64 of the JSON's UTF-8 bytes, in one line.
QString PayloadQRFE(const TDatosQRFE& d);

// The 39 digits (CUIT, type, point of sale, CAE, due date) and their check digit; empty when the
// values do not make 39 digits.
QString CodigoBarrasFE(const QString& cuit, quint16 tipoAfip, int ptoVta, const QDate& vto, const QString& cae);
// (10 − (3 × odd-position sum + even-position sum) mod 10) mod 10.
int DigitoVerificadorFE(const QString& digitos);

// The payload of the saved document; empty for id 0 or a document that cannot be read.
QString GetCodigoQRFE(int idComprobante);
void GetCodigoBarrasFE(
    const QString& cuit, quint16 tipoAfip, int ptoVta, QString& codigo, const QDate& vto, const QString& cae);
