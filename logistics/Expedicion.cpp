#include "Expedicion.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantesConsultas.h"
#include "TiposComprobantes.h"

#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("DtModExpedicion");
const QString kTabla = QStringLiteral("ExpedicionComprobantes");

// The step of the state the server gives for the expression; nothing when it gives NULL.
bool InsertarPaso(qint64 idExpComp, const QString& estadoSql)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    q.silenciar();
    return q.ejecutar(QStringList {
        QStringLiteral("INSERT INTO ExpedicionComprobantesEstadosExp"),
        QStringLiteral("  (Id_ExpComp, Id_EstadoExp, FechaHoraAlta, Id_Usuario, Estado)"),
        QStringLiteral("SELECT %1, X.Id, NOW(), %2, %3").arg(idExpComp).arg(GetIdUsuarioActivo()).arg(kExpPendiente),
        QStringLiteral("FROM (SELECT %1 AS Id) AS X").arg(estadoSql),
        QStringLiteral("WHERE NOT(X.Id IS NULL);") });
}
} // namespace

bool ExisteExpedicion()
{
    return ExisteTabla(kTabla);
}

qint64 InsertarExpedicionComprobante(const TRComprobante& c)
{
    if (c.IdComprobante == 0
        || !(SCFacturasVenta.contiene(c.TipoComprobante) || SCRemitos.contiene(c.TipoComprobante))
        || !ExisteExpedicion())
        return 0;
    int idTransporte = 0;
    QString transporte;
    GetTransporteComprobante(c.IdComprobante, idTransporte, transporte);
    qint64 id = 0;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        id = 0;
        ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
        if (!q.preparar(QStringLiteral(
                "INSERT INTO ExpedicionComprobantes (Id_Entidad, Id_Sucursal, Id_Comprobante, Id_Empresa, "
                "FechaHoraAlta, Id_EmpTransporte, Expreso, Id_Usuario, Estado) "
                "VALUES (?, ?, ?, ?, NOW(), ?, ?, ?, ?)")))
            return false;
        q.enlazar(0, GetIdEntidadActiva());
        q.enlazar(1, GetIdSucursalActiva());
        q.enlazar(2, c.IdComprobante);
        q.enlazar(3, c.IdEmpresa);
        q.enlazar(4, idTransporte);
        q.enlazar(5, transporte.left(80));
        q.enlazar(6, GetIdUsuarioActivo());
        q.enlazar(7, int(kExpPendiente));
        if (!q.ejecutarPreparada())
            return false;
        id = q.idInsertado();
        return id > 0
            && EjecutaSQL(kPropietario, QStringLiteral("MySptTMP"),
                QStringList { QStringLiteral("INSERT INTO ExpedicionComprobantesEstadosExp"),
                    QStringLiteral("  (Id_ExpComp, Id_EstadoExp, FechaHoraAlta, Id_Usuario, Estado)"),
                    QStringLiteral("VALUES (%1, GetPrimerEstadoExpedicion(), NOW(), %2, %3);")
                        .arg(id)
                        .arg(GetIdUsuarioActivo())
                        .arg(kExpPendiente) }
                    .join(u'\n'));
    });
    return ok ? id : 0;
}

int GetPrimerEstadoExp()
{
    return ValorSQL(QStringLiteral("SELECT GetPrimerEstadoExpedicion()AS Result;"), kPropietario,
        QStringLiteral("MyQGen"))
        .toInt();
}

QString GetNombreEstadoExp(int idEstadoExp)
{
    if (idEstadoExp == 0)
        return {};
    return ValorSQL(QStringLiteral("SELECT GetNombreEstadoExpedicion(%1)AS Result;").arg(idEstadoExp),
        kPropietario, QStringLiteral("MyQGen"))
        .toString();
}

bool BajaExpedicionComprobante(int idComprobante, bool borrar, quint8 estado)
{
    if (idComprobante <= 0)
        return false;
    if (!ExisteTabla(kTabla))
        return true;
    const QString where = QStringLiteral("WHERE (Id_Comprobante = %1);").arg(idComprobante);
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    q.silenciar();
    return q.ejecutar(borrar ? QStringList { QStringLiteral("DELETE FROM ") + kTabla, where }
                             : QStringList { QStringLiteral("UPDATE ") + kTabla,
                                 QStringLiteral("  SET Estado:= %1").arg(estado), where });
}

bool AvanzarEstadoExpedicion(qint64 idExpComp, int idEstadoExp)
{
    return InsertarPaso(idExpComp, QStringLiteral("GetProxEstadoExpedicion(%1)").arg(idEstadoExp));
}

bool FinalizarExpedicion(qint64 idExpComp)
{
    return InsertarPaso(idExpComp, QStringLiteral("GetUltimoEstadoExpedicion()"));
}
