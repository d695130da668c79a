#pragma once
// "Directivas de Ventas": the sales directives of the active own company as a tree, each with its
// time window, parameter and the customers, sellers, articles and denied points of sale it covers.

#include <QString>
#include <QtGlobal>

// An empty caption gives "Directivas de Ventas". On OK idDirectiva receives the current directive.
int AbrirDirectivasDeVentasABM(const QString& caption, quint8 modo, int& idDirectiva);
