#include "RegistrarImpuestosAFIP.h"

#include "AFIPForms.h"
#include "Acciones.h"
#include "EmpresasVerificaCUIT.h"
#include "SiapCiti.h"
#include "SiapIvaSussGan.h"
#include "SiapRegInfoComprasVentas.h"
#include "VEPAlta.h"

void RegistrarImpuestosAFIP()
{
    GanchosVEPAlta::elegirOrganismo = ElegirOrganismoVEP;
    const auto registrar = [](const char* nombre, void (*entrada)()) {
        RegistroPantallas::Registrar(QString::fromLatin1(nombre), [entrada](const QVariant&) {
            entrada();
            return true;
        });
    };
    registrar("AbrirEmpresasVerificaCUIT", AbrirEmpresasVerificaCUIT);
    registrar("ImprimirFormulario799", ImprimirForm799PagoACuenta);
    registrar("GenerarRetGanSueldo", GenerarRetGanSueldo);
    registrar("GenerarRetGanDevolucion", GenerarRetGanDevolucion);
    registrar("AbrirVEPAlta", AbrirVEPAlta);
    registrar("AbrirSiapRegInfoComprasVentas", AbrirSiapRegInfoComprasVentas);
    registrar("AbrirSiapLibroIVADigital", AbrirSiapLibroIVADigital);
    registrar("AbrirSiapIvaPerEnCompras", AbrirSiapIvaPerEnCompras);
    registrar("AbrirSiapIVARetEnCobros", AbrirSiapIVARetEnCobros);
    registrar("AbrirSiapSUSSRetEnCobros", AbrirSiapSUSSRetEnCobros);
    registrar("AbrirSiapGanRetEnCobros", AbrirSiapGanRetEnCobros);
    registrar("AbrirSiapCitiVentas", AbrirSiapCitiVentas);
    registrar("AbrirSiapCitiCompras", AbrirSiapCitiCompras);
}
