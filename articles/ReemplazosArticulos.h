#pragma once
// Article replacements (Articulos_Relaciones): one-way links from a master article to the articles
// that may be sold in its place. The lists of the replacements editor and picker, adding a link
// and deleting one (state 22).
//
// Statements run on the program's connection with the owner "FrmArticulosReemplazos".

#include <QString>
#include <QtGlobal>

class QSqlQueryModel;

// The masters list. In the picker (idArtMaster not 0) only that article; otherwise by code (the
// code begins with the text when it has up to 10 characters, the extended code when longer) or by
// description (contains the text; an empty text lists every article with a description). The
// text is bound as a value. Within the user's scope, ordered by code or description.
bool BuscarArticulosMaestros(QSqlQueryModel* modelo, int idArtMaster, bool porCodigo, const QString& texto);
// The replacements of the master that are not deleted, with their link id (Id_ArtRelacion).
bool ListarReemplazos(QSqlQueryModel* modelo, int idMaestro);
// Adds a link; no check for an existing link or for the master itself.
bool InsertaReemplazo(int idMaestro, int idReemplazo);
// Marks the link deleted.
bool EliminaReemplazo(qint64 idRelacion);
