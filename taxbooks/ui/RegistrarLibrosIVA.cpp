#include "RegistrarLibrosIVA.h"

#include "Acciones.h"
#include "LibroIVAFormatos.h"

void RegistrarLibrosIVA()
{
    RegistroPantallas::Registrar(QStringLiteral("AbrirLibroIVAABM"), [](const QVariant&) {
        AbrirLibroIVAABM();
        return true;
    });
}
