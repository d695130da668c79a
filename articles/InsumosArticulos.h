#pragma once
// Bills of materials (Articulos_Insumos): an article made of other articles, its inputs, each with
// a quantity per unit; an input can have inputs of its own. The explosion lists the whole tree for
// a quantity to produce with what each input needs and costs, rolled up from the leaves.
//
// The explosion works on the server, in temporary tables of the connection, level by level: the
// level tables N1 to N10 while it runs and, after it, InsTMP with every line and its level (it
// stays until the next explosion or the end of the connection). Temporary tables do not commit an
// open transaction, so an explosion may run inside a caller's.

#include "RegistrosArticulos.h"

#include <QString>
#include <QtGlobal>

// Deepest level exploded, and the lines one level processes.
constexpr int kMaxNivelesInsumos = 10;
constexpr int kMaxFilasNivelInsumos = 255;

// Runs the statements of the script one after the other on the program's connection, without a
// transaction (those before a failure stay applied); a failure is reported with the failing
// statement. With depurar each statement goes to the script debugger first. Nothing for an empty
// text. True when every statement ran.
bool EjecutaScriptArticulos(bool depurar, const QString& script);

// Explodes the article's bill for the quantity to produce. Zeroes the total and the whole array
// first; false when the article has no inputs. Otherwise fills the array with the tree's lines
// (level by level, parents before their inputs; at most 255) and the total cost of the direct
// inputs, and answers true.
//
// Each line's Orden sorts the tree as text: on level 1 a line at position k is "k" when it has
// inputs and "kk" when not; the inputs of a line with key K at position k of its level start with
// K + "0" + k and, when they have no inputs, end with their own position. Quantities enter each
// product rounded to 2 decimals. Inputs below level 10 are not exploded (a level-10 input with
// inputs of its own costs 0), and only the first 255 lines of a level are processed.
bool CalculaInsumosArbol(int idArticulo, double& costoTotal, TARInsumos& insumos, double cantidad);

// False (count untouched) for id 0; otherwise the article's bill lines neither annulled nor
// deleted, and whether there is any.
bool GetCantInsumosArticulo(int idArticulo, int& cantidad);

// The cost of one unit from the direct inputs at the price type; 0 without inputs.
double GetCostoInsumosArticulo(int idArticulo, quint8 tipoPrecio);
