#include "qmkCalendario.h"

#include "qmkAppMessage.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <memory>

namespace GanchosCalendario {
std::function<QString(quint8 flags)> filtroSis;
std::function<qint64()> idEntidadActiva;
std::function<int()> idSucursalActiva;
std::function<void(int idSucursal, qint64 idEntidad)> inicCalendarioConf;
std::function<void(QObject* componente)> aplicaPermisosUsuario;
} // namespace GanchosCalendario

namespace {

namespace G = GanchosCalendario;

constexpr quint8 kFiltroEntidad = 0x01;
constexpr quint8 kFiltroConf = 0x23; // not deleted, branch, own company
constexpr int kPerfilAdministrador = 1;
constexpr qsizetype kLargoTexto = 100;

const QString kColumnasEvento = QStringLiteral(
    "Id_CalEvento, Id_Entidad, Id_Sucursal, EventoPublico, Id_Empresa, Id_Comp, Id_Cheque, Id_Usuario, Type, "
    "Start, Finish, Caption, Location, Message, ReminderDate, ReminderMinutes, LabelColor");

QString filtro(quint8 flags)
{
    const QString f = G::filtroSis ? G::filtroSis(flags) : QString();
    return f.trimmed().isEmpty() ? QStringLiteral("FALSE") : QStringLiteral("(") + f + u')';
}

qint64 idEntidad()
{
    return G::idEntidadActiva ? G::idEntidadActiva() : 0;
}

int idSucursal()
{
    return G::idSucursalActiva ? G::idSucursalActiva() : 0;
}

// A statement with its values bound in order; a failure goes to the error handler.
std::unique_ptr<QSqlQuery> ejecutar(const QString& sql, const QVariantList& valores = {})
{
    QSqlDatabase db = Ganchos::Conexion();
    if (!db.isValid() || !db.isOpen())
        return nullptr;
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        CapturaException(q->lastError());
        return nullptr;
    }
    for (int i = 0; i < valores.size(); ++i)
        q->bindValue(i, valores.at(i));
    if (!q->exec()) {
        CapturaException(q->lastError());
        return nullptr;
    }
    return q;
}

QVariant nuloSiCero(qint64 v)
{
    return v == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(v);
}

QVariant fecha(const QDateTime& f)
{
    return f.isValid() ? QVariant(f) : QVariant(QMetaType(QMetaType::QDateTime));
}

TEventoCalendario leerEvento(const QSqlQuery& q)
{
    TEventoCalendario e;
    e.id = q.value(0).toLongLong();
    e.idEntidad = q.value(1).toLongLong();
    e.idSucursal = q.value(2).toInt();
    e.publico = q.value(3).toBool();
    e.idEmpresa = q.value(4).toLongLong();
    e.idComp = q.value(5).toLongLong();
    e.idCheque = q.value(6).toLongLong();
    e.idUsuario = q.value(7).toInt();
    e.tipo = q.value(8).toInt();
    e.inicio = q.value(9).toDateTime();
    e.fin = q.value(10).toDateTime();
    e.titulo = q.value(11).toString();
    e.lugar = q.value(12).toString();
    e.mensaje = q.value(13).toString();
    e.fechaRecordatorio = q.value(14).toDateTime();
    e.minutosRecordatorio = q.value(15).toInt();
    e.recordatorio = e.fechaRecordatorio.isValid();
    e.color = q.value(16).toInt();
    return e;
}

QList<TEventoCalendario> leerEventos(const QString& sql, const QVariantList& valores)
{
    QList<TEventoCalendario> lista;
    if (auto q = ejecutar(sql, valores))
        while (q->next())
            lista.append(leerEvento(*q));
    return lista;
}

// The reminder's time: the start less the minutes, while the reminder is on.
QVariant fechaRecordatorio(const TEventoCalendario& e)
{
    if (!e.recordatorio || !e.inicio.isValid())
        return fecha({});
    return fecha(e.inicio.addSecs(-60LL * qMax(0, e.minutosRecordatorio)));
}

QDateTime finEfectivo(const TEventoCalendario& e)
{
    return e.fin.isValid() && e.fin >= e.inicio ? e.fin : e.inicio;
}

} // namespace

const QList<TFeriado>& FeriadosCalendario()
{
    static const QList<TFeriado> feriados { { 4, 2, QStringLiteral("Malvinas Argentinas") } };
    return feriados;
}

QString FeriadoDelDia(const QDate& fecha)
{
    for (const TFeriado& f : FeriadosCalendario())
        if (fecha.month() == f.mes && fecha.day() == f.dia)
            return f.nombre;
    return QString();
}

bool EsAdministradorCalendario()
{
    return Ganchos::EsUsuarioTecnico() || TienePerfil(Conjunto256 { kPerfilAdministrador }, false);
}

TDtModZtScheduler* DtModZtScheduler()
{
    static TDtModZtScheduler modulo;
    return &modulo;
}

void TDtModZtScheduler::AbrirEventos(bool administradoresVenTodo)
{
    m_condicionRecordatorios = filtro(kFiltroEntidad)
        + QStringLiteral(" AND ((Id_Usuario = %1) OR EventoPublico)").arg(Ganchos::IdUsuarioActivo());
    m_condicion = administradoresVenTodo && EsAdministradorCalendario() ? filtro(kFiltroEntidad)
                                                                         : m_condicionRecordatorios;
}

QList<TEventoCalendario> TDtModZtScheduler::Eventos(const QDateTime& desde, const QDateTime& hasta) const
{
    return leerEventos(QStringLiteral("SELECT ") + kColumnasEvento
            + QStringLiteral(" FROM CalendarioEventos WHERE ") + m_condicion
            + QStringLiteral(" AND (Start < ?) AND (COALESCE(Finish, Start) >= ?) ORDER BY Start, Id_CalEvento"),
        { hasta, desde });
}

bool TDtModZtScheduler::Leer(qint64 id, TEventoCalendario& evento) const
{
    const QList<TEventoCalendario> l = leerEventos(QStringLiteral("SELECT ") + kColumnasEvento
            + QStringLiteral(" FROM CalendarioEventos WHERE ") + m_condicion + QStringLiteral(" AND (Id_CalEvento = ?)"),
        { id });
    if (l.isEmpty())
        return false;
    evento = l.first();
    return true;
}

qint64 TDtModZtScheduler::Insertar(TEventoCalendario& evento)
{
    evento.idSucursal = idSucursal();
    evento.idUsuario = Ganchos::IdUsuarioActivo();
    evento.idEntidad = idEntidad();
    // Asked before the row is written, so no question waits inside the write.
    if (EventoPublicoTMP)
        evento.publico = true;
    else
        evento.publico = !ConfirmaSiNo(QStringLiteral("Desea que este evento sea únicamente para \" ")
            + Ganchos::UsuarioActivo() + QStringLiteral(" \"?"));
    EventoPublicoTMP = false;
    auto q = ejecutar(QStringLiteral("INSERT INTO CalendarioEventos (Id_Entidad, Id_Sucursal, EventoPublico, "
                                     "Id_Empresa, Id_Comp, Id_Cheque, Id_Usuario, Type, Start, Finish, Caption, "
                                     "Location, Message, ReminderDate, ReminderMinutes, LabelColor) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { evento.idEntidad, evento.idSucursal, evento.publico, nuloSiCero(evento.idEmpresa),
            nuloSiCero(evento.idComp), nuloSiCero(evento.idCheque), evento.idUsuario, evento.tipo,
            fecha(evento.inicio), fecha(finEfectivo(evento)), evento.titulo.left(kLargoTexto),
            evento.lugar.left(kLargoTexto), evento.mensaje, fechaRecordatorio(evento), evento.minutosRecordatorio,
            evento.color });
    if (!q)
        return 0;
    evento.id = q->lastInsertId().toLongLong();
    evento.fechaRecordatorio = fechaRecordatorio(evento).toDateTime();
    return evento.id;
}

bool TDtModZtScheduler::Modificar(const TEventoCalendario& evento)
{
    return ejecutar(QStringLiteral("UPDATE CalendarioEventos SET Type = ?, Start = ?, Finish = ?, Caption = ?, "
                                   "Location = ?, Message = ?, ReminderDate = ?, ReminderMinutes = ?, "
                                   "LabelColor = ? WHERE ")
                   + m_condicion + QStringLiteral(" AND (Id_CalEvento = ?)"),
               { evento.tipo, fecha(evento.inicio), fecha(finEfectivo(evento)), evento.titulo.left(kLargoTexto),
                   evento.lugar.left(kLargoTexto), evento.mensaje, fechaRecordatorio(evento),
                   evento.minutosRecordatorio, evento.color, evento.id })
        != nullptr;
}

bool TDtModZtScheduler::Eliminar(qint64 id)
{
    return ejecutar(QStringLiteral("DELETE FROM CalendarioEventos WHERE ") + m_condicion
                   + QStringLiteral(" AND (Id_CalEvento = ?)"),
               { id })
        != nullptr;
}

bool TDtModZtScheduler::PuedeModificar(const TEventoCalendario& evento) const
{
    return evento.id == 0 || evento.idUsuario == Ganchos::IdUsuarioActivo() || EsAdministradorCalendario();
}

QList<TEventoCalendario> TDtModZtScheduler::RecordatoriosPendientes(const QDateTime& ahora) const
{
    return leerEventos(QStringLiteral("SELECT ") + kColumnasEvento
            + QStringLiteral(" FROM CalendarioEventos WHERE ") + m_condicionRecordatorios
            + QStringLiteral(" AND (ReminderDate IS NOT NULL) AND (ReminderDate <= ?) ORDER BY ReminderDate, "
                             "Id_CalEvento"),
        { ahora });
}

bool TDtModZtScheduler::DescartarRecordatorio(qint64 id)
{
    return ejecutar(QStringLiteral("UPDATE CalendarioEventos SET ReminderDate = NULL WHERE ") + m_condicion
                   + QStringLiteral(" AND (Id_CalEvento = ?)"),
               { id })
        != nullptr;
}

bool TDtModZtScheduler::PosponerRecordatorio(qint64 id, const QDateTime& hasta)
{
    return ejecutar(QStringLiteral("UPDATE CalendarioEventos SET ReminderDate = ? WHERE ") + m_condicion
                   + QStringLiteral(" AND (Id_CalEvento = ?)"),
               { hasta, id })
        != nullptr;
}

// ---- Working days and hours ---------------------------------------------------------------------

bool LeerCalendarioConf(TCalendarioConf& conf)
{
    conf = TCalendarioConf();
    if (G::inicCalendarioConf)
        G::inicCalendarioConf(idSucursal(), idEntidad());
    auto q = ejecutar(QStringLiteral("SELECT Id_CalConf, WDLunes, WDMartes, WDMiercoles, WDJueves, WDViernes, "
                                     "WDSabado, WDDomingo, WComienza, WTermina FROM CalendarioConf WHERE ")
        + filtro(kFiltroConf) + QStringLiteral(" LIMIT 1"));
    if (!q || !q->next())
        return false;
    conf.id = q->value(0).toLongLong();
    for (int i = 0; i < 7; ++i)
        conf.dias[i] = q->value(1 + i).toBool();
    const QTime comienza = q->value(8).toTime();
    const QTime termina = q->value(9).toTime();
    if (comienza.isValid())
        conf.comienza = comienza;
    if (termina.isValid())
        conf.termina = termina;
    return true;
}

bool GuardarCalendarioConf(const TCalendarioConf& conf)
{
    if (conf.id == 0)
        return false;
    QVariantList valores;
    for (bool d : conf.dias)
        valores << d;
    valores << conf.comienza << conf.termina << conf.id;
    return ejecutar(QStringLiteral("UPDATE CalendarioConf SET WDLunes = ?, WDMartes = ?, WDMiercoles = ?, "
                                   "WDJueves = ?, WDViernes = ?, WDSabado = ?, WDDomingo = ?, WComienza = ?, "
                                   "WTermina = ? WHERE (Id_CalConf = ?)"),
               valores)
        != nullptr;
}
