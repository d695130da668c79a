// The lines of the provinces' rate registries (ARBA's perception and withholding files, AGIP's
// file). Whatever the bytes, each line is read as either registry: a refused line names its
// reason; an accepted one becomes exactly one row of the import's INSERT, with one value per column
// and its CUIT as eleven digits, and the statement stays one statement.

#include "ImportaPadronesIB.h"
#include "NvFuzz.h"
#include "ScriptSQL.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const QRegularExpression cuit(QStringLiteral("^'[0-9]{11}'$"));
    const QList<QByteArray> lineas = NvFuzzBytes(datos, tamano).split('\n');
    for (QByteArray linea : lineas) {
        while (linea.endsWith('\r'))
            linea.chop(1);
        for (const TPadronIB padron : { TPadronIB::Arba, TPadronIB::Agip }) {
            QString fila;
            const QString motivo = AnalizarLineaPadronIB(padron, linea, &fila);
            if (!motivo.isEmpty()) {
                NV_FUZZ_PROMESA(fila.isEmpty());
                continue;
            }
            QStringList valores;
            NV_FUZZ_PROMESA(NvFuzzValoresFila(fila, valores));
            NV_FUZZ_PROMESA(valores.size() == (padron == TPadronIB::Arba ? 9 : 11));
            NV_FUZZ_PROMESA(cuit.match(valores.at(3)).hasMatch());
            for (const QString& v : std::as_const(valores))
                NV_FUZZ_PROMESA(!v.isEmpty() && v != QLatin1String("NULL"));
            NV_FUZZ_PROMESA(SepararSentencias(QStringLiteral("INSERT INTO t VALUES ") + fila).size() == 1);
        }
    }
    return 0;
}
