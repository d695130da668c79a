#include "DescuentoCascada.h"

#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QStringList>
#include <stdexcept>

bool DescuentoCascadaValido(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return true;
    for (const QString& pieza : texto.split(u'+')) {
        if (pieza.trimmed().isEmpty())
            return false;
        try {
            AplicarDescuentos(pieza, 1.0);
        } catch (const std::invalid_argument&) {
            return false;
        }
    }
    return true;
}

bool VerificaDescuentoCascada(const QString& texto)
{
    if (DescuentoCascadaValido(texto))
        return true;
    MsjError(QStringLiteral("\"%1\" no es un descuento válido.\rIngrese porcentajes separados por \"+\", "
                            "por ejemplo 10+5.")
                 .arg(texto));
    return false;
}

double AplicarDescuentoCascada(const QString& texto, double valor)
{
    if (texto.trimmed().isEmpty())
        return valor;
    try {
        return AplicarDescuentos(texto.trimmed(), valor);
    } catch (const std::invalid_argument&) {
        return valor;
    }
}
