#pragma once
// Filling the open editor's current line from an article: the line reset to neutral defaults, then
// description, units, tax data, cost and above all the price, chosen by the document's price type,
// raised by the company's surcharge, replaced by a special price list, converted to the document's
// currency and rounded to the branch's price decimals. The totals engine splits the price
// afterwards. Also the document's price type and the article search. With no editor or draft open
// each procedure does nothing.

#include "Registros.h"
#include "RegistrosArticulos.h"
#include "qmkRConj.h"

class TCambiosFila;
class TEditorFacturador;

// What the line procedures read of the draft header.
struct TEncabezadoRenglon {
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    int IdPtoVta = 0;
    quint8 Tipo = 0;
    quint8 PrecioSeleccionado = 0;
    double PorcRecargo = 0;
    QChar DivisaComprobante;
    double CotizacionDivisaComprobante = 0;
    int CodCondIVA = 0;
};
// The editor's draft header as the line procedures read it; false when it cannot be read.
// antes: a statement sent first in the same request (a write of the header the read must see).
bool LeerEncabezadoRenglon(const TEditorFacturador& ed, TEncabezadoRenglon& e, const QString& antes = QString());

// The current line reset to its defaults (a new line appended when there is none) and, when an
// article is given, filled from it; an article with notes shows them. The caller's own changes,
// when given, go in the same statement after the article's; a header the caller has read since its
// last change spares reading it again.
void InicializarRenglon(const TRArticulo& art = TRArticulo {}, const TCambiosFila* ademas = nullptr,
    const TEncabezadoRenglon* leido = nullptr);
// The statement InicializarRenglon writes, for a new line that the same request adds just before it
// (the statement finds it by LAST_INSERT_ID()); empty when a value has no exact literal. Once sent,
// RenglonInicializado does the rest.
QString SentenciaInicializarRenglonNuevo(const TRArticulo& art, const TCambiosFila& ademas, const TEncabezadoRenglon& leido);
// What follows the line's initialisation: the article's notes shown, the accounts check.
void RenglonInicializado(const TRArticulo& art);
// The current line filled from the article; nothing for article 0.
void CargarArticuloEnRenglon(const TRArticulo& art);
// The document's price type, by kind, company and branch; 127 asks until a type is chosen.
void ElegirPrecioComprobante(const TREmpresa& emp);
// The article browser; true when an article was chosen and read into the editor's Art.
bool BuscarArticulo(quint8 modo);
// The sum over the draft's live lines of the final unit total (with or without taxes) times the
// quantity, over the given article types (all for an empty set).
double SumaRenglones(bool conImpuestos, const Conjunto256& tiposArticulo = Conjunto256 {});
