#pragma once
// Variant groups (Articulos_VariantesCab) with their values per level (Articulos_VariantesDet),
// and the bulk creation of variant articles: each base article combined with the chosen values
// gives a new article whose code and description extend the base's, with the base's category,
// cost, prices and bill of materials.
//
// Statements run on the program's connection with the owner "FrmArticulosVariantes".

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

struct TRGrupoVariantes {
    int IdArtVarCab = 0;
    int Niveles = 0;
    QString Descripcion;
};

struct TRValorVariante {
    int IdArtVarDet = 0;
    int IdArtVarCab = 0;
    int Nivel = 1;
    QString CodVariante;
    QString Descripcion;
    QString Observacion;
};

// An entry of the selection: a checked value.
struct TEntradaVariante {
    int Nivel = 1;
    QString Codigo;
    QString Descripcion;
};

// A base article as the preview takes it.
struct TBaseVariante {
    int IdArticulo = 0;
    QString Codigo;
    QString Descripcion;
};

// A row of the preview.
struct TFilaVariante {
    int IdArtBase = 0;
    QString Codigo;
    QString Descripcion;
    bool Crear = true;
};

// The groups of the active own company that are not deleted, in id order.
QList<TRGrupoVariantes> GruposVariantes();
// A new group; 0 (nothing written) for an empty name or no levels.
int InsertaGrupoVariantes(const QString& descripcion, int niveles);
bool EliminaGrupoVariantes(int idGrupo);

// The group's values that are not deleted, of one level (0: every level), in id order.
QList<TRValorVariante> ValoresVariantes(int idGrupo, int nivel = 0);
// Inserts (IdArtVarDet 0; the new id is set) or updates the value; the code is upper-cased.
bool GuardaValorVariante(TRValorVariante& v);
bool EliminaValorVariante(int idValor);

// The selection list from the checked values of each level, in display order: every level-1
// value, after it every level-2 value and after each of those every level-3 value. Nothing
// without a level-1 value; at most 100 entries; codes cut to 10, descriptions to 60.
QList<TEntradaVariante> ListaSeleccionVariantes(const QList<TRValorVariante>& nivel1,
    const QList<TRValorVariante>& nivel2, const QList<TRValorVariante>& nivel3);
// The rows to create: for every base, the deepest combinations of the list (a level that has a
// deeper level in the list gives no row of its own). Codes cut to 20, descriptions to 60.
QList<TFilaVariante> GenerarFilasVariantes(
    const QList<TBaseVariante>& bases, const QList<TEntradaVariante>& lista);

// Creates the articles of the rows marked Crear; a code already within the scope is refused with
// "El Articulo … ya existe." and the next row goes on. Each article and the copy of its base's
// bill of materials are one transaction. progreso(done, total) is called after every row.
// Answers how many were created.
int CrearArticulosVariantes(
    const QList<TFilaVariante>& filas, const std::function<void(int, int)>& progreso = {});
