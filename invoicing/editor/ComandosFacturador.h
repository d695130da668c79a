#pragma once
// The open editor's commands besides header and line entry: the bottom bar (which commands a kind
// offers, with the company's pending documents counted), lines brought from a pending document,
// a similar document copied, rejected cheques added to a debit note, the mixed payment, the
// export data, the purchase price update, the consultation of a document and a deferred document
// with a typed number. What needs the user is asked through the editor's interaction; with no
// editor or draft each command does nothing.

#include "Registros.h"
#include "TiposComprobantes.h"

#include <QString>

// One button of the bottom bar.
struct TRBotonFacturador {
    bool Visible = false;
    bool Habilitado = false;
    QString Texto;
};

// The bottom bar for the open editor. activa: a document is started.
struct TRBotonesFacturador {
    TRBotonFacturador Remitos; // cxBtnRemitos
    TRBotonFacturador Presupuestos; // cxBtnPresup
    TRBotonFacturador Pedidos; // cxBtnPedidos
    TRBotonFacturador OrdenTrabajo; // cxBtnOrdenTrabajo
    TRBotonFacturador Facturas; // cxBtnFacturas
    TRBotonFacturador CobroMixto; // cxBtnCobroMixto
    TRBotonFacturador CopiarSimilar; // cxBtnCopiarCmp
    TRBotonFacturador ChequesRech; // cxBtnChequesRech
    TRBotonFacturador ImpExp; // JvXPBtnImpExp: export or import data
    TRBotonFacturador ModPrecio; // JvXPBtnModPrecio
};
TRBotonesFacturador PreparaBotonesFacturador(bool activa);

// Where lines are brought from.
enum class TOrigenRenglones { Remitos, Presupuestos, Pedidos, OrdenTrabajo, Facturas };
// The header company's pending documents of that origin in the document browser, then the chosen
// one's lines in the line picker, loaded as the document's base; the document's currencies are
// kept. False when cancelled or nothing was loaded.
bool TraerRenglones(TOrigenRenglones origen);
// The header company's documents of the header's type (widened to every sale or purchase) in the
// browser; the chosen one's lines and header copied, every line pending in full, in the editor's
// currencies.
bool CopiarSimilar();
// A rejected cheque of the company as a line of the debit note, in the first free of the 33 places.
bool AgregarChequeRechazado();
inline constexpr int kMaxChequesRechazados = 33;
// The mixed payment of the document's total; refused without the branch's surcharge article.
bool CobroMixto();
// Export data of an export document (the dialog), or the import data of a customs clearance.
bool DatosImpExp();
// The current line's article price updated from the purchase's cost.
bool ModificarPrecios();
// Ctrl+F2: a document of the header's type by point of sale and number, in the viewer.
void ConsultarComprobante();
// Ctrl+F9: the document saved with a number and date typed by the user.
bool ComprobanteDiferido();

// The caption of the mixed-payment button for a total.
QString TextoCobroMixto(double total);
