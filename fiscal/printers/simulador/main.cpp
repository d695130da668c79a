// The fiscal printer simulator: a device at the far end of a pseudo-terminal or a loopback socket
// that speaks the printer's protocol (ProtocoloFiscal.h) and keeps its fiscal memory in a file.
//
//   SimuladorImpFiscal --estado FILE [--registro FILE] (--pty | --tcp PORT)
//
// With --pty it prints the terminal's device path on its first output line; with --tcp it listens
// on 127.0.0.1 (port 0: any free one) and prints the port. The memory file is read again before
// each command and written after it, so the faults it names can be changed while it runs:
//   "Fallas": [{"Comando": "ImprimirItem", "Vez": 2, "Codigo": 1003, "Mensaje": "…"}]
//       refuses the command at its n-th call (calls are counted in "Llamadas");
//   "SinPapel", "TapaAbierta": true  refuse every printing command;
//   "SinRespuesta": true  leaves every command unanswered.
// The command log gets one line per command received: the command without its sequence number.

#include "FiscalSimulado.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto opcion = [&](const QString& nombre) {
        const int i = args.indexOf(nombre);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    };
    TFiscalSimulado fiscal(opcion(QStringLiteral("--estado")), opcion(QStringLiteral("--registro")));
    if (args.contains(QStringLiteral("--pty")))
        return fiscal.servirTerminal() ? 0 : 1;
    if (args.contains(QStringLiteral("--tcp")))
        return fiscal.servirTcp(quint16(opcion(QStringLiteral("--tcp")).toUInt())) ? 0 : 1;
    std::fprintf(stderr, "uso: SimuladorImpFiscal --estado ARCHIVO [--registro ARCHIVO] (--pty | --tcp PUERTO)\n");
    return 2;
}
