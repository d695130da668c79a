#include "RptConformacionSQL.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQuery>

QStringList SqlRptConformacion(const TParamConformacion& p)
{
    const QString tipos = ConjuntoBytesATexto(p.Tipos);
    QStringList sql {
        QStringLiteral("SELECT F.Id_Comprobante, TC.NombreAbreviado AS TipoComprobante,"),
        QStringLiteral(
            "  CONCAT(F.NroPtoVta, '-', LPAD(F.NroComprobante, 8, '0')) AS NroComprobanteLegal, F.Fecha,"),
        QStringLiteral("  F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT, F.Total, ES.Nombre AS "
                       "EstadoStr, F.Concepto,"),
        QStringLiteral("  CFPD.Id_CompFormaPagoDet, CFPD.TipoMovCaja AS ModoPago, CFPD.Importe, CFPD.Divisa, "
                       "CFPD.Cotizacion,"),
        QStringLiteral(
            "  CFPD.Importe * CFPD.Cotizacion AS ImporteLocal, DV.Abreviacion AS DivisaAbreviacion,"),
        QStringLiteral("  CASE WHEN CFPD.Id_CompFormaPagoDet IS NULL THEN NULL"),
        QStringLiteral("    WHEN CFPD.TipoMovCaja IN (1, 4, 7) THEN MP.Nombre"),
        QStringLiteral("    WHEN CFPD.TipoMovCaja IN (2, 3) THEN CONCAT(IFNULL(MP.Nombre, ''), '.Int. ',"),
        QStringLiteral("      RPAD(IFNULL(CH.NroInterno, ''), 10, ' '), '  ', RPAD(IFNULL(CH.CodigoBanco, "
                       "''), 10, ' '),"),
        QStringLiteral("      ' - Nro. ', RPAD(IFNULL(CH.NroCheque, ''), 10, ' '), '  ', "
                       "RPAD(IFNULL(CH.FirmanteCUIT1, ''), 13, ' '))"),
        QStringLiteral("    WHEN FM.Id_Comprobante IS NULL THEN ''"),
        QStringLiteral("    ELSE CONCAT(IFNULL(MP.Nombre, ''), '.', GetNroComprobanteLegalQel(FM.NroPtoVta, "
                       "FM.NroComprobante))"),
        QStringLiteral("  END AS ModoPagoCompleto,"),
        QStringLiteral("  IF(ROW_NUMBER() OVER (PARTITION BY F.Id_Comprobante ORDER BY "
                       "CFPD.Id_CompFormaPagoDet) = 1, 1, 0)"
                       " AS DocCuenta"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("  LEFT JOIN TiposComprobantes AS TC ON TC.Tipo = F.TipoComprobante"),
        QStringLiteral("  LEFT JOIN Estados AS ES ON ES.Id_Estado = F.Estado"),
        // Annulled and deleted means of payment are left out.
        QStringLiteral(
            "  LEFT JOIN ComprobantesFormaPagoDetalle AS CFPD ON CFPD.Id_Comprobante = F.Id_Comprobante AND ")
            + GetFiltroSis(0x60, QStringLiteral("CFPD.")),
        QStringLiteral("  LEFT JOIN zttables.ModosPagos AS MP ON MP.TipoMovCaja = CFPD.TipoMovCaja"),
        QStringLiteral("  LEFT JOIN Cheques AS CH ON CFPD.TipoMovCaja IN (2, 3) AND CH.Id_Cheque = "
                       "CFPD.Id_ComprobanteModoPago"),
        QStringLiteral("  LEFT JOIN Facturas AS FM ON CFPD.TipoMovCaja NOT IN (1, 2, 3, 4, 7)"
                       " AND FM.Id_Comprobante = CFPD.Id_ComprobanteModoPago"),
        QStringLiteral("  LEFT JOIN Divisas AS DV ON DV.Codigo = CFPD.Divisa"),
        QStringLiteral("WHERE (F.Fecha >= %1) AND (F.Fecha <= %2)").arg(FechaSQL(p.Desde), FechaSQL(p.Hasta)),
        QStringLiteral("      AND (F.TipoComprobante  IN (%1))")
            .arg(tipos.isEmpty() ? QStringLiteral("NULL") : tipos),
    };
    if (p.Empresa.IdEmpresa)
        sql << QStringLiteral("AND(F.Id_Empresa = %1)").arg(SqlInt(p.Empresa.IdEmpresa));
    if (const QString alcance = GetFiltroPtoVtaDenegados(0x63, QStringLiteral("F.")); !alcance.isEmpty())
        sql << QStringLiteral(" AND ") + alcance;
    sql << QStringLiteral(
        "ORDER BY F.Fecha, F.TipoComprobante, F.NroComprobante, F.Id_Comprobante, CFPD.Id_CompFormaPagoDet");
    return sql;
}

QString TituloRptConformacion(const TParamConformacion& p)
{
    QString t = QStringLiteral("Reporte Conformación de Tipo ") + GetNombreTipoComp(ConjuntoPrimero(p.Tipos));
    if (p.Empresa.IdEmpresa)
        t += QStringLiteral(" de la Empresa (") + p.Empresa.Codigo.trimmed() + QStringLiteral(") ")
            + p.Empresa.Nombre.trimmed();
    return t;
}

bool AbrirRptConformacion(const QStringList& sql, QSqlQuery& q)
{
    ConsultaSQL c(QStringLiteral("FrmRptComprobantesConformacion"), QStringLiteral("MyQComprobantes"));
    c.query().setForwardOnly(true);
    if (!c.ejecutar(sql))
        return false;
    q = c.tomar();
    return true;
}
