// The marketplace's JSON answers (the search result, the order and its billing data). Whatever the
// bytes: the order's texts fit their columns, its amounts are finite, and its row of the orders'
// temporary table is one row of 30 values in one statement.

#include "MercadoLibreLib.h"
#include "NvFuzz.h"
#include "ScriptSQL.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const QJsonObject o = QJsonDocument::fromJson(NvFuzzBytes(datos, tamano)).object();
    TRMLOrder r;
    OrdenMLDeBusqueda(o, r);
    OrdenMLDeOrden(o, r);
    OrdenMLDeFacturacion(o, r);

    NV_FUZZ_PROMESA(r.IdOrder.size() <= 20 && r.PackID.size() <= 120 && r.SKU.size() <= 20);
    NV_FUZZ_PROMESA(r.Articulo.size() <= 120 && r.Quantity.size() <= 20 && r.UnitPrice.size() <= 20);
    NV_FUZZ_PROMESA(r.FullUnitPrice.size() <= 20 && r.IdBuyer.size() <= 20 && r.BuyerNickname.size() <= 80);
    NV_FUZZ_PROMESA(r.BuyerFirstName.size() <= 80 && r.BuyerLastName.size() <= 80);
    NV_FUZZ_PROMESA(r.BuyerDocType.size() <= 10 && r.BuyerDocNumber.size() <= 20);
    NV_FUZZ_PROMESA(
        r.BuyerStreetName.size() <= 60 && r.BuyerStreetNumber.size() <= 60 && r.BuyerZipCode.size() <= 20);
    NV_FUZZ_PROMESA(r.BuyerBusinessName.size() <= 80 && r.BuyerTaxpayerTypeId.size() <= 60);
    NV_FUZZ_PROMESA(r.BuyerCityName.size() <= 80 && r.BuyerStateName.size() <= 60);
    NV_FUZZ_PROMESA(r.PackID.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0);
    NV_FUZZ_PROMESA(std::isfinite(r.ShippingCost) && std::isfinite(r.SaleFee));

    const QString fila = FilaTMPMLOrder(r);
    QStringList valores;
    NV_FUZZ_PROMESA(NvFuzzValoresFila(fila, valores));
    NV_FUZZ_PROMESA(valores.size() == 30);
    NV_FUZZ_PROMESA(SepararSentencias(QStringLiteral("INSERT INTO t VALUES") + fila).size() == 1);
    return 0;
}
