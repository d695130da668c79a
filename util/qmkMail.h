#pragma once
// The system's mail. Everything a mail needs travels in one record: the account (server,
// credentials, sender), the recipients, the subject, the message and footer lines and the
// attachments. The caller fills the account part (LeerCuentaMail), sets the rest, calls a sender and
// releases the record with LimpiarMail. Both senders speak SMTP over TLS through the program's
// libcurl client; they differ only in what the callers expect of them (see each one).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

struct TRCuentaMail {
    int IdCuentaMail = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    quint8 TipoCuenta = 0;
    QString SMTP;
    int SMTPPort = 0;
    QString Usr;
    QString PassW; // in clear while in memory; stored scrambled
    bool ConAutenticacion = false;
    bool UsaSSL = false;
    bool SystemOwnerSign = false;
    QString CuentaMail;
    QString Organizacion;
    QString UrlLogo; // without the scheme
    QString AsuntoDef;
    // One address, or several separated by commas.
    QString Destinatario;
    QString CuentaCC;
    // Blind copy: a recipient of the envelope only, never written into the message.
    QString CuentaCCO;
    QStringList MensajeDef;
    QStringList PieMensajeDef;
    QStringList Reservada;
    QStringList Adjuntos; // full paths; missing files are left out
};

// Installation settings of the mail. An empty signature setting leaves its line out.
struct TConfiguracionMail {
    QString autoridadesExtra; // PEM file trusted besides the system's authorities
    QString firmaLogo;        // address of the picture at the top of the signature
    QString firmaLeyenda;     // the trade line
    QString firmaTelefono;
    QString firmaWeb;
    // The port whose servers speak TLS from the first byte; any other must offer STARTTLS.
    int puertoTLSImplicito = 465;
};
void FijarConfiguracionMail(const TConfiguracionMail& configuracion);
const TConfiguracionMail& ConfiguracionMail();

// Where the Date header, the Message-ID and the part boundary come from: the clock and random
// tokens, unless fixed (the tests fix them to compare messages byte for byte). Empty functions go
// back to the defaults.
struct TFuentesMail {
    std::function<QDateTime()> ahora;
    std::function<QByteArray()> unico;
};
void FijarFuentesMail(const TFuentesMail& fuentes);

// The lines of the HTML body; the logo line only when conLogo and the account has one.
QStringList CuerpoMail(const TRCuentaMail& mail, bool conLogo);

// The whole message as it goes to the server (CR LF lines): headers, one HTML part and the existing
// attachments. conRemitente adds the sender's name and the Reply-To header. Empty, with the reason
// in error, when an address, the sender's name or the subject holds a line break.
QByteArray ArmarMensajeMail(const TRCuentaMail& mail, bool conRemitente, bool conLogo, QString* error = nullptr);
// The envelope's recipients: the addresses of Destinatario, CuentaCC and CuentaCCO.
QStringList DestinatariosMail(const TRCuentaMail& mail);

// Connects with the same TLS rules as the senders, logs in when the account requires it and says
// NOOP. On failure shows "Imposible conectar al servidor SMTP : host:port".
bool ProbarConexionSMTP(TRCuentaMail mail);
// Sends without the logo line and from the bare address; a failure shows its reason.
bool EnviarMailCOM(TRCuentaMail mail);
// Sends with the logo line, the sender's name and Reply-To; a failure is only logged (callers
// report it).
bool EnviarMailSMTP(TRCuentaMail mail);
// Frees the lists and clears the record.
void LimpiarMail(TRCuentaMail& mail);

// The text in precomposed form.
QString TextoAnsiAWide(const QString& texto);
