/*
 * Keeps the books of pre-printed numbers and works out how far each has been used. LeerTalonarios
 * asks once for the highest number issued and derives each book's total and remainder from it;
 * nothing about usage is written back to the book. Deleting only marks the row, and the listing
 * leaves marked rows out. ComprobantesDeTalonario doesn't read the books table: it takes the range
 * from its caller and matches it against the stored documents.
 */
#include "DtModComprobantesTalonarios.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantesNumeracion.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QStringList>
#include <algorithm>

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantes");
// Not deleted, the active own company, the user's denied points of sale out. Points of sale are
// kept per own company, not per branch: they have no branch column to be scoped by.
constexpr quint8 kFiltroPtosVta = 0x29;
// What the look-up of one document by number keeps: not deleted, the active own company, the
// user's denied points of sale out.
constexpr quint8 kFiltroComprobantes = 0x21;
constexpr int kClaseFormImprenta = 1;
// Written by EliminaTalonario and filtered out by LeerTalonarios, so both must go on using the
// same value.
constexpr int kEstadoBorrado = 22;

} // namespace

bool AbrirPuntosDeVentasTalonarios(QSqlQueryModel* modelo)
{
    if (!modelo)
        return false;
    // The model is emptied so that rows from an earlier opening don't stay on screen when there is
    // no connection.
    if (!DtMod || !HayConexionDtMod()) {
        modelo->clear();
        return false;
    }
    QStringList sql { QStringLiteral("SELECT Id_PtoVta, NroPtoVta, Descripcion FROM PuntosDeVentas"),
        QStringLiteral("WHERE (Id_PtoVtaClase = %1)").arg(kClaseFormImprenta) };
    const QString filtro = GetFiltroPtoVtaDenegados(kFiltroPtosVta, QString());
    // An empty filter must add nothing, since "AND()" is not valid SQL. The parentheses keep an OR
    // inside the filter from undoing the class condition.
    if (!filtro.trimmed().isEmpty())
        sql << QStringLiteral("      AND(") + filtro + u')';
    sql << QStringLiteral("ORDER BY NroPtoVta");
    return DtMod->AbrirModelo(modelo, sql.join(u'\r'), QStringLiteral("MyQPtosVtas"));
}

SetOfTipoComprobante TiposConTalonario()
{
    SetOfTipoComprobante tipos = SCRecibos + SCFacturasVenta + SCRemitos;
    for (int t : { 2, 4, 42, 54, 114 })
        tipos.excluir(t);
    return tipos;
}

// Both ends count: 1 to 499 holds 499 numbers and 7 to 7 holds one. The floor of 0 covers a
// reversed range.
int CantidadTalonario(int desde, int hasta)
{
    return std::max(0, hasta - desde + 1);
}

// For the book 101-200, a highest number of 150 leaves 50 and one of 200 leaves 0. With 40 the
// difference is 160, and the minimum cuts it to the 100 the book holds. The early return also
// keeps the difference from going negative, and the minimum keeps the result within an int.
int RestanTalonario(int desde, int hasta, std::optional<qint64> ultimoEmitido)
{
    const int cantidad = CantidadTalonario(desde, hasta);
    if (!ultimoEmitido || *ultimoEmitido > hasta)
        return cantidad;
    return int(std::min<qint64>(cantidad, hasta - *ultimoEmitido));
}

// Takes the kind first and the point of sale second, the reverse of LeerTalonarios; both are ints,
// so swapped arguments still compile. NULL and text that isn't a whole number give unset instead
// of 0.
std::optional<qint64> UltimoNroEmitido(int tipo, int idPtoVta)
{
    const QVariant v
        = ValorSQL(QStringLiteral("SELECT GetUltNroComprobanteXPtoVta(%1, %2)AS Result").arg(tipo).arg(idPtoVta),
            kPropietario, QStringLiteral("MyQInt"));
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// An empty list may mean no books, no connection or a failed statement; the caller can't tell them
// apart.
QList<TRTalonario> LeerTalonarios(int idPtoVta, int tipo)
{
    QList<TRTalonario> r;
    if (!HayConexionPrograma())
        return r;
    // One value serves all the books of the kind: with 300 as the highest, 1-499 has 199 left and
    // 500-999 still has its 500.
    const std::optional<qint64> ultimo = UltimoNroEmitido(tipo, idPtoVta);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQTalonarios"));
    // The columns are read by position below, so their order here must match the indexes 0 to 6.
    // The null-safe <=> keeps books whose Estado is NULL, which a plain = under NOT would drop;
    // InsertaTalonario doesn't set that column.
    if (!q.ejecutar({ QStringLiteral("SELECT Id_PtoVtaTalonario, Id_PtoVta, FechaAlta, NroDesde, NroHasta,"),
            QStringLiteral("       FechaEnvio, FechaRecibido"), QStringLiteral("FROM PuntosDeVentas_Talonarios"),
            QStringLiteral("WHERE (Id_PtoVta = %1)").arg(idPtoVta),
            QStringLiteral("      AND(TipoComprobante = %1)").arg(tipo),
            QStringLiteral("      AND NOT(Estado <=> %1)").arg(kEstadoBorrado),
            QStringLiteral("ORDER BY Id_PtoVtaTalonario") }))
        return r;
    while (q.siguiente()) {
        TRTalonario t;
        t.IdPtoVtaTalonario = q.valor(0).toLongLong();
        t.IdPtoVta = q.valor(1).toInt();
        t.FechaAlta = q.valor(2).toDate();
        t.NroDesde = q.valor(3).toInt();
        t.NroHasta = q.valor(4).toInt();
        t.FechaEnvio = q.valor(5).toDate();
        t.FechaRecibido = q.valor(6).toDate();
        t.Cantidad = CantidadTalonario(t.NroDesde, t.NroHasta);
        t.Restan = RestanTalonario(t.NroDesde, t.NroHasta, ultimo);
        r << t;
    }
    return r;
}

bool InsertaTalonario(int idPtoVta, const QString& nroPtoVta, int tipo, const QDate& fechaAlta, int desde, int hasta)
{
    return EjecutaSQL(kPropietario, QStringLiteral("MyQExec"),
        QStringLiteral("INSERT INTO PuntosDeVentas_Talonarios(Id_Entidad, Id_PtoVta, NroPtoVta, TipoComprobante, "
                       "FechaAlta, NroDesde, NroHasta)VALUES(%1, %2, %3, %4, %5, %6, %7)")
            .arg(GetIdEntidadActiva())
            .arg(idPtoVta)
            .arg(SqlStr(nroPtoVta))
            .arg(tipo)
            .arg(FechaSQL(fechaAlta))
            .arg(desde)
            .arg(hasta));
}

// The row stays in the table, so its note can still be read and written by key.
bool EliminaTalonario(qint64 idTalonario)
{
    return EjecutaSQL(kPropietario, QStringLiteral("MyQExec"),
        QStringLiteral("UPDATE PuntosDeVentas_Talonarios SET Estado = %1 WHERE (Id_PtoVtaTalonario = %2)")
            .arg(kEstadoBorrado)
            .arg(idTalonario));
}

QString GetObservacionTalonario(qint64 idTalonario)
{
    return ValorSQL(QStringLiteral("SELECT Observacion FROM PuntosDeVentas_Talonarios "
                                   "WHERE (Id_PtoVtaTalonario = %1)")
                        .arg(idTalonario),
        kPropietario, QStringLiteral("MyQString"))
        .toString();
}

// The values go to the question marks by position: the note first, then the key.
bool GuardaObservacionTalonario(qint64 idTalonario, const QString& observacion)
{
    // Bound, not quoted: a note keeps its line breaks and quotes as typed.
    return EjecutaSQLConValores(ConexionDtMod(),
        QStringLiteral("UPDATE PuntosDeVentas_Talonarios SET Observacion = ? WHERE (Id_PtoVtaTalonario = ?)"),
        { observacion, idTalonario }, kPropietario, QStringLiteral("MyQExec"));
}

// Works in two passes: the query gathers one document per number found, then a walk over the range
// fills the gaps. For 10 to 12 with only 11 issued, the result has three entries, the first and
// last marked as not found. When the query fails the list is empty, so a failure doesn't look like
// a book with nothing issued.
QList<TRCompTalonario> ComprobantesDeTalonario(int tipo, const QString& nroPtoVta, int desde, int hasta)
{
    QList<TRCompTalonario> r;
    if (hasta < desde || !HayConexionPrograma())
        return r;
    QHash<int, TRCompTalonario> hallados;
    // The cast compares numbers by value, so "00000123" and "123" both count as 123. The columns
    // are read by position below.
    QStringList sql { QStringLiteral("SELECT CAST(NroComprobante AS UNSIGNED)AS Numero, Id_Comprobante, Fecha,"),
        QStringLiteral("       NroPtoVta, NroComprobante, CodigoEmpresa, GetNombreEstado(Estado)AS EstadoStr"),
        QStringLiteral("FROM Facturas"), QStringLiteral("WHERE (TipoComprobante = %1)").arg(tipo),
        QStringLiteral("      AND(NroPtoVta = %1)").arg(SqlStrODefecto(nroPtoVta, QStringLiteral("''"))),
        QStringLiteral("      AND(CAST(NroComprobante AS UNSIGNED) BETWEEN %1 AND %2)").arg(desde).arg(hasta) };
    // A document this filter leaves out shows up in the result as a number not found.
    const QString filtro = GetFiltroPtoVtaDenegados(kFiltroComprobantes, QString());
    if (!filtro.trimmed().isEmpty())
        sql << QStringLiteral("      AND(") + filtro + u')';
    sql << QStringLiteral("ORDER BY Numero, Id_Comprobante");
    ConsultaSQL q(kPropietario, QStringLiteral("MyQTalCompsTMP"));
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente()) {
        const int numero = q.valor(0).toInt();
        // Rows of the same number arrive by ascending Id_Comprobante, so keeping the first one
        // depends on the ORDER BY above.
        if (hallados.contains(numero))
            continue;
        TRCompTalonario c;
        c.Numero = numero;
        c.IdComprobante = q.valor(1).toInt();
        c.Fecha = q.valor(2).toDate();
        c.CompStr = FormateaNroComprobante(q.valor(3).toString(), q.valor(4).toString());
        c.CodigoEmpresa = q.valor(5).toString().trimmed();
        c.EstadoStr = q.valor(6).toString();
        hallados.insert(numero, c);
    }
    r.reserve(hasta - desde + 1);
    // The counter is wider than the bounds so that it can step past a hasta equal to the largest
    // int and end the loop.
    for (qint64 n = desde; n <= hasta; ++n) {
        const int numero = int(n);
        if (const auto it = hallados.constFind(numero); it != hallados.constEnd()) {
            r << *it;
            continue;
        }
        TRCompTalonario c;
        c.Numero = numero;
        c.CompStr = QStringLiteral("* NO SE ENCUENTRA ") + QString::number(numero) + QStringLiteral(" *");
        r << c;
    }
    return r;
}
