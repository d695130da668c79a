#pragma once
// "Editor de Imputaciones y Relaciónes Contables": the posting rules of the active own company by
// group and type, with the accounts each rule posts to; and the small account-kind dialog.

#include <QString>

// The editor (modal). Seeds the default rules the first time.
void AbrirContabAsignaImputaciones();

// Modal results of the account-kind dialog.
enum : int { mrCtaApertura = 12, mrCtaVenta = 13, mrCtaCompra = 14 };
// The account-kind dialog titled as given: 12 opening, 13 sale, 14 purchase; 2 on Esc.
int AbrirContabDlgTipoCta(const QString& Titulo);
