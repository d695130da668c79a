#pragma once
// The slots through which the main window's operations (core/ui/OperacionesPrincipal) reach the
// screens and services of later subsystems; each subsystem fills its own from its Registrar…
// routine.

#include "Registros.h"
#include "qmkGoogleMapsDatos.h"
#include "qmkRConj.h"

#include <QList>
#include <QString>
#include <functional>

// The document-kind sets the operations work over (documents data layer).
struct TConjuntosTiposOperaciones {
    SetOfTipoComprobante ventas;
    SetOfTipoComprobante compras;
    SetOfTipoComprobante facturasVenta;
};

// An address as the address dialog gives it.
struct TRDireccionOperacion {
    QString Calle;
    QString Numero;
    QString Provincia;
    QString Localidad;
    QString Pais;
};


namespace GanchosOperaciones {
// ---- Companies ----
// The company picker: caption, the company (preselected when its id is set, the chosen one on
// OK), whether the class filter may change, the class letters ('*' all). Answers the modal result.
extern std::function<int(const QString& caption, TREmpresa& e, bool cambiaClase, const SetOfClasesEmpresas& clases)>
    AbrirEmpresasCodigo;
// True for a blocked company, after telling the user.
extern std::function<bool(int idEmpresa)> EsEmpresaBloqueada;
extern std::function<bool(int idEmpresa)> EsEmpresaSupervisada;

// ---- Users ----
// The confirmation of a user of the profile (immediate for the administrative users).
extern std::function<bool(int idPerfil)> ConfirmaUsuarioConPerfil;

// ---- Documents ----
extern std::function<TConjuntosTiposOperaciones()> ConjuntosTipos;
// Kinds and states: tipos and estados in and out; muestraTipos, seleccionMultiple, muestraEstados.
extern std::function<int(SetOfTipoComprobante& tipos, SetOfEstadoComprobante& estados, bool muestraTipos,
    bool seleccionMultiple, bool muestraEstados)>
    AbrirComprobantesTiposEstados;
// The document browser over kinds and states; on OK c is the chosen document.
extern std::function<int(const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados, TRComprobante& c)>
    AbrirComprobantesMuestra;
// The unpaid documents of the kinds, several of one company; on OK the ids ("12,15") and the company.
extern std::function<int(const SetOfTipoComprobante& tipos, QString& ids, TREmpresa& e)> MuestraComprobantesImpagos;
extern std::function<double(const QString& ids)> GetSaldoComprobantes;
// The number dialog: choosing one of the company's points of sale (modoLista) or typing one.
extern std::function<int(bool modoLista, quint16& idPtoVta, QString& ptoVta, QString& numero)>
    AbrirComprobantesSucursalYNumero;
extern std::function<int(int tipo, int idPtoVta, const QString& numero)> GetIdComprobanteXNro;
extern std::function<int(int tipo, int idEmisor, const QString& ptoVta, const QString& numero)>
    GetIdComprobanteEmisorXNro;
// The document of that kind, point of sale and number (of the company, or of any when 0).
extern std::function<bool(int tipo, int idEmpresa, const QString& ptoVta, TRComprobante& c, const QString& numero)>
    GetIdComprobanteEmpresaXNro;
extern std::function<bool(int idComprobante)> GetCantAfectacionesComprobante;
extern std::function<bool(int idComprobante, bool preguntar, bool sinRestaurarPendientes, quint8 estado)>
    AnulaOEliminaComprobante;
extern std::function<QString(const QString& ptoVta, const QString& numero)> FormateaNroComprobante;
// The lines of a document.
extern std::function<void(const TRComprobante& c)> AbrirComprobanteDetalle;

// The point-of-sale picker of the active own company over the point-of-sale classes ([] all).
extern std::function<int(const Conjunto256& clases, int& idPtoVta)> ElegirPuntoDeVenta;
// The price-type picker.
extern std::function<int(quint8& tipoPrecio)> AbrirTiposDePrecios;
// The cash-closing report of a closing document.
extern std::function<void(int idComprobante)> AbrirCajaRptCierre;

// ---- Fiscal printers ----
// A closing of the fiscal printer of the point of sale ('Z'); false when it failed.
extern std::function<bool(int idPtoVta, QChar tipo)> EmitirCierreFiscal;
extern std::function<void(int idPtoVta)> ExportarReportesRG3651;

// ---- Dashboards (each answers its modal result: 4 articles, 6 second page, 7 back) ----
extern std::function<int()> AbrirDashboardPpal;
extern std::function<int()> AbrirDashboardArts;
extern std::function<int()> AbrirDashboardPag2;

// ---- Articles ----
// The category range dialog: on OK the list for "Rubro IN (...)" and the range as typed.
extern std::function<int(QString& rubrosIn, QString& rubrosRango)> AbrirRubrosDeArticulos;
// The price list ordered by code (porCodigo) or by description.
extern std::function<void(quint8 tipoPrecio, const QString& rubrosIn, bool conCosto, bool porCodigo)>
    ImprimirArticulosRptArticulos;
// rubrosRango is the range as typed, for the reports' titles.
extern std::function<void(bool conStockCero, bool porDescripcion, const QString& rubrosIn, const QString& rubrosRango)>
    AbrirArticulosRptStockCritico;
extern std::function<void(quint8 tipoPrecio, const QString& rubrosIn, bool conStockCero, const QString& rubrosRango)>
    AbrirArticulosRptStockValorizado;
// The article browser limited to the categories given, for sale and purchase, every article kind.
extern std::function<void(const QString& rubrosPermitidos)> AbrirArticulosMuestra;
// The multi-select article browser over an article kind; on OK the chosen ids.
extern std::function<int(int tipoArticulo, QList<qint64>& ids)> AbrirArticulosMuestraMultiSel;
extern std::function<void(const QList<qint64>& ids)> AbrirArticulosABMConVariantes;
extern std::function<void(qint64 idArticulo)> AbrirArticulosMuestraMovDeArticulo;
// The article picker titled as given; on OK the article's id and code.
extern std::function<int(const QString& titulo, qint64& idArticulo, QString& codigo)> ElegirArticulo;
// The quick new-article dialog titled as given; on OK the new article's id and code.
extern std::function<int(const QString& titulo, qint64& idArticulo, QString& codigo)> AbrirArticulosAltaRapida;
// Copies every field of the origin onto the destination, keeping the destination's id and codes.
extern std::function<bool(qint64 idOrigen, qint64 idDestino)> CopiaDatosArticulo;

// ---- Companies: current accounts and outside pages ----
// The current-account view of a company (printable with imprimir).
extern std::function<void(const TREmpresa& e, bool imprimir)> AbrirCuentaCorrienteMuestra;
// A manual debit (credito false) or credit on the company's current account.
extern std::function<void(const TREmpresa& e, bool credito)> AbrirCtaCteDebitoCredito;
extern std::function<void(const TREmpresa& e)> AbrirWebVerificaCUIT;

// ---- Addresses and the map ----
extern std::function<int(TRDireccionOperacion& d)> AbrirDlgDireccion;
extern std::function<void(const QString& titulo, const TRGoogleMapsMark& marca, const QList<TRGoogleMapsMark>& marcas)>
    AbrirQmkGoogleMaps;

// ---- Treasury ----
extern std::function<double(int idEmpresa)> GetSaldoCtaCte;
// The plain SELECT that answers that balance (one row, one column), for a caller that sends it with
// other statements.
extern std::function<QString(int idEmpresa)> SQLSaldoCtaCte;
// The amount to apply: Cancel ends the operation, Abort goes back to the company.
extern std::function<int(TOperCobranza op, TREmpresa& e, double& importe)> AbrirEmpresaImporteAImputar;
// The application to unpaid documents; OK leaves in importe the total as finally set.
extern std::function<int(TOperCobranza op, TAComprobantesImpagos& impagos, TREmpresa& e, double& importe)>
    AbrirCobrosPagosImputarComprobrobantesImpagos;
// The composition of the collection or payment; OK records it.
extern std::function<int(TOperCobranza op, TAComprobantesImpagos& impagos, double importe, TREmpresa& e)>
    AbrirCobrosPagosConformacion;
} // namespace GanchosOperaciones
