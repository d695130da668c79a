/*
 * Offers a company's unpaid documents in a temporary table and spreads an amount over them.
 * CargarComprobantesImpagos rebuilds the table and returns its rows, which TImputacionImpagos
 * takes in iniciar and then works on purely in memory. The table and the object are therefore two
 * copies: after a change the caller passes the row to PublicarFilaImpago, or the grid's query
 * keeps showing the old figures. At the end guardar copies the rows into the array of the
 * operation. ImputarComprobantesImpagosAutomatico runs that path without a grid and never
 * publishes.
 */
#include "ImputacionImpagos.h"

#include "ConsultaSQL.h"
#include "DtModComprobantes.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkRConj.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>

namespace {

const QString kPropietario = QStringLiteral("FrmCobrosPagosImputarComprobrobantesImpagos");
const QString kTabla = QStringLiteral("ComprobantesImpagosDeEmpresa");
constexpr quint8 kEstadoPago = 1;
constexpr quint8 kEstadoImpago = 2;

// The columns of the temporary table, as every load writes them.
const QString kColumnas = QStringLiteral(
    "Id_Comprobante, Tipocomprobante, CodigoEmisor, NroPtoVta, NroComprobante, Fecha, Total, Saldo, Vence, "
    "Estado, Divisa, CotizacionDivisa, NroComprobanteLegal, TipoAbreviado, EstadoSTR, EstadoPosSTR, "
    "ImporteAImputar, SaldoRestante, EstadoPos");

// Truncates before formatting, so that writing 2 decimals cannot round an amount up: 10.999 is
// stored as 10.99, not 11.00.
QString Importe2(double v)
{
    return SqlFloat(TruncarDecimales(2, v), 2);
}

// 2 when something of the balance remains at 2 decimals, else 1.
quint8 EstadoSegunRestante(double saldoRestante)
{
    // A leftover of 0.004 rounds to 0 and counts as paid, while 0.01 keeps the document unpaid.
    return RedondearStr(2, saldoRestante) != 0 ? kEstadoImpago : kEstadoPago;
}

// With vacia the same SELECT runs with LIMIT 0, which gives the table its columns and types but no
// rows; InsertarPrevios then fills it. Otherwise the rows come straight from Facturas.
bool CrearTabla(TOperCobranza oper, const TREmpresa& e, bool vacia)
{
    // The table outlives a load for as long as the connection does, so one from an earlier load
    // has to go before CREATE can succeed.
    if (!EjecutaSQL(kPropietario, QStringLiteral("MySctImpagos"),
            QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTabla + u';'))
        return false;
    // The column types come from this SELECT. The casts give ImporteAImputar and SaldoRestante the
    // 9 decimals PublicarFilaImpago writes, where a bare 0 would make an integer column, and leave
    // EstadoPosSTR room for a different state name later.
    QStringList sql { QStringLiteral("CREATE TEMPORARY TABLE ") + kTabla
            + QStringLiteral(" ENGINE=InnoDB AS"),
        QStringLiteral(
            "SELECT F.Id_Comprobante, F.TipoComprobante AS Tipocomprobante, F.CodigoEmisor, F.NroPtoVta,"),
        QStringLiteral(
            "       F.NroComprobante, F.Fecha, TRUNCATE(F.Total, 2)AS Total, TRUNCATE(F.Saldo, 2)AS Saldo,"),
        QStringLiteral("       F.Vence, F.Estado, F.Divisa, F.CotizacionDivisa,"),
        QStringLiteral(
            "       CAST(zttables.GetNroComprobanteLegalQel(F.NroPtoVta, F.NroComprobante) AS CHAR(45))AS "
            "NroComprobanteLegal,"),
        QStringLiteral(
            "       CAST(GetNombreAbrevComprobante(F.TipoComprobante) AS CHAR(30))AS TipoAbreviado,"),
        QStringLiteral("       CAST(GetNombreEstado(F.Estado) AS CHAR(50))AS EstadoSTR,"),
        QStringLiteral("       CAST(GetNombreEstado(F.Estado) AS CHAR(50))AS EstadoPosSTR,"),
        QStringLiteral("       CAST(0 AS DECIMAL(20,9))AS ImporteAImputar,"),
        QStringLiteral(
            "       CAST(TRUNCATE(F.Saldo, 2) AS DECIMAL(20,9))AS SaldoRestante, F.Estado AS EstadoPos"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE") + GetFiltroSis(0x61, QStringLiteral("F.")) };
    if (vacia) {
        sql << QStringLiteral("ORDER BY F.Estado, F.Fecha") << QStringLiteral("LIMIT 0;");
    } else {
        sql << QStringLiteral("  AND (F.Id_Empresa = %1)AND(F.Estado = 2)").arg(e.IdEmpresa);
        SetOfTipoComprobante tipos;
        if (oper == TOCCobro)
            tipos = SCDebitos;
        else if (oper == TOCPago)
            tipos = SCCreditos;
        // For other operations no condition on the kind is added, so every kind of document
        // qualifies.
        if (oper == TOCCobro || oper == TOCPago) {
            const QString lista = ConjuntoBytesATexto(tipos);
            // A set without kinds settles nothing.
            sql << QStringLiteral("  AND (F.TipoComprobante IN (%1))")
                       .arg(lista.isEmpty() ? QStringLiteral("0") : lista);
        }
        // All rows here have state 2, so the date decides which 100 are kept, and Id_Comprobante
        // settles ties so that the same ones are chosen each time.
        sql << QStringLiteral("ORDER BY F.Estado, F.Fecha, F.Id_Comprobante") << QStringLiteral("LIMIT 100;");
    }
    return EjecutaSQL(kPropietario, QStringLiteral("MySctImpagos"), sql.join(u'\n'));
}

// One row per document of the array, as the array holds it.
bool InsertarPrevios(const TAComprobantesImpagos& previos)
{
    QStringList filas;
    for (const TRComprobanteImpago& s : previos) {
        // Unused places of the array carry id 0.
        if (s.C.IdComprobante == 0)
            continue;
        const TRComprobante& c = s.C;
        const QString nroPtoVta = SqlStr(c.NroPtoVta);
        const QString nro = SqlStr(c.NroComprobante);
        // The values must follow the order of kColumnas, with '' and 0 standing for Divisa and
        // CotizacionDivisa. Several markers are used more than once, for example %4 and %5 again
        // for the legal number. One arg call replaces them all, so a percent sign inside a text
        // value is not read as a marker.
        filas << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, '', 0, "
                                "zttables.GetNroComprobanteLegalQel(%4, %5), GetNombreAbrevComprobante(%2), "
                                "GetNombreEstado(%10), GetNombreEstado(%10), %11, %12, %13)")
                     .arg(SqlInt(c.IdComprobante), QString::number(c.TipoComprobante), SqlStr(c.CodigoEmisor),
                         nroPtoVta, nro, FechaSQL(c.Fecha), Importe2(c.Total), Importe2(c.Saldo),
                         FechaSQL(c.Vence), QString::number(c.Estado), Importe2(s.ImporteAImputar),
                         Importe2(s.SaldoRestante), QString::number(s.EstadoPos));
    }
    // An INSERT without any row would be a syntax error; the empty table is a valid result.
    if (filas.isEmpty())
        return true;
    return EjecutaSQL(kPropietario, QStringLiteral("MySctImpagos"),
        QStringLiteral("INSERT INTO ") + kTabla + QStringLiteral(" (") + kColumnas
            + QStringLiteral(")VALUES\n") + filas.join(QStringLiteral(",\n")) + u';');
}

// Shared by CargarComprobantesImpagos and AbrirConsultaImpagos, so that a row's index in the
// loaded list is also its row in the grid. PublicarFilaImpago changes none of the sorting columns,
// so the order holds while amounts are applied.
const QString kSelect = QStringLiteral("SELECT ") + kColumnas + QStringLiteral(" FROM ") + kTabla
    + QStringLiteral(" ORDER BY Fecha, NroComprobanteLegal, Id_Comprobante;");

TRFilaImpago LeerFila(const QSqlRecord& r)
{
    TRFilaImpago f;
    f.IdComprobante = r.value(QStringLiteral("Id_Comprobante")).toInt();
    f.Tipo = quint8(r.value(QStringLiteral("Tipocomprobante")).toUInt());
    f.CodigoEmisor = r.value(QStringLiteral("CodigoEmisor")).toString();
    f.NroPtoVta = r.value(QStringLiteral("NroPtoVta")).toString();
    f.NroComprobante = r.value(QStringLiteral("NroComprobante")).toString();
    f.Fecha = r.value(QStringLiteral("Fecha")).toDate();
    f.Total = r.value(QStringLiteral("Total")).toDouble();
    f.Saldo = r.value(QStringLiteral("Saldo")).toDouble();
    f.Vence = r.value(QStringLiteral("Vence")).toDate();
    f.Estado = quint8(r.value(QStringLiteral("Estado")).toUInt());
    f.NroComprobanteLegal = r.value(QStringLiteral("NroComprobanteLegal")).toString();
    f.TipoAbreviado = r.value(QStringLiteral("TipoAbreviado")).toString();
    f.EstadoSTR = r.value(QStringLiteral("EstadoSTR")).toString();
    f.EstadoPosSTR = r.value(QStringLiteral("EstadoPosSTR")).toString();
    f.ImporteAImputar = r.value(QStringLiteral("ImporteAImputar")).toDouble();
    f.SaldoRestante = r.value(QStringLiteral("SaldoRestante")).toDouble();
    f.EstadoPos = quint8(r.value(QStringLiteral("EstadoPos")).toUInt());
    return f;
}

} // namespace

bool CargarComprobantesImpagos(
    TOperCobranza oper, const TREmpresa& e, const TAComprobantesImpagos& previos, QList<TRFilaImpago>& filas)
{
    // Cleared first, so a failed load leaves no rows of an earlier one.
    filas.clear();
    if (!HayConexionPrograma())
        return false;
    const bool conPrevios = TieneDatosAComprobantesImpagos(previos);
    // Documents already in the array ask for an empty table, which is then filled from them; in
    // that case oper and the company have no influence on the rows.
    if (!CrearTabla(oper, e, conPrevios) || (conPrevios && !InsertarPrevios(previos)))
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQMuestraComprobantes"));
    if (!q.ejecutar(kSelect))
        return false;
    while (q.siguiente())
        filas << LeerFila(q.registro());
    return true;
}

// Writes the four columns that aplicar changes, at the 9 decimals the table holds. The model does
// not notice; AbrirConsultaImpagos has to run again to show them.
bool PublicarFilaImpago(const TRFilaImpago& f)
{
    return EjecutaSQL(kPropietario, QStringLiteral("MyQMuestraComprobantes"),
        QStringLiteral(
            "UPDATE %1 SET ImporteAImputar = %2, SaldoRestante = %3, EstadoPos = %4, EstadoPosSTR = %5 "
            "WHERE (Id_Comprobante = %6);")
            .arg(kTabla, SqlFloat(f.ImporteAImputar, 9), SqlFloat(f.SaldoRestante, 9),
                QString::number(f.EstadoPos), SqlStr(f.EstadoPosSTR), SqlInt(f.IdComprobante)));
}

bool AbrirConsultaImpagos(QSqlQueryModel* modelo)
{
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQMuestraComprobantes"));
    if (!q.ejecutar(kSelect))
        return false;
    // The model takes over the executed query. If the query fails, this point is not reached and
    // the model keeps what it had.
    modelo->setQuery(q.tomar());
    // The model may load its rows in batches; fetching to the end makes rowCount cover the whole
    // table.
    while (modelo->canFetchMore())
        modelo->fetchMore();
    return true;
}

// IF EXISTS lets this be called when no table was ever created.
void BorrarTablaImpagos()
{
    if (HayConexionPrograma())
        EjecutaSQL(kPropietario, QStringLiteral("MySctImpagos"),
            QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTabla + u';');
}

// ---- The figures of an application --------------------------------------------------------------

void TImputacionImpagos::iniciar(double importe, const QList<TRFilaImpago>& filas)
{
    m_impAImputar = importe;
    m_resta = importe;
    m_totImputado = 0;
    m_filas = filas;
    m_originales = filas;
}

// Changes the row only; the callers adjust m_totImputado and m_resta. The leftover is taken from
// Saldo and not from the previous leftover, so a new amount replaces the old one: with a balance
// of 100, applying 30 leaves 70, and applying 100 afterwards leaves 0 and state 1.
void TImputacionImpagos::aplicar(TRFilaImpago& f, double importe)
{
    f.ImporteAImputar = importe;
    f.SaldoRestante = RedondearStr(9, f.Saldo - importe);
    f.EstadoPos = EstadoSegunRestante(f.SaldoRestante);
    f.EstadoPosSTR = GetNombreEstadoComp(f.EstadoPos);
}

// Both refusals come before the first write, so a refused amount leaves the row and the totals as
// they were. The index is not checked here and must lie within the rows.
TResultadoImputacionManual TImputacionImpagos::imputar(int fila, double importe)
{
    TRFilaImpago& f = m_filas[fila];
    if (RedondearStr(2, importe) > RedondearStr(2, f.Saldo))
        return TResultadoImputacionManual::MayorAlSaldo;
    // Kept now because aplicar overwrites it, and the totals need it taken out.
    const double previo = f.ImporteAImputar;
    if (RedondearStr(2, importe) > RedondearStr(2, m_resta))
        return TResultadoImputacionManual::Insuficiente;
    // Replaces the row's earlier amount in both totals. With 100 to apply and 30 on this row,
    // m_resta is 70; changing the row to 50 gives 30 - 30 + 50 = 50 applied and 70 + 30 - 50 = 50
    // remaining.
    m_totImputado = RedondearStr(9, m_totImputado - previo + importe);
    m_resta = RedondearStr(
        2, TruncarDecimales(2, m_resta) + TruncarDecimales(2, previo) - TruncarDecimales(2, importe));
    aplicar(f, importe);
    return TResultadoImputacionManual::Imputado;
}

double TImputacionImpagos::propuesta(int fila) const
{
    const TRFilaImpago& f = m_filas.at(fila);
    // Suggests without applying: the caller passes the amount on to imputar if it is accepted.
    if (f.ImporteAImputar != 0 || m_resta <= 0)
        return -1;
    return std::min(f.Saldo, m_resta);
}

// Takes the rows in list order. With 100 to apply and balances of 60, 30 and 50, they receive 60,
// 30 and 10; the remainder goes 40, 10, 0, and the third row keeps 40 and stays unpaid.
void TImputacionImpagos::automatico()
{
    for (TRFilaImpago& f : m_filas) {
        if (m_resta <= 0)
            break;
        if (f.ImporteAImputar != 0)
            continue;
        const double importe = std::min(f.Saldo, m_resta);
        aplicar(f, importe);
        m_totImputado = RedondearStr(9, m_totImputado + importe);
        m_resta = RedondearStr(2, m_resta - importe);
    }
}

void TImputacionImpagos::restablecerTodo()
{
    for (const TRFilaImpago& o : m_originales) {
        for (TRFilaImpago& f : m_filas) {
            // Rows are matched by document and not by position.
            if (f.IdComprobante != o.IdComprobante)
                continue;
            f.SaldoRestante = o.SaldoRestante;
            f.ImporteAImputar = o.ImporteAImputar;
            // Derived again from the leftover, so the state and its name agree with the restored
            // figures.
            f.EstadoPos = EstadoSegunRestante(o.SaldoRestante);
            f.EstadoPosSTR = GetNombreEstadoComp(f.EstadoPos);
        }
    }
    m_totImputado = 0;
    m_resta = m_impAImputar;
}

// The comparison is with the current total, not with what is applied, and an equal total is
// accepted without change. Rows already applied keep their amounts: with a total of 100 and 60
// applied, 150 leaves 90 remaining.
bool TImputacionImpagos::cambiarTotal(double total)
{
    if (total < m_impAImputar)
        return false;
    if (total > m_impAImputar) {
        m_impAImputar = total;
        m_resta = RedondearStr(9, total - m_totImputado);
    }
    return true;
}

int TImputacionImpagos::cantImpagosRestantes() const
{
    int n = 0;
    // Includes partly paid rows, since any leftover of a cent keeps the state at 2.
    for (const TRFilaImpago& f : m_filas)
        if (f.EstadoPos == kEstadoImpago)
            ++n;
    return n;
}

// Fills the array from its first place without gaps, as the index advances only for rows that are
// stored.
void TImputacionImpagos::guardar(TAComprobantesImpagos& impagos, bool soloTocados) const
{
    LimpiaAComprobantesImpagos(impagos);
    std::size_t i = 0;
    for (const TRFilaImpago& f : m_filas) {
        // The size of the array is the limit; rows after the last place are not stored.
        if (i >= impagos.size())
            break;
        if (f.IdComprobante == 0)
            continue;
        // Compared at 9 decimals, finer than the 2 that decide the state, so a very small
        // application still counts as touched.
        if (soloTocados && RedondearStr(9, f.SaldoRestante) == RedondearStr(9, f.Saldo))
            continue;
        TRComprobanteImpago& s = impagos[i++];
        // Comes before the percentage, which is worked out on the Total read here and not on the
        // row's copy.
        LeerComprobante(f.IdComprobante, s.C);
        s.SaldoRestante = f.SaldoRestante;
        s.ImporteAImputar = f.ImporteAImputar;
        s.EstadoPos = f.EstadoPos;
        s.PorcAPagar = PorcentajeQueRepresenta(s.C.Total, f.ImporteAImputar);
    }
}

// The array is input and output: documents in it are the rows offered, and guardar replaces them
// with the result. When this returns false the array has not been touched, because clearing it
// happens only after the load. The temporary table remains until BorrarTablaImpagos or the next
// load.
bool ImputarComprobantesImpagosAutomatico(
    TOperCobranza oper, const TREmpresa& e, TAComprobantesImpagos& impagos, double importe)
{
    if (importe <= 0)
        return false;
    QList<TRFilaImpago> filas;
    if (!CargarComprobantesImpagos(oper, e, impagos, filas))
        return false;
    ImputarFilasAutomaticamente(filas, importe, impagos);
    return true;
}

// Works on its own copy, so the caller's rows stay unchanged and the result is found only in the
// array.
void ImputarFilasAutomaticamente(
    const QList<TRFilaImpago>& filas, double importe, TAComprobantesImpagos& impagos)
{
    TImputacionImpagos imputacion;
    imputacion.iniciar(importe, filas);
    imputacion.automatico();
    imputacion.guardar(impagos, true);
}
