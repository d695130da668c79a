/*
 * Lists the dispatches waiting in a state, takes a dispatch one state back and merges several
 * documents into one delivery note. The listing is built as SQL text plus bound values, and the
 * paging model asks for that text again with a limit for each page. The changes run as groups of
 * statements joined with &&, so the first failure stops the rest. Merging checks the selection
 * first and writes only inside the callback given to GuardaComprobanteNuevo, where the snapshot
 * header, the summed lines and the new dispatch are made from the chosen documents.
 */
#include "ExpedicionPpalDatos.h"

#include "ComprobantesBusqueda.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesNumeracion.h"
#include "Empresas.h"
#include "Expedicion.h"
#include "FiltroSis.h"
#include "ListaPorPaginas.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("FrmExpedicionPpal");


// Snapshot columns copied as they stand from the first document's snapshot.
const QStringList kColumnasCalc { QStringLiteral("Id_Entidad"), QStringLiteral("Id_Sucursal"),
    QStringLiteral("Id_Empresa"), QStringLiteral("CodEmpresa"), QStringLiteral("EmpresaNombre"),
    QStringLiteral("CUIT"), QStringLiteral("TipoDocEmpresa"), QStringLiteral("CodCondIVA"),
    QStringLiteral("DIRECCION"), QStringLiteral("LOCALIDAD"), QStringLiteral("PROVINCIA"),
    QStringLiteral("CodPROV"), QStringLiteral("DireccionEntrega"), QStringLiteral("LocalidadEntrega"),
    QStringLiteral("CodigoProvinciaEntrega"), QStringLiteral("ProvinciaEntrega"), QStringLiteral("TotalFinal"),
    QStringLiteral("TotalPantalla") };

// Line columns copied from one of the article's lines.
const QStringList kColumnasDetalle { QStringLiteral("Id_Entidad"), QStringLiteral("Id_Sucursal"),
    QStringLiteral("Id_PtoVta"), QStringLiteral("Id_Articulo"), QStringLiteral("CodigoArticulo"),
    QStringLiteral("CodigoArticuloAnterior"), QStringLiteral("CodigoExtensoArticulo"),
    QStringLiteral("CodigoArticuloProveedor"), QStringLiteral("Descripcion"), QStringLiteral("PrecioBase"),
    QStringLiteral("PorcGravadoIVA"), QStringLiteral("Id_TasaIVA"), QStringLiteral("PorcAlicuotaIVA"),
    QStringLiteral("ImporteNetoGravadoBase"), QStringLiteral("ImporteNetoNoGravadoBase"),
    QStringLiteral("ImporteNetoTotalBase"), QStringLiteral("ImporteIVABase"), QStringLiteral("ImporteIVARNIBase"),
    QStringLiteral("ImporteNetoComputableBase"), QStringLiteral("ImporteNetoNoComputableBase"),
    QStringLiteral("CostoNoGravado"), QStringLiteral("CostoNeto"), QStringLiteral("PorcImpuestoInterno"),
    QStringLiteral("ImporteImpInternoFijoBase"), QStringLiteral("ImporteImpInternoPorcBase"),
    QStringLiteral("ImporteImpInternoTotalBase"), QStringLiteral("ImporteImpuestosDescontablesBase"),
    QStringLiteral("Unidades"), QStringLiteral("DivisaArticulo"), QStringLiteral("CotizacionDivisa"),
    QStringLiteral("Concepto"), QStringLiteral("Id_Despacho"), QStringLiteral("DESPACHO"), QStringLiteral("ORIGEN"),
    QStringLiteral("ADUANA"), QStringLiteral("Id_Unidad"), QStringLiteral("USARCantTotal"),
    QStringLiteral("CantidadDias"), QStringLiteral("UnidadesXPaquete"), QStringLiteral("TipoPrecio"),
    QStringLiteral("RecargoPublico"), QStringLiteral("RecargoFijoPublico"), QStringLiteral("PrecioOriginalArticulo"),
    QStringLiteral("FechaVto"), QStringLiteral("FechaEntregaMax"), QStringLiteral("FechaDesde"),
    QStringLiteral("FechaHasta"), QStringLiteral("Id_Proveedor"), QStringLiteral("PuedeSuperarCantidad"),
    QStringLiteral("AfectaStock"), QStringLiteral("Id_Deposito") };

// Quantities and line totals: the merged line carries the article's sums.
const QStringList kColumnasSumadas { QStringLiteral("Cantidad"), QStringLiteral("CantTotal"),
    QStringLiteral("Piezas"), QStringLiteral("Paquetes"), QStringLiteral("CantidadOriginal"),
    QStringLiteral("TotalxCantNetoGravadoCDescFRM"), QStringLiteral("TotalxCantNetoNoGravadoCDescFRM") };

// The lines are joined with line breaks and sent as a single statement, so a list must not hold
// two statements.
bool Ejecuta(const QString& componente, const QStringList& lineas)
{
    return EjecutaSQL(kPropietario, componente, lineas.join(u'\n'));
}
} // namespace

// Gives the SQL and fills valores with what its question marks need: one value when a particular
// Expreso is asked for, none otherwise. The inner query P picks and orders the dispatches, and the
// outer one adds the columns to show. Its NOT EXISTS keeps one step per dispatch: with pending
// steps 101 in state 2 and 105 in state 3, step 101 is dropped because 105 comes after it, so the
// dispatch is listed under state 3 only.
QString SqlExpedicionesEnEstado(
    int idEstadoExp, const QString& expreso, int idEmpresa, QVariantList& valores, const QString& limite)
{
    // Emptied first, so a list used before does not leave extra values that would no longer match
    // the question marks.
    valores.clear();
    // The dispatches of the state are found and ordered first, narrow: the open step joined once per
    // dispatch, driven by the state's index, in place of asking the open step of every record. The
    // document's name and number and the company's code are joined only for the rows of the page
    // (the number written in line: a stored function per row costs more than the whole list).
    QStringList sql {
        QStringLiteral("SELECT E.Id_ExpComp, E.Id_Comprobante, E.Id_Empresa, E.FechaHoraAlta, E.Expreso,"),
        QStringLiteral("       CONCAT(TC.NombreAbreviado, ' ', %1)AS CompStr,")
            .arg(SqlNroComprobanteLegal(QStringLiteral("F.NroPtoVta"), QStringLiteral("F.NroComprobante"))),
        QStringLiteral("       EM.Codigo AS CodEmpresa,"),
        QStringLiteral("       P.FechaHoraEstado"),
        QStringLiteral("FROM (SELECT S.Id_ExpComp, E.FechaHoraAlta, S.FechaHoraAlta AS FechaHoraEstado"),
        QStringLiteral("      FROM ExpedicionComprobantesEstadosExp AS S"),
        // From the steps of the state to their records: read the other way round, the server would
        // read every record of the branch to keep a third of them.
        QStringLiteral(
            "           STRAIGHT_JOIN ExpedicionComprobantes AS E ON (E.Id_ExpComp = S.Id_ExpComp)"),
        QStringLiteral("      WHERE (S.Id_EstadoExp = %1)AND(S.Estado = %2)")
            .arg(idEstadoExp)
            .arg(kExpPendiente),
        // The open step is the dispatch's last pending one: no pending step after it.
        QStringLiteral("            AND NOT EXISTS (SELECT 1 FROM ExpedicionComprobantesEstadosExp AS S2"),
        QStringLiteral("                 WHERE (S2.Id_ExpComp = S.Id_ExpComp)AND(S2.Estado = %1)")
            .arg(kExpPendiente),
        QStringLiteral("                       AND(S2.Id_ExpCompEstados > S.Id_ExpCompEstados))"),
    };
    if (!expreso.isEmpty() && expreso != QLatin1String("Todos")) {
        sql << QStringLiteral("            AND(E.Expreso = ?)");
        valores << expreso;
    }
    // Company 0 stands for all companies. Being an integer, it can be written in line without
    // quoting.
    if (idEmpresa != 0)
        sql << QStringLiteral("            AND(E.Id_Empresa = %1)").arg(idEmpresa);
    // The filter may come back empty; adding the AND anyway would break the statement.
    const QString filtro = GetFiltroPtoVtaDenegados(0x63, QStringLiteral("E."));
    if (!filtro.isEmpty())
        sql << QStringLiteral("            AND ") + filtro;
    // The id breaks ties between equal dates. Without it the order of those rows could change
    // between two pages, and a dispatch could appear twice or not at all.
    sql << QStringLiteral("      ORDER BY E.FechaHoraAlta, E.Id_ExpComp");
    // The limit belongs inside P, so the outer joins run only for the rows of the page; placed
    // outside, they would run for the whole list.
    if (!limite.isEmpty())
        sql << QStringLiteral("      ") + limite;
    sql << QStringLiteral("     ) AS P");
    // STRAIGHT_JOIN makes the server start from the rows of P. The LEFT JOINs keep a dispatch in
    // the list even when its document, type or company row is not found. The order is repeated
    // because SQL does not promise that a derived table keeps its own.
    sql << QStringLiteral("     STRAIGHT_JOIN ExpedicionComprobantes AS E ON (E.Id_ExpComp = P.Id_ExpComp)")
        << QStringLiteral("     LEFT JOIN Facturas AS F ON (F.Id_Comprobante = E.Id_Comprobante)")
        << QStringLiteral("     LEFT JOIN TiposComprobantes AS TC ON (TC.Tipo = F.TipoComprobante)")
        << QStringLiteral("     LEFT JOIN Empresas AS EM ON (EM.Id_Empresa = E.Id_Empresa)")
        << QStringLiteral("ORDER BY P.FechaHoraAlta, P.Id_ExpComp");
    return sql.join(u'\n');
}

// Opens the list in the model, kFilasPaginaExpedicion rows to a page.
bool AbrirExpedicionesEnEstado(
    TConsultaPorPaginas* modelo, int idEstadoExp, const QString& expreso, int idEmpresa)
{
    QVariantList valores;
    // Called only to fill valores; the text is dropped, since the function below builds it for
    // each limit.
    SqlExpedicionesEnEstado(idEstadoExp, expreso, idEmpresa, valores);
    // The function captures its filters by copy, so it does not depend on this call's variables
    // when a later page is asked for. Its own v is thrown away: the same filters give the same
    // question marks, so the values passed once fit each page.
    return AbrirListaPorPaginas(
        modelo, kPropietario, QStringLiteral("MyQExpedicion"),
        [=](const QString& limite) {
            QVariantList v;
            return SqlExpedicionesEnEstado(idEstadoExp, expreso, idEmpresa, v, limite);
        },
        QString(), kFilasPaginaExpedicion, valores);
}

// Rebuilds the temporary table behind the choice of Expreso. In MySQL such a table belongs to the
// connection, so it has to be read on the one that made it, and dropping it first lets the
// function be called again there.
bool CrearExpresosTMP()
{
    QStringList insertar { QStringLiteral("INSERT INTO ExpresosTMP (Expreso)"),
        QStringLiteral("SELECT E.Expreso FROM ExpedicionComprobantes AS E") };
    const QString filtro = GetFiltroPtoVtaDenegados(0x63, QStringLiteral("E."));
    if (!filtro.isEmpty())
        insertar << QStringLiteral("WHERE ") + filtro;
    return Ejecuta(QStringLiteral("MySpt"), { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ExpresosTMP;") })
        && Ejecuta(QStringLiteral("MySpt"),
            { QStringLiteral("CREATE TEMPORARY TABLE ExpresosTMP"),
                QStringLiteral("   SELECT Expreso FROM ExpedicionComprobantes LIMIT 0;") })
        && Ejecuta(QStringLiteral("MySpt"), { QStringLiteral("INSERT INTO ExpresosTMP (Expreso) VALUES ('Todos');") })
        && Ejecuta(QStringLiteral("MySpt"), insertar);
}

// Takes the dispatch back one state. With states 1, 2 and 3 in sequence and a call for state 3,
// the step of 3 goes to 22, and the step of 2 returns from 9 to 5 and loses its end time. A
// previous step that is not confirmed is left alone. Both updates share a transaction, because
// stopping after the first would leave the dispatch without the step it should return to.
bool EliminarEstadoExpedicion(qint64 idExpComp, int idEstadoExp)
{
    return EjecutaTransaccion(kPropietario, [&] {
        return Ejecuta(QStringLiteral("MySptTMP"),
                   { QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp"),
                       QStringLiteral("  SET Estado:= %1").arg(kExpEliminado),
                       QStringLiteral("WHERE (Id_ExpComp = %1)AND(Id_EstadoExp = %2);").arg(idExpComp).arg(idEstadoExp) })
            && Ejecuta(QStringLiteral("MySptTMP"),
                { QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp"),
                    QStringLiteral("  SET Estado      := %1,").arg(kExpPendiente),
                    QStringLiteral("      FechaHoraFin:= NULL"),
                    QStringLiteral("WHERE (Id_ExpComp = %1)AND(Id_EstadoExp = GetAntEstadoExpedicion(%2))")
                        .arg(idExpComp)
                        .arg(idEstadoExp),
                    QStringLiteral("      AND(Estado = %1);").arg(kExpConfirmado) });
    });
}

// Answers the id of the new delivery note, or 0 for each refusal or failure, so the caller cannot
// tell them apart by the number. Nothing is written until the checks on company, article count and
// form capacity have passed.
int AunarEnRemito(const QString& idsDados, int idPtoVta, const std::function<int()>& capacidad)
{
    const QString ids = ListaIds(idsDados);
    // The list goes into IN (...), and an empty one would not be valid SQL.
    if (ids.isEmpty())
        return 0;
    ConsultaSQL empresas(kPropietario, QStringLiteral("MyQGen"));
    if (!empresas.ejecutar(QStringList { QStringLiteral("SELECT Id_Empresa"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante IN (%1))").arg(ids), QStringLiteral("GROUP BY Id_Empresa;") }))
        return 0;
    int idEmpresa = 0;
    int cantEmpresas = 0;
    // One row comes back per company. idEmpresa ends with the last one read, which is usable only
    // because any count other than one is turned away below.
    while (empresas.siguiente()) {
        idEmpresa = empresas.valor(0).toInt();
        ++cantEmpresas;
    }
    if (cantEmpresas > 1) {
        MsjError(QStringLiteral("El conjunto de comprobantes selecionado, contiene mas de una Empresa."));
        return 0;
    }
    if (cantEmpresas == 0)
        return 0;
    bool ok = false;
    // Counts different articles and not lines, because the merged note has one line per article.
    // Documents with articles 7 and 8, and 8 and 9, need three lines and not four.
    const int articulos = ValorSQL(QStringList { QStringLiteral("SELECT COUNT(DISTINCT Id_Articulo)"),
                                       QStringLiteral("FROM Ventas"),
                                       QStringLiteral("WHERE (Id_Comprobante IN (%1));").arg(ids) }
                                       .join(u'\n'),
        kPropietario, QStringLiteral("MyQGen"), &ok)
                              .toInt();
    // A failed query must not pass for a count of zero, which would fit in any form.
    if (!ok)
        return 0;
    // Asked only after the queries have succeeded. A negative answer ends the merge without a
    // message here; a missing function counts as room for no lines.
    const int renglones = capacidad ? capacidad() : 0;
    if (renglones < 0)
        return 0;
    // Equal numbers fit: 12 articles pass with room for 12 and are refused with room for 10.
    if (renglones < articulos) {
        MsjError(QStringLiteral("Los Items(%1) del o las Facturar/s seleccionada,\nsupera la cantidad(%2) que puede "
                                "contener el fomulario de Remito.")
                     .arg(articulos)
                     .arg(renglones));
        return 0;
    }
    TREmpresa empresa;
    if (!LeerEmpresa(LeerEmpXId, idEmpresa, empresa))
        return 0;
    // The first document that has lines gives the snapshot header.
    const int primero = ValorSQL(QStringLiteral("SELECT MIN(Id_Comprobante) FROM Ventas WHERE (Id_Comprobante IN (%1));").arg(ids),
        kPropietario, QStringLiteral("MyQGen"))
                            .toInt();

    TRComprobante remito;
    InicRComprobante(remito);
    remito.IdPtoVta = idPtoVta;
    remito.Fecha = GetFechaHoraServidor().date();
    // Type 25 is also written as Tipo in the header and line snapshots below, so the three have to
    // change together. The callback answers false at its first failed write.
    const bool grabado = GuardaComprobanteNuevo(empresa, 25, remito, [&](TRComprobante& c) {
        if (!InsertaComprobante(c))
            return false;
        // InsertaComprobante has to come first: the id it leaves in c keys both the header and the
        // lines.
        const int n = c.IdComprobante;
        // The names in the INSERT and the prefixed ones in the SELECT come from the same constant,
        // which keeps their positions equal when a column is added.
        QStringList copiaCalc;
        for (const QString& col : kColumnasCalc)
            copiaCalc << QStringLiteral("C.") + col;
        QStringList detalle;
        QStringList detalleSel;
        // Both lists grow in the same pass, so each target column meets its own source.
        for (const QString& col : kColumnasDetalle) {
            detalle << col;
            detalleSel << QStringLiteral("D.") + col;
        }
        // Summed over the group of the article: quantities 2 and 3 of article 7 in two documents
        // become one line of 5. The plain columns above come from one line of the group, so the
        // server must run without ONLY_FULL_GROUP_BY.
        for (const QString& col : kColumnasSumadas) {
            detalle << col;
            detalleSel << QStringLiteral("SUM(D.%1)").arg(col);
        }
        // The header is copied from one document, with the new id, branch and number in place of
        // its own. Lines in state 3 or 22 are left out of the sums. The dispatch records of the
        // merged documents are then set to kExpEliminado, and the note gets its own; an answer of
        // 0 there counts as a failure, so the merge is not reported as done without a new
        // dispatch.
        return Ejecuta(QStringLiteral("MySptTMP"),
                   { QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, %1, Id_PtoVta, NroPtoVta, Numero, Fecha, "
                                    "Tipo, Expreso, Id_PaisEntrega, Id_Transporte, CodTransporte, NroRemito)")
                           .arg(kColumnasCalc.join(QStringLiteral(", "))),
                       QStringLiteral("SELECT %1, %2, %3, %4, %5, CURDATE(), 25, NULL, 200, 0, NULL, NULL")
                           .arg(n)
                           .arg(copiaCalc.join(QStringLiteral(", ")))
                           .arg(c.IdPtoVta)
                           .arg(SqlStr(c.NroPtoVta), SqlStr(c.NroComprobante)),
                       QStringLiteral("FROM ComprobantesCalc AS C"),
                       QStringLiteral("WHERE (C.Id_Comp = %1)").arg(primero), QStringLiteral("LIMIT 1;") })
            && Ejecuta(QStringLiteral("MySptTMP"),
                { QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Tipo, Estado, Fecha, %1)")
                        .arg(detalle.join(QStringLiteral(", "))),
                    QStringLiteral("SELECT %1, 25, 7, CURDATE(), %2").arg(n).arg(detalleSel.join(QStringLiteral(", "))),
                    QStringLiteral("FROM CompDetallesCalc AS D"),
                    QStringLiteral("WHERE (D.Id_Comp IN (%1))AND NOT(D.Estado IN(3,22))").arg(ids),
                    QStringLiteral("GROUP BY D.Id_Articulo;") })
            && Ejecuta(QStringLiteral("MySptTMP"),
                { QStringLiteral("UPDATE ExpedicionComprobantes"), QStringLiteral("  SET Estado := %1").arg(kExpEliminado),
                    QStringLiteral("WHERE (Id_Comprobante IN(%1));").arg(ids) })
            && InsertarExpedicionComprobante(c) > 0;
    });
    return grabado ? remito.IdComprobante : 0;
}
