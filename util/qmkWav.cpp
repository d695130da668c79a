#include "qmkWav.h"

#include <QtEndian>

namespace {

void agregar32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void agregar16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

quint32 leer32(const QByteArray& b, qsizetype i)
{
    return qFromLittleEndian<quint32>(b.constData() + i);
}

quint16 leer16(const QByteArray& b, qsizetype i)
{
    return qFromLittleEndian<quint16>(b.constData() + i);
}

} // namespace

QByteArray ArmarWav(const TFormatoWav& formato, const QByteArray& muestras)
{
    const auto largo = quint32(muestras.size());
    QByteArray b;
    b.reserve(44 + muestras.size() + 1);
    b.append("RIFF", 4);
    agregar32(b, 36 + largo + (largo & 1));
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    agregar32(b, 16);
    agregar16(b, 1); // PCM
    agregar16(b, quint16(formato.canales));
    agregar32(b, quint32(formato.muestrasPorSegundo));
    agregar32(b, quint32(formato.bytesPorSegundo()));
    agregar16(b, quint16(formato.canales * formato.bitsPorMuestra / 8));
    agregar16(b, quint16(formato.bitsPorMuestra));
    b.append("data", 4);
    agregar32(b, largo);
    b.append(muestras);
    // Chunks are word-aligned: an odd block gets a pad byte that its length does not count.
    if (largo & 1)
        b.append('\0');
    return b;
}

bool LeerWav(const QByteArray& wav, TFormatoWav& formato, QByteArray& muestras)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return false;
    bool conFormato = false;
    qsizetype i = 12;
    while (i + 8 <= wav.size()) {
        const QByteArray id = wav.mid(i, 4);
        const qsizetype largo = leer32(wav, i + 4);
        const qsizetype inicio = i + 8;
        if (largo > wav.size() - inicio)
            return false;
        if (id == "fmt ") {
            if (largo < 16 || leer16(wav, inicio) != 1)
                return false;
            formato.canales = leer16(wav, inicio + 2);
            formato.muestrasPorSegundo = int(leer32(wav, inicio + 4));
            formato.bitsPorMuestra = leer16(wav, inicio + 14);
            conFormato = formato.canales > 0 && formato.muestrasPorSegundo > 0 && formato.bitsPorMuestra > 0;
        } else if (id == "data") {
            if (!conFormato)
                return false;
            muestras = wav.mid(inicio, largo);
            return true;
        }
        i = inicio + largo + (largo & 1);
    }
    return false;
}

qint64 DuracionWavMs(const TFormatoWav& formato, qint64 bytesMuestras)
{
    const int porSegundo = formato.bytesPorSegundo();
    return porSegundo > 0 ? bytesMuestras * 1000 / porSegundo : 0;
}
