#pragma once
// The route sheet "Imprimir Hoja de Ruta": gathers sale invoices and delivery notes, prints the
// sheet with the total to bring back and the summary of the articles to load. Nothing is stored.

#include "qmkReporte.h"

#include <QString>

void AbrirHojaDeRuta();

// What the sheet prints besides its rows.
struct TOpcionesHojaDeRuta {
    QString observacion;
    double vuelto = 0;
    bool imprimeTotal = true;
};
// Lays out the sheet of the ticked rows of the work table, and the article summary of those
// documents in the categories (empty: all); the summary is left out when no row is ticked.
QList<TReporteCompuesto> ComponerHojaDeRuta(const TOpcionesHojaDeRuta& o, const QString& rubrosIn);
