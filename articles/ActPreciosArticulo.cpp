#include "ActPreciosArticulo.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <cmath>

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosActPrecios");

// The columns hold nine decimals; a value is written as computed, never cut to the display's.
constexpr int kDecimalesColumna = 9;

std::array<double, kFilasPrecios> preciosDe(const TRArticulo& a)
{
    return { a.PrecioVenta1, a.PrecioVenta2, a.PrecioVenta3, a.PrecioVenta4, a.PrecioVenta5, a.PrecioVenta6 };
}

std::array<double, kFilasPrecios> recargosDe(const TRArticulo& a)
{
    return { a.Recargos1, a.Recargos2, a.Recargos3, a.Recargos4, a.Recargos5, a.Recargos6 };
}

// Equal as the column stores them.
bool igual(double a, double b)
{
    return std::fabs(a - b) < 5e-10;
}

} // namespace

void TCalculoPrecios::Cargar(const TRArticulo& a, double factorIva)
{
    GravadoIVA = a.GravadoIVA;
    FactorIva = factorIva;
    ImpIntFijo = a.ImpIntFijo;
    ImpIntPorc = a.ImpIntPorc;
    Precios = preciosDe(a);
    Recargos = recargosDe(a);
}

TDesglosePrecio TCalculoPrecios::Desglose(int fila) const
{
    TDesglosePrecio d;
    d.Gravado = Precios[fila] * GravadoIVA / 100;
    d.Iva = d.Gravado * FactorIva / 100;
    d.ImpInt = ImpIntFijo + d.Gravado * ImpIntPorc / 100;
    d.Final = d.Gravado + d.Iva + d.ImpInt;
    return d;
}

double TCalculoPrecios::GravadoDesdeFinal(double final) const
{
    return DividirSeguro(final - ImpIntFijo, 1 + (ImpIntPorc + FactorIva) / 100);
}

void TCalculoPrecios::PrecioDesdeRecargo(int fila)
{
    Precios[fila] = NuevoCosto * (1 + Recargos[fila] / 100);
}

void TCalculoPrecios::RecargoDesdePrecio(int fila)
{
    Recargos[fila] = (DividirSeguro(Precios[fila], NuevoCosto) - 1) * 100;
}

void TCalculoPrecios::CalcularXCosto()
{
    for (int i = 0; i < kFilasPrecios; ++i)
        PrecioDesdeRecargo(i);
}

void TCalculoPrecios::CalcularXVenta()
{
    for (int i = 0; i < kFilasPrecios; ++i)
        RecargoDesdePrecio(i);
}

void TCalculoPrecios::PrecioDesdeFinal(int fila, double final)
{
    // The final price holds only the taxed share and its taxes, so the net price is the taxed
    // amount scaled back to the whole; taking the taxed amount itself as the net would give an
    // article taxed on part of its price a final other than the one typed.
    if (GravadoIVA != 0)
        Precios[fila] = GravadoDesdeFinal(final) * 100 / GravadoIVA;
    RecargoDesdePrecio(fila);
}

QString TCalculoPrecios::TituloImpInt() const
{
    return TituloImpIntPrecios(ImpIntFijo, ImpIntPorc);
}

QString TituloImpIntPrecios(double impIntFijo, double impIntPorc)
{
    if (impIntFijo > 0 && impIntPorc == 0)
        return QStringLiteral("Imp.Int Fijo");
    if (impIntFijo == 0 && impIntPorc > 0)
        return QStringLiteral("Imp.Int% \r") + QString::number(impIntPorc);
    return QStringLiteral("Imp.Int.\r\nImporte Fijo");
}

QString GetNombreDivisaArticulo(QChar divisa)
{
    if (!HayConexionDtMod() || divisa.isNull())
        return QString();
    return DtMod->MyQString(QStringLiteral("SELECT GetNombreDivisa(") + SqlStr(QString(divisa))
                                + QStringLiteral(") AS Result"))
        .trimmed();
}

bool PreciosModificados(const TRArticulo& guardado, const TCalculoPrecios& calculo)
{
    const auto precios = preciosDe(guardado);
    const auto recargos = recargosDe(guardado);
    for (int i = 0; i < kFilasPrecios; ++i)
        if (!igual(precios[i], calculo.Precios[i]) || !igual(recargos[i], calculo.Recargos[i]))
            return true;
    return false;
}

bool GuardarPreciosArticulo(int idArticulo, double costo, const TCalculoPrecios& calculo)
{
    if (idArticulo == 0 || !HayConexionDtMod())
        return false;
    QStringList sql { QStringLiteral("UPDATE ") + GetTablaArticulos(),
        QStringLiteral("  SET CostoUltimaCompra:= ") + SqlFloat(costo, kDecimalesColumna) + u',' };
    for (int i = 0; i < kFilasPrecios; ++i) {
        const QString n = QString::number(i + 1);
        sql << QStringLiteral("      PrecioVenta") + n + QStringLiteral(":= ")
                + SqlFloat(calculo.Precios[i], kDecimalesColumna) + QStringLiteral(", Recargos") + n
                + QStringLiteral(":= ") + SqlFloat(calculo.Recargos[i], kDecimalesColumna) + u',';
    }
    sql << QStringLiteral("      FechaCambioPrecio:= CURDATE()")
        << QStringLiteral("WHERE (Id_Articulo = ") + QString::number(idArticulo) + QStringLiteral(");");
    return EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        ConsultaSQL upd(ConexionDtMod(), kPropietario, QStringLiteral("MyQArticulo"));
        if (!upd.ejecutar(sql))
            return false;
        // An article removed meanwhile is not "updated".
        return upd.filasAfectadas() >= 1
            || DtMod->MyQInt(QStringLiteral("SELECT COUNT(*) AS Result FROM ") + GetTablaArticulos()
                   + QStringLiteral(" WHERE (Id_Articulo = ") + QString::number(idArticulo) + u')')
            > 0;
    });
}

int AbrirArticulosActPreciosCosto(int idArticulo, double costo)
{
    if (idArticulo == 0)
        return 0;
    TRArticulo a;
    if (!LeerArticulo(LeerArtXId, idArticulo, a))
        return 0;
    TCalculoPrecios calculo;
    calculo.Cargar(a, GetPorcIVA(a.IdTasaIva));
    calculo.NuevoCosto = costo;
    calculo.CalcularXCosto();
    if (!PreciosModificados(a, calculo))
        return 1;
    return GuardarPreciosArticulo(idArticulo, costo, calculo) ? 1 : 0;
}
