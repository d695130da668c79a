#pragma once
// How the treasury data layers write: always inside a transaction. A write joins the caller's
// transaction when one is open on the program's connection and otherwise commits on its own; a statement that
// fails leaves its part undone, so the caller's commit rolls the whole unit back instead of keeping half of
// it. A write that owns its transaction is run again from the start when the server gives it up for a
// deadlock, a lock wait timeout or a cluster conflict (the guard's bounded retry); a joined one
// leaves that to the owner of the transaction. So a write unit here reads what it needs inside
// itself, asks nothing and only fills its outputs: it may run more than once.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace Tesoreria {

// Runs the statements one after another in a transaction as described above. With silenciosa a
// failure is not reported, only answered (false). filas, when given, receives the rows the last
// statement touched, and idInsertado the key the last INSERT gave.
bool Escribir(const QString& propietario, const QString& componente, const QStringList& sentencias,
    bool silenciosa = false, int* filas = nullptr, qint64* idInsertado = nullptr);

// Runs paso in a transaction (joined or its own, run again after a conflict); false from paso
// undoes its part.
bool EnTransaccion(const QString& propietario, const std::function<bool()>& paso);

// An amount written to a table: rounded half away from zero to 2 decimals, then written with 9
// decimals and a point as the columns hold it.
double Importe2(double importe);
QString SqlImporte(double importe);
// A rate or percentage, which keeps its 9 decimals (cut, not rounded).
QString SqlTasa(double valor);
QString SqlBool(bool valor);
// One letter as a quoted text; NULL for a null or blank character.
QString SqlLetra(QChar letra);

} // namespace Tesoreria
