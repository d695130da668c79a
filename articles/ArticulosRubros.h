#pragma once
// Article categories (Articulos_Rubros, codes 0 to 2047 for the whole firm database), the check of
// a category range against what the session user may query, and the data behind the category
// lists and the article-set screen.

#include <QString>
#include <QtGlobal>

class QObject;
class QSqlQueryModel;
class QSqlTableModel;

inline const QString kDebeAsignarRubro = QStringLiteral("Debe Asignar Rubro.");
inline const QString kDebeAsignarRubrosConjunto = QStringLiteral("Debe Asignar los Rubro a Incluir.");

// What the range dialog does with a typed range.
enum class TVerificaRangoRubros {
    Aceptado,
    Vacio, // nothing typed, or a text that names no category: "Debe Asignar Rubro."
    NoPermitido, // a category outside the user's permission 25: the message is in the output
};

// Accepts a range that names at least one category when the session user holds no permission 25,
// holds it with an empty value, or holds it with a range that contains every typed category.
TVerificaRangoRubros VerificaRangoRubros(const QString& rango, QString& mensaje);

// The active sets of every own company for the range dialog's drop-down, with "CodNom" as
// "code - name", by code.
void AbrirConjuntosActivos(QSqlQueryModel* modelo);

// What the category list shows.
enum class TListaRubros {
    Activos, // the picker: active categories
    EnUso, // categories with articles of the active own company, active or not
    Todos, // all 2048
    ActivosEnUso, // active categories with articles
};
// Fills the list: CodRubro, Nombre, Activo and CantArtEnRubro (the count of the active own
// company's live articles padded to 15 characters, or a padded zero without conCantidad), by code.
// A non-empty search keeps the categories whose name contains it (bound, not built into the
// statement) and, with soloActivos, only the active ones; it ignores the list's kind.
void AbrirListaRubros(QSqlQueryModel* modelo, TListaRubros lista, bool conCantidad,
    const QString& busca = QString(), bool soloActivos = false);

// One category's name and active flag; false when the code is not in the table.
bool LeerRubro(int codRubro, QString& nombre, bool& activo);
// Writes the name (cut to 30 characters) and the flag.
bool GrabaRubro(int codRubro, const QString& nombre, bool activo);
// Reloads the central data module's list of categories.
void RecargaRubrosCentral();

// The article-set screen's editable list: the active own company's sets, deleted ones out, by code.
QSqlTableModel* CreaModeloConjuntos(QObject* padre);
// The next set code of the active own company: the highest live code plus 1, or 1 without sets.
int ProximoCodConjunto();
// A new set: the active own company and branch, active, the code and every category.
void InicFilaConjunto(QSqlTableModel* modelo, int fila, int codConjunto);
void PreparaConjuntoParaGrabar(QSqlTableModel* modelo, int fila);
qint64 IdUltimoConjunto(const QSqlTableModel* modelo);
