#include "DtModFinanciacion.h"

#include "TesoreriaSQL.h"

#include <QString>

using namespace Tesoreria;

namespace {
const QString kPropietario = QStringLiteral("DtModFinanciacion");
}

bool BorrarComprobanteInteres(int idComprobante, bool borrar, quint8 estado)
{
    if (idComprobante <= 0)
        return true;
    const QString where = QStringLiteral("WHERE (Id_CompInteres = %1)").arg(idComprobante);
    const QString sql = borrar
        ? QStringLiteral("DELETE FROM ComprobantesIntereses\n") + where
        : QStringLiteral("UPDATE ComprobantesIntereses\n  SET Estado:= %1\n").arg(estado) + where;
    return Escribir(kPropietario, QStringLiteral("MySptTMP"), { sql }, true);
}

bool BorrarCuotasFinanciacion(int, bool, quint8)
{
    return true;
}
