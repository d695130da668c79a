#pragma once
// "Eliminar Cuenta Corriente de Empresa": clears a company's entries up to a date and replaces
// them by one consolidated entry, company after company until the picker is cancelled.

void AbrirCtaCteBorrarDeEmpresa();
