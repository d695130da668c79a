#include "ReporteListado.h"

#include "qmkGraphics.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QSqlQuery>

#include <cmath>

namespace {

constexpr qreal kAltoEncabezado = 65;
constexpr qreal kAltoFila = 10;

// Counts the rows on the way: the engine reads them once.
class FuenteContada : public TFuenteReporte {
public:
    FuenteContada(TFuenteReporte& f, int& n)
        : m_f(f)
        , m_n(n)
    {
    }
    QStringList Columnas() const override { return m_f.Columnas(); }
    bool Siguiente() override
    {
        const bool hay = m_f.Siguiente();
        m_n += hay;
        return hay;
    }
    QVariant Valor(int c) const override { return m_f.Valor(c); }
    bool Releible() const override { return m_f.Releible(); }
    bool Reiniciar() override
    {
        m_n = 0;
        return m_f.Reiniciar();
    }

private:
    TFuenteReporte& m_f;
    int& m_n;
};

// Adds up a column on the way.
class FuenteSumada : public TFuenteReporte {
public:
    FuenteSumada(TFuenteReporte& f, const QString& columna, int& n)
        : m_f(f)
        , m_columna(f.Columnas().indexOf(columna))
        , m_n(n)
    {
    }
    QStringList Columnas() const override { return m_f.Columnas(); }
    bool Siguiente() override
    {
        const bool hay = m_f.Siguiente();
        if (hay && m_columna >= 0)
            m_n += m_f.Valor(m_columna).toInt();
        return hay;
    }
    QVariant Valor(int c) const override { return m_f.Valor(c); }
    bool Releible() const override { return m_f.Releible(); }
    bool Reiniciar() override
    {
        m_n = 0;
        return m_f.Reiniciar();
    }

private:
    TFuenteReporte& m_f;
    int m_columna;
    int& m_n;
};

std::unique_ptr<TFuenteReporte> fuenteDe(QSqlQuery& q)
{
    return q.isActive() ? FuenteDeQuery(q) : FuenteDeFilas({}, [](QVariantList&) { return false; });
}

qreal anchoUtil(const TReporte& r)
{
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const qreal ancho = r.orientacion == QPageLayout::Landscape ? mm.height() : mm.width();
    return (ancho - r.margenesMm.left() - r.margenesMm.right()) * kUnidadesPorPulgada / 25.4;
}

// A count caption and its count, then the sums under their columns.
void totales(TBandaReporte& banda, const TListado& l, const QHash<QString, QString>& sumas, const QString& leyenda,
    const QString& nombreCuenta, const QString& prefijo, TAmbitoTotal ambito)
{
    QFont negrita = l.reporte.fuente;
    negrita.setBold(true);
    banda.Agregar(Linea(0, 1, 0));
    const qreal anchoLeyenda = std::ceil(AnchoTextoReporte(negrita, leyenda)) + 4;
    banda.Agregar(Etiqueta(QRectF(2, 4, anchoLeyenda, kAltoFila + 2), leyenda).Fuente(negrita));
    banda.Agregar(Total(QRectF(anchoLeyenda + 4, 4, 40, kAltoFila + 2), TTotal::Cuenta, QString(), ambito)
                      .Alinear(Qt::AlignLeft | Qt::AlignVCenter)
                      .Fuente(negrita)
                      .Nombre(nombreCuenta));
    // The sums share the caption's line when it leaves room before the first of them.
    qreal y = 4;
    for (int i = 0; i < l.columnas.size(); ++i)
        if (l.columnas[i].totaliza) {
            if (l.xs[i] - 20 < anchoLeyenda + 48)
                y += kAltoFila + 2;
            break;
        }
    banda.alto = y + kAltoFila + 6;
    for (int i = 0; i < l.columnas.size(); ++i) {
        const TColumnaReporte& c = l.columnas[i];
        if (!c.totaliza)
            continue;
        TElementoBanda t = Total(QRectF(l.xs[i] - 20, y, c.ancho + 20, kAltoFila + 2), TTotal::Suma,
            sumas.value(c.columna, c.columna), ambito);
        t.formato = TFormatoCampo::Importe;
        banda.Agregar(t.Fuente(negrita).Nombre(prefijo + c.columna));
    }
}

} // namespace

TListado NuevoListado(const QString& titulo, const QString& tituloEtiqueta, QPageLayout::Orientation orientacion,
    const QList<TColumnaReporte>& columnas, const QHash<QString, QString>& sumas)
{
    TListado l;
    l.columnas = columnas;
    TReporte& r = l.reporte;
    r.titulo = titulo;
    r.orientacion = orientacion;
    r.fuente = QFont(QStringLiteral("Arial"), 6);
    const qreal ancho = anchoUtil(r);

    TBandaReporte& cabecera = r.encabezadoPagina;
    cabecera.alto = kAltoEncabezado;
    const QFont fuenteDatos(QStringLiteral("Arial"), 7);
    cabecera.Agregar(DatoSistema(QRectF(ancho - 180, 0, 180, 12), TDatoSistema::FechaImpresion, QStringLiteral("Fecha : "),
        Qt::AlignRight | Qt::AlignVCenter)
                         .Fuente(fuenteDatos)
                         .Nombre(QStringLiteral("FechaImpresion")));
    cabecera.Agregar(DatoSistema(QRectF(ancho - 180, 13, 180, 12), TDatoSistema::NroPagina, QStringLiteral("Página "),
        Qt::AlignRight | Qt::AlignVCenter)
                         .Fuente(fuenteDatos)
                         .Nombre(QStringLiteral("NroPagina")));
    QFont fuenteTitulo(QStringLiteral("Arial"), 10);
    fuenteTitulo.setBold(true);
    cabecera.Agregar(Etiqueta(QRectF(0, kAltoEncabezado - 18, ancho, 16), tituloEtiqueta, Qt::AlignCenter)
                         .Fuente(fuenteTitulo)
                         .Nombre(NombresListado::TituloEtiqueta));

    l.xs = AgregarColumnas(r, columnas, QFont(QStringLiteral("Arial"), 6), kAltoFila);
    totales(r.totalesPagina, l, sumas, QStringLiteral("Cantidad de Comprobantes por Página :"),
        NombresListado::CantRengXPag, NombresListado::TotalPagina, TAmbitoTotal::Pagina);
    totales(r.resumen, l, sumas, QStringLiteral("Cantidad de Comprobantes :"), NombresListado::CantReng,
        NombresListado::TotalFinal, TAmbitoTotal::Reporte);
    EncabezadoReporte(r);
    return l;
}

TReporteCompuesto ComponerListado(const TReporte& reporte, QSqlQuery& q, int* filas)
{
    int n = 0;
    std::unique_ptr<TFuenteReporte> fuente = fuenteDe(q);
    FuenteContada contada(*fuente, n);
    TReporteCompuesto compuesto = ComponerReporte(reporte, contada);
    if (filas)
        *filas = n;
    return compuesto;
}

bool GuardarListadoPdf(const TReporte& reporte, QSqlQuery& q, const QString& archivo, int* filas)
{
    int n = 0;
    std::unique_ptr<TFuenteReporte> fuente = fuenteDe(q);
    FuenteContada contada(*fuente, n);
    const bool ok = ComponerReportePdf(reporte, contada, archivo);
    if (filas)
        *filas = n;
    return ok;
}

TReporteCompuesto ComponerContando(
    const TReporte& reporte, QSqlQuery& q, const QString& cuenta, int* documentos)
{
    int n = 0;
    std::unique_ptr<TFuenteReporte> fuente = fuenteDe(q);
    FuenteSumada sumada(*fuente, cuenta, n);
    TReporteCompuesto compuesto = ComponerReporte(reporte, sumada);
    if (documentos)
        *documentos = n;
    return compuesto;
}

bool PrevisualizarListado(const TReporte& reporte, QSqlQuery& q)
{
    int filas = 0;
    const TReporteCompuesto compuesto = ComponerListado(reporte, q, &filas);
    if (MsjSinResultado(filas))
        return false;
    PrevisualizarReporte(compuesto, QApplication::activeWindow());
    return true;
}
