#pragma once
// The company category screen "ABM de Categorias de Empresas", also used as a picker.

#include <QString>
#include <QtGlobal>

// Opens on IdCategoria; on OK IdCategoria is the current row's id. Returns the modal result.
int AbrirEmpresasCategoriasABM(const QString& Titulo, bool ModoABM, quint16& IdCategoria);
