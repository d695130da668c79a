#pragma once
// The workstation's settings outside the database: per-user values under the program's key
// (QSettings in the native format, so nothing here is an INI file of ours), the installation's INI
// file next to the program with its switches, the prefix of the firm databases' names, and the
// small operating-system routines the rest of the program uses.
//
// Nothing is cached: every call opens the store, reads or writes and closes it, so a value written
// by one screen is seen at once by every other and by other copies of the program.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <functional>

class QObject;

// ---- Per-user values --------------------------------------------------------------------------

class TZTWinReg {
public:
    // The program's key: the maker and the product as shown to users.
    static const QString Organizacion; // "Quillmark"
    static const QString Producto; // "Norvaxa Suite"

    // Fixes the program key and writes the nine report-printer slots (0) that are missing.
    TZTWinReg();
    // The same under another scope, so that tests never touch a real user's values.
    TZTWinReg(const QString& organizacion, const QString& aplicacion);

    // "Software\<maker>\<product>\", as the key is named to users and in support notes.
    QString LocalRegKeyStr;

    // Default server and port, stored scrambled (EncriptarTexto); the first read of a missing value
    // creates it empty. A port stored empty or not a number reads "0".
    QString WRegGetDefServer() const;
    void WRegSetDefServer(const QString& server) const;
    QString WRegGetDefPort() const;
    void WRegSetDefPort(int port) const;
    // True when a server is known and the port read is not "0"; otherwise shows the server-and-port
    // dialog (hook abrirServerPort) and answers its result. Cancelling it stops the program.
    bool VerificaDefServerPort() const;

    QString WRegGetLstConection() const;
    void WRegSetLstConection(const QString& conexion) const;
    QString WRegGetLstUsuario() const;
    void WRegSetLstUsuario(const QString& nombreUsuario) const;

    // Report-printer slots 1 to 9: printer index (0 when missing) and copies (1 when missing).
    quint8 WRegGetPrinterIndex(quint8 slot) const;
    void WRegSetPrinterIndex(quint8 slot, quint8 index) const;
    quint8 WRegGetPrinterCopies(quint8 slot) const;
    void WRegSetPrinterCopies(quint8 slot, quint8 copies) const;

    // Values below the program key. A subkey is a path of names joined by "/" ("" is the program
    // key itself), as ClaveEntidad and its companions build them.
    bool ExisteClave(const QString& subclave) const;
    bool ExisteValor(const QString& subclave, const QString& nombre) const;
    // The value; when missing it is written with the default first, which is then answered.
    QVariant LeerValor(const QString& subclave, const QString& nombre, const QVariant& defecto) const;
    // The value, or the default without writing it.
    QVariant LeerValorSinCrear(const QString& subclave, const QString& nombre, const QVariant& defecto) const;
    void EscribirValor(const QString& subclave, const QString& nombre, const QVariant& valor) const;
    // Writes the value only when it is missing (creating the subkey).
    void CreaValor(const QString& subclave, const QString& nombre, const QVariant& defecto) const;
    void BorrarClave(const QString& subclave) const;
    QStringList SubClaves(const QString& subclave) const;

    // Subkeys of an own company, of one of its branches and of one of its points of sale.
    static QString ClaveEntidad(qint64 idEntidad);
    static QString ClaveSucursal(qint64 idSucursal, qint64 idEntidad);
    static QString ClavePtoVta(qint64 idPtoVta, qint64 idEntidad);
    // Where older installations kept a point of sale: below the branch.
    static QString ClavePtoVtaAnterior(qint64 idPtoVta, qint64 idSucursal, qint64 idEntidad);

    // The server-and-port dialog (a screen, so the program fills it at start). Empty: cancelled.
    static std::function<bool()> abrirServerPort;

    QString organizacion() const { return m_organizacion; }
    QString aplicacion() const { return m_aplicacion; }

private:
    QString m_organizacion;
    QString m_aplicacion;
};

// The program's instance, created by CrearZtWinReg (first step of the start) and kept to the end.
extern TZTWinReg* ZtWinReg;
// Creates (or re-creates) the instance in the scope fixed by FijarAlcanceRegistro.
TZTWinReg* CrearZtWinReg();
void LiberarZtWinReg();
// The scope of the program's values: the real one by default; tests set their own.
void FijarAlcanceRegistro(const QString& organizacion, const QString& aplicacion);

// ---- The installation's INI file --------------------------------------------------------------

// Names the INI file and its program section from the program's path and creates the file with
// its default lines when missing; then installs the key for scrambled texts. When the name or the
// section cannot be fixed, or the file cannot be created, shows "Error fatal en archivo de
// configuración INI." and stops the program (answering false if the stop returns).
bool InicArchivoIni();
// The file next to the program, named like it with ".ini" (a final ".exe" replaced), kept there
// when it exists or the folder is writable, otherwise in carpetaDatos.
QString ArchivoIniPorDefecto(const QString& rutaPrograma, const QString& carpetaDatos);
// The program section: the program's file name without folder and ".exe", first letter upper case.
QString SeccionIniDePrograma(const QString& rutaPrograma);
// Fixes the file and section directly (tests, or an installation that keeps the file elsewhere).
void FijarArchivoIni(const QString& ruta, const QString& seccion);
QString ArchivoIni();
QString SeccionIni();

// Creates the file empty or, with conContenido, with the default lines: the program section with
// DefaultDB=0, SoundsMute=NO and a new random ClaveCifrado, then the FTPServer section. Throws
// ErrorArchivo.
void CreaArchivoIni(bool conContenido);
// The default lines with the given installation key.
QStringList LineasIniPorDefecto(const QString& seccion, const QString& claveCifrado);

bool ExisteSeccionIni(const QString& seccion);
// The value with every blank removed; empty when missing.
QString LeerIniString(const QString& seccion, const QString& clave);
// 0 when missing or not a number.
int LeerIniInteger(const QString& seccion, const QString& clave);
// On when the value, blanks removed, in upper case is "SI".
bool LeerIniSI(const QString& seccion, const QString& clave);
bool EsSwitchSI(const QString& valor);

bool EsDebug();
bool EsDebugFiscal();
bool EsSoundsMute();
bool EsQueryDebug();
bool EsCustomizeMenu();

// DefaultDB of the program section left-padded with "0" to two characters.
QString GetDefaultDBIni();
// Dir<n> of FTPServer as written, with a closing separator and every "\" turned into "/".
QString GetDirFTPIni(quint8 n);

// Installs the key for scrambled texts from ClaveCifrado of the program section (and the seed
// derived from it). False, with no key installed, when the file has none.
bool AplicarClaveCifradoIni();
// The installation key (ClaveCifrado of the program section); empty when the file has none.
QString ClaveInstalacionIni();
// The seed of the scrambling with a seed, derived from the installation key.
quint8 SemillaDeClave(const QString& clave);

// ---- Database-name prefix ---------------------------------------------------------------------

// "dvx", the two digits of DefaultDB and "_", in lower case: "dvx00_" by default.
QString ArmaPrefijoDB();
QString GetPrefijoDB(const QString& nombreBase);

// ---- System routines --------------------------------------------------------------------------

// The temporary folder with its closing separator, created when missing.
QString GetDirTemporal();
// Nothing when sounds are muted; otherwise the beep of the kind (0 warning, 1 error,
// 2 information, 3 question, 4 default) through the hook beepSistema.
void EmiteBeep(quint8 tipo);
// The system beep (the program fills it). Empty: no sound.
extern std::function<void(quint8 tipo)> beepSistema;
bool EjecutaEnDepurador();
// Runs the command through the shell without waiting; nothing for an empty command.
void EjecutaComando(const QString& comando);

using TAListaArchivos = std::array<QString, 255>;
// The list cleared, then the folder's entries matching the mask ("*" and "?") in name order, with
// their full path or as bare names without extension; at most 255 are kept.
void ListaArchivos(const QString& carpeta, const QString& mascara, TAListaArchivos& lista, bool conRuta);
// The list cleared, then the names of the matching entries that are not folders.
void ListaArchivosStrings(const QString& carpeta, const QString& mascara, QStringList& lista);
void BorraArchivos(const QString& carpeta, const QString& mascara);
// The folder with everything in it; nothing for an empty path.
void BorraCarpeta(const QString& carpeta);
// Empty on failure.
QString GetNombreEquipo();
// The user the program runs as; "Unknown" on failure.
QString GetNombreUsuarioWindows();
// True for the superuser (effective uid 0). Otherwise, with conMensaje, shows how to start the
// program with those rights.
bool EsAdministrador(bool conMensaje);
// 32 upper-case hexadecimal digits; empty when the file cannot be read.
QString MD5Archivo(const QString& archivo);
// With a window given and an existing file, opens the file with the program the desktop associates
// with its type (util's safe opener: no shell, nothing that would run); false otherwise.
bool AbrirArchivo(const QObject* ventana, const QString& archivo);
// False when either argument is empty; otherwise downloads the address (HTTPS with certificate
// checks, util's client) into memory, writes it to the file and answers whether the file exists.
// A failed transfer throws ErrorRed to the caller; nothing is written then.
bool DescargaArchivoHTTP(const QString& url, const QString& archivo);
