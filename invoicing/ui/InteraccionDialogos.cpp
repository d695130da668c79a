#include "InteraccionDialogos.h"

#include "ArticuloMensajes.h"
#include "ArticulosMuestra.h"
#include "ArticulosCompras3Fechas.h"
#include "ArticulosProveedores.h"
#include "DepositosABM.h"
#include "DlgFecha.h"
#include "DlgNroCompLegal.h"
#include "FactDlgPreciosCompras.h"
#include "FactDlgVerificadorCompras.h"
#include "EmpresasMuestra.h"
#include "PuntosDeVentasMuestra.h"
#include "Registros.h"
#include "DtMod.h"
#include "qmkMensajes.h"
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

bool TInteraccionDialogos::elegirPtoVta(int& idPtoVta)
{
    quint16 id = 0;
    if (AbrirPuntosDeVentasMuestra({}, id, GetIdEntidadActiva()) != mrOk || id == 0)
        return false;
    idPtoVta = id;
    return true;
}

bool TInteraccionDialogos::elegirEmpresa(const QString& titulo, QChar clase, int& idEmpresa)
{
    TREmpresa e;
    if (AbrirEmpresasMuestra(titulo, EmpOrdXNombre, false, e, SetOfClasesEmpresas { quint8(clase.unicode()) }) != mrOk
        || e.IdEmpresa == 0)
        return false;
    idEmpresa = e.IdEmpresa;
    return true;
}

bool TInteraccionDialogos::pedirNroComprobante(const QString& titulo, QString& nroPtoVta, QString& numero)
{
    return AbrirDlgNroCompLegal(titulo, true, nroPtoVta, numero);
}

bool TInteraccionDialogos::pedirFecha(const QString& titulo, QDate& fecha)
{
    return AbrirDlgFecha(titulo, fecha) == mrOk;
}

bool TInteraccionDialogos::pedirFechasCompra(QDate& fecha, QDate& fechaLibroIVA, QDate& vence)
{
    return AbrirArticulosCompras3Fechas(fecha, fechaLibroIVA, vence) == mrOk;
}

bool TInteraccionDialogos::preguntar(const QString& texto)
{
    return ConfirmaSiNo(texto);
}

bool TInteraccionDialogos::elegirDeposito(const QString& titulo, int& idDeposito)
{
    return AbrirDepositosABM(titulo, false, idDeposito) == mrOk;
}

// Purchase totals and price updates

bool TInteraccionDialogos::verificarTotalesCompra(qint64 idCompTmp)
{
    return AbrirFactDlgVerificadorCompras(idCompTmp);
}

bool TInteraccionDialogos::elegirActualizarPrecios(bool& compra, bool& ponderando, bool& ventas)
{
    return AbrirFactDlgPreciosCompras(compra, ponderando, ventas) == mrOk;
}
