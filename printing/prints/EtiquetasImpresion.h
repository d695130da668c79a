#pragma once
// The rows and variables of the label sheets: address labels of companies, one company per label
// position, and article labels, one article filling every position of its sheet.

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

// The companies of a comma list of ids (already checked to be integers), by name.
QList<QSqlRecord> LeerEmpresasEtiquetas(const QString& listaIds);
// The variables of label position p (1 ..) from one company row.
void LlenaEtiquetaEmpresa(const QSqlRecord& empresa, int posicion);

// The table an article-label caller may name ("ListArtsTMP", the article-label screen's list), as
// the statement spells it; empty for any other name.
QString TablaEtiquetasArticulos(const QString& tabla);
// The live articles of a comma list of ids (already checked) in that table, by description.
QList<QSqlRecord> LeerArticulosEtiquetas(const QString& tabla, const QString& listaIds);
// The variables of every label position 1 .. posiciones from one article row.
void LlenaEtiquetasArticulo(const QSqlRecord& articulo, int posiciones);

// The copies of one sheet as the renderer takes them, at most 255 a run: 300 gives 255 and 45, so
// that the quantity asked is printed whole; 0 (or less) gives one run of 0 copies.
QList<quint8> TandasDeCopias(qint64 cantidad);
