#pragma once
// Plain PCM WAVE files, as the recorded company messages are kept: the header written for a block
// of samples, and read back from a whole file.

#include <QByteArray>

struct TFormatoWav {
    int muestrasPorSegundo = 8000;
    int canales = 1;
    int bitsPorMuestra = 8;

    int bytesPorSegundo() const { return muestrasPorSegundo * canales * bitsPorMuestra / 8; }
};

// A whole WAVE file (RIFF header, "fmt " and "data" chunks) holding the samples as they are.
QByteArray ArmarWav(const TFormatoWav& formato, const QByteArray& muestras);

// The format and the samples of a PCM WAVE file; chunks other than "fmt " and "data" are skipped.
// False for anything else (another encoding, a cut file).
bool LeerWav(const QByteArray& wav, TFormatoWav& formato, QByteArray& muestras);

// The length of the samples in milliseconds; 0 for a format without bytes per second.
qint64 DuracionWavMs(const TFormatoWav& formato, qint64 bytesMuestras);
