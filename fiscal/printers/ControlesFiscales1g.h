#pragma once
// The first-generation fiscal-printer controls, over our own serial link that speaks the frame of
// TramaFiscal1g.h through QtSerialPort:
// - THASAR, the Hasar printers (P320, 715, P321, P330, P441, P1120);
// - TEpsonFPHostControl, the Epson TM-U220 (two-byte commands, a state polled while busy);
// - TEpsonLX300, the Epson LX-300 (one call per command with its fields, 17 answer fields).
//
// The port number names a device as for the second generation (DispositivoPuertoFiscal,
// CoDriver.h). A command that gets no answer, or a port that cannot be opened for a command,
// throws ErrorDriverFiscal (IDriver.h); a printer that refuses a command answers with its status
// words, which the controls read into their indicators.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QSerialPort;

// The link to one printer: opens the port's device, sends one frame at a time and waits for its
// answer, skipping the busy bytes.
class TEnlaceFiscal1g {
public:
    TEnlaceFiscal1g();
    ~TEnlaceFiscal1g();

    // False when the port has no device or the device cannot be opened.
    bool abrir(int puerto, int baudios);
    void cerrar();
    bool abierto() const;
    // Drops whatever the printer sent and nobody read.
    void purgar();

    // Milliseconds an answer may take after the last byte (busy bytes count as bytes).
    void setTiempoDeEspera(int ms) { m_espera = ms; }

    // Sends the command and waits for its answer's fields. Throws ErrorDriverFiscal.
    QList<QByteArray> enviar(const QByteArray& comando, const QList<QByteArray>& campos);

    // The same in two steps, for the control whose state is polled while the printer works.
    void iniciarEnvio(const QByteArray& comando, const QList<QByteArray>& campos);
    // 2 while the answer has not come; 0 once it came (respuesta() holds it); 3 when the wait
    // ran out. A busy byte read answers 2 once, so a busy printer is seen in as many polls.
    int sondear();
    QList<QByteArray> respuesta() const { return m_respuesta; }

private:
    void exigirAbierto(const QByteArray& comando);

    std::unique_ptr<QSerialPort> m_puerto;
    QByteArray m_pendiente;
    QByteArray m_comando;
    QList<QByteArray> m_respuesta;
    quint8 m_secuencia;
    int m_espera = 5000;
    qint64 m_limite = 0;
};

// The status words of an answer, as the controls read them.
struct TEstadoFiscal1g {
    quint16 impresora = 0;
    quint16 fiscal = 0;
    // The fiscal error indicator: memory failures, an unknown or invalid command or field, a
    // command invalid for the fiscal state, totals overflow, fiscal memory full.
    bool errorFiscal() const { return fiscal & 0x00FB; }
    // Printer failure or printer off line.
    bool errorMecanico() const { return impresora & 0x000C; }
    bool faltaPapel() const { return impresora & 0x4000; }
};
TEstadoFiscal1g LeerEstadoFiscal1g(const QList<QByteArray>& campos);

class THASAR {
public:
    // The controller states the control keeps (the names MostrarEstadoControlador shows).
    enum Estado : int {
        S_RECEIPT_NOT_OPENED = 2,
        S_FISCAL_RECEIPT_OPENED = 3,
        S_CREDIT_NOTE = 13,
        S_EMBARK = 20,
        S_DNFH_RECEIPT_OPENED = 23,
        S_NONE = 255,
    };

    int Puerto = 1;
    int Baudios = 9600;
    int TiempoDeEspera = 0;
    int Modelo = 0;
    bool PrecioBase = false;

    // Opens the port and asks the printer's status; the indicators tell how it went.
    void Comenzar();
    void Finalizar();

    // A raw command: its first character is the command, the rest its fields separated by
    // character 28.
    void Enviar(const QString& comando);
    // Field n of the last answer: 0 the whole answer, 1 the printer status, 2 the fiscal status.
    QString Get_Respuesta(int n) const;

    bool HuboErrorFiscal() const { return m_estado.errorFiscal(); }
    bool HuboErrorMecanico() const { return m_estado.errorMecanico(); }
    bool HuboFaltaPapel() const { return m_estado.faltaPapel(); }
    int EstadoControlador() const { return m_controlador; }

    void PedidoDeStatus();
    void ReporteX();
    void ReporteZ();
    void TratarDeCancelarTodo();
    void AbrirComprobanteFiscal(int tipo);
    void ImprimirItem(const QString& texto, double cantidad, double precio, double iva, double impInternos);
    void CerrarComprobanteFiscal();
    void AbrirDNFH(int tipo);
    void CerrarDNFH();
    void ImprimirItemEnRemito(const QString& texto, double cantidad);
    void Set_DocumentoDeReferencia(int linea, const QString& texto);
    void ObtenerCAIUltimoDocumentoA();
    QString Get_Encabezado(int linea);
    void Set_Encabezado(int linea, const QString& texto);
    void ConfigurarControlador(int parametro, const QString& valor);
    // The 17 settings, in the order the printer gives them.
    QStringList ObtenerConfiguracion();
    void ConfigurarControladorPorBloque(double limiteConsFinal, double limiteTiqueFactura, double porcIvaNoInscripto,
        int copias, bool imprimeCambio, bool leyendasOpcionales, bool cortePapel);
    void ReporteZIndividualPorNumero(int numero);
    void ReporteZPorNumeros(int desde, int hasta, bool global);
    void ReporteZPorFechas(const QDate& desde, const QDate& hasta, bool global);
    void CapacidadRestante();
    QDateTime FechaHoraFiscal();
    void setFechaHoraFiscal(const QDateTime& valor);
    QString Version() const;

private:
    void comando(char codigo, const QList<QByteArray>& campos = {});
    void comando(const QByteArray& codigo, const QList<QByteArray>& campos);

    TEnlaceFiscal1g m_enlace;
    QList<QByteArray> m_respuesta;
    TEstadoFiscal1g m_estado;
    int m_controlador = S_NONE;
    int m_abriendo = S_NONE;
};

class TEpsonFPHostControl {
public:
    int CommPort = 0;

    void OpenPort();
    void ClosePort();
    void Purge();
    void AddDataField(const QByteArray& campo);
    // Sends the fields added since the last command: the command code, its extension and its data.
    bool SendCommand();
    // 2 while the printer works on the last command; 0 when it answered; 3 when it did not.
    int State();
    // The answer's fields after the return code, from 1.
    QString GetExtraField(int n) const;
    // The last command answered with return code 0 and no error in the status words.
    bool Resultado() const;
    quint16 PrinterStatus() const { return m_estado.impresora; }
    quint16 FiscalStatus() const { return m_estado.fiscal; }

private:
    TEnlaceFiscal1g m_enlace;
    QList<QByteArray> m_campos;
    QList<QByteArray> m_respuesta;
    TEstadoFiscal1g m_estado;
    int m_state = 0;
};

class TEpsonLX300 {
public:
    int Puerto = 1;
    QString Velocidad = QStringLiteral("9600");

    // One command with its fields; true when the printer accepted it.
    bool Comando(char codigo, const QStringList& campos);
    bool Estado(const QString& tipo) { return Comando('*', { tipo }); }
    bool CerrarJornada(const QString& tipo) { return Comando('9', { tipo, QStringLiteral("P") }); }
    bool FechaHora(const QString& operacion) { return Comando('X', { operacion, QString(), QString() }); }
    bool Auditoria(const QString& desde, const QString& hasta)
    {
        return Comando(':', { QStringLiteral("T"), QStringLiteral("T"), desde, hasta });
    }
    bool AbrirFactura(const QStringList& campos) { return Comando('`', campos); }
    bool ItemFactura(const QStringList& campos) { return Comando('b', campos); }
    bool PagoFactura(const QStringList& campos) { return Comando('d', campos); }
    bool CerrarFactura(const QStringList& campos) { return Comando('e', campos); }

    // Answer field n (1 printer status, 2 fiscal status, 3 to 19 the data).
    QString Respuesta(int n) const;
    quint16 PrinterStatus() const { return m_estado.impresora; }
    quint16 FiscalStatus() const { return m_estado.fiscal; }

private:
    TEnlaceFiscal1g m_enlace;
    QList<QByteArray> m_respuesta;
    TEstadoFiscal1g m_estado;
};
