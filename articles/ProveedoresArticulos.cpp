/*
 * Builds the SQL that links articles to their suppliers and to the codes those suppliers use, all
 * on one table. The readers fill a query model owned by the caller through DtMod->AbrirModelo,
 * while the writers pass one statement to correr. Deleting only changes Estado, so the row stays
 * in the table and the readers filter it out. Codes pass through NormalizaCodigoProv both when
 * stored and when searched, so the two sides compare in the same form.
 */
#include "ProveedoresArticulos.h"

#include "DtMod.h"
#include "EmpresasBusqueda.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("DtModArticulosProveedores");

QString n(qint64 v)
{
    return QString::number(v);
}

// The connection is tested first and && stops there, so DtMod is not dereferenced when there is
// none; the writers then return false.
bool correr(const QString& sql)
{
    return HayConexionDtMod() && DtMod->MySptTMP(sql);
}

} // namespace

bool AbrirProveedoresArticulo(QSqlQueryModel* modelo, qint64 idArticulo)
{
    if (!modelo || !HayConexionDtMod())
        return false;
    // Link rows and code rows of one supplier collapse into a single line, placed by its oldest
    // active row. With active rows 5 (supplier 8), 7 (supplier 3) and 9 (supplier 8), the minima
    // are 5 and 7, so supplier 8 comes before 3.
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT Id_Proveedor, GetCodEmpresaXId(Id_Proveedor)AS CodEmp, "
                       "GetNombreEmpresaXId(Id_Proveedor)AS NomEmp\nFROM Articulos_Proveedores\n"
                       "WHERE (Id_Articulo = ")
            + n(idArticulo) + QStringLiteral(")AND(Estado = 20)\nGROUP BY Id_Proveedor\nORDER BY MIN(Id_ArtProveedor)"),
        QStringLiteral("MyQProveedores"));
}

bool AbrirCodigosProveedorArticulo(QSqlQueryModel* modelo, qint64 idArticulo, qint64 idProveedor)
{
    if (!modelo || !HayConexionDtMod())
        return false;
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT Id_ArtProveedor, CodigoProv\nFROM Articulos_Proveedores\nWHERE (Id_Articulo = ")
            + n(idArticulo) + QStringLiteral(")AND(Id_Proveedor = ") + n(idProveedor)
            + QStringLiteral(")AND(Estado = 20)AND NOT(CodigoProv IS NULL)\nORDER BY CodigoProv"),
        QStringLiteral("MyQCodigos"));
}

bool AgregarProveedorArticulo(qint64 idArticulo, qint64 idProveedor, const QString& codigoPropio)
{
    if (idArticulo == 0 || idProveedor == 0)
        return false;
    // Estado is not given, so the new row takes the column's default; the two readers above list
    // it only when that is 20.
    return correr(QStringLiteral("INSERT INTO Articulos_Proveedores(Id_Proveedor, Id_Articulo, CodigoPropio)\nVALUES(")
        + n(idProveedor) + u',' + n(idArticulo) + u',' + SqlStr(codigoPropio.left(20)) + QStringLiteral(");"));
}

QString NormalizaCodigoProv(const QString& codigo)
{
    // The cut comes before the trim, so leading blanks count towards the limit: three blanks and a
    // 40-character code leave 37 characters.
    return codigo.left(kLargoCodigoProv).toUpper().trimmed();
}

bool AgregarCodigoProveedorArticulo(
    qint64 idArticulo, qint64 idProveedor, const QString& codigoPropio, const QString& codigo)
{
    if (idArticulo == 0 || idProveedor == 0)
        return false;
    return correr(QStringLiteral("INSERT INTO Articulos_Proveedores(Id_Proveedor, Id_Articulo, CodigoPropio, "
                                 "CodigoProv, Observacion)\nVALUES(")
        + n(idProveedor) + u',' + n(idArticulo) + u',' + SqlStr(codigoPropio.left(20)) + u','
        + SqlStr(NormalizaCodigoProv(codigo)) + QStringLiteral(", NULL);"));
}

bool BorrarCodigoProveedorArticulo(qint64 idArtProveedor)
{
    if (idArtProveedor == 0)
        return false;
    // Touches a single row: the supplier stays listed for the article while another active row
    // links them.
    return correr(QStringLiteral("UPDATE Articulos_Proveedores SET Estado = 22 WHERE (Id_ArtProveedor = ")
        + n(idArtProveedor) + QStringLiteral(");"));
}

bool BorrarProveedorArticulo(qint64 idArticulo, qint64 idProveedor)
{
    if (idArticulo == 0 || idProveedor == 0)
        return false;
    // There is no condition on CodigoProv, so the link row and the code rows go together and
    // AbrirProveedoresArticulo stops listing the supplier.
    return correr(QStringLiteral("UPDATE Articulos_Proveedores SET Estado = 22\nWHERE (Id_Proveedor = ")
        + n(idProveedor) + QStringLiteral(")AND(Id_Articulo = ") + n(idArticulo) + QStringLiteral(");"));
}

bool BuscarCodigoProveedor(QSqlQueryModel* modelo, const QString& codigo, bool similares, qint64 idProveedor)
{
    if (!modelo || !HayConexionDtMod())
        return false;
    const QString texto = NormalizaCodigoProv(codigo);
    // The state test is wider than in the readers above: it admits every state but 22, not just
    // 20. Link rows drop out by themselves, because a NULL CodigoProv matches neither the equality
    // nor the LIKE.
    QString sql = QStringLiteral("SELECT Id_Articulo,CodigoPropio,CodigoProv, GetDescripcionArticulo(Id_Articulo) AS "
                                 "Descripcion, GetCodEmpresaXId(Id_Proveedor) AS Proveedor\n"
                                 "FROM Articulos_Proveedores\nWHERE NOT(Estado = 22)\n  AND (CodigoProv ")
        + (similares ? SqlLikeComienza(texto) : QStringLiteral("= ") + SqlStr(texto)) + u')';
    // Zero or a negative id leaves the condition out and searches the codes of all suppliers.
    if (idProveedor > 0)
        sql += QStringLiteral("\n  AND (Id_Proveedor = ") + n(idProveedor) + u')';
    sql += QStringLiteral("\nORDER BY Id_ArtProveedor");
    return DtMod->AbrirModelo(modelo, sql, QStringLiteral("MyQBusca"));
}
