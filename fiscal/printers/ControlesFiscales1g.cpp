#include "ControlesFiscales1g.h"

#include "CoDriver.h"
#include "Cp1252.h"
#include "IDriver.h"
#include "TramaFiscal1g.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>

using namespace TramaFiscal1g;

namespace {

QByteArray numero(double v, int decimales)
{
    return QByteArray::number(v, 'f', decimales);
}

QString texto(const QByteArray& b)
{
    return DesdeCp1252(b);
}

qint64 ahoraMs()
{
    static QElapsedTimer reloj;
    if (!reloj.isValid())
        reloj.start();
    return reloj.elapsed();
}

// The DNFH kinds (the open command's first field) and the controller state each one leaves.
int estadoDNFH(const QByteArray& tipo)
{
    if (tipo == "R" || tipo == "S" || tipo == "4")
        return THASAR::S_CREDIT_NOTE;
    if (tipo == "r")
        return THASAR::S_EMBARK;
    return THASAR::S_DNFH_RECEIPT_OPENED;
}

} // namespace

// ---- Link -----------------------------------------------------------------------------------------

TEnlaceFiscal1g::TEnlaceFiscal1g()
    : m_secuencia(kUltimaSecuencia)
{
}

TEnlaceFiscal1g::~TEnlaceFiscal1g()
{
    cerrar();
}

bool TEnlaceFiscal1g::abrir(int puerto, int baudios)
{
    cerrar();
    const QString dispositivo = DispositivoPuertoFiscal(puerto);
    if (!dispositivo.startsWith(QLatin1Char('/')))
        return false;
    auto serie = std::make_unique<QSerialPort>(dispositivo);
    serie->setBaudRate(baudios > 0 ? baudios : 9600);
    serie->setDataBits(QSerialPort::Data8);
    serie->setParity(QSerialPort::NoParity);
    serie->setStopBits(QSerialPort::OneStop);
    serie->setFlowControl(QSerialPort::NoFlowControl);
    if (!serie->open(QIODevice::ReadWrite))
        return false;
    m_puerto = std::move(serie);
    m_pendiente.clear();
    return true;
}

void TEnlaceFiscal1g::cerrar()
{
    if (m_puerto)
        m_puerto->close();
    m_puerto.reset();
    m_pendiente.clear();
}

bool TEnlaceFiscal1g::abierto() const
{
    return m_puerto && m_puerto->isOpen();
}

void TEnlaceFiscal1g::purgar()
{
    if (!m_puerto)
        return;
    m_puerto->clear();
    m_puerto->readAll();
    m_pendiente.clear();
}

void TEnlaceFiscal1g::exigirAbierto(const QByteArray& comando)
{
    if (!abierto())
        throw ErrorDriverFiscal(
            QStringLiteral("Controlador fiscal sin conexión (%1)").arg(QString::fromLatin1(comando.toHex())));
}

void TEnlaceFiscal1g::iniciarEnvio(const QByteArray& comando, const QList<QByteArray>& campos)
{
    exigirAbierto(comando);
    m_secuencia = Siguiente(m_secuencia);
    m_comando = comando;
    m_respuesta.clear();
    m_puerto->write(Armar(Trama { m_secuencia, comando, campos }));
    QDeadlineTimer escritura(m_espera);
    while (m_puerto->bytesToWrite() > 0 && !escritura.hasExpired())
        m_puerto->waitForBytesWritten(int(qMax<qint64>(1, escritura.remainingTime())));
    m_limite = ahoraMs() + m_espera;
}

int TEnlaceFiscal1g::sondear()
{
    if (!m_respuesta.isEmpty())
        return 0;
    if (!abierto())
        return 3;
    if (m_pendiente.isEmpty() && m_puerto->bytesAvailable() == 0)
        m_puerto->waitForReadyRead(int(qBound<qint64>(qint64(1), m_limite - ahoraMs(), qint64(50))));
    const QByteArray llegado = m_puerto->readAll();
    if (!llegado.isEmpty()) {
        m_pendiente.append(llegado);
        m_limite = ahoraMs() + m_espera;
    }
    if (!m_pendiente.isEmpty() && (m_pendiente.front() == kDC2 || m_pendiente.front() == kDC4)) {
        m_pendiente.remove(0, 1);
        return 2;
    }
    for (;;) {
        Trama t;
        const Lectura l = Extraer(m_pendiente, t);
        if (l == Lectura::Invalida)
            throw ErrorDriverFiscal(QStringLiteral("Respuesta inválida del controlador fiscal (%1)")
                                        .arg(QString::fromLatin1(m_comando.toHex())));
        if (l == Lectura::Incompleta)
            break;
        // A late answer to an earlier command is skipped.
        if (t.secuencia != m_secuencia)
            continue;
        m_respuesta = t.campos;
        // An answer always carries both status words.
        while (m_respuesta.size() < 2)
            m_respuesta.append("0000");
        return 0;
    }
    return ahoraMs() >= m_limite ? 3 : 2;
}

QList<QByteArray> TEnlaceFiscal1g::enviar(const QByteArray& comando, const QList<QByteArray>& campos)
{
    iniciarEnvio(comando, campos);
    for (;;) {
        const int s = sondear();
        if (s == 0)
            return m_respuesta;
        if (s == 3)
            throw ErrorDriverFiscal(QStringLiteral("El controlador fiscal no responde (%1)")
                                        .arg(QString::fromLatin1(comando.toHex())));
    }
}

TEstadoFiscal1g LeerEstadoFiscal1g(const QList<QByteArray>& campos)
{
    TEstadoFiscal1g e;
    e.impresora = quint16(campos.value(0).toUInt(nullptr, 16));
    e.fiscal = quint16(campos.value(1).toUInt(nullptr, 16));
    return e;
}

// ---- Hasar ----------------------------------------------------------------------------------------

void THASAR::Comenzar()
{
    m_enlace.setTiempoDeEspera(TiempoDeEspera > 0 ? TiempoDeEspera : 5000);
    if (!m_enlace.abrir(Puerto, Baudios))
        throw ErrorDriverFiscal(QStringLiteral("No se puede abrir el puerto del controlador fiscal (%1)").arg(Puerto));
    m_controlador = S_NONE;
    PedidoDeStatus();
}

void THASAR::Finalizar()
{
    m_enlace.cerrar();
}

void THASAR::comando(char codigo, const QList<QByteArray>& campos)
{
    comando(QByteArray(1, codigo), campos);
}

void THASAR::comando(const QByteArray& codigo, const QList<QByteArray>& campos)
{
    if (codigo == QByteArray(1, char(0x80)))
        m_abriendo = estadoDNFH(campos.value(0));
    else if (codigo == "@")
        m_abriendo = S_FISCAL_RECEIPT_OPENED;
    m_respuesta = m_enlace.enviar(codigo, campos);
    m_estado = LeerEstadoFiscal1g(m_respuesta);
    // The state follows the fiscal status word; which kind of non-fiscal document is open is
    // known from the command that opened it.
    if (m_estado.fiscal & 0x1000)
        m_controlador = S_FISCAL_RECEIPT_OPENED;
    else if (m_estado.fiscal & 0x2000)
        m_controlador = (m_abriendo == S_CREDIT_NOTE || m_abriendo == S_EMBARK) ? m_abriendo : S_DNFH_RECEIPT_OPENED;
    else
        m_controlador = S_RECEIPT_NOT_OPENED;
}

void THASAR::Enviar(const QString& raw)
{
    if (raw.isEmpty())
        return;
    QList<QByteArray> campos;
    const QString resto = raw.mid(1);
    if (!resto.isEmpty()) {
        QStringList partes = resto.split(QChar(28));
        if (partes.first().isEmpty())
            partes.removeFirst();
        for (const QString& p : partes)
            campos << ACp1252(p);
    }
    comando(QByteArray(1, char(raw.at(0).unicode() & 0xFF)), campos);
}

QString THASAR::Get_Respuesta(int n) const
{
    if (n == 0) {
        QByteArray todo;
        for (int i = 0; i < m_respuesta.size(); ++i) {
            if (i)
                todo.append(kFS);
            todo.append(m_respuesta.at(i));
        }
        return texto(todo);
    }
    return texto(m_respuesta.value(n - 1));
}

void THASAR::PedidoDeStatus()
{
    comando('*');
}

void THASAR::ReporteX()
{
    comando('9', { "X" });
}

void THASAR::ReporteZ()
{
    comando('9', { "Z" });
}

void THASAR::TratarDeCancelarTodo()
{
    comando(char(0x98));
}

void THASAR::AbrirComprobanteFiscal(int tipo)
{
    comando('@', { QByteArray(1, char(tipo)), "T" });
}

void THASAR::ImprimirItem(const QString& t, double cantidad, double precio, double iva, double impInternos)
{
    comando('B', { ACp1252(t), numero(cantidad, 4), numero(precio, 2), numero(iva, 2), "M", numero(impInternos, 2),
                     "0", PrecioBase ? "B" : "T" });
}

void THASAR::CerrarComprobanteFiscal()
{
    comando('E');
}

void THASAR::AbrirDNFH(int tipo)
{
    comando(QByteArray(1, char(0x80)), { QByteArray(1, char(tipo)), "T" });
}

void THASAR::CerrarDNFH()
{
    comando(QByteArray(1, char(0x81)), {});
}

void THASAR::ImprimirItemEnRemito(const QString& t, double cantidad)
{
    comando(QByteArray(1, char(0x82)), { ACp1252(t), numero(cantidad, 4), "0" });
}

void THASAR::Set_DocumentoDeReferencia(int linea, const QString& t)
{
    comando(QByteArray(1, char(0x93)), { QByteArray::number(linea), ACp1252(t) });
}

void THASAR::ObtenerCAIUltimoDocumentoA()
{
    comando(QByteArray(1, char(0xA1)), {});
}

QString THASAR::Get_Encabezado(int linea)
{
    comando('^', { QByteArray::number(linea) });
    return Get_Respuesta(3);
}

void THASAR::Set_Encabezado(int linea, const QString& t)
{
    comando(']', { QByteArray::number(linea), ACp1252(t) });
}

void THASAR::ConfigurarControlador(int parametro, const QString& valor)
{
    comando('e', { QByteArray::number(parametro), ACp1252(valor) });
}

QStringList THASAR::ObtenerConfiguracion()
{
    comando('f');
    QStringList r;
    for (int i = 3; i < 3 + 17; ++i)
        r << Get_Respuesta(i);
    return r;
}

void THASAR::ConfigurarControladorPorBloque(double limiteConsFinal, double limiteTiqueFactura,
    double porcIvaNoInscripto, int copias, bool imprimeCambio, bool leyendasOpcionales, bool cortePapel)
{
    comando('d', { numero(limiteConsFinal, 2), numero(limiteTiqueFactura, 2), numero(porcIvaNoInscripto, 2),
                     QByteArray::number(copias), imprimeCambio ? "P" : "N", leyendasOpcionales ? "P" : "N",
                     cortePapel ? "F" : "N" });
}

void THASAR::ReporteZIndividualPorNumero(int n)
{
    comando('<', { QByteArray::number(n), "N" });
}

void THASAR::ReporteZPorNumeros(int desde, int hasta, bool global)
{
    comando(':', { QByteArray::number(desde), QByteArray::number(hasta), global ? "T" : "N" });
}

void THASAR::ReporteZPorFechas(const QDate& desde, const QDate& hasta, bool global)
{
    comando(';', { desde.toString(QStringLiteral("yyMMdd")).toLatin1(), hasta.toString(QStringLiteral("yyMMdd")).toLatin1(),
                     global ? "T" : "N" });
}

void THASAR::CapacidadRestante()
{
    comando(QByteArray(1, char(0xA2)), {});
}

QDateTime THASAR::FechaHoraFiscal()
{
    comando('Y');
    const QDate f = QDate::fromString(Get_Respuesta(3), QStringLiteral("yyMMdd")).addYears(100);
    const QTime h = QTime::fromString(Get_Respuesta(4), QStringLiteral("HHmmss"));
    return QDateTime(f, h);
}

void THASAR::setFechaHoraFiscal(const QDateTime& valor)
{
    comando('X', { valor.date().toString(QStringLiteral("yyMMdd")).toLatin1(),
                     valor.time().toString(QStringLiteral("HHmmss")).toLatin1() });
}

QString THASAR::Version() const
{
    return QStringLiteral("1.0");
}

// ---- Epson TM-U220 --------------------------------------------------------------------------------

void TEpsonFPHostControl::OpenPort()
{
    if (m_enlace.abierto())
        return;
    if (!m_enlace.abrir(CommPort + 1, 9600))
        throw ErrorDriverFiscal(
            QStringLiteral("No se puede abrir el puerto del controlador fiscal (%1)").arg(CommPort + 1));
}

void TEpsonFPHostControl::ClosePort()
{
    m_enlace.cerrar();
    m_state = 0;
}

void TEpsonFPHostControl::Purge()
{
    m_enlace.purgar();
}

void TEpsonFPHostControl::AddDataField(const QByteArray& campo)
{
    m_campos << campo;
}

bool TEpsonFPHostControl::SendCommand()
{
    const QList<QByteArray> campos = m_campos;
    m_campos.clear();
    m_respuesta.clear();
    m_estado = TEstadoFiscal1g();
    if (campos.isEmpty())
        return false;
    m_enlace.iniciarEnvio(campos.first(), campos.mid(1));
    m_state = 2;
    return true;
}

int TEpsonFPHostControl::State()
{
    if (m_state != 2)
        return m_state;
    m_state = m_enlace.sondear();
    if (m_state == 0) {
        m_respuesta = m_enlace.respuesta();
        m_estado = LeerEstadoFiscal1g(m_respuesta);
    }
    return m_state;
}

QString TEpsonFPHostControl::GetExtraField(int n) const
{
    return texto(m_respuesta.value(2 + n));
}

bool TEpsonFPHostControl::Resultado() const
{
    return m_state == 0 && !m_respuesta.isEmpty() && m_respuesta.value(2).toUInt(nullptr, 16) == 0
        && !m_estado.errorFiscal() && !m_estado.errorMecanico();
}

// ---- Epson LX-300 ---------------------------------------------------------------------------------

bool TEpsonLX300::Comando(char codigo, const QStringList& campos)
{
    if (!m_enlace.abierto() && !m_enlace.abrir(Puerto, Velocidad.toInt()))
        throw ErrorDriverFiscal(QStringLiteral("No se puede abrir el puerto del controlador fiscal (%1)").arg(Puerto));
    QList<QByteArray> c;
    for (const QString& s : campos)
        c << ACp1252(s);
    m_respuesta = m_enlace.enviar(QByteArray(1, codigo), c);
    m_estado = LeerEstadoFiscal1g(m_respuesta);
    return !m_estado.errorFiscal() && !m_estado.errorMecanico();
}

QString TEpsonLX300::Respuesta(int n) const
{
    return texto(m_respuesta.value(n - 1));
}
