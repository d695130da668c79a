#include "LoginWSAA.h"

#include "ClienteHTTP.h"
#include "XmlSoap.h"

#include <QRandomGenerator>
#include <QXmlStreamWriter>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {

template <typename T, void (*F)(T*)> struct Liberar {
    void operator()(T* p) const { F(p); }
};
using Bio = std::unique_ptr<BIO, Liberar<BIO, BIO_free_all>>;
using X509Ptr = std::unique_ptr<X509, Liberar<X509, X509_free>>;
using Clave = std::unique_ptr<EVP_PKEY, Liberar<EVP_PKEY, EVP_PKEY_free>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Liberar<CMS_ContentInfo, CMS_ContentInfo_free>>;

Bio bioDe(const QByteArray& datos)
{
    return Bio(BIO_new_mem_buf(datos.constData(), int(datos.size())));
}

QString errorOpenSsl()
{
    char texto[256] = {};
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e)
        return QString();
    ERR_error_string_n(e, texto, sizeof texto);
    return QString::fromLatin1(texto);
}

QString fechaIso(const QDateTime& t)
{
    // The service wants the offset written out.
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

bool TicketAcceso::vigente(const QDateTime& ahora, int margenSegundos) const
{
    return !token.isEmpty() && !sign.isEmpty() && vence.isValid() && ahora.secsTo(vence) > margenSegundos;
}

ErrorWSAA::ErrorWSAA(const QString& texto, bool yaAutenticado)
    : std::runtime_error(texto.toStdString())
    , m_texto(texto)
    , m_yaAutenticado(yaAutenticado)
{
}

QByteArray ArmarPedidoTicket(const QString& servicio, const QDateTime& ahora, quint32 uniqueId)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("loginTicketRequest"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("header"));
    w.writeTextElement(QStringLiteral("uniqueId"), QString::number(uniqueId));
    w.writeTextElement(QStringLiteral("generationTime"), fechaIso(ahora.addSecs(-5 * 60)));
    w.writeTextElement(QStringLiteral("expirationTime"), fechaIso(ahora.addSecs(10 * 60)));
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("service"), servicio);
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

QByteArray FirmarCMS(const QByteArray& contenido, const QByteArray& certificadoPem, const QByteArray& clavePem)
{
    ERR_clear_error();
    Bio bc = bioDe(certificadoPem);
    X509Ptr crt(PEM_read_bio_X509(bc.get(), nullptr, nullptr, nullptr));
    if (!crt)
        throw ErrorWSAA(QStringLiteral("El certificado no es válido. %1").arg(errorOpenSsl()));
    Bio bk = bioDe(clavePem);
    // A key with a pass phrase is not asked for: the callback answers nothing.
    Clave clave(PEM_read_bio_PrivateKey(bk.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr));
    if (!clave)
        throw ErrorWSAA(QStringLiteral("La clave privada del certificado no es válida. %1").arg(errorOpenSsl()));
    if (X509_check_private_key(crt.get(), clave.get()) != 1) {
        ERR_clear_error();
        throw ErrorWSAA(QStringLiteral("La clave privada no corresponde al certificado."));
    }
    Bio datos = bioDe(contenido);
    Cms cms(CMS_sign(crt.get(), clave.get(), nullptr, datos.get(), CMS_BINARY));
    if (!cms)
        throw ErrorWSAA(QStringLiteral("No se pudo firmar el pedido de acceso. %1").arg(errorOpenSsl()));
    Bio salida(BIO_new(BIO_s_mem()));
    if (i2d_CMS_bio(salida.get(), cms.get()) != 1)
        throw ErrorWSAA(QStringLiteral("No se pudo firmar el pedido de acceso. %1").arg(errorOpenSsl()));
    char* p = nullptr;
    const long n = BIO_get_mem_data(salida.get(), &p);
    return QByteArray(p, int(n));
}

QByteArray SobreLoginCms(const QByteArray& cmsDer)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    const QString wsaa = QStringLiteral("http://wsaa.view.sua.dvadac.desein.afip.gov");
    w.writeStartDocument();
    w.writeNamespace(soap, QStringLiteral("soapenv"));
    w.writeNamespace(wsaa, QStringLiteral("wsaa"));
    w.writeStartElement(soap, QStringLiteral("Envelope"));
    w.writeEmptyElement(soap, QStringLiteral("Header"));
    w.writeStartElement(soap, QStringLiteral("Body"));
    w.writeStartElement(wsaa, QStringLiteral("loginCms"));
    w.writeTextElement(wsaa, QStringLiteral("in0"), QString::fromLatin1(cmsDer.toBase64()));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

TicketAcceso LeerRespuestaLoginCms(long estadoHttp, const QByteArray& cuerpo)
{
    NodoXml raiz;
    if (!LeerXml(cuerpo, raiz))
        throw ErrorWSAA(QStringLiteral("Respuesta ilegible del servicio de autenticación (HTTP %1).").arg(estadoHttp));
    QString codigo;
    const QString fault = FaultSoap(raiz, &codigo);
    if (!fault.isEmpty())
        throw ErrorWSAA(fault, codigo.contains(QLatin1String("alreadyAuthenticated"), Qt::CaseInsensitive));
    // The ticket travels as an XML document inside the answer's text.
    NodoXml ticket;
    if (!LeerXml(raiz.valor(QStringLiteral("loginCmsReturn")).toUtf8(), ticket))
        throw ErrorWSAA(QStringLiteral("El servicio de autenticación no entregó un ticket de acceso."));
    TicketAcceso t;
    t.token = ticket.valor(QStringLiteral("credentials/token"));
    t.sign = ticket.valor(QStringLiteral("credentials/sign"));
    t.vence = QDateTime::fromString(ticket.valor(QStringLiteral("header/expirationTime")), Qt::ISODateWithMs);
    if (!t.vence.isValid())
        t.vence = QDateTime::fromString(ticket.valor(QStringLiteral("header/expirationTime")), Qt::ISODate);
    if (t.token.isEmpty() || t.sign.isEmpty() || !t.vence.isValid())
        throw ErrorWSAA(QStringLiteral("El servicio de autenticación no entregó un ticket de acceso."));
    return t;
}

TicketAcceso PedirTicketWSAA(const QString& url, const QString& servicio, const QByteArray& certificadoPem,
    const QByteArray& clavePem, int segundosLimite)
{
    const QByteArray tra
        = ArmarPedidoTicket(servicio, QDateTime::currentDateTime(), QRandomGenerator::system()->generate());
    PedidoHTTP p;
    p.url = url;
    p.cuerpo = SobreLoginCms(FirmarCMS(tra, certificadoPem, clavePem));
    p.cabeceras = { QByteArrayLiteral("Content-Type: text/xml; charset=utf-8"), QByteArrayLiteral("SOAPAction: \"\"") };
    p.segundosLimite = segundosLimite;
    const RespuestaHTTP r = EnviarHTTP(p);
    return LeerRespuestaLoginCms(r.estado, r.cuerpo);
}
