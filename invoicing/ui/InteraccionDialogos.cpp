#include "InteraccionDialogos.h"

#include "ArticuloMensajes.h"
#include "ArticulosMuestra.h"
#include "ArticulosProveedores.h"
#include "FloatDlg.h"
#include "Linea.h"
#include "TiposDePrecios.h"

#include <QDialog>

bool TInteraccionDialogos::pedirNumero(const QString& titulo, int decimales, double& valor)
{
    return AbrirFloatDlg(titulo, false, decimales, valor) == QDialog::Accepted;
}

bool TInteraccionDialogos::pedirTexto(const QString& titulo, int largo, QString& texto)
{
    return AbrirLineaConLargo(titulo, texto, largo, false) == QDialog::Accepted;
}

bool TInteraccionDialogos::elegirArticulo(quint8 modo, quint8 tipoPrecio, const QString& rubros,
    const Conjunto256& tipos, bool esParaVenta, bool esParaCompra, int& idArticulo)
{
    TRArticulo art;
    if (AbrirArticulosMuestra(TArticulosOrdenadosX(modo), tipoPrecio, rubros, tipos, esParaVenta, esParaCompra, false,
            art)
            != QDialog::Accepted
        || art.IdArticulo == 0)
        return false;
    idArticulo = art.IdArticulo;
    return true;
}

void TInteraccionDialogos::mostrarNotasArticulo(int idArticulo)
{
    AbrirArticuloMensajes(idArticulo);
}

bool TInteraccionDialogos::elegirCodigoProveedor(int idArticulo, QString& codigo)
{
    return AbrirArticulosCodigoProveedorMuestra(idArticulo, codigo) == QDialog::Accepted;
}

bool TInteraccionDialogos::elegirTipoPrecio(quint8& tipoPrecio)
{
    return AbrirTiposDePrecios(tipoPrecio) == QDialog::Accepted;
}
