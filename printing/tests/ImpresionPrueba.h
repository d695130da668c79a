#pragma once
// What the print tests share: the value a print left in a variable of the catalogue.

#include "qmkForms.h"

#include <QString>

// Line n of a line variable, the value of any other; "<sin variable>" for a name the catalogue
// does not hold.
inline QString ValorVariablePrueba(const QString& nombre, int renglon = 1)
{
    TVariableFormulario v;
    if (!GetVariableFormulario(nombre, v))
        return QStringLiteral("<sin variable>");
    return v.ValorVar[size_t(EsCategoriaRenglon(v.Categoria) ? renglon - 1 : 0)];
}
