#include "ComprobantesPeriodoDatos.h"

#include "ConsultaSQL.h"
#include "qmkString.h"

#include <QStringList>

QList<int> IdsComprobantesAImprimir(const QString& listaIds, int idPtoVta)
{
    QList<int> r;
    if (listaIds.isEmpty())
        return r;
    QStringList sql { QStringLiteral("SELECT Id_Comprobante"), QStringLiteral("FROM Facturas"),
        QStringLiteral("WHERE (Id_Comprobante IN(") + listaIds + QStringLiteral("))") };
    if (idPtoVta != 0)
        sql << QStringLiteral("      AND(Id_PtoVta = ") + SqlInt(idPtoVta) + u')';
    ConsultaSQL q(QStringLiteral("DtModComprobantesImpGral"), QStringLiteral("MyQGenImpMasiva"));
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente())
        r << q.valor(0).toInt();
    return r;
}
