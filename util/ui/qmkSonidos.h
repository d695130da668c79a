#pragma once
// The program's WAVE sounds ("Error1", "Confirm1", "Add1"), kept as resources under
// ":/recursos/sonidos/" with the extension ".wav".

#include <QString>
#include <functional>

namespace GanchosSonidos {
// Whether the installation silenced its sounds (the INI switch SoundsMute). Empty: not silenced.
extern std::function<bool()> esSoundsMute;
} // namespace GanchosSonidos

// Starts the sound and returns at once. Nothing plays, and the result is false, when sounds are
// muted, the resource does not exist or there is no audio output.
bool ReproducirSonidoRecurso(const QString& recurso);

// Fills the message boxes' sound slot with ReproducirSonidoRecurso.
void RegistrarSonidos();
