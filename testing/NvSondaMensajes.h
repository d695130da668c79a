#pragma once
// A presenter that, at every box the code shows, runs a probe and counts the boxes for which the
// probe answered true, then passes the box on. Tests use it to ask what another workstation sees
// at the moment a box would wait for the user (is a row still locked? is a transaction open?).
//
//   NvSondaMensajes sonda(&m_mensajes, [&] { return TransaccionSQL::abierta(db); });
//   ... QCOMPARE(sonda.veces, 0);

#include "qmkMensajes.h"

#include <functional>

class NvSondaMensajes final : public PresentadorMensajes {
public:
    NvSondaMensajes(PresentadorMensajes* siguiente, std::function<bool()> prueba)
        : m_siguiente(siguiente)
        , m_prueba(std::move(prueba))
    {
        InstalarPresentadorMensajes(this);
    }
    ~NvSondaMensajes() override { InstalarPresentadorMensajes(m_siguiente); }
    NvSondaMensajes(const NvSondaMensajes&) = delete;
    NvSondaMensajes& operator=(const NvSondaMensajes&) = delete;

    // The boxes for which the probe answered true.
    int veces = 0;

    void mensaje(Icono icono, const QString& titulo, const QString& texto) override
    {
        if (m_prueba())
            ++veces;
        m_siguiente->mensaje(icono, titulo, texto);
    }
    bool siNo(const QString& t, const QString& x) override { return m_siguiente->siNo(t, x); }
    int temporizado(const QString& x, int s, int t) override { return m_siguiente->temporizado(x, s, t); }
    bool confirmaConTecla(const QString& x, int t) override { return m_siguiente->confirmaConTecla(x, t); }
    void procesoMostrar(int t, const QString& x) override { m_siguiente->procesoMostrar(t, x); }
    void procesoCerrar() override { m_siguiente->procesoCerrar(); }
    int conBotones(const QString& t, const QString& x, TMsgDlgType ti, const TMsgDlgButtons& b,
        const QStringList& c) override
    {
        return m_siguiente->conBotones(t, x, ti, b, c);
    }

private:
    PresentadorMensajes* m_siguiente;
    std::function<bool()> m_prueba;
};
