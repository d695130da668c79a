#include "DtModSucursales.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "Registros.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSqlRecord>

namespace {

const QString kPropietario = QStringLiteral("FrmSucursalesABM");

QString texto(const ConsultaSQL& q, const char* campo)
{
    return q.valor(QString::fromLatin1(campo)).toString();
}

} // namespace

void LimpiaRSucursalABM(TRSucursalABM& r)
{
    r = TRSucursalABM();
}

QList<int> ListaIdsSucursalesABM(qint64 idEntidad)
{
    QList<int> ids;
    if (!HayConexionDtMod())
        return ids;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyTSucursales"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Sucursal FROM Sucursales WHERE (Id_Entidad = %1)\n     AND ")
                        .arg(idEntidad)
            + GetFiltroSis(0x20, QString()) + QStringLiteral(" ORDER BY Id_Sucursal")))
        return ids;
    while (q.siguiente())
        ids.append(q.valor(0).toInt());
    return ids;
}

bool LeerSucursalABM(int idSucursal, TRSucursalABM& r)
{
    LimpiaRSucursalABM(r);
    if (!HayConexionDtMod())
        return false;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyTSucursales"));
    if (!q.ejecutar(QStringLiteral("SELECT * FROM Sucursales WHERE (Id_Sucursal = %1)").arg(idSucursal))
        || !q.siguiente())
        return false;
    r.IdSucursal = q.valor(QStringLiteral("Id_Sucursal")).toInt();
    r.IdEntidad = q.valor(QStringLiteral("Id_Entidad")).toLongLong();
    r.CodSucursal = texto(q, "CodSucursal").trimmed();
    r.Nombre = texto(q, "Nombre");
    r.TituloPantalla = texto(q, "TituloPantalla");
    r.Titulo1 = texto(q, "Titulo1");
    r.Titulo2 = texto(q, "Titulo2");
    r.Titulo3 = texto(q, "Titulo3");
    r.Direccion = texto(q, "Direccion");
    r.Localidad = texto(q, "Localidad");
    r.CodigoProvincia = q.valor(QStringLiteral("CodigoProvincia")).toInt();
    r.CodPostal = texto(q, "CodPostal").trimmed();
    r.Telefono = texto(q, "Telefono");
    r.Fax = texto(q, "Fax");
    r.LineaEspecial1 = texto(q, "LineaEspecial1");
    r.LineaEspecial2 = texto(q, "LineaEspecial2");
    return true;
}

bool GrabarSucursalABM(const TRSucursalABM& r)
{
    if (!HayConexionDtMod() || r.IdSucursal <= 0)
        return false;
    const QString sql = QStringLiteral("UPDATE Sucursales SET CodSucursal = %1, Nombre = %2, TituloPantalla = %3, "
                                       "Titulo1 = %4, Titulo2 = %5, Titulo3 = %6, Direccion = %7, Localidad = %8, "
                                       "CodigoProvincia = %9, CodPostal = %10, Telefono = %11, Fax = %12, "
                                       "LineaEspecial1 = %13, LineaEspecial2 = %14 WHERE (Id_Sucursal = %15)")
                            .arg(SqlStr(r.CodSucursal.left(10)), SqlStr(r.Nombre.left(40)),
                                SqlStr(r.TituloPantalla.left(40)), SqlStr(r.Titulo1.left(30)),
                                SqlStr(r.Titulo2.left(30)), SqlStr(r.Titulo3.left(30)), SqlStr(r.Direccion.left(30)),
                                SqlStr(r.Localidad.left(40)), SqlInt(qBound(0, r.CodigoProvincia, 255)))
                            .arg(SqlStr(r.CodPostal.left(10)), SqlStr(r.Telefono.left(20)), SqlStr(r.Fax.left(25)),
                                SqlStr(r.LineaEspecial1.left(40)), SqlStr(r.LineaEspecial2.left(40)),
                                SqlInt(r.IdSucursal));
    return EjecutaTransaccion(
        ConexionDtMod(), kPropietario, [&] { return EjecutaSQL(ConexionDtMod(), kPropietario, sql); });
}

int NuevaSucursalABM(qint64 idEntidad)
{
    if (!HayConexionDtMod())
        return 0;
    QSqlDatabase db = ConexionDtMod();
    bool ok = false;
    const int mayor = ValorSQL(db, QStringLiteral("SELECT IFNULL(MAX(Id_Sucursal), 0) FROM Sucursales"),
        kPropietario, QStringLiteral("MyQMaxSucursal"), &ok)
                          .toInt();
    if (!ok)
        return 0;
    if (mayor >= kMaxIdSucursal) {
        MsjError(kSucursalesMaximo);
        return 0;
    }
    const QString razonSocial = DtMod ? DtMod->EntidadTexto(QStringLiteral("RazonSocial")) : QString();
    int id = 0;
    bool lleno = false;
    const bool hecho = EjecutaTransaccion(db, kPropietario, [&] {
        ConsultaSQL e(db, kPropietario, QStringLiteral("MyQEntidad"));
        if (!e.ejecutar(QStringLiteral("SELECT Direccion, Localidad, CodigoProvincia, CodPostal FROM Entidades "
                                       "WHERE (Id_Entidad = %1)")
                            .arg(idEntidad)))
            return false;
        const bool hay = e.siguiente();
        ConsultaSQL q(db, kPropietario, QStringLiteral("MyTSucursales"));
        // A key past the signed TINYINT is the server's "out of range"; told as the maximum.
        q.silenciar();
        if (!q.ejecutar(QStringLiteral("INSERT INTO Sucursales (Id_Entidad, Nombre, TituloPantalla, Direccion, "
                                       "Localidad, CodigoProvincia, CodPostal) VALUES (%1, %2, %2, %3, %4, %5, %6)")
                            .arg(SqlInt64(idEntidad), SqlStr(razonSocial.left(40)),
                                SqlStr(hay ? e.valor(0).toString().left(30) : QString()),
                                SqlStr(hay ? e.valor(1).toString().left(40) : QString()),
                                hay && !e.valor(2).isNull() ? SqlInt(e.valor(2).toInt()) : QStringLiteral("NULL"),
                                SqlStr(hay ? e.valor(3).toString().trimmed().left(10) : QString())))) {
            const int nro = q.error().nativeErrorCode().toInt();
            lleno = nro == 167 || nro == 1264 || nro == 1062;
            if (!lleno && !EsErrorDeConflicto(nro))
                ReportaErrorSQL(kPropietario, q.error());
            return false;
        }
        id = int(q.idInsertado());
        return id > 0;
    });
    if (lleno)
        MsjError(kSucursalesMaximo);
    return hecho ? id : 0;
}

quint8 IndiceImpresoraValido(const QStringList& impresoras, quint8 indice)
{
    return indice < impresoras.size() ? indice : 0;
}
