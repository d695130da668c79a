#pragma once
// The print data of a saved document: its calculated snapshot (header, lines, other taxes, export
// data) read once per print, and the fill of the print variables from it, from the active own
// company and branch and from the company, transport and delivery-place records.
//
// One instance at a time, created by the first print routine that needs it and freed at the end of
// each document print; the fill writes the process-wide variable catalogue.

#include "Registros.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace GanchosImpresion {
// The agency's QR payload of a saved electronic document (fiscal). Empty: no QR text.
extern std::function<QString(int idComprobante)> codigoQRFE;
// The 40 barcode digits of an authorised document, empty when they do not add up (fiscal).
// Empty: no barcode.
extern std::function<QString(const QString& cuit, quint16 tipoAfip, int ptoVta, const QDate& vto, const QString& cae)>
    codigoBarrasFE;
// A cheque of the register by id (treasury); false when there is none. Empty: no cheque is read.
extern std::function<bool(TRCheque& cheque, qint64 idCheque)> leerCheque;
} // namespace GanchosImpresion

// The agency's published address the QR payload is appended to.
inline const QString kDireccionQRAFIP = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");

class TDtModComprobantesImpGral {
public:
    // Set from the caller's PDF-only flag at the start of each print.
    bool OnlyPDF = false;
    // The PDF written by the current print in PDF-only mode; empty otherwise.
    QString OPDFName;

    // The snapshot as the last AbrirCalculoComprobante read it.
    QSqlRecord MyQCompCalc;
    QList<QSqlRecord> MyQCompDetCalc;
    QList<QSqlRecord> MyQCompCalcOTributos;
    QSqlRecord MyQCompCalcExpImp;
};

// The instance; nullptr when none exists.
extern TDtModComprobantesImpGral* DtModComprobantesImpGral;
TDtModComprobantesImpGral* CreaDtModComprobantesImpGral();
void LiberaDtModComprobantesImpGral();

// Reads the snapshot of the document with its lines in the order given (0 line number, 1 article
// code, 2 quantity, 3 description, 4 amount; any other value the server's order); true when the
// header exists. Id 0 reads nothing.
bool AbrirCalculoComprobante(int idComprobante, quint8 orden);
// The issuer variables from the active own company (read again) and branch.
void LlenaVariablesEmisor();
// Clears the catalogue values and fills every document variable from the opened snapshot; false,
// with the message, when the document has no lines.
bool LlenaVariablesComprobante();

// ---- The texts the fill builds, for the prints that need them alone ----

// The line variables of one snapshot line (CompDetallesCalc) in line n, as the fill sets them, with
// no lote, vehicle or location data.
void LlenaVariablesRenglonCalc(const QSqlRecord& renglon, int n);

// The lote part and the batch part, each padded to 16.
QString TextoLotesRenglon(const QString& lote, const QDate& vtoLote, const QString& partida, const QDate& vtoPartida);
// The vehicle line of a document line.
QString TextoVehiculoRenglon(const QString& chasis, const QString& motor, const QString& despachoMotor, const QString& color);
// Cash received less the total, never below 0.
double VueltoComprobante(double efectivoRecibido, double total);

// ---- The stored rows the receipts, certificates and stock movements print ----

// The means of payment of a receipt (neither annulled nor deleted, within the session's scope) in
// their order, with MPNombre, MPAbrev and DivisaAbreviacion.
QList<QSqlRecord> LeerConformacionRecibo(int idComprobante);
// The documents a receipt applies amounts to (live rows within the scope); commissions left out.
QList<QSqlRecord> LeerComprobantesAfectadosRecibo(int idComprobante);
// The stored lines of a document (Ventas) in the order they were written, with EstadoSTR.
QList<QSqlRecord> LeerRenglonesVentas(int idComprobante);
// The description of an income-tax withholding regime; empty when the regime is not in the table.
QString DescripcionRegimenRetGanancias(const QString& codigo);
