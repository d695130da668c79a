/*
 * Creates a scratch database and opens the program's shared connection, DtMod, on it, then gives
 * the benchmarks helpers to load rows and to reach a modal screen. CargarFilasBench works through
 * DtMod, so AbrirFirmaBench must have succeeded before it is called.
 */
#include "BenchFirma.h"

#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "ZtWinReg.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

bool AbrirFirmaBench(const QString& nombre, std::unique_ptr<NvTestDb>& base, QString& error)
{
    base = std::make_unique<NvTestDb>(nombre, false);
    if (!base->ok()) {
        error = base->error();
        return false;
    }
    if (!CrearZtTablesSiFalta(base->db(), &error) || !CrearBaseDeDatosFirma(base->db(), base->nombre(), &error))
        return false;
    // Static, so the folder of the settings file outlives this call and goes only when the program
    // ends.
    static QTemporaryDir carpeta;
    FijarArchivoIni(carpeta.filePath(QStringLiteral("Norvaxa.ini")), QStringLiteral("Norvaxa"));
    CreaDtMod();
    RegistrarDtMod();
    TParametrosConexion p;
    p.socket = NvTestDb::socketPath();
    p.usuario = QStringLiteral("root");
    p.base = base->nombre();
    if (!DtMod->Conectar(p)) {
        error = QStringLiteral("sin conexión");
        return false;
    }
    return true;
}

bool CargarFilasBench(const QStringList& sql, QString& error, bool activar)
{
    QSqlQuery q(DtMod->MyConnection());
    for (const QString& s : sql)
        if (!q.exec(s)) {
            error = s.left(120) + QStringLiteral(" : ") + q.lastError().text();
            return false;
        }
    if (activar) {
        DtMod->AbrirEntidades();
        SetEntidadActiva(1);
        SetSucursalActiva(1);
    }
    return true;
}

void AlMostrarse(std::function<void(QWidget*)> f)
{
    // A modal screen blocks its caller, so this is queued before the screen is opened. The zero
    // timer fires from the event loop and queues itself again until a modal widget exists.
    QTimer::singleShot(0, [f] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d) {
            AlMostrarse(f);
            return;
        }
        f(d);
    });
}

bool EjecutarSQLBench(QSqlDatabase db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *error = sql.left(200) + QStringLiteral(" : ") + q.lastError().text();
    return false;
}
