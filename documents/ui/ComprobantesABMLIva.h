#pragma once
// "ABM de Comprobantes": documents entered and corrected by their header and totals (above all
// purchases and daily sales totals for the VAT book), with their VAT rows, perceptions, non-taxed
// concepts and optional lines.

#include "Registros.h"
#include "qmkRConj.h"

#include <functional>

namespace GanchosComprobantesABMLIvaUi {
// The perception and the non-taxed-concept pickers of invoicing: fill the record; true on OK.
// Empty: their "&Nuevo" is disabled.
extern std::function<bool(TROtrosTributos& t)> AbrirDlgPercepciones;
extern std::function<bool(TROtrosTributos& t)> AbrirDlgConceptosNoGravados;
// The tax agency's check of a received document, and the printing of its record (form 781).
// Either empty: "Comprobar CAE" is disabled.
extern std::function<bool(const TRComprobante& c)> ConstatarComprobanteFE;
extern std::function<bool(const TRComprobante& c)> ImprimeConstatacion;
// The tax agency's public check page of the document's CAI or CAE. Empty: "Comprueba CAI / CAE" is
// disabled.
extern std::function<void(const TRComprobante& c)> AbrirWebVerificaCAIE;
} // namespace GanchosComprobantesABMLIvaUi

// Opens one stored document for correction; the modal result, or 2 when nothing was shown (id 0,
// no permission 6, the document already shown by another of these windows, missing, deleted).
quint8 AbrirComprobantesABMLIva(int idComprobante);
// Opens the window on the documents of the kinds and states (an empty set: no restriction), for
// browsing and entering; the modal result.
quint8 AltaComprobantesABMLIva(const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados);

// How many of these windows are open (at most 32).
int VentanasComprobantesABMLIva();
