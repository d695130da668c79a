#include "qmkSonidos.h"

#include "qmkGanchos.h"
#include "qmkResource.h"

#include <QAudioDevice>
#include <QFile>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace GanchosSonidos {
std::function<bool()> esSoundsMute;
} // namespace GanchosSonidos

bool ReproducirSonidoRecurso(const QString& recurso)
{
    if (GanchosSonidos::esSoundsMute && GanchosSonidos::esSoundsMute())
        return false;
    const QString ruta = RutaRecurso(QStringLiteral("sonidos/") + recurso + QStringLiteral(".wav"));
    if (!QFile::exists(ruta))
        return false;
    // Without an output device (servers, test machines) the sound is skipped instead of failing.
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    // One effect per sound, kept for the whole run: the effect plays on after this call returns.
    static QHash<QString, QSoundEffect*> efectos;
    QSoundEffect*& efecto = efectos[recurso];
    if (!efecto) {
        efecto = new QSoundEffect;
        efecto->setSource(QUrl(QStringLiteral("qrc") + ruta));
    }
    efecto->play();
    return true;
}

void RegistrarSonidos()
{
    Ganchos::reproducirSonidoRecurso = [](const QString& recurso) { ReproducirSonidoRecurso(recurso); };
}
