#include "ArbaIBB.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "ZtWinReg.h"
#include "qmkCompress.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

// The numbers of a list, whatever the text held.
QString listaNumeros(const QString& texto)
{
    QStringList ids;
    for (const QString& p : texto.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids.join(u',');
}

// The absolute amount with two decimals and ".", zeros on the left; a negative one is "-" and the
// absolute amount filled to one character less.
CodificadorCampo importeArba()
{
    return [](const QVariant& valor, int ancho, QChar) {
        const double v = valor.toDouble();
        const QString a = QString::number(std::fabs(v), 'f', 2);
        if (v < 0 && a != QStringLiteral("0.00"))
            return u'-' + RellenarIzquierda(a, quint8(ancho - 1), u'0');
        return a;
    };
}

CampoFijo importe(const char* nombre, int ancho)
{
    return { QLatin1String(nombre), ancho, u'0', true, importeArba() };
}

CampoFijo fecha(const char* nombre)
{
    return { QLatin1String(nombre), 10, u' ', false, Codificar::Fecha(QStringLiteral("dd/MM/yyyy")) };
}

} // namespace

QString SqlArbaPercepciones(const QDate& desde, const QDate& hasta, const QString& ptosVta)
{
    const QString ptos = listaNumeros(ptosVta);
    return QStringLiteral(
        "SELECT COT.Id_Comprobante, COT.Fecha, GetNombreAbrevYNroLegalComprobante(COT.Id_Comprobante) AS "
        "Comprobante,\n"
        "  F.CodigoEmpresa, F.NombreEmpresa, F.NroCuit, COT.Porc, COT.BaseImp, COT.Importe,\n"
        "  F.Fecha AS FechaComprobante, F.TipoComprobante, F.NroPtoVta, F.NroComprobante\n"
        "FROM ComprobantesFacturasOtrosTributos AS COT\n"
        "JOIN Facturas AS F ON F.Id_Comprobante = COT.Id_Comprobante\n"
        "WHERE EsComprobanteDeVenta(COT.TipoCompCertificado)\n"
        "  AND NOT EsComprobanteFENoAutorizado(COT.Id_Comprobante)\n"
        "  AND COT.Id_Tributo = 2 AND COT.Id_GrupoAfip = 2 AND COT.Id_Provincia = 2\n"
        "%1"
        "  AND COT.Fecha BETWEEN %2 AND %3\n"
        "  AND %4\n"
        "ORDER BY COT.Fecha, COT.Id_OtroTributo")
        .arg(ptos.isEmpty() ? QString() : QStringLiteral("  AND (COT.Id_PtoVta IN (%1))\n").arg(ptos),
            FechaSQL(desde), FechaSQL(hasta), GetFiltroSis(0x61, QStringLiteral("COT.")));
}

QString SqlArbaRetenciones(const QDate& desde, const QDate& hasta)
{
    const QString linea = QStringLiteral(
        "CONCAT(zttables.FormatCUIT(F.NroCuit), DATE_FORMAT(F.Fecha, '%d/%m/%Y'), LPAD(F.NroPtoVta, 4, '0'), "
        "LPAD(F.NroComprobante, 8, '0'), LPAD(CAST(F.Total AS DECIMAL(10,2)), 11, '0'), 'A')");
    QString sql = QStringLiteral(
        "SELECT F.Id_Comprobante, F.Fecha, GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante) AS "
        "Comprobante,\n"
        "  F.CodigoEmpresa, F.NombreEmpresa, F.NroCuit, F.Total, %1 AS LineaAExportar, LENGTH(%1) AS CrtExp\n"
        "FROM Facturas AS F\n"
        "WHERE (F.Fecha BETWEEN %2 AND %3)\n"
        "  AND (GetIdProvinciaFromOtrosTributos(F.Id_Comprobante) = 2)\n")
                      .arg(linea, FechaSQL(desde), FechaSQL(hasta));
    const QString alcance = GetFiltroPtoVtaDenegados(0x61, QStringLiteral("F."));
    if (!alcance.isEmpty())
        sql += QStringLiteral("  AND ") + alcance + u'\n';
    return sql
        + QStringLiteral(
            "  AND (F.TipoComprobante = 105) AND NOT (F.Total = 0)\nORDER BY F.Fecha, F.Id_Comprobante");
}

QString TipoComprobanteArba(int tipo)
{
    switch (tipo) {
    case 12:
        return QStringLiteral("FA");
    case 13:
        return QStringLiteral("FB");
    case 15:
        return QStringLiteral("DA");
    case 16:
        return QStringLiteral("DB");
    case 18:
        return QStringLiteral("CA");
    case 19:
        return QStringLiteral("CB");
    case 24:
        return QStringLiteral("RA");
    case 29:
        return QStringLiteral("RB");
    default:
        return {};
    }
}

const DisenoRegistro& DisenoArbaPercepcion(bool percibido)
{
    const auto armar = [](bool conFecha) {
        DisenoRegistro d;
        d.nombre = conFecha ? QStringLiteral("ARBA - Percepciones (percibido)")
                            : QStringLiteral("ARBA - Percepciones (devengado)");
        d.largo = conFecha ? 71 : 61;
        d.campos = { CampoTextoFijo(QStringLiteral("CUIT"), 13), fecha("Fecha"),
            CampoTextoFijo(QStringLiteral("TipoYLetra"), 2), CampoNumero(QStringLiteral("PuntoVenta"), 4),
            CampoNumero(QStringLiteral("Numero"), 8), importe("BaseImponible", 12),
            importe("Percepcion", 11) };
        if (conFecha)
            d.campos << fecha("FechaPercepcion");
        d.campos << CampoTextoFijo(QStringLiteral("Operacion"), 1);
        return d;
    };
    static const DisenoRegistro percibido71 = armar(true);
    static const DisenoRegistro devengado61 = armar(false);
    return percibido ? percibido71 : devengado61;
}

bool ArmarArchivoArbaPercepciones(QSqlQuery& filas, bool percibido, TArchivoFijo& archivo)
{
    const QSqlRecord r = filas.record();
    const int iTipo = r.indexOf(QStringLiteral("TipoComprobante")),
              iComp = r.indexOf(QStringLiteral("Comprobante"));
    QStringList sinCodigo;
    if (filas.first())
        do
            if (TipoComprobanteArba(filas.value(iTipo).toInt()).isEmpty())
                sinCodigo << filas.value(iComp).toString();
        while (filas.next());
    if (!sinCodigo.isEmpty()) {
        sinCodigo.removeDuplicates();
        MsjError(QStringLiteral(
                     "Los siguientes comprobantes no tienen un tipo de comprobante que ARBA reconozca; no se "
                     "generó el archivo:\n")
            + sinCodigo.join(u'\n'));
        return false;
    }
    const DisenoRegistro& d = DisenoArbaPercepcion(percibido);
    if (filas.first())
        do {
            const QDate f = filas.value(QStringLiteral("FechaComprobante")).toDate();
            QVariantList v { FormatearCUIT(filas.value(QStringLiteral("NroCuit")).toString()), f,
                TipoComprobanteArba(filas.value(iTipo).toInt()), filas.value(QStringLiteral("NroPtoVta")),
                filas.value(QStringLiteral("NroComprobante")), filas.value(QStringLiteral("BaseImp")),
                filas.value(QStringLiteral("Importe")) };
            if (percibido)
                v << f;
            v << QStringLiteral("A");
            if (!archivo.agregar(d, v, filas.value(iComp).toString()))
                return false;
        } while (filas.next());
    return true;
}

QString NombreArchivoArba(
    const QString& cuit, const QString& anio, int mes, QChar digitoPeriodo, const QString& tipo, int lote)
{
    return QStringLiteral("AR-") + SoloNumeros(cuit) + u'-' + anio
        + QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + digitoPeriodo + tipo
        + QStringLiteral("LOTE") + QString::number(lote) + QStringLiteral(".txt");
}

QChar DigitoPeriodoArba(const QDate& desde, const QDate& hasta)
{
    if (desde.day() == 1 && hasta == UltimoDiaDelMes(desde))
        return u'0';
    return desde.day() == 1 ? u'1' : u'2';
}

QString ZipArba(const QString& archivoTxt)
{
    const QFileInfo i(archivoTxt);
    return i.absoluteDir().filePath(i.completeBaseName() + QStringLiteral(".zip"));
}

QString EmpaquetarArba(const QString& archivoTxt)
{
    const QString zip = ZipArba(archivoTxt);
    if (QFileInfo::exists(zip) && !QFile::remove(zip))
        return {};
    if (!ComprimirArchivos(QString(), kMetodoCompresionZip, zip, { archivoTxt }))
        return {};
    if (!QFile::remove(archivoTxt))
        return {};
    const QString md5 = MD5Archivo(zip);
    if (md5.isEmpty())
        return {};
    const QFileInfo i(zip);
    const QString final
        = i.absoluteDir().filePath(i.completeBaseName() + u'_' + md5 + QStringLiteral(".zip"));
    if (QFileInfo::exists(final) && !QFile::remove(final))
        return {};
    return QFile::rename(zip, final) ? final : QString();
}
