#pragma once
// The editor's questions put through the program's own small dialogs and pickers.

#include "InteraccionFacturador.h"

class TInteraccionDialogos : public TInteraccionFacturador {
public:
    bool pedirNumero(const QString& titulo, int decimales, double& valor) override;
    bool pedirTexto(const QString& titulo, int largo, QString& texto) override;
    bool elegirArticulo(quint8 modo, quint8 tipoPrecio, const QString& rubros, const Conjunto256& tipos,
        bool esParaVenta, bool esParaCompra, int& idArticulo) override;
    void mostrarNotasArticulo(int idArticulo) override;
    bool elegirCodigoProveedor(int idArticulo, QString& codigo) override;
    bool elegirTipoPrecio(quint8& tipoPrecio) override;
    bool elegirPtoVta(int& idPtoVta) override;
    bool elegirEmpresa(const QString& titulo, QChar clase, int& idEmpresa) override;
    bool pedirNroComprobante(const QString& titulo, QString& nroPtoVta, QString& numero) override;
    bool pedirFecha(const QString& titulo, QDate& fecha) override;
    bool pedirFechasCompra(QDate& fecha, QDate& fechaLibroIVA, QDate& vence) override;
    bool preguntar(const QString& texto) override;
    bool elegirDeposito(const QString& titulo, int& idDeposito) override;

    // Lines of the document.
    bool pedirCodigoCantidad(const QString& titulo, QString& codigo, double& cantidad) override;
    bool elegirReemplazo(int idArticulo, int& idReemplazo) override;
    bool elegirVehiculos(int idArticulo, bool compra, const Conjunto256& estados, QString& ids) override;
    bool elegirDespacho(int idArticulo, int& idDespacho) override;
    bool elegirLotesSeries(int idArticulo, int unidades, const Conjunto256& estados, bool permiteAlta,
        QString& idsLotes, QString& idsSeries) override;
    bool pedirLotePartida(
        const QString& titulo, QString& lote, QDate& fVtoLote, QString& partida, QDate& fVtoPartida) override;
    void abrirArticulo(int idArticulo) override;
    void movimientosArticulo(int idArticulo, quint8 tipoComprobante, int idEmpresa) override;
    void imagenesArticulo(int idArticulo) override;
    void stockArticulo(int idArticulo) override;
    void movimientosArticulosEmpresa(int idEmpresa) override;
    // Purchase totals and price updates
    bool verificarTotalesCompra(qint64 idCompTmp) override;
    bool elegirActualizarPrecios(bool& compra, bool& ponderando, bool& ventas) override;
    // ---- Saving a document ----
    bool elegirModoPago(const QList<quint8>& permitidos, quint8& modo) override;
    bool elegirCondicionPago(const Conjunto256& clases, int& idCondicion, quint8& clase) override;
    bool pedirNota(const QString& titulo, QString& nota) override;

    // ---- Finishing a document and the editor's commands ----
    void mostrarRiesgoFinanciero(const TRRiesgoFinanciero& r) override;
    bool elegirComprobante(const QString& titulo, const Conjunto256& tipos, const Conjunto256& estados, int idEmpresa,
        int& idComprobante) override;
    bool elegirLoteComprobantes(
        const QString& titulo, const Conjunto256& tipos, const Conjunto256& estados, QList<int>& ids) override;
    bool elegirComprobantesXIds(const QString& titulo, QList<int>& ids) override;
    bool elegirTiposEstados(Conjunto256& tipos, Conjunto256& estados) override;
    bool elegirItem(const QString& titulo, TRCompDetalle& item) override;
    bool elegirRenglones(int idComprobante, bool soloPendientes, QString& ids) override;
    bool elegirChequeRechazado(bool venta, int idEmpresa, const QList<int>& excluidos, TRCheque& cheque) override;
    bool abrirCobroMixto(double importe, double& recargo) override;
    bool abrirDatosExportacion() override;
    void actualizarPreciosArticulo(int idArticulo, double costo) override;
    void mostrarComprobante(int idComprobante) override;
};
