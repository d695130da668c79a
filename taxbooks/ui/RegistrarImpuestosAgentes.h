#pragma once
// The gross-income lists and the agency files of the Impuestos menu in the screens registry.

void RegistrarImpuestosAgentes();
