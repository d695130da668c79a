#pragma once
// What the document editor uses of subsystems built after it, as slots their Registrar… routines
// fill. An empty slot takes the path the editor has without that subsystem.

#include "qmkRConj.h"
#include "Registros.h"

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class TInteraccionFacturador;

namespace GanchosFacturacion {
// Treasury: the current rate of a currency, the branch's currency and its equivalence currency.
extern std::function<double(QChar divisa)> cotizacionDivisa;
// The same rate as a scalar subquery, for a caller that reads it with other columns.
extern std::function<QString(QChar divisa)> sqlCotizacionDivisa;
extern std::function<QChar()> divisaSucursal;
extern std::function<QChar()> divisaEqSucursal;
// Treasury: an amount at the current rates of two currencies, and an amount stated at a given rate
// expressed in a currency at its current rate.
extern std::function<double(QChar desde, QChar hacia, double importe)> convertirDivisa;
extern std::function<double(QChar divisa, double importe, double cotizacion)> convertirImporteADivisa;
// The editor's own window layer: the real dialogs for an editor that shows them.
extern std::function<TInteraccionFacturador*()> crearInteraccion;
// Printing: the print form loaded for the document uses the variable. Empty: no form is loaded.
extern std::function<bool(const QString& variable)> formularioUsaVariable;
// Printing: loads the print form of a document (electronic, by concept, point of sale, type);
// false when it cannot be loaded (the loader says why). Empty: no form can be loaded.
extern std::function<bool(bool electronico, bool concepto, int idPtoVta, quint8 tipo)> cargaFormularioImpresion;
// Printing: the loaded print form shows the document's note. Empty: no form is loaded.
extern std::function<bool()> formularioUsaNotaComprobante;
// Accounting: the account assignments of an object (kind 22: an article). Empty: not checked.
extern std::function<int(int tipoObjeto, qint64 idObjeto)> getCantImputacionContabObj;

// ---- Saving a document ----
// Treasury, inside the save's transaction (each joins it; false after the failing step was
// reported): the document's current-account entry, whether it can be read back, one cash movement
// of the document (category, detail, amount, movement type), and the seller's commissions of the
// settled documents and the one a sales credit note gives back.
extern std::function<bool(const TRComprobante& c)> insertaCCEmpre;
extern std::function<bool(int idComprobante)> existeCCEmpreDeComprobante;
extern std::function<bool(const TRComprobante& c, QChar rubro, const QString& detalle, double importe, quint8 tipoMovCaja)>
    insertaCajaComprobante;
extern std::function<bool(const TRComprobante& c, const TAComprobantesImpagos& impagos)> pagarComisionesVendedor;
extern std::function<bool(const TRComprobante& notaCredito)> pagarComisionesVendedorDescuento;
// Treasury, inside the save's transaction: one cash movement of a mixed payment's row (category
// "F"), with the card and the bank of the row (0 when none).
extern std::function<bool(const TRComprobante& c, const QString& detalle, double importe, quint8 tipoMovCaja,
    int idTarjeta, int idBanco)>
    insertaCajaCobroMixto;
// Treasury, inside the save's transaction: the collector's commission of a receipt.
extern std::function<bool(TRComprobante& recibo, int idCobrador)> generarComisionCobrador;
// Accounting, inside the save's transaction: a company's default cost-centre sub-concept (0 when
// none) and one allocation of a document to a sub-concept.
extern std::function<qint64(int idEmpresa)> getIdSubCCCptoEmpresa;
extern std::function<bool(qint64 idSubCCCpto, int idComprobante, int idEmpresa, const QDate& fecha, double importe)>
    insertaCentroDeCostosDet;
// A collection or payment recorded without its screen, in cash or against the current account, in
// three parts: prepararCobroPagoSinPantalla asks what the receipt needs before the save's
// transaction (false: cancelled) and fills the two others; grabar writes it inside that
// transaction for the documents and amount; completar prints and mails it after the commit.
struct TCobroPagoSinPantalla {
    std::function<bool(const TAComprobantesImpagos& impagos, const QDateTime& fecha, double importe)> grabar;
    std::function<void()> completar;
    // The receipt grabar recorded (0 before or when none).
    std::function<qint64()> idRecibo;
};
extern std::function<bool(bool efectivo, TOperCobranza oper, const TREmpresa& empresa, double importe,
    TCobroPagoSinPantalla& cobro)>
    prepararCobroPagoSinPantalla;
// Treasury, before the transaction: the change dialog of a cash sale (company, currency name,
// the company has no current account, cash received and amount to apply); false when cancelled.
extern std::function<bool(const TREmpresa& e, const QString& divisa, bool sinCtaCte, double& efectivoRecibido,
    double& importeAImputar)>
    abrirDlgVuelto;
// Fiscal printers: issues the saved document on its point of sale's fiscal printer and gives it the
// printer's number; false when it was not issued (the save then annuls the document).
extern std::function<bool(int idComprobante)> imprimirComprobanteFiscal;

// Lines of the document.
// Printing: the most lines the loaded print form takes; 0 when its lines go on over further pages
// or no form is loaded. Empty: the form sets no limit.
extern std::function<int()> renglonesFormulario;
// Articles: the pickers the line commands open, filled once their screens are built. Empty: the
// command is not offered.
extern std::function<bool(int idArticulo, int& idReemplazo)> elegirReemplazoArticulo;
extern std::function<bool(int idArticulo, bool compra, const Conjunto256& estados, QString& ids)> elegirVehiculos;
extern std::function<bool(int idArticulo, int& idDespacho)> elegirDespacho;
extern std::function<bool(int idArticulo, int unidades, const Conjunto256& estados, bool permiteAlta,
    QString& idsLotes, QString& idsSeries)>
    elegirLotesSeries;
// Companies: the article movements of a company.
extern std::function<void(int idEmpresa)> movimientosArticulosEmpresa;
// After the commit: the dispatch, the electronic authorisation, printing, mail, the unpaid report,
// the accounting entry and the labels of a purchase's articles.
extern std::function<void(const TRComprobante& c)> insertarExpedicionComprobante;
extern std::function<bool(int idComprobante, bool borrarCache)> autorizarComprobanteFE;
extern std::function<void(const TRComprobante& c, quint8 orden, bool soloPdf, QString& archivoPdf)> imprimirComprobante;
// Printing: the branch's order of document lines for a print.
extern std::function<quint8()> ordenImpresionRenglones;
extern std::function<void(const TRComprobante& c)> enviarComprobantePorMail;
extern std::function<void(int idEmpresa)> imprimeImpagosEmpresa;
// The editor's actions the session user is granted, by name: the window applies the rights to its
// own actions; an editor finishing a document without window takes them from here.
extern std::function<QSet<QString>()> accionesEditor;
extern std::function<void(const TRComprobante& c)> asentarComprobante;
extern std::function<void(int idComprobante)> abrirListaDePreciosFormatos;

// ---- Finishing a document and the editor's commands ----
// Treasury: the name of a currency.
extern std::function<QString(QChar divisa)> nombreDivisa;
// Treasury: the cheque picker over the company's rejected cheques (received ones for a sale), none
// of the excluded ids. Empty: no cheque can be added.
extern std::function<bool(bool venta, int idEmpresa, const QList<int>& excluidos, TRCheque& cheque)>
    elegirChequeRechazado;
// The mixed-payment dialog on the amount to collect; whatever the answer, the surcharge of the
// draft's rows comes back. True when accepted. Empty: not offered.
extern std::function<bool(double importe, double& recargo)> abrirCobroMixto;
// Treasury: the card-plans screen in pick mode (credit or debit plans); true with the plan chosen.
extern std::function<bool(bool debito, qint64& idTarjetaPlan)> elegirTarjetaPlan;
// Articles: the customs dispatch form on the draft's import-data row. Empty: not offered.
extern std::function<bool(qint64 idCompTmp)> abrirDespachosABM;
// Treasury, application of amounts: the payment-mode question (1 cash, 2 current account, 4
// combined) among the allowed modes, every mode for an empty list.
extern std::function<quint8(const QList<quint8>& permitidos)> abrirModoPago;
} // namespace GanchosFacturacion

// Without the treasury every amount is in the branch's currency ('P') at rate 1.
double CotizacionDivisaFacturador(QChar divisa);
QChar DivisaSucursalFacturador();
QChar DivisaEqSucursalFacturador();
double ConvertirDivisaFacturador(QChar desde, QChar hacia, double importe);
double ConvertirImporteADivisaFacturador(QChar divisa, double importe, double cotizacion);
