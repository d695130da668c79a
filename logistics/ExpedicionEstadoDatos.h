#pragma once
// One step of a dispatch and its checklist: the state's catalogue row, the step row, the checks
// that must pass before the step is confirmed or the goods are picked up, the pictures of the step
// (their bytes in ArchivosServidor), and the customer's mail on confirmation.

#include "qmkMail.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// A row of ExpedicionEstados.
struct TREstadoExp {
    int IdEstadoExp = 0;
    QString EstadoExp;
    bool UsaImagenes = false;
    bool UsaScanDocumento = false;
    bool UsaBultos = false;
    bool UsaEtiqueta = false;
    bool UsaZunchos = false;
    bool UsaGuiaTransporte = false;
    bool ChkEmpleado = false;
    bool ChkResponsable = false;
    bool ChkPeso = false;
    bool ChkFilm = false;
    bool ChkReparto = false;
    bool PermiteRetirarPorCliente = false;
    bool EnviarMailAlConfirmar = false;
    int IdCuentaMailEnvio = 0;
};

// A row of ExpedicionComprobantesEstadosExp.
struct TRPasoExp {
    qint64 IdExpCompEstados = 0;
    qint64 IdExpComp = 0;
    int IdEstadoExp = 0;
    QDateTime FechaHoraAlta;
    QDateTime FechaHoraFin;
    qint64 IdEmpEmpleado = 0;
    qint64 IdEmpResponsable = 0;
    bool ChkImagenes = false;
    bool ChkScanDocumentoExpreso = false;
    bool ChkBultos = false;
    bool ChkEtiqueta = false;
    bool ChkZunchos = false;
    bool ChkGuiaTransporte = false;
    bool ChkEmpleado = false;
    bool ChkResponsable = false;
    bool ChkPeso = false;
    bool ChkFilm = false;
    bool ChkReparto = false;
    int Bultos = 0;
    qint64 IdEmpRetira = 0;
    QString Comentario;
    quint8 Estado = 0;
};

// The active state's row; false when there is none.
bool LeerEstadoExp(int idEstadoExp, TREstadoExp& e);
// The first step of the dispatch in the state; false when there is none.
bool LeerPasoExp(qint64 idExpComp, int idEstadoExp, TRPasoExp& p);
// Writes the step's checklist, employees, packages, comment, pick-up company, state and end time.
bool GuardarPasoExp(const TRPasoExp& p);

// The button the checks are made for.
enum class TBotonExp { Confirmar, RetiraEnDeposito };
// The first check that fails, as the text shown to the user; empty when all pass.
QString ValidarTareasEstado(const TREstadoExp& e, const TRPasoExp& p, TBotonExp boton);

// Confirms the step (9 with its end time) and opens the step of the next state, in one transaction.
bool ConfirmarPasoExp(TRPasoExp& p);
// Records the pick-up (the company, the comment, the step confirmed without end time) and opens the
// step of the last state, in one transaction.
bool RetiraEnDepositoExp(TRPasoExp& p, qint64 idEmpRetira, const QString& comentario);

// Who may take the goods at the warehouse: a company that is not a customer, or the document's own
// customer. Another customer is refused with the text shown to the user; empty when accepted.
QString RechazoRetiro(const QString& nombre, QChar clase, qint64 idEmpresa, qint64 idEmpresaComprobante);

// The server file name of the picture in its slot (1 to 255) of a dispatch.
QString NombreServidorImagenExp(qint64 idExpComp, int slot, bool esDocumento, int aleatorio);

// Stores the files of the slots (index 0 is slot 1; empty slots skipped) as pictures of the step:
// the bytes and the picture rows in one transaction; the local files are deleted only after it
// commits. faltantes receives the listed files gone from the folder (not stored). False when
// nothing was stored because the write failed.
bool CargarImagenesPaso(const TRPasoExp& p, bool esDocumento, const QStringList& archivos, QStringList& faltantes);
// Writes the picture into the session's private temporary folder and gives the path; empty when it
// cannot be read.
QString BajarImagenPaso(qint64 idExpCompEstImg);
// Marks the picture removed; its bytes stay.
bool EliminarImagenPaso(qint64 idExpCompEstImg);
// How many pictures (or documents) of the step are present.
int CantImagenesPaso(qint64 idExpCompEstados, bool esDocumento);
// The SQL of the step's pictures or documents (Id_ExpCompEstImg, FileName).
QString SqlImagenesPaso(qint64 idExpCompEstados, bool esDocumento);

// The mail sender; tests put a stand-in in its place.
namespace GanchosExpedicion {
extern std::function<bool(const TRCuentaMail&)> enviarMail;
}
// Mails the customer that the order was dispatched, when the state asks for it (its account set):
// asks first, attaches the step's current outside document, and says how it went.
void EnviarMailDespacho(const TREstadoExp& e, const TRPasoExp& p, int idComprobante);
