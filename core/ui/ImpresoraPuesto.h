#pragma once
// The workstation keeps a printer as its place among the printers installed on it; these read and
// choose it.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

QStringList ImpresorasInstaladas();
// The printer set-up dialog preset to the printer at that place; on OK the place of the chosen
// printer. False when cancelled or when the chosen printer is not an installed one.
bool ElegirImpresoraInstalada(QWidget* propietario, quint8& indice);
