#include "Zonas.h"

#include "DtMod.h"
#include "FiltroSis.h"
#include "TablasSimples.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <QSqlTableModel>

QString GetNombreZona(int IdZona)
{
    if (!DtMod)
        return QString();
    return DtMod->MyQString(
        QStringLiteral("SELECT Descripcion AS Result\rFROM Zonas\rWHERE (Id_Zona = %1)\rLIMIT 1;")
            .arg(IdZona));
}

QString GetCodigoZona(int IdZona)
{
    if (!DtMod)
        return QString();
    return DtMod->MyQString(
        QStringLiteral("SELECT Codigo AS Result\rFROM Zonas\rWHERE (Id_Zona = %1)\rLIMIT 1;").arg(IdZona));
}

bool ExisteCodigoZona(const QString& codigo)
{
    if (!DtMod)
        return false;
    return DtMod->MyQBool(
        QStringLiteral("SELECT COUNT(Codigo) > 0 AS Result\rFROM Zonas\rWHERE (Codigo = %1)\r      AND")
            .arg(SqlStr(codigo))
        + GetFiltroSis(0x61, QString()));
}

QSqlTableModel* CreaModeloZonas(QObject* padre)
{
    return CreaModeloTablaSimple(padre, QStringLiteral("Zonas"), QStringLiteral("Id_Zona"), 0x61);
}

void PreparaZonaParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    PreparaFilaTablaSimple(modelo, fila, QStringLiteral("Descripcion"));
    const int codigo = modelo->fieldIndex(QStringLiteral("Codigo"));
    modelo->setData(
        modelo->index(fila, codigo), modelo->record(fila).value(codigo).toString().trimmed().toUpper());
}
