#include "DatosCondicionesGenerales.h"

#include "AplicaPermisos.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "FormCondiciones.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

class TFrmDatosCondicionesGenerales final : public TFormCondiciones {
public:
    TFrmDatosCondicionesGenerales()
        : TFormCondiciones(
            QStringLiteral("FrmDatosCondicionesGenerales"), QStringLiteral("Condiciones Generales"))
    {
        const auto S = TTablaConf::Sucursales;
        // The actions that show the optional panels; their rights come from the catalogues.
        m_actRiesgo = nuevaAccion(QStringLiteral("ActEmpCtaCteRiesgoFinanciero"));
        m_actCobradores = nuevaAccion(QStringLiteral("ActCobradores"));
        m_actDepositos = nuevaAccion(QStringLiteral("ActUsaDepositos"));

        auto* izquierda = new QVBoxLayout;
        auto* decimales = new QGroupBox;
        auto* ld = new QGridLayout(decimales);
        int fila = 0;
        const auto numero = [&](const QString& caption, const QString& columna) {
            QSpinBox* s = entero(columna, 0, 9);
            auto* l = new QLabel(caption);
            l->setBuddy(s);
            ld->addWidget(l, fila, 0);
            ld->addWidget(s, fila++, 1);
        };
        numero(QStringLiteral("Decimales En Precios"), QStringLiteral("DecimalesPrecios"));
        numero(QStringLiteral("Decimales En Cantidades"), QStringLiteral("DecimalesUnidades"));
        numero(QStringLiteral("Decimales En Insumos"), QStringLiteral("DecimalesInsumos"));
        numero(QStringLiteral("Decimales En Piezas"), QStringLiteral("DecimalesPiezas"));
        izquierda->addWidget(decimales);

        auto* varios = new QGroupBox;
        auto* lv = new QVBoxLayout(varios);
        const auto cajas
            = [&](QBoxLayout* l, std::initializer_list<std::pair<const char*, const char*>> lista) {
                  for (const auto& [columna, caption] : lista)
                      l->addWidget(caja(S, QString::fromLatin1(columna), QString::fromUtf8(caption)));
              };
        cajas(lv,
            { { "EmiteMensajes", "Emite Mensajes de Empresa" },
                { "MuestraPreciosConImps", "Muestra Precios Con Impuestos" },
                { "EditarArticulosPrecioFinal", "Edita Articulos con Precio Final" },
                { "VerPnlPreciosArtMuestra", "Ver Panel Precios en Art. Muestra" },
                { "UsaMarcasEnArticulos", "Usa Marcas de Articulos" },
                { "TodosLosCamposEnMayuscula", "Usa campos de texto en Mayúsculas" },
                { "VerificaCUITRepetido", "Verifica existencia de CUITS" } });
        izquierda->addWidget(varios);

        m_skin = lista(TTablaConf::Entidades, QStringLiteral("Skin"));
        for (const QString& estilo : QStyleFactory::keys())
            m_skin->addItem(estilo, estilo);
        auto* filaSkin = new QHBoxLayout;
        auto* lblSkin = new QLabel(QStringLiteral("Estilo :"));
        lblSkin->setBuddy(m_skin);
        filaSkin->addWidget(lblSkin);
        filaSkin->addWidget(m_skin, 1);
        izquierda->addLayout(filaSkin);
        izquierda->addStretch();

        auto* derecha = new QVBoxLayout;
        auto* credito = new QGroupBox(QStringLiteral("Crédito"));
        auto* lc = new QVBoxLayout(credito);
        cajas(lc, { { "ChequearLimiteCtaCte", "Chequear Límite Cta Cte" } });
        auto* filaLimite = new QHBoxLayout;
        auto* limite = real(S, QStringLiteral("LimiteCtaCte"), 2, 1e12);
        auto* lblLimite = new QLabel(QStringLiteral("Límite General Cta Cte"));
        lblLimite->setBuddy(limite);
        filaLimite->addWidget(lblLimite);
        filaLimite->addWidget(limite, 1);
        lc->addLayout(filaLimite);
        m_pnlRiesgo = new QWidget;
        auto* lr = new QVBoxLayout(m_pnlRiesgo);
        lr->setContentsMargins(0, 0, 0, 0);
        cajas(lr,
            { { "ChequearLimiteCtaCteCChqCartera", "Incluye cheques en cartera" },
                { "ChequearLimiteCtaCteCChqEntregado", "Incluye cheques entregados" },
                { "ChequearLimiteCtaCteCRemitosNF", "Incluye remitos no facturados" } });
        lc->addWidget(m_pnlRiesgo);
        derecha->addWidget(credito);

        auto* recibos = new QGroupBox(QStringLiteral("Recibos"));
        auto* lrec = new QVBoxLayout(recibos);
        cajas(lrec,
            { { "EmiteRecibosLegales", "Emite Recibos Modelo" }, { "EmiteReciboX", "Emite Recibos X" },
                { "PreguntaNroRecibo", "Pregunta Número Recibo al Cobrar" } });
        derecha->addWidget(recibos);

        auto* comisiones = new QGroupBox(QStringLiteral("Comisiones"));
        auto* lcom = new QVBoxLayout(comisiones);
        cajas(lcom, { { "UsaVendedores", "Usa Vendedores" } });
        m_pnlCobradores = new QWidget;
        auto* lcob = new QVBoxLayout(m_pnlCobradores);
        lcob->setContentsMargins(0, 0, 0, 0);
        cajas(lcob, { { "UsaCobradores", "Usa Cobradores" } });
        lcom->addWidget(m_pnlCobradores);
        cajas(lcom,
            { { "LiquidarComisionesCompImpagos", "Liquidar Comisiones de Comprobantes Impagos" },
                { "VendedorObligatorio", "Vendedor Obligatorio" },
                { "PreguntaPorcComisionAlFacturar", "Pregunta Comision al Facturar" },
                { "UsaGarantes", "Usa Garantes" } });
        derecha->addWidget(comisiones);

        m_grpDepIn = grupoDeposito(QStringLiteral("Depósito de Stock Ingreso predeterminado"), m_depIn, true);
        m_grpDepOut
            = grupoDeposito(QStringLiteral("Depósito de Stock Egreso predeterminado"), m_depOut, false);
        derecha->addWidget(m_grpDepIn);
        derecha->addWidget(m_grpDepOut);
        derecha->addStretch();

        auto* columnas = new QHBoxLayout;
        columnas->addLayout(izquierda, 1);
        columnas->addLayout(derecha, 1);
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        pie->addWidget(m_aceptar);
        pie->addWidget(m_cancelar);
        m_cuerpo->addLayout(columnas);
        m_cuerpo->addLayout(pie);
        resize(760, 560);
    }

    void preparar()
    {
        if (DtMod)
            DtMod->RefrescaSucursal();
        AplicaPermisosUsuario(this);
        m_pnlRiesgo->setVisible(m_actRiesgo->isVisible());
        m_pnlRiesgo->setEnabled(m_actRiesgo->isEnabled());
        m_pnlCobradores->setVisible(m_actCobradores->isVisible());
        m_pnlCobradores->setEnabled(m_actCobradores->isEnabled());
        const bool depositos = EsAccionHabilitada(m_actDepositos);
        m_grpDepIn->setVisible(depositos);
        m_grpDepOut->setVisible(depositos);
        m_skin->setEnabled(TienePerfil(Conjunto256 { 1 }, false));
        leer();
        if (depositos)
            mostrarDepositos();
    }

private:
    QAction* nuevaAccion(const QString& nombre)
    {
        auto* a = new QAction(this);
        a->setObjectName(nombre);
        addAction(a);
        return a;
    }

    QGroupBox* grupoDeposito(const QString& titulo, QLineEdit*& caja, bool ingreso)
    {
        auto* g = new QGroupBox(titulo);
        caja = new QLineEdit;
        caja->setObjectName(ingreso ? QStringLiteral("EdtDepositoIN") : QStringLiteral("EdtDepositoOUT"));
        caja->setReadOnly(true);
        auto* elegir = new QPushButton(QStringLiteral("..."));
        elegir->setFixedWidth(32);
        elegir->setAutoDefault(false);
        auto* l = new QHBoxLayout(g);
        l->addWidget(caja, 1);
        l->addWidget(elegir);
        connect(elegir, &QPushButton::clicked, this, [this, ingreso] {
            int id = ingreso ? GetDefaultIdDepositoIN() : GetDefaultIdDepositoOUT();
            if (!GanchosSelectores::elegirDeposito
                || GanchosSelectores::elegirDeposito(ingreso
                           ? QStringLiteral("Seleccione el depósito predeterminado de Ingreso")
                           : QStringLiteral("Seleccione el depósito predeterminado de Egreso"),
                       id)
                    != mrOk)
                return;
            // Written at once, whatever the screen's outcome.
            if (ingreso)
                SetDefaultIdDepositoIN(m_idSucursal, id);
            else
                SetDefaultIdDepositoOUT(m_idSucursal, id);
            mostrarDepositos();
        });
        return g;
    }

    void mostrarDepositos()
    {
        m_depIn->setText(GetCodigoNombreDepositoConf(GetDefaultIdDepositoIN()));
        m_depOut->setText(GetCodigoNombreDepositoConf(GetDefaultIdDepositoOUT()));
    }

    QAction* m_actRiesgo;
    QAction* m_actCobradores;
    QAction* m_actDepositos;
    QWidget* m_pnlRiesgo;
    QWidget* m_pnlCobradores;
    QComboBox* m_skin;
    QGroupBox* m_grpDepIn;
    QGroupBox* m_grpDepOut;
    QLineEdit* m_depIn = nullptr;
    QLineEdit* m_depOut = nullptr;
};

} // namespace

int AbrirDatosCondicionesGenerales()
{
    auto* f = new TFrmDatosCondicionesGenerales;
    f->preparar();
    const int resultado = EjecutarYLiberar(f, [](int) {});
    if (resultado != mrOk && DtMod) {
        DtMod->RefrescaSucursal();
        DtMod->UbicarEntidad(GetIdEntidadActiva());
    }
    return resultado;
}
