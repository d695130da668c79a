#pragma once
// What the cheque screens read and write: the viewer's list and notice, the moving of a payment
// date, the pictures of a cheque, the lists of the new own cheque dialog and the cheque pickers.

#include "Registros.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class QSqlQueryModel;

// ---- The payment-date notice ----

enum class TColorAviso { Oculto, Normal, Azul, Rojo };
struct TAvisoFechaCobro {
    QString texto;
    TColorAviso color = TColorAviso::Oculto;
};
// Days a cheque in portfolio may wait to be deposited after its payment date.
constexpr int kDiasMaxDeposito = 28;
// The notice for the cheque at the server's moment ahora.
TAvisoFechaCobro AvisoFechaCobro(const TRCheque& cheque, const QDateTime& ahora);

// ---- The viewer ----

// Live cheques of the active branch and company, by internal number (Id_Cheque, NroInterno,
// NroInternoNumerico).
bool AbrirIndiceCheques(QSqlQueryModel* modelo);
// The document kind's short name and its legal number ("Rec 0001-00000012"); empty for kind 0.
QString TipoYNroComprobanteCheque(quint8 tipo, const QString& sucursal, const QString& numero);
// A cheque an incoming or outgoing document uses cannot be deleted.
bool ChequeAfectadoPorComprobantes(const TRCheque& cheque);
QString AvisoChequeAfectado(const TRCheque& cheque);

enum class TResultadoFechaDeposito { Hecho, SinAsiento, Fallo };
// Moves the payment date and, with moverAsiento, the date of the cheque's current-account entry,
// in one transaction. Without that entry nothing changes.
TResultadoFechaDeposito CambiarFechaDepositoCheque(int idCheque, const QDate& fecha, bool moverAsiento);

// The live pictures of the cheque: Id_ChqImagenes, FechaHoraAlta, Frente, FileNameServer.
bool AbrirImagenesCheque(QSqlQueryModel* modelo, int idCheque);
// The bytes of a stored picture; false when the name holds none.
bool LeerImagenCheque(const QString& fileNameServer, QByteArray& imagen);
// The name a picture of the cheque is written under on this workstation.
QString NombreLocalImagenCheque(const TRCheque& cheque);
bool EliminarImagenCheque(int idChqImagen);

// ---- The new own cheque dialog ----

// The bank companies of the active own company: Id_BancoPropio and CodNom ("code - name").
bool AbrirBancosPropios(QSqlQueryModel* modelo);
bool AbrirChequerasBanco(QSqlQueryModel* modelo, int idBanco);
// Builds the numbers of the cheque book and lists the available ones, by value, leaving out those
// taken by the caller's unsaved operation: a number of the second list in any book of the first
// (both comma lists of integers; anything else excludes nothing).
bool AbrirNumerosDisponibles(
    QSqlQueryModel* modelo, int idChequera, const QString& notIdChequeraIN, const QString& notNroChequesIN);
// The number as stored: leading zeros removed, at least one character kept.
QString NormalizaNroCheque(const QString& numero);

struct TDatosChequeNuevo {
    TREmpresa banco;
    int idChequera = 0;
    QString nroCheque;
    QDate fechaCobro;
    bool esElectronico = false;
    double importe = 0;
};
// Fills the fields of an own cheque drawn on the bank; the other fields keep what they hold.
void CompletaChequeNuevo(const TDatosChequeNuevo& datos, TRCheque& cheque);
// The bank's current-account entries of own cheques still to be debited (at most limite).
QList<TRCCEmpre> ChequesDiferidosBanco(int idBanco, int limite);

// ---- The cheque pickers ----

struct TOpcionesChequesMuestra {
    bool soloEnCartera = false;
    bool porFechaRecibido = false;
    bool porFechaDeposito = false;
    bool deEmpresa = false;
    bool entregadosAVencer = false;
    TREmpresa empresa;
    QDate desde;
    QDate hasta;
};
// The browser's statement and caption.
QString SqlChequesMuestra(const TOpcionesChequesMuestra& opciones, QString& titulo);
// The cheques in portfolio, leaving out the ids given (zero ids ignored).
QString SqlChequesEnCartera(const QList<qint64>& excluir);
// The cheques received from (recibidos) or delivered to the company, leaving out the ids given.
QString SqlChequesEmpresa(bool recibidos, int idEmpresa, const QList<qint64>& excluir);
bool AbrirChequesMuestraModelo(QSqlQueryModel* modelo, const QString& sql);

struct TTotalesCartera {
    int enCarteraCant = 0;
    double enCarteraImporte = 0;
    int aDepositarHoyCant = 0;
    double aDepositarHoyImporte = 0;
};
// The payment date lies within the 30 days up to the moment (both ends included).
bool EnVentanaADepositar(const QDate& fechaDeposito, const QDateTime& ahora);
// Cheques in portfolio counted (rejected ones too) and summed (rejected ones not).
TTotalesCartera CalcularTotalesCartera(const QSqlQueryModel* modelo, const QDateTime& ahora);
