#include "qmkMail.h"

#include "ClienteHTTP.h"
#include "qmkAppMessage.h"
#include "qmkLog.h"
#include "qmkMensajes.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

TConfiguracionMail& configuracion()
{
    static TConfiguracionMail c;
    return c;
}

TFuentesMail& fuentes()
{
    static TFuentesMail f;
    return f;
}

QDateTime ahora()
{
    return fuentes().ahora ? fuentes().ahora() : QDateTime::currentDateTime();
}

QByteArray unico()
{
    if (fuentes().unico)
        return fuentes().unico();
    quint32 v[4];
    QRandomGenerator::system()->fillRange(v);
    return QByteArray(reinterpret_cast<const char*>(v), sizeof v).toHex();
}

bool conSalto(const QString& t)
{
    return t.contains(u'\r') || t.contains(u'\n');
}

bool esAscii(const QString& t)
{
    for (QChar c : t)
        if (c.unicode() > 126 || c.unicode() < 32)
            return false;
    return true;
}

// RFC 2047 encoded words of at most 45 bytes of UTF-8 each (60 characters of base64), so no word
// passes the 75 characters the standard allows; a character is never split between words.
QByteArray palabrasCodificadas(const QString& texto)
{
    QList<QByteArray> palabras;
    QByteArray trozo;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray c = texto.mid(i, n).toUtf8();
        i += n - 1;
        if (trozo.size() + c.size() > 45) {
            palabras << "=?UTF-8?B?" + trozo.toBase64() + "?=";
            trozo.clear();
        }
        trozo += c;
    }
    if (!trozo.isEmpty())
        palabras << "=?UTF-8?B?" + trozo.toBase64() + "?=";
    return palabras.join("\r\n ");
}

QByteArray cabeceraTexto(const QString& texto)
{
    return esAscii(texto) ? texto.toLatin1() : palabrasCodificadas(texto);
}

QByteArray nombreConDireccion(const QString& nombre, const QString& direccion)
{
    if (nombre.trimmed().isEmpty())
        return direccion.toUtf8();
    QByteArray n;
    if (esAscii(nombre)) {
        QString q = nombre;
        q.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        n = '"' + q.toLatin1() + '"';
    } else {
        n = palabrasCodificadas(nombre);
    }
    return n + " <" + direccion.toUtf8() + '>';
}

QStringList direcciones(const QString& lista)
{
    QStringList r;
    for (const QString& d : lista.split(u','))
        if (!d.trimmed().isEmpty())
            r << d.trimmed();
    return r;
}

QByteArray base64EnLineas(const QByteArray& datos)
{
    const QByteArray b = datos.toBase64();
    QByteArray r;
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + "\r\n";
    return r;
}

// The file's name as a MIME parameter: quoted when it is plain ASCII, otherwise in the RFC 2231
// form (UTF-8, percent-escaped) that mail readers turn back into the accented name.
QByteArray parametroNombre(const QString& nombre)
{
    if (esAscii(nombre) && !nombre.contains(u'"') && !nombre.contains(u'\\'))
        return "filename=\"" + nombre.toLatin1() + '"';
    QByteArray r = "filename*=UTF-8''";
    static const QByteArray libres = "!#$&+-.^_`|~";
    for (const char c : nombre.toUtf8()) {
        const uchar u = uchar(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || libres.contains(c))
            r += c;
        else
            r += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    }
    return r;
}

QByteArray fechaRfc(const QDateTime& t)
{
    const int desvio = t.offsetFromUtc() / 60;
    const QString zona = QStringLiteral("%1%2%3")
                             .arg(QLatin1Char(desvio < 0 ? '-' : '+'))
                             .arg(qAbs(desvio) / 60, 2, 10, QChar(u'0'))
                             .arg(qAbs(desvio) % 60, 2, 10, QChar(u'0'));
    return (QLocale::c().toString(t, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zona).toLatin1();
}

void registrar(const QString& texto)
{
    try {
        EscribirLog(texto);
    } catch (...) {
        // A log that cannot be written does not change the mail's result.
    }
}

// The working notice, closed on every path.
struct AvisoEnvio {
    explicit AvisoEnvio(const QString& destinatario)
    {
        MsjProcesoMostrar(0, (QStringLiteral("Enviando correo electrónico a ") + destinatario).left(130));
    }
    ~AvisoEnvio() { MsjProcesoCerrar(); }
    AvisoEnvio(const AvisoEnvio&) = delete;
    AvisoEnvio& operator=(const AvisoEnvio&) = delete;
};

PedidoSMTP pedidoDe(const TRCuentaMail& mail)
{
    PedidoSMTP p;
    p.servidor = mail.SMTP.trimmed();
    p.puerto = mail.SMTPPort;
    p.tlsImplicito = mail.SMTPPort == configuracion().puertoTLSImplicito;
    p.autenticar = mail.ConAutenticacion;
    if (p.autenticar) {
        p.usuario = mail.Usr;
        p.clave = mail.PassW;
    }
    p.saludo = p.servidor;
    p.remitente = mail.CuentaMail.trimmed();
    p.autoridadesExtra = configuracion().autoridadesExtra;
    return p;
}

// Builds and sends; false with the reason in error.
bool enviar(const TRCuentaMail& mail, bool conRemitente, bool conLogo, QString& error)
{
    AvisoEnvio aviso(mail.Destinatario);
    PedidoSMTP p = pedidoDe(mail);
    p.mensaje = ArmarMensajeMail(mail, conRemitente, conLogo, &error);
    if (p.mensaje.isEmpty())
        return false;
    p.destinatarios = DestinatariosMail(mail);
    try {
        EnviarSMTP(p);
        return true;
    } catch (const ErrorRed& e) {
        error = e.texto();
        return false;
    }
}

} // namespace

void FijarConfiguracionMail(const TConfiguracionMail& c)
{
    configuracion() = c;
}

const TConfiguracionMail& ConfiguracionMail()
{
    return configuracion();
}

void FijarFuentesMail(const TFuentesMail& f)
{
    fuentes() = f;
}

QStringList CuerpoMail(const TRCuentaMail& mail, bool conLogo)
{
    QStringList r { QStringLiteral("<Html>"), QStringLiteral("<head>"), QStringLiteral("</head>") };
    if (conLogo && !mail.UrlLogo.trimmed().isEmpty()) {
        const QString url = mail.UrlLogo.trimmed();
        const bool conEsquema = url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
        r << QStringLiteral("<img src=\"%1%2\" />").arg(conEsquema ? QString() : QStringLiteral("http://"), url);
    }
    r << QStringLiteral("<body><h1><strong>%1</strong></h1>").arg(mail.Organizacion);
    // Every line of the message ends with a break, however the caller split it.
    QStringList mensaje;
    for (const QString& l : mail.MensajeDef.join(u'\n').split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        mensaje << l + QStringLiteral("<br>");
    r << (mail.MensajeDef.isEmpty() ? QString() : mensaje.join(QStringLiteral("\r\n")));
    r << QStringLiteral("<br>") << QStringLiteral("<br>");
    for (const QString& l : mail.PieMensajeDef)
        r << l + QStringLiteral("<br>");
    r << QStringLiteral("<br>");
    if (mail.SystemOwnerSign) {
        const TConfiguracionMail& c = configuracion();
        r << QStringLiteral("<hr />");
        if (!c.firmaLogo.isEmpty())
            r << QStringLiteral("<img src=\"%1\" />").arg(c.firmaLogo);
        if (!c.firmaLeyenda.isEmpty())
            r << QStringLiteral("<dfn>%1</dfn><br>").arg(c.firmaLeyenda);
        if (!c.firmaTelefono.isEmpty())
            r << QStringLiteral("Tel.: %1<br>").arg(c.firmaTelefono);
        if (!c.firmaWeb.isEmpty())
            r << QStringLiteral("<b><a href=\"%1\">%1</a></b><br/>").arg(c.firmaWeb);
    }
    r << QStringLiteral("</body>") << QStringLiteral("</Html>");
    return r;
}

QStringList DestinatariosMail(const TRCuentaMail& mail)
{
    return direcciones(mail.Destinatario) + direcciones(mail.CuentaCC) + direcciones(mail.CuentaCCO);
}

QByteArray ArmarMensajeMail(const TRCuentaMail& mail, bool conRemitente, bool conLogo, QString* error)
{
    const auto fallar = [error](const QString& texto) {
        if (error)
            *error = texto;
        return QByteArray();
    };
    // A line break would let a value write headers of its own.
    for (const QString* campo : { &mail.CuentaMail, &mail.Organizacion, &mail.Destinatario, &mail.CuentaCC,
             &mail.CuentaCCO, &mail.AsuntoDef })
        if (conSalto(*campo))
            return fallar(QStringLiteral("Dirección o asunto del correo con saltos de línea."));
    const QStringList para = direcciones(mail.Destinatario);
    if (para.isEmpty())
        return fallar(QStringLiteral("El correo no tiene destinatario."));

    const QByteArray token = unico();
    const QByteArray limite = "=_Parte_" + token;
    const QString remitente = mail.CuentaMail.trimmed();
    const qsizetype arroba = remitente.lastIndexOf(u'@');
    const QByteArray dominio = arroba >= 0 ? remitente.mid(arroba + 1).toUtf8() : QByteArray("localhost");

    QByteArray m;
    m += "Date: " + fechaRfc(ahora()) + "\r\n";
    m += "From: " + (conRemitente ? nombreConDireccion(mail.Organizacion, remitente) : remitente.toUtf8()) + "\r\n";
    if (conRemitente)
        m += "Reply-To: " + remitente.toUtf8() + "\r\n";
    m += "To: " + para.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    const QStringList cc = direcciones(mail.CuentaCC);
    if (!cc.isEmpty())
        m += "Cc: " + cc.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Subject: " + cabeceraTexto(mail.AsuntoDef) + "\r\n";
    m += "Message-ID: <" + token + '@' + dominio + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n";
    m += "\r\n";
    m += "--" + limite + "\r\n";
    m += "Content-Type: text/html; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64EnLineas(CuerpoMail(mail, conLogo).join(QStringLiteral("\r\n")).toUtf8());
    static const QMimeDatabase tipos;
    for (const QString& ruta : mail.Adjuntos) {
        const QFileInfo info(ruta);
        QFile f(ruta);
        if (!info.isFile() || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray datos = f.readAll();
        m += "--" + limite + "\r\n";
        m += "Content-Type: " + tipos.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1() + "\r\n";
        m += "Content-Disposition: attachment; " + parametroNombre(info.fileName()) + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n\r\n";
        m += base64EnLineas(datos);
    }
    m += "--" + limite + "--\r\n";
    return m;
}

bool ProbarConexionSMTP(TRCuentaMail mail)
{
    try {
        EnviarSMTP(pedidoDe(mail));
        return true;
    } catch (const ErrorRed& e) {
        registrar(e.texto());
    }
    MsjError(QStringLiteral("Imposible conectar al servidor SMTP : %1:%2").arg(mail.SMTP).arg(mail.SMTPPort));
    return false;
}

bool EnviarMailCOM(TRCuentaMail mail)
{
    for (QString* d : { &mail.CuentaMail, &mail.Destinatario, &mail.CuentaCC, &mail.CuentaCCO })
        *d = TextoAnsiAWide(*d);
    QString error;
    if (enviar(mail, false, false, error))
        return true;
    registrar(error);
    MsjError(error);
    return false;
}

bool EnviarMailSMTP(TRCuentaMail mail)
{
    QString error;
    if (enviar(mail, true, true, error))
        return true;
    registrar(error);
    return false;
}

void LimpiarMail(TRCuentaMail& mail)
{
    mail = TRCuentaMail();
}

QString TextoAnsiAWide(const QString& texto)
{
    return texto.isEmpty() ? QString() : texto.normalized(QString::NormalizationForm_C);
}
