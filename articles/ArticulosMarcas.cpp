/*
 * Builds an editable brand model whose select() runs one of two statements: the table model's own,
 * or a prepared one while a search text is stored. BuscaMarcas stores the text and reloads. The
 * text stays in the model, so later reloads keep the search until an empty text replaces it. Edits
 * wait in the model until the caller submits them.
 */
#include "ArticulosMarcas.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TablasSimples.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosMarcasABM");
constexpr int kLargoMarca = 80;

// The table's own select, or the bound search while a search text is set.
class TModeloMarcas : public QSqlTableModel {
public:
    using QSqlTableModel::QSqlTableModel;

    void setBusqueda(const QString& texto) { m_busqueda = texto; }

    // submitAll() reloads through this override after a successful save, so an active search
    // survives saving. LOCATE compares plain text, so % and _ are not wildcards here.
    bool select() override
    {
        if (m_busqueda.isEmpty())
            return QSqlTableModel::select();
        // Pending edits refer to rows of the old result, so they are dropped before it is
        // replaced.
        revertAll();
        ConsultaSQL q(database(), kPropietario, QStringLiteral("MyQMarcas"));
        if (!q.preparar(QStringLiteral("SELECT *\nFROM Articulos_Marcas\nWHERE ") + filter()
                + QStringLiteral("\n      AND(LOCATE(?, Marca) > 0)\nORDER BY Marca")))
            return false;
        q.enlazar(0, m_busqueda);
        if (!q.ejecutarPreparada())
            return false;
        QSqlQueryModel::setQuery(q.tomar());
        return true;
    }

private:
    QString m_busqueda;
};

} // namespace

// The model comes back unloaded: the caller runs select() or BuscaMarcas. setTable() goes first
// because fieldIndex() looks the column up in the table's record.
QSqlTableModel* CreaModeloMarcas(QObject* padre)
{
    auto* modelo = new TModeloMarcas(padre, DtMod ? DtMod->MyConnection() : QSqlDatabase());
    modelo->setTable(QStringLiteral("Articulos_Marcas"));
    modelo->setEditStrategy(QSqlTableModel::OnManualSubmit);
    modelo->setFilter(GetFiltroSis(33, QString()));
    modelo->setSort(modelo->fieldIndex(QStringLiteral("Marca")), Qt::AscendingOrder);
    return modelo;
}

bool BuscaMarcas(QSqlTableModel* modelo, const QString& texto)
{
    auto* marcas = dynamic_cast<TModeloMarcas*>(modelo);
    if (!marcas)
        return false;
    marcas->setBusqueda(texto);
    return marcas->select();
}

void PreparaMarcaParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    const QModelIndex marca = modelo->index(fila, modelo->fieldIndex(QStringLiteral("Marca")));
    modelo->setData(marca, modelo->data(marca).toString().left(kLargoMarca));
    PreparaFilaTablaSimple(modelo, fila, QStringLiteral("Marca"));
}

qint64 IdUltimaMarca(const QSqlTableModel* modelo)
{
    return IdUltimaAltaTablaSimple(modelo);
}
