#include "RegistrarFacturacion.h"

#include "ArticulosMuestra.h"
#include "GanchosFacturacion.h"
#include "InteraccionDialogos.h"
#include "qmkForms.h"

void RegistrarFacturacion()
{
    // An editor that shows its dialogs asks through the program's own ones.
    GanchosFacturacion::crearInteraccion = [] { return new TInteraccionDialogos; };
    // The article browser, without its panel of active and inactive articles.
    GanchosFacturacion::abrirArticulosMuestra = [](quint8 modo, quint8 tipoPrecio, const QString& rubros,
                                                    const Conjunto256& tipos, bool esParaVenta, bool esParaCompra,
                                                    TRArticulo& articulo) {
        return AbrirArticulosMuestra(TArticulosOrdenadosX(modo), tipoPrecio, rubros, tipos, esParaVenta, esParaCompra,
            false, articulo);
    };
    GanchosFacturacion::formularioUsaVariable = [](const QString& variable) { return FormularioUsaVariable(variable); };
}
