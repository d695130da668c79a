// A 30-line invoice on account saved end to end by the document editor's save (the draft read and
// numbered under its numerator's row lock; header, lines, VAT rows, snapshot, stock and ledger
// entry in one transaction) on a firm database of 1,000,000 documents (goal: under 100 ms), and the
// same rows inserted by plain statements in one transaction, as the floor the save is compared
// with (goal: the save within twice that). The draft is filled before each timed save. Needs the
// private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_grabar_comprobante && NV_DB_SOCKET=...
//   build/bench/bench_grabar_comprobante

#include "BenchFirma.h"
#include "BorradorComprobante.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "FiltroSis.h"
#include "GrabarComprobante.h"
#include "PrepararComprobante.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kLineas = 30;
constexpr int kArticulos = 500;
constexpr int kDocumentos = 1000000;

std::unique_ptr<NvTestDb> g_base;

// Statements the connection has sent so far (the server's count for the session, this read
// included).
qint64 SentenciasEnviadas()
{
    QSqlQuery q(DtMod->MyConnection());
    if (!q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'")) || !q.next())
        return 0;
    return q.value(1).toLongLong();
}

// The median of the iterations' figures: on a shared machine a few slow iterations move the mean
// more than the save's own time does.
double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of the timed iterations (in seconds), in milliseconds.
double MedianaMs(const std::vector<double>& tiempos) { return Mediana(tiempos) * 1000; }

bool Preparar(QString& error)
{
    if (DtMod)
        return true;
    if (!AbrirFirmaBench(QStringLiteral("bench_grabar"), g_base, error))
        return false;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES (1, '30111111118', 2, 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Moneda, Estado) VALUES (1, 1, 'C', 'P', 20)",
        "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) VALUES (1, 1, '0001', 20)",
        "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, 13, 2000000)",
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, CodCondIVA, CUIT, CuentaCC, "
        "Estado) VALUES (1, 1, 1, 'CLI001', 'Cliente', 'C', 2, '20123456786', TRUE, 20)",
        QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, TipoArticulo, ManejaStock, "
                       "Estado) SELECT seq, 1, CONCAT('ART-', seq), CONCAT('Artículo ', seq), 1, TRUE, 20 FROM seq_1_to_%1")
            .arg(kArticulos),
        // The firm's history: a million documents with a line and a snapshot each.
        QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
                       "NroPtoVta, NroComprobante, Id_Empresa, Fecha, Total, Saldo, Estado) SELECT seq, 1, 1, 1, 13, "
                       "'0001', seq, 1, DATE('2020-01-01') + INTERVAL (seq MOD 1800) DAY, 100, 0, 1 FROM seq_1_to_%1")
            .arg(kDocumentos),
        QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, TipoComprobante, "
                       "NroDeRenglon, Id_Empresa, Id_Articulo, Cantidad, Precio, Estado) SELECT 1, 1, 1, seq, 13, 1, 1, "
                       "1 + seq MOD %2, 1, 100, 20 FROM seq_1_to_%1")
            .arg(kDocumentos)
            .arg(kArticulos),
        QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, Id_Entidad, Tipo, Numero, Id_Empresa, TotalFinal, Estado) "
                       "SELECT seq, 1, 13, seq, 1, 100, 1 FROM seq_1_to_%1")
            .arg(kDocumentos),
    };
    if (!CargarFilasBench(sql, error))
        return false;
    GanchosFiltroSis::recargaUsuarioSesion = [] {};
    UsuarioActivo.IdUsuario = 1;
    InicTiposComprobantes(2);
    RegistrarTesoreria();
    return true;
}

// A started editor's draft of 30 lines of different articles.
bool LlenarBorrador(TEditorFacturador& ed, int vuelta)
{
    QSqlDatabase db = DtMod->MyConnection();
    const int primero = vuelta * kLineas;
    return EjecutaSQL(db, QStringLiteral("bench"),
               QStringLiteral(
                   "INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Entidad, Id_Sucursal, Id_PtoVta, NroRenglon, "
                   "Id_Articulo, CodigoArticulo, Descripcion, TipoArticulo, Cantidad, CantTotal, Piezas, "
                   "ImportePantallaunitario, ImportePantalla, TotalSinImpuestoIncluido, ImporteNetoGravadoBase, "
                   "Id_TasaIVA, PorcAlicuotaIVA, ImporteIVABase, CostoNeto, DivisaArticulo, AfectaStock, Estado) "
                   "SELECT %1, 1, 1, 1, seq, A.Id_Articulo, A.Codigo, A.Descripcion, 1, 2, 2, 1, 10, 20, 20, 20, 5, 21, "
                   "4.2, 8, 'P', TRUE, 20 FROM seq_1_to_%2 JOIN Articulos AS A ON A.Id_Articulo = 1 + (%3 + seq) MOD %4")
                   .arg(ed.IdCompTmp)
                   .arg(kLineas)
                   .arg(primero)
                   .arg(kArticulos))
        && EjecutaSQL(db, QStringLiteral("bench"),
            QStringLiteral(
                "UPDATE TMP_Comprobante SET Tipo = 13, Id_PtoVta = 1, NroPtoVta = '0001', Id_Empresa = 1, "
                "CodEmpresa = 'CLI001', EmpresaNombre = 'Cliente', CodCondIVA = 2, CUIT = '20123456786', "
                "DivisaComprobante = 'P', CotizacionDivisaComprobante = 1, Fecha_y_Hora = NOW(), VENCE = CURDATE(), "
                "PorcIVA5 = 21, BaseImpIVA5 = 600, ImporteIVA5 = 126, NetoGravadoFinal = 600, "
                "TotalSinIVAIncluidoFinal = 600, ImporteIVAFinal = 126, TotalFinal = 726, TotalPantalla = 726, "
                "TipoCondPagoSeleccionado = 2, Id_CondicionPago = 1 WHERE Id_TmpComp = %1")
                .arg(ed.IdCompTmp));
}

// A started editor without dialogs and its draft filled, ready to save; null when the draft could
// not be filled.
std::unique_ptr<TEditorFacturador> BorradorListo(int vuelta)
{
    auto ed = std::make_unique<TEditorFacturador>(TFFactArticulos);
    ed->leerSucursal();
    ed->MuestraDlgs = false;
    ed->ShowForm = false;
    ed->IdDepositoOUT = 1;
    ed->Emp.IdEmpresa = 1;
    if (!ed->CreaComprobanteTmp() || !LlenarBorrador(*ed, vuelta))
        return nullptr;
    ed->InicializoComp = true;
    return ed;
}

// Times `paso` over a draft filled afresh before each iteration (drafts numbered from `vuelta`),
// with the statements it sends and the median.
void MedirSobreBorrador(benchmark::State& state, int vuelta, const std::function<bool()>& paso, const char* falla)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    qint64 sentencias = 0;
    std::vector<double> tiempos;
    for (auto _ : state) {
        const std::unique_ptr<TEditorFacturador> ed = BorradorListo(vuelta++);
        if (!ed) {
            state.SkipWithError("el borrador no se pudo llenar");
            return;
        }
        const qint64 antes = SentenciasEnviadas();
        QElapsedTimer reloj;
        reloj.start();
        if (!paso()) {
            state.SkipWithError(falla);
            return;
        }
        tiempos.push_back(reloj.nsecsElapsed() / 1e9);
        state.SetIterationTime(tiempos.back());
        sentencias += SentenciasEnviadas() - antes - 1;
        BorrarComprobanteTmp();
    }
    state.counters["lineas"] = kLineas;
    state.counters["sentencias"] = double(sentencias) / double(state.iterations());
    state.counters["mediana_ms"] = MedianaMs(tiempos);
}

void BM_GrabarComprobante(benchmark::State& state)
{
    MedirSobreBorrador(state, 0, [] { return GrabarComprobante(); }, "el guardado falló");
}
BENCHMARK(BM_GrabarComprobante)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// The save's first phase alone on the same draft: the header prepared for saving and the money
// effect decided, nothing numbered or written but the draft. The rest of a save's time is its
// transaction and what follows the commit.
void BM_PrepararComprobante(benchmark::State& state)
{
    MedirSobreBorrador(
        state, 500,
        [] {
            TRCobroComprobante cobro;
            double efectivo = 0;
            return PrepararComprobanteParaGrabar(cobro, efectivo);
        },
        "la preparación falló");
}
BENCHMARK(BM_PrepararComprobante)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// The same rows by plain statements in one transaction: the numerator locked and advanced, the
// header with its summary row, 30 lines in one statement, the VAT row, the snapshot header and
// lines, the stock movements of the lines by keys and the ledger entry. Returns the seconds taken,
// or a negative number with the error.
double FilasEnSQL(QSqlQuery& q, int vuelta, QString& error)
{
    const int primero = vuelta * kLineas;
    QElapsedTimer reloj;
    reloj.start();
    // The stock rows the save writes, by keys: each key locked and counted, its active movement
    // deactivated, the new movements with their balances (the trigger carries them into StockInx)
    // and each key pointed at its new movement. The lines of one document are of different
    // articles here, so no key moves twice.
    const QStringList sql {
        "START TRANSACTION",
        "SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 13 FOR UPDATE",
        "UPDATE NumeradoresComprobantes SET ProximoNro = ProximoNro + 1 WHERE Id_PtoVta = 1 AND Tipo = 13",
        "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, NroComprobante, "
        "Id_Empresa, Fecha, SubTotal, IVA, Total, Saldo, Estado) VALUES (1, 1, 1, 13, '0001', 'X', 1, CURDATE(), "
        "600, 126, 726, 726, 2)",
        "SET @id = LAST_INSERT_ID()",
        "INSERT INTO ComprobantesINX (Id_Comp, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComp, Id_Empresa, Fecha, "
        "SubTotal, Saldo, IVA, Total, Estado) VALUES (@id, 1, 1, 1, 13, 1, CURDATE(), 600, 726, 126, 726, 2)",
        QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, TipoComprobante, "
                       "NroDeRenglon, Id_Empresa, Id_Articulo, CodigoArticulo, DescripcionArticulo, Cantidad, Precio, "
                       "NetoGravado, Id_TasaIVA, PorcIVA, ImporteIVA, AfectoStock, Id_Deposito, Estado) SELECT 1, 1, 1, "
                       "@id, 13, seq, 1, A.Id_Articulo, A.Codigo, A.Descripcion, 2, 20, 20, 5, 21, 4.2, TRUE, 1, 20 FROM "
                       "seq_1_to_%1 JOIN Articulos AS A ON A.Id_Articulo = 1 + (%2 + seq) MOD %3")
            .arg(kLineas)
            .arg(primero)
            .arg(kArticulos),
        "INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, ImporteIVA) VALUES "
        "(@id, 5, 21, 600, 126)",
        "INSERT INTO ComprobantesCalc (Id_Comp, Id_Entidad, Tipo, NroPtoVta, Numero, Id_Empresa, TotalFinal, "
        "Estado) VALUES (@id, 1, 13, '0001', 'X', 1, 726, 2)",
        QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, Id_Articulo, CodigoArticulo, "
                       "CodigoArticuloAnterior, Descripcion, Cantidad, CantTotal, ImportePantalla, Estado) SELECT @id, "
                       "V.NroDeRenglon, V.Id_Articulo, V.CodigoArticulo, V.CodigoArticulo, V.DescripcionArticulo, 2, 2, "
                       "20, 20 FROM Ventas AS V WHERE V.Id_Comprobante = @id"),
        "INSERT INTO StockClaves (Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie, "
        "Movimientos) SELECT V.Id_Articulo, 1, 1, 0, 0, 0, 1 FROM Ventas AS V WHERE V.Id_Comprobante = @id ORDER "
        "BY V.Id_Articulo ON DUPLICATE KEY UPDATE Movimientos = Movimientos + 1",
        "UPDATE Ventas AS V JOIN StockClaves AS K ON K.Id_Articulo = V.Id_Articulo AND K.Id_Entidad = 1 AND "
        "K.Id_Deposito = 1 AND K.Id_Despacho = 0 AND K.Id_Lote = 0 AND K.Id_Serie = 0 JOIN Stock AS S ON "
        "S.Id_Stock = K.Id_StockActivo SET S.Activo = FALSE WHERE V.Id_Comprobante = @id",
        "INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, CodArt, StkAnt, StkComp, Stock, Activo) "
        "SELECT 1, V.Id_Articulo, 1, @id, A.Codigo, IFNULL(P.Stock, 0), -V.Cantidad, IFNULL(P.Stock, 0) - "
        "V.Cantidad, TRUE FROM Ventas AS V JOIN Articulos AS A ON A.Id_Articulo = V.Id_Articulo JOIN StockClaves "
        "AS K ON K.Id_Articulo = V.Id_Articulo AND K.Id_Entidad = 1 AND K.Id_Deposito = 1 AND K.Id_Despacho = 0 "
        "AND K.Id_Lote = 0 AND K.Id_Serie = 0 LEFT JOIN Stock AS P ON P.Id_Stock = K.Id_StockActivo WHERE "
        "V.Id_Comprobante = @id ORDER BY V.NroDeRenglon",
        "UPDATE Stock AS S JOIN StockClaves AS K ON K.Id_Articulo = S.Id_Articulo AND K.Id_Entidad = 1 AND "
        "K.Id_Deposito = 1 AND K.Id_Despacho = 0 AND K.Id_Lote = 0 AND K.Id_Serie = 0 SET K.Id_StockActivo = "
        "S.Id_Stock WHERE S.Id_Comp = @id",
        "INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_Comprobante, Id_Empresa, Fecha, Importe, Estado) VALUES "
        "(1, 1, @id, 1, CURDATE(), 726, 20)",
        "COMMIT",
    };
    for (const QString& s : sql)
        if (!q.exec(s)) {
            error = s.left(60) + QStringLiteral(" : ") + q.lastError().text();
            q.exec(QStringLiteral("ROLLBACK"));
            return -1;
        }
    return reloj.nsecsElapsed() / 1e9;
}

void BM_FilasEnSQL(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    QSqlQuery q(DtMod->MyConnection());
    int vuelta = 1000;
    std::vector<double> tiempos;
    for (auto _ : state) {
        const double t = FilasEnSQL(q, vuelta++, error);
        if (t < 0) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        tiempos.push_back(t);
        state.SetIterationTime(t);
    }
    state.counters["lineas"] = kLineas;
    state.counters["mediana_ms"] = MedianaMs(tiempos);
}
BENCHMARK(BM_FilasEnSQL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// The save and the plain rows in turn, a save and then the rows in each iteration, so that both
// run under the same load: on a shared machine the two separate runs above see different moments
// of it, and the ratio of their medians moves with them. Reports the medians of both and the
// median of each pair's ratio.
void BM_GrabarYFilasEnTurno(benchmark::State& state)
{
    QString error;
    if (!Preparar(error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    QSqlQuery q(DtMod->MyConnection());
    // The articles undated again, as the separate save above found them: its first saves of the
    // day write the date of every article they sell.
    if (!q.exec(QStringLiteral("UPDATE Articulos SET FechaUltimaOperacion = NULL"))) {
        state.SkipWithError(qPrintable(q.lastError().text()));
        return;
    }
    int vuelta = 2000;
    std::vector<double> grabar, filas, razones;
    for (auto _ : state) {
        const std::unique_ptr<TEditorFacturador> ed = BorradorListo(vuelta);
        if (!ed) {
            state.SkipWithError("el borrador no se pudo llenar");
            return;
        }
        QElapsedTimer reloj;
        reloj.start();
        if (!GrabarComprobante()) {
            state.SkipWithError("el guardado falló");
            return;
        }
        grabar.push_back(reloj.nsecsElapsed() / 1e9);
        BorrarComprobanteTmp();
        const double t = FilasEnSQL(q, 1000 + vuelta++, error);
        if (t < 0) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        filas.push_back(t);
        razones.push_back(grabar.back() / t);
        state.SetIterationTime(grabar.back());
    }
    state.counters["lineas"] = kLineas;
    state.counters["mediana_ms"] = MedianaMs(grabar);
    state.counters["filas_mediana_ms"] = MedianaMs(filas);
    state.counters["razon_mediana"] = Mediana(razones);
}
BENCHMARK(BM_GrabarYFilasEnTurno)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GanchosFiltroSis::recargaUsuarioSesion = nullptr;
    LiberaDtMod();
    g_base.reset();
    return 0;
}
