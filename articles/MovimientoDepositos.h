#pragma once
// Moving goods from one warehouse to another as documents: a stock exit from the origin entered in
// the document editor, a stock entry (type 84) into the destination with the same lines, finished
// by the editor without showing, and a movement document (type 122) that ties both and is printed.
// The stock moves only through the first two; the movement document moves none.
//
// The editor, the documents and printing are built after articles: they reach this routine through
// the slots below, filled by their Registrar…() routines. Empty slots leave the transfer unavailable.

#include "Registros.h"

#include <QDate>
#include <QString>
#include <functional>

namespace GanchosMovimientoDepositos {
// ---- Document editor ----
// The editor's warehouse overrides (0 = none): taken instead of the branch defaults while the editor
// prepares a document's warehouse. The editor never resets them.
extern std::function<void(int idDepositoIN, int idDepositoOUT)> fijarDepositosForzados;
// The editor for a stock exit, modal: its modal result (1 when a document was saved) and the saved
// document's id.
extern std::function<int(qint64& idComprobante)> abrirEgresoStock;
// The stock entry made from the record with the lines of its stored document IdComprobante, finished
// and saved without showing the editor; the new document's id (0 when none). May throw.
extern std::function<qint64(const TRComprobante& base)> facturarIngresoStock;
// ---- Documents ----
extern std::function<bool(int idComprobante, TRComprobante& c)> leerComprobante;
// A cleared header numbered for the kind (an empty company); false when no number is given.
extern std::function<bool(quint8 tipo, TRComprobante& c)> proxNroComprobante;
extern std::function<bool(TRComprobante& c)> insertaComprobante;
// A link of amount 0 in state 20: the document affects the affected one.
extern std::function<bool(int idComprobante, int idAfectado)> vinculaComprobantes;
// Offers the removal of a document (its own question), target state 22.
extern std::function<bool(int idComprobante)> eliminaComprobante;
// ---- Printing ----
// Loads the print form of the document's point of sale and kind and prints it with the branch's
// line order; false when no form was found.
extern std::function<bool(const TRComprobante& c)> imprimeComprobante;
} // namespace GanchosMovimientoDepositos

// Every slot the transfer needs is filled.
bool MovimientoDepositosDisponible();

inline constexpr quint8 kTipoIngresoStockMovimiento = 84;
inline constexpr quint8 kTipoMovimientoStock = 122;

// "Movimiento de Stock entre Depósitos : " + origin code + " a " + destination code, cut to 80.
QString ConceptoMovimientoDepositos(const QString& codOrigen, const QString& codDestino);

struct TRMovimientoDepositos {
    int IdDepOrigen = 0;
    int IdDepDestino = 0;
    QString CodDepOrigen;
    QString CodDepDestino;
    QDate Fecha;
};

enum class TResultadoMovimiento {
    Cancelado, // the editor ended without a document: nothing was created
    Error, // "Se produjo un error durante la operación." was shown
    SinFormulario, // done, but the movement's print form was not found
    Realizado, // done and printed
};

// The whole transfer from "Continuar". Ids of the three documents go to the out arguments (0 when
// not created or removed). The overrides are 0 again on every way out.
TResultadoMovimiento EjecutaMovimientoDepositos(const TRMovimientoDepositos& m, int* idEgreso = nullptr,
    int* idIngreso = nullptr, int* idMovimiento = nullptr);
