#include "ArcibaIBB.h"

#include "DtMod.h"
#include "DtModComprobantes.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkRConj.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <cmath>

namespace {

constexpr int kRetencionPagos = 105;
constexpr int kRetencionIBBCobros = 91;

QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString tipoDocumento(int tipo)
{
    switch (tipo) {
    case 80:
        return QStringLiteral("3");
    case 86:
        return QStringLiteral("2");
    case 87:
        return QStringLiteral("1");
    default:
        return QStringLiteral("0");
    }
}

QString situacionIVA(int cond)
{
    switch (cond) {
    case 2:
        return QStringLiteral("1");
    case 4:
        return QStringLiteral("3");
    case 7:
        return QStringLiteral("4");
    default:
        return QStringLiteral("0");
    }
}

QString letra(const TFilaArciba& f)
{
    switch (GetClaseLetraXCondIVA(f.CondIVAPropia, f.E.CodCondIVA, f.EmiteFacturaM)) {
    case 1:
        return QStringLiteral("A");
    case 2:
        return QStringLiteral("B");
    case 3:
        return QStringLiteral("C");
    default:
        return QStringLiteral("0");
    }
}

// The gross-income number: its digits, or the certificate's CUIT when they are more than eleven.
QString numeroIngBrutos(const TFilaArciba& f)
{
    const QString d = SoloNumeros(f.E.NroIngBrutos);
    return d.size() > 11 ? f.C.NroCUIT : d;
}

QString nombre(const QString& n)
{
    return QuitarAcentos(n).toUpper();
}

double absoluto(double v)
{
    return std::fabs(v);
}

CampoFijo tasa()
{
    return CampoImporteCortado(QStringLiteral("Alícuota"), 5);
}

} // namespace

bool EsArcibaPracticadas(TOperacionArciba op)
{
    return op == TOperacionArciba::Practicadas || op == TOperacionArciba::NotasCredito;
}

QString SqlArciba(TOperacionArciba op, const QDate& desde, const QDate& hasta, const QString& ptosVta)
{
    QString s = SqlOtrosTributosConEmpresa()
        + QStringLiteral("WHERE (OT.Id_Tributo = 2)AND(OT.Id_Provincia = 1)\n");
    s += QStringLiteral("  AND(OT.Fecha >= %1)AND(OT.Fecha <= %2)\n").arg(FechaSQL(desde), FechaSQL(hasta));
    switch (op) {
    case TOperacionArciba::Practicadas: {
        SetOfTipoComprobante tipos = SCFacturasVenta;
        tipos.incluir(kRetencionPagos);
        s += QStringLiteral("  AND (OT.Id_TipoAnticipoTributo IN(1,2))AND(OT.TipoCompCertificado IN (%1))\n")
                 .arg(ConjuntoBytesATexto(tipos));
        break;
    }
    case TOperacionArciba::NotasCredito:
        s += QStringLiteral("  AND (OT.Id_TipoAnticipoTributo = 1)AND(OT.TipoCompCertificado IN (%1))\n")
                 .arg(ConjuntoBytesATexto(SCNCreditoVenta));
        break;
    case TOperacionArciba::PercepcionesSufridas:
        s += QStringLiteral("  AND (OT.Id_TipoAnticipoTributo = 1)AND(OT.TipoCompCertificado IN (%1))\n")
                 .arg(ConjuntoBytesATexto(SCFacturasCompra));
        break;
    case TOperacionArciba::RetencionesSufridas:
        s += QStringLiteral("  AND (OT.Id_TipoAnticipoTributo = 2)AND(OT.TipoCompCertificado IN (%1))\n")
                 .arg(kRetencionIBBCobros);
        break;
    }
    if (EsArcibaPracticadas(op) && !ptosVta.isEmpty())
        s += QStringLiteral("      AND (OT.Id_PtoVta IN (%1))\n").arg(ptosVta);
    s += QStringLiteral("      AND %1\nORDER BY OT.Fecha, OT.Id_OtroTributo")
             .arg(GetFiltroSis(0x61, QStringLiteral("OT")));
    return s;
}

const DisenoRegistro& DisenoArcibaPracticada()
{
    static const DisenoRegistro d { QStringLiteral("ARCIBA retención/percepción"), 226,
        { CampoFijoTexto(QStringLiteral("Operación"), 1),
            CampoFijoTexto(QStringLiteral("Código de norma"), 3),
            CampoFijoTexto(QStringLiteral("Fecha de retención"), 10),
            CampoFijoTexto(QStringLiteral("Tipo de comprobante origen"), 2),
            CampoFijoTexto(QStringLiteral("Letra"), 1),
            CampoNumeroFijo(QStringLiteral("Número de comprobante"), 16),
            CampoFijoTexto(QStringLiteral("Fecha del comprobante"), 10),
            CampoImporteCortado(QStringLiteral("Monto del comprobante"), 16),
            CampoFijoTexto(QStringLiteral("Número de certificado propio"), 16),
            CampoFijoTexto(QStringLiteral("Tipo de documento"), 1),
            CampoNumeroFijo(QStringLiteral("Número de documento"), 11),
            CampoFijoTexto(QStringLiteral("Situación IB"), 1),
            CampoNumeroFijo(QStringLiteral("Número de IB"), 11),
            CampoFijoTexto(QStringLiteral("Situación IVA"), 1),
            CampoTextoFijo(QStringLiteral("Razón social"), 30),
            CampoImporteCortado(QStringLiteral("Otros conceptos"), 16),
            CampoImporteCortado(QStringLiteral("IVA"), 16),
            CampoImporteCortado(QStringLiteral("Monto sujeto"), 16), tasa(),
            CampoImporteCortado(QStringLiteral("Retención practicada"), 16),
            CampoImporteCortado(QStringLiteral("Monto total retenido"), 16),
            CampoFijoTexto(QStringLiteral("Aceptación"), 1),
            CampoFijoTexto(QStringLiteral("Fecha de aceptación"), 10) },
        "\r\n", u',' };
    return d;
}

const DisenoRegistro& DisenoArcibaNotaCredito()
{
    static const DisenoRegistro d { QStringLiteral("ARCIBA nota de crédito"), 119,
        { CampoFijoTexto(QStringLiteral("Operación"), 1),
            CampoNumeroFijo(QStringLiteral("Número de nota de crédito"), 12),
            CampoFijoTexto(QStringLiteral("Fecha de nota de crédito"), 10),
            CampoImporteCortado(QStringLiteral("Monto de nota de crédito"), 16),
            CampoFijoTexto(QStringLiteral("Número de certificado propio"), 16),
            CampoFijoTexto(QStringLiteral("Tipo de comprobante origen"), 2),
            CampoFijoTexto(QStringLiteral("Letra"), 1),
            CampoNumeroFijo(QStringLiteral("Número de comprobante"), 16),
            CampoNumeroFijo(QStringLiteral("Número de documento"), 11),
            CampoFijoTexto(QStringLiteral("Código de norma"), 3),
            CampoFijoTexto(QStringLiteral("Fecha de percepción"), 10),
            CampoImporteCortado(QStringLiteral("Monto a deducir"), 16), tasa() },
        "\r\n", u',' };
    return d;
}

double MontoSujetoArciba(const TFilaArciba& f, bool percepcion)
{
    const TRComprobante& d = f.D;
    const double impuestos = percepcion ? d.ImpRetPercImpInternos + d.ImpRetPercUnitaria
            + d.ImpRetPercIngBrutos + d.ImpRetPercGanancias + d.ImpRetPercIVA + d.IVA
                                        : d.TotalOtrosTributos + d.IVA;
    const double sujeto = d.Total - impuestos;
    return std::fabs(sujeto - f.OT.BaseImp) <= 0.01 + 1e-9 ? f.OT.BaseImp : sujeto;
}

bool AgregarRegistroArciba(TOperacionArciba op, const TFilaArciba& f, TArchivoFijo& archivo)
{
    const TROtrosTributos& ot = f.OT;
    const QString doc = f.D.NroComprobante.isEmpty() ? QString::number(ot.IdComp) : f.D.NroComprobante;
    const double retenido = std::round(std::fabs(ot.Importe) * 100) / 100;
    switch (op) {
    case TOperacionArciba::Practicadas: {
        const bool retencion = ot.TipoCompCertif == kRetencionPagos;
        const bool percepcion = !retencion && SCFacturasVenta.contiene(ot.TipoCompCertif);
        if (!retencion && !percepcion)
            return !archivo.fallido();
        const double sujeto = MontoSujetoArciba(f, percepcion);
        const double monto = retencion ? f.D.TotalOtrosTributos + f.D.IVA + sujeto : f.D.NetoGravado;
        return archivo.agregar(DisenoArcibaPracticada(),
            { retencion ? QStringLiteral("1") : QStringLiteral("2"), QStringLiteral("029"), fecha(ot.Fecha),
                retencion ? QStringLiteral("03") : QStringLiteral("01"),
                retencion ? QStringLiteral(" ") : letra(f), f.D.NroComprobante, fecha(ot.Fecha),
                absoluto(monto), QString(), tipoDocumento(f.E.TipoDocumento),
                retencion ? f.C.NroCUIT : f.E.CUIT, QString::number(f.E.TIngBrutos), numeroIngBrutos(f),
                situacionIVA(f.E.CodCondIVA), nombre(f.E.Nombre),
                retencion ? absoluto(f.D.TotalOtrosTributos) : 0.0, retencion ? absoluto(f.D.IVA) : 0.0,
                absoluto(sujeto), absoluto(ot.Porc), retenido, retenido, QString(), QString() },
            doc);
    }
    case TOperacionArciba::NotasCredito:
        return archivo.agregar(DisenoArcibaNotaCredito(),
            { QStringLiteral("2"), f.D.NroComprobante, fecha(ot.Fecha), absoluto(f.D.Total), QString(),
                QStringLiteral("09"), letra(f), f.D.NroComprobante, f.C.NroCUIT, QStringLiteral("014"),
                fecha(ot.Fecha), absoluto(ot.Importe), absoluto(ot.Porc) },
            doc);
    case TOperacionArciba::PercepcionesSufridas:
        return archivo.agregar(DisenoPercepcionSufrida(),
            { JurisdiccionProvincia(ot.IdProv), CuitConGuiones(f.D.NroCUIT), fecha(ot.Fecha), f.D.NroPtoVta,
                f.D.NroComprobante, QStringLiteral("F"), LetraODeBlanco(f.D.TipoComprobante),
                absoluto(ot.Importe) },
            doc);
    case TOperacionArciba::RetencionesSufridas:
        return archivo.agregar(DisenoRetencionSufrida(),
            { JurisdiccionProvincia(ot.IdProv), CuitConGuiones(f.D.NroCUIT), fecha(ot.Fecha), f.D.NroPtoVta,
                f.D.NroComprobante, QStringLiteral("O"), QStringLiteral("A"), f.D.NroComprobante,
                absoluto(ot.Importe) },
            doc);
    }
    return false;
}

bool ArmarArchivoArciba(TOperacionArciba op, QSqlQuery& filas, TArchivoFijo& archivo)
{
    const quint8 condPropia = static_cast<quint8>(GetCodCondIVAEntidad(GetIdEntidadActiva()));
    // Whether the own company issues M documents, as the letter of a registered buyer shows it.
    const bool facturaM = GetClaseLetraXCondIVA(2, 2) == ClaseLetraM;
    if (!filas.first())
        return !archivo.fallido();
    do {
        TFilaArciba f;
        f.OT = OtroTributoDeFila(filas.record());
        f.CondIVAPropia = condPropia;
        f.EmiteFacturaM = facturaM;
        LeerEmpresa(1, f.OT.IdEmpresa, f.E);
        LeerComprobante(f.OT.IdComp, f.D);
        LeerComprobante(f.OT.IdCompCertif, f.C);
        if (!AgregarRegistroArciba(op, f, archivo))
            return false;
    } while (filas.next());
    filas.first();
    return true;
}

QString NombreArchivoArciba(TOperacionArciba op, int mes, const QString& anio)
{
    static const char* const kPrefijos[]
        = { "ARCIBA Retenciones y Percepciones - ", "ARCIBA Percepciones Notas de Credito - ",
              "ARCIBA Percepciones Sufridas - ", "ARCIBA Retenciones Sufridas - " };
    return QString::fromUtf8(kPrefijos[static_cast<int>(op)]) + NombreMes(QDate(2000, mes, 1)) + anio
        + QStringLiteral(".TXT");
}
