/*
 * Serves two constant lists held in memory: provinces written in the code and localities parsed
 * from a semicolon-separated resource. Each is built on first use and kept for the rest of the
 * run.
 */
#include "ProvinciasLocalidades.h"

#include <QFile>
#include <QTextStream>

namespace {

QList<TRLocalidadFija> leerLocalidades()
{
    QList<TRLocalidadFija> lista;
    QFile f(QStringLiteral(":/recursos/localidades/Localidades.csv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lista;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    in.readLine(); // the column names
    while (!in.atEnd()) {
        // Blank or short lines have fewer than four fields and are dropped. A province code that
        // is not a number converts to 0.
        const QStringList c = in.readLine().split(u';');
        if (c.size() < 4)
            continue;
        lista.append({ quint16(c[0].toUInt()), c[1].trimmed(), c[2].toDouble(), c[3].trimmed() });
    }
    return lista;
}

} // namespace

const QList<TRProvinciaFija>& ProvinciasFijas()
{
    static const QList<TRProvinciaFija> lista = [] {
        const char* nombres[] = { " No Definida", "Capital Federal", "Buenos Aires", "Catamarca", "Cordoba",
            "Corrientes", "Chaco", "Chubut", "Entre Rios", "Formosa", "Jujuy", "La Pampa", "La Rioja", "Mendoza",
            "Misiones", "Neuquen", "Rio Negro", "Salta", "San Juan", "San Luis", "Santa Cruz", "Santa Fe",
            "Santiago Del Estero", "Tierra Del Fuego", "Tucuman", "Exterior" };
        QList<TRProvinciaFija> l;
        // The position in the list equals the id, which NombreProvinciaFija relies on. The second
        // code is 900 plus the id (1 gives 901, 24 gives 924), except 0 for Exterior.
        for (quint16 id = 0; id < 26; ++id)
            l.append({ id, QString::fromLatin1(nombres[id]), quint16(id == 25 ? 0 : 900 + id) });
        return l;
    }();
    return lista;
}

QString NombreProvinciaFija(int idProvincia)
{
    const auto& l = ProvinciasFijas();
    return idProvincia >= 0 && idProvincia < l.size() ? l[idProvincia].Provincia : QString();
}

QList<TRLocalidadFija> LocalidadesFijas(int idProvincia)
{
    // If the resource cannot be opened, the empty list is kept too.
    static const QList<TRLocalidadFija> todas = leerLocalidades();
    QList<TRLocalidadFija> r;
    for (const TRLocalidadFija& l : todas)
        if (l.CodProvincia == idProvincia)
            r.append(l);
    return r;
}
