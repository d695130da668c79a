#pragma once
// The class picker "Clase de Empresa", and the main window's captions that follow the names the
// own company gives its classes.

#include "qmkRConj.h"

class QWidget;

// On OK the set holds the current row's class and, when opened with exactly {'*'} (the only case
// in which several classes may be chosen), every selected row's. Unchanged on Cancel. Returns the
// modal result.
int AbrirClaseEmpresa(SetOfClasesEmpresas& Clases);

// Every menu and action caption of the window that names the seller class takes the own company's
// names of class 'V'; the menu "Garantes1" takes the plural name of class 'G' and the action
// "ActGarantesTotalesPorGarante" "Totales por " and that plural.
void RenombrarClasesEmpresas(QWidget* ventana);
