/*
 * Registers by name the article screens that take an argument, each lambda turning the QVariant
 * into what its screen expects and the outcome into a bool.
 */
#include "PantallasArticulosConsultas.h"

#include "Acciones.h"
#include "ArticulosActPrecios.h"
#include "ArticulosImagenes.h"
#include "ArticulosMuestraMovDeArticulo.h"
#include "ArticulosProveedores.h"
#include "DtModArticulos.h"
#include "qmkMensajes.h"

namespace {

// An argument that is 0 or not a number converts to 0 and fails before any read, so the movements
// screen opens only with an article that was read.
bool leer(const QVariant& argumento, TRArticulo& a)
{
    return argumento.toInt() != 0 && LeerArticulo(LeerArtXId, argumento.toInt(), a);
}

} // namespace

void RegistrarPantallasArticulosConsultas()
{
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosMuestraMovDeArticulo"), [](const QVariant& id) {
        TRArticulo a;
        if (!leer(id, a))
            return false;
        AbrirArticulosMuestraMovDeArticulo(a);
        return true;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosActPrecios"), [](const QVariant& id) {
        TRArticulo a;
        // Only the id is filled in; the article is not read here.
        a.IdArticulo = id.toInt();
        return AbrirArticulosActPrecios(a, true, 0) == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosImagenesMuestra"), [](const QVariant& id) {
        AbrirArticulosImagenesMuestra(id.toLongLong());
        return true;
    });
    // Here the argument is the window title, not an id.
    RegistroPantallas::Registrar(QStringLiteral("AbrirArticulosCodigoProveedor"), [](const QVariant& titulo) {
        TREmpresa e;
        TRArticulo a;
        int aux = 0;
        return AbrirArticulosCodigoProveedor(titulo.toString(), e, a, aux) == mrOk;
    });
}
