#include "FiscalSimulado.h"

#include "ProtocoloFiscal.h"
#include "qmkCompress.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

using namespace ProtocoloFiscal;

namespace {

const QString kAbierto = QStringLiteral("Abierto");
const QString kPendiente = QStringLiteral("Pendiente");

QJsonObject error(int codigo, const QString& mensaje)
{
    return QJsonObject { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Mensaje"), mensaje } };
}

// Commands that only read the printer's memory work without paper and with the cover open.
bool esConsulta(const QString& comando)
{
    return comando.startsWith(QLatin1String("Consultar")) || comando == QLatin1String("Cancelar");
}

bool esLetraA(int codigo)
{
    return codigo == 1 || codigo == 4 || codigo == 7;
}

QJsonObject inicializacionPorDefecto()
{
    return QJsonObject { { QStringLiteral("NumeroSerie"), QStringLiteral("SIM0000001") },
        { QStringLiteral("CUIT"), QStringLiteral("30712345678") },
        { QStringLiteral("RazonSocial"), QStringLiteral("Ferretería Sur SA") },
        { QStringLiteral("FechaInicializacion"), QStringLiteral("010124") },
        { QStringLiteral("NumeroPos"), QStringLiteral("0003") },
        { QStringLiteral("FechaInicioActividades"), QStringLiteral("010120") },
        { QStringLiteral("IngresosBrutos"), QStringLiteral("901-123456-7") },
        { QStringLiteral("ResponsabilidadIVA"), QStringLiteral("I") } };
}

// Writes everything, going on after a partial write.
bool escribirTodo(int fd, const QByteArray& datos)
{
    qsizetype hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t n = ::write(fd, datos.constData() + hecho, size_t(datos.size() - hecho));
        if (n <= 0)
            return false;
        hecho += n;
    }
    return true;
}

} // namespace

TFiscalSimulado::TFiscalSimulado(QString archivoEstado, QString archivoRegistro)
    : m_archivoEstado(std::move(archivoEstado))
    , m_archivoRegistro(std::move(archivoRegistro))
{
}

void TFiscalSimulado::cargar()
{
    QFile f(m_archivoEstado);
    m_estado = QJsonObject();
    if (f.open(QIODevice::ReadOnly))
        m_estado = QJsonDocument::fromJson(f.readAll()).object();
    if (!m_estado.contains(QStringLiteral("Inicializacion")))
        m_estado.insert(QStringLiteral("Inicializacion"), inicializacionPorDefecto());
}

void TFiscalSimulado::guardar() const
{
    QFile f(m_archivoEstado + QStringLiteral(".nuevo"));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QJsonDocument(m_estado).toJson());
    f.close();
    // Replaced whole, so a reader never sees half a memory.
    std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(m_archivoEstado).constData());
}

void TFiscalSimulado::registrar(const QJsonObject& pedido) const
{
    if (m_archivoRegistro.isEmpty())
        return;
    QJsonObject sinSec = pedido;
    sinSec.remove(QStringLiteral("Sec"));
    QFile f(m_archivoRegistro);
    if (f.open(QIODevice::Append))
        f.write(QJsonDocument(sinSec).toJson(QJsonDocument::Compact) + '\n');
}

QByteArray TFiscalSimulado::atender(const QByteArray& linea)
{
    QJsonObject pedido;
    if (!LeerTrama(linea, pedido))
        return Trama(Respuesta(QJsonObject(), kErrorDatos, QStringLiteral("Trama inválida"), {}));
    cargar();
    registrar(pedido);
    const QString comando = pedido.value(QStringLiteral("Comando")).toString();
    QJsonObject llamadas = m_estado.value(QStringLiteral("Llamadas")).toObject();
    const int vez = llamadas.value(comando).toInt() + 1;
    llamadas.insert(comando, vez);
    m_estado.insert(QStringLiteral("Llamadas"), llamadas);

    QJsonObject resultado;
    if (m_estado.value(QStringLiteral("SinRespuesta")).toBool()) {
        guardar();
        return {};
    }
    for (const QJsonValue& v : m_estado.value(QStringLiteral("Fallas")).toArray()) {
        const QJsonObject falla = v.toObject();
        if (falla.value(QStringLiteral("Comando")).toString() == comando
            && falla.value(QStringLiteral("Vez")).toInt() == vez)
            resultado = error(falla.value(QStringLiteral("Codigo")).toInt(),
                falla.value(QStringLiteral("Mensaje")).toString());
    }
    if (resultado.isEmpty() && !esConsulta(comando)) {
        if (m_estado.value(QStringLiteral("SinPapel")).toBool())
            resultado = error(kErrorSinPapel, QStringLiteral("Impresora sin papel"));
        else if (m_estado.value(QStringLiteral("TapaAbierta")).toBool())
            resultado = error(kErrorTapaAbierta, QStringLiteral("Tapa de impresora abierta"));
    }
    if (resultado.isEmpty())
        resultado = ejecutar(pedido);
    guardar();
    const int codigo = resultado.take(QStringLiteral("Codigo")).toInt();
    const QString mensaje = resultado.take(QStringLiteral("Mensaje")).toString();
    return Trama(Respuesta(pedido, codigo, mensaje, resultado));
}

QJsonObject TFiscalSimulado::ejecutar(const QJsonObject& p)
{
    const QString comando = p.value(QStringLiteral("Comando")).toString();
    QJsonObject abierto = m_estado.value(kAbierto).toObject();
    QJsonObject pendiente = m_estado.value(kPendiente).toObject();
    QJsonObject ultimos = m_estado.value(QStringLiteral("Ultimos")).toObject();
    const bool hayAbierto = !abierto.isEmpty();
    auto sinAbierto = [] { return error(kErrorEstado, QStringLiteral("No hay un comprobante abierto")); };
    auto agregar = [&](const QString& lista, const QJsonObject& dato) {
        QJsonArray a = abierto.value(lista).toArray();
        a.append(dato);
        abierto.insert(lista, a);
        m_estado.insert(kAbierto, abierto);
    };
    auto sumar = [&](double importe) {
        abierto.insert(QStringLiteral("Total"), abierto.value(QStringLiteral("Total")).toDouble() + importe);
        m_estado.insert(kAbierto, abierto);
    };

    if (comando == QLatin1String("Cancelar")) {
        m_estado.remove(kAbierto);
        m_estado.remove(kPendiente);
        return {};
    }
    if (comando == QLatin1String("CargarDatosCliente") || comando == QLatin1String("CargarDocumentoAsociado")) {
        if (hayAbierto)
            return error(kErrorEstado, QStringLiteral("Comando inválido con un comprobante abierto"));
        QJsonObject dato = p;
        dato.remove(QStringLiteral("Sec"));
        dato.remove(QStringLiteral("Comando"));
        if (comando == QLatin1String("CargarDatosCliente")) {
            pendiente.insert(QStringLiteral("Cliente"), dato);
        } else {
            QJsonArray a = pendiente.value(QStringLiteral("Asociados")).toArray();
            a.append(dato);
            pendiente.insert(QStringLiteral("Asociados"), a);
        }
        m_estado.insert(kPendiente, pendiente);
        return {};
    }
    if (comando == QLatin1String("AbrirDocumento")) {
        const int codigo = p.value(QStringLiteral("CodigoComprobante")).toInt();
        if (hayAbierto)
            return error(kErrorEstado, QStringLiteral("Ya hay un comprobante abierto"));
        if (!QList<int> { 1, 2, 4, 5, 7, 8 }.contains(codigo))
            return error(kErrorDatos, QStringLiteral("Código de comprobante inválido"));
        if ((esLetraA(codigo) || codigo == 8) && !pendiente.contains(QStringLiteral("Cliente")))
            return error(kErrorEstado, QStringLiteral("Faltan los datos del cliente"));
        abierto = pendiente;
        abierto.insert(QStringLiteral("Codigo"), codigo);
        abierto.insert(QStringLiteral("Total"), 0.0);
        m_estado.insert(kAbierto, abierto);
        m_estado.remove(kPendiente);
        return {};
    }
    if (comando == QLatin1String("ImprimirItem")) {
        if (!hayAbierto)
            return sinAbierto();
        const double cantidad = p.value(QStringLiteral("Cantidad")).toDouble();
        const double precio = p.value(QStringLiteral("PrecioUnitario")).toDouble();
        const double iva = p.value(QStringLiteral("AlicuotaIVA")).toDouble();
        if (cantidad <= 0 || precio < 0)
            return error(kErrorDatos, QStringLiteral("Campo de datos inválido"));
        const bool a = esLetraA(abierto.value(QStringLiteral("Codigo")).toInt());
        agregar(QStringLiteral("Items"), { { QStringLiteral("Descripcion"), p.value(QStringLiteral("Descripcion")) },
                                            { QStringLiteral("Cantidad"), cantidad },
                                            { QStringLiteral("Precio"), precio } });
        sumar(cantidad * precio * (a ? 1 + iva / 100 : 1));
        return {};
    }
    if (comando == QLatin1String("ImprimirItemNegativo")) {
        if (!hayAbierto)
            return sinAbierto();
        const double precio = p.value(QStringLiteral("PrecioUnitario")).toDouble();
        agregar(QStringLiteral("Items"), { { QStringLiteral("Descripcion"), p.value(QStringLiteral("Descripcion")) },
                                            { QStringLiteral("Cantidad"), -1 },
                                            { QStringLiteral("Precio"), precio } });
        sumar(-precio);
        return {};
    }
    if (comando == QLatin1String("ImprimirDescuentoGeneral")) {
        if (!hayAbierto)
            return sinAbierto();
        const double monto = p.value(QStringLiteral("Monto")).toDouble();
        agregar(QStringLiteral("Descuentos"), { { QStringLiteral("Descripcion"), p.value(QStringLiteral("Descripcion")) },
                                                 { QStringLiteral("Monto"), monto } });
        sumar(-monto);
        return {};
    }
    if (comando == QLatin1String("ImprimirPago")) {
        if (!hayAbierto)
            return sinAbierto();
        agregar(QStringLiteral("Pagos"), { { QStringLiteral("Monto"), p.value(QStringLiteral("Monto")) },
                                            { QStringLiteral("CodigoFormaPago"), p.value(QStringLiteral("CodigoFormaPago")) } });
        return {};
    }
    if (comando == QLatin1String("CerrarDocumento")) {
        if (!hayAbierto)
            return sinAbierto();
        const QString codigo = QString::number(abierto.value(QStringLiteral("Codigo")).toInt());
        const double numero = ultimos.value(codigo).toDouble() + 1;
        ultimos.insert(codigo, numero);
        m_estado.insert(QStringLiteral("Ultimos"), ultimos);
        const bool credito = codigo == QLatin1String("7") || codigo == QLatin1String("8");
        const double total = abierto.value(QStringLiteral("Total")).toDouble();
        m_estado.insert(QStringLiteral("TotalDia"),
            m_estado.value(QStringLiteral("TotalDia")).toDouble() + (credito ? -total : total));
        m_estado.remove(kAbierto);
        return { { QStringLiteral("Numero"), numero } };
    }
    if (comando == QLatin1String("ConsultarUltimoNumero"))
        return { { QStringLiteral("Numero"),
            ultimos.value(QString::number(p.value(QStringLiteral("CodigoComprobante")).toInt())).toDouble() } };
    if (comando == QLatin1String("CerrarJornadaFiscal")) {
        if (hayAbierto)
            return error(kErrorEstado, QStringLiteral("Hay un comprobante abierto"));
        const bool z = p.value(QStringLiteral("Reporte")).toString() == QLatin1String("Z");
        const QString contador = z ? QStringLiteral("CierresZ") : QStringLiteral("CierresX");
        const double numero = m_estado.value(contador).toDouble() + 1;
        const double total = m_estado.value(QStringLiteral("TotalDia")).toDouble();
        m_estado.insert(contador, numero);
        if (z)
            m_estado.insert(QStringLiteral("TotalDia"), 0.0);
        return { { QStringLiteral("Numero"), numero }, { QStringLiteral("Total"), total } };
    }
    if (comando == QLatin1String("ObtenerPrimerBloqueReporteElectronico")) {
        const QString desde = p.value(QStringLiteral("FechaDesde")).toString();
        const QString hasta = p.value(QStringLiteral("FechaHasta")).toString();
        static const QRegularExpression seisDigitos(QStringLiteral("^\\d{6}$"));
        if (!seisDigitos.match(desde).hasMatch() || !seisDigitos.match(hasta).hasMatch())
            return error(kErrorDatos, QStringLiteral("Fechas inválidas"));
        return bloquesReporte(desde, hasta);
    }
    if (comando == QLatin1String("ObtenerSiguienteBloqueReporteElectronico")) {
        QJsonArray bloques = m_estado.value(QStringLiteral("Reporte")).toArray();
        if (bloques.isEmpty())
            return { { QStringLiteral("Fin"), true } };
        const QJsonValue bloque = bloques.takeAt(0);
        m_estado.insert(QStringLiteral("Reporte"), bloques);
        return { { QStringLiteral("Bloque"), bloque }, { QStringLiteral("Fin"), false } };
    }
    if (comando == QLatin1String("CopiarComprobante")) {
        const double numero = p.value(QStringLiteral("NumeroComprobante")).toDouble();
        const double ultimo =
            ultimos.value(QString::number(p.value(QStringLiteral("CodigoComprobante")).toInt())).toDouble();
        if (numero < 1 || numero > ultimo)
            return error(kErrorDatos, QStringLiteral("Comprobante inexistente"));
        return {};
    }
    if (comando == QLatin1String("ReimprimirCierresZ")) {
        const double desde = p.value(QStringLiteral("Desde")).toDouble();
        const double hasta = p.value(QStringLiteral("Hasta")).toDouble();
        if (desde < 1 || hasta < desde || hasta > m_estado.value(QStringLiteral("CierresZ")).toDouble())
            return error(kErrorDatos, QStringLiteral("Cierre Z inexistente"));
        return {};
    }
    if (comando == QLatin1String("ConsultarDatosInicializacion"))
        return m_estado.value(QStringLiteral("Inicializacion")).toObject();
    return error(kErrorComandoDesconocido, QStringLiteral("Comando no reconocido"));
}

// The report of the period as a zip of the day files the memory holds, handed over in a few
// blocks: the first now, the others one per "continue".
QJsonObject TFiscalSimulado::bloquesReporte(const QString& desde, const QString& hasta)
{
    QTemporaryDir carpeta;
    const QString dia = carpeta.filePath(QStringLiteral("reporte"));
    QDir().mkpath(dia);
    QFile f(dia + QStringLiteral("/CTD_%1_%2.txt").arg(desde, hasta));
    if (!f.open(QIODevice::WriteOnly))
        return error(kErrorEstado, QStringLiteral("Memoria de trabajo no disponible"));
    f.write(QStringLiteral("Cierres Z: %1\r\nTotal del día: %2\r\n")
                .arg(m_estado.value(QStringLiteral("CierresZ")).toInt())
                .arg(m_estado.value(QStringLiteral("TotalDia")).toDouble(), 0, 'f', 2)
                .toLatin1());
    f.close();
    const QString zip = carpeta.filePath(QStringLiteral("reporte.zip"));
    if (!ComprimirArchivos(QString(), kMetodoCompresionZip, zip, { dia }))
        return error(kErrorEstado, QStringLiteral("Memoria de trabajo no disponible"));
    QFile z(zip);
    if (!z.open(QIODevice::ReadOnly))
        return error(kErrorEstado, QStringLiteral("Memoria de trabajo no disponible"));
    const QByteArray datos = z.readAll();
    const qsizetype tramo = datos.size() / 3 + 1;
    QJsonArray resto;
    for (qsizetype i = tramo; i < datos.size(); i += tramo)
        resto.append(QString::fromLatin1(datos.mid(i, tramo).toBase64()));
    m_estado.insert(QStringLiteral("Reporte"), resto);
    return { { QStringLiteral("Bloque"), QString::fromLatin1(datos.left(tramo).toBase64()) } };
}

namespace {

// Reads what fd has, hands it to atender and writes the answer's pieces with a short pause between
// them, as a printer that takes its time; false when the other end is gone.
bool atenderDescriptor(const AtenderBytes& atender, int fd, QByteArray& pendiente)
{
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0)
        return false;
    pendiente.append(buf, n);
    const QList<QByteArray> piezas = atender(pendiente);
    for (qsizetype i = 0; i < piezas.size(); ++i) {
        if (i > 0)
            ::usleep(10000);
        if (!piezas.at(i).isEmpty() && !escribirTodo(fd, piezas.at(i)))
            return false;
    }
    return true;
}

} // namespace

AtenderBytes TFiscalSimulado::porLineas()
{
    return [this](QByteArray& pendiente) {
        QList<QByteArray> r;
        qsizetype fin;
        while ((fin = pendiente.indexOf('\n')) >= 0) {
            const QByteArray linea = pendiente.left(fin + 1);
            pendiente.remove(0, fin + 1);
            r << atender(linea);
        }
        return r;
    };
}

bool TFiscalSimulado::servirTerminal()
{
    return ServirTerminal(porLineas());
}

bool TFiscalSimulado::servirTcp(quint16 puerto)
{
    return ServirTcp(puerto, porLineas());
}

bool ServirTerminal(const AtenderBytes& atender)
{
    const int maestro = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (maestro < 0 || ::grantpt(maestro) != 0 || ::unlockpt(maestro) != 0)
        return false;
    const char* nombre = ::ptsname(maestro);
    if (!nombre)
        return false;
    // Holding the terminal's own end open keeps the line up between one connection and the next.
    const int esclavo = ::open(nombre, O_RDWR | O_NOCTTY);
    if (esclavo < 0)
        return false;
    termios t {};
    ::tcgetattr(esclavo, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(esclavo, TCSANOW, &t);
    std::printf("%s\n", nombre);
    std::fflush(stdout);
    QByteArray pendiente;
    for (;;) {
        pollfd pf { maestro, POLLIN, 0 };
        if (::poll(&pf, 1, -1) < 0)
            return false;
        if (!atenderDescriptor(atender, maestro, pendiente))
            return false;
    }
}

bool ServirTcp(quint16 puerto, const AtenderBytes& atender)
{
    const int escucha = ::socket(AF_INET, SOCK_STREAM, 0);
    const int uno = 1;
    ::setsockopt(escucha, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in dir {};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    dir.sin_port = htons(puerto);
    if (::bind(escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || ::listen(escucha, 4) != 0)
        return false;
    socklen_t largo = sizeof dir;
    ::getsockname(escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
    std::printf("%u\n", unsigned(ntohs(dir.sin_port)));
    std::fflush(stdout);
    for (;;) {
        const int cliente = ::accept(escucha, nullptr, nullptr);
        if (cliente < 0)
            return false;
        QByteArray pendiente;
        while (atenderDescriptor(atender, cliente, pendiente)) { }
        ::close(cliente);
    }
}
