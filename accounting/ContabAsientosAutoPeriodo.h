#pragma once
// One entry for all the documents of a kind in a period: the pages of the automatic-entries screen
// and how each collects its documents and hands them to its builder.

#include "DtModContab.h"

#include <QDate>
#include <QString>

// The pages of the screen, in the order of its tabs (the tree's nodes share the index).
enum TPaginaAsientosAuto : quint8 {
    PagAutoCompras = 0,
    PagAutoVentas = 1,
    PagAutoPagos = 2,
    PagAutoCobros = 3,
    PagAutoPagosCtaCte = 4,
    PagAutoMovsFondos = 5,
    PagAutoActivoFijo = 6,
    PagAutoPagoIvaDDJJ = 7,
    PagAutoResumenDDJJ = 8,
    PagAutoResumenDDJJRect = 9,
};
inline constexpr int kPaginasAsientosAuto = 10;

// The page's caption; whether it has a builder (the others only say "A Desarrollar...").
QString TituloPaginaAsientosAuto(int pagina);
bool PaginaConConstructor(int pagina);
// The concept an entry of the page starts with, empty for a page without builder.
QString ConceptoPaginaAsientosAuto(int pagina);

// What the user set on a page.
struct TParamAsientosAuto {
    int pagina = PagAutoCompras;
    bool agrupado = true; // "Agrupado" (else "Detallado")
    bool noProcesados = true; // only documents not yet posted
    QDate desde;
    QDate hasta;
    QDate fecha; // the entry's date
    QString concepto;
    bool debug = false; // the purchase and sale builder dumps its statements
};

// Builds the entry of a page into Asiento and the ids of its documents into IdsComp. False, after
// the message (the fiscal year's notice, the builder's message), when nothing is to be shown; true
// otherwise, also with no documents ("No se encuetran comprobantes disponibles para procesar."
// shown) and for a page without builder: the editor then opens on the bare entry.
bool GenerarAsientosAuto(const TParamAsientosAuto& p, TAsientoConDetalle& Asiento, QString& IdsComp);
