#pragma once
// Automatic journal entries: saved documents turned into entry lines through the posting rules.
// The builders only fill a TAsientoConDetalle; the journal-entry editor shows it, and only the
// editor writes it (one transaction with its links to the documents).

#include "DtModContab.h"
#include "qmkRConj.h"

#include <QString>
#include <functional>

struct TRComprobante;

// Posting groups (TipoAsientoAuto).
enum : quint8 {
    TAAutoCompras = 0,
    TAAutoVentas = 1,
    TAAutoPagos = 2,
    TAAutoCobros = 3,
    TAAutoMovsFondos = 5
};

namespace GanchosAsientosAuto {
// The document viewer and the document-by-totals editor, where the user mends a missing account.
extern std::function<void(int idComprobante)> abrirComprobantesABM;
extern std::function<void(int idComprobante)> abrirComprobantesABMLIva;
// The journal-entry editor on a prepared entry and its documents: 1 when the user saved it.
extern std::function<int(const TAsientoConDetalle& asiento, const QString& idsComp, int& idAsiento)>
    revisarAsiento;
} // namespace GanchosAsientosAuto

bool ArmaAsientoCompraVentas(quint8 TipoAsientoAuto, bool Agrupa, QString& IdsComp,
    const SetOfTipoComprobante& SoTipos, TAsientoConDetalle& AsientoConDet, QString& MError);
bool ArmaAsientoCobrosPagos(quint8 TipoAsientoAuto, bool Agrupa, QString& IdsComp,
    TAsientoConDetalle& AsientoConDet, QString& MError);
bool ArmaAsientoMovsFondos(quint8 TipoAsientoAuto, bool Agrupa, QString& IdsComp,
    TAsientoConDetalle& AsientoConDet, QString& MError);

// Posts one saved document: builds its entry and opens it in the editor. True when the entry was
// saved and linked.
bool AsentarComprobante(const TRComprobante& Comp);
bool AsentarComprobanteId(int idComprobante);

// The file the purchase and sale builder leaves its last script in.
QString ArchivoDebugAsientos();
