// The documents listing over a firm of 100,000 documents of 2,000 companies in five years, timed
// from the statement to the written PDF (goal: under 5 s). Needs the private server (NV_DB_SOCKET)
// and zttables. Peak memory is the process's own, as getrusage gives it at the written PDF.
// The digests it prints compare two builds: run both under the same file name (the page footer
// shows the program's name) and with QT_HASH_SEED=0 (the PDF's fonts are written in hash order).
//
// With --entero the report goes the user's way: every page laid out and kept, as the preview shows
// them, then the PDF written from the kept pages by what the preview does with its printer when
// the print dialog prints to a PDF file. Without it, each page goes to the PDF as it is laid out.
// --vista (with --entero) times apart, after the PDF, what the preview window does when it opens:
// it records every page once for showing them (QPrintPreviewWidget).
//
//   cmake --build build --target bench_rpt_comprobantes && NV_DB_SOCKET=... build/bench/bench_rpt_comprobantes [--entero [--vista]] [PDF]

#include "BenchFirma.h"
#include "ComprobantesRptComprobantes.h"
#include "ReporteListado.h"
#include "RptComprobantesSQL.h"
#include "TiposComprobantes.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSqlQuery>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int kEmpresas = 2000;
constexpr int kComprobantes = 100000;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (!AbrirFirmaBench(QStringLiteral("bench_rptcomp"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')",
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Estado) "
                       "SELECT seq, 1, 1, seq, CONCAT('Cliente ', seq), 'C', 20 FROM seq_1_to_%1")
            .arg(kEmpresas),
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, "
            "NroComprobante, Fecha, Vence, Id_Empresa, CodigoEmpresa, NombreEmpresa, NroCUIT, CodigoVendedor, "
            "NetoGravado, SubTotal, IVA, Total, Saldo, Divisa, Estado) "
            "SELECT s.seq, 1, 1, 1, IF(s.seq MOD 3 = 0, 13, 12), '0001', s.seq, "
            "DATE('2020-01-01') + INTERVAL (s.seq MOD 1826) DAY, DATE('2020-01-31') + INTERVAL (s.seq MOD 1826) DAY, "
            "1 + s.seq MOD %2, 1 + s.seq MOD %2, CONCAT('Cliente ', 1 + s.seq MOD %2), '30-11111111-8', 'V01', "
            "100 + s.seq MOD 997, 100 + s.seq MOD 997, 21, 121 + s.seq MOD 997, IF(s.seq MOD 10 = 0, 50, 0), "
            "IF(s.seq MOD 50 = 0, 'D', 'P'), IF(s.seq MOD 100 = 0, 3, IF(s.seq MOD 10 = 0, 2, 1)) "
            "FROM seq_1_to_%1 AS s")
            .arg(kComprobantes)
            .arg(kEmpresas),
        "ANALYZE TABLE Facturas, Empresas",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    return true;
}

// A digest of every laid-out element (kind, band, group, name, place and text), page after page, so
// that two builds can be shown to lay the report out alike; the PDF's own digest covers fonts and
// colours.
class HuellaPaginas {
public:
    void Agregar(const TPaginaReporte& p)
    {
        m_h.addData(QByteArray::number(p.filasDetalle) + '|');
        for (const TElementoPagina& e : p.elementos) {
            const QRectF& x = e.rect;
            m_h.addData(QByteArray::number(int(e.tipo)) + ' ' + QByteArray::number(int(e.banda)) + ' '
                + QByteArray::number(e.nivelGrupo) + ' ' + e.nombre.toUtf8() + ' ' + QByteArray::number(x.x()) + ' '
                + QByteArray::number(x.y()) + ' ' + QByteArray::number(x.width()) + ' '
                + QByteArray::number(x.height()) + ' ' + e.texto.toUtf8() + '\n');
        }
        ++m_paginas;
    }
    QByteArray Resultado() const { return m_h.result().toHex().left(16); }
    int Paginas() const { return m_paginas; }

private:
    QCryptographicHash m_h { QCryptographicHash::Sha1 };
    int m_paginas = 0;
};

QByteArray HuellaArchivo(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(&f);
    return h.result().toHex().left(16);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool entero = args.removeAll(QStringLiteral("--entero")) > 0;
    const bool vista = args.removeAll(QStringLiteral("--vista")) > 0;
    const QString archivo
        = !args.isEmpty() ? args.first() : QDir::temp().filePath(QStringLiteral("bench_rpt_comprobantes.pdf"));
    QString error;
    if (!Preparar(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TParamRptComprobantes p;
    p.Desde = QDate(1900, 1, 1);
    p.Hasta = QDate(2099, 12, 31);
    p.STC = SetOfTipoComprobante { 12, 13 };
    const QString titulo = TituloRptComprobantes(p);

    // The preview's printer as the print dialog leaves it when the user prints to a PDF file; made
    // when the preview opens, before the user asks for the file.
    QPrinter impresora(QPrinter::HighResolution);
    if (entero) {
        impresora.setFullPage(true);
        impresora.setDocName(titulo);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(archivo);
    }

    QElapsedTimer reloj;
    reloj.start();
    QSqlQuery q;
    AbrirRptComprobantes(SqlRptComprobantes(p), q);
    const qint64 msConsulta = reloj.elapsed();
    const std::clock_t cpu0 = std::clock();
    int filas = 0;
    bool ok = false;
    std::optional<TReporteCompuesto> r;
    std::clock_t cpuComposicion = 0;
    if (entero) {
        r = ComponerListado(DeclararRptComprobantes(titulo, titulo, p.SEC), q, &filas);
        cpuComposicion = std::clock() - cpu0;
        impresora.setPageLayout(r->DisenioPagina());
        ok = DibujarEnImpresora(*r, impresora);
    } else {
        ok = GuardarListadoPdf(DeclararRptComprobantes(titulo, titulo, p.SEC), q, archivo, &filas);
    }
    const qint64 msTotal = reloj.elapsed();
    const std::clock_t cpu1 = std::clock();
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("documentos %d\n", filas);
    std::printf("consulta %lld ms, hasta el PDF %lld ms (objetivo < 5000 ms)\n", static_cast<long long>(msConsulta),
        static_cast<long long>(msTotal));
    // Processor time of this process alone, steadier than the clock on a shared machine.
    std::printf("cpu: composicion y PDF %lld ms; memoria maxima %ld MB\n",
        static_cast<long long>((cpu1 - cpu0) * 1000 / CLOCKS_PER_SEC), uso.ru_maxrss / 1024);
    if (r)
        std::printf("cpu: composicion %lld ms, PDF %lld ms\n",
            static_cast<long long>(cpuComposicion * 1000 / CLOCKS_PER_SEC),
            static_cast<long long>((cpu1 - cpu0 - cpuComposicion) * 1000 / CLOCKS_PER_SEC));
    std::printf("PDF %s, %lld bytes\n", ok ? "escrito" : "NO escrito", static_cast<long long>(QFileInfo(archivo).size()));

    if (r && vista) {
        QPrinter pantalla(QPrinter::HighResolution);
        pantalla.setFullPage(true);
        pantalla.setPageLayout(r->DisenioPagina());
        QPrintPreviewWidget hojas(&pantalla);
        QObject::connect(&hojas, &QPrintPreviewWidget::paintRequested, &hojas,
            [&r](QPrinter* destino) { DibujarEnImpresora(*r, *destino); });
        QElapsedTimer abrir;
        abrir.start();
        hojas.updatePreview();
        const qint64 msVista = abrir.elapsed();
        getrusage(RUSAGE_SELF, &uso);
        std::printf("vista previa: %d paginas grabadas en %lld ms; memoria maxima %ld MB\n", hojas.pageCount(),
            static_cast<long long>(msVista), uso.ru_maxrss / 1024);
    }

    // The digests, untimed: the kept pages, or written page by page, the pages laid out once more.
    q.clear();
    HuellaPaginas huella;
    if (r) {
        for (const TPaginaReporte& pg : std::as_const(r->paginas))
            huella.Agregar(pg);
        r.reset();
    } else {
        QSqlQuery q2;
        AbrirRptComprobantes(SqlRptComprobantes(p), q2);
        std::unique_ptr<TFuenteReporte> fuente = FuenteDeQuery(q2);
        ComponerReportePorPaginas(DeclararRptComprobantes(titulo, titulo, p.SEC), *fuente,
            [&huella](const TPaginaReporte& pg) {
                huella.Agregar(pg);
                return true;
            });
    }
    std::printf("paginas %d\n", huella.Paginas());
    std::printf("huellas: paginas %s, PDF %s\n", huella.Resultado().constData(), HuellaArchivo(archivo).constData());
    std::fflush(stdout);
    // The scratch database goes while the program's connection still exists.
    g_base.reset();
    return ok && filas == kComprobantes ? 0 : 1;
}
