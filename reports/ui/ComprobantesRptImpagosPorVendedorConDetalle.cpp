#include "ComprobantesRptImpagosPorVendedorConDetalle.h"

#include "Empresas.h"
#include "ReporteListado.h"
#include "RptImpagosConDetalleSQL.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"
#include "qmkString.h"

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

TReporte declarar(const QString& titulo, const TREmpresa& e, const QString& captionObs, const QString& captionOrden)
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
    empresa.columna = QStringLiteral("Id_Empresa");
    QStringList datos { e.Codigo.trimmed(), e.Nombre.trimmed(), e.Direccion.trimmed(), e.Localidad.trimmed(),
        e.Telefono.trimmed() };
    datos.removeAll(QString());
    empresa.encabezado.alto = kAlto + 10;
    empresa.encabezado.Agregar(Rectangulo(QRectF(0, 2, 0, kAlto + 4), QColor(), 1));
    empresa.encabezado.Agregar(Etiqueta(QRectF(4, 4, 50, kAlto), QStringLiteral("Empresa :")).Fuente(negrita));
    empresa.encabezado.Agregar(
        Etiqueta(QRectF(56, 4, 650, kAlto), datos.join(QStringLiteral(" - "))).Fuente(negrita).Nombre(QStringLiteral("Empresa")));
    empresa.pie.alto = kAlto + 10;
    empresa.pie.Agregar(Linea(378, 2, 338));
    empresa.pie.Agregar(Linea(378, 4, 338));
    empresa.pie.Agregar(Etiqueta(QRectF(100, 6, 404, kAlto), QStringLiteral("TOTAL DE ") + e.Nombre.trimmed() + QStringLiteral(" :"),
        Qt::AlignRight | Qt::AlignVCenter)
                            .Fuente(negrita));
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

TReporteCompuesto ComponerComprobantesConDetalleLista(const QString& titulo, const QString& ids, int* documentos)
{
    TREmpresa e;
    if (const int id = EmpresaDeListaComprobantes(ids))
        LeerEmpresa(LeerEmpXId, id, e);
    const QString seccion = QStringLiteral("Facturador");
    const TReporte r = declarar(titulo, e, LeerIniString(seccion, QStringLiteral("CustomFieldCaptionObservacion")),
        LeerIniString(seccion, QStringLiteral("CustomFieldCaptionOrdenCompra")));
    QSqlQuery q;
    const QStringList sql = SqlComprobantesConDetalleLista(ids);
    if (!sql.isEmpty())
        AbrirComprobantesConDetalle(sql, q);
    // Every row of the list prints under the one company.
    struct UnaEmpresa : TFuenteReporte {
        TFuenteReporte& f;
        int idEmpresa;
        int columna = -1;
        int& docs;
        int columnaPrimera = -1;
        UnaEmpresa(TFuenteReporte& f, int id, int& docs)
            : f(f)
            , idEmpresa(id)
            , docs(docs)
        {
            const QStringList c = f.Columnas();
            columna = c.indexOf(QStringLiteral("Id_Empresa"));
            columnaPrimera = c.indexOf(QStringLiteral("PrimeraLinea"));
        }
        QStringList Columnas() const override { return f.Columnas(); }
        bool Siguiente() override
        {
            const bool hay = f.Siguiente();
            if (hay && columnaPrimera >= 0)
                docs += f.Valor(columnaPrimera).toInt();
            return hay;
        }
        QVariant Valor(int c) const override { return c == columna ? QVariant(idEmpresa) : f.Valor(c); }
    };
    std::unique_ptr<TFuenteReporte> fuente
        = q.isActive() ? FuenteDeQuery(q) : FuenteDeFilas({}, [](QVariantList&) { return false; });
    int docs = 0;
    UnaEmpresa una(*fuente, e.IdEmpresa, docs);
    TReporteCompuesto compuesto = ComponerReporte(r, una);
    if (documentos)
        *documentos = docs;
    return compuesto;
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
