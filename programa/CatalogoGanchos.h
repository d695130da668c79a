#pragma once
// Every slot through which an earlier subsystem calls a later one, with its state:
//  - required: its filler is built, so RegistrarTodo must have filled it;
//  - waiting: the routine that will fill it is not built yet; the catalogue names the routine and
//    where it belongs, and the slot's caller takes the "not available" path meanwhile.
// A subsystem that declares a slot adds it here; the one that builds the routine a slot waits for
// fills it in its Registrar… routine and turns the row into a required one.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct TGancho {
    QString nombre; // "Namespace::slot", as declared
    bool requerido = true;
    // Waiting slots: the routine that fills it and where it belongs ("AbrirDepositosABM", "warehouses").
    QString rutina;
    QString espera;
    std::function<bool()> lleno;
};

const QList<TGancho>& CatalogoGanchos();
const TGancho* BuscarGancho(const QString& nombre);

// The required slots that are empty, by name.
QStringList GanchosRequeridosVacios();

// The start-up check: logs every empty required slot. With estricto (debug and test builds) it
// also shows them in one error message and answers false: the program must not start.
bool VerificarComposicion(bool estricto);
