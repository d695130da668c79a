#include "RegistrarUtil.h"

#include "Calendario.h"
#include "FrmqmkCompress.h"
#include "GanchosDialogos.h"
#include "qmkGanchos.h"
#include "qmkGraphics.h"
#include "qmkInfo.h"
#include "qmkSonidos.h"

void RegistrarUtil()
{
    RegistrarSonidos();
    RegistrarFrmqmkCompress();
    // Alt+F10 from any screen: the about box, from which the system information opens.
    Ganchos::abrirInformacionSistema = [] { AbrirQmkInfo(); };
    GanchosDialogos::versionPrograma = [] { return GetVersionExe(); };
    // Ctrl+F6 from any screen: the events calendar.
    Ganchos::abrirCalendario = [] { AbrirCalendario(); };
}
