#include "CamposRegistro.h"

namespace {

char16_t unidad(char c)
{
    return char16_t(uchar(c));
}

char16_t unidad(QChar c)
{
    return c.unicode();
}

// The name's hash with its letters in lower case, without building the lowered text.
template <class Texto>
size_t hashNombre(Texto nombre)
{
    size_t h = 1469598103934665603ULL;
    for (const auto c : nombre) {
        char16_t u = unidad(c);
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        else if (u >= 0x80)
            u = QChar(u).toLower().unicode();
        h = (h ^ u) * 1099511628211ULL;
    }
    return h;
}

QString comoTexto(QStringView v)
{
    return v.toString();
}

QString comoTexto(QLatin1String v)
{
    return QString(v);
}

} // namespace

TCamposRegistro::TCamposRegistro(const QSqlRecord& r)
    : m_registro(r)
{
    const int n = r.count();
    m_posiciones.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString nombre = r.fieldName(i);
        const size_t h = hashNombre(QStringView(nombre));
        const auto it = m_posiciones.constFind(h);
        if (it == m_posiciones.constEnd())
            m_posiciones.insert(h, i);
        else if (r.fieldName(*it).compare(nombre, Qt::CaseInsensitive) != 0)
            m_repetidos.insert(h);
    }
}

template <class Texto>
QVariant TCamposRegistro::buscar(Texto nombre) const
{
    const size_t h = hashNombre(nombre);
    if (m_repetidos.contains(h))
        return m_registro.value(comoTexto(nombre));
    const auto it = m_posiciones.constFind(h);
    if (it == m_posiciones.constEnd() || m_registro.fieldName(*it).compare(nombre, Qt::CaseInsensitive) != 0)
        return QVariant();
    return m_registro.value(*it);
}

QVariant TCamposRegistro::valor(QLatin1String nombre) const
{
    // A name with its table ("T.Columna") is QSqlRecord's own business.
    if (nombre.contains(u'.'))
        return m_registro.value(nombre);
    return buscar(nombre);
}

QVariant TCamposRegistro::valor(const QString& nombre) const
{
    if (nombre.contains(u'.'))
        return m_registro.value(nombre);
    return buscar(QStringView(nombre));
}
