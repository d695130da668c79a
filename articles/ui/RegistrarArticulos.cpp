#include "RegistrarArticulos.h"

#include "CopiaArticulo.h"
#include "DepositosABM.h"
#include "GanchosOperaciones.h"
#include "MemoDlg.h"
#include "PantallasArticulos.h"
#include "RubrosArticulos.h"
#include "RegistrarMaestrosArticulos.h"
#include "PantallasArticulosConsultas.h"
#include "StockArticulos.h"
#include "SucursalesConf.h"

void RegistrarArticulos()
{
    RegistrarPantallasArticulos();
    GanchosOperaciones::CopiaDatosArticulo = CopiaDatosArticulo;
    GanchosOperaciones::AbrirRubrosDeArticulos
        = [](QString& rubrosIn, QString& rubrosRango) { return AbrirRubrosDeArticulos(rubrosIn, rubrosRango); };
    RegistrarMaestrosArticulos();
    RegistrarPantallasArticulosConsultas();
    GanchosSelectores::elegirDeposito
        = [](const QString& titulo, int& idDeposito) { return AbrirDepositosABM(titulo, false, idDeposito); };
    // The stock per warehouse of an article, read-only in the memo dialog.
    GanchosStockArticulos::mostrarTexto = [](const QString& titulo, const QString& texto) {
        QString copia = texto;
        AbrirMemoDlg(titulo, true, copia);
    };
}
