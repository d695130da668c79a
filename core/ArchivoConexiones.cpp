/*
 * Keeps the program's database connection profiles, and the users seen on each one, in a local
 * SQLite file. AbreArchivoConexiones must succeed first: it opens a named Qt connection and
 * creates the tables, and the other methods find that connection again by name and give an empty
 * or failed result when it is not open. Profile rows are filtered by the scrambled database
 * prefix, so profiles of other prefixes in the same file stay out of reach. Server and port are
 * scrambled on writing and restored on reading.
 */
#include "ArchivoConexiones.h"

#include "ConsultaSQL.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkString.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

const QString kPropietario = QStringLiteral("Conexiones");

// Path set by FijarArchivoConexiones; while it is empty the default path in the user's local data
// folder applies.
QString g_archivo;

// The template of a new file. The widths are those of the scrambled values (two hexadecimal digits
// per character), so a host name, a socket path or a prefix always fits.
const char* const kPlantilla[] = {
    "CREATE TABLE IF NOT EXISTS Conexiones ("
    " Id_Conexion INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Conexion VARCHAR(80),"
    " PrefijoDB VARCHAR(100),"
    " DB VARCHAR(50),"
    " Server VARCHAR(255),"
    " Port VARCHAR(20),"
    " FechaUltConexion DATETIME)",
    "CREATE TABLE IF NOT EXISTS ConexionesUsuarios ("
    " Id_ConexionUsr INTEGER PRIMARY KEY AUTOINCREMENT,"
    " Id_Conexion INTEGER,"
    " Usuario VARCHAR(50),"
    " FechaUltConexion DATETIME)",
};

// Trims before scrambling, so stray blanks around a host or port never reach the file.
QString cifrar(const QString& texto)
{
    return EncriptarTexto(texto.trimmed());
}

// Queries compare this with the stored column as text, so they find rows only while the same
// prefix and key scramble to the same text.
QString prefijoCifrado()
{
    return cifrar(ArmaPrefijoDB());
}

// An invalid moment is stored as empty text, which leerFila reads back as an invalid date. ISODate
// has whole seconds, so milliseconds are lost.
QString fecha(const QDateTime& momento)
{
    return momento.isValid() ? momento.toString(Qt::ISODate) : QString();
}

TRConexion leerFila(const QSqlQuery& q)
{
    TRConexion c;
    c.Id_Conexion = q.value(QStringLiteral("Id_Conexion")).toInt();
    c.Conexion = q.value(QStringLiteral("Conexion")).toString();
    c.DB = q.value(QStringLiteral("DB")).toString();
    c.Server = DesencriptarTexto(q.value(QStringLiteral("Server")).toString());
    c.Port = DesencriptarTexto(q.value(QStringLiteral("Port")).toString());
    c.FechaUltConexion
        = QDateTime::fromString(q.value(QStringLiteral("FechaUltConexion")).toString(), Qt::ISODate);
    return c;
}

// Runs a query already prepared and bound; a failure is reported under "Conexiones." plus the
// component name, so callers only have to return their own failure value.
bool correr(QSqlQuery& q, const QString& componente)
{
    if (q.exec())
        return true;
    ReportaErrorSQL(kPropietario + u'.' + componente, q.lastError());
    return false;
}

} // namespace

QString ArchivoConexiones()
{
    if (!g_archivo.isEmpty())
        return g_archivo;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/Conexiones.db");
}

// An object already open keeps its file; the new path counts from the next AbreArchivoConexiones.
// An empty path brings the default back.
void FijarArchivoConexiones(const QString& ruta)
{
    g_archivo = ruta;
}

// A leading slash marks a Unix socket path: "/run/db.sock" is a socket, "localhost" is not.
bool EsServidorSocket(const QString& servidor)
{
    return servidor.trimmed().startsWith(u'/');
}

TArchivoConexiones::TArchivoConexiones(const QString& nombreConexion)
    : m_nombre(nombreConexion)
{
}

TArchivoConexiones::~TArchivoConexiones()
{
    cerrar();
}

// The inner block destroys the local QSqlDatabase before removeDatabase runs; Qt warns that the
// connection is still in use when a copy of it is alive. The false argument keeps the look-up from
// opening the connection just to close it.
void TArchivoConexiones::cerrar()
{
    if (!QSqlDatabase::contains(m_nombre))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_nombre);
}

bool TArchivoConexiones::abierto() const
{
    return QSqlDatabase::contains(m_nombre) && QSqlDatabase::database(m_nombre, false).isOpen();
}

// Reopening is allowed: the previous connection is dropped first, and the path is read afresh. The
// key is checked before the disk is touched, since prefix, server and port all depend on it.
bool TArchivoConexiones::AbreArchivoConexiones()
{
    cerrar();
    const QString ruta = ArchivoConexiones();
    if (!HayClaveEncriptacion()) {
        CapturaException(OrigenError::Programa, 0,
            QStringLiteral("No hay clave de instalación (ClaveCifrado) para el archivo de conexiones."));
        return false;
    }
    // SQLite creates a missing file but not its folder; mkpath also succeeds when the folder
    // already exists.
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) {
        CapturaException(
            OrigenError::Programa, 0, QStringLiteral("No se puede crear la carpeta de %1").arg(ruta));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
    db.setDatabaseName(ruta);
    // Other copies of the program may be writing the file at the same moment.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // The busy timeout is a connect option, which Qt applies on opening, so it has to be set
    // before this call.
    if (!db.open()) {
        CapturaException(OrigenError::Programa, 0,
            QStringLiteral("No se puede abrir el archivo de conexiones %1: %2")
                .arg(ruta, db.lastError().text()));
        cerrar();
        return false;
    }
    // Runs on each opening; IF NOT EXISTS leaves tables that are already there, and their rows,
    // untouched.
    for (const char* sentencia : kPlantilla) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(sentencia));
        if (!correr(q, QStringLiteral("Plantilla"))) {
            cerrar();
            return false;
        }
    }
    return true;
}

// An empty list means no profiles for this prefix, a file that is not open or a failed query.
// Without ordenadas the rows come in order of Id_Conexion.
QList<TRConexion> TArchivoConexiones::Conexiones(bool ordenadas) const
{
    QList<TRConexion> lista;
    if (!abierto())
        return lista;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    q.prepare(QStringLiteral("SELECT * FROM Conexiones WHERE (PrefijoDB = :PrefDB)")
        + (ordenadas ? QStringLiteral(" ORDER BY Conexion") : QStringLiteral(" ORDER BY Id_Conexion")));
    q.bindValue(QStringLiteral(":PrefDB"), prefijoCifrado());
    if (!correr(q, QStringLiteral("QConexiones")))
        return lista;
    while (q.next())
        lista << leerFila(q);
    return lista;
}

// conexion is written only on success; on false the caller's value is unchanged.
bool TArchivoConexiones::LeerConexion(int idConexion, TRConexion& conexion) const
{
    if (!abierto())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    q.prepare(QStringLiteral("SELECT * FROM Conexiones WHERE (PrefijoDB = ?) AND (Id_Conexion = ?)"));
    q.addBindValue(prefijoCifrado());
    q.addBindValue(idConexion);
    if (!correr(q, QStringLiteral("TConexiones")) || !q.next())
        return false;
    conexion = leerFila(q);
    return true;
}

// Returns the new row's id, or 0 on failure. The id inside c is ignored, because SQLite assigns
// it.
int TArchivoConexiones::AgregarConexion(const TRConexion& c)
{
    if (!abierto())
        return 0;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    q.prepare(
        QStringLiteral("INSERT INTO Conexiones (Conexion, PrefijoDB, DB, Server, Port, FechaUltConexion) "
                       "VALUES (?, ?, ?, ?, ?, ?)"));
    // SQLite does not enforce VARCHAR lengths, so the cut to the column's width is made here.
    q.addBindValue(c.Conexion.left(80));
    q.addBindValue(prefijoCifrado());
    q.addBindValue(c.DB.trimmed().left(50));
    q.addBindValue(cifrar(c.Server));
    q.addBindValue(cifrar(c.Port));
    q.addBindValue(fecha(c.FechaUltConexion));
    if (!correr(q, QStringLiteral("TConexiones")))
        return 0;
    return q.lastInsertId().toInt();
}

bool TArchivoConexiones::GuardarConexion(const TRConexion& c)
{
    if (!abierto())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    q.prepare(QStringLiteral("UPDATE Conexiones SET Conexion = ?, DB = ?, Server = ?, Port = ?, "
                             "FechaUltConexion = ? WHERE (PrefijoDB = ?) AND (Id_Conexion = ?)"));
    q.addBindValue(c.Conexion.left(80));
    q.addBindValue(c.DB.trimmed().left(50));
    q.addBindValue(cifrar(c.Server));
    q.addBindValue(cifrar(c.Port));
    q.addBindValue(fecha(c.FechaUltConexion));
    q.addBindValue(prefijoCifrado());
    q.addBindValue(c.Id_Conexion);
    // An UPDATE that matches no row still succeeds as SQL, so the row count is what reveals an
    // unknown id or one of another prefix.
    return correr(q, QStringLiteral("TConexiones")) && q.numRowsAffected() == 1;
}

bool TArchivoConexiones::EliminarConexion(int idConexion)
{
    if (!abierto())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    q.prepare(QStringLiteral("DELETE FROM Conexiones WHERE (PrefijoDB = ?) AND (Id_Conexion = ?)"));
    q.addBindValue(prefijoCifrado());
    q.addBindValue(idConexion);
    // True means the statement ran, even when no row had that id.
    return correr(q, QStringLiteral("TConexiones"));
}

QList<TRConexionUsuario> TArchivoConexiones::Usuarios(int idConexion) const
{
    QList<TRConexionUsuario> lista;
    if (!abierto() || idConexion == 0)
        return lista;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    q.prepare(
        QStringLiteral("SELECT * FROM ConexionesUsuarios WHERE (Id_Conexion = ?) ORDER BY Id_ConexionUsr"));
    q.addBindValue(idConexion);
    if (!correr(q, QStringLiteral("TUsuarios")))
        return lista;
    while (q.next()) {
        TRConexionUsuario u;
        u.Id_ConexionUsr = q.value(QStringLiteral("Id_ConexionUsr")).toInt();
        u.Id_Conexion = q.value(QStringLiteral("Id_Conexion")).toInt();
        u.Usuario = q.value(QStringLiteral("Usuario")).toString();
        u.FechaUltConexion
            = QDateTime::fromString(q.value(QStringLiteral("FechaUltConexion")).toString(), Qt::ISODate);
        lista << u;
    }
    return lista;
}

bool TArchivoConexiones::EliminarUsuario(int idConexionUsr)
{
    if (!abierto())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_nombre, false));
    q.prepare(QStringLiteral("DELETE FROM ConexionesUsuarios WHERE (Id_ConexionUsr = ?)"));
    q.addBindValue(idConexionUsr);
    return correr(q, QStringLiteral("TUsuarios"));
}

// Stamps the profile with the moment of use, then adds the user to it if not yet listed.
// LeerConexion comes first because GuardarConexion writes all the columns, so the other values
// must be loaded to survive.
bool TArchivoConexiones::GuardaUsuarioConexion(
    int idConexion, const QString& usuario, const QDateTime& momento)
{
    TRConexion c;
    if (!LeerConexion(idConexion, c))
        return false;
    c.FechaUltConexion = momento;
    if (!GuardarConexion(c))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT COUNT(*) FROM ConexionesUsuarios WHERE (Id_Conexion = ?) AND (Usuario = ?)"));
    q.addBindValue(idConexion);
    // Cut exactly as in the insert below: a 60-character name is stored with 50, and searching for
    // the full name would miss it and add a duplicate each time.
    q.addBindValue(usuario.left(50));
    if (!correr(q, QStringLiteral("TUsuarios")) || !q.next())
        return false;
    if (q.value(0).toInt() > 0)
        return true;
    QSqlQuery alta(db);
    alta.prepare(QStringLiteral(
        "INSERT INTO ConexionesUsuarios (Id_Conexion, Usuario, FechaUltConexion) VALUES (?, ?, ?)"));
    alta.addBindValue(idConexion);
    alta.addBindValue(usuario.left(50));
    alta.addBindValue(fecha(momento));
    return correr(alta, QStringLiteral("TUsuarios"));
}

// Does nothing unless NV_DB_SOCKET is set and there is a key. With no profiles it adds one for the
// socket; otherwise it only repairs existing ones. The local object closes its connection on every
// return.
void AseguraConexionServidorPrivado()
{
    const QString socket = qEnvironmentVariable("NV_DB_SOCKET").trimmed();
    if (socket.isEmpty() || !HayClaveEncriptacion())
        return;
    TArchivoConexiones archivo(QStringLiteral("Conexiones.ServidorPrivado"));
    if (!archivo.AbreArchivoConexiones())
        return;
    const QList<TRConexion> conexiones = archivo.Conexiones(false);
    if (conexiones.isEmpty()) {
        TRConexion c;
        c.Conexion = QStringLiteral("Local");
        c.DB = QStringLiteral("Empresa");
        c.Server = socket;
        archivo.AgregarConexion(c);
        return;
    }
    // The private server's socket moves with the runtime folder; a profile left pointing at a
    // socket that is gone would only fail.
    for (TRConexion c : conexiones) {
        // Three conditions protect the user's own profiles: host names are left alone, a profile
        // already on the current socket needs no write, and another socket that still exists on
        // disk is kept.
        if (EsServidorSocket(c.Server) && c.Server != socket && !QFileInfo::exists(c.Server)) {
            c.Server = socket;
            archivo.GuardarConexion(c);
        }
    }
}
