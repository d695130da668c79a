#pragma once
// The collections browser's rows as the plain form of the query builds them: CPTMP from the payment
// detail with a function call per row for the document's company, then one correlated sum per
// means of payment for each row. The browser's own statement must give the same columns, values
// and order; the test compares the two and the benchmark times them side by side. The detail rows
// carry no own company, so only their state is filtered here (the fixtures hold one company).

#include "CobrosPagosMuestraDatos.h"
#include "qmkFecha.h"

#include <QStringList>

inline QStringList ScriptCPTMPReferencia(const TFiltroCobrosPagos& f)
{
    const QString tipos = TiposCobrosPagos(f.pagos);
    const QString fecha = f.desde.isValid() && f.hasta.isValid()
        ? QStringLiteral(" AND(Fecha BETWEEN %1 AND %2)").arg(FechaSQL(f.desde), FechaSQL(f.hasta))
        : QString();
    const QString empresa = f.idEmpresa != 0
        ? QStringLiteral("   AND (GetIdEmpresaFromComprobante(Id_Comprobante) = %1)").arg(f.idEmpresa)
        : QString();
    const QString grupo = f.idEmpresa != 0 ? QStringLiteral("GROUP BY Id_Comprobante;")
                                           : QStringLiteral("GROUP BY GetIdEmpresaFromComprobante(Id_Comprobante);");
    return {
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CPTMP;"),
        QStringLiteral("CREATE TEMPORARY TABLE CPTMP\n"
                       "SELECT Fecha, Id_Comprobante, GetNombreAbrevYNroLegalComprobante(Id_Comprobante) AS Comprobante,\n"
                       "       GetIdEmpresaFromComprobante(Id_Comprobante) AS Id_Emp,\n"
                       "       GetCodEmpresaXId(GetIdEmpresaFromComprobante(Id_Comprobante)) AS CodEmpresa,\n"
                       "       GetNombreEmpresaXId(GetIdEmpresaFromComprobante(Id_Comprobante)) AS Empresa\n"
                       "FROM ComprobantesFormaPagoDetalle\n"
                       "WHERE (Tipo IN(%1)) AND NOT(Estado = 22)%2\n%3\n%4")
            .arg(tipos, fecha, empresa, grupo),
    };
}

inline QString SqlCPTMPReferencia(const TFiltroCobrosPagos& f)
{
    const QString tipos = TiposCobrosPagos(f.pagos);
    const QString fecha = f.desde.isValid() && f.hasta.isValid()
        ? QStringLiteral(" AND(D.Fecha BETWEEN %1 AND %2)").arg(FechaSQL(f.desde), FechaSQL(f.hasta))
        : QString();
    const QString documento = f.idEmpresa != 0 ? QStringLiteral(" AND (D.Id_Comprobante = TMP.Id_Comprobante)") : QString();
    const auto suma = [&](const char* codigos) {
        return QStringLiteral("IFNULL((SELECT SUM(D.Importe) FROM ComprobantesFormaPagoDetalle AS D WHERE (D.TipoMovCaja IN (%1))"
                              " AND (GetIdEmpresaFromComprobante(D.Id_Comprobante) = TMP.Id_Emp) AND (D.Tipo IN(%2))"
                              " AND NOT(D.Estado = 22)%3%4), 0)")
            .arg(QLatin1String(codigos), tipos, fecha, documento);
    };
    const QString efectivo = suma("3");
    const QString cheques = suma("4,5");
    const QString transf = suma("7");
    const QString tarjeta = suma("6");
    const QString otros = suma("10,11,12,13,14");
    return QStringLiteral("SELECT TMP.*, %1 AS Efectivo, %2 AS Cheques, %3 AS TransfBanc, %4 AS Tarjeta, %5 AS Otros,\n"
                          "       %1 + %2 + %3 + %4 + %5 AS Total\n"
                          "FROM CPTMP AS TMP\n%6ORDER BY TMP.CodEmpresa")
        .arg(efectivo, cheques, transf, tarjeta, otros,
            f.idEmpresa != 0 ? QStringLiteral("GROUP BY TMP.Id_Comprobante\n") : QString());
}
