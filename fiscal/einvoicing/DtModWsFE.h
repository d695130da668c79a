#pragma once
// Authorisation of a saved sales document by the agency's electronic-invoicing service: the
// document's calculated snapshot is sent and, on approval, its CAE, due date and the number the
// agency gave are stored. A refusal or a failure leaves the document pending, saved and unchanged.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace GanchosFE {
// The multi-select document browser over the listed ids ("12,15"), titled as given; true when the
// user confirmed a choice, which is left in ids. Empty: no choice is possible.
extern std::function<bool(const QString& titulo, QString& ids)> seleccionarComprobantes;
} // namespace GanchosFE

// The snapshot of one document as the authorisation reads it.
struct TComprobanteFE {
    struct Iva {
        int idTasaIVA = 0;
        double porcIVA = 0;
        double baseImp = 0;
        double importeIVA = 0;
    };
    struct Tributo {
        int idTributo = 0;
        int idGrupoAFIP = 0;
        double porc = 0;
        double baseImp = 0;
        double importe = 0;
    };
    qint64 idComp = 0;
    int idPtoVta = 0;
    int tipo = 0;
    QString nroPtoVta;
    QDateTime fechaHora;
    QDate vence;
    qint64 idEmpresa = 0;
    QString cuit;
    int codCondIVA = 0;
    bool esConcepto = false;
    bool esFEx = false;
    double totalFinal = 0;
    double netoGravadoFinal = 0;
    double netoNoGravadoFinal = 0;
    QChar divisa = QLatin1Char('P');
    double cotizacion = 1;
    QList<Iva> iva;
    QList<Tributo> tributos;
};

// The snapshot loaded by the last CargarComprobanteFE.
const TComprobanteFE& ComprobanteFEActual();

bool AutorizarComprobanteFE(int idComprobante, bool borrarCache);
bool CargarComprobanteFE(int idComprobante);
// Stores the result in the snapshot and the document's index row.
bool GrabarCAE(int idComprobante, bool autorizado, const QString& cae, const QDate& vencimiento);
int GetCantComprobantesFENoAutorizados(const QDate& fecha);

// A request for authorisation whose answer has not been stored yet (table WSFEIntentos): written
// and committed before the request leaves, cleared by the answer, so that a lost answer is looked
// for at the agency before the document is sent again.
struct IntentoFE {
    bool hay = false;
    int entorno = 0;
    int ptoVta = 0;
    int tipo = 0; // the agency's type
    qint64 numero = 0;
};
IntentoFE LeerIntentoFE(qint64 idComp);
bool RegistrarIntentoFE(qint64 idComp, int entorno, int ptoVta, int tipoAfip, qint64 numero);
bool BorrarIntentoFE(qint64 idComp);
// The approval, the agency's number and the end of the attempt, in one transaction.
bool GrabarAprobacionFE(qint64 idComp, const QString& cae, const QDate& vto, qint64 numero);

// The agency's code of the receiver's VAT condition for the system's condition; 0 when the agency
// has none for it (not registered, not responsible).
int CondicionIVAReceptorAFIP(int codCondIVA);

// The service addresses (INI settings with the agency's published defaults).
QString DireccionLoginFE(bool test);
QString DireccionWSFEv1(bool test);
// The installation's list of hosts that get OpenSSL's lower security level, applied to the HTTPS
// client (INI HostsSeguridadReducida; by default the agency's production hosts).
void AplicarHostsSeguridadReducidaFE();
