#pragma once
// The totals engine on the open editor's draft: the draft's header, lines and other-tax rows and
// the own company's perception registrations are read, the engine runs over them in memory, and
// what it changed is written back in one unit of work. With no editor open each procedure does
// nothing and answers 0 or false.

#include "TotalesFactura.h"

#include <QChar>
#include <QSqlDatabase>

class TEditorFacturador;

// The rows the engine works on.
struct TBorradorTotales {
    TRTotalesEncabezado enc;
    QList<TRRenglonTotales> renglones;
    QList<TROtroTributoTotales> otros;
    QList<TRAgentePercRetTotales> agentes;
};

// The engine's settings for the editor: its flags, the branch options, the own company's VAT
// condition, the VAT rates and the document-type sets of the session.
TRConfigTotales ConfigTotales(const TEditorFacturador& editor);

// While one lives, the settings ConfigTotales reads from the database (the own company's VAT
// condition and rates) are read once and kept for the calculations that follow: one save that
// calculates its totals several times opens one around itself. Nothing is kept after it: the next
// save, or the same unit run again after a conflict, reads them afresh.
class TLecturasTotalesGrabacion {
public:
    TLecturasTotalesGrabacion();
    ~TLecturasTotalesGrabacion();
    TLecturasTotalesGrabacion(const TLecturasTotalesGrabacion&) = delete;
    TLecturasTotalesGrabacion& operator=(const TLecturasTotalesGrabacion&) = delete;
};

// Reads the draft's header, its lines that are not deleted (in line order; only the one line when
// idRenglon is not 0), its other-tax rows and the perception registrations (these two not for one
// line, nor without conOtros).
bool LeerBorradorTotales(
    QSqlDatabase db, qint64 idCompTmp, TBorradorTotales& b, qint64 idRenglon = 0, bool conOtros = true);
// Writes the values that differ between antes and despues, in one unit of work. vista (when given)
// receives the header and the lines as the draft holds them once the write succeeded: each value
// written as its column keeps it, the rest as antes has them.
bool GrabarCambiosTotales(QSqlDatabase db, qint64 idCompTmp, const TBorradorTotales& antes,
    const TBorradorTotales& despues, TBorradorTotales* vista = nullptr);
// The draft's header and lines as the engine's last calculation over all of them read and wrote
// them, while nothing at all has been sent to the server since; false otherwise (then they are read).
bool BorradorTotalesConocido(qint64 idCompTmp, TBorradorTotales& b);

// Recomputes the whole header from the lines; answers TotalFinal.
double CalcularTotalesFactura();
// Recomputes the editor's current line from the price.
void RecalcularRenglon(bool precioConIVA, bool mostrarConIVA, double precio);
// Recomputes every line from its unit price without discount; with borrarVacios a line whose texts
// are all empty is removed instead. The header is left to CalcularTotalesFactura.
void RecalcularRenglones(bool borrarVacios);
// The grid's after-edit step: the edited line is recomputed from its shown total, then the header.
void ProcesarCambioGrilla();
// Recomputes the other-tax rows of the draft on the base; answers their sum.
double CalcularOtrosTributos(double base);
bool EsPrecioConIVAIncluido();
// The same for a draft whose header's VAT condition the caller has just read.
bool EsPrecioConIVAIncluidoCondIVA(int codCondIVA);
// Every text of the current line that the grid shows is empty.
bool EsRenglonVacio();
// The weighted average cost of the current line's article after this purchase; 0 without article.
double CalcularCostoPonderado();
// Re-expresses every amount of the draft in another currency; true when a conversion was made.
bool ConvertirDivisaComprobante(QChar divisaOrigen, QChar divisaDestino);
// Sets the draft header's totals to 0.
void LimpiarTotalesFactura();
