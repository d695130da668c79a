#pragma once
// The period results: one line per month from the month of the first date to the month of the
// last, with what was sold, bought, collected, paid, delivered and quoted in it.

#include <QDate>
#include <QStringList>

QStringList SqlCuadroResultado(const QDate& desde, const QDate& hasta);
QString TituloCuadroResultado(const QDate& desde, const QDate& hasta);
