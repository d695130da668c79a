#include "GanchosOperaciones.h"

namespace GanchosOperaciones {
std::function<int(const QString&, TREmpresa&, bool, const SetOfClasesEmpresas&)> AbrirEmpresasCodigo;
std::function<bool(int)> EsEmpresaBloqueada;
std::function<bool(int)> EsEmpresaSupervisada;
std::function<bool(int)> ConfirmaUsuarioConPerfil;
std::function<TConjuntosTiposOperaciones()> ConjuntosTipos;
std::function<int(SetOfTipoComprobante&, SetOfEstadoComprobante&, bool, bool, bool)> AbrirComprobantesTiposEstados;
std::function<int(const SetOfTipoComprobante&, const SetOfEstadoComprobante&, TRComprobante&)>
    AbrirComprobantesMuestra;
std::function<int(const SetOfTipoComprobante&, QString&, TREmpresa&)> MuestraComprobantesImpagos;
std::function<double(const QString&)> GetSaldoComprobantes;
std::function<int(bool, quint16&, QString&, QString&)> AbrirComprobantesSucursalYNumero;
std::function<int(int, int, const QString&)> GetIdComprobanteXNro;
std::function<int(int, int, const QString&, const QString&)> GetIdComprobanteEmisorXNro;
std::function<bool(int, int, const QString&, TRComprobante&, const QString&)> GetIdComprobanteEmpresaXNro;
std::function<bool(int)> GetCantAfectacionesComprobante;
std::function<bool(int, bool, bool, quint8)> AnulaOEliminaComprobante;
std::function<QString(const QString&, const QString&)> FormateaNroComprobante;
std::function<void(const TRComprobante&)> AbrirComprobanteDetalle;
std::function<int(const QString&, qint64&, QString&)> ElegirArticulo;
std::function<int(const QString&, qint64&, QString&)> AbrirArticulosAltaRapida;
std::function<bool(qint64, qint64)> CopiaDatosArticulo;
std::function<double(int)> GetSaldoCtaCte;
std::function<QString(int)> SQLSaldoCtaCte;
std::function<int(TOperCobranza, TREmpresa&, double&)> AbrirEmpresaImporteAImputar;
std::function<int(TOperCobranza, TAComprobantesImpagos&, TREmpresa&, double&)>
    AbrirCobrosPagosImputarComprobrobantesImpagos;
std::function<int(TOperCobranza, TAComprobantesImpagos&, double, TREmpresa&)> AbrirCobrosPagosConformacion;
std::function<int(const Conjunto256&, int&)> ElegirPuntoDeVenta;
std::function<int(quint8&)> AbrirTiposDePrecios;
std::function<void(int)> AbrirCajaRptCierre;
std::function<bool(int, QChar)> EmitirCierreFiscal;
std::function<void(int)> ExportarReportesRG3651;
std::function<int()> AbrirDashboardPpal;
std::function<int()> AbrirDashboardArts;
std::function<int()> AbrirDashboardPag2;
std::function<int(QString&, QString&)> AbrirRubrosDeArticulos;
std::function<void(quint8, const QString&, bool, bool)> ImprimirArticulosRptArticulos;
std::function<void(bool, bool, const QString&, const QString&)> AbrirArticulosRptStockCritico;
std::function<void(quint8, const QString&, bool, const QString&)> AbrirArticulosRptStockValorizado;
std::function<void(const QString&)> AbrirArticulosMuestra;
std::function<int(int, QList<qint64>&)> AbrirArticulosMuestraMultiSel;
std::function<void(const QList<qint64>&)> AbrirArticulosABMConVariantes;
std::function<void(qint64)> AbrirArticulosMuestraMovDeArticulo;
std::function<void(const TREmpresa&, bool)> AbrirCuentaCorrienteMuestra;
std::function<void(const TREmpresa&, bool)> AbrirCtaCteDebitoCredito;
std::function<void(const TREmpresa&)> AbrirWebVerificaCUIT;
std::function<int(TRDireccionOperacion&)> AbrirDlgDireccion;
std::function<void(const QString&, const TRGoogleMapsMark&, const QList<TRGoogleMapsMark>&)> AbrirQmkGoogleMaps;
} // namespace GanchosOperaciones
