#include "DtModCentroDeCostos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QStringList>

namespace {
const QString kPropietario = QStringLiteral("DtModCentroDeCostos");

bool escribe(const QStringList& lineas)
{
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    return q.ejecutar(lineas.join(u'\n'));
}

QString descripcion(const QString& funcion, qint64 id)
{
    if (!HayConexionPrograma())
        return {};
    return ValorSQL(QStringLiteral("SELECT %1(%2)AS Result;").arg(funcion).arg(id), kPropietario,
        QStringLiteral("MyQGen"))
        .toString();
}

bool abrir(QSqlQueryModel* modelo, const QStringList& lineas)
{
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(QStringLiteral("FrmCentroDeCostosCptosABM"), QStringLiteral("MyQCptos"));
    if (!q.ejecutar(lineas))
        return false;
    modelo->setQuery(q.tomar());
    while (modelo->canFetchMore())
        modelo->fetchMore();
    return true;
}

QString logico(bool b)
{
    return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
} // namespace

void GetDescCCCpto(qint64 idCCCpto, QString& texto)
{
    if (idCCCpto != 0)
        texto = descripcion(QStringLiteral("GetCentroDeCostoConceptoDescripcion"), idCCCpto);
}

void GetDescSubCCCpto(qint64 idSubCCCpto, QString& texto)
{
    if (idSubCCCpto != 0)
        texto = descripcion(QStringLiteral("GetCentroDeCostoSubConceptoDescripcion"), idSubCCCpto);
}

bool InsertaCentroDeCostosDet(
    qint64 idSubCCCpto, int idComprobante, int idEmpresa, const QDate& fecha, double importe)
{
    if (idSubCCCpto == 0)
        return false;
    return escribe({ QStringLiteral("INSERT INTO CajaCentroDeCostosDet(Id_Entidad, Id_Sucursal, Id_CajaEnt, "
                                    "Id_Comprobante, "
                                    "Id_CCCpto, Id_SubCCCpto, Id_Empresa, Fecha, Hora, Importe)VALUES"),
        QStringLiteral(
            "(%1, %2, NULL, %3,GetCentroDeCostoGetIdCCCptoFromIdSubCCCpto(%4),%4, %5, %6, CURTIME(), %7);")
            .arg(SqlInt64(GetIdEntidadActiva()), SqlInt(GetIdSucursalActiva()), SqlInt(idComprobante),
                SqlInt64(idSubCCCpto), SqlInt(idEmpresa), FechaSQL(fecha), SqlFloat(importe, 2)) });
}

bool AnularCentroDeCostosDeComprobante(int idComprobante)
{
    if (idComprobante == 0)
        return false;
    return escribe({ QStringLiteral("UPDATE CajaCentroDeCostosDet"), QStringLiteral("SET Estado:= 22"),
        QStringLiteral("WHERE (Id_Comprobante = %1);").arg(idComprobante) });
}

QString DescripcionCentroDeCostos(qint64 idSubCCCpto, qint64& idCCCpto)
{
    idCCCpto = 0;
    if (idSubCCCpto == 0 || !HayConexionPrograma())
        return {};
    idCCCpto
        = ValorSQL(QStringLiteral("SELECT GetCentroDeCostoGetIdCCCptoFromIdSubCCCpto(%1);").arg(idSubCCCpto),
            kPropietario, QStringLiteral("MyQGen"))
              .toLongLong();
    QString cpto;
    QString sub;
    GetDescCCCpto(idCCCpto, cpto);
    GetDescSubCCCpto(idSubCCCpto, sub);
    return cpto + u'-' + sub;
}

qint64 GetIdSubCCCptoEmpresa(int idEmpresa)
{
    if (idEmpresa == 0 || !HayConexionPrograma())
        return 0;
    return ValorSQL(
        QStringLiteral("SELECT Id_SubCCCpto AS Result \nFROM Empresas\nWHERE (Id_Empresa = %1)LIMIT 1;")
            .arg(idEmpresa),
        kPropietario, QStringLiteral("MyQGen"))
        .toLongLong();
}

bool ConsultarConceptos(QSqlQueryModel* modelo)
{
    return abrir(modelo,
        { QStringLiteral("SELECT * FROM CajaCentroDeCostosConceptos"),
            QStringLiteral("WHERE ") + GetFiltroSis(0x21, QString()) });
}

bool ConsultarSubConceptos(QSqlQueryModel* modelo, qint64 idCCCpto)
{
    return abrir(modelo,
        { QStringLiteral("SELECT * FROM CajaCentroDeCostosSubConceptos"),
            QStringLiteral("WHERE (Id_CCCpto = %1)AND NOT(Estado = 22);").arg(idCCCpto) });
}

bool InsertaConceptoCC(const TConceptoCC& c)
{
    return escribe({ QStringLiteral("INSERT INTO CajaCentroDeCostosConceptos(Id_Entidad, Codigo, "
                                    "Descripcion, ChequearLimite, Limite)VALUES"),
        QStringLiteral("(%1, %2, %3, %4, %5);")
            .arg(SqlInt64(GetIdEntidadActiva()), SqlStr(c.codigo.left(20)), SqlStr(c.descripcion.left(80)),
                logico(c.chequearLimite), SqlFloat(c.limite, 2)) });
}

bool ActualizaConceptoCC(const TConceptoCC& c)
{
    return escribe({ QStringLiteral("UPDATE CajaCentroDeCostosConceptos"),
        QStringLiteral("SET Codigo:= %1, Descripcion:= %2, Limite:= %3, ChequearLimite:= %4")
            .arg(SqlStr(c.codigo.left(20)), SqlStr(c.descripcion.left(80)), SqlFloat(c.limite, 2),
                logico(c.chequearLimite)),
        QStringLiteral("WHERE (Id_CCCpto = %1)").arg(c.id) });
}

bool EliminaConceptoCC(qint64 idCCCpto)
{
    return escribe({ QStringLiteral("UPDATE CajaCentroDeCostosConceptos"), QStringLiteral("SET Estado := 22"),
        QStringLiteral("WHERE (Id_CCCpto = %1);").arg(idCCCpto) });
}

int GetCantSubConceptosCC(qint64 idCCCpto)
{
    if (!HayConexionPrograma())
        return 0;
    return ValorSQL(
        QStringLiteral(
            "SELECT COUNT(*) FROM CajaCentroDeCostosSubConceptos WHERE (Id_CCCpto = %1)AND NOT(Estado = 22);")
            .arg(idCCCpto),
        kPropietario, QStringLiteral("MyQGen"))
        .toInt();
}

bool InsertaSubConceptoCC(qint64 idCCCpto, const TConceptoCC& c)
{
    return escribe(
        { QStringLiteral(
              "INSERT INTO CajaCentroDeCostosSubConceptos(Id_Entidad, Id_CCCpto, Codigo, Descripcion, "
              "Limite, ChequearLimite)VALUES"),
            QStringLiteral("(%1, %2, %3, %4, %5, %6);")
                .arg(SqlInt64(GetIdEntidadActiva()), SqlInt64(idCCCpto), SqlStr(c.codigo.left(20)),
                    SqlStr(c.descripcion.left(80)), SqlFloat(c.limite, 2), logico(c.chequearLimite)) });
}

bool ActualizaSubConceptoCC(const TConceptoCC& c)
{
    return escribe({ QStringLiteral("UPDATE CajaCentroDeCostosSubConceptos"),
        QStringLiteral("SET Codigo:= %1, Descripcion:= %2, Limite:= %3, ChequearLimite:= %4")
            .arg(SqlStr(c.codigo.left(20)), SqlStr(c.descripcion.left(80)), SqlFloat(c.limite, 2),
                logico(c.chequearLimite)),
        QStringLiteral("WHERE (Id_SubCCCpto = %1)").arg(c.id) });
}

bool EliminaSubConceptoCC(qint64 idSubCCCpto)
{
    return escribe({ QStringLiteral("UPDATE CajaCentroDeCostosSubConceptos"),
        QStringLiteral("SET Estado := 22"), QStringLiteral("WHERE (Id_SubCCCpto = %1);").arg(idSubCCCpto) });
}
