#include "SiapIB.h"

#include "PantallaMensualImpuesto.h"
#include "ReporteListado.h"

namespace {

constexpr qreal kFila = 10;

TPantallaMensual pantallaIB(TListadoIBB l)
{
    const TDefListadoIBB& def = DefListadoIBB(l);
    TPantallaMensual p;
    p.titulo = def.caption;
    p.objeto = def.objeto;
    p.quincenas = TQuincenasMensual::Casillas;
    p.primerAnio = 1980;
    p.sql = [l](const TSeleccionMensual& s) {
        return ArmarIBBTmp(l, s.desde, s.hasta) < 0 ? QString() : SqlFilasIBBTmp();
    };
    p.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 90 },
        { QStringLiteral("Codigo"), QStringLiteral("Codigo"), 45 },
        { QStringLiteral("Empresa"), QStringLiteral("Empresa"), 150 },
        { QStringLiteral("CUIT"), QStringLiteral("CUIT"), 90 },
        { QStringLiteral("CodProv"), QStringLiteral("CodProv"), 45 },
        { QStringLiteral("Importe"), QStringLiteral("Importe"), 60, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true } };
    p.columnaTotal = QStringLiteral("Importe");
    p.sinFilas = [def](const TSeleccionMensual&) { return def.sinFilas; };
    p.nombreExcel = [def](const TSeleccionMensual&) { return def.titulo; };
    p.textoReporte = QStringLiteral("&Imprimir [F7]");
    p.reporte = [l](QSqlQuery&, const TSeleccionMensual& s) { return ReporteIBB(l, s.mes, s.anio.toInt()); };
    return p;
}

} // namespace

TReporteCompuesto ReporteIBB(TListadoIBB l, int mes, int anio)
{
    const bool per = l == TListadoIBB::PerEnCompras || l == TListadoIBB::PerEnVentas;
    const QString titulo = TituloReporteIBB(l, mes, anio);
    const QList<TColumnaReporte> columnas { { QStringLiteral("Concepto"), QStringLiteral("Concepto"), 200 },
        { per ? QStringLiteral("% Percepción") : QStringLiteral("% Retención"), QStringLiteral("Porc"), 50,
            TFormatoCampo::Texto, Qt::AlignRight | Qt::AlignVCenter },
        { QStringLiteral("Importe"), QStringLiteral("Importe"), 70, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true } };
    TListado listado = NuevoListado(titulo, titulo, QPageLayout::Portrait, columnas);
    TReporte& r = listado.reporte;
    QFont negrita = r.fuente;
    negrita.setBold(true);

    // The document band, then its total after its lines.
    TGrupoReporte doc;
    doc.columna = QStringLiteral("Id_Comprobante");
    doc.encabezado.alto = kFila * 2 + 4;
    doc.encabezado.Agregar(
        Campo(QRectF(0, 2, 45, kFila), QStringLiteral("Fecha"), TFormatoCampo::Fecha).Negrita());
    doc.encabezado.Agregar(Campo(QRectF(48, 2, 100, kFila), QStringLiteral("Comprobante")).Negrita());
    doc.encabezado.Agregar(Campo(QRectF(150, 2, 45, kFila), QStringLiteral("CodigoEmpresa")));
    doc.encabezado.Agregar(Campo(QRectF(198, 2, 150, kFila), QStringLiteral("NombreEmpresa")));
    doc.encabezado.Agregar(Campo(QRectF(350, 2, 70, kFila), QStringLiteral("NroCuit")));
    doc.encabezado.Agregar(Etiqueta(QRectF(0, kFila + 3, 70, kFila), QStringLiteral("Base Imponible")));
    doc.encabezado.Agregar(Campo(QRectF(70, kFila + 3, 70, kFila), QStringLiteral("BaseImp"),
        TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter));
    doc.pie.alto = kFila + 4;
    doc.pie.Agregar(CampoCalculado(
        QRectF(0, 1, listado.xs.at(2) - 4, kFila),
        [](const TFilaReporte& f) {
            return QStringLiteral("Total IBB ") + f.Valor(QStringLiteral("Comprobante")).toString()
                + QStringLiteral(" :");
        },
        TFormatoCampo::Texto, Qt::AlignRight | Qt::AlignVCenter)
                        .Fuente(negrita));
    TElementoBanda totalDoc
        = Total(QRectF(listado.xs.at(2), 1, 70, kFila), TTotal::Suma, QStringLiteral("Importe"));
    totalDoc.formato = TFormatoCampo::Importe;
    doc.pie.Agregar(totalDoc.Fuente(negrita).Nombre(QStringLiteral("TotalDocumento")));
    r.grupos = { doc };

    // The summary: the totals per province, then the grand total.
    const QList<TProvinciaIBB> provincias = ProvinciasIBBTmp();
    const qreal xImporte = listado.xs.at(2);
    TBandaReporte& resumen = r.resumen;
    resumen = {};
    resumen.Agregar(Linea(0, 1, 0));
    resumen.Agregar(
        Etiqueta(QRectF(0, 4, 200, kFila), QStringLiteral("Totales por Provincias")).Fuente(negrita));
    qreal y = 4 + kFila + 2;
    double total = 0;
    for (const TProvinciaIBB& pr : provincias) {
        resumen.Agregar(Etiqueta(QRectF(10, y, 200, kFila), pr.Nombre).Nombre(QStringLiteral("Provincia")));
        resumen.Agregar(Etiqueta(
            QRectF(xImporte, y, 70, kFila), r.formatoImporte(pr.Total), Qt::AlignRight | Qt::AlignVCenter)
                            .Nombre(QStringLiteral("TotalProvincia")));
        total += pr.Total;
        y += kFila + 1;
    }
    resumen.Agregar(Etiqueta(QRectF(10, y + 2, 200, kFila), QStringLiteral("Total")).Fuente(negrita));
    TElementoBanda suma = Total(
        QRectF(xImporte, y + 2, 70, kFila), TTotal::Suma, QStringLiteral("Importe"), TAmbitoTotal::Reporte);
    suma.formato = TFormatoCampo::Importe;
    resumen.Agregar(suma.Fuente(negrita).Nombre(QStringLiteral("TotalFinal")));
    resumen.alto = y + kFila + 6;

    // The rows: every line of every document, the document's data repeated on each.
    const QList<TDocumentoIBB> docs = DocumentosIBBTmp();
    int iDoc = 0;
    int iLinea = 0;
    auto fuente = FuenteDeFilas(
        { QStringLiteral("Id_Comprobante"), QStringLiteral("Fecha"), QStringLiteral("Comprobante"),
            QStringLiteral("CodigoEmpresa"), QStringLiteral("NombreEmpresa"), QStringLiteral("NroCuit"),
            QStringLiteral("BaseImp"), QStringLiteral("Concepto"), QStringLiteral("Porc"),
            QStringLiteral("Importe") },
        [&](QVariantList& v) {
            while (iDoc < docs.size() && iLinea >= docs[iDoc].Lineas.size()) {
                ++iDoc;
                iLinea = 0;
            }
            if (iDoc >= docs.size())
                return false;
            const TDocumentoIBB& d = docs[iDoc];
            const TLineaIBB& ln = d.Lineas[iLinea++];
            v = { d.IdComprobante, d.Fecha, d.Comprobante, d.CodigoEmpresa, d.NombreEmpresa, d.NroCuit,
                d.BaseImp, ln.Concepto, QString::number(ln.Porc, 'f', 2), ln.Importe };
            return true;
        });
    return ComponerReporte(r, *fuente);
}

void AbrirSiapIBPerEnCompras()
{
    AbrirPantallaMensual(pantallaIB(TListadoIBB::PerEnCompras));
}

void AbrirSiapIBPerEnVentas()
{
    AbrirPantallaMensual(pantallaIB(TListadoIBB::PerEnVentas));
}

void AbrirSiapIBRetEnCobros()
{
    AbrirPantallaMensual(pantallaIB(TListadoIBB::RetEnCobros));
}

void AbrirSiapIBRetEnPagos()
{
    AbrirPantallaMensual(pantallaIB(TListadoIBB::RetEnPagos));
}
