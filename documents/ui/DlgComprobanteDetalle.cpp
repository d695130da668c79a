/*
 * Edits one article line and keeps its quantity, unit price, total, taxed net and VAT consistent.
 * A code change goes through cambioCodigo, which loads the article and its price; a typed amount
 * only marks the line as modified, and the recalculation runs when the box is left. Results are
 * kept in members apart from the boxes, and escribirLinea moves them into the dialog's copy of the
 * line. The caller's line is replaced only after OK.
 */
#include "DlgComprobanteDetalle.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "PreciosArticulos.h"
#include "RegistrosArticulos.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkNumero.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace GanchosDlgComprobanteDetalle {
std::function<bool(QString& codigo)> elegirArticulo;
} // namespace GanchosDlgComprobanteDetalle

namespace {

constexpr int kLargoCodigo = 10; // longer codes are extended codes
// An article in this state is found but refused, just like a code that does not exist.
constexpr quint8 kEstadoDesactivo = 21;

// Which amount the user typed last: it decides what the recalculation works out.
enum class TOrigen { Cantidad, Precio, Total };

class TFrmDlgComprobanteDetalle : public DialogoBase {
public:
    TFrmDlgComprobanteDetalle(const QString& caption, quint8 tipoPrecio, const TRCompDetalle& cdet)
        : DialogoBase(PropietarioDialogo(), false)
        , m_cdet(cdet)
        , m_tipoPrecio(tipoPrecio)
    {
        setObjectName(QStringLiteral("FrmDlgComprobanteDetalle"));
        setWindowTitle(caption.isEmpty() ? QStringLiteral("Número Comprobante") : caption);
        AplicarSkinEntidad(this);
        // Must be read before the amount boxes are made, since their number of decimals depends on
        // it.
        m_decimales = GetDecimalesPrecios();

        auto* campos = new QFormLayout;
        m_cuerpo->addLayout(campos);
        auto* filaCodigo = new QHBoxLayout;
        m_codigo = new QLineEdit(this);
        m_codigo->setObjectName(QStringLiteral("EdtCodigo"));
        m_codigo->setMaxLength(20);
        m_buscar = new QPushButton(QStringLiteral("..."), this);
        m_buscar->setObjectName(QStringLiteral("BtnBuscarArticulo"));
        m_buscar->setAutoDefault(false);
        m_buscar->setFixedWidth(32);
        // The hook is tested here once, so it has to be assigned before the dialog opens for the
        // button to work.
        m_buscar->setEnabled(bool(GanchosDlgComprobanteDetalle::elegirArticulo));
        filaCodigo->addWidget(m_codigo);
        filaCodigo->addWidget(m_buscar);
        campos->addRow(QStringLiteral("Código :"), filaCodigo);
        m_descripcion = new QLineEdit(this);
        m_descripcion->setObjectName(QStringLiteral("EdtDescripcion"));
        m_descripcion->setMaxLength(120);
        m_descripcion->setMinimumWidth(360);
        campos->addRow(QStringLiteral("Descripción :"), m_descripcion);
        // Builds one amount box and ties it to the origin it stands for. The box shows at least 2
        // decimals, even when prices are configured with fewer.
        const auto numero = [&](const char* nombre, const QString& etiqueta, TOrigen origen) {
            auto* e = new QDoubleSpinBox(this);
            e->setObjectName(QLatin1String(nombre));
            e->setDecimals(std::max(2, m_decimales));
            e->setRange(-999999999.0, 999999999.0);
            e->setGroupSeparatorShown(true);
            e->setButtonSymbols(QAbstractSpinBox::NoButtons);
            e->setAlignment(Qt::AlignRight);
            e->setMinimumWidth(140);
            campos->addRow(etiqueta, e);
            // Qt also emits valueChanged when code sets a value; m_cargando tells those changes
            // from the user's own.
            connect(e, &QDoubleSpinBox::valueChanged, this, [this, origen] {
                if (m_cargando)
                    return;
                m_modifico = true;
                m_origen = origen;
            });
            // The sums wait until the box is left or Enter is pressed, so half-typed amounts do
            // not disturb the other boxes.
            connect(e, &QDoubleSpinBox::editingFinished, this, [this] { recalcularSiModifico(); });
            return e;
        };
        m_cantidad = numero("EdtCantidad", QStringLiteral("Cantidad :"), TOrigen::Cantidad);
        m_precio = numero("EdtPrecio", QStringLiteral("Precio Unitario :"), TOrigen::Precio);
        m_total = numero("EdtTotal", QStringLiteral("Total :"), TOrigen::Total);
        m_cuerpo->addLayout(m_filaBotones);
        m_barra = new QStatusBar(this);
        m_barra->setObjectName(QStringLiteral("StatusBar"));
        m_barra->setSizeGripEnabled(false);
        m_cuerpo->addWidget(m_barra);
        BotonesAlFinal(this);

        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        connect(m_codigo, &QLineEdit::editingFinished, this, [this] { cambioCodigo(); });
        connect(m_buscar, &QPushButton::clicked, this, [this] { buscarArticulo(); });

        LimpiaRArticulo(m_art);
        // A line without an article id keeps the blank article, so its VAT percentage and taxed
        // share count as 0.
        if (m_cdet.IdArticulo != 0)
            LeerArticulo(LeerArtXId, m_cdet.IdArticulo, m_art);
        // Remembering the stored code as already handled keeps cambioCodigo from looking it up
        // again and replacing the line's own price and description with the article's current
        // ones.
        m_codOri = m_cdet.CodigoArticulo;
        m_cargando = true;
        m_codigo->setText(m_cdet.CodigoArticulo);
        m_descripcion->setText(m_cdet.DescripcionArticulo);
        if (m_cdet.Cantidad != 0)
            m_cantidad->setValue(m_cdet.Cantidad);
        m_precio->setValue(m_cdet.Precio);
        m_total->setValue(m_cdet.Cantidad * m_cdet.Precio);
        m_cargando = false;
        // Taken from the record, not from the boxes, which round to their decimals. With 2
        // decimals a price of 1.23456 shows as 1.23, yet accepting without changes writes back
        // 1.23456.
        m_valCantidad = m_cdet.Cantidad;
        m_valPrecio = m_cdet.Precio;
        m_valTotal = m_cdet.Cantidad * m_cdet.Precio;
        m_neto = m_cdet.NetoGravado;
        m_iva = m_cdet.ImporteIVA;
    }

    const TRCompDetalle& linea() const { return m_cdet; }

    // To be called once the dialog has been accepted. It first applies any amount still waiting to
    // be recalculated, then overwrites the article data and amounts; fields not assigned here keep
    // the values of the original line.
    void escribirLinea()
    {
        recalcularSiModifico();
        m_cdet.IdArticulo = m_art.IdArticulo;
        m_cdet.CodigoArticulo = m_art.Codigo.left(20);
        m_cdet.CodigoArticuloExtenso = m_art.CodigoExtenso.left(20);
        m_cdet.DescripcionArticulo = m_descripcion->text().left(120);
        m_cdet.PrecioCosto = m_art.CostoUltimaCompra;
        m_cdet.DivisaArticulo = m_art.Divisa;
        m_cdet.Rubro = m_art.Rubro;
        m_cdet.Peso = m_art.Peso;
        m_cdet.IdUnidadMedida = m_art.IdUnidad;
        m_cdet.Cantidad = m_valCantidad;
        m_cdet.Precio = m_valPrecio;
        m_cdet.NetoGravado = m_neto;
        m_cdet.ImporteIVA = m_iva;
    }

protected:
    bool validar() override
    {
        // Leaving the code box by F2 still looks the code up first.
        cambioCodigo();
        // cambioCodigo disables the accept button for a refused code, so its state doubles as the
        // result of the check.
        return botonAceptar()->isEnabled();
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F8 && evento->modifiers() == Qt::NoModifier) {
            buscarArticulo();
            return;
        }
        DialogoBase::keyPressEvent(evento);
    }

private:
    // Shows a calculated value without marking the line as modified. It leaves m_cargando false,
    // so do not use it inside a longer loading block that still needs the flag.
    void mostrar(QDoubleSpinBox* caja, double valor)
    {
        m_cargando = true;
        caja->setValue(valor);
        m_cargando = false;
    }

    void buscarArticulo()
    {
        // F8 reaches this method without passing through the button, so the button's state is
        // checked here too.
        if (!GanchosDlgComprobanteDetalle::elegirArticulo || !m_buscar->isEnabled())
            return;
        QString codigo;
        if (!GanchosDlgComprobanteDetalle::elegirArticulo(codigo))
            return;
        m_codigo->setText(codigo);
        // Setting the text from code does not emit editingFinished, so the lookup is called
        // directly.
        cambioCodigo();
    }

    // Runs when the code box is left, after the article browser and again from validar; comparing
    // with the last code handled makes the repeated calls harmless. A refused code disables the
    // accept button, and in this class only an empty code or a usable article enables it again.
    void cambioCodigo()
    {
        const QString codigo = m_codigo->text().trimmed();
        if (codigo == m_codOri)
            return;
        m_codOri = codigo;
        m_barra->clearMessage();
        // An empty code gives a free line: blank article, quantity 1, price 0 and therefore total
        // 0.
        if (codigo.isEmpty()) {
            LimpiaRArticulo(m_art);
            m_descripcion->clear();
            mostrar(m_cantidad, 1);
            mostrar(m_precio, 0);
            botonAceptar()->setEnabled(true);
            recalcular(TOrigen::Precio);
            return;
        }
        TRArticulo art;
        // A code of 10 characters is searched as a normal code, one of 11 as an extended code.
        const bool hallado = LeerArticulo(
            codigo.size() <= kLargoCodigo ? LeerArtXCodigo : LeerArtXCodigoExtenso, codigo, art);
        const QString citado = QStringLiteral("El Artículo \"") + codigo + u'"';
        if (!hallado || art.Estado == kEstadoDesactivo) {
            botonAceptar()->setEnabled(false);
            m_descripcion->clear();
            m_barra->showMessage(citado
                + (hallado ? QStringLiteral(" se encuentra desactivo.") : QStringLiteral(" no existe")));
            m_codigo->setFocus();
            return;
        }
        // The article is replaced only now, so a refused code leaves the previous one in m_art
        // while accepting is blocked.
        m_art = art;
        botonAceptar()->setEnabled(true);
        m_descripcion->setText(m_art.Descripcion);
        mostrar(m_precio, GetPrecioArticuloXTipo(m_art.IdArticulo, m_tipoPrecio));
        // The quantity stays as it was and the total follows the new price: 3 units at 10.50 give
        // 31.50.
        recalcular(TOrigen::Precio);
    }

    void recalcularSiModifico()
    {
        if (!m_modifico)
            return;
        // Cleared first, so leaving further boxes without typing does not repeat the calculation.
        m_modifico = false;
        recalcular(m_origen);
    }

    // Works out the dependent amounts from the boxes. A typed total is kept and the price derived
    // from it: 100 over 3 units with 2 decimals gives 33.33, and the total stays 100. For any
    // other origin the total is price times quantity.
    void recalcular(TOrigen origen)
    {
        m_valCantidad = m_cantidad->value();
        const double porcIVA = m_art.IdTasaIva == 0 ? 0 : GetPorcIVA(m_art.IdTasaIva);
        if (origen == TOrigen::Total) {
            m_valTotal = m_total->value();
            // With quantity 0 there is nothing to divide by, so the price becomes 0.
            m_valPrecio = m_valCantidad == 0 ? 0 : RedondearStr(m_decimales, m_valTotal / m_valCantidad);
            mostrar(m_precio, m_valPrecio);
        } else {
            m_valPrecio = m_precio->value();
            m_valTotal = RedondearStr(m_decimales, m_valPrecio * m_valCantidad);
            mostrar(m_total, m_valTotal);
        }
        // GravadoIVA is the taxed percentage of the total, and 0 means all of it. A total of 100
        // with 50 gives a net of 50, and at 21 % VAT of 10.50; the VAT itself is not rounded here.
        m_neto = RedondearStr(
            m_decimales, m_art.GravadoIVA == 0 ? m_valTotal : m_valTotal * m_art.GravadoIVA / 100);
        m_iva = (porcIVA == 0 || m_neto == 0) ? 0 : m_neto * porcIVA / 100;
    }

    // A private copy of the caller's line, handed back through linea().
    TRCompDetalle m_cdet;
    quint8 m_tipoPrecio;
    TRArticulo m_art;
    // The last code handled, found or not.
    QString m_codOri;
    // True from the moment the user changes an amount until the next recalculation; m_origen then
    // says which amount it was.
    bool m_modifico = false;
    bool m_cargando = false;
    TOrigen m_origen = TOrigen::Cantidad;
    int m_decimales = 2;
    // The amounts as last worked out.
    double m_valCantidad = 0;
    double m_valPrecio = 0;
    double m_valTotal = 0;
    double m_neto = 0;
    double m_iva = 0;
    QLineEdit* m_codigo;
    QPushButton* m_buscar;
    QLineEdit* m_descripcion;
    QDoubleSpinBox* m_cantidad;
    QDoubleSpinBox* m_precio;
    QDoubleSpinBox* m_total;
    QStatusBar* m_barra;
};

} // namespace

bool AbrirDlgComprobanteDetalle(const QString& Caption, quint8 TipoPrecio, TRCompDetalle& CDet)
{
    // Must stay in scope while the dialog runs, hence a named local and not a temporary.
    GuardaEnterComoTab enterComoTab(true);
    auto* dlg = new TFrmDlgComprobanteDetalle(Caption, TipoPrecio, CDet);
    CentrarEnVentanaPrincipal(dlg);
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r == mrOk) {
            dlg->escribirLinea();
            CDet = dlg->linea();
        }
    }) == mrOk;
}
