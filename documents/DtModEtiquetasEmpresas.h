#pragma once
// Address labels of companies: the companies chosen by class and category, and the slots through
// which the label forms of document printing load and print them.

#include <QChar>
#include <QString>
#include <functional>

class QSqlQueryModel;

namespace GanchosEtiquetasEmpresas {
// Loads the label print form of that number; true when it was loaded.
extern std::function<bool(quint8 formulario)> cargaFormularioEtiqueta;
// Prints one label per company of the comma list of Id_Empresa through the loaded label form,
// with the print-form variables of the prefix ("EtiClientes") and that many copies.
extern std::function<void(const QString& prefijo, const QString& idsEmpresas, int copias)> imprimeEtiquetasEmpresas;
} // namespace GanchosEtiquetasEmpresas

// Id_Categoria and Categoria of the active company categories, by name.
bool AbrirCategoriasEtiquetas(QSqlQueryModel* modelo);

// Id_Empresa, Codigo and Nombre of the companies within the user's scope (not deleted, of the
// active own company), of the class unless it is '*', of the category when its id is above 1;
// by code or by name.
bool AbrirEmpresasEtiquetas(QSqlQueryModel* modelo, QChar clase, int idCategoria, bool porNombre);

// Loads label form 1 and prints a label per listed company with the prefix "EtiClientes", one
// copy. Nothing for an empty list or a form that does not load. False when printing is not there.
bool ImprimeEtiquetasDeEmpresas(const QString& idsEmpresas);
