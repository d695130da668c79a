#include "ComprobantesRptImpagosPorVendedorConDetalle.h"

#include "AplicaPermisos.h"
#include "ClaseEmpresa.h"
#include "ClasesEmpresas.h"
#include "ComprobantesTiposEstados.h"
#include "DlgComun.h"
#include "Empresas.h"
#include "EmpresasCodigo.h"
#include "EmpresasMuestra.h"
#include "FechaDesdeHasta.h"
#include "ReporteListado.h"
#include "RptImpagosConDetalleSQL.h"
#include "TiposComprobantes.h"
#include "ZonasABM.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <memory>

namespace {

constexpr qreal kAlto = 11;
const QColor kGris(0xD4, 0xD0, 0xC8);

struct TColumna {
    const char* titulo;
    const char* columna;
    qreal x;
    qreal ancho;
    TFormatoCampo formato;
    bool derecha;
};

// Document header values (portrait A4, 718 units wide).
const TColumna kDocumento[] = {
    { "Tipo", "TipoComprobante", 0, 40, TFormatoCampo::Texto, false },
    { "Numero", "NroComprobanteLegal", 42, 70, TFormatoCampo::Texto, false },
    { "Fecha", "Fecha", 114, 44, TFormatoCampo::Fecha, false },
    { "Vence", "Vence", 160, 44, TFormatoCampo::Fecha, false },
    { "Empresa", "NombreEmpresa", 206, 170, TFormatoCampo::Texto, false },
    { "SubTotal", "SubTotal", 378, 62, TFormatoCampo::Importe, true },
    { "Total", "Total", 442, 62, TFormatoCampo::Importe, true },
    { "Saldo", "Saldo", 506, 62, TFormatoCampo::Importe, true },
    { "Estado", "EstadoStr", 572, 70, TFormatoCampo::Texto, false },
    { "Dif. Días Hoy", "DifDias", 644, 72, TFormatoCampo::Entero, true },
};

// Line values.
const TColumna kLinea[] = {
    { "Código", "CodigoArticulo", 20, 80, TFormatoCampo::Texto, false },
    { "Cantidad", "Cantidad", 102, 60, TFormatoCampo::Importe, true },
    { "Descripción", "DescripcionArticulo", 166, 230, TFormatoCampo::Texto, false },
    { "", "Observacion", 398, 170, TFormatoCampo::Texto, false },
    { "P.Unit", "Precio", 570, 70, TFormatoCampo::Importe, true },
    { "Total", "TotalLinea", 644, 72, TFormatoCampo::Importe, true },
};

Qt::Alignment alineacion(const TColumna& c)
{
    return (c.derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

TReporte declarar(const QString& titulo, const QString& captionObs, const QString& captionOrden)
{
    // The page header and the fonts of every listing; its plain detail and totals are replaced.
    TReporte r = NuevoListado(titulo, titulo, QPageLayout::Portrait, {}).reporte;
    r.encabezadoColumnas = {};
    r.totalesPagina = {};
    r.resumen = {};
    r.detalle = {};
    QFont negrita = r.fuente;
    negrita.setBold(true);

    // The company block, in a frame, and its total of balances.
    TGrupoReporte empresa;
    empresa.columna = QStringLiteral("GrupoEmpresa");
    const auto texto
        = [](const TFilaReporte& f, const char* c) { return f.Valor(QLatin1String(c)).toString().trimmed(); };
    empresa.encabezado.alto = kAlto + 10;
    empresa.encabezado.Agregar(Rectangulo(QRectF(0, 2, 0, kAlto + 4), QColor(), 1));
    empresa.encabezado.Agregar(Etiqueta(QRectF(4, 4, 50, kAlto), QStringLiteral("Empresa :")).Fuente(negrita));
    empresa.encabezado.Agregar(CampoCalculado(
        QRectF(56, 4, 650, kAlto),
        [texto](const TFilaReporte& f) {
            QStringList datos;
            for (const char* c : { "EmpCodigo", "EmpNombre", "EmpDireccion", "EmpLocalidad", "EmpTelefono" })
                datos << texto(f, c);
            datos.removeAll(QString());
            return QVariant(datos.join(QStringLiteral(" - ")));
        },
        TFormatoCampo::Texto)
                                   .Fuente(negrita)
                                   .Nombre(QStringLiteral("Empresa")));
    empresa.pie.alto = kAlto + 10;
    empresa.pie.Agregar(Linea(378, 2, 338));
    empresa.pie.Agregar(Linea(378, 4, 338));
    empresa.pie.Agregar(CampoCalculado(
        QRectF(100, 6, 404, kAlto),
        [texto](const TFilaReporte& f) {
            return QVariant(QStringLiteral("TOTAL DE ") + texto(f, "EmpNombre") + QStringLiteral(" :"));
        },
        TFormatoCampo::Texto, Qt::AlignRight | Qt::AlignVCenter)
                            .Fuente(negrita)
                            .Nombre(QStringLiteral("TitTotalEmpresa")));
    empresa.pie.Agregar(Total(QRectF(506, 6, 62, kAlto), TTotal::Suma, QStringLiteral("DocSaldo"), TAmbitoTotal::Grupo)
                            .Fuente(negrita)
                            .Nombre(QStringLiteral("TotalEmpresa")));
    r.grupos << empresa;

    // Each document: its captions and values, its detail caption, purchase order and line captions.
    TGrupoReporte doc;
    doc.columna = QStringLiteral("Id_Comprobante");
    qreal y = 3;
    doc.encabezado.Agregar(Rectangulo(QRectF(0, y, 0, kAlto), kGris, 0));
    for (const TColumna& c : kDocumento) {
        doc.encabezado.Agregar(Etiqueta(QRectF(c.x, y, c.ancho, kAlto), QString::fromUtf8(c.titulo), alineacion(c)).Fuente(negrita));
        TElementoBanda v = Campo(QRectF(c.x, y + kAlto, c.ancho, kAlto), QLatin1String(c.columna), c.formato, alineacion(c));
        if (c.formato == TFormatoCampo::Fecha)
            v.mascara = QStringLiteral("dd/MM/yyyy");
        doc.encabezado.Agregar(v.Nombre(QLatin1String(c.columna)));
    }
    y += 2 * kAlto;
    doc.encabezado.Agregar(Campo(QRectF(42, y, 674, kAlto), QStringLiteral("Concepto")).Nombre(QStringLiteral("Concepto")));
    y += kAlto;
    doc.encabezado.Agregar(CampoCalculado(QRectF(0, y, 340, kAlto),
        [](const TFilaReporte& f) {
            return QVariant(QStringLiteral("Detalle : ") + f.Valor(QStringLiteral("TipoComprobante")).toString().trimmed()
                + u' ' + f.Valor(QStringLiteral("NroComprobanteLegal")).toString());
        },
        TFormatoCampo::Texto)
                               .Fuente(negrita)
                               .Nombre(QStringLiteral("TitDetalle")));
    if (!captionOrden.isEmpty())
        doc.encabezado.Agregar(CampoCalculado(QRectF(344, y, 372, kAlto),
            [captionOrden](const TFilaReporte& f) {
                return QVariant(captionOrden + QStringLiteral(" : ") + f.Valor(QStringLiteral("OrdenCompra")).toString().trimmed());
            },
            TFormatoCampo::Texto)
                                   .Nombre(QStringLiteral("NroOrdenCompra")));
    y += kAlto;
    doc.encabezado.Agregar(Rectangulo(QRectF(20, y, 0, kAlto), kGris, 0));
    for (const TColumna& c : kLinea) {
        const QString t = QLatin1String(c.columna) == QLatin1String("Observacion") ? captionObs : QString::fromUtf8(c.titulo);
        doc.encabezado.Agregar(Etiqueta(QRectF(c.x, y, c.ancho, kAlto), t, alineacion(c)).Fuente(negrita)
                                   .Nombre(QStringLiteral("Tit") + QLatin1String(c.columna)));
        r.detalle.Agregar(Campo(QRectF(c.x, 0, c.ancho, kAlto), QLatin1String(c.columna), c.formato, alineacion(c))
                              .Nombre(QLatin1String(c.columna)));
    }
    doc.encabezado.alto = y + kAlto + 1;
    r.detalle.alto = kAlto;
    r.grupos << doc;

    // The number of documents and their final amounts.
    r.resumen.alto = 2 * kAlto + 8;
    r.resumen.Agregar(Linea(0, 2, 0));
    r.resumen.Agregar(Etiqueta(QRectF(0, 5, 140, kAlto), QStringLiteral("Cantidad de Comprobantes :")).Fuente(negrita));
    TElementoBanda cuenta = Total(QRectF(140, 5, 40, kAlto), TTotal::Suma, QStringLiteral("DocCuenta"), TAmbitoTotal::Reporte);
    cuenta.formato = TFormatoCampo::Entero;
    r.resumen.Agregar(cuenta.Alinear(Qt::AlignLeft | Qt::AlignVCenter).Fuente(negrita).Nombre(NombresListado::CantReng));
    for (const char* col : { "SubTotal", "Total", "Saldo" }) {
        for (const TColumna& c : kDocumento)
            if (qstrcmp(c.columna, col) == 0)
                r.resumen.Agregar(Total(QRectF(c.x - 20, 5 + kAlto, c.ancho + 20, kAlto), TTotal::Suma,
                    QStringLiteral("Doc") + QLatin1String(col), TAmbitoTotal::Reporte)
                                      .Fuente(negrita)
                                      .Nombre(NombresListado::TotalFinal + QLatin1String(col)));
    }
    return r;
}

} // namespace

namespace {

TReporteCompuesto componer(
    const QString& titulo, const QStringList& sql, const QString& captionObs, bool conOrden, int* documentos)
{
    const QString seccion = QStringLiteral("Facturador");
    const TReporte r = declarar(titulo, captionObs,
        conOrden ? LeerIniString(seccion, QStringLiteral("CustomFieldCaptionOrdenCompra")) : QString());
    QSqlQuery q;
    if (!sql.isEmpty())
        AbrirComprobantesConDetalle(sql, q);
    return ComponerContando(r, q, QStringLiteral("PrimeraLinea"), documentos);
}

QString captionObservacion()
{
    return LeerIniString(QStringLiteral("Facturador"), QStringLiteral("CustomFieldCaptionObservacion"));
}

void mostrar(const TReporteCompuesto& r, int documentos)
{
    if (MsjSinResultado(documentos))
        return;
    PrevisualizarReporte(r, QApplication::activeWindow());
}

// The zone picker is offered to those who may open the zones.
bool accionZonasHabilitada()
{
    QObject forma;
    auto* accion = new QAction(&forma);
    accion->setObjectName(QStringLiteral("ActEmpresasZonasDatos"));
    AplicaPermisosUsuario(&forma);
    return EsAccionHabilitada(accion);
}

} // namespace

TReporteCompuesto ComponerComprobantesConDetalleLista(
    const QString& titulo, const QString& ids, int* documentos)
{
    return componer(titulo, SqlComprobantesConDetalleLista(ids), captionObservacion(), true, documentos);
}

TReporteCompuesto ComponerComprobantesConDetalle(
    const QString& titulo, const TParamConDetalle& p, bool impagos, int* documentos)
{
    return componer(titulo, SqlComprobantesConDetalle(p),
        impagos ? QStringLiteral("Observacion") : captionObservacion(), !impagos, documentos);
}

void AbrirComprobantesRptImpagosPorVendedorConDetalle()
{
    for (;;) {
        TParamConDetalle p;
        if (AbrirComprobantesTiposEstados(p.Tipos, p.Estados, true, true, true) != mrOk)
            return;
        p.Clases.incluir('*');
        if (ConfirmaSiNo(QStringLiteral("Consultar comprobantes de una sola empresa ?"))) {
            if (AbrirEmpresasMuestra(QString(), EmpOrdXCodigo, true, p.Empresa, SetOfClasesEmpresas {})
                    != mrOk
                || !p.Empresa.IdEmpresa)
                return;
        } else if (AbrirClaseEmpresa(p.Clases) != mrOk) {
            return;
        }
        // Cancelling the dates goes back to the types and states.
        if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes entre Fechas"), p.Desde, p.Hasta) != mrOk)
            continue;
        int docs = 0;
        const TReporteCompuesto r
            = ComponerComprobantesConDetalle(QStringLiteral("Reporte Comprobantes "), p, false, &docs);
        mostrar(r, docs);
        return;
    }
}

void AbrirComprobantesRptImpagos()
{
    TParamConDetalle p;
    p.Tipos = SCVentas;
    p.Estados.incluir(2);
    if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return;
    SetOfClasesEmpresas vendedores;
    vendedores.incluir('V');
    const QString clase = GetNombreClaseEmpresa(vendedores);
    if (AbrirEmpresasCodigo(QStringLiteral("Buscar ") + clase, p.Vendedor, false, vendedores) != mrOk
        || !p.Vendedor.IdEmpresa)
        return;
    if (accionZonasHabilitada() && AbrirZonasABM(false, p.IdZona) != mrOk)
        p.IdZona = 0;
    const QString titulo = QStringLiteral("Reporte Comprobantes Impagos del ") + clase + u' '
        + p.Vendedor.Codigo.trimmed() + QStringLiteral(" - ") + p.Vendedor.Nombre.trimmed();
    int docs = 0;
    const TReporteCompuesto r = ComponerComprobantesConDetalle(titulo, p, true, &docs);
    mostrar(r, docs);
}

bool PDFComprobantesImpagosEmpresa(const QString& titulo, const QString& ids, const QString& archivoPdf)
{
    if (ListaIds(ids).isEmpty())
        return false;
    int documentos = 0;
    const TReporteCompuesto r = ComponerComprobantesConDetalleLista(titulo, ids, &documentos);
    if (MsjSinResultado(documentos))
        return false;
    if (archivoPdf.isEmpty()) {
        PrevisualizarReporte(r, QApplication::activeWindow());
        return true;
    }
    const QString carpeta = QFileInfo(archivoPdf).absolutePath();
    if (!QDir().mkpath(carpeta)) {
        MsjError(QStringLiteral("Imposible crear el Directorio Destino del PDF : \"") + carpeta + u'"');
        return false;
    }
    return GuardarReportePdf(r, archivoPdf);
}
