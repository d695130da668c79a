#include "CobrosPagosMuestraDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQueryModel>

namespace GanchosCobrosPagosMuestra {
std::function<int(QString&)> seleccionarPtosVta;
} // namespace GanchosCobrosPagosMuestra

namespace {

const QString kPropietario = QStringLiteral("FrmCobrosPagosMuestra");

QString ListaConjunto(const Conjunto256& c)
{
    QStringList l;
    for (int t = 0; t < 256; ++t)
        if (c.contiene(t))
            l << QString::number(t);
    return l.isEmpty() ? QStringLiteral("NULL") : l.join(u',');
}

} // namespace

QString TiposCobrosPagos(bool pagos) { return ListaConjunto(pagos ? SCPagos : SCCobros); }

bool CargaCPTMP(const TFiltroCobrosPagos& f)
{
    // One pass over the payment detail joined to its document: the document's company comes from
    // the join, not from a function per row, and the split is summed on the way. The state is the
    // detail row's; the own company is the document's, since the detail rows carry none.
    const bool porDocumento = f.idEmpresa != 0;
    QString condiciones = QStringLiteral("WHERE (D.Tipo IN(%1))\n  AND %2 AND %3")
                              .arg(TiposCobrosPagos(f.pagos), GetFiltroSis(0x20, QStringLiteral("D")),
                                  GetFiltroSis(0x01, QStringLiteral("F")));
    if (f.desde.isValid() && f.hasta.isValid())
        condiciones += QStringLiteral("\n  AND(D.Fecha BETWEEN %1 AND %2)").arg(FechaSQL(f.desde), FechaSQL(f.hasta));
    if (porDocumento)
        condiciones += QStringLiteral("\n  AND (F.Id_Empresa = %1)").arg(SqlInt(f.idEmpresa));
    const auto suma = [](const QString& tipos) {
        return QStringLiteral("SUM(IF(D.TipoMovCaja IN (%1), D.Importe, 0))").arg(tipos);
    };
    const QStringList script {
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CPTMP;"),
        QStringLiteral("CREATE TEMPORARY TABLE CPTMP (Fecha DATE, Id_Comprobante BIGINT, Comprobante VARCHAR(40), Id_Emp BIGINT, "
                       "CodEmpresa CHAR(10), Empresa VARCHAR(80), Efectivo DECIMAL(20,9) NOT NULL DEFAULT 0, "
                       "Cheques DECIMAL(20,9) NOT NULL DEFAULT 0, TransfBanc DECIMAL(20,9) NOT NULL DEFAULT 0, "
                       "Tarjeta DECIMAL(20,9) NOT NULL DEFAULT 0, Otros DECIMAL(20,9) NOT NULL DEFAULT 0, "
                       "Total DECIMAL(20,9) NOT NULL DEFAULT 0, KEY (CodEmpresa)) "
                       "DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;"),
        QStringLiteral("INSERT INTO CPTMP (Fecha, Id_Comprobante, Id_Emp, Efectivo, Cheques, TransfBanc, Tarjeta, Otros)\n"
                       "SELECT MIN(D.Fecha), MIN(D.Id_Comprobante), F.Id_Empresa, %1, %2, %3, %4, %5\n"
                       "FROM ComprobantesFormaPagoDetalle AS D JOIN Facturas AS F ON (F.Id_Comprobante = D.Id_Comprobante)\n")
                .arg(suma(QStringLiteral("3")), suma(QStringLiteral("4,5")), suma(QStringLiteral("7")),
                    suma(QStringLiteral("6")), suma(QStringLiteral("10,11,12,13,14")))
            + condiciones
            + (porDocumento ? QStringLiteral("\nGROUP BY D.Id_Comprobante;") : QStringLiteral("\nGROUP BY F.Id_Empresa;")),
        QStringLiteral("UPDATE CPTMP AS T LEFT JOIN Empresas AS E ON (E.Id_Empresa = T.Id_Emp)\n"
                       "  SET T.CodEmpresa = E.Codigo, T.Empresa = E.Nombre,\n"
                       "      T.Total = T.Efectivo + T.Cheques + T.TransfBanc + T.Tarjeta + T.Otros%1;")
            .arg(porDocumento ? QStringLiteral(",\n      T.Comprobante = GetNombreAbrevYNroLegalComprobante(T.Id_Comprobante)")
                              : QString()),
    };
    for (const QString& s : script)
        if (!EjecutaSQL(kPropietario, QStringLiteral("MySptCPTMP"), s))
            return false;
    return true;
}

QString SqlCPTMP() { return QStringLiteral("SELECT TMP.* FROM CPTMP AS TMP ORDER BY TMP.CodEmpresa, TMP.Id_Comprobante"); }

bool AbrirCPTMPModelo(QSqlQueryModel* modelo) { return DtMod->AbrirModelo(modelo, SqlCPTMP(), QStringLiteral("MyQCobrosPagos")); }

QString SqlOperacionesPorCobrador(int idCobrador, const QDate& desde, const QDate& hasta, const QString& idsPtosVta)
{
    QStringList sql {
        QStringLiteral("SELECT Id_Vendedor, Fecha, GetNombreAbrevYNroLegalComprobante(Id_Comprobante)AS Comprobante,"),
        QStringLiteral("       GetCodEmpresaXId(Id_Empresa)AS Codigo, GetNombreEmpresaXId(Id_Empresa)AS NombreEmpresa,"),
        QStringLiteral("       Total * CotizacionDivisa AS Total, ImporteComisionVendedor * CotizacionDivisa AS ImpComi"),
        QStringLiteral("FROM Facturas"),
        QStringLiteral("WHERE (Fecha BETWEEN %1 AND %2)AND").arg(FechaSQL(desde), FechaSQL(hasta)),
        QStringLiteral("      (Id_Vendedor = %1)AND").arg(SqlInt(idCobrador)),
        QStringLiteral("       EsCOmprobanteDeCobro(TipoComprobante)"),
    };
    const QString ptos = ListaIds(idsPtosVta);
    if (!ptos.isEmpty())
        sql << QStringLiteral("     AND(Id_PtoVta IN (%1))").arg(ptos);
    sql << QStringLiteral("ORDER BY Fecha, Id_Comprobante");
    AplicaFiltroSisUsuario(0x61, QString(), sql);
    return sql.join(u'\n');
}

QList<QChar> DivisasSaldosVendedores(const QDate& fecha)
{
    ConsultaSQL q(QStringLiteral("FrmCtaCteRptSDebeHaberAgrupadoXVendedores"), QStringLiteral("MyQDivisas"));
    QList<QChar> r;
    if (!q.ejecutar(QStringLiteral("SELECT DISTINCT Divisa FROM CCEmpre WHERE (Fecha <= %1) AND %2 ORDER BY Divisa")
                        .arg(FechaSQL(fecha), GetFiltroSis(0x63, QString()))))
        return r;
    while (q.siguiente()) {
        const QString d = q.valor(0).toString();
        if (!d.isEmpty())
            r << d.at(0);
    }
    return r;
}

bool CargaTmpCCSaldo(const QDate& fecha, QChar divisa)
{
    const QStringList script {
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TmpCCSaldo;"),
        QStringLiteral("CREATE TEMPORARY TABLE TmpCCSaldo (Id_Empresa BIGINT NOT NULL PRIMARY KEY, Codigo CHAR(10), "
                       "Saldo DECIMAL(20,9) NOT NULL DEFAULT 0) DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;"),
        QStringLiteral("INSERT INTO TmpCCSaldo (Id_Empresa, Codigo, Saldo)\n"
                       "SELECT V.Id_Empresa, V.Codigo, SUM(CC.Importe)\n"
                       "FROM Empresas AS V JOIN Empresas AS C ON (C.Id_Vendedor = V.Id_Empresa)\n"
                       "     JOIN CCEmpre AS CC ON (CC.Id_Empresa = C.Id_Empresa)\n"
                       "WHERE (V.Clase = 'V') AND (CC.Fecha <= %1) AND (CC.Divisa = %2) AND %3\n"
                       "GROUP BY V.Id_Empresa\n"
                       "HAVING FORMAT(SUM(CC.Importe), 2) <> '0.00';")
            .arg(FechaSQL(fecha), SqlStr(QString(divisa)), GetFiltroSis(0x61, QStringLiteral("CC"))),
    };
    for (const QString& s : script)
        if (!EjecutaSQL(QStringLiteral("FrmCtaCteRptSDebeHaberAgrupadoXVendedores"), QStringLiteral("MySptTmpCCSaldo"), s))
            return false;
    return true;
}

QString SqlSaldosAlDebeXVendedor()
{
    return QStringLiteral("SELECT E.Codigo, E.Nombre, E.CUIT AS Cuit, E.Telefono, E.Contacto, GetClaseEmpresa(E.Clase)AS ClaseSTR,"
                          " E.Clase, E.FechaUltimaOper, E.Divisa, GetNombreAbrDivisa(E.Divisa)AS DivisaAbrev, ABS(T.Saldo)AS Saldo\n"
                          "FROM TmpCCSaldo AS T JOIN Empresas AS E ON (E.Id_Empresa = T.Id_Empresa)\n"
                          "WHERE (T.Saldo > 0) AND %1\n"
                          "ORDER BY Saldo DESC")
        .arg(GetFiltroSis(0x61, QStringLiteral("E")));
}
