#pragma once
// Electronic collection of unpaid instalments (kind 39): the own company's collection media (one
// per contract with a collection entity), the numbered batches of a month's instalments of a
// company category, and what a batch gives its channel: the bank's direct-debit file with its
// summary, uploaded by FTP, or the payment network's coupons (printed by the screen's layer).
//
// A batch is made in one transaction: the medium's row is locked for its next number, the batch
// takes its id from its own insert, and the chosen documents are locked and checked again, so two
// workstations making batches of one medium at once get two numbers and never share a document.
// The FTP password of a medium is stored encrypted with the installation key; plain values stored
// before are still read.

#include "Registros.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

class QSqlQueryModel;

// The channels are chosen by the entity's id.
inline constexpr int kEntidadCupon = 4; // payment network's coupons
inline constexpr int kEntidadDebitoDirecto = 6; // bank direct debit

inline const QString kMsjSinComprobantesLote
    = QStringLiteral("No se registran Comprobantes en el Período o ya se encuentran incluídos en otro lote.");
inline const QString kMsjLoteVacio = QStringLiteral("El Lote no contiene ningun comprobante.");

struct TRMedioCobroElect {
    int IdMcElectronico = 0;
    int IdEntidad = 0;
    QDate FechaHoraAlta;
    int IdMcElectEntidad = 0;
    QString Descripcion; // 80
    QString IdAsignado; // 20
    int IdBanco = 0;
    int ProxNroLote = 0;
    quint8 Metodo = 0;
    QString FrmCupon; // 20
    QString PathPDfsOUT; // 120
    TRFtp Ftp;
    // Plain FTP, without TLS: only for an account set so on purpose.
    bool FtpSinTLS = false;
    // Kept with the medium and edited in its panel.
    QString Observacion;
    QString FTPPathRespuesta; // 80
    // The contact lines of the direct-debit summary.
    QString ContactoNombre; // 60
    QString ContactoHorario; // 60
    QString ContactoTelefono; // 40
    QString ContactoMail; // 80
};
// Zero-fills the record, the FTP password included.
void LimpiaRMedioCobroElect(TRMedioCobroElect& r);

// The medium of that id whatever its state; false without a connection or a row.
bool LeerMedioCobroElectronico(int id, TRMedioCobroElect& r);
// Inserts (id 0, which then gets the new id) or updates the medium; the password goes encrypted.
// False with a message when the installation has no key to encrypt a password with.
bool GrabarMedioCobroElectronico(TRMedioCobroElect& r);
bool EliminarMedioCobroElectronico(int id);
// The entity's name; empty for 0 or without a connection.
QString GetEntidadMedioCobro(qint16 idEntidad);

// The stored form of a password ("NVGCM1:…"); a value without the mark is plain text.
QString CifrarClaveFtp(const QString& clave);
bool DescifrarClaveFtp(const QString& guardada, QString& clave);

// ---- Lists of the screens ------------------------------------------------------------------------

// The active own company's live media.
bool AbrirMediosCobroModelo(QSqlQueryModel* modelo);
// Id_McElectEntidad, EntidadMPE of the live entities.
bool AbrirEntidadesCobroModelo(QSqlQueryModel* modelo);
// Id_Empresa, CodNom of the own bank accounts.
bool AbrirBancosPropiosModelo(QSqlQueryModel* modelo);
// Id_Categoria, Categoria of the live company categories.
bool AbrirCategoriasEmpresaModelo(QSqlQueryModel* modelo);
// The live batches of the active own company with CantComp, Usuario and EstadoSTR.
bool AbrirLotesModelo(QSqlQueryModel* modelo);

// ---- Batches -------------------------------------------------------------------------------------

// The period's text as batches and files carry it: "MARZO 2024" (conBlanco) or "MARZO2024".
QString PeriodoLote(const QDate& fecha, bool conBlanco);

// Ids ("3,7,12") of the unpaid instalments dated in the month of the period, of companies of the
// category, in the session's scope and in no live batch; empty when none.
QString ComprobantesCandidatosLote(const QDate& periodo, int idCategoria);

struct TLoteGenerado {
    qint64 IdLote = 0;
    int NroLote = 0;
    QString Descripcion;
    int Comprobantes = 0;
};
enum class TResultadoLote { Generado, SinComprobantes, Fallido };
// Makes the batch of the medium with the documents of ids still unpaid and in no live batch, in one
// transaction (run again on a conflict). SinComprobantes when none of them is left; nothing is
// written then.
TResultadoLote GenerarLoteMedioCobro(
    int idMedio, const QDate& periodo, const QString& ids, TLoteGenerado& lote);
// Marks the batch and its document rows deleted (3): its documents are free again.
bool EliminarLoteMedioCobro(qint64 idLote);
// The ids of the batch's documents; false (with the message) when it has none.
bool ArmaWIdsCompINFromLote(qint64 idLote, QString& ids);

// One document of a batch, as the files and coupons read it.
struct TComprobanteLote {
    int IdComprobante = 0;
    int IdEmpresa = 0;
    QDate Fecha;
    QDate Vence;
    QDate Vence2;
    QString CodigoEmpresa;
    QString NombreEmpresa;
    QString NroDoc;
    QString NroComprobante;
    QString Concepto;
    QString CBU;
    double Total = 0;
    double TotalVto = 0;
};
QList<TComprobanteLote> ComprobantesLote(const QString& ids);

// ---- Direct debit ----------------------------------------------------------------------------------

struct TEmisorDebito {
    QString IdAsignado;
    QString Cuit; // digits
    QString RazonSocial;
    QString Contacto;
    QString Horario;
    QString Telefono;
    QString Mail;
};

// The customer code of files and coupons: the last five characters left-padded with "0" to 7.
QString CodigoClienteC7(const QString& codigoEmpresa);
// The amount in cents as digits ("1234.5" gives "123450").
QString CentavosImporte(double importe);
// Whether an amount can be debited: not negative and at most ten digits of cents (the record's
// field); the files are refused otherwise.
bool ImporteCabeEnDebito(double importe);
// One detail record (without its CR); the last one carries its padded period and 40 blanks.
QString RegistroDebitoDirecto(
    const TComprobanteLote& c, const TEmisorDebito& e, const QString& periodo, bool ultimo);
// The main file's bytes: records separated by CR, ended by CR LF, in Windows-1252.
QByteArray ArchivoDebitoDirecto(
    const QList<TComprobanteLote>& comprobantes, const TEmisorDebito& e, const QString& periodo);
// The summary's bytes: a line per due date with its count and total, then the contact lines.
QByteArray RemitoDebitoDirecto(const QList<TComprobanteLote>& comprobantes, const TEmisorDebito& e);
// The main file's name for the entity's number: "MAIN" and its first three characters, which may
// not lead out of the folder. Empty when nothing valid is left.
QString NombreArchivoDebito(const QString& idAsignado);

// Writes both files into the medium's folder. The period is that of the batch's documents. A
// customer with an invalid CBU stops everything before any file is written (with its message).
bool ArmaArchivosDebitoDirecto(const TRMedioCobroElect& m, const QList<TComprobanteLote>& comprobantes,
    QString& archivoPrincipal, QString& archivoRemito);
// Connects to the medium's FTP server and uploads both files into its upload folder, replacing
// what the server holds of that name. True when both arrived whole.
bool SubirArchivosDebitoDirecto(
    const TRMedioCobroElect& m, const QString& archivoPrincipal, const QString& archivoRemito);
// The whole send of a direct-debit batch: the files, the question before connecting, the upload
// and its message. The files are deleted after an upload, whatever its outcome; they stay when the
// user declines or the connection fails. True when the batch arrived.
bool EnviarDebitoDirecto(const TRMedioCobroElect& m, const QList<TComprobanteLote>& comprobantes, int nroLote,
    const QString& descripcionLote);

// ---- Coupons ---------------------------------------------------------------------------------------

// The coupon's barcode digits before the check digit.
QString DigitosCodigoBarrasCupon(const QString& idAsignado, const TComprobanteLote& c);
// Appends the check digit. False (with the barcode message) for a text with anything but digits or
// longer than the weights reach.
bool AgregaDigitoVerificador(QString& digitos);
// The coupon's PDF file inside the folder: the customer's name, "_" and the batch's month and
// year, in upper case.
QString ArchivoPdfCupon(const QString& carpeta, const QString& nombreEmpresa, const QDate& fechaLote);
