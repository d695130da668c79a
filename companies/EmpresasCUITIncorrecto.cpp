#include "EmpresasCUITIncorrecto.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("FrmEmpresasVerificaCUIT");
}

QList<int> IdsEmpresasCUITIncorrecto()
{
    QList<int> ids;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEmpresas"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Empresa, CUIT FROM Empresas ORDER BY Id_Empresa")))
        return ids;
    while (q.siguiente())
        if (!ValidarCUIT(q.valor(1).toString(), false))
            ids << q.valor(0).toInt();
    return ids;
}

QString SqlEmpresasCUITIncorrecto(const QList<int>& ids)
{
    QStringList lista;
    for (int id : ids)
        lista << QString::number(id);
    return QStringLiteral("SELECT Id_Empresa, Codigo, Nombre, CUIT AS Cuit, Contacto, Localidad, Provincia,\n"
                          "       FechaUltimaOper, GetClaseEmpresa(Clase)AS Clase\n"
                          "FROM Empresas\n"
                          "WHERE (Id_Empresa IN(")
        + lista.join(u',') + QStringLiteral("))\n AND ") + GetFiltroSis(0x20, QString())
        + QStringLiteral("\nORDER BY Id_Empresa");
}
