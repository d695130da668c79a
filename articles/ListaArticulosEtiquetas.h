#pragma once
// The working list of the article-label screen: the temporary table ListArtsTMP of the connection,
// one row per article with how many times its label page is printed.
//
// Statements run on the program's connection through ConsultaSQL (owner "DtModEtiquetasArticulos");
// a failure is reported there and the procedure answers false.

#include <QString>
#include <QtGlobal>

class QSqlQueryModel;

// The list, created empty (dropped first).
bool CrearListaEtiquetasArticulos();
// Adds the articles of the comma list that are not listed yet, once each and one page each. A list
// that is not only whole numbers adds nothing (false).
bool AgregarListaEtiquetasArticulos(const QString& ids);
// Takes the article off the list; it may be added again.
bool QuitarListaEtiquetasArticulos(qint64 idArticulo);
bool CantidadListaEtiquetasArticulos(qint64 idArticulo, int cantidad);
// The listed articles: Id_Articulo, Codigo, Descripcion, Rubro, Marca, Cantidad.
bool AbrirListaEtiquetasArticulos(QSqlQueryModel* modelo);
// The listed ids joined by ",".
QString IdsListaEtiquetasArticulos();
// Loads label form n and prints the listed articles with the title "EtiArticulos". False when the
// list is empty, the form does not load or the label print is not there.
bool ImprimirListaEtiquetasArticulos(quint8 formulario);
