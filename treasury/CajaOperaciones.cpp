/*
 * Writes the operations of a cash box and reads its totals: deposits, withdrawals, openings,
 * closings, transfers between two users' boxes and external Z closings. An operation runs as one
 * step under EnTransaccion: it numbers a document, inserts it, then writes the rows that carry its
 * id, and returns false at the first write that fails, which fails the whole operation. Amounts in
 * Caja are signed, so a balance is a plain sum. A movement with no Id_Cierre belongs to the open
 * period; closing the box stamps the open movements with the closing document's id and reads the
 * totals back through that id.
 */
#include "CajaOperaciones.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModCaja.h"
#include "DtModCheques.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModComprobantesTributos.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <QTime>

#include <iterator>

using namespace Tesoreria;

namespace GanchosCaja {
// Optional hook, empty until something assigns it. RegistrarOperCaja calls it inside its
// transaction with the document id, the cost centre concept, the amount and the date, so a false
// returned here fails the whole operation.
std::function<bool(int, qint64, double, const QDate&)> InsertaCentroDeCostosDet;
} // namespace GanchosCaja

namespace {

const QString kPropietario = QStringLiteral("FrmCajaMuestra");
const SentenciasSQL kSql(kPropietario);
constexpr quint8 kEstadoActivo = 20;
// Openings in either currency use this one type; SumarMovimientos tells them apart by Divisa, not
// by type.
constexpr quint8 kMovCajaInicio = kMovCajaInicioContado;
const QString kCancelada = QStringLiteral("Operación Cancelada.");

// The result is pasted into the SQL with no quotes added around it, so it has to arrive as a
// complete literal.
QString Letra(QChar c)
{
    return SqlLetra(c);
}

// The time comes from the database server, so documents entered at workstations whose clocks
// differ still share one clock.
QTime HoraServidor()
{
    return kSql.valor(QStringLiteral("MyQTime"), QStringLiteral("SELECT CURTIME()AS Result")).toTime();
}

// The box's row of CajaBloqueos, made when missing, taken FOR UPDATE and written: the write is
// what a cluster certifies, so two nodes that took the same box cannot both commit. The row is
// looked for first: an INSERT IGNORE that finds it would hold a shared lock, and two workstations
// asking for the exclusive one over their shared ones would deadlock.
bool BloquearCaja(int idUsuario)
{
    // The key joins the active company and branch with the user, so the same user's box in another
    // branch is another row and is not held up by this lock.
    const QString clave = QStringLiteral("(Id_Entidad = %1)AND(Id_Sucursal = %2)AND(Id_Usuario = %3)")
                              .arg(GetIdEntidadActiva())
                              .arg(GetIdSucursalActiva())
                              .arg(idUsuario);
    const QString tomar = QStringLiteral("SELECT Usos FROM CajaBloqueos WHERE %1 FOR UPDATE").arg(clave);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQBloqueo"));
    if (!q.ejecutar(tomar))
        return false;
    // The row is selected again after the insert because another workstation may have created it
    // in between: INSERT IGNORE then adds nothing, and only the second FOR UPDATE takes the lock.
    // From here on the row is held until the transaction ends, so the function has to be called
    // inside one.
    if (!q.siguiente()) {
        if (!q.ejecutar(QStringLiteral("INSERT IGNORE INTO CajaBloqueos(Id_Entidad, Id_Sucursal, Id_Usuario, Usos)"
                                       "VALUES(%1, %2, %3, 0);")
                            .arg(GetIdEntidadActiva())
                            .arg(GetIdSucursalActiva())
                            .arg(idUsuario))
            || !q.ejecutar(tomar) || !q.siguiente())
            return false;
    }
    return q.ejecutar(QStringLiteral("UPDATE CajaBloqueos SET Usos:= Usos + 1 WHERE %1").arg(clave));
}

// One pass over the movements the condition selects (annulled and deleted ones left out).
bool SumarMovimientos(const QString& condicion, TRTotalesCaja& t)
{
    // Cleared first, so a failed query leaves no figures of an earlier call behind.
    t = {};
    const QString m = Letra(MonedaCaja());
    const QString e = Letra(MonedaExtranjeraCaja());
    // Rows in the foreign currency are converted in the box total at today's rate, not at the one
    // stored with them; a third currency uses its own Cotizacion. With 100 in the box's currency
    // and 10 foreign at a current rate of 1000, the total is 100 + 10000 = 10100.
    const QString cotizExt = SqlTasa(CotizacionDivisa(MonedaExtranjeraCaja()));
    // Net of the signed amounts for the given types in one currency: 500 in and 200 out give 300.
    // SUM over no rows is NULL, which IFNULL turns into 0.
    const auto saldo = [&](const QString& tipos, const QString& divisa) {
        return QStringLiteral("ROUND(IFNULL(SUM(IF(TipoMovCaja IN(%1) AND Divisa = %2, Importe, 0)), 0), 2)")
            .arg(tipos, divisa);
    };
    // Only positive openings count here, so a negative movement of type 1 does not lower the
    // opening figure, though it does enter the box total.
    const auto ingreso = [&](const QString& divisa) {
        return QStringLiteral(
            "ROUND(IFNULL(SUM(IF(TipoMovCaja = 1 AND Importe > 0 AND Divisa = %1, Importe, 0)), 0), 2)")
            .arg(divisa);
    };
    // The order of these expressions is tied to the pointers in campos below, as values are read
    // by position. A column added or moved here needs the same change there, or the figures land
    // silently in the wrong fields.
    const QStringList columnas { ingreso(m), ingreso(e), saldo(QStringLiteral("3"), m), saldo(QStringLiteral("3"), e),
        saldo(QStringLiteral("15"), m), saldo(QStringLiteral("6"), m), saldo(QStringLiteral("4,5"), m),
        saldo(QStringLiteral("7"), m), saldo(QStringLiteral("16"), m), saldo(QStringLiteral("10"), m),
        saldo(QStringLiteral("11"), m), saldo(QStringLiteral("12"), m), saldo(QStringLiteral("13"), m),
        saldo(QStringLiteral("14"), m),
        // The box total leaves out transfers and the closing's own withdrawals.
        QStringLiteral("ROUND(IFNULL(SUM(IF(TipoMovCaja IN(7, 100, 101), 0, Importe * IF(Divisa = %1, 1, "
                       "IF(Divisa = %2, %3, Cotizacion)))), 0), 2)")
            .arg(m, e, cotizExt) };
    ConsultaSQL q(kPropietario, QStringLiteral("MyQTotalesCaja"));
    // An aggregate without GROUP BY returns one row even when nothing matches, so an empty box
    // gives zeros and true; a missing row means failure. A NULL Estado is read as 0 and therefore
    // counted.
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT ") + columnas.join(QStringLiteral(",\n       ")),
            QStringLiteral("FROM Caja"), QStringLiteral("WHERE ") + condicion,
            QStringLiteral("      AND NOT(IFNULL(Estado, 0) IN (3, 22))") })
        || !q.siguiente())
        return false;
    double* campos[] = { &t.TotalInicContado, &t.TotalInicDivExt, &t.TotalContado, &t.TotalDivisaExt,
        &t.TotalTarjetasDebito, &t.TotalTarjetasCredito, &t.TotaCheques, &t.TotaTransfer, &t.TotaCtaCte,
        &t.TotaRetIVA, &t.TotaRetGan, &t.TotaRetIBB, &t.TotaRetSuss, &t.TotaRetOtrs, &t.TotalCaja };
    for (int i = 0; i < int(std::size(campos)); ++i)
        *campos[i] = q.valor(i).toDouble();
    // Cash on hand is the opening plus the net cash movements, kept apart for each currency: an
    // opening of 500 and a net of 1200 give 1700. The closing withdraws exactly these two
    // balances.
    t.SaldoContado = Importe2(t.TotalInicContado + t.TotalContado);
    t.SaldoContadoExt = Importe2(t.TotalInicDivExt + t.TotalDivisaExt);
    return true;
}

// Used both for the totals of the open box and for the UPDATE that stamps a closing, so both
// select by the same rule. Fecha has no lower bound: movements left open on earlier days are taken
// too, while later ones wait for the next closing.
QString CondicionAbiertos(const QDate& fecha, int idUsuario)
{
    return QStringList { QStringLiteral("(Id_Cierre IS NULL)"), QStringLiteral("(Fecha <= %1)").arg(FechaSQL(fecha)),
        QStringLiteral("(Id_Usuario = %1)").arg(idUsuario), GetFiltroSis(3, QString()) }
        .join(QStringLiteral("AND"));
}

// A new document of the kind numbered in the series given (the opening takes the kind-108 series).
bool NumeraDocumento(const TREmpresa& empresa, quint8 serie, quint8 tipo, TRComprobante& c)
{
    // The number is taken first and the type set afterwards, so the document keeps tipo even when
    // its number came from another series.
    if (!GetProxNroComprobante(empresa, serie, c))
        return false;
    c.TipoComprobante = tipo;
    c.Estado = GetEstadoInicialComprobante(tipo);
    return true;
}

// A cleared company for the numbering of documents that have no counterparty.
TREmpresa SinEmpresa()
{
    TREmpresa e;
    LimpiaREmpresa(e);
    return e;
}

// The payment-detail row of a document for one means (a cash kind, or a document such as a cheque).
bool DetallePago(const TRComprobante& doc, quint8 tipoMov, double importe, QChar divisa, double cotizacion,
    int idMedio = 0, quint8 tipoMedio = 0)
{
    // medio is never inserted as a document; it only carries the data of the means of payment to
    // InsertaFormaPagoDetalle. Plain cash leaves its id and type at 0. The amount is not negated
    // for a withdrawal, unlike the one in the Caja movement.
    TRComprobante medio;
    medio.IdComprobante = idMedio;
    medio.TipoComprobante = tipoMedio;
    medio.Total = importe;
    medio.Divisa = divisa;
    medio.CotizacionDivisa = cotizacion;
    medio.Estado = kEstadoActivo;
    return InsertaFormaPagoDetalle(doc, medio, tipoMov);
}

// The letter tells direction and currency at once, and any currency other than the box's own
// counts as foreign. If the box works in P, withdrawing P gives R and withdrawing D gives K, while
// depositing P gives A and depositing D gives S.
QChar LetraOper(bool retiro, QChar divisa)
{
    const bool propia = divisa == MonedaCaja();
    if (retiro)
        return propia ? u'R' : u'K';
    return propia ? u'A' : u'S';
}

// The opening movement of a document (the opening screen and what a closing leaves).
bool MovimientoInicio(const TRComprobante& c, QChar letra, const QString& detalle)
{
    // Amount, currency and rate are taken from the document, so c must be complete and already
    // inserted when this is called.
    TRMovCaja mov;
    if (!InicMovCajaDeComprobante(c, letra, mov))
        return false;
    mov.Detalle = detalle;
    mov.Divisa = c.Divisa;
    mov.Cotizacion = c.CotizacionDivisa;
    mov.TipoMovCaja = kMovCajaInicio;
    mov.Importe = c.Total;
    return InsertaCaja(mov);
}

// The next period's opening with what a closing leaves in one currency.
bool AbrirPeriodo(const QDate& fecha, double importe, QChar divisa, double cotizacion)
{
    // Leaving nothing is a valid choice, so zero writes no opening and still returns true; a false
    // would undo the whole closing.
    if (importe == 0)
        return true;
    TRComprobante c;
    InicRComprobante(c);
    c.Fecha = fecha;
    if (!NumeraDocumento(SinEmpresa(), kTipoCajaRetiro, kTipoCajaAporte, c))
        return false;
    // The date is set before numbering and again after it, so the document carries the caller's
    // date whatever the numbering left in the record. The other operations here follow the same
    // pattern.
    c.Fecha = fecha;
    c.Hora = HoraServidor();
    c.NombreEmpresa.clear();
    c.Concepto = QStringLiteral("Inicio de Caja al Cierre");
    c.FechaPago = fecha;
    c.FechaRecibido = fecha;
    c.SubTotal = 0;
    c.Divisa = divisa;
    c.CotizacionDivisa = cotizacion;
    c.Total = importe;
    c.IdUsuario = GetIdUsuarioActivo();
    return InsertaComprobante(c) && MovimientoInicio(c, LetraOper(false, divisa), c.Concepto);
}

// For operations started directly by the user. The message is shown after EnTransaccion has
// returned, so the step itself never waits on a dialog. RegistrarOperCajaAlCierre uses the plain
// EnTransaccion because it runs within a closing, which already reports the failure once.
bool EnTransaccionCancelable(const std::function<bool()>& paso)
{
    if (EnTransaccion(kPropietario, paso))
        return true;
    MsjError(kCancelada);
    return false;
}

} // namespace

QChar MonedaCaja()
{
    return DivisaSucursal();
}

QChar MonedaExtranjeraCaja()
{
    // Only the first letter of the branch's setting is used, after trimming. With no data module
    // or a blank setting the foreign currency is D.
    const QString m = DtMod ? DtMod->SucursalTexto(QStringLiteral("MonedaExtranjeraCaja")).trimmed() : QString();
    return m.isEmpty() ? QChar(u'D') : m.at(0);
}

// Totals of the period still open, up to and including fecha. Nothing is locked or stamped, so the
// figures may have changed by the time the box is closed.
bool CargarTotalesCaja(const QDate& fecha, int idUsuario, TRTotalesCaja& t)
{
    return SumarMovimientos(CondicionAbiertos(fecha, idUsuario), t);
}

// No date, user or branch is needed here: the stamp already fixed which movements belong to the
// closing.
bool CargarTotalesCierre(int idCierre, TRTotalesCaja& t)
{
    return SumarMovimientos(QStringLiteral("(Id_Cierre = %1)").arg(idCierre), t);
}

bool RegistrarOperCajaAlCierre(
    TOperCaja oper, QChar divisa, int& idComprobante, double importe, const QDate& fecha, int idCierre)
{
    idComprobante = 0;
    // Zero returns false, not a harmless true, so callers have to test the amount first.
    // RegistrarCierreCaja does, because a false here would cancel the closing.
    if (importe == 0)
        return false;
    const bool retiro = oper == CajaOperRetiro;
    const quint8 tipo = retiro ? kTipoCajaRetiro : kTipoCajaAporte;
    const double cotizacion = CotizacionDivisa(divisa);
    // Declared outside the step so that its id can still be read once the transaction has ended.
    TRComprobante c;
    const bool ok = EnTransaccion(kPropietario, [&] {
        InicRComprobante(c);
        c.Fecha = fecha;
        if (!NumeraDocumento(SinEmpresa(), tipo, tipo, c))
            return false;
        c.Fecha = fecha;
        c.Hora = HoraServidor();
        c.NombreEmpresa = retiro ? QStringLiteral("RETIRO AL CIERRE") : QStringLiteral("Aporte al Cierre");
        c.FechaPago = fecha;
        c.FechaRecibido = fecha;
        c.SubTotal = 0;
        c.Divisa = divisa;
        c.CotizacionDivisa = cotizacion;
        c.Total = importe;
        c.IdUsuario = GetIdUsuarioActivo();
        if (!InsertaComprobante(c))
            return false;
        TRCajaGas gas;
        InicGastoDeComprobante(c, 0, gas);
        gas.Descripcion = c.NombreEmpresa;
        // The expense row and the Caja movement carry opposite signs: withdrawing 1700 writes
        // +1700 here and -1700 in Caja. A negative balance works the same way: withdrawing -50
        // writes -50 here and +50 in Caja, which brings the box back to zero.
        gas.Importe = retiro ? importe : -importe;
        gas.Divisa = divisa;
        gas.ValDivisa = cotizacion;
        if (!InsertaCajaGas(gas))
            return false;
        TRMovCaja mov;
        InicMovCajaDeComprobante(c, LetraOper(retiro, divisa), mov);
        mov.Detalle = c.NombreEmpresa;
        mov.Divisa = divisa;
        mov.Cotizacion = cotizacion;
        mov.Importe = retiro ? -importe : importe;
        mov.TipoMovCaja = kMovCajaCierreContado;
        mov.IdUsuarioAlta = GetIdUsuarioActivo();
        mov.IdUsuario = GetIdUsuarioActivo();
        // Set by hand because this movement is inserted after the closing's UPDATE has run.
        // Without it the withdrawal would stay open and be counted in the next period.
        mov.IdCierre = idCierre;
        return InsertaCaja(mov) && DetallePago(c, kMovCajaEfectivo, importe, divisa, cotizacion);
    });
    // The caller gets the id only after success; otherwise it stays at 0.
    if (ok)
        idComprobante = c.IdComprobante;
    return ok;
}

bool RegistrarCierreCaja(const TRCierreCaja& datos, TRComprobante& cierre, TRTotalesCaja& totales)
{
    const int usuario = GetIdUsuarioActivo();
    const QChar m = MonedaCaja();
    const QChar e = MonedaExtranjeraCaja();
    const double cotizM = CotizacionDivisa(m);
    const double cotizE = CotizacionDivisa(e);
    const QDate fecha = datos.Fecha;
    return EnTransaccionCancelable([&] {
        // Taken before anything else. A transfer out of the same box asks for the same lock, so
        // the two run one after the other and cannot both dispose of the same cash.
        if (!BloquearCaja(usuario))
            return false;
        TRComprobante c;
        InicRComprobante(c);
        c.Fecha = fecha;
        if (!NumeraDocumento(SinEmpresa(), kTipoCierreCaja, kTipoCierreCaja, c))
            return false;
        c.Fecha = fecha;
        c.FechaPago = fecha;
        c.FechaRecibido = fecha;
        c.Divisa = m;
        c.CotizacionDivisa = cotizM;
        c.IdUsuario = usuario;
        // The document goes in before its totals are known because its id is what the movements
        // are stamped with; ActualizaComprobante fills in the figures later.
        if (!InsertaComprobante(c))
            return false;
        // The stamp decides what the closing takes; the totals are then read from exactly those
        // movements, so a movement committed meanwhile is either in both or in neither.
        if (!kSql.ejecuta(QStringLiteral("MySptCierre"),
                { QStringLiteral("UPDATE Caja"), QStringLiteral(" SET Id_Cierre:= %1").arg(c.IdComprobante),
                    QStringLiteral("WHERE ") + CondicionAbiertos(fecha, usuario) }))
            return false;
        // Read before the closing's withdrawals are written, since those carry the same Id_Cierre
        // and would otherwise be among the movements summed.
        TRTotalesCaja t;
        if (!CargarTotalesCierre(c.IdComprobante, t))
            return false;
        // The whole balance is withdrawn, including what the user leaves in the box, which comes
        // back as a new opening. With 1700 in cash and 200 left, the closing writes a withdrawal
        // of 1700 and an opening of 200. idRetiro only receives the out parameter and is not used
        // afterwards.
        int idRetiro = 0;
        if (t.SaldoContado != 0
            && !RegistrarOperCajaAlCierre(CajaOperRetiro, m, idRetiro, t.SaldoContado, fecha, c.IdComprobante))
            return false;
        if (t.SaldoContadoExt != 0
            && !RegistrarOperCajaAlCierre(CajaOperRetiro, e, idRetiro, t.SaldoContadoExt, fecha, c.IdComprobante))
            return false;

        // SubTotal and Total measure different things. SubTotal is the box total, with foreign
        // cash converted and transfers left out; Total adds up the kinds of value in the box's
        // currency, transfers included and foreign cash not. With 1700 in cash, 10 foreign at 1000
        // and 300 in transfers, SubTotal is 11700 and Total 2000.
        c.SubTotal = t.TotalCaja;
        c.TotalCierreContado = t.SaldoContado;
        c.TotalCierreDivisa = t.SaldoContadoExt;
        c.TotalCierreCheques = t.TotaCheques;
        c.TotalCierreTarjetas = t.TotalTarjetasCredito + t.TotalTarjetasDebito;
        c.Total = Importe2(t.SaldoContado + t.TotalTarjetasDebito + t.TotalTarjetasCredito + t.TotaCheques
            + t.TotaTransfer + t.TotaCtaCte + t.TotaRetIVA + t.TotaRetGan + t.TotaRetIBB + t.TotaRetSuss
            + t.TotaRetOtrs);
        // The browsers' index row was written with the header before its totals were known.
        if (!ActualizaComprobante(c)
            || !kSql.ejecuta(QStringLiteral("MySptCierre"),
                QStringLiteral("UPDATE ComprobantesINX SET SubTotal:= %1, Total:= %2 WHERE (Id_Comp = %3)")
                    .arg(SqlImporte(c.SubTotal), SqlImporte(c.Total))
                    .arg(c.IdComprobante)))
            return false;

        // One entry per kind of value, with the type its payment detail gets. Type 3 appears
        // twice, once for each currency, and the cheque total, summed from types 4 and 5, is
        // written under 4 alone.
        const struct {
            double importe;
            quint8 tipo;
            bool extranjera;
        } filas[] = { { t.SaldoContado, 3, false }, { t.SaldoContadoExt, 3, true }, { t.TotaCheques, 4, false },
            { t.TotalTarjetasCredito, 6, false }, { t.TotalTarjetasDebito, 15, false }, { t.TotaCtaCte, 16, false },
            { t.TotaTransfer, 7, false }, { t.TotaRetIVA, 10, false }, { t.TotaRetGan, 11, false },
            { t.TotaRetIBB, 12, false }, { t.TotaRetSuss, 13, false }, { t.TotaRetOtrs, 14, false } };
        // Kinds with a zero total get no row. Each row names the closing itself as the means of
        // payment, by its id and type.
        for (const auto& f : filas) {
            if (f.importe != 0
                && !DetallePago(c, f.tipo, f.importe, f.extranjera ? e : m, f.extranjera ? cotizE : cotizM,
                    c.IdComprobante, kTipoCierreCaja))
                return false;
        }
        // After the stamp: what is left opens the next period.
        if (!AbrirPeriodo(fecha, datos.DejaContado, m, 1) || !AbrirPeriodo(fecha, datos.DejaDivisa, e, cotizE))
            return false;
        // Handed over only when every write of the step has succeeded; an earlier failure leaves
        // the caller's variables as they were.
        cierre = c;
        totales = t;
        return true;
    });
}

// Returns the warning to show, or an empty string when there is nothing to warn about. Empty also
// covers no category, one that cannot be read and one whose limit is not checked.
// RegistrarOperCaja does not call this, so acting on the warning is up to the caller.
QString ExcesoLimiteRubro(int idCajaRub, double importe, const QDate& hoy)
{
    if (idCajaRub == 0)
        return QString();
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGastosRubros"));
    if (!q.ejecutar(QStringLiteral("SELECT CODIGO, ChequearLimite, Limite FROM CajaRub WHERE Id_CajaRub = %1")
                        .arg(idCajaRub))
        || !q.siguiente() || !q.valor(1).toBool())
        return QString();
    const int codigo = q.valor(0).toInt();
    const double limite = q.valor(2).toDouble();
    // The limit applies to the whole calendar month, not to the days up to hoy: for 15 April the
    // range is 1 to 30 April, so expenses already dated later in the month count as well.
    const QDate desde(hoy.year(), hoy.month(), 1);
    const double total = GetTotalGastosRubro(codigo, desde, desde.addMonths(1).addDays(-1));
    // Reaching the limit exactly is allowed. With a limit of 1000 and 900 spent, a movement of 100
    // passes, while one of 150 gives the warning, whose last line shows 1000 - 1050 = -50.
    if (Importe2(total + importe) <= Importe2(limite))
        return QString();
    const auto cifra = [](double v) { return TextoImporte(v).rightJustified(10, u' ', true); };
    const QString cr(u'\r');
    return QStringLiteral("Se ha Superado el Limite Mensual del Rubro.") + cr + QStringLiteral("   Limite Rubro:")
        + cifra(limite) + cr + QStringLiteral("   Total Rubro :") + cifra(total) + cr
        + QStringLiteral("   Mov Actual  :") + cifra(importe) + cr + QString(30, u'-') + cr
        + QStringLiteral("   Total       :") + cifra(limite - (total + importe));
}

bool RegistrarOperCaja(const TROperCaja& op, TRComprobante& doc)
{
    const bool retiro = op.Oper == CajaOperRetiro;
    const bool conCheque = op.Oper == CajaOperAporteDdeBco || op.Oper == CajaOperAporteChqEnCartera;
    const quint8 tipo = retiro ? kTipoCajaRetiro : kTipoCajaAporte;
    // The box's owner may differ from the person at the keyboard: the document and the movement go
    // to this user, while IdUsuarioAlta keeps the active one.
    const int usuario = op.IdUsuario != 0 ? op.IdUsuario : GetIdUsuarioActivo();
    // Only a deposit coming from the own bank is numbered with a company; the other operations
    // have no counterparty.
    const TREmpresa empresa = op.Oper == CajaOperAporteDdeBco ? op.Banco : SinEmpresa();
    return EnTransaccionCancelable([&] {
        TRComprobante c;
        InicRComprobante(c);
        c.Fecha = op.Fecha;
        if (!NumeraDocumento(empresa, tipo, tipo, c))
            return false;
        c.Fecha = op.Fecha;
        c.Hora = HoraServidor();
        // The concept doubles as the document's name, cut to 40 characters, and this short form is
        // what the expense row and the movement show. Concepto keeps up to 80.
        c.NombreEmpresa = op.Concepto.left(40);
        c.Concepto = op.Concepto.left(80);
        c.FechaPago = op.Fecha;
        c.FechaRecibido = op.Fecha;
        c.SubTotal = op.Importe;
        c.Total = op.Importe;
        c.Divisa = op.Divisa;
        c.CotizacionDivisa = op.Cotizacion;
        c.IdUsuario = usuario;
        if (!InsertaComprobante(c))
            return false;

        TRCajaGas gas;
        InicGastoDeComprobante(c, op.IdCajaRub, gas);
        gas.IdCjaRubGas = op.IdCajaRub;
        gas.Codigo = op.CodigoRubro;
        gas.Descripcion = c.NombreEmpresa;
        // Opposite in sign to the Caja movement below: a deposit of 500 writes -500 here and +500
        // there.
        gas.Importe = retiro ? op.Importe : -op.Importe;
        gas.Divisa = op.Divisa;
        gas.ValDivisa = op.Cotizacion;
        if (!InsertaCajaGas(gas))
            return false;

        // Skipped when no concept was chosen or no hook is installed; neither counts as a failure.
        if (op.IdSubCCCpto != 0 && GanchosCaja::InsertaCentroDeCostosDet
            && !GanchosCaja::InsertaCentroDeCostosDet(c.IdComprobante, op.IdSubCCCpto, op.Importe, c.Fecha))
            return false;

        // Worked on as a copy because op is const, and the movement and the payment detail below
        // still need the cheque's final data.
        TRCheque cheque = op.Cheque;
        if (op.Oper == CajaOperAporteDdeBco) {
            // The internal number is taken under the numerator row's lock, inside this transaction.
            TRCheque nuevo;
            if (!NuevoCheque(nuevo))
                return false;
            // Only the numbering fields are copied from nuevo, so the rest of what was entered in
            // op.Cheque is kept.
            cheque.Id_Entidad = nuevo.Id_Entidad;
            cheque.Id_Sucursal = nuevo.Id_Sucursal;
            cheque.Id_PtoVta = nuevo.Id_PtoVta;
            cheque.NroPtoVta = nuevo.NroPtoVta;
            cheque.NroInterno = nuevo.NroInterno;
            // The cheque comes in and goes out through this same document: both sides get the same
            // bank, document and date, and it never enters the portfolio.
            cheque.Id_EntregadoA = cheque.Id_RecibidoDe = op.Banco.IdEmpresa;
            cheque.CodigoEntregadoA = cheque.CodigoRecibidoDe = op.Banco.Codigo;
            cheque.EntregadoA = cheque.RecibidoDe = op.Banco.Nombre;
            cheque.Id_Comprobante_Egreso = cheque.Id_Comprobante_Ingreso = c.IdComprobante;
            cheque.CompEgresoTipo = cheque.CompIngresoTipo = c.TipoComprobante;
            cheque.CompEgresoSuc = cheque.CompIngresoSuc = c.NroPtoVta;
            cheque.CompEgresoNro = cheque.CompIngresoNro = c.NroComprobante;
            cheque.ImporteTexto = TextoImporte(op.Importe).left(15);
            cheque.EnCartera = false;
            cheque.FechaRecibido = cheque.FechaEgreso = cheque.FechaDeposito = c.Fecha;
            cheque.Importe = op.Importe;
            cheque.ConceptoEgreso = cheque.ConceptoIngreso = c.Concepto;
            cheque.ResponsableEgreso = cheque.ResponsableIngreso = c.Responsable;
            cheque.Clase = 1;
            cheque.EsPropio = true;
            cheque.FirmanteCUIT1 = GetNroCUITEntidad(GetIdEntidadActiva());
            cheque.FirmanteNombre1 = DtMod ? DtMod->SucursalTexto(QStringLiteral("Nombre")) : QString();
            cheque.Estado = kEstadoActivo;
            if (!InsertaCheque(cheque))
                return false;
            // The bank's current-account row for the cheque. It shares the document's id and is
            // told apart by IdSubComprobante, the cheque's id, so it can only be built after
            // InsertaCheque. Its number is the cheque's internal one, not the document's.
            TRComprobante cc;
            InicRComprobante(cc);
            cc.IdEntidad = c.IdEntidad;
            cc.IdSucursal = c.IdSucursal;
            cc.IdPtoVta = c.IdPtoVta;
            cc.IdComprobante = c.IdComprobante;
            cc.IdSubComprobante = cheque.Id_Cheque;
            cc.TipoComprobante = kTipoComprobanteCheque;
            cc.NroPtoVta = c.NroPtoVta;
            cc.NroComprobante = cheque.NroInterno;
            cc.Fecha = cheque.FechaDeposito.isValid() ? cheque.FechaDeposito : c.Fecha;
            cc.IdEmpresa = op.Banco.IdEmpresa;
            cc.CodigoEmpresa = op.Banco.Codigo;
            cc.NombreEmpresa = op.Banco.Nombre;
            cc.Concepto = QStringLiteral("Chq-") + cheque.NroCheque + u' ' + cheque.ConceptoIngreso;
            cc.Total = cheque.Importe;
            cc.Divisa = op.Divisa;
            cc.CotizacionDivisa = op.Cotizacion;
            cc.IdUsuario = c.IdUsuario;
            cc.Estado = kEstadoActivo;
            if (!InsertaCCEmpre(cc))
                return false;
        } else if (op.Oper == CajaOperAporteChqEnCartera) {
            // A cheque from the portfolio already has its way in on record, so only the outgoing
            // side is filled in and it stops being in the portfolio.
            cheque.EnCartera = false;
            cheque.Id_Comprobante_Egreso = c.IdComprobante;
            cheque.CompEgresoTipo = c.TipoComprobante;
            cheque.CompEgresoSuc = c.NroPtoVta;
            cheque.CompEgresoNro = c.NroComprobante;
            if (!ActualizarCheque(cheque))
                return false;
        }

        TRMovCaja mov;
        InicMovCajaDeComprobante(c, LetraOper(retiro, op.Divisa), mov);
        mov.Detalle = c.NombreEmpresa;
        mov.Divisa = op.Divisa;
        mov.Cotizacion = op.Cotizacion;
        mov.Importe = retiro ? -op.Importe : op.Importe;
        // The movement is cash even when a cheque brought the money in; the cheque shows in
        // IdBanco, IdCheque and the payment detail.
        mov.TipoMovCaja = kMovCajaEfectivo;
        mov.IdBanco = conCheque ? cheque.Id_BancoPropio : 0;
        mov.IdCheque = conCheque ? cheque.Id_Cheque : 0;
        mov.IdCjaRubGas = op.IdCajaRub;
        mov.IdUsuarioAlta = GetIdUsuarioActivo();
        mov.IdUsuario = usuario;
        if (!InsertaCaja(mov))
            return false;
        // A cheque is recorded with its own amount, currency and rate; the operation's currency
        // stands in when the cheque has none, and the operation's rate when the cheque's is 0.
        const bool detalle = conCheque ? DetallePago(c, kMovCajaCheque, cheque.Importe, cheque.Divisa.isNull() ? op.Divisa : cheque.Divisa,
                                             cheque.Cotizacion == 0 ? op.Cotizacion : cheque.Cotizacion,
                                             cheque.Id_Cheque, kTipoComprobanteCheque)
                                       : DetallePago(c, kMovCajaEfectivo, c.Total, op.Divisa, op.Cotizacion);
        if (!detalle)
            return false;
        doc = c;
        return true;
    });
}

// Opens the active user's box by hand. A zero amount is written like any other, whereas
// AbrirPeriodo writes nothing for zero.
bool RegistrarInicioCaja(const QDate& fecha, double importe, QChar divisa, double cotizacion, TRComprobante& doc)
{
    return EnTransaccionCancelable([&] {
        TRComprobante c;
        InicRComprobante(c);
        c.Fecha = fecha;
        if (!NumeraDocumento(SinEmpresa(), kTipoCajaRetiro, kTipoCajaAporte, c))
            return false;
        c.Fecha = fecha;
        c.Hora = HoraServidor();
        c.NombreEmpresa.clear();
        c.Concepto = QStringLiteral("INICIO DE CAJA");
        c.FechaPago = fecha;
        c.FechaRecibido = fecha;
        c.SubTotal = importe;
        c.Total = importe;
        c.Divisa = divisa;
        c.CotizacionDivisa = cotizacion;
        c.IdUsuario = GetIdUsuarioActivo();
        if (!InsertaComprobante(c) || !MovimientoInicio(c, u'A', c.Concepto))
            return false;
        doc = c;
        return true;
    });
}

double DisponibleCaja(int idUsuario, QChar divisa)
{
    return Importe2(GetSaldoEfectivoCaja(idUsuario, divisa, true, QDate(), QDate()));
}

// Returns the first problem found, or an empty string when the transfer may go ahead. Moving the
// entire available amount is accepted. disponible is whatever the caller read earlier, so
// RegistrarMovimientoCajas checks the balance again under the lock.
QString ValidarMovimientoCajas(const TRMovimientoCajas& m, double disponible)
{
    if (m.IdUsuarioOrigen == 0)
        return QStringLiteral("Debe establecer un Usuario Orgien");
    if (m.IdUsuarioDestino == 0)
        return QStringLiteral("Debe establecer un Usuario Destino");
    if (Importe2(m.Importe) == 0)
        return QStringLiteral("Debe indicar algun importe");
    if (Importe2(m.Importe) > Importe2(disponible))
        return QStringLiteral("El importe a mover, no puede ser superior al disponible");
    return QString();
}

bool RegistrarMovimientoCajas(const TRMovimientoCajas& m, int& idRetiro, int& idAporte)
{
    idRetiro = idAporte = 0;
    const QString concepto
        = QStringLiteral("Movimiento de fondos de %1 a %2").arg(m.UsuarioOrigen, m.UsuarioDestino);
    // Tells a refusal for lack of funds from any other failure, as EnTransaccion only returns
    // false for both.
    bool sinFondos = false;
    int r = 0;
    int a = 0;
    // Writes one side of the transfer, a document and its cash movement, in the box of the origin
    // or the destination. Moving 300 gives -300 in one and +300 in the other, so the two boxes
    // together keep the same total.
    const auto parte = [&](bool retiro, int& id) {
        const quint8 tipo = retiro ? kTipoCajaRetiro : kTipoCajaAporte;
        TRComprobante c;
        InicRComprobante(c);
        c.Fecha = m.Fecha;
        if (!NumeraDocumento(SinEmpresa(), tipo, tipo, c))
            return false;
        c.Fecha = m.Fecha;
        c.Hora = HoraServidor();
        c.Concepto = concepto.left(80);
        c.NombreEmpresa = concepto.left(40);
        c.FechaPago = m.Fecha;
        c.FechaRecibido = m.Fecha;
        c.SubTotal = m.Importe;
        c.Total = m.Importe;
        c.Divisa = m.Divisa;
        c.CotizacionDivisa = m.Cotizacion;
        c.IdUsuario = retiro ? m.IdUsuarioOrigen : m.IdUsuarioDestino;
        if (!InsertaComprobante(c))
            return false;
        TRMovCaja mov;
        InicMovCajaDeComprobante(c, LetraOper(retiro, m.Divisa), mov);
        mov.Detalle = concepto.left(80);
        mov.Divisa = m.Divisa;
        mov.Cotizacion = m.Cotizacion;
        mov.Importe = retiro ? -m.Importe : m.Importe;
        mov.TipoMovCaja = kMovCajaEfectivo;
        mov.IdUsuarioAlta = GetIdUsuarioActivo();
        mov.IdUsuario = c.IdUsuario;
        id = c.IdComprobante;
        return InsertaCaja(mov);
    };
    const bool ok = EnTransaccion(kPropietario, [&] {
        sinFondos = false;
        // Only the origin is locked, since only its balance limits the transfer.
        if (!BloquearCaja(m.IdUsuarioOrigen))
            return false;
        // The balance has to be read after the lock is taken. If two workstations each move 300
        // out of a box holding 500, the second waits for the first, then finds 200 and is refused;
        // read before the lock, both would see 500.
        if (Importe2(m.Importe) > DisponibleCaja(m.IdUsuarioOrigen, m.Divisa)) {
            sinFondos = true;
            return false;
        }
        // The deposit is attempted only once the withdrawal has been written, and both belong to
        // the same transaction, so money cannot leave one box without reaching the other.
        return parte(true, r) && parte(false, a);
    });
    if (!ok) {
        MsjInfo(sinFondos ? QStringLiteral("El importe a mover, no puede ser superior al disponible") : kCancelada);
        return false;
    }
    // Copied only after success, so a caller never receives the ids of documents that were undone.
    idRetiro = r;
    idAporte = a;
    return true;
}

void NetoEIvaCierreZ(double total, double porcIVA, double& neto, double& iva)
{
    // An exempt closing is all net.
    neto = porcIVA == 0 ? total : QuitarPorcentajeIncluido(porcIVA, total);
    // Taken as the difference, not calculated from the rate, so that net and tax always add up to
    // the total. A total of 1210 at 21% splits into 1000 and 210.
    iva = total - neto;
}

// Records a Z closing issued elsewhere, and writes no Caja movement itself. Unlike the other
// operations it shows no message on failure, so the caller has to report it.
bool RegistrarCierreZExterno(const TRCierreZExterno& z, TRComprobante& doc)
{
    double neto = 0;
    double iva = 0;
    NetoEIvaCierreZ(z.Total, z.PorcIVA, neto, iva);
    return EnTransaccion(kPropietario, [&] {
        TRComprobante c;
        InicRComprobante(c);
        c.Fecha = z.Fecha;
        c.FechaLibroIVA = z.Fecha;
        // The point of sale and the number come from the closing being entered and are set before
        // GetProxNroComprobante is called; the other operations give it only a date.
        c.IdPtoVta = z.IdPtoVta;
        c.NroPtoVta = z.NroPtoVta.left(4);
        c.NroComprobante = z.Numero.left(20);
        if (!GetProxNroComprobante(SinEmpresa(), kTipoCierreZ, c))
            return false;
        c.SubTotal = neto;
        c.NetoGravado = neto;
        c.IVA = iva;
        c.Total = z.Total;
        if (!InsertaComprobante(c))
            return false;
        // The whole net goes under a single rate, so the document gets one row here, an exempt
        // closing included, with rate and tax at 0.
        if (!kSql.ejecuta(QStringLiteral("MySptCierreZ"),
                QStringLiteral("INSERT INTO ComprobantesTasasIva(Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, "
                               "ImporteIVA)VALUES(%1, %2, %3, %4, %5);")
                    .arg(c.IdComprobante)
                    .arg(z.IdTasaIVA)
                    .arg(SqlTasa(z.PorcIVA), SqlImporte(neto), SqlImporte(iva))))
            return false;
        doc = c;
        return true;
    });
}

// A 0 in either argument switches that filter off, and the two can be combined: soloId 0 with
// excluirId 5 lists every active user with a cash box except user 5. A failed query gives an empty
// list, which looks the same as having no such users.
QList<TRUsuarioCaja> UsuariosCaja(int soloId, int excluirId)
{
    QList<TRUsuarioCaja> r;
    QStringList sql { QStringLiteral("SELECT Id_Usuario,"), QStringLiteral("       Usuario"),
        QStringLiteral("FROM Usuarios"), QStringLiteral("WHERE (Estado = 20)AND UsaCaja") };
    if (soloId != 0)
        sql << QStringLiteral("      AND (Id_Usuario = %1)").arg(soloId);
    if (excluirId != 0)
        sql << QStringLiteral("      AND NOT(Id_Usuario = %1)").arg(excluirId);
    sql << QStringLiteral("ORDER BY Usuario");
    ConsultaSQL q(kPropietario, QStringLiteral("MyQUsuarios"));
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente())
        r << TRUsuarioCaja { q.valor(0).toInt(), q.valor(1).toString() };
    return r;
}

// Sorted by code. As in UsuariosCaja, an empty list may mean either no categories or a failed
// query.
QList<TRRubroCaja> RubrosCaja()
{
    QList<TRRubroCaja> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGastosRubros"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT Id_CajaRub, CODIGO, NOMBRE"), QStringLiteral("FROM CajaRub"),
            QStringLiteral("WHERE ") + GetFiltroSis(0x63, QString()), QStringLiteral("ORDER BY CODIGO") }))
        return r;
    while (q.siguiente())
        r << TRRubroCaja { q.valor(0).toInt(), q.valor(1).toInt(), q.valor(2).toString() };
    return r;
}
