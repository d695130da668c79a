#pragma once
// Article storage: reading an article row into a TRArticulo, inserting and updating rows from it,
// walking the articles in code order and the small one-article questions other units ask.
//
// Every statement runs on the program's connection through ConsultaSQL with the owner
// "DtModArticulos"; a server error is reported there and the procedure answers its empty value.
// Without an open connection the procedures answer false, 0 or empty text and touch nothing.
//
// "Within the scope" below means the session user's scope condition with flags 33: not deleted,
// and of the active own company when the user is bound to it.

#include "RegistrosArticulos.h"
#include "qmkRConj.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>

// The table the storage procedures marked "table setting" work on: "Articulos", or a staging
// table of the same shape while the article import fills it. Only a plain identifier is taken;
// anything else is refused (false) and the setting stays as it was.
QString GetTablaArticulos();
bool SetTablaArticulos(const QString& tabla);
void RestableceTablaArticulos();

// Clears the record and gives it the defaults of a new article of the active own company and
// branch (unit 7, VAT rate 5 with its percentage, fully taxed, pesos, listed, sold, bought,
// keeping stock, kind 1, active).
void InicArticulo(TRArticulo& r);

// Modes of LeerArticulo.
enum TModoLeerArticulo : quint8 {
    LeerArtXId = 0,
    LeerArtXCodigo = 1,
    LeerArtXCodigoExtenso = 2,
    LeerArtXDescripcion = 3,
};

// Clears the record and loads the first article whose id (mode 0, any scope) or code, extended
// code or description (modes 1 to 3, within the scope; an empty text finds nothing) equals the
// value. True when a row was found. Without a connection: false and the record untouched.
// (table setting)
bool LeerArticulo(quint8 modo, const QVariant& valor, TRArticulo& r);

// Inserts the record as a new row (texts cut to their columns) and reloads it from that row, so
// the new id and the table's defaults come back. The result is the reload's.
bool InsertaArticulo(TRArticulo& r);

// Inserts the records as new rows with one statement, in the list's order (texts cut to their
// columns); nothing is read back. An empty list is true. (table setting)
bool InsertaArticulos(const QList<TRArticulo>& articulos);
// Every article of the table, of every own company and state, in id order, each record as
// LeerArticulo fills it, until cadaUno answers false. False when the query failed. (table setting)
bool RecorrerArticulos(const std::function<bool(const TRArticulo&)>& cadaUno);

// Writes every stored field of the record into the row of its id. With id 0 nothing is written
// and "Parametro debe tener cargo el campo Id" is shown. (table setting)
bool ActualizaArticulo(const TRArticulo& r);

// Marks deleted (22) every article whose code is NULL or blank. (table setting)
bool AnulaArticulosSinCodigo();

// Lines of Ventas of the article of one of the document types and, when states is not empty, in
// one of the states, within the scope. An empty set of types counts nothing.
int GetCantVentasArticulo(
    int idArticulo, const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados);
// Articles within the scope.
int GetCantArticulos();

// Navigation in code order: codes compare right-aligned to 20 characters (CompletarCodigo), so
// "9" comes before "10". Each answers true and the id when a row within the scope is found, false
// and 0 otherwise. (table setting)
bool GetIdPrimerArticulo(int& id);
bool GetIdUltimoArticulo(int& id);
bool GetIdArticuloSiguiente(const QString& codigo, int& id);
bool GetIdArticuloAnterior(const QString& codigo, int& id);
bool GetIdArticuloXCodigo(const QString& codigo, int& id);

// One-column look-ups by article id, with no scope. Those marked "always" query even for id 0;
// the others answer their default for 0 without querying.
void GetCodigoArticulo(int idArticulo, QString& codigo); // always; (table setting)
double GetDescuentoFijoArticulo(int idArticulo); // always; (table setting)
double GetCostoUltimaCompraArticulo(int idArticulo);
bool ManejaStockArticulo(int idArticulo); // (table setting)
bool UsaLotesArticulo(int idArticulo); // (table setting)
bool EsOfertaArticulo(int idArticulo); // (table setting)
int GetIdUnidadArticulo(int idArticulo);
int GetIdArtBase(int idArticulo);
double GetCantidadXPaqueteDeArticulo(int idArticulo);
void GetUbicacionFisicaArticulo(int idArticulo, QString& ubicacion); // (table setting)
// The code, " - " and the description.
void GetCodDescArticulo(int idArticulo, QString& texto);
// The article has notes that are neither annulled nor deleted.
bool GetCantNotasArticulo(int idArticulo);
// The article has replacements that are not deleted.
bool GetCantReemplazosArticulo(int idArticulo);

void GetNombreMarca(int idMarca, QString& marca);
void GetDescAbrevUnidadMedida(int codigoUnidad, QString& texto);
void GetDescripcionUnidadMedida(int codigoUnidad, QString& texto);
// The article of the newest live row of the supplier with that supplier code; 0 when none, for an
// empty code or for supplier 0.
int GetIdArticuloXCodigoProveedor(const QString& codigoProveedor, int idProveedor);
