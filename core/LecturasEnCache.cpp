/*
 * Keeps look-up answers on a stack of hash tables, one for each live TLecturasEnCache. The
 * constructor pushes and the destructor pops the top, so scopes must end in the reverse order of
 * their creation.
 */
#include "LecturasEnCache.h"

#include <QHash>
#include <vector>

namespace {

// The open scopes, outermost first; one thread, as the connection.
std::vector<QHash<QString, QVariant>>& pila()
{
    static std::vector<QHash<QString, QVariant>> p;
    return p;
}

} // namespace

TLecturasEnCache::TLecturasEnCache()
{
    pila().emplace_back();
}

TLecturasEnCache::~TLecturasEnCache()
{
    pila().pop_back();
}

bool TLecturasEnCache::Abierta()
{
    return !pila().empty();
}

QVariant LecturaRecordada(
    TAlcanceLectura alcance, const QString& clave, const std::function<QVariant()>& leer)
{
    auto& p = pila();
    if (p.empty())
        return leer();
    // With a single scope open both ends are the same table, so the two reaches share its keys.
    QHash<QString, QVariant>& guardadas = alcance == TAlcanceLectura::Corrida ? p.front() : p.back();
    if (const auto it = guardadas.constFind(clave); it != guardadas.constEnd())
        return *it;
    const QVariant v = leer();
    if (v.isValid())
        guardadas.insert(clave, v);
    return v;
}
