#include "DtModNotasCreditosPorDiferencia.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "FiltroSis.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("FrmNotasCreditosPorDiferencia");

QString condicion(double limite)
{
    return QStringLiteral("WHERE (TipoComprobante IN (12,13))\n      AND (Saldo BETWEEN 0.00001 AND %1)\n      AND")
               .arg(SqlFloat(limite, 2))
        + GetFiltroSis(0x23, QString());
}

} // namespace

bool AbrirEmpresasConSaldo(QSqlQueryModel* modelo, double limite)
{
    if (!modelo || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEmpConSaldo"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Empresa, CodigoEmpresa, NombreEmpresa, COUNT(*)AS Cantidad, "
                                   "SUM(Saldo)AS TotalDif\nFROM Facturas\n")
            + condicion(limite) + QStringLiteral("\nGROUP BY Id_Empresa\nORDER BY NombreEmpresa;")))
        return false;
    modelo->setQuery(q.tomar());
    while (modelo->canFetchMore())
        modelo->fetchMore();
    return true;
}

QString IdsFacturasConSaldo(int idEmpresa, double limite)
{
    if (!HayConexionPrograma())
        return QString();
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
    QString sql = QStringLiteral("SELECT Id_Comprobante AS Id\nFROM Facturas\n") + condicion(limite);
    sql.replace(QStringLiteral("(TipoComprobante IN (12,13))"),
        QStringLiteral("(TipoComprobante IN (12,13))\n      AND(Id_Empresa = %1)").arg(SqlInt(idEmpresa)));
    if (!q.ejecutar(sql + QStringLiteral("\nORDER BY Id_Comprobante")))
        return QString();
    QStringList ids;
    while (q.siguiente())
        ids << q.valor(0).toString();
    return ids.join(u',');
}

double PorcIVAArticulo(int idArticulo)
{
    if (idArticulo <= 0 || !HayConexionPrograma())
        return 0;
    const QVariant tasa = ValorSQL(
        QStringLiteral("SELECT Id_TasaIVA FROM Articulos WHERE (Id_Articulo = %1)").arg(SqlInt(idArticulo)), kPropietario,
        QStringLiteral("MyQGen"));
    return tasa.isValid() ? GetPorcIVA(tasa.toInt()) : 0;
}

double PrecioNotaCreditoDiferencia(double totalDif, double porcIVA)
{
    return totalDif / (1 + porcIVA / 100);
}

void ArmaNotaCreditoDiferencia(int idPtoVta, const TREmpresa& empresa, int idArticulo, const QString& codigo,
    const QString& descripcion, double totalDif, TRComprobante& c, TARCompDetalle& lineas)
{
    LimpiaRComprobante(c);
    LimpiaACompDetalle(lineas);
    c.IdEntidad = GetIdEntidadActiva();
    c.IdSucursal = GetIdSucursalActiva();
    c.IdPtoVta = idPtoVta;
    c.Fecha = GetFechaHoraServidor().date();
    CopiaEmpresaAComprobante(empresa, c);
    TRCompDetalle& l = lineas[0];
    l.IdArticulo = idArticulo;
    l.CodigoArticulo = codigo.left(20);
    l.DescripcionArticulo = descripcion.left(120);
    l.Cantidad = 1;
    l.Precio = PrecioNotaCreditoDiferencia(totalDif, PorcIVAArticulo(idArticulo));
}
