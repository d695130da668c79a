#include "SiapIvaSussGan.h"

#include "RegimenesSiap.h"

namespace {

TColumnaReporte importe(const QString& titulo, const QString& columna, bool totaliza = true)
{
    return { titulo, columna, 60, TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter, totaliza };
}

TColumnaReporte columna(const QString& titulo, const QString& campo, qreal ancho)
{
    return { titulo, campo, ancho };
}

// The screens of the withholdings suffered on collections: a fixed file, the rows' Total summed.
TPantallaImpuesto retencion(const QString& titulo, const QString& objeto, const QString& reporte,
    const QString& archivo, std::function<QString(const QDate&, const QDate&)> sql)
{
    TPantallaImpuesto p;
    p.titulo = titulo;
    p.objeto = objeto;
    p.tituloReporte = reporte;
    p.sql = std::move(sql);
    p.columnas = { columna(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45),
        columna(QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 90),
        columna(QStringLiteral("Código"), QStringLiteral("CodigoEmpresa"), 45),
        columna(QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 150),
        columna(QStringLiteral("C.U.I.T."), QStringLiteral("NroCuit"), 65),
        importe(QStringLiteral("Importe"), QStringLiteral("Total")) };
    p.columnaTotal = QStringLiteral("Total");
    p.textoTotal = QStringLiteral("Total Comprobantes : ");
    p.nombreArchivo = [archivo](const QDate&, const QDate&) { return archivo; };
    return p;
}

} // namespace

TPantallaImpuesto PantallaSiapIvaPerEnCompras()
{
    TPantallaImpuesto p;
    p.titulo = QStringLiteral("IVA - Percepciones en Compras");
    p.objeto = QStringLiteral("frmSiapIvaPerEnCompras");
    p.tituloReporte = QStringLiteral("Percepciones I.V.A. en Compras");
    p.sql = SqlSiapIvaPerEnCompras;
    p.columnas = { columna(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45),
        columna(QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 90),
        columna(QStringLiteral("Código"), QStringLiteral("CodigoEmpresa"), 45),
        columna(QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 150),
        columna(QStringLiteral("C.U.I.T."), QStringLiteral("NroCuit"), 65),
        columna(QStringLiteral("Cod.Reg"), QStringLiteral("CodigoRegimen"), 35),
        { QStringLiteral("Porc"), QStringLiteral("Porc"), 35, TFormatoCampo::Automatico,
            Qt::AlignRight | Qt::AlignVCenter },
        importe(QStringLiteral("Importe"), QStringLiteral("Importe")) };
    p.columnaTotal = QStringLiteral("Importe");
    p.nombreArchivo = [](const QDate&, const QDate&) { return QStringLiteral("IVA-Per_en_Compras.txt"); };
    return p;
}

TPantallaImpuesto PantallaSiapIVARetEnCobros()
{
    TPantallaImpuesto p = retencion(QStringLiteral("IVA - Retenciones en Cobros"),
        QStringLiteral("frmSiapIVARetEnCobros"), QStringLiteral("Retenciones I.V.A. en Cobros"),
        QStringLiteral("Iva-Ret_en_Cobros.txt"), SqlSiapIVARetEnCobros);
    p.columnas = { columna(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45),
        columna(QStringLiteral("Tipo Comp"), QStringLiteral("TipoComprobanteSTR"), 70),
        columna(QStringLiteral("Nro."), QStringLiteral("NroComprobanteLegal"), 60),
        columna(QStringLiteral("Codigo"), QStringLiteral("CodigoEmpresa"), 45),
        columna(QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 150),
        columna(QStringLiteral("Cuit"), QStringLiteral("NroCuit"), 65),
        importe(QStringLiteral("Total"), QStringLiteral("Total")) };
    p.textoTotal = QStringLiteral("Total: ");
    return p;
}

TPantallaImpuesto PantallaSiapSUSSRetEnCobros()
{
    return retencion(QStringLiteral("S.U.S.S - Retenciones Patronales en Cobros "),
        QStringLiteral("frmSiapSUSSRetEnCobros"),
        QStringLiteral("Retenciones Patronales S.U.S.S.  en Cobros"),
        QStringLiteral("Suss-Ret_en_Cobros.txt"), SqlSiapSUSSRetEnCobros);
}

TPantallaImpuesto PantallaSiapGanRetEnCobros()
{
    return retencion(QStringLiteral("Ganancias - Retenciones en Cobros"),
        QStringLiteral("frmSiapGanRetEnCobros"), QStringLiteral("Retenciones Ganancias en Cobros"),
        QStringLiteral("RetGan_en_Cobros.txt"), SqlSiapGanRetEnCobros);
}

void AbrirSiapIvaPerEnCompras()
{
    AbrirPantallaImpuesto(PantallaSiapIvaPerEnCompras());
}

void AbrirSiapIVARetEnCobros()
{
    AbrirPantallaImpuesto(PantallaSiapIVARetEnCobros());
}

void AbrirSiapSUSSRetEnCobros()
{
    AbrirPantallaImpuesto(PantallaSiapSUSSRetEnCobros());
}

void AbrirSiapGanRetEnCobros()
{
    AbrirPantallaImpuesto(PantallaSiapGanRetEnCobros());
}
