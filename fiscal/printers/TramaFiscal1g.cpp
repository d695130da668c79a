#include "TramaFiscal1g.h"

namespace TramaFiscal1g {

namespace {

QByteArray sumaControl(const QByteArray& datos)
{
    quint32 suma = 0;
    for (char c : datos)
        suma += quint8(c);
    return QByteArray::number(suma & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

} // namespace

QByteArray Armar(const Trama& t)
{
    QByteArray r;
    r.append(kSTX);
    r.append(char(t.secuencia));
    r.append(t.comando);
    for (const QByteArray& c : t.campos) {
        r.append(kFS);
        r.append(c);
    }
    r.append(kETX);
    return r + sumaControl(r);
}

Lectura Extraer(QByteArray& buffer, Trama& t, int* ocupado)
{
    qsizetype i = 0;
    while (i < buffer.size() && buffer.at(i) != kSTX) {
        if (ocupado && (buffer.at(i) == kDC2 || buffer.at(i) == kDC4))
            ++*ocupado;
        ++i;
    }
    buffer.remove(0, i);
    if (buffer.isEmpty())
        return Lectura::Incompleta;
    const qsizetype fin = buffer.indexOf(kETX);
    if (fin < 0 || buffer.size() < fin + 5)
        return Lectura::Incompleta;
    const QByteArray cuerpo = buffer.left(fin + 1);
    const QByteArray control = buffer.mid(fin + 1, 4);
    buffer.remove(0, fin + 5);
    if (cuerpo.size() < 3 || control != sumaControl(cuerpo))
        return Lectura::Invalida;
    t.secuencia = quint8(cuerpo.at(1));
    const QList<QByteArray> partes = cuerpo.mid(2, cuerpo.size() - 3).split(kFS);
    t.comando = partes.first();
    t.campos = partes.mid(1);
    return Lectura::Completa;
}

quint8 Siguiente(quint8 s)
{
    return s >= kUltimaSecuencia ? kPrimerSecuencia : quint8(s + 1);
}

} // namespace TramaFiscal1g
