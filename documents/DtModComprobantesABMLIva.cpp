/*
 * Edits a document's VAT rates, other taxes and detail lines in temporary copies of their tables,
 * then writes the header and those copies back in one transaction. CreaTablasTrabajo has to run
 * first: it fills the copies from the stored rows when editing and leaves them empty for a new
 * document. The insert, delete and sum functions then work on the copies alone, where new rows
 * hold negative keys and deleted rows stay with state 22. RecalculaTotales turns the sums into
 * header amounts, and GrabaComprobanteABMLIva saves the header before the rows because they need
 * its id. In query mode there are no copies and the lists read the stored tables.
 */
#include "DtModComprobantesABMLIva.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesDetalle.h"
#include "FiltroSis.h"
#include "SucursalesConf.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>

namespace GanchosComprobantesABMLIva {
// Called as the last step of saving an edited document that has rows in CCEmpre, with the header
// as read back from the database. Answering false undoes the whole save; while it is unset such a
// document is refused before anything is written.
std::function<bool(const TRComprobante& c)> ActualizarCCEmpre;
} // namespace GanchosComprobantesABMLIva

namespace {

const QString kPropietario = QStringLiteral("FrmComprobantesABMLIva");
const QString kErrorOtrosTributos = QStringLiteral("Error al grabar Otros Tributos del Comprobante.");
const QString kErrorDetalle = QStringLiteral("Error al grabar Detalle del Comprobante.");
const QString kFaltaId = QStringLiteral("Parametro debe tener cargo el campo Id");
const QString kSinCtaCte = QStringLiteral(
    "No se puede grabar el comprobante: tiene movimientos de cuenta corriente y su actualización no "
    "está disponible.");
// State of a deleted row. The row stays in its copy so that the save can carry the state to the
// stored row; sums, checks and lists skip it.
constexpr quint8 kEliminado = 22;
// An id of the VAT rate table, not a percentage; PorcentajeTasaIVA gives the percentage that
// belongs to it.
constexpr int kTasaPorDefecto = 5;

// A working copy, the table it copies and its key.
struct Copia {
    const char* tabla;
    const char* origen;
    // The key column has the same name in the copy and in the stored table, which Devuelve relies
    // on to pair their rows.
    const char* clave;
};
constexpr Copia kTasas { "CompTasasIVATMP", "ComprobantesTasasIva", "Id_CompTasasIVA" };
constexpr Copia kOtros { "CompOTTMP", "ComprobantesFacturasOtrosTributos", "Id_OtroTributo" };
constexpr Copia kDetalle { "CompDetTMP", "Ventas", "Id_Venta" };

QString L(const char* t)
{
    return QLatin1String(t);
}

QString Importe(double v)
{
    return SqlFloat(v, 9);
}

// Built from kPropietario, so it has to stay below it: objects of one source file are initialised
// in the order they are written.
const SentenciasSQL kSql(kPropietario);

// The next provisional key of a copy: below every key it holds and below 0.
qint64 ClaveNueva(const Copia& c)
{
    // An empty copy gives -1; one holding 15 and 18 also gives -1, because LEAST brings the
    // minimum down to 0; one holding -1 and 15 gives -2. The sign is what tells a new row from a
    // stored one when saving. Deleted rows count too, so their keys are not handed out again.
    return kSql
        .valor(QStringLiteral("MyQClave"),
            { QStringLiteral("SELECT LEAST(IFNULL(MIN(%1), 0), 0) - 1 FROM %2;")
                    .arg(L(c.clave), L(c.tabla)) })
        .toLongLong();
}

bool Elimina(const Copia& c, qint64 clave, const QString& componente)
{
    // Marks the row instead of removing it: with the row gone from the copy, Devuelve would have
    // nothing to match against the stored row, which would then stay live. A new row marked this
    // way is simply not inserted.
    return kSql.ejecuta(componente,
        { QStringLiteral("UPDATE %1").arg(L(c.tabla)), QStringLiteral("  SET Estado:= %1").arg(kEliminado),
            QStringLiteral("WHERE(%1 = %2);").arg(L(c.clave)).arg(clave) });
}

// Deletions of stored rows carried over, then the new rows added with keys from the server.
bool Devuelve(const Copia& c, int idComprobante, const QStringList& columnasActualizadas)
{
    // The four statements depend on their order. The rows first get the document's id, which for a
    // new document exists only once its header is inserted. Stored rows are then updated by key,
    // while new rows still have negative keys and match none. Next the negative keys become 0, and
    // finally the rows with key 0 that are not deleted are inserted. The new rows keep key 0 in
    // the copy, so CreaTablasTrabajo has to rebuild it before another save, or they would be
    // inserted twice.
    if (idComprobante == 0)
        return false;
    QStringList set;
    // Only the named columns reach a stored row; a change to any other column stays in the copy.
    // For Estado alone the text is "S.Estado:= TMP.Estado".
    for (const QString& col : columnasActualizadas)
        set << QStringLiteral("S.%1:= TMP.%1").arg(col);
    const QString componente = QStringLiteral("MySct") + L(c.tabla);
    // The insert copies with SELECT *, so both tables need the same columns in the same order, as
    // CREATE ... SELECT * leaves them. A key of 0 makes MySQL assign the next automatic one.
    return kSql.ejecuta(componente,
               { QStringLiteral("UPDATE %1").arg(L(c.tabla)),
                   QStringLiteral("SET Id_Comprobante:= %1;").arg(idComprobante) })
        && kSql.ejecuta(componente,
            { QStringLiteral("UPDATE %1 AS S, %2 AS TMP").arg(L(c.origen), L(c.tabla)),
                QStringLiteral("SET ") + set.join(QStringLiteral(", ")),
                QStringLiteral("WHERE (S.%1 = TMP.%1);").arg(L(c.clave)) })
        && kSql.ejecuta(componente,
            { QStringLiteral("UPDATE %1").arg(L(c.tabla)), QStringLiteral("SET %1:= 0").arg(L(c.clave)),
                QStringLiteral("WHERE (%1 < 0);").arg(L(c.clave)) })
        && kSql.ejecuta(componente,
            { QStringLiteral("INSERT INTO %1").arg(L(c.origen)),
                QStringLiteral("SELECT * FROM %1").arg(L(c.tabla)),
                QStringLiteral("WHERE NOT(Estado = %1)AND ((%2 = 0)OR(%2 IS NULL));")
                    .arg(kEliminado)
                    .arg(L(c.clave)) });
}

double Suma(const QStringList& sql)
{
    return kSql.valor(QStringLiteral("MyQSuma"), sql).toDouble();
}

} // namespace

// ---- Working copies -----------------------------------------------------------------------------

bool CreaTablasTrabajo(quint8 modo, int idComprobante)
{
    // Query mode reads the stored tables, so there is nothing to copy.
    if (modo == ModoConsultaABMLIva)
        return true;
    // In any mode but editing, LIMIT 0 copies the columns without rows and idComprobante is not
    // used. When editing, rows already deleted in the stored table are left out, so they can
    // neither be listed nor carried back.
    const QString condicion = modo == ModoEdicionABMLIva
        ? QStringLiteral("WHERE (Id_Comprobante = %1)AND NOT(Estado = %2);")
              .arg(idComprobante)
              .arg(kEliminado)
        : QStringLiteral("LIMIT 0;");
    for (const Copia& c : { kTasas, kOtros, kDetalle }) {
        // Dropping first lets the screen pass from one document to the next on the same
        // connection, where a temporary table lives until it is dropped or the connection closes.
        // CREATE ... SELECT does not carry over the automatic numbering of the key, which is why
        // ClaveNueva supplies it.
        if (!kSql.ejecuta(QStringLiteral("MySctTablasTrabajo"),
                { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(L(c.tabla)) })
            || !kSql.ejecuta(QStringLiteral("MySctTablasTrabajo"),
                { QStringLiteral("CREATE TEMPORARY TABLE %1").arg(L(c.tabla)),
                    QStringLiteral("SELECT * FROM %1").arg(L(c.origen)), condicion }))
            return false;
    }
    return true;
}

void SumaTasasIVATMP(const QList<int>& tasas, double& baseImp, double& importeIVA)
{
    // Set to 0 first, so that without a connection or with a failed query the caller gets zeros
    // and not old amounts.
    baseImp = 0;
    importeIVA = 0;
    if (!HayConexionPrograma())
        return;
    // The cut to 2 decimals falls on the sum, not on each row: 10.006 + 10.006 gives 20.01, where
    // cutting row by row would give 20.00. With no rows SUM is NULL, which is read as 0.
    QStringList sql { QStringLiteral("SELECT TRUNCATE(SUM(BaseImp),2)AS TtlBaseImp, "
                                     "TRUNCATE(SUM(ImporteIVA),2)AS TtlImporteIVA"),
        QStringLiteral("FROM CompTasasIVATMP"), QStringLiteral("WHERE NOT(Estado = %1)").arg(kEliminado) };
    // An empty list means all rates, not none; {4, 5} adds "AND(Id_TasaIVA IN(4,5))".
    if (!tasas.isEmpty()) {
        QStringList ids;
        for (int t : tasas)
            ids << QString::number(t);
        sql << QStringLiteral("AND(Id_TasaIVA IN(%1))").arg(ids.join(u','));
    }
    ConsultaSQL q(kPropietario, QStringLiteral("MyQSumaTasas"));
    if (q.ejecutar(sql) && q.siguiente()) {
        baseImp = q.valor(0).toDouble();
        importeIVA = q.valor(1).toDouble();
    }
}

double SumaPercepcionesTMP(quint8 idTributo)
{
    // CompOTTMP holds two kinds of row, told apart by EsCptoNoGravado; this adds those without the
    // flag and SumaCptosNoGravadosTMP those with it. A row whose flag is NULL enters neither sum.
    QStringList sql { QStringLiteral("SELECT TRUNCATE(SUM(Importe),2)AS Result"),
        QStringLiteral("FROM CompOTTMP"),
        QStringLiteral("WHERE NOT(Estado = %1)AND NOT EsCptoNoGravado").arg(kEliminado) };
    // 0 means every tribute.
    if (idTributo != 0)
        sql << QStringLiteral(" AND(Id_Tributo = %1)").arg(idTributo);
    return Suma(sql);
}

double SumaCptosNoGravadosTMP(quint8 idTributo)
{
    QStringList sql { QStringLiteral("SELECT TRUNCATE(SUM(Importe),2)AS Result"),
        QStringLiteral("FROM CompOTTMP"),
        QStringLiteral("WHERE NOT(Estado = %1)AND EsCptoNoGravado").arg(kEliminado) };
    if (idTributo != 0)
        sql << QStringLiteral(" AND(Id_Tributo = %1)").arg(idTributo);
    return Suma(sql);
}

bool TasaIVAAsignadaTMP(quint8 idTasaIVA)
{
    // Deleted rows do not count, so a rate removed from the document can be assigned again.
    return kSql.valor(QStringLiteral("MyQTasaAsignada"),
                   { QStringLiteral("SELECT COUNT(*) FROM CompTasasIVATMP"),
                       QStringLiteral("WHERE NOT(Estado = %1)AND(Id_TasaIVA = %2);")
                           .arg(kEliminado)
                           .arg(idTasaIVA) })
               .toInt()
        > 0;
}

bool PercepcionAsignadaTMP(quint8 idTributo, quint8 idProvincia)
{
    // IFNULL lets a 0 match rows whose tribute or province is NULL; a plain comparison with NULL
    // would never find them. Untaxed concepts are ignored even when they share the tribute.
    return kSql.valor(QStringLiteral("MyQPercepcionAsignada"),
                   { QStringLiteral("SELECT COUNT(*) FROM CompOTTMP"),
                       QStringLiteral("WHERE NOT(Estado = %1)AND NOT EsCptoNoGravado").arg(kEliminado),
                       QStringLiteral("  AND(IFNULL(Id_Tributo, 0) = %1)AND(IFNULL(Id_Provincia, 0) = %2);")
                           .arg(idTributo)
                           .arg(idProvincia) })
               .toInt()
        > 0;
}

double PorcentajeTasaIVA(quint8 idTasaIVA)
{
    // Ids up to 3 answer 0 without reading the rates. An id that is not in the list also gives 0,
    // so the result does not show whether the rate exists.
    if (idTasaIVA <= 3)
        return 0;
    for (const TRTasaIVA& t : LeerTasasIVA(GetIdEntidadActiva()))
        if (t.IdTasaIVA == idTasaIVA)
            return t.PorcIVA;
    return 0;
}

bool InsertaTasaIVATMP(
    int idComprobante, quint8 idTasaIVA, double porcIVA, double noGravado, double baseImp, double importeIVA)
{
    const qint64 clave = ClaveNueva(kTasas);
    // The parameters bring noGravado before baseImp, but the columns have BaseImp first, so the
    // two swap places in the argument list. The row's state, 20, differs from 22 and so counts as
    // live.
    return kSql.ejecuta(QStringLiteral("MySctTasasTMP"),
        { QStringLiteral("INSERT INTO CompTasasIVATMP(Id_CompTasasIVA, Id_Comprobante, Id_TasaIVA, PorcIVA, "
                         "BaseImp, ImpNoGrabado, ImporteIVA, Estado)VALUES"),
            QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, 20);")
                .arg(clave)
                .arg(SqlInt(idComprobante), SqlInt(idTasaIVA), SqlFloat(porcIVA, 2), Importe(baseImp),
                    Importe(noGravado), Importe(importeIVA)) });
}

bool InsertaOtroTributoTMP(const TROtrosTributos& t)
{
    const qint64 clave = ClaveNueva(kOtros);
    const auto booleano = [](bool b) { return BoolATexto(b); };
    // The values follow the column list below one by one; a column added to one has to be added at
    // the same place in the other. They are joined rather than put in with arg(), so a "%1" typed
    // in a concept stays plain text.
    const QStringList valores { QString::number(clave), SqlInt64(t.IdEntidad), SqlInt(t.IdSucursal),
        SqlInt(t.IdPtoVta), SqlInt(t.IdComp), SqlInt(t.IdTipoAnticipoTributo), SqlInt(t.IdCompCertif),
        SqlInt(t.TipoCompCertif), SqlInt(t.IdEmpresa), FechaSQL(t.Fecha), SqlInt(t.IdEmisor),
        SqlInt(t.IdTributo), SqlInt(t.IdGrupoAFIP), SqlInt(t.IdAgentePercRet), SqlInt(t.IdProv),
        booleano(t.EsInscripto), booleano(t.EsDevolucion), booleano(t.EsCptoNoGravado),
        SqlStr(t.CodigoRegimen.left(20)), SqlStr(t.Concepto.left(50)), SqlInt(t.IdTasaIVA),
        Importe(t.PorcAlicuotaIVA), SqlFloat(t.Porc, 2), Importe(t.BaseImp), Importe(t.Importe),
        QStringLiteral("20") };
    if (kSql.ejecuta(QStringLiteral("MySctOtrosTMP"),
            { QStringLiteral(
                  "INSERT INTO CompOTTMP(Id_OtroTributo, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                  "Id_Comprobante, Id_TipoAnticipoTributo, Id_CompCertificado, TipoCompCertificado, "
                  "Id_Empresa, Fecha, Id_Emisor,"),
                QStringLiteral("Id_Tributo, Id_GrupoAFIP, Id_AgentePercRet, Id_Provincia,"),
                QStringLiteral(
                    "EsInscripto, EsDevolucion, EsCptoNoGravado, CodigoRegimen, Concepto, Id_TasaIVA, "
                    "PorcAlicuotaIVA,"),
                QStringLiteral("Porc, BaseImp, Importe, Estado)VALUES"),
                u'(' + valores.join(QStringLiteral(", ")) + QStringLiteral(");") },
            true))
        return true;
    MsjError(kErrorOtrosTributos);
    return false;
}

bool InsertaRenglonTMP(TRCompDetalle& d)
{
    // The provisional key is left in the caller's record, so that the line can be read or deleted
    // in the copy later. On failure it goes back to 0, the value of a line that is not in the
    // copy.
    d.IdVenta = int(ClaveNueva(kDetalle));
    if (kSql.ejecuta(QStringLiteral("MySctDetTMP"), { SqlInsertaVentaEn(L(kDetalle.tabla), d) }, true))
        return true;
    d.IdVenta = 0;
    MsjError(kErrorDetalle);
    return false;
}

bool ActualizaRenglonTMP(const TRCompDetalle& d)
{
    // Works only on lines that came from Ventas, whose keys are positive. A line added in this
    // session has a negative key and gets the error box.
    if (d.IdVenta <= 0) {
        MsjError(kFaltaId);
        return false;
    }
    if (!HayConexionPrograma())
        return false;
    QStringList sql = SqlActualizaVentaEn(L(kDetalle.tabla), d);
    sql << QStringLiteral("WHERE(Id_Venta = %1)LIMIT 1;").arg(d.IdVenta);
    ConsultaSQL q(kPropietario, QStringLiteral("MySctDetTMP"));
    q.silenciar();
    if (!q.ejecutar(sql))
        return false;
    // A line that is in the copy changes even when nothing differs; "no row" means it is not there.
    return kSql.valor(QStringLiteral("MyQDetTMP"),
                   { QStringLiteral("SELECT COUNT(*) FROM CompDetTMP WHERE(Id_Venta = %1);").arg(d.IdVenta) })
               .toInt()
        == 1;
}

bool LeeRenglonTMP(qint64 idVenta, TRCompDetalle& d)
{
    // The record is cleared before anything can fail, so a false answer leaves it empty. The key
    // may be negative, and the state is not looked at: a line marked as deleted is read as well.
    LimpiaRCompDetalle(d);
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDetTMP"));
    if (!q.ejecutar(QStringLiteral("SELECT * FROM CompDetTMP WHERE(Id_Venta = %1);").arg(idVenta))
        || !q.siguiente())
        return false;
    CopiaRegistroVenta(q.registro(), d);
    return true;
}

bool EliminaTasaIVATMP(qint64 idCompTasasIVA)
{
    return Elimina(kTasas, idCompTasasIVA, QStringLiteral("MySctTasasTMP"));
}

bool EliminaOtroTributoTMP(qint64 idOtroTributo)
{
    return Elimina(kOtros, idOtroTributo, QStringLiteral("MySctOtrosTMP"));
}

bool EliminaRenglonTMP(qint64 idVenta)
{
    if (Elimina(kDetalle, idVenta, QStringLiteral("MySctDetTMP")))
        return true;
    MsjError(kErrorDetalle);
    return false;
}

// ---- Totals assistant ---------------------------------------------------------------------------

double SubTotalDeTotalB(double total)
{
    // Cut by the server on the decimal value: in binary, 12.10 / 1.21 falls a hair under 10.
    return kSql
        .valor(QStringLiteral("MyQSubTotal"),
            { QStringLiteral("SELECT TRUNCATE(%1 / 1.21, 2);").arg(SqlFloat(total, 2)) })
        .toDouble();
}

double RestanteGravadoTMP(double subTotal)
{
    // The sign of the subtotal is ignored: with a base of 60, both 100 and -100 leave 40. The
    // result is negative when the rates already cover more than the subtotal.
    double base = 0;
    double iva = 0;
    SumaTasasIVATMP({}, base, iva);
    return RedondearDecimales(2, std::abs(subTotal) - base);
}

bool RecalculaTotales(TRComprobante& c, bool esVentaB)
{
    double base = 0;
    double iva = 0;
    if (esVentaB) {
        SumaTasasIVATMP({}, base, iva);
        const bool sinTasas
            = kSql.valor(QStringLiteral("MyQTasas"),
                      { QStringLiteral("SELECT COUNT(*) FROM CompTasasIVATMP WHERE NOT(Estado = %1);")
                              .arg(kEliminado) })
                  .toInt()
            == 0;
        // Only a B sale without live rates has its subtotal derived from the total; once it has a
        // rate, the subtotal in the record stands. That keeps a second call from splitting the
        // total again. If the insert fails, the function answers false with SubTotal already
        // changed in the record.
        if (sinTasas) {
            c.SubTotal = SubTotalDeTotalB(c.Total);
            // The VAT is what the total holds beyond the subtotal, not 21 % of the cut subtotal:
            // so a total of 100 stays 100.00 (82.64 + 17.36).
            const double ivaIncluido = RedondearDecimales(2, c.Total - c.SubTotal);
            if (!InsertaTasaIVATMP(c.IdComprobante, kTasaPorDefecto, PorcentajeTasaIVA(kTasaPorDefecto), 0,
                    c.SubTotal, ivaIncluido))
                return false;
        }
    }
    // Read after the possible insert above, so that a rate just added enters the totals.
    SumaTasasIVATMP({}, base, iva);
    const double conceptos = SumaCptosNoGravadosTMP(0);
    const double percepciones = SumaPercepcionesTMP(0);
    c.NetoGravado = base;
    // What the rates do not cover of the subtotal is untaxed. With a subtotal of 100, a base of
    // 80, VAT of 16.80, perceptions of 3 and concepts of 2, this gives 20, the other taxes 5 and
    // the total 121.80.
    c.NetoNoGravado = RedondearDecimales(2, c.SubTotal - base);
    c.IVA = iva;
    // The header's own balance check counts the other taxes through this column.
    c.TotalOtrosTributos = RedondearDecimales(2, percepciones + conceptos);
    c.Total = RedondearDecimales(2, c.SubTotal + iva + percepciones + conceptos);
    return true;
}

// ---- Write-back and save ------------------------------------------------------------------------

bool GrabaTasasIVA(int idComprobante)
{
    // A stored rate only gets its state back, so changing one means deleting it and adding
    // another. The same holds for GrabaOtrosTributos.
    return Devuelve(kTasas, idComprobante, { QStringLiteral("Estado") });
}

bool GrabaOtrosTributos(int idComprobante)
{
    return Devuelve(kOtros, idComprobante, { QStringLiteral("Estado") });
}

bool GrabaDetalle(int idComprobante)
{
    // These are the only columns of a stored line that an edit can change; new lines go in with
    // every column.
    return Devuelve(kDetalle, idComprobante,
        { QStringLiteral("Id_Articulo"), QStringLiteral("CodigoArticulo"),
            QStringLiteral("CodigoArticuloExtenso"), QStringLiteral("DescripcionArticulo"),
            QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Estado") });
}

bool TieneCCEmpreComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return false;
    return kSql.valor(QStringLiteral("MyQCtaCte"),
                   { QStringLiteral("SELECT COUNT(*) FROM CCEmpre WHERE (Id_Comprobante = %1);")
                           .arg(idComprobante) })
               .toInt()
        > 0;
}

bool GrabaComprobanteABMLIva(TRComprobante& c, quint8 modo, const std::function<void()>& trasCabecera)
{
    // The totals are saved as they stand in the record, so RecalculaTotales has to run before this
    // when rates, taxes or concepts have changed. Query mode is refused.
    if (!HayConexionPrograma() || (modo != ModoEdicionABMLIva && modo != ModoAltaABMLIva))
        return false;
    const bool alta = modo == ModoAltaABMLIva;
    if (!alta && c.IdComprobante == 0) {
        MsjError(kFaltaId);
        return false;
    }
    // Checked before the transaction opens, so a document whose account rows cannot be brought up
    // to date is turned away with nothing written.
    const bool conCtaCte = !alta && TieneCCEmpreComprobante(c.IdComprobante);
    if (conCtaCte && !GanchosComprobantesABMLIva::ActualizarCCEmpre) {
        MsjError(kSinCtaCte);
        return false;
    }
    if (alta) {
        c.IdEntidad = GetIdEntidadActiva();
        c.IdSucursal = quint8(GetIdSucursalActiva());
    }

    // The header functions work on grabado, and the caller's record receives it only after
    // success. A failed insert therefore leaves c without the id of a row that was undone.
    const TRComprobante original = c;
    TRComprobante grabado;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        grabado = original;
        if (alta) {
            if (!InsertaComprobante(grabado))
                return false;
        } else if (!ActualizaComprobante(grabado))
            return false;
        // Runs inside the transaction, with the header written and the rows still in their copies:
        // changes it makes to the copies are saved too.
        if (trasCabecera)
            trasCabecera();
        const int id = grabado.IdComprobante;
        if (!GrabaTasasIVA(id) || !GrabaOtrosTributos(id) || !GrabaDetalle(id))
            return false;
        // The snapshot and the current account are brought up to date only for an edited document.
        if (alta)
            return true;
        TRComprobante leido;
        // The header is read back so that the hook gets what the database holds, not the record
        // from the screen. A false from any of these steps undoes the header and the rows as well.
        return SincronizaCalcConComprobante(id) && LeerComprobante(id, leido)
            && (!conCtaCte || GanchosComprobantesABMLIva::ActualizarCCEmpre(leido));
    });
    if (ok)
        c = grabado;
    return ok;
}

// ---- Lists of the screen ------------------------------------------------------------------------

namespace {

bool AbrirModelo(QSqlQueryModel* modelo, const QStringList& sql, const QString& componente)
{
    if (!modelo)
        return false;
    // The model is emptied so that the rows of an earlier document do not stay on the screen.
    if (!DtMod || !HayConexionDtMod()) {
        modelo->clear();
        return false;
    }
    return DtMod->AbrirModelo(modelo, sql.join(u'\r'), componente);
}

QString Origen(quint8 modo, const Copia& c)
{
    return modo == ModoConsultaABMLIva ? L(c.origen) : L(c.tabla);
}

QString Condicion(quint8 modo, int idComprobante)
{
    // The copy holds one document only, so its rows need no filter by id. Such a filter could also
    // miss new rows, which get the final id only on saving.
    return modo == ModoConsultaABMLIva
        ? QStringLiteral("WHERE (Id_Comprobante = %1)AND NOT(Estado = %2)").arg(idComprobante).arg(kEliminado)
        : QStringLiteral("WHERE NOT(Estado = %1)").arg(kEliminado);
}

} // namespace

QList<int> ListaComprobantesABMLIva(int idComprobante, const Conjunto256& tipos, const Conjunto256& estados)
{
    QList<int> ids;
    if (!HayConexionPrograma())
        return ids;
    QStringList sql { QStringLiteral(
                          "SELECT Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, NroPtoVta, "
                          "NroComprobante, Estado"),
        QStringLiteral("FROM Facturas") };
    // A given id overrides everything else: neither the point-of-sale filter nor the types and
    // states apply.
    if (idComprobante != 0)
        sql << QStringLiteral("WHERE (Id_Comprobante = %1)").arg(idComprobante);
    else {
        // The filter has to return a complete condition, because the following lines continue it
        // with AND.
        sql << QStringLiteral("WHERE ") + GetFiltroPtoVtaDenegados(35, QString());
        if (!tipos.estaVacio())
            sql << QStringLiteral("AND(TipoComprobante IN (%1))").arg(ConjuntoBytesATexto(tipos));
        if (!estados.estaVacio())
            sql << QStringLiteral("AND(Estado IN (%1))").arg(ConjuntoBytesATexto(estados));
    }
    sql << QStringLiteral("ORDER BY Id_Comprobante;");
    ConsultaSQL q(kPropietario, QStringLiteral("MyQComprobantes"));
    // A failed query gives an empty list, the same as no matches.
    if (!q.ejecutar(sql))
        return ids;
    while (q.siguiente())
        ids << q.valor(0).toInt();
    return ids;
}

bool AbrirTasasIVAABMLIva(QSqlQueryModel* modelo, quint8 modo, int idComprobante)
{
    return AbrirModelo(modelo,
        { QStringLiteral(
              "SELECT Id_CompTasasIVA AS Id, Id_TasaIVA, GetDescripcionTasaIVA(Id_TasaIVA)AS DescTasaIVA,"),
            QStringLiteral("       PorcIVA, ImpNoGrabado, BaseImp, ImporteIVA"),
            QStringLiteral("FROM ") + Origen(modo, kTasas), Condicion(modo, idComprobante),
            QStringLiteral("ORDER BY Id_TasaIVA") },
        QStringLiteral("MyQTasasIVA"));
}

bool AbrirOtrosTributosABMLIva(QSqlQueryModel* modelo, quint8 modo, int idComprobante, bool conceptos)
{
    // Percepciones and untaxed concepts are two views of one table. The last line can start with
    // AND because Condicion always supplies a WHERE.
    return AbrirModelo(modelo,
        { QStringLiteral(
              "SELECT Id_OtroTributo AS Id, Id_Tributo, Id_Provincia, Concepto, BaseImp, Porc, Importe"),
            QStringLiteral("FROM ") + Origen(modo, kOtros), Condicion(modo, idComprobante),
            conceptos ? QStringLiteral("AND EsCptoNoGravado") : QStringLiteral("AND NOT EsCptoNoGravado") },
        conceptos ? QStringLiteral("MyQCptosNoGravados") : QStringLiteral("MyQPercepciones"));
}

bool AbrirDetalleABMLIva(QSqlQueryModel* modelo, quint8 modo, int idComprobante)
{
    return AbrirModelo(modelo,
        { QStringLiteral("SELECT Id_Venta AS Id, CodigoArticulo, DescripcionArticulo, Cantidad, Precio,"),
            QStringLiteral("       (Precio * Cantidad)AS Total"),
            QStringLiteral("FROM ") + Origen(modo, kDetalle), Condicion(modo, idComprobante) },
        QStringLiteral("MyQDetalle"));
}

Conjunto256 TiposGrupoABMLIva(const QString& grupo)
{
    // Capitals and outer spaces do not matter: " Ventas " counts as "ventas". Any other text gives
    // an empty set, which ListaComprobantesABMLIva takes as no filter by type, so an unknown group
    // lists all types.
    const QString g = grupo.trimmed().toLower();
    if (g == QStringLiteral("compras"))
        return SCCompras;
    Conjunto256 tipos;
    if (g == QStringLiteral("ventas")) {
        tipos = SCVentas;
        // Added to the local copy; SCVentas itself does not change.
        tipos.incluir(80);
    }
    return tipos;
}
