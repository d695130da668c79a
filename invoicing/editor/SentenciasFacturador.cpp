#include "SentenciasFacturador.h"

#include "ConsultaSQL.h"
#include "ScriptSQL.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <cmath>

bool EjecutaScriptFacturador(QSqlDatabase db, const QString& script)
{
    ResultadoScript r;
    if (EjecutaScriptSQL(db, script, false, 0, &r))
        return true;
    ReportaErrorSQL(kPropietarioFacturador + u'.' + kScriptFacturador, r.nroError, r.mensaje());
    return false;
}

void TCambiosFila::fijar(const QString& columna, const QVariant& valor)
{
    for (auto& [c, v] : m_cambios)
        if (c == columna) {
            v = valor;
            return;
        }
    m_cambios.append({ columna, valor });
}

namespace {

// The value as a literal that the server reads exactly as it reads the same value bound: numbers
// and dates in full, texts whole (quotes and backslashes escaped, nothing trimmed or replaced),
// NULL where the bound value would be NULL. False for a kind of value not handled here.
bool literalExacto(const QVariant& v, QString& literal)
{
    const int tipo = v.metaType().id();
    if (!v.isValid()
        || (tipo != QMetaType::QString && tipo != QMetaType::QDate && tipo != QMetaType::QDateTime
            && tipo != QMetaType::QTime && v.isNull())) {
        literal = QStringLiteral("NULL");
        return true;
    }
    switch (tipo) {
    case QMetaType::Bool:
        literal = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        literal = QString::number(v.toLongLong());
        return true;
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        literal = QString::number(v.toULongLong());
        return true;
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;
        // In exponent form the server reads a DOUBLE, the very value that binding sends.
        literal = QString::number(d, 'e', QLocale::FloatingPointShortest);
        return true;
    }
    case QMetaType::QDate: {
        const QDate f = v.toDate();
        if (f.isNull()) {
            literal = QStringLiteral("NULL");
            return true;
        }
        literal = QStringLiteral("DATE'") + f.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
        return true;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (t.isNull()) {
            literal = QStringLiteral("NULL");
            return true;
        }
        literal = QStringLiteral("TIME'")
            + t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")) + u'\'';
        return true;
    }
    case QMetaType::QDateTime: {
        const QDateTime f = v.toDateTime();
        if (f.isNull()) {
            literal = QStringLiteral("NULL");
            return true;
        }
        if (!f.isValid())
            return false;
        const QTime t = f.time();
        literal = QStringLiteral("TIMESTAMP'") + f.date().toString(QStringLiteral("yyyy-MM-dd")) + u' '
            + t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")) + u'\'';
        return true;
    }
    case QMetaType::QString: {
        const QString texto = v.toString();
        if (texto.isNull()) {
            literal = QStringLiteral("NULL");
            return true;
        }
        literal.clear();
        literal.reserve(texto.size() + 2);
        literal += u'\'';
        for (const QChar c : texto) {
            switch (c.unicode()) {
            case 0:
                literal += QStringLiteral("\\0");
                break;
            case u'\'':
                literal += QStringLiteral("''");
                break;
            case u'\\':
                literal += QStringLiteral("\\\\");
                break;
            default:
                literal += c;
            }
        }
        literal += u'\'';
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool TCambiosFila::grabar(QSqlDatabase db, const QString& tabla, const QString& clave, qint64 id, qint64 idCompTmp,
    const QString& componente) const
{
    if (m_cambios.isEmpty())
        return true;
    // Written as one plain statement when every value has an exact literal: a bound one costs the
    // server's preparation and reset besides its execution, three round trips instead of one.
    {
        QStringList asignaciones;
        bool todos = true;
        for (const auto& [c, v] : m_cambios) {
            QString literal;
            if (!literalExacto(v, literal)) {
                todos = false;
                break;
            }
            asignaciones << c + QStringLiteral(" = ") + literal;
        }
        if (todos)
            return EjecutaSQL(db, kPropietarioFacturador, componente,
                QStringLiteral("UPDATE %1\n  SET ").arg(tabla)
                    + asignaciones.join(QStringLiteral(",\n      "))
                    + QStringLiteral("\nWHERE (%1 = %2)AND(Id_TmpComp = %3);")
                          .arg(clave)
                          .arg(id)
                          .arg(idCompTmp));
    }
    QStringList asignaciones;
    QVariantList valores;
    for (const auto& [c, v] : m_cambios) {
        asignaciones << c + QStringLiteral(" = ?");
        valores << v;
    }
    valores << id << idCompTmp;
    return EjecutaSQLConValores(db,
        QStringLiteral("UPDATE %1\n  SET ").arg(tabla) + asignaciones.join(QStringLiteral(",\n      "))
            + QStringLiteral("\nWHERE (%1 = ?)AND(Id_TmpComp = ?);").arg(clave),
        valores, kPropietarioFacturador, componente);
}
