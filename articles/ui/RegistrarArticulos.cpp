#include "RegistrarArticulos.h"

#include "DepositosABM.h"
#include "MemoDlg.h"
#include "PantallasArticulos.h"
#include "PantallasArticulosConsultas.h"
#include "StockArticulos.h"
#include "SucursalesConf.h"

void RegistrarArticulos()
{
    RegistrarPantallasArticulos();
    RegistrarPantallasArticulosConsultas();
    GanchosSelectores::elegirDeposito
        = [](const QString& titulo, int& idDeposito) { return AbrirDepositosABM(titulo, false, idDeposito); };
    // The stock per warehouse of an article, read-only in the memo dialog.
    GanchosStockArticulos::mostrarTexto = [](const QString& titulo, const QString& texto) {
        QString copia = texto;
        AbrirMemoDlg(titulo, true, copia);
    };
}
