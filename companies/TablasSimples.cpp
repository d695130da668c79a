#include "TablasSimples.h"

#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

QSqlTableModel* CreaModeloTablaSimple(
    QObject* padre, const QString& tabla, const QString& campoId, quint8 filtro)
{
    auto* modelo = new QSqlTableModel(padre, DtMod ? DtMod->MyConnection() : QSqlDatabase());
    modelo->setTable(tabla);
    modelo->setEditStrategy(QSqlTableModel::OnManualSubmit);
    modelo->setFilter(GetFiltroSis(filtro, QString()));
    modelo->setSort(modelo->fieldIndex(campoId), Qt::AscendingOrder);
    return modelo;
}

void PreparaFilaTablaSimple(QSqlTableModel* modelo, int fila, const QString& campoTexto)
{
    if (!modelo || fila < 0)
        return;
    const auto poner = [&](const QString& campo, const QVariant& valor) {
        modelo->setData(modelo->index(fila, modelo->fieldIndex(campo)), valor);
    };
    poner(QStringLiteral("Id_Entidad"), GetIdEntidadActiva());
    poner(QStringLiteral("Estado"), 20);
    poner(campoTexto, PrimeraMayuscula(modelo->record(fila).value(campoTexto).toString()));
}

qint64 IdUltimaAltaTablaSimple(const QSqlTableModel* modelo)
{
    // LAST_INSERT_ID belongs to the connection, so it is asked on the model's own.
    QSqlQuery q(modelo->database());
    if (q.exec(QStringLiteral("SELECT LAST_INSERT_ID()")) && q.next())
        return q.value(0).toLongLong();
    return 0;
}
