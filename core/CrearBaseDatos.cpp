/*
 * Builds database schemas by running SQL scripts held in the program's resources. A family is
 * turned into an ordered list of suffixes, a suffix into its text, and the text is run after a USE
 * of the target database, stopping at the first failure. Creating a firm database first makes sure
 * that zttables exists, then runs the system scripts and the data scripts. Two guard objects look
 * after the connection: one holds a server lock while zttables is created or rebuilt, the other
 * returns the connection to its earlier database.
 */
#include "CrearBaseDatos.h"

#include "ScriptSQL.h"
#include "SesionMySQL.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

const QString kZtTables = QStringLiteral("zttables");
const QString kMsjYaExiste = QStringLiteral("Esa DataBase ya existe !!! ");

void fijarError(QString* error, const QString& texto)
{
    if (error)
        *error = texto;
}

// A resource that cannot be opened gives the same empty text as an empty file; ejecutarScript
// takes both as nothing to run.
QString leerRecurso(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Puts the server's error number, its text and the failing statement into error; on success error
// keeps what it had.
bool ejecutar(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    fijarError(error,
        QStringLiteral("Error %1: %2\n%3")
            .arg(q.lastError().nativeErrorCode(), q.lastError().databaseText(), sql));
    return false;
}

// DATABASE() is NULL on a connection without a default database, which arrives here as an empty
// string.
QString baseActual(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT DATABASE()")) && q.next())
        return q.value(0).toString();
    return {};
}

// The server-wide lock around the check-and-create of zttables: several programs (or test
// processes) may start on an empty server at once.
class BloqueoServidor {
public:
    // GET_LOCK waits up to 600 seconds and answers 1 when obtained, 0 on a timeout and NULL on an
    // error; NULL reads as 0, so just 1 counts as held. The lock belongs to the session, so it has
    // to be released on this same connection.
    BloqueoServidor(QSqlDatabase& db, const QString& nombre)
        : m_db(db)
        , m_nombre(nombre)
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT GET_LOCK(?, 600)"));
        q.addBindValue(m_nombre);
        m_ok = q.exec() && q.next() && q.value(0).toInt() == 1;
    }
    ~BloqueoServidor()
    {
        if (!m_ok)
            return;
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT RELEASE_LOCK(?)"));
        q.addBindValue(m_nombre);
        q.exec();
    }
    BloqueoServidor(const BloqueoServidor&) = delete;
    BloqueoServidor& operator=(const BloqueoServidor&) = delete;
    bool ok() const { return m_ok; }

private:
    // A reference, so the connection object must outlive the guard; the callers pass their own
    // by-value parameter, declared before it.
    QSqlDatabase& m_db;
    QString m_nombre;
    bool m_ok = false;
};

// Runs one script of a family on base: the USE first, then the script's statements.
bool ejecutarScript(
    QSqlDatabase& db, FamiliaScripts familia, const QString& sufijo, const QString& base, QString* error)
{
    const QString texto = TextoScript(familia, sufijo);
    if (texto.isEmpty())
        return true;
    // The USE is repeated for each script, so a script that changes the default database does not
    // redirect the next one.
    if (!ejecutar(db, QStringLiteral("USE `%1`").arg(base), error))
        return false;
    const ResultadoScript r = EjecutarScript(db, texto);
    if (!r.ok) {
        fijarError(
            error, QStringLiteral("Script %1/%2: %3").arg(CarpetaFamilia(familia), sufijo, r.mensaje()));
        return false;
    }
    return true;
}

bool ejecutarFamilia(QSqlDatabase& db, FamiliaScripts familia, const QString& base, QString* error)
{
    const QStringList scripts = ScriptsFamilia(familia);
    for (const QString& sufijo : scripts)
        if (!ejecutarScript(db, familia, sufijo, base, error))
            return false;
    return true;
}

// Runs every script of zttables again over what there is; a creation left unfinished is complete
// afterwards.
bool regenerarZtTables(QSqlDatabase& db, QString* error)
{
    FijarSesionMySQL(db);
    // The comment is cleared last and only if the scripts succeeded, so a schema still marked as
    // being created keeps its mark after a failed run. Clearing it also releases callers waiting
    // in esperarZtTablesCompleta.
    return ejecutar(db,
               QStringLiteral(
                   "CREATE DATABASE IF NOT EXISTS zttables CHARACTER SET latin1 COLLATE latin1_spanish_ci"),
               error)
        && ejecutarFamilia(db, FamiliaScripts::ZtTables, kZtTables, error)
        && ejecutar(db, QStringLiteral("ALTER DATABASE zttables COMMENT ''"), error);
}

// The comment zttables carries while its scripts run; a complete one has none.
const QString kMarcaCreando = QStringLiteral("creando");

// Waits (up to ten minutes) until zttables is complete, for a creator on another node of a
// cluster. A schema that vanishes while waiting was a creation that failed.
bool esperarZtTablesCompleta(QSqlDatabase& db, QString* error)
{
    // 3000 rounds with a pause of 200 ms make 600 seconds, plus the time the queries take.
    for (int i = 0; i < 3000; ++i) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"));
        q.addBindValue(kZtTables);
        if (!q.exec()) {
            fijarError(error, q.lastError().text());
            return false;
        }
        if (!q.next()) {
            fijarError(error, QStringLiteral("No Existe zttables por lo cual no se puede Continuar."));
            return false;
        }
        // Any comment other than the mark counts as complete, not just an empty one.
        if (q.value(0).toString() != kMarcaCreando)
            return true;
        QThread::msleep(200);
    }
    fijarError(error, QStringLiteral("zttables sigue en creación en otro servidor."));
    return false;
}

// Puts the connection back on the database it had when a routine began.
class RestauraBase {
public:
    explicit RestauraBase(QSqlDatabase& db)
        : m_db(db)
        , m_base(baseActual(db))
    {
    }
    // With no earlier database there is nothing to go back to, since USE needs a name, and the
    // connection stays where the routine left it. A backtick inside the name is doubled, so a`b is
    // sent as `a``b`.
    ~RestauraBase()
    {
        // The name comes from the server, not from the checked names this unit creates.
        if (!m_base.isEmpty()) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("USE `%1`").arg(QString(m_base).replace(u'`', QStringLiteral("``"))));
        }
    }
    RestauraBase(const RestauraBase&) = delete;
    RestauraBase& operator=(const RestauraBase&) = delete;

private:
    QSqlDatabase& m_db;
    QString m_base;
};

} // namespace

QString CarpetaFamilia(FamiliaScripts familia)
{
    switch (familia) {
    case FamiliaScripts::ZtTables:
        return QStringLiteral("zttables");
    case FamiliaScripts::Sistema:
        return QStringLiteral("sistema");
    case FamiliaScripts::Datos:
        return QStringLiteral("datos");
    }
    return {};
}

QStringList ScriptsFamilia(FamiliaScripts familia)
{
    const QString carpeta = QStringLiteral(":/schema/") + CarpetaFamilia(familia);
    QStringList listados;
    const QStringList lineas = leerRecurso(carpeta + QStringLiteral("/orden.txt")).split(u'\n');
    // Blank lines and lines starting with # in orden.txt are skipped, after trimming, which also
    // removes the carriage return of a Windows line end.
    for (QString linea : lineas) {
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        listados.append(linea);
    }

    QStringList scripts;
    // A listed suffix without a file is passed over, and a repeated one keeps its first place.
    // With b, a, b, x listed and files a, b and c present, the result is b, a and then c from the
    // unlisted files.
    for (const QString& sufijo : std::as_const(listados))
        if (QFile::exists(carpeta + u'/' + sufijo + QStringLiteral(".sql")) && !scripts.contains(sufijo))
            scripts.append(sufijo);

    // Tables other modules need that no listed script creates run after the listed ones.
    QStringList otros;
    const QStringList archivos
        = QDir(carpeta).entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name);
    for (const QString& archivo : archivos) {
        // Cuts the four characters of ".sql" to leave the suffix.
        const QString sufijo = archivo.chopped(4);
        if (!listados.contains(sufijo))
            otros.append(sufijo);
    }
    // The directory listing may order upper and lower case apart, so the names are sorted again
    // ignoring case to get a fixed run order.
    std::sort(otros.begin(), otros.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return scripts + otros;
}

QString TextoScript(FamiliaScripts familia, const QString& sufijo)
{
    return leerRecurso(QStringLiteral(":/schema/%1/%2.sql").arg(CarpetaFamilia(familia), sufijo));
}

bool EsNombreBaseValido(const QString& nombre)
{
    // The end is \z because $ would also match before a final line break. The name is later placed
    // between backticks without escaping, so widening this pattern means changing those statements
    // too.
    static const QRegularExpression re(QStringLiteral("^[a-z0-9_]{1,64}\\z"));
    return re.match(nombre).hasMatch();
}

bool ExisteBaseDeDatos(QSqlDatabase db, const QString& nombre)
{
    // The name is lowered before the comparison. A query that fails answers false as well, so a
    // caller about to create the database still depends on the result of CREATE DATABASE.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME = ?"));
    q.addBindValue(nombre.toLower());
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

bool CrearZtTablesSiFalta(QSqlDatabase db, QString* error)
{
    // Declared before the lock, so it is destroyed after it: the lock is released first and the
    // earlier database is selected last.
    RestauraBase restaura(db);
    // On one server the lock keeps a second creator waiting; on a cluster it holds on one node
    // only, and the schema itself is the claim: CREATE DATABASE succeeds on exactly one node, and
    // the others wait until the creator takes its mark off.
    BloqueoServidor bloqueo(db, QStringLiteral("norvaxa.zttables"));
    if (!bloqueo.ok()) {
        fijarError(error,
            QStringLiteral("No se pudo obtener el bloqueo para crear zttables: ") + db.lastError().text());
        return false;
    }
    if (ExisteBaseDeDatos(db, kZtTables))
        return esperarZtTablesCompleta(db, error);
    FijarSesionMySQL(db);
    // The failure is held apart from error because it may just mean that another node won the
    // creation, in which case the wait decides the result.
    QString errorCrear;
    if (!ejecutar(db,
            QStringLiteral("CREATE DATABASE zttables CHARACTER SET latin1 COLLATE latin1_spanish_ci COMMENT '%1'")
                .arg(kMarcaCreando),
            &errorCrear)) {
        if (ExisteBaseDeDatos(db, kZtTables))
            return esperarZtTablesCompleta(db, error);
        fijarError(error, errorCrear);
        return false;
    }
    // Taking the mark off is the last step, so nobody waiting sees the schema as complete before
    // its scripts have run.
    if (ejecutarFamilia(db, FamiliaScripts::ZtTables, kZtTables, error)
        && ejecutar(db, QStringLiteral("ALTER DATABASE zttables COMMENT ''"), error))
        return true;
    // A half-made zttables would pass for a complete one at the next start.
    QSqlQuery q(db);
    // error already holds the reason of the failed step; the result of the drop is not reported.
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS zttables"));
    return false;
}

bool RegenerarZtTables(QSqlDatabase db, QString* error)
{
    RestauraBase restaura(db);
    // It uses the same lock name as CrearZtTablesSiFalta, so on one server a rebuild and a first
    // creation wait for each other.
    BloqueoServidor bloqueo(db, QStringLiteral("norvaxa.zttables"));
    if (!bloqueo.ok()) {
        fijarError(error,
            QStringLiteral("No se pudo obtener el bloqueo para crear zttables: ") + db.lastError().text());
        return false;
    }
    return regenerarZtTables(db, error);
}

bool CrearBaseDeDatosFirma(QSqlDatabase db, const QString& nombre, QString* error)
{
    if (nombre.trimmed().isEmpty()) {
        fijarError(error, QStringLiteral("Debe Especificar un Nombre de Database."));
        return false;
    }
    if (!EsNombreBaseValido(nombre)) {
        fijarError(error,
            QStringLiteral("Nombre de DataBase inválido: \"%1\". Use solo letras minúsculas, dígitos y \"_\" "
                           "(hasta 64 caracteres).")
                .arg(nombre));
        return false;
    }
    // The name checks come before zttables is touched, so a refused name changes nothing on the
    // server.
    if (ExisteBaseDeDatos(db, nombre)) {
        fijarError(error, kMsjYaExiste);
        return false;
    }
    // CrearZtTablesSiFalta restores the database it found as well; this outer guard covers the USE
    // statements of the firm's own scripts.
    RestauraBase restaura(db);
    FijarSesionMySQL(db);
    if (!CrearZtTablesSiFalta(db, error))
        return false;
    if (!ExisteBaseDeDatos(db, kZtTables)) {
        fijarError(error, QStringLiteral("No Existe zttables por lo cual no se puede Continuar."));
        return false;
    }
    QString errorCrear;
    if (!ejecutar(db,
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1 COLLATE latin1_spanish_ci").arg(nombre),
            &errorCrear)) {
        // Another session may have created it between the check and here.
        fijarError(error,
            ExisteBaseDeDatos(db, nombre) ? kMsjYaExiste
                                          : QStringLiteral("Imposible crear DB.\n") + errorCrear);
        return false;
    }
    // The system family runs first, and the data family is not started if a system script fails.
    return ejecutarFamilia(db, FamiliaScripts::Sistema, nombre, error)
        && ejecutarFamilia(db, FamiliaScripts::Datos, nombre, error);
}

bool EjecutarScriptFamilia(
    QSqlDatabase db, FamiliaScripts familia, const QString& sufijo, const QString& base, QString* error)
{
    // For zttables the base argument is replaced before the checks, so an empty or invalid one
    // does no harm there.
    const QString destino = familia == FamiliaScripts::ZtTables ? kZtTables : base;
    if (destino.isEmpty()) {
        fijarError(error, QStringLiteral("Debe Especificar un Nombre de Database."));
        return false;
    }
    if (!EsNombreBaseValido(destino)) {
        fijarError(error, QStringLiteral("Nombre de DataBase inválido: \"%1\".").arg(destino));
        return false;
    }
    RestauraBase restaura(db);
    FijarSesionMySQL(db);
    // "Todas" has this meaning for the data family alone; in the other families it is looked up as
    // an ordinary suffix.
    const bool todas = familia == FamiliaScripts::Datos
        && sufijo.compare(QStringLiteral("Todas"), Qt::CaseInsensitive) == 0;
    const QStringList scripts = ScriptsFamilia(familia);
    for (const QString& s : scripts) {
        if (!todas && s.compare(sufijo, Qt::CaseInsensitive) != 0)
            continue;
        // The listed spelling s is passed on, not the caller's: the match ignores case, but
        // resource paths do not.
        if (!ejecutarScript(db, familia, s, destino, error))
            return false;
    }
    return true;
}
