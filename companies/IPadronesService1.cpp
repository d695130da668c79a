#include "IPadronesService1.h"

#include "ClienteHTTP.h"
#include "PadronesIB.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkFecha.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>

namespace {

QString xml(const QString& t)
{
    return t.toHtmlEscaped();
}

// What the service answered: the result ("return") and the out parameters, by name.
using TRespuestaSoap = QHash<QString, QString>;

class TPadronesServiceSoap final : public IPadronesService {
public:
    explicit TPadronesServiceSoap(const QString& url)
        : m_url(url)
    {
    }

    bool BuscarEnPadronActivo(const QString& Organismo, const QString& CUIT, int& IdPadronInfo,
        QDate& FPublicacion, QDate& FDesde, QDate& FHasta, double& ImpPercepcion, double& ImpRetencion) override
    {
        const TRespuestaSoap r = llamar(QStringLiteral("BuscarEnPadronActivo"),
            parametro(QStringLiteral("Organismo"), QStringLiteral("string"), Organismo)
                + parametro(QStringLiteral("CUIT"), QStringLiteral("string"), CUIT));
        IdPadronInfo = r.value(QStringLiteral("IdPadronInfo")).toInt();
        FPublicacion = fecha(r.value(QStringLiteral("FPublicacion")));
        FDesde = fecha(r.value(QStringLiteral("FDesde")));
        FHasta = fecha(r.value(QStringLiteral("FHasta")));
        ImpPercepcion = r.value(QStringLiteral("ImpPercepcion")).toDouble();
        ImpRetencion = r.value(QStringLiteral("ImpRetencion")).toDouble();
        return booleano(r);
    }

    bool VerificaPadron(const QDate& Fecha, const QString& Organismo) override
    {
        return booleano(llamar(QStringLiteral("VerificaPadron"),
            parametro(QStringLiteral("Fecha"), QStringLiteral("date"), Fecha.toString(Qt::ISODate))
                + parametro(QStringLiteral("Organismo"), QStringLiteral("string"), Organismo)));
    }

    bool BuscarEnPadronActivoXML(const QString& Organismo, const QString& EmpXMLReq, QString& EmpXMLRes) override
    {
        const TRespuestaSoap r = llamar(QStringLiteral("BuscarEnPadronActivoXML"),
            parametro(QStringLiteral("Organismo"), QStringLiteral("string"), Organismo)
                + parametro(QStringLiteral("EmpXMLReq"), QStringLiteral("string"), EmpXMLReq));
        EmpXMLRes = r.value(QStringLiteral("EmpXMLRes"));
        return booleano(r);
    }

private:
    static QString parametro(const QString& nombre, const QString& tipo, const QString& valor)
    {
        return u'<' + nombre + QStringLiteral(" xsi:type=\"xsd:") + tipo + QStringLiteral("\">") + xml(valor)
            + QStringLiteral("</") + nombre + u'>';
    }

    static QDate fecha(const QString& t) { return QDate::fromString(t.left(10), Qt::ISODate); }

    static bool booleano(const TRespuestaSoap& r)
    {
        const QString v = r.value(QStringLiteral("return")).trimmed().toLower();
        return v == QLatin1String("true") || v == QLatin1String("1");
    }

    TRespuestaSoap llamar(const QString& operacion, const QString& parametros)
    {
        PedidoHTTP p;
        p.url = m_url;
        p.segundosLimite = 30;
        p.cabeceras << QByteArrayLiteral("Content-Type: text/xml; charset=utf-8")
                    << (QByteArrayLiteral("SOAPAction: \"") + kAccionPadronesService.toUtf8() + '"');
        p.cuerpo = (QStringLiteral(
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                        "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                        "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                        "<NS1:")
            + operacion + QStringLiteral(" xmlns:NS1=\"") + kNamespacePadronesService + QStringLiteral("\">")
            + parametros + QStringLiteral("</NS1:") + operacion
            + QStringLiteral("></SOAP-ENV:Body></SOAP-ENV:Envelope>"))
                      .toUtf8();
        const RespuestaHTTP r = EnviarHTTP(p);
        TRespuestaSoap valores;
        QString falla;
        QXmlStreamReader x(r.cuerpo);
        const QString respuesta = operacion + QStringLiteral("Response");
        bool dentro = false;
        while (!x.atEnd()) {
            if (!x.readNextStartElement())
                continue;
            const QString nombre = x.name().toString();
            if (nombre == QLatin1String("faultstring"))
                falla = x.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (nombre == respuesta)
                dentro = true;
            else if (dentro)
                valores.insert(nombre, x.readElementText(QXmlStreamReader::IncludeChildElements));
        }
        if (!falla.isEmpty())
            throw ErrorRed(QStringLiteral("IPadronesService.%1: %2").arg(operacion, falla));
        if (r.estado != 200 || !dentro)
            throw ErrorRed(QStringLiteral("IPadronesService.%1: respuesta inválida del servicio (HTTP %2).")
                               .arg(operacion)
                               .arg(r.estado));
        return valores;
    }

    QString m_url;
};

// The stand-in: each call opens server 1, asks its registry table and closes it again.
class TPadronesServiceLocal final : public IPadronesService {
public:
    bool BuscarEnPadronActivo(const QString& Organismo, const QString& CUIT, int& IdPadronInfo,
        QDate& FPublicacion, QDate& FDesde, QDate& FHasta, double& ImpPercepcion, double& ImpRetencion) override
    {
        IdPadronInfo = 0;
        const TDefPadronIB* def = definicion(Organismo);
        if (!def)
            return false;
        TConexion c(*def);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT Publicacion, Desde, Hasta, Percepcion, Retencion FROM %1 "
                                 "WHERE (CUIT = ?)AND(Desde = (SELECT MAX(Desde) FROM %1)) LIMIT 1")
                      .arg(def->tabla));
        q.addBindValue(CUIT);
        if (!q.exec())
            throw ErrorBaseDatos(q.lastError());
        if (!q.next())
            return false;
        FPublicacion = q.value(0).toDate();
        FDesde = q.value(1).toDate();
        FHasta = q.value(2).toDate();
        ImpPercepcion = q.value(3).toDouble();
        ImpRetencion = q.value(4).toDouble();
        return true;
    }

    bool VerificaPadron(const QDate& Fecha, const QString& Organismo) override
    {
        const TDefPadronIB* def = definicion(Organismo);
        if (!def)
            return false;
        TConexion c(*def);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE Desde = ? LIMIT 1").arg(def->tabla));
        q.addBindValue(PrimerDiaDelMes(Fecha));
        if (!q.exec())
            throw ErrorBaseDatos(q.lastError());
        return q.next();
    }

    bool BuscarEnPadronActivoXML(const QString&, const QString&, QString& EmpXMLRes) override
    {
        EmpXMLRes.clear();
        return false;
    }

private:
    static const TDefPadronIB* definicion(const QString& organismo)
    {
        if (organismo == DefPadronArba().organismo)
            return &DefPadronArba();
        if (organismo == DefPadronAgip().organismo)
            return &DefPadronAgip();
        return nullptr;
    }

    class TConexion {
    public:
        explicit TConexion(const TDefPadronIB& def)
        {
            if (!AbrirServidorPadron(ServidorPadron(def, 1), kNombre)) {
                const QSqlError e = QSqlDatabase::database(kNombre, false).lastError();
                CerrarServidorPadron(kNombre);
                throw ErrorBaseDatos(e);
            }
        }
        ~TConexion() { CerrarServidorPadron(kNombre); }
        QSqlDatabase db() const { return QSqlDatabase::database(kNombre, false); }

    private:
        inline static const QString kNombre = QStringLiteral("PadronesServiceLocal");
    };
};

std::unique_ptr<IPadronesService>& proxy()
{
    static std::unique_ptr<IPadronesService> p;
    return p;
}

} // namespace

QString UrlPadronesService(const QString& host)
{
    return QStringLiteral("http://") + host + QStringLiteral(":8090/soap/IPadronesService");
}

std::unique_ptr<IPadronesService> CrearPadronesServiceSoap(const QString& url)
{
    return std::make_unique<TPadronesServiceSoap>(url);
}

std::unique_ptr<IPadronesService> CrearPadronesServiceLocal()
{
    return std::make_unique<TPadronesServiceLocal>();
}

IPadronesService& GetIPadronesService()
{
    if (!proxy()) {
        const QString host = LeerIniString(QStringLiteral("Padrones"), QStringLiteral("HostServicioPadrones"));
        proxy() = host.isEmpty() ? CrearPadronesServiceLocal() : CrearPadronesServiceSoap(UrlPadronesService(host));
    }
    return *proxy();
}

void FijarIPadronesService(std::unique_ptr<IPadronesService> servicio)
{
    proxy() = std::move(servicio);
}
