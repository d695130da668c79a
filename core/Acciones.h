#pragma once
// The main window's actions as data, the registry of the screens they open, and the user's rights
// on actions. Widget-free: the window (core/ui/FrmPrincipal) builds its menus, navigation bar and
// keys from the table below, and every screen applies the rights through core/ui/AplicaPermisos.
//
// An action's name is its permission key: the catalogues zttables.ActionsLists and
// ActionsListsEspeciales hold rows whose ActionListName is that name, so the names below are a
// fixed vocabulary shared with the schema's seed rows.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// ---- Screens registry ---------------------------------------------------------------------------
//
// The main window opens the screens of subsystems built after it. Each subsystem registers its entry
// procedures here under their own names ("AbrirFacturador", "AbrirEmpresasABM") from its
// Registrar… routine; the multi-step operations of the window register under their handler's name
// ("ActCajaCobroEmpresaExecute"). An entry whose name is not registered is "not available": the
// window shows it disabled.
namespace RegistroPantallas {

// The argument is the table's mode for that entry (a document kind, a report kind, a text such as
// "Compra", a screen title, the action's name for operations shared by several actions, the server's date for
// the registry synchronisations), or an invalid QVariant. The answer is the screen's OK: the window runs its
// set-up again after some screens return true.
using TEntrada = std::function<bool(const QVariant& argumento)>;

void Registrar(const QString& nombre, TEntrada entrada);
void Quitar(const QString& nombre);
bool Registrada(const QString& nombre);
// Runs the entry; false when it is not registered or answered false.
bool Abrir(const QString& nombre, const QVariant& argumento = QVariant());
QStringList Nombres();
void Limpiar();

} // namespace RegistroPantallas

namespace GanchosAcciones {
// The supervisor's approval of a supervised action (users data layer); false means the work must not
// be done. Empty: nothing is supervised yet, every action may run.
extern std::function<bool(const QString& accion)> VerificaAccionSupervisada;
} // namespace GanchosAcciones

bool VerificaAccionSupervisada(const QString& accion);

// ---- The table ----------------------------------------------------------------------------------

// What an entry does besides opening its screen.
enum TMarcaEntrada : quint32 {
    MESupervisada = 1u << 0, // the supervisor's approval of the action first
    MELiberaGrillas = 1u << 1, // the grids are released before the screen opens
    METrasOkInicializa = 1u << 2, // the window's set-up runs again when the screen returns OK
    METrasOkAplicaSkin = 1u << 3, // the skin is applied again when the screen returns OK
    METrasRearmaTipos = 1u << 4, // the document-kind sets are rebuilt afterwards
    MESoloTecnico = 1u << 5, // shown only for the administrative database users
    MEModuloTecnico = 1u << 6, // a module area that administrative users see without its grant
    MEOpcionReemplazos = 1u << 7, // shown when the active branch uses article replacements
    MEFechaServidor = 1u << 8, // the argument is the server's date and time
    MESeparador = 1u << 9, // a separator line (navigation bar)
    MESinAccion = 1u << 10, // a menu entry with a click of its own, bound to no action
};

// One row: a menu entry, a navigation item, or an action that is in neither.
//
// The first row that names an action defines the action: its caption, key, entry procedure, mode
// and marks. Later rows of the same action are further places of that action: with no caption
// they show the action's caption (and follow its run-time changes), with a caption of their own
// they keep it; with an entry of their own they run that entry instead (still shown and enabled
// with the action). Rows without an action (MESinAccion) carry their own component name, caption
// and entry.
struct TDefEntrada {
    // "&Empresas>&Informes": the menu path, submenus joined by ">"; "#Ventas": a navigation group;
    // "": no place (keys, buttons, module switches).
    const char* lugar = "";
    const char* accion = nullptr;
    const char* caption = nullptr;
    // The registry name of the entry procedure; nullptr: the entry runs nothing.
    const char* entrada = nullptr;
    int modo = 0;
    const char* modoTexto = nullptr; // text mode; wins over modo
    bool conModo = false;
    quint32 marcas = 0;
    const char* tecla = nullptr; // function key of the window ("F6")
    const char* componente = nullptr; // component name of a row without action or of a submenu
    const char* modulo = nullptr; // the module action that shows this row's area
    const char* pregunta = nullptr; // ConfirmaSiNo before running; No ends

    QVariant argumento() const;
};

// The window's table, in menu order (menus first, then the actions in no menu, then the
// navigation bar).
const QList<TDefEntrada>& EntradasPrincipal();
// The first row of each action, in table order.
QList<const TDefEntrada*> AccionesPrincipal();
const TDefEntrada* DefAccion(const QString& nombre);

// The 11 top-level menus and the navigation groups, in order.
QStringList MenusPrincipal();
QStringList GruposNavegacion();

// Names of the rows that the window's set-up treats one by one.
namespace NombresPrincipal {
inline const QString ActCompWSFE = QStringLiteral("ActCompWSFE");
inline const QString ActArticulosGraficosCostoPorInsumos
    = QStringLiteral("ActArticulosGraficosCostoPorInsumos");
inline const QString ActVariosDByTablas = QStringLiteral("ActVariosDByTablas");
inline const QString ActUsaDashboard = QStringLiteral("ActUsaDashboard");
inline const QString ActUsaMedicosTurnos = QStringLiteral("ActUsaMedicosTurnos");
inline const QString ActDivisasDatos = QStringLiteral("ActDivisasDatos");
inline const QString ActFactRemitos = QStringLiteral("ActFactRemitos");
inline const QString ActFactAgrupadaRemitos = QStringLiteral("ActFactAgrupadaRemitos");
inline const QString ActFactFacturacionRemitos = QStringLiteral("ActFactFacturacionRemitos");
inline const QString ActPedidosARemito = QStringLiteral("ActPedidosARemito");
inline const QString ActGarantesTotalesPorGarante = QStringLiteral("ActGarantesTotalesPorGarante");
inline const QString ActVariosCambiarConexion = QStringLiteral("ActVariosCambiarConexion");
inline const QString ActDatosCambiarEntidadSucursal = QStringLiteral("ActDatosCambiarEntidadSucursal");
inline const QString ActVariosUsuarios = QStringLiteral("ActVariosUsuarios");
inline const QString dxBarBtnExecScriptSQL = QStringLiteral("dxBarBtnExecScriptSQL");
inline const QString dxBarBtnModoMantenimiento = QStringLiteral("dxBarBtnModoMantenimiento");
inline const QString dxBarLargeBtnUpLoadSystemFiles = QStringLiteral("dxBarLargeBtnUpLoadSystemFiles");
inline const QString dxBarLrgBtnArtsReemplazos = QStringLiteral("dxBarLrgBtnArtsReemplazos");
inline const QString dxNavBarItemRemitos = QStringLiteral("dxNavBarItemRemitos");
inline const QString Garantes1 = QStringLiteral("Garantes1");
} // namespace NombresPrincipal

// A menu or action caption with the own company's names of the seller class: where the caption
// holds "Vendedores" (any case) each one becomes the plural, otherwise each "Vendedor" the singular.
// An accelerator mark in front of the word stays in front of the new one.
QString RenombrarCaptionVendedor(const QString& caption, const QString& singular, const QString& plural);

// ---- Rights of the session user ------------------------------------------------------------------

struct TDerechoAccion {
    bool visible = false;
    bool habilitada = false;
};

// The catalogues and the session user's grants, read once from the central data module's four
// queries; each action then costs two hash look-ups.
class TPermisosUsuario {
public:
    // Opens the ordinary queries when they are closed and refreshes the special ones. Without the
    // data module everything stays empty, so every action is hidden.
    static TPermisosUsuario Leer(int idUsuario, bool esTecnico);

    // The state of an action after both passes: hidden unless catalogued and granted (or the user
    // is administrative); enabled as the grant says. habilitadaAntes is kept where the passes
    // leave the enabled state alone (an action that is not catalogued or not granted).
    TDerechoAccion Derecho(const QString& accion, bool habilitadaAntes) const;
    bool EnCatalogo(const QString& accion) const;

    // For tests and the permission screens: rows as the queries hold them.
    void AgregarCatalogo(const QString& accion, int idAList, bool especial);
    void AgregarGrant(int idAList, bool activo, bool especial);
    void SetTecnico(bool esTecnico) { m_tecnico = esTecnico; }

private:
    QHash<QString, int> m_catalogo;
    QHash<QString, int> m_catalogoEsp;
    QHash<int, bool> m_grants;
    QHash<int, bool> m_grantsEsp;
    bool m_tecnico = false;
};

// Installation-wide switches: some user holds the special action (3605, 306, 307, 308, 1700).
bool UsaContabilidad();
bool UsaArticulosConComponentes();
bool UsaVehiculos();
bool UsaListasDePreciosEspeciales();
// Customs import (ActImportador).
bool UsaImportador();
