#include "RegistrarLibrosIVA.h"

#include "Acciones.h"
#include "LibroIVAFormatos.h"
#include "LibroIVASeteo.h"

void RegistrarLibrosIVA()
{
    RegistroPantallas::Registrar(QStringLiteral("AbrirLibroIVAABM"), [](const QVariant&) {
        AbrirLibroIVAABM();
        return true;
    });
    // The menu's mode: 0 purchases, 1 sales, 2 receipts.
    RegistroPantallas::Registrar(QStringLiteral("AbrirLibroIVASeteo"), [](const QVariant& modo) {
        const int m = modo.toInt();
        AbrirLibroIVASeteo(m == 1 ? LIvaVentas : m == 2 ? LIvaRecibos : LIvaCompras);
        return true;
    });
}
