#pragma once
// The wire driver of the second-generation fiscal printers: the protocol of ProtocoloFiscal.h over
// a serial port (always 9600 baud) or a TCP connection.
//
// The point of sale's port number n names a device through the workstation's INI file, section
// "ImpresoraFiscal", key "Puerto<n>": a device path ("/dev/ttyUSB0", a pseudo-terminal) or
// "host:port" for a printer on the network. Without the key, port n ≥ 1 is /dev/ttyS<n−1>; port 0
// (USB) has no default. The key "TiempoDeEspera" gives the milliseconds a command waits for its
// answer (5000 when missing).

#include "IDriver.h"

#include <QJsonObject>

class QIODevice;

// The device (or "host:port") of a port number; empty when there is none.
QString DispositivoPuertoFiscal(int puerto);

class TCoDriver : public IDriver {
public:
    TCoDriver();
    ~TCoDriver() override;

    void setModelo(int modelo) override;
    int modelo() const override { return m_modelo; }
    int codigoError() const override { return m_codigo; }
    QString textoError() const override { return m_texto; }
    void setPuerto(int puerto) override { m_puerto = puerto; }
    void setBaudios(int baudios) override { m_baudios = baudios; }
    bool conectar() override;
    void desconectar() override;

    bool Cancelar() override;
    bool DatosCliente(const QString& aNombre, int aTipoDeDocumento, const QString& aDocumento, int aResponsIVA,
        const QString& aDireccion) override;
    bool DocumentoAsociado(int codigo, const QString& numero) override;
    bool AbrirComprobante(int aTipoDeComprobante) override;
    bool ImprimirItem2g(const QString& descripcion, double cantidad, double precio, double porcIVA, int tipoImpInterno,
        double magnitudImpInterno, int modoDisplay, int modoBaseTotal, double unidadReferencia,
        const QString& codigoInterno, int codigoProducto, int unidadMedida) override;
    bool ImprimirItemNegativo(const QString& descripcion, double precio) override;
    bool ImprimirDescuentoGeneral(const QString& aDescripcion, double aMonto) override;
    bool ImprimirPago2g(const QString& g2Descripcion, double g2monto, const QString& g2DescripcionAdicional,
        int g2CodigoFormaPago, int g2Cuotas, const QString& g2Cupones, const QString& g2Referencia) override;
    bool CerrarComprobante() override;
    qint64 UltimoNumero(int codigo) override;
    bool CierreX() override;
    bool CierreZ() override;
    TRUltimoCierreFiscal UltimoCierre() override;
    bool ReporteRG3651(const QString& desde, const QString& hasta, const QString& archivo, int opcion) override;
    bool Continuar() override;
    bool Reimprimir(int codigo, double numero) override;
    bool ReimprimirZ(qint64 desde, qint64 hasta, int opcion) override;
    QStringList DatosInicializacion() override;

private:
    // Sends the command and waits for its answer; false (with the printer's code and text) when
    // the printer refused it. Throws ErrorDriverFiscal when there is no answer.
    bool enviar(const QString& comando, const QJsonObject& parametros = {});
    bool cierre(const QString& tipo);

    int m_modelo = 0;
    int m_puerto = 0;
    int m_baudios = 9600;
    int m_codigo = 0;
    QString m_texto;
    int m_sec = 0;
    QIODevice* m_dispositivo = nullptr;
    QJsonObject m_respuesta;
    TRUltimoCierreFiscal m_ultimoCierre;
    QString m_archivoReporte;
};
