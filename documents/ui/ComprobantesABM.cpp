#include "ComprobantesABM.h"

#include "AbrirArchivo.h"
#include "AplicaPermisos.h"
#include "ComprobanteDetalle.h"
#include "ComprobantesSucursalYNumero.h"
#include "ComprobantesTiposEstados.h"
#include "DlgFecha.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesDetalle.h"
#include "DtModComprobantesEstado.h"
#include "DtModComprobantesVendedor.h"
#include "Empresas.h"
#include "EmpresasCodigo.h"
#include "ExportarComprobantePAMI.h"
#include "FloatDlg.h"
#include "SucursalesConf.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkDBGrid.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <array>

namespace GanchosComprobantesABM {
std::function<void(int)> imprimirComprobante;
std::function<void(int)> imprimirResumen;
std::function<void(int)> imprimirInventario;
std::function<void(int)> reimprimirFiscal;
std::function<bool(int)> esPuntoDeVentaFiscal;
std::function<void(int)> enviarPorMail;
std::function<void(int)> asentar;
std::function<void(int)> expedicion;
std::function<void(int)> parametrosFinanciacion;
std::function<void(int)> abrirCheque;
std::function<void(int)> pagarComision;
std::function<void(int)> constatar;
std::function<void(int)> imprimirEtiquetas;
std::function<void(int)> editarEnFacturador;
std::function<void(int)> editarXTotales;
std::function<void(int)> abrirArticulo;
std::function<void(const QString&, const QString&)> informeAfectados;
std::function<bool(const QString&, QByteArray&)> escanear;
} // namespace GanchosComprobantesABM

namespace G = GanchosComprobantesABM;

namespace {

const QColor kBlanco(255, 255, 255);
const QColor kCrema(255, 251, 240);
const QColor kLima(0, 255, 0);
const QColor kRojoClaro(255, 128, 128);
const QColor kAmarillo(255, 255, 0);

// The grids of the viewer show their amounts, quantities and dates as the program does everywhere,
// without taking a place of the grid companion: viewers nest, and each holds seven grids.
class TFormatoEstado : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int rol) const override
    {
        const QVariant v = QIdentityProxyModel::data(indice, Qt::EditRole);
        const int t = v.metaType().id();
        const bool numero = t == QMetaType::Double || t == QMetaType::Float;
        if (rol == Qt::DisplayRole && !v.isNull()) {
            if (numero)
                return FormatFloat(QStringLiteral("#,##0.00"), v.toDouble());
            if (t == QMetaType::QDate)
                return v.toDate().toString(QStringLiteral("dd/MM/yy"));
            if (t == QMetaType::QDateTime)
                return v.toDateTime().toString(QStringLiteral("dd/MM/yy"));
        }
        if (rol == Qt::TextAlignmentRole && numero)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QIdentityProxyModel::data(indice, rol);
    }
};

struct TGrilla {
    QSqlQueryModel* consulta = nullptr;
    TFormatoEstado* formato = nullptr;
    QTableView* vista = nullptr;
    TqmkGrillaSumas* sumas = nullptr;
    QLabel* vacia = nullptr;
};

class TFrmComprobantesABM;
std::array<QPointer<TFrmComprobantesABM>, kMaxVisoresComprobantes> g_visores {};

QString texto(const QSqlRecord& r, const char* campo) { return r.value(QLatin1String(campo)).toString(); }
double numero(const QSqlRecord& r, const char* campo) { return r.value(QLatin1String(campo)).toDouble(); }
QString fecha(const QSqlRecord& r, const char* campo)
{
    const QDate d = r.value(QLatin1String(campo)).toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

void pintar(QLineEdit* campo, const QColor& color)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, color);
    campo->setPalette(p);
    campo->setAutoFillBackground(true);
}

class TFrmComprobantesABM : public QDialog {
public:
    explicit TFrmComprobantesABM(QWidget* padre = nullptr);

    // Opens the list over the WHERE body; its first document becomes the shown one.
    int abrirIndice(const QString& where);
    int idActual() const;
    int cantidad() const { return m_indice->rowCount(); }
    void setSoloUno(bool uno) { m_soloUno = uno; }
    void setConjuntos(const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados)
    {
        m_soTipos = tipos;
        m_soEstados = estados;
    }
    void mostrarActual();
    QString tituloDocumento() const;
    quint8 estadoActual() const { return quint8(m_cab.value(QStringLiteral("Estado")).toUInt()); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPushButton* boton(QBoxLayout* capa, const QString& caption, const char* nombre, void (TFrmComprobantesABM::*accion)());
    QLineEdit* campo(const char* nombre, int ancho = 0);
    TGrilla grilla(const char* nombre, const QStringList& campos, const QStringList& titulos, const QList<int>& sumas,
        const QString& vacia);
    void refrescarGrilla(TGrilla& g, const QStringList& campos, const QStringList& titulos);
    QAction* accion(const char* nombre);
    TOpcionesEstadoComprobante opciones() const;
    void moverA(int fila);
    void refrescarIndice();
    void refrescarCabecera();

    void buscar();
    void tipo();
    void verDetalle();
    void editar();
    void asiento();
    void verExpedicion();
    void financiacion();
    void cambiarSaldo();
    void cambiarEstado();
    void cambiarVendedor();
    void eliminar() { anularOEliminar(22); }
    void anular() { anularOEliminar(3); }
    void anularOEliminar(quint8 estado);
    void imprimir();
    void enviarMail();
    void exportarPami();
    void imprimirResumen();
    void imprimirEtiquetas();
    void pagarComision();
    void constatar();
    void cambiarLibroIva();
    void informeAfectados();
    void primero() { moverA(0); }
    void anterior() { moverA(m_fila - 1); }
    void siguiente() { moverA(m_fila + 1); }
    void ultimo() { moverA(cantidad() - 1); }
    void subir();
    void escanear();
    void abrirDocumento();
    void descargarDocumento();
    void eliminarDocumento();
    void agregarDocumento(const QString& nombre, const QByteArray& bytes);
    qint64 idDocumentoActual() const;
    void alDobleClic(TGrilla& g, const QModelIndex& indice);
    void abrirAnidado(int idComprobante);

    QSqlQueryModel* m_indice;
    int m_fila = -1;
    QSqlRecord m_cab;
    TReglasEstadoComprobante m_reglas;
    SetOfTipoComprobante m_soTipos;
    SetOfEstadoComprobante m_soEstados;
    bool m_soloUno = true;

    QLabel* m_titulo;
    QLineEdit *m_tipo, *m_numero, *m_fecha, *m_hora, *m_estado, *m_vence, *m_libroIva, *m_fechaPago;
    QLabel* m_lblFechaPago;
    QLabel* m_lblLibroIva;
    QPushButton* m_btnLibroIva;
    QLineEdit *m_codEmpresa, *m_nombreEmpresa, *m_cuit, *m_condIva;
    QGroupBox* m_panelVendedor;
    QLineEdit *m_codVendedor, *m_nombreVendedor, *m_porcComision, *m_importeComision;
    QGroupBox* m_panelConcepto;
    QLineEdit* m_concepto;
    QLineEdit* m_usuario;
    QLabel* m_lblId;
    QLineEdit* m_id;
    QLineEdit *m_total, *m_saldo;
    QLabel* m_lblDescuento;
    QLineEdit *m_descuento, *m_noGravado, *m_gravado, *m_subTotal, *m_iva, *m_otrosTributos;
    QGroupBox* m_panelDivisa;
    QLabel *m_divisaComp, *m_divisaCot, *m_divisaTotal;
    QGroupBox* m_boxTasas;
    QTabWidget* m_paginas;
    QWidget *m_pagDetalle, *m_pagConformacion, *m_pagDocumentos, *m_pagAfectados, *m_pagImputaciones;
    TGrilla m_tasas, m_tributos, m_detalle, m_afectados, m_imputaciones, m_conformacion, m_documentos;
    QWidget* m_navegacion;
    QLabel* m_registros;
    QLabel* m_ayuda;
    QPushButton *m_btnBuscar, *m_btnTipo, *m_btnDetalle, *m_btnEditar, *m_btnAsiento, *m_btnExpedicion,
        *m_btnFinanciacion, *m_btnSaldo, *m_btnEstado, *m_btnVendedor, *m_btnEliminar, *m_btnAnular, *m_btnImprimir,
        *m_btnMail, *m_btnPami, *m_btnResumen, *m_btnEtiquetas, *m_btnPagar, *m_btnConstatar, *m_btnInforme;
    QPushButton *m_btnDocAbrir, *m_btnDocDescargar, *m_btnDocEliminar, *m_btnDocSubir, *m_btnDocEscanear;
};

const QStringList kCamposDetalle { QStringLiteral("CodigoArticulo"), QStringLiteral("DescripcionArticulo"),
    QStringLiteral("Cantidad"), QStringLiteral("PrecioUnitRenglon"), QStringLiteral("PrecioTotalRenglon"),
    QStringLiteral("DivisaAbreviacion"), QStringLiteral("Entregado"), QStringLiteral("Pendiente") };
const QStringList kTitulosDetalle { QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Cant."),
    QStringLiteral("unit."), QStringLiteral("Total"), QStringLiteral("Divisa"), QStringLiteral("Entreg."),
    QStringLiteral("Pend.") };
const QStringList kCamposAplic { QStringLiteral("Fecha"), QStringLiteral("TipoNroLegal"), QStringLiteral("SaldoAnt"),
    QStringLiteral("ImporteAplicado"), QStringLiteral("SaldoPos"), QStringLiteral("EstadoPosSTR") };
const QStringList kTitulosAfectados { QStringLiteral("Fecha"), QStringLiteral("Comprobante"),
    QStringLiteral("Saldo Ant."), QStringLiteral("Imp.Aplicado"), QStringLiteral("Saldo Pos."), QStringLiteral("Estado") };
const QStringList kTitulosImputaciones { QStringLiteral("Fecha"), QStringLiteral("Comprobante"),
    QStringLiteral("Saldo Ant."), QStringLiteral("Imp. Aplicado"), QStringLiteral("Saldo Pos."),
    QStringLiteral("Estado Pos.") };
const QStringList kCamposConformacion { QStringLiteral("ModoPagoCompleto"), QStringLiteral("DivisaAbreviacion"),
    QStringLiteral("Cotizacion"), QStringLiteral("Importe") };
const QStringList kTitulosConformacion { QStringLiteral("Modo"), QStringLiteral("Divisa"),
    QStringLiteral("Cotización"), QStringLiteral("Importe") };
const QStringList kCamposTasas { QStringLiteral("DescTasaIVA"), QStringLiteral("ImpNoGrabado"), QStringLiteral("BaseImp"),
    QStringLiteral("ImporteIVA") };
const QStringList kTitulosTasas { QStringLiteral("Tasa"), QStringLiteral("No Gravado"), QStringLiteral("Gravado"),
    QStringLiteral("Importe") };
const QStringList kCamposTributos { QStringLiteral("Concepto"), QStringLiteral("Porc"), QStringLiteral("BaseImp"),
    QStringLiteral("Importe") };
const QStringList kTitulosTributos { QStringLiteral("Concepto"), QStringLiteral("Porc.%"), QStringLiteral("BaseImp"),
    QStringLiteral("Importe") };
const QStringList kCamposDocs { QStringLiteral("FileName") };
const QStringList kTitulosDocs { QStringLiteral("Documentos") };

TFrmComprobantesABM::TFrmComprobantesABM(QWidget* padre)
    : QDialog(padre)
    , m_indice(new QSqlQueryModel(this))
{
    setObjectName(QStringLiteral("FrmComprobantesABM"));
    setWindowTitle(QStringLiteral("Estado de Comprobantes"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    for (const char* nombre : { "ActCobradores", "ActCompABMLIva", "ActUsaContabilidad", "ActCompGuardanDocumentos",
             "ActImprimeEtiquetasDeCompra", "ActMailEnviarComprobantes" }) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(nombre));
        a->setVisible(false);
        a->setEnabled(false);
    }

    auto* principal = new QVBoxLayout(this);
    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont grande = m_titulo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    grande.setBold(true);
    m_titulo->setFont(grande);
    principal->addWidget(m_titulo);

    auto* cuerpo = new QHBoxLayout;
    principal->addLayout(cuerpo, 1);
    auto* izquierda = new QVBoxLayout;
    cuerpo->addLayout(izquierda, 1);

    // Header.
    auto* cabecera = new QGridLayout;
    izquierda->addLayout(cabecera);
    int f = 0;
    auto fila = [&](const QString& rotulo, QWidget* w, int col, QLabel** lbl = nullptr) {
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(w);
        cabecera->addWidget(l, f, col * 2);
        cabecera->addWidget(w, f, col * 2 + 1);
        if (lbl)
            *lbl = l;
    };
    m_tipo = campo("edTipo");
    m_numero = campo("edNumero");
    m_fecha = campo("edFecha");
    m_hora = campo("edHora");
    m_estado = campo("edEstado");
    m_vence = campo("edVence");
    m_libroIva = campo("edFechaLibroIva");
    m_fechaPago = campo("edFechaPago");
    fila(QStringLiteral("Tipo :"), m_tipo, 0);
    fila(QStringLiteral("Número :"), m_numero, 1);
    fila(QStringLiteral("Estado :"), m_estado, 2);
    ++f;
    fila(QStringLiteral("Fecha :"), m_fecha, 0);
    fila(QStringLiteral("Hora :"), m_hora, 1);
    fila(QStringLiteral("Vence :"), m_vence, 2);
    ++f;
    auto* libro = new QWidget(this);
    auto* capaLibro = new QHBoxLayout(libro);
    capaLibro->setContentsMargins(0, 0, 0, 0);
    capaLibro->addWidget(m_libroIva);
    m_btnLibroIva = new QPushButton(QStringLiteral("..."), libro);
    m_btnLibroIva->setObjectName(QStringLiteral("btnLibroIva"));
    m_btnLibroIva->setToolTip(QStringLiteral("Cambiar fecha Libro de IVA"));
    m_btnLibroIva->setFixedWidth(30);
    connect(m_btnLibroIva, &QPushButton::clicked, this, [this] { cambiarLibroIva(); });
    capaLibro->addWidget(m_btnLibroIva);
    fila(QStringLiteral("Libro I.V.A. :"), libro, 0, &m_lblLibroIva);
    fila(QStringLiteral("Fecha Pago :"), m_fechaPago, 1, &m_lblFechaPago);
    m_id = campo("edId");
    fila(QStringLiteral("Id.:"), m_id, 2, &m_lblId);
    ++f;
    m_codEmpresa = campo("edCodigoEmpresa");
    m_nombreEmpresa = campo("edNombreEmpresa");
    m_cuit = campo("edCuit");
    m_condIva = campo("edCondIva");
    fila(QStringLiteral("Empresa :"), m_codEmpresa, 0);
    cabecera->addWidget(m_nombreEmpresa, f, 2, 1, 4);
    ++f;
    fila(QStringLiteral("C.U.I.T. :"), m_cuit, 0);
    fila(QStringLiteral("Cond.I.V.A. :"), m_condIva, 1);
    m_usuario = campo("edUsuario");
    fila(QStringLiteral("Responsable :"), m_usuario, 2);

    m_panelVendedor = new QGroupBox(QStringLiteral("Vendedor"), this);
    m_panelVendedor->setObjectName(QStringLiteral("pnlVendedor"));
    auto* capaVend = new QHBoxLayout(m_panelVendedor);
    m_codVendedor = campo("edCodigoVendedor");
    m_nombreVendedor = campo("edNombreVendedor");
    m_porcComision = campo("edPorcComision");
    m_importeComision = campo("edImporteComision");
    capaVend->addWidget(m_codVendedor);
    capaVend->addWidget(m_nombreVendedor, 2);
    capaVend->addWidget(new QLabel(QStringLiteral("Comisión %"), m_panelVendedor));
    capaVend->addWidget(m_porcComision);
    capaVend->addWidget(m_importeComision);
    izquierda->addWidget(m_panelVendedor);

    m_panelConcepto = new QGroupBox(QStringLiteral("Concepto"), this);
    m_panelConcepto->setObjectName(QStringLiteral("pnlConcepto"));
    auto* capaConc = new QHBoxLayout(m_panelConcepto);
    m_concepto = campo("edConcepto");
    capaConc->addWidget(m_concepto);
    izquierda->addWidget(m_panelConcepto);

    // Pages.
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pgcPaginas"));
    izquierda->addWidget(m_paginas, 1);

    auto* totales = new QWidget;
    auto* capaTot = new QHBoxLayout(totales);
    auto* importes = new QFormLayout;
    capaTot->addLayout(importes);
    m_descuento = campo("edDescuento");
    m_noGravado = campo("edNetoNoGravado");
    m_gravado = campo("edNetoGravado");
    m_subTotal = campo("edSubTotal");
    m_iva = campo("edIva");
    m_otrosTributos = campo("edOtrosTributos");
    m_lblDescuento = new QLabel(QStringLiteral("Descuento : "), this);
    importes->addRow(m_lblDescuento, m_descuento);
    importes->addRow(QStringLiteral("Neto No Gravado :"), m_noGravado);
    importes->addRow(QStringLiteral("Neto Gravado :"), m_gravado);
    importes->addRow(QStringLiteral("SubTotal :"), m_subTotal);
    importes->addRow(QStringLiteral("I.V.A. :"), m_iva);
    importes->addRow(QStringLiteral("Otros Tributos :"), m_otrosTributos);
    m_panelDivisa = new QGroupBox(QStringLiteral("Divisa"), totales);
    m_panelDivisa->setObjectName(QStringLiteral("pnlDivisa"));
    auto* capaDiv = new QVBoxLayout(m_panelDivisa);
    m_divisaComp = new QLabel(m_panelDivisa);
    m_divisaCot = new QLabel(m_panelDivisa);
    m_divisaTotal = new QLabel(m_panelDivisa);
    capaDiv->addWidget(m_divisaComp);
    capaDiv->addWidget(m_divisaCot);
    capaDiv->addWidget(m_divisaTotal);
    importes->addRow(m_panelDivisa);
    auto* grillasTot = new QVBoxLayout;
    capaTot->addLayout(grillasTot, 1);
    m_boxTasas = new QGroupBox(QStringLiteral("Tasas de IVA"), totales);
    m_boxTasas->setObjectName(QStringLiteral("boxTasas"));
    auto* capaTasas = new QVBoxLayout(m_boxTasas);
    m_tasas = grilla("grdTasas", kCamposTasas, kTitulosTasas, { 3 }, QStringLiteral("Sin tasas de IVA"));
    capaTasas->addWidget(m_tasas.sumas);
    grillasTot->addWidget(m_boxTasas);
    auto* boxTrib = new QGroupBox(QStringLiteral("Otros Tributos"), totales);
    auto* capaTrib = new QVBoxLayout(boxTrib);
    m_tributos = grilla("grdOtrosTributos", kCamposTributos, kTitulosTributos, { 3 }, QStringLiteral("Sin detalle"));
    capaTrib->addWidget(m_tributos.sumas);
    grillasTot->addWidget(boxTrib);
    m_paginas->addTab(totales, QStringLiteral("Totales e Impuestos"));

    m_detalle = grilla("grdDetalle", kCamposDetalle, kTitulosDetalle, { 5 }, QStringLiteral("Sin detalle"));
    m_pagDetalle = m_detalle.sumas;
    m_afectados = grilla("grdAfectados", kCamposAplic, kTitulosAfectados, { 2, 3, 4 }, QStringLiteral("Sin detalle"));
    m_pagAfectados = m_afectados.sumas;
    m_imputaciones = grilla("grdImputaciones", kCamposAplic, kTitulosImputaciones, {}, QStringLiteral("Sin imputaciones"));
    m_pagImputaciones = m_imputaciones.vista;
    m_conformacion
        = grilla("grdConformacion", kCamposConformacion, kTitulosConformacion, { 3 }, QStringLiteral("Sin conformación"));
    m_pagConformacion = m_conformacion.sumas;

    m_pagDocumentos = new QWidget;
    auto* capaDocs = new QHBoxLayout(m_pagDocumentos);
    m_documentos = grilla("grdDocumentos", kCamposDocs, kTitulosDocs, {}, QStringLiteral("Sin documentos"));
    capaDocs->addWidget(m_documentos.vista, 1);
    auto* botonesDocs = new QVBoxLayout;
    capaDocs->addLayout(botonesDocs);
    m_btnDocSubir = boton(botonesDocs, QStringLiteral("Subir"), "btnDocSubir", &TFrmComprobantesABM::subir);
    m_btnDocEscanear = boton(botonesDocs, QStringLiteral("Scanear"), "btnDocScanear", &TFrmComprobantesABM::escanear);
    m_btnDocAbrir = boton(botonesDocs, QStringLiteral("Abrir"), "btnDocAbrir", &TFrmComprobantesABM::abrirDocumento);
    m_btnDocDescargar
        = boton(botonesDocs, QStringLiteral("Descargar"), "btnDocDescargar", &TFrmComprobantesABM::descargarDocumento);
    m_btnDocEliminar
        = boton(botonesDocs, QStringLiteral("Eliminar"), "btnDocEliminar", &TFrmComprobantesABM::eliminarDocumento);
    botonesDocs->addStretch();

    m_paginas->addTab(m_pagDetalle, QStringLiteral("Detalle"));
    m_paginas->addTab(m_pagAfectados, QStringLiteral("Comprob.Afectados"));
    m_paginas->addTab(m_pagImputaciones, QStringLiteral("Imputaciones "));
    m_paginas->addTab(m_pagConformacion, QStringLiteral("Conformación"));
    m_paginas->addTab(m_pagDocumentos, QStringLiteral("Documentos (0)"));

    // Totals.
    auto* pie = new QHBoxLayout;
    izquierda->addLayout(pie);
    pie->addStretch();
    m_total = campo("edTotal");
    m_saldo = campo("edSaldo");
    pie->addWidget(new QLabel(QStringLiteral("Total"), this));
    pie->addWidget(m_total);
    pie->addWidget(new QLabel(QStringLiteral("Saldo"), this));
    pie->addWidget(m_saldo);

    // Command column.
    auto* columna = new QVBoxLayout;
    cuerpo->addLayout(columna);
    m_btnBuscar = boton(columna, QStringLiteral("&Buscar"), "btnBuscar", &TFrmComprobantesABM::buscar);
    m_btnTipo = boton(columna, QStringLiteral("&Tipo"), "btnTipo", &TFrmComprobantesABM::tipo);
    m_btnDetalle = boton(columna, QStringLiteral("&Detalle"), "btnDetalle", &TFrmComprobantesABM::verDetalle);
    m_btnEditar = boton(columna, QStringLiteral("Editar"), "btnEditar", &TFrmComprobantesABM::editar);
    m_btnAsiento = boton(columna, QStringLiteral("Generar Asiento Contable"), "btnAsiento", &TFrmComprobantesABM::asiento);
    m_btnExpedicion = boton(columna, QStringLiteral("Expedición"), "btnExpedicion", &TFrmComprobantesABM::verExpedicion);
    m_btnFinanciacion = boton(
        columna, QStringLiteral("Parámetros Financiación"), "btnFinanciacion", &TFrmComprobantesABM::financiacion);
    m_btnSaldo = boton(columna, QStringLiteral("Cambiar &Saldo"), "btnCambiarSaldo", &TFrmComprobantesABM::cambiarSaldo);
    m_btnEstado
        = boton(columna, QStringLiteral("Cambiar &Estado"), "btnCambiarEstado", &TFrmComprobantesABM::cambiarEstado);
    m_btnVendedor
        = boton(columna, QStringLiteral("Cambiar &Vendedor"), "btnCambiarVendedor", &TFrmComprobantesABM::cambiarVendedor);
    m_btnEliminar = boton(columna, QStringLiteral("&Eliminar"), "btnEliminar", &TFrmComprobantesABM::eliminar);
    m_btnAnular = boton(columna, QStringLiteral("&Anular"), "btnAnular", &TFrmComprobantesABM::anular);
    m_btnImprimir = boton(columna, QStringLiteral("&Imprimir [F7]"), "btnImprimir", &TFrmComprobantesABM::imprimir);
    m_btnMail = boton(columna, QStringLiteral("&Enviar por EMail"), "btnMail", &TFrmComprobantesABM::enviarMail);
    m_btnInforme = boton(columna, QStringLiteral("Informe - Comprobantes Afectados"), "btnInformeAfectados",
        &TFrmComprobantesABM::informeAfectados);
    columna->addStretch();
    m_navegacion = new QWidget(this);
    m_navegacion->setObjectName(QStringLiteral("pnlNavegacion"));
    auto* capaNav = new QHBoxLayout(m_navegacion);
    capaNav->setContentsMargins(0, 0, 0, 0);
    boton(capaNav, QStringLiteral("|<"), "btnPrimero", &TFrmComprobantesABM::primero);
    boton(capaNav, QStringLiteral("<"), "btnAnterior", &TFrmComprobantesABM::anterior);
    boton(capaNav, QStringLiteral(">"), "btnSiguiente", &TFrmComprobantesABM::siguiente);
    boton(capaNav, QStringLiteral(">|"), "btnUltimo", &TFrmComprobantesABM::ultimo);
    columna->addWidget(m_navegacion);
    m_btnSaldo->hide();

    // Bottom bar.
    auto* abajo = new QHBoxLayout;
    principal->addLayout(abajo);
    auto* volver = new QPushButton(QStringLiteral("&Volver"), this);
    volver->setObjectName(QStringLiteral("btnVolver"));
    connect(volver, &QPushButton::clicked, this, &QDialog::accept);
    abajo->addWidget(volver);
    m_btnPami = boton(abajo, QStringLiteral("Exportar al PAMI"), "btnExportarPami", &TFrmComprobantesABM::exportarPami);
    m_btnPami->hide();
    m_btnResumen = boton(abajo, QStringLiteral("Imprimir Resumen"), "btnImprimirResumen", &TFrmComprobantesABM::imprimirResumen);
    m_btnEtiquetas
        = boton(abajo, QStringLiteral("Imprimir Etiquetas"), "btnImprimirEtiquetas", &TFrmComprobantesABM::imprimirEtiquetas);
    m_btnPagar = boton(abajo, QStringLiteral("Pagar Comisión"), "btnPagarComision", &TFrmComprobantesABM::pagarComision);
    m_btnConstatar = boton(abajo, QStringLiteral("WSConstatar"), "btnWSConstatar", &TFrmComprobantesABM::constatar);
    abajo->addStretch();
    auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    abajo->addWidget(salir);

    auto* estado = new QStatusBar(this);
    m_ayuda = new QLabel(estado);
    m_registros = new QLabel(estado);
    m_registros->setObjectName(QStringLiteral("lblRegistros"));
    estado->addWidget(m_ayuda, 1);
    estado->addPermanentWidget(m_registros);
    principal->addWidget(estado);

    AplicaPermisosUsuario(this);
    const bool tecnico = Ganchos::EsUsuarioTecnico();
    m_btnPagar->setVisible(tecnico);
    m_btnConstatar->setVisible(tecnico);
    resize(1100, 720);
}

QLineEdit* TFrmComprobantesABM::campo(const char* nombre, int ancho)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(nombre));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (ancho > 0)
        e->setFixedWidth(ancho);
    return e;
}

QPushButton* TFrmComprobantesABM::boton(
    QBoxLayout* capa, const QString& caption, const char* nombre, void (TFrmComprobantesABM::*accion)())
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, accion] { (this->*accion)(); });
    capa->addWidget(b);
    return b;
}

QAction* TFrmComprobantesABM::accion(const char* nombre)
{
    return findChild<QAction*>(QLatin1String(nombre));
}

TGrilla TFrmComprobantesABM::grilla(const char* nombre, const QStringList& campos, const QStringList& titulos,
    const QList<int>& sumas, const QString& vacia)
{
    Q_UNUSED(campos);
    Q_UNUSED(titulos);
    TGrilla g;
    g.consulta = new QSqlQueryModel(this);
    g.formato = new TFormatoEstado(this);
    g.formato->setSourceModel(g.consulta);
    if (!sumas.isEmpty()) {
        g.sumas = new TqmkGrillaSumas(this);
        g.vista = g.sumas->grilla();
        g.sumas->setModel(g.formato);
        g.sumas->setColumnasSuma(sumas);
    } else {
        g.vista = new QTableView(this);
        g.vista->setModel(g.formato);
    }
    g.vista->setObjectName(QLatin1String(nombre));
    g.vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    g.vista->setSelectionMode(QAbstractItemView::SingleSelection);
    g.vista->setAlternatingRowColors(true);
    g.vista->verticalHeader()->hide();
    g.vista->horizontalHeader()->setStretchLastSection(true);
    g.vacia = new QLabel(vacia, g.vista->viewport());
    g.vacia->setObjectName(QLatin1String(nombre) + QStringLiteral("Vacia"));
    g.vacia->setAlignment(Qt::AlignCenter);
    g.vacia->move(8, 8);
    g.vacia->adjustSize();
    const QTableView* vista = g.vista;
    connect(g.vista, &QTableView::doubleClicked, this, [this, vista](const QModelIndex& i) {
        for (TGrilla* cual : { &m_detalle, &m_afectados, &m_imputaciones, &m_conformacion, &m_documentos })
            if (cual->vista == vista)
                alDobleClic(*cual, i);
    });
    return g;
}

void TFrmComprobantesABM::refrescarGrilla(TGrilla& g, const QStringList& campos, const QStringList& titulos)
{
    const QSqlRecord r = g.consulta->record();
    for (int c = 0; c < r.count(); ++c) {
        const qsizetype i = campos.indexOf(r.fieldName(c));
        g.vista->setColumnHidden(c, i < 0);
        if (i >= 0)
            g.consulta->setHeaderData(c, Qt::Horizontal, titulos.at(i));
    }
    g.vacia->setVisible(g.consulta->rowCount() == 0);
    g.vacia->raise();
    g.vista->resizeColumnsToContents();
    if (g.sumas) {
        g.sumas->recalcular();
        // The sum is often wider than any row: its column makes room for it.
        const QFontMetrics negrita(g.sumas->pie()->font());
        for (int c : g.sumas->columnasSuma()) {
            const int ancho = negrita.horizontalAdvance(TextoImporte(g.sumas->suma(c))) + 16;
            if (g.vista->columnWidth(c) < ancho)
                g.vista->setColumnWidth(c, ancho);
        }
    }
}

TOpcionesEstadoComprobante TFrmComprobantesABM::opciones() const
{
    TOpcionesEstadoComprobante o;
    const int id = idActual();
    o.feAutorizado = EsComprobanteFEAutorizado(id);
    o.fiscal = EsComprobanteFiscal(id);
    o.completoMySql = m_indice->record(m_fila).value(QStringLiteral("CompletoMySql")).toBool();
    o.porConceptos = EsComprobanteConcepto(id);
    o.tieneConcepto = !texto(m_cab, "Concepto").trimmed().isEmpty();
    o.esTecnico = Ganchos::EsUsuarioTecnico();
    auto habilitada = [this](const char* n) { return EsAccionHabilitada(findChild<QAction*>(QLatin1String(n))); };
    o.actCobradores = habilitada("ActCobradores");
    o.actCompABMLIva = habilitada("ActCompABMLIva");
    o.actUsaContabilidad = habilitada("ActUsaContabilidad");
    o.actGuardanDocumentos = habilitada("ActCompGuardanDocumentos");
    o.actEtiquetasCompra = habilitada("ActImprimeEtiquetasDeCompra");
    o.exportarAPAMI = LeerIniSI(SeccionIni(), QStringLiteral("ExportarAPAMI"));
    o.esDulvo = LeerIniSI(SeccionIni(), QStringLiteral("EsDulvo"));
    o.muestraIdComp = LeerIniSI(SeccionIni(), QStringLiteral("MuestraIdCompEnCompras"));
    o.bajaStockSoloConRemito = DtMod && DtMod->SucursalBool(QStringLiteral("BajaStockSoloConRemito"));
    return o;
}

int TFrmComprobantesABM::abrirIndice(const QString& where)
{
    m_indice->setProperty("where", where);
    AbrirIndiceComprobantes(m_indice, where);
    while (m_indice->canFetchMore())
        m_indice->fetchMore();
    m_fila = cantidad() > 0 ? 0 : -1;
    mostrarActual();
    return cantidad();
}

void TFrmComprobantesABM::refrescarIndice()
{
    const int id = idActual();
    abrirIndice(m_indice->property("where").toString());
    for (int r = 0; r < cantidad(); ++r)
        if (m_indice->record(r).value(QStringLiteral("Id_Comprobante")).toInt() == id) {
            moverA(r);
            return;
        }
}

int TFrmComprobantesABM::idActual() const
{
    if (m_fila < 0 || m_fila >= m_indice->rowCount())
        return 0;
    return m_indice->record(m_fila).value(QStringLiteral("Id_Comprobante")).toInt();
}

void TFrmComprobantesABM::moverA(int fila)
{
    if (cantidad() == 0)
        return;
    m_fila = std::clamp(fila, 0, cantidad() - 1);
    mostrarActual();
}

QString TFrmComprobantesABM::tituloDocumento() const
{
    return texto(m_cab, "NombreTipo") + u' ' + texto(m_cab, "NroPtoVtaConCeros") + u'-'
        + texto(m_cab, "NroComprobanteConCeros");
}

void TFrmComprobantesABM::refrescarCabecera()
{
    const int id = idActual();
    LeerCabeceraEstado(id, m_cab);
    const int tipo = m_cab.value(QStringLiteral("TipoComprobante")).toInt();
    const quint8 estado = estadoActual();
    m_reglas = ReglasEstadoComprobante(tipo, estado, opciones());

    m_tipo->setText(texto(m_cab, "NombreTipo"));
    m_numero->setText(texto(m_cab, "NroPtoVtaConCeros") + u'-' + texto(m_cab, "NroComprobanteConCeros"));
    m_fecha->setText(fecha(m_cab, "Fecha"));
    m_hora->setText(m_cab.value(QStringLiteral("Hora")).toTime().toString(QStringLiteral("HH:mm:ss")));
    m_estado->setText(texto(m_cab, "NombreEstado"));
    m_vence->setText(fecha(m_cab, "Vence"));
    m_libroIva->setText(fecha(m_cab, "FechaLibroIva"));
    m_fechaPago->setText(fecha(m_cab, "FechaPago"));
    m_codEmpresa->setText(texto(m_cab, "CodigoEmpresa"));
    m_nombreEmpresa->setText(texto(m_cab, "NombreEmpresa"));
    m_cuit->setText(texto(m_cab, "NroCuit"));
    m_condIva->setText(texto(m_cab, "NombreCondIVA"));
    m_codVendedor->setText(texto(m_cab, "CodigoVendedor"));
    m_nombreVendedor->setText(texto(m_cab, "NombreVendedor"));
    m_porcComision->setText(TextoImporte(numero(m_cab, "PorcComisionVendedor")));
    m_importeComision->setText(TextoImporte(numero(m_cab, "ImporteComisionVendedor")));
    m_concepto->setText(texto(m_cab, "Concepto"));
    m_usuario->setText(texto(m_cab, "Usuario"));
    m_id->setText(texto(m_cab, "Id_Comprobante"));
    m_total->setText(TextoImporte(numero(m_cab, "Total")));
    m_saldo->setText(TextoImporte(numero(m_cab, "Saldo")));
    m_noGravado->setText(TextoImporte(numero(m_cab, "NetoNoGravado")));
    m_gravado->setText(TextoImporte(numero(m_cab, "NetoGravado")));
    m_subTotal->setText(TextoImporte(numero(m_cab, "SubTotal")));
    m_iva->setText(TextoImporte(numero(m_cab, "Iva") + numero(m_cab, "IvaRni")));
    m_otrosTributos->setText(TextoImporte(numero(m_cab, "OtrosTributos")));
    const QString descuentos = texto(m_cab, "Descuentos").trimmed();
    m_lblDescuento->setVisible(!descuentos.isEmpty());
    m_descuento->setVisible(!descuentos.isEmpty());
    if (!descuentos.isEmpty()) {
        m_lblDescuento->setText(QStringLiteral("Descuento : ") + descuentos);
        m_descuento->setText(FormatFloat(QStringLiteral("0.00"), GetImporteDescuentoComprobante(id)));
    }

    // Colours of state and balance.
    pintar(m_estado, kBlanco);
    pintar(m_saldo, kCrema);
    if (estado == 1)
        pintar(m_estado, kLima);
    else if (estado == 2) {
        pintar(m_estado, kRojoClaro);
        pintar(m_saldo, kRojoClaro);
    } else if (estado == 3)
        pintar(m_estado, kAmarillo);

    // Currency panel.
    const bool conDivisa = DtMod && DtMod->SucursalBool(QStringLiteral("PreguntaDivisaAlFactura"));
    m_panelDivisa->setVisible(conDivisa);
    if (conDivisa) {
        const QChar d = texto(m_cab, "Divisa").isEmpty() ? u'P' : texto(m_cab, "Divisa").at(0);
        const QString eqTexto = texto(m_cab, "DivisaEq");
        const QChar e = eqTexto.isEmpty() ? d : eqTexto.at(0);
        const double cot = numero(m_cab, "CotizacionEq");
        const QString abrE = NombreAbrDivisaEstado(e);
        m_divisaComp->setText(QStringLiteral("Comprobante en ") + NombreAbrDivisaEstado(d));
        m_divisaCot->setText(
            QStringLiteral("Cotización ") + abrE + u' ' + FormatFloat(abrE + QStringLiteral(" 0.00"), cot));
        const double total = d == e || cot == 0 ? numero(m_cab, "Total") : numero(m_cab, "Total") / cot;
        m_divisaTotal->setText(QStringLiteral("Total en ") + abrE + u' ' + FormatFloat(abrE + QStringLiteral(" 0.00"), total));
    }

    // Commands and panels.
    m_btnVendedor->setVisible(m_reglas.cambiarVendedor);
    m_btnEliminar->setEnabled(m_reglas.eliminar);
    m_btnAnular->setEnabled(m_reglas.anular);
    m_btnEstado->setEnabled(m_reglas.cambiarEstado);
    m_btnSaldo->setVisible(m_reglas.cambiarSaldo);
    const bool impresora = G::imprimirComprobante || G::reimprimirFiscal || G::imprimirInventario;
    m_btnImprimir->setEnabled(m_reglas.imprimir && impresora);
    m_btnFinanciacion->setEnabled(m_reglas.financiacion && G::parametrosFinanciacion);
    m_panelVendedor->setVisible(m_reglas.panelVendedor);
    m_panelVendedor->setTitle(m_reglas.comoCobrador ? QStringLiteral("Cobrador") : QStringLiteral("Vendedor"));
    m_panelConcepto->setVisible(m_reglas.panelConcepto);
    m_lblFechaPago->setVisible(m_reglas.fechaPago);
    m_fechaPago->setVisible(m_reglas.fechaPago);
    m_libroIva->parentWidget()->setVisible(m_reglas.libroIva);
    m_lblLibroIva->setVisible(m_reglas.libroIva);
    m_btnLibroIva->setEnabled(m_reglas.libroIva);
    m_btnEditar->setVisible(m_reglas.editar);
    m_btnEditar->setEnabled(G::editarEnFacturador || G::editarXTotales);
    m_btnAsiento->setVisible(m_reglas.asiento);
    m_btnAsiento->setEnabled(static_cast<bool>(G::asentar));
    m_btnExpedicion->setEnabled(static_cast<bool>(G::expedicion));
    m_btnPami->setVisible(m_reglas.exportarPami);
    m_btnEtiquetas->setVisible(m_reglas.etiquetas);
    m_btnEtiquetas->setEnabled(static_cast<bool>(G::imprimirEtiquetas));
    m_btnResumen->setVisible(m_reglas.resumen);
    m_btnResumen->setEnabled(static_cast<bool>(G::imprimirResumen));
    m_btnMail->setEnabled(EsAccionHabilitada(accion("ActMailEnviarComprobantes")) && G::enviarPorMail);
    m_btnPagar->setEnabled(static_cast<bool>(G::pagarComision));
    m_btnConstatar->setEnabled(static_cast<bool>(G::constatar));
    m_btnInforme->setEnabled(G::informeAfectados && m_afectados.consulta->rowCount() > 0);
    m_lblId->setVisible(m_reglas.idVisible);
    m_id->setVisible(m_reglas.idVisible);
    m_btnDocEscanear->setEnabled(static_cast<bool>(G::escanear));
}

void TFrmComprobantesABM::mostrarActual()
{
    const int id = idActual();
    m_registros->setText(QStringLiteral("Registros Mostrados : ") + QString::number(cantidad()));
    AbrirImputacionesEstado(m_imputaciones.consulta, id);
    AbrirAfectadosEstado(m_afectados.consulta, id);
    refrescarCabecera();
    AbrirDetalleEstado(m_detalle.consulta, id, m_reglas.pendientes);
    AbrirConformacionEstado(m_conformacion.consulta, id);
    AbrirTasasIVAEstado(m_tasas.consulta, id);
    AbrirOtrosTributosEstado(m_tributos.consulta, id);
    AbrirDocumentosComprobante(m_documentos.consulta, id);
    refrescarGrilla(m_detalle, kCamposDetalle, kTitulosDetalle);
    refrescarGrilla(m_afectados, kCamposAplic, kTitulosAfectados);
    refrescarGrilla(m_imputaciones, kCamposAplic, kTitulosImputaciones);
    refrescarGrilla(m_conformacion, kCamposConformacion, kTitulosConformacion);
    refrescarGrilla(m_tasas, kCamposTasas, kTitulosTasas);
    refrescarGrilla(m_tributos, kCamposTributos, kTitulosTributos);
    refrescarGrilla(m_documentos, kCamposDocs, kTitulosDocs);
    m_btnInforme->setEnabled(G::informeAfectados && m_afectados.consulta->rowCount() > 0);
    m_boxTasas->setVisible(m_tasas.consulta->rowCount() > 0);

    // Concept mode: the lines show the concept alone.
    const QSqlRecord rd = m_detalle.consulta->record();
    for (const char* c : { "CodigoArticulo", "Cantidad", "PrecioUnitRenglon" })
        if (const int i = rd.indexOf(QLatin1String(c)); i >= 0)
            m_detalle.vista->setColumnHidden(i, m_reglas.modoConcepto);
    if (const int i = rd.indexOf(QStringLiteral("DescripcionArticulo")); i >= 0)
        m_detalle.consulta->setHeaderData(i, Qt::Horizontal,
            m_reglas.modoConcepto ? QStringLiteral("Concepto") : QStringLiteral("Descripción"));
    for (const char* c : { "Entregado", "Pendiente" })
        if (const int i = rd.indexOf(QLatin1String(c)); i >= 0)
            m_detalle.vista->setColumnHidden(i, !m_reglas.pendientes);

    // Pages: hidden ones are taken out of the tab bar, kept in their order.
    auto pagina = [this](QWidget* w, const QString& titulo, bool visible, int orden) {
        const int i = m_paginas->indexOf(w);
        if (visible && i < 0)
            m_paginas->insertTab(std::min(orden, m_paginas->count()), w, titulo);
        else if (!visible && i >= 0) {
            m_paginas->removeTab(i);
            w->hide();
        }
        if (visible)
            m_paginas->setTabText(m_paginas->indexOf(w), titulo);
    };
    const int docs = m_documentos.consulta->rowCount();
    pagina(m_pagDetalle, QStringLiteral("Detalle"), m_reglas.paginaDetalle, 1);
    pagina(m_pagAfectados, QStringLiteral("Comprob.Afectados"), true, 2);
    pagina(m_pagImputaciones, QStringLiteral("Imputaciones "), true, 3);
    pagina(m_pagConformacion, QStringLiteral("Conformación"), m_reglas.paginaConformacion, 4);
    pagina(m_pagDocumentos, QStringLiteral("Documentos (%1)").arg(docs), m_reglas.paginaDocumentos, 5);
    m_btnDocAbrir->setEnabled(docs > 0);
    m_btnDocDescargar->setEnabled(docs > 0);
    m_btnDocEliminar->setEnabled(docs > 0);
    m_titulo->setText(tituloDocumento());
}

void TFrmComprobantesABM::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageUp:
        anterior();
        return;
    case Qt::Key_PageDown:
        siguiente();
        return;
    case Qt::Key_Home:
        primero();
        return;
    case Qt::Key_End:
        ultimo();
        return;
    case Qt::Key_F2:
        accept();
        return;
    case Qt::Key_F3:
        buscar();
        return;
    case Qt::Key_F7:
        if (m_btnImprimir->isEnabled())
            imprimir();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// ---- Commands -----------------------------------------------------------------------------------

void TFrmComprobantesABM::abrirAnidado(int idComprobante)
{
    if (idComprobante > 0)
        AbrirComprobantesABM(idComprobante);
}

void TFrmComprobantesABM::buscar()
{
    SetOfTipoComprobante tipos = m_soTipos;
    SetOfEstadoComprobante estados;
    if (AbrirComprobantesTiposEstados(tipos, estados, true, false, false) != mrOk || tipos.estaVacio())
        return;
    const int k = ConjuntoPrimero(tipos);
    const bool compra = ConjuntoContiene(k, SCCompras);
    TREmpresa proveedor;
    LimpiaREmpresa(proveedor);
    if (compra
        && AbrirEmpresasCodigo(QStringLiteral("Proveedor"), proveedor, false, SetOfClasesEmpresas { 'P' }) != mrOk)
        return;
    for (;;) {
        quint16 idPtoVta = 0;
        QString ptoVta;
        QString nro;
        if (AbrirComprobantesSucursalYNumero(!compra, idPtoVta, ptoVta, nro) != mrOk)
            return;
        const int id = compra ? GetIdComprobanteEmisorXNro(k, int(proveedor.IdEmpresa), ptoVta, nro)
                              : GetIdComprobanteXNro(k, idPtoVta, nro);
        if (id > 0) {
            abrirAnidado(id);
            continue;
        }
        QString msj = QStringLiteral("No se encuentra ") + GetNombreTipoComp(k) + u' '
            + ptoVta.rightJustified(4, u'0') + u'-' + nro.rightJustified(8, u'0');
        if (compra)
            msj += QStringLiteral(" de ") + proveedor.Nombre;
        MsjError(msj);
    }
}

void TFrmComprobantesABM::tipo()
{
    SetOfTipoComprobante tipos;
    SetOfEstadoComprobante estados;
    if (AbrirComprobantesTiposEstados(tipos, estados, true, true, true) != mrOk)
        return;
    m_soTipos = tipos;
    m_soEstados = estados;
    m_soloUno = false;
    abrirIndice(FiltroComprobantesXTipos(tipos, estados));
}

void TFrmComprobantesABM::verDetalle()
{
    TRComprobante c;
    if (!LeerComprobante(idActual(), c))
        return;
    AbrirComprobanteDetalle(c);
    const int tipo = m_cab.value(QStringLiteral("TipoComprobante")).toInt();
    if (tipo == 10 || ConjuntoContiene(tipo, SCPedidosPresupuestos))
        mostrarActual();
}

void TFrmComprobantesABM::editar()
{
    const int tipo = m_cab.value(QStringLiteral("TipoComprobante")).toInt();
    if (tipo == 6 || tipo == 22 || tipo == 25 || tipo == 126) {
        const quint8 estado = estadoActual();
        if (estado != 5 && estado != 8) {
            MsjError(QStringLiteral("Imposible Editar un comprobante en su estado actual."));
            return;
        }
        if (G::editarEnFacturador)
            G::editarEnFacturador(idActual());
    } else if (G::editarXTotales)
        G::editarXTotales(idActual());
    mostrarActual();
}

void TFrmComprobantesABM::asiento()
{
    if (G::asentar)
        G::asentar(idActual());
}

void TFrmComprobantesABM::verExpedicion()
{
    if (G::expedicion)
        G::expedicion(idActual());
}

void TFrmComprobantesABM::financiacion()
{
    if (G::parametrosFinanciacion)
        G::parametrosFinanciacion(idActual());
}

void TFrmComprobantesABM::anularOEliminar(quint8 estado)
{
    if (!TienePermiso(estado == 3 ? 29 : 12, true))
        return;
    if (!AnulaOEliminaComprobante(idActual(), true, false, estado))
        return;
    if (cantidad() <= 1) {
        accept();
        return;
    }
    refrescarIndice();
}

void TFrmComprobantesABM::cambiarEstado()
{
    if (!TienePermiso(2, true))
        return;
    const int tipo = m_cab.value(QStringLiteral("TipoComprobante")).toInt();
    const quint8 destino = EstadoDestinoCambioEstado(tipo, estadoActual());
    if (destino == 0)
        return;
    SetOfTipoComprobante tipos { tipo };
    SetOfEstadoComprobante estados { destino };
    if (AbrirComprobantesTiposEstados(tipos, estados, false, false, true) != mrOk || estados.estaVacio())
        return;
    if (CambiarEstadoPedido(idActual(), ConjuntoPrimero(estados)))
        mostrarActual();
}

void TFrmComprobantesABM::cambiarSaldo()
{
    if (!TienePermiso(4, true))
        return;
    const int idEmpresa = m_cab.value(QStringLiteral("Id_Empresa")).toInt();
    const double saldoCta = GanchosEstadoComprobantes::saldoCtaCte ? GanchosEstadoComprobantes::saldoCtaCte(idEmpresa) : 0;
    const QString divisa = NombreAbrDivisaEstado(GetDivisaDeEmpresa(idEmpresa));
    if (!ConfirmaSiNo(QStringLiteral("Operación no recomendable, cambiar el saldo en forma manual\r"
                                     "podría generar diferencias entre el Saldo de Cta.Cte. : ")
            + divisa + u' ' + TextoImporte(saldoCta) + QStringLiteral("\ry el Saldo de Comprobantes Impagos, Continua?")))
        return;
    double saldo = numero(m_cab, "Saldo");
    if (AbrirFloatDlg(QStringLiteral("Cambie el Saldo"), true, 2, saldo) != mrOk)
        return;
    CambiarSaldoYEstadoComprobante(idActual(), saldo);
    mostrarActual();
}

void TFrmComprobantesABM::cambiarVendedor()
{
    if (!TienePermiso(3, true))
        return;
    const int tipo = m_cab.value(QStringLiteral("TipoComprobante")).toInt();
    const bool venta = tipo == 22 || tipo == 6 || ConjuntoContiene(tipo, SCVentas) || ConjuntoContiene(tipo, SCRemitos);
    const bool cobro = ConjuntoContiene(tipo, SCCobros);
    if (!venta && !cobro)
        return;
    if (venta)
        MsjInfo(QStringLiteral("Esta operacion cambia el Vendedor del Comprobante, Historicos y mueve la \r"
                               "comisión del anterior Vendedor al Nuevo Vendedor.\r"
                               "Debido a la complejidad, no se realiza el Cambio o Recalculo del \r"
                               "% de Comisión, sobre todo si se utilizan Tablas de Comisiones Diferenciales. "));
    if (!GanchosSelectores::elegirEmpresa)
        return;
    qint64 id = 0;
    if (GanchosSelectores::elegirEmpresa(venta ? QStringLiteral("Vendedores") : QStringLiteral("Cobradores"),
            venta ? u'V' : u'O', id)
            != mrOk
        || id <= 0)
        return;
    TREmpresa nuevo;
    if (!LeerEmpresa(LeerEmpXId, id, nuevo))
        return;
    bool cambiaComision = ConfirmaSiNo(QStringLiteral("Desea Cambiar la Comisión ?."));
    double porcentaje = numero(m_cab, "PorcComisionVendedor");
    if (cambiaComision && AbrirFloatDlg(QStringLiteral("Nueva Comisión :"), false, 2, porcentaje) != mrOk)
        return;
    if (venta)
        CambiaVendedorComprobante(idActual(), nuevo, cambiaComision, porcentaje);
    else
        CambiaCobradorComprobante(idActual(), nuevo, cambiaComision, porcentaje);
    mostrarActual();
}

void TFrmComprobantesABM::imprimir()
{
    if (!m_btnImprimir->isEnabled())
        return;
    const int id = idActual();
    const int tipo = m_cab.value(QStringLiteral("TipoComprobante")).toInt();
    m_btnImprimir->setEnabled(false);
    if (G::esPuntoDeVentaFiscal && G::esPuntoDeVentaFiscal(id)) {
        if (G::reimprimirFiscal)
            G::reimprimirFiscal(id);
    } else if (tipo == 11) {
        if (G::imprimirInventario)
            G::imprimirInventario(id);
    } else if (G::imprimirComprobante)
        G::imprimirComprobante(id);
    m_btnImprimir->setEnabled(true);
}

void TFrmComprobantesABM::enviarMail()
{
    const int tipo = m_cab.value(QStringLiteral("TipoComprobante")).toInt();
    const quint8 estado = estadoActual();
    if (!G::enviarPorMail || !(ConjuntoContiene(tipo, SCImprimibles) || estado == 3 || estado == 22))
        return;
    m_btnMail->setEnabled(false);
    G::enviarPorMail(idActual());
    m_btnMail->setEnabled(true);
}

void TFrmComprobantesABM::exportarPami()
{
    ExportarComprobantePAMI(idActual());
}

void TFrmComprobantesABM::imprimirResumen()
{
    const int tipo = m_cab.value(QStringLiteral("TipoComprobante")).toInt();
    if (G::imprimirResumen && m_btnImprimir->isEnabled() && ConjuntoContiene(tipo, SCImprimibles)
        && (ConjuntoContiene(tipo, SCFacturasVenta) || ConjuntoContiene(tipo, SCNCreditoVenta)))
        G::imprimirResumen(idActual());
}

void TFrmComprobantesABM::imprimirEtiquetas()
{
    if (G::imprimirEtiquetas)
        G::imprimirEtiquetas(idActual());
}

void TFrmComprobantesABM::pagarComision()
{
    if (G::pagarComision)
        G::pagarComision(idActual());
}

void TFrmComprobantesABM::constatar()
{
    if (G::constatar)
        G::constatar(idActual());
}

void TFrmComprobantesABM::cambiarLibroIva()
{
    QDate fecha = m_cab.value(QStringLiteral("FechaLibroIva")).toDate();
    if (AbrirDlgFecha(QStringLiteral("Fecha Libro I.V.A."), fecha) != mrOk)
        return;
    SetFechaLibroIVAComprobante(idActual(), fecha);
    refrescarCabecera();
}

void TFrmComprobantesABM::informeAfectados()
{
    QStringList ids;
    const int col = m_afectados.consulta->record().indexOf(QStringLiteral("Id_ComprobanteAfectado"));
    for (int r = 0; r < m_afectados.consulta->rowCount(); ++r)
        ids << m_afectados.consulta->index(r, col).data().toString();
    if (ids.isEmpty() || !G::informeAfectados)
        return;
    G::informeAfectados(
        QStringLiteral("Comprobantes asociados a ") + GetNombreAbrevYNroComprobante(idActual()),
        u'(' + ids.join(u',') + u')');
}

void TFrmComprobantesABM::alDobleClic(TGrilla& g, const QModelIndex& indice)
{
    const QSqlRecord r = g.consulta->record(g.formato->mapToSource(indice).row());
    if (&g == &m_detalle) {
        if (G::abrirArticulo)
            G::abrirArticulo(r.value(QStringLiteral("Id_Articulo")).toInt());
    } else if (&g == &m_afectados || &g == &m_imputaciones) {
        abrirAnidado(r.value(&g == &m_afectados ? QStringLiteral("Id_ComprobanteAfectado")
                                                : QStringLiteral("Id_Comprobante"))
                .toInt());
        mostrarActual();
    } else if (&g == &m_conformacion) {
        const int mov = r.value(QStringLiteral("TipoMovCaja")).toInt();
        const int idModo = r.value(QStringLiteral("Id_ComprobanteModoPago")).toInt();
        const bool tecnico = Ganchos::EsUsuarioTecnico();
        if (mov == 4 || mov == 5) {
            if (G::abrirCheque)
                G::abrirCheque(idModo);
        } else if (mov == 6) {
            if (tecnico)
                MsjInfo(QStringLiteral("Agregar Opción Mostrar Cupon Tarjeta"));
        } else if (mov == 3 || mov == 9) {
            if (tecnico)
                MsjInfo(QStringLiteral("Operación en Efectivo, o Saldo de Cta.Cte, no posee detalle adicional."));
        } else if (mov == 7 || mov == 8 || (mov >= 10 && mov <= 13)) {
            if (idModo > 0 && AbrirComprobantesABM(idModo) == mrOk)
                AbrirConformacionEstado(m_conformacion.consulta, idActual());
        }
    } else if (&g == &m_documentos)
        abrirDocumento();
}

// ---- Attached files -----------------------------------------------------------------------------

qint64 TFrmComprobantesABM::idDocumentoActual() const
{
    const QModelIndex i = m_documentos.vista->currentIndex();
    const int fila = i.isValid() ? m_documentos.formato->mapToSource(i).row() : 0;
    if (fila >= m_documentos.consulta->rowCount())
        return 0;
    return m_documentos.consulta->record(fila).value(QStringLiteral("Id_CompsDoc")).toLongLong();
}

void TFrmComprobantesABM::agregarDocumento(const QString& nombre, const QByteArray& bytes)
{
    if (AgregarDocumentoComprobante(idActual(), nombre, bytes))
        mostrarActual();
}

void TFrmComprobantesABM::subir()
{
    const QString archivo = QFileDialog::getOpenFileName(this, QStringLiteral("Subir Documento"));
    if (archivo.isEmpty())
        return;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MsjError(QStringLiteral("No se puede leer el archivo \"") + archivo + u'"');
        return;
    }
    agregarDocumento(archivo, f.readAll());
}

void TFrmComprobantesABM::escanear()
{
    QByteArray jpeg;
    if (G::escanear && G::escanear(QStringLiteral("Escanear Comprobante"), jpeg))
        agregarDocumento(NombreDocumentoEscaneado(QDateTime::currentDateTime()), jpeg);
}

void TFrmComprobantesABM::abrirDocumento()
{
    QString nombre;
    QByteArray bytes;
    if (LeerDocumentoComprobante(idDocumentoActual(), nombre, bytes))
        AbrirArchivoAdjunto(nombre, bytes);
}

void TFrmComprobantesABM::descargarDocumento()
{
    QString nombre;
    QByteArray bytes;
    if (!LeerDocumentoComprobante(idDocumentoActual(), nombre, bytes))
        return;
    const QString local = NombreArchivoSeguro(nombre);
    const QString ext = ExtensionArchivoServidor(local);
    const QString filtro = ext.isEmpty() ? QString()
                                         : QStringLiteral("Archivos ") + ext + QStringLiteral(" (*") + ext + u')';
    const QString destino = QFileDialog::getSaveFileName(this, QStringLiteral("Descargar"), local, filtro);
    if (destino.isEmpty())
        return;
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        MsjError(QStringLiteral("No se puede escribir el archivo \"") + destino + u'"');
}

void TFrmComprobantesABM::eliminarDocumento()
{
    const qint64 id = idDocumentoActual();
    if (id <= 0 || !ConfirmaSiNo(QStringLiteral("Desea eliminar el documento ?")))
        return;
    if (EliminarDocumentoComprobante(id))
        mostrarActual();
}

// ---- Slots --------------------------------------------------------------------------------------

int tomarLugar()
{
    for (int i = 0; i < kMaxVisoresComprobantes; ++i)
        if (!g_visores[i])
            return i;
    return -1;
}

int mostrar(TFrmComprobantesABM& f, int lugar)
{
    g_visores[lugar] = &f;
    const int r = f.exec();
    g_visores[lugar] = nullptr;
    return r == QDialog::Accepted ? mrOk : mrCancel;
}

} // namespace

int VisoresComprobantesAbiertos()
{
    int n = 0;
    for (const auto& v : g_visores)
        n += v ? 1 : 0;
    return n;
}

int AbrirComprobantesABM(int idComprobante)
{
    if (idComprobante <= 0 || !TienePermiso(6, true))
        return mrCancel;
    for (const auto& v : g_visores)
        if (v && v->idActual() == idComprobante) {
            MsjInfo(QStringLiteral("El comprobante, ya se encuentra abierto"));
            return mrCancel;
        }
    const int lugar = tomarLugar();
    if (lugar < 0) {
        MsjError(QStringLiteral("Hay demasiados comprobantes abiertos, cierre alguno para continuar."));
        return mrCancel;
    }
    TFrmComprobantesABM f(QApplication::activeWindow());
    f.findChild<QWidget*>(QStringLiteral("pnlNavegacion"))->hide();
    f.setSoloUno(true);
    if (MsjSinResultado(f.abrirIndice(FiltroComprobanteXId(idComprobante))))
        return mrCancel;
    f.setWindowTitle(f.tituloDocumento());
    f.findChild<QLabel*>(QStringLiteral("lblTitulo"))->setText(f.tituloDocumento());
    if (f.estadoActual() == 22) {
        MsjInfo(QStringLiteral("Comprobante eliminado"));
        return mrCancel;
    }
    return mostrar(f, lugar);
}

int AbrirComprobantesABMXTipos(const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados)
{
    if (!TienePermiso(6, false))
        return mrCancel;
    const int lugar = tomarLugar();
    if (lugar < 0) {
        MsjError(QStringLiteral("Hay demasiados comprobantes abiertos, cierre alguno para continuar."));
        return mrCancel;
    }
    TFrmComprobantesABM f(QApplication::activeWindow());
    f.setConjuntos(tipos, estados);
    f.setSoloUno(false);
    f.findChild<QLabel*>(QStringLiteral("lblTitulo"))->setText(QStringLiteral("Estado de Comprobantes"));
    if (f.abrirIndice(FiltroComprobantesXTipos(tipos, estados)) == 0)
        return mrCancel;
    f.setWindowTitle(QStringLiteral("Estado de Comprobantes"));
    return mostrar(f, lugar);
}
