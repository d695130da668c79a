#pragma once
// What the editor's kind decides on its own: the title, the document type a draft gets for a letter
// class, the MiPyME credit types, whether the document is electronic or fiscal, and which point of
// sale it uses. Pure functions of their inputs, so every rule can be checked without a database.

#include "Facturador.h"
#include "TiposComprobantes.h"

#include <QString>

// The title of the editor of that kind; kind 6 is named after the delivery-note type (25).
QString TituloFacturador(TFacturador tipo, const QString& nombreTipoRemito);

// The document type of a kind for the letter classes between the own company and the company
// (claseVenta: own company as issuer; claseCompra: the company as issuer). condIVAEmpresa is the
// company's VAT condition (10, a foreign supplier, gives purchases type 53). 0 for a class outside
// 0-5 and for purchase kinds of class M.
quint8 TipoComprobanteFacturador(TFacturador tipo, quint8 claseVenta, quint8 claseCompra, int condIVAEmpresa);

// The MiPyME credit type of an invoice or note type (12 → 201 … 20 → 213); 0 for any other.
quint8 TipoComprobanteMiPyME(quint8 tipo);

// The enabled actions and the emission classes the electronic and fiscal flags depend on.
struct TREmisionFacturador {
    bool ActCompWSFE = false;
    bool ActCompWSFEx = false;
    bool ActFiscal = false;
    int ClasePtoVta = 0; // emission class of the document's point of sale
    int ClasePtoVtaExportacion = 0; // emission class of the default export point of sale
};
struct TRFlagsEmision {
    bool EsWS = false; // domestic electronic
    bool ESWSFex = false; // export electronic
    bool EsFiscal = false; // fiscal printer
    friend bool operator==(const TRFlagsEmision&, const TRFlagsEmision&) = default;
};
TRFlagsEmision FlagsEmisionFacturador(
    TFacturador tipo, quint8 tipoComp, const TREmisionFacturador& e, const TConjuntosTiposComprobantes& c);

// The points of sale a kind may take its own from.
struct TRPtosVtaFacturador {
    int Actual = 0; // IdPtoVtaDef as it stands
    int GralSucursal = 0; // the branch's Id_PtoVtaGralDef
    int Exportacion = 0; // default for export documents
    int Remitos = 0; // default for delivery notes
    int Puesto = 0; // the workstation's current point of sale
};
// The point of sale of the document: later rules win over earlier ones.
int PtoVtaFacturador(TFacturador tipo, quint8 tipoComp, bool esWSFex, const TRPtosVtaFacturador& p,
    const TConjuntosTiposComprobantes& c);

// Emission classes of a point of sale.
inline constexpr int kClasePtoVtaFiscal = 2;
inline constexpr int kClasePtoVtaElectronico = 4;
inline constexpr int kClasePtoVtaExportacion = 5;
