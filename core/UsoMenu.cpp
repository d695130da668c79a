/*
 * Counts how often each menu entry is used, per own company and user, and orders menus by those
 * counts. Cargar reads the counters from QSettings and remembers their place, Usar raises them in
 * memory, and Guardar writes them back there. Recientes picks the most used names, which OrdenMenu
 * turns into positions.
 */
#include "UsoMenu.h"

#include "ZtWinReg.h"

#include <QSettings>
#include <algorithm>
#include <numeric>

QString TUsoMenu::Clave(qint64 idEntidad, const QString& usuario)
{
    QString segmento = usuario;
    // The percent sign goes first, or the %2F made from a slash would become %252F. Slashes are
    // escaped because QSettings takes them as group separators.
    segmento.replace(u'%', QLatin1String("%25"));
    segmento.replace(u'/', QLatin1String("%2F"));
    segmento.replace(u'\\', QLatin1String("%5C"));
    return TZTWinReg::ClaveEntidad(idEntidad) + QStringLiteral("/MenuConfig/Usr_") + segmento;
}

void TUsoMenu::Cargar(const TZTWinReg& registro, qint64 idEntidad, const QString& usuario)
{
    // Drops unsaved counts as well, so Guardar must come before loading another user.
    Descargar();
    m_organizacion = registro.organizacion();
    m_aplicacion = registro.aplicacion();
    m_clave = Clave(idEntidad, usuario);
    m_cargado = true;
    QSettings s(m_organizacion, m_aplicacion);
    s.beginGroup(m_clave);
    const QStringList nombres = s.childKeys();
    for (const QString& nombre : nombres) {
        bool ok = false;
        const int usos = s.value(nombre).toInt(&ok);
        if (ok && usos > 0)
            m_usos.insert(nombre, usos);
    }
}

void TUsoMenu::Guardar()
{
    if (!m_cargado || !m_cambiado)
        return;
    QSettings s(m_organizacion, m_aplicacion);
    // Removes stored names that are no longer among the counters.
    s.remove(m_clave);
    s.beginGroup(m_clave);
    for (auto it = m_usos.constBegin(); it != m_usos.constEnd(); ++it)
        s.setValue(it.key(), it.value());
    m_cambiado = false;
}

void TUsoMenu::Descargar()
{
    m_usos.clear();
    m_organizacion.clear();
    m_aplicacion.clear();
    m_clave.clear();
    m_cargado = false;
    m_cambiado = false;
}

void TUsoMenu::Usar(const QString& nombre)
{
    if (nombre.isEmpty())
        return;
    ++m_usos[nombre];
    m_cambiado = true;
}

// At 65 %, counts of 50, 30 and 20 give two names: 50 falls short and 80 passes. Without counts
// the list is empty.
QStringList TUsoMenu::Recientes() const
{
    QList<std::pair<QString, int>> orden;
    qint64 total = 0;
    for (auto it = m_usos.constBegin(); it != m_usos.constEnd(); ++it) {
        orden.append({ it.key(), it.value() });
        total += it.value();
    }
    std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    QStringList recientes;
    qint64 acumulado = 0;
    for (const auto& [nombre, usos] : std::as_const(orden)) {
        // In whole numbers, so that exactly 65 % is reached and not missed by a rounding.
        if (acumulado * 100 >= total * PorcentajeRecientes)
            break;
        recientes << nombre;
        acumulado += usos;
    }
    return recientes;
}

QList<qsizetype> TUsoMenu::OrdenMenu(const QList<TItemMenu>& items) const
{
    QHash<QString, qsizetype> rango;
    const QStringList recientes = Recientes();
    for (qsizetype i = 0; i < recientes.size(); ++i)
        rango.insert(recientes.at(i), i);
    // Names outside the list share the rank after the last, and the stable sort keeps their order.
    const auto rangoDe = [&](qsizetype i) { return rango.value(items.at(i).nombre, recientes.size()); };

    QList<qsizetype> orden(items.size());
    std::iota(orden.begin(), orden.end(), qsizetype(0));
    for (qsizetype inicio = 0; inicio < items.size();) {
        qsizetype fin = inicio;
        while (fin < items.size() && !items.at(fin).separador)
            ++fin;
        QList<qsizetype> movibles;
        for (qsizetype i = inicio; i < fin; ++i)
            if (!items.at(i).nombre.isEmpty())
                movibles << i;
        QList<qsizetype> ordenados = movibles;
        std::stable_sort(ordenados.begin(), ordenados.end(),
            [&](qsizetype a, qsizetype b) { return rangoDe(a) < rangoDe(b); });
        // Only named items trade places within their section. For Altas, Bajas, an unnamed item
        // and Ventas, with only Ventas recent, the result is 3, 0, 2, 1.
        for (qsizetype k = 0; k < movibles.size(); ++k)
            orden[movibles.at(k)] = ordenados.at(k);
        inicio = fin + 1;
    }
    return orden;
}
