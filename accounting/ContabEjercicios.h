#pragma once
// What the accounting settings screen and the fiscal-years screen write: the own company's
// settings row and its fiscal years.

#include "DtModContab.h"

#include <QDate>
#include <QList>
#include <QString>

// The settings row of the active own company as the settings screen edits it: levels, their
// lengths, the code mask, the next entry number, the default accounts and the two switches, the
// active fiscal year. False (reported) when it could not be written.
bool GrabarContabDatos(const TContabDatos& d);

struct TEjercicioContab {
    int IdEjercicio = 0;
    QString Periodo;
    QDate FDesde;
    QDate FHasta;
    quint8 Estado = 20;
};

// The own company's fiscal years that are not deleted, in their order of creation.
QList<TEjercicioContab> EjerciciosContab();
// Inserts a new year (IdEjercicio 0, which then takes the server's id) or writes an existing one.
bool GrabarEjercicioContab(TEjercicioContab& e);
// The dates of a year typed as its period: 1 January and 31 December of the year the text begins
// with; false when the text does not begin with a valid year.
bool FechasDePeriodo(const QString& periodo, QDate& desde, QDate& hasta);
// The states a year may take, active (20) and blocked (45), with their names.
QList<std::pair<int, QString>> EstadosEjercicioContab();
