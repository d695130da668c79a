/*
 * Runs the program from start to stop as a chain of hooks. IniciarSistema prepares ZtWinReg and
 * the data module, then takes either the developer branch or the login loop, the checks after
 * login and the main window; a refusal on the way ends the run early. The hooks must be filled
 * before it is called, because llamar replaces an empty one with the default written at the call.
 * Once the data module has been created, either branch ends by releasing it.
 */
#include "IniciarSistema.h"

#include "Registros.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkGanchos.h"
#include "qmkLog.h"
#include "qmkMensajes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <type_traits>

namespace GanchosInicio {

std::function<void(const QString&, const QString&)> FijarTituloAplicacion;
std::function<bool()> CreaDtMod;
std::function<void()> LiberaDtMod;
std::function<bool()> MuestraConexionMySql;
std::function<void()> AbrirBasesYTablas;
std::function<bool()> InstalarDependencias;
std::function<bool()> MuestraConexion;
std::function<int()> VerificaVersionDB;
std::function<bool()> ActualizaSistema;
std::function<void()> CreaUsuarioAdmin;
std::function<bool()> VerificaUsuario;
std::function<bool()> AbrirEntidadesSucursales;
std::function<void(const QString&, const QString&, qint64, int)> RegistraLogUsuario;
std::function<bool()> EnModoMantenimiento;
std::function<void()> MostrarArticulosDisplay;
std::function<void()> MostrarPresentacion;
std::function<qint64()> GetIdEntidadActiva;
std::function<quint8(qint64)> GetCodCondIVAEntidad;
std::function<void(quint8)> InicTiposComprobantes;
std::function<void()> AbrirQPtosVtasSis;
std::function<void(qint64)> CreaConjuntoTodosLosArticulos;
std::function<bool()> MostrarPrincipal;
std::function<int()> EjecutarBucleMensajes;
std::function<void()> LiberarPrincipal;

// A slot added above needs its line here too, or a hook set by one test would still be there in
// the next.
void Limpiar()
{
    FijarTituloAplicacion = nullptr;
    CreaDtMod = nullptr;
    LiberaDtMod = nullptr;
    MuestraConexionMySql = nullptr;
    AbrirBasesYTablas = nullptr;
    InstalarDependencias = nullptr;
    MuestraConexion = nullptr;
    VerificaVersionDB = nullptr;
    ActualizaSistema = nullptr;
    CreaUsuarioAdmin = nullptr;
    VerificaUsuario = nullptr;
    AbrirEntidadesSucursales = nullptr;
    RegistraLogUsuario = nullptr;
    EnModoMantenimiento = nullptr;
    MostrarArticulosDisplay = nullptr;
    MostrarPresentacion = nullptr;
    GetIdEntidadActiva = nullptr;
    GetCodCondIVAEntidad = nullptr;
    InicTiposComprobantes = nullptr;
    AbrirQPtosVtasSis = nullptr;
    CreaConjuntoTodosLosArticulos = nullptr;
    MostrarPrincipal = nullptr;
    EjecutarBucleMensajes = nullptr;
    LiberarPrincipal = nullptr;
}

} // namespace GanchosInicio

namespace {

using namespace GanchosInicio;

constexpr int kMaxIntentosLogin = 3;
constexpr int kVersionMuyDistinta = 2;
constexpr int kVersionDistinta = 5;

// A log that cannot be written must not keep the program from starting: the failure goes to the
// application-wide handler and the start goes on.
void escribirLog(const QString& texto)
{
    EjecutaProtegido([&] { EscribirLog(texto); });
}

// R and A are deduced from the hook alone; type_identity_t keeps the other arguments out of it.
// Otherwise a hook taking const QString& and an argument deduced as plain QString would conflict
// and not compile.
template <class R, class... A>
R llamar(const std::function<R(A...)>& gancho, std::type_identity_t<R> siVacio,
    std::type_identity_t<A>... argumentos)
{
    return gancho ? gancho(argumentos...) : siVacio;
}

// Hooks returning void land here, since the overload above would need a parameter of type void for
// them and drops out.
template <class... A>
void llamar(const std::function<void(A...)>& gancho, std::type_identity_t<A>... argumentos)
{
    if (gancho)
        gancho(argumentos...);
}

// Steps 6 and 7: false when the start must end.
bool conectarYEntrar()
{
    // A refused user goes back to the connection step, not just to the user check, so the version
    // is compared again too. The third refusal ends the start: with intento at 3 the limit is
    // reached and there is no further round.
    for (int intento = 1;; ++intento) {
        if (!llamar(MuestraConexion, false))
            return false;
        const int version = llamar(VerificaVersionDB, 1);
        if (version == kVersionMuyDistinta)
            return false;
        // With a small difference the start stops only if the updater was started; if the update
        // is declined, the login goes on with the versions as they are.
        if (version == kVersionDistinta && llamar(ActualizaSistema, false))
            return false;
        llamar(CreaUsuarioAdmin);
        if (!llamar(VerificaUsuario, true)) {
            if (intento >= kMaxIntentosLogin)
                return false;
            continue;
        }
        return llamar(AbrirEntidadesSucursales, true);
    }
}

// Runs only after the user and the branch were accepted, so refused attempts do not reach the
// "Inicio de sesion" entry. In maintenance mode the notice is shown to whoever logs in, but only a
// technical user goes on.
bool despuesDeEntrar()
{
    escribirLog(QStringLiteral("Inició Aplicación. Modo Cloud"));
    llamar(RegistraLogUsuario, QStringLiteral("Inicio de sesion"), QString(), qint64(0), 0);
    if (llamar(EnModoMantenimiento, false)) {
        MsjTemporizado(QStringLiteral("Sistema en Modo Mantenimiento"), 3, 2);
        if (!Ganchos::EsUsuarioTecnico())
            return false;
    }
    return true;
}

// The order matters: the active company gives the VAT condition, which in turn decides the
// document kinds, and these sets are filled before the main window is shown. With the company hook
// empty, 0 is passed along as its id.
void inicioNormal()
{
    if (!EjecutaEnDepurador())
        llamar(MostrarPresentacion);
    const qint64 idEntidad = llamar(GetIdEntidadActiva, qint64(0));
    llamar(InicTiposComprobantes, llamar(GetCodCondIVAEntidad, quint8(0), idEntidad));
    llamar(AbrirQPtosVtasSis);
    llamar(CreaConjuntoTodosLosArticulos, idEntidad);
    // Returning here skips only the message loop; IniciarSistema still runs finalizar afterwards.
    if (!llamar(MostrarPrincipal, false)) {
        escribirLog(QStringLiteral("Sin ventana principal: la aplicación termina."));
        return;
    }
    // llamar does not fit here: its default is evaluated before the call, so exec would run even
    // with the hook filled.
    if (EjecutarBucleMensajes)
        EjecutarBucleMensajes();
    else
        QCoreApplication::exec();
}

// Frees in the reverse order of creation, the window before the data module. It also runs when the
// login was refused, so LiberarPrincipal must cope with a window that was never created.
void finalizar()
{
    llamar(LiberarPrincipal);
    llamar(LiberaDtMod);
}

} // namespace

// "ventas.2.exe" gives "ventas.2.hlp": only the last extension is replaced.
QString ArchivoAyudaAplicacion(const QString& rutaPrograma)
{
    const QFileInfo programa(rutaPrograma);
    const QString base = programa.suffix().isEmpty() ? programa.fileName() : programa.completeBaseName();
    return base + QStringLiteral(".hlp");
}

bool EsModoCrearDB(const QStringList& argumentos)
{
    return argumentos.size() > 1 && argumentos.at(1).toUpper() == QStringLiteral("/CREARDB");
}

void ModoCrearDB()
{
    escribirLog(QStringLiteral("Inició Aplicación. Modo Developer"));
    // Each step depends on the one before: no login without a valid server and port, and no tables
    // tool without a connection.
    if (ZtWinReg->VerificaDefServerPort() && llamar(MuestraConexionMySql, false))
        llamar(AbrirBasesYTablas);
    llamar(LiberaDtMod);
}

void IniciarSistema()
{
    IniciarSistema(QCoreApplication::arguments());
}

void IniciarSistema(const QStringList& argumentos)
{
    // Must come first, as ModoCrearDB reads the server and port through ZtWinReg.
    CrearZtWinReg();

    const QString programa = argumentos.isEmpty() ? QString() : argumentos.first();
    llamar(FijarTituloAplicacion, TituloAplicacion, ArchivoAyudaAplicacion(programa));

    // Stands outside the try, so a failure here returns without calling finalizar.
    if (!llamar(CreaDtMod, false)) {
        MsjError(QStringLiteral("ERROR : Conector no inicializado. No encuentro db en Localhost"));
        return;
    }

    // A step that throws still ends the session here: the caller goes on to free the modules the
    // main window and DtMod use, and the connection must close with its "Fin de sesion".
    try {
        // Returns without finalizar because ModoCrearDB has already freed the data module.
        if (EsModoCrearDB(argumentos)) {
            ModoCrearDB();
            return;
        }

        llamar(InstalarDependencias, false);

        if (conectarYEntrar() && despuesDeEntrar()) {
            // A display-only user skips inicioNormal altogether, so neither the document kinds nor
            // the main window are prepared.
            if (UsuarioActivo.EsSoloDisplayArticulos)
                llamar(MostrarArticulosDisplay);
            else
                inicioNormal();
        }
    } catch (...) {
        finalizar();
        throw;
    }
    finalizar();
}
