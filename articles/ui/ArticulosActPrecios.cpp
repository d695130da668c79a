/*
 * A modal price table keeps its figures in one TCalculoPrecios, m_calculo, and redraws its fields
 * from it. Leaving a changed field stores the value there, and either the buttons or the tick box
 * start the calculations. Everything that changes a figure ends in mostrar, which refreshes all
 * the rows at once. aceptar compares m_calculo with the article as it was read, and writes only
 * after a recalculation and a confirmation. The entry function reads the article again by its id,
 * so the other fields of the caller's record are not used.
 */
#include "ArticulosActPrecios.h"

#include "ArticulosMuestraMovDeArticulo.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Upper limit of all the numeric fields. It has to be set explicitly because a QDoubleSpinBox
// stops at 99.99 by default and would cut larger prices.
constexpr double kMaximo = 999999999999.0;

// The headings keep the breaks of their texts: "\r" and "\r\n" become line breaks.
QString titulo(QString texto)
{
    // The pair goes first: replacing the single "\r" before it would turn "\r\n" into two line
    // breaks.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

class TFrmArticulosActPrecios : public QDialog {
public:
    TFrmArticulosActPrecios(const TRArticulo& articulo, bool editaCosto, double costo)
        : m_articulo(articulo)
    {
        setObjectName(QStringLiteral("FrmArticulosActPrecios"));
        setWindowTitle(articulo.Codigo.trimmed() + QStringLiteral(" - ") + articulo.Descripcion.trimmed());
        const int decimales = GetDecimalesPrecios();
        m_calculo.Cargar(articulo, GetPorcIVA(articulo.IdTasaIva));
        // The cost is set after Cargar so that it is the one in force: the last purchase cost when
        // it can be edited, the caller's Costo otherwise.
        m_calculo.NuevoCosto = editaCosto ? articulo.CostoUltimaCompra : costo;

        auto* cabecera = new QGridLayout;
        m_costo = numero(QStringLiteral("EdtCosto"), decimales);
        m_costo->setValue(m_calculo.NuevoCosto);
        m_costo->setReadOnly(!editaCosto);
        m_costo->setEnabled(editaCosto);
        auto* lblCosto = new QLabel(QStringLiteral("Costo :"), this);
        lblCosto->setBuddy(m_costo);
        cabecera->addWidget(lblCosto, 0, 0);
        cabecera->addWidget(m_costo, 0, 1);
        cabecera->addWidget(new QLabel(QStringLiteral("Ultima Compra :"), this), 0, 2);
        auto* fechaCompra = new QLabel(articulo.FechaUltimaCompra.isValid()
                ? articulo.FechaUltimaCompra.toString(QStringLiteral("dd/MM/yyyy"))
                : QString(),
            this);
        fechaCompra->setObjectName(QStringLiteral("LblFechaUltimaCompra"));
        cabecera->addWidget(fechaCompra, 0, 3);
        cabecera->setColumnStretch(4, 1);

        auto* grupo = new QGroupBox(
            QStringLiteral("Precios en ") + GetNombreDivisaArticulo(articulo.Divisa), this);
        grupo->setObjectName(QStringLiteral("GrpPrecios"));
        auto* grilla = new QGridLayout(grupo);
        const QString heads[] = { QString(), QStringLiteral("Recargo %"), QStringLiteral("Precio Neto"),
            titulo(QStringLiteral("Gravado\r") + QString::number(m_calculo.GravadoIVA) + QStringLiteral(" %")),
            titulo(QStringLiteral("IVA \r") + TextoImporte(m_calculo.FactorIva) + QStringLiteral(" %")), QString(),
            QStringLiteral("Precio Final") };
        for (int c = 0; c < 7; ++c) {
            auto* l = new QLabel(heads[c], grupo);
            l->setAlignment(Qt::AlignCenter);
            grilla->addWidget(l, 0, c);
            // Column 5 starts without a heading. Its label is kept because mostrar writes the
            // text, which comes from the calculation and can change with it.
            if (c == 5) {
                m_tituloImpInt = l;
                l->setObjectName(QStringLiteral("LblImpInt"));
            }
        }
        for (int i = 0; i < kFilasPrecios; ++i) {
            auto* nombre = new QLabel(GetNombreTipoDePrecio(kTiposFilasPrecios[i]), grupo);
            nombre->setObjectName(QStringLiteral("LblTipo%1").arg(i + 1));
            grilla->addWidget(nombre, i + 1, 0);
            // Only the markup may be negative, down to -100 %. Prices and finals use the default
            // minimum of 0.
            m_recargo[i] = numero(QStringLiteral("EdtRecargo%1").arg(i + 1), 2, -100);
            m_precio[i] = numero(QStringLiteral("EdtPrecio%1").arg(i + 1), decimales);
            m_final[i] = numero(QStringLiteral("EdtFinal%1").arg(i + 1), 2);
            grilla->addWidget(m_recargo[i], i + 1, 1);
            grilla->addWidget(m_precio[i], i + 1, 2);
            for (int c = 0; c < 3; ++c) {
                m_desglose[i][c] = new QLabel(grupo);
                m_desglose[i][c]->setObjectName(QStringLiteral("LblDesglose%1_%2").arg(i + 1).arg(c + 1));
                m_desglose[i][c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_desglose[i][c]->setFrameShape(QFrame::StyledPanel);
                m_desglose[i][c]->setMinimumWidth(80);
                // The three breakdown labels go in grid columns 3 to 5, under the taxed share, VAT
                // and internal tax headings, which leaves column 6 for the final price.
                grilla->addWidget(m_desglose[i][c], i + 1, 3 + c);
            }
            grilla->addWidget(m_final[i], i + 1, 6);
            // The row number is captured by value; a reference to the loop variable would be
            // dangling by the time the signal arrives.
            connect(m_recargo[i], &QDoubleSpinBox::editingFinished, this, [this, i] { dejarRecargo(i); });
            connect(m_precio[i], &QDoubleSpinBox::editingFinished, this, [this, i] { dejarPrecio(i); });
            connect(m_final[i], &QDoubleSpinBox::editingFinished, this, [this, i] { dejarFinal(i); });
        }

        auto* xCosto = new QPushButton(QStringLiteral("Calcular x &Costo"), this);
        auto* xVenta = new QPushButton(QStringLiteral("Calcular x &Venta"), this);
        m_alEditar = new QCheckBox(QStringLiteral("Calcula al Editar"), this);
        m_alEditar->setObjectName(QStringLiteral("ChkCalculaAlEditar"));
        auto* historico = new QPushButton(QStringLiteral("F5 &Historico"), this);
        m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        xCosto->setObjectName(QStringLiteral("BtnCalcularXCosto"));
        xVenta->setObjectName(QStringLiteral("BtnCalcularXVenta"));
        historico->setObjectName(QStringLiteral("BtnHistorico"));
        m_aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        m_aceptar->setEnabled(false);
        // Buttons in a QDialog are auto-default, so Enter in a price field would press one of
        // them. Turning that off lets Enter just finish the edit.
        for (QPushButton* b : { xCosto, xVenta, historico, m_aceptar, cancelar })
            b->setAutoDefault(false);
        auto* calculos = new QHBoxLayout;
        calculos->addWidget(xCosto);
        calculos->addWidget(xVenta);
        calculos->addWidget(m_alEditar);
        calculos->addStretch(1);
        auto* botones = new QHBoxLayout;
        botones->addWidget(historico);
        botones->addStretch(1);
        botones->addWidget(m_aceptar);
        botones->addWidget(cancelar);

        auto* principal = new QVBoxLayout(this);
        principal->addLayout(cabecera);
        principal->addWidget(grupo);
        principal->addLayout(calculos);
        principal->addLayout(botones);

        // A new cost is only stored here. The prices stay as they are until a calculation is asked
        // for.
        connect(m_costo, &QDoubleSpinBox::editingFinished, this, [this] {
            if (!m_costo->isReadOnly())
                m_calculo.NuevoCosto = m_costo->value();
        });
        connect(xCosto, &QPushButton::clicked, this, [this] {
            leerCampos();
            m_calculo.CalcularXCosto();
            recalculado();
        });
        connect(xVenta, &QPushButton::clicked, this, [this] {
            leerCampos();
            m_calculo.CalcularXVenta();
            recalculado();
        });
        // Ticking the box enables Aceptar before anything has been calculated, which is why
        // aceptar checks m_reCalculoPrecios for itself.
        connect(m_alEditar, &QCheckBox::toggled, m_aceptar, &QPushButton::setEnabled);
        connect(historico, &QPushButton::clicked, this, [this] { AbrirArticulosMuestraMovDeArticulo(m_articulo); });
        connect(m_aceptar, &QPushButton::clicked, this, [this] { aceptar(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        // Comes last because it writes to every field, label and heading created above.
        mostrar();
    }

    // The markup, the net price and the final price shown on a row (for the tests and the checks).
    const TCalculoPrecios& calculo() const { return m_calculo; }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F2) {
            if (m_aceptar->isEnabled())
                aceptar();
            // F2 is consumed even while Aceptar is disabled, so it goes no further than this
            // dialog.
            return;
        }
        if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F5) {
            AbrirArticulosMuestraMovDeArticulo(m_articulo);
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QDoubleSpinBox* numero(const QString& nombre, int decimales, double minimo = 0)
    {
        auto* e = new QDoubleSpinBox(this);
        e->setObjectName(nombre);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The decimals are set before a caller puts a value in: setValue rounds to the current
        // setting, and with the default of two 1.2345 would become 1.23.
        e->setDecimals(decimales);
        e->setRange(minimo, kMaximo);
        e->setAlignment(Qt::AlignRight);
        e->setGroupSeparatorShown(true);
        // While the user types, value() keeps the previous figure. The new one is taken when the
        // edit ends, just before editingFinished calls the dejar methods.
        e->setKeyboardTracking(false);
        e->setMinimumWidth(90);
        return e;
    }

    // A button press may come before the edited field was left.
    void leerCampos()
    {
        // A read-only cost is skipped so that m_calculo keeps the caller's figure in full, without
        // the rounding to the field's decimals.
        if (!m_costo->isReadOnly())
            m_calculo.NuevoCosto = m_costo->value();
    }

    // Redraws every row from m_calculo. The breakdown and the final price are derived from
    // Desglose on each call, so they follow the net price even when the markup has not been
    // recalculated.
    void mostrar()
    {
        for (int i = 0; i < kFilasPrecios; ++i) {
            const TDesglosePrecio d = m_calculo.Desglose(i);
            setValor(m_recargo[i], m_calculo.Recargos[i]);
            setValor(m_precio[i], m_calculo.Precios[i]);
            setValor(m_final[i], d.Final);
            m_desglose[i][0]->setText(TextoImporte(d.Gravado));
            m_desglose[i][1]->setText(TextoImporte(d.Iva));
            m_desglose[i][2]->setText(TextoImporte(d.ImpInt));
        }
        m_tituloImpInt->setText(titulo(m_calculo.TituloImpInt()));
    }

    static void setValor(QDoubleSpinBox* e, double v)
    {
        // A value set by the program sends no valueChanged. The field rounds what it shows while
        // m_calculo keeps the full figure.
        const QSignalBlocker bloqueo(e);
        e->setValue(v);
    }

    // The value the field shows stands for the stored one until the user types another.
    static bool cambio(QDoubleSpinBox* e, double anterior)
    {
        // Texts are compared because the field holds the rounded value. A stored markup of 33.3333
        // shows as 33.33; leaving it untouched gives equal texts, and the 33.3333 is not replaced
        // by 33.33.
        return e->text() != e->textFromValue(anterior);
    }

    // Common end of the calculations started by the buttons or by an edit with the box ticked: it
    // records that one took place, which aceptar requires before writing changed prices.
    void recalculado()
    {
        m_reCalculoPrecios = true;
        m_aceptar->setEnabled(true);
        mostrar();
    }

    void dejarRecargo(int i)
    {
        if (!cambio(m_recargo[i], m_calculo.Recargos[i]))
            return;
        m_calculo.Recargos[i] = m_recargo[i]->value();
        // With the box ticked, the new markup recalculates this row's price at the current cost.
        // Otherwise it is stored alone and the price waits for one of the buttons.
        if (m_alEditar->isChecked()) {
            leerCampos();
            m_calculo.PrecioDesdeRecargo(i);
            recalculado();
        } else {
            mostrar();
        }
    }

    void dejarPrecio(int i)
    {
        if (!cambio(m_precio[i], m_calculo.Precios[i]))
            return;
        m_calculo.Precios[i] = m_precio[i]->value();
        // The reverse of dejarRecargo: the typed net price is kept and the row's markup is what
        // gets recalculated.
        if (m_alEditar->isChecked()) {
            leerCampos();
            m_calculo.RecargoDesdePrecio(i);
            recalculado();
        } else {
            mostrar();
        }
    }

    // The final price has no stored figure of its own. The typed one is turned into a net price
    // whether or not the box is ticked, and mostrar then shows the final that results from it.
    // This does not set m_reCalculoPrecios.
    void dejarFinal(int i)
    {
        if (!cambio(m_final[i], m_calculo.Desglose(i).Final))
            return;
        leerCampos();
        m_calculo.PrecioDesdeFinal(i, m_final[i]->value());
        mostrar();
    }

    void aceptar()
    {
        leerCampos();
        // Without differences from the article as read there is nothing to write, yet the result
        // is still an acceptance, and the caller gets mrOk.
        if (!PreciosModificados(m_articulo, m_calculo)) {
            accept();
            return;
        }
        if (!m_reCalculoPrecios) {
            MsjInfo(QStringLiteral("No ha recalculado los Precios luego de modificarlos."));
            return;
        }
        if (!ConfirmaSiNo(QStringLiteral("Actualiza los Precios ?"))) {
            // Answering no closes the dialog and drops the changes, while the missing
            // recalculation above leaves it open.
            reject();
            return;
        }
        // If the write fails the dialog stays open with its figures, so it can be tried again or
        // cancelled.
        if (GuardarPreciosArticulo(m_articulo.IdArticulo, m_costo->value(), m_calculo))
            accept();
    }

    // The article as read on opening. It is not modified here because aceptar needs it to detect
    // changes.
    TRArticulo m_articulo;
    TCalculoPrecios m_calculo;
    bool m_reCalculoPrecios = false;
    QDoubleSpinBox* m_costo;
    QDoubleSpinBox* m_recargo[kFilasPrecios] = {};
    QDoubleSpinBox* m_precio[kFilasPrecios] = {};
    QDoubleSpinBox* m_final[kFilasPrecios] = {};
    // Second index: 0 taxed share, 1 VAT, 2 internal taxes.
    QLabel* m_desglose[kFilasPrecios][3] = {};
    QLabel* m_tituloImpInt = nullptr;
    QCheckBox* m_alEditar;
    QPushButton* m_aceptar;
};

} // namespace

int AbrirArticulosActPrecios(const TRArticulo& Art, bool EditaCosto, double Costo)
{
    TRArticulo guardado;
    // Id 0 is refused before any read. This way out returns 0, which lets a caller tell a missing
    // article from a cancelled dialog.
    if (Art.IdArticulo == 0 || !LeerArticulo(LeerArtXId, Art.IdArticulo, guardado)) {
        MsjInfo(QStringLiteral("No Existe el Artículo"));
        return 0;
    }
    TFrmArticulosActPrecios form(guardado, EditaCosto, Costo);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
