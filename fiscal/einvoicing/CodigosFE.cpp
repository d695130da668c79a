#include "CodigosFE.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "qmkString.h"

#include <QStringList>

namespace GanchosFE {
std::function<QString(QChar)> codigoAfipDivisa;
} // namespace GanchosFE

namespace {

// The digits as a bare JSON number: 0 when there are none, no leading zeros.
QString numeroJson(const QString& texto)
{
    QString d = SoloNumeros(texto);
    while (d.size() > 1 && d.startsWith(u'0'))
        d.remove(0, 1);
    return d.isEmpty() ? QStringLiteral("0") : d;
}

QString importeJson(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

QString JsonQRFE(const TDatosQRFE& d)
{
    const QString q = QStringLiteral("\"");
    QStringList pares;
    pares << QStringLiteral("\"ver\":1");
    pares << QStringLiteral("\"fecha\":") + q + d.fecha.toString(QStringLiteral("yyyy-MM-dd")) + q;
    pares << QStringLiteral("\"cuit\":") + numeroJson(d.cuitEmisor);
    pares << QStringLiteral("\"ptoVta\":") + numeroJson(d.nroPtoVta);
    pares << QStringLiteral("\"tipoCmp\":") + QString::number(d.tipoAfip);
    pares << QStringLiteral("\"nroCmp\":") + numeroJson(d.nroComprobante);
    pares << QStringLiteral("\"importe\":") + importeJson(d.importe);
    pares << QStringLiteral("\"moneda\":") + q + d.moneda + q;
    pares << QStringLiteral("\"ctz\":") + importeJson(d.cotizacion);
    pares << QStringLiteral("\"tipoDocRec\":") + QString::number(d.tipoDocReceptor);
    pares << QStringLiteral("\"nroDocRec\":") + numeroJson(d.nroDocReceptor);
    pares << QStringLiteral("\"tipoCodAut\":\"E\"");
    // The stored CAE goes as it is: a test-mode authorisation keeps its text there.
    pares << QStringLiteral("\"codAut\":") + d.cae;
    return u'{' + pares.join(u',') + u'}';
}

QString PayloadQRFE(const TDatosQRFE& d)
{
    return QString::fromLatin1(JsonQRFE(d).toUtf8().toBase64());
}

int DigitoVerificadorFE(const QString& digitos)
{
    int impares = 0;
    int pares = 0;
    for (int i = 0; i < digitos.size(); ++i) {
        const int v = digitos.at(i).digitValue();
        if (v < 0)
            continue;
        if (i % 2 == 0)
            impares += v;
        else
            pares += v;
    }
    const int total = impares * 3 + pares;
    return (10 - total % 10) % 10;
}

QString CodigoBarrasFE(const QString& cuit, quint16 tipoAfip, int ptoVta, const QDate& vto, const QString& cae)
{
    const QString digitos = SoloNumeros(cuit) + QString::number(tipoAfip).rightJustified(2, u'0')
        + QString::number(ptoVta).rightJustified(4, u'0') + cae
        + (vto.isValid() ? vto.toString(QStringLiteral("yyyyMMdd")) : QString());
    if (digitos.size() != 39 || SoloNumeros(digitos).size() != 39)
        return QString();
    return digitos + QString::number(DigitoVerificadorFE(digitos));
}

void GetCodigoBarrasFE(
    const QString& cuit, quint16 tipoAfip, int ptoVta, QString& codigo, const QDate& vto, const QString& cae)
{
    codigo = CodigoBarrasFE(cuit, tipoAfip, ptoVta, vto, cae);
}

QString GetCodigoQRFE(int idComprobante)
{
    if (idComprobante == 0 || !HayConexionPrograma())
        return QString();
    TRComprobante c;
    if (!LeerComprobante(idComprobante, c))
        return QString();
    TDatosQRFE d;
    d.fecha = c.Fecha;
    d.cuitEmisor = DtMod ? DtMod->EntidadTexto(QStringLiteral("NroCUIT")) : QString();
    d.nroPtoVta = c.NroPtoVta;
    d.tipoAfip = GetTipoAFIP(c.TipoComprobante);
    d.nroComprobante = c.NroComprobante;
    d.importe = c.Total;
    const QChar divisa = c.Divisa.isNull() ? QChar(u'P') : c.Divisa;
    d.moneda = GanchosFE::codigoAfipDivisa ? GanchosFE::codigoAfipDivisa(divisa) : QString(divisa);
    d.cotizacion = c.CotizacionDivisa;
    d.tipoDocReceptor = c.TipoDoc;
    d.nroDocReceptor = c.NroCUIT;
    d.cae = ValorSQL(QStringLiteral("SELECT CAIE FROM ComprobantesCalc WHERE (Id_Comp = ") + SqlInt(idComprobante)
            + QStringLiteral(") LIMIT 1"),
        QStringLiteral("CodigosFE"), QStringLiteral("MyQGen"))
                .toString();
    return PayloadQRFE(d);
}
