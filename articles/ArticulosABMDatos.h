#pragma once
// What the article master screen reads and writes: the article row with its stock, the save with
// its permission and change stamp, the delete guard, the manual stock change, the last supplier,
// the final prices and the look-up lists of its boxes.
//
// Statements run on the program's connection through ConsultaSQL with the owner "FrmArticulosABM";
// every value that comes from the user reaches SQL as a bound value or a literal of the builders.

#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

class QSqlQueryModel;

// Permissions the screen checks.
constexpr int kPermisoCambiarStock = 1;
constexpr int kPermisoBorraArticulo = 10;
constexpr int kPermisoAltaArticulo = 15;
constexpr int kPermisoModificarArticulo = 16;
constexpr int kPermisoVerCostos = 17;
constexpr int kPermisoModificarPrecios = 18;

// Every column of the article and Stock, the stock of the article's own company. False (an empty
// record) when it does not exist.
bool LeerFilaArticulo(int idArticulo, QSqlRecord& fila);

// How a save ended.
enum class TGrabaArticulo {
    Grabado, // the changes are stored (or there were none)
    SinPermiso, // the user may not save them: nothing was written
    Fallo, // the statement failed (reported): nothing was written
};

// Saves the columns of the edited record that differ from the original, with FechaUltimoCambio the
// server's date, in one transaction. The user needs permission 16 (15 for a new article, id 0,
// which is not saved here: new articles come from the quick creation); the refusal is shown.
TGrabaArticulo GrabarFilaArticulo(int idArticulo, const QSqlRecord& original, const QSqlRecord& editada);

// Document lines of the article of every kind and state.
int GetCantLineasArticulo(int idArticulo);
// Marks the article deleted (22) and logs "Eliminó Articulo"; one transaction.
bool BorrarArticuloLogico(int idArticulo);

// Makes the stock of the article in its own company the quantity: the current stock taken out
// (when not 0) and the quantity brought in, both movements without warehouse, dispatch, lot or
// document, in one transaction with the log entry "Cambió Manualmente Stock". When a movement is
// refused nothing stays written and the failure is reported.
bool CambiarStockArticulo(int idArticulo, qint64 idEntidad, double stockActual, double cantidad);

// Sets the company as the article's last supplier (id, code and name).
bool SetUltimoProveedorArticulo(int idArticulo, int idEmpresa);

// The final price of a sale price: its taxed share (gravado %) plus the VAT of that share.
double PrecioFinalArticulo(double precio, double gravado, double porcIVA);

// The look-up lists of the boxes: column 0 the key, column 1 the text shown.
enum class TListaArticuloABM {
    TasasIVA, // of the active own company, active; PorcIVA as column 2
    Unidades,
    Divisas,
    TiposArticulo,
    Estados, // 20 and 21
    Marcas, // active
    Actividades, // of an own company (argument), not deleted
};
bool AbrirListaArticuloABM(TListaArticuloABM lista, QSqlQueryModel* modelo, qint64 idEntidad = 0);
// The code and description of the base article; empty for 0 or one not found.
QString GetCodDescArticuloBase(int idArtBase);
