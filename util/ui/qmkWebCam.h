#pragma once
// "Capturar Imagen": one still picture from the workstation's camera, confirmed before it is kept.

#include <QImage>
#include <functional>
#include <memory>

// The camera the dialog previews and grabs from.
class TCamara {
public:
    virtual ~TCamara() = default;
    // Starts the default camera; false when there is none or it cannot be started.
    virtual bool conectar() = 0;
    virtual void desconectar() = 0;
    virtual bool conectada() const = 0;
    // The latest frame; null before the first one.
    virtual QImage cuadro() const = 0;
};

// The workstation's default camera, or the one a test put in its place.
std::unique_ptr<TCamara> CrearCamara();
// Tests replace the device; an empty function gives the real one back.
void FijarFabricaCamara(std::function<std::unique_ptr<TCamara>()> fabrica);

// The modal result; on OK the picture holds the captured frame. Without a camera: "Error al
// conectar al driver de la cámara." and Cancel.
int AbrirQmkWebCam(QImage& imagen);
