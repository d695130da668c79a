// The provinces' registries of perception and withholding rates at their real size: importing a
// city registry file of 3,000,000 lines (goal under 60 s; peak memory of the process), then the
// bulk search of 10,000 companies of the own company against it (goal under 10 s). Needs the
// private server (NV_DB_SOCKET) and zttables.
//
//   cmake --build build --target bench_padrones_ib && NV_DB_SOCKET=... build/bench/bench_padrones_ib [lines]

#include "BasesYTablas.h"
#include "BenchFirma.h"
#include "DtMod.h"
#include "IPadronesService1.h"
#include "ImportaPadronesIB.h"
#include "PadronesIB.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The check digit of a CUIT's first ten digits; -1 where none makes it valid.
int digitoCUIT(const QByteArray& diez)
{
    static const int pesos[10] = { 5, 4, 3, 2, 7, 6, 5, 4, 3, 2 };
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += (diez.at(i) - '0') * pesos[i];
    const int resto = suma % 11;
    return resto == 1 ? -1 : (resto == 0 ? 0 : 11 - resto);
}

QByteArray cuit(int i)
{
    const QByteArray diez = "20" + QByteArray::number(10000000 + i).right(8);
    const int d = digitoCUIT(diez);
    return d < 0 ? QByteArray() : diez + QByteArray::number(d);
}

class TServicioSiempre final : public IPadronesService {
public:
    bool BuscarEnPadronActivo(const QString&, const QString&, int&, QDate&, QDate&, QDate&, double&, double&) override
    {
        return false;
    }
    bool VerificaPadron(const QDate&, const QString&) override { return true; }
    bool BuscarEnPadronActivoXML(const QString&, const QString&, QString&) override { return false; }
};

long picoMiB()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 3000000;
    std::unique_ptr<NvTestDb> base;
    QString error;
    if (!AbrirFirmaBench(QStringLiteral("bench_padrones"), base, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString registro = base->nombre() + QStringLiteral("_ib");
    if (!CrearZtArba(base->db(), registro))
        return 1;

    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("ARDJU008032025.txt"));
    {
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray bloque;
        int escritas = 0;
        for (int i = 0; escritas < lineas; ++i) {
            const QByteArray c = cuit(i);
            if (c.isEmpty())
                continue;
            bloque += "26022025;01032025;31032025;" + c + ";D;S;N;" + QByteArray::number(i % 5) + ",00;"
                + QByteArray::number(i % 3) + ",50;01;02;RAZON SOCIAL " + QByteArray::number(i) + ";\r\n";
            if (++escritas % 100000 == 0) {
                f.write(bloque);
                bloque.clear();
            }
        }
        f.write(bloque);
    }
    const long picoAntes = picoMiB();
    QElapsedTimer t;
    t.start();
    const QList<TResultadoPadronIB> r = ImportarPadronesIB(base->db(), { archivo }, registro);
    const qint64 msImportacion = t.elapsed();
    if (r.isEmpty())
        return 1;
    std::printf("importación: %lld líneas en %.1f s (%.0f líneas/s); memoria pico del proceso %ld MiB (antes %ld MiB)\n",
        static_cast<long long>(r.first().lineas), msImportacion / 1000.0, r.first().lineas * 1000.0 / msImportacion,
        picoMiB(), picoAntes);

    // 10,000 companies: the even ones are in the registry, the odd ones are not.
    QStringList sql { QStringLiteral("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES (1, '30111111118', 'Firma')"),
        QStringLiteral("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 1, 'Central')") };
    QString valores;
    int empresas = 0;
    for (int i = 0; empresas < 10000; ++i) {
        const QByteArray c = cuit(empresas % 2 == 0 ? i : lineas * 2 + i);
        if (c.isEmpty())
            continue;
        valores += QStringLiteral("(1, 1, 'E%1', 'Empresa %1', '%2', 'C', 20),").arg(empresas).arg(QString::fromLatin1(c));
        ++empresas;
    }
    valores.chop(1);
    sql << QStringLiteral("INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, CUIT, Clase, Estado) VALUES ")
            + valores;
    if (!CargarFilasBench(sql, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    FijarIPadronesService(std::make_unique<TServicioSiempre>());
    TServidorPadron s;
    s.host = NvTestDb::socketPath();
    s.base = registro;
    s.usuario = QStringLiteral("root");
    if (!AbrirServidorPadron(s, QStringLiteral("BenchPadron")))
        return 1;
    t.restart();
    const TBusquedaPadron b
        = BuscarEmpresasEnPadron(DefPadronAgip(), QSqlDatabase::database(QStringLiteral("BenchPadron")), QDate(2025, 3, 10));
    std::printf("búsqueda: %d empresas, %d encontradas en %.2f s\n", empresas, b.encontradas, t.elapsed() / 1000.0);
    CerrarServidorPadron(QStringLiteral("BenchPadron"));
    QSqlQuery(base->db()).exec(QStringLiteral("DROP DATABASE ") + registro);
    return 0;
}
