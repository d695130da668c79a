#include "InteraccionFacturador.h"

bool TInteraccionGuion::siguiente(const QString& titulo, QVariant& respuesta)
{
    m_preguntas << titulo;
    if (m_respuestas.isEmpty())
        return false;
    respuesta = m_respuestas.takeFirst();
    return respuesta.isValid();
}

bool TInteraccionGuion::pedirNumero(const QString& titulo, int, double& valor)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    valor = r.toDouble();
    return true;
}

bool TInteraccionGuion::pedirTexto(const QString& titulo, int largo, QString& texto)
{
    QVariant r;
    if (!siguiente(titulo, r))
        return false;
    texto = r.toString().left(largo);
    return true;
}
