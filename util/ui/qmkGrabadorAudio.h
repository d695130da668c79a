#pragma once
// Recording spoken messages from the workstation's microphone and playing them back from memory.
//
// A recording is made on a base WAVE file that fixes its format (the program's own base file is
// PCM, 8,000 samples per second, one channel, 8 bits): the recorder takes the format from it,
// records from the default input and saves what it got as a new WAVE file of that format.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TGrabadorAudio {
public:
    virtual ~TGrabadorAudio() = default;
    // Takes the format of the base file; false (with error()) when it is not a PCM WAVE file.
    virtual bool abrir(const QString& archivoBase) = 0;
    // Starts recording and returns at once; false (with error()) when no input can be opened.
    virtual bool grabar() = 0;
    virtual void detener() = 0;
    // What has been recorded so far, in milliseconds.
    virtual qint64 duracionMs() const = 0;
    // Writes the recording as a WAVE file of the base file's format.
    virtual bool guardar(const QString& archivo) = 0;
    virtual QString error() const = 0;
};

// The recorder on the default audio input, or the one a test put in its place.
std::unique_ptr<TGrabadorAudio> CrearGrabadorAudio();
// Tests replace the device; an empty function gives the real one back.
void FijarFabricaGrabadorAudio(std::function<std::unique_ptr<TGrabadorAudio>()> fabrica);

// Starts playing the WAVE bytes and returns at once; false when there is nothing to play or no
// audio output.
bool ReproducirAudioMemoria(const QByteArray& wav);
// Tests see what would be played; an empty function gives the real output back.
void FijarReproductorAudio(std::function<bool(const QByteArray& wav)> reproductor);
