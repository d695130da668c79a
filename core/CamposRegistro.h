#pragma once

#include <QHash>
#include <QLatin1String>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringView>
#include <QVariant>

// A record's columns found by name through a table built once. QSqlRecord::value(name) walks the
// columns, copying each one, at every call: a reader that takes most of a wide row (an article, a
// company, a draft header of some 200 columns) spends more there than in the rest of its work.
class TCamposRegistro {
public:
    explicit TCamposRegistro(const QSqlRecord& r);

    // As QSqlRecord::value(nombre): the first column of that name, whatever the letter case; an
    // invalid value when the record has none.
    QVariant valor(QLatin1String nombre) const;
    QVariant valor(const QString& nombre) const;

    const QSqlRecord& registro() const { return m_registro; }

private:
    template <class Texto>
    QVariant buscar(Texto nombre) const;

    QSqlRecord m_registro;
    // The first column of each name by a hash of the name in lower case; two names of one hash
    // are looked up by the record itself.
    QHash<size_t, int> m_posiciones;
    QSet<size_t> m_repetidos;
};
