#pragma once
// The write of a transport operation from a workstation, shared by the single-server test and its
// cluster twin: each step saves a new operation with one document of its own and then records its
// permit, as a granted request does. It prints the operation's id and internal number.

#include "DtArbaCOT.h"
#include "NvClusterPrueba.h"

#include <cstdio>
#include <memory>

// *pendiente holds an operation saved whose permit could not be recorded (the counter row lost
// every retry to the other workstations): the next try records that one, as a user would request
// the permit of the saved operation again, instead of saving its document into a second one.
inline bool GuardaOperacionPuestoCOT(const NvPuestoCluster& p, int i, qint64* pendiente)
{
    if (*pendiente == 0) {
        TROperacionCOT op = NuevaOperacionCOT();
        op.Patente = QStringLiteral("AB%1CD").arg(p.semilla);
        TRComprobanteCOT c;
        // Documents of different workstations never meet: 1000001… for the first, 2000001… for the second.
        c.IdComp = qint64(p.semilla) * 1000000 + i + 1;
        c.DireccionDestino = QStringLiteral("Calle");
        c.DireccionNroDestino = 100 + i;
        TAComprobantesCOT lista { c };
        if (!GuardarOperacionCOT(op, lista))
            return false;
        *pendiente = op.IdCOT;
    }
    const qint64 numero = RegistrarCOTObtenido(*pendiente, QStringLiteral("COT-%1-%2").arg(p.semilla).arg(i));
    if (numero == 0)
        return false;
    std::printf("%lld %lld\n", static_cast<long long>(*pendiente), static_cast<long long>(numero));
    *pendiente = 0;
    return true;
}

inline NvEscrituraCluster TareasArbaCOT(const NvPuestoCluster& p)
{
    if (p.tarea == QLatin1String("cot")) {
        CreaDtArbaCOT();
        auto pendiente = std::make_shared<qint64>(0);
        return [p, pendiente](int i) { return GuardaOperacionPuestoCOT(p, i, pendiente.get()); };
    }
    return {};
}
