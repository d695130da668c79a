#pragma once
// "Ingrese Código Artículo": one article asked by its code or barcode, and the quick code and
// quantity entry of the document editor.

#include "RegistrosArticulos.h"

#include <QRect>
#include <QString>
#include <functional>

namespace GanchosArticulosCodigo {
// The document editor's window (its left edge and height place the quick entry under its lines).
// Empty, or an empty rectangle: the quick entry is centred on the main window.
extern std::function<QRect()> geometriaEditor;
} // namespace GanchosArticulosCodigo

// Codes of up to this length are looked up as Codigo, longer ones as CodigoExtenso (barcodes).
constexpr int kLargoCodigoArticulo = 10;

// The caption is Caption, or "Ingrese Código Artículo" when empty. Art is the starting article;
// on OK it is the article found (never an inactive one). Returns the modal result.
int AbrirArticulosCodigo(const QString& Caption, TRArticulo& Art);
// Code-only mode: Codigo is cleared first; on OK it holds the typed code (whether or not an article
// has it, the caller validates) and Cantidad the quantity. Returns the modal result.
int AbrirArticulosCodigoCant(const QString& Caption, QString& Codigo, double& Cantidad);
