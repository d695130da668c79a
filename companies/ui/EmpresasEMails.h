#pragma once
// Picking one of a company's mail addresses.

#include <QString>

// The company's distinct addresses (EMail, EMail2, EMailCC); on OK email receives the chosen one.
// A company id 0 shows nothing (result 0). Returns the modal result.
int AbrirEmpresasEMails(const QString& titulo, qint64 idEmpresa, QString& email);
