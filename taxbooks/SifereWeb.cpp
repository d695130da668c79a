/*
 * Writes one record per suffered withholding or perception, with the jurisdiction of its province.
 * The retenciones flag picks the filter in SqlSifere, the documents ArmarArchivoSifere reads and
 * the kind of record it adds, so query and walk must be given the same value. The value lists
 * follow their layouts by position.
 */
#include "SifereWeb.h"

#include "DtModComprobantes.h"
#include "DtModComprobantesAfectados.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkRConj.h"

#include <QSqlRecord>
#include <cmath>
#include <memory>

namespace {

constexpr int kRetencionIBBCobros = 91;

QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString SqlSifere(bool retenciones, const QDate& desde, const QDate& hasta)
{
    // The base text must stop before WHERE and name the tax table OT: both branches open the
    // clause themselves, and the later conditions only add AND.
    QString s = SqlOtrosTributosConEmpresa();
    if (retenciones)
        s += QStringLiteral("WHERE (OT.TipoCompCertificado = %1)\n").arg(kRetencionIBBCobros);
    else
        s += QStringLiteral("WHERE (OT.Id_Tributo = 2)AND(OT.Id_TipoAnticipoTributo = "
                            "1)AND(OT.TipoCompCertificado IN (%1))\n")
                 .arg(ConjuntoBytesATexto(SCFacturasCompra));
    s += QStringLiteral("  AND(OT.Fecha >= %1)AND(OT.Fecha <= %2)\n").arg(FechaSQL(desde), FechaSQL(hasta));
    // Only the active own company's rows: a firm with several declares each one apart.
    s += QStringLiteral("  AND %1\nORDER BY OT.Fecha, OT.Id_OtroTributo")
             .arg(GetFiltroSis(0x61, QStringLiteral("OT")));
    return s;
}

bool AgregarRetencionSifere(const TROtrosTributos& ot, const TRComprobante& certificado,
    const TRComprobante& referencia, TArchivoFijo& archivo)
{
    // A reference that is not a purchase invoice goes out with A instead of a letter of its own.
    const QString letra = SCFacturasCompra.contiene(referencia.TipoComprobante)
        ? LetraODeBlanco(referencia.TipoComprobante)
        : QStringLiteral("A");
    // Point of sale and number appear twice: as separate fields, and joined as 12 plus 8
    // characters into one text. The tax id is the certificate's, not the reference's.
    return archivo.agregar(DisenoRetencionSufrida(),
        { JurisdiccionProvincia(ot.IdProv), CuitConGuiones(certificado.NroCUIT), fecha(ot.Fecha),
            referencia.NroPtoVta, referencia.NroComprobante, QStringLiteral("F"), letra,
            NumeroFijo(referencia.NroPtoVta, 12) + NumeroFijo(referencia.NroComprobante, 8),
            std::fabs(ot.Importe) },
        certificado.NroComprobante);
}

bool AgregarPercepcionSifere(const TROtrosTributos& ot, const TRComprobante& d, TArchivoFijo& archivo)
{
    return archivo.agregar(DisenoPercepcionSufrida(),
        { JurisdiccionProvincia(ot.IdProv), CuitConGuiones(d.NroCUIT), fecha(ot.Fecha), d.NroPtoVta,
            d.NroComprobante, QStringLiteral("F"), LetraODeBlanco(d.TipoComprobante), std::fabs(ot.Importe) },
        d.NroComprobante);
}

bool ArmarArchivoSifere(bool retenciones, QSqlQuery& filas, TArchivoFijo& archivo)
{
    if (!filas.first())
        return !archivo.fallido();
    do {
        const TROtrosTributos ot = OtroTributoDeFila(filas.record());
        bool ok = false;
        if (retenciones) {
            TRComprobante certificado;
            LeerComprobante(ot.IdCompCertif, certificado);
            auto aplicados = std::make_unique<TARComprobante>();
            // The first document affected by the row's own document is the reference; with none,
            // or one with id 0, the certificate serves as its own reference.
            const bool hay = GetIdsComprobantesAfectadosScope(ot.IdComp, *aplicados)
                && (*aplicados)[0].IdComprobante != 0;
            ok = AgregarRetencionSifere(ot, certificado, hay ? (*aplicados)[0] : certificado, archivo);
        } else {
            TRComprobante d;
            LeerComprobante(ot.IdComp, d);
            ok = AgregarPercepcionSifere(ot, d, archivo);
        }
        if (!ok)
            return false;
    } while (filas.next());
    // Rewinds for the caller, so the query must not be forward-only.
    filas.first();
    return true;
}

QString NombreArchivoSifere(bool retenciones, int mes, const QString& anio)
{
    // The date exists only to name the month, so mes must be 1 to 12.
    return (retenciones ? QStringLiteral("SIFERE Retenciones - ") : QStringLiteral("SIFERE Percepciones - "))
        + NombreMes(QDate(2000, mes, 1)) + anio + QStringLiteral(".TXT");
}
