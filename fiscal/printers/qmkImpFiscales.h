#pragma once
// Fiscal printing of saved documents on the second-generation printers, and the printer's daily
// closings, electronic reports, reprints, cancellation and initialisation data. Every operation
// makes its own driver (IDriver.h) for the point of sale's printer and lets it go when it ends;
// what the operations read stays in the one data module below until the next call.

#include "Registros.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

// The rows the last operation opened: the document's snapshot and the point of sale's fiscal row.
struct TDtQmkImpFiscales {
    QSqlRecord MyQCompCalc;
    QList<QSqlRecord> MyQCompDetCalc;
    QList<QSqlRecord> MyQCompCalcOTributos;
    QList<QSqlRecord> MyQCompTasasIVA;
    QList<QSqlRecord> MyQCompCalcCobroMixto;
    QSqlRecord MyQPtsVtsDatosFiscales;
};
TDtQmkImpFiscales& DtQmkImpFiscales();

// The document's snapshot; true when its header row exists (false at once for id 0).
bool AbreDatosComprobanteFiscal(int idComp);
// The point of sale's fiscal-printer row (not deleted); false at once for id 0.
bool AbreDatosFiscalesPtoVta(int idPtoVta);

// The printer's codes: document kind, payment kind, VAT condition, identity document.
quint8 GetTipoComprobanteImpFiscal(quint8 tipo);
quint8 GetCodigoFormaPagoImpFiscal(quint8 tipoMovCaja);
int GetResponsIVAImpFiscal(int codCondIVA);
int GetTipoDocumentoImpFiscal(int tipoDocEmpresa);

// Issues the saved document on its point of sale's printer and gives the document the printer's
// number. True only when the printer closed it and the number was stored.
bool ImprimirComprobanteFiscal(int idComp);

// The daily closing Z (or X), recorded as a document of kind 80 (79). True when the printer made it.
bool EmitirCierreFiscal(quint16 idPtoVta, bool esCierreZ);
// The RG 3651 report file's proposed name for a period.
QString NombreArchivoRG3651(const QDate& desde, const QDate& hasta);
// The printer's RG 3651 reports of the period written into the zip file; the outcome is shown.
// The point of sale's fiscal row must be open (AbreDatosFiscalesPtoVta).
void GenerarReportesRG3651(quint16 idPtoVta, const QDate& desde, const QDate& hasta, const QString& archivo);
// Reprints on the printer; the answer is always false (callers do not look at it).
bool ReimprimirComprobanteFiscalPorId(int idComp);
bool ReimprimirComprobanteFiscal(const TRComprobante& comprobante);
void CancelarImpFiscal2g(quint16 idPtoVta);
void MostrarDatosInicImpFiscal2g(quint16 idPtoVta);

// Whether the document's point of sale issues on a fiscal printer (class 2).
bool EsComprobantePtoVtaFiscal(int idComp);
// The reprint the document viewer asks for: a Z closing by its number, any other document by its
// kind and number.
void ReimprimirComprobanteFiscalVisor(int idComp);
