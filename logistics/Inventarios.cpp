#include "Inventarios.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "FiltroSis.h"

#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("FrmInventariosABM");
}

int PrevisualizarInventario(int idDeposito)
{
    const QString stock = idDeposito != 0
        ? QStringLiteral("GetStockDeposito(%1, A.Id_Articulo, %2)AS Stock").arg(GetIdEntidadActiva()).arg(idDeposito)
        : QStringLiteral("GetStockGral(%1, A.Id_Articulo)AS Stock").arg(GetIdEntidadActiva());
    QStringList sql { QStringLiteral("CREATE TEMPORARY TABLE InventTMP"),
        QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.Rubro, %1 AS Id_Deposito,").arg(idDeposito),
        QStringLiteral("       ") + stock, QStringLiteral("FROM Articulos AS A"), QStringLiteral("WHERE A.ManejaStock") };
    const QString filtro = GetFiltroPtoVtaDenegados(0x61, QStringLiteral("A"));
    if (!filtro.isEmpty())
        sql << QStringLiteral("      AND ") + filtro;
    sql << QStringLiteral("ORDER BY A.Codigo;");
    if (!EjecutaSQL(kPropietario, QStringLiteral("MySpt"), QStringLiteral("DROP TEMPORARY TABLE IF EXISTS InventTMP;"))
        || !EjecutaSQL(kPropietario, QStringLiteral("MySpt"), sql.join(u'\n')))
        return -1;
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM InventTMP"), kPropietario, QStringLiteral("MyQInv")).toInt();
}

QString SqlInventTMP()
{
    return QStringLiteral("SELECT *\nFROM InventTMP\nORDER BY Codigo");
}

bool GenerarInventario(TRComprobante& inv)
{
    TREmpresa empresa;
    LimpiaREmpresa(empresa);
    InicRComprobante(inv);
    inv.IdPtoVta = GetIdPtoVtaDefault();
    inv.Fecha = GetFechaHoraServidor().date();
    return GuardaComprobanteNuevo(empresa, 11, inv, [](TRComprobante& c) {
        c.Fecha = GetFechaHoraServidor().date();
        c.IdUsuario = GetIdUsuarioActivo();
        c.Estado = 20;
        return InsertaComprobante(c)
            && EjecutaSQL(kPropietario, QStringLiteral("MySpt"),
                QStringLiteral("INSERT InvetarioDetalle(Id_CompInventario, Fecha, Id_Articulo, CodigoArt, Rubro, Id_Deposito, Stock)\n"
                               "SELECT %1, CURDATE(), TMP.Id_Articulo, TMP.Codigo, TMP.Rubro, TMP.Id_Deposito, TMP.Stock\n"
                               "FROM InventTMP AS TMP;")
                    .arg(c.IdComprobante));
    });
}

QString SqlInventarioDetalle(int idComprobante)
{
    return QStringLiteral("SELECT *,GetDescripcionArticulo(Id_Articulo)AS DescArt\nFROM InvetarioDetalle\n"
                          "WHERE (Id_CompInventario = %1)\nORDER BY Id_InventDet")
        .arg(idComprobante);
}

QString TituloInventario(int idComprobante)
{
    const QDate fecha = ValorSQL(QStringLiteral("SELECT MIN(Fecha) FROM InvetarioDetalle WHERE Id_CompInventario = %1")
                                     .arg(idComprobante),
        kPropietario, QStringLiteral("QRStock"))
                            .toDate();
    TRComprobante c;
    const QDate d = fecha.isValid() ? fecha : (LeerComprobante(idComprobante, c) ? c.Fecha : QDate());
    return GetNombreYNroComprobante(idComprobante) + QStringLiteral(" del ") + d.toString(QStringLiteral("dd/MM/yyyy"));
}
