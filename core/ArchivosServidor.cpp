#include "ArchivosServidor.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "qmkString.h"

#include <QRandomGenerator>

namespace {

bool existeArchivoServidor(const QString& nombre, bool& existe)
{
    const QVariant cuenta = ValorSQL(DtMod->MyConnection(),
        QStringLiteral("SELECT COUNT(*) FROM ArchivosServidor WHERE (FileNameServer = ?)"), { nombre },
        QStringLiteral("DtMod"), QStringLiteral("MyQInt"));
    if (!cuenta.isValid())
        return false;
    existe = cuenta.toLongLong() > 0;
    return true;
}

} // namespace

QString NuevoNombreArchivoServidor(const QString& base, const QString& extension)
{
    if (!HayConexionDtMod())
        return QString();
    // A stored name is never overwritten, so a repeated random part is drawn again.
    for (int intento = 0; intento < 20; ++intento) {
        const QString nombre = QStringLiteral("_DBsFiles/")
            + NombreArchivoValido(base + u'@' + QString::number(QRandomGenerator::global()->bounded(99999)))
            + extension;
        bool existe = false;
        if (!existeArchivoServidor(nombre, existe))
            return QString();
        if (!existe)
            return nombre;
    }
    return QString();
}

bool GuardarArchivoServidor(const QString& nombre, const QByteArray& bytes, const QString& propietario)
{
    if (nombre.isEmpty() || !HayConexionDtMod())
        return false;
    ConsultaSQL ins(DtMod->MyConnection(), propietario, QStringLiteral("MySptTMP"));
    if (!ins.preparar(QStringLiteral(
            "INSERT INTO ArchivosServidor(FileNameServer, FileBin, FileSize) VALUES(?, ?, ?)")))
        return false;
    ins.enlazar(0, nombre);
    ins.enlazar(1, bytes);
    ins.enlazar(2, qint64(bytes.size()));
    return ins.ejecutarPreparada();
}

bool LeerArchivoServidor(const QString& nombre, QByteArray& bytes, bool& existe, const QString& propietario)
{
    bytes.clear();
    existe = false;
    if (!HayConexionDtMod())
        return false;
    if (nombre.trimmed().isEmpty())
        return true;
    ConsultaSQL q(DtMod->MyConnection(), propietario, QStringLiteral("MyQGen"));
    if (!q.preparar(QStringLiteral("SELECT FileBin FROM ArchivosServidor WHERE (FileNameServer = ?)")))
        return false;
    q.enlazar(0, nombre);
    if (!q.ejecutarPreparada())
        return false;
    existe = q.siguiente();
    if (existe)
        bytes = q.valor(0).toByteArray();
    return true;
}
