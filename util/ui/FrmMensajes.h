#pragma once
// The Qt side of the message routines of qmkMensajes.h: the standard boxes and the form of
// messages that count down, ask for a random function key or stay open while a task runs.

#include "qmkMensajes.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class TFrmMensajes : public QDialog {
    Q_OBJECT
public:
    explicit TFrmMensajes(TMsj tipo);

    TMsj TMensaje() const { return m_tipo; }
    int Espera() const { return m_espera; }
    int RndKey() const { return m_rndKey; }

    void mostrarIcono(int cual);
    void fijarTexto(const QString& texto);
    void prepararEspera(int segundos);
    void prepararConfirmacion(int teclaVirtual);

    // Milliseconds of one countdown step; a second unless tests shorten it.
    static void fijarIntervaloTimer(int ms);
    static int intervaloTimer();

    enum Icono {
        IconoNinguno,
        ImageConfirm,
        ImageCritical,
        ImageError,
        ImageInfo,
        ImgMail,
        ImgWorking,
        ImgFE
    };

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TimerTimer();
    QString captionBoton() const;

    TMsj m_tipo;
    int m_espera = 0;
    int m_rndKey = 0;
    QLabel* m_icono;
    QLabel* m_lblMensaje;
    QLabel* m_lblConfirRnd;
    QPushButton* m_btnMsjEspera;
    QTimer* m_timer;
};

// The presenter the program installs at start so that the message routines show Qt boxes.
class PresentadorMensajesQt final : public PresentadorMensajes {
public:
    ~PresentadorMensajesQt() override;

    void mensaje(Icono icono, const QString& titulo, const QString& texto) override;
    bool siNo(const QString& titulo, const QString& texto) override;
    int temporizado(const QString& texto, int segundos, int tipo) override;
    bool confirmaConTecla(const QString& texto, int teclaVirtual) override;
    void procesoMostrar(int tipo, const QString& texto) override;
    void procesoCerrar() override;
    int conBotones(const QString& titulo, const QString& texto, TMsgDlgType tipo,
        const TMsgDlgButtons& botones, const QStringList& captions) override;

    // The working notice while it is shown, else nullptr.
    TFrmMensajes* notificacion() const { return m_proceso; }

private:
    TFrmMensajes* m_proceso = nullptr;
};

// Installs one application-wide Qt presenter (created on first use).
void InstalarPresentadorMensajesQt();
PresentadorMensajesQt* PresentadorQt();
