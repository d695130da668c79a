/*
 * Checks the date of a new document against a window of months around the server's date, and keeps
 * the settings row that defines it. ChkPeriodoActivo reads that row straight from the table on
 * each call, so a change saved through GrabaPeriodoActivoDatos counts from the next check on. A
 * company without a row gets one from CreaPeriodoActivoEntidad during the check. The settings are
 * edited by reading them with LeePeriodoActivoDatos and passing the same record, key included, to
 * GrabaPeriodoActivoDatos.
 */
#include "DtModComprobantesPeriodoActivo.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"

#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantes");
constexpr int kPerfilAdministrador = 1;

} // namespace

// Without a connection, or when the settings can't be read, the date passes: only a row that was
// read and is switched on can hold a document back.
bool ChkPeriodoActivo(const QDate& fecha)
{
    if (EsFechaNula(fecha) || !HayConexionPrograma())
        return true;
    const qint64 idEntidad = GetIdEntidadActiva();

    bool soloMesEnCurso = false;
    int mesesAtras = 0;
    int mesesAdelante = 0;
    {
        // The query lives in this inner block, so it is gone before the server's time is asked for
        // and before a message box waits on the user.
        ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
        if (!q.ejecutar(
                QStringLiteral("SELECT * FROM ComprobantesPeriodoActivoDatos WHERE(Id_Entidad = %1);").arg(idEntidad)))
            return true;
        if (!q.siguiente()) {
            CreaPeriodoActivoEntidad(idEntidad);
            return true;
        }
        if (!q.valor(QStringLiteral("Activo")).toBool())
            return true;
        soloMesEnCurso = q.valor(QStringLiteral("SoloMesEnCurso")).toBool();
        mesesAtras = q.valor(QStringLiteral("MesesAtras")).toInt();
        mesesAdelante = q.valor(QStringLiteral("MesesAdelante")).toInt();
    }

    // The months are counted in one step from today, so the day of the month stays wherever the
    // target month has it: on 31 May, two months back is 31 March, not the 30th that stepping
    // through April month by month (RestarMeses) would give.
    const QDate hoy = GetFechaHoraServidor().date();
    // With 2 back and 1 ahead, 15 March gives 15 January to 15 April. With both at 0 the two ends
    // are today. The month counts are ignored when only the current month is allowed.
    const QDate desde = soloMesEnCurso ? PrimerDiaDelMes(hoy) : hoy.addMonths(-mesesAtras);
    const QDate hasta = soloMesEnCurso ? UltimoDiaDelMes(hoy) : hoy.addMonths(mesesAdelante);
    if (FechaEnRango(fecha, desde, hasta))
        return true;

    const bool administrador = TienePerfil({ kPerfilAdministrador }, false);
    MsjError(QStringLiteral(
        "El Comprobante que desea dar de alta, se encuentra fuera del rango de tiempo establecido"));
    // The error box comes first for everybody; the && then keeps the question from users without
    // the profile.
    return administrador && ConfirmaSiNo(QStringLiteral("Confirmar el Alta del comprobante fuera de Rango.?"));
}

// The COUNT gives a row even when nothing matches, so a missing row reads as 'N'. Any answer other
// than 'S', an empty one included, leads to the insert, which names only the company and leaves
// the other columns to the table's defaults.
void CreaPeriodoActivoEntidad(qint64 idEntidad)
{
    if (!HayConexionPrograma())
        return;
    const QString existe = ValorSQL(QStringList { QStringLiteral("SELECT IF((COUNT(Id_CompsPeriodoActDato) > 0), "
                                                                 "'S', 'N')AS Result"),
                                        QStringLiteral("FROM ComprobantesPeriodoActivoDatos"),
                                        QStringLiteral("WHERE (Id_Entidad = %1)").arg(idEntidad) }
                                        .join(u'\n'),
        kPropietario, QStringLiteral("MyQString"))
                               .toString();
    if (existe != QStringLiteral("S"))
        EjecutaSQL(kPropietario, QStringLiteral("MySctComp"),
            QStringLiteral("INSERT INTO ComprobantesPeriodoActivoDatos(Id_Entidad)VALUES(%1);").arg(idEntidad));
}

// The record is reset before the read, so after a false it holds the defaults and key 0, which
// GrabaPeriodoActivoDatos refuses. A missing row is not created here.
bool LeePeriodoActivoDatos(TRPeriodoActivoDatos& datos)
{
    datos = TRPeriodoActivoDatos {};
    ConsultaSQL q(kPropietario, QStringLiteral("MyQPeriodoActivo"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT *"), QStringLiteral("FROM ComprobantesPeriodoActivoDatos"),
            QStringLiteral("WHERE ") + GetFiltroSis(0x21, QString()) }))
        return false;
    if (!q.siguiente())
        return false;
    datos.IdCompsPeriodoActDato = q.valor(QStringLiteral("Id_CompsPeriodoActDato")).toLongLong();
    datos.SoloMesEnCurso = q.valor(QStringLiteral("SoloMesEnCurso")).toBool();
    datos.MesesAtras = q.valor(QStringLiteral("MesesAtras")).toInt();
    datos.MesesAdelante = q.valor(QStringLiteral("MesesAdelante")).toInt();
    datos.Activo = q.valor(QStringLiteral("Activo")).toBool();
    return true;
}

bool GrabaPeriodoActivoDatos(const TRPeriodoActivoDatos& datos)
{
    if (datos.IdCompsPeriodoActDato == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return false;
    }
    const auto booleano = [](bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    // Months are clamped to 0..255 on the way to the table (300 is stored as 255, -1 as 0) while
    // the caller's record keeps what was typed. MySQL takes := as well as = in the SET list.
    return EjecutaSQL(kPropietario, QStringLiteral("MyQPeriodoActivo"),
        QStringList { QStringLiteral("UPDATE ComprobantesPeriodoActivoDatos SET"),
            QStringLiteral("SoloMesEnCurso:= %1,").arg(booleano(datos.SoloMesEnCurso)),
            QStringLiteral("MesesAtras:= %1,").arg(qBound(0, datos.MesesAtras, 255)),
            QStringLiteral("MesesAdelante:= %1,").arg(qBound(0, datos.MesesAdelante, 255)),
            QStringLiteral("Activo:= %1").arg(booleano(datos.Activo)),
            QStringLiteral("WHERE (Id_CompsPeriodoActDato = %1);").arg(datos.IdCompsPeriodoActDato) }
            .join(u'\n'));
}
