#pragma once
// The document browser's list written the plain way, one stored function per column and row, as
// the check of the browser's own statement: both must give the same rows, columns, values and order.
// Shared by the browser's tests and its benchmark.

#include "ComprobantesBusqueda.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QStringList>

inline QString SqlMuestraComprobantesConFunciones(const TBusquedaComprobantes& b)
{
    QStringList sql { QStringLiteral("SELECT Id_Comprobante,"),
        QStringLiteral("GetNombreAbrevComprobante(F.TipoComprobante)AS TipoAbreviado,"),
        QStringLiteral("zttables.GetNroComprobanteLegalQel(F.NroPtoVta, F.NroComprobante)AS NroComprobanteLegal,"),
        QStringLiteral("F.Fecha, F.Vence, F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa,"),
        (b.agrupado ? QStringLiteral("COUNT(Id_Comprobante)") : QStringLiteral("0")) + QStringLiteral(" AS CantComp,"),
        QStringLiteral("F.Total,"),
        b.sinBalancear ? QStringLiteral("ChkComprobanteBalancea(F.Id_Comprobante)AS SinBalancear,")
                       : QStringLiteral("F.Total AS SinBalancear,"),
        QStringLiteral("F.Saldo, F.Estado,"),
        QStringLiteral("ROUND(CAST(IF((F.Estado = 2), DATEDIFF(Vence, CURDATE()),0.00)AS DECIMAL))AS DiasAlVenc,"),
        QStringLiteral("GetDiasCondicionesPagoFromComprobante(F.Id_Comprobante)AS DiasCondPago,"),
        b.conObservaciones ? QStringLiteral("GetObsFromComprobante(Id_Comprobante)AS Observaciones,")
                           : QStringLiteral("' 'AS Observaciones,"),
        QStringLiteral("GetNombreEstado(F.Estado)AS EstadoSTR"), QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE(Id_Comprobante IN (") + ListaIds(b.ids) + QStringLiteral("))"),
        QStringLiteral("      AND ") + GetFiltroPtoVtaDenegados(0x3B, QStringLiteral("F.")) };
    if (!b.nombre.isEmpty())
        sql << QStringLiteral(" AND(F.NombreEmpresa LIKE ") + SqlStr(u'%' + b.nombre + u'%') + u')';
    if (b.agrupado)
        sql << QStringLiteral("GROUP BY Id_Empresa");
    sql << QStringLiteral("ORDER BY Fecha, Id_Comprobante, TipoAbreviado, NroComprobanteLegal;");
    return sql.join(u'\r');
}
