#pragma once
// The session user's rights on a screen's actions. Every command of a screen is a QAction whose
// object name begins with "Act" and is its permission key; a screen hands itself here when it is
// set up, and its actions become visible when granted and enabled when the grant is active.
// Other actions (Qt's own, the editors' internal ones) are left alone.

class QAction;
class QObject;

// Nothing without the central data module or for a null component. An action named in neither
// catalogue is hidden for everyone, administrative users included; "supervisor" and "tecnico"
// get every catalogued action enabled.
void AplicaPermisosUsuario(QObject* componente);

// The action exists, is enabled and is visible. Screens test it before running a command from code
// or from a key, which bypasses the menus.
bool EsAccionHabilitada(const QAction* accion);

// An action or a widget enabled and visible only for the administrative database users; nothing for
// a null object.
void HabilitaSoloTecnico(QObject* objeto);
