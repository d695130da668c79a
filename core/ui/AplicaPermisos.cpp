#include "AplicaPermisos.h"

#include "Acciones.h"
#include "DtMod.h"
#include "Registros.h"
#include "qmkGanchos.h"

#include <QAction>
#include <QWidget>

namespace {

bool esAccionDePermiso(const QAction* accion)
{
    return accion->objectName().startsWith(QLatin1String("Act"));
}

} // namespace

void AplicaPermisosUsuario(QObject* componente)
{
    if (!DtMod || !componente)
        return;
    const TPermisosUsuario permisos
        = TPermisosUsuario::Leer(UsuarioActivo.IdUsuario, Ganchos::EsUsuarioTecnico());
    const QList<QAction*> acciones = componente->findChildren<QAction*>();
    for (QAction* accion : acciones) {
        if (!esAccionDePermiso(accion))
            continue;
        const TDerechoAccion d = permisos.Derecho(accion->objectName(), accion->isEnabled());
        accion->setVisible(d.visible);
        accion->setEnabled(d.habilitada);
    }
}

bool EsAccionHabilitada(const QAction* accion)
{
    return accion && accion->isEnabled() && accion->isVisible();
}

void HabilitaSoloTecnico(QObject* objeto)
{
    if (!objeto)
        return;
    const bool tecnico = Ganchos::EsUsuarioTecnico();
    if (auto* accion = qobject_cast<QAction*>(objeto)) {
        accion->setEnabled(tecnico);
        accion->setVisible(tecnico);
    } else if (auto* widget = qobject_cast<QWidget*>(objeto)) {
        widget->setEnabled(tecnico);
        widget->setVisible(tecnico);
    }
}
