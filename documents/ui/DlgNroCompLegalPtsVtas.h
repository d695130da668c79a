#pragma once
// "Número Comprobante" over the own points of sale: the point of sale is chosen, the number is
// proposed from the numbering and may be typed over.

#include <QString>

// The point of sale starts on IdPtoVta, or on the workstation's default for 0; it may be changed
// only when PtoVtaSeleccionable. For a kind other than 0 the number proposed is the next legal
// number of that point of sale and kind, else Numero. True on OK with the chosen point of sale's id
// and number (NroPtoVta) and the number without leading zeros.
bool AbrirDlgNroCompLegalPtsVtas(const QString& Titulo, bool PtoVtaSeleccionable, quint8 Tipo,
    QString& Numero, QString& NroPtoVta, int& IdPtoVta);
