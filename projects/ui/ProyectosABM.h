#pragma once
// "ABM de Proyectos": one project with its holder, delivery, composition, the agreed advance, its
// advances, expenses and packs of instalments, and the holder's collections.

#include <QDialog>

// Opens the editor modally on the project document; the modal result. Whatever closed it, the
// changes of the project's row are posted.
int AbrirProyectosABM(int idCompProy);

// The collection with simulated interest of a company, run by an editor that is neither prepared
// nor shown (as the main window does it).
void CobrarConSimulacionDeIntereses(int idEmpresa);

// The main window's "Cobrar con Intereses": the customer is asked, then collected with interest.
bool CobrarConInteresesCliente();
