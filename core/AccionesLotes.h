#pragma once
// Installation-wide switch of lotes and serial numbers (ActArticulosUsaLotesSerie): some user holds
// the special action, as the switches of Acciones.h.

bool UsaLotesSeries();
