#pragma once
// "Calendario de Eventos": the shared appointment book of the own company in day, week, several
// weeks and year views over the branch's working days and hours; the event dialog; the reminders
// window; and "Configuración de Calendario", the branch's working days and hours.

#include "qmkCalendario.h"

#include <QDate>
#include <QWidget>

// Prepares the calendar's data module for the session: applies the user's rights to its actions,
// switches reminders on while ActCalendarioRecordatorioDeEventos is granted (off otherwise) and
// opens the events (see TDtModZtScheduler::AbrirEventos). Gives true.
bool AbrirCalendarioEventos(bool administradoresVenTodo);
// Opens the calendar screen modally when the user holds ActCalendario; a second opening while it
// is shown does nothing.
void AbrirCalendario();
// The settings of the active own company and branch; on OK they are stored. The modal result.
int AbrirCalendarioConfig();

// Looks for due reminders now (the poll does it every minute) and shows them in the reminders
// window; nothing while reminders are off.
void RevisarRecordatoriosCalendario();

// ---- The views ----------------------------------------------------------------------------------

enum class TModoVista { Dia, Semana, Semanas, Anio };

// One painted view of the calendar over the loaded events; it reads the events of the period it
// shows from the data module.
class TVistaCalendario : public QWidget {
public:
    explicit TVistaCalendario(QWidget* padre = nullptr);

    void setModo(TModoVista modo);
    TModoVista modo() const { return m_modo; }
    void setFecha(const QDate& fecha);
    QDate fecha() const { return m_fecha; }
    void setConfiguracion(const TCalendarioConf& conf);
    // The first and the day after the last day shown.
    QDate desde() const;
    QDate hasta() const;
    // Reads the period's events again.
    void recargar();
    const QList<TEventoCalendario>& eventos() const { return m_eventos; }
    qint64 idSeleccionado() const { return m_seleccionado; }
    void seleccionar(qint64 id);

    // What the user double-clicked: an event (id), or an empty time of a day.
    std::function<void(qint64 id)> alAbrirEvento;
    std::function<void(const QDateTime& inicio)> alNuevoEvento;
    std::function<void(const QDate& fecha)> alElegirDia;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    struct TZona {
        QRect rect;
        qint64 id = 0; // 0: an empty time
        QDateTime inicio;
    };
    void componerHoras(int dias);
    void componerSemanas();
    void componerAnio();
    const TZona* zonaEn(const QPoint& p);
    // Marks the laid-out zones as stale before asking for a paint.
    void update();

    TModoVista m_modo = TModoVista::Semana;
    QDate m_fecha = QDate::currentDate();
    TCalendarioConf m_conf;
    QList<TEventoCalendario> m_eventos;
    qint64 m_seleccionado = 0;
    QList<TZona> m_zonas;
    bool m_zonasVencidas = true;
};
