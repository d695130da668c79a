#pragma once
// The registry service: whether an agency's registry of a month is available and the rates of one
// CUIT in its current registry. With the service's host set (HostServicioPadrones of the section
// [Padrones]) the calls go as SOAP 1.1 to http://host:8090/soap/IPadronesService; without it they
// are answered from the registry tables of server 1 (PadronesIB.h), where the firm loads the
// agencies' files. A call that cannot be made throws (ErrorRed, ErrorBaseDatos) to the
// application's handler.

#include <QDate>
#include <QString>
#include <memory>

class IPadronesService {
public:
    virtual ~IPadronesService() = default;
    // True when the CUIT is in the agency's current registry, with its publication, period and rates.
    virtual bool BuscarEnPadronActivo(const QString& Organismo, const QString& CUIT, int& IdPadronInfo,
        QDate& FPublicacion, QDate& FDesde, QDate& FHasta, double& ImpPercepcion, double& ImpRetencion)
        = 0;
    // True when the agency's registry of the month of the date is available.
    virtual bool VerificaPadron(const QDate& Fecha, const QString& Organismo) = 0;
    virtual bool BuscarEnPadronActivoXML(const QString& Organismo, const QString& EmpXMLReq, QString& EmpXMLRes) = 0;
};

inline const QString kNamespacePadronesService = QStringLiteral("urn:PadronesServiceIntf-IPadronesService");
inline const QString kAccionPadronesService = QStringLiteral("urn:PadronesServiceIntf-IPadronesService#BuscarEnPadron");

// The SOAP client of the service at the address.
std::unique_ptr<IPadronesService> CrearPadronesServiceSoap(const QString& url);
// The stand-in answered from server 1's registry tables.
std::unique_ptr<IPadronesService> CrearPadronesServiceLocal();
// "http://" + host + ":8090/soap/IPadronesService"
QString UrlPadronesService(const QString& host);

// The proxy of the run: made on first use from the settings, kept until the program ends.
IPadronesService& GetIPadronesService();
// Puts another proxy in its place (nullptr: made again from the settings on next use).
void FijarIPadronesService(std::unique_ptr<IPadronesService> servicio);
