#pragma once
// The receipt books of the pre-printed-form points of sale: the books of a point of sale and
// document kind, their notes, and the documents issued within a book, with a printable report.

#include "DtModComprobantesTalonarios.h"

#include <QList>
#include <QString>

struct TReporteCompuesto;

// Modal "ABM DE Talenarios"; freed on closing.
void AbrirTalonariosPpal();

// The report "Comprobantes de Talonario" over the listed numbers of a book, under the common page
// header; `subtitulo` names the kind and the book ("Recibo-X del Talonario 1-499").
TReporteCompuesto ComponerInformeTalonario(const QString& subtitulo, const QList<TRCompTalonario>& filas);
