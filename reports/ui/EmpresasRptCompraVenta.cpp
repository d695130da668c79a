#include "EmpresasRptCompraVenta.h"

#include "ArticulosABMDatos.h"
#include "ClaseEmpresa.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "EmpresasCategorias.h"
#include "EmpresasCategoriasABM.h"
#include "EmpresasCodigo.h"
#include "FechaDesdeHasta.h"
#include "MovimientosAIncluir.h"
#include "ReporteGrilla.h"
#include "ReporteListado.h"
#include "RptVentasComun.h"
#include "RubrosArticulos.h"
#include "Zonas.h"
#include "ZonasABM.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr qreal kAlto = 10;
constexpr Qt::Alignment kDer = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kIzq = Qt::AlignLeft | Qt::AlignVCenter;

TColumnaReporte texto(const char* titulo, const char* columna, qreal ancho)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), ancho, TFormatoCampo::Texto, kIzq };
}

TColumnaReporte numero(const char* titulo, const char* columna, qreal ancho, bool totaliza = false)
{
    return { QString::fromUtf8(titulo), QLatin1String(columna), ancho, TFormatoCampo::Importe, kDer,
        totaliza };
}

std::function<QString(const QVariant&)> conMascara(const QString& mascara)
{
    if (mascara.isEmpty())
        return {};
    return
        [mascara](const QVariant& v) { return v.isNull() ? QString() : FormatFloat(mascara, v.toDouble()); };
}

bool ejecutar(const QString& propietario, const QString& componente, const QStringList& sql, QSqlQuery& q)
{
    ConsultaSQL c(propietario, componente);
    c.query().setForwardOnly(true);
    if (!c.ejecutar(sql))
        return false;
    q = c.tomar();
    return true;
}

TReporte declararUltCompraVenta(const QString& titulo)
{
    TListado l = NuevoListado(titulo, titulo, QPageLayout::Portrait,
        {
            texto("Código", "Codigo", 44),
            texto("Razón Social", "Nombre", 130),
            texto("C.U.I.T.", "Cuit", 56),
            texto("Teléfono", "Telefono", 70),
            texto("Vendedor", "Vendedor", 40),
            { QStringLiteral("Ult.Operación"), QStringLiteral("Fecha"), 44, TFormatoCampo::Fecha,
                Qt::AlignCenter },
            { QStringLiteral("hace Días"), QStringLiteral("Dias"), 34, TFormatoCampo::Texto, kDer },
            texto("Dirección", "Direccion", 110),
            texto("Localidad", "Localidad", 80),
            texto("Provincia", "Provincia", 70),
        });
    TReporte& r = l.reporte;
    for (TElementoBanda& e : r.detalle.elementos)
        if (e.formato == TFormatoCampo::Fecha)
            e.mascara = QStringLiteral("dd/MM/yy");
    // One company per band, a rule under it.
    r.detalle.alto = kAlto + 2;
    r.detalle.Agregar(Linea(0, kAlto + 1, 0, 0.5));
    r.totalesPagina = {};
    return r;
}

} // namespace

// ---- Last purchase or sale ----------------------------------------------------------------------

TReporteCompuesto ComponerUltCompraVenta(const TParamUltCompraVenta& p, int* filas)
{
    QSqlQuery q;
    ejecutar(QStringLiteral("FrmEmpresasRptCompraVenta"), QStringLiteral("MyQUltCompraVenta"),
        SqlUltCompraVenta(p), q);
    return ComponerListado(declararUltCompraVenta(TituloUltCompraVenta(p)), q, filas);
}

void AbrirEmpresasRptCompraVenta()
{
    TParamUltCompraVenta p;
    if (SeleccionarMovimientosAIncluir(p.Tipos, p.TituloTipos, p.IdsPtosVta) != mrOk)
        return;
    p.Clases = SetOfClasesEmpresas { '*' };
    if (AbrirClaseEmpresa(p.Clases) != mrOk)
        return;
    int zona = 0;
    if (AbrirZonasABM(false, zona) == mrOk)
        p.IdZona = zona;
    ConsultaSQL c(QStringLiteral("FrmEmpresasRptCompraVenta"), QStringLiteral("MyQUltCompraVenta"));
    if (!c.ejecutar(SqlUltCompraVenta(p)))
        return;
    auto* modelo = new QSqlQueryModel;
    modelo->setQuery(c.tomar());
    while (modelo->canFetchMore())
        modelo->fetchMore();
    if (MsjSinResultado(modelo->rowCount())) {
        delete modelo;
        return;
    }
    const QString titulo = TituloUltCompraVenta(p);
    const QStringList grilla { QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Telefono"),
        QStringLiteral("Fecha"), QStringLiteral("TipoYNroComprobanteLegal"), QStringLiteral("Dias") };
    const QSqlRecord campos = modelo->record();
    modelo->setHeaderData(campos.indexOf(QStringLiteral("TipoYNroComprobanteLegal")), Qt::Horizontal,
        QStringLiteral("Comprobante"));
    auto* f = new TFrmReporteGrilla(
        titulo, QStringLiteral("&Reporte [F7]"), modelo,
        [titulo](TFuenteReporte& filas) { return ComponerReporte(declararUltCompraVenta(titulo), filas); },
        QApplication::activeWindow());
    f->setObjectName(QStringLiteral("FrmEmpresasRptCompraVenta"));
    for (int i = 0; i < campos.count(); ++i)
        f->grilla()->setColumnHidden(i, !grilla.contains(campos.fieldName(i)));
    f->grilla()->resizeColumnsToContents();
    if (auto* salir = f->findChild<QPushButton*>(QStringLiteral("BtnCerrar")))
        salir->setText(QStringLiteral("Salir"));
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), f);
    QObject::connect(f2, &QShortcut::activated, f, &QDialog::accept);
    f->exec();
    delete f;
}

// ---- Operations by company ----------------------------------------------------------------------

namespace {

struct TColumna {
    const char* titulo;
    const char* columna;
    qreal x;
    qreal ancho;
    TFormatoCampo formato;
    bool derecha;
};

const TColumna kLineas[] = {
    { "Fecha", "Fecha", 0, 36, TFormatoCampo::Fecha, false },
    { "Código", "CodigoArticulo", 38, 50, TFormatoCampo::Texto, false },
    { "Descripción", "DescripcionArticulo", 90, 190, TFormatoCampo::Texto, false },
    { "Cantidad", "Cantidad", 282, 44, TFormatoCampo::Importe, true },
    { "PrecioUnit CDesc", "PrecioCD", 328, 60, TFormatoCampo::Importe, true },
    { "Total", "PrecioTotal", 390, 60, TFormatoCampo::Importe, true },
    { "Comprobante", "TipoYNroComprobanteLegal", 454, 90, TFormatoCampo::Texto, false },
    { "Rubro", "Rubro", 546, 30, TFormatoCampo::Entero, true },
    { "Divisa", "DivisaSimbolo", 580, 30, TFormatoCampo::Texto, false },
};

TReporte declararMovPorEmpresas(const TTitulosRpt& t)
{
    TReporte r = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Portrait, {}).reporte;
    r.encabezadoColumnas = {};
    r.totalesPagina = {};
    r.resumen = {};
    r.detalle = {};
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const auto unidades = conMascara(GetFormatoUnidades());
    const auto precio = conMascara(GetFormatoPrecio());

    TGrupoReporte empresa;
    empresa.columna = QStringLiteral("Id_Empresa");
    TBandaReporte& h = empresa.encabezado;
    h.alto = 3 * kAlto + 8;
    h.Agregar(Linea(0, 1, 0));
    h.Agregar(Etiqueta(QRectF(0, 3, 40, kAlto), QStringLiteral("Empresa :")).Fuente(negrita));
    const auto dato = [&h, &negrita](qreal x, qreal y, qreal ancho, const char* columna) {
        h.Agregar(Campo(QRectF(x, y, ancho, kAlto), QLatin1String(columna), TFormatoCampo::Texto)
                      .Fuente(negrita)
                      .Nombre(QLatin1String(columna)));
    };
    dato(42, 3, 50, "CodigoEmpresa");
    dato(94, 3, 190, "NombreEmpresa");
    dato(286, 3, 150, "Direccion");
    dato(438, 3, 110, "Localidad");
    dato(550, 3, 90, "Telefono");
    h.Agregar(Etiqueta(QRectF(0, 3 + kAlto, 40, kAlto), QStringLiteral("Contacto :")));
    dato(42, 3 + kAlto, 150, "Contacto");
    h.Agregar(Etiqueta(QRectF(196, 3 + kAlto, 40, kAlto), QStringLiteral("CodVend:")));
    dato(238, 3 + kAlto, 50, "CodigoVendedor");
    h.Agregar(Etiqueta(QRectF(292, 3 + kAlto, 30, kAlto), QStringLiteral("Email :")));
    dato(324, 3 + kAlto, 200, "Email");
    for (const TColumna& c : kLineas) {
        const Qt::Alignment a = c.derecha ? kDer : kIzq;
        h.Agregar(Rectangulo(QRectF(c.x, 5 + 2 * kAlto, c.ancho, kAlto), QColor(0xD4, 0xD0, 0xC8), 0));
        h.Agregar(Etiqueta(QRectF(c.x, 5 + 2 * kAlto, c.ancho, kAlto), QString::fromUtf8(c.titulo), a));
        TElementoBanda v = Campo(QRectF(c.x, 0, c.ancho, kAlto), QLatin1String(c.columna), c.formato, a);
        if (c.formato == TFormatoCampo::Fecha)
            v.mascara = QStringLiteral("dd/MM/yy");
        if (QLatin1String(c.columna) == QLatin1String("Cantidad"))
            v.formatear = unidades;
        else if (QLatin1String(c.columna) == QLatin1String("PrecioCD"))
            v.formatear = precio;
        r.detalle.Agregar(v.Nombre(QLatin1String(c.columna)));
    }
    r.detalle.alto = kAlto;
    empresa.pie.alto = kAlto + 4;
    empresa.pie.Agregar(
        Etiqueta(QRectF(282, 1, 106, kAlto), QStringLiteral("Total Empresa:"), kDer).Fuente(negrita));
    empresa.pie.Agregar(
        Total(QRectF(390, 1, 60, kAlto), TTotal::Suma, QStringLiteral("PrecioTotal"), TAmbitoTotal::Grupo)
            .Formato(TFormatoCampo::Importe)
            .Fuente(negrita)
            .Nombre(QStringLiteral("TotalEmpresa")));
    r.grupos << empresa;

    r.resumen.alto = kAlto + 8;
    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(
        Etiqueta(QRectF(2, 4, 110, kAlto), QStringLiteral("Cantidad de Comprobantes :")).Fuente(negrita));
    r.resumen.Agregar(Total(QRectF(114, 4, 40, kAlto), TTotal::Cuenta, QString(), TAmbitoTotal::Reporte)
                          .Alinear(kIzq)
                          .Fuente(negrita)
                          .Nombre(NombresListado::CantReng));
    r.resumen.Agregar(
        Total(QRectF(390, 4, 60, kAlto), TTotal::Suma, QStringLiteral("PrecioTotal"), TAmbitoTotal::Reporte)
            .Formato(TFormatoCampo::Importe)
            .Fuente(negrita)
            .Nombre(QStringLiteral("TotalFinalTotal")));
    return r;
}

} // namespace

TReporteCompuesto ComponerMovPorEmpresas(const TParamMovPorEmpresas& p, const QString& divisa, int* filas)
{
    QSqlQuery q;
    ejecutar(QStringLiteral("FrmArticulosRptMovimientosPorEmpresas"), QStringLiteral("MyQMov"),
        SqlMovPorEmpresas(p, divisa), q);
    return ComponerListado(declararMovPorEmpresas(TitulosMovPorEmpresas(p)), q, filas);
}

void PrevisualizarMovPorEmpresas(const TParamMovPorEmpresas& p)
{
    QStringList divisas;
    if (!DivisasDeReporte(
            QStringLiteral("FrmArticulosRptMovimientosPorEmpresas"), SqlDivisasMovPorEmpresas(p), divisas))
        return;
    for (const QString& d : divisas) {
        int filas = 0;
        const TReporteCompuesto r = ComponerMovPorEmpresas(p, d, &filas);
        if (!MsjSinResultado(filas))
            PrevisualizarReporte(r, QApplication::activeWindow());
    }
}

void AbrirArticulosRptMovimientosPorEmpresas()
{
    TParamMovPorEmpresas p;
    // Cancelling the categories goes back to the dates.
    while (true) {
        if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk)
            return;
        if (AbrirRubrosDeArticulos(p.Rubros, p.RubrosRango) == mrOk)
            break;
    }
    if (PreguntaPorVendedor()
        && AbrirEmpresasCodigo(QStringLiteral("Vendedor"), p.Vendedor, false, SetOfClasesEmpresas { 'V' })
            != mrOk)
        p.Vendedor = TREmpresa();
    int zona = 0;
    if (AbrirZonasABM(false, zona) == mrOk && zona) {
        p.IdZona = zona;
        p.CodigoZona = GetCodigoZona(zona);
    }
    quint16 cat = 0;
    if (AbrirEmpresasCategoriasABM(QStringLiteral("Seleccione una Categoria de Empresa"), false, cat) == mrOk
        && cat) {
        p.IdCategoria = cat;
        p.Categoria = GetNombreCategoriaEmpresa(cat);
    }
    PrevisualizarMovPorEmpresas(p);
}

// ---- Totals by category -------------------------------------------------------------------------

TReporteCompuesto ComponerTotalesRubros(const TParamTotalesRubros& p, bool costos, int* filas)
{
    QList<TColumnaReporte> cols {
        texto("Rubro", "Rubros", 250),
        numero("Total Cantidad", "TotalCantidad", 80, true),
    };
    if (costos)
        cols << numero("Total Costo", "TotalCosto", 90, true);
    cols << numero("Total", "TotalPrecio", 90, true);
    if (costos)
        cols << numero("Total Diferencia", "TotalDiferencia", 90, true);
    const TTitulosRpt t = TitulosTotalesRubros(p);
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Portrait, cols);
    TReporte& r = l.reporte;
    r.totalesPagina = {};
    r.resumen = {};
    QFont negrita = r.fuente;
    negrita.setBold(true);
    r.resumen.alto = kAlto + 8;
    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(Etiqueta(QRectF(2, 4, 80, kAlto + 2), QStringLiteral("Totales :")).Fuente(negrita));
    const auto unidades = conMascara(GetFormatoUnidades());
    const auto precio = conMascara(GetFormatoPrecio());
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].totaliza)
            r.resumen.Agregar(Total(QRectF(l.xs[i] - 20, 4, cols[i].ancho + 20, kAlto + 2), TTotal::Suma,
                cols[i].columna, TAmbitoTotal::Reporte)
                                  .Formato(TFormatoCampo::Importe)
                                  .Fuente(negrita)
                                  .Nombre(NombresListado::TotalFinal + cols[i].columna));
    for (TBandaReporte* b : { &r.detalle, &r.resumen })
        for (TElementoBanda& e : b->elementos)
            if (e.formato == TFormatoCampo::Importe) {
                const auto f = e.columna == QLatin1String("TotalCantidad") ? unidades : precio;
                if (f)
                    e.formatear = f;
            }
    QSqlQuery q;
    ejecutar(QStringLiteral("FrmArticulosRptMovimientosTotalesRubros"), QStringLiteral("MyQMovimientos"),
        SqlTotalesRubros(p), q);
    return ComponerListado(r, q, filas);
}

void AbrirArticulosRptMovimientosTotalesRubros()
{
    TParamTotalesRubros p;
    QString titulo;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), p.Desde, p.Hasta) != mrOk
        || AbrirRubrosDeArticulos(p.Rubros, p.RubrosRango) != mrOk
        || SeleccionarMovimientosAIncluir(p.Tipos, titulo, p.IdsPtosVta) != mrOk)
        return;
    int filas = 0;
    const TReporteCompuesto r = ComponerTotalesRubros(p, TienePermiso(kPermisoVerCostos, false), &filas);
    if (!MsjSinResultado(filas))
        PrevisualizarReporte(r, QApplication::activeWindow());
}

// ---- The order dialog ---------------------------------------------------------------------------

namespace {

class TFrmEmpresasRptCompraVentaSelecOrden : public QDialog {
public:
    TFrmEmpresasRptCompraVentaSelecOrden()
        : QDialog(QApplication::activeWindow())
    {
        setObjectName(QStringLiteral("FrmEmpresasRptCompraVentaSelecOrden"));
        setWindowTitle(QStringLiteral("Seleccione Orden"));
        auto* cuerpo = new QVBoxLayout(this);
        const QStringList captions { QStringLiteral("Código"), QStringLiteral("Nombre"),
            QStringLiteral("Total Venta"), QStringLiteral("Diferencia"), QStringLiteral("% Ganancia") };
        for (int i = 0; i < captions.size(); ++i) {
            auto* b = new QRadioButton(captions[i], this);
            b->setObjectName(QStringLiteral("RBOrden%1").arg(i));
            m_grupo.addButton(b, i);
            cuerpo->addWidget(b);
        }
        m_grupo.button(0)->setChecked(true);
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        aceptar->setDefault(true);
        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        cancelar->setObjectName(QStringLiteral("BtnCancelar"));
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        auto* botones = new QHBoxLayout;
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        cuerpo->addLayout(botones);
        auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
        f2->setContext(Qt::WindowShortcut);
        connect(f2, &QShortcut::activated, this, &QDialog::accept);
    }

    QString orden() const { return OrdenesCompraVenta().value(m_grupo.checkedId()); }

private:
    QButtonGroup m_grupo;
};

} // namespace

int AbrirEmpresasRptCompraVentaSelecOrden(QString& orden)
{
    TFrmEmpresasRptCompraVentaSelecOrden f;
    const int r = f.exec() == QDialog::Accepted ? mrOk : mrCancel;
    if (r == mrOk)
        orden = f.orden();
    return r;
}
