// The orders files the salesmen's program sends back. Whatever the bytes: every non-blank line is
// one order line, the lines of an order are consecutive lines with its number, the texts are cut to
// their columns, a field that does not read is listed with its line, and a file read without
// errors holds only finite numbers.

#include "NvFuzz.h"
#include "Zorbek_Import.h"

#include <QRegularExpression>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QString texto = TextoArchivoZorbek(NvFuzzBytes(datos, tamano));
    QStringList errores;
    const QList<TRPedidoZorbek> pedidos = LeerArchivoPedidosZorbek(texto, errores);

    qsizetype noVacias = 0;
    for (const QString& l : texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!l.trimmed().isEmpty())
            ++noVacias;

    qsizetype lineas = 0;
    int anterior = 0;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        const TRPedidoZorbek& p = pedidos.at(i);
        NV_FUZZ_PROMESA(!p.Lineas.isEmpty());
        NV_FUZZ_PROMESA(i == 0 || p.FvPed != pedidos.at(i - 1).FvPed);
        NV_FUZZ_PROMESA(p.FvComentarioFac.size() <= 200);
        for (const TRPedidoZorbekLinea& r : p.Lineas) {
            NV_FUZZ_PROMESA(r.FvPed == p.FvPed);
            NV_FUZZ_PROMESA(r.NroLinea > anterior);
            anterior = r.NroLinea;
            NV_FUZZ_PROMESA(r.FvCli.size() <= 20 && r.FvArt.size() <= 20);
            NV_FUZZ_PROMESA(r.FvObservaciones.size() <= 20 && r.FvComentarioFac.size() <= 20);
            if (errores.isEmpty())
                NV_FUZZ_PROMESA(
                    std::isfinite(r.FvCant) && std::isfinite(r.FvPrecioU) && std::isfinite(r.Descuento));
            ++lineas;
        }
    }
    NV_FUZZ_PROMESA(lineas == noVacias);
    for (const QString& e : std::as_const(errores))
        NV_FUZZ_PROMESA(e.startsWith(QStringLiteral("Línea ")));
    return 0;
}
