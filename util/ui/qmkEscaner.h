#pragma once
// The workstation's scanners through SANE: the devices by product name, and one page scanned in
// colour, grey or black and white at a resolution, read in chunks so the caller can let events run
// between them. The SANE library is loaded only while devices are looked for or a page is scanned.

#include <QImage>
#include <QList>
#include <QString>

struct TDispositivoEscaner {
    QString nombre; // the device name SANE opens it by
    QString producto; // what the user chooses by
};

enum class TModoEscaneo { BlancoYNegro, Grises, Color };

class TEscaner {
public:
    TEscaner();
    ~TEscaner();
    TEscaner(const TEscaner&) = delete;
    TEscaner& operator=(const TEscaner&) = delete;

    // The devices SANE offers; empty when the library does not load or finds none.
    static QList<TDispositivoEscaner> Dispositivos();

    // Loads the library, opens the device, applies mode and resolution (dots per inch) and starts
    // the page. False with error() otherwise.
    bool Iniciar(const QString& dispositivo, TModoEscaneo modo, int dpi);
    // Reads the next chunk; false once the page is complete (or failed: see error()).
    bool LeerBloque();
    // Whether the page was read whole.
    bool Terminado() const { return m_terminado; }
    // The page, 24 bits per pixel; null until it is complete.
    QImage Imagen() const { return m_imagen; }
    // Stops a page being read and unloads the library.
    void Cancelar();
    QString error() const { return m_error; }

private:
    bool iniciarCuadro();
    void terminarCuadro();
    void cerrar();

    void* m_handle = nullptr;
    bool m_cargada = false;
    bool m_terminado = false;
    QString m_error;
    // The frame being read.
    int m_formato = 0;
    int m_profundidad = 8;
    int m_bytesPorLinea = 0;
    int m_pixelesPorLinea = 0;
    int m_lineas = 0;
    bool m_ultimoCuadro = true;
    QByteArray m_datos;
    // Frames of a three-pass scan are gathered here, one channel each.
    QImage m_imagen;
    QImage m_parcial;
};
