#include "DatosCondicionesDeFacturacion.h"

#include "AplicaPermisos.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "FormCondiciones.h"
#include "PermisosUsuarios.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

void llenarLista(QComboBox* lista, QSqlQueryModel* modelo)
{
    lista->clear();
    for (int f = 0; f < modelo->rowCount(); ++f) {
        const QSqlRecord r = modelo->record(f);
        lista->addItem(r.value(1).toString().trimmed(), r.value(0));
    }
}

QPushButton* botonChico(const QString& objeto, const QString& texto)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(objeto);
    b->setFixedWidth(32);
    b->setAutoDefault(false);
    return b;
}

class TFrmDatosCondicionesDeFacturacion final : public TFormCondiciones {
public:
    TFrmDatosCondicionesDeFacturacion()
        : TFormCondiciones(
            QStringLiteral("FrmDatosCondicionesDeFacturacion"), QStringLiteral("Condiciones De Facturación"))
    {
        const auto S = TTablaConf::Sucursales;
        const auto E = TTablaConf::Entidades;

        // ---- Lists and pickers ----
        auto* datos = new QGridLayout;
        m_moneda = lista(S, QStringLiteral("Moneda"));
        m_monedaEq = lista(S, QStringLiteral("MonedaEq"));
        m_precio = lista(S, QStringLiteral("PrecioFactCliente"));
        m_condicion = lista(S, QStringLiteral("Id_CondicionPago"));
        auto* orden = lista(S, QStringLiteral("OrdenImpresionComprobantes"));
        for (const char* o : { "Renglones", "Codigo", "Descripcion", "Cantidad", "Importe" })
            orden->addItem(QString::fromLatin1(o), QString::fromLatin1(o));
        m_cliente = new QLineEdit;
        m_cliente->setObjectName(QStringLiteral("EdtCliente"));
        m_cliente->setReadOnly(true);
        m_ptoVta = new QLineEdit;
        m_ptoVta->setObjectName(QStringLiteral("EdtPtoVtaGralDef"));
        m_ptoVta->setReadOnly(true);
        auto* buscarCliente = botonChico(QStringLiteral("BtnBuscarCliente"), QStringLiteral("..."));
        auto* quitarCliente = botonChico(QStringLiteral("BtnQuitarCliente"), QStringLiteral("X"));
        auto* buscarPto = botonChico(QStringLiteral("BtnBuscarPtoVta"), QStringLiteral("..."));
        auto* quitarPto = botonChico(QStringLiteral("BtnQuitarPtoVta"), QStringLiteral("X"));
        auto* condiciones = botonChico(QStringLiteral("BtnCondicionesPago"), QStringLiteral("..."));
        m_limite = real(E, QStringLiteral("ImporteLimiteVentaSinIdentificar"), 2, 1e12);
        // The tax agency revises the least amount of a MiPyME credit document from time to time.
        auto* minimoMiPyME = real(E, QStringLiteral("ImporteMinimoMiPyME"), 2, 1e12);

        int fila = 0;
        const auto renglon = [&](const QString& texto, QWidget* w, QList<QWidget*> extra = {}) {
            auto* l = new QLabel(texto);
            l->setBuddy(w);
            datos->addWidget(l, fila, 0);
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            for (QWidget* e : extra)
                h->addWidget(e);
            datos->addLayout(h, fila++, 1);
        };
        renglon(QStringLiteral("Divisa Para Facturar"), m_moneda);
        renglon(QStringLiteral("Equivalente A Divisa"), m_monedaEq);
        renglon(QStringLiteral("Cliente por Default:"), m_cliente, { buscarCliente, quitarCliente });
        renglon(QStringLiteral("Precio por defacto cliente nuevo :"), m_precio);
        renglon(QStringLiteral("Limite venta sin identificar :"), m_limite);
        renglon(QStringLiteral("Mínimo Comprobante MiPyME :"), minimoMiPyME);
        renglon(QStringLiteral("Orden de Impresion"), orden);
        renglon(
            QStringLiteral("Punto de Ventas general de la Sucursal :"), m_ptoVta, { buscarPto, quitarPto });
        renglon(QStringLiteral("Condición de Pago Tipica :"), m_condicion, { condiciones });

        // ---- Switches, in three columns ----
        struct TCaja {
            TTablaConf tabla;
            const char* columna;
            const char* caption;
        };
        const TCaja cajas[] = {
            { S, "PreguntaDivisaAlFactura", "Pregunta Divisa al Facturar" },
            { E, "EmiteFacturaM", "Emite Factura M" },
            { S, "PreguntaPtoVtaAlFacturar", "Pregunta Punto de Venta al Facturar" },
            { S, "ImprimeInformeImpagosDespuesDeFacturar", "Imp.Informe Impagos despues de Factura" },
            { S, "EditaDescripcion", "Edita Descripción al Facturar" },
            { S, "EditaPrecio", "Edita Precio Al Facturar" },
            { S, "CodExtensoAlFacturar", "Código Extenso al Facturar" },
            { S, "PreciosConIVAEnFactura", "Precios con Impuestos Al Facturar" },
            { S, "PreciosConIVAEnFacturaExento", "Precios con Imp. cliente Exento" },
            { S, "PreciosConIVAEnFacturaMonotributo", "Precios con Imp. cliente Monotributo" },
            { S, "CargaNombreEmpresaManualEnFacturador", "Nombre Empresa Manual en el Facturador" },
            { S, "ChkStCritico", "Chequea Stock Crítico" },
            { S, "ProduceAuto", "Producción Automática" },
            { S, "ReservaStock", "Reserva Stock en Pedidos" },
            { S, "UsaReemplazosDeArticulos", "Usa reemplazos de Articulos" },
            { S, "UsaCodigosCompuestosEnArticulos", "Usa Codigos Compuestos en Articulos" },
            { S, "UsaObservacionEnComprobantes", "Usa Observaciones en Comprobantes" },
            { S, "AgrupaProductosAlFacturar", "Agrupa Productos al Facturar" },
            { S, "UsarSoloCampoCodigoAlFacturar", "Usar Solo el Campo de Codigo al Facturar" },
            { S, "BajaStockSoloConRemito", "Descarga Stock solo con Remitos" },
            { S, "PreguntaCantidadCopias", "Pregunta Cantidad Comprobantes" },
            { S, "PreguntaFVto", "Pregunta Fecha de Vencimiento" },
            { S, "PreguntaNotas", "Pregunta Notas" },
            { S, "PreguntaNroRemito", "Pregunta Nro.de Remito" },
            { S, "ImprimePiezasEnFactura", "Imprime Piezas en Factura" },
            { S, "ImprimePaquetesEnFactura", "Imprime Paquetes en Factura" },
            { S, "RedondeaCantidadXPaquetes", "Redondea Cantidad por Paquetes" },
            { S, "ImprimeObsArticuloEnFactura", "Imprime Observacion Articulo en Factura" },
            { S, "PreguntaLugarDeEntrega", "Pregunta Lugar de Entrega" },
        };
        auto* grupoCajas = new QGroupBox;
        auto* rejilla = new QGridLayout(grupoCajas);
        constexpr int kFilas = 10;
        int i = 0;
        for (const TCaja& c : cajas) {
            QCheckBox* w = caja(c.tabla, QString::fromLatin1(c.columna), QString::fromUtf8(c.caption));
            rejilla->addWidget(w, i % kFilas, i / kFilas);
            if (QLatin1String(c.columna) == QLatin1String("ProduceAuto"))
                m_produceAuto = w;
            if (QLatin1String(c.columna) == QLatin1String("BajaStockSoloConRemito"))
                m_bajaStock = w;
            ++i;
        }

        auto* pie = new QHBoxLayout;
        pie->addStretch();
        pie->addWidget(m_aceptar);
        pie->addWidget(m_cancelar);
        m_cuerpo->addLayout(datos);
        m_cuerpo->addWidget(grupoCajas);
        m_cuerpo->addLayout(pie);

        connect(m_bajaStock, &QCheckBox::toggled, this, [this](bool activo) {
            if (activo
                && !ConfirmaSiNo(
                    QStringLiteral("El establecer esta opcion, el sistema NO descargara Stock a traves "
                                   "de Facturas.")
                    + u'\r' + QStringLiteral("Estas seguro de activar esta opcion ?"))) {
                const QSignalBlocker bloqueo(m_bajaStock);
                m_bajaStock->setChecked(false);
            }
        });
        connect(buscarCliente, &QPushButton::clicked, this, [this] {
            qint64 id = valor(TTablaConf::Sucursales, QStringLiteral("Id_ClientePorDefault")).toLongLong();
            if (!GanchosSelectores::elegirEmpresa
                || GanchosSelectores::elegirEmpresa(QStringLiteral("Seleccione un Cliente"), u'C', id)
                    != mrOk)
                return;
            setValor(TTablaConf::Sucursales, QStringLiteral("Id_ClientePorDefault"), id);
            mostrarPickers();
        });
        connect(quitarCliente, &QPushButton::clicked, this, [this] {
            setValor(TTablaConf::Sucursales, QStringLiteral("Id_ClientePorDefault"), 0);
            mostrarPickers();
        });
        connect(buscarPto, &QPushButton::clicked, this, [this] {
            int id = valor(TTablaConf::Sucursales, QStringLiteral("Id_PtoVtaGralDef")).toInt();
            if (!GanchosSelectores::elegirPuntoDeVenta
                || GanchosSelectores::elegirPuntoDeVenta(m_idEntidad, id) != mrOk)
                return;
            setValor(TTablaConf::Sucursales, QStringLiteral("Id_PtoVtaGralDef"), id);
            mostrarPickers();
        });
        connect(quitarPto, &QPushButton::clicked, this, [this] {
            setValor(TTablaConf::Sucursales, QStringLiteral("Id_PtoVtaGralDef"), 0);
            mostrarPickers();
        });
        condiciones->setEnabled(static_cast<bool>(GanchosSelectores::abrirCondicionesPagosABM));
        connect(condiciones, &QPushButton::clicked, this, [this] {
            if (!GanchosSelectores::abrirCondicionesPagosABM)
                return;
            const QVariant actual = m_condicion->currentData();
            GanchosSelectores::abrirCondicionesPagosABM();
            abrirListas();
            m_condicion->setCurrentIndex(std::max(0, m_condicion->findData(actual)));
        });
        resize(900, 600);
    }

    void preparar()
    {
        AplicaPermisosUsuario(this);
        HabilitaSoloTecnico(m_produceAuto);
        m_limite->setEnabled(EsUsuarioTecnico());
        abrirListas();
        leer();
        mostrarPickers();
    }

private:
    void abrirListas()
    {
        auto* m = new QSqlQueryModel(this);
        AbrirDivisasConf(m);
        llenarLista(m_moneda, m);
        llenarLista(m_monedaEq, m);
        AbrirTiposDePrecioConf(m);
        llenarLista(m_precio, m);
        AbrirCondicionesPagoConf(m);
        llenarLista(m_condicion, m);
        delete m;
    }

    void mostrarPickers()
    {
        const qint64 cliente
            = valor(TTablaConf::Sucursales, QStringLiteral("Id_ClientePorDefault")).toLongLong();
        m_cliente->setText(cliente ? GetCodigoNombreEmpresa(cliente) : QStringLiteral("Sin Asignar"));
        const int pto = valor(TTablaConf::Sucursales, QStringLiteral("Id_PtoVtaGralDef")).toInt();
        m_ptoVta->setText(
            pto ? GetNroYDescPtoVta(pto) : QStringLiteral("Configurado en Puntos de Ventas -> Por defecto"));
    }

    QComboBox* m_moneda;
    QComboBox* m_monedaEq;
    QComboBox* m_precio;
    QComboBox* m_condicion;
    QLineEdit* m_cliente;
    QLineEdit* m_ptoVta;
    QDoubleSpinBox* m_limite;
    QCheckBox* m_produceAuto = nullptr;
    QCheckBox* m_bajaStock = nullptr;
};

} // namespace

int AbrirDatosCondicionesDeFacturacion()
{
    auto* f = new TFrmDatosCondicionesDeFacturacion;
    f->preparar();
    const int resultado = EjecutarYLiberar(f, [](int) {});
    if (resultado != mrOk && DtMod) {
        DtMod->RefrescaSucursal();
        DtMod->UbicarEntidad(GetIdEntidadActiva());
    }
    return resultado;
}
