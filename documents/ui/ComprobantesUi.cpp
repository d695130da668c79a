/*
 * Connects the document dialogs and queries to function slots that other subsystems call, so those
 * can use them without including these headers. Each slot receives a lambda that forwards its
 * arguments, adapting types or supplying fixed values where the signatures differ. None of the
 * lambdas captures anything, so they depend on no object's lifetime. The slots have to be filled
 * before any of them is called.
 */
#include "ComprobantesUi.h"

#include "Acciones.h"
#include "ComprobanteDetalle.h"
#include "ComprobantesMuestra.h"
#include "ComprobantesSucursalYNumero.h"
#include "ComprobantesTiposEstados.h"
#include "DtModComprobantesAnulacion.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "GanchosOperaciones.h"
#include "EmpresasCodigo.h"
#include "PuntosDeVentasMuestra.h"
#include "RecategorizarClientesDatos.h"
#include "SucursalesConf.h"
#include "TiposComprobantes.h"
#include "TiposDePrecios.h"
#include "DtMod.h"
#include "qmkMensajes.h"

void RegistrarComprobantesUi()
{
    // The picker writes a quint16 while the slot exposes an int, hence the local. It is copied
    // back whatever the result, so callers must look at the returned value before using idPtoVta.
    GanchosSelectores::elegirPuntoDeVenta = [](qint64 idEntidad, int& idPtoVta) {
        quint16 id = 0;
        const int resultado = AbrirPuntosDeVentasMuestra(Conjunto256 {}, id, idEntidad);
        idPtoVta = id;
        return resultado;
    };
    // The documents a customer's recategorising looks at.
    GanchosRecategorizar::getCantComprobantesEmpresa = [](int idEmpresa, const SetOfTipoComprobante& tipos,
                                                           const SetOfEstadoComprobante& estados, const QDate& desde,
                                                           const QDate& hasta) {
        return GetCantComprobantesEmpresa(idEmpresa, tipos, estados, desde, hasta);
    };
    // Only the look-up is forwarded: the caller supplies the kinds, which for collections it can
    // get from the tiposCobros slot below.
    GanchosRecategorizar::getIdUltComprobanteEmpresaXFecha
        = [](const SetOfTipoComprobante& tipos, int idEmpresa) { return GetIdUltComprobanteEmpresaXFecha(tipos, idEmpresa); };
    GanchosRecategorizar::getFechaComprobante = [](int id) { return GetFechaComprobante(id); };
    GanchosRecategorizar::getVenceComprobante = [](int id) { return GetVenceComprobante(id); };
    // Returns the set when called, so it is not read at registration time.
    GanchosRecategorizar::tiposCobros = [] { return SCCobros; };
    // The main window's operations reach the document screens and look-ups through these.
    namespace G = GanchosOperaciones;
    // Packs three sets in the order the structure declares its members; changing that order there
    // means changing it here.
    G::ConjuntosTipos = [] { return TConjuntosTiposOperaciones { SCVentas, SCCompras, SCFacturasVenta }; };
    G::AbrirComprobantesTiposEstados = [](SetOfTipoComprobante& tipos, SetOfEstadoComprobante& estados,
                                           bool muestraTipos, bool multiple, bool muestraEstados) {
        // The picker returns its modal result as a quint8; the slot's users get an int.
        return int(AbrirComprobantesTiposEstados(tipos, estados, muestraTipos, multiple, muestraEstados));
    };
    G::AbrirComprobantesMuestra
        = [](const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados, TRComprobante& c) {
              // The slot offers no title, flags or company, so they are fixed here. The final 0
              // sits where the financial risk dialog passes its company's id.
              return AbrirComprobantesMuestra(QString(), false, false, c, estados, tipos, 0);
          };
    G::MuestraComprobantesImpagos = [](const SetOfTipoComprobante& tipos, QString& ids, TREmpresa& e) {
        // The browser requires a row variable by reference. The slot has no place for it, so it
        // starts at 0 and its final value is dropped.
        int fila = 0;
        return MuestraComprobantesImpagos(QStringLiteral("Comprobantes Impagos"), tipos, fila, ids, e);
    };
    G::GetSaldoComprobantes = [](const QString& ids) { return GetSaldoComprobantes(ids); };
    // IdPtoVta, ptoVta and numero go through as references, so the dialog writes straight into the
    // caller's variables.
    G::AbrirComprobantesSucursalYNumero = [](bool modoLista, quint16& idPtoVta, QString& ptoVta, QString& numero) {
        return AbrirComprobantesSucursalYNumero(modoLista, idPtoVta, ptoVta, numero);
    };
    G::GetIdComprobanteXNro
        = [](int tipo, int idPtoVta, const QString& numero) { return GetIdComprobanteXNro(tipo, idPtoVta, numero); };
    G::GetIdComprobanteEmisorXNro = [](int tipo, int idEmisor, const QString& ptoVta, const QString& numero) {
        return GetIdComprobanteEmisorXNro(tipo, idEmisor, ptoVta, numero);
    };
    G::GetIdComprobanteEmpresaXNro
        = [](int tipo, int idEmpresa, const QString& ptoVta, TRComprobante& c, const QString& numero) {
              return GetIdComprobanteEmpresaXNro(tipo, idEmpresa, ptoVta, c, numero);
          };
    G::GetCantAfectacionesComprobante = [](int id) { return GetCantAfectacionesComprobante(id); };
    G::AnulaOEliminaComprobante = [](int id, bool preguntar, bool sinRestaurar, quint8 estado) {
        return AnulaOEliminaComprobante(id, preguntar, sinRestaurar, estado);
    };
    G::FormateaNroComprobante
        = [](const QString& ptoVta, const QString& numero) { return FormateaNroComprobante(ptoVta, numero); };
    G::AbrirComprobanteDetalle = [](const TRComprobante& c) { AbrirComprobanteDetalle(c); };
    // Unlike elegirPuntoDeVenta above, the caller chooses the classes, and the entity is whichever
    // one is active at the moment of the call.
    G::ElegirPuntoDeVenta = [](const Conjunto256& clases, int& idPtoVta) {
        quint16 id = 0;
        const int resultado = AbrirPuntosDeVentasMuestra(clases, id, GetIdEntidadActiva());
        idPtoVta = id;
        return resultado;
    };
    G::AbrirTiposDePrecios = [](quint8& tipo) { return AbrirTiposDePrecios(tipo); };
}
