#include "qmkGrabadorAudio.h"

#include "qmkWav.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSaveFile>

namespace {

std::function<std::unique_ptr<TGrabadorAudio>()>& fabrica()
{
    static std::function<std::unique_ptr<TGrabadorAudio>()> f;
    return f;
}

std::function<bool(const QByteArray&)>& reproductor()
{
    static std::function<bool(const QByteArray&)> r;
    return r;
}

class TGrabadorMicrofono final : public TGrabadorAudio {
public:
    bool abrir(const QString& archivoBase) override
    {
        QFile f(archivoBase);
        QByteArray muestras;
        if (!f.open(QIODevice::ReadOnly) || !LeerWav(f.readAll(), m_formato, muestras)
            || (m_formato.bitsPorMuestra != 8 && m_formato.bitsPorMuestra != 16)) {
            m_error = QStringLiteral("El archivo base de grabación no es válido.");
            return false;
        }
        return true;
    }

    bool grabar() override
    {
        const QAudioDevice entrada = QMediaDevices::defaultAudioInput();
        if (entrada.isNull()) {
            m_error = QStringLiteral("No se encuentra un dispositivo de grabación de audio.");
            return false;
        }
        QAudioFormat formato;
        formato.setSampleRate(m_formato.muestrasPorSegundo);
        formato.setChannelCount(m_formato.canales);
        formato.setSampleFormat(m_formato.bitsPorMuestra == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!entrada.isFormatSupported(formato)) {
            m_error = QStringLiteral("El dispositivo de grabación no admite el formato del archivo base.");
            return false;
        }
        m_datos.clear();
        m_buffer = std::make_unique<QBuffer>(&m_datos);
        m_buffer->open(QIODevice::WriteOnly);
        m_fuente = std::make_unique<QAudioSource>(entrada, formato);
        m_fuente->start(m_buffer.get());
        if (m_fuente->error() != QAudio::NoError) {
            m_error = QStringLiteral("No se puede iniciar la grabación de audio.");
            m_fuente.reset();
            return false;
        }
        return true;
    }

    void detener() override
    {
        if (m_fuente)
            m_fuente->stop();
        m_fuente.reset();
        if (m_buffer)
            m_buffer->close();
    }

    qint64 duracionMs() const override { return DuracionWavMs(m_formato, m_datos.size()); }

    bool guardar(const QString& archivo) override
    {
        QSaveFile f(archivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(ArmarWav(m_formato, m_datos)) < 0 || !f.commit()) {
            m_error = QStringLiteral("No se puede guardar la grabación en ") + archivo;
            return false;
        }
        return true;
    }

    QString error() const override { return m_error; }

private:
    TFormatoWav m_formato;
    QByteArray m_datos;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSource> m_fuente;
    QString m_error;
};

} // namespace

std::unique_ptr<TGrabadorAudio> CrearGrabadorAudio()
{
    if (fabrica())
        return fabrica()();
    return std::make_unique<TGrabadorMicrofono>();
}

void FijarFabricaGrabadorAudio(std::function<std::unique_ptr<TGrabadorAudio>()> f)
{
    fabrica() = std::move(f);
}

bool ReproducirAudioMemoria(const QByteArray& wav)
{
    if (reproductor())
        return reproductor()(wav);
    if (wav.isEmpty() || QMediaDevices::audioOutputs().isEmpty())
        return false;
    // One player for the run: a new message stops the one still playing. It plays from its own
    // copy of the bytes, so the caller may drop them at once.
    static QMediaPlayer* jugador = nullptr;
    static QAudioOutput* salida = nullptr;
    static QBuffer* buffer = nullptr;
    if (!jugador) {
        jugador = new QMediaPlayer;
        salida = new QAudioOutput(jugador);
        jugador->setAudioOutput(salida);
        buffer = new QBuffer(jugador);
    }
    jugador->stop();
    buffer->close();
    buffer->setData(wav);
    buffer->open(QIODevice::ReadOnly);
    jugador->setSourceDevice(buffer, QUrl(QStringLiteral("mensaje.wav")));
    jugador->play();
    return true;
}

void FijarReproductorAudio(std::function<bool(const QByteArray&)> r)
{
    reproductor() = std::move(r);
}
