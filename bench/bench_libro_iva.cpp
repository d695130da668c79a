// The sales VAT book of a month of 100,000 documents (each with two VAT rates and a gross-income
// perception): the book's table built with grouped joins over the rate and other-tax rows and its
// currency converted, against the same table built with the per-document stored functions (with
// "funciones"), and the printed book laid out and written as a PDF.
// Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_libro_iva && NV_DB_SOCKET=... build/bench/bench_libro_iva [documents] [funciones]

#include "BenchFirma.h"
#include "LibroIVAImpresion.h"
#include "LibroIVAReporte.h"
#include "SeleccionLibroIVA.h"
#include "TiposComprobantes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<NvTestDb> g_base;

bool Preparar(int documentos, QString& error)
{
    if (!AbrirFirmaBench(QStringLiteral("bench_libro_iva"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Moneda) VALUES (1, 1, 'Central', 'P')",
        "SET SESSION max_recursive_iterations = 10000000",
        QStringLiteral(
            "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, NroComprobante, "
            "Fecha, FechaLibroIVA, CodigoEmpresa, NombreEmpresa, CodCondIva, NroCUIT, CodigoProvincia, SubTotal, IVA, "
            "Total, Saldo, Divisa, CotizacionDivisa, NetoGravado, NetoNoGravado, Estado) "
            "WITH RECURSIVE N AS (SELECT 1 AS I UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
            "SELECT 1, 1, 1, IF(I MOD 10 = 0, 18, IF(I MOD 3 = 0, 13, 12)), '0001', LPAD(I, 8, '0'), "
            "'2024-05-01' + INTERVAL (I MOD 31) DAY, '2024-05-01' + INTERVAL (I MOD 31) DAY, "
            "CONCAT('C', I MOD 2000), CONCAT('Cliente ', I MOD 2000), IF(I MOD 3 = 0, 5, 1), '20-12345678-9', 2, "
            "1200, 231, 1434, 1434, IF(I MOD 50 = 0, 'D', 'P'), IF(I MOD 50 = 0, 1000, 1), 1200, 0, "
            "IF(I MOD 97 = 0, 3, 20) FROM N")
            .arg(documentos),
        "INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, BaseImp, ImporteIVA) "
        "SELECT Id_Comprobante, 5, 1000, 210 FROM Facturas",
        "INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, BaseImp, ImporteIVA) "
        "SELECT Id_Comprobante, 4, 200, 21 FROM Facturas",
        "INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, Id_Comprobante, Id_TipoAnticipoTributo, "
        "Id_Tributo, Id_Provincia, Importe) SELECT 1, Id_Comprobante, 1, 2, 2, 3 FROM Facturas",
        "ANALYZE TABLE Facturas, ComprobantesTasasIva, ComprobantesFacturasOtrosTributos",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 2, {});
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int documentos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QString error;
    if (!Preparar(documentos, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TParamsSeleccionLIVA p;
    p.Clase = LIvaVentas;
    p.IdFormato = 1;
    p.Desde = QDate(2024, 5, 1);
    p.Hasta = QDate(2024, 5, 31);
    p.SoloAutorizados = true;
    p.DivisaSucursal = u'P';
    p.CotizacionSucursal = 1;
    const bool funciones = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("funciones");
    for (const auto& [forma, nombre] : { std::pair { TFormaSeleccionLIVA::Agrupada, "uniones agrupadas" },
             std::pair { TFormaSeleccionLIVA::Funciones, "funciones por documento" } }) {
        if (forma == TFormaSeleccionLIVA::Funciones && !funciones)
            break;
        QElapsedTimer reloj;
        reloj.start();
        const int filas = ArmarTmpCompLIVA(p, forma);
        const double armar = reloj.nsecsElapsed() / 1e6;
        std::printf("%s: %d comprobantes en %.0f ms (con las divisas)\n", nombre, filas, armar);
        std::fflush(stdout);
        if (forma != TFormaSeleccionLIVA::Agrupada)
            continue;
        // The printed book: its lines read, laid out with the summaries, and written as a PDF.
        TFormatoLIVA formato;
        formato.Titulo = QStringLiteral("Libro de IVA @CLASE");
        const struct {
            const char* titulo;
            const char* campo;
            int ancho;
            bool importe;
        } cols[] = { { "Fecha", "Fecha", 10, false }, { "Tipo", "TipoAbrevComprobante", 6, false },
            { "Número", "NroComprobante", 14, false }, { "Cliente", "NombreEmpresa", 24, false },
            { "CUIT", "NroCUIT", 13, false }, { "Neto", "SubTotal", 10, true }, { "IVA 21", "IVA21", 10, true },
            { "IVA 10.5", "IVA105", 10, true }, { "Perc. IB", "ImpRetPercIngBrutos", 10, true },
            { "Total", "Total", 10, true } };
        int i = 0;
        for (const auto& c : cols) {
            TColumnaLIVA& col = formato.Columnas[i++];
            col.Titulo = QString::fromUtf8(c.titulo);
            col.Campo = QLatin1String(c.campo);
            col.Ancho = c.ancho;
            col.EsImporte = c.importe;
            col.Totaliza = c.importe;
        }
        formato.Apaisado = true;
        reloj.restart();
        QList<TLineaLIVA> lineas;
        LeerLineasLibroIVA(formato, true, lineas);
        const double leer = reloj.nsecsElapsed() / 1e6;
        reloj.restart();
        const QList<TResumenLIVA> cond = ResumenCondIVALibroIVA();
        const QList<TResumenLIVA> prov = ResumenProvinciasLibroIVA();
        const TTitulosLIVA titulos
            = TitulosLibroIVA(formato, LIvaVentas, p.Desde, p.Hasta, p.Hasta, QString(), false, 1);
        const TReporteCompuesto r = ComponerLibroIVA(formato, titulos, lineas, &cond, &prov);
        const double componer = reloj.nsecsElapsed() / 1e6;
        reloj.restart();
        const QString pdf = QDir::temp().filePath(QStringLiteral("bench_libro_iva.pdf"));
        GuardarReportePdf(r, pdf);
        const double escribir = reloj.nsecsElapsed() / 1e6;
        QFile::remove(pdf);
        std::printf("libro impreso: %lld líneas, %lld páginas; leer %.0f ms, componer %.0f ms, PDF %.0f ms; "
                    "selección y libro %.1f s\n",
            qint64(lineas.size()), qint64(r.paginas.size()), leer, componer, escribir,
            (armar + leer + componer + escribir) / 1000);
        std::fflush(stdout);
    }
    BorrarTmpCompLIVA();
    g_base.reset();
    return 0;
}
