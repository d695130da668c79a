#pragma once
// The frame of the first-generation fiscal printers (Hasar and Epson), shared by the controls and
// the printer simulator:
//
//   STX, sequence, command, { FS, field }, ETX, checksum
//
// STX 0x02, ETX 0x03, FS 0x1C (character 28). The sequence number runs from 0x20 to 0x7F and the
// answer repeats it; a command that arrives again with the same number is answered again without
// being run twice. The command is one byte (Hasar, Epson LX300) or two (Epson TM-U220). The
// checksum is the sum of every byte from STX to ETX inclusive, written as four uppercase
// hexadecimal digits. The printer's answer carries the printer status word and the fiscal status
// word (four hexadecimal digits each) as its first two fields. While it works on a long command
// the printer sends DC2 (0x12) or DC4 (0x14) outside any frame to say it is busy. Texts travel in
// Windows-1252.

#include <QByteArray>
#include <QList>

namespace TramaFiscal1g {

constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;
constexpr char kFS = 0x1C;
constexpr char kDC2 = 0x12;
constexpr char kDC4 = 0x14;
constexpr quint8 kPrimerSecuencia = 0x20;
constexpr quint8 kUltimaSecuencia = 0x7F;

struct Trama {
    quint8 secuencia = kPrimerSecuencia;
    QByteArray comando;
    QList<QByteArray> campos;
};

QByteArray Armar(const Trama& t);

enum class Lectura { Incompleta, Completa, Invalida };
// Takes the first frame off the front of buffer. Busy bytes before it are removed and counted in
// ocupado. Invalida: a frame whose checksum does not match (it is removed too).
Lectura Extraer(QByteArray& buffer, Trama& t, int* ocupado = nullptr);

// The next sequence number after s.
quint8 Siguiente(quint8 s);

} // namespace TramaFiscal1g
