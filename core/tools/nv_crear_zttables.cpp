// Creates the shared schema zttables on the test server, or brings it up to the current scripts
// (a server kept between runs may hold an older one); run once per test run before the database
// tests (CTest fixture "zttables").

#include "CrearBaseDatos.h"
#include "NvTestDb.h"

#include <QCoreApplication>
#include <QSqlError>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kOmitido = 77;
    if (NvTestDb::socketPath().isEmpty()) {
        std::fprintf(stderr, "nv_crear_zttables: no database server (NV_DB_SOCKET unset)\n");
        return NvTestDb::esCI() ? 1 : kOmitido;
    }
    int rc = 0;
    {
        QSqlDatabase db = NvTestDb::abrirConexion(QStringLiteral("nv_crear_zttables"));
        if (!db.isOpen()) {
            std::fprintf(stderr, "nv_crear_zttables: %s\n", qPrintable(db.lastError().text()));
            rc = NvTestDb::esCI() ? 1 : kOmitido;
        } else {
            QString error;
            const bool hay = ExisteBaseDeDatos(db, QStringLiteral("zttables"));
            if (!(hay ? RegenerarZtTables(db, &error) : CrearZtTablesSiFalta(db, &error))) {
                std::fprintf(stderr, "nv_crear_zttables: %s\n", qPrintable(error));
                rc = 1;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("nv_crear_zttables"));
    return rc;
}
