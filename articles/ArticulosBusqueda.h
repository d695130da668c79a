#pragma once
// The statements of the article browser: the list of one search (by code or by words of the
// description, within the caller's and the user's filters) and the detail of the current row.
//
// A search over a large article table must not call a stored function per row: the currency
// abbreviation, the VAT rate and the brand come from correlated subqueries the server caches per
// distinct value, and the stock from a sum over the listed article's rows of the stock index.
// Each reads exactly what the stored function of the same meaning reads (GetNombreAbrDivisa,
// GetPorcTasaIVA, GetMarcaArticulo, GetStockGral), and the code order is the body of
// CompletarCodigo.
//
// Every typed text reaches SQL only as a literal of the builders; the price column only when it is
// one of the article's price columns (ColumnaPrecioArticulo).
//
// The browser reads a list a page at a time: the first page when Enter is pressed, the next ones as
// the grid scrolls, the count of the whole list read apart.

#include "RegistrosArticulos.h"
#include "qmkRConj.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QSqlQueryModel;
class TConsultaPorPaginas;

// Rows of the browser's first page (and of each one after it).
constexpr int kFilasPaginaArticulos = 100;

// What the columns of the list show; fixed when the browser opens.
struct TColumnasArticulosMuestra {
    // The Articulos column of the price type (its EqEnTablaArticulos).
    QString columnaPrecio;
    // The final price with VAT (branch option MuestraPreciosConImps).
    bool conImpuestos = false;
    // The brand column (branch option UsaMarcasEnArticulos).
    bool usaMarcas = false;
    // The physical location column.
    bool conUbicacion = false;
    // The own company whose stock is shown; 0: every own company.
    qint64 idEntidad = 0;
};

enum class TBuscaArticuloPor { Codigo, Descripcion };

struct TBusquedaArticulos {
    TBuscaArticuloPor por = TBuscaArticuloPor::Codigo;
    QString texto;
    // A comma list of category codes; empty: every category.
    QString rubrosIN;
    // Empty: every article kind.
    TSOBTiposArticulos tipos;
    bool esParaVenta = false;
    bool esParaCompra = false;
    // With usaMarcas, a brand other than 0 restricts the list to it.
    bool usaMarcas = false;
    int idMarca = 0;
    // Active articles only (scope flags 131), or every article not deleted (35).
    bool soloActivos = true;
    TArticulosOrdenadosX orden = ArtOrdXCodigo;
};

// The scope flags of a search: active rows only, or not deleted; own company and branch.
constexpr quint8 kFiltroArticulosActivos = 131;
constexpr quint8 kFiltroArticulosTodos = 35;

// The words of a description search: split at blanks, each keeping only the letters A-Z, a-z, the
// Spanish accented vowels and Ñ/ñ and the digits; empty words are dropped ("3/8" searches "38").
QStringList PalabrasBusquedaArticulo(const QString& texto);

// The SELECT part of the list, its lines joined by line breaks; empty when the price column is not
// an article price column.
QString SqlBaseArticulosMuestra(const TColumnasArticulosMuestra& columnas);
// The whole statement of a search, ordered by the list's order and then the id; empty when the
// base is empty.
QString SqlBuscaArticulos(const QString& base, const TBusquedaArticulos& busqueda);
// How many articles the search lists.
QString SqlCuentaArticulos(const TBusquedaArticulos& busqueda);
// Every row at once.
bool AbrirBusquedaArticulos(QSqlQueryModel* modelo, const QString& sql);
// The first page of kFilasPaginaArticulos rows, the rest as the grid asks for it; sqlCuenta counts
// the list when the screen shows its size.
bool AbrirBusquedaArticulos(TConsultaPorPaginas* modelo, const QString& sql, const QString& sqlCuenta);

// The detail strip of one article: Rubro, DivisaSimbolo, PrecioVenta1 to 3, CostoUltimaCompra,
// RubroComision, Recargos1 to 3, FechaUltimaCompra, FechaCambioPrecio, FechaUltimoCambio. An
// empty record when there is none.
QSqlRecord LeerDetalleArticuloMuestra(int idArticulo);

// The brand list of the search box: 0 "Sin Marca" and the active brands.
bool AbrirMarcasArticulosMuestra(QSqlQueryModel* modelo);
