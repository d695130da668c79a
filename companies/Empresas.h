#pragma once
// The companies data layer: reading a company into a TREmpresa, inserting one, walking the
// companies in code order, testing a company's state and tax id, single columns of a company,
// and the rows that hang on a company (delivery places, registry rates, exemptions, additional
// data, messages and the profile photo).
//
// Every statement runs on the program's connection through ConsultaSQL with the owner
// "DtModEmpresas". Without the data module (CreaDtModEmpresas) or without an open connection the
// routines answer false, 0 or empty text and touch nothing.
//
// "Within the user's scope" means the session user's scope condition (GetFiltroPtoVtaDenegados):
// not deleted, and the user's seller, the active branch and the active own company as far as the
// user is bound to them. Code order is that of the stored function CompletarCodigo (codes
// right-aligned to 20 characters), so code 9 comes before code 10.

#include "Registros.h"
#include "qmkRConj.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>

class QSqlQueryModel;

// The data module of the companies: the lists other screens walk. The one instance lives from
// CreaDtModEmpresas to LiberaDtModEmpresas.
class TDtModEmpresas : public QObject {
    Q_OBJECT

public:
    explicit TDtModEmpresas(QObject* parent = nullptr);
    ~TDtModEmpresas() override;
    TDtModEmpresas(const TDtModEmpresas&) = delete;
    TDtModEmpresas& operator=(const TDtModEmpresas&) = delete;

    // The companies of a class set, (re)opened by AbrirQEmpresasXClase.
    QSqlQueryModel* MyQEmpresasXClase() const { return m_qEmpresasXClase; }
    // The classes the screens offer (ClasesEmpTMP), reopened by CreaClasesEmpTMP.
    QSqlQueryModel* MyQEmpClasesSis() const { return m_qEmpClasesSis; }

private:
    QSqlQueryModel* m_qEmpresasXClase;
    QSqlQueryModel* m_qEmpClasesSis;
};

extern TDtModEmpresas* DtModEmpresas;
void CreaDtModEmpresas();
void LiberaDtModEmpresas();

namespace GanchosEmpresas {
// Lets the user choose the picture file stored as a company's profile photo; an empty text when
// cancelled. Empty: no file is ever chosen.
extern std::function<QString()> elegirArchivoFotoPerfil;
} // namespace GanchosEmpresas

// ---- Companies table --------------------------------------------------------------------------

// The table LeerEmpresa, InsertaEmpresa, the navigation and most column routines work on:
// "Empresas", or the import's temporary copy while a file is read. Only a plain identifier of up
// to 15 characters is taken; anything else is refused (false) and the setting stays as it was.
QString GetTablaEmpresas();
bool SetTablaEmpresas(const QString& tabla);
void RestableceTablaEmpresas();

// ---- One company ------------------------------------------------------------------------------

// Modes of LeerEmpresa.
enum TModoLeerEmpresa : quint8 {
    LeerEmpXId = 1,
    LeerEmpXCodigo = 2,
    LeerEmpXNombre = 3,
    LeerEmpXCUIT = 4,
};

// Clears the record and reads one company into it; true when a row was found. Mode 1 by id with
// no scope (deleted companies and those of other own companies included); modes 2 to 4 by code,
// name or tax id within the user's scope. Mode 4 compares the stored tax id without "-" and
// blanks with the value as given, so callers pass the digits alone. An empty value or an unknown
// mode finds nothing.
bool LeerEmpresa(quint8 modo, const QVariant& valor, TREmpresa& e);

// Inserts the record as a new company (country 0 becomes 200; texts cut to their columns) and
// reads it back into the record, so e.IdEmpresa is the new id. The result is the read-back's.
bool InsertaEmpresa(TREmpresa& e);
// Inserts the records, in order, in one statement, each as InsertaEmpresa does; nothing is read
// back. True for an empty list.
bool InsertaEmpresas(const QList<TREmpresa>& empresas);
// Every company of the table in id order, each record as LeerEmpresa mode 1 fills it, until
// cadaUna answers false. False when the statement failed.
bool RecorrerEmpresas(const std::function<bool(const TREmpresa&)>& cadaUna);

// Code + " - " + name.
QString CodNomEmpresa(const TREmpresa& e);

// ---- Tests ------------------------------------------------------------------------------------

// True when a company of one of the classes (all of them for an empty set) within the user's
// scope carries the tax id, compared by digits. With mostrar it then says which company.
bool ExisteCUITEmpresa(const QString& cuit, const SetOfClasesEmpresas& clases, bool mostrar);
// State 45; with mostrar it then shows "Empresa bloqueada para realizar cualquier tipo de
// Operación". False for id 0.
bool EsEmpresaBloqueada(int idEmpresa, bool mostrar);
// State 47. False for id 0.
bool EsEmpresaSupervisada(int idEmpresa);

// ---- Navigation in code order, within the user's scope -----------------------------------------
// Each answers true and the id when one is found, false and 0 otherwise.

bool GetIdPrimeraEmpresa(int& id);
bool GetIdUltimaEmpresa(int& id);
bool GetIdEmpresaSiguiente(const QString& codigo, int& id);
bool GetIdEmpresaAnterior(const QString& codigo, int& id);
bool GetIdEmpresaXCodigo(const QString& codigo, int& id);

// ---- Lists ------------------------------------------------------------------------------------

// (Re)opens DtModEmpresas->MyQEmpresasXClase() with the companies of the classes (every class for
// an empty set or exactly '*') within the user's scope, by code or by name for those orders and
// unordered otherwise. True when rows were found.
bool AbrirQEmpresasXClase(TEmpresasOrdenadasX orden, const SetOfClasesEmpresas& clases);

// ---- Single columns by id, without scope ----------------------------------------------------
// Id 0 answers the default shown without a query.

bool TieneCuentaCC(int idEmpresa); // false
QChar GetDivisaDeEmpresa(int idEmpresa); // 'P', also for an empty column
void GetCodigoEmpresa(int idEmpresa, QString& codigo);
QString GetCodigoEmpresa(int idEmpresa);
void GetNombreDeEmpresa(int idEmpresa, QString& nombre);
QString GetNombreDeEmpresa(int idEmpresa);
// Code + "-" + name.
void GetCodigoNombreEmpresa(int idEmpresa, QString& codigoNombre);
QString GetCodigoNombreEmpresa(int idEmpresa);
void GetCUITEmpresa(int idEmpresa, QString& cuit);
QString GetCUITEmpresa(int idEmpresa);
int GetCodCondIVAEmpresa(int idEmpresa);
int GetTipoDocumentoDeEmpresa(int idEmpresa);
int GetIdVendedorDeEmpresa(int idEmpresa);
double GetComisionCobradorEmpresa(int idEmpresa);
// How many of EMail, EMail2 and EMailCC are not empty.
int GetCantEMailsEmpresa(int idEmpresa);
// Index 0 and 1: EMail; 2: EMail2; 3 and above: EMailCC.
void GetEMailEmpresa(int idEmpresa, quint8 indice, QString& email);
QString GetEMailEmpresa(int idEmpresa, quint8 indice);
bool EmpresaRecibeComprobantesMiPyMEs(int idEmpresa);

// Moves FechaUltimaOper forward to the date: only when the date is later than the stored one or
// none is stored, so saving an older document never moves it back. It runs on the program's
// connection, so that inside a document's save it belongs to the save's transaction, and answers
// false when the write failed (reported), so that the save is undone. A company 0 or a null date
// has nothing to move.
bool SetFechaUltimaOperEmpresa(int idEmpresa, const QDate& fecha);
// The statement SetFechaUltimaOperEmpresa sends, for a caller that sends it with others; empty when
// there is nothing to write.
QString SQLFechaUltimaOperEmpresa(int idEmpresa, const QDate& fecha);
void SetFechaCambioDatosEmpresa(int idEmpresa, const QDate& fecha);
void SetCategoriaEmpresa(int idEmpresa, int idCategoria);

// Companies not deleted of the active own company.
int GetCantEmpresas();
// The highest id of the class, without scope; 0 for the character 0.
int GetUltIdEmpresaDeClase(QChar clase);

// ---- Delivery places --------------------------------------------------------------------------

// Clears the record and reads the place unless it is deleted; true when found.
bool LeerLugarEntrega(int idEmpLugEntrega, TRLugarEntrega& l);
// Adds the company's place "Domicilio Fiscal" (code 'DF') from its own address. True when the
// statement ran (also for a company that does not exist, and at once for id 0); every call adds
// a place.
bool InsertaLugarEntregaDomicilioFiscal(int idEmpresa);

// ---- Registry rates, exemptions, additional data, messages ------------------------------------

// The latest registry publication of a company's perception and withholding rates for a tax type
// and province (a row of Empresas_PercRet).
struct TRPercRetEmpresa {
    int IdEmpresaPercRet = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    QDateTime FechaAlta;
    int IdEmpresa = 0;
    QString CUIT;
    quint16 IdTipoTributo = 0;
    quint16 IdProvincia = 0;
    QDate FPublicacion;
    QDate FDesde;
    QDate FHasta;
    QString ClaseARBA;
    QString Alta_BajaARBA;
    QString CambioUltPerARBA;
    double Percepcion = 0; // percent
    double Retencion = 0; // percent
    quint16 GrupoPercepcionARBA = 0;
    quint16 GrupoRetencionARBA = 0;
    bool ModoSincro = false;
    QString Usuario;
    quint8 Estado = 0;

    friend bool operator==(const TRPercRetEmpresa&, const TRPercRetEmpresa&) = default;
};

// Clears the record and reads the row with the latest FPublicacion that is neither annulled nor
// deleted; true when found. False for id 0 (the record then untouched).
bool LeerPercRetEmpresa(int idEmpresa, int idTipoTributo, int idProvincia, TRPercRetEmpresa& r);

// Whether the company has an exemption for the agent regime that is not deleted; fechaHasta is
// the end date of the latest one (by id), null when none. False and null for either id 0.
bool GetExencionEmpresa(int idEmpresa, int idAgentePercRet, QDate& fechaHasta);

// A column of the company's additional data as text. The column name is the program's, never
// the user's: anything but a plain identifier gives empty text, as do id 0 and an empty name.
QString GetCampoEmpresaAux(int idEmp, const QString& campo);

// True when the company has a message that is not deleted.
bool GetCantMensajesEmpresa(int idEmpresa);

// ---- Profile photo ----------------------------------------------------------------------------
// The photo's bytes live in the firm database's file table under a server file name; the
// company's additional data keep only that name.

// Copies the photo into a new file of the temporary folder and gives its path; true when the
// file exists. A name whose bytes are missing gives an empty file (still true); no name gives
// false.
bool LeerFotoPerfilEmpresa(int idEmpresa, QString& ruta);
// Lets the user choose the picture (GanchosEmpresas::elegirArchivoFotoPerfil) and stores it.
bool GuardarFotoPerfilEmpresa(int idEmpresa);
// Stores the file's bytes unchanged under a new server name and points the company's reference
// at it; the earlier photo stays stored. False for id 0 or a file that cannot be read.
bool GuardarFotoPerfilEmpresa(int idEmpresa, const QString& archivo);
