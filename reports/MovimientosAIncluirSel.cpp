#include "MovimientosAIncluirSel.h"

#include "TiposComprobantes.h"
#include "qmkRConj.h"

namespace {

void agregar(const SetOfTipoComprobante& tipos, const QString& sufijo, const QString& solo, QString& conjunto,
    QString& titulo)
{
    const QString codigos = ConjuntoBytesATexto(tipos);
    if (conjunto.isEmpty()) {
        conjunto = codigos;
        titulo = solo;
    } else {
        conjunto += u',' + codigos;
        titulo += sufijo;
    }
}

} // namespace

QString CaptionRemitidos()
{
    return GetNombreTipoComp(25) + u's';
}

void ArmaMovimientosAIncluir(
    const TMarcasMovimientos& m, const QString& captionRemitidos, QString& conjunto, QString& titulo)
{
    if (m.Vendidos)
        agregar(SCVentas, QStringLiteral("+Vend"), QStringLiteral("Vendidos"), conjunto, titulo);
    if (m.Comprados) {
        conjunto = ConjuntoBytesATexto(SCCompras);
        titulo = QStringLiteral("Comprados");
    }
    if (m.Remitidos)
        agregar(SCRemitos, u'+' + captionRemitidos, captionRemitidos, conjunto, titulo);
    if (m.Presupuestados)
        agregar(SCPedidosPresupuestos, QStringLiteral("+Presu"), QStringLiteral("Presupuestados"), conjunto, titulo);
}
