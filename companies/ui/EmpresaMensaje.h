#pragma once
// "Mensaje Empresa": the text and recorded messages of a company, written, recorded, played and
// printed from the company master screen, and shown read-only wherever a company is chosen.

#include "Registros.h"

#include <QDateTime>
#include <functional>

// Edit mode; the result is the modal result. The recorder's temporary files are removed when the
// form closes.
int AbrirEmpresaMensaje(const TREmpresa& E);
// The messages read-only, when the active branch issues them (EmiteMensajes), the company has its
// "Activa Mensaje" set and it has text messages; otherwise nothing is shown.
void MostrarMensajesEmpresa(const TREmpresa& E);

// The longest recording: 0.00035 of a day (30.24 s, shown "00:00:30").
constexpr qint64 kLimiteMsjAudioMs = 30240;
// The clock the recording timer reads; tests move it. Empty: the workstation's.
void FijarRelojMensajesAudio(std::function<QDateTime()> reloj);
