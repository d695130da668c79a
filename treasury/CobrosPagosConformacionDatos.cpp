#include "CobrosPagosConformacionDatos.h"

#include "ConsultaSQL.h"
#include "DtModComprobantesAfectados.h"
#include "DtModComprobantesTributos.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkRConj.h"

#include <QDate>
#include <QRegularExpression>

namespace {

const QString kPropietario = QStringLiteral("FrmCobrosPagosConformacion");

QList<TRItemConformacion> Lista(const QString& componente, const QStringList& sql,
    const std::function<TRItemConformacion(const ConsultaSQL&)>& fila)
{
    QList<TRItemConformacion> r;
    ConsultaSQL q(kPropietario, componente);
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente())
        r << fila(q);
    return r;
}

QList<TRItemConformacion> EmpresasPropias(const QString& componente, QChar clase)
{
    QStringList sql { QStringLiteral("SELECT Id_Empresa,"), QStringLiteral("       Codigo,"),
        QStringLiteral("       Nombre,"), QStringLiteral("       Divisa,"),
        QStringLiteral("       CONCAT(Codigo,' - ',Nombre)AS CodNom"), QStringLiteral("FROM Empresas"),
        QStringLiteral("WHERE (Clase = '%1')").arg(clase) };
    AplicaFiltroSis(0x21, QString(), sql);
    sql << QStringLiteral("ORDER BY Nombre");
    return Lista(componente, sql, [](const ConsultaSQL& q) {
        const QString divisa = q.valor(3).toString();
        return TRItemConformacion { q.valor(0).toLongLong(), q.valor(1).toString().trimmed(), q.valor(2).toString(),
            divisa.isEmpty() ? QChar(u'P') : divisa.at(0), q.valor(4).toString() };
    });
}

QString Texto(const SetOfTipoComprobante& tipos)
{
    QStringList l;
    for (int t = 0; t < 256; ++t)
        if (tipos.contiene(quint8(t)))
            l << QString::number(t);
    return l.join(u',');
}

} // namespace

QList<TRItemConformacion> LeerMisBancos()
{
    return EmpresasPropias(QStringLiteral("MyQMisBancos"), u'B');
}

QList<TRItemConformacion> LeerMisTarjetas()
{
    return EmpresasPropias(QStringLiteral("MyQMisTarjetas"), u'J');
}

QList<TRItemConformacion> LeerEntidadesBancarias()
{
    return Lista(QStringLiteral("MyQEntBancarias"),
        { QStringLiteral("SELECT *,"), QStringLiteral("       CONCAT(CodigoEntidad,' - ',NombreEntidad)AS CodNom"),
            QStringLiteral("FROM EntidadesBancarias"), QStringLiteral("WHERE Activo"), QStringLiteral("ORDER BY CodNom") },
        [](const ConsultaSQL& q) {
            return TRItemConformacion { q.valor(QStringLiteral("Id_EntidadBancaria")).toLongLong(),
                q.valor(QStringLiteral("CodigoEntidad")).toString().trimmed(),
                q.valor(QStringLiteral("NombreEntidad")).toString(), QChar(), q.valor(QStringLiteral("CodNom")).toString() };
        });
}

QList<TRItemConformacion> LeerTarjetasActivas()
{
    return Lista(QStringLiteral("MyQTarjetas"),
        { QStringLiteral("SELECT * FROM Tarjetas"), QStringLiteral("WHERE Activo"), QStringLiteral("ORDER BY NombreTarjeta") },
        [](const ConsultaSQL& q) {
            const QString codigo = q.valor(QStringLiteral("CodigoTarjeta")).toString().trimmed();
            const QString nombre = q.valor(QStringLiteral("NombreTarjeta")).toString();
            return TRItemConformacion { q.valor(QStringLiteral("Id_Tarjeta")).toLongLong(), codigo, nombre, QChar(),
                codigo + QStringLiteral(" - ") + nombre };
        });
}

QList<TRItemConformacion> LeerClasesCheques()
{
    return Lista(QStringLiteral("MyQClasesCheques"),
        { QStringLiteral("SELECT *"), QStringLiteral("FROM zttables.Clases_Cheques"), QStringLiteral("WHERE Activo"),
            QStringLiteral("ORDER BY Nombre") },
        [](const ConsultaSQL& q) {
            const QString nombre = q.valor(QStringLiteral("Nombre")).toString();
            return TRItemConformacion { q.valor(QStringLiteral("Id_ClaseCheque")).toLongLong(), QString(), nombre, QChar(), nombre };
        });
}

QList<TRItemConformacion> LeerDivisasVigentes()
{
    return Lista(QStringLiteral("MyQDivisas"),
        { QStringLiteral("SELECT *"), QStringLiteral("FROM Divisas"),
            QStringLiteral("WHERE NOT(Estado = 3)AND NOT(Estado = 22)") },
        [](const ConsultaSQL& q) {
            const QString codigo = q.valor(QStringLiteral("Codigo")).toString();
            const QString nombre = q.valor(QStringLiteral("Nombre")).toString().trimmed();
            return TRItemConformacion { q.valor(QStringLiteral("Id_Divisa")).toLongLong(), codigo, nombre,
                codigo.isEmpty() ? QChar() : codigo.at(0), nombre };
        });
}

QList<TRItemConformacion> LeerProvincias()
{
    return Lista(QStringLiteral("MyQProvincias"), { QStringLiteral("SELECT * "), QStringLiteral("FROM zttables.provincias") },
        [](const ConsultaSQL& q) {
            const QString nombre = q.valor(QStringLiteral("Provincia")).toString();
            return TRItemConformacion { q.valor(QStringLiteral("Id_Provincia")).toLongLong(), QString(), nombre, QChar(), nombre };
        });
}

QList<TRItemConformacion> LeerUsuariosCaja()
{
    return Lista(QStringLiteral("MyQUsuarios"),
        { QStringLiteral("SELECT Id_Usuario,"), QStringLiteral("       Usuario"), QStringLiteral("FROM Usuarios"),
            QStringLiteral("WHERE (Estado = 20)AND UsaCaja;") },
        [](const ConsultaSQL& q) {
            const QString usuario = q.valor(1).toString();
            return TRItemConformacion { q.valor(0).toLongLong(), usuario, usuario, QChar(), usuario };
        });
}

int GetBancoUltimaTransferencia(TOperCobranza oper, int idEmpresa)
{
    if (idEmpresa == 0 || oper == TOCVtaChq)
        return 0;
    QString tipos;
    if (oper == TOCCobro)
        tipos = Texto(SCCobros);
    else if (oper == TOCPago)
        tipos = Texto(SCPagos);
    else
        tipos = QStringLiteral("106");
    if (tipos.isEmpty())
        return 0;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQUltTrfBco"));
    if (!q.ejecutar(QStringLiteral("SELECT MAX(Id_Comprobante) FROM Facturas WHERE (Id_Empresa = %1)AND(TipoComprobante "
                                   "IN (%2))AND NOT(Estado IN (3, 22))")
                            .arg(idEmpresa)
                            .arg(tipos))
        || !q.siguiente() || q.valor(0).isNull())
        return 0;
    const qint64 id = q.valor(0).toLongLong();
    QStringList sql;
    if (oper == TOCCobro)
        sql << QStringLiteral("SELECT Id_EmpresaModoPago AS Id");
    else
        sql << QStringLiteral("SELECT GetIdEmisorComprobante(Id_ComprobanteModoPago) AS Id");
    sql << QStringLiteral("FROM ComprobantesFormaPagoDetalle")
        << QStringLiteral("WHERE (Id_Comprobante = %1)AND(Estado = 20)").arg(id);
    if (oper == TOCCobro)
        sql << QStringLiteral("      AND(TipoCompModoPago = 104)");
    else if (oper == TOCPago)
        sql << QStringLiteral("      AND(TipoCompModoPago = 107)");
    sql << QStringLiteral("ORDER BY Id_ComprobanteModoPago DESC LIMIT 1;");
    if (!q.ejecutar(sql) || !q.siguiente())
        return 0;
    return q.valor(0).toInt();
}

QString GetIdsNotasCreditoDisponibles(int idEmpresa)
{
    SetOfTipoComprobante tipos = SCNCreditoVenta;
    for (int t = 0; t < 256; ++t)
        if (SCNCreditoCompra.contiene(quint8(t)))
            tipos.incluir(quint8(t));
    SetOfEstadoComprobante estados;
    // Every state but annulled and deleted.
    for (int e = 0; e < 256; ++e)
        if (e != 3 && e != 22)
            estados.incluir(quint8(e));
    QString ids;
    if (!GetIdsComprobantesSinAfectar(idEmpresa, tipos, estados, QDate(), QDate(), ids))
        return QString();
    return ids;
}

bool LeerFilaNotaCredito(int idComprobante, QVariantMap& fila)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQNCs"));
    if (!q.ejecutar(QStringLiteral("SELECT Fecha, TipoComprobante, NroPtoVta, NroComprobante, Total FROM Facturas "
                                   "WHERE (Id_Comprobante = %1)")
                            .arg(idComprobante))
        || !q.siguiente())
        return false;
    fila = { { QStringLiteral("Fecha"), q.valor(0).toDate() }, { QStringLiteral("IdCompNC"), idComprobante },
        { QStringLiteral("NombreCompletoComp"),
            (GetNombreAbrevTipoComp(q.valor(1).toInt()) + u' ' + q.valor(2).toString() + u'-' + q.valor(3).toString())
                .left(120) },
        { QStringLiteral("Importe"), qAbs(q.valor(4).toDouble()) } };
    return true;
}

void GetTotalesNotasCredito(const QString& ids, double& baseIVA, double& iva, double& otrosTributos)
{
    baseIVA = iva = otrosTributos = 0;
    if (ids.isEmpty())
        return;
    GetTotalesTasaIVA(ids, 0, baseIVA, iva);
    double baseOT = 0;
    GetTotalesOtrosTributos(ids, baseOT, otrosTributos);
}

bool TieneOtrosImpagos(int idEmpresa, const QString& idsExcluidos)
{
    QStringList sql { QStringLiteral("SELECT COUNT(*) FROM Facturas"),
        QStringLiteral("WHERE (Id_Empresa = %1)AND(Estado = 2)").arg(idEmpresa) };
    // The list is made by the composition from document ids: digits and commas only.
    static const QRegularExpression soloIds(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
    if (soloIds.match(idsExcluidos).hasMatch())
        sql << QStringLiteral("      AND NOT(Id_Comprobante IN (%1))").arg(idsExcluidos);
    AplicaFiltroSis(0x21, QString(), sql);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQOtrosImpagos"));
    return q.ejecutar(sql) && q.siguiente() && q.valor(0).toInt() > 0;
}
