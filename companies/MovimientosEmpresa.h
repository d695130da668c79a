#pragma once
// Two read-only views over a company's documents: the article lines of its purchases and sales
// between two dates, with their totals converted by each line's exchange rate, and the check of
// the current-account balance of each company against the open balances of its documents.
//
// Statements run on the program's connection through ConsultaSQL. The document lines keep
// neither the company codes nor the legal number: the codes come by id and the point of sale and
// number from the document's header.

#include "qmkRConj.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace GanchosMovimientosEmpresa {
// The kinds whose document "Ver Comprobante" may open (orders and quotations, delivery notes,
// purchases and sales of the documents layer). Empty: none.
extern std::function<SetOfTipoComprobante()> tiposVisibles;
// Opens the document in the document viewer. Empty: documents are not opened from the list.
extern std::function<void(qint64 idComprobante)> abrirComprobante;
} // namespace GanchosMovimientosEmpresa

struct TRMovEmpresa {
    qint64 IdComprobante = 0;
    QDate Fecha;
    QString CodigoArticulo;
    QString DescripcionArticulo;
    double Cantidad = 0;
    double PrecioCosto = 0;
    double Precio = 0;
    QString DivisaAbrev;
    double CotizacionDivisa = 1;
    double CostoTotal = 0; // cost times quantity, not converted
    double PrecioTotal = 0; // price after the line's discounts times quantity, not converted
    QString TipoCompABrev;
    QString NroCompLegal;
    quint8 TipoComprobante = 0;
    QString NroPtoVta;
    QString NroComprobante;
    QString CodigoEmpresa;
    QString CodigoProveedor;
    int NroDeRenglon = 0;
};

struct TTotalesMovEmpresa {
    // Quantity times the unit cost, and times the undiscounted unit price, each converted by the
    // line's rate.
    double TotalCosto = 0;
    double TotalPrecio = 0;
};

// The statement of the lines: neither annulled nor deleted, of the active branch and own company
// as far as the session user is bound to them, purchases and sales only, in date, kind, number
// and line order.
QString SqlMovimientosEmpresa(int idEmpresa, const QDate& desde, const QDate& hasta);
// Reads the lines and their totals. False (rows and totals empty) when the statement failed.
bool LeerMovimientosEmpresa(
    int idEmpresa, const QDate& desde, const QDate& hasta, QList<TRMovEmpresa>& filas, TTotalesMovEmpresa& totales);
// Whether "Ver Comprobante" opens the line's document.
bool PuedeVerComprobanteMovEmpresa(const TRMovEmpresa& fila);

// ---- Balance check ------------------------------------------------------------------------------

struct TRVerifSaldoEmpresa {
    QString Codigo;
    QString Nombre;
    QString Cuit;
    QString Clase;
    QDate FechaUltimaOper;
    std::optional<double> Saldo; // the ledger; unset: no entry
    std::optional<double> SaldoVentas; // unpaid sales documents; unset: none
    std::optional<double> SaldoCompras; // unpaid purchase documents; unset: none

    // Ledger less the open documents, a missing sum counting 0.
    double Diferencia() const { return Saldo.value_or(0) - (SaldoCompras.value_or(0) + SaldoVentas.value_or(0)); }
};

// The kinds whose open balances count as sales and as purchases.
SetOfTipoComprobante TiposVerifSaldoVentas();
SetOfTipoComprobante TiposVerifSaldoCompras();

// The statement for the classes (letters); every company of the database that operated since
// 2007-01-01, largest sales balances first. The ledger's sum leaves out annulled and deleted
// entries, as every balance of the program does: a consolidation marks the old entries deleted.
QString SqlVerifSaldosEmpresas(const SetOfClasesEmpresas& clases);
// Reads the rows; false when the statement failed. An empty set or exactly '*' reads nothing.
bool LeerVerifSaldosEmpresas(const SetOfClasesEmpresas& clases, QList<TRVerifSaldoEmpresa>& filas);
