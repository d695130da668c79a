/*
 * Shows the payment terms for maintenance or as a picker, with one form class for both. The two
 * public functions end in abrir(), which places the form on the caller's term, runs it and copies
 * the id and kind back on acceptance. A kind is the position of its name in
 * NombresTiposCondicionPago(); that list feeds both the kind box and the grid column, so its order
 * must match the stored numbers.
 */
#include "CondicionesPagosABM.h"

#include "CondicionesPago.h"
#include "DtMod.h"
#include "TAppMsg.h"
#include "TablaSimpleABM.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QSpinBox>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStandardItemModel>

namespace {

// With three names, 0 to 2 read from the list; a 3 gives "Preguntar" if that is the value of
// tcpPreguntar, and the text "3" otherwise. A null counts as 0 and so takes the first name.
QString nombreTipo(const QVariant& valor)
{
    const QStringList nombres = NombresTiposCondicionPago();
    const int tipo = valor.toInt();
    if (tipo >= 0 && tipo < nombres.size())
        return nombres.at(tipo);
    return tipo == tcpPreguntar ? QStringLiteral("Preguntar") : QString::number(tipo);
}

class TFrmCondicionesPagosABM : public TFrmTablaSimpleABM {
public:
    TFrmCondicionesPagosABM(bool modoABM, const Conjunto256& tipos)
        : TFrmTablaSimpleABM(CreaModeloCondicionesPago(nullptr, tipos), QStringLiteral("Id_CondicionPago"),
            modoABM, [this] { return IdUltimaCondicionPago(modelo()); })
        , m_tipos(new QStandardItemModel(this))
    {
        setObjectName(QStringLiteral("FrmCondicionesPagosABM"));
        setWindowTitle(
            modoABM ? QStringLiteral("ABM de Condiciones de Pago") : QStringLiteral("Seleccione Condición de pago"));
        const QStringList nombres = NombresTiposCondicionPago();
        for (int t = 0; t < nombres.size(); ++t)
            m_tipos->appendRow({ new QStandardItem(QString::number(t)), new QStandardItem(nombres.at(t)) });
        // The items were created with the number as text. This replaces it with an integer, so the
        // key column has the same type as the numbers written to the field.
        for (int t = 0; t < nombres.size(); ++t)
            m_tipos->setData(m_tipos->index(t, 0), t);

        agregarCampo(QStringLiteral("Condición de Pago :"), QStringLiteral("Descripcion"), 100);
        m_tipo = agregarCombo(QStringLiteral("Tipo :"), QStringLiteral("TipoCondicionPago"), m_tipos, 0, 1);
        agregarEntero(QStringLiteral("Cantidad dias Vto. :"), QStringLiteral("DiasFVtoComprobante"), 0, 32767);

        mostrarColumna(QStringLiteral("Descripcion"), QStringLiteral("Condición de Pago"), 260);
        mostrarColumnaTexto(QStringLiteral("TipoCondicionPago"), QStringLiteral("Tipo"), 130, nombreTipo);
        mostrarColumna(QStringLiteral("DiasFVtoComprobante"), QStringLiteral("Días Vto."), 70);
        // The term's name leads, before its kind.
        auto* titulos = grilla()->horizontalHeader();
        // moveSection() works on visual positions, hence the conversion from the field index. Only
        // the display order changes; the model's field indexes stay valid.
        titulos->moveSection(titulos->visualIndex(modelo()->fieldIndex(QStringLiteral("Descripcion"))), 0);

        // DtMod may be null; the form then opens without the uppercase and skin settings.
        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        resize(560, 460);
    }

    // Reads the kind from the model's row, not from the box. A null field gives 0.
    quint8 tipoActual() const
    {
        return quint8(modelo()->record(filaModelo()).value(QStringLiteral("TipoCondicionPago")).toUInt());
    }

protected:
    void prepararGrabacion(int fila) override { PreparaCondicionPagoParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override { return QStringLiteral("Seguro de eliminar la Condición de Pago?"); }
    void alAgregarFila(int fila) override
    {
        // The enum is stored as an int, like the keys of the kind box.
        modelo()->setData(modelo()->index(fila, modelo()->fieldIndex(QStringLiteral("TipoCondicionPago"))),
            int(tcpContado));
        modelo()->setData(modelo()->index(fila, modelo()->fieldIndex(QStringLiteral("DiasFVtoComprobante"))), 0);
    }
    QWidget* focoNuevo() const override { return m_tipo; }
    QWidget* focoEdita() const override { return m_tipo; }

private:
    QStandardItemModel* m_tipos;
    TComboClave* m_tipo;
};

// The position is set before exec(), so the dialog opens on the caller's term. Accepting with an
// empty list or a current id of 0 still returns mrOk but leaves idCondicion and tipo as they came,
// so a caller that passes 0 must check the id too.
int abrir(bool modoABM, const Conjunto256& tipos, int& idCondicion, quint8& tipo)
{
    GuardaEnterComoTab enterComoTab(false);
    TFrmCondicionesPagosABM form(modoABM, tipos);
    form.ubicar(idCondicion);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    if (form.filas() > 0 && form.idActual() != 0) {
        idCondicion = int(form.idActual());
        tipo = form.tipoActual();
    }
    return mrOk;
}

} // namespace

int AbrirCondicionesPagosABM(quint8 modo, const Conjunto256& tipos, int& idCondicion, quint8& tipo)
{
    return abrir(modo != 0, tipos, idCondicion, tipo);
}

int AbrirCondicionesPagosABMSel(const Conjunto256& tipos, int& idCondicion, quint8& campoTipo)
{
    return abrir(false, tipos, idCondicion, campoTipo);
}
