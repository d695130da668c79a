#pragma once
// The suppliers an article is bought from and the codes each supplier knows it by: one row of
// Articulos_Proveedores per link or per code (CodigoProv NULL on a link row), 20 active, 22 deleted.
//
// Statements run on the program's connection through ConsultaSQL with the owner
// "DtModArticulosProveedores". Codes typed by users reach SQL only through the literal builders.

#include <QString>
#include <QtGlobal>

class QSqlQueryModel;

constexpr int kLargoCodigoProv = 40;

// One line per linked supplier of the article (Id_Proveedor, CodEmp, NomEmp), in the order they
// were linked.
bool AbrirProveedoresArticulo(QSqlQueryModel* modelo, qint64 idArticulo);
// The supplier's active codes for the article (Id_ArtProveedor, CodigoProv), ordered by code.
bool AbrirCodigosProveedorArticulo(QSqlQueryModel* modelo, qint64 idArticulo, qint64 idProveedor);

// Links the supplier to the article (another link row when it is linked already).
bool AgregarProveedorArticulo(qint64 idArticulo, qint64 idProveedor, const QString& codigoPropio);
// The code as stored: upper case, cut to the column's 40 characters, trimmed by the literal.
QString NormalizaCodigoProv(const QString& codigo);
// Adds a code of the supplier for the article (NULL for an empty code).
bool AgregarCodigoProveedorArticulo(
    qint64 idArticulo, qint64 idProveedor, const QString& codigoPropio, const QString& codigo);
// Marks one code row deleted.
bool BorrarCodigoProveedorArticulo(qint64 idArtProveedor);
// Marks every row of the supplier and this article deleted; other articles keep theirs.
bool BorrarProveedorArticulo(qint64 idArticulo, qint64 idProveedor);

// Rows not deleted whose supplier code equals the text, or begins with it with `similares`, of
// the supplier when idProveedor > 0: Id_Articulo, CodigoPropio, CodigoProv, Descripcion, Proveedor.
bool BuscarCodigoProveedor(QSqlQueryModel* modelo, const QString& codigo, bool similares, qint64 idProveedor);
