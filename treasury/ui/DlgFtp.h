#pragma once
// The FTP account dialog: server, port, user and password (masked), and whether the account goes
// without TLS (sinTLS). On OK both receive what was typed (texts cut to their widths).

#include "Registros.h"

#include <QString>

int AbrirDlgFtp(const QString& titulo, TRFtp& r, bool& sinTLS);
