#pragma once
// The delivery-run editor "ABM Reparto" and the confirmation of delivered documents.

#include <QString>
#include <QtGlobal>

// idReparto 0 makes a new run; on return it holds the run saved (unchanged when nothing was).
void AbrirRepartosABM(const QString& caption, qint64& idReparto);
void AbrirRepartosConfirma(const QString& caption, qint64 idReparto);
