#include "NvFuzz.h"

#include "qmkMensajes.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

void NvFuzzFalla(const char* promesa, const char* archivo, int linea)
{
    std::fprintf(stderr, "%s:%d: no se cumple: %s\n", archivo, linea, promesa);
    std::abort();
}

namespace {

class PresentadorFuzz final : public PresentadorMensajes {
public:
    QStringList textos;

    void mensaje(Icono, const QString&, const QString& texto) override { textos.append(texto); }
    bool siNo(const QString&, const QString& texto) override
    {
        textos.append(texto);
        return false;
    }
    int temporizado(const QString& texto, int, int) override
    {
        textos.append(texto);
        return mrCancel;
    }
    bool confirmaConTecla(const QString& texto, int) override
    {
        textos.append(texto);
        return false;
    }
    void procesoMostrar(int, const QString&) override { }
    void procesoCerrar() override { }
    int conBotones(const QString&, const QString& texto, TMsgDlgType, const TMsgDlgButtons&,
        const QStringList&) override
    {
        textos.append(texto);
        return mrCancel;
    }
};

PresentadorFuzz& presentador()
{
    static PresentadorFuzz p;
    return p;
}

} // namespace

void NvFuzzInstalarMensajes()
{
    if (PresentadorMensajesActual() != &presentador())
        InstalarPresentadorMensajes(&presentador());
}

QStringList NvFuzzMensajes()
{
    QStringList t;
    t.swap(presentador().textos);
    return t;
}

QString NvFuzzCarpeta()
{
    static QTemporaryDir carpeta;
    return carpeta.path();
}

QString NvFuzzArchivo(const QString& nombre, const QByteArray& bytes)
{
    const QString ruta = NvFuzzCarpeta() + QLatin1Char('/') + nombre;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        NvFuzzFalla("the run's private folder is writable", __FILE__, __LINE__);
    f.write(bytes);
    return ruta;
}

#ifdef NV_FUZZ_LIBFUZZER
#include <QCoreApplication>

// Some routines look at the application (its folder, its name): libFuzzer's own main gives them one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    NvFuzzInstalarMensajes();
    return 0;
}
#endif

bool NvFuzzValoresFila(const QString& fila, QStringList& valores)
{
    valores.clear();
    if (!fila.startsWith(QLatin1Char('(')) || !fila.endsWith(QLatin1Char(')')) || fila.size() < 2)
        return false;
    QString valor;
    bool enTexto = false;
    const qsizetype fin = fila.size() - 1;
    for (qsizetype i = 1; i < fin; ++i) {
        const QChar c = fila.at(i);
        if (enTexto) {
            if (c == QLatin1Char('\\') && i + 1 < fin) {
                valor += c;
                valor += fila.at(++i);
                continue;
            }
            if (c == QLatin1Char('\'')) {
                if (i + 1 < fin && fila.at(i + 1) == QLatin1Char('\'')) {
                    valor += QLatin1String("''");
                    ++i;
                    continue;
                }
                enTexto = false;
            }
            valor += c;
            continue;
        }
        if (c == QLatin1Char('\''))
            enTexto = true;
        else if (c == QLatin1Char(')') || c == QLatin1Char('('))
            return false;
        if (c == QLatin1Char(',')) {
            valores.append(valor);
            valor.clear();
            continue;
        }
        valor += c;
    }
    if (enTexto)
        return false;
    valores.append(valor);
    return true;
}
