#include "UsuariosFotos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QFile>
#include <QRandomGenerator>

namespace GanchosUsuariosFotos {
std::function<QString()> elegirArchivoFotoPerfil;
} // namespace GanchosUsuariosFotos

namespace {

const QString kPropietario = QStringLiteral("DtModUsuarios");

bool hayConexion()
{
    return DtMod && DtMod->Conectado();
}

QSqlDatabase conexion()
{
    return DtMod->MyConnection();
}

bool existeArchivoServidor(const QString& nombre, bool& existe)
{
    ConsultaSQL q(conexion(), kPropietario, QStringLiteral("MyQInt"));
    if (!q.preparar(QStringLiteral("SELECT COUNT(*) FROM ArchivosServidor WHERE (FileNameServer = ?)")))
        return false;
    q.enlazar(0, nombre);
    if (!q.ejecutarPreparada() || !q.siguiente())
        return false;
    existe = q.valor(0).toLongLong() > 0;
    return true;
}

// "_DBsFiles/" + own company + "UsrPF_" + the user id in 10 digits + "@" + a random part + ".jpg".
// A stored name is never overwritten, so a repeated random part is drawn again.
QString nuevoNombreServidor(int idUsuario)
{
    for (int intento = 0; intento < 20; ++intento) {
        const QString nombre = QStringLiteral("_DBsFiles/")
            + NombreArchivoValido(GetIdEntidadActivaStr() + QStringLiteral("UsrPF_")
                + RellenarIzquierda(QString::number(idUsuario), 10, u'0') + u'@'
                + QString::number(QRandomGenerator::global()->bounded(99999)))
            + QStringLiteral(".jpg");
        bool existe = false;
        if (!existeArchivoServidor(nombre, existe))
            return QString();
        if (!existe)
            return nombre;
    }
    return QString();
}

} // namespace

bool LeerFotoPerfilUsuario(int idUsuario, QString& archivo)
{
    archivo.clear();
    if (idUsuario == 0 || !hayConexion())
        return false;
    const QString nombre = DtMod->MyQString(
        QStringLiteral("SELECT FotoPerfilFileNameServer AS Result FROM Usuarios WHERE (Id_Usuario = %1)")
            .arg(idUsuario));
    if (nombre.trimmed().isEmpty())
        return false;
    ConsultaSQL q(conexion(), kPropietario, QStringLiteral("MyQGen"));
    if (!q.preparar(QStringLiteral("SELECT FileBin FROM ArchivosServidor WHERE (FileNameServer = ?)")))
        return false;
    q.enlazar(0, nombre);
    // A name whose bytes are gone is no photo: an empty file would be shown as one.
    if (!q.ejecutarPreparada() || !q.siguiente())
        return false;
    const QByteArray bytes = q.valor(0).toByteArray();
    QString destino;
    for (int intento = 0; intento < 20 && destino.isEmpty(); ++intento) {
        const QString candidato = GetDirTemporal()
            + NombreArchivoValido(QStringLiteral("UsrProfileImg_") + QString::number(idUsuario) + u'_'
                + QString::number(QRandomGenerator::global()->bounded(9999)))
            + QStringLiteral(".jpg");
        if (!QFile::exists(candidato))
            destino = candidato;
    }
    if (destino.isEmpty())
        return false;
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool escrito = f.write(bytes) == bytes.size();
    f.close();
    if (!escrito) {
        QFile::remove(destino);
        return false;
    }
    archivo = destino;
    return QFile::exists(destino);
}

bool GuardarFotoPerfilUsuario(int idUsuario)
{
    if (idUsuario == 0 || !GanchosUsuariosFotos::elegirArchivoFotoPerfil)
        return false;
    const QString archivo = GanchosUsuariosFotos::elegirArchivoFotoPerfil();
    if (archivo.isEmpty())
        return false;
    return GuardarFotoPerfilUsuario(idUsuario, archivo);
}

bool GuardarFotoPerfilUsuario(int idUsuario, const QString& archivo)
{
    if (idUsuario == 0 || archivo.isEmpty() || !hayConexion())
        return false;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MsjError(QStringLiteral("No se pudo leer el archivo ") + archivo);
        return false;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    const QString nombre = nuevoNombreServidor(idUsuario);
    if (nombre.isEmpty())
        return false;
    TransaccionSQL transaccion(conexion(), kPropietario);
    if (!transaccion.ok())
        return false;
    ConsultaSQL ins(conexion(), kPropietario, QStringLiteral("MySptTMP"));
    if (!ins.preparar(QStringLiteral(
            "INSERT INTO ArchivosServidor(FileNameServer, FileBin, FileSize) VALUES(?, ?, ?)")))
        return false;
    ins.enlazar(0, nombre);
    ins.enlazar(1, bytes);
    ins.enlazar(2, qint64(bytes.size()));
    if (!ins.ejecutarPreparada())
        return false;
    ConsultaSQL upd(conexion(), kPropietario, QStringLiteral("MySptTMP"));
    if (!upd.ejecutar(QStringLiteral("UPDATE Usuarios\n  SET FotoPerfilFileNameServer:= ") + SqlStr(nombre)
            + QStringLiteral("\nWHERE(Id_Usuario = ") + QString::number(idUsuario) + QStringLiteral(");")))
        return false;
    // A user that does not exist gets no orphaned bytes.
    if (upd.filasAfectadas() < 1)
        return false;
    return transaccion.confirmar();
}
