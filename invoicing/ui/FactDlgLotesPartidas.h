#pragma once
// "Lotes y partidas": the lote of a document line and its expiry, and a batch and its expiry.

#include <QDate>
#include <QString>

// The title replaces the caption when not empty. The four values come in as the line has them (an
// empty text or an invalid date leaves the dialog's own); true when the user confirmed, and only
// then are they returned.
bool AbrirFactDlgLotesPartidas(
    const QString& titulo, QString& lote, QDate& fVtoLote, QString& partida, QDate& fVtoPartida);
