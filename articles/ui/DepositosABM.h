#pragma once
// The warehouse master screen, which is also the single and multiple warehouse picker of the whole
// program, and the settings of one article in one warehouse.

#include <QSqlRecord>
#include <QString>
#include <functional>

namespace GanchosDepositosABM {
// Shows the warehouse on the map under the title (the maps service). Empty: the map button is
// disabled.
extern std::function<void(const QString& titulo, const QSqlRecord& deposito)> mostrarMapa;
} // namespace GanchosDepositosABM

// The master screen (ModoABM) or the single picker. The window title is the caller's text, or
// "Seleccione Depósito". After the screen closes the id of the warehouse under the cursor is written
// into idDeposito whatever the result; callers use it only after OK. A picker with no warehouse
// shows "No se encuentran depósitos disponibles." and answers cancel without showing anything.
int AbrirDepositosABM(const QString& titulo, bool ModoABM, int& idDeposito);
// The picker with several rows allowed and "Seleccionar todos". idDeposito starts at 0. After OK
// with more than one row selected, ids receives them joined by "," and idDeposito stays 0; with
// one or none selected, ids is empty and idDeposito is the current row's.
int AbrirDepositosABMMultiSel(const QString& titulo, int& idDeposito, QString& ids);
// "Propiedades del Articulo en Deposito": minimum and maximum stock, location and note of the
// article in the warehouse, the row created when missing. 0 without showing anything when either
// id is 0.
int AbrirDepositosArticulos(int idDeposito, int idArticulo);
