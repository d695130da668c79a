// The collections browser over 200,000 receipts of 2,000 companies in five years, each paid by two
// or three means (about 500,000 payment-detail rows): "Consultar" from the script to the last row
// in the grid's model, for one company over a year and over a month, and for every company over a
// month and over a year (goal: under 200 ms each). Beside it the plain form of the statement (a
// function call per row for the document's company, one correlated sum per means of payment),
// run once where it ends in reasonable time.
// Needs the private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_cobros_pagos_muestra && NV_DB_SOCKET=... build/bench/bench_cobros_pagos_muestra

#include "../treasury/tests/CobrosPagosReferencia.h"
#include "BenchFirma.h"
#include "CobrosPagosMuestraDatos.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "Registros.h"
#include "TiposComprobantes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRecibos = 200000;
constexpr int kEmpresas = 2000;
constexpr int kCorridas = 10;

std::unique_ptr<NvTestDb> g_base;

bool Preparar(QString& error)
{
    if (!AbrirFirmaBench(QStringLiteral("bench_cobros_pagos"), g_base, error))
        return false;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    int cobro = 0;
    for (int t = 0; t < 256 && cobro == 0; ++t)
        if (SCCobros.contiene(t) && !SCPagos.contiene(t))
            cobro = t;
    const QStringList sql {
        "INSERT INTO Entidades (Id_Entidad, NroCUIT, CodCondIVA, RazonSocial) VALUES (1, '30111111118', 1, 'Firma')",
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Moneda, Estado) VALUES (1, 1, 'C', 'P', 20)",
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, Divisa, Estado) "
                       "SELECT seq, 1, 1, CONCAT('E', LPAD(seq, 5, '0')), CONCAT('Empresa ', seq), 'C', 'P', 20 FROM seq_1_to_%1")
            .arg(kEmpresas),
        // A receipt every 13 minutes or so over five years, spread over the companies.
        QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, TipoComprobante, Fecha, Id_Empresa, "
                       "NroComprobante, Estado) SELECT seq, 1, 1, %2, '2021-01-01' + INTERVAL (seq * 1826 DIV %1) DAY, "
                       "1 + seq MOD %3, seq, 20 FROM seq_1_to_%1")
            .arg(kRecibos)
            .arg(cobro)
            .arg(kEmpresas),
        QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, Fecha, TipoMovCaja, Importe, Estado) "
                       "SELECT Id_Comprobante, TipoComprobante, Fecha, 3, 100, 20 FROM Facturas"),
        QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, Fecha, TipoMovCaja, Importe, Estado) "
                       "SELECT Id_Comprobante, TipoComprobante, Fecha, ELT(1 + Id_Comprobante MOD 4, 4, 5, 7, 6), 55.5, 20 "
                       "FROM Facturas"),
        QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, Fecha, TipoMovCaja, Importe, Estado) "
                       "SELECT Id_Comprobante, TipoComprobante, Fecha, ELT(1 + Id_Comprobante MOD 3, 10, 15, 12), 3, 20 "
                       "FROM Facturas WHERE Id_Comprobante MOD 2 = 0"),
        "ANALYZE TABLE Facturas, ComprobantesFormaPagoDetalle",
    };
    if (!CargarFilasBench(sql, error))
        return false;
    GanchosFiltroSis::recargaUsuarioSesion = [] {};
    UsuarioActivo.IdUsuario = 1;
    return true;
}

struct TCaso {
    const char* nombre;
    TFiltroCobrosPagos filtro;
    bool referencia; // the plain form ends in reasonable time
};

double Mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int Medir()
{
    const auto filtro = [](int empresa, const QDate& desde, const QDate& hasta) {
        TFiltroCobrosPagos f;
        f.idEmpresa = empresa;
        f.desde = desde;
        f.hasta = hasta;
        return f;
    };
    const TCaso casos[] = {
        { "one company, one year", filtro(77, QDate(2024, 1, 1), QDate(2024, 12, 31)), false },
        { "one company, one month", filtro(77, QDate(2024, 5, 1), QDate(2024, 5, 31)), true },
        { "all companies, one month", filtro(0, QDate(2024, 5, 1), QDate(2024, 5, 31)), false },
        { "all companies, one year", filtro(0, QDate(2024, 1, 1), QDate(2024, 12, 31)), false },
    };
    QSqlQueryModel modelo;
    for (const TCaso& c : casos) {
        QList<double> tiempos;
        int filas = 0;
        for (int i = 0; i < kCorridas; ++i) {
            QElapsedTimer t;
            t.start();
            if (!CargaCPTMP(c.filtro) || !AbrirCPTMPModelo(&modelo)) {
                std::fprintf(stderr, "%s: the browser's statement failed: %s\n", c.nombre,
                    qPrintable(modelo.lastError().text()));
                return 1;
            }
            while (modelo.canFetchMore())
                modelo.fetchMore();
            filas = modelo.rowCount();
            tiempos << t.nsecsElapsed() / 1e6;
        }
        std::printf("%-26s %6d rows  median %8.1f ms  worst %8.1f ms\n", c.nombre, filas, Mediana(tiempos),
            *std::max_element(tiempos.begin(), tiempos.end()));
        if (!c.referencia) {
            std::printf("%-26s plain form not run: one correlated sum over every detail row per row and means\n", "");
            continue;
        }
        QElapsedTimer t;
        t.start();
        QSqlQuery q(DtMod->MyConnection());
        bool bien = true;
        for (const QString& s : ScriptCPTMPReferencia(c.filtro))
            bien = bien && q.exec(s);
        if (!bien || !q.exec(SqlCPTMPReferencia(c.filtro))) {
            std::fprintf(stderr, "%s: the plain form failed: %s\n", c.nombre, qPrintable(q.lastError().text()));
            return 1;
        }
        int n = 0;
        while (q.next())
            ++n;
        std::printf("%-26s %6d rows  plain form %8.1f ms (one run)\n", "", n, t.nsecsElapsed() / 1e6);
    }
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString error;
    if (!Preparar(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        g_base.reset();
        return 1;
    }
    const int r = Medir();
    std::fflush(stdout);
    // The database goes before the application object, whose end takes the SQL drivers with it.
    g_base.reset();
    return r;
}
