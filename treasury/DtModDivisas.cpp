#include "DtModDivisas.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "qmkNumero.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("DtModDivisas");

const SentenciasSQL kSql(kPropietario);

QChar CodigoOP(QChar codigo)
{
    return SinLetraDivisa(codigo) ? QChar(u'P') : codigo;
}

QChar LetraSucursal(const QString& campo)
{
    if (!DtMod)
        return {};
    const QString moneda = DtMod->SucursalTexto(campo).trimmed();
    return moneda.isEmpty() ? QChar(u'P') : moneda.at(0);
}

} // namespace

bool SinLetraDivisa(QChar codigo)
{
    return codigo.isNull() || codigo.isSpace();
}

void NombreDivisa(QChar codigo, QString& texto)
{
    texto = kSql.valor(QStringLiteral("MyQString"),
                    QStringLiteral("SELECT GetNombreDivisa(%1) AS Result")
                        .arg(SqlStr(QString(CodigoOP(codigo)))))
                .toString();
}

void NombreAbrDivisa(QChar codigo, QString& texto)
{
    texto = kSql.valor(QStringLiteral("MyQString"),
                    QStringLiteral("SELECT GetNombreAbrDivisa(%1) AS Result")
                        .arg(SqlStr(QString(CodigoOP(codigo)))))
                .toString();
}

QString NombreDivisa(QChar codigo)
{
    QString texto;
    NombreDivisa(codigo, texto);
    return texto;
}

QString NombreAbrDivisa(QChar codigo)
{
    QString texto;
    NombreAbrDivisa(codigo, texto);
    return texto;
}

double CotizacionDivisa(QChar codigo)
{
    return kSql
        .valor(QStringLiteral("MyQReal"),
            QStringLiteral("SELECT Valor AS Result\nFROM Divisas\nWHERE (Codigo = %1)\nLIMIT 1")
                .arg(SqlStr(QString(CodigoOP(codigo)))))
        .toDouble();
}

QChar DivisaDeComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return DivisaSucursal();
    const QString divisa
        = kSql.valor(QStringLiteral("MyQString"),
                  QStringLiteral("SELECT GetDivisaEqComprobante(%1) AS Result;").arg(idComprobante))
              .toString()
              .trimmed();
    return divisa.isEmpty() ? DivisaSucursal() : divisa.at(0);
}

double CotizacionDeComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return 0;
    return kSql
        .valor(QStringLiteral("MyQReal"),
            QStringLiteral("SELECT GetCotDivisaEqComprobante(%1)AS Result;").arg(idComprobante))
        .toDouble();
}

double ConvertirDivisa(QChar desde, QChar hacia, double importe)
{
    if (desde == hacia)
        return importe;
    const double cotDesde = CotizacionDivisa(desde);
    const double cotHacia = CotizacionDivisa(hacia);
    return DividirSeguro(importe * cotDesde, cotHacia);
}

double ConvertirPorCotizacion(double importe, double cotizacionDesde, double cotizacionHacia)
{
    if (cotizacionDesde == cotizacionHacia)
        return importe;
    return DividirSeguro(importe * cotizacionDesde, cotizacionHacia);
}

double ConvertirImporteADivisa(QChar codigo, double importe, double cotizacion)
{
    if (cotizacion == 0)
        return importe;
    return DividirSeguro(importe * cotizacion, CotizacionDivisa(codigo));
}

void CodigoAfipDivisa(QChar codigo, QString& texto)
{
    switch (CodigoOP(codigo).unicode()) {
    case u'P':
        texto = QStringLiteral("PES");
        break;
    case u'D':
        texto = QStringLiteral("DOL");
        break;
    case u'E':
        texto = QStringLiteral("060");
        break;
    default:
        break;
    }
}

QChar DivisaSucursal()
{
    return LetraSucursal(QStringLiteral("Moneda"));
}

QChar DivisaEqSucursal()
{
    return LetraSucursal(QStringLiteral("MonedaEq"));
}

void NombreAbrDivisaSucursal(QString& texto)
{
    if (!DtMod)
        return;
    NombreAbrDivisa(DivisaSucursal(), texto);
}
