#include "Acciones.h"
#include "BasesYTablas.h"
#include "AccionesUsuario.h"
#include "ClasesEmpresas.h"
#include "ComprobantesUi.h"
#include "DatosCondicionesDeFacturacion.h"
#include "DatosCondicionesGenerales.h"
#include "DlgComun.h"
#include "DlgSupervisarAccion.h"
#include "DtMod.h"
#include "Empresas.h"
#include "Entidades.h"
#include "EntidadesSucursales.h"
#include "FrmBasesYTablas.h"
#include "FrmConexion.h"
#include "FrmMensajes.h"
#include "FrmPrincipal.h"
#include "FrmqmkCompress.h"
#include "GanchosDialogos.h"
#include "IniciarSistema.h"
#include "PantallasArticulos.h"
#include "PreciosArticulos.h"
#include "RegistroEntidad.h"
#include "RegistrarTesoreria.h"
#include "Registros.h"
#include "ServerPort.h"
#include "SistemaDB.h"
#include "TAppMsg.h"
#include "TasasIVA.h"
#include "TiposComprobantes.h"
#include "Usuarios.h"
#include "UsuariosABM.h"
#include "VersionDB.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"
#include "qmkLog.h"
#include "qmkMensajes.h"
#include "qmkPsw.h"
#include "qmkSonidos.h"
#include "ui/EntidadesABM.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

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
    G::GetIdEntidadActiva = [] { return ::GetIdEntidadActiva(); };
    G::GetCodCondIVAEntidad = [](qint64 idEntidad) { return quint8(::GetCodCondIVAEntidad(idEntidad)); };
    G::AbrirQPtosVtasSis = [] { ::AbrirQPtosVtasSis(); };

    GanchosPrincipal::MuestraConexion
        = [](TModoConexion modo) { return MuestraConexion(modo, UsuarioActivo); };
    GanchosPrincipal::GetNombreClaseEmpresa
        = [](QChar clase) { return ::GetNombreClaseEmpresa(SetOfClasesEmpresas { clase.unicode() }); };
    GanchosPrincipal::GetNombrePluralClaseEmpresa
        = [](QChar clase) { return ::GetNombrePluralClaseEmpresa(SetOfClasesEmpresas { clase.unicode() }); };
    GanchosEntidades::creaClasesEmpresaPorDefecto = CreaClasesEmpresaPorDefecto;
    // A new firm's administrator gets the password typed here when the installation sets none.
    GanchosUsuarios::pedirClaveAdmin = [](QString& clave) {
        QString usuario;
        return AbrirQmkPsw(QStringLiteral("Contraseña del nuevo usuario administrador (admin)"), false,
                   usuario, clave)
            == mrOk;
    };
    GanchosUsuarios::pedirUsuarioClave = [](QString& usuario, QString& clave) {
        TRUsuario r;
        if (!MuestraConexion(MCChkUsr, r))
            return false;
        usuario = r.Usuario;
        clave = r.PassW;
        return true;
    };
    GanchosPreciosArticulos::facturasCompra = [] { return SCFacturasCompra; };
    GanchosBasesYTablas::tiposCompra = [] { return SCCompras; };

    GanchosRegistroEntidad::listaTiposComprobantes
        = [](std::array<quint8, 255>& lista) { return GetListaTiposComprobantes(lista); };
    GanchosRegistroEntidad::tiposImprimibles = [] { return SCImprimibles; };
    GanchosEntidades::regCreaClaveEntidad = RegCreaClaveEntidad;
    GanchosEntidades::regCreaClaveSucursal = RegCreaClaveSucursal;
    RegistroPantallas::Registrar(QStringLiteral("AbrirUsuariosABM"), [](const QVariant&) {
        int id = 0;
        return AbrirUsuariosABM(false, id) == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirDatosCondicionesGenerales"),
        [](const QVariant&) { return AbrirDatosCondicionesGenerales() == mrOk; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirDatosCondicionesDeFacturacion"),
        [](const QVariant&) { return AbrirDatosCondicionesDeFacturacion() == mrOk; });
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirTasasIVA"), [](const QVariant&) { return AbrirTasasIVA() == mrOk; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirEntidadesABM"), [](const QVariant&) {
        qint64 id = GetIdEntidadActiva();
        return AbrirEntidadesABM(id) == mrOk;
    });
    GanchosPrincipal::InicConfigPuesto = [] { InicConfigPuesto(); };
    GanchosPrincipal::SetModoMantenimiento = [](bool activo) { SetModoMantenimiento(activo); };
    GanchosPrincipal::HayArchivosSistemaNuevos = [] { return HayArchivosSistemaNuevos(); };
    GanchosPrincipal::ActualizaArchivosSistema = [] { ActualizaArchivosSistema(); };
    RegistroPantallas::Registrar(
        QStringLiteral("BorraTemporalesSistema"), [](const QVariant&) { return BorraTemporalesSistema(); });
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
    QApplication::setApplicationVersion(QStringLiteral(NV_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));

    // Numbers, dates and Qt's own texts as an Argentine workstation writes them, whatever the
    // system's locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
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
    RegistrarComprobantesUi();
    registrarInicio();
    RegistrarUsuarios();
    RegistrarVersionDB();
    RegistrarEntidadesSucursales();
    RegistrarEntidadesABM();
    RegistrarConexion();
    RegistrarPrincipal();
    RegistrarAccionesSupervisadas();
    RegistrarDlgSupervisarAccion();
    RegistrarPantallasArticulos();
    RegistrarTesoreria();

    // The subsystems' data modules exist before the central one and outlive the session.
    CreaDtModEmpresas();
    EjecutaProtegido([] { IniciarSistema(); });
    LiberaDtModEmpresas();
    cerrarLogAplicacion();
    return 0;
}
