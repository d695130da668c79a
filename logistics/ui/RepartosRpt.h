#pragma once
// The printed delivery run "Reparto": by documents (the run's sheet and its article summary) or by
// articles (the loading sheet), or its lines as a spreadsheet.

#include "qmkReporte.h"

#include <QList>
#include <QString>

// Lays out the run's reports in preview order: "por Comprobantes" gives the sheet and the article
// summary (of the chosen categories; empty: all), "por Artículos" the loading sheet.
QList<TReporteCompuesto> ComponerRepartoRpt(qint64 idReparto, const QString& rubrosIn);
// Previews the run's reports, asking the categories for the layout by documents; with
// enPlanilla exports the run's lines instead. Nothing for id 0.
void AbrirRepartosRpt(qint64 idReparto, bool enPlanilla);
