#include "SentenciasFacturador.h"

#include "ConsultaSQL.h"
#include "LiteralSQL.h"
#include "ScriptSQL.h"

#include <QStringList>
#include <stdexcept>

bool EjecutaScriptFacturador(QSqlDatabase db, const QString& script)
{
    // The script's statements travel together: the editor's scripts are short writes, and a round
    // trip costs more than most of them.
    const ResultadoScript r = EjecutarScriptEnBloque(db, script);
    if (r.ok)
        return true;
    ReportaErrorSQL(kPropietarioFacturador + u'.' + kScriptFacturador, r.nroError, r.mensaje());
    return false;
}

void TCambiosFila::fijar(const QString& columna, const QVariant& valor)
{
    m_expresiones.removeAll(columna);
    for (auto& [c, v] : m_cambios)
        if (c == columna) {
            v = valor;
            return;
        }
    m_cambios.append({ columna, valor });
}

void TCambiosFila::expresion(const QString& columna, const QString& sql)
{
    fijar(columna, sql);
    m_expresiones.append(columna);
}

void TCambiosFila::agregar(const TCambiosFila& otros)
{
    for (const auto& [c, v] : otros.m_cambios) {
        if (otros.m_expresiones.contains(c))
            expresion(c, v.toString());
        else
            fijar(c, v);
    }
}

QString TCambiosFila::asignacion(const QString& columna, const QVariant& valor, bool conLiteral) const
{
    if (m_expresiones.contains(columna))
        return columna + QStringLiteral(" = ") + valor.toString();
    return columna + QStringLiteral(" = ") + (conLiteral ? LiteralSQL(valor) : QStringLiteral("?"));
}

bool EjecutarTrasPrevias(ConsultaSQL& q, const QString& previas, const QString& lectura)
{
    if (previas.trimmed().isEmpty())
        return q.ejecutar(lectura);
    if (!q.ejecutar(previas + u'\n' + lectura))
        return false;
    for (qsizetype n = SepararSentencias(previas).size(); n > 0; --n)
        if (!q.siguienteResultado())
            return false;
    return true;
}

QString TCambiosFila::sentencia(const QString& tabla, const QString& clave, qint64 id, qint64 idCompTmp) const
{
    return sentencia(tabla, clave, QString::number(id), idCompTmp);
}

QString TCambiosFila::sentencia(const QString& tabla, const QString& clave, const QString& idSql, qint64 idCompTmp) const
{
    QStringList asignaciones;
    for (const auto& [c, v] : m_cambios) {
        try {
            asignaciones << asignacion(c, v, true);
        } catch (const std::invalid_argument&) {
            return {};
        }
    }
    if (asignaciones.isEmpty())
        return {};
    return QStringLiteral("UPDATE %1\n  SET ").arg(tabla) + asignaciones.join(QStringLiteral(",\n      "))
        + QStringLiteral("\nWHERE (%1 = %2)AND(Id_TmpComp = %3);").arg(clave, idSql).arg(idCompTmp);
}

bool TCambiosFila::grabar(QSqlDatabase db, const QString& tabla, const QString& clave, qint64 id, qint64 idCompTmp,
    const QString& componente) const
{
    if (m_cambios.isEmpty())
        return true;
    // Written as one plain statement when every value has an exact literal: a bound one costs the
    // server's preparation and reset besides its execution, three round trips instead of one.
    if (const QString sql = sentencia(tabla, clave, id, idCompTmp); !sql.isEmpty())
        return EjecutaSQL(db, kPropietarioFacturador, componente, sql);
    QStringList asignaciones;
    QVariantList valores;
    for (const auto& [c, v] : m_cambios) {
        asignaciones << asignacion(c, v, false);
        if (!m_expresiones.contains(c))
            valores << v;
    }
    valores << id << idCompTmp;
    return EjecutaSQLConValores(db,
        QStringLiteral("UPDATE %1\n  SET ").arg(tabla) + asignaciones.join(QStringLiteral(",\n      "))
            + QStringLiteral("\nWHERE (%1 = ?)AND(Id_TmpComp = ?);").arg(clave),
        valores, kPropietarioFacturador, componente);
}
