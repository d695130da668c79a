#include "CoDriver.h"

#include "ProtocoloFiscal.h"
#include "ZtWinReg.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <QTcpSocket>

namespace {

const QString kSeccion = QStringLiteral("ImpresoraFiscal");
// The driver's own codes, below the printer's.
constexpr int kErrorModelo = 901;

int tiempoDeEspera()
{
    const int ms = LeerIniInteger(kSeccion, QStringLiteral("TiempoDeEspera"));
    return ms > 0 ? ms : 5000;
}

} // namespace

QString DispositivoPuertoFiscal(int puerto)
{
    const QString valor = LeerIniString(kSeccion, QStringLiteral("Puerto%1").arg(puerto)).trimmed();
    if (!valor.isEmpty())
        return valor;
    return puerto > 0 ? QStringLiteral("/dev/ttyS%1").arg(puerto - 1) : QString();
}

std::unique_ptr<IDriver> CrearDriverFiscal()
{
    return std::make_unique<TCoDriver>();
}

TCoDriver::TCoDriver() = default;

TCoDriver::~TCoDriver()
{
    desconectar();
}

void TCoDriver::setModelo(int modelo)
{
    m_modelo = modelo;
    // Models are keys of the catalogue (1 to 255); anything else is no printer we know.
    if (modelo <= 0 || modelo > 255) {
        m_codigo = kErrorModelo;
        m_texto = QStringLiteral("Modelo de impresora fiscal desconocido : %1").arg(modelo);
    } else {
        m_codigo = 0;
        m_texto.clear();
    }
}

bool TCoDriver::conectar()
{
    desconectar();
    const QString destino = DispositivoPuertoFiscal(m_puerto);
    if (destino.isEmpty())
        return false;
    if (destino.startsWith(QLatin1Char('/'))) {
        auto* serie = new QSerialPort(destino);
        serie->setBaudRate(m_baudios);
        serie->setDataBits(QSerialPort::Data8);
        serie->setParity(QSerialPort::NoParity);
        serie->setStopBits(QSerialPort::OneStop);
        serie->setFlowControl(QSerialPort::NoFlowControl);
        if (!serie->open(QIODevice::ReadWrite)) {
            delete serie;
            return false;
        }
        m_dispositivo = serie;
    } else {
        const int dosPuntos = destino.lastIndexOf(QLatin1Char(':'));
        auto* socket = new QTcpSocket;
        socket->connectToHost(destino.left(dosPuntos), quint16(destino.mid(dosPuntos + 1).toUInt()));
        if (dosPuntos <= 0 || !socket->waitForConnected(tiempoDeEspera())) {
            delete socket;
            return false;
        }
        m_dispositivo = socket;
    }
    return true;
}

void TCoDriver::desconectar()
{
    if (!m_dispositivo)
        return;
    m_dispositivo->close();
    delete m_dispositivo;
    m_dispositivo = nullptr;
}

bool TCoDriver::enviar(const QString& comando, const QJsonObject& parametros)
{
    if (!m_dispositivo)
        throw ErrorDriverFiscal(QStringLiteral("Controlador fiscal sin conexión (%1)").arg(comando));
    const QJsonObject pedido = ProtocoloFiscal::Pedido(++m_sec, comando, parametros);
    m_dispositivo->write(ProtocoloFiscal::Trama(pedido));
    const QDeadlineTimer plazo(tiempoDeEspera());
    while (m_dispositivo->bytesToWrite() > 0 && !plazo.hasExpired())
        m_dispositivo->waitForBytesWritten(int(plazo.remainingTime()));
    for (;;) {
        while (m_dispositivo->canReadLine()) {
            const QByteArray linea = m_dispositivo->readLine();
            QJsonObject respuesta;
            if (!ProtocoloFiscal::LeerTrama(linea, respuesta))
                throw ErrorDriverFiscal(
                    QStringLiteral("Respuesta inválida del controlador fiscal (%1)").arg(comando));
            // A late answer to an earlier command is skipped.
            if (respuesta.value(QStringLiteral("Sec")).toInt() != m_sec)
                continue;
            m_respuesta = respuesta;
            m_codigo = respuesta.value(QStringLiteral("Codigo")).toInt();
            m_texto = respuesta.value(QStringLiteral("Mensaje")).toString();
            return respuesta.value(QStringLiteral("Resultado")).toString() == QLatin1String("OK");
        }
        const bool llego = !plazo.hasExpired()
            && m_dispositivo->waitForReadyRead(int(qMax<qint64>(1, plazo.remainingTime())));
        if (!llego && !m_dispositivo->canReadLine())
            throw ErrorDriverFiscal(QStringLiteral("El controlador fiscal no responde (%1)").arg(comando));
    }
}

bool TCoDriver::Cancelar()
{
    return enviar(QStringLiteral("Cancelar"));
}

bool TCoDriver::DatosCliente(const QString& aNombre, int aTipoDeDocumento, const QString& aDocumento,
    int aResponsIVA, const QString& aDireccion)
{
    return enviar(QStringLiteral("CargarDatosCliente"),
        { { QStringLiteral("RazonSocial"), aNombre }, { QStringLiteral("TipoDocumento"), aTipoDeDocumento },
            { QStringLiteral("NumeroDocumento"), aDocumento }, { QStringLiteral("ResponsabilidadIVA"), aResponsIVA },
            { QStringLiteral("Domicilio"), aDireccion } });
}

bool TCoDriver::DocumentoAsociado(int codigo, const QString& numero)
{
    return enviar(QStringLiteral("CargarDocumentoAsociado"),
        { { QStringLiteral("CodigoComprobante"), codigo }, { QStringLiteral("NumeroComprobante"), numero } });
}

bool TCoDriver::AbrirComprobante(int aTipoDeComprobante)
{
    return enviar(QStringLiteral("AbrirDocumento"), { { QStringLiteral("CodigoComprobante"), aTipoDeComprobante } });
}

bool TCoDriver::ImprimirItem2g(const QString& descripcion, double cantidad, double precio, double porcIVA,
    int tipoImpInterno, double magnitudImpInterno, int modoDisplay, int modoBaseTotal, double unidadReferencia,
    const QString& codigoInterno, int codigoProducto, int unidadMedida)
{
    return enviar(QStringLiteral("ImprimirItem"),
        { { QStringLiteral("Descripcion"), descripcion }, { QStringLiteral("Cantidad"), cantidad },
            { QStringLiteral("PrecioUnitario"), precio }, { QStringLiteral("AlicuotaIVA"), porcIVA },
            { QStringLiteral("TipoImpuestoInterno"), tipoImpInterno },
            { QStringLiteral("MagnitudImpuestoInterno"), magnitudImpInterno },
            { QStringLiteral("ModoDisplay"), modoDisplay }, { QStringLiteral("ModoBaseTotal"), modoBaseTotal },
            { QStringLiteral("UnidadReferencia"), unidadReferencia },
            { QStringLiteral("CodigoInterno"), codigoInterno }, { QStringLiteral("CodigoProducto"), codigoProducto },
            { QStringLiteral("UnidadMedida"), unidadMedida } });
}

bool TCoDriver::ImprimirItemNegativo(const QString& descripcion, double precio)
{
    return enviar(QStringLiteral("ImprimirItemNegativo"),
        { { QStringLiteral("Descripcion"), descripcion }, { QStringLiteral("PrecioUnitario"), precio } });
}

bool TCoDriver::ImprimirDescuentoGeneral(const QString& aDescripcion, double aMonto)
{
    return enviar(QStringLiteral("ImprimirDescuentoGeneral"),
        { { QStringLiteral("Descripcion"), aDescripcion }, { QStringLiteral("Monto"), aMonto } });
}

bool TCoDriver::ImprimirPago2g(const QString& g2Descripcion, double g2monto, const QString& g2DescripcionAdicional,
    int g2CodigoFormaPago, int g2Cuotas, const QString& g2Cupones, const QString& g2Referencia)
{
    return enviar(QStringLiteral("ImprimirPago"),
        { { QStringLiteral("Descripcion"), g2Descripcion }, { QStringLiteral("Monto"), g2monto },
            { QStringLiteral("DescripcionAdicional"), g2DescripcionAdicional },
            { QStringLiteral("CodigoFormaPago"), g2CodigoFormaPago }, { QStringLiteral("Cuotas"), g2Cuotas },
            { QStringLiteral("Cupones"), g2Cupones }, { QStringLiteral("Referencia"), g2Referencia } });
}

bool TCoDriver::CerrarComprobante()
{
    return enviar(QStringLiteral("CerrarDocumento"));
}

qint64 TCoDriver::UltimoNumero(int codigo)
{
    if (!enviar(QStringLiteral("ConsultarUltimoNumero"), { { QStringLiteral("CodigoComprobante"), codigo } }))
        return 0;
    return qint64(m_respuesta.value(QStringLiteral("Numero")).toDouble());
}

bool TCoDriver::cierre(const QString& tipo)
{
    if (!enviar(QStringLiteral("CerrarJornadaFiscal"), { { QStringLiteral("Reporte"), tipo } }))
        return false;
    m_ultimoCierre.Numero = qint64(m_respuesta.value(QStringLiteral("Numero")).toDouble());
    m_ultimoCierre.Total = m_respuesta.value(QStringLiteral("Total")).toDouble();
    return true;
}

bool TCoDriver::CierreX()
{
    return cierre(QStringLiteral("X"));
}

bool TCoDriver::CierreZ()
{
    return cierre(QStringLiteral("Z"));
}

TRUltimoCierreFiscal TCoDriver::UltimoCierre()
{
    return m_ultimoCierre;
}

bool TCoDriver::ReporteRG3651(const QString& desde, const QString& hasta, const QString& archivo, int opcion)
{
    m_archivoReporte.clear();
    if (!enviar(QStringLiteral("ObtenerPrimerBloqueReporteElectronico"),
            { { QStringLiteral("FechaDesde"), desde }, { QStringLiteral("FechaHasta"), hasta },
                { QStringLiteral("Opcion"), opcion } }))
        return false;
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        throw ErrorDriverFiscal(QStringLiteral("No se puede escribir el archivo ") + archivo);
    f.write(QByteArray::fromBase64(m_respuesta.value(QStringLiteral("Bloque")).toString().toLatin1()));
    m_archivoReporte = archivo;
    return true;
}

bool TCoDriver::Continuar()
{
    if (m_archivoReporte.isEmpty())
        return false;
    if (!enviar(QStringLiteral("ObtenerSiguienteBloqueReporteElectronico"))
        || m_respuesta.value(QStringLiteral("Fin")).toBool()) {
        m_archivoReporte.clear();
        return false;
    }
    QFile f(m_archivoReporte);
    if (!f.open(QIODevice::Append))
        throw ErrorDriverFiscal(QStringLiteral("No se puede escribir el archivo ") + m_archivoReporte);
    f.write(QByteArray::fromBase64(m_respuesta.value(QStringLiteral("Bloque")).toString().toLatin1()));
    return true;
}

bool TCoDriver::Reimprimir(int codigo, double numero)
{
    return enviar(QStringLiteral("CopiarComprobante"),
        { { QStringLiteral("CodigoComprobante"), codigo }, { QStringLiteral("NumeroComprobante"), numero } });
}

bool TCoDriver::ReimprimirZ(qint64 desde, qint64 hasta, int opcion)
{
    return enviar(QStringLiteral("ReimprimirCierresZ"),
        { { QStringLiteral("Desde"), double(desde) }, { QStringLiteral("Hasta"), double(hasta) },
            { QStringLiteral("Opcion"), opcion } });
}

QStringList TCoDriver::DatosInicializacion()
{
    if (!enviar(QStringLiteral("ConsultarDatosInicializacion")))
        return {};
    QStringList r;
    for (const char* campo : { "NumeroSerie", "CUIT", "RazonSocial", "FechaInicializacion", "NumeroPos",
             "FechaInicioActividades", "IngresosBrutos", "ResponsabilidadIVA" })
        r << m_respuesta.value(QLatin1String(campo)).toString();
    return r;
}
