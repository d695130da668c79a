/*
 * Keeps financings in the treasury database: it seeds parameters from the own company's defaults,
 * creates the financed document and its monthly instalments, and charges interest on unpaid
 * documents. Parameter rows reach a document through a link table, and both the instalment
 * generator and the interest run read them back by id. GenerarInteresComprobante does the
 * arithmetic for both: instalments call it in calculate-only mode to price their due dates, while
 * GenerarInteresesEmpresa can have it record the result. Multi-row writes run inside
 * EnTransaccion, and output arguments receive their results after it has succeeded.
 */
#include "DtModFinanciacion.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModCaja.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QCoreApplication>
#include <QList>

using namespace Tesoreria;

namespace GanchosFinanciacion {
// Both hooks start empty and are process-wide variables without a lock, so install them before a
// long routine starts.
std::function<void(const QString&, int, int)> progreso;
std::function<void()> ocultarProgreso;
} // namespace GanchosFinanciacion

namespace {

const QString kPropietario = QStringLiteral("DtModFinanciacion");
// Built from kPropietario, so it must stay below it: objects of one source file are initialised in
// the order of their definitions.
const SentenciasSQL kSql(kPropietario);

// These kind numbers are written into rows and used in SQL filters, so changing one would cut the
// code off from the documents already stored under it.
constexpr quint8 kTipoCuota = 39;
constexpr quint8 kTipoFinanciacion = 40;
constexpr quint8 kTipoInteres = 57;
constexpr quint8 kTipoReciboCobro = 42;
// State given to new documents here, and the one GenerarInteresesEmpresa selects on; a document in
// another state is not picked up by the run.
constexpr quint8 kEstadoImpago = 2;
// The literal 20 in the SQL of UltimoDiaCobrado stands for this same state, so the two must change
// together.
constexpr quint8 kEstadoVigente = 20;

void Progreso(const QString& texto, int posicion, int fin)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test before the
    // call.
    if (GanchosFinanciacion::progreso)
        GanchosFinanciacion::progreso(texto, posicion, fin);
}

void OcultaProgreso()
{
    if (GanchosFinanciacion::ocultarProgreso)
        GanchosFinanciacion::ocultarProgreso();
}

// A NULL or empty column gives a null QChar instead of reading position 0 of an empty string.
QChar PrimeraLetra(const QVariant& v)
{
    const QString t = v.toString();
    return t.isEmpty() ? QChar() : t.at(0);
}

// Clears the rest and loads the dates, flags and rates common to the row of parameters.
void LeeParametros(const ConsultaSQL& q, TRFinanciacionParametros& p)
{
    // Clearing first means a record reused by the caller keeps nothing from its previous row. The
    // Observacion column is not loaded here; GetObservacionFinanciacionParam reads it separately.
    LimpiaRFinanciacionParametros(p);
    p.IdFinanciacionParam = q.valor(QStringLiteral("Id_FinanciacionParam")).toInt();
    p.IdEmpresa = q.valor(QStringLiteral("Id_Empresa")).toInt();
    p.Fecha = q.valor(QStringLiteral("Fecha")).toDate();
    p.Cancela = q.valor(QStringLiteral("Cancela")).toBool();
    p.FechaCancela = q.valor(QStringLiteral("FechaCancela")).toDate();
    p.Metodo = q.valor(QStringLiteral("Metodo")).toString();
    p.Aplicacion = q.valor(QStringLiteral("Aplicacion")).toString();
    p.PorcInteres = q.valor(QStringLiteral("PorcInteres")).toDouble();
    p.Divisa = PrimeraLetra(q.valor(QStringLiteral("Divisa")));
    p.CotizacionDivisa = q.valor(QStringLiteral("CotizacionDivisa")).toDouble();
    p.CalculaPorVenc = q.valor(QStringLiteral("CalculaPorVenc")).toBool();
    p.DiaVencimiento = quint8(q.valor(QStringLiteral("DiaVencimiento")).toUInt());
    p.CalculaLunes = q.valor(QStringLiteral("CalculaLunes")).toBool();
    p.CalculaMartes = q.valor(QStringLiteral("CalculaMartes")).toBool();
    p.CalculaMiercoles = q.valor(QStringLiteral("CalculaMiercoles")).toBool();
    p.CalculaJueves = q.valor(QStringLiteral("CalculaJueves")).toBool();
    p.CalculaViernes = q.valor(QStringLiteral("CalculaViernes")).toBool();
    p.CalculaSabado = q.valor(QStringLiteral("CalculaSabado")).toBool();
    p.CalculaDomingo = q.valor(QStringLiteral("CalculaDomingo")).toBool();
    p.Importe = q.valor(QStringLiteral("Importe")).toDouble();
    p.LastUpdate = q.valor(QStringLiteral("LastUpdate")).toDateTime();
    p.Estado = quint8(q.valor(QStringLiteral("Estado")).toUInt());
}

bool DiaHabilitado(const TRFinanciacionParametros& p, const QDate& d)
{
    // Qt numbers the days from 1 for Monday to 7 for Sunday. An invalid date gives 0 and falls
    // through to false, so it is not charged. Parameters with the seven flags off therefore
    // produce no interest at all.
    switch (d.dayOfWeek()) {
    case 1:
        return p.CalculaLunes;
    case 2:
        return p.CalculaMartes;
    case 3:
        return p.CalculaMiercoles;
    case 4:
        return p.CalculaJueves;
    case 5:
        return p.CalculaViernes;
    case 6:
        return p.CalculaSabado;
    case 7:
        return p.CalculaDomingo;
    }
    return false;
}

// An instalment's dates move one month at a time, and a month's last day stays on the last day:
// a series begun on January 30 goes on February 28, March 31, April 30.
QDate CuotaMesSiguiente(const QDate& fecha)
{
    // An optional due date that was left null stays null through the whole series.
    if (!fecha.isValid())
        return fecha;
    const QDate siguiente = fecha.addMonths(1);
    // The test is on the starting date, not on the result. January 30 is not a month's end, so
    // addMonths alone clamps it to February 28; that date is a month's end, so the next step is
    // widened to March 31.
    return fecha.day() == fecha.daysInMonth() ? QDate(siguiente.year(), siguiente.month(), siguiente.daysInMonth())
                                              : siguiente;
}

QDate CuotaSumarMeses(int n, QDate fecha)
{
    // The months are added one by one because the end-of-month rule depends on the date reached at
    // each step. From January 30, two steps give March 31, whereas a single addMonths(2) would
    // give March 30. With n at 0 the date comes back unchanged, which is the case of the first
    // instalment.
    for (int i = 0; i < n; ++i)
        fecha = CuotaMesSiguiente(fecha);
    return fecha;
}

// Concepts are composed from the concept of another document plus a prefix or a date, so they can
// outgrow the 80 characters allowed for them.
QString Corta80(const QString& t)
{
    return t.left(80);
}

bool LeeEmpresaPorId(int idEmpresa, TREmpresa& e)
{
    // Id 0 means no company and is refused before reaching the database.
    return idEmpresa != 0 && LeerEmpresa(LeerEmpXId, idEmpresa, e);
}

// The latest day a live detail row of the document charged; a null date when none.
QDate UltimoDiaCobrado(int idComprobante)
{
    // A row with a NULL state counts as 20 and so as live; rows in state 3 or 22 are ignored,
    // which opens their days to being charged again. MAX over no rows is NULL, which becomes the
    // null date the caller tests for.
    return kSql
        .valor(QStringLiteral("MyQDate"),
            { QStringLiteral("SELECT MAX(Fecha) AS Result"), QStringLiteral("FROM ComprobantesIntereses"),
                QStringLiteral("WHERE (Id_CompOwner = %1)AND NOT(IFNULL(Estado, 20) IN (3, 22));").arg(idComprobante) })
        .toDate();
}

// A new interest document charging d (kind 57), stored with its ledger row, the application row
// that ties it to d and its link to the parameters. For a document that is not a financing the
// snapshot row names d, so the next run finds this document again.
bool CreaComprobanteInteres(const TRFinanciacionParametros& p, const TRComprobante& d, const QDateTime& desde,
    const TREmpresa& empresa, TRComprobante& x)
{
    // The header must be numbered and inserted before the rows below, since they refer to
    // x.IdComprobante. Nothing is undone here on failure: the function relies on running inside
    // the caller's transaction.
    InicRComprobante(x);
    if (!GetProxNroComprobante(empresa, kTipoInteres, x))
        return false;
    x.Fecha = desde.date();
    x.Concepto = Corta80(QStringLiteral("Interes ") + d.Concepto);
    // The balance being charged is kept as the subtotal, while the total starts at 0.
    // GenerarInteresComprobante adds the steps to that total and then updates the header and its
    // ledger row.
    x.SubTotal = d.Saldo;
    x.Total = 0;
    x.Saldo = 0;
    x.Estado = kEstadoImpago;
    if (!InsertaComprobante(x) || !InsertaCCEmpre(x))
        return false;
    // The application row carries zero amounts: it ties the two documents together without
    // applying money to d.
    if (!InsertaComprobanteAfectadoSaldo(x.IdComprobante, 0, d.IdComprobante, 0, 0, 0, kEstadoImpago))
        return false;
    if (!InsertaFinanciacionParamComprobante(x.IdComprobante, p.IdFinanciacionParam))
        return false;
    if (d.TipoComprobante == kTipoFinanciacion)
        return true;
    return kSql.ejecuta(QStringLiteral("MySptTMP"),
        QStringLiteral("INSERT INTO ComprobantesCalc(Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comp, Fecha, Tipo, "
                       "Id_Empresa, Id_ComprobanteAfectado, Estado)VALUES(%1, %2, %3, %4, %5, %6, %7, %8, %9);")
            .arg(SqlInt64(x.IdEntidad), SqlInt(x.IdSucursal), SqlInt(x.IdPtoVta), SqlInt(x.IdComprobante),
                FechaSQL(x.Fecha), SqlInt(kTipoInteres), SqlInt(x.IdEmpresa), SqlInt(d.IdComprobante),
                SqlInt(kEstadoVigente)));
}

} // namespace

void LimpiaRFinanciacionParametros(TRFinanciacionParametros& p)
{
    p = TRFinanciacionParametros {};
}

// ---- Defaults -------------------------------------------------------------------------------------

bool CargarDatosFinanciacion(TRDatosFinanciacion* datos)
{
    // Called without a record, this serves as a plain existence test. When no row is found the
    // caller's record is left as it was, because it is reset only after the row has been read.
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDatosFinanciacion"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT * FROM DatosFinanciacion"),
            QStringLiteral("WHERE ") + GetFiltroPtoVtaDenegados(0x21, QString()), QStringLiteral("LIMIT 1;") }))
        return false;
    if (!q.primero())
        return false;
    if (datos) {
        TRDatosFinanciacion& r = *datos;
        r = TRDatosFinanciacion {};
        r.IdDatoFinanciacion = q.valor(QStringLiteral("Id_DatoFinanciacion")).toInt();
        r.IdEntidad = q.valor(QStringLiteral("Id_Entidad")).toLongLong();
        r.Metodo = q.valor(QStringLiteral("Metodo")).toString();
        r.Aplicacion = q.valor(QStringLiteral("Aplicacion")).toString();
        r.PorcInteresGral = q.valor(QStringLiteral("PorcInteresGral")).toDouble();
        r.DivisaGral = PrimeraLetra(q.valor(QStringLiteral("DivisaGral")));
        r.CalculaPorVenc = q.valor(QStringLiteral("CalculaPorVenc")).toBool();
        r.DiaVencimiento = quint8(q.valor(QStringLiteral("DiaVencimiento")).toUInt());
        r.CalculaLunes = q.valor(QStringLiteral("CalculaLunes")).toBool();
        r.CalculaMartes = q.valor(QStringLiteral("CalculaMartes")).toBool();
        r.CalculaMiercoles = q.valor(QStringLiteral("CalculaMiercoles")).toBool();
        r.CalculaJueves = q.valor(QStringLiteral("CalculaJueves")).toBool();
        r.CalculaViernes = q.valor(QStringLiteral("CalculaViernes")).toBool();
        r.CalculaSabado = q.valor(QStringLiteral("CalculaSabado")).toBool();
        r.CalculaDomingo = q.valor(QStringLiteral("CalculaDomingo")).toBool();
        r.CalculaAutoInicSistema = q.valor(QStringLiteral("CalculaAutoInicSistema")).toBool();
        r.FechaUltCalcIntereses = q.valor(QStringLiteral("FechaUltCalcIntereses")).toDate();
        r.CompsINAplicaInteres = q.valor(QStringLiteral("CompsINAplicaInteres")).toString();
    }
    return true;
}

bool AseguraDatosFinanciacion()
{
    // The usual case ends here without a write.
    if (CargarDatosFinanciacion())
        return true;
    const qint64 entidad = GetIdEntidadActiva();
    if (entidad == 0)
        return false;
    // The NOT EXISTS condition repeats the test inside the statement, so a row added since the
    // first look is not duplicated. The other columns take the defaults of the table.
    const bool ok = Escribir(kPropietario, QStringLiteral("MySptTMP"),
        { QStringLiteral("INSERT INTO DatosFinanciacion(Id_Entidad)SELECT %1 FROM DUAL\n"
                         "WHERE NOT EXISTS(SELECT 1 FROM DatosFinanciacion WHERE Id_Entidad = %1);")
                .arg(SqlInt64(entidad)) });
    // The row is read again through the same filter as the first look, so true means that later
    // loads will find it too.
    return ok && CargarDatosFinanciacion();
}

bool GuardaDatosFinanciacion(const TRDatosFinanciacion& r)
{
    // Without an id there is no row to update; AseguraDatosFinanciacion and then a load supply
    // one.
    if (r.IdDatoFinanciacion == 0)
        return false;
    // Texts are cut to their column widths before quoting. Passing them together in one arg call
    // matters: a percent sign followed by a digit inside a text is then not taken for a
    // placeholder. FechaUltCalcIntereses is not part of the update, so edits to it in the record
    // are not stored.
    const QString sql = QStringList {
        QStringLiteral("UPDATE DatosFinanciacion"),
        QStringLiteral("  SET Metodo = %1, Aplicacion = %2, PorcInteresGral = %3, DivisaGral = %4,")
            .arg(SqlStr(r.Metodo.left(20)), SqlStr(r.Aplicacion.left(10)), SqlTasa(r.PorcInteresGral),
                SqlLetra(r.DivisaGral)),
        QStringLiteral("      CalculaPorVenc = %1, DiaVencimiento = %2, CalculaLunes = %3, CalculaMartes = %4,")
            .arg(SqlBool(r.CalculaPorVenc))
            .arg(r.DiaVencimiento)
            .arg(SqlBool(r.CalculaLunes), SqlBool(r.CalculaMartes)),
        QStringLiteral("      CalculaMiercoles = %1, CalculaJueves = %2, CalculaViernes = %3, CalculaSabado = %4,")
            .arg(SqlBool(r.CalculaMiercoles), SqlBool(r.CalculaJueves), SqlBool(r.CalculaViernes),
                SqlBool(r.CalculaSabado)),
        QStringLiteral("      CalculaDomingo = %1, CalculaAutoInicSistema = %2, CompsINAplicaInteres = %3")
            .arg(SqlBool(r.CalculaDomingo), SqlBool(r.CalculaAutoInicSistema),
                SqlStr(r.CompsINAplicaInteres.left(255))),
        QStringLiteral("WHERE (Id_DatoFinanciacion = %1);").arg(r.IdDatoFinanciacion) }
                              .join(QLatin1Char('\n'));
    return Escribir(kPropietario, QStringLiteral("QDatosFinanciacion"), { sql });
}

bool InicFinanciacionParametros(int idEmpresa, TRFinanciacionParametros& p, const QDate& fecha)
{
    // The defaults are read into a local record first, so p is still untouched if there are none.
    TRDatosFinanciacion d;
    if (!CargarDatosFinanciacion(&d))
        return false;
    LimpiaRFinanciacionParametros(p);
    p.IdEmpresa = idEmpresa;
    p.Fecha = fecha;
    // The cancellation date is proposed one year after the start, while Cancela stays false.
    // Importe stays 0 and must be filled in by the caller before GenerarComprobanteFinanciacion
    // uses it as the financed amount.
    p.FechaCancela = SumarAnios(1, fecha);
    p.Metodo = d.Metodo;
    p.Aplicacion = d.Aplicacion;
    p.PorcInteres = d.PorcInteresGral;
    p.Divisa = d.DivisaGral;
    // The rate is looked up at this moment and stored with the parameters, so it is a snapshot and
    // does not follow later changes.
    p.CotizacionDivisa = CotizacionDivisa(p.Divisa);
    p.CalculaPorVenc = d.CalculaPorVenc;
    p.DiaVencimiento = d.DiaVencimiento;
    p.CalculaLunes = d.CalculaLunes;
    p.CalculaMartes = d.CalculaMartes;
    p.CalculaMiercoles = d.CalculaMiercoles;
    p.CalculaJueves = d.CalculaJueves;
    p.CalculaViernes = d.CalculaViernes;
    p.CalculaSabado = d.CalculaSabado;
    p.CalculaDomingo = d.CalculaDomingo;
    p.Estado = kEstadoVigente;
    return true;
}

// ---- Parameter rows -------------------------------------------------------------------------------

bool LeerFinanciacionParam(int idFinanciacionParam, TRFinanciacionParametros& p)
{
    if (idFinanciacionParam == 0)
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQFinanParam"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT * FROM FinanciacionParam"),
            QStringLiteral("WHERE(Id_FinanciacionParam = %1)AND ").arg(idFinanciacionParam)
                + GetFiltroSis(0x20, QString()) }))
        return false;
    // No row leaves p unchanged, which lets callers read into a scratch record and keep their own
    // on failure.
    if (!q.primero())
        return false;
    LeeParametros(q, p);
    return true;
}

// Gives the highest id in the table whatever its company, so it is not a reliable way to learn the
// id of one's own insert; InsertaFinanciacionParam returns that in the record.
int GetUltIdFinanciacionParam()
{
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT Id_FinanciacionParam  AS Result"), QStringLiteral("FROM FinanciacionParam"),
                QStringLiteral("ORDER BY Id_FinanciacionParam DESC LIMIT 1;") })
        .toInt();
}

bool InsertaFinanciacionParam(TRFinanciacionParametros& p)
{
    // Zeroed before the attempt so that a failed insert cannot leave an old id that looks like a
    // stored row.
    p.IdFinanciacionParam = 0;
    const QString sep = QStringLiteral(",\n");
    // The values are matched to the column list by position, so a new column has to be added at
    // the same place in both. Joining them instead of using arg also keeps percent signs in the
    // texts from being treated as placeholders.
    const QStringList valores { SqlInt(p.IdEmpresa), FechaSQL(p.Fecha), SqlBool(p.Cancela), FechaSQL(p.FechaCancela),
        SqlStr(p.Metodo.left(20)), SqlStr(p.Aplicacion.left(10)), SqlTasa(p.PorcInteres), SqlLetra(p.Divisa),
        SqlTasa(p.CotizacionDivisa), SqlBool(p.CalculaPorVenc), SqlInt(p.DiaVencimiento), SqlBool(p.CalculaLunes),
        SqlBool(p.CalculaMartes), SqlBool(p.CalculaMiercoles), SqlBool(p.CalculaJueves), SqlBool(p.CalculaViernes),
        SqlBool(p.CalculaSabado), SqlBool(p.CalculaDomingo), SqlTasa(p.Importe), SqlInt(p.Estado) };
    const QString sql = QStringLiteral(
        "INSERT INTO FinanciacionParam(Id_Empresa, Fecha, Cancela, FechaCancela, Metodo, Aplicacion, PorcInteres, "
        "Divisa, CotizacionDivisa, CalculaPorVenc, DiaVencimiento, CalculaLunes, CalculaMartes, CalculaMiercoles, "
        "CalculaJueves, CalculaViernes, CalculaSabado, CalculaDomingo, Importe, Estado)VALUES(\n")
        + valores.join(sep) + QStringLiteral(");");
    qint64 id = 0;
    if (!Escribir(kPropietario, QStringLiteral("MySptTMP"), { sql }, false, nullptr, &id) || id <= 0)
        return false;
    p.IdFinanciacionParam = int(id);
    return true;
}

bool InsertaFinanciacionParamComprobante(int idComprobante, int idFinanciacionParam)
{
    // A zero id would make a link to nothing, so an unsaved document or parameter record is
    // refused here.
    if (idComprobante == 0 || idFinanciacionParam == 0)
        return false;
    return Escribir(kPropietario, QStringLiteral("MySptTMP"),
        { QStringLiteral("INSERT INTO FinanciacionParamComprobantes(Id_Comp, Id_FinanciacionParam)VALUES\n(%1,%2);")
                .arg(idComprobante)
                .arg(idFinanciacionParam) },
        true);
}

int GetIdFinanciacionParamDeComprobante(int idComprobante)
{
    // A document may hold several links; the one with the highest Id_FPComp wins, so linking it
    // again replaces its parameters without removing the older link. No link converts to 0, which
    // LeerFinanciacionParam in turn refuses.
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT Id_FinanciacionParam  AS Result"),
                QStringLiteral("FROM FinanciacionParamComprobantes"),
                QStringLiteral("WHERE (Id_Comp = %1)").arg(idComprobante),
                QStringLiteral("      AND ") + GetFiltroSis(0x20, QString()),
                QStringLiteral("ORDER BY Id_FPComp DESC LIMIT 1;") })
        .toInt();
}

// ---- Instalments ----------------------------------------------------------------------------------

bool GenerarCuotasFinanciacion(int idFinanciado, int idFinanciacionParam, int primera, int cantidad,
    const QDate& fecha, const QDate& vence, const QDate& vence2, double importe, QString& ids)
{
    // Emptied before the checks, so a false answer leaves no ids from an earlier call.
    ids.clear();
    if (idFinanciado == 0 || cantidad <= 0 || importe == 0)
        return false;
    TRComprobante financiado;
    TREmpresa empresa;
    if (!LeerComprobante(idFinanciado, financiado) || !LeeEmpresaPorId(financiado.IdEmpresa, empresa))
        return false;

    QCoreApplication::processEvents();
    Progreso(QString(), 1, cantidad);
    // With primera 3 and cantidad 4 the last number is 6: the captions run from 3 to 6 of 6, while
    // the progress position runs from 1 to 4.
    const int ultima = primera - 1 + cantidad;
    QStringList creadas;
    const bool ok = EnTransaccion(kPropietario, [&] {
        // The captured list is reset at the start of the body, so it would hold just the last
        // attempt's ids if the body ran more than once.
        creadas.clear();
        TRFinanciacionParametros p;
        for (int i = 1; i <= cantidad; ++i) {
            const int n = primera + i - 1;
            Progreso(QStringLiteral("Generando Cuota %1 de %2").arg(n).arg(ultima), i, cantidad);
            TRComprobante c;
            InicRComprobante(c);
            c.NroComprobante = QString::number(n);
            if (!GetProxNroComprobante(empresa, kTipoCuota, c))
                return false;
            // The three dates are computed from the original ones and advance separately, so each
            // follows the end-of-month rule on its own. Instalment i lies i - 1 months after the
            // first, whatever its printed number is.
            c.Fecha = CuotaSumarMeses(i - 1, fecha);
            c.Vence = CuotaSumarMeses(i - 1, vence);
            c.Vence2 = CuotaSumarMeses(i - 1, vence2);
            c.Hora = GetFechaHoraServidor().time();
            c.Concepto = Corta80(QStringLiteral("Cuota %1 de %2 %3").arg(n).arg(NombreMes(c.Fecha)).arg(c.Fecha.year()));
            c.Total = importe;
            c.Saldo = importe;
            // Parameters that cannot be read charge nothing: the surcharged totals equal the amount.
            TRFinanciacionParametros leidos;
            if (LeerFinanciacionParam(idFinanciacionParam, leidos))
                p = leidos;
            double interes = 0;
            // Document id 0 with soloCalcula true makes this pure arithmetic that writes nothing.
            // The answer can be ignored because interes is set to 0 on entry and stays so on
            // failure. The interest is cut to 0 decimals: 1000 at 0.15 on each of three charged
            // days over capital gives 4.5, counted as 4, so the surcharged total is 1004.
            GenerarInteresComprobante(p, 0, 0, c.Fecha.startOfDay(), c.Vence.startOfDay(), importe, true, interes);
            c.TotalVto = TruncarDecimales(2, importe + interes);
            interes = 0;
            // The second due date is priced again from the issue date, not from the first due
            // date, so its surcharge covers the whole span.
            GenerarInteresComprobante(p, 0, 0, c.Fecha.startOfDay(), c.Vence2.startOfDay(), importe, true, interes);
            c.Total2Vto = TruncarDecimales(2, importe + interes);
            c.Estado = kEstadoImpago;
            // The insert comes first because the parameter link, the ledger row and the
            // application to the financed document need the new id.
            if (!InsertaComprobante(c) || !InsertaFinanciacionParamComprobante(c.IdComprobante, idFinanciacionParam))
                return false;
            if (!InsertaCCEmpre(c)
                || !InsertaComprobanteAfectadoSaldo(c.IdComprobante, 0, idFinanciado, 0, c.Total, 0, kEstadoImpago))
                return false;
            creadas << QString::number(c.IdComprobante);
        }
        return true;
    });
    // Runs after success and failure alike, so the progress display does not stay open when the
    // series is refused.
    OcultaProgreso();
    if (ok)
        ids = creadas.join(QLatin1Char(','));
    return ok;
}

// ---- Interest -------------------------------------------------------------------------------------

bool GenerarInteresComprobante(TRFinanciacionParametros p, int idComprobante, int decimales,
    const QDateTime& desde, const QDateTime& hasta, double base, bool soloCalcula, double& interes)
{
    // Zeroed before the checks, so a caller that ignores a false answer adds nothing.
    interes = 0;
    if (!soloCalcula && (p.IdFinanciacionParam == 0 || idComprobante == 0))
        return false;
    // A range whose start lies after its end is refused; equal days pass. Only the dates are
    // compared, not the times.
    if (base == 0 || NumeroDeDia(desde.date()) > NumeroDeDia(hasta.date()))
        return false;
    // An Aplicacion that is neither of the two known texts leaves 0 steps, so calculate-only mode
    // then answers true with no interest.
    int pasos = 0;
    if (p.Aplicacion == kAplicacionMensual)
        pasos = MesesEntreFechas(desde, hasta);
    else if (p.Aplicacion == kAplicacionDiaria)
        pasos = DiasEntreFechas(desde, hasta);
    const bool acumulativo = p.Metodo == kMetodoAcumulativo;

    // The steps themselves: what each day adds and the base it leaves, whether recorded or not.
    struct Paso {
        QDate dia;
        double base = 0;
        double total = 0;
    };
    // Walks from the day after desde, so the starting day itself is not charged. A day that is
    // switched off uses up its step without adding anything: three steps from a Friday with
    // weekends off charge just the Monday.
    auto calcula = [&](QList<Paso>& lista) {
        lista.clear();
        QDate d = desde.date();
        double b = base;
        for (int i = 0; i < pasos; ++i) {
            d = d.addDays(1);
            if (!DiaHabilitado(p, d))
                continue;
            double t = b * p.PorcInteres / 100;
            // In cumulative mode the interest is cut first and then joins the base. 1000 at 1
            // percent with 2 decimals gives 10, then 10.10 on 1010, leaving 1020.10. Otherwise the
            // base stays at 1000 and each step adds an uncut 10.
            if (acumulativo) {
                t = TruncarDecimales(decimales, t);
                b += t;
            }
            // The base is stored after the addition, so in cumulative mode a detail row shows a
            // base that already includes its own interest.
            lista.append({ d, b, t });
        }
    };

    QList<Paso> lista;
    if (soloCalcula) {
        // A given document must exist even though none of its fields enter the calculation; id 0
        // skips the check, which is how the instalments use this mode.
        if (idComprobante != 0) {
            TRComprobante d;
            if (!LeerComprobante(idComprobante, d))
                return false;
        }
        calcula(lista);
        for (const Paso& s : std::as_const(lista))
            interes += s.total;
        interes = TruncarDecimales(decimales, interes);
        return true;
    }

    double resultado = 0;
    const bool ok = EnTransaccion(kPropietario, [&] {
        resultado = 0;
        TRComprobante d;
        TREmpresa empresa;
        if (!LeerComprobante(idComprobante, d) || !LeeEmpresaPorId(p.IdEmpresa, empresa))
            return false;
        // The days already charged by a live detail row of this document are never charged again.
        const QDate cobrado = UltimoDiaCobrado(idComprobante);
        // The whole series is computed from desde and filtered afterwards, so compounding runs
        // through the days already charged. In the example of 1000 at 1 percent, with two days
        // recorded, the third is charged on 1020.10 and not on 1000.
        calcula(lista);
        QList<Paso> nuevos;
        for (const Paso& s : std::as_const(lista))
            if (!cobrado.isValid() || s.dia > cobrado)
                nuevos.append(s);
        TRComprobante x;
        // A financing document gets a fresh interest document for each run that has new days.
        // Other kinds look up the one already charging them and keep adding to it.
        const int existente
            = d.TipoComprobante == kTipoFinanciacion ? 0 : GetIdInteresComprobante(kTipoInteres, idComprobante);
        // Reached when the walked days are switched off or already charged. For a financing
        // document the result is then 0, since no earlier interest document is looked up.
        if (pasos > 0 && nuevos.isEmpty()) {
            // Nothing new to charge: the interest is what the document's interest already holds.
            if (existente != 0 && LeerComprobante(existente, x))
                resultado = x.Total;
            return true;
        }
        if (existente != 0) {
            if (!LeerComprobante(existente, x))
                return false;
        } else if (!CreaComprobanteInteres(p, d, desde, empresa, x)) {
            return false;
        }
        // Starts from what the interest document already holds, which is 0 for a new one. The
        // result for a reused document is therefore its accumulated total, not just the days added
        // now.
        double i = x.Total;
        // This is the last day walked, even if that day was switched off and has no detail row.
        QDate ultimo = desde.date().addDays(pasos);
        for (const Paso& s : std::as_const(nuevos)) {
            TRComprobanteInteres r;
            r.IdEntidad = x.IdEntidad;
            r.IdSucursal = x.IdSucursal;
            r.IdPtoVta = quint16(x.IdPtoVta);
            r.IdCompOwner = idComprobante;
            r.TipoCompOwner = d.TipoComprobante;
            r.IdFinanciacionParam = p.IdFinanciacionParam;
            r.IdCompInteres = x.IdComprobante;
            r.IdEmpresa = x.IdEmpresa;
            // UltimoDiaCobrado looks for this date under IdCompOwner, so these two fields, with a
            // live state, are what stops the day from being charged twice.
            r.Fecha = s.dia;
            r.Concepto = Corta80(x.Concepto + QStringLiteral(" al ") + s.dia.toString(QStringLiteral("dd-MM-yyyy")));
            r.ImpBase = s.base;
            r.Porc = p.PorcInteres;
            r.Total = s.total;
            r.Estado = kEstadoVigente;
            if (!InsertaComprobanteInteres(r))
                return false;
            i += s.total;
        }
        // The cut to the requested decimals is made on the sum. Over capital the detail rows keep
        // their uncut amounts, so they may add up to slightly more than the header.
        i = TruncarDecimales(decimales, i);
        x.Fecha = desde.date();
        // The single arg call keeps a percent sign in the other document's concept from being read
        // as a placeholder.
        x.Concepto = Corta80(QStringLiteral("Intereses al %1 de %2")
                                 .arg(ultimo.toString(QStringLiteral("dd-MM-yyyy")), d.Concepto));
        x.Total = i;
        x.Saldo = i;
        x.Estado = kEstadoImpago;
        if (!ActualizaComprobante(x) || !ActualizarCCEmpre(x))
            return false;
        resultado = i;
        return true;
    });
    if (!ok)
        return false;
    // Assigned after the transaction has succeeded, so a failed run reports 0 and not an amount
    // that was not kept.
    interes = resultado;
    return true;
}

bool GenerarInteresesEmpresa(const SetOfTipoComprobante& tipos, int idEmpresa, int decimales,
    const QDateTime& corte, bool soloCalcula, double& total)
{
    total = 0;
    if (tipos.estaVacio())
        return false;
    // The columns are read back by position further down, so their order here must match the order
    // of the fields in Fila.
    QStringList sql { QStringLiteral("SELECT Id_Comprobante, TipoComprobante, Id_Empresa, Vence, Saldo FROM Facturas"),
        QStringLiteral("WHERE (TipoComprobante IN(%1))").arg(ConjuntoBytesATexto(tipos)) };
    if (idEmpresa != 0)
        sql << QStringLiteral("      AND (Id_Empresa = %1)").arg(idEmpresa);
    // The comparison is strict: a document due on the cut-off day itself is not yet overdue and is
    // left out.
    sql << QStringLiteral("      AND(Estado = %1)AND(Vence < %2)").arg(kEstadoImpago).arg(FechaSQL(corte.date()))
        << QStringLiteral("      AND ") + GetFiltroPtoVtaDenegados(0x61, QString());
    struct Fila {
        int id;
        quint8 tipo;
        int empresa;
        QDate vence;
        double saldo;
    };
    QList<Fila> filas;
    {
        // The rows are copied out and the query goes out of scope before the loop, which runs
        // further queries and, when recording, writes to the database.
        ConsultaSQL q(kPropietario, QStringLiteral("MyQComprobantes"));
        // A query that fails ends the run with total at 0 and an answer of true.
        if (!q.ejecutar(sql))
            return true;
        while (q.siguiente())
            filas.append({ q.valor(0).toInt(), quint8(q.valor(1).toUInt()), q.valor(2).toInt(), q.valor(3).toDate(),
                q.valor(4).toDouble() });
    }
    QCoreApplication::processEvents();
    Progreso(QStringLiteral("Calculando Interes..."), 1, int(filas.size()));
    SetOfTipoComprobante cobros = SCCobros;
    cobros.incluir(kTipoReciboCobro);
    int posicion = 0;
    for (const Fila& f : std::as_const(filas)) {
        Progreso(QStringLiteral("Calculando Interes..."), ++posicion, int(filas.size()));
        TRFinanciacionParametros p;
        // Documents without a link give id 0 here and are skipped, so interest applies just to
        // those whose parameters can be read.
        if (!LeerFinanciacionParam(GetIdFinanciacionParamDeComprobante(f.id), p))
            continue;
        QDate desde;
        // A financing is charged from the first day of the month after the company's latest
        // receipt: one dated March 15 moves the start to April 1. With a cut-off of March 20 that
        // start lies after the end, so GenerarInteresComprobante refuses and nothing is added.
        if (f.tipo == kTipoFinanciacion) {
            const int recibo = GetIdUltComprobanteEmpresaXFecha(cobros, f.empresa);
            if (recibo != 0) {
                const QDate fechaRecibo = GetFechaComprobante(recibo);
                if (fechaRecibo.isValid())
                    desde = PrimerDiaDelMes(MesSiguiente(fechaRecibo));
            }
        }
        // Covers the other kinds, and a financing whose company has no receipt with a valid date.
        if (!desde.isValid())
            desde = f.vence;
        double interes = 0;
        // When recording, the documents are separate transactions: one that fails is left out of
        // the sum and the loop goes on, with the earlier ones kept. For kinds other than financing
        // the amount added is the accumulated total of the interest document.
        if (GenerarInteresComprobante(p, f.id, decimales, desde.startOfDay(), corte, f.saldo, soloCalcula, interes))
            total += interes;
    }
    OcultaProgreso();
    return true;
}

bool InsertaComprobanteInteres(const TRComprobanteInteres& r)
{
    // The order must match the column list in the statement below. IdRInteres is not sent, so
    // setting it in the record has no effect on the insert.
    const QStringList valores { SqlInt64(r.IdEntidad), SqlInt(r.IdSucursal), SqlInt(r.IdPtoVta), SqlInt(r.IdCompOwner),
        SqlInt(r.TipoCompOwner), SqlInt(r.IdFinanciacionParam), SqlInt(r.IdCompInteres), SqlInt(r.IdEmpresa),
        FechaSQL(r.Fecha), SqlStr(r.Concepto.left(80)), SqlTasa(r.ImpBase), SqlTasa(r.Porc), SqlTasa(r.Total),
        SqlInt(r.Estado) };
    return Escribir(kPropietario, QStringLiteral("MySptTMP"),
        { QStringLiteral("INSERT INTO ComprobantesIntereses(Id_Entidad, Id_Sucursal, Id_PtoVta, Id_CompOwner, "
                         "TipoCompOwner, Id_FinanciacionParam, Id_CompInteres, Id_Empresa,\n"
                         "Fecha , Concepto, ImpBase, Porc, Total, Estado)VALUES(")
            + valores.join(QStringLiteral(",\n")) + QStringLiteral(");") });
}

bool BorrarComprobanteInteres(int idComprobante, bool borrar, quint8 estado)
{
    if (idComprobante <= 0)
        return true;
    // The rows are matched by the interest document, not by the document being charged. Deleting
    // them, or giving them state 3 or 22, hides them from UltimoDiaCobrado, so a later run may
    // charge the same days again.
    const QString where = QStringLiteral("WHERE (Id_CompInteres = %1)").arg(idComprobante);
    const QString sql = borrar
        ? QStringLiteral("DELETE FROM ComprobantesIntereses\n") + where
        : QStringLiteral("UPDATE ComprobantesIntereses\n  SET Estado:= %1\n").arg(estado) + where;
    return Escribir(kPropietario, QStringLiteral("MySptTMP"), { sql }, true);
}

bool BorrarCuotasFinanciacion(int, bool, quint8)
{
    return true;
}

QDate GetVenceUltCuotaComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return {};
    // The newest instalment is the one with the latest Fecha in its application row, and its due
    // date is then read from the document. The id comes back as text; an empty result converts to
    // 0 and ends in a null date.
    const int cuota = kSql
                          .valor(QStringLiteral("MyQString"),
                              { QStringLiteral("SELECT CAST(Id_Comprobante AS CHAR(20))AS Result"),
                                  QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                                  QStringLiteral("WHERE (Tipo = %1)AND (Id_ComprobanteAfectado = %2)")
                                      .arg(kTipoCuota)
                                      .arg(idComprobante),
                                  QStringLiteral("      AND ") + GetFiltroSis(0x20, QString()),
                                  QStringLiteral("ORDER BY Fecha DESC LIMIT 1;") })
                          .toString()
                          .toInt();
    return cuota != 0 ? GetVenceComprobante(cuota) : QDate();
}

QString GetObservacionFinanciacionParam(int idFinanciacionParam)
{
    if (idFinanciacionParam == 0)
        return {};
    // The row is read by id alone, without the filter that LeerFinanciacionParam applies.
    return kSql
        .valor(QStringLiteral("MyQString"),
            QStringLiteral("SELECT Observacion AS Result FROM FinanciacionParam WHERE Id_FinanciacionParam = %1;")
                .arg(idFinanciacionParam))
        .toString();
}

bool GenerarComprobanteFinanciacion(
    TRFinanciacionParametros& p, const QString& observacion, const TREmpresa& empresa, int& idComprobante)
{
    idComprobante = 0;
    // The work is done on a copy because InsertaFinanciacionParam writes the new id into its
    // record. Using p directly would leave it with the id of a rolled-back row after a failure.
    TRFinanciacionParametros guardado;
    int id = 0;
    const bool ok = EnTransaccion(kPropietario, [&] {
        guardado = p;
        id = 0;
        TRComprobante c;
        InicRComprobante(c);
        if (!GetProxNroComprobante(empresa, kTipoFinanciacion, c))
            return false;
        c.Fecha = p.Fecha;
        // The document falls due on its own date, so an interest run with a later cut-off already
        // selects it while it is unpaid.
        c.Vence = p.Fecha;
        c.Total = p.Importe;
        c.Saldo = p.Importe;
        c.Estado = kEstadoImpago;
        if (!InsertaComprobante(c) || !InsertaCCEmpre(c)
            || !InsertaCajaEfectivo(c, c.Divisa, c.Total, c.CotizacionDivisa))
            return false;
        // The company passed in overrides the one in the record, which keeps the parameters and
        // the numbered document on the same company.
        guardado.IdEmpresa = empresa.IdEmpresa;
        if (!InsertaFinanciacionParam(guardado))
            return false;
        // The insert has no column for this text, so it needs a second statement once the new id
        // is known. An empty text skips it and leaves the column as the insert left it.
        if (!observacion.isEmpty()
            && !kSql.ejecuta(QStringLiteral("MySptTMP"),
                QStringLiteral("UPDATE FinanciacionParam SET Observacion = %1 WHERE Id_FinanciacionParam = %2;")
                    .arg(SqlStr(observacion))
                    .arg(guardado.IdFinanciacionParam)))
            return false;
        if (!InsertaFinanciacionParamComprobante(c.IdComprobante, guardado.IdFinanciacionParam))
            return false;
        id = c.IdComprobante;
        return true;
    });
    if (!ok)
        return false;
    // Both outputs are set together after success, so the caller sees either the stored record and
    // its document or an unchanged p with id 0.
    p = guardado;
    idComprobante = id;
    return true;
}
