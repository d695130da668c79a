#pragma once
// The events calendar's store (table CalendarioEventos) and the working days and hours of each
// branch (table CalendarioConf). Each user keeps events that are private or public within the own
// company; other units add events of their own (a project's delivery) through the same store.
// The session (scope conditions, the active company and branch, the branch's settings row) comes
// from the core through the slots below.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <functional>

class QObject;

namespace GanchosCalendario {
// The scope condition of the flags (0x01 the active own company, 0x02 the active branch, 0x20 not
// deleted). Empty: a condition that selects nothing.
extern std::function<QString(quint8 flags)> filtroSis;
// The active own company and branch. Empty: 0.
extern std::function<qint64()> idEntidadActiva;
extern std::function<int()> idSucursalActiva;
// Creates the CalendarioConf row of the branch and own company when it is missing. Empty: nothing.
extern std::function<void(int idSucursal, qint64 idEntidad)> inicCalendarioConf;
// The session user's rights on the actions of a screen or data module. Empty: every action is
// hidden and disabled.
extern std::function<void(QObject* componente)> aplicaPermisosUsuario;
} // namespace GanchosCalendario

struct TEventoCalendario {
    qint64 id = 0;
    qint64 idEntidad = 0;
    int idSucursal = 0;
    bool publico = true;
    qint64 idEmpresa = 0;
    qint64 idComp = 0;
    qint64 idCheque = 0;
    int idUsuario = 0;
    int tipo = 0;
    QDateTime inicio;
    QDateTime fin;
    QString titulo; // Caption
    QString lugar; // Location
    QString mensaje; // Message
    // The reminder goes off at inicio minus minutosRecordatorio while fechaRecordatorio is set;
    // dismissing it clears fechaRecordatorio.
    bool recordatorio = true;
    int minutosRecordatorio = 15;
    QDateTime fechaRecordatorio;
    int color = 0;
};

// The one local holiday of the calendar.
struct TFeriado {
    int mes;
    int dia;
    QString nombre;
};
const QList<TFeriado>& FeriadosCalendario();
// The holiday's name on that date; empty on other days.
QString FeriadoDelDia(const QDate& fecha);

// The data module of the calendar: created on first use, it lives until the program ends.
class TDtModZtScheduler {
public:
    // The events the session may see from now on: those of the active own company; unless
    // administradoresVenTodo is set and the user is an administrator (an administrative database
    // account or a user of profile 1), only the user's own and the public ones.
    void AbrirEventos(bool administradoresVenTodo);
    QString CondicionEventos() const { return m_condicion; }

    // The visible events that touch [desde, hasta), by start.
    QList<TEventoCalendario> Eventos(const QDateTime& desde, const QDateTime& hasta) const;
    bool Leer(qint64 id, TEventoCalendario& evento) const;
    // Stores a new event for the active branch, the session user and the active own company. Unless
    // EventoPublicoTMP is set the user is asked whether it is private; the flag is cleared. Gives the
    // new id (also written into the event), 0 on failure.
    qint64 Insertar(TEventoCalendario& evento);
    bool Modificar(const TEventoCalendario& evento);
    bool Eliminar(qint64 id);
    // Whether the session user may change the event: its owner, or an administrator.
    bool PuedeModificar(const TEventoCalendario& evento) const;

    // The user's own and public events whose reminder is due at ahora (the server's clock), also
    // while an administrator's calendar shows everyone's.
    QList<TEventoCalendario> RecordatoriosPendientes(const QDateTime& ahora) const;
    bool DescartarRecordatorio(qint64 id);
    bool PosponerRecordatorio(qint64 id, const QDateTime& hasta);

    // Set by code that creates an event for everyone, so the privacy question is skipped.
    bool EventoPublicoTMP = false;
    // Reminders run only while the session user holds ActCalendarioRecordatorioDeEventos.
    bool Recordatorios = false;

private:
    QString m_condicion = QStringLiteral("FALSE");
    QString m_condicionRecordatorios = QStringLiteral("FALSE");
};

TDtModZtScheduler* DtModZtScheduler();

// Whether the session user is an administrator of the calendar.
bool EsAdministradorCalendario();

// The working days (Monday first) and hours of the active own company and branch.
struct TCalendarioConf {
    qint64 id = 0;
    std::array<bool, 7> dias { true, true, true, true, true, false, false };
    QTime comienza { 9, 0 };
    QTime termina { 18, 0 };

    bool esLaborable(const QDate& fecha) const { return dias.at(fecha.dayOfWeek() - 1); }
};

// Reads the row of the active own company and branch, creating it first when missing; false (and
// the defaults) when it cannot be read.
bool LeerCalendarioConf(TCalendarioConf& conf);
bool GuardarCalendarioConf(const TCalendarioConf& conf);
