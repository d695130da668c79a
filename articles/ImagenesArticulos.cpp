/*
 * Stores, fetches, lists and soft-deletes the pictures attached to articles. Storing reads the
 * local file into memory, derives two names from it and then, in one transaction, saves the bytes
 * and inserts the row that points to them. Both readers only build a condition and share one
 * helper, which goes from row to server name to bytes to a temporary copy. Estado ties the
 * functions together: the readers want 20, the list leaves out 22, and deleting sets 22.
 */
#include "ImagenesArticulos.h"

#include "ArchivosServidor.h"
#include "AbrirArchivo.h"
#include "ConsultaSQL.h"
#include "Cp1252.h"
#include "DtMod.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kPropietario = QStringLiteral("DtModArticulosImagenes");

// "_DBsFiles/" + "@" + up to five digits of the random part.
constexpr int kLargoFijoNombreServidor = 16;

// Takes the condition as raw SQL, WHERE included, and uses just the first row, so a caller that
// can match several must add its own order. The path stays empty on every failure.
bool leerPorCondicion(const QString& condicion, QString& archivo)
{
    archivo.clear();
    if (!HayConexionDtMod())
        return false;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQImagen"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_ArtImagenes, FileName, FileNameServer FROM Articulos_Imagenes\n")
            + condicion))
        return false;
    if (!q.siguiente())
        return false;
    // Values are fetched by position, so the SELECT above must keep FileName at 1 and
    // FileNameServer at 2.
    const QString servidor = q.valor(2).toString();
    QByteArray bytes;
    bool existe = false;
    if (!LeerArchivoServidor(servidor, bytes, existe, kPropietario))
        return false;
    // The stored name reduced to a bare one, so the file never lands outside the private folder.
    archivo = EscribirArchivoTemporalPrivado(q.valor(1).toString(), bytes);
    return !archivo.isEmpty();
}

} // namespace

QString BaseNombreImagenArticulo(qint64 idEntidad, qint64 idArticulo)
{
    return QString::number(idEntidad) + u'A' + RellenarIzquierda(QString::number(idArticulo), 10, u'0');
}

// Each pass replaces one character and searches again; the loop ends because "_" is itself in the
// character set. The lower bound of 0 matters, since left() with a negative length would return
// the whole text.
QString NombreImagenAlmacenable(const QString& nombre, int reservado)
{
    QString r = nombre;
    for (qsizetype i = PrimerCaracterFueraDeLatin1(r); i >= 0; i = PrimerCaracterFueraDeLatin1(r))
        r[i] = u'_';
    return r.left(qMax(0, kLargoNombreImagen - reservado));
}

bool GuardarImagenArticulo(qint64 idArticulo, const QString& archivo)
{
    // These cases fail silently; a file that exists but cannot be opened also shows a message.
    if (idArticulo == 0 || archivo.isEmpty() || !QFileInfo(archivo).isFile() || !HayConexionDtMod())
        return false;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MsjError(QStringLiteral("No se pudo leer el archivo ") + archivo);
        return false;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    const QString base = BaseNombreImagenArticulo(GetIdEntidadActiva(), idArticulo);
    const QString local = NombreImagenAlmacenable(QFileInfo(archivo).fileName());
    // With base "7A0000000042" (12 characters) the reserve is 16 + 12 + 1 = 29, leaving 171 for
    // the name, so the full server name is at most 200.
    const QString cola
        = u'_' + NombreImagenAlmacenable(local, kLargoFijoNombreServidor + int(base.size()) + 1);
    const QString servidor = NuevoNombreArchivoServidor(base, cola);
    if (servidor.isEmpty())
        return false;
    return EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        if (!GuardarArchivoServidor(servidor, bytes, kPropietario))
            return false;
        ConsultaSQL ins(ConexionDtMod(), kPropietario, QStringLiteral("MyQImagen"));
        // Estado is not given, so the column's default decides whether the readers will find the
        // new row.
        return ins.ejecutar(QStringLiteral("INSERT INTO Articulos_Imagenes(Id_Articulo, FileName, FileNameServer, "
                                           "Id_Usuario)\nVALUES(")
            + QString::number(idArticulo) + u',' + SqlStr(local) + u',' + SqlStr(servidor) + u','
            + QString::number(Ganchos::IdUsuarioActivo()) + QStringLiteral(");"));
    });
}

bool LeerImagenArticulo(qint64 idArticulo, QString& archivo)
{
    archivo.clear();
    if (idArticulo == 0)
        return false;
    return leerPorCondicion(QStringLiteral("WHERE (Id_Articulo = ") + QString::number(idArticulo)
            + QStringLiteral(")\n      AND (Estado = 20)\nORDER BY Id_ArtImagenes DESC LIMIT 1;"),
        archivo);
}

bool LeerImagenArticuloXId(qint64 idImagen, QString& archivo)
{
    archivo.clear();
    if (idImagen == 0)
        return false;
    return leerPorCondicion(
        QStringLiteral("WHERE (Id_ArtImagenes = ") + QString::number(idImagen) + QStringLiteral(")\n      AND (Estado = 20)"),
        archivo);
}

// The filter is wider than the readers' one: a row in a state other than 20 and 22 is listed, yet
// LeerImagenArticuloXId answers false for it.
bool AbrirListaImagenesArticulo(QSqlQueryModel* modelo, qint64 idArticulo, bool masNuevasPrimero)
{
    if (!modelo || !HayConexionDtMod())
        return false;
    QString sql = QStringLiteral("SELECT Id_ArtImagenes, Id_Articulo, FileName, FileNameServer FROM Articulos_Imagenes "
                                 "WHERE (Id_Articulo = ")
        + QString::number(idArticulo) + QStringLiteral(")AND NOT(Estado = 22)");
    // Without an order the viewer still walks the pictures as they were stored.
    sql += masNuevasPrimero ? QStringLiteral(" ORDER BY Id_ArtImagenes DESC") : QStringLiteral(" ORDER BY Id_ArtImagenes");
    return DtMod->AbrirModelo(modelo, sql, QStringLiteral("MyQImagenes"));
}

bool BorrarImagenArticulo(qint64 idImagen)
{
    if (idImagen == 0 || !HayConexionDtMod())
        return false;
    return DtMod->MySptTMP(QStringLiteral("UPDATE Articulos_Imagenes SET Estado = 22 WHERE (Id_ArtImagenes = ")
        + QString::number(idImagen) + QStringLiteral(");"));
}
