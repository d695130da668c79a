#include "AgentesPercRet.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QSqlRecord>

namespace {

const QString kPropietario = QStringLiteral("FrmAgentePercsRetsABM");

QList<TItemAgente> items(const QString& componente, const QString& sql)
{
    QList<TItemAgente> r;
    ConsultaSQL q(ConexionDtMod(), kPropietario, componente);
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente())
        r.append({ q.valor(0).toInt(), q.valor(1).toString() });
    return r;
}

} // namespace

QList<TRAgentePercRet> LeerAgentesPercRet()
{
    QList<TRAgentePercRet> r;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQAgentes"));
    if (!q.ejecutar(QStringLiteral("SELECT *\nFROM Entidades_AgentePercRet\nWHERE ") + GetFiltroSis(0x21, QString())
            + QStringLiteral("\nORDER BY TipoAgente, Concepto")))
        return r;
    while (q.siguiente()) {
        const QSqlRecord f = q.registro();
        const auto v = [&f](const char* c) { return f.value(QLatin1String(c)); };
        TRAgentePercRet a;
        a.IdAgentePercRet = v("Id_AgentePercRet").toInt();
        a.IdEntidad = v("Id_Entidad").toLongLong();
        a.FechaAlta = v("FechaAlta").toDate();
        a.IdTipoTributo = v("Id_TipoTributo").toInt();
        a.IdOrganismo = v("Id_Organismo").toInt();
        a.IdTipoTributoAFIP = v("Id_TipoTributoAFIP").toInt();
        a.IdGrupoAFIP = v("Id_GrupoAFIP").toInt();
        a.IdProvincia = v("Id_Provincia").toInt();
        a.TipoAgente = v("TipoAgente").toString();
        a.Concepto = v("Concepto").toString();
        a.CodCondIVA = v("CodCondIVA").toInt();
        a.UsaPadron = v("UsaPadron").toBool();
        a.PorcDefault = v("PorcDefault").toDouble();
        a.Nota = QString::fromLatin1(v("Nota").toByteArray());
        a.Usuario = v("Usuario").toString();
        a.Estado = quint8(v("Estado").toInt());
        a.IdsPtosVtsNOT = v("IdsPtosVtsNOT").toString();
        a.PorcRetDefPorConvenio = v("PorcRetDefPorConvenio").toDouble();
        a.ImporteMinimo = v("ImporteMinimo").toDouble();
        r.append(a);
    }
    return r;
}

bool TributoAgenteAsignado(int idTipoTributo, int idProvincia, const QString& tipoAgente)
{
    const QVariant n = ValorSQL(ConexionDtMod(),
        QStringLiteral("SELECT COUNT(*) AS Result\nFROM Entidades_AgentePercRet\nWHERE ") + GetFiltroSis(0x61, QString())
            + QStringLiteral("\n      AND(Id_TipoTributo = ") + QString::number(idTipoTributo)
            + QStringLiteral(")AND(Id_Provincia = ") + QString::number(idProvincia)
            + QStringLiteral(")\n      AND(TipoAgente = ") + SqlStr(tipoAgente) + u')',
        kPropietario, QStringLiteral("MyQGen"));
    return n.toInt() > 0;
}

bool GrabarAgentePercRet(TRAgentePercRet& r)
{
    const QVariantList valores { r.IdEntidad, r.FechaAlta, r.IdTipoTributo, r.IdOrganismo, r.IdTipoTributoAFIP,
        r.IdGrupoAFIP, r.IdProvincia, r.TipoAgente.isEmpty() ? QVariant() : QVariant(r.TipoAgente),
        r.Concepto.left(50), r.CodCondIVA, r.UsaPadron, r.PorcDefault, r.Nota.toLatin1(), r.Usuario.left(20), r.Estado,
        IdsPtosVtsNOT(r.IdsPtosVtsNOT).isEmpty() ? QString() : r.IdsPtosVtsNOT.left(100), r.PorcRetDefPorConvenio,
        r.ImporteMinimo };
    const QString campos = QStringLiteral(
        "Id_Entidad = ?, FechaAlta = ?, Id_TipoTributo = ?, Id_Organismo = ?, Id_TipoTributoAFIP = ?, "
        "Id_GrupoAFIP = ?, Id_Provincia = ?, TipoAgente = ?, Concepto = ?, CodCondIVA = ?, UsaPadron = ?, "
        "PorcDefault = ?, Nota = ?, Usuario = ?, Estado = ?, IdsPtosVtsNOT = ?, PorcRetDefPorConvenio = ?, "
        "ImporteMinimo = ?");
    if (r.IdAgentePercRet != 0)
        return EjecutaSQLConValores(ConexionDtMod(),
            QStringLiteral("UPDATE Entidades_AgentePercRet SET ") + campos + QStringLiteral(" WHERE Id_AgentePercRet = ?"),
            valores + QVariantList { r.IdAgentePercRet }, kPropietario, QStringLiteral("MyQAgentes"));
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQAgentes"));
    if (!q.preparar(QStringLiteral("INSERT INTO Entidades_AgentePercRet SET ") + campos))
        return false;
    for (int i = 0; i < valores.size(); ++i)
        q.enlazar(i, valores.at(i));
    if (!q.ejecutarPreparada())
        return false;
    r.IdAgentePercRet = int(q.idInsertado());
    return true;
}

bool EliminarAgentePercRet(int idAgentePercRet)
{
    return EjecutaSQL(ConexionDtMod(), kPropietario, QStringLiteral("MyQAgentes"),
        QStringLiteral("UPDATE Entidades_AgentePercRet SET Estado = 22 WHERE Id_AgentePercRet = ")
            + SqlInt(idAgentePercRet));
}

QString ConceptoAgente(const QString& tipoAgente, int idTipoTributo, const QString& descripcionTributo,
    const QString& provincia, int& idGrupoAFIP)
{
    QString concepto = (tipoAgente == kAgentePercepcion ? QStringLiteral("Perc.") : QStringLiteral("Ret."))
        + descripcionTributo;
    switch (idTipoTributo) {
    case 1:
    case 3:
    case 4:
        idGrupoAFIP = 1;
        break;
    case 2:
        idGrupoAFIP = 2;
        concepto += QStringLiteral(" de ") + provincia;
        break;
    default:
        break;
    }
    return concepto.left(50);
}

QList<int> IdsPtosVtsNOT(const QString& lista)
{
    QList<int> r;
    for (const QString& parte : lista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = parte.trimmed().toInt(&ok);
        if (ok && id > 0)
            r.append(id);
    }
    return r;
}

QString AgregarPtoVtaNOT(const QString& lista, int idPtoVta)
{
    return lista.isEmpty() ? QString::number(idPtoVta) : lista + u',' + QString::number(idPtoVta);
}

QString TextoPtosVtsNOT(const QString& lista)
{
    const QList<int> ids = IdsPtosVtsNOT(lista);
    if (ids.isEmpty())
        return {};
    QStringList texto;
    for (int id : ids)
        texto << QString::number(id);
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQPtosVts"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_PtoVta,\n       NroPtoVta\nFROM PuntosDeVentas\nWHERE (Id_PtoVta IN(")
            + texto.join(u',') + QStringLiteral("));")))
        return {};
    QString r;
    while (q.siguiente())
        r += q.valor(1).toString() + u';';
    return r;
}

QList<TItemAgente> TributosAgente()
{
    return items(QStringLiteral("MyQTributos"),
        QStringLiteral("SELECT Id_TipoTributo, Descripcion\nFROM TiposTributos\nWHERE Activo\nORDER BY Descripcion"));
}

QList<TItemAgente> ProvinciasAgente()
{
    return items(QStringLiteral("MyQProvincias"),
        QStringLiteral("SELECT Id_Provincia, Provincia\nFROM zttables.provincias\nORDER BY Provincia"));
}

QList<TItemAgente> OrganismosAgente()
{
    return items(QStringLiteral("MyQOrganismos"),
        QStringLiteral("SELECT Id_Organismo, Nombre\nFROM zttables.Organismos\nWHERE Activo\nORDER BY Nombre"));
}

QList<TItemAgente> CondicionesIVAAgente()
{
    return items(QStringLiteral("MyQCondIVA"),
        QStringLiteral("SELECT Tipo, Nombre\nFROM zttables.CondicionesIVAQel\nORDER BY Tipo"));
}
