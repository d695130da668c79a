#pragma once
// The state form of a dispatch step, the images window that watches the pictures folder, and the
// history of one document's dispatch.

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Works the step of the dispatch in the state (modal).
void AbrirExpedicionEstado(int idComprobante, qint64 idExpComp, int idEstadoExp);
// The steps of the document's dispatch; nothing shown when the document has none (or for id 0).
void AbrirExpedicionComprobante(int idComprobante);
// Shows the JPEG files that arrive in the folder of the INI key ExpedicionImgDir until the user
// keeps them (1, archivos receives them by slot) or cancels (2); 0 when it did not open.
int AbrirExpedicionImagenes(const QString& caption, QStringList& archivos);
