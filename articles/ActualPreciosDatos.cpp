/*
 * Prepares bulk article price changes in a temporary preview table, saves them as batches, and
 * later writes a batch into the articles or takes it back, with nearly all the work done by SQL
 * text built here. CargarPrevia must come first, because it creates PrevPreciosTMP; Calcular,
 * RecalcularVentas, RedondearFinales and EditarFilaPrevia then change that table in place, and
 * Guardar copies its ticked rows into the permanent tables. The object keeps no rows of its own,
 * so these calls share state through the connection and must all run on the same one. Aplicar and
 * Eliminar work from the saved tables, not the preview, and both lock the batch's header row
 * first.
 */
#include "ActualPreciosDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "PreciosArticulos.h"
#include "Registros.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkRConj.h"
#include "qmkString.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

namespace {

const QString kPropietario = QStringLiteral("FrmActualPrecios");
const QString kPropietarioABM = QStringLiteral("FrmActualPreciosABM");
const QString kErrorGuardar = QStringLiteral("Imposible generar Actualizión de precios.");

QString k(int n)
{
    return QString::number(n);
}

// The columns copied from the preview into a batch's rows, in the preview's names.
QStringList columnasDetalle()
{
    // InsertaDetalle uses this one list both as the INSERT columns and as the SELECT columns, so
    // their order always agrees. A name added here must exist in ActualPreciosDetalle; the preview
    // then has it too, because it is created from that table. Actualizar is not in the list, so a
    // saved row takes that column's default.
    QStringList c { QStringLiteral("TipoPrecio"), QStringLiteral("Id_Comprobante"),
        QStringLiteral("Id_Articulo"), QStringLiteral("Rubro"), QStringLiteral("Divisa"),
        QStringLiteral("CostoAnt"), QStringLiteral("CostoPos") };
    for (int n = 1; n <= 6; ++n)
        c << QStringLiteral("Recargos%1Ant").arg(n);
    for (int n = 1; n <= 6; ++n)
        c << QStringLiteral("PrecioVenta%1Ant").arg(n);
    for (int n = 1; n <= 6; ++n)
        c << QStringLiteral("Recargos%1Pos").arg(n);
    for (int n = 1; n <= 6; ++n)
        c << QStringLiteral("PrecioVenta%1Pos").arg(n);
    c << QStringLiteral("PrecioVentaAntFinal") << QStringLiteral("PrecioVentaPosFinal")
      << QStringLiteral("DescuentoFijo");
    return c;
}

// A work table's name as the import gives it: a plain identifier, never anything that could
// carry more SQL.
bool esNombreTabla(const QString& nombre)
{
    // One letter or underscore plus up to 63 more characters, 64 in all, which is MySQL's limit
    // for a table name. An empty name, a space, a backquote or a dot fails the match, so a name
    // qualified with its database is refused as well.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return re.match(nombre).hasMatch();
}

// The category list of a range text for an IN clause; a text naming none matches nothing.
QString whereInRubros(const QString& rubros)
{
    // A blank text stands for the whole range 0-2047. The -1 is there because an empty IN () is a
    // syntax error in MySQL and would fail the whole load.
    const QString lista = ExpandirRangos(rubros.trimmed().isEmpty() ? QStringLiteral("0-2047") : rubros);
    return lista.isEmpty() ? QStringLiteral("-1") : lista;
}

// The markup of price n from a cost column: a cost of 0 has no markup to give, and one failed
// division would fail the whole statement in the session's strict mode, so the row keeps the
// markup it had.
QString recargoDesde(int n, const QString& precio, const QString& costo)
{
    // Placeholders: %1 is the price, %2 the cost and %3 the price number. A price of 120 over a
    // cost of 80 gives ((120 / 80) - 1) * 100 = 50.
    return QStringLiteral("IF(%2 <> 0, (((%1 / %2) - 1) * 100), Recargos%3Ant)").arg(precio, costo, k(n));
}

} // namespace

// The result becomes part of column names such as PrecioVenta5Pos, so a caller must rule out 0
// before using it that way.
int NumeroPrecioVenta(quint8 tipoPrecio)
{
    switch (tipoPrecio) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 7:
        return 5;
    case 8:
        return 6;
    default:
        return 0;
    }
}

bool TipoPrecioActualizable(quint8 tipoPrecio)
{
    return tipoPrecio == 1 || NumeroPrecioVenta(tipoPrecio) > 0;
}

// Refuses a type the update doesn't handle before asking the catalogue, then accepts the
// catalogue's answer only if it agrees with the type. CargarPrevia and Calcular stop on an empty
// result before they touch the preview.
QString ColumnaTipoPrecioActualizable(QSqlDatabase db, quint8 tipoPrecio)
{
    if (!TipoPrecioActualizable(tipoPrecio))
        return QString();
    const QString eq = ValorSQL(db,
        QStringLiteral("SELECT EqEnTablaArticulos AS Result\nFROM TipoDePrecios\nWHERE (Tipo = ")
            + k(tipoPrecio) + QStringLiteral(")\nLIMIT 1"),
        kPropietario, QStringLiteral("MyQTipoPrecio"))
                           .toString();
    // The catalogue is data; only the column the type stands for may become part of a statement.
    const QString columna = ColumnaPrecioArticulo(eq);
    // Type 7, for example, must come back from the catalogue as PrecioVenta5. Any other column,
    // even a valid price column, gives an empty result, because the rest of the code works out the
    // column number from the type alone.
    const QString esperada = tipoPrecio == 1
        ? QStringLiteral("CostoUltimaCompra")
        : QStringLiteral("PrecioVenta") + k(NumeroPrecioVenta(tipoPrecio));
    return columna == esperada ? columna : QString();
}

bool ColumnaPreviaEditable(const QString& columna)
{
    // Built once, on the first call. EditarFilaPrevia puts the column name straight into its
    // statement, so this list is what limits which names can get there. The "Ant" columns stay out
    // because calculating and restoring both start from them.
    static const QStringList editables = [] {
        QStringList c { QStringLiteral("CostoPos"), QStringLiteral("PrecioVentaPosFinal"),
            QStringLiteral("DescuentoFijo"), QStringLiteral("Actualizar") };
        for (int n = 1; n <= 6; ++n)
            c << QStringLiteral("PrecioVenta%1Pos").arg(n);
        return c;
    }();
    return editables.contains(columna);
}

TActualPrecios::TActualPrecios(QSqlDatabase db)
    : m_db(db)
{
}

QSqlDatabase TActualPrecios::conexion() const
{
    // Decided on each call, so an object built without a connection follows whatever ConexionDtMod
    // returns at that moment.
    return m_db.isValid() ? m_db : ConexionDtMod();
}

bool TActualPrecios::CargarPrevia(const TFiltroActualPrecios& f, const QString& origen, bool& hayFilas)
{
    // Set before the first check, so every early return leaves the caller with false and not with
    // an old value.
    hayFilas = false;
    const QString columna = ColumnaTipoPrecioActualizable(conexion(), f.TipoPrecio);
    if (columna.isEmpty() || !esNombreTabla(origen))
        return false;
    // For the articles themselves the second pass below is skipped, since the INSERT has already
    // read the right "Ant" values.
    const bool desdeArticulos = origen.compare(QLatin1String("Articulos"), Qt::CaseInsensitive) == 0;
    QSqlDatabase db = conexion();
    const auto ejecuta
        = [&](const QString& sql) { return EjecutaSQL(db, kPropietario, QStringLiteral("MySpt"), sql); };

    // Selecting with LIMIT 0 copies the column definitions of ActualPreciosDetalle without any
    // rows, so the preview follows that table's layout. The two CASTs exist to give Codigo and
    // Descripcion their widths of 20 and 80 characters. The added auto-increment key identifies a
    // row for EditarFilaPrevia and keeps the loading order for InsertaDetalle.
    if (!ejecuta(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS PrevPreciosTMP;"))
        || !ejecuta(QStringLiteral(
            "CREATE TEMPORARY TABLE PrevPreciosTMP(Id_PreciosTmp BIGINT UNSIGNED NOT NULL "
            "PRIMARY KEY AUTO_INCREMENT)\n"
            "SELECT *, CAST('0' AS CHAR(20)) AS `Codigo`, CAST('0' AS CHAR(80)) AS `Descripcion`\n"
            "FROM ActualPreciosDetalle\nLIMIT 0;")))
        return false;

    // destino and origenes are matched by position, so an entry added to one needs its partner at
    // the same place in the other. CostoAnt and CostoPos both start from the current cost.
    // Actualizar isn't loaded, so it starts at its column default.
    QStringList destino { QStringLiteral("Id_Articulo"), QStringLiteral("Codigo"),
        QStringLiteral("Descripcion"), QStringLiteral("TipoPrecio"), QStringLiteral("Rubro"),
        QStringLiteral("Divisa"), QStringLiteral("CostoAnt"), QStringLiteral("CostoPos") };
    QStringList origenes { QStringLiteral("A.Id_Articulo"), QStringLiteral("A.Codigo"),
        QStringLiteral("A.Descripcion"), k(f.TipoPrecio), QStringLiteral("A.Rubro"),
        QStringLiteral("A.Divisa"), QStringLiteral("A.CostoUltimaCompra"),
        QStringLiteral("A.CostoUltimaCompra") };
    for (int n = 1; n <= 6; ++n) {
        destino << QStringLiteral("Recargos%1Ant").arg(n);
        origenes << QStringLiteral("IFNULL(A.Recargos%1, 0)").arg(n);
    }
    for (int n = 1; n <= 6; ++n) {
        destino << QStringLiteral("PrecioVenta%1Ant").arg(n);
        origenes << QStringLiteral("IFNULL(A.PrecioVenta%1, 0)").arg(n);
    }
    destino << QStringLiteral("DescuentoFijo");
    origenes << QStringLiteral("A.DescuentoFijo");

    // Estado 22 is the mark Eliminar writes for a deleted batch, and articles that carry it are
    // left out here. During an import the filters test the work table's own columns, because A
    // stands for origen.
    QString sql = QStringLiteral("INSERT INTO PrevPreciosTMP(") + destino.join(QStringLiteral(", "))
        + QStringLiteral(")\nSELECT ") + origenes.join(QStringLiteral(", ")) + QStringLiteral("\nFROM ")
        + origen + QStringLiteral(" AS A\nWHERE (Id_Articulo > 0)AND (A.RUBRO IN (") + whereInRubros(f.Rubros)
        + QStringLiteral(") AND NOT(A.Estado = 22))");
    if (!f.DivisaTodas)
        sql += QStringLiteral("\n      AND(A.Divisa = ") + SqlStr(QString(f.Divisa)) + u')';
    // For the supplier and the brand, 0 is the default in TFiltroActualPrecios and means no
    // filter.
    if (f.IdProveedor > 0)
        sql += QStringLiteral("\n      AND (A.Id_UltProveedor = ") + QString::number(f.IdProveedor) + u')';
    if (f.IdMarca > 0)
        sql += QStringLiteral("\n      AND (A.Id_Marca = ") + k(f.IdMarca) + u')';
    // The words as they were stored: the descriptions went in through the same literal builder,
    // and the pattern's own wildcards are escaped, so a word matches only itself.
    for (const QString& palabra : { f.Palabra1, f.Palabra2 })
        if (!palabra.trimmed().isEmpty())
            sql += QStringLiteral("\n      AND (A.Descripcion ") + SqlLikeContiene(palabra) + u')';
    const QString alcance
        = QStringLiteral("\n      AND ") + GetFiltroPtoVtaDenegados(0x23, QStringLiteral("A."));
    // A range counts only when both ends are filled in; with one end blank, neither its conditions
    // nor its ORDER BY is added. Both sides of the code comparison go through CompletarCodigo, so
    // they are compared in the same form. The ORDER BY matters beyond this statement: it sets the
    // order of the Id_PreciosTmp numbers, and through them the order of the saved rows.
    if (f.FiltrarArticulos == 1 && !f.CodigoDesde.trimmed().isEmpty() && !f.CodigoHasta.trimmed().isEmpty())
        sql += QStringLiteral("\n      AND (CompletarCodigo(A.Codigo) >= CompletarCodigo(")
            + SqlStr(f.CodigoDesde)
            + QStringLiteral("))\n      AND (CompletarCodigo(A.Codigo) <= CompletarCodigo(")
            + SqlStr(f.CodigoHasta) + QStringLiteral("))") + alcance
            + QStringLiteral("\nORDER BY CompletarCodigo(A.Codigo)");
    else if (f.FiltrarArticulos == 2 && !f.DescripcionDesde.trimmed().isEmpty()
        && !f.DescripcionHasta.trimmed().isEmpty())
        sql += QStringLiteral("\n      AND (A.Descripcion >= ") + SqlStr(f.DescripcionDesde)
            + QStringLiteral(")\n      AND (A.Descripcion <= ") + SqlStr(f.DescripcionHasta) + u')' + alcance
            + QStringLiteral("\nORDER BY A.Descripcion");
    if (!ejecuta(sql + u';'))
        return false;

    // The INSERT took every value from the work table, so this pass puts the articles' current
    // values into the "Ant" columns and the imported ones into the "Pos" columns. Both updates
    // join on Id_Articulo, so a row whose article is not in Articulos keeps the work table's
    // values as its "Ant" ones. An imported null becomes 0.
    if (!desdeArticulos) {
        QStringList ant { QStringLiteral("TMP.Descripcion:= A.Descripcion"),
            QStringLiteral("TMP.Rubro:= A.Rubro"), QStringLiteral("TMP.Divisa:= A.Divisa"),
            QStringLiteral("TMP.CostoAnt:= A.CostoUltimaCompra") };
        QStringList pos { QStringLiteral("TMP.CostoPos:= IFNULL(E.CostoUltimaCompra, 0)") };
        for (int n = 1; n <= 6; ++n) {
            ant << QStringLiteral("TMP.Recargos%1Ant:= IFNULL(A.Recargos%1, 0)").arg(n)
                << QStringLiteral("TMP.PrecioVenta%1Ant:= IFNULL(A.PrecioVenta%1, 0)").arg(n);
            pos << QStringLiteral("TMP.PrecioVenta%1Pos:= IFNULL(E.PrecioVenta%1, 0)").arg(n);
        }
        ant << QStringLiteral("TMP.DescuentoFijo:= A.DescuentoFijo");
        if (!ejecuta(QStringLiteral("UPDATE PrevPreciosTMP AS TMP, Articulos AS A\nSET ")
                + ant.join(QStringLiteral(",\n    "))
                + QStringLiteral("\nWHERE (TMP.Id_Articulo = A.Id_Articulo);"))
            || !ejecuta(QStringLiteral("UPDATE PrevPreciosTMP AS TMP, ") + origen
                + QStringLiteral(" AS E\nSET ") + pos.join(QStringLiteral(",\n    "))
                + QStringLiteral("\nWHERE (TMP.Id_Articulo = E.Id_Articulo);")))
            return false;
    }
    // Only the old final price can be filled at this point; Calcular sets the new one. Type 1 is
    // left out because a cost has no final price here.
    if (f.PreciosConIVA && f.TipoPrecio != 1
        && !ejecuta(
            QStringLiteral(
                "UPDATE PrevPreciosTMP AS TMP, Articulos AS A\n"
                "  SET TMP.PrecioVentaAntFinal:= AddIVA2Value(A.PorcentajeAlicuotaIVA, A.GravadoIVA, TMP.")
            + columna + QStringLiteral("Ant)\nWHERE (TMP.Id_Articulo = A.Id_Articulo);")))
        return false;
    // ok separates a count that failed from a preview that is merely empty: the first returns
    // false, the second returns true with hayFilas false.
    bool ok = false;
    hayFilas = ValorSQL(db, QStringLiteral("SELECT COUNT(*) AS Result FROM PrevPreciosTMP"), kPropietario,
                   QStringLiteral("MyQTMP"), &ok)
                   .toLongLong()
        > 0;
    return ok;
}

bool TActualPrecios::Calcular(const TFiltroActualPrecios& f, bool conImportacion, bool recalcularVentas)
{
    const QString columna = ColumnaTipoPrecioActualizable(conexion(), f.TipoPrecio);
    if (columna.isEmpty() || std::abs(f.Porcentaje) > kPorcActualMaximo)
        return false;
    const QString p = SqlFloat(f.Porcentaje, 2);
    QSqlDatabase db = conexion();
    const auto ejecuta
        = [&](const QString& sql) { return EjecutaSQL(db, kPropietario, QStringLiteral("MySpt"), sql); };
    // Without an import the new cost starts from CostoAnt, which nothing changes after loading, so
    // repeating the call with the same percentage gives the same result. With an import it reads
    // and writes CostoPos, so each further call builds on the previous result until CargarPrevia
    // loads the preview again.
    if (f.TipoPrecio == 1) {
        if (!ejecuta(QStringLiteral("UPDATE PrevPreciosTMP SET\n  CostoPos:= AddPorc2Value(") + p
                + (conImportacion ? QStringLiteral(", CostoPos)") : QStringLiteral(", CostoAnt)"))
                + QStringLiteral("\nWHERE Actualizar;")))
            return false;
        // Must come after the statement above, because RecalcularVentas reads the CostoPos it has
        // just written.
        if (recalcularVentas) {
            if (!RecalcularVentas())
                return false;
        } else {
            // Aplicar writes all six PrecioVentaNPos columns for a cost batch, so they have to
            // hold the old prices when the sale prices are to stay. A direct load leaves them
            // unfilled, and an import has put the work table's prices in them.
            QStringList igual;
            for (int n = 1; n <= 6; ++n)
                igual << QStringLiteral("  PrecioVenta%1Pos:= PrecioVenta%1Ant").arg(n);
            if (!ejecuta(QStringLiteral("UPDATE PrevPreciosTMP SET\n") + igual.join(QStringLiteral(",\n"))
                    + QStringLiteral("\nWHERE Actualizar;")))
                return false;
        }
    } else {
        // With an import the new price is already in the "Pos" column, so only the markup is set
        // and the percentage plays no part. Otherwise the new price is worked out from the "Ant"
        // one, so repeating the calculation does not add up.
        const int n = NumeroPrecioVenta(f.TipoPrecio);
        const QString precio = QStringLiteral("PrecioVenta%1").arg(n);
        // Left to right: the markup reads the new price.
        const QString sql = conImportacion
            ? QStringLiteral("UPDATE PrevPreciosTMP SET\n    Recargos%1Pos   := ").arg(n)
                + recargoDesde(n, precio + QStringLiteral("Pos"), QStringLiteral("CostoAnt"))
            : QStringLiteral("UPDATE PrevPreciosTMP SET\n    ") + precio
                + QStringLiteral("Pos:= AddPorc2Value(") + p + QStringLiteral(", ") + precio
                + QStringLiteral("Ant),\n    Recargos%1Pos   := ").arg(n)
                + recargoDesde(n, precio + QStringLiteral("Pos"), QStringLiteral("CostoPos"));
        if (!ejecuta(sql + QStringLiteral("\nWHERE Actualizar;")))
            return false;
    }
    // An imported price is copied unchanged into PrecioVentaPosFinal, so it is treated as a price
    // with VAT included. When saving, AjustaNetosDesdeFinales finds where it differs from the
    // final worked out from the net and derives the net from it. Without an import the final comes
    // from the new net, which is why this runs after the price update.
    if (f.PreciosConIVA && f.TipoPrecio != 1
        && !ejecuta(QStringLiteral(
                        "UPDATE PrevPreciosTMP AS TMP, Articulos AS A\nSET "
                        "TMP.PrecioVentaAntFinal:= AddIVA2Value(A.PorcentajeAlicuotaIVA, A.GravadoIVA, TMP.")
            + columna + QStringLiteral("Ant),\n    TMP.PrecioVentaPosFinal:= ")
            + (conImportacion ? QStringLiteral("TMP.") + columna + QStringLiteral("Pos")
                              : QStringLiteral("AddIVA2Value(A.PorcentajeAlicuotaIVA, A.GravadoIVA, TMP.")
                        + columna + QStringLiteral("Pos)"))
            + QStringLiteral("\nWHERE TMP.Actualizar AND (TMP.Id_Articulo = A.Id_Articulo);")))
        return false;
    return true;
}

// Uses the old markup, Recargos "Ant", on the new cost for all six prices, and covers every ticked
// row, not just one that was edited. The IF turns a null markup into 0. Neither the markups nor
// the final prices are changed.
bool TActualPrecios::RecalcularVentas()
{
    QStringList precios;
    for (int n = 1; n <= 6; ++n)
        precios << QStringLiteral(
            "  PrecioVenta%1Pos:= AddPorc2Value(IF((Recargos%1Ant <> 0), Recargos%1Ant, 0), CostoPos)")
                       .arg(n);
    return EjecutaSQL(conexion(), kPropietario, QStringLiteral("MySpt"),
        QStringLiteral("UPDATE PrevPreciosTMP SET\n") + precios.join(QStringLiteral(",\n"))
            + QStringLiteral("\nWHERE Actualizar;"));
}

// A final price of 123.45 becomes 120.001 and one of 4 becomes 0.001. There is no condition on
// Actualizar, so unticked rows are rounded too. The net price is not touched here;
// AjustaNetosDesdeFinales brings it into line when the batch is saved.
bool TActualPrecios::RedondearFinales()
{
    return EjecutaSQL(conexion(), kPropietario, QStringLiteral("MySpt"),
        QStringLiteral(
            "UPDATE PrevPreciosTMP\n  SET PrecioVentaPosFinal:= ROUND(PrecioVentaPosFinal, -1) + 0.001;"));
}

bool TActualPrecios::EditarFilaPrevia(qint64 idPreciosTmp, const QString& columna, const QVariant& valor)
{
    // This check has to come first because the column name is joined into the statement, while the
    // value and the row id are bound. Only the one cell changes: after an edit of CostoPos the
    // sale prices stay as they were until RecalcularVentas runs.
    if (!ColumnaPreviaEditable(columna))
        return false;
    QVariant v = valor;
    if (columna == QLatin1String("Actualizar"))
        v = valor.toBool() ? 1 : 0;
    else {
        // Text that is not a number, NaN and infinity are refused here, before the limits are
        // tested.
        bool ok = false;
        const double d = valor.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return false;
        // DescuentoFijo is DECIMAL(5,2); the prices DECIMAL(20,9).
        if (columna == QLatin1String("DescuentoFijo") ? std::abs(d) > 999.99 : std::abs(d) >= 1e11)
            return false;
        v = d;
    }
    return EjecutaSQLConValores(conexion(),
        QStringLiteral("UPDATE PrevPreciosTMP SET ") + columna
            + QStringLiteral(" = ? WHERE Id_PreciosTmp = ?"),
        { v, idPreciosTmp }, kPropietario, QStringLiteral("MyQTMP"));
}

qint64 TActualPrecios::InsertaCabecera(const TFiltroActualPrecios& f, const QString& descripcion)
{
    // The same limit as in Calcular, tested again because the percentage in f may have changed
    // since then. The 0 makes Guardar fail.
    if (std::abs(f.Porcentaje) > kPorcActualMaximo)
        return 0;
    // The order must match the column list of the INSERT below, value for value. Texts are cut
    // before SqlStr quotes them, so a cut cannot fall inside an escape sequence or drop the
    // closing quote. FiltrarArticulos is stored as two flags: 1 sets FPorCodigo, 2 sets
    // FPorDescripcion and 0 sets neither.
    const QStringList valores { GetIdEntidadActivaStr(), k(GetIdSucursalActiva()),
        FechaSQL(QDate::currentDate()), SqlStr(descripcion.left(200)), SqlFloat(f.Porcentaje, 2),
        BoolATexto(f.PreciosConIVA), k(f.TipoPrecio), SqlStr(QString(f.Divisa)), BoolATexto(f.DivisaTodas),
        SqlStr(f.Rubros.left(50)), BoolATexto(f.FiltrarArticulos == 1), BoolATexto(f.FiltrarArticulos == 2),
        SqlStr(f.CodigoDesde.left(10)), SqlStr(f.CodigoHasta.left(10)), SqlStr(f.DescripcionDesde.left(80)),
        SqlStr(f.DescripcionHasta.left(80)), QString::number(f.IdProveedor), SqlStr(f.Palabra1.left(50)),
        SqlStr(f.Palabra2.left(50)), k(GetIdUsuarioActivo()) };
    ConsultaSQL q(conexion(), kPropietario, QStringLiteral("MySptCab"));
    if (!q.ejecutar(
            QStringLiteral("INSERT INTO ActualPrecios(Id_Entidad, Id_Sucursal, FechaAlta, Descripcion, "
                           "PorcActual, PreciosConIVA,\n    FTipoPrecio, FDivisa, FDivisaTodas, FRubros, "
                           "FPorCodigo, FPorDescripcion, FCodigoDesde, FCodigoHasta,\n    FDescripcionDesde, "
                           "FDescripcionHasta, FIdProveedor, FPalabra1, FPalabra2, Id_Usuario)\nVALUES(")
            + valores.join(QStringLiteral(", ")) + QStringLiteral(");")))
        return 0;
    // The header just inserted on this connection, whatever other workstations insert meanwhile.
    return q.idInsertado();
}

bool TActualPrecios::AjustaNetosDesdeFinales(const TFiltroActualPrecios& f)
{
    // Without final prices there is nothing to adjust, and this counts as success so that Guardar
    // goes on to the detail rows.
    if (!f.PreciosConIVA || f.TipoPrecio == 1)
        return true;
    const int n = NumeroPrecioVenta(f.TipoPrecio);
    if (n == 0)
        return false;
    // Only a final price that is no longer the one shown from the net (edited or rounded) gives a
    // new net, by the inverse of AddIVA2Value: the share taxed and its VAT. With no taxed share the
    // final says nothing about the net, which stays. The markup follows the new net.
    const QString neto = QStringLiteral(
        "(TMP.PrecioVentaPosFinal / ((A.GravadoIVA / 100) * (1 + A.PorcentajeAlicuotaIVA / 100)))");
    const QString pos = QStringLiteral("TMP.PrecioVenta%1Pos").arg(n);
    // The markup repeats the whole net expression instead of reading the new price column, because
    // MySQL does not guarantee the order of assignments in an UPDATE over several tables. A net of
    // 100 over a cost of 80 gives a markup of 25, and a cost of 0 keeps the markup already there.
    // A null final price makes the last comparison null, so that row is left alone.
    return EjecutaSQL(conexion(), kPropietario, QStringLiteral("MySptNeto"),
        QStringLiteral("UPDATE PrevPreciosTMP AS TMP, Articulos AS A\n  SET ") + pos + QStringLiteral(":= ")
            + neto + QStringLiteral(",\n      TMP.Recargos%1Pos:= IF(TMP.CostoPos <> 0, (((").arg(n) + neto
            + QStringLiteral(" / TMP.CostoPos) - 1) * 100), TMP.Recargos%1Pos)\n").arg(n)
            + QStringLiteral(
                "WHERE TMP.Actualizar AND (TMP.Id_Articulo = A.Id_Articulo) AND (A.GravadoIVA <> 0)\n"
                "      AND (TMP.PrecioVentaPosFinal <> AddIVA2Value(A.PorcentajeAlicuotaIVA, A.GravadoIVA, ")
            + pos + QStringLiteral("));"));
}

bool TActualPrecios::InsertaDetalle(qint64 idActualPrecio)
{
    const QString columnas = columnasDetalle().join(QStringLiteral(", "));
    // Sorting by Id_PreciosTmp makes the detail ids follow the preview's order, and
    // SqlDetalleActualPrecio later lists the rows by those ids.
    return EjecutaSQL(conexion(), kPropietario, QStringLiteral("MySptDet"),
        QStringLiteral("INSERT INTO ActualPreciosDetalle(Id_ActualPrecio, ") + columnas
            + QStringLiteral(")\nSELECT ") + QString::number(idActualPrecio) + QStringLiteral(", ") + columnas
            + QStringLiteral("\nFROM PrevPreciosTMP\nWHERE Actualizar\nORDER BY Id_PreciosTmp;"));
}

qint64 TActualPrecios::Guardar(const TFiltroActualPrecios& f, const QString& descripcion)
{
    qint64 id = 0;
    // The header goes first because the detail rows need its id, and the nets are adjusted before
    // InsertaDetalle because it copies the preview as it stands. A failure after the header leaves
    // id above 0, so the outcome is judged by ok and not by id.
    const bool ok = EjecutaTransaccion(conexion(), kPropietario, [&] {
        id = InsertaCabecera(f, descripcion);
        return id > 0 && AjustaNetosDesdeFinales(f) && InsertaDetalle(id);
    });
    if (!ok) {
        MsjError(kErrorGuardar);
        return 0;
    }
    return id;
}

QString TActualPrecios::SqlTiposPrecio()
{
    return QStringLiteral("SELECT *\nFROM TipoDePrecios\nWHERE Activo");
}

QString TActualPrecios::SqlDivisas()
{
    return QStringLiteral("SELECT *\nFROM Divisas");
}

QString TActualPrecios::SqlConjuntos()
{
    return QStringLiteral(
               "SELECT *, CONCAT(CodConjunto,' - ',Nombre) AS CodNom\nFROM Articulos_Conjuntos\nWHERE ")
        + GetFiltroSis(0x20, QString()) + QStringLiteral("\n      AND Activo\nORDER BY CodConjunto");
}

QString TActualPrecios::SqlCabeceraActualPrecio(qint64 idActualPrecio)
{
    return QStringLiteral("SELECT *\nFROM ActualPrecios\nWHERE (Id_ActualPrecio = ")
        + QString::number(idActualPrecio) + QStringLiteral(")\nLIMIT 1");
}

QString TActualPrecios::SqlListaActualPrecios()
{
    // Productos counts only the batch's rows with Actualizar set, and shows 0 for a batch that has
    // none. The statement has no ORDER BY of its own.
    return QStringLiteral(
               "SELECT AC.Id_ActualPrecio,\n       AC.FechaAlta,\n       AC.Descripcion,\n"
               "       AC.FTipoPrecio,\n       GetNombreTipoPrecio(AC.FTipoPrecio)AS Precio,\n"
               "       AC.PorcActual,\n       (SELECT COUNT(*)\n        FROM ActualPreciosDetalle AS AD \n"
               "        WHERE (AD.Id_ActualPrecio = AC.Id_ActualPrecio)AND Actualizar)AS Productos,\n"
               "       AC.Actualizo\nFROM ActualPrecios AS AC\nWHERE ")
        + GetFiltroSis(0x61, QString());
}

QString TActualPrecios::SqlDetalleActualPrecio(qint64 idActualPrecio)
{
    return QStringLiteral("SELECT D.*, GetCodArticulo(D.Id_Articulo) AS Codigo,\n"
                          "       GetDescripcionArticulo(D.Id_Articulo) AS Descripcion\n"
                          "FROM ActualPreciosDetalle AS D\nWHERE (D.Id_ActualPrecio = ")
        + QString::number(idActualPrecio)
        + QStringLiteral(") AND D.Actualizar\nORDER BY D.Id_ActualPrecioDet");
}

bool TActualPrecios::Aplicar(qint64 idActualPrecio, bool restaurar,
    const std::function<void(int hechos, int total)>& progreso, int filasPorTramo)
{
    // This suffix carries the whole direction of the operation: added to D.Costo or D.PrecioVenta1
    // it picks the new or the old column, so applying and restoring share the rest of the code.
    const QString s = restaurar ? QStringLiteral("Ant") : QStringLiteral("Pos");
    const QString id = QString::number(idActualPrecio);
    QSqlDatabase db = conexion();
    QString aviso;
    const bool ok = EjecutaTransaccion(db, kPropietarioABM, [&] {
        // Reset inside the body so that the message reflects its latest run alone. The text is
        // kept here and shown once the transaction is over, not while the header row is still
        // locked.
        aviso.clear();
        // The header's row is locked and written: two workstations applying the same batch take
        // turns, and the second sees the first one's flag.
        ConsultaSQL cab(db, kPropietarioABM, QStringLiteral("MyQCab"));
        // A deleted batch, Estado 22, is not found and so gets the same message as one that does
        // not exist. FOR UPDATE holds the row until the transaction ends.
        if (!cab.ejecutar(QStringLiteral("SELECT FTipoPrecio, FechaAlta, Actualizo\nFROM ActualPrecios\n"
                                         "WHERE (Id_ActualPrecio = ")
                + id + QStringLiteral(") AND NOT(Estado = 22)\nFOR UPDATE")))
            return false;
        if (!cab.siguiente()) {
            aviso = QStringLiteral("La Actualización de precios no existe.");
            return false;
        }
        const quint8 tipo = quint8(cab.valor(0).toUInt());
        const QDate fecha = cab.valor(1).toDate();
        // One comparison covers both directions: applying needs Actualizo to be false and
        // restoring needs it to be true. This keeps a batch from being applied twice or restored
        // without having been applied.
        if (cab.valor(2).toBool() != restaurar) {
            aviso = restaurar ? QStringLiteral("La Actualización de precios no está aplicada.")
                              : QStringLiteral("La Actualización de precios ya está aplicada.");
            return false;
        }
        QStringList set;
        // A cost batch writes the cost and all six sale prices but no markups. A sale price batch
        // writes just its own markup and price, so the article's cost and its other prices stay.
        if (tipo == 1) {
            set << QStringLiteral("A.CostoUltimaCompra:= D.Costo") + s;
            for (int n = 1; n <= 6; ++n)
                set << QStringLiteral("A.PrecioVenta%1     := D.PrecioVenta%1").arg(n) + s;
        } else if (const int n = NumeroPrecioVenta(tipo); n > 0) {
            set << QStringLiteral("A.Recargos%1        := D.Recargos%1").arg(n) + s
                << QStringLiteral("A.PrecioVenta%1     := D.PrecioVenta%1").arg(n) + s;
        } else {
            aviso = QStringLiteral("La Actualización de precios no indica un tipo de precio válido.");
            return false;
        }
        // These two columns have no "Ant" and "Pos" pair, so applying and restoring write the same
        // values: the batch's FechaAlta and the row's DescuentoFijo.
        set << QStringLiteral("A.FechaCambioPrecio:= ") + FechaSQL(fecha)
            << QStringLiteral("A.DescuentoFijo    := D.DescuentoFijo");
        ConsultaSQL rango(db, kPropietarioABM, QStringLiteral("MyQRango"));
        if (!rango.ejecutar(
                QStringLiteral("SELECT MIN(Id_ActualPrecioDet), MAX(Id_ActualPrecioDet), COUNT(*)\n"
                               "FROM ActualPreciosDetalle\nWHERE (Id_ActualPrecio = ")
                + id + QStringLiteral(")"))
            || !rango.siguiente())
            return false;
        // For a batch without rows MIN and MAX are null and read as 0; total is then 0 and the
        // loop below does not run, but the header's flag is still changed.
        const qint64 desde = rango.valor(0).toLongLong();
        const qint64 hasta = rango.valor(1).toLongLong();
        const int total = rango.valor(2).toInt();
        const QString cabeza = QStringLiteral("UPDATE Articulos AS A, ActualPreciosDetalle AS D SET\n    ")
            + set.join(QStringLiteral(",\n    "))
            + QStringLiteral("\nWHERE (A.Id_Articulo = D.Id_Articulo)AND(D.Id_ActualPrecio = ") + id
            + QStringLiteral(")\n      AND (D.Id_ActualPrecioDet BETWEEN ");
        // A step of 0 or less would keep lo from advancing and the loop would never end.
        const qint64 paso = qMax(1, filasPorTramo);
        qint64 hechos = 0;
        // The chunks are ranges of detail ids, not numbers of rows. Ids 101 to 12100 in steps of
        // 5000 give 101 to 5100, 5101 to 10100 and 10101 to 12100. Rows of other batches that fall
        // inside a range are left out by the Id_ActualPrecio condition in cabeza.
        for (qint64 lo = desde; total > 0 && lo <= hasta; lo += paso) {
            const qint64 hi = qMin(hasta, lo + paso - 1);
            ConsultaSQL u(db, kPropietarioABM, QStringLiteral("MySpt"));
            if (!u.ejecutar(cabeza + QString::number(lo) + QStringLiteral(" AND ") + QString::number(hi)
                    + QStringLiteral(");")))
                return false;
            // This counts ids covered, which can exceed the rows when the batch's ids have gaps,
            // hence the cap at total. The last chunk always reaches total, because the id span is
            // at least as large as the row count.
            hechos = qMin<qint64>(total, hechos + (hi - lo + 1));
            if (progreso)
                progreso(int(hechos), total);
        }
        // Written in the same transaction as the articles, so the flag and the prices change
        // together or not at all.
        return EjecutaSQL(db, kPropietarioABM, QStringLiteral("MySpt"),
            QStringLiteral("UPDATE ActualPrecios\nSET Actualizo:= ") + BoolATexto(!restaurar)
                + QStringLiteral("\nWHERE (Id_ActualPrecio = ") + id + QStringLiteral(");"));
    });
    if (!aviso.isEmpty())
        MsjInfo(aviso);
    return ok;
}

bool TActualPrecios::Eliminar(qint64 idActualPrecio)
{
    const QString id = QString::number(idActualPrecio);
    QSqlDatabase db = conexion();
    bool aplicada = false;
    const bool ok = EjecutaTransaccion(db, kPropietarioABM, [&] {
        aplicada = false;
        ConsultaSQL cab(db, kPropietarioABM, QStringLiteral("MyQCab"));
        // Takes the same row lock as Aplicar, so a batch cannot be applied between this check and
        // its deletion. A header that isn't found returns false with no message from this method.
        if (!cab.ejecutar(QStringLiteral("SELECT Actualizo FROM ActualPrecios WHERE (Id_ActualPrecio = ") + id
                + QStringLiteral(")\nFOR UPDATE"))
            || !cab.siguiente())
            return false;
        // An applied batch must stay, since its "Ant" values are what Aplicar needs to restore the
        // articles.
        if (cab.valor(0).toBool()) {
            aplicada = true;
            return false;
        }
        // The rows remain in both tables and only change state; Aplicar no longer finds the header
        // once it has Estado 22. If the first update fails, the second is not tried.
        return EjecutaSQL(db, kPropietarioABM, QStringLiteral("MySpt"),
                   QStringLiteral("UPDATE ActualPrecios\n  SET Estado:= 22\nWHERE (Id_ActualPrecio = ") + id
                       + QStringLiteral(");"))
            && EjecutaSQL(db, kPropietarioABM, QStringLiteral("MySpt"),
                QStringLiteral("UPDATE ActualPreciosDetalle\n  SET Estado:= 22\nWHERE (Id_ActualPrecio = ")
                    + id + QStringLiteral(");"));
    });
    if (aplicada)
        MsjInfo(QStringLiteral("La Actualización de precios está aplicada: restáurela antes de eliminarla."));
    return ok;
}
