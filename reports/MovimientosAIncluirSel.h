#pragma once
// What the movements-to-include dialog gives back: the document type codes of the ticked kinds
// and a short title of them.

#include <QString>

struct TMarcasMovimientos {
    bool Vendidos = false;
    bool Comprados = false;
    bool Remitidos = false;
    bool Presupuestados = false;
};

// The caption of the delivery-note kind: the name of type 25 followed by "s".
QString CaptionRemitidos();
// Appends the codes of the ticked kinds to `conjunto` and their title to `titulo`; "Comprados"
// replaces whatever the sales kind put before it. `captionRemitidos` names the delivery notes.
void ArmaMovimientosAIncluir(
    const TMarcasMovimientos& m, const QString& captionRemitidos, QString& conjunto, QString& titulo);
