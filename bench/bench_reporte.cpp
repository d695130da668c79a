// Time to lay out a grouped 2,000-row report and write it as PDF, and the peak memory of doing so.
// Usage: bench_reporte [file.pdf] [rows]   (goal: under 2 s for 2,000 rows)

#include "ui/qmkReporte.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

namespace {

TReporte Definicion()
{
    TReporte r;
    r.titulo = QStringLiteral("Ventas por Zona y Empresa");
    r.formatoImporte = ImporteConSeparadores;
    r.encabezadoPagina.Agregar(Etiqueta(QRectF(0, 0, 0, 24), r.titulo, Qt::AlignCenter));
    r.encabezadoPagina.Agregar(DatoSistema(
        QRectF(560, 0, 150, 14), TDatoSistema::FechaImpresion, QStringLiteral("Fecha : "), Qt::AlignRight));
    const QList<TColumnaReporte> columnas {
        { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 70, TFormatoCampo::Fecha },
        { QStringLiteral("Número"), QStringLiteral("Numero"), 60, TFormatoCampo::Entero, Qt::AlignRight },
        { QStringLiteral("Concepto"), QStringLiteral("Concepto"), 300 },
        { QStringLiteral("Importe"), QStringLiteral("Importe"), 100, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true },
    };
    const QList<qreal> xs = AgregarColumnas(r, columnas, QFont(QStringLiteral("Arial"), 7));
    for (const QString& nivel : { QStringLiteral("Zona"), QStringLiteral("Empresa") }) {
        TGrupoReporte g;
        g.columna = nivel;
        g.encabezado.Agregar(Campo(QRectF(2, 1, 300, 14), nivel).Negrita());
        AgregarTotales(
            g.pie, columnas, xs, QStringLiteral("Total") + nivel, QStringLiteral("Total ") + nivel);
        r.grupos << g;
    }
    AgregarTotales(r.transporte, columnas, xs, QStringLiteral("Transporte"), QStringLiteral("Transporte"));
    AgregarTotales(
        r.totalesPagina, columnas, xs, QStringLiteral("TotalPagina"), QStringLiteral("Total Página"));
    AgregarTotales(r.resumen, columnas, xs, QStringLiteral("TotalGeneral"), QStringLiteral("Total General"));
    r.piePagina.Agregar(DatoSistema(
        QRectF(560, 4, 150, 12), TDatoSistema::PaginaDeTotal, QStringLiteral("Página "), Qt::AlignRight));
    return r;
}

std::unique_ptr<TFuenteReporte> Filas(int cantidad)
{
    auto i = std::make_shared<int>(0);
    return FuenteDeFilas(
        { QStringLiteral("Zona"), QStringLiteral("Empresa"), QStringLiteral("Fecha"),
            QStringLiteral("Numero"), QStringLiteral("Concepto"), QStringLiteral("Importe") },
        [i, cantidad](QVariantList& v) {
            if (*i >= cantidad)
                return false;
            const int n = (*i)++;
            v << QStringLiteral("Zona %1").arg(n / 500) << QStringLiteral("Empresa %1").arg(n / 50)
              << QDate(2024, 1, 1).addDays(n % 365) << 1000 + n
              << QStringLiteral("Venta de mercadería %1").arg(n) << ((n * 37) % 1000) / 4.0;
            return true;
        });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString archivo
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath("bench_reporte.pdf");
    const int filas = argc > 2 ? std::atoi(argv[2]) : 2000;

    const TReporte reporte = Definicion();
    QElapsedTimer reloj;
    reloj.start();
    auto fuente = Filas(filas);
    const TReporteCompuesto compuesto = ComponerReporte(reporte, *fuente);
    const qint64 msComposicion = reloj.elapsed();
    const bool ok = GuardarReportePdf(compuesto, archivo);
    const qint64 msTotal = reloj.elapsed();

    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("filas %d, paginas %lld\n", filas, static_cast<long long>(compuesto.paginas.size()));
    std::printf("composicion %lld ms, composicion + PDF %lld ms (objetivo < 2000 ms)\n",
        static_cast<long long>(msComposicion), static_cast<long long>(msTotal));
    std::printf("PDF %s, %lld bytes\n", ok ? "escrito" : "NO escrito",
        static_cast<long long>(QFileInfo(archivo).size()));
    std::printf("memoria maxima %ld KiB\n", uso.ru_maxrss);
    return ok ? 0 : 1;
}
