#include "DtModComprobantesVendedor.h"

#include "ConsultaSQL.h"
#include "DtModComprobantes.h"
#include "qmkString.h"

#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantes");
constexpr quint8 kTipoComision = 113;
constexpr int kLargoCodigo = 10;
constexpr int kLargoNombre = 40;

const SentenciasSQL kSql(kPropietario);
const QString kScript = QStringLiteral("MySctComp");

// The assignments, comma-separated, with none before WHERE.
QStringList Asignaciones(const QStringList& columnas)
{
    QStringList r;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        r << (i == 0 ? QStringLiteral("  SET ") : QStringLiteral("      ")) + columnas.at(i)
                + (i + 1 < columnas.size() ? QStringLiteral(",") : QString());
    return r;
}

QString Porcentaje(double porcentaje)
{
    return SqlFloat(porcentaje, 2);
}

// Shared by both changes: the header (and for sales the snapshot and the lines) were written by
// the caller; here the commission document and its entries follow the new seller or collector.
bool CambiaComisionDe(int idComprobante, const TREmpresa& empresa, bool cambiaComision)
{
    TRComprobante c;
    if (!LeerComprobante(idComprobante, c))
        return false;
    const int idComision
        = ValorSQL(QStringList { QStringLiteral("SELECT Id_SubComprobante AS Result"),
                       QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                       QStringLiteral("WHERE (Id_ComprobanteAfectado = %1) AND (TipoSub = %2)")
                           .arg(idComprobante)
                           .arg(kTipoComision),
                       QStringLiteral("LIMIT 1;") }
                       .join(u'\n'),
            kPropietario, QStringLiteral("MyQInt"))
              .toInt();
    if (idComision == 0)
        return true;

    const QString codigo = empresa.Codigo.left(kLargoCodigo);
    TRComprobante comision;
    if (LeerComprobante(idComision, comision)) {
        comision.IdEmpresa = empresa.IdEmpresa;
        comision.CodigoEmpresa = codigo;
        comision.NombreEmpresa = empresa.Nombre.left(kLargoNombre);
        comision.IdVendedor = empresa.IdEmpresa;
        comision.CodigoVendedor = codigo;
        comision.NroCUIT = empresa.CUIT;
        comision.CodCondIva = empresa.CodCondIVA;
        if (cambiaComision)
            comision.Total = c.ImporteComisionVendedor;
        if (!ActualizaComprobante(comision))
            return false;
    }

    QStringList columnas { QStringLiteral("Id_Empresa:= %1").arg(SqlInt(empresa.IdEmpresa)),
        QStringLiteral("CodigoEmpresa:= %1").arg(SqlStr(codigo)) };
    if (cambiaComision)
        columnas << QStringLiteral("Importe:= %1").arg(SqlFloat(c.ImporteComisionVendedor, 2));
    return kSql.ejecuta(kScript,
        QStringList { QStringLiteral("UPDATE CCEmpre") } + Asignaciones(columnas)
            + QStringList { QStringLiteral("WHERE (Id_SubComprobante = %1) AND (TipoComprobante=%2);")
                                .arg(idComision)
                                .arg(kTipoComision) });
}

QStringList ColumnasCabecera(const TREmpresa& empresa, bool cambiaComision, double porcentaje)
{
    // The code goes with the id: the viewer shows the header's code.
    QStringList columnas { QStringLiteral("Id_Vendedor:= %1").arg(SqlInt(empresa.IdEmpresa)),
        QStringLiteral("CodigoVendedor:= %1").arg(SqlStr(empresa.Codigo.left(kLargoCodigo))) };
    if (cambiaComision)
        columnas
            << QStringLiteral("PorcComisionVendedor:= %1").arg(Porcentaje(porcentaje))
            << QStringLiteral("ImporteComisionVendedor:= ((SubTotal * %1)/100)").arg(Porcentaje(porcentaje));
    return columnas;
}

} // namespace

bool CambiaVendedorComprobante(
    int idComprobante, const TREmpresa& vendedor, bool cambiaComision, double porcentaje)
{
    TRComprobante c;
    if (!HayConexionPrograma() || !LeerComprobante(idComprobante, c))
        return false;
    const QString where = QStringLiteral("WHERE (Id_Comprobante = %1);").arg(idComprobante);
    return EjecutaTransaccion(kPropietario, [&] {
        QStringList calc { QStringLiteral("Id_Vendedor:= %1").arg(SqlInt(vendedor.IdEmpresa)) };
        if (cambiaComision)
            calc << QStringLiteral("PorcComisionVendedor:= %1").arg(Porcentaje(porcentaje))
                 << QStringLiteral("ImporteComisionVendedor:= ((NetoTotal * %1)/100)")
                        .arg(Porcentaje(porcentaje));
        QStringList ventas { QStringLiteral("Id_Vendedor:= %1").arg(SqlInt(vendedor.IdEmpresa)) };
        if (cambiaComision)
            ventas << QStringLiteral("ComisionVendedor:= %1").arg(Porcentaje(porcentaje));

        return kSql.ejecuta(kScript,
                   QStringList { QStringLiteral("UPDATE Facturas") }
                       + Asignaciones(ColumnasCabecera(vendedor, cambiaComision, porcentaje))
                       + QStringList { where })
            && kSql.ejecuta(kScript,
                QStringList { QStringLiteral("UPDATE ComprobantesCalc") } + Asignaciones(calc)
                    + QStringList { QStringLiteral("WHERE (Id_Comp = %1);").arg(idComprobante) })
            && kSql.ejecuta(kScript,
                QStringList { QStringLiteral("UPDATE Ventas") } + Asignaciones(ventas)
                    + QStringList { where })
            && CambiaComisionDe(idComprobante, vendedor, cambiaComision);
    });
}

bool CambiaCobradorComprobante(
    int idComprobante, const TREmpresa& cobrador, bool cambiaComision, double porcentaje)
{
    TRComprobante c;
    if (!HayConexionPrograma() || !LeerComprobante(idComprobante, c))
        return false;
    return EjecutaTransaccion(kPropietario, [&] {
        return kSql.ejecuta(kScript,
                   QStringList { QStringLiteral("UPDATE Facturas") }
                       + Asignaciones(ColumnasCabecera(cobrador, cambiaComision, porcentaje))
                       + QStringList { QStringLiteral("WHERE (Id_Comprobante = %1);").arg(idComprobante) })
            && CambiaComisionDe(idComprobante, cobrador, cambiaComision);
    });
}
