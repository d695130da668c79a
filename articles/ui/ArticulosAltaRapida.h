#pragma once
// Quick creation of an article from a new code and a description; the code may be proposed by the
// automatic codification of articles.

#include "RegistrosArticulos.h"

#include <QString>

// The caption is titulo, or "Ingrese Nuevo Código Artículo" when it is empty. On OK Art holds the
// article just created, with its new id; otherwise Art is left as the caller gave it. Returns the
// modal result.
int AbrirArticulosAltaRapida(const QString& Titulo, TRArticulo& Art);
