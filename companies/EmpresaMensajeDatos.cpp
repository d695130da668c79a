#include "EmpresaMensajeDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"

namespace {

const QString kPropietario = QStringLiteral("FrmEmpresaMensaje");
constexpr qsizetype kLargoCodigo = 10;
constexpr qsizetype kLargoUsuario = 10;
constexpr qsizetype kLargoDescripcion = 40;

const SentenciasSQL kSql(kPropietario, [] { return ConexionDtMod(); });

QString n(qint64 v)
{
    return QString::number(v);
}

qint64 insertar(const QString& componente, const QString& sql, const QVariantList& valores)
{
    ConsultaSQL q(ConexionDtMod(), kPropietario, componente);
    if (!q.preparar(sql))
        return 0;
    for (int i = 0; i < valores.size(); ++i)
        q.enlazar(i, valores.at(i));
    return q.ejecutarPreparada() ? q.idInsertado() : 0;
}

bool marcarEliminado(const QString& tabla, const QString& componente, qint64 id)
{
    return kSql.ejecuta(componente,
        { QStringLiteral("UPDATE ") + tabla, QStringLiteral("  SET Estado:= 22"),
            QStringLiteral("WHERE (Id_Empresa_Mensaje = ") + n(id) + QStringLiteral(");") });
}

} // namespace

QList<TMensajeEmpresa> LeerMensajesEmpresa(qint64 idEmpresa, qint64 soloId)
{
    QList<TMensajeEmpresa> lista;
    if (!HayConexionDtMod())
        return lista;
    QStringList sql { QStringLiteral("SELECT Id_Empresa_Mensaje, FechaAlta, Mensaje"),
        QStringLiteral("FROM Empresas_Mensajes AS EM"), QStringLiteral("WHERE EM.Id_Empresa= ") + n(idEmpresa),
        QStringLiteral("      AND NOT(Estado = 22)") };
    if (soloId != 0)
        sql << QStringLiteral("AND(Id_Empresa_Mensaje = ") + n(soloId) + u')';
    sql << QStringLiteral("ORDER BY Id_Empresa_Mensaje");
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQMensajes"));
    if (!q.ejecutar(sql))
        return lista;
    while (q.siguiente())
        lista.append({ q.valor(0).toLongLong(), q.valor(1).toDateTime(), q.valor(2).toString() });
    return lista;
}

qint64 InsertaMensajeEmpresa(const TREmpresa& e, const QString& mensaje)
{
    return insertar(QStringLiteral("MyQMensajes"),
        QStringLiteral("INSERT INTO Empresas_Mensajes (Id_Empresa, CodEmpresa, Mensaje, Estado) VALUES (?, ?, ?, 20)"),
        { qint64(e.IdEmpresa), e.Codigo.left(kLargoCodigo), mensaje });
}

bool ModificaMensajeEmpresa(qint64 idMensaje, const QString& mensaje)
{
    return kSql.ejecutaConValores(QStringLiteral("MyQMensajes"),
        QStringLiteral("UPDATE Empresas_Mensajes SET Mensaje = ?, Estado = 20 WHERE (Id_Empresa_Mensaje = ?)"),
        { mensaje, idMensaje });
}

bool EliminaMensajeEmpresa(qint64 idMensaje)
{
    return marcarEliminado(QStringLiteral("Empresas_Mensajes"), QStringLiteral("MyQMensajes"), idMensaje);
}

QSqlQuery AbrirMensajesAudioEmpresa(qint64 idEmpresa)
{
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQMensajesAudio"));
    if (!HayConexionDtMod()
        || !q.ejecutar(QStringList { QStringLiteral("SELECT Id_Empresa_Mensaje, DATE(FechaAlta) AS FechaAlta, Descripcion, Usuario"),
            QStringLiteral("FROM Empresas_MensajesAudio AS EMA"),
            QStringLiteral("WHERE EMA.Id_Empresa=") + n(idEmpresa), QStringLiteral("      AND NOT(Estado = 22)"),
            QStringLiteral("ORDER BY Id_Empresa_Mensaje") }))
        return QSqlQuery();
    return q.tomar();
}

qint64 InsertaMensajeAudio(const TREmpresa& e, const QString& usuario, const QByteArray& wav)
{
    return insertar(QStringLiteral("MyQMensajesAudio"),
        QStringLiteral("INSERT INTO Empresas_MensajesAudio (Id_Empresa, CodEmpresa, Usuario, MsjeAudio, Estado) "
                       "VALUES (?, ?, ?, ?, 20)"),
        { qint64(e.IdEmpresa), e.Codigo.left(kLargoCodigo), usuario.left(kLargoUsuario), wav });
}

QByteArray LeerMensajeAudio(qint64 idMensaje)
{
    return kSql
        .valor(QStringLiteral("MyQMensajesAudio"),
            QStringLiteral("SELECT MsjeAudio FROM Empresas_MensajesAudio WHERE (Id_Empresa_Mensaje = ") + n(idMensaje)
                + QStringLiteral(");"))
        .toByteArray();
}

QString LeerDescripcionMensajeAudio(qint64 idMensaje)
{
    return kSql
        .valor(QStringLiteral("MyQMensajesAudio"),
            QStringLiteral("SELECT Descripcion FROM Empresas_MensajesAudio WHERE (Id_Empresa_Mensaje = ")
                + n(idMensaje) + QStringLiteral(");"))
        .toString();
}

bool ModificaDescripcionMensajeAudio(qint64 idMensaje, const QString& descripcion)
{
    return kSql.ejecutaConValores(QStringLiteral("MyQMensajesAudio"),
        QStringLiteral("UPDATE Empresas_MensajesAudio SET Descripcion = ? WHERE (Id_Empresa_Mensaje = ?)"),
        { descripcion.left(kLargoDescripcion), idMensaje });
}

bool EliminaMensajeAudio(qint64 idMensaje)
{
    return marcarEliminado(QStringLiteral("Empresas_MensajesAudio"), QStringLiteral("MyQMensajesAudio"), idMensaje);
}
