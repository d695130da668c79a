// Saving a collection end to end in the data layer, as the composition screen's confirmation does
// it: 50 invoices settled through the guarded application, three cheques received with their cash
// movements, the receipt numbered, its ledger entry and payment detail, all in one transaction, on
// a firm of 200,000 documents (goal: under 100 ms). Needs the private server (NV_DB_SOCKET) and
// zttables.
//
//   cmake --build build --target bench_guardar_cobro && NV_DB_SOCKET=... build/bench/bench_guardar_cobro

#include "BenchFirma.h"
#include "CobrosPagos.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kDocumentos = 200000;
constexpr int kFacturas = 50;
constexpr int kVueltas = 30;
// The customer's invoices to settle, one block of kFacturas per run, after the bulk of the firm.
constexpr int kPrimeraFactura = kDocumentos + 1;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_cobro"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES (1, '30111111118', 1, "
        "'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Moneda, EmiteReciboX, Estado) VALUES (1, 1, "
        "'C', 'P', 0, 20)",
        "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')",
        "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 42, 1), (1, 96, 1)",
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, CuentaCC, Divisa, Estado) VALUES "
        "(1, 1, 'CLI001', 'Cliente', 'C', 1, 'P', 20), (2, 1, 'BCO', 'Banco', 'B', 1, 'P', 20)",
        // The bulk of the firm: other customers' documents of every age.
        QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
                       "NroPtoVta, NroComprobante, Fecha, Id_Empresa, Divisa, CotizacionDivisa, Total, Saldo, Estado) "
                       "SELECT seq, 1, 1, 1, 1, '0001', seq, DATE_SUB('2024-06-01', INTERVAL seq MOD 1500 DAY), "
                       "3 + seq MOD 900, 'P', 1, 100, 0, 1 FROM seq_1_to_%1")
            .arg(kDocumentos),
        QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
                       "NroPtoVta, NroComprobante, Fecha, Id_Empresa, Divisa, CotizacionDivisa, Total, Saldo, Estado) "
                       "SELECT %1 + seq, 1, 1, 1, 1, '0001', %1 + seq, '2024-05-01', 1, 'P', 1, 20, 20, 2 "
                       "FROM seq_0_to_%2")
            .arg(kPrimeraFactura)
            .arg(kFacturas * kVueltas - 1),
    };
    if (!CargarFilasBench(sql, error))
        return false;
    GanchosFiltroSis::recargaUsuarioSesion = [] {};
    CreaDtModEmpresas();
    UsuarioActivo.IdUsuario = 1;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    return true;
}

// A composition of one run: its block of invoices, 1000 in three cheques.
bool Componer(TConformacionCobroPago& s, int vuelta)
{
    TREmpresa e;
    if (!LeerEmpresa(LeerEmpXId, 1, e))
        return false;
    TAComprobantesImpagos impagos {};
    LimpiaAComprobantesImpagos(impagos);
    for (int i = 0; i < kFacturas; ++i) {
        TRComprobanteImpago& slot = impagos[std::size_t(i)];
        if (!LeerComprobante(kPrimeraFactura + vuelta * kFacturas + i, slot.C))
            return false;
        slot.ImporteAImputar = 20;
        slot.EstadoPos = 1;
    }
    if (!s.Preparar(TOCCobro, TOIMenu, impagos, QDateTime(QDate(2024, 6, 1), QTime(10, 0)), e, 1000))
        return false;
    for (const double importe : { 400.0, 350.0, 250.0 })
        if (!s.AgregarFila(kTablaCheques,
                { { "FechaDeposito", QDate(2024, 7, 1) }, { "Id_Banco", 2 },
                    { "NroCheque", QStringLiteral("%1-%2").arg(vuelta).arg(importe) }, { "Importe", importe } }))
            return false;
    s.RecalcularTotales();
    s.IdUsuarioOper = 1;
    s.IdPtoVtaConformacion = 1;
    return true;
}

void BM_GuardarCobro(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        TConformacionCobroPago s;
        if (!Componer(s, vuelta++)) {
            state.SkipWithError("la composición falló");
            return;
        }
        TRPreparacionCobroPago p;
        TRPosteriorCobroPago post;
        QElapsedTimer reloj;
        reloj.start();
        if (!PrepararCobroPago(s, p) || !GrabarCobroPagoTransaccion(s, p, post)) {
            state.SkipWithError("el guardado falló");
            return;
        }
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    state.counters["facturas"] = kFacturas;
    state.counters["documentos"] = kDocumentos;
}
BENCHMARK(BM_GuardarCobro)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kVueltas);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GanchosFiltroSis::recargaUsuarioSesion = nullptr;
    LiberaDtModEmpresas();
    LiberaDtMod();
    g_base.reset();
    return 0;
}
