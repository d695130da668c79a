/*
 * Edits an article's inputs in a temporary table and writes them to Articulos_Insumos only on
 * request. A caller takes a slot, fills its table with CreaCopiaInsumos, lists and changes rows
 * there, and finishes with GrabaCopiaInsumos or simply drops the tables. Two columns carry the
 * state between steps: Id_Insumo 0 marks a row not stored yet, and Estado 22 marks a deleted one.
 * The tree functions use a second table per slot, filled from CalculaInsumosArbol and not from the
 * working copy. DescartaCopiaInsumos belongs before LiberaSlotInsumos, since a released slot can
 * be taken by another screen whose tables have the same names.
 */
#include "CopiaInsumos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "InsumosArticulos.h"
#include "qmkGanchos.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <array>

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosInsumosABM");
// One flag per slot, true while taken. It is plain shared state with no lock, so slots are to be
// taken and released from a single thread.
std::array<bool, kMaxCopiasInsumos> g_slots {};

// Checks the range and the connection, not whether the slot was taken: keeping to its own slot is
// up to the caller.
bool valido(int slot)
{
    return slot >= 0 && slot < kMaxCopiasInsumos && HayConexionPrograma();
}

// The table names are made of constants and the slot number only.
QString copia(int slot)
{
    return QStringLiteral("InsumosTMP") + QString::number(slot);
}
QString arbol(int slot)
{
    return QStringLiteral("TreeTMP") + QString::number(slot);
}

bool ejecutar(const QString& sql)
{
    return EjecutaSQL(kPropietario, QStringLiteral("MySptTMP"), sql);
}

bool abrir(QSqlQueryModel* modelo, const QString& sql)
{
    return DtMod && modelo && DtMod->AbrirModelo(modelo, sql, QStringLiteral("MyQInsumos"));
}

} // namespace

// Hands out the lowest free number: with 0 and 2 taken the next caller gets 1. The tables are not
// touched here, so the slot may still have those of an earlier holder.
int TomaSlotInsumos()
{
    for (int i = 0; i < kMaxCopiasInsumos; ++i)
        if (!g_slots[i]) {
            g_slots[i] = true;
            return i;
        }
    return -1;
}

void LiberaSlotInsumos(int slot)
{
    if (slot >= 0 && slot < kMaxCopiasInsumos)
        g_slots[slot] = false;
}

bool CreaCopiaInsumos(int slot, int idArticulo)
{
    if (!valido(slot))
        return false;
    // The drop comes first because the slot's table may remain from an earlier use, and CREATE
    // would fail on the existing name. CREATE ... SELECT copies the columns and rows but not the
    // key or its auto-increment, which is what lets several new rows share Id_Insumo 0 in the
    // copy.
    return ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + copia(slot))
        && ejecutar(QStringLiteral("CREATE TEMPORARY TABLE ") + copia(slot)
            + QStringLiteral(" SELECT * FROM Articulos_Insumos WHERE(Id_Articulo = ") + QString::number(idArticulo)
            + QStringLiteral(")AND NOT(Estado = 22)"));
}

void DescartaCopiaInsumos(int slot)
{
    if (!valido(slot))
        return;
    // IF EXISTS covers a slot whose tree was never built.
    ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + copia(slot) + u',' + arbol(slot));
}

bool AbrirCopiaInsumos(int slot, QSqlQueryModel* modelo)
{
    if (!valido(slot))
        return false;
    // The comparison T.Id_Insumo = 0 sorts as 0 or 1, so stored rows come first by key and new
    // ones follow by code: keys 0, 12, 5 are listed as 5, 12, 0. The left join keeps an input in
    // the list even when its article row is not found.
    return abrir(modelo,
        QStringLiteral("SELECT T.Id_Insumo, T.Id_ArtInsumo, A.Codigo AS CodInsumo, A.Descripcion AS DescInsumo, "
                       "T.Cantidad, zttables.GetDescripcionUnidadDeMedida(A.Id_Unidad) AS UnidadStr, "
                       "ArticuloPoseeInsumos(T.Id_ArtInsumo) AS TieneInsumos\r"
                       "FROM ")
            + copia(slot)
            + QStringLiteral(" AS T LEFT JOIN Articulos AS A ON A.Id_Articulo = T.Id_ArtInsumo\r"
                             "WHERE NOT(T.Estado = 22)\rORDER BY T.Id_Insumo = 0, T.Id_Insumo, A.Codigo"));
}

// AgregaInsumoCopia inserts without looking for duplicates, so this is the test to make before
// adding. An input deleted in the copy counts as absent and can be added again.
bool InsumoEnCopia(int slot, int idArtInsumo)
{
    if (!valido(slot))
        return false;
    return ValorSQL(QStringLiteral("SELECT COUNT(*) AS Result FROM ") + copia(slot)
                   + QStringLiteral(" WHERE (Id_ArtInsumo = ") + QString::number(idArtInsumo)
                   + QStringLiteral(")AND NOT(Estado = 22)"),
               kPropietario, QStringLiteral("MyQInt"))
               .toInt()
        > 0;
}

bool AgregaInsumoCopia(int slot, int idArticulo, int idArtInsumo, double cantidad)
{
    if (!valido(slot))
        return false;
    // Key 0 makes GrabaCopiaInsumos insert the row instead of updating one, and state 20 keeps it
    // out of the deleted rows.
    return ejecutar(QStringLiteral("INSERT INTO ") + copia(slot)
        + QStringLiteral(" (Id_Insumo, Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Orden, Id_Usuario, Estado) "
                         "VALUES (0, %1, %2, %3, %4, 0, %5, 20)")
              .arg(GetIdEntidadActiva())
              .arg(idArticulo)
              .arg(idArtInsumo)
              .arg(SqlFloat(cantidad, 9))
              .arg(Ganchos::IdUsuarioActivo()));
}

// Rows are found by the input's id and not by Id_Insumo, because all new rows have key 0 and could
// not be told apart by it.
bool CambiaCantidadInsumoCopia(int slot, int idArtInsumo, double cantidad)
{
    if (!valido(slot))
        return false;
    return ejecutar(QStringLiteral("UPDATE ") + copia(slot) + QStringLiteral(" SET Cantidad = ")
        + SqlFloat(cantidad, 2) + QStringLiteral(" WHERE (Id_ArtInsumo = ") + QString::number(idArtInsumo) + u')');
}

// The row stays in the copy, marked: a stored row needs its 22 carried to Articulos_Insumos on
// saving, while a new one is then skipped by the insert.
bool EliminaInsumoCopia(int slot, int idArtInsumo)
{
    if (!valido(slot))
        return false;
    return ejecutar(QStringLiteral("UPDATE ") + copia(slot) + QStringLiteral(" SET Estado = 22 WHERE (Id_ArtInsumo = ")
        + QString::number(idArtInsumo) + u')');
}

// Stored rows are updated by key and new ones inserted, both or neither. For example, a row with
// key 5 is updated whatever its state, a row with key 0 and state 20 is inserted, and one with key
// 0 and state 22 is written by neither statement. The new rows keep key 0 in the copy afterwards,
// so CreaCopiaInsumos has to run before another save, or they would be inserted again.
bool GrabaCopiaInsumos(int slot)
{
    if (!valido(slot))
        return false;
    const QString tmp = copia(slot);
    return EjecutaTransaccion(kPropietario, [&] {
        return ejecutar(QStringLiteral("UPDATE Articulos_Insumos AS A, ") + tmp
                   + QStringLiteral(" AS TMP SET A.Id_Entidad = TMP.Id_Entidad, A.Id_Articulo = TMP.Id_Articulo, "
                                    "A.Id_ArtInsumo = TMP.Id_ArtInsumo, A.Cantidad = TMP.Cantidad, A.Orden = TMP.Orden, "
                                    "A.Id_Usuario = TMP.Id_Usuario, A.Estado = TMP.Estado "
                                    "WHERE (A.Id_Insumo = TMP.Id_Insumo)AND NOT(TMP.Id_Insumo = 0)"))
            // New rows get their key from the table, whatever the session's mode says of a 0.
            && ejecutar(QStringLiteral("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, "
                                       "Orden, Id_Usuario, Estado) SELECT Id_Entidad, Id_Articulo, Id_ArtInsumo, "
                                       "Cantidad, Orden, Id_Usuario, Estado FROM ")
                + tmp + QStringLiteral(" WHERE (Id_Insumo = 0)AND NOT(Estado = 22)"));
    });
}

bool ArmaArbolInsumos(int slot, int idArticulo)
{
    if (!valido(slot))
        return false;
    double costo = 0;
    TARInsumos insumos;
    // Only the article's id goes in, not the slot, so edits pending in the working copy do not
    // reach the tree.
    CalculaInsumosArbol(idArticulo, costo, insumos, 1);
    // LIMIT 0 takes the column layout of ProduccionArticulosInsumos without its rows.
    if (!ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + arbol(slot))
        || !ejecutar(QStringLiteral("CREATE TEMPORARY TABLE ") + arbol(slot)
            + QStringLiteral(" SELECT * FROM ProduccionArticulosInsumos LIMIT 0")))
        return false;
    // Entries without an input article are left out. A failed insert returns at once and leaves
    // the rows already written in the table, so a false result means the tree is not to be shown.
    for (const TRInsumo& i : insumos) {
        if (i.IdArtInsumo == 0)
            continue;
        if (!EjecutaSQLConValores(ConexionDtMod(),
                QStringLiteral("INSERT INTO ") + arbol(slot)
                    + QStringLiteral(" (Orden, Id_Articulo, Id_ArtInsumo, CantidadOriIns, Cantidad, CostoUnit, "
                                     "CostoXCantidad, TieneInsumos, Nivel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { i.Orden, i.IdArticulo, i.IdArtInsumo, i.Cantidad, i.Cantidad, i.CostoUnit, i.CostoXCantidad,
                    i.TieneInsumos, i.Nivel },
                kPropietario, QStringLiteral("MyQTree")))
            return false;
    }
    return true;
}

bool AbrirArbolInsumos(int slot, QSqlQueryModel* modelo)
{
    if (!valido(slot))
        return false;
    // The text has one dash less than the level: level 1 has none, level 3 starts with "--".
    // CONCAT gives NULL if any part is NULL, as when the joined article is not found. Sorting by
    // Orden keeps each branch in the sequence set by the explosion.
    return abrir(modelo,
        QStringLiteral("SELECT CONCAT(REPEAT('-', T.Nivel - 1), ' ', A.Codigo, ' - ', A.Descripcion) AS Arbol, "
                       "T.Cantidad, zttables.GetDescripcionUnidadDeMedida(A.Id_Unidad) AS Unidad, T.TieneInsumos, "
                       "T.Nivel, T.Id_ArtInsumo\rFROM ")
            + arbol(slot)
            + QStringLiteral(" AS T LEFT JOIN Articulos AS A ON A.Id_Articulo = T.Id_ArtInsumo\rORDER BY T.Orden"));
}
