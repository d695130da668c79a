#pragma once
// The central data module: the program's one connection to the server, the active own company and
// branch, the point of sale, the typed one-value look-ups, the display formats and the table
// locks. Every other data layer runs its statements on DtMod's connection through ConsultaSQL.
//
// The look-ups are free routines that work on the global DtMod; without it (or without a row) they
// answer 0, empty text or false, which callers treat as "not set". A failing statement is reported
// by ConsultaSQL and also answers the empty value.

#include "ConsultaSQL.h"
#include "qmkMail.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>

class QSqlQueryModel;
class QSqlTableModel;

// How to reach the server; set by the login dialog. An empty socket means host and port.
struct TParametrosConexion {
    QString servidor;
    int puerto = 3306;
    QString socket;
    QString usuario;
    QString clave;
    QString base;
};

namespace GanchosDtMod {
// A point-of-sale default of the workstation for an own company and branch ("DefaultIdPtoVta",
// "DefaultIdPtoVtaRemitos" …). Empty: read from ZtWinReg, 0 when it does not exist.
extern std::function<int(qint64 idEntidad, int idSucursal, const QString& valor)> idPtoVtaRegistro;
// Runs just before the connection closes (the user log's "Fin de sesion"). Empty: nothing.
extern std::function<void()> antesDeDesconectar;
} // namespace GanchosDtMod

class TDtMod : public QObject {
    Q_OBJECT

public:
    static const QString NombreConexion;

    explicit TDtMod(QObject* parent = nullptr);
    ~TDtMod() override;
    TDtMod(const TDtMod&) = delete;
    TDtMod& operator=(const TDtMod&) = delete;

    // ---- Connection ----
    QSqlDatabase MyConnection() const;
    // Connects (time-out 60 seconds, never reconnecting by itself: temporary tables and locks
    // live on the connection) and fixes the session. A failure is reported and answers false.
    bool Conectar(const TParametrosConexion& parametros);
    // Runs the before-disconnect hook, closes the lookup datasets and the connection.
    void Desconectar();
    bool Conectado() const;

    // ---- Active own company and branch: the current rows of MyTEntidades and MyTSucursales ----
    // Opening puts the current row on the first row (by key); closing leaves no current row.
    bool AbrirEntidades();
    void CerrarEntidades();
    bool AbrirSucursales();
    void CerrarSucursales();
    // Reopens and moves to the row; false (current row unchanged) when there is none.
    bool UbicarEntidad(qint64 idEntidad);
    bool UbicarSucursal(int idSucursal);
    // Reads the current branch row again (after its options changed).
    bool RefrescaSucursal();

    // The current rows; an empty record when closed or the table is empty.
    const QSqlRecord& MyTEntidades() const { return m_entidad; }
    const QSqlRecord& MyTSucursales() const { return m_sucursal; }
    QVariant Entidad(const QString& campo) const { return m_entidad.value(campo); }
    QVariant Sucursal(const QString& campo) const { return m_sucursal.value(campo); }
    QString EntidadTexto(const QString& campo) const { return Entidad(campo).toString(); }
    qint64 EntidadInt(const QString& campo) const { return Entidad(campo).toLongLong(); }
    double EntidadReal(const QString& campo) const { return Entidad(campo).toDouble(); }
    bool EntidadBool(const QString& campo) const { return Entidad(campo).toBool(); }
    QDate EntidadFecha(const QString& campo) const { return Entidad(campo).toDate(); }
    QString SucursalTexto(const QString& campo) const { return Sucursal(campo).toString(); }
    int SucursalInt(const QString& campo) const { return Sucursal(campo).toInt(); }
    double SucursalReal(const QString& campo) const { return Sucursal(campo).toDouble(); }
    bool SucursalBool(const QString& campo) const { return Sucursal(campo).toBool(); }

    // ---- Typed one-value queries: the column named Result of the first row ----
    // No row gives 0, empty text or false; ok (when given) is false only when the statement failed.
    qint64 MyQInt(const QString& sql, bool* ok = nullptr);
    double MyQReal(const QString& sql, bool* ok = nullptr);
    QString MyQString(const QString& sql, bool* ok = nullptr);
    // A number is true when not 0; a text when it is "S" (the look-ups' yes/no answer) or "1".
    bool MyQBool(const QString& sql, bool* ok = nullptr);
    QByteArray MyQTinyBlob(const QString& sql, bool* ok = nullptr);
    // The server's clock (SELECT NOW()).
    QDateTime MyQGetDateTime();
    // A script of statements without result, reported on failure like a query.
    bool MySptTMP(const QString& script);

    // ---- Datasets screens bind to; owned here, empty until opened ----
    QSqlQueryModel* MyQPtosVtasSis() const { return m_qPtosVtasSis; }
    QSqlQueryModel* MyQTipPrecios() const { return m_qTipPrecios; }
    QSqlQueryModel* MyQComisionesMaestro() const { return m_qComisionesMaestro; }
    QSqlQueryModel* MyQDescuentosMaestro() const { return m_qDescuentosMaestro; }
    QSqlQueryModel* MyQArticulosRubros() const { return m_qArticulosRubros; }
    // The price type in use, MyQTipPrecios' current row: the one chosen last while it is still
    // listed, else the list's first row; 0 while the list is empty.
    quint8 TipoPrecioActual();
    // Moves the current row of MyQTipPrecios to the type; false (unchanged) when it is not listed.
    bool UbicarTipoPrecio(quint8 tipo);
    QSqlQueryModel* MyQSis_Periodos() const { return m_qSisPeriodos; }
    QSqlQueryModel* MyQActionsLists() const { return m_qActionsLists; }
    QSqlQueryModel* MyQAListsUsuarios() const { return m_qAListsUsuarios; }
    QSqlQueryModel* MyQActionsListsEspeciales() const { return m_qActionsListsEspeciales; }
    QSqlQueryModel* MyQAListsEspecialesUsuarios() const { return m_qAListsEspecialesUsuarios; }

    // Fills a model with the rows of a statement through ConsultaSQL; false leaves it empty.
    bool AbrirModelo(QSqlQueryModel* modelo, const QString& sql, const QString& componente);
    void AbrirLookups(bool activo);

private:
    bool leerFila(QSqlRecord& destino, const QString& sql, const QString& componente);
    QVariant resultado(const QString& sql, const QString& componente, bool* ok);

    QSqlRecord m_entidad;
    QSqlRecord m_sucursal;
    QSqlQueryModel* m_qPtosVtasSis;
    QSqlQueryModel* m_qTipPrecios;
    quint8 m_tipoPrecio = 0;
    QSqlQueryModel* m_qComisionesMaestro;
    QSqlQueryModel* m_qDescuentosMaestro;
    QSqlQueryModel* m_qArticulosRubros;
    QSqlQueryModel* m_qSisPeriodos;
    QSqlQueryModel* m_qActionsLists;
    QSqlQueryModel* m_qAListsUsuarios;
    QSqlQueryModel* m_qActionsListsEspeciales;
    QSqlQueryModel* m_qAListsEspecialesUsuarios;
};

// The only instance; nullptr before CreaDtMod and after LiberaDtMod.
extern TDtMod* DtMod;
// DtMod exists and is connected.
bool HayConexionDtMod();
// DtMod's connection; an invalid one without DtMod.
QSqlDatabase ConexionDtMod();

// Throws std::runtime_error("ERROR : Conector no inicializado. No encuentro db en Localhost") when
// the MySQL driver is missing.
void CreaDtMod();
void LiberaDtMod();
// Fills the utility units' hooks (the connection, the administrative users …) from DtMod.
void RegistrarDtMod();

// ---- Life cycle and active rows ----
void ActivaDatasetsDtMod(bool activo);
void RefrescaDatasetsDtMod();
// Runs the model's query again; answers the row to select again (the old one, or the last row
// when fewer remain; -1 when empty).
int ReabreQueryEnRecNo(QSqlQueryModel* modelo, int fila);
bool SetEntidadActiva(qint64 idEntidad);
bool SetSucursalActiva(int idSucursal);
qint64 GetIdEntidadActiva();
QString GetIdEntidadActivaStr();
int GetIdSucursalActiva();
QDateTime GetFechaHoraServidor();
// The server's time, read once for the document being made while a reading scope is open; the
// workstation's time when there is no connection.
QDateTime FechaHoraServidorDelDocumento();

// ---- Look-ups ----
QString GetRazonSocialEntidad(qint64 idEntidad);
int GetCodCondIVAEntidad(qint64 idEntidad);
QString GetNroCUITEntidad(qint64 idEntidad);
bool TieneSucursales(qint64 idEntidad);
int GetMaxIdSucursal(qint64 idEntidad);
QString GetCodSucursal(int idSucursal);
QString GetTituloPantallaSucursal(int idSucursal);
bool GetEmiteReciboX(int idSucursal);
bool GetEmiteRecibosLegales(int idSucursal);
int GetDefaultIdDepositoIN();
int GetDefaultIdDepositoOUT();
void SetDefaultIdDepositoIN(int idSucursal, int idDeposito);
void SetDefaultIdDepositoOUT(int idSucursal, int idDeposito);
int GetCodActividadEntidad(qint64 idEntidad);
void InicTasasIVAEntidad(qint64 idEntidad);
QString GetNroPtoVta(int idPtoVta);
int GetIdPtoVtaClase(int idPtoVta);
int GetPrimerIdPtoVtaEntidad(qint64 idEntidad);
int GetTipoPapel(int idPtoVta);
bool GetMismoNroFactNDebNCre(int idPtoVta);
bool GetConfirmaAlAutorizarFE(int idPtoVta);
bool GetRemitoEmiteGuiaT(int idPtoVta);
QString GetNroYDescPtoVta(int idPtoVta);
QString GetNotaNumerador(int idPtoVta, int tipo);
bool TienePtosVtaFE();
double GetPorcIVA(int idTasaIVA);
int GetTipoAFIP(int tipo);
QString GetDescripcionTipoTributo(int idTipoTributo);
QString GetNombreProvincia(int idProvincia);
QString GetNombrePais(int idPais);
QString GetNombreTipoDePrecio(quint8 tipo);
QString GetEqEnTablaArticulos(quint8 tipo);
int GetTipoCondicionPago(int idCondicionPago);
bool EsFeriado(const QDate& fecha);
int GetIdCuentaMailDefault();
int GetCantCuentasMail();
int GetPrimerIdCuentaMail();
void InicCalendarioConf(int idSucursal, qint64 idEntidad);
// The name must be a plain identifier (letters, digits, "_", "$", one "." for a schema); anything
// else, like an empty name or a failing statement, answers false without a message.
bool ExisteTabla(const QString& nombre);
bool ExisteUsuarioMySQL(const QString& usuario, const QString& host = QString());
bool EsAgentePercRet(bool esPercepcion, quint8 idTipoTributo, quint8 idProvincia);
bool GetAgentePercRet(
    bool esPercepcion, quint8 idTipoTributo, quint8 idProvincia, QString& concepto, int& id);
bool EsAgenteRetencion();

// ---- Points of sale ----
int GetIdPtoVtaDefault();
int GetIdPtoVtaDefaultFacturacionGral();
int GetIdPtoVtaDefaultFacturacionGralServicios();
int GetIdPtoVtaDefaultFacturacionFEx();
int GetIdPtoVtaDefaultRemitos();
int GetIdPtoVtaDefaultRecibosX();
int GetIdPtoVtaDefaultProyectos();
int GetIdProvinciaDeCodigoAfip(quint8 codigo);
void AbrirQPtosVtasSis();
QString GetProxNroPtoVta(qint64 idEntidad);
void InicNumeradoresPtoVta(int idPtoVta);

// ---- Display formats ----
int GetDecimalesImporte();
QString GetFormatoImporte();
int GetDecimalesPrecios();
int GetDecimalesUnidades();
int GetDecimalesPiezas();
// Empty without DtMod.
QString GetFormatoPrecio();
QString GetFormatoUnidades();
QString GetFormatoInsumos();
int GetDecimalesCotizacion();
QString GetFormatoCotizacion();
// Display formats of a list's columns, as its grid shows them: every real-number column takes the
// money format, every date (date-time) column the given mask ("dd/mm/yyyy", "DD/MM/YY hh:nn").
void FormateaCamposReales(QSqlQueryModel& dataset);
void FormateaCamposFecha(const QString& formato, QSqlQueryModel& dataset);
void FormateaCamposFechaHora(const QString& formato, QSqlQueryModel& query);
// Every statement of the form (the statements whose owner is the form's object name) is written to
// its debug file before it runs, as with QUERYDEBUG; off again with activo false. Nothing without
// DtMod or for an object that is not a named window.
void SetDebugQuerys(QObject* form, bool activo);

// ---- Table locks ----
// Nothing for an empty list. Refused (reported, false) while a transaction or another lock is
// open on the connection: LOCK TABLES would commit the one and release the other.
bool BloqueaTablas(const QString& lista);
bool DesbloqueaTablas();

// LOCK TABLES for the guard's lifetime.
class BloqueoTablas {
public:
    explicit BloqueoTablas(const QString& lista);
    ~BloqueoTablas();
    BloqueoTablas(const BloqueoTablas&) = delete;
    BloqueoTablas& operator=(const BloqueoTablas&) = delete;
    bool ok() const { return m_ok; }
    // Unlocks before the end of the scope.
    bool liberar();

private:
    bool m_ok = false;
};

// Deletes every row of an editable model and writes the deletion; false when it failed.
bool BorraTodosRegistrosQuery(QSqlTableModel* modelo);

// ---- Administrative users and mail ----
// "supervisor" and "tecnico" exactly: letter case counts.
bool EsNombreUsuarioTecnico(const QString& usuario);
// The connection's database user is an administrative one.
bool EsUsuarioTecnico();
// The account of CuentasMail (not deleted, of the active own company and branch) with its password
// in clear; it also applies the installation's mail settings (AplicarConfiguracionMail).
bool LeerCuentaMail(int idCuentaMail, TRCuentaMail& cuenta);
// The mail settings of the installation's INI section: "MailAutoridades" (a PEM file of authorities
// trusted besides the system's), the signature's "MailFirmaLogo", "MailFirmaLeyenda",
// "MailFirmaTelefono" and "MailFirmaWeb".
void AplicarConfiguracionMail();
// The address the account screen's SMS test mails to ("MailSmsPrueba"); empty when not set.
QString DireccionSmsPrueba();
