#pragma once
// The company browser "Muestra Empresas": search by code, name, tax id, locality, province and
// address, filters by class, zone and seller, a detail panel, a printed list and quick creation.
// One browser at a time; it returns one company or the ids of several.

#include "Registros.h"
#include "qmkRConj.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>

namespace GanchosEmpresasMuestra {
// The company master screen on a company (F5). Empty: the key does nothing.
extern std::function<void(int idEmpresa)> abrirEmpresasABM;
// Quick entry of a company of the record's class; fills the record on OK and returns the modal
// result. Empty: the button is disabled.
extern std::function<int(const QString& titulo, TREmpresa& e)> abrirEmpresasAltaRapida;
// The map "Selección de Empresas" with the companies shown (at most 512, in grid order; each row
// has Id_Empresa, Codigo, Nombre, Direccion, Localidad, Provincia, Telefono, Vendedor). Empty: the
// button is disabled.
extern std::function<void(const QString& titulo, const QList<QSqlRecord>& empresas)> mostrarMapa;
} // namespace GanchosEmpresasMuestra

// The most rows the map takes.
constexpr int kMaxMarcasMapa = 512;

// Returns the modal result; 0 when a browser is already open or the class choice was cancelled.
// On OK e is the current row's company.
int AbrirEmpresasMuestra(const QString& Titulo, TEmpresasOrdenadasX Orden, bool PuedeCambiarClase,
    TREmpresa& E, const SetOfClasesEmpresas& Clases);
// On OK Lista holds the chosen rows' Id_Empresa joined by ",", in the order they were chosen
// (empty when none was).
int AbrirEmpresasMuestraMultiSel(const QString& Titulo, TEmpresasOrdenadasX Orden, bool PuedeCambiarClase,
    QString& Lista, const SetOfClasesEmpresas& Clases);
