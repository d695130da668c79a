#include "Zonas.h"

#include "DtMod.h"
#include "FiltroSis.h"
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
    auto* modelo = new QSqlTableModel(padre, DtMod ? DtMod->MyConnection() : QSqlDatabase());
    modelo->setTable(QStringLiteral("Zonas"));
    modelo->setEditStrategy(QSqlTableModel::OnManualSubmit);
    modelo->setFilter(GetFiltroSis(0x61, QString()));
    modelo->setSort(modelo->fieldIndex(QStringLiteral("Id_Zona")), Qt::AscendingOrder);
    return modelo;
}

void PreparaZonaParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    const auto poner = [&](const QString& campo, const QVariant& valor) {
        modelo->setData(modelo->index(fila, modelo->fieldIndex(campo)), valor);
    };
    poner(QStringLiteral("Id_Entidad"), GetIdEntidadActiva());
    poner(QStringLiteral("Estado"), 20);
    const QSqlRecord r = modelo->record(fila);
    poner(QStringLiteral("Codigo"), r.value(QStringLiteral("Codigo")).toString().trimmed().toUpper());
    poner(QStringLiteral("Descripcion"), PrimeraMayuscula(r.value(QStringLiteral("Descripcion")).toString()));
}
