#pragma once
// The workstation's connection profiles and the user names remembered for each of them, kept in a
// small SQLite file in the user's data folder. Several installations (other product codes or
// database numbers) may share the file: each sees only the profiles whose scrambled prefix is its
// own. Server, port and prefix are stored scrambled with the installation key; in memory the
// records hold them in clear.
//
// A server that begins with "/" is the path of the server's Unix socket; its port is ignored.

#include <QDateTime>
#include <QList>
#include <QString>

struct TRConexion {
    int Id_Conexion = 0;
    QString Conexion;
    QString DB;
    // Empty: the workstation's default server and port.
    QString Server;
    QString Port;
    QDateTime FechaUltConexion;
};

struct TRConexionUsuario {
    int Id_ConexionUsr = 0;
    int Id_Conexion = 0;
    QString Usuario;
    QDateTime FechaUltConexion;
};

// The file's full path: the one fixed by FijarArchivoConexiones, else "Conexiones.db" in the
// user's local data folder.
QString ArchivoConexiones();
// An empty path goes back to the data folder (tests point it at a scratch file).
void FijarArchivoConexiones(const QString& ruta);

bool EsServidorSocket(const QString& servidor);

// One user's own connection to the file (the login dialog and the editor each have one). Failures
// are reported and answer false, 0 or an empty list.
class TArchivoConexiones {
public:
    explicit TArchivoConexiones(const QString& nombreConexion);
    ~TArchivoConexiones();
    TArchivoConexiones(const TArchivoConexiones&) = delete;
    TArchivoConexiones& operator=(const TArchivoConexiones&) = delete;

    // Creates the file with its two tables when missing and opens it. False when it cannot be
    // created or opened (reported once per call).
    bool AbreArchivoConexiones();
    bool abierto() const;
    void cerrar();

    // The installation's profiles, by name when ordenadas, else in the order they were added.
    QList<TRConexion> Conexiones(bool ordenadas) const;
    bool LeerConexion(int idConexion, TRConexion& conexion) const;
    // Adds the profile under the installation's prefix; answers its id (0 on failure).
    int AgregarConexion(const TRConexion& conexion);
    bool GuardarConexion(const TRConexion& conexion);
    // The remembered user names of the profile stay in the file.
    bool EliminarConexion(int idConexion);

    QList<TRConexionUsuario> Usuarios(int idConexion) const;
    bool EliminarUsuario(int idConexionUsr);
    // After a successful login: the profile's last-connection moment, and the user name
    // remembered under it once (the moment of a name already remembered is kept).
    bool GuardaUsuarioConexion(int idConexion, const QString& usuario, const QDateTime& momento);

private:
    QString m_nombre;
};

// The private server of a workstation (NV_DB_SOCKET): when the installation has no profile yet one
// is added for the socket, and socket profiles whose socket is gone are pointed at it. Nothing
// without the variable.
void AseguraConexionServidorPrivado();
