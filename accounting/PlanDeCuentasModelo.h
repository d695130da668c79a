#pragma once
// The model chart of accounts the program carries (VTPCModelo) and its load into the chart of the
// active own company.

#include <QList>
#include <QString>
#include <functional>

struct TFilaPCModelo {
    QString Cuenta; // 20
    QString Descripcion; // 120
    int Nivel = 0; // 0 for the format row
};

// Every row of the model, the format row first.
const QList<TFilaPCModelo>& VTPCModelo();

// The model's code format, which the load gives the settings row so that codes and levels agree.
inline constexpr int kPCModeloNiveles = 5;
inline constexpr int kPCModeloLargos[kPCModeloNiveles] = { 1, 1, 1, 2, 2 };
inline const QString kPCModeloMascara = QStringLiteral("#.#.#/##/##");

// Copies the model into the own company's chart with the level links filled, marks the accounts
// without sub-accounts imputable and gives the settings row the model's format; all of it or, on
// any failure, nothing. Shows the progress window through the hook while it runs.
bool CargarPlanDeCuentasModelo();

namespace GanchosPlanDeCuentasModelo {
// The progress window: caption and upper bound to show it, position as the rows go, hidden with
// a negative bound. Empty: the load shows nothing.
extern std::function<void(const QString& titulo, int maximo)> progresoMostrar;
extern std::function<void(int posicion)> progresoPosicion;
} // namespace GanchosPlanDeCuentasModelo
