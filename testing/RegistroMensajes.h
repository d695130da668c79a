#pragma once
// A presenter for tests: it records every box the message routines would show (kind, icon, title,
// exact text, the Enter-as-Tab mode at that moment) and answers questions from a queue. It
// installs itself on construction and puts the previous presenter back on destruction.
//
//   RegistroMensajes registro;
//   registro.responder(mrYes);
//   QVERIFY(ConfirmaSiNo("Borrar?"));
//   QCOMPARE(registro.ultimo().texto, "Borrar?");

#include "qmkMensajes.h"

#include <QList>
#include <QQueue>

class RegistroMensajes final : public PresentadorMensajes {
public:
    enum class Clase { Mensaje, SiNo, Temporizado, ConTecla, ProcesoMostrar, ProcesoCerrar, ConBotones };

    struct Entrada {
        Clase clase = Clase::Mensaje;
        Icono icono = Icono::Ninguno;
        QString titulo;
        QString texto;
        int tipo = 0; // kind of the countdown, the working notice or the custom box
        int segundos = 0;
        int teclaVirtual = 0;
        TMsgDlgButtons botones;
        QStringList captions;
        bool enterComoTab = false;
    };

    RegistroMensajes();
    ~RegistroMensajes() override;
    RegistroMensajes(const RegistroMensajes&) = delete;
    RegistroMensajes& operator=(const RegistroMensajes&) = delete;

    // Queues the answer of the next question: a TModalResult (mrYes / mrNo for yes/no questions,
    // mrOk / mrCancel for the countdown and the key confirmation, any for custom buttons). With the
    // queue empty every question gets its safe answer: No, Cancel.
    void responder(int respuesta) { m_respuestas.enqueue(respuesta); }

    const QList<Entrada>& entradas() const { return m_entradas; }
    const Entrada& ultimo() const { return m_entradas.last(); }
    QStringList textos() const;
    bool vacio() const { return m_entradas.isEmpty(); }
    void limpiar();
    // Whether a working notice is open now.
    bool procesoVisible() const { return m_procesoVisible; }

    void mensaje(Icono icono, const QString& titulo, const QString& texto) override;
    bool siNo(const QString& titulo, const QString& texto) override;
    int temporizado(const QString& texto, int segundos, int tipo) override;
    bool confirmaConTecla(const QString& texto, int teclaVirtual) override;
    void procesoMostrar(int tipo, const QString& texto) override;
    void procesoCerrar() override;
    int conBotones(const QString& titulo, const QString& texto, TMsgDlgType tipo,
        const TMsgDlgButtons& botones, const QStringList& captions) override;

private:
    Entrada& anotar(Clase clase, const QString& titulo, const QString& texto);
    int respuesta(int siNoHay);

    PresentadorMensajes* m_anterior;
    QList<Entrada> m_entradas;
    QQueue<int> m_respuestas;
    bool m_procesoVisible = false;
};
