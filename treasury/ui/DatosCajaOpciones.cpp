/*
 * Edits the cash options kept in the active branch's configuration row. AbrirDatosCajaOpciones()
 * reads the row and hands it to the dialog, which never writes to it: choices gather in m_editado
 * or stay in the widgets. On OK, Editado() joins them into one map, and that map is saved together
 * with the former values of the same columns. The branch data held by DtMod is refreshed only
 * after a successful save.
 */
#include "DatosCajaOpciones.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "DtModDivisas.h"
#include "GanchosOperaciones.h"
#include "Registros.h"
#include "SucursalesConf.h"
#include "TarjetasPlanesABM.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"
#include "qmkRConj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// columna does three jobs: it is the key read from the row, part of the check box's object name
// and the key written back by Editado(). Changing it changes which column is saved.
struct TCasilla {
    const char* texto;
    const char* columna;
};
// The order here is also the order of m_casillas, which Editado() pairs with this table by index.
constexpr TCasilla kCasillas[] = { { "Pregunta Vuelto", "PreguntaVuelto" },
    { "Usa Cobro Mixto al Facturar", "UsaCobroMixtoAlFacturar" },
    { "Genera Cobro por Nota de Pedido", "GeneraCobroPorNotaPedidoEnCobroMixto" },
    { "Muestra Comprobantes Impagos Al Cobrar", "MuestraComprobantesImpagosAlCobrar" },
    { "Muestra Cotizacion Divisas al Inicar", "MuestraCotizacionDivisaAlIniciar" } };

const QString kPtoVta = QStringLiteral("IdPuntoDeVentaCobroMixtoTotalEnEfectivo");
const QString kArticulo = QStringLiteral("Id_ArtTarjetaRecargo");
constexpr int kTipoArticuloRecargo = 7;

// m_fila keeps the row as it was read and m_editado only the point of sale and article chosen or
// cleared since; valor() puts the second over the first.
class TFrmDatosCajaOpciones final : public DialogoBase {
public:
    explicit TFrmDatosCajaOpciones(const QVariantMap& fila)
        : DialogoBase(PropietarioDialogo(), false)
        , m_fila(fila)
    {
        setObjectName(QStringLiteral("FrmDatosCajaOpciones"));
        setWindowTitle(QStringLiteral("Opciones de Caja"));
        auto* fd = new QHBoxLayout;
        fd->addWidget(new QLabel(QStringLiteral("Divisa Extranjera"), this));
        m_divisa = new QComboBox(this);
        m_divisa->setObjectName(QStringLiteral("cxDBLkpCboDivisaExt"));
        for (const TRDivisa& d : ListaDivisas(0x60))
            m_divisa->addItem(d.Nombre, QString(d.Codigo));
        // A stored code that is not in the list gives index -1, which leaves the combo without a
        // selection.
        m_divisa->setCurrentIndex(m_divisa->findData(fila.value(QStringLiteral("MonedaExtranjeraCaja")).toString()));
        fd->addWidget(m_divisa, 1);
        m_cuerpo->addLayout(fd);
        for (const TCasilla& c : kCasillas) {
            auto* cb = new QCheckBox(QString::fromUtf8(c.texto), this);
            cb->setObjectName(QStringLiteral("cxDBChk") + QLatin1String(c.columna));
            cb->setChecked(fila.value(QLatin1String(c.columna)).toBool());
            m_cuerpo->addWidget(cb);
            m_casillas << cb;
        }

        // Both panels are an administrator's.
        const bool administrador = TienePerfil(Conjunto256 { 1 }, false);
        auto* pto = new QGroupBox(QStringLiteral("Punto de Ventas default pago total en efectivo :"), this);
        pto->setObjectName(QStringLiteral("PnlPtoVta"));
        auto* fp = new QHBoxLayout(pto);
        m_ptoVta = new QLineEdit(pto);
        m_ptoVta->setObjectName(QStringLiteral("EdtPtoVta"));
        m_ptoVta->setReadOnly(true);
        auto* elegirPto = boton(pto, QStringLiteral("..."), "JvXPBtnAddPtoVta");
        auto* borrarPto = boton(pto, QStringLiteral("X"), "JvXPBtnDelPtoVta");
        fp->addWidget(m_ptoVta, 1);
        fp->addWidget(elegirPto);
        fp->addWidget(borrarPto);
        m_cuerpo->addWidget(pto);
        auto* art = new QGroupBox(QStringLiteral("Articulo para el recargo con Tarjeta"), this);
        art->setObjectName(QStringLiteral("PnlArticuloRecargo"));
        auto* fa = new QHBoxLayout(art);
        m_articulo = new QLineEdit(art);
        m_articulo->setObjectName(QStringLiteral("EdtArticuloRecargo"));
        m_articulo->setReadOnly(true);
        auto* elegirArt = boton(art, QStringLiteral("..."), "cxButton2");
        auto* borrarArt = boton(art, QStringLiteral("X"), "cxButton1");
        borrarArt->setToolTip(QStringLiteral("Muestra las Facturas del período"));
        fa->addWidget(m_articulo, 1);
        fa->addWidget(elegirArt);
        fa->addWidget(borrarArt);
        m_cuerpo->addWidget(art);
        // Disabling a group box disables its children as well, so the two calls below cannot
        // enable a "..." button for a user who is not an administrator.
        art->setEnabled(administrador);
        pto->setEnabled(administrador);
        // The selectors are hooks that may be unset. Their buttons stay disabled in that case,
        // which is why the click handlers call them without checking again.
        elegirPto->setEnabled(bool(GanchosSelectores::elegirPuntoDeVenta));
        elegirArt->setEnabled(bool(GanchosOperaciones::AbrirArticulosMuestraMultiSel));

        auto* tarjetas = new QHBoxLayout;
        auto* debito = boton(this, QStringLiteral("Tarjetas de Debito"), "cxBTDebito");
        auto* credito = boton(this, QStringLiteral("Planes con Tarjetas de Crédito"), "JvXPBtnTCredito");
        tarjetas->addWidget(debito);
        tarjetas->addWidget(credito);
        m_cuerpo->addLayout(tarjetas);
        // The button row goes in last so that it sits below the options.
        m_cuerpo->addLayout(m_filaBotones);

        connect(elegirPto, &QPushButton::clicked, this, [this] {
            int id = 0;
            // The choice is only noted in m_editado and displayed; the database is not touched
            // until the dialog is accepted.
            if (GanchosSelectores::elegirPuntoDeVenta(GetIdEntidadActiva(), id) == mrOk) {
                m_editado[kPtoVta] = id;
                MostrarPtoVtaCobroMixto();
            }
        });
        connect(borrarPto, &QPushButton::clicked, this, [this] {
            // Clearing stores 0 instead of removing the key, because without the key valor() would
            // bring back the value read from the row.
            m_editado[kPtoVta] = 0;
            MostrarPtoVtaCobroMixto();
        });
        connect(elegirArt, &QPushButton::clicked, this, [this] {
            QList<qint64> ids;
            // The selector can return several articles but the option holds one, so the first is
            // taken. Accepting with none selected keeps the current article.
            if (GanchosOperaciones::AbrirArticulosMuestraMultiSel(kTipoArticuloRecargo, ids) == mrOk && !ids.isEmpty()) {
                m_editado[kArticulo] = ids.first();
                MostrarArticulo();
            }
        });
        connect(borrarArt, &QPushButton::clicked, this, [this] {
            m_editado[kArticulo] = 0;
            MostrarArticulo();
        });
        // Both card buttons open the same screen; the second argument is true for debit and false
        // for credit. The id it may hand back is not used here.
        connect(debito, &QPushButton::clicked, this, [] {
            qint64 id = 0;
            AbrirTarjetasPlanesABM(true, true, id);
        });
        connect(credito, &QPushButton::clicked, this, [] {
            qint64 id = 0;
            AbrirTarjetasPlanesABM(true, false, id);
        });
        MostrarPtoVtaCobroMixto();
        MostrarArticulo();
    }

    // The dialog's values over the row as it was read.
    QVariantMap Editado() const
    {
        // The currency and the check boxes are always in the result, changed or not. The point of
        // sale and the article appear only if the user chose or cleared them, so otherwise they
        // are left out of the save.
        QVariantMap e = m_editado;
        e.insert(QStringLiteral("MonedaExtranjeraCaja"), m_divisa->currentData().toString());
        for (int i = 0; i < m_casillas.size(); ++i)
            e.insert(QLatin1String(kCasillas[i].columna), m_casillas[i]->isChecked());
        return e;
    }

private:
    static QPushButton* boton(QWidget* padre, const QString& texto, const char* nombre)
    {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        return b;
    }

    QVariant valor(const QString& columna) const
    {
        // Tests for the key and not for the value, so a stored 0 counts: with 5 in the row and 0
        // in m_editado the result is 0, and the box reads "Sin punto de venta asignado".
        return m_editado.contains(columna) ? m_editado.value(columna) : m_fila.value(columna);
    }

    void MostrarPtoVtaCobroMixto()
    {
        const int id = valor(kPtoVta).toInt();
        m_ptoVta->setText(id == 0 ? QStringLiteral("Sin punto de venta asignado") : GetNroPtoVta(id));
    }

    void MostrarArticulo()
    {
        const qint64 id = valor(kArticulo).toLongLong();
        TRArticulo a;
        // An article that cannot be read leaves the box empty, just like no article at all; the
        // stored id is not altered by that.
        if (id != 0 && LeerArticulo(0, id, a))
            m_articulo->setText(a.Codigo + QStringLiteral(" - ") + a.Descripcion);
        else
            m_articulo->clear();
    }

    QVariantMap m_fila;
    QVariantMap m_editado;
    QComboBox* m_divisa;
    QList<QCheckBox*> m_casillas;
    QLineEdit* m_ptoVta;
    QLineEdit* m_articulo;
};

} // namespace

int AbrirDatosCajaOpciones()
{
    const int idSucursal = GetIdSucursalActiva();
    QVariantMap fila;
    // Without the branch's row there is nothing to edit, so the caller gets mrCancel and no dialog
    // appears.
    if (!LeerFilaConf(TTablaConf::Sucursales, idSucursal, fila))
        return mrCancel;
    auto* f = new TFrmDatosCajaOpciones(fila);
    CentrarEnVentanaPrincipal(f);
    QVariantMap editado;
    // The values are collected inside the callback, so f is not used once EjecutarYLiberar() has
    // returned.
    const int r = EjecutarYLiberar(f, [&](int res) {
        if (res == mrOk)
            editado = f->Editado();
    });
    if (r != mrOk)
        return r;
    // Holds the former value of exactly the columns in editado, so the save receives two maps with
    // the same keys. A column absent from the row enters as an invalid QVariant.
    QVariantMap original;
    for (auto it = editado.cbegin(); it != editado.cend(); ++it)
        original.insert(it.key(), fila.value(it.key()));
    if (GrabarCambiosConf(TTablaConf::Sucursales, idSucursal, original, editado) && DtMod)
        DtMod->RefrescaSucursal();
    return r;
}
