#include "ArticulosRptStock.h"

#include "AplicaPermisos.h"
#include "ArticulosMarcasABM.h"
#include "ArticulosRptComun.h"
#include "Depositos.h"
#include "DepositosABM.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "EmpresasCodigo.h"
#include "FechaDesdeHasta.h"
#include "Linea.h"
#include "RubrosArticulos.h"
#include "TiposDePrecios.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

constexpr Qt::Alignment kDer = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kIzq = Qt::AlignLeft | Qt::AlignVCenter;

TColumnaReporte texto(const QString& titulo, const char* columna, qreal ancho)
{
    return { titulo, QLatin1String(columna), ancho, TFormatoCampo::Texto, kIzq };
}

TColumnaReporte numero(const QString& titulo, const char* columna, qreal ancho, bool totaliza = false)
{
    return { titulo, QLatin1String(columna), ancho, TFormatoCampo::Importe, kDer, totaliza };
}

QString mascara(const QString& m)
{
    return m.isEmpty() ? QStringLiteral("#,##0.00") : m;
}

bool usaMarcas()
{
    return DtMod && DtMod->SucursalBool(QStringLiteral("UsaMarcasEnArticulos"));
}

// Whether the session user may work per warehouse (the action the report forms carry).
bool usaDepositos()
{
    QWidget dueno;
    dueno.setObjectName(QStringLiteral("FrmArticulosRptStock"));
    auto* accion = new QAction(&dueno);
    accion->setObjectName(QStringLiteral("ActUsaDepositos"));
    dueno.addAction(accion);
    AplicaPermisosUsuario(&dueno);
    return EsAccionHabilitada(accion);
}

void previsualizar(const TReporteCompuesto& r, int filas)
{
    if (!MsjSinResultado(filas))
        PrevisualizarReporte(r, QApplication::activeWindow());
}

class TFrmDlgOrderBy : public DialogoBase {
public:
    TFrmDlgOrderBy()
        : DialogoBase(PropietarioDialogo(), false, QStringLiteral("&Aceptar[F2]"))
    {
        setObjectName(QStringLiteral("FrmDlgOrderBy"));
        setWindowTitle(QStringLiteral("Seleccione un Orden de presentacion"));
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_grupo = new QButtonGroup(this);
        const char* const kOpciones[]
            = { "Codigo", "Descripcion / Nombre", "Valor ascedente", "Valor descendente" };
        for (int i = 0; i < 4; ++i) {
            auto* r = new QRadioButton(QString::fromUtf8(kOpciones[i]), this);
            r->setObjectName(QStringLiteral("RdBtn%1").arg(i + 1));
            m_grupo->addButton(r, i + 1);
            m_cuerpo->addWidget(r);
        }
        CentrarEnVentanaPrincipal(this);
    }
    quint8 orden() const { return m_grupo->checkedId() > 0 ? quint8(m_grupo->checkedId()) : 0; }

private:
    QButtonGroup* m_grupo;
};

} // namespace

TReporteCompuesto ComponerRptStockCritico(const TParamStockCritico& p, int* filas)
{
    const TTitulosRpt t = TitulosStockCritico(p);
    QList<TColumnaReporte> c { texto(QStringLiteral("Codigo"), "Codigo", 60),
        texto(QStringLiteral("Descripción"), "Descripcion", 230),
        texto(QStringLiteral("Marca"), "Marca", 80) };
    if (p.IdDep)
        c << texto(QStringLiteral("Ubicación"), "Ubicacion", 70);
    c << numero(QStringLiteral("Stock Actual"), "Stock", 60)
      << numero(QStringLiteral("Stock Mínimo"), "StockMinimo1", 60)
      << texto(QStringLiteral("Rubro"), "Rubro", 30);
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Portrait, c);
    FormatoColumnas(l, { QStringLiteral("Stock"), QStringLiteral("StockMinimo1") }, GetFormatoUnidades());
    QSqlQuery q;
    AbrirRptArticulosStock(QStringLiteral("FrmArticulosRptStockCritico"), SqlStockCritico(p), q);
    return ComponerListado(l.reporte, q, filas);
}

TReporteCompuesto ComponerRptStockValorizado(const TParamStockValorizado& p, int* filas)
{
    const TTitulosRpt t = TitulosStockValorizado(p);
    QList<TColumnaReporte> c { texto(QStringLiteral("Codigo"), "Codigo", 70),
        texto(QStringLiteral("Descripción"), "Descripcion", 260) };
    if (p.UsaMarcas)
        c << texto(QStringLiteral("Marca"), "Marca", 90);
    c << numero(QStringLiteral("Stock Actual"), "Stock", 66)
      << numero(QStringLiteral("Paquetes"), "Paquetes", 66, true)
      << numero(QStringLiteral("Precio ") + p.NombrePrecio, "PrecioSelec", 80)
      << numero(QStringLiteral("Precio X Stock"), "StockValorizado", 90, true)
      << texto(QStringLiteral("Rubro"), "Rubro", 30);
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Landscape, c);
    FormatoColumnas(l, { QStringLiteral("Stock") }, GetFormatoUnidades());
    FormatoColumnas(l, { QStringLiteral("PrecioSelec"), QStringLiteral("StockValorizado") },
        GetFormatoPrecio(), TPartesFormato::Detalle);
    FormatoColumnas(l, { QStringLiteral("Paquetes") }, GetFormatoPrecio(), TPartesFormato::Detalle);
    FormatoColumnas(l, { QStringLiteral("Paquetes"), QStringLiteral("StockValorizado") }, GetFormatoImporte(),
        TPartesFormato::Totales);
    LeyendaResumen(l, QStringLiteral("Totales :"));
    if (p.XDeposito) {
        QString deposito;
        if (p.IdDep) {
            QString cod, nom;
            GetCodigoNombreDeposito(p.IdDep, cod, nom);
            deposito = cod + QStringLiteral(" - ") + nom;
        } else {
            GetCodNomDepositos(p.IdsDepositos, deposito);
        }
        TBandaReporte& b = l.reporte.bandaTitulo;
        b.Agregar(Etiqueta(QRectF(0, 0, 0, 12), QStringLiteral("Stock en depósito : ") + deposito)
                      .Negrita()
                      .Nombre(QStringLiteral("QRLblDeposito")));
        b.alto = 16;
    }
    QSqlQuery q;
    AbrirRptArticulosStock(QStringLiteral("FrmArticulosRptStockValorizado"), SqlStockValorizado(p), q);
    return ComponerListado(l.reporte, q, filas);
}

TReporteCompuesto ComponerRptArticulosConInsumos(
    const QString& rubrosIN, const QString& rubrosTexto, int* articulos)
{
    const TTitulosRpt t = TitulosArticulosConInsumos(rubrosTexto);
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Portrait,
        { texto(QStringLiteral("Cod.Artículo"), "Codigo", 70),
            texto(QStringLiteral("Descripción"), "Descripcion", 250),
            numero(QStringLiteral("Costo"), "CostoUltimaCompra", 60),
            numero(QStringLiteral("% RecPub"), "Recargos1", 46),
            numero(QStringLiteral("Precio Pub."), "PrecioVenta1", 60),
            texto(QStringLiteral("Divisa"), "Divisa", 34), texto(QStringLiteral("Rubro"), "Rubro", 30) });
    TReporte& r = l.reporte;
    // Each article line heads its inputs, with a rule above it.
    TGrupoReporte g;
    g.columna = QStringLiteral("Id_Articulo");
    g.encabezado = r.detalle;
    g.encabezado.Agregar(Linea(0, 0, 0));
    for (TElementoBanda& e : g.encabezado.elementos)
        if (e.tipo == TTipoElemento::Texto)
            e.negrita = true;
    r.grupos << g;
    const QString insumos = mascara(GetFormatoInsumos());
    r.detalle = TBandaReporte {};
    r.detalle.alto = 10;
    r.detalle.Agregar(
        Campo(QRectF(20, 0, 60, 10), QStringLiteral("CodigoInsumo")).Nombre(QStringLiteral("CodigoInsumo")));
    r.detalle.Agregar(Campo(QRectF(84, 0, 240, 10), QStringLiteral("DescripcionInsumo"))
                          .Nombre(QStringLiteral("DescripcionInsumo")));
    TElementoBanda cant
        = Campo(QRectF(330, 0, 60, 10), QStringLiteral("Cantidad"), TFormatoCampo::Automatico, kDer);
    cant.formatear = [insumos](const QVariant& v) { return FormatFloat(insumos, v.toDouble()); };
    r.detalle.Agregar(cant.Nombre(QStringLiteral("Cantidad")));
    r.detalle.Agregar(
        Campo(QRectF(400, 0, 40, 10), QStringLiteral("DivisaInsumo")).Nombre(QStringLiteral("DivisaInsumo")));
    r.detalle.Agregar(
        Campo(QRectF(450, 0, 30, 10), QStringLiteral("PoseeInsumos")).Nombre(QStringLiteral("PoseeInsumos")));
    // The column header names the input line's fields too.
    r.encabezadoColumnas.alto += 11;
    const qreal y = r.encabezadoColumnas.alto - 11;
    const std::pair<qreal, const char*> titulos[] = { { 20, "Cod.Insumo" }, { 84, "Descripción" },
        { 330, "Cantidad" }, { 400, "Divisa" }, { 450, "+Insm" } };
    for (const auto& [x, titulo] : titulos)
        r.encabezadoColumnas.Agregar(Etiqueta(QRectF(x, y, 60, 10), QString::fromUtf8(titulo)));
    r.totalesPagina = TBandaReporte {};
    r.resumen = TBandaReporte {};
    r.resumen.alto = 16;
    r.resumen.Agregar(Linea(0, 1, 0));
    TElementoBanda total
        = Total(QRectF(0, 4, 300, 11), TTotal::Suma, QStringLiteral("EsPrimera"), TAmbitoTotal::Reporte)
              .Alinear(kIzq)
              .Negrita()
              .Nombre(QStringLiteral("TotArtConInsumo"));
    total.texto = QStringLiteral("Total Artículos con Insumos: ");
    total.formato = TFormatoCampo::Entero;
    r.resumen.Agregar(total);
    QSqlQuery q;
    AbrirRptArticulosStock(
        QStringLiteral("FrmArticulosRptArticulosConInsumos"), SqlArticulosConInsumos(rubrosIN), q);
    return ComponerContando(r, q, QStringLiteral("EsPrimera"), articulos);
}

TReporteCompuesto ComponerRptPreciosModificados(
    const TParamPreciosModificados& p, const QString& columnaPrecio, int* filas)
{
    const TTitulosRpt t = TitulosPreciosModificados(p);
    const auto precio = [con = p.ConImpuestos](const QString& columna) {
        return [con, columna](const TFilaReporte& f) -> QVariant {
            double v = f.Valor(columna).toDouble();
            if (con)
                v = PrecioConImpuestos(v, f.Valor(QStringLiteral("GravadoIVA")).toDouble(),
                    f.Valor(QStringLiteral("PorcentajeAlicuotaIVA")).toDouble());
            return QString::number(v, 'f', 2);
        };
    };
    QList<TColumnaReporte> c { texto(QStringLiteral("Codigo"), "Codigo", 60),
        texto(QStringLiteral("Cod.Extenso"), "CodigoExtenso", 80),
        texto(QStringLiteral("Descripción"), "Descripcion", 250) };
    const char* const kPrecios[]
        = { "PrecioVenta1", "PrecioVenta2", "PrecioVenta3", "PrecioVenta4", "PrecioVenta5", "PrecioVenta6" };
    const char* const kTitulos[] = { "Púbico", "Gremio", "Empresa", "Esp-A", "Esp-B", "Esp-C" };
    if (p.TodosLosPrecios) {
        c << numero(QStringLiteral("Costo"), "CostoUltimaCompra", 60);
        for (int i = 0; i < 6; ++i)
            c << numero(QString::fromUtf8(kTitulos[i]), kPrecios[i], 60);
    } else {
        c << numero(QStringLiteral("Precio ") + p.NombrePrecio, "PrecioSelec", 80);
    }
    c << TColumnaReporte { QStringLiteral("FechaCamb"), QStringLiteral("FechaCambioPrecio"), 40,
        TFormatoCampo::Fecha, Qt::AlignCenter };
    TListado l = NuevoListado(
        t.titulo, t.etiqueta, p.TodosLosPrecios ? QPageLayout::Landscape : QPageLayout::Portrait, c);
    // The prices are texts already ("0.00").
    const auto tal = [](const QVariant& v) { return v.toString(); };
    if (p.TodosLosPrecios) {
        for (const char* col : kPrecios) {
            ElementoDetalle(l, QLatin1String(col))->expresion = precio(QLatin1String(col));
            ElementoDetalle(l, QLatin1String(col))->formatear = tal;
        }
        ElementoDetalle(l, QStringLiteral("CostoUltimaCompra"))->formatear
            = [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); };
    } else {
        ElementoDetalle(l, QStringLiteral("PrecioSelec"))->expresion = precio(columnaPrecio);
        ElementoDetalle(l, QStringLiteral("PrecioSelec"))->formatear = tal;
    }
    for (TElementoBanda& e : l.reporte.detalle.elementos)
        if (e.formato == TFormatoCampo::Fecha)
            e.mascara = QStringLiteral("dd/MM/yy");
    QSqlQuery q;
    AbrirRptArticulosStock(QStringLiteral("FrmArticulosRptPreciosModificados"), SqlPreciosModificados(p), q);
    return ComponerListado(l.reporte, q, filas);
}

void AbrirArticulosRptStockCritico(
    bool OrdenPorDescripcion, bool IncluyeStockCero, const QString& RubrosIN, const QString& RubrosTexto)
{
    TParamStockCritico p;
    p.OrdenPorDescripcion = OrdenPorDescripcion;
    p.IncluyeStockCero = IncluyeStockCero;
    p.RubrosIN = RubrosIN;
    p.RubrosTexto = RubrosTexto;
    p.IdEntidadStock = EntidadStockSesion();
    if (usaDepositos()) {
        int dep = 0;
        if (AbrirDepositosABM(QStringLiteral("Seleccione un depósito"), false, dep) == mrOk && dep) {
            p.IdDep = dep;
            GetCodigoNombreDeposito(dep, p.CodDep, p.NomDep);
        }
    }
    p.UsaMarcas = usaMarcas();
    if (p.UsaMarcas) {
        quint16 marca = 0;
        if (AbrirArticulosMarcasABM(false, marca) == mrOk)
            p.IdMarca = marca;
    }
    int filas = 0;
    const TReporteCompuesto r = ComponerRptStockCritico(p, &filas);
    previsualizar(r, filas);
}

void AbrirArticulosRptStockValorizado(
    quint8 tipoPrecio, bool IncluyeStockCero, const QString& RubrosIN, const QString& RubrosTexto)
{
    TParamStockValorizado p;
    p.IncluyeStockCero = IncluyeStockCero;
    p.RubrosIN = RubrosIN;
    p.RubrosTexto = RubrosTexto;
    p.IdEntidadStock = EntidadStockSesion();
    // The cost is only valued for those who may see costs, whoever chose the type.
    if (tipoPrecio == 1 && !TienePermiso(17, false))
        return;
    LeerTipoPrecioArticulos(tipoPrecio, p.NombrePrecio, p.ColumnaPrecio);
    if (p.ColumnaPrecio.isEmpty()) {
        MsjError(QStringLiteral("El tipo de precio ") + QString::number(tipoPrecio)
            + QStringLiteral(" no indica una columna de precios de artículos válida."));
        return;
    }
    TREmpresa prov;
    if (AbrirEmpresasCodigo(QStringLiteral("Stock Valorizado filtrado por Proveedor"), prov, false,
            SetOfClasesEmpresas { 'P' })
            == mrOk
        && prov.IdEmpresa) {
        p.IdProveedor = prov.IdEmpresa;
        p.CodProveedor = prov.Codigo;
        p.NomProveedor = prov.Nombre;
    }
    quint16 marca = 0;
    if (AbrirArticulosMarcasABM(false, marca) == mrOk && marca) {
        p.IdMarca = marca;
        GetNombreMarca(marca, p.NomMarca);
    }
    p.UsaMarcas = usaMarcas();
    if (usaDepositos()) {
        int dep = 0;
        QString ids;
        if (AbrirDepositosABMMultiSel(QStringLiteral("Seleccione un depósito"), dep, ids) == mrOk) {
            p.XDeposito = true;
            p.IdDep = ids.isEmpty() ? dep : 0;
            p.IdsDepositos = ids;
        }
    }
    if (LeerIniSI(SeccionIni(), QStringLiteral("EsDulvo")))
        AbrirLinea(QStringLiteral("Indique Ubicacion"), p.Ubicacion, false);
    if (AbrirDlgOrderBy(QString(), p.Orden) != mrOk)
        return;
    int filas = 0;
    const TReporteCompuesto r = ComponerRptStockValorizado(p, &filas);
    previsualizar(r, filas);
}

int AbrirDlgOrderBy(const QString& caption, quint8& orden)
{
    orden = 0;
    GuardaEnterComoTab enterComoTab(true);
    auto* dlg = new TFrmDlgOrderBy;
    if (!caption.isEmpty())
        dlg->setWindowTitle(caption);
    return EjecutarYLiberar(dlg, [&](int resultado) {
        if (resultado == mrOk)
            orden = dlg->orden();
    });
}

void AbrirArticulosRptArticulosConInsumos()
{
    QString rubrosIN, rubrosTexto;
    if (AbrirRubrosDeArticulos(rubrosIN, rubrosTexto) != mrOk)
        return;
    int articulos = 0;
    const TReporteCompuesto r = ComponerRptArticulosConInsumos(rubrosIN, rubrosTexto, &articulos);
    previsualizar(r, articulos);
}

void AbrirArticulosRptPreciosModificados(bool PorDescripcion)
{
    TParamPreciosModificados p;
    p.PorDescripcion = PorDescripcion;
    p.TodosLosPrecios = ConfirmaSiNo(QStringLiteral("Incluye Todos los Precios?."));
    QString columna;
    if (!p.TodosLosPrecios) {
        quint8 tipo = 0;
        if (AbrirTiposDePrecios(tipo) != mrOk)
            return;
        LeerTipoPrecioArticulos(tipo, p.NombrePrecio, columna);
        if (columna.isEmpty()) {
            MsjError(QStringLiteral("El tipo de precio ") + QString::number(tipo)
                + QStringLiteral(" no indica una columna de precios de artículos válida."));
            return;
        }
    }
    if (AbrirRubrosDeArticulos(p.RubrosIN, p.RubrosTexto) != mrOk)
        return;
    if (AbrirFechaDesdeHasta(QStringLiteral("Artículos Modificados entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return;
    p.ConImpuestos = ConfirmaSiNo(QStringLiteral("Los Precios incluyen Impuestos?."));
    int filas = 0;
    const TReporteCompuesto r = ComponerRptPreciosModificados(p, columna, &filas);
    previsualizar(r, filas);
}
