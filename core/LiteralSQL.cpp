#include "LiteralSQL.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <stdexcept>

QString LiteralSQL(const QVariant& valor)
{
    const auto comillas = [](const QString& t) { return u'\'' + t + u'\''; };
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("NULL");
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(valor.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(valor.toULongLong());
    case QMetaType::Double: {
        // In exponent form the server reads a DOUBLE: the very value binding sends, converted to
        // the column's type the same way. Shortest form, so it reads back bit for bit.
        const double d = valor.toDouble();
        if (!std::isfinite(d))
            throw std::invalid_argument("LiteralSQL: número no finito");
        return QString::number(d, 'e', QLocale::FloatingPointShortest);
    }
    case QMetaType::QString: {
        const QString texto = valor.toString();
        if (texto.isNull())
            return QStringLiteral("NULL");
        QString t;
        t.reserve(texto.size() + 2);
        for (const QChar c : texto) {
            if (c == u'\'')
                t += QStringLiteral("''");
            else if (c == u'\\')
                t += QStringLiteral("\\\\");
            else if (c.unicode() == 0)
                t += QStringLiteral("\\0");
            else
                t += c;
        }
        return comillas(t);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = valor.toByteArray();
        if (bytes.isNull())
            return QStringLiteral("NULL");
        return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + u'\'';
    }
    case QMetaType::QDate: {
        const QDate d = valor.toDate();
        return d.isValid() ? comillas(d.toString(QStringLiteral("yyyy-MM-dd"))) : QStringLiteral("NULL");
    }
    case QMetaType::QTime: {
        const QTime h = valor.toTime();
        return h.isValid() ? comillas(h.toString(h.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")))
                           : QStringLiteral("NULL");
    }
    case QMetaType::QDateTime: {
        const QDateTime f = valor.toDateTime();
        if (!f.isValid())
            return QStringLiteral("NULL");
        const QTime h = f.time();
        return comillas(f.date().toString(QStringLiteral("yyyy-MM-dd")) + u' '
            + h.toString(h.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")));
    }
    default:
        throw std::invalid_argument("LiteralSQL: tipo de valor no admitido");
    }
}
