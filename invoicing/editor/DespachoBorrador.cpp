#include "DespachoBorrador.h"

#include "ConsultaSQL.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlRecord>

namespace {

const QString kPropietario = QStringLiteral("FrmFacturador");

} // namespace

bool LeerDespachoBorrador(qint64 idCompTmp, TRDespacho& d, qint64& idAduana)
{
    d = TRDespacho {};
    idAduana = 0;
    if (idCompTmp == 0 || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQExpImp"));
    if (!q.ejecutar(QStringLiteral("SELECT * FROM TMP_CompExpImp WHERE (Id_TmpComp = ")
            + QString::number(idCompTmp) + QStringLiteral(") ORDER BY Id_CompExpImpTMP LIMIT 1"))
        || !q.siguiente())
        return false;
    const QSqlRecord f = q.registro();
    d.Despacho = f.value(QStringLiteral("Despacho")).toString().left(50);
    d.FOficializacion = f.value(QStringLiteral("FOficializacion")).toDate();
    d.IdProveedor = f.value(QStringLiteral("Id_Proveedor")).toInt();
    d.Via = f.value(QStringLiteral("Via")).toString().left(20);
    d.IdOrigen = qint16(f.value(QStringLiteral("Id_Origen")).toInt());
    idAduana = f.value(QStringLiteral("Id_Aduana")).toLongLong();
    d.Aduana = f.value(QStringLiteral("Aduana")).toString().left(50);
    d.IdDespachante = f.value(QStringLiteral("Id_Despachante")).toInt();
    d.CUITDespachante = f.value(QStringLiteral("CUITDespachante")).toString().left(40);
    const QString divisa = f.value(QStringLiteral("Divisa")).toString();
    d.Divisa = divisa.isEmpty() ? QChar() : divisa.at(0);
    d.Cotizacion = f.value(QStringLiteral("Cotizacion")).toDouble();
    d.CondicionVenta = f.value(QStringLiteral("CondicionVenta")).toString().left(3);
    d.IdUnidad = qint16(f.value(QStringLiteral("Id_Unidad")).toInt());
    d.EsPropio = f.value(QStringLiteral("EsPropio")).toBool();
    d.Estado = quint8(f.value(QStringLiteral("Estado")).toUInt());
    return true;
}

bool GrabarDespachoBorrador(qint64 idCompTmp, const TRDespacho& d, qint64 idAduana)
{
    if (idCompTmp == 0 || !HayConexionPrograma())
        return false;
    return EjecutaSQL(kPropietario, QStringLiteral("MyQExpImp"),
        QStringLiteral("UPDATE TMP_CompExpImp SET FOficializacion = ") + FechaSQL(d.FOficializacion)
            + QStringLiteral(", Id_Proveedor = ") + SqlInt(d.IdProveedor) + QStringLiteral(", Via = ")
            + SqlStr(d.Via) + QStringLiteral(", Id_Origen = ") + SqlInt(d.IdOrigen)
            + QStringLiteral(", Id_Despachante = ") + SqlInt(d.IdDespachante) + QStringLiteral(", Divisa = ")
            + SqlStrODefecto(QString(d.Divisa), QStringLiteral("'D'")) + QStringLiteral(", Cotizacion = ")
            + SqlFloat(d.Cotizacion, 9) + QStringLiteral(" WHERE (Id_TmpComp = ") + QString::number(idCompTmp)
            + QStringLiteral(")"));
}
