#pragma once
// "Regimen de Información de Ventas y Compras RG 3685" and "Libro de IVA digital": one screen in two
// modes that, for a month and a register, writes the voucher and VAT-rate files of the
// information regime (or of the digital VAT book) and prints the result of every document.

#include "RegInfoComprasVentas.h"
#include "qmkReporte.h"

void AbrirSiapRegInfoComprasVentas();
void AbrirSiapLibroIVADigital();

// The result report of a run: every document with "OK" or its error, and the three blocks of
// counts and totals.
TReporteCompuesto ComponerInformeRegInfo(const TOpcionesRegInfo& opciones,
    const TExportacionRegInfo& exportacion, const QString& secuencia, const QString& prorrateo);
