#pragma once
// "Nueva Empresa": quick entry of a company of one class with the few data documents need — a new
// code first (typed or proposed by the automatic numbering), then the data.

#include "Registros.h"

#include <QChar>
#include <QString>

// On OK Emp holds the new company as written, with its id. An empty title gives "Ingrese Nuevo
// Código de " and the class's name. Returns the modal result.
int AbrirEmpresasAltaRapida(const QString& Titulo, QChar Clase, TREmpresa& Emp);
