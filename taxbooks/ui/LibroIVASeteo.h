#pragma once
// "Libro de I.V.A.": the settings of one run of the VAT book (class, period, points of sale,
// province, format) and its spreadsheet.

#include "LibroIVA.h"

#include <QDate>
#include <QString>

void AbrirLibroIVASeteo(TClaseLIva clase);

// The book's rows saved as a spreadsheet, opened afterwards with the desktop's program. False when
// there are no documents, the dialog is cancelled or something failed (reported).
bool ExportarLibroIVAExcel(TClaseLIva clase, qint64 idFormato, const QString& ptosVta, const QDate& desde,
    const QDate& hasta, bool porProvincia, int idProvincia, const QString& provincia, bool ordenPorTipo,
    bool soloAutorizados);
