#include "ComprobantesFEPendientes.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModWsFE.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QStringList>

namespace GanchosFE {
std::function<void(const TRComprobante&)> insertarExpedicionComprobante;
} // namespace GanchosFE

namespace {
const QString kPropietario = QStringLiteral("FrmComprobantesFEMuestra");
} // namespace

QString IdsComprobantesFEPendientes()
{
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQIds"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Comp AS Id FROM ComprobantesINX WHERE (EsFE AND NOT Autorizado) "
                                   "AND (Id_Entidad = %1)")
                        .arg(GetIdEntidadActiva())))
        return QString();
    QStringList ids;
    while (q.siguiente())
        ids << QString::number(q.valor(0).toLongLong());
    return ids.join(u',');
}

QString SqlComprobantesFEPendientes(const QString& ids)
{
    // Never more than a list of numbers.
    const QString lista = ListaIds(ids);
    QStringList sql { QStringLiteral("SELECT Id_Comprobante, F.Id_PtoVta,"),
        QStringLiteral("CONCAT(F.NroPtoVta,'-',LPAD(F.NroComprobante,8,'0'))AS NroComprobanteLegal,"),
        QStringLiteral("F.TipoComprobante, F.CodigoEmpresa, F.NombreEmpresa, F.CodigoEmisor, F.NroPtoVta,"),
        QStringLiteral("F.NroComprobante, F.Fecha, F.Total, F.Saldo, F.Estado,"),
        QStringLiteral("GetNombreAbrevComprobante(F.TipoComprobante)AS TipoAbreviado,"),
        QStringLiteral("GetNombreEstado(F.Estado)AS EstadoSTR"), QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE (F.Id_Comprobante IN (%1))").arg(lista.isEmpty() ? QStringLiteral("0") : lista),
        QStringLiteral("ORDER BY TipoAbreviado, F.Fecha;") };
    AplicaFiltroSisUsuario(59, QStringLiteral("F"), sql);
    return sql.join(u'\n');
}

bool AbrirComprobantesFEPendientes(QSqlQueryModel* modelo, const QString& ids)
{
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQMuestraComprobantesFE"));
    if (!q.ejecutar(SqlComprobantesFEPendientes(ids)))
        return false;
    modelo->setQuery(q.tomar());
    while (modelo->canFetchMore())
        modelo->fetchMore();
    FormateaCamposReales(*modelo);
    FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *modelo);
    return true;
}

bool FijarNroYCAEFE(int idComprobante, int idPtoVta, int tipo, int numero, const QString& cae, const QDate& vto)
{
    const QString nro = QString::number(numero).rightJustified(8, u'0');
    // The document's own number is no clash.
    const QString propio = ValorSQL(ConexionDtMod(), QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = ?"),
        { idComprobante }, kPropietario, QStringLiteral("MyQGen"))
                               .toString();
    if (propio != nro && ExisteNroComprobante(idPtoVta, tipo, nro, true))
        return false;
    return EjecutaTransaccion(ConexionDtMod(), kPropietario,
        [&] { return GrabarCAE(idComprobante, true, cae, vto) && CambiaNroComprobante(idComprobante, nro); });
}
