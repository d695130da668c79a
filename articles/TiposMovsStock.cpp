/*
 * Supplies the movement types screen with its filter, its editable model and its default rows. The
 * same filter text serves the model and the count in AseguraTiposMovsStock, so what is counted is
 * what the list would show. Edits stay in the model until submitted, and
 * PreparaTipoMovStockParaGrabar must run on a row before that.
 */
#include "TiposMovsStock.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "StockArticulos.h"
#include "TablasSimples.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

const QString kPropietario = QStringLiteral("FrmTiposMovsStockABM");
constexpr int kLargoMotivo = 100;

int cantidadTipos(const QString& filtro)
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*)\nFROM Stock_TipoMovimientos\nWHERE ") + filtro,
        kPropietario, QStringLiteral("MyQTiposMovsStock"))
        .toInt();
}

} // namespace

QString FiltroTiposMovsStock(bool picker, bool incStock)
{
    QString filtro = GetFiltroPtoVtaDenegados(33, QString()).trimmed();
    // TRUE keeps the text a valid condition, both after WHERE and in front of the AND that a
    // picker adds.
    if (filtro.isEmpty())
        filtro = QStringLiteral("TRUE");
    if (picker)
        filtro += incStock ? QStringLiteral("\n      AND  IncStock") : QStringLiteral("\n      AND NOT IncStock");
    return filtro;
}

QSqlTableModel* CreaModeloTiposMovsStock(QObject* padre, bool picker, bool incStock)
{
    // Given an invalid QSqlDatabase, QSqlTableModel falls back to the default connection.
    auto* modelo = new QSqlTableModel(padre, DtMod ? DtMod->MyConnection() : QSqlDatabase());
    modelo->setTable(QStringLiteral("Stock_TipoMovimientos"));
    modelo->setEditStrategy(QSqlTableModel::OnManualSubmit);
    modelo->setFilter(FiltroTiposMovsStock(picker, incStock));
    // "Alta" before "Baja".
    modelo->setSort(modelo->fieldIndex(QStringLiteral("IncStock")), Qt::DescendingOrder);
    return modelo;
}

bool AseguraTiposMovsStock(bool picker, bool incStock)
{
    if (!HayConexionPrograma())
        return false;
    const QString filtro = FiltroTiposMovsStock(picker, incStock);
    if (cantidadTipos(filtro) > 0)
        return true;
    // Created once and asked once more: when the insert fails there is nothing to wait for.
    CreaTiposMovsStockPorDefecto(GetIdEntidadActiva());
    return cantidadTipos(filtro) > 0;
}

void PreparaTipoMovStockParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    const QModelIndex m = modelo->index(fila, modelo->fieldIndex(QStringLiteral("Motivo")));
    // Cut before the shared preparation, which then works on the text that will be stored.
    modelo->setData(m, modelo->data(m).toString().left(kLargoMotivo));
    PreparaFilaTablaSimple(modelo, fila, QStringLiteral("Motivo"));
}

qint64 IdUltimoTipoMovStock(const QSqlTableModel* modelo)
{
    return IdUltimaAltaTablaSimple(modelo);
}
