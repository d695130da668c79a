#pragma once
// Document lines: the rows of Ventas, one per line of every stored document, and the line records
// TRCompDetalle that carry them. Reading, inserting and rewriting lines, deleting or re-stating the
// lines of a document, of one line or of one article, undoing the stock a document moved, giving
// back the stock of an order whose state changes, and small questions about lines.
//
// Texts are cut to their column lengths before they are written; every value reaches SQL through
// the literal builders. Writes of several rows run in one transaction, which joins the caller's
// when there is one (the saver of a new document writes header, lines and stock together). No stock
// is written by the line writers themselves: the saver moves it.
//
// Every id argument of 0 makes an operation do nothing and answer false, 0 or an empty result,
// unless told otherwise.

#include "Registros.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QSqlRecord;

// One document with its lines.
struct TRComprobanteConDetalle {
    TRComprobante Comprobante;
    TARCompDetalle Detalle {};

    friend bool operator==(const TRComprobanteConDetalle&, const TRComprobanteConDetalle&) = default;
};

// ---- Records ------------------------------------------------------------------------------------

void InicRCompDetalle(TRCompDetalle& d);
void InicACompDetalle(TARCompDetalle& a);
// Clears the line and copies the header's own company, branch, point of sale, id, issuer code,
// kind, currency and rate, company, date, seller and state; Hora is the server's time, the line
// moves no stock and has no warehouse.
void CopiaComprobanteADetalle(const TRComprobante& c, TRCompDetalle& d);

// ---- Lines --------------------------------------------------------------------------------------

// Clears the record and loads the line; true when found.
bool LeerVenta(int idVenta, TRCompDetalle& d);
// The header and every line, in the order they were stored. False when the header or its lines
// are missing, and when the document has more lines than the record holds (the first 128 are
// read all the same).
bool LeerComprobanteCompleto(int idComprobante, TRComprobanteConDetalle& c);
// Inserts every slot that holds data (texts cut in the slots themselves) and gives each its new
// IdVenta. All of them or none: false when the insert failed.
bool InsertaVentas(TARCompDetalle& lineas);
// Lines a caller filled with their article, code, description, quantity and state only: each one
// that names an article takes the header's keys (CopiaComprobanteADetalle) and keeps those five,
// then all are inserted as InsertaVentas does.
bool InsertaVentasDeComprobante(const TRComprobante& cabecera, TARCompDetalle& lineas);
// Rewrites every column of the line IdVenta (ImpuestosFijos with ImpInternoFijoImporte). An id of
// 0 shows "Parametro debe tener cargo el campo Id".
bool ActualizaVenta(const TRCompDetalle& d);

// The same statements on another table of Ventas' columns (a working copy of a document's lines):
// the insert of the line with its Id_Venta as the record has it, the rewrite of the line Id_Venta
// (its WHERE left to the caller), and a row of such a table read into a record.
QString SqlInsertaVentaEn(const QString& tabla, const TRCompDetalle& d);
QStringList SqlActualizaVentaEn(const QString& tabla, const TRCompDetalle& d);
void CopiaRegistroVenta(const QSqlRecord& r, TRCompDetalle& d);

// Delete (borrar) or set the state of: every line of a document; one line and its snapshot row;
// the lines of one article in a document and their snapshot rows. False when the write failed.
bool BorraVentasComprobante(int idComprobante, bool borrar, quint8 estado);
bool BorraVenta(int idVenta, bool borrar, quint8 estado);
bool BorraRenglonesArticulo(int idComprobante, int idArticulo, bool borrar, quint8 estado);

// ---- Stock --------------------------------------------------------------------------------------

// Undoes the stock the document moved: for each stock key, the opposite of the net of the
// movements written with the document's id (articles of composite-article lines and of deleted
// lines aside). True when the movements were written or there was nothing left to undo (the
// document moves no stock, is annulled or was reversed already); false for id 0 or when the
// reversal failed, and then none of it is kept.
bool RevierteStockComprobante(int idComprobante);

// Gives the document the state and its pending lines (states 5 and 8) the state too, handing their
// stock back to each line's warehouse. A document that moves no stock goes to state 42 whatever
// was asked; an annulled or deleted one is left alone (true). False when there were no pending
// lines (the document's state changes all the same) or when the stock could not be given back
// ("Error al devolver Stock del Pedido.", and then nothing is changed).
bool CambiarEstadoPedido(int idComprobante, quint8 estado);

// ---- Questions ----------------------------------------------------------------------------------

double GetCantTotalComprobante(int idComprobante);
// Quantity of the article sold (sales kinds) in the period, by company, seller and point of sale
// when they are not 0; 0 for article 0 or an empty date.
double GetCantVendidaArticulo(
    int idArticulo, int idEmpresa, int idVendedor, int idPtoVta, const QDate& desde, const QDate& hasta);
// Precio × Cantidad of every line of the period, of the article, company and seller when they are
// not 0; 0 for an empty date.
double GetImporteVendidoArticulo(
    int idArticulo, int idEmpresa, int idVendedor, const QDate& desde, const QDate& hasta);
int GetCantVehiculosRenglon(int idVenta);
// Clears the outputs; true when the line has a lot.
bool LeerLoteRenglon(
    int idVenta, int& idLote, QString& lote, QDate& vtoLote, QString& partida, QDate& vtoPartida);
// The warehouse of the document's first line.
int GetIdDepositoComprobante(int idComprobante);
