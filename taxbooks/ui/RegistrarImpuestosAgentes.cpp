#include "RegistrarImpuestosAgentes.h"

#include "AGIPIBBPercRet.h"
#include "Acciones.h"
#include "ArbaIBBPracticadas.h"
#include "FrmSicore.h"
#include "Impuestos_ATM_Misiones.h"
#include "SiapGanRetEnPagos.h"
#include "SiapIB.h"
#include "SifereWebIBBRetPerc_Sufridas.h"

void RegistrarImpuestosAgentes()
{
    const auto registrar = [](const char* nombre, void (*abrir)()) {
        RegistroPantallas::Registrar(QLatin1String(nombre), [abrir](const QVariant&) {
            abrir();
            return true;
        });
    };
    registrar("AbrirSiapIBPerEnCompras", AbrirSiapIBPerEnCompras);
    registrar("AbrirSiapIBPerEnVentas", AbrirSiapIBPerEnVentas);
    registrar("AbrirSiapIBRetEnCobros", AbrirSiapIBRetEnCobros);
    registrar("AbrirSiapIBRetEnPagos", AbrirSiapIBRetEnPagos);
    registrar("AbrirSiapGanRetEnPagos", AbrirSiapGanRetEnPagos);
    registrar("AbrirAGIPIBBPercRet_Practicadas", AbrirAGIPIBBPercRet_Practicadas);
    registrar("AbrirAGIPIBBPercRet_Sufridas", AbrirAGIPIBBPercRet_Sufridas);
    registrar("AbrirSifereWebIBBRetPerc_Sufridas", AbrirSifereWebIBBRetPerc_Sufridas);
    registrar("AbrirSicore", AbrirSicore);
    registrar("AbrirArbaIBBPer_Practicadas", AbrirArbaIBBPer_Practicadas);
    registrar("AbrirARBAIBBRet_Practicadas", AbrirARBAIBBRet_Practicadas);
    registrar("AbrirImpuestos_ATM_Misiones", AbrirImpuestos_ATM_Misiones);
}
