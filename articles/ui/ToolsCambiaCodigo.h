#pragma once
// "Reasigna Código en ABM e Historicos": an article (EsEmpresa false) or a company merged into
// another existing one, in the master tables and every history table; the old one is deleted.

class QWidget;

// Returns the modal result.
int AbrirToolsCambiaCodigo(bool EsEmpresa);
// The same window, built and not shown, for the tests.
QWidget* CrearFrmToolsCambiaCodigo(bool EsEmpresa);
