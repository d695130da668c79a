// The backup reader. Whatever the bytes, reading the file as the restore does before it replaces
// anything either accepts a whole backup or refuses it with the reason; it never reads outside what
// it was given, and never asks for memory the file does not hold.

#include "DumpBase.h"
#include "NvFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QString archivo = NvFuzzArchivo(QStringLiteral("base.nvdump"), NvFuzzBytes(datos, tamano));
    QString origen;
    QString error;
    const bool ok = VerificarRespaldo(archivo, origen, error);
    NV_FUZZ_PROMESA(ok == error.isEmpty());
    return 0;
}
