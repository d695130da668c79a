#include "Expedicion.h"

#include "ConsultaSQL.h"
#include "DtMod.h"

#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("DtModExpedicion");
const QString kTabla = QStringLiteral("ExpedicionComprobantes");
} // namespace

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
