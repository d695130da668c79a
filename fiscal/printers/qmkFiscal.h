#pragma once
// The first-generation fiscal printers: Hasar through THASAR, Epson LX-300 and TM-U220 through the
// Epson controls (ControlesFiscales1g.h). One wrapper, ZtFisc, lives from the first successful
// start-up for a point of sale until the program ends (or until a start-up for another point of
// sale binds it to that one's printer). It keeps the printer command log "Fiscal.log" beside the
// application log.
//
// Model codes: Hasar 8 (P320), 9 (715), 13 (P321), 19 (P330), 32 (P441), 35 (P1120); Epson 100
// (LX-300), 101 (TM-U220). Operations on any other code answer false.

#include "ControlesFiscales1g.h"
#include "DtModPuntosDeVentas.h"
#include "Registros.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

// The controller's initialisation data.
struct TRDatosInicFiscal {
    QString NroCuit;
    QString RazonSocial;
    QString NroSerieImp;
    QDate FechaInic;
    QString NroPtoVta;
    QDate FechaInicAct;
    QString CodIBrutos;
    QString CondIva;
    QString ImpFiscalesHasar;
    QString ImpFiscalesEpson;
};

// A daily closing's figures.
struct TRCierreFiscal {
    int NroCierre = 0;
    int CantDFiscCancelados = 0;
    int CantDNFH_Emitidos = 0;
    int CantDNF_Emitidos = 0;
    int CantDF_Emitidos = 0;
    int UltimoDocFiscalBC = 0;
    int UltimoDocFiscalA = 0;
    double MontoVentaDocFisc = 0;
    double MontoIVADocFisc = 0;
    double MontoImpInternosDocFisc = 0;
    double MontoPercepcionesDocFisc = 0;
    double MontoIvaNoInscriptoDocFisc = 0;
    int UltimoNotaCreditoBC = 0;
    int UltimoNotCreditoA = 0;
    double MontoVentaNotadeCredito = 0;
    double MontoIVANotaCredito = 0;
    double MontoImpInternosNotaCredito = 0;
    double MontoPercepcionesNotaCredito = 0;
    double MontoIvaNoInscriptoNotaCredito = 0;
    int UltimoRemito = 0;
    int CantidadNcCanceladas = 0;
    int CantidadFdBCEmitidas = 0;
    int CantidadFDAEmitidas = 0;
    int CantidadNCBCEmitidas = 0;
    int CantidadNCAemitidas = 0;
};

enum class TImpresoraFiscal { Ninguna, TIFHasar, TIFEpson };

namespace GanchosZtFisc {
// The reference document of a credit note: a pick among the company's documents of the kind in
// every state but annulled; 0 when none was chosen.
extern std::function<int(const QString& titulo, quint8 tipo, qint64 idEmpresa)> elegirComprobanteReferencia;
} // namespace GanchosZtFisc

// "Fiscal.log", in the application log's folder.
QString ArchivoLogFiscal();

// The printer and fiscal status words (hexadecimal) as texts: the printer part, "\r", the fiscal part.
QString DecodificarRespuestaHasar(const QString& estadoImp, const QString& estadoFiscal);
// A status word bit by bit; the title "PrinterCode" takes the printer table, any other the fiscal one.
QString DescribirStatusFiscal(int valor, const QString& titulo);
// The name of a controller state ("S_RECEIPT_NOT_OPENED" …); empty for a code without one.
QString NombreEstadoControlador(int estado);
// The printer's letter of a VAT condition code for the brand (empty when it has none).
QString GetLetraCondIVAFiscal(TImpresoraFiscal marca, int codCondIVA);

class TZtFisc {
public:
    TZtFisc();
    ~TZtFisc();

    THASAR HasarOcx;
    TEpsonFPHostControl EpsonFPHostControl1;
    std::unique_ptr<TEpsonLX300> EpsonOcx;
    TRDatosFiscalesPtoVta MyQPtsVtsDatosFiscales;
    bool ModoDebug = false;
    TImpresoraFiscal ImpFiscal = TImpresoraFiscal::Ninguna;
    int ImpModelo = 0;
    quint8 PuertoCom = 0;
    bool ImpresoraOk = false;
    // The editor's draft the document operations read and write (TMP_Comprobante.Id_TmpComp).
    qint64 IdTmpComp = 0;

    quint16 idPtoVta() const { return quint16(MyQPtsVtsDatosFiscales.IdPtoVta); }
    bool esHasar() const;
    bool esLX300() const { return ImpFiscal == TImpresoraFiscal::TIFEpson && ImpModelo == 100; }
    bool esTMU220() const { return ImpFiscal == TImpresoraFiscal::TIFEpson && ImpModelo == 101; }

    // Opens the point of sale's printer; false when it has no fiscal row or an unknown model.
    bool iniciar(quint16 idPtoVta);

    void LogFiscal(const QString& texto);
    void LogFiscalEnvio(const QString& texto);
    void LogFiscalRespuesta(const QString& texto);

    bool DocumentoFiscalAbierto(bool EmiteMsj);
    bool DocumentoFiscalNoHomoAbierto(bool EmiteMsj);
    bool HuboError(bool EmiteMsj);
    void DebugRespuesta(bool Detallada);
    void MostrarEstadoControlador();

    bool GetDatosInicializacion(TRDatosInicFiscal& D);
    bool RealizaCierreFiscal(quint8 TipoCierreFiscal, TRComprobante& C, TRCierreFiscal& RCierre);
    bool GetTotalCierresZPorNumero(int NroCierreZ);
    bool GetTotalesCierresZporNumeros(int NroZDesde, int NroZHasta);
    bool GetTotalesCierresZporFechas(const QDate& FDesde, const QDate& FHasta);
    bool GetCapacidadRestanteImpFiscal(int& CantZRealizados, int& CantZRestantes);
    bool GetFechaHoraFiscal(QDateTime& FechaHora);
    bool SetFechaHoraFiscal(const QDateTime& FechaHora);
    bool VerificarFecha();
    bool GetVersionOCX(QString& version);
    bool SetREImpresionXCancelacion(QChar Param);
    bool SetLimiteConsFinal(double Limite);
    bool CancelarComprobanteFiscal();
    void FPEpsonDelay();

    // Documents on the draft IdTmpComp, in this order, each only after the previous one answered
    // true: AbrirDocumentoFiscal (or AbrirDocumentoNoFiscalHomologado), VentaItems,
    // CerrarDocumentoFiscal (or CerrarDocumentoNoFiscalHomologado).
    bool AbrirDocumentoFiscal(quint8 CondIvaEmisor);
    bool AbrirDocumentoNoFiscalHomologado(quint8 CondIvaEmisor);
    bool VentaItems();
    bool CerrarDocumentoFiscal();
    bool CerrarDocumentoNoFiscalHomologado();

private:
    bool esModelo(std::initializer_list<int> modelos) const;
    bool errorInicializacion();
    void tmuEnviar(const QList<QByteArray>& campos);
    QString letraDocumento(int tipo) const;
};

// The wrapper; null before the first successful start-up.
TZtFisc* ZtFisc();
// Starts the wrapper for the point of sale's first-generation printer. A second start-up for the
// same point of sale answers true at once; one for another point of sale closes the first
// printer's port and binds the wrapper to the new one.
bool IniciarControladorFiscal(quint16 Id_PtoVta);
// Ends the wrapper and closes its ports (program end).
void LiberarZtFisc();
