/*
 * Maintains the models that say where the article code, quantity, price and unit of measure go
 * inside a composite code, and how many characters or digits the first three take. The base class
 * supplies the grid, the edit panel and the saving; this class adds the fields, the starting
 * values of a new row and the checks made before a save. A test group at the bottom composes a
 * sample code from the model's current values, so a layout can be tried out. Changing row sets the
 * decimals of the test boxes to those of the model, and the test button does so again before
 * composing.
 */
#include "ArticulosCodigosCompuestos.h"

#include "CodigosCompuestos.h"
#include "TablaSimpleABM.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <algorithm>

namespace {

class TFrmArticulosCodigosCompuestos : public TFrmTablaSimpleABM {
public:
    // The lambda captures this before the base class is built, so it can be called only after
    // construction, when modelo() is available.
    TFrmArticulosCodigosCompuestos()
        : TFrmTablaSimpleABM(CreaModeloCodigosCompuestos(nullptr), QStringLiteral("Id_CodsCompuestosMod"),
            true, [this] { return IdUltimoModeloCodCompuesto(modelo()); })
    {
        setObjectName(QStringLiteral("FrmArticulosCodigosCompuestos"));
        setWindowTitle(QStringLiteral("Modelos de Codigos Compuestos para Articulos"));
        // Three fields to a row; saltarFilaPanel starts the next group on a row of its own, so the
        // order of the calls below is the layout of the panel.
        setColumnasPanel(3);
        m_descripcion
            = agregarCampo(QStringLiteral("Descripción :"), QStringLiteral("ModeloDescripcion"), 60);
        // A single digit from 1 to 9, which lets puedeGrabar and probarMuestra take just the first
        // character of the field.
        m_modelo = agregarEntero(QStringLiteral("Codigo Modelo :"), QStringLiteral("CodModelo"), 1, 9);
        agregarCheck(QStringLiteral("Activo"), QStringLiteral("Activo"));
        saltarFilaPanel();
        m_posCod = agregarEntero(
            QStringLiteral("Codigo - Posición Inicial :"), QStringLiteral("PosStartCod"), 2, 99);
        m_cantCod
            = agregarEntero(QStringLiteral("Cantidad Caracteres :"), QStringLiteral("CantCharsCod"), 0, 20);
        saltarFilaPanel();
        m_posQty = agregarEntero(
            QStringLiteral("Cantidad - Posición Inicial :"), QStringLiteral("PosStartQty"), 2, 99);
        m_entQty
            = agregarEntero(QStringLiteral("Cantidad de Enteros :"), QStringLiteral("CantEnterosQty"), 0, 9);
        m_decQty = agregarEntero(QStringLiteral("y Decimales :"), QStringLiteral("CantDecimalesQty"), 0, 9);
        saltarFilaPanel();
        // Unlike the other positions, which start at 2, this one admits 0 for a model without
        // price. The range then also admits 1, which puedeGrabar refuses.
        m_posPrecio = agregarEntero(
            QStringLiteral("Precio - Posición Inicial :"), QStringLiteral("PosStartPrecio"), 0, 99);
        // A spin box shows this text in place of its minimum, so it stands for 0 only while the
        // range starts at 0.
        m_posPrecio->setSpecialValueText(QStringLiteral("Sin precio"));
        m_entPrecio = agregarEntero(
            QStringLiteral("Cantidad de Enteros :"), QStringLiteral("CantEnterosPrecio"), 0, 9);
        m_decPrecio
            = agregarEntero(QStringLiteral("y Decimales :"), QStringLiteral("CantDecimalesPrecio"), 0, 9);
        saltarFilaPanel();
        m_posUM = agregarEntero(QStringLiteral("Unidad Medida - Posición Inicial :"),
            QStringLiteral("PosStartUnidadMedida"), 2, 99);
        m_um = agregarCampo(QStringLiteral("Caracter :"), QStringLiteral("UnidadMedida"), 1);

        mostrarColumna(QStringLiteral("CodModelo"), QStringLiteral("Modelo"), 60);
        mostrarColumna(QStringLiteral("ModeloDescripcion"), QStringLiteral("Descripción"), 260);
        mostrarColumnaSiNo(QStringLiteral("Activo"), QStringLiteral("Activo"), 60);

        botonEdita()->setText(QStringLiteral("&Editar"));
        botonGrabar()->setText(QStringLiteral("&Guardar"));
        // Nothing is chosen in this window, so it offers only a way out.
        botonAceptar()->hide();
        botonCancelar()->setText(QStringLiteral("&Salir"));
        const char* flechas[] = { "|<", "<", ">", ">|" };
        for (int i = 0; i < 4; ++i) {
            auto* b = new QPushButton(QString::fromLatin1(flechas[i]), this);
            b->setObjectName(QStringLiteral("BtnNavega%1").arg(i));
            b->setMaximumWidth(40);
            agregarBotonEdicion(b);
            // i is captured by value, so each button keeps its own number: 0 first, 1 previous, 2
            // next, 3 last, as navegar reads them.
            connect(b, &QPushButton::clicked, this, [this, i] { navegar(i); });
        }
        agregarDebajo(crearPrueba());
        resize(900, 600);
    }

protected:
    // Returns false, after a message, to stop the save. A position of 1 for the price is checked
    // here because the spin box cannot exclude it from 0 to 99.
    bool puedeGrabar(bool nueva) override
    {
        const int posPrecio = valorCampo(QStringLiteral("PosStartPrecio")).toInt();
        if (posPrecio == 1) {
            MsjError(
                QStringLiteral("La posición inicial del Precio debe ser 0 (sin precio) o 2 en adelante."));
            return false;
        }
        const QString digito = valorCampo(QStringLiteral("CodModelo")).toString();
        // Without a digit there is nothing to compare, and digito.at(0) would be out of range.
        if (digito.isEmpty())
            return true;
        // The row being edited is left out of the search by its id, so saving model 7 without
        // changing its digit does not clash with itself. A new row has no id yet and passes 0.
        if (ExisteOtroModeloConDigito(digito.at(0), nueva ? 0 : idActual())) {
            MsjError(kModeloCodCompuestoRepetido);
            return false;
        }
        return true;
    }
    bool descartarNuevaRechazada() const override { return false; }
    void prepararGrabacion(int fila) override { PreparaModeloCodCompuestoParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override { return QStringLiteral("Seguro de eliminar ?"); }
    void alAgregarFila(int fila) override
    {
        // The table's defaults, shown before the row is saved.
        const TRModeloCodCompuesto d;
        // Columns are found by name, so their order in the table does not matter. A name that is
        // not in the table gives index -1, and setData then fails without any message, so a
        // renamed column must be changed here too.
        const auto poner = [&](const char* campo, const QVariant& v) {
            modelo()->setData(modelo()->index(fila, modelo()->fieldIndex(QLatin1String(campo))), v);
        };
        poner("ModeloDescripcion", QStringLiteral("Modelo EAN-13"));
        // FontCodBarras and Estado have no field in the panel, so a new row gets their values
        // here.
        poner("FontCodBarras", QStringLiteral("EAN-13"));
        poner("CodModelo", QString(d.CodModelo));
        poner("PosStartCod", d.PosStartCod);
        poner("CantCharsCod", d.CantCharsCod);
        poner("PosStartQty", d.PosStartQty);
        poner("CantEnterosQty", d.CantEnterosQty);
        poner("CantDecimalesQty", d.CantDecimalesQty);
        poner("PosStartPrecio", d.PosStartPrecio);
        poner("CantEnterosPrecio", d.CantEnterosPrecio);
        poner("CantDecimalesPrecio", d.CantDecimalesPrecio);
        poner("PosStartUnidadMedida", d.PosStartUnidadMedida);
        poner("UnidadMedida", QString(d.UnidadMedida));
        poner("Activo", true);
        poner("Estado", 20);
    }
    void alCambiarFila(int) override { ajustarDecimales(); }

private:
    // Builds the test group with sample values ready, so that the test button gives a result
    // without any typing.
    QWidget* crearPrueba()
    {
        auto* grupo = new QGroupBox(QStringLiteral("Prueba"), this);
        auto* g = new QGridLayout(grupo);
        m_pruebaCodigo = new QLineEdit(QStringLiteral("193"), grupo);
        m_pruebaCodigo->setObjectName(QStringLiteral("EdtTestCodigo"));
        // As many characters as the panel allows for the code part of a model.
        m_pruebaCodigo->setMaxLength(20);
        m_pruebaCantidad = new QDoubleSpinBox(grupo);
        m_pruebaCantidad->setObjectName(QStringLiteral("EdtTestCantidad"));
        m_pruebaCantidad->setRange(0, 999999);
        m_pruebaCantidad->setDecimals(3);
        m_pruebaCantidad->setValue(4.66);
        m_pruebaPrecio = new QDoubleSpinBox(grupo);
        m_pruebaPrecio->setObjectName(QStringLiteral("EdtTestPrecio"));
        m_pruebaPrecio->setRange(0, 999999999);
        m_pruebaUM = new QSpinBox(grupo);
        m_pruebaUM->setObjectName(QStringLiteral("EdtTestUM"));
        m_pruebaUM->setRange(0, 2);
        auto* probar = new QPushButton(QStringLiteral("Test"), grupo);
        probar->setObjectName(QStringLiteral("BtnTest"));
        probar->setAutoDefault(false);
        m_resultado = new QLineEdit(QStringLiteral("0000000000000"), grupo);
        m_resultado->setObjectName(QStringLiteral("EdtTestResultado"));
        m_resultado->setReadOnly(true);
        m_resultado->setMinimumWidth(150);
        const std::pair<const char*, QWidget*> campos[] = { { "Codigo :", m_pruebaCodigo },
            { "Cantidad :", m_pruebaCantidad }, { "Precio :", m_pruebaPrecio }, { "U.M :", m_pruebaUM } };
        int c = 0;
        for (const auto& [etiqueta, w] : campos) {
            auto* l = new QLabel(QString::fromUtf8(etiqueta), grupo);
            l->setBuddy(w);
            // Label and box take consecutive columns: the four pairs fill 0 to 7, the button goes
            // in 8 and the result in 9.
            g->addWidget(l, 0, c++);
            g->addWidget(w, 0, c++);
        }
        g->addWidget(probar, 0, c++);
        g->addWidget(m_resultado, 0, c++);
        connect(probar, &QPushButton::clicked, this, [this] { probarMuestra(); });
        return grupo;
    }

    void ajustarDecimales()
    {
        // The row can change before crearPrueba has made the boxes; the nullptr initialisers of
        // the members are what makes this check valid.
        if (!m_pruebaCantidad)
            return;
        // Lowering the decimals rounds the value in the box: 4.66 becomes 4.7 with one decimal and
        // 5 with none, and raising them later does not bring the lost digits back. An empty field
        // converts to 0.
        m_pruebaCantidad->setDecimals(
            std::clamp(valorCampo(QStringLiteral("CantDecimalesQty")).toInt(), 0, 9));
        m_pruebaPrecio->setDecimals(
            std::clamp(valorCampo(QStringLiteral("CantDecimalesPrecio")).toInt(), 0, 9));
    }

    // The model is put together from valorCampo, the same source puedeGrabar checks, and nothing
    // is written to the table. The decimals are adjusted first so that the amounts carry no more
    // of them than the model has room for.
    void probarMuestra()
    {
        ajustarDecimales();
        TRModeloCodCompuesto m;
        const QString digito = valorCampo(QStringLiteral("CodModelo")).toString();
        // A row without a digit is tried out as model 1.
        m.CodModelo = digito.isEmpty() ? QChar(u'1') : digito.at(0);
        // The narrowing to 8 bits loses nothing within the panel's ranges, whose highest limit is
        // 99.
        const auto byte
            = [this](const char* campo) { return quint8(valorCampo(QLatin1String(campo)).toUInt()); };
        m.PosStartCod = byte("PosStartCod");
        m.CantCharsCod = byte("CantCharsCod");
        m.PosStartQty = byte("PosStartQty");
        m.CantEnterosQty = byte("CantEnterosQty");
        m.CantDecimalesQty = byte("CantDecimalesQty");
        m.PosStartPrecio = byte("PosStartPrecio");
        m.CantEnterosPrecio = byte("CantEnterosPrecio");
        m.CantDecimalesPrecio = byte("CantDecimalesPrecio");
        m.PosStartUnidadMedida = byte("PosStartUnidadMedida");
        m_resultado->setText(MuestraCodigoCompuesto(m, m_pruebaCodigo->text(), m_pruebaCantidad->value(),
            m_pruebaPrecio->value(), QString::number(m_pruebaUM->value())));
    }

    void navegar(int hacia)
    {
        const int total = grilla()->model()->rowCount();
        // An empty grid has no row to go to, and during an edit the current row must not change.
        if (total == 0 || editando())
            return;
        const int actual = grilla()->currentIndex().row();
        // The ends hold: in a grid of 5 rows, next from row 4 gives min(5, 4) = 4. With no current
        // row actual is -1, and both previous and next go to row 0.
        const int destino = hacia == 0 ? 0
            : hacia == 1               ? std::max(actual - 1, 0)
            : hacia == 2               ? std::min(actual + 1, total - 1)
                                       : total - 1;
        // The index comes from the grid's own model, so the moves follow the rows in the order
        // shown. ClearAndSelect with Rows leaves exactly the destination row selected.
        grilla()->selectionModel()->setCurrentIndex(grilla()->model()->index(destino, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QLineEdit* m_descripcion;
    QSpinBox* m_modelo;
    QSpinBox* m_posCod;
    QSpinBox* m_cantCod;
    QSpinBox* m_posQty;
    QSpinBox* m_entQty;
    QSpinBox* m_decQty;
    QSpinBox* m_posPrecio;
    QSpinBox* m_entPrecio;
    QSpinBox* m_decPrecio;
    QSpinBox* m_posUM;
    QLineEdit* m_um;
    QLineEdit* m_pruebaCodigo = nullptr;
    QDoubleSpinBox* m_pruebaCantidad = nullptr;
    QDoubleSpinBox* m_pruebaPrecio = nullptr;
    QSpinBox* m_pruebaUM = nullptr;
    QLineEdit* m_resultado = nullptr;
};

} // namespace

int AbrirArticulosCodigosCompuestos()
{
    GuardaEnterComoTab enterComoTab(false);
    // The form lives on the stack and is declared after the guard, so it is destroyed before the
    // guard is released.
    TFrmArticulosCodigosCompuestos form;
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
