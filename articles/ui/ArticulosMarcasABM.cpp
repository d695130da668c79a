/*
 * Shows the brand list in one of two modes on top of the shared single-table form: maintenance, or
 * a picker with a search box. The class supplies the model, the edited field and the save
 * preparation, and its overrides plug into the base's editing. The opening function puts the list
 * on the caller's brand, runs the form modally and writes the chosen id back when it is accepted.
 */
#include "ArticulosMarcasABM.h"

#include "ArticulosMarcas.h"
#include "TablaSimpleABM.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>

namespace {

class TFrmArticulosMarcasABM : public TFrmTablaSimpleABM {
public:
    // The id lambda is handed over while the base is still being built, so it relies on modelo()
    // alone and on no member of this class.
    explicit TFrmArticulosMarcasABM(bool modoABM)
        : TFrmTablaSimpleABM(CreaModeloMarcas(nullptr), QStringLiteral("Id_Marca"), modoABM,
            [this] { return IdUltimaMarca(modelo()); })
        , ModoABM(modoABM)
    {
        setObjectName(QStringLiteral("FrmArticulosMarcasABM"));
        setWindowTitle(modoABM ? QStringLiteral("ABM de Marcas de Articulos") : QStringLiteral("Seleccione Marca"));
        m_marca = agregarCampo(QStringLiteral("Marca :"), QStringLiteral("Marca"), 60);
        mostrarColumna(QStringLiteral("Marca"), QStringLiteral("Marca"), 300);

        auto* busqueda = new QWidget(this);
        busqueda->setObjectName(QStringLiteral("PnlBuscar"));
        auto* fila = new QHBoxLayout(busqueda);
        fila->setContentsMargins(0, 0, 0, 0);
        m_buscar = new QLineEdit(busqueda);
        m_buscar->setObjectName(QStringLiteral("EdtBuscar"));
        m_buscar->setMaxLength(60);
        auto* etiqueta = new QLabel(QStringLiteral("Buscar :"), busqueda);
        etiqueta->setBuddy(m_buscar);
        fila->addWidget(etiqueta);
        fila->addWidget(m_buscar, 1);
        agregarDebajo(busqueda);
        // Built in both modes and merely hidden in maintenance, so m_buscar is a valid pointer
        // either way.
        busqueda->setVisible(!modoABM);

        if (!modoABM) {
            botonCancelar()->setText(QStringLiteral("Sin Marca"));
            setTabOrder(m_buscar, grilla());
        }
        resize(420, 460);
    }

    const bool ModoABM;

protected:
    void prepararGrabacion(int fila) override { PreparaMarcaParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override
    {
        return QStringLiteral("Seguro de eliminar la marca \"")
            + modelo()->record(filaModelo()).value(QStringLiteral("Marca")).toString()
            + QStringLiteral("\"?");
    }
    QWidget* focoNuevo() const override { return m_marca; }
    QWidget* focoEdita() const override { return m_marca; }

    void keyPressEvent(QKeyEvent* evento) override
    {
        // Enter in the search box searches; anywhere else it accepts, as the default button does.
        const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
        if (enter && !ModoABM && m_buscar->hasFocus()) {
            buscar();
            return;
        }
        TFrmTablaSimpleABM::keyPressEvent(evento);
    }

private:
    void buscar()
    {
        BuscaMarcas(modelo(), m_buscar->text().trimmed());
        // Moves to the first match; a search with no rows skips this, but the buttons are still
        // refreshed for the empty list.
        if (filas() > 0)
            ubicar(modelo()->record(0).value(QStringLiteral("Id_Marca")).toLongLong());
        actualizarBotones();
    }

    QLineEdit* m_marca;
    QLineEdit* m_buscar;
};

} // namespace

int AbrirArticulosMarcasABM(bool ModoABM, quint16& IdMarca)
{
    GuardaEnterComoTab enterComoTab(false);
    TFrmArticulosMarcasABM form(ModoABM);
    form.ubicar(IdMarca);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    // Accepting an empty list returns mrOk and leaves IdMarca as it came in.
    if (form.filas() > 0)
        IdMarca = quint16(form.idActual());
    return mrOk;
}
