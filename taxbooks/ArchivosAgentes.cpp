#include "ArchivosAgentes.h"

#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <QVariant>

void PeriodoMesQuincena(int anio, int mes, bool primera, bool segunda, QDate& desde, QDate& hasta)
{
    const QDate primero(anio, mes, 1);
    desde = primero;
    hasta = primero.addMonths(1).addDays(-1);
    if (primera && !segunda)
        hasta = QDate(anio, mes, 15);
    else if (segunda && !primera)
        desde = QDate(anio, mes, 16);
}

QString SqlOtrosTributosConEmpresa()
{
    return QStringLiteral(
        "SELECT OT.*, E.TIngBrutos AS CondicionIBB, E.NroIngBrutos,\n"
        "       GetNombreAbrevYNroLegalComprobante(OT.Id_Comprobante) AS NroCompletoComprobante,\n"
        "       GetNombreAbrevYNroLegalComprobante(OT.Id_CompCertificado) AS NroCompletoComprobanteRet,\n"
        "       GetCodEmpresaXId(OT.Id_Empresa) AS CodEmp, GetNombreEmpresaXId(OT.Id_Empresa) AS NomEmp\n"
        "FROM ComprobantesFacturasOtrosTributos AS OT\n"
        "LEFT JOIN Empresas AS E ON E.Id_Empresa = OT.Id_Empresa\n");
}

QString SqlOtrosTributosDelPeriodo(const QDate& desde, const QDate& hasta)
{
    return QStringLiteral("SELECT *,\n"
                          "GetNombreAbrevYNroLegalComprobante(Id_Comprobante) AS Comprobante\n"
                          "FROM ComprobantesFacturasOtrosTributos\n"
                          "WHERE %1\n"
                          "      AND(Fecha BETWEEN %2 AND %3)\n")
        .arg(GetFiltroSis(0x61, QString()), FechaSQL(desde), FechaSQL(hasta));
}

TROtrosTributos OtroTributoDeFila(const QSqlRecord& f)
{
    TROtrosTributos ot;
    ot.IdComp = f.value(QStringLiteral("Id_Comprobante")).toInt();
    ot.IdCompCertif = f.value(QStringLiteral("Id_CompCertificado")).toInt();
    ot.TipoCompCertif = static_cast<quint8>(f.value(QStringLiteral("TipoCompCertificado")).toUInt());
    ot.IdEmpresa = f.value(QStringLiteral("Id_Empresa")).toInt();
    ot.Fecha = f.value(QStringLiteral("Fecha")).toDate();
    ot.IdTributo = static_cast<quint8>(f.value(QStringLiteral("Id_Tributo")).toUInt());
    ot.IdTipoAnticipoTributo
        = static_cast<quint8>(f.value(QStringLiteral("Id_TipoAnticipoTributo")).toUInt());
    ot.IdProv = static_cast<quint8>(f.value(QStringLiteral("Id_Provincia")).toUInt());
    ot.IdPtoVta = f.value(QStringLiteral("Id_PtoVta")).toInt();
    ot.CodigoRegimen = f.value(QStringLiteral("CodigoRegimen")).toString();
    ot.Concepto = f.value(QStringLiteral("Concepto")).toString();
    ot.Porc = f.value(QStringLiteral("Porc")).toDouble();
    ot.BaseImp = f.value(QStringLiteral("BaseImp")).toDouble();
    ot.Importe = f.value(QStringLiteral("Importe")).toDouble();
    return ot;
}

namespace {
QString numero(const QString& texto, int ancho)
{
    QString d = SoloNumeros(texto);
    while (d.size() > ancho && d.startsWith(u'0'))
        d.remove(0, 1);
    return RellenarIzquierda(d, static_cast<quint8>(ancho), u'0').left(ancho);
}
} // namespace

CampoFijo CampoNumeroFijo(const QString& nombre, int ancho)
{
    return { nombre, ancho, u'0', true,
        [](const QVariant& v, int w, QChar) { return numero(v.toString(), w); } };
}

CampoFijo CampoFijoTexto(const QString& nombre, int ancho)
{
    return { nombre, ancho, u' ', false, {} };
}

CampoFijo CampoImporteCortado(const QString& nombre, int ancho)
{
    return { nombre, ancho, u'0', true, Codificar::ImporteCortado(2) };
}

const DisenoRegistro& DisenoPercepcionSufrida()
{
    static const DisenoRegistro d { QStringLiteral("Percepción sufrida"), 51,
        { CampoNumeroFijo(QStringLiteral("Jurisdicción"), 3),
            CampoFijoTexto(QStringLiteral("CUIT del agente"), 13),
            CampoFijoTexto(QStringLiteral("Fecha"), 10), CampoNumeroFijo(QStringLiteral("Sucursal"), 4),
            CampoNumeroFijo(QStringLiteral("Número"), 8), CampoFijoTexto(QStringLiteral("Tipo"), 1),
            CampoFijoTexto(QStringLiteral("Letra"), 1), CampoImporteCortado(QStringLiteral("Importe"), 11) },
        "\r\n", u',' };
    return d;
}

const DisenoRegistro& DisenoRetencionSufrida()
{
    static const DisenoRegistro d { QStringLiteral("Retención sufrida"), 79,
        { CampoNumeroFijo(QStringLiteral("Jurisdicción"), 3),
            CampoFijoTexto(QStringLiteral("CUIT del agente"), 13),
            CampoFijoTexto(QStringLiteral("Fecha"), 10), CampoNumeroFijo(QStringLiteral("Sucursal"), 4),
            CampoNumeroFijo(QStringLiteral("Número"), 16), CampoFijoTexto(QStringLiteral("Tipo"), 1),
            CampoFijoTexto(QStringLiteral("Letra"), 1),
            CampoNumeroFijo(QStringLiteral("Comprobante original"), 20),
            CampoImporteCortado(QStringLiteral("Importe"), 11) },
        "\r\n", u',' };
    return d;
}

QString CuitConGuiones(const QString& nroCuit)
{
    return FormatearCUIT(SoloNumeros(nroCuit));
}

QString LetraODeBlanco(int tipoComprobante)
{
    const QChar l = GetLetraComprobante(tipoComprobante);
    return l.isNull() ? QStringLiteral(" ") : QString(l);
}

int JurisdiccionProvincia(int idProvincia)
{
    return idProvincia + 900;
}

QString NumeroFijo(const QString& texto, int ancho)
{
    return numero(texto, ancho);
}
