#pragma once
// Document kinds: the global kind sets every subsystem tests a document's kind against, the letter
// classes of kinds and VAT conditions, and the look-ups of kind and state names.
//
// The sets depend on the active own company's VAT condition (a registered taxpayer issues A and B,
// a Monotributo taxpayer only C), so they are rebuilt after every login and change of own company.
// The rebuild itself is a pure function of its inputs (LlenaTiposComprobantes), which is what
// InicTiposComprobantes applies to the session's sets.
//
// Kind codes above 255 (401, 500 to 505) can never be set members: the sets hold byte codes.

#include "qmkRConj.h"

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <array>

struct TConjuntosTiposComprobantes {
    SetOfTipoComprobante SCTodos;
    SetOfTipoComprobante SCVentas;
    SetOfTipoComprobante SCCompras;
    SetOfTipoComprobante SCFacturasVenta;
    SetOfTipoComprobante SCNDebitoVenta;
    SetOfTipoComprobante SCNCreditoVenta;
    SetOfTipoComprobante SCFacturasCompra;
    SetOfTipoComprobante SCNDebitoCompra;
    SetOfTipoComprobante SCNCreditoCompra;
    SetOfTipoComprobante SCRemitos;
    SetOfTipoComprobante SCRecibos;
    SetOfTipoComprobante SCCobros;
    SetOfTipoComprobante SCPagos;
    SetOfTipoComprobante SCExportacion;
    SetOfTipoComprobante SCFactCredito;
    SetOfTipoComprobante SCFactCredCompra;
    SetOfTipoComprobante SCFactCredEnd;
    SetOfTipoComprobante SCRecibosFactura;
    SetOfTipoComprobante SCRecibosFacturaCompra;
    SetOfTipoComprobante SCInternos;
    SetOfTipoComprobante SCBancarios;
    SetOfTipoComprobante SCConArticulos;
    SetOfTipoComprobante SCMuevenStock;
    SetOfTipoComprobante SCIngresanStock;
    SetOfTipoComprobante SCEgresanStock;
    SetOfTipoComprobante SCCierresFiscales;
    SetOfTipoComprobante SCCierres;
    SetOfTipoComprobante SCCaja;
    SetOfTipoComprobante SCFinanciacion;
    SetOfTipoComprobante SCRetenciones;
    SetOfTipoComprobante SCRetencionesPagos;
    SetOfTipoComprobante SCFacturasNotasVenta;
    SetOfTipoComprobante SCFacturasNotasExportacion;
    SetOfTipoComprobante SCImportacion;
    SetOfTipoComprobante SCImprimibles;
    SetOfTipoComprobante SCImpresionCalc;
    SetOfTipoComprobante SCPedidosPresupuestos;
    SetOfTipoComprobante SCAjustesCtaCte;
    SetOfTipoComprobante SCComisiones;
    SetOfTipoComprobante SCStock;
    SetOfTipoComprobante SCCtaCte;
    SetOfTipoComprobante SCMovFondos;
    SetOfTipoComprobante SCLetraA;
    SetOfTipoComprobante SCLetraB;
    SetOfTipoComprobante SCLetraC;
    SetOfTipoComprobante SCLetraE;
    SetOfTipoComprobante SCLetraM;
    SetOfTipoComprobante SCLetraAVenta;
    SetOfTipoComprobante SCLetraBVenta;
    SetOfTipoComprobante SCLetraCVenta;
    SetOfTipoComprobante SCLetraEVenta;
    SetOfTipoComprobante SCLetraACompra;
    SetOfTipoComprobante SCLetraBCompra;
    SetOfTipoComprobante SCLetraCCompra;
    SetOfTipoComprobante SCLetraECompra;
    // Not emptied by InicConjuntosTiposComprobantes: each rebuild assigns them outright.
    SetOfTipoComprobante SCDebitos;
    SetOfTipoComprobante SCCreditos;
    SetOfTipoComprobante SCNroSinVerificar;
    SetOfTipoComprobante SCRetGananciasIVAPagos;

    friend bool operator==(const TConjuntosTiposComprobantes&, const TConjuntosTiposComprobantes&) = default;
};

// What the sets depend on besides the VAT condition.
struct TOpcionesTiposComprobantes {
    bool emiteFacturaM = false; // Entidades.EmiteFacturaM of the active own company
    bool esUsuarioTecnico = false; // connected as "supervisor" or "tecnico"
    bool esBrulm = false; // INI switch EsBrulm
};

// The session's sets: written only by InicTiposComprobantes and
// AjustaTiposComprobantesMonotributo, read by everyone through the names below.
extern TConjuntosTiposComprobantes ConjuntosTiposComprobantes;

inline SetOfTipoComprobante& SCTodos = ConjuntosTiposComprobantes.SCTodos;
inline SetOfTipoComprobante& SCVentas = ConjuntosTiposComprobantes.SCVentas;
inline SetOfTipoComprobante& SCCompras = ConjuntosTiposComprobantes.SCCompras;
inline SetOfTipoComprobante& SCFacturasVenta = ConjuntosTiposComprobantes.SCFacturasVenta;
inline SetOfTipoComprobante& SCNDebitoVenta = ConjuntosTiposComprobantes.SCNDebitoVenta;
inline SetOfTipoComprobante& SCNCreditoVenta = ConjuntosTiposComprobantes.SCNCreditoVenta;
inline SetOfTipoComprobante& SCFacturasCompra = ConjuntosTiposComprobantes.SCFacturasCompra;
inline SetOfTipoComprobante& SCNDebitoCompra = ConjuntosTiposComprobantes.SCNDebitoCompra;
inline SetOfTipoComprobante& SCNCreditoCompra = ConjuntosTiposComprobantes.SCNCreditoCompra;
inline SetOfTipoComprobante& SCRemitos = ConjuntosTiposComprobantes.SCRemitos;
inline SetOfTipoComprobante& SCRecibos = ConjuntosTiposComprobantes.SCRecibos;
inline SetOfTipoComprobante& SCCobros = ConjuntosTiposComprobantes.SCCobros;
inline SetOfTipoComprobante& SCPagos = ConjuntosTiposComprobantes.SCPagos;
inline SetOfTipoComprobante& SCExportacion = ConjuntosTiposComprobantes.SCExportacion;
inline SetOfTipoComprobante& SCFactCredito = ConjuntosTiposComprobantes.SCFactCredito;
inline SetOfTipoComprobante& SCFactCredCompra = ConjuntosTiposComprobantes.SCFactCredCompra;
inline SetOfTipoComprobante& SCFactCredEnd = ConjuntosTiposComprobantes.SCFactCredEnd;
inline SetOfTipoComprobante& SCRecibosFactura = ConjuntosTiposComprobantes.SCRecibosFactura;
inline SetOfTipoComprobante& SCRecibosFacturaCompra = ConjuntosTiposComprobantes.SCRecibosFacturaCompra;
inline SetOfTipoComprobante& SCInternos = ConjuntosTiposComprobantes.SCInternos;
inline SetOfTipoComprobante& SCBancarios = ConjuntosTiposComprobantes.SCBancarios;
inline SetOfTipoComprobante& SCConArticulos = ConjuntosTiposComprobantes.SCConArticulos;
inline SetOfTipoComprobante& SCMuevenStock = ConjuntosTiposComprobantes.SCMuevenStock;
inline SetOfTipoComprobante& SCIngresanStock = ConjuntosTiposComprobantes.SCIngresanStock;
inline SetOfTipoComprobante& SCEgresanStock = ConjuntosTiposComprobantes.SCEgresanStock;
inline SetOfTipoComprobante& SCCierresFiscales = ConjuntosTiposComprobantes.SCCierresFiscales;
inline SetOfTipoComprobante& SCCierres = ConjuntosTiposComprobantes.SCCierres;
inline SetOfTipoComprobante& SCCaja = ConjuntosTiposComprobantes.SCCaja;
inline SetOfTipoComprobante& SCFinanciacion = ConjuntosTiposComprobantes.SCFinanciacion;
inline SetOfTipoComprobante& SCRetenciones = ConjuntosTiposComprobantes.SCRetenciones;
inline SetOfTipoComprobante& SCRetencionesPagos = ConjuntosTiposComprobantes.SCRetencionesPagos;
inline SetOfTipoComprobante& SCFacturasNotasVenta = ConjuntosTiposComprobantes.SCFacturasNotasVenta;
inline SetOfTipoComprobante& SCFacturasNotasExportacion
    = ConjuntosTiposComprobantes.SCFacturasNotasExportacion;
inline SetOfTipoComprobante& SCImportacion = ConjuntosTiposComprobantes.SCImportacion;
inline SetOfTipoComprobante& SCImprimibles = ConjuntosTiposComprobantes.SCImprimibles;
inline SetOfTipoComprobante& SCImpresionCalc = ConjuntosTiposComprobantes.SCImpresionCalc;
inline SetOfTipoComprobante& SCPedidosPresupuestos = ConjuntosTiposComprobantes.SCPedidosPresupuestos;
inline SetOfTipoComprobante& SCAjustesCtaCte = ConjuntosTiposComprobantes.SCAjustesCtaCte;
inline SetOfTipoComprobante& SCComisiones = ConjuntosTiposComprobantes.SCComisiones;
inline SetOfTipoComprobante& SCStock = ConjuntosTiposComprobantes.SCStock;
inline SetOfTipoComprobante& SCCtaCte = ConjuntosTiposComprobantes.SCCtaCte;
inline SetOfTipoComprobante& SCMovFondos = ConjuntosTiposComprobantes.SCMovFondos;
inline SetOfTipoComprobante& SCLetraA = ConjuntosTiposComprobantes.SCLetraA;
inline SetOfTipoComprobante& SCLetraB = ConjuntosTiposComprobantes.SCLetraB;
inline SetOfTipoComprobante& SCLetraC = ConjuntosTiposComprobantes.SCLetraC;
inline SetOfTipoComprobante& SCLetraE = ConjuntosTiposComprobantes.SCLetraE;
inline SetOfTipoComprobante& SCLetraM = ConjuntosTiposComprobantes.SCLetraM;
inline SetOfTipoComprobante& SCLetraAVenta = ConjuntosTiposComprobantes.SCLetraAVenta;
inline SetOfTipoComprobante& SCLetraBVenta = ConjuntosTiposComprobantes.SCLetraBVenta;
inline SetOfTipoComprobante& SCLetraCVenta = ConjuntosTiposComprobantes.SCLetraCVenta;
inline SetOfTipoComprobante& SCLetraEVenta = ConjuntosTiposComprobantes.SCLetraEVenta;
inline SetOfTipoComprobante& SCLetraACompra = ConjuntosTiposComprobantes.SCLetraACompra;
inline SetOfTipoComprobante& SCLetraBCompra = ConjuntosTiposComprobantes.SCLetraBCompra;
inline SetOfTipoComprobante& SCLetraCCompra = ConjuntosTiposComprobantes.SCLetraCCompra;
inline SetOfTipoComprobante& SCLetraECompra = ConjuntosTiposComprobantes.SCLetraECompra;
inline SetOfTipoComprobante& SCDebitos = ConjuntosTiposComprobantes.SCDebitos;
inline SetOfTipoComprobante& SCCreditos = ConjuntosTiposComprobantes.SCCreditos;
inline SetOfTipoComprobante& SCNroSinVerificar = ConjuntosTiposComprobantes.SCNroSinVerificar;
inline SetOfTipoComprobante& SCRetGananciasIVAPagos = ConjuntosTiposComprobantes.SCRetGananciasIVAPagos;

// ---- Filling the sets ---------------------------------------------------------------------------

// Empties every set but SCDebitos, SCCreditos, SCNroSinVerificar and SCRetGananciasIVAPagos.
void InicConjuntosTiposComprobantes(TConjuntosTiposComprobantes& c);
void InicConjuntosTiposComprobantes();

// The sets for an own company of that VAT condition, starting from the given ones (only the four
// sets InicConjuntosTiposComprobantes keeps can carry anything over, and every rebuild assigns
// them again).
void LlenaTiposComprobantes(
    TConjuntosTiposComprobantes& c, quint8 codCondIVA, const TOpcionesTiposComprobantes& opciones);

// Rebuilds the session's sets for the active own company's VAT condition; EmiteFacturaM, the
// administrative users and the EsBrulm switch are read from the session.
void InicTiposComprobantes(quint8 codCondIVA);

// For code 7 only: gives the six base invoice and note sets their Monotributo members, leaving
// every derived set as it is. Any other code changes nothing.
void AjustaTiposComprobantesMonotributo(TConjuntosTiposComprobantes& c, quint8 codCondIVA);
void AjustaTiposComprobantesMonotributo(quint8 codCondIVA);

// ---- Letters ------------------------------------------------------------------------------------

// Letter classes of a document.
enum : quint8 {
    ClaseLetraNinguna = 0,
    ClaseLetraA = 1,
    ClaseLetraB = 2,
    ClaseLetraC = 3,
    ClaseLetraE = 4,
    ClaseLetraM = 5,
    ClaseLetraX = 6,
};

// The letter class of a new document between an issuer and a receiver of those VAT conditions.
quint8 GetClaseLetraXCondIVA(quint8 condIVAEmisor, quint8 condIVAReceptor, bool emiteFacturaM);
// The same with EmiteFacturaM of the active own company.
quint8 GetClaseLetraXCondIVA(quint8 condIVAEmisor, quint8 condIVAReceptor);

// Letter class and letter of a kind code ('A', 'B', 'C', 'E', 'M', 'X'; the null character for a
// kind without a letter). 123 to 125 have none here.
quint8 GetClaseLetraComprobante(int tipoComprobante);
QChar GetLetraComprobante(int tipoComprobante);

// The sale kind a purchase kind mirrors, judged on the sets given (or the session's).
int GetTipoComprobanteBase(int tipoComprobante, const TConjuntosTiposComprobantes& c);
int GetTipoComprobanteBase(int tipoComprobante);

// ---- Look-ups -----------------------------------------------------------------------------------

using TAListaTiposComprobantes = std::array<quint8, 255>;

// Fills the list with zeros, then with the kind code of every row of TiposComprobantes in the
// server's order; rows whose code does not fit a byte are skipped. False without a connection.
bool GetListaTiposComprobantes(TAListaTiposComprobantes& lista);

// TiposComprobantes.TipoAFIP of a kind; 0 when the kind has no row.
int GetTipoAFIPComprobante(int tipoComprobante);

// The states the kinds of the set can take (EstadosComprobantes, active states only).
SetOfEstadoComprobante GetEstadosXTiposComprobante(const SetOfTipoComprobante& tipos);

// Names; empty text when there is no row.
QString GetNombreTipoComp(int tipoComprobante);
QString GetNombreAbrevTipoComp(int tipoComprobante);
QString GetNombreEstadoComp(quint8 estado);
QString GetNombreCondIVA(int codCondIVA);
// The names of the states of the set joined by ", "; empty for an empty set, without a query.
QString GetNombresEstados(const SetOfEstadoComprobante& estados);

// Hands InicTiposComprobantes to the start-up, which runs it after the login and after every change
// of own company. Called once by main.
void RegistrarTiposComprobantes();
