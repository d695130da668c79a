#pragma once
// Withholding certificates: the printed form of the document a payment produces when the firm
// withholds a tax from a supplier. Income tax (100), SUSS (115) and VAT (116) share one layout of
// variables, gross income (105) has its own.

#include "Registros.h"

// The caller has loaded the certificate's form; a certificate without a tax row prints nothing.
void ImprimeCertificadoRetencion(const TRComprobante& c);
void ImprimeCertificadoRetencionIB(const TRComprobante& c);
