#pragma once
// The vehicle register (Vehiculos): the browser's list, one vehicle read and saved with its
// chassis and engine numbers checked against the other vehicles, and the mass entry of many
// vehicles from lines of text.
//
// Statements run on the program's connection with the owner "FrmVehiculosMuestra".

#include "qmkRConj.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QSqlQueryModel;

struct TRVehiculo {
    qint64 IdVehiculo = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    QDate FechaAlta;
    int IdArticulo = 0;
    int IdEmpresa = 0;
    QString Patente;
    QString NroChasis;
    QString NroMotor;
    QString Modelo;
    qint64 IdDespachoMotor = 0;
    QString DespachoMotor;
    QString Color;
    QString Observacion;
    int Estado = 0;

    friend bool operator==(const TRVehiculo&, const TRVehiculo&) = default;
};

// States of a vehicle.
namespace EstadosVehiculo {
constexpr int kNoAsignado = 36;
constexpr int kDisponible = 33;
constexpr int kTransferido = 43;
} // namespace EstadosVehiculo

// The box the browser searches with.
enum class TBuscaVehiculoX { Motor, Chasis, Patente, Titular };

// The browser's list: the listed vehicles when ids is not empty, otherwise those whose number,
// plate or holder's name contains the text (a bound value); of the article when not 0 and in the
// states when the set is not empty; within the active company and branch, not deleted.
bool ConsultaVehiculos(QSqlQueryModel* modelo, const QString& ids, TBuscaVehiculoX campo,
    const QString& texto, int idArticulo, const Conjunto256& estados);

// A new vehicle of the active company and branch for the article: created today (the server's
// date), state 36.
void NuevoVehiculo(int idArticulo, TRVehiculo& v);
bool LeerRegistroVehiculo(qint64 idVehiculo, TRVehiculo& v);

// Why a vehicle was not saved: its numbers clash or are both empty, or the write failed.
enum class TGuardaVehiculo { Ok, ChasisUsado, MotorUsado, SinNumeros, Fallo };
// Whether another vehicle (not the one excluded) of the active company and branch, not deleted,
// has the chassis (or engine) number.
bool NroVehiculoUsado(bool chasis, const QString& numero, qint64 idExcluido);
// Checks the numbers (with the message of each refusal) and writes the vehicle: a new one
// (IdVehiculo 0) is inserted and gets the id the server gave it.
TGuardaVehiculo GuardaVehiculo(TRVehiculo& v);

// The mass entry: every line holds a chassis number, an engine number and a colour separated by
// a tab or a blank (each one separates). All lines go in one statement: a line without exactly
// three values fails the whole entry. A line whose chassis or engine number a stored vehicle
// already has is refused with its message and the others go on. The kept vehicles are added in
// one transaction, for the article (0 for none), in state 36. Answers how many were added, -1
// when the entry failed.
int AltaMasivaVehiculos(const QString& texto, int idArticulo);
