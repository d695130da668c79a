// The ordinary-suite side of a fuzz program: runs its entry on every file named on the command
// line or found under a folder named there (seeds and the inputs that once broke the parser), in
// name order, and says which file it was when one fails.

#include "NvFuzz.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define NV_CON_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NV_CON_ASAN
#endif
#endif

#ifndef NV_CON_ASAN
// The fuzz runs stop a program that asks for more than 2 GiB at once; the replay does the same, so
// an input kept for that fails here too. (AddressSanitizer's builds have an allocator of their own.)
extern "C" void* __libc_malloc(size_t tamano);
extern "C" void* __libc_calloc(size_t n, size_t tamano);
extern "C" void* __libc_realloc(void* p, size_t tamano);

namespace {
constexpr size_t kLimiteMemoria = size_t(2) << 30;
void VerificarPedido(size_t tamano)
{
    if (tamano > kLimiteMemoria)
        NvFuzzFalla("un pedido de memoria de más de 2 GiB", __FILE__, __LINE__);
}
} // namespace

extern "C" void* malloc(size_t tamano)
{
    VerificarPedido(tamano);
    return __libc_malloc(tamano);
}
extern "C" void* calloc(size_t n, size_t tamano)
{
    if (tamano != 0 && n > kLimiteMemoria / tamano)
        VerificarPedido(kLimiteMemoria + 1);
    return __libc_calloc(n, tamano);
}
extern "C" void* realloc(void* p, size_t tamano)
{
    VerificarPedido(tamano);
    return __libc_realloc(p, tamano);
}
#endif

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList archivos;
    for (int i = 1; i < argc; ++i) {
        const QString ruta = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(ruta);
        if (info.isDir()) {
            QDirIterator it(ruta, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                archivos.append(it.next());
        } else if (info.isFile()) {
            archivos.append(ruta);
        } else {
            std::fprintf(stderr, "no existe: %s\n", argv[i]);
            return 1;
        }
    }
    std::sort(archivos.begin(), archivos.end());
    if (archivos.isEmpty()) {
        std::fprintf(stderr, "ninguna entrada para repetir\n");
        return 1;
    }
    for (const QString& ruta : std::as_const(archivos)) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no se puede leer: %s\n", qPrintable(ruta));
            return 1;
        }
        const QByteArray bytes = f.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(ruta));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    std::printf("%lld entradas repetidas\n", static_cast<long long>(archivos.size()));
    return 0;
}
