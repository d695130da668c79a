#pragma once
// The provinces' registries of gross-income perception and withholding rates (ARBA for Buenos
// Aires, AGIP for the city) as rates of the own company's companies: the registry servers and
// their connection, the bulk search into the temporary list Empresas_Percret_TMP, its writing into
// Empresas_PercRet, and the update of one company through the registry service.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// What tells one registry from the other.
struct TDefPadronIB {
    QString organismo; // "ARBA", "AGIP"
    int idProvincia = 0;
    QString tabla; // ArbaIB, AgipIB
    QString baseServidores; // the database on servers 2 and 3
    QString nombreZt; // "ZtArba": the connection message
    QString nombreLog; // "ZTArba": the log line
    QString captionBusqueda; // the progress caption before "i de n"
    QString sufijoCampos; // ARBA, Agip: the list's class and flag columns
    bool conHasta = true; // the look-up also asks the last day of the month
};
const TDefPadronIB& DefPadronArba();
const TDefPadronIB& DefPadronAgip();

// ---- Registry servers ----------------------------------------------------------------------------
// Three servers tried in order, each an installation setting of the section [Padrones] of the INI
// file: ServidorPadron<n> (a host, or the path of a Unix socket), PuertoPadron<n>, BasePadron<n>,
// UsuarioPadron<n> and ClavePadron<n> (scrambled with EncriptarTexto). No host or account is built
// in; an unset port or database takes 8808 and "Padrones" on server 1, 7800 and 3306 with the
// registry's own database on servers 2 and 3.

struct TServidorPadron {
    QString host;
    int puerto = 0;
    QString base;
    QString usuario;
    QString clave;
};
TServidorPadron ServidorPadron(const TDefPadronIB& def, int n);
// Opens (closing it first) the connection named nombreConexion to one server: 30 seconds to
// connect, no prompt. False when it did not open.
bool AbrirServidorPadron(const TServidorPadron& s, const QString& nombreConexion);

// One ICMP echo request to the host through an unprivileged datagram socket; false when the host
// does not resolve or the socket cannot be opened or written. Whether a reply comes is not looked at.
bool EnviarEcoICMP(const QString& host);

// The connection of one screen, named nombreConexion: server 1; when it fails, server 2 after an
// echo request to its host; when that fails, server 3 the same way. An echo that cannot be sent
// stops the attempts there. A host given as a socket path is on this machine and gets no echo.
// When every server was tried in vain the log gets "Servidores ZTArba no encontrados". True when
// connected; the caller closes it (CerrarServidorPadron) whatever happened.
bool ConectarServidorPadron(const TDefPadronIB& def, const QString& nombreConexion,
    const std::function<bool(const QString& host)>& eco = EnviarEcoICMP);
void CerrarServidorPadron(const QString& nombreConexion);

// ---- Bulk search and update ----------------------------------------------------------------------

struct TBusquedaPadron {
    bool disponible = false; // the month's registry is available
    int encontradas = 0; // rows of the list
    int cuitIncorrectos = 0;
    QString estado; // the status bar's text; empty when nothing was found
};

// Asks the service whether the month of fecha is available (the month message otherwise), reads
// the companies of the active own company and looks each valid CUIT up on the registry
// connection; the companies found make Empresas_Percret_TMP on the firm connection. progreso gets
// the caption and the position before each company.
TBusquedaPadron BuscarEmpresasEnPadron(const TDefPadronIB& def, QSqlDatabase registro, const QDate& fecha,
    const std::function<void(const QString& caption, int i, int n)>& progreso = {});

// The list's query: the rows of Empresas_Percret_TMP.
QString SqlListaPadron();

// Every earlier rate row of the registry's province of the own company is marked deleted (22) and
// the listed rows become the current ones, in one transaction: a failure leaves every company with
// the rows it had.
bool ActualizarPorcentajesPadron(const TDefPadronIB& def);

// One company through the registry service, with its messages; true when its new rate row was
// written. The marking and the insert run in one transaction.
bool ActualizaPadronArbaEmpresa(int IdEmpresa, const QDate& Fecha);
bool ActualizaPadronAgipEmpresa(int IdEmpresa, const QDate& Fecha);

// "El Padrón de " + month + " del " + year + " no se encuentra disponible, comuníquese con su
// Administrador" + cola + "."
QString MensajePadronNoDisponible(const QDate& fecha, const QString& cola = QString());
