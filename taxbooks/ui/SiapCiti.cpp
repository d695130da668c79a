#include "SiapCiti.h"

#include "RegimenesSiap.h"

TPantallaImpuesto PantallaSiapCiti(bool ventas)
{
    TPantallaImpuesto p;
    p.titulo = ventas ? QStringLiteral("C.I.T.I - Ventas") : QStringLiteral("C.I.T.I - Compras");
    p.objeto = ventas ? QStringLiteral("frmSiapCitiVentas") : QStringLiteral("frmSiapCitiCompras");
    p.tituloPeriodo
        = ventas ? QStringLiteral("Período para CITI Ventas") : QStringLiteral("Período para CITI Compras");
    p.tituloReporte = ventas ? QStringLiteral("C.I.T.I. Ventas") : QStringLiteral("C.I.T.I. Compras");
    p.sql = ventas ? SqlSiapCitiVentas : SqlSiapCitiCompras;
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    p.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 90 },
        { QStringLiteral("Código"), QStringLiteral("CodigoEmpresa"), 45 },
        { QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 150 },
        { QStringLiteral("C.U.I.T."), QStringLiteral("NroCuit"), 65 },
        { QStringLiteral("Importe"), QStringLiteral("Total"), 60, TFormatoCampo::Importe, derecha, true },
        { QStringLiteral("I.V.A."), QStringLiteral("IVA"), 55, TFormatoCampo::Importe, derecha, true },
        { QStringLiteral("Largo Total"), QStringLiteral("CrtExp"), 40, TFormatoCampo::Entero, derecha } };
    p.columnaTotal = QStringLiteral("IVA");
    p.textoTotal = QStringLiteral("Total IVA Comprobantes : ");
    p.nombreArchivo = [ventas](const QDate& desde, const QDate& hasta) {
        return NombreArchivoCiti(ventas, desde, hasta);
    };
    p.verificar = [](QSqlQuery& filas, QWidget*) { return VerificarCuitsCiti(filas); };
    return p;
}

void AbrirSiapCitiVentas()
{
    AbrirPantallaImpuesto(PantallaSiapCiti(true));
}

void AbrirSiapCitiCompras()
{
    AbrirPantallaImpuesto(PantallaSiapCiti(false));
}
