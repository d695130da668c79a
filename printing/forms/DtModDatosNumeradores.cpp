#include "DtModDatosNumeradores.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("FrmDatosNumeradores");

} // namespace

QList<TRPtoVtaNumeradores> GetPuntosDeVentaNumeradores()
{
    QList<TRPtoVtaNumeradores> r;
    if (!HayConexionPrograma())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQPtosVtas"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT *,"),
            QStringLiteral("       CONCAT(NroPtoVta, ' - ', Descripcion)AS NroYDesc"),
            QStringLiteral("FROM PuntosDeVentas"), QStringLiteral("WHERE ") + GetFiltroSis(0x21, QString()),
            QStringLiteral("ORDER BY NroPtoVta") }))
        return r;
    while (q.siguiente()) {
        TRPtoVtaNumeradores p;
        p.IdPtoVta = q.valor(QStringLiteral("Id_PtoVta")).toInt();
        p.IdEntidad = q.valor(QStringLiteral("Id_Entidad")).toLongLong();
        p.IdPtoVtaClase = q.valor(QStringLiteral("Id_PtoVtaClase")).toInt();
        p.NroPtoVta = q.valor(QStringLiteral("NroPtoVta")).toString();
        p.Descripcion = q.valor(QStringLiteral("Descripcion")).toString();
        p.NroYDesc = q.valor(QStringLiteral("NroYDesc")).toString();
        if (p.NroYDesc.isEmpty())
            p.NroYDesc = p.NroPtoVta;
        p.TipoPapel = q.valor(QStringLiteral("TipoPapel")).toInt();
        p.MismoNroFactNDebNCre = q.valor(QStringLiteral("MismoNroFactNDebNCre")).toBool();
        p.RemitoEmiteGuiaT = q.valor(QStringLiteral("RemitoEmiteGuiaT")).toBool();
        r << p;
    }
    return r;
}

QMap<int, TRNumeradorPtoVta> GetNumeradoresPtoVta(int idPtoVta)
{
    QMap<int, TRNumeradorPtoVta> r;
    if (!HayConexionPrograma())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQComprobantesNumeradores"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT *, CAST(Nota AS CHAR)AS NotaTexto"), QStringLiteral("FROM NumeradoresComprobantes"),
            QStringLiteral("WHERE (Id_PtoVta = ") + SqlInt(idPtoVta) + u')', QStringLiteral("ORDER BY Tipo") }))
        return r;
    while (q.siguiente()) {
        TRNumeradorPtoVta n;
        n.Tipo = q.valor(QStringLiteral("Tipo")).toInt();
        n.ProximoNro = q.valor(QStringLiteral("ProximoNro")).toLongLong();
        n.Copias = q.valor(QStringLiteral("Copias")).toInt();
        n.Nota = q.valor(QStringLiteral("NotaTexto")).toString();
        n.EsAutoIncremental = q.valor(QStringLiteral("EsAutoIncremental")).toBool();
        if (!r.contains(n.Tipo))
            r.insert(n.Tipo, n);
    }
    return r;
}

bool SetNotaNumerador(int idPtoVta, int tipo, const QString& nota)
{
    return EjecutaSQL(kPropietario, QStringLiteral("UPDATE NumeradoresComprobantes SET Nota = ") + SqlStr(nota)
            + QStringLiteral(" WHERE (Id_PtoVta = ") + SqlInt(idPtoVta) + QStringLiteral(") AND (Tipo = ")
            + SqlInt(tipo) + u')');
}

bool SetAutoIncrementalNumerador(int idPtoVta, int tipo, bool valor)
{
    return EjecutaSQL(kPropietario, QStringLiteral("UPDATE NumeradoresComprobantes SET EsAutoIncremental = ")
            + (valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) + QStringLiteral(" WHERE (Id_PtoVta = ")
            + SqlInt(idPtoVta) + QStringLiteral(") AND (Tipo = ") + SqlInt(tipo) + u')');
}

bool GrabarPtoVtaNumeradores(const TRPtoVtaNumeradores& p)
{
    return EjecutaSQL(kPropietario, QStringLiteral("UPDATE PuntosDeVentas SET TipoPapel = ") + QString::number(p.TipoPapel)
            + QStringLiteral(", MismoNroFactNDebNCre = ") + (p.MismoNroFactNDebNCre ? u'1' : u'0')
            + QStringLiteral(", RemitoEmiteGuiaT = ") + (p.RemitoEmiteGuiaT ? u'1' : u'0')
            + QStringLiteral(" WHERE (Id_PtoVta = ") + SqlInt(p.IdPtoVta) + u')');
}

QList<int> GetOtrosPuntosDeVenta(qint64 idEntidad, int idPtoVta)
{
    QList<int> r;
    if (!HayConexionPrograma())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQPtoVtaFPath"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT Id_PtoVta"), QStringLiteral("FROM PuntosDeVentas"),
            QStringLiteral("WHERE (Id_Entidad = ") + SqlInt64(idEntidad) + u')',
            QStringLiteral("      AND NOT(Id_PtoVta = ") + SqlInt(idPtoVta) + QStringLiteral(");") }))
        return r;
    while (q.siguiente())
        r << q.valor(0).toInt();
    return r;
}
