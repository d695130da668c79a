#pragma once
// The class picker "Clase de Empresa".

#include "qmkRConj.h"

// On OK the set holds the current row's class and, when opened with exactly {'*'} (the only case
// in which several classes may be chosen), every selected row's. Unchanged on Cancel. Returns the
// modal result.
int AbrirClaseEmpresa(SetOfClasesEmpresas& Clases);

