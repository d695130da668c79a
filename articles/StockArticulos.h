#pragma once
// Stock movements and stock questions.
//
// Stock is never kept on the article row. Each movement is a row of Stock written by the stored
// procedure InsertStock, which carries the running balance of its key (article, own company,
// warehouse, customs dispatch, lot, serial number; 0 means none) and leaves the newest movement as
// the key's only active one; a trigger copies that balance into StockInx, one row per key, which
// is all the stock questions read.
//
// Signs: a quantity that brings stock in is positive, one that takes it out negative.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace GanchosStockArticulos {
// Shows a text read-only under a title (the memo dialog of the screens library). Empty: nothing is
// shown.
extern std::function<void(const QString& titulo, const QString& texto)> mostrarTexto;
} // namespace GanchosStockArticulos

// Records one movement of the quantity on the key (article, company, warehouse, dispatch, lot,
// serial 0) caused by the document. There is no check on the article. True when the movement was
// written; false when the server refused it, after its error has been shown.
bool InsertarStock(int idDeposito, int idComprobante, int idArticulo, qint64 idEntidad, int idDespacho,
    int idLote, double cantidad);

// The stock of the article over every key of the active own company when the session user is
// bound to it, else of every own company.
double GetStockGralArticulo(int idArticulo);
// The same restricted to one warehouse.
double GetStockDepositoArticulo(int idArticulo, int idDeposito);
// The current balance of a customs dispatch over every warehouse, lot, serial and own company, of
// the article (of any article for article 0); 0 for dispatch 0.
double GetStockArticuloDespacho(int idArticulo, int idDespacho);

// The article's stock, general and per warehouse within the scope, as MostrarStockPorDeposito
// shows it. False (both texts empty) for id 0, an article not found or one that keeps no stock.
bool TextoStockPorDeposito(int idArticulo, QString& titulo, QString& texto);
// Shows TextoStockPorDeposito read-only; nothing for id 0 or an article that keeps no stock.
void MostrarStockPorDeposito(int idArticulo);

// The four default movement types of an own company.
bool CreaTiposMovsStockPorDefecto(qint64 idEntidad);
// The reason of a movement type; empty for 0 or a type not found.
void GetMotivoTipoMovStock(quint16 idTipo, QString& motivo);
