#pragma once
// "Estado de Comprobantes": one stored document of any kind with everything attached to it, or a
// list of documents to move through, and the commands that change it. Viewers nest (a related
// document opens in another viewer); up to kMaxVisoresComprobantes exist at once and a document
// already shown in one is not opened in a second.
//
// Commands served by later subsystems go through the slots below; an empty slot leaves its button
// disabled.

#include "qmkRConj.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QImage;

constexpr int kMaxVisoresComprobantes = 32;

namespace GanchosComprobantesABM {
// Printing of the document with its print form, its summary form, or the stock-count sheet of an
// inventory; the reprint on the fiscal printer of a document issued there.
extern std::function<void(int idComprobante)> imprimirComprobante;
extern std::function<void(int idComprobante)> imprimirResumen;
extern std::function<void(int idComprobante)> imprimirInventario;
extern std::function<void(int idComprobante)> reimprimirFiscal;
// Whether the document's point of sale issues on a fiscal printer.
extern std::function<bool(int idComprobante)> esPuntoDeVentaFiscal;
extern std::function<void(int idComprobante)> enviarPorMail;
extern std::function<void(int idComprobante)> asentar;
extern std::function<void(int idComprobante)> expedicion;
extern std::function<void(int idComprobante)> parametrosFinanciacion;
extern std::function<void(int idCheque)> abrirCheque;
extern std::function<void(int idComprobante)> pagarComision;
extern std::function<void(int idComprobante)> constatar;
extern std::function<void(int idComprobante)> imprimirEtiquetas;
// Quotations and orders in the document editor; any other kind in the entry by totals.
extern std::function<void(int idComprobante)> editarEnFacturador;
extern std::function<void(int idComprobante)> editarXTotales;
extern std::function<void(int idArticulo)> abrirArticulo;
// The unpaid-documents report over the ids ("(3,7)").
extern std::function<void(const QString& titulo, const QString& ids)> informeAfectados;
// A page from the scanner as JPEG bytes; false when cancelled.
extern std::function<bool(const QString& titulo, QByteArray& jpeg)> escanear;
} // namespace GanchosComprobantesABM

// The viewer on one document; the modal result (mrCancel when nothing was shown).
int AbrirComprobantesABM(int idComprobante);
// The viewer over the documents of the kinds and states (either may be empty), within the user's
// scope; shown only when there are any.
int AbrirComprobantesABMXTipos(const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados);

// How many viewers are open now.
int VisoresComprobantesAbiertos();
