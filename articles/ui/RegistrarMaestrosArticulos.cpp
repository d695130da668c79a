/*
 * Connects the article masters to the quick entry, selector and operation hooks and adds two of
 * their screens to the registry. The lambdas mainly convert argument types and decide which
 * results go back to the caller.
 */
#include "RegistrarMaestrosArticulos.h"

#include "Acciones.h"
#include "ArticulosAltaRapida.h"
#include "Codificacion.h"
#include "CodificacionABM.h"
#include "EmpresasAltaRapidaDatos.h"
#include "GanchosOperaciones.h"
#include "CondicionesPagosABM.h"
#include "SucursalesConf.h"
#include "TiposMovsStockABM.h"
#include "qmkMensajes.h"

void RegistrarMaestrosArticulos()
{
    // The quick company entry proposes and numbers its codes with the articles' codification.
    GanchosEmpresasAltaRapida::getProxCodigoAutomatico = [](int objeto, qint64 conjunto, QString& codigo) {
        // The casts keep only the low 8 bits, so both numbers must lie within 0 to 255: a conjunto
        // of 300 would arrive as 44.
        return GetProxCodigoAutomatico(quint8(objeto), quint8(conjunto), codigo);
    };
    GanchosEmpresasAltaRapida::incProxNroCodigo
        = [](int objeto, qint64 conjunto) { return IncProxNroCodigo(quint8(objeto), quint8(conjunto)); };
    GanchosEmpresasAltaRapida::abrirCodificacionABM = [] { AbrirCodificacionABM(); };
    // The main window's copy of an article creates the new one here.
    GanchosOperaciones::AbrirArticulosAltaRapida = [](const QString& titulo, qint64& idArticulo, QString& codigo) {
        TRArticulo art;
        const int r = AbrirArticulosAltaRapida(titulo, art);
        // The new article's id and code go out only on OK; otherwise the caller's variables stay
        // unchanged.
        if (r == mrOk) {
            idArticulo = art.IdArticulo;
            codigo = art.Codigo;
        }
        return r;
    };
    GanchosSelectores::abrirCondicionesPagosABM = [] {
        // The dialog needs somewhere to put its choice, but this hook returns nothing, so both
        // values are dropped.
        int id = 0;
        quint8 tipo = 0;
        AbrirCondicionesPagosABM(1, Conjunto256 {}, id, tipo);
    };
    RegistroPantallas::Registrar(QStringLiteral("AbrirTiposMovsStockABM"), [](const QVariant&) {
        int id = 0;
        return AbrirTiposMovsStockABM(1, true, id) == mrOk;
    });
    RegistroPantallas::Registrar(
        QStringLiteral("AbrirCodificacionABM"), [](const QVariant&) { return AbrirCodificacionABM() == mrOk; });
}
