#include "RegistrarArticulos.h"

#include "MemoDlg.h"
#include "PantallasArticulos.h"
#include "StockArticulos.h"

void RegistrarArticulos()
{
    RegistrarPantallasArticulos();
    // The stock per warehouse of an article, read-only in the memo dialog.
    GanchosStockArticulos::mostrarTexto = [](const QString& titulo, const QString& texto) {
        QString copia = texto;
        AbrirMemoDlg(titulo, true, copia);
    };
}
