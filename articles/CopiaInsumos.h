#pragma once
// The working copy of one article's bill of materials that the bill-of-materials screen edits, and
// the exploded tree it shows. Each open screen has a slot of its own (0 to 31), and with it its own
// temporary tables InsumosTMP<slot> and TreeTMP<slot> on the connection, so a screen opened for an
// input never replaces the copy of the screen below it. The stored rows change only by
// GrabaCopiaInsumos.

#include <QString>
#include <QtGlobal>

class QSqlQueryModel;

// Open bill-of-materials screens at most, one per slot.
constexpr int kMaxCopiasInsumos = 32;

// Takes a free slot (-1 when all are taken) and gives it back.
int TomaSlotInsumos();
void LiberaSlotInsumos(int slot);

// The working copy: the article's stored rows that are not deleted. False when it failed.
bool CreaCopiaInsumos(int slot, int idArticulo);
// Drops the slot's temporary tables.
void DescartaCopiaInsumos(int slot);
// The rows not deleted: Id_Insumo, Id_ArtInsumo, CodInsumo, DescInsumo, Cantidad, UnidadStr,
// TieneInsumos.
bool AbrirCopiaInsumos(int slot, QSqlQueryModel* modelo);
// Whether the input is listed (not deleted) in the copy.
bool InsumoEnCopia(int slot, int idArtInsumo);
// A new row (key 0) of the article's input with its quantity, for the active own company and user.
bool AgregaInsumoCopia(int slot, int idArticulo, int idArtInsumo, double cantidad);
// The quantity, written with two decimals.
bool CambiaCantidadInsumoCopia(int slot, int idArtInsumo, double cantidad);
// The input's rows marked deleted (22).
bool EliminaInsumoCopia(int slot, int idArtInsumo);
// Writes the copy in one transaction: stored rows take their working values (deleted ones keep state
// 22), new rows not deleted are inserted with keys of their own. The copy stays.
bool GrabaCopiaInsumos(int slot);

// The tree of the stored composition for one unit, built once into TreeTMP<slot> from the explosion:
// Arbol (the text with its level's dashes, code and description), Cantidad, Unidad, TieneInsumos,
// Nivel, Id_ArtInsumo, in tree order. False when it failed.
bool ArmaArbolInsumos(int slot, int idArticulo);
bool AbrirArbolInsumos(int slot, QSqlQueryModel* modelo);
