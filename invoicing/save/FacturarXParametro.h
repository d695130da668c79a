#pragma once
// Documents built by other parts of the program and finished by the document editor: from a stored
// base document (an order, a quotation, a delivery note, a stock exit to mirror), or from a header
// and up to 128 lines. Finished without showing, the editor runs the same Terminar as its F9 and
// the caller receives the id of the saved document (0 when nothing was saved). Only one editor is
// open at a time: with one open these entries refuse with "Editor de Comprobantes, ya se encuentra
// abierto" and do nothing.

#include "Facturador.h"
#include "Registros.h"

#include <QString>
#include <functional>

struct TRArticulo;
struct TEncabezadoRenglon;

class TEditorFacturador;

// The editor's draft filled from the base document for a document of the editor's kind: the
// company, the header, then either an exact copy of the stored calculation (lines, lotes and
// vehicles, each line pending in full) or the base loaded as the document's base; lines and totals
// recomputed. False when the document could not be started or the base not loaded.
bool PrepararFacturarXParametro(
    TEditorFacturador& ed, const TRComprobante& comp, bool copiaExacta, bool muestraDlgs, const TRFormaPago& formaPago);

// The base document finished without showing the editor; the saved document's id, 0 when nothing was
// saved (or the entry refused).
qint64 FacturarXParametroSinVentana(
    TFacturador tipo, const TRComprobante& comp, bool copiaExacta, bool muestraDlgs, const TRFormaPago& formaPago);

// Readers of a caller that read the articles or the companies already (a batch keeps what it read),
// given to the express entry in place of their files. Each answers false, its record cleared, for
// one not found, as the files' own readers do.
struct TLectoresExpress {
    std::function<bool(int idArticulo, TRArticulo& art)> articulo;
    std::function<bool(int idEmpresa, TREmpresa& emp)> empresa;
};

// A document of the kind from the header and the items that hold data (the others are skipped),
// saved without showing the editor. An item's description, when given, replaces the article's. True
// when a document was saved, its id in idComp; false with idComp 0 when no item holds data or
// nothing was saved. cabecera, when given, sees the draft once the editor has given it its type and
// point of sale and before any line is added; false from it leaves the document unsaved. lectores,
// where given, read the items' articles and the document's company by id in place of their files.
bool FacturarExpressXParametro(TFacturador tipo, const TRComprobante& comp, const TARCompDetalle& items,
    bool muestraDlgs, const QString& nota, qint64& idComp,
    const std::function<bool(TEditorFacturador& ed)>& cabecera = {}, const TLectoresExpress& lectores = {});

// One item onto a new line of the editor's draft, filled from its article as the line procedures
// fill it (the item's description replacing the article's), at the item's price raised by the
// header's surcharge and, for prices shown with VAT, with the VAT of its taxed part. False (no
// line) at the line limit or when the line could not be written. renglones: the live lines the
// draft holds before this one when the caller knows it (the line is then written in one statement),
// -1 to have them counted; encabezado: the header as the caller read it since its last change;
// articulo: the article's reader by id, as for FacturarExpressXParametro.
bool AgregarItemFacturador(TEditorFacturador& ed, const TRCompDetalle& item, bool precioConIVA,
    double porcRecargo, int renglones = -1, const TEncabezadoRenglon* encabezado = nullptr,
    const std::function<bool(int idArticulo, TRArticulo& art)>& articulo = {});

// The error of an entry that finds an editor open; true when one is.
bool EditorFacturadorYaAbierto();
