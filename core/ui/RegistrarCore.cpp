#include "RegistrarCore.h"

#include "Acciones.h"
#include "AccionesUsuario.h"
#include "AplicaPermisos.h"
#include "Calendario.h"
#include "DatosCondicionesDeFacturacion.h"
#include "DatosCondicionesGenerales.h"
#include "DlgComun.h"
#include "DlgDireccion.h"
#include "DlgSupervisarAccion.h"
#include "DtMod.h"
#include "Entidades.h"
#include "EntidadesABM.h"
#include "EntidadesSucursales.h"
#include "FiltroSis.h"
#include "FrmBasesYTablas.h"
#include "FrmConexion.h"
#include "FrmPrincipal.h"
#include "GanchosDialogos.h"
#include "IniciarSistema.h"
#include "MemoDlg.h"
#include "OperacionesPrincipal.h"
#include "RegistroEntidad.h"
#include "Registros.h"
#include "ScriptSQL.h"
#include "ServerPort.h"
#include "SistemaDB.h"
#include "TasasIVA.h"
#include "Usuarios.h"
#include "UsuariosABM.h"
#include "UsuariosFotos.h"
#include "VersionDB.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"
#include "ElegirImagen.h"
#include "qmkGoogleMaps.h"
#include "qmkGraphics.h"
#include "qmkReporte.h"
#include "qmkLog.h"
#include "qmkPsw.h"
#include "qmkSonidos.h"

#include <QApplication>
#include <QHash>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

const QString kSeccionReportes = QStringLiteral("Reportes");

void registrarSesion()
{
    Ganchos::idUsuarioActivo = [] { return UsuarioActivo.IdUsuario; };
    Ganchos::usuarioActivo = [] { return UsuarioActivo.Usuario; };
    GanchosFiltroSis::recargaUsuarioSesion = [] { RecargaUsuarioSesion(); };
    GanchosUsuariosFotos::elegirArchivoFotoPerfil = [] { return ElegirArchivoImagen(); };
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
}

void registrarPuesto()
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
    GanchosDialogos::direccionServicioIpPublica
        = [] { return LeerIniString(SeccionIni(), QStringLiteral("ServicioIPPublica")); };
    // The map's outside services: none is built in, each is a template of the INI file.
    GanchosMapas::configuracion = [] {
        const QString seccion = QStringLiteral("Mapas");
        TRConfigMapas c;
        c.mosaicos = LeerIniString(seccion, QStringLiteral("Mosaicos"));
        c.atribucion = LeerIniString(seccion, QStringLiteral("Atribucion"));
        c.trafico = LeerIniString(seccion, QStringLiteral("Trafico"));
        c.clima = LeerIniString(seccion, QStringLiteral("Clima"));
        c.geocodificador = LeerIniString(seccion, QStringLiteral("Geocodificador"));
        return c;
    };
    GanchosOperaciones::AbrirQmkGoogleMaps = [](const QString& titulo, const TRGoogleMapsMark& marca,
                                                 const TARGoogleMapsMarks& marcas) {
        AbrirQmkGoogleMaps(titulo, marca, marcas);
    };
    GanchosOperaciones::AbrirDlgDireccion = [](TRDireccionOperacion& d) {
        return AbrirDlgDireccion(QString(), d.Calle, d.Numero, d.Pais, d.Localidad, d.Provincia);
    };
    GanchosDialogos::fechaHoraServidor = [] {
        // Before the login there is no server to ask: the workstation's clock.
        return HayConexionDtMod() ? GetFechaHoraServidor() : QDateTime::currentDateTime();
    };
    GanchosDialogos::skinEntidadActiva
        = [] { return DtMod ? DtMod->EntidadTexto(QStringLiteral("Skin")) : QString(); };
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

void registrarReportes()
{
    GanchosReporte::titulos = [] {
        TRTitulosReporte t;
        if (!DtMod)
            return t;
        try {
            BlobAImagen(DtMod->Entidad(QStringLiteral("Logo")), t.logo);
        } catch (const ErrorImagen&) {
            // A damaged logo leaves the header without a picture, never without a report.
            t.logo = QImage();
        }
        t.sucursal = DtMod->SucursalTexto(QStringLiteral("Nombre"));
        t.titulo1 = DtMod->SucursalTexto(QStringLiteral("Titulo1"));
        t.titulo2 = DtMod->SucursalTexto(QStringLiteral("Titulo2"));
        t.titulo3 = DtMod->SucursalTexto(QStringLiteral("Titulo3"));
        return t;
    };
    GanchosReporte::fuentes = [] {
        TRFuentesReporte f;
        f.seccion = ExisteSeccionIni(kSeccionReportes);
        if (f.seccion) {
            f.defFontName = LeerIniString(kSeccionReportes, QStringLiteral("DefFontName"));
            f.titFontName = LeerIniString(kSeccionReportes, QStringLiteral("TitFontName"));
            f.titFontSize = LeerIniInteger(kSeccionReportes, QStringLiteral("TitFontSize"));
        }
        return f;
    };
    // The workstation keeps the position of the printer in the system's list.
    GanchosReporte::impresoraReportes = [](int slot) {
        return ZtWinReg ? NombreImpresoraPorIndice(ZtWinReg->WRegGetPrinterIndex(quint8(slot))) : QString();
    };
    GanchosReporte::productoYFabricante = [] {
        return QGuiApplication::applicationDisplayName() + QLatin1Char(' ') + QCoreApplication::organizationName();
    };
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
    G::GetIdEntidadActiva = [] { return ::GetIdEntidadActiva(); };
    G::GetCodCondIVAEntidad = [](qint64 idEntidad) { return quint8(::GetCodCondIVAEntidad(idEntidad)); };
    G::AbrirQPtosVtasSis = [] { ::AbrirQPtosVtasSis(); };
    // Linux has no self-updater: the step answers as an installation that is up to date. The check
    // of the dependencies is filled by the fiscal subsystem.
    G::ActualizaSistema = [] { return false; };
    G::EjecutarBucleMensajes = [] { return QApplication::exec(); };
    // "Ejecutar Script SQL" lets the user type the statements before they run.
    SetEditorScriptSQL(
        [](QString& texto) { return AbrirMemoDlg(QStringLiteral("Ejecute Script SQL"), false, texto) == mrOk; });

    GanchosPrincipal::MuestraConexion
        = [](TModoConexion modo) { return MuestraConexion(modo, UsuarioActivo); };
    GanchosPrincipal::InicConfigPuesto = [] { InicConfigPuesto(); };
    GanchosPrincipal::SetModoMantenimiento = [](bool activo) { SetModoMantenimiento(activo); };
    GanchosPrincipal::HayArchivosSistemaNuevos = [] { return HayArchivosSistemaNuevos(); };
    GanchosPrincipal::ActualizaArchivosSistema = [] { ActualizaArchivosSistema(); };
    // Ending every event loop, modal ones included, lets the start-up free the window and the data
    // module as after a normal close.
    GanchosPrincipal::DetenerPrograma = [] { QCoreApplication::exit(0); };
    // The workstation's point-of-sale defaults of a branch, through the registry layer.
    GanchosDtMod::idPtoVtaRegistro = [](qint64 idEntidad, int idSucursal, const QString& valor) {
        static const QHash<QString, int (*)(int, qint64)> lectores {
            { QStringLiteral("DefaultIdPtoVta"), RegGetDefaultIdPtoVta },
            { QStringLiteral("DefaultIdPtoVtaFacturacionGral"), RegGetDefaultIdPtoVtaFacturacionGral },
            { QStringLiteral("DefaultIdPtoVtaFacturacionGralServicios"),
                RegGetDefaultIdPtoVtaFacturacionGralServicios },
            { QStringLiteral("DefaultIdPtoVtaFacturacionFEx"), RegGetDefaultIdPtoVtaFacturacionFEx },
            { QStringLiteral("DefaultIdPtoVtaRemitos"), RegGetDefaultIdPtoVtaRemitos },
            { QStringLiteral("DefaultIdPtoVtaRecibosX"), RegGetDefaultIdPtoVtaRecibosX },
            { QStringLiteral("DefaultIdPtoVtaProyectos"), RegGetDefaultIdPtoVtaProyectos },
        };
        const auto lector = lectores.value(valor);
        return lector ? lector(idSucursal, idEntidad) : 0;
    };
    GanchosEntidades::regCreaClaveEntidad = RegCreaClaveEntidad;
    GanchosEntidades::regCreaClaveSucursal = RegCreaClaveSucursal;
}

void registrarPantallas()
{
    namespace R = RegistroPantallas;
    // The users list opens editable: it is where users, passwords, supervisor codes and grants are
    // managed.
    R::Registrar(QStringLiteral("AbrirUsuariosABM"), [](const QVariant&) {
        int id = 0;
        return AbrirUsuariosABM(true, id) == mrOk;
    });
    R::Registrar(QStringLiteral("AbrirDatosCondicionesGenerales"),
        [](const QVariant&) { return AbrirDatosCondicionesGenerales() == mrOk; });
    R::Registrar(QStringLiteral("AbrirDatosCondicionesDeFacturacion"),
        [](const QVariant&) { return AbrirDatosCondicionesDeFacturacion() == mrOk; });
    R::Registrar(QStringLiteral("AbrirTasasIVA"), [](const QVariant&) { return AbrirTasasIVA() == mrOk; });
    R::Registrar(QStringLiteral("AbrirEntidadesABM"), [](const QVariant&) {
        qint64 id = GetIdEntidadActiva();
        return AbrirEntidadesABM(id) == mrOk;
    });
    R::Registrar(QStringLiteral("BorraTemporalesSistema"), [](const QVariant&) { return BorraTemporalesSistema(); });
    R::Registrar(QStringLiteral("AbrirCalendario"), [](const QVariant&) {
        AbrirCalendario();
        return true;
    });
}

// The events calendar lives in the utility library and reaches the session through its slots.
void registrarCalendario()
{
    GanchosCalendario::filtroSis = [](quint8 flags) { return GetFiltroSis(flags, QString()); };
    GanchosCalendario::idEntidadActiva = [] { return GetIdEntidadActiva(); };
    GanchosCalendario::idSucursalActiva = [] { return GetIdSucursalActiva(); };
    GanchosCalendario::inicCalendarioConf = InicCalendarioConf;
    GanchosCalendario::aplicaPermisosUsuario = AplicaPermisosUsuario;
    GanchosPrincipal::AbrirCalendarioEventos
        = [](bool administradoresVenTodo) { AbrirCalendarioEventos(administradoresVenTodo); };
}

} // namespace

void RegistrarCore()
{
    registrarPuesto();
    registrarSesion();
    registrarReportes();
    registrarInicio();
    registrarPantallas();
    registrarCalendario();
    RegistrarDtMod();
    RegistrarBasesYTablas();
    RegistrarUsuarios();
    RegistrarVersionDB();
    RegistrarEntidadesSucursales();
    RegistrarEntidadesABM();
    RegistrarConexion();
    RegistrarPrincipal();
    RegistrarAccionesSupervisadas();
    RegistrarDlgSupervisarAccion();
    GanchosOperaciones::ConfirmaUsuarioConPerfil = [](int idPerfil) { return ConfirmaUsuarioConPerfil(idPerfil); };
}
