#include "CrearBaseDatos.h"
#include "DtMod.h"
#include "Empresas.h"
#include "FrmBasesYTablas.h"
#include "FrmMensajes.h"
#include "FrmqmkCompress.h"
#include "GanchosDialogos.h"
#include "IniciarSistema.h"
#include "ServerPort.h"
#include "TAppMsg.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"
#include "qmkLog.h"
#include "qmkMensajes.h"
#include "qmkSonidos.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// The firm database a new installation starts with, until the databases tool creates others.
const QString kFirmaPorDefecto = QStringLiteral("empresa");

// Until the login dialog exists the program connects as the administrator of the private server
// through its socket (NV_DB_SOCKET), so that no password is needed anywhere, and works on the
// default firm database, created on first use.
bool conectarServidorPrivado()
{
    const QString socket = qEnvironmentVariable("NV_DB_SOCKET");
    if (socket.isEmpty()) {
        MsjError(QStringLiteral("No se encuentra el servidor de base de datos (NV_DB_SOCKET)."));
        return false;
    }
    TParametrosConexion p;
    p.socket = socket;
    p.usuario = QStringLiteral("root");
    if (!DtMod->Conectar(p))
        return false;

    const QString base = ArmaPrefijoDB() + kFirmaPorDefecto;
    if (!ExisteBaseDeDatos(DtMod->MyConnection(), base)) {
        QString error;
        if (!CrearBaseDeDatosFirma(DtMod->MyConnection(), base, &error)) {
            MsjError(error);
            return false;
        }
    }
    p.base = base;
    return DtMod->Conectar(p);
}

void registrarInicio()
{
    namespace G = GanchosInicio;
    G::FijarTituloAplicacion
        = [](const QString& titulo, const QString&) { QGuiApplication::setApplicationDisplayName(titulo); };
    G::CreaDtMod = [] {
        try {
            ::CreaDtMod();
        } catch (const std::exception&) {
            return false;
        }
        return DtMod != nullptr;
    };
    G::LiberaDtMod = [] {
        if (DtMod)
            DtMod->Desconectar();
        ::LiberaDtMod();
    };
    G::MuestraConexion = conectarServidorPrivado;
    G::AbrirEntidadesSucursales = [] {
        DtMod->AbrirEntidades();
        DtMod->AbrirSucursales();
        return true;
    };
    G::GetIdEntidadActiva = [] { return ::GetIdEntidadActiva(); };
    G::GetCodCondIVAEntidad = [](qint64 idEntidad) { return quint8(::GetCodCondIVAEntidad(idEntidad)); };
    G::AbrirQPtosVtasSis = [] { ::AbrirQPtosVtasSis(); };
}

void registrarAjustes()
{
    TZTWinReg::abrirServerPort = AbrirServerPort;
    GanchosDialogos::leerServidorDefecto = [] { return ZtWinReg ? ZtWinReg->WRegGetDefServer() : QString(); };
    GanchosDialogos::leerPuertoDefecto = [] { return ZtWinReg ? ZtWinReg->WRegGetDefPort().toInt() : 0; };
    GanchosDialogos::guardarServidorDefecto = [](const QString& servidor) {
        if (ZtWinReg)
            ZtWinReg->WRegSetDefServer(servidor);
    };
    GanchosDialogos::guardarPuertoDefecto = [](int puerto) {
        if (ZtWinReg)
            ZtWinReg->WRegSetDefPort(puerto);
    };
    beepSistema = [](quint8) { QApplication::beep(); };
    Ganchos::emiteBeep = [](int tipo) { EmiteBeep(quint8(tipo)); };
    GanchosSonidos::esSoundsMute = [] { return EsSoundsMute(); };
    // A fatal stop still leaves the log's closing line.
    Ganchos::detenerPrograma = [](int codigo) {
        cerrarLogAplicacion();
        std::fflush(nullptr);
        std::_Exit(codigo);
    };
}

} // namespace

int main(int argc, char* argv[])
{
    Aplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvaxa"));

    QTranslator traduccionQt;
    if (traduccionQt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traduccionQt);

    TAppMsg teclas;
    InstalarPresentadorMensajesQt();
    try {
        abrirLogAplicacion();
    } catch (const ErrorArchivo& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    registrarAjustes();
    if (!InicArchivoIni()) {
        cerrarLogAplicacion();
        return 1;
    }
    RegistrarDtMod();
    RegistrarSonidos();
    RegistrarFrmqmkCompress();
    RegistrarBasesYTablas();
    RegistrarTiposComprobantes();
    registrarInicio();

    // The subsystems' data modules exist before the central one and outlive the session.
    CreaDtModEmpresas();
    EjecutaProtegido([] { IniciarSistema(); });
    LiberaDtModEmpresas();
    cerrarLogAplicacion();
    return 0;
}
