#pragma once
// What every fuzz program shares. A program defines LLVMFuzzerTestOneInput: libFuzzer calls it in
// the fuzz build (tools/fuzz), and Repeticion.cpp calls it on every stored input in the ordinary
// test suite, so an input that once broke a parser stays tested.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano);

// Stops the run with the broken promise, so that libFuzzer keeps the input and the replay fails.
[[noreturn]] void NvFuzzFalla(const char* promesa, const char* archivo, int linea);
#define NV_FUZZ_PROMESA(cond)                                                                      \
    do {                                                                                           \
        if (!(cond))                                                                               \
            NvFuzzFalla(#cond, __FILE__, __LINE__);                                                \
    } while (false)

inline QByteArray NvFuzzBytes(const uint8_t* datos, size_t tamano)
{
    return QByteArray(reinterpret_cast<const char*>(datos), qsizetype(tamano));
}

// Takes the place of the message boxes: nothing blocks, every question gets its safe answer, and
// the texts shown since the last call to NvFuzzMensajes() can be checked.
void NvFuzzInstalarMensajes();
QStringList NvFuzzMensajes();

// Writes the bytes to a file of the run's private folder (for the routines that read a file) and
// gives its path; the file is replaced on each call with the same name.
QString NvFuzzArchivo(const QString& nombre, const QByteArray& bytes);
// The run's private folder (removed at exit).
QString NvFuzzCarpeta();

// The values of one SQL row "(v1,v2,…)" as a statement receives it: split on the commas that stand
// outside quoted strings ('' and a backslash escape inside them). False when the text is not one
// whole row: a quote left open, or something before "(" or after ")".
bool NvFuzzValoresFila(const QString& fila, QStringList& valores);
