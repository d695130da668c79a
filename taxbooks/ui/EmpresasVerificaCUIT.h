#pragma once
// "Verifica CUIT de Empresas": the companies whose CUIT fails the check-digit test, on the screen
// "Números de CUIT incorrectos" and printed; with none, an information box and no screen.

void AbrirEmpresasVerificaCUIT();
