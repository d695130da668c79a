#include "DtModContab.h"

#include "ConsultaSQL.h"
#include "DtMod.h"

#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("DtModContab");
const QString kLinks = QStringLiteral("ContabrAsientosComprobantes");
} // namespace

bool EsComprobanteAsentado(int idComprobante)
{
    if (idComprobante == 0 || !HayConexionPrograma() || !ExisteTabla(kLinks))
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQInt"));
    q.silenciar();
    if (!q.ejecutar(
            QStringList { QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM ") + kLinks,
                QStringLiteral("WHERE (Id_Comp = %1)AND(Estado = 20);").arg(idComprobante) })
        || !q.siguiente())
        return false;
    return q.valor(0).toInt() != 0;
}
