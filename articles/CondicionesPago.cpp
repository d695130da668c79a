/*
 * Sets up the editable list of payment terms and completes a row before it is saved. The model is
 * returned configured but not loaded, so the caller has to select it, and its edits wait for an
 * explicit submit.
 */
#include "CondicionesPago.h"

#include "DtMod.h"
#include "TablasSimples.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

constexpr int kLargoDescripcion = 100;

} // namespace

QStringList NombresTiposCondicionPago()
{
    return { QStringLiteral("Combinado"), QStringLiteral("Contado"), QStringLiteral("Cuenta Corriente") };
}

QSqlTableModel* CreaModeloCondicionesPago(QObject* padre, const Conjunto256& tipos)
{
    auto* modelo = new QSqlTableModel(padre, DtMod ? DtMod->MyConnection() : QSqlDatabase());
    modelo->setTable(QStringLiteral("CondicionesPago"));
    modelo->setEditStrategy(QSqlTableModel::OnManualSubmit);
    QString filtro = QStringLiteral("(Estado = 20)");
    // For kinds 0 and 2 the clause reads "IN (0,2)". An empty set must skip it, since "IN ()" is
    // not valid SQL.
    if (!tipos.estaVacio()) {
        QStringList lista;
        for (int t = 0; t < Conjunto256::kMiembros; ++t)
            if (tipos.contiene(t))
                lista << QString::number(t);
        filtro += QStringLiteral("\n      AND(TipoCondicionPago IN (") + lista.join(u',') + QStringLiteral("))");
    }
    modelo->setFilter(filtro);
    // This has to follow setTable, because fieldIndex knows the columns only once the table is
    // set.
    modelo->setSort(modelo->fieldIndex(QStringLiteral("Id_CondicionPago")), Qt::AscendingOrder);
    return modelo;
}

void PreparaCondicionPagoParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    const QModelIndex d = modelo->index(fila, modelo->fieldIndex(QStringLiteral("Descripcion")));
    modelo->setData(d, PrimeraMayuscula(modelo->data(d).toString().left(kLargoDescripcion)));
    modelo->setData(modelo->index(fila, modelo->fieldIndex(QStringLiteral("Estado"))), 20);
}

qint64 IdUltimaCondicionPago(const QSqlTableModel* modelo)
{
    return IdUltimaAltaTablaSimple(modelo);
}
