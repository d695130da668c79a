/*
 * Asks for the limits of an unpaid-documents listing, lays it out and previews, prints or saves
 * it. Each entry function fills a parameter record from its own questions, or from its arguments,
 * and passes it to one common output step. That step composes the report from a layout and a
 * query, counting the rows on the way, and stops when there are none. The layout depends on the
 * parameters only for its title and group heading. The PDF destination is state shared by all the
 * runs.
 */
#include "ComprobantesRptImpagosPorVendedor.h"

#include "AplicaPermisos.h"
#include "ClaseEmpresa.h"
#include "ClasesEmpresas.h"
#include "ComprobantesTiposEstados.h"
#include "DlgComun.h"
#include "Empresas.h"
#include "EmpresasCategorias.h"
#include "EmpresasCategoriasABM.h"
#include "EmpresasCodigo.h"
#include "EmpresasMuestra.h"
#include "FechaDesdeHasta.h"
#include "TiposComprobantes.h"
#include "Zonas.h"
#include "ZonasABM.h"
#include "ZtWinReg.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkReporte.h"

#include <QAction>
#include <QApplication>
#include <QSqlQuery>

namespace {

// Consulted only for reports that are not previewed, and called once for each of them, so it can
// give every report its own file name.
std::function<QString()> g_destinoPdf;

const QString kFormatoFecha = QStringLiteral("dd/MM/yy");
// Height of one text row; the band heights are built from it, as in 2 * 13 + 8 = 34 for the group
// header.
constexpr qreal kAlto = 13;

QString claseVendedor()
{
    return GetNombreClaseEmpresa(SetOfClasesEmpresas { 'V' });
}

// One column of the listing. The heading is UTF-8 text, and columna also becomes the name of the
// printed element.
struct TColumna {
    const char* titulo;
    const char* columna;
    qreal ancho;
    TFormatoCampo formato;
    bool derecha;
};

// Left to right order of the detail row. The widths add up to 1035, and ten gaps of 2 bring the
// right edge to 1055. "Empresa" is built from two source columns instead of being read directly.
// The position of the group total repeats the widths before "Saldo", so a change to those must be
// made there too.
const TColumna kColumnas[] = {
    { "Tipo", "TipoComprobante", 50, TFormatoCampo::Texto, false },
    { "Numero", "NroComprobanteLegal", 85, TFormatoCampo::Texto, false },
    { "Fecha", "Fecha", 45, TFormatoCampo::Fecha, false },
    { "Vence", "Vence", 45, TFormatoCampo::Fecha, false },
    { "Empresa", "Empresa", 190, TFormatoCampo::Texto, false },
    { "Descuento", "DtoComprobante", 65, TFormatoCampo::Importe, true },
    { "Total", "Total", 70, TFormatoCampo::Importe, true },
    { "Saldo", "Saldo", 70, TFormatoCampo::Importe, true },
    { "Estado", "EstadoStr", 60, TFormatoCampo::Texto, false },
    { "Dif. Días Hoy", "DifDias", 75, TFormatoCampo::Entero, true },
    { "Concepto", "Concepto", 280, TFormatoCampo::Texto, false },
};

// Builds the layout alone; no row is read here. The lambdas stored in it run later, while the
// report is composed, so they capture by value or not at all.
TReporte declarar(const TParamImpagos& p)
{
    TReporte r;
    r.titulo = QStringLiteral("Listado Comprobantes Impagos Por Vendedor");
    r.orientacion = QPageLayout::Landscape;
    EncabezadoReporte(r);
    QFont negrita = r.fuente;
    negrita.setBold(true);

    const QString titulo = TituloImpagos(p, claseVendedor());
    r.bandaTitulo.alto = 20;
    r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 800, 16), titulo).Negrita().Nombre(QStringLiteral("Titulo")));
    r.bandaTitulo.Agregar(DatoSistema(QRectF(820, 0, 220, 16), TDatoSistema::FechaImpresion, QStringLiteral("Fecha : "),
        Qt::AlignRight | Qt::AlignVCenter));
    r.piePagina.Agregar(DatoSistema(
        QRectF(820, 5, 220, 12), TDatoSistema::NroPagina, QStringLiteral("Página "), Qt::AlignRight | Qt::AlignVCenter));

    // The group's header: the company block; the seller's code and name in the per-seller report;
    // only the seller's code when the companies are those of a seller category.
    TGrupoReporte g;
    g.columna = QStringLiteral("Grupo");
    g.encabezado.alto = 2 * kAlto + 8;
    const bool vendedor = p.PorVendedores;
    // The per-seller report takes precedence over a seller category. With PorVendedores false and
    // IdCatVen 4 the heading shows the seller's label and code; with IdCatVen 0 it shows the
    // company block.
    const bool categoriaVendedor = !vendedor && p.IdCatVen != 0;
    const QString rotulo = vendedor || categoriaVendedor ? claseVendedor() + QStringLiteral(" : ")
                                                         : QStringLiteral("Empresa :");
    g.encabezado.Agregar(Etiqueta(QRectF(0, 2, 70, kAlto), rotulo).Negrita().Nombre(QStringLiteral("RotuloGrupo")));
    g.encabezado.Agregar(CampoCalculado(
        QRectF(72, 2, 960, kAlto),
        [vendedor, categoriaVendedor](const TFilaReporte& f) {
            if (categoriaVendedor)
                return QVariant(f.Valor(QStringLiteral("CodVendedorGrupo")).toString().trimmed());
            QStringList partes { f.Valor(QStringLiteral("CodGrupo")).toString().trimmed(),
                f.Valor(QStringLiteral("NombreGrupo")).toString().trimmed() };
            if (!vendedor)
                partes << f.Valor(QStringLiteral("DireccionGrupo")).toString().trimmed()
                       << f.Valor(QStringLiteral("LocalidadGrupo")).toString().trimmed()
                       << f.Valor(QStringLiteral("TelefonoGrupo")).toString().trimmed();
            // Drops the blank parts so that no separator is doubled: "12", "Sur", a blank address,
            // "Centro" and a blank telephone give "12 - Sur - Centro".
            partes.removeAll(QString());
            return QVariant(partes.join(QStringLiteral(" - ")));
        },
        TFormatoCampo::Texto)
                             .Negrita()
                             .Nombre(QStringLiteral("Grupo")));
    qreal x = 0;
    for (const TColumna& c : kColumnas) {
        const Qt::Alignment a = (c.derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // The shaded heading cells start at 19 and end at 32, inside the header's height of 34.
        g.encabezado.Agregar(Rectangulo(QRectF(x, kAlto + 6, c.ancho, kAlto), QColor(225, 225, 225), 0));
        g.encabezado.Agregar(Etiqueta(QRectF(x + 1, kAlto + 6, c.ancho - 2, kAlto), QString::fromUtf8(c.titulo), a)
                                 .Fuente(negrita));
        // The detail field takes the same x as its heading, with an inset of 1 on each side, so
        // the two stay aligned when a width changes.
        TElementoBanda campo = QLatin1String(c.columna) == QLatin1String("Empresa")
            ? CampoCalculado(QRectF(x + 1, 0, c.ancho - 2, kAlto),
                [](const TFilaReporte& f) {
                    return QVariant(f.Valor(QStringLiteral("CodigoEmpresa")).toString().trimmed() + u' '
                        + f.Valor(QStringLiteral("NombreEmpresa")).toString().trimmed());
                },
                TFormatoCampo::Texto)
            : Campo(QRectF(x + 1, 0, c.ancho - 2, kAlto), QLatin1String(c.columna), c.formato, a);
        if (c.formato == TFormatoCampo::Fecha)
            campo.mascara = kFormatoFecha;
        r.detalle.Agregar(campo.Nombre(QLatin1String(c.columna)));
        // The gap of 2 added here is the one counted seven times in xSaldo.
        x += c.ancho + 2;
    }
    r.detalle.alto = kAlto;

    // Total of the balances of the group.
    const qreal xSaldo = 50 + 85 + 45 + 45 + 190 + 65 + 70 + 7 * 2;
    g.pie.alto = kAlto + 6;
    // xSaldo is 550 of widths plus 14 of gaps, that is 564. The rule starts at 484 and, being 150
    // long, ends at 634, the right edge of the balance column.
    g.pie.Agregar(Linea(xSaldo - 80, 1, 150));
    g.pie.Agregar(Etiqueta(QRectF(xSaldo - 80, 3, 78, kAlto), QStringLiteral("Total :"), Qt::AlignRight | Qt::AlignVCenter)
                      .Negrita());
    g.pie.Agregar(Total(QRectF(xSaldo, 3, 70, kAlto), TTotal::Suma, QStringLiteral("Saldo"), TAmbitoTotal::Grupo)
                      .Negrita()
                      .Nombre(QStringLiteral("TotalGrupo")));
    r.grupos << g;

    // The report's count and totals.
    r.resumen.alto = 2 * kAlto + 8;
    r.resumen.Agregar(Linea(0, 2, 0));
    r.resumen.Agregar(Etiqueta(QRectF(0, 5, 170, kAlto), QStringLiteral("Cantidad de Comprobantes :")).Negrita());
    r.resumen.Agregar(Total(QRectF(170, 5, 50, kAlto), TTotal::Cuenta, QString(), TAmbitoTotal::Reporte)
                          .Negrita()
                          .Nombre(QStringLiteral("Cantidad")));
    // SubTotal is summed although it is not a printed column, so the query has to supply it. Each
    // sum starts 72 to the right of its label: for "Saldo :" at 740 the figure starts at 812.
    const struct {
        const char* rotulo;
        const char* columna;
        qreal x;
    } totales[] = { { "SubTotal :", "SubTotal", 300 }, { "Total :", "Total", 520 }, { "Saldo :", "Saldo", 740 } };
    for (const auto& t : totales) {
        r.resumen.Agregar(Etiqueta(QRectF(t.x, 5, 70, kAlto), QString::fromLatin1(t.rotulo), Qt::AlignRight | Qt::AlignVCenter)
                              .Negrita());
        r.resumen.Agregar(Total(QRectF(t.x + 72, 5, 100, kAlto), TTotal::Suma, QLatin1String(t.columna), TAmbitoTotal::Reporte)
                              .Negrita()
                              .Nombre(QStringLiteral("Total") + QLatin1String(t.columna)));
    }
    return r;
}

// Prints (or previews) the report; false when it had nothing to list.
bool emitir(const TParamImpagos& p, bool previsualizar, bool avisarVacio)
{
    int documentos = 0;
    // The count is known only once the report is composed, so an empty listing is found out after
    // composing and before any output.
    const TReporteCompuesto rep = ComponerImpagos(p, &documentos);
    if (documentos == 0) {
        // The run by zones passes false here, or the user would have to dismiss a message for
        // every empty pair of zone and seller.
        if (avisarVacio)
            MsjSinResultado(0);
        return false;
    }
    // The preview wins over a PDF destination; that destination replaces only the printer.
    if (previsualizar)
        PrevisualizarReporte(rep, QApplication::activeWindow());
    else if (g_destinoPdf)
        GuardarReportePdf(rep, g_destinoPdf());
    else
        ImprimirReporte(rep);
    return true;
}

TParamImpagos inicial()
{
    return TParamImpagos {};
}

// The zones action of the report's form, as the session user's rights leave it: the zone picker
// and the run by zones are for the users who hold it.
bool accionZonasHabilitada()
{
    // Temporary parent of the action, which is reachable through it when the rights are applied.
    // It also owns the action and deletes it on return.
    QObject forma;
    auto* accion = new QAction(&forma);
    accion->setObjectName(QStringLiteral("ActEmpresasZonasDatos"));
    AplicaPermisosUsuario(&forma);
    return EsAccionHabilitada(accion);
}

// Sets the seller's id, code and name together, so that the filter and the texts speak of the same
// seller.
void fijarVendedor(TParamImpagos& p, const TREmpresa& v)
{
    p.IdVendedor = v.IdEmpresa;
    p.CodVendedor = v.Codigo;
    p.NombreVendedor = v.Nombre;
}

} // namespace

TReporteCompuesto ComponerImpagos(const TParamImpagos& p, int* documentos)
{
    const TReporte r = declarar(p);
    QSqlQuery q;
    int filas = 0;
    // Declared outside the block below and kept alive through the composition, because the counter
    // holds only a reference to it.
    std::unique_ptr<TFuenteReporte> fuente;
    if (AbrirComprobantesImpagos(p, q)) {
        fuente = FuenteDeQuery(q);
        // Counting on the way: the engine reads the rows once.
        struct Contador : TFuenteReporte {
            TFuenteReporte& f;
            int& n;
            Contador(TFuenteReporte& f, int& n)
                : f(f)
                , n(n)
            {
            }
            QStringList Columnas() const override { return f.Columnas(); }
            bool Siguiente() override
            {
                const bool hay = f.Siguiente();
                // A bool adds 1 or 0, so the closing call that finds no row is not counted: three
                // rows take four calls and leave n at 3.
                n += hay;
                return hay;
            }
            QVariant Valor(int c) const override { return f.Valor(c); }
        } contador(*fuente, filas);
        TReporteCompuesto rep = ComponerReporte(r, contador);
        // Set after composing, since the counter has seen every row read only by then.
        if (documentos)
            *documentos = filas;
        return rep;
    }
    // When the query does not open, the same layout is composed over a source that ends at once,
    // and the count of 0 makes emitir treat it as an empty listing.
    auto vacia = FuenteDeFilas({}, [](QVariantList&) { return false; });
    if (documentos)
        *documentos = 0;
    return ComponerReporte(r, *vacia);
}

// The function stays in force for all later reports until the next call; passing an empty one goes
// back to the printer.
void SetDestinoPdfImpagos(std::function<QString()> archivo)
{
    g_destinoPdf = std::move(archivo);
}

// Cancelling the kinds, the company or the classes ends the run, while cancelling the dates starts
// the questions again.
void ImprimeImpagosPorVendedor()
{
    TParamImpagos p = inicial();
    for (;;) {
        // Fresh sets in each pass: the picker takes an empty set of kinds as all allowed, so
        // reusing the last answer would narrow the next choice. The states are not shown and their
        // set is not used.
        SetOfTipoComprobante tipos;
        SetOfEstadoComprobante estados;
        if (AbrirComprobantesTiposEstados(tipos, estados, true, true, false) != mrOk)
            return;
        p.Tipos = tipos;
        if (ConfirmaSiNo(QStringLiteral("Consultar comprobantes de una sola empresa ?"))) {
            TREmpresa e;
            // Accepting without a company also ends the run, because UnaSolaEmpresa with an id of
            // 0 would name no company.
            if (AbrirEmpresasMuestra(QString(), EmpOrdXCodigo, true, e, SetOfClasesEmpresas { '*' }) != mrOk
                || !e.IdEmpresa)
                return;
            p.UnaSolaEmpresa = true;
            p.IdEmpresa = e.IdEmpresa;
            p.CodigoEmpresa = e.Codigo;
            p.NombreEmpresa = e.Nombre;
        } else {
            SetOfClasesEmpresas clases;
            if (AbrirClaseEmpresa(clases) != mrOk)
                return;
            p.Clases = clases;
        }
        QDate desde, hasta;
        if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes Impagos entre Fechas"), desde, hasta) != mrOk) {
            // The reset matters when the next pass takes the other branch: a company picked in the
            // first pass would otherwise remain set beside the classes picked in the second.
            p = inicial(); // back to the kinds
            continue;
        }
        p.Desde = desde;
        p.Hasta = hasta;
        break;
    }
    emitir(p, true, true);
}

void ImprimeImpagosAgrupadosPorVendedor()
{
    TParamImpagos p = inicial();
    p.PorVendedores = true;
    for (;;) {
        SetOfTipoComprobante tipos;
        SetOfEstadoComprobante estados;
        if (AbrirComprobantesTiposEstados(tipos, estados, true, true, false) != mrOk)
            return;
        p.Tipos = tipos;
        QDate desde, hasta;
        // No reset in this loop, as the kinds are overwritten in the next pass and PorVendedores
        // has to survive.
        if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes Impagos entre Fechas"), desde, hasta) != mrOk)
            continue;
        p.Desde = desde;
        p.Hasta = hasta;
        break;
    }
    emitir(p, true, true);
}

// The dates and the seller, or seller category, are required, and cancelling either ends the run.
// The company category and the zone are optional, and cancelling them just leaves that filter out.
void ImprimeImpagosPorCategoria()
{
    TParamImpagos p = inicial();
    p.Tipos = SCVentas;
    QDate desde, hasta;
    if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes entre Fechas"), desde, hasta) != mrOk)
        return;
    p.Desde = desde;
    p.Hasta = hasta;
    // The question appears only when the setting is on; otherwise the run goes straight to picking
    // one seller. Just one of IdCatVen and the seller's fields is filled.
    if (LeerIniSI(SeccionIni(), QStringLiteral("UsaVendedoresPorCategoria"))
        && ConfirmaSiNo(QStringLiteral("Consulta por Categoria de Vendedor"))) {
        quint16 cat = 0;
        if (AbrirEmpresasCategoriasABM(QStringLiteral("Seleccione una Categoria de Vendedor"), false, cat) != mrOk)
            return;
        p.IdCatVen = cat;
        p.CatVend = GetNombreCategoriaEmpresa(cat);
    } else {
        TREmpresa v;
        if (AbrirEmpresasCodigo(QStringLiteral("Seleccione ") + claseVendedor(), v, false, SetOfClasesEmpresas { 'V' })
            != mrOk)
            return;
        fijarVendedor(p, v);
    }
    quint16 cat = 0;
    if (AbrirEmpresasCategoriasABM(QStringLiteral("Seleccione una Categoria de Empresa"), false, cat) == mrOk && cat) {
        p.IdCat = cat;
        p.Cat = GetNombreCategoriaEmpresa(cat);
    }
    int zona = 0;
    // The rights are tested first, so a user without the zones action never sees the picker and
    // the report runs without a zone.
    if (accionZonasHabilitada() && AbrirZonasABM(false, zona) == mrOk && zona) {
        p.IdZona = zona;
        p.CodZona = GetCodigoZona(zona);
    }
    p.OrderByNombreEmpresa = ConfirmaSiNo(QStringLiteral("Ordenado por Nombre de  Empresa?"));
    emitir(p, true, true);
}

// Runs through every pair of zone and seller: 3 zones and 4 sellers compose up to 12 reports, and
// pairs without documents produce no output.
void ImprimeImpagosPorZonas()
{
    if (!ConfirmaSiNo(
            QStringLiteral("Este procedimiento generará múltiples informes y puede tomar tiempo. Desea continuar?")))
        return;
    // Without the zones action no zone is available to the user.
    const QStringList zonas
        = accionZonasHabilitada() ? IdsZonasImpagos().split(u',', Qt::SkipEmptyParts) : QStringList();
    if (zonas.isEmpty()) {
        MsjInfo(QStringLiteral("No se encuentran Zonas disponibles."));
        return;
    }
    // Splitting an empty text gives one empty part unless such parts are skipped, and the
    // isEmpty() test below would then miss the case of no sellers.
    const QStringList vendedores = IdsVendedoresImpagos().split(u',', Qt::SkipEmptyParts);
    if (vendedores.isEmpty()) {
        MsjInfo(QStringLiteral("No se encuentran ") + GetNombrePluralClaseEmpresa(SetOfClasesEmpresas { 'V' })
            + QStringLiteral(" disponibles."));
        return;
    }
    // Asked once, and the answer holds for every report of the run.
    const bool previsualizar = ConfirmaSiNo(QStringLiteral("Este procedimiento puede generar múltiples informes,\r"
                                                           "        desea previsualizar cada uno de estos?"));
    for (const QString& z : zonas) {
        const int zona = z.toInt();
        const QString codigo = GetCodigoZona(zona);
        MsjProcesoMostrar(0, QStringLiteral("Comp.Impagos de la Zona \"") + codigo.trimmed() + u'"');
        for (const QString& idVend : vendedores) {
            TREmpresa v;
            // A seller that cannot be read is passed over and the run goes on with the next one.
            if (!LeerEmpresa(LeerEmpXId, idVend.toInt(), v))
                continue;
            // A new record for each pair, so nothing carries over from the report before.
            TParamImpagos p = inicial();
            p.Tipos = SCVentas;
            fijarVendedor(p, v);
            p.IdZona = zona;
            p.CodZona = codigo;
            emitir(p, previsualizar, false);
            // Lets pending events through between reports, so the windows can repaint during a
            // long run.
            QApplication::processEvents();
        }
    }
    // Reached after both loops whatever was listed, because they skip with continue and never
    // return.
    MsjProcesoCerrar();
}

void ImprimeImpagosPorVendedorEmpresa(int idEmpresa, const SetOfTipoComprobante& tipos)
{
    if (idEmpresa == 0 || tipos.estaVacio())
        return;
    TREmpresa e;
    // The record supplies the code and name that go with the id; if it cannot be read, the call
    // ends without a message.
    if (!LeerEmpresa(LeerEmpXId, idEmpresa, e))
        return;
    TParamImpagos p = inicial();
    // No dates are asked for here, so Desde and Hasta keep their initial values.
    p.Tipos = tipos;
    p.UnaSolaEmpresa = true;
    p.IdEmpresa = e.IdEmpresa;
    p.CodigoEmpresa = e.Codigo;
    p.NombreEmpresa = e.Nombre;
    emitir(p, true, true);
}
