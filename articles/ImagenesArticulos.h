#pragma once
// Pictures of an article: the row of Articulos_Imagenes keeps the local file name and the server
// file name; the bytes live in ArchivosServidor under that name (core/ArchivosServidor.h), so no
// file is written on the database server's disk. Storing writes bytes and row as one unit;
// reading writes the bytes into the session's private temporary folder.
//
// Statements run on the program's connection through ConsultaSQL with the owner
// "DtModArticulosImagenes".

#include <QString>
#include <QtGlobal>

class QSqlQueryModel;

constexpr int kLargoNombreImagen = 200;

// The base of a stored picture's server name: the own company's id, "A" and the article id padded
// with "0" to ten digits ("7A0000000042").
QString BaseNombreImagenArticulo(qint64 idEntidad, qint64 idArticulo);
// The local file's name as a column of the database can hold it: characters outside Windows-1252
// become "_", cut to the room left after `reservado` characters of a 200-character column.
QString NombreImagenAlmacenable(const QString& nombre, int reservado = 0);

// Stores the file for the article, as the active own company's picture, with the session user.
// Nothing for an empty path, a missing file or id 0 (false). A store the server refuses leaves
// neither bytes nor row.
bool GuardarImagenArticulo(qint64 idArticulo, const QString& archivo);
// Copies the newest active picture of the article into the private temporary folder and gives its
// path; empty for id 0 or when there is none. Bytes that are gone give an empty file.
bool LeerImagenArticulo(qint64 idArticulo, QString& archivo);
// The same for one picture row, when it is active.
bool LeerImagenArticuloXId(qint64 idImagen, QString& archivo);

// The pictures of the article that are not deleted (Id_ArtImagenes, Id_Articulo, FileName,
// FileNameServer): newest first for the master screen's list, in stored order for the viewer.
bool AbrirListaImagenesArticulo(QSqlQueryModel* modelo, qint64 idArticulo, bool masNuevasPrimero);
// Marks the picture deleted; its row and bytes stay.
bool BorrarImagenArticulo(qint64 idImagen);
