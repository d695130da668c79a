/*
 * Builds a plain-text ticket from the open document snapshot and sends it to a serial printer.
 * Data flows one way: the entry function copies the snapshot into a ticket structure, the text
 * builder turns that into fixed-width lines repeated per copy, and the sender writes the encoded
 * bytes to the device. Building the text needs no printer or database. Sending failures end up in
 * the log and in a boolean result.
 */
#include "ImprimeTicketComandera.h"

#include "Cp1252.h"
#include "DtMod.h"
#include "DtModComprobantesImpGral.h"
#include "ZtWinReg.h"
#include "qmkLog.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace {

const QString kSeccion = QStringLiteral("Comandera");
constexpr int kAncho = 40;
constexpr int kLineasAvance = 8;
constexpr int kEsperaEscrituraMs = 10000;

QString numero(double v)
{
    return FormatFloat(QStringLiteral("0.00"), v);
}

// Pads on the left, so the text ends up against the right edge of its column. The width passes
// through a quint8 and must stay below 256.
QString aLaIzquierda(const QString& texto, int ancho)
{
    return RellenarIzquierda(texto, quint8(ancho), u' ');
}

// The column widths add up to the 40 characters of the ticket. An article line is 5 + 1 + 20 + 1 +
// 5 + 8, and the payment line is 12 + 9 + 10 + 9; changing one width means taking the difference
// from another.
QStringList lineasTicket(const TTicketComandera& t)
{
    const QString igual(kAncho, u'=');
    QStringList l;
    l << CentrarTexto(t.nombreFantasia, kAncho) << CentrarTexto(t.direccion, kAncho)
      << CentrarTexto(t.telefono, kAncho) << QString();
    l << QStringLiteral("Fecha : ") + t.fechaHora.toString(QStringLiteral("dd/MM/yy"))
            + QStringLiteral(" Hora : ") + t.fechaHora.toString(QStringLiteral("HH:mm"));
    l << QStringLiteral("Nro.  : ") + RellenarIzquierda(t.numero, 8, u'0');
    l << igual;
    l << QStringLiteral(" Cli. : ") + t.cliente + QStringLiteral(" (") + t.codigoCliente + u')';
    l << QStringLiteral(" Tel. : ") + t.telefonoCliente;
    l << QStringLiteral(" Dir. : ") + t.direccionCliente;
    l << igual << QStringLiteral(" Cod.  Descripcion         Cant. Importe") << igual;
    for (const TRenglonTicketComandera& r : t.renglones)
        l << r.codigo.left(5) + u' ' + RellenarDerecha(r.descripcion, 20, u' ') + u' '
                + aLaIzquierda(numero(r.cantidad), 5) + aLaIzquierda(numero(r.cantidad * r.precioFinal), 8);
    l << igual;
    l << QStringLiteral("                      TOTAL : ") + aLaIzquierda(numero(t.total), 10);
    l << igual;
    l << QStringLiteral(" PAGA CON : ") + aLaIzquierda(numero(t.efectivoRecibido), 9)
            + QStringLiteral(" VUELTO : ")
            + aLaIzquierda(numero(VueltoComprobante(t.efectivoRecibido, t.total)), 9);
    l << QString() << QStringLiteral("      *** GRACIAS POR TU COMPRA ***     ");
    // Blank lines belong to the ticket itself, so they also separate one copy from the next.
    for (int i = 0; i < kLineasAvance; ++i)
        l << QString();
    return l;
}

// Swallows every exception, so a failing log cannot replace the sender's true or false result.
void registrar(const QString& texto)
{
    try {
        EscribirLog(QStringLiteral("Comandera: ") + texto);
    } catch (...) {
        // A log that cannot be written has nobody left to tell.
    }
}

} // namespace

QString TextoTicketComandera(const TTicketComandera& t, int copias)
{
    QString ticket;
    for (const QString& linea : lineasTicket(t))
        ticket += linea + QStringLiteral("\r\n");
    QString r;
    for (int i = 0; i < copias; ++i)
        r += ticket;
    return r + QStringLiteral("\r\n");
}

// The INI key is looked up first and wins over the numbering; without it, port 1 becomes
// /dev/ttyS0.
QString DispositivoPuertoComandera(int puerto)
{
    const QString valor = LeerIniString(kSeccion, QStringLiteral("Puerto%1").arg(puerto));
    if (!valor.isEmpty())
        return valor;
    return puerto > 0 ? QStringLiteral("/dev/ttyS%1").arg(puerto - 1) : QString();
}

bool EnviarAComandera(int puerto, const QByteArray& datos)
{
    const QString dispositivo = DispositivoPuertoComandera(puerto);
    if (dispositivo.isEmpty()) {
        registrar(QStringLiteral("el puerto COM%1 no tiene dispositivo").arg(puerto));
        return false;
    }
    QSerialPort serie(dispositivo);
    // The line runs at 9600 baud, 8 data bits, no parity, 1 stop bit and no flow control. Set
    // before opening, these values are applied by QSerialPort when the port opens.
    serie.setBaudRate(QSerialPort::Baud9600);
    serie.setDataBits(QSerialPort::Data8);
    serie.setParity(QSerialPort::NoParity);
    serie.setStopBits(QSerialPort::OneStop);
    serie.setFlowControl(QSerialPort::NoFlowControl);
    if (!serie.open(QIODevice::WriteOnly)) {
        registrar(QStringLiteral("no se pudo abrir %1 (COM%2): %3")
                      .arg(dispositivo)
                      .arg(puerto)
                      .arg(serie.errorString()));
        return false;
    }
    const qint64 escritos = serie.write(datos);
    // write() only queues the bytes, so they have to be waited for. One deadline covers the whole
    // ticket however many partial writes it takes, and the wait is kept at 1 ms or more.
    const QDeadlineTimer plazo(kEsperaEscrituraMs);
    while (serie.bytesToWrite() > 0 && !plazo.hasExpired())
        serie.waitForBytesWritten(int(qMax<qint64>(1, plazo.remainingTime())));
    // Both tests are needed: the first shows that the whole ticket was queued, the second that
    // nothing is left in the queue.
    const bool completo = escritos == datos.size() && serie.bytesToWrite() == 0;
    if (!completo)
        registrar(QStringLiteral("%1 (COM%2) no recibió el ticket entero: %3")
                      .arg(dispositivo)
                      .arg(puerto)
                      .arg(serie.errorString()));
    serie.close();
    return completo;
}

// The parameter is unnamed because the data comes from the open snapshot; if the print data does
// not exist, nothing is sent.
void ImprimeTicketComandera(const TRComprobante&)
{
    const TDtModComprobantesImpGral* dm = DtModComprobantesImpGral;
    if (!dm)
        return;
    // Both settings are narrowed to 0–255, so a stored 256 becomes 0.
    const int puerto = quint8(LeerIniInteger(kSeccion, QStringLiteral("COMPort")));
    const int copias = quint8(LeerIniInteger(kSeccion, QStringLiteral("CantCopias")));

    TTicketComandera t;
    // Without the main data module the ticket still prints, with its three heading lines empty.
    if (DtMod) {
        t.nombreFantasia = DtMod->EntidadTexto(QStringLiteral("NombreFantasia"));
        t.direccion = DtMod->SucursalTexto(QStringLiteral("Direccion"));
        t.telefono = DtMod->SucursalTexto(QStringLiteral("Telefono"));
    }
    const QSqlRecord& c = dm->MyQCompCalc;
    auto texto = [&c](const char* campo) { return c.value(QLatin1String(campo)).toString(); };
    t.fechaHora = c.value(QStringLiteral("FECHA_y_Hora")).toDateTime();
    t.numero = texto("Numero");
    t.cliente = texto("EmpresaNombre");
    t.codigoCliente = texto("CodEmpresa");
    t.telefonoCliente = texto("TELEFONO");
    t.direccionCliente = texto("DIRECCION");
    t.total = c.value(QStringLiteral("TotalFinal")).toDouble();
    t.efectivoRecibido = c.value(QStringLiteral("EfectivoRecibido")).toDouble();
    for (const QSqlRecord& r : dm->MyQCompDetCalc)
        t.renglones << TRenglonTicketComandera { r.value(QStringLiteral("CodigoArticulo")).toString(),
            r.value(QStringLiteral("Descripcion")).toString(), r.value(QStringLiteral("Cantidad")).toDouble(),
            r.value(QStringLiteral("TotalImpuestoIncluidoFinal")).toDouble() };
    // The result can be ignored here because a failed send has already been logged.
    EnviarAComandera(puerto, ACp1252(TextoTicketComandera(t, copias)));
}
