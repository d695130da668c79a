/*
 * Runs one table dialog over the stock movement types for two uses: maintaining the whole table,
 * or picking a type of one direction. The entry function makes sure the types are there, builds
 * the form and runs it modally. The form gives its generic base a model, the key field and a way
 * to find the last inserted id, then adds its own editors and columns. The chosen id goes back
 * through the output argument only when the dialog is accepted.
 */
#include "TiposMovsStockABM.h"

#include "DtMod.h"
#include "TAppMsg.h"
#include "TablaSimpleABM.h"
#include "TiposMovsStock.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStandardItemModel>

namespace {

QString altaBaja(const QVariant& valor)
{
    return valor.toBool() ? QStringLiteral("Alta") : QStringLiteral("Baja");
}

class TFrmTiposMovsStockABM : public TFrmTablaSimpleABM {
public:
    TFrmTiposMovsStockABM(bool modoABM, bool incStock)
        : TFrmTablaSimpleABM(CreaModeloTiposMovsStock(nullptr, !modoABM, incStock), QStringLiteral("Id_StkTMov"),
            modoABM, [this] { return IdUltimoTipoMovStock(modelo()); })
        , m_direcciones(new QStandardItemModel(this))
    {
        setObjectName(QStringLiteral("FrmTiposMovsStockABM"));
        setWindowTitle(modoABM ? QStringLiteral("ABM de TiposMovsStock")
                               : QStringLiteral("Seleccione tipo Movimiento ") + altaBaja(incStock)
                    + QStringLiteral(" de Stock"));
        // Two-row lookup model behind the combo: column 0 holds the key and column 1 the text, so
        // 1 shows "Alta" and 0 shows "Baja". The key is set as a number, not as text, to match
        // what IncStock holds.
        for (bool inc : { true, false }) {
            auto* clave = new QStandardItem;
            clave->setData(inc ? 1 : 0, Qt::DisplayRole);
            m_direcciones->appendRow({ clave, new QStandardItem(altaBaja(inc)) });
        }
        m_tipo = agregarCombo(QStringLiteral("Tipo :"), QStringLiteral("IncStock"), m_direcciones, 0, 1);
        m_motivo = agregarCampo(QStringLiteral("Motivo :"), QStringLiteral("Motivo"), 100);
        agregarMemo(QStringLiteral("Comentario :"), QStringLiteral("Comentario"));

        mostrarColumnaTexto(QStringLiteral("IncStock"), QStringLiteral("Tipo"), 60, altaBaja);
        mostrarColumna(QStringLiteral("Motivo"), QStringLiteral("Motivo"), 240);
        mostrarColumna(QStringLiteral("Comentario"), QStringLiteral("Comentario"), 200);
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        resize(560, 460);
    }

protected:
    void prepararGrabacion(int fila) override { PreparaTipoMovStockParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override
    {
        return QStringLiteral("Seguro de eliminar el tipo de movimiento de Stock?");
    }
    void alAgregarFila(int fila) override
    {
        // A new row starts as 1 ("Alta"), so the direction has a value even if the user never
        // touches the combo.
        modelo()->setData(modelo()->index(fila, modelo()->fieldIndex(QStringLiteral("IncStock"))), 1);
    }
    QWidget* focoNuevo() const override { return m_tipo; }
    QWidget* focoEdita() const override { return m_motivo; }

private:
    QStandardItemModel* m_direcciones;
    TComboClave* m_tipo;
    QLineEdit* m_motivo;
};

} // namespace

int AbrirTiposMovsStockABM(quint8 modo, bool incStock, int& idTipo)
{
    // Cleared before anything else, so a cancelled dialog leaves 0 and not the caller's old id.
    idTipo = 0;
    const bool modoABM = modo != 0;
    // Has to come before the form, whose constructor already creates the model over these types.
    AseguraTiposMovsStock(!modoABM, incStock);
    GuardaEnterComoTab enterComoTab(false);
    TFrmTiposMovsStockABM form(modoABM, incStock);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    idTipo = int(form.idActual());
    return mrOk;
}
