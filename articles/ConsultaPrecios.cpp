/*
 * Finds the article for a scanned or typed code and writes the price and discount lines shown for
 * it. The options are read once from the branch settings and then passed to each step. The search
 * tries a composite code first, then the plain code, then the extended code. Both lines take their
 * amount from PrecioConsultaPrecios, so they start from the same price.
 */
#include "ConsultaPrecios.h"

#include "CodigosCompuestos.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "qmkNumero.h"

namespace {

constexpr quint8 kEstadoInactivo = 21;

// An empty code is stopped here; a composite code whose article part is all zeros ends up empty
// once its leading zeros are removed.
bool leer(quint8 modo, const QString& codigo, TRArticulo& a)
{
    return !codigo.isEmpty() && LeerArticulo(modo, codigo, a);
}

} // namespace

TOpcionesConsultaPrecios OpcionesConsultaPrecios()
{
    TOpcionesConsultaPrecios op;
    // Without the data module only the price format is filled in, and the other options keep the
    // defaults of their structure.
    if (DtMod) {
        op.PrecioFactCliente = quint8(DtMod->SucursalInt(QStringLiteral("PrecioFactCliente")));
        op.PreciosConIVA = DtMod->SucursalBool(QStringLiteral("PreciosConIVAEnFactura"));
        op.CodigosCompuestos = DtMod->SucursalBool(QStringLiteral("UsaCodigosCompuestosEnArticulos"));
    }
    op.FormatoPrecio = GetFormatoPrecio();
    return op;
}

bool BuscaArticuloConsultaPrecios(const QString& texto, const TOpcionesConsultaPrecios& op, TRArticulo& a)
{
    LimpiaRArticulo(a);
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return false;
    bool encontrado = false;
    // Only a code long enough for its model is taken apart: an ordinary code that happens to start
    // with a model's digit is looked up as it is, without the decoder's error boxes.
    TRModeloCodCompuesto modelo;
    // The digit is read safely because empty text has already returned. With the default layout
    // the unit is at 13 and the quantity ends at 7 + 3 + 3 - 1 = 12, so a code of 12 characters is
    // looked up whole.
    if (op.CodigosCompuestos && LeerModeloCodCompuesto(codigo.at(0), modelo)
        && codigo.size() >= qMax<int>(modelo.PosStartUnidadMedida,
               modelo.PosStartQty + modelo.CantEnterosQty + modelo.CantDecimalesQty - 1)) {
        TRCodArtCompuesto compuesto;
        if (DecodificaCodigoCompuestoConModelo(codigo, modelo, compuesto))
            encontrado = leer(LeerArtXCodigo, compuesto.Codigo.trimmed(), a);
    }
    // Also reached when the composite code was refused or its article does not exist; the whole
    // text then gets its chance as an ordinary code.
    if (!encontrado)
        encontrado = leer(LeerArtXCodigo, codigo, a) || leer(LeerArtXCodigoExtenso, codigo, a);
    // An inactive article is treated as not found, and the record is cleared so that none of its
    // data can be shown.
    if (!encontrado || a.Estado == kEstadoInactivo) {
        LimpiaRArticulo(a);
        return false;
    }
    return true;
}

double PrecioConsultaPrecios(const TRArticulo& a, const TOpcionesConsultaPrecios& op)
{
    double precio = 0;
    // The settings 5 and 7 are neighbours here: 6 has no price and, like 0 or any unlisted value,
    // gives 0 without reaching the tax step.
    switch (op.PrecioFactCliente) {
    case 1:
        precio = a.CostoUltimaCompra;
        break;
    case 2:
        precio = a.PrecioVenta1;
        break;
    case 3:
        precio = a.PrecioVenta2;
        break;
    case 4:
        precio = a.PrecioVenta3;
        break;
    case 5:
        precio = a.PrecioVenta4;
        break;
    case 7:
        precio = a.PrecioVenta5;
        break;
    case 8:
        precio = a.PrecioVenta6;
        break;
    default:
        return 0;
    }
    // The tax is added to precio in place, so callers receive the final amount and must not add it
    // again.
    if (op.PreciosConIVA)
        SumarIVASobreGravado(precio, a.GravadoIVA, a.PorcentajeAlicuotaIVA);
    return precio;
}

QString LineaPrecioConsulta(const TRArticulo& a, const TOpcionesConsultaPrecios& op)
{
    const QString unidad = ValorSQL(QStringLiteral("SELECT GetDescAbrevUnidadDeMedida(%1)").arg(a.IdUnidad),
        QStringLiteral("FrmArticulosDisplay"), QStringLiteral("MyQUnidad"))
                               .toString()
                               .trimmed();
    return QStringLiteral("PRECIO X ") + unidad + QStringLiteral(" : ")
        + FormatFloat(op.FormatoPrecio, PrecioConsultaPrecios(a, op));
}

QString LineaDescuentoConsulta(const TRArticulo& a, const TOpcionesConsultaPrecios& op)
{
    if (a.DescuentoFijo == 0)
        return {};
    // The discount is taken from the price after any tax: with 10 percent on 250 the line shows
    // (100 - 10) * 250 / 100 = 225.
    const double precio = PrecioConsultaPrecios(a, op);
    return QStringLiteral("DESCUENTO ") + FormatFloat(QStringLiteral("0"), a.DescuentoFijo)
        + QStringLiteral("% - PRECIO : ")
        + FormatFloat(op.FormatoPrecio, (100 - a.DescuentoFijo) * precio / 100);
}
