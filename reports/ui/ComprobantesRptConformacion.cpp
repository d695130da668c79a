#include "ComprobantesRptConformacion.h"

#include "ComprobantesTiposEstados.h"
#include "DlgComun.h"
#include "EmpresasCodigo.h"
#include "FechaDesdeHasta.h"
#include "ReporteListado.h"
#include "TiposComprobantes.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

constexpr qreal kAlto = 11;
const QColor kGris(0xD4, 0xD0, 0xC8);
constexpr Qt::Alignment kDer = Qt::AlignRight | Qt::AlignVCenter;

bool conPago(const TFilaReporte& f)
{
    return !f.Valor(QStringLiteral("Id_CompFormaPagoDet")).isNull();
}

TReporte declarar(const QString& titulo)
{
    TReporte r = NuevoListado(titulo, titulo, QPageLayout::Portrait, {}).reporte;
    r.encabezadoColumnas = {};
    r.totalesPagina = {};
    r.resumen = {};
    r.detalle = {};
    QFont negrita = r.fuente;
    negrita.setBold(true);

    struct Col {
        const char* titulo;
        qreal x, ancho;
        bool derecha;
    };
    const Col columnas[]
        = { { "Tipo", 0, 50, false }, { "Numero", 52, 66, false }, { "Fecha", 120, 40, false },
              { "Empresa", 162, 260, false }, { "Total", 424, 64, true }, { "Concepto", 492, 226, false } };
    TBandaReporte& cab = r.encabezadoColumnas;
    cab.alto = kAlto + 2;
    cab.Agregar(Rectangulo(QRectF(0, 0, 0, kAlto + 1), kGris, 0));
    for (const Col& c : columnas)
        cab.Agregar(Etiqueta(QRectF(c.x, 0, c.ancho, kAlto), QString::fromUtf8(c.titulo),
            (c.derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter)
                        .Fuente(negrita));

    // The document: its values, then its means of payment under it.
    TGrupoReporte doc;
    doc.columna = QStringLiteral("Id_Comprobante");
    doc.encabezado.alto = kAlto + 3;
    doc.encabezado.Agregar(Linea(0, 1, 0));
    doc.encabezado.Agregar(
        Campo(QRectF(0, 2, 50, kAlto), QStringLiteral("TipoComprobante"), TFormatoCampo::Texto)
            .Fuente(negrita)
            .Nombre(QStringLiteral("TipoComprobante")));
    doc.encabezado.Agregar(
        Campo(QRectF(52, 2, 66, kAlto), QStringLiteral("NroComprobanteLegal"), TFormatoCampo::Texto)
            .Fuente(negrita)
            .Nombre(QStringLiteral("NroComprobanteLegal")));
    doc.encabezado.Agregar(Campo(QRectF(120, 2, 40, kAlto), QStringLiteral("Fecha"), TFormatoCampo::Fecha)
                               .Formato(TFormatoCampo::Fecha, QStringLiteral("dd/MM/yy")));
    doc.encabezado.Agregar(CampoCalculado(
        QRectF(162, 2, 260, kAlto),
        [](const TFilaReporte& f) {
            QStringList t;
            for (const char* c : { "CodigoEmpresa", "NombreEmpresa", "NroCUIT" })
                t << f.Valor(QLatin1String(c)).toString().trimmed();
            t.removeAll(QString());
            return QVariant(t.join(QStringLiteral(" - ")));
        },
        TFormatoCampo::Texto)
                               .Nombre(QStringLiteral("Empresa")));
    doc.encabezado.Agregar(
        Campo(QRectF(424, 2, 64, kAlto), QStringLiteral("Total"), TFormatoCampo::Importe, kDer)
            .Nombre(QStringLiteral("Total")));
    doc.encabezado.Agregar(
        Campo(QRectF(492, 2, 226, kAlto), QStringLiteral("Concepto"), TFormatoCampo::Texto));

    r.detalle.alto = kAlto;
    const auto pago = [](TElementoBanda e) { return e.Visible(conPago); };
    r.detalle.Agregar(
        pago(Campo(QRectF(20, 0, 400, kAlto), QStringLiteral("ModoPagoCompleto"), TFormatoCampo::Texto)
                 .Nombre(QStringLiteral("ModoPagoCompleto"))));
    r.detalle.Agregar(
        pago(Campo(QRectF(424, 0, 64, kAlto), QStringLiteral("Importe"), TFormatoCampo::Importe, kDer)
                 .Nombre(QStringLiteral("Importe"))));
    r.detalle.Agregar(
        pago(Campo(QRectF(494, 0, 24, kAlto), QStringLiteral("DivisaAbreviacion"), TFormatoCampo::Texto)
                 .Nombre(QStringLiteral("DivisaAbreviacion"))));
    r.detalle.Agregar(
        pago(Campo(QRectF(520, 0, 60, kAlto), QStringLiteral("Cotizacion"), TFormatoCampo::Importe, kDer)
                 .Nombre(QStringLiteral("Cotizacion"))));

    // Every document closes with its total in local currency.
    doc.pie.alto = kAlto + 4;
    doc.pie.Agregar(Linea(424, 1, 64));
    doc.pie.Agregar(
        Etiqueta(QRectF(300, 2, 120, kAlto), QStringLiteral("Total Conformación:"), kDer).Fuente(negrita));
    doc.pie.Agregar(
        Total(QRectF(424, 2, 64, kAlto), TTotal::Suma, QStringLiteral("ImporteLocal"), TAmbitoTotal::Grupo)
            .Fuente(negrita)
            .Nombre(QStringLiteral("TotalConformacion")));
    r.grupos << doc;

    r.resumen.alto = kAlto + 8;
    r.resumen.Agregar(Linea(0, 2, 0));
    r.resumen.Agregar(
        Etiqueta(QRectF(0, 5, 140, kAlto), QStringLiteral("Cantidad de Comprobantes :")).Fuente(negrita));
    TElementoBanda cuenta
        = Total(QRectF(140, 5, 40, kAlto), TTotal::Suma, QStringLiteral("DocCuenta"), TAmbitoTotal::Reporte);
    cuenta.formato = TFormatoCampo::Entero;
    r.resumen.Agregar(
        cuenta.Alinear(Qt::AlignLeft | Qt::AlignVCenter).Fuente(negrita).Nombre(NombresListado::CantReng));
    r.resumen.Agregar(
        Total(QRectF(404, 5, 84, kAlto), TTotal::Suma, QStringLiteral("ImporteLocal"), TAmbitoTotal::Reporte)
            .Fuente(negrita)
            .Nombre(NombresListado::TotalFinal + QStringLiteral("Total")));
    return r;
}

} // namespace

TReporteCompuesto ComponerRptConformacion(const TParamConformacion& p, int* documentos)
{
    const QString titulo = TituloRptConformacion(p);
    QSqlQuery q;
    AbrirRptConformacion(SqlRptConformacion(p), q);
    return ComponerContando(declarar(titulo), q, QStringLiteral("DocCuenta"), documentos);
}

void AbrirRptComprobantesConformacion()
{
    for (;;) {
        TParamConformacion p;
        if (AbrirFechaDesdeHasta(
                QStringLiteral("Comprobantes con conformación entre Fechas"), p.Desde, p.Hasta)
            != mrOk)
            return;
        // Cancelling the types goes back to the dates.
        p.Tipos = SCMovFondos;
        SetOfEstadoComprobante estados;
        if (AbrirComprobantesTiposEstados(p.Tipos, estados, true, true, false) != mrOk)
            continue;
        if (PreguntaPorEmpresa()
            && AbrirEmpresasCodigo(QStringLiteral("Empresa"), p.Empresa, true, SetOfClasesEmpresas {})
                != mrOk)
            p.Empresa = TREmpresa();
        int docs = 0;
        const TReporteCompuesto r = ComponerRptConformacion(p, &docs);
        if (!MsjSinResultado(docs))
            PrevisualizarReporte(r, QApplication::activeWindow());
    }
}
