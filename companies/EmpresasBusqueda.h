#pragma once
// The statements of the company pickers: the name list of the code look-up (from the company
// index EmpresasInx) and the browser's searches over Empresas. A search has exactly one condition,
// from the search box that ran it; the typed text only ever reaches SQL as an escaped literal
// inside a contains-pattern, so no text changes the statement's shape.

#include "Registros.h"
#include "qmkRConj.h"

#include <QSqlRecord>
#include <QString>

class QSqlQueryModel;

// The search box a browser search comes from.
enum class TBuscaEmpresaPor { Codigo, Nombre, Cuit, Localidad, Provincia, Direccion };

struct TBusquedaEmpresas {
    TBuscaEmpresaPor por = TBuscaEmpresaPor::Codigo;
    QString texto;
    SetOfClasesEmpresas clases;
    int idZona = 0;
    int idVendedor = 0;
    TEmpresasOrdenadasX orden = EmpOrdXSinOrden;
};

// The browser's base statement (EmpSQL), its lines joined by line breaks.
QString SqlBaseEmpresasMuestra();
// The whole statement of a search.
QString SqlBuscaEmpresas(const TBusquedaEmpresas& busqueda);
bool AbrirBusquedaEmpresas(QSqlQueryModel* modelo, const TBusquedaEmpresas& busqueda);
// One company with every column and DivisaAbrev; an empty record when there is none.
QSqlRecord LeerDetalleEmpresa(int idEmpresa);

// The code look-up's name list: id and (index-cut) name of the companies in scope of the classes,
// names that are not empty, by name.
QString SqlNombresEmpresas(const SetOfClasesEmpresas& clases);
bool AbrirNombresEmpresas(QSqlQueryModel* modelo, const SetOfClasesEmpresas& clases);
