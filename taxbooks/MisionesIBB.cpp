#include "MisionesIBB.h"

#include "ArchivosAgentes.h"
#include "Cp1252.h"
#include "DtModComprobantes.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlRecord>

namespace {

QString importe(double v)
{
    // Two decimals with ".", whatever the workstation's locale; -0.00 is written 0.00.
    const QString t = QString::number(v, 'f', 2);
    return t == QStringLiteral("-0.00") ? QStringLiteral("0.00") : t;
}

QString sinComas(const QString& t)
{
    QString r = t;
    r.replace(u',', u' ');
    r.replace(u'\r', u' ');
    r.replace(u'\n', u' ');
    return r;
}

} // namespace

QString SqlMisiones(bool retenciones, const QDate& desde, const QDate& hasta)
{
    QString s = SqlOtrosTributosDelPeriodo(desde, hasta);
    if (retenciones)
        s += QStringLiteral("AND(Id_TipoAnticipoTributo = 2)AND(Id_Tributo = 2)AND(Id_Provincia = 14)");
    else
        s += QStringLiteral("AND(Id_TipoAnticipoTributo = 1)AND(Id_Tributo = 2)AND(Id_Provincia = 14)\n"
                            "AND EsComprobanteDeVenta(TipoCompCertificado)");
    return s + QStringLiteral("\nORDER BY Fecha, Id_OtroTributo");
}

QString CodigoComprobanteMisiones(int tipo)
{
    switch (tipo) {
    case 12:
    case 201:
        return QStringLiteral("FA_A");
    case 13:
        return QStringLiteral("FA_B");
    case 15:
    case 202:
        return QStringLiteral("NDE_A");
    case 16:
        return QStringLiteral("NDE_B");
    case 18:
    case 203:
        return QStringLiteral("NC_A");
    case 19:
        return QStringLiteral("NC_B");
    default:
        return QString();
    }
}

QString RegistroMisiones(bool retencion, const TRComprobante& d, double baseImp, double importeRow)
{
    QStringList f { d.Fecha.toString(QStringLiteral("dd-MM-yyyy")) };
    if (!retencion)
        f << CodigoComprobanteMisiones(d.TipoComprobante);
    f << SoloNumeros(d.NroComprobante) << sinComas(d.NombreEmpresa) << sinComas(d.DireccionEmpresa)
      << SoloNumeros(d.NroCUIT) << importe(baseImp) << importe(importeRow);
    return f.join(u',');
}

QByteArray ArmarArchivoMisiones(bool retenciones, QSqlQuery& filas)
{
    QByteArray bytes;
    if (!filas.first())
        return bytes;
    do {
        const TROtrosTributos ot = OtroTributoDeFila(filas.record());
        TRComprobante d;
        LeerComprobante(retenciones ? ot.IdCompCertif : ot.IdComp, d);
        bytes += ACp1252(RegistroMisiones(retenciones, d, ot.BaseImp, ot.Importe));
        bytes += "\r\n";
    } while (filas.next());
    filas.first();
    return bytes;
}

QString NombreArchivoMisiones(bool retenciones, const QString& anio, int mes)
{
    return (retenciones ? QStringLiteral("RetsMisiones_") : QStringLiteral("PercMisiones_")) + anio
        + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + QStringLiteral(".txt");
}
