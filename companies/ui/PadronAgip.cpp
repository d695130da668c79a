#include "PadronAgip.h"

#include "PadronArba.h"
#include "PadronesIB.h"

void AbrirPadronAgip(const QDate& Fecha)
{
    AbrirPadronIB(DefPadronAgip(), Fecha);
}
