#pragma once
// The editor's questions put through the program's own small dialogs.

#include "InteraccionFacturador.h"

class TInteraccionDialogos : public TInteraccionFacturador {
public:
    bool pedirNumero(const QString& titulo, int decimales, double& valor) override;
    bool pedirTexto(const QString& titulo, int largo, QString& texto) override;
};
