#include "ZtWinReg.h"

#include "AbrirArchivo.h"
#include "ClienteHTTP.h"
#include "IniFile.h"
#include "LecturasEnCache.h"
#include "Txt.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString kDefServer = QStringLiteral("DefServer");
const QString kDefPort = QStringLiteral("DefPort");
const QString kLstConection = QStringLiteral("LstConection");
const QString kLstUser = QStringLiteral("LstUser");
const QString kPrnIndex = QStringLiteral("PrnIndex");
const QString kPrnCopies = QStringLiteral("PrnCopies");
const QString kClaveCifrado = QStringLiteral("ClaveCifrado");
const QString kErrorIni = QStringLiteral("Error fatal en archivo de configuración INI.");

struct AlcanceRegistro {
    QString organizacion = TZTWinReg::Organizacion;
    QString aplicacion = TZTWinReg::Producto;
};

AlcanceRegistro& alcance()
{
    static AlcanceRegistro a;
    return a;
}

std::unique_ptr<TZTWinReg>& instancia()
{
    static std::unique_ptr<TZTWinReg> p;
    return p;
}

struct ConfigIni {
    QString ruta;
    QString seccion;
};

ConfigIni& configIni()
{
    static ConfigIni c;
    return c;
}

QString unir(const QString& subclave, const QString& nombre)
{
    return subclave.isEmpty() ? nombre : subclave + QLatin1Char('/') + nombre;
}

// A read that would not give the stored text back (no key installed, a value damaged by hand)
// counts as no value, so the caller asks for it again instead of using "EncrypException" as a
// server name.
QString desencriptar(const QString& guardado)
{
    const QString texto = DesencriptarTexto(guardado);
    return texto == EncrypException ? QString() : texto;
}

// Inside a reading scope of the main thread (a batch of documents) the file is read once, and again
// after the program writes one: reading and parsing it at each switch asked is a good part of a
// document made without a window.
TIniArchivo leerIni()
{
    const QString& ruta = configIni().ruta;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!TLecturasEnCache::Abierta() || !app || QThread::currentThread() != app->thread())
        return TIniArchivo::leer(ruta);
    return LecturaRecordada(TAlcanceLectura::Corrida,
        QStringLiteral("ArchivoIni|%1|").arg(EscriturasIni()) + ruta,
        [&] { return QVariant::fromValue(TIniArchivo::leer(ruta)); })
        .value<TIniArchivo>();
}

QString sinExe(QString nombre)
{
    if (nombre.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        nombre.chop(4);
    return nombre;
}

} // namespace

// ---- TZTWinReg --------------------------------------------------------------------------------

const QString TZTWinReg::Organizacion = QStringLiteral("Quillmark");
const QString TZTWinReg::Producto = QStringLiteral("Norvaxa Suite");
std::function<bool()> TZTWinReg::abrirServerPort;

TZTWinReg::TZTWinReg()
    : TZTWinReg(alcance().organizacion, alcance().aplicacion)
{
}

TZTWinReg::TZTWinReg(const QString& organizacion, const QString& aplicacion)
    : m_organizacion(organizacion)
    , m_aplicacion(aplicacion)
{
    LocalRegKeyStr
        = QStringLiteral("Software\\") + organizacion + QLatin1Char('\\') + aplicacion + QLatin1Char('\\');
    for (int slot = 1; slot <= 9; ++slot)
        CreaValor(QString(), kPrnIndex + QString::number(slot), 0);
}

QString TZTWinReg::WRegGetDefServer() const
{
    return desencriptar(LeerValor(QString(), kDefServer, QString()).toString());
}

void TZTWinReg::WRegSetDefServer(const QString& server) const
{
    EscribirValor(QString(), kDefServer, EncriptarTexto(server));
}

QString TZTWinReg::WRegGetDefPort() const
{
    if (!ExisteValor(QString(), kDefPort)) {
        EscribirValor(QString(), kDefPort, QString());
        return QString();
    }
    bool ok = false;
    const int puerto = desencriptar(LeerValorSinCrear(QString(), kDefPort, QString()).toString()).toInt(&ok);
    return QString::number(ok ? puerto : 0);
}

void TZTWinReg::WRegSetDefPort(int port) const
{
    EscribirValor(QString(), kDefPort, EncriptarTexto(QString::number(port)));
}

bool TZTWinReg::VerificaDefServerPort() const
{
    const QString puerto = WRegGetDefPort();
    if (!WRegGetDefServer().isEmpty() && puerto != QStringLiteral("0") && !puerto.isEmpty())
        return true;
    const bool aceptado = abrirServerPort ? abrirServerPort() : false;
    if (!aceptado)
        Ganchos::DetenerPrograma(0);
    return aceptado;
}

QString TZTWinReg::WRegGetLstConection() const
{
    return LeerValorSinCrear(QString(), kLstConection, QString()).toString();
}

void TZTWinReg::WRegSetLstConection(const QString& conexion) const
{
    EscribirValor(QString(), kLstConection, conexion);
}

QString TZTWinReg::WRegGetLstUsuario() const
{
    return LeerValorSinCrear(QString(), kLstUser, QString()).toString();
}

void TZTWinReg::WRegSetLstUsuario(const QString& nombreUsuario) const
{
    EscribirValor(QString(), kLstUser, nombreUsuario);
}

quint8 TZTWinReg::WRegGetPrinterIndex(quint8 slot) const
{
    return quint8(LeerValorSinCrear(QString(), kPrnIndex + QString::number(slot), 0).toUInt());
}

void TZTWinReg::WRegSetPrinterIndex(quint8 slot, quint8 index) const
{
    EscribirValor(QString(), kPrnIndex + QString::number(slot), int(index));
}

quint8 TZTWinReg::WRegGetPrinterCopies(quint8 slot) const
{
    return quint8(LeerValorSinCrear(QString(), kPrnCopies + QString::number(slot), 1).toUInt());
}

void TZTWinReg::WRegSetPrinterCopies(quint8 slot, quint8 copies) const
{
    EscribirValor(QString(), kPrnCopies + QString::number(slot), int(copies));
}

bool TZTWinReg::ExisteClave(const QString& subclave) const
{
    QSettings s(m_organizacion, m_aplicacion);
    if (subclave.isEmpty())
        return true;
    s.beginGroup(subclave);
    return !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
}

bool TZTWinReg::ExisteValor(const QString& subclave, const QString& nombre) const
{
    QSettings s(m_organizacion, m_aplicacion);
    return s.contains(unir(subclave, nombre));
}

QVariant TZTWinReg::LeerValor(const QString& subclave, const QString& nombre, const QVariant& defecto) const
{
    QSettings s(m_organizacion, m_aplicacion);
    const QString clave = unir(subclave, nombre);
    if (!s.contains(clave)) {
        s.setValue(clave, defecto);
        return defecto;
    }
    return s.value(clave);
}

QVariant TZTWinReg::LeerValorSinCrear(
    const QString& subclave, const QString& nombre, const QVariant& defecto) const
{
    QSettings s(m_organizacion, m_aplicacion);
    return s.value(unir(subclave, nombre), defecto);
}

void TZTWinReg::EscribirValor(const QString& subclave, const QString& nombre, const QVariant& valor) const
{
    QSettings s(m_organizacion, m_aplicacion);
    s.setValue(unir(subclave, nombre), valor);
}

void TZTWinReg::CreaValor(const QString& subclave, const QString& nombre, const QVariant& defecto) const
{
    QSettings s(m_organizacion, m_aplicacion);
    const QString clave = unir(subclave, nombre);
    if (!s.contains(clave))
        s.setValue(clave, defecto);
}

void TZTWinReg::BorrarClave(const QString& subclave) const
{
    QSettings s(m_organizacion, m_aplicacion);
    if (subclave.isEmpty())
        s.clear();
    else
        s.remove(subclave);
}

QStringList TZTWinReg::SubClaves(const QString& subclave) const
{
    QSettings s(m_organizacion, m_aplicacion);
    if (!subclave.isEmpty())
        s.beginGroup(subclave);
    return s.childGroups();
}

QString TZTWinReg::ClaveEntidad(qint64 idEntidad)
{
    return QStringLiteral("Ent_") + QString::number(idEntidad);
}

QString TZTWinReg::ClaveSucursal(qint64 idSucursal, qint64 idEntidad)
{
    return ClaveEntidad(idEntidad) + QStringLiteral("/Suc_") + QString::number(idSucursal);
}

QString TZTWinReg::ClavePtoVta(qint64 idPtoVta, qint64 idEntidad)
{
    return ClaveEntidad(idEntidad) + QStringLiteral("/PtoVta_") + QString::number(idPtoVta);
}

QString TZTWinReg::ClavePtoVtaAnterior(qint64 idPtoVta, qint64 idSucursal, qint64 idEntidad)
{
    return ClaveSucursal(idSucursal, idEntidad) + QStringLiteral("/PtoVta_") + QString::number(idPtoVta);
}

TZTWinReg* ZtWinReg = nullptr;

TZTWinReg* CrearZtWinReg()
{
    instancia() = std::make_unique<TZTWinReg>();
    ZtWinReg = instancia().get();
    return ZtWinReg;
}

void LiberarZtWinReg()
{
    instancia().reset();
    ZtWinReg = nullptr;
}

void FijarAlcanceRegistro(const QString& organizacion, const QString& aplicacion)
{
    alcance() = AlcanceRegistro { organizacion, aplicacion };
}

// ---- INI file ---------------------------------------------------------------------------------

QString ArchivoIniPorDefecto(const QString& rutaPrograma, const QString& carpetaDatos)
{
    const QFileInfo programa(rutaPrograma);
    if (programa.fileName().isEmpty())
        return QString();
    const QString nombre = sinExe(programa.fileName()) + QStringLiteral(".ini");
    const QString junto = QDir(programa.absolutePath()).filePath(nombre);
    if (QFileInfo::exists(junto) || QFileInfo(programa.absolutePath()).isWritable())
        return junto;
    if (carpetaDatos.isEmpty())
        return QString();
    QDir().mkpath(carpetaDatos);
    return QDir(carpetaDatos).filePath(nombre);
}

QString SeccionIniDePrograma(const QString& rutaPrograma)
{
    return PrimeraMayuscula(sinExe(QFileInfo(rutaPrograma).fileName()));
}

void FijarArchivoIni(const QString& ruta, const QString& seccion)
{
    configIni() = ConfigIni { ruta, seccion };
}

QString ArchivoIni()
{
    return configIni().ruta;
}

QString SeccionIni()
{
    return configIni().seccion;
}

bool InicArchivoIni()
{
    const QString programa
        = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    FijarArchivoIni(ArchivoIniPorDefecto(
                        programa, QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)),
        SeccionIniDePrograma(programa));
    bool ok = !ArchivoIni().isEmpty() && !SeccionIni().isEmpty();
    if (ok && !QFileInfo::exists(ArchivoIni())) {
        try {
            CreaArchivoIni(true);
        } catch (const ErrorArchivo&) {
            ok = false;
        }
    }
    if (!ok) {
        MsjError(kErrorIni, true);
        return false;
    }
    AplicarClaveCifradoIni();
    return true;
}

QStringList LineasIniPorDefecto(const QString& seccion, const QString& claveCifrado)
{
    return {
        QLatin1Char('[') + seccion + QLatin1Char(']'),
        QStringLiteral("DefaultDB=0"),
        QStringLiteral("SoundsMute=NO"),
        kClaveCifrado + QLatin1Char('=') + claveCifrado,
        QString(),
        QStringLiteral("[FTPServer]"),
        QStringLiteral("Host1="),
        QStringLiteral("Port1="),
        QStringLiteral("User1="),
        QStringLiteral("Pass1="),
        QStringLiteral("Dir1 ="),
    };
}

void CreaArchivoIni(bool conContenido)
{
    if (!conContenido) {
        EscribirLineasIni(ArchivoIni(), {}, false);
        return;
    }
    // Each installation gets its own key for the scrambled texts; it is never a constant of the
    // program.
    QByteArray clave(24, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(clave.data()), clave.size() / 4);
    EscribirLineasIni(
        ArchivoIni(), LineasIniPorDefecto(SeccionIni(), QString::fromLatin1(clave.toHex())), true);
}

bool ExisteSeccionIni(const QString& seccion)
{
    return leerIni().existeSeccion(seccion);
}

QString LeerIniString(const QString& seccion, const QString& clave)
{
    return QuitarEspacios(leerIni().valor(seccion, clave));
}

int LeerIniInteger(const QString& seccion, const QString& clave)
{
    bool ok = false;
    const int n = leerIni().valor(seccion, clave).toInt(&ok);
    return ok ? n : 0;
}

bool EsSwitchSI(const QString& valor)
{
    return QuitarEspacios(valor).toUpper() == QStringLiteral("SI");
}

bool LeerIniSI(const QString& seccion, const QString& clave)
{
    return EsSwitchSI(leerIni().valor(seccion, clave));
}

bool EsDebug()
{
    return LeerIniSI(SeccionIni(), QStringLiteral("DEBUG"));
}

bool EsDebugFiscal()
{
    return LeerIniSI(SeccionIni(), QStringLiteral("DEBUGFISCAL"));
}

bool EsSoundsMute()
{
    return LeerIniSI(SeccionIni(), QStringLiteral("SoundsMute"));
}

bool EsQueryDebug()
{
    return LeerIniSI(SeccionIni(), QStringLiteral("QUERYDEBUG"));
}

bool EsCustomizeMenu()
{
    return LeerIniSI(SeccionIni(), QStringLiteral("CUSTOMIZEMENU"));
}

QString GetDefaultDBIni()
{
    return QString::number(LeerIniInteger(SeccionIni(), QStringLiteral("DefaultDB")))
        .rightJustified(2, QLatin1Char('0'));
}

QString GetDirFTPIni(quint8 n)
{
    const QString dir
        = leerIni().valor(QStringLiteral("FTPServer"), QStringLiteral("Dir") + QString::number(n));
    QString r = dir;
    if (!r.endsWith(QLatin1Char('\\')) && !r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('\\');
    return r.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

quint8 SemillaDeClave(const QString& clave)
{
    // A byte of the digest that the scramble's own key parameters do not use.
    const QByteArray d = QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256);
    return quint8(d.at(12));
}

QString ClaveInstalacionIni()
{
    return ArchivoIni().isEmpty() ? QString() : LeerIniString(SeccionIni(), kClaveCifrado);
}

bool AplicarClaveCifradoIni()
{
    const QString clave = LeerIniString(SeccionIni(), kClaveCifrado);
    EstablecerClaveEncriptacion(clave);
    if (clave.isEmpty()) {
        QuitarSemillaEncriptacion();
        return false;
    }
    EstablecerSemillaEncriptacion(SemillaDeClave(clave));
    return true;
}

// ---- Database-name prefix ---------------------------------------------------------------------

QString ArmaPrefijoDB()
{
    return (QStringLiteral("dvx") + GetDefaultDBIni() + QLatin1Char('_')).toLower();
}

QString GetPrefijoDB(const QString& nombreBase)
{
    return nombreBase.left(6);
}

// ---- System routines --------------------------------------------------------------------------

std::function<void(quint8)> beepSistema;

QString GetDirTemporal()
{
    const QString dir = QDir::tempPath();
    QDir().mkpath(dir);
    return IncluirBarra(QDir::toNativeSeparators(dir));
}

void EmiteBeep(quint8 tipo)
{
    if (EsSoundsMute())
        return;
    if (beepSistema)
        beepSistema(tipo <= 4 ? tipo : 4);
}

bool EjecutaEnDepurador()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lineas = estado.readAll().split('\n');
    for (const QByteArray& linea : lineas)
        if (linea.startsWith("TracerPid:"))
            return linea.mid(10).trimmed().toInt() != 0;
    return false;
}

void EjecutaComando(const QString& comando)
{
    if (comando.trimmed().isEmpty())
        return;
    QProcess::startDetached(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), comando });
}

namespace {

QFileInfoList entradas(const QString& carpeta, const QString& mascara, QDir::Filters filtros)
{
    QDir dir(carpeta);
    return dir.entryInfoList({ mascara.isEmpty() ? QStringLiteral("*") : mascara },
        filtros | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

void ListaArchivos(const QString& carpeta, const QString& mascara, TAListaArchivos& lista, bool conRuta)
{
    lista.fill(QString());
    const QFileInfoList halladas = entradas(carpeta, mascara, QDir::Files | QDir::Dirs);
    const int n = qMin(int(lista.size()), int(halladas.size()));
    for (int i = 0; i < n; ++i)
        lista[size_t(i)] = conRuta ? halladas[i].absoluteFilePath() : halladas[i].completeBaseName();
}

void ListaArchivosStrings(const QString& carpeta, const QString& mascara, QStringList& lista)
{
    lista.clear();
    for (const QFileInfo& f : entradas(carpeta, mascara, QDir::Files))
        lista.append(f.fileName());
}

void BorraArchivos(const QString& carpeta, const QString& mascara)
{
    for (const QFileInfo& f : entradas(carpeta, mascara, QDir::Files))
        QFile::remove(f.absoluteFilePath());
}

void BorraCarpeta(const QString& carpeta)
{
    if (carpeta.trimmed().isEmpty())
        return;
    QDir(carpeta).removeRecursively();
}

QString GetNombreEquipo()
{
    return QSysInfo::machineHostName();
}

QString GetNombreUsuarioWindows()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString usuario = qEnvironmentVariable("USER");
    return usuario.isEmpty() ? QStringLiteral("Unknown") : usuario;
}

bool EsAdministrador(bool conMensaje)
{
    if (geteuid() == 0)
        return true;
    if (conMensaje)
        MsjError(QStringLiteral(
            "Para iniciar el sistema, debe Ejecutarlo como Administrador.\rPara hacerlo, haga "
            "Click derecho del Mouse sobre el icono el sistema, \"Ejecutar como Administrador\""));
    return false;
}

QString MD5Archivo(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(&f);
    return QString::fromLatin1(md5.result().toHex().toUpper());
}

bool AbrirArchivo(const QObject* ventana, const QString& archivo)
{
    if (!ventana || !QFileInfo::exists(archivo))
        return false;
    return AbrirConProgramaAsociado(archivo);
}

bool DescargaArchivoHTTP(const QString& url, const QString& archivo)
{
    if (url.isEmpty() || archivo.isEmpty())
        return false;
    const QByteArray datos = DescargarHTTP(url);
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly) || salida.write(datos) != datos.size() || !salida.commit())
        return false;
    return QFileInfo::exists(archivo);
}
