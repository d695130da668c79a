#include "qmkLog.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvaxa"));
    try {
        abrirLogAplicacion();
    } catch (const ErrorArchivo& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    cerrarLogAplicacion();
    return 0;
}
