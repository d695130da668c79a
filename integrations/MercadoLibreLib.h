#pragma once
// The marketplace data module: the settings row of the active own company (ML_Config), the
// relation of marketplace orders to the documents made for them (ML_RelOrdersComps), the
// synchronisation that reads the seller's recent orders page by page into TMP_MLOrder and turns
// each page into customers and sales orders, the invoicing of those orders and the upload of an
// invoice's PDF. The screens (marketplace window, settings dialog) work through it.

#include "MercadoLibreCliente.h"
#include "Registros.h"
#include "RegistrosArticulos.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>

// One marketplace order: a row of TMP_MLOrder and the source of a ML_RelOrdersComps row. Texts are
// cut to their columns when the record is filled.
struct TRMLOrder {
    QString IdOrder; // 20
    qint64 IdComprobante = 0;
    quint16 TipoComprobante = 0;
    QDateTime FechaAlta;
    quint16 FormaPagoML = 0;
    QString SKU; // 20
    QString Articulo; // 120
    QString Quantity; // 20
    QString UnitPrice; // 20
    QString FullUnitPrice; // 20
    double ShippingCost = 0;
    double SaleFee = 0;
    QString IdBuyer; // 20
    QString BuyerNickname; // 80
    QString BuyerFirstName; // 80
    QString BuyerLastName; // 80
    QString BuyerEmail; // 80, never filled
    QString BuyerDocType; // 10
    QString BuyerDocNumber; // 20
    QString BuyerStreetName; // 60
    QString BuyerStreetNumber; // 60
    QString BuyerZipCode; // 20
    QString BuyerBusinessName; // 80
    QString BuyerTaxpayerTypeId; // 60
    QString BuyerCityName; // 80
    QString BuyerStateName; // 60
    QString PackID; // 120
    QString FileID; // 60
    quint16 EstadoML = 0;
    quint16 Estado = 0;
};

inline void LimpiaRMLOrder(TRMLOrder& r)
{
    r = TRMLOrder {};
}

// The ML_Config row of an own company.
// The order's fields as the marketplace's answers give them: the search result (id, pack, date),
// the order (delivery state, first item, buyer, first payment) and its billing data. Texts are cut
// to their columns; an amount that does not read, or is not finite, is 0; a creation date that
// does not read leaves FechaAlta invalid.
void OrdenMLDeBusqueda(const QJsonObject& resultado, TRMLOrder& r);
void OrdenMLDeOrden(const QJsonObject& orden, TRMLOrder& r);
void OrdenMLDeFacturacion(const QJsonObject& facturacion, TRMLOrder& r);
// The order's row of TMP_MLOrder as its INSERT lists the values: "(…)".
QString FilaTMPMLOrder(const TRMLOrder& r);

struct TRMLConfig {
    int IdMLConfig = 0;
    qint64 IdEntidad = 0;
    qint64 IdMLSeller = 0;
    int IdPtoVtaOrdersDef = 0;
    int IdPtoVtaFacturasDef = 0;
    qint64 IdArticuloDef = 0;
    qint64 IdArtCostoEnvioDef = 0;
    qint64 IdEmpresaDef = 0;
    qint64 IdCatEmpresaDef = 0;
    int IdVendedorDef = 0;
    qint64 IdBancoMP = 0;
    int TipoPrecioDef = 0;
    int SincroDiasAtras = 0;
    QString PrefijoCodClienteML;
    qint64 ProxNroCodClienteML = 0;
    int Estado = 20;

    friend bool operator==(const TRMLConfig&, const TRMLConfig&) = default;
};

// Marketplace states (codes of Estados) and the document types made here.
constexpr quint16 kEstadoMLNoEntregada = 48; // also: invoice uploaded
constexpr quint16 kEstadoMLEntregada = 49;
constexpr quint8 kTipoPedidoML = 6;

namespace GanchosMercadoLibre {
// The modal progress window of the screens: caption, position and end. Empty: no window.
extern std::function<void(const QString& caption, int posicion, int fin)> progreso;
extern std::function<void()> ocultarProgreso;
} // namespace GanchosMercadoLibre

class TDtModMercadoLibre {
public:
    // The row of the active own company as last read (MyQMLConfig).
    TRMLConfig Config;

    // Reads the active own company's row, appending it when missing (its points of sale the own
    // company's first one, no generic article or customer). False when it could not be read.
    bool LeerMLConfig();
    // Writes the editable settings of the row (the settings dialog's OK) and reads it back.
    bool GrabarMLConfig(const TRMLConfig& c);

    // Reads the seller's orders of the last SincroDiasAtras days, newest first, page by page, and
    // turns each page into customers and sales orders. Orders already related only get their
    // marketplace state refreshed.
    void GetOrdersFromML(TServicioML& servicio);
    void GetOrdersFromML();

    bool ExisteOrdenML(const QString& idOrden);
    bool ExistePackML(const QString& packId);
    bool SetEstadoMLPorOrden(const QString& idOrden, int estado);
    bool InsertaTMPMLOrder(const TRMLOrder& r);
    bool CreaTMPMLOrder();

    // The documents of the packs held in TMP_MLOrder.
    void CrearComprobantesML();
    // The customer and the sales order of one pack, in one transaction; false when nothing was made.
    // lineas: the pack's rows of TMP_MLOrder when the caller has them (read here otherwise).
    bool CrearComprobanteML(const TRMLOrder& r, const QList<TRMLOrder>* lineas = nullptr);

    // Of the orders given, those (their positions) already related by order or by pack, in one
    // read: what ExisteOrdenML or ExistePackML answers for each, pack taken as the order gives it.
    QSet<int> OrdenesConocidasML(const QList<TRMLOrder>& ordenes);
    // The marketplace state of several related orders (order id, state), the last one given for an
    // order holding; one statement per state.
    bool SetEstadosMLPorOrden(const QList<std::pair<QString, int>>& estados);
    // The rows into TMP_MLOrder in one statement, in the order given.
    bool InsertaTMPMLOrders(const QList<TRMLOrder>& ordenes);

    int GetIdProvinciaML(const QString& provincia);
    static quint8 GetCondIvaML(const QString& tipoContribuyente);

    bool InsertaRelOrderComp(const TRMLOrder& r, qint64 idComprobante, int tipo);
    // The statement InsertaRelOrderComp sends; empty when the order's id holds no digit or there
    // is no document.
    static QString SQLRelOrderComp(const TRMLOrder& r, qint64 idComprobante, int tipo);
    bool SetEstadoMLRelOrdersComps(qint64 idComprobante, int estado);
    bool SetFileIDRelOrdersComps(const QString& idComprobante, const QString& fileId);
    bool SetFacturarEnvio(qint64 idRelOrderComp, bool facturar);
    bool LeerMLRelOrdersComps(qint64 idRelOrderComp, TRMLOrder& r);
    QString GetIdOrderML(qint64 idRelOrderComp);
    QString GetPackIDOrderML(const QString& idOrden);
    bool IncProxNroCodClienteML();

    // The invoice of one sales order (its relation row): payment into the marketplace's bank, the
    // invoices' point of sale, without the shipping line unless facturarEnvio; the order then
    // "Facturado" and the invoice's relation row, in one transaction. The invoice's id, 0 when
    // none was made.
    qint64 FacturarPedidoML(qint64 idRelOrderComp, bool facturarEnvio);
    // Uploads the printed invoice (the PDF file) to the order's pack; true only when the
    // marketplace returned the stored file's id, which is then kept on the relation row.
    bool SubirPDFOrdenML(
        TServicioML& servicio, qint64 idComprobante, const QString& idOrden, const QString& archivoPdf);

    // The customer categories offered for new customers: id and name, by name.
    QList<std::pair<qint64, QString>> CategoriasClientesML();

    // The statements of the screen's two lists, and their rows: the orders not yet invoiced and
    // the invoices not yet both authorised and sent.
    static QString ScriptPedidosML();
    static QString SqlFacturasML();
    QList<QSqlRecord> LeerPedidosML();
    QList<QSqlRecord> LeerFacturasML();

private:
    bool m_provinciasLeidas = false;
    QHash<QString, int> m_provincias;
    // What the packs of one page look up again and again, kept while that page is turned into
    // documents and forgotten after it: articles read by code and by id (found or not), and the
    // customers found by document number. A document number not found is looked up again under
    // the pack's lock, since another workstation may have just added it.
    struct TLecturasPagina {
        QHash<QString, std::optional<TRArticulo>> articulosXCodigo;
        QHash<QString, std::optional<TRArticulo>> articulosXId;
        QHash<QString, qint64> clientesXDocumento;
        // The customers the page's orders read by id, as they were before the page's transactions
        // (an order writes no customer it did not add).
        QHash<int, TREmpresa> empresasXId;
        // A document line as a new document gives it, before the pack's values.
        std::optional<TRCompDetalle> lineaBase;
    };
    std::optional<TLecturasPagina> m_pagina;
    bool leerArticuloML(quint8 modo, const QVariant& valor, TRArticulo& art);
    // Which of the orders are already related; given the settings row's id, the same statement
    // locks that row and reads it into cfg. False when the statement failed (or found no row).
    bool leerConocidas(
        const QList<TRMLOrder>& ordenes, const QString& idConfig, TRMLConfig* cfg, QSet<int>& conocidas);
};

// Creates the data module when missing and reads the active own company's settings row.
bool LeerMLConfig();
// Created by the first LeerMLConfig and kept to the end of the program.
TDtModMercadoLibre* DtModMercadoLibre();
void LiberarDtModMercadoLibre();

// The debug files of the synchronisation (switch DEBUG): in the program's data folder.
QString ArchivoDepuracionML(const QString& nombre);
