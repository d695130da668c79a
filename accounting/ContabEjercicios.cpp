/*
 * Reads and writes the active company's accounting settings row and its fiscal years through
 * prepared or plain SQL queries. Values are clamped or cut to their limits as they are bound, so
 * the stored row can differ from the struct passed in. Each write is tied to the active company's
 * id. Saving the settings ends by reloading them, so the data module picks up the adjusted values.
 */
#include "ContabEjercicios.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"

namespace {

const QString kPropietario = QStringLiteral("FrmContabDatos");

} // namespace

bool GrabarContabDatos(const TContabDatos& d)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQContaDatos"));
    // The placeholders are positional: columns added here must keep the same order as the enlazar
    // calls below, with Id_Entidad last for the WHERE.
    QStringList columnas { QStringLiteral("PCCantidadNiveles = ?") };
    for (int n = 1; n <= 7; ++n)
        columnas << QStringLiteral("PCLargoNivel%1 = ?").arg(n);
    columnas << QStringLiteral("MaskCuenta = ?") << QStringLiteral("ProxNroAsiento = ?")
             << QStringLiteral("Id_CtaDefCptosCompra = ?") << QStringLiteral("Id_CtaDefCptosVenta = ?")
             << QStringLiteral("GeneraAsientosAuto = ?") << QStringLiteral("PreguntaImputacionCtaNuevoObjeto = ?")
             << QStringLiteral("Id_EjercicioActivo = ?");
    if (!q.preparar(QStringLiteral("UPDATE ContabDatos SET %1 WHERE Id_Entidad = ?").arg(columnas.join(QStringLiteral(", ")))))
        return false;
    int i = 0;
    q.enlazar(i++, qBound(4, d.PCCantidadNiveles, 7));
    // Levels count from 1, so index 0 of the array is not used. Levels 1 and 2 hold at most 2
    // digits, the others 6: a length of 5 is stored as 2 at level 2 but stays 5 at level 3.
    for (int n = 1; n <= 7; ++n)
        q.enlazar(i++, qBound(0, d.PCLargoNivel[n], n <= 2 ? 2 : 6));
    q.enlazar(i++, d.MaskCuenta.left(20));
    q.enlazar(i++, qMax<qint64>(1, d.ProxNroAsiento));
    // An account id of 0 means none chosen and is bound as NULL.
    q.enlazar(i++, d.IdCtaDefCptosCompra == 0 ? QVariant() : QVariant(d.IdCtaDefCptosCompra));
    q.enlazar(i++, d.IdCtaDefCptosVenta == 0 ? QVariant() : QVariant(d.IdCtaDefCptosVenta));
    q.enlazar(i++, d.GeneraAsientosAuto);
    q.enlazar(i++, d.PreguntaImputacionCtaNuevoObjeto);
    q.enlazar(i++, d.IdEjercicioActivo);
    q.enlazar(i++, GetIdEntidadActiva());
    if (!q.ejecutarPreparada())
        return false;
    // The data module reads the row again.
    return CargarContabDatos(false);
}

// A failed query gives an empty list, just as a company without years does.
QList<TEjercicioContab> EjerciciosContab()
{
    QList<TEjercicioContab> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEjercicios"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Ejercicio, Periodo, FDesde, FHasta, Estado FROM ContabEjercicios WHERE %1 "
                                   "ORDER BY Id_Ejercicio")
                        .arg(GetFiltroSis(0x21, QString()))))
        return r;
    while (q.siguiente()) {
        TEjercicioContab e;
        e.IdEjercicio = q.valor(0).toInt();
        e.Periodo = q.valor(1).toString();
        e.FDesde = q.valor(2).toDate();
        e.FHasta = q.valor(3).toDate();
        e.Estado = static_cast<quint8>(q.valor(4).toUInt());
        r << e;
    }
    return r;
}

bool GrabarEjercicioContab(TEjercicioContab& e)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEjercicios"));
    const bool nuevo = e.IdEjercicio == 0;
    if (!q.preparar(nuevo ? QStringLiteral("INSERT INTO ContabEjercicios (Periodo, FDesde, FHasta, Estado, Id_Entidad) "
                                           "VALUES (?, ?, ?, ?, ?)")
                          : QStringLiteral("UPDATE ContabEjercicios SET Periodo = ?, FDesde = ?, FHasta = ?, Estado = ? "
                                           "WHERE Id_Ejercicio = ? AND Id_Entidad = ?")))
        return false;
    q.enlazar(0, e.Periodo.left(60));
    q.enlazar(1, e.FDesde);
    q.enlazar(2, e.FHasta);
    // Any state other than 45 is stored as 20, while e.Estado keeps the value it came with.
    q.enlazar(3, e.Estado == 45 ? 45 : 20);
    // Position 4 is the company in the INSERT but the year's id in the UPDATE, whose company
    // condition keeps another company's year from being changed.
    if (nuevo) {
        q.enlazar(4, GetIdEntidadActiva());
    } else {
        q.enlazar(4, e.IdEjercicio);
        q.enlazar(5, GetIdEntidadActiva());
    }
    if (!q.ejecutarPreparada())
        return false;
    if (nuevo)
        e.IdEjercicio = int(q.idInsertado());
    return true;
}

bool FechasDePeriodo(const QString& periodo, QDate& desde, QDate& hasta)
{
    // "2024/25" gives 20240101, hence 1 January to 31 December 2024; "24" gives 240101, which does
    // not fit the format, and both output dates stay untouched.
    const QDate d = QDate::fromString(periodo.trimmed().left(4) + QStringLiteral("0101"), QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        return false;
    desde = d;
    hasta = QDate(d.year(), 12, 31);
    return true;
}

QList<std::pair<int, QString>> EstadosEjercicioContab()
{
    QList<std::pair<int, QString>> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEstados"));
    if (q.ejecutar(QStringLiteral("SELECT Id_Estado, Nombre AS EstadoNombre FROM Estados WHERE (Id_Estado IN (20,45)) "
                                  "ORDER BY Id_Estado")))
        while (q.siguiente())
            r.append({ q.valor(0).toInt(), q.valor(1).toString() });
    return r;
}
