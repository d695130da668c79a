#include "CamposRegistro.h"

TCamposRegistro::TCamposRegistro(const QSqlRecord& r)
    : m_registro(r)
{
    const int n = r.count();
    m_posiciones.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString nombre = r.fieldName(i).toLower();
        if (!m_posiciones.contains(nombre))
            m_posiciones.insert(nombre, i);
    }
}

QVariant TCamposRegistro::valor(QLatin1String nombre) const
{
    return valor(QString(nombre));
}

QVariant TCamposRegistro::valor(const QString& nombre) const
{
    // A name with its table ("T.Columna") is QSqlRecord's own business.
    if (nombre.contains(u'.'))
        return m_registro.value(nombre);
    const auto it = m_posiciones.constFind(nombre.toLower());
    return it == m_posiciones.constEnd() ? QVariant() : m_registro.value(*it);
}
