#include "DtModCentroDeCostos.h"

#include "ConsultaSQL.h"

#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("DtModCentroDeCostos");
}

bool AnularCentroDeCostosDeComprobante(int idComprobante)
{
    if (idComprobante == 0 || !HayConexionPrograma())
        return false;
    return EjecutaSQL(kPropietario, QStringLiteral("MySptTMP"),
        QStringList { QStringLiteral("UPDATE CajaCentroDeCostosDet"), QStringLiteral("SET Estado:= 22"),
            QStringLiteral("WHERE (Id_Comprobante = %1);").arg(idComprobante) }
            .join(u'\n'));
}
