#pragma once
// The document lines of one article between two dates: what came in and went out, the running
// stock balance, the unit cost of purchases and the unit price of sales, with totals and averages.
// Two views: every stock-moving line of the article, or every line of the article with one company.
//
// Statements run on the program's connection through ConsultaSQL with the owner
// "FrmArticulosMuestraMovDeArticulo". Quantities keep their decimals: goods sold by weight move
// fractions, and a balance of whole numbers would drift from the stock.

#include "qmkRConj.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace GanchosMovimientosArticulo {
// The document kinds that bring stock in and those that take it out (the documents layer's
// SCIngresanStock and SCEgresanStock). Empty: no line counts as in or out.
extern std::function<SetOfTipoComprobante()> ingresanStock;
extern std::function<SetOfTipoComprobante()> egresanStock;
// Opens the document in the document viewer. Empty: documents cannot be opened from the list.
extern std::function<void(qint64 idComprobante)> abrirComprobante;
} // namespace GanchosMovimientosArticulo

struct TRMovArticulo {
    qint64 Idtmp = 0; // the line's Id_Venta
    QDate Fecha;
    std::optional<double> Ingreso;
    std::optional<double> Egreso;
    double Saldo = 0;
    std::optional<double> PCosto;
    std::optional<double> Precio;
    std::optional<double> PrecioSD;
    QString Divisa;
    double CotizacionDivisa = 1;
    QString CodEmpresa;
    QString TipoComprobanteSTR;
    QString NroComprobanteLegal;
    qint64 IdComprobante = 0;
    quint8 TipoComprobante = 0;
    QString DescripcionArticulo;
    double Cantidad = 0;
    double Descuento = 0;
    QString PorcDescuentoStr;
    double PrecioCosto = 0;
    bool AfectoStock = false;
    QString NroPtoVta;
    QString NroComprobante;
};

struct TTotalesMovArticulo {
    double TotalCantIngresos = 0;
    double TotalCantEgresos = 0;
    double TotalCosto = 0;
    double TotalPrecio = 0;

    double Diferencia() const { return TotalCantIngresos - TotalCantEgresos; }
    // 0 when nothing came in or went out.
    double PromedioCosto() const;
    double PromedioPrecio() const;
};

struct TConsultaMovArticulo {
    int IdArticulo = 0;
    QDate Desde;
    QDate Hasta;
    // 0: every stock-moving line of the article. Otherwise every line of the article with this
    // company, priced as the document being edited (TipoComprobante) needs.
    int IdEmpresa = 0;
    quint8 TipoComprobante = 0;
    // The company view's prices divided by the document's equivalent exchange rate (the INI switch
    // EsHalvstrand).
    bool PrecioEnDivisaEQ = false;
};

// The statement that reads the lines, in date and line order.
QString SqlMovimientosArticulo(const TConsultaMovArticulo& consulta);

// Reads the lines, fills the running balance of the lines that moved stock and the totals. False
// (rows and totals empty) when the statement failed.
bool LeerMovimientosArticulo(
    const TConsultaMovArticulo& consulta, QList<TRMovArticulo>& filas, TTotalesMovArticulo& totales);

// Whether "Ver Comprobante" may open the line's document: its kind brings stock in or takes it out.
bool PuedeVerComprobanteMov(const TRMovArticulo& fila);
