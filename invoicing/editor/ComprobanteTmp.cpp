#include "ComprobanteTmp.h"

#include "ConsultaSQL.h"
#include "ScriptSQL.h"
#include "qmkString.h"

#include <QDateTime>

namespace {

const QString kPropietario = QStringLiteral("FrmFacturador");

} // namespace

qint64 CreaComprobanteTmp(QSqlDatabase db, const TRComprobanteTmpNuevo& nuevo)
{
    qint64 id = 0;
    const QString sql
        = QStringLiteral("INSERT INTO Tmp_Comprobante\n"
                         "  (Id_Entidad, Id_Sucursal, Estado, CodCondIVA, TipoDocEmpresa, FConIVAIncluido,\n"
                         "   PrecioSeleccionado, AfectoStock, Responsable, ChkValidate)\n"
                         "VALUES (%1, %2, 98, 1, 99, %3, %4, %5, %6, NOW());")
              .arg(nuevo.IdEntidad)
              .arg(nuevo.IdSucursal)
              .arg(nuevo.FConIVAIncluido ? 1 : 0)
              .arg(nuevo.PrecioSeleccionado)
              .arg(nuevo.AfectoStock ? 1 : 0)
              .arg(SqlStr(nuevo.Responsable.left(40)));
    const bool ok = EjecutaTransaccion(db, kPropietario, [&] {
        ConsultaSQL q(db, kPropietario, QStringLiteral("MyQTmpComprobante"));
        if (!q.ejecutar(sql))
            return false;
        id = q.idInsertado();
        return id > 0;
    });
    // The insert stamped it: a draft is never without its stamp.
    return ok ? id : 0;
}

bool EstampaComprobanteTmp(QSqlDatabase db, qint64 idCompTmp)
{
    if (idCompTmp <= 0)
        return false;
    return EjecutaScriptSQL(db,
        QStringLiteral("UPDATE TMP_Comprobante\r  SET ChkValidate:= NOW()\rWHERE (Id_TmpComp = %1);").arg(idCompTmp));
}

bool BorraTmpVencidos(QSqlDatabase db, const TRPurgaComprobantesTmp& purga)
{
    bool ok = false;
    const QVariant ahora = ValorSQL(db, QStringLiteral("SELECT NOW();"), kPropietario, QStringLiteral("MyQInt"), &ok);
    if (!ok || !ahora.isValid())
        return false;
    const QString limite
        = SqlStr(ahora.toDateTime().addSecs(-kSegundosDraftVencido).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));

    QStringList sentencias;
    sentencias << QStringLiteral("DELETE FROM Tmp_Comprobante\rWHERE (ChkValidate <= %1)OR(ChkValidate IS NULL);")
                      .arg(limite);
    const QString huerfanos
        = QStringLiteral("DELETE FROM %1\rWHERE %2 NOT IN (SELECT T.Id_TmpComp FROM TMP_Comprobante AS T);");
    for (const char* tabla : { "TMP_ComprobanteDetalle", "TMP_CompDetalleLotes", "TMP_CompDetalleLotesSeries",
             "TMP_CompOtrosTributos" })
        sentencias << huerfanos.arg(QLatin1String(tabla), QStringLiteral("Id_TmpComp"));
    if (purga.CobroMixto)
        sentencias << huerfanos.arg(QStringLiteral("TMP_CompCobroMixto"), QStringLiteral("Id_CompTmp"));
    if (purga.Vehiculos)
        sentencias << huerfanos.arg(QStringLiteral("TMP_CompDetalleVehiculos"), QStringLiteral("Id_TmpComp"));
    if (purga.Importador)
        sentencias << huerfanos.arg(QStringLiteral("TMP_CompExpImp"), QStringLiteral("Id_TmpComp"));

    return EjecutaTransaccion(db, kPropietario, [&] {
        ConsultaSQL q(db, kPropietario, QStringLiteral("MyQBorraTmpVencidos"));
        for (const QString& s : sentencias)
            if (!q.ejecutar(s))
                return false;
        return true;
    });
}

bool RecreaCompsDocTmp(QSqlDatabase db)
{
    // Only temporary-table statements: a plain DROP TABLE would commit an open transaction.
    return EjecutaScriptSQL(db,
        QStringLiteral("DROP TEMPORARY TABLE If EXISTS CompsDocTmp;\n"
                       "CREATE TEMPORARY TABLE CompsDocTmp(IdCompTMP BIGINT, FileBin LONGBLOB DEFAULT NULL);"));
}
