#include "ExportarComprobantePAMI.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantesConsultas.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "Txt.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace GanchosPAMI {
std::function<bool(int, const QString&)> generarPdf;
} // namespace GanchosPAMI

namespace {

const QString kPropietario = QStringLiteral("DtPami");
const QString kCrLf = QStringLiteral("\r\n");

QString digitos(const QString& valor)
{
    QString r;
    for (const QChar ch : valor)
        if (ch >= u'0' && ch <= u'9')
            r += ch;
    return r;
}

// A non-negative number of units of 10^-decimales, cut (truncado) or rounded, as digits.
QString unidades(double valor, int decimales, bool truncado)
{
    const double v = truncado ? TruncarDecimales(decimales, std::fabs(valor)) : std::fabs(valor);
    return QString::number(qRound64(v * std::pow(10.0, decimales)));
}

QString relleno(const QString& digitos, int ancho, bool negativo)
{
    if (negativo)
        return u'-' + PamiN(digitos, ancho - 1);
    return PamiN(digitos, ancho);
}

QString f8(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

QString ceros(int n, int ancho = 15)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += PamiImporte(0, ancho);
    return r;
}

} // namespace

// ---- Field formats ------------------------------------------------------------------------------

QString PamiN(const QString& valor, int ancho)
{
    return digitos(valor).left(ancho).rightJustified(ancho, u'0');
}

QString PamiN(qint64 valor, int ancho)
{
    return PamiN(QString::number(valor), ancho);
}

QString PamiA(const QString& texto, int ancho)
{
    return texto.leftJustified(ancho, u' ', true).toUpper();
}

QString PamiImporte(double valor, int ancho)
{
    const QString u = unidades(valor, 2, true);
    return relleno(u, ancho, valor < 0 && u != QLatin1String("0"));
}

QString PamiCotizacion(double valor)
{
    const QString u = unidades(valor, 6, false);
    return relleno(u, 10, valor < 0 && u != QLatin1String("0"));
}

QString PamiCantidad(double valor)
{
    return PamiN(unidades(valor, 5, false), 12);
}

QString PamiMoneda(QChar divisa)
{
    switch (divisa.unicode()) {
    case 'P':
        return QStringLiteral("PES");
    case 'D':
        return QStringLiteral("DOL");
    case 'E':
        return QStringLiteral("060");
    default:
        return QString(divisa);
    }
}

// ---- Records ------------------------------------------------------------------------------------

QString NombreBasePAMI(const TDatosPAMI& d)
{
    return digitos(d.cuitPropio) + u'_' + PamiN(d.tipoAfip, 2) + u'_' + PamiN(d.nroPtoVta, 4) + u'_'
        + PamiN(d.nroComprobante, 8);
}

TTextosPAMI TextosPAMI(const TDatosPAMI& d)
{
    TTextosPAMI t;
    const QString total = PamiImporte(d.total, 15);
    // The authorisation code keeps 14 characters whatever its stored length, so every record
    // keeps its width.
    const QString cae = d.caie.leftJustified(14, u' ', true);

    t.cabecera = QStringLiteral("1") + f8(d.fecha) + PamiN(d.tipoAfip, 2) + u' ' + PamiN(d.nroPtoVta, 4)
        + PamiN(d.nroComprobante, 8) + PamiN(d.nroComprobante, 8) + QStringLiteral("001")
        + PamiN(d.tipoDocEmpresa, 2) + PamiN(d.cuitEmpresa, 11) + PamiA(d.nombreEmpresa, 30) + total + ceros(4)
        + total + ceros(5) + PamiN(d.condIva, 2) + PamiMoneda(d.divisa) + PamiCotizacion(d.cotizacion)
        + QStringLiteral("1E") + cae + f8(d.caieVto) + QString(8, u' ');
    t.cabecera += kCrLf + QStringLiteral("2") + f8(d.fecha).left(6) + QString(13, u' ') + QStringLiteral("00000001")
        + QString(17, u' ') + PamiN(d.cuitPropio, 11) + QString(22, u' ') + total + QString(60, u'0') + total
        + QString(60, u'0') + QString(62, u' ');

    t.ventas = f8(d.fecha) + PamiN(d.tipoAfip, 3) + PamiN(d.nroPtoVta, 5) + PamiN(d.nroComprobante, 20)
        + PamiN(d.nroComprobante, 20) + PamiN(d.tipoDocEmpresa, 2) + QStringLiteral("000000000")
        + PamiN(d.cuitEmpresa, 11) + PamiA(d.nombreEmpresa, 30) + total + ceros(2) + total + ceros(4)
        + PamiMoneda(d.divisa) + PamiCotizacion(d.cotizacion) + QStringLiteral("1E") + PamiImporte(0, 15)
        + QStringLiteral("00000000");

    QStringList alicuotas;
    for (int i = 0; i < d.tasasIva; ++i)
        alicuotas << PamiN(d.tipoAfip, 3) + PamiN(d.nroPtoVta, 5) + PamiN(d.nroComprobante, 20) + PamiImporte(0, 15)
                + QStringLiteral("0003") + PamiImporte(0, 15);
    t.alicuotas = alicuotas.join(kCrLf);

    QStringList detalle;
    for (const TLineaPAMI& l : d.lineas) {
        const double unitario = l.precio + l.importeIva;
        detalle << PamiN(d.tipoAfip, 2) + u' ' + f8(d.fecha) + PamiN(d.nroPtoVta, 4) + PamiN(d.nroComprobante, 8)
                + PamiN(d.nroComprobante, 8) + PamiCantidad(l.cantidad) + QStringLiteral("07")
                + PamiImporte(unitario, 15) + PamiImporte(0, 16) + PamiImporte(0, 16)
                + PamiImporte(unitario * l.cantidad, 15) + QStringLiteral("00000") + QStringLiteral("E ")
                + PamiA(l.descripcion, 75);
    }
    t.detalle = detalle.join(kCrLf);
    return t;
}

bool LeerDatosPAMI(int idComprobante, TDatosPAMI& d)
{
    d = TDatosPAMI {};
    if (idComprobante <= 0 || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQComps"));
    if (!q.ejecutar(QStringLiteral("SELECT F.Fecha, F.TipoComprobante, F.NroPtoVta, F.NroComprobante, "
                                   "F.TipoDocumento AS TipoDocEmpresa, F.NroCUIT, F.NombreEmpresa, "
                                   "TRUNCATE(F.Total, 2)AS Total, F.CodCondIva, F.Divisa, F.CotizacionDivisa, "
                                   "F.Id_Entidad\nFROM Facturas AS F\nWHERE (F.Id_Comprobante = %1)")
                        .arg(SqlInt(idComprobante)))
        || !q.siguiente())
        return false;
    const int tipo = q.valor(QStringLiteral("TipoComprobante")).toInt();
    d.fecha = q.valor(QStringLiteral("Fecha")).toDate();
    d.tipoAfip = GetTipoAFIPComprobante(tipo);
    d.nroPtoVta = q.valor(QStringLiteral("NroPtoVta")).toString();
    d.nroComprobante = q.valor(QStringLiteral("NroComprobante")).toString();
    d.tipoDocEmpresa = q.valor(QStringLiteral("TipoDocEmpresa")).toInt();
    d.cuitEmpresa = q.valor(QStringLiteral("NroCUIT")).toString();
    d.nombreEmpresa = q.valor(QStringLiteral("NombreEmpresa")).toString();
    d.total = q.valor(QStringLiteral("Total")).toDouble();
    if (tipo < 256 && ConjuntoContiene(tipo, SCNCreditoVenta))
        d.total = std::fabs(d.total);
    d.condIva = q.valor(QStringLiteral("CodCondIva")).toInt();
    const QString divisa = q.valor(QStringLiteral("Divisa")).toString();
    d.divisa = divisa.isEmpty() ? u'P' : divisa.at(0);
    d.cotizacion = q.valor(QStringLiteral("CotizacionDivisa")).toDouble();
    d.caie = GetCAIEComprobante(idComprobante);
    d.caieVto = GetCAIEVtoComprobante(idComprobante);
    d.cuitPropio = GetNroCUITEntidad(q.valor(QStringLiteral("Id_Entidad")).toLongLong());

    d.tasasIva = ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ComprobantesTasasIVA WHERE (Id_Comprobante = %1)AND "
                                         "NOT(Estado = 22)")
                              .arg(SqlInt(idComprobante)),
        kPropietario, QStringLiteral("MyQIVA"))
                     .toInt();
    ConsultaSQL l(kPropietario, QStringLiteral("MyQDetalle"));
    if (!l.ejecutar(QStringLiteral("SELECT Cantidad, Precio, ImporteIVA, DescripcionArticulo\nFROM Ventas\n"
                                   "WHERE (Id_Comprobante = %1)AND NOT(Estado = 22)\nORDER BY NroDeRenglon")
                        .arg(SqlInt(idComprobante))))
        return false;
    while (l.siguiente())
        d.lineas << TLineaPAMI { l.valor(0).toDouble(), l.valor(1).toDouble(), l.valor(2).toDouble(),
            l.valor(3).toString() };
    return true;
}

bool EscribirArchivosPAMI(const TDatosPAMI& d, const QString& raiz, QString& carpeta)
{
    const QString base = NombreBasePAMI(d);
    carpeta = QDir(raiz).filePath(QStringLiteral("ComprobantesPAMI/") + base);
    if (!QDir().mkpath(carpeta)) {
        MsjError(QStringLiteral("Imposible crear el Directorio Destino : \"") + carpeta + u'"');
        return false;
    }
    const TTextosPAMI t = TextosPAMI(d);
    const QString prefijo = QDir(carpeta).filePath(base + u'_');
    try {
        EscribirArchivoTexto(prefijo + QStringLiteral("CABECERA.txt"), t.cabecera);
        EscribirArchivoTexto(prefijo + QStringLiteral("ALICUOTAS.txt"), t.alicuotas);
        EscribirArchivoTexto(prefijo + QStringLiteral("VENTAS.txt"), t.ventas);
        EscribirArchivoTexto(prefijo + QStringLiteral("DETALLE.txt"), t.detalle);
    } catch (const ErrorArchivo& e) {
        MsjError(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

void ExportarComprobantePAMI(int idComprobante)
{
    TDatosPAMI d;
    if (!LeerDatosPAMI(idComprobante, d))
        return;
    QString carpeta;
    if (!EscribirArchivosPAMI(d, CarpetaPorDefectoPuesto(), carpeta))
        return;
    const QString base = NombreBasePAMI(d);
    const QString pdf = QDir(carpeta).filePath(base + QStringLiteral(".pdf"));
    if (GanchosPAMI::generarPdf)
        GanchosPAMI::generarPdf(idComprobante, pdf);
    for (const char* archivo : { "CABECERA.txt", "ALICUOTAS.txt", "VENTAS.txt", "DETALLE.txt" })
        if (!QFileInfo::exists(QDir(carpeta).filePath(base + u'_' + QLatin1String(archivo))))
            return;
    if (!QFileInfo::exists(pdf))
        return;
    MsjInfo(QStringLiteral("La Exportacion del comprobante ") + base + QStringLiteral(" se ha realizado correctamente en ")
        + QDir::toNativeSeparators(carpeta) + QDir::separator());
}
