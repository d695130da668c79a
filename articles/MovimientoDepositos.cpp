/*
 * Carries out a transfer between warehouses as a chain of documents, reaching the editor, the
 * document store and printing only through the slots defined here. The exit is saved first, its
 * header becomes the base of the entry, and a movement document is then numbered, inserted and
 * linked to both inside one transaction. Exit and entry already exist when that transaction
 * starts, so a later failure has to ask for their removal separately. The warehouse overrides are
 * state shared with the editor and must be set before each document is made.
 */
#include "MovimientoDepositos.h"

#include "ConsultaSQL.h"
#include "qmkMensajes.h"

namespace GanchosMovimientoDepositos {
std::function<void(int, int)> fijarDepositosForzados;
std::function<int(qint64&)> abrirEgresoStock;
std::function<qint64(const TRComprobante&)> facturarIngresoStock;
std::function<bool(int, TRComprobante&)> leerComprobante;
std::function<bool(quint8, TRComprobante&)> proxNroComprobante;
std::function<bool(TRComprobante&)> insertaComprobante;
std::function<bool(int, int)> vinculaComprobantes;
std::function<bool(int)> eliminaComprobante;
std::function<bool(const TRComprobante&)> imprimeComprobante;
} // namespace GanchosMovimientoDepositos

namespace G = GanchosMovimientoDepositos;

namespace {

const QString kPropietario = QStringLiteral("FrmDepositosMovimientoEntre");
const QString kError = QStringLiteral("Se produjo un error durante la operación.");

void fijar(int in, int out)
{
    if (G::fijarDepositosForzados)
        G::fijarDepositosForzados(in, out);
}

// The editor keeps the overrides until someone clears them: every way out of a transfer does.
struct LimpiaDepositosForzados {
    // Being a destructor, this also clears the overrides when an exception leaves the transfer.
    ~LimpiaDepositosForzados() { fijar(0, 0); }
};

// Ids of 0 or less are ignored, so failure paths may pass a document that was never created.
void eliminar(int id)
{
    if (id > 0 && G::eliminaComprobante)
        G::eliminaComprobante(id);
}

} // namespace

bool MovimientoDepositosDisponible()
{
    return G::fijarDepositosForzados && G::abrirEgresoStock && G::facturarIngresoStock && G::leerComprobante
        && G::proxNroComprobante && G::insertaComprobante && G::vinculaComprobantes && G::eliminaComprobante
        && G::imprimeComprobante;
}

QString ConceptoMovimientoDepositos(const QString& codOrigen, const QString& codDestino)
{
    // The fixed prefix takes 38 characters and " a " takes 3, leaving 39 for both codes: two codes
    // of 20 make 81, and the last character is cut.
    return (QStringLiteral("Movimiento de Stock entre Depósitos : ") + codOrigen + QStringLiteral(" a ")
        + codDestino)
        .left(80);
}

TResultadoMovimiento EjecutaMovimientoDepositos(
    const TRMovimientoDepositos& m, int* idEgresoOut, int* idIngresoOut, int* idMovimientoOut)
{
    int idEgreso = 0, idIngreso = 0, idMovimiento = 0;
    // Captures the ids by reference, so each exit reports the values they hold at that moment;
    // null out pointers are skipped.
    auto devolver = [&](TResultadoMovimiento r) {
        if (idEgresoOut)
            *idEgresoOut = idEgreso;
        if (idIngresoOut)
            *idIngresoOut = idIngreso;
        if (idMovimientoOut)
            *idMovimientoOut = idMovimiento;
        return r;
    };
    if (!MovimientoDepositosDisponible())
        return devolver(TResultadoMovimiento::Cancelado);
    LimpiaDepositosForzados limpia;

    // Only the origin is forced for the exit; the 0 leaves the incoming side without an override.
    fijar(0, m.IdDepOrigen);
    qint64 id = 0;
    if (G::abrirEgresoStock(id) != mrOk || id <= 0)
        return devolver(TResultadoMovimiento::Cancelado);
    idEgreso = int(id);

    TRComprobante egreso;
    if (!G::leerComprobante(idEgreso, egreso)) {
        eliminar(idEgreso);
        MsjError(kError);
        return devolver(TResultadoMovimiento::Error);
    }
    const QString concepto = ConceptoMovimientoDepositos(m.CodDepOrigen, m.CodDepDestino);
    // Copying the stored exit keeps its IdComprobante, which is how the entry finds the lines to
    // repeat.
    TRComprobante base = egreso;
    base.Fecha = m.Fecha;
    base.TipoComprobante = kTipoIngresoStockMovimiento;
    base.Concepto = concepto;

    fijar(m.IdDepDestino, m.IdDepOrigen);
    try {
        idIngreso = int(G::facturarIngresoStock(base));
    } catch (...) {
        // Cleared here already because the guard acts only on return, after the removal and the
        // message.
        fijar(0, 0);
        eliminar(idEgreso);
        eliminar(idIngreso);
        MsjError(kError);
        return devolver(TResultadoMovimiento::Error);
    }
    if (idIngreso <= 0) {
        idIngreso = 0;
        eliminar(idEgreso);
        MsjError(kError);
        return devolver(TResultadoMovimiento::Error);
    }

    // The links, the movement's number and its header stand or fall together: a transfer is never
    // left half linked. Boxes of the data layers wait until the transaction has ended.
    TRComprobante movimiento;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        idMovimiento = 0;
        TRComprobante ingreso;
        if (!G::leerComprobante(idIngreso, ingreso) || !G::vinculaComprobantes(idEgreso, idIngreso))
            return false;
        movimiento = TRComprobante {};
        if (!G::proxNroComprobante(kTipoMovimientoStock, movimiento))
            return false;
        // The date is taken from the entry as stored, not from the request.
        movimiento.Fecha = ingreso.Fecha;
        movimiento.Concepto = concepto;
        movimiento.Estado = 20;
        movimiento.IdUsuario = GetIdUsuarioActivo();
        if (!G::insertaComprobante(movimiento) || movimiento.IdComprobante <= 0)
            return false;
        idMovimiento = movimiento.IdComprobante;
        return G::vinculaComprobantes(idMovimiento, idIngreso)
            && G::vinculaComprobantes(idMovimiento, idEgreso);
    });
    if (!ok) {
        // The lambda may have set this id before a link failed; the header did not survive, so its
        // id must not be reported.
        idMovimiento = 0;
        MsjError(kError);
        eliminar(idEgreso);
        eliminar(idIngreso);
        return devolver(TResultadoMovimiento::Error);
    }

    MsjInfo(QStringLiteral("Movimiento de Stock realizada exitosamente."));
    // A missing form changes only the result: the three documents are already in place and stay.
    if (!G::imprimeComprobante(movimiento))
        return devolver(TResultadoMovimiento::SinFormulario);
    return devolver(TResultadoMovimiento::Realizado);
}
