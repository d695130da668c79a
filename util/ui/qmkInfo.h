#pragma once
// The about box: the connection data and the program's version; it opens the system information.

void AbrirQmkInfo();
