// Grouped invoicing of 50 delivery notes of 10 lines each: the invoice editor started for the notes'
// company, their lines grouped by article, price and discount into the draft, and the invoice saved
// with the notes marked invoiced in its transaction (goal: under 3 s). Each iteration invoices its
// own 50 notes. Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_facturacion_remitos && NV_DB_SOCKET=...
//   build/bench/bench_facturacion_remitos

#include "BenchFirma.h"
#include "BorradorComprobante.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "Empresas.h"
#include "FacturacionRemitos.h"
#include "FiltroSis.h"
#include "GanchosFacturacion.h"
#include "GrabarComprobante.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRemitos = 50;
constexpr int kLineas = 10;
constexpr int kArticulos = 40;
constexpr int kVueltas = 5;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_factremitos"), g_base, error))
        return false;
    const int notas = kRemitos * kVueltas;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES (1, '30111111118', 2, "
        "'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Moneda, Estado) VALUES (1, 1, 'C', "
        "'P', 20)",
        "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES (1, 1, '0001', 20)",
        "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 12, 1000), (1, 13, "
        "1000)",
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, CodCondIVA, CUIT, "
        "CuentaCC, "
        "Estado) VALUES (1, 1, 1, 'CLI001', 'Cliente', 'C', 2, '20123456786', TRUE, 20)",
        QStringLiteral(
            "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, TipoArticulo, EsPVenta, "
            "Estado) SELECT seq, 1, CONCAT('ART-', seq), CONCAT('Artículo ', seq), 1, TRUE, 20 "
            "FROM seq_1_to_%1")
            .arg(kArticulos),
        // The notes not invoiced, ten lines each over the articles, with their snapshot lines.
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
            "NroPtoVta, NroComprobante, Id_Empresa, Fecha, NetoGravado, Total, Saldo, Estado) SELECT seq, 1, "
            "1, 1, 25, '0001', seq, 1, CURDATE(), 1000, 1210, 0, 8 FROM seq_1_to_%1")
            .arg(notas),
        QStringLiteral(
            "INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "TipoComprobante, NroDeRenglon, Id_Empresa, Id_Articulo, Cantidad, Precio, Descuento, Estado) "
            "SELECT N.seq * 100 + L.seq, 1, 1, 1, N.seq, 25, L.seq, 1, 1 + (N.seq + L.seq) MOD %2, 1, 100, "
            "0, 8 FROM seq_1_to_%1 AS N JOIN seq_1_to_%3 AS L")
            .arg(notas)
            .arg(kArticulos)
            .arg(kLineas),
        QStringLiteral(
            "INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, NroRenglon, Cantidad, Pendiente, Estado) "
            "SELECT Id_Comprobante, Id_Venta, NroDeRenglon, Cantidad, Cantidad, 8 FROM Ventas"),
    };
    if (!CargarFilasBench(sql, error))
        return false;
    GanchosFiltroSis::recargaUsuarioSesion = [] {};
    UsuarioActivo.IdUsuario = 1;
    // The price types and the other lists the line fill reads.
    ActivaDatasetsDtMod(true);
    CreaDtModEmpresas();
    InicTiposComprobantes(2);
    RegistrarTesoreria();
    // No print form is loaded here: the invoice's point of sale is taken as printing its documents.
    GanchosFacturacion::cargaFormularioImpresion = [](bool, bool, int, quint8) { return true; };
    return true;
}

void BM_FacturacionAgrupadaRemitos(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        QList<int> ids;
        for (int i = 1; i <= kRemitos; ++i)
            ids << vuelta * kRemitos + i;
        ++vuelta;
        QElapsedTimer reloj;
        reloj.start();
        TEditorFacturador ed(TFFactArticulos);
        ed.leerSucursal();
        ed.MuestraDlgs = false;
        ed.ShowForm = false;
        ed.IdDepositoOUT = 1;
        ed.EsFacturacionAgrupadaDeRemitos = true;
        ed.EsExpress = true;
        ed.setInteraccion(std::make_unique<TInteraccionGuion>());
        const bool iniciado = ed.InicFacturador();
        // Nobody answers here: the invoice goes to the customer's account.
        ed.MuestraDlgs = false;
        if (!iniciado || !CargarRemitosEnFacturador(ed, TFacturacionRemitos::Agrupada, ids)) {
            state.SkipWithError("los remitos no se pudieron cargar");
            return;
        }
        if (!GrabarComprobante()) {
            state.SkipWithError("el guardado falló");
            return;
        }
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        BorrarComprobanteTmp();
    }
    state.counters["remitos"] = kRemitos;
    state.counters["lineas"] = kRemitos * kLineas;
}
BENCHMARK(BM_FacturacionAgrupadaRemitos)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kVueltas);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GanchosFiltroSis::recargaUsuarioSesion = nullptr;
    LiberaDtModEmpresas();
    LiberaDtMod();
    g_base.reset();
    return 0;
}
