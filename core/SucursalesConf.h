#pragma once
// The options of the active branch (Sucursales) and own company (Entidades) that the settings
// screens edit, the own company's VAT rates (TasasIVA), and the pick lists those screens show.
//
// Several workstations edit the same rows: a screen keeps the values it read when it opened and
// saving writes only the columns whose value it changed, so another workstation's change to other
// columns made meanwhile is kept.
//
// The pickers of later units that the users and settings screens open are slots here.

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class QSqlQueryModel;

namespace GanchosSelectores {
// Each answers the modal result and, on OK, the chosen id. Empty: not available (cancelled).
// The company browser titled as given, restricted to a company class ('V' sellers, 'C' customers).
extern std::function<int(const QString& titulo, QChar clase, qint64& idEmpresa)> elegirEmpresa;
// The point-of-sale picker of an own company, every point-of-sale class.
extern std::function<int(qint64 idEntidad, int& idPtoVta)> elegirPuntoDeVenta;
// The warehouse picker titled as given.
extern std::function<int(const QString& titulo, int& idDeposito)> elegirDeposito;
// The payment-conditions screen.
extern std::function<void()> abrirCondicionesPagosABM;
} // namespace GanchosSelectores

enum class TTablaConf { Sucursales, Entidades };

// The columns the screens may write, per table; others are refused.
const QStringList& ColumnasConf(TTablaConf tabla);

// Every column of the row; false (and empty) when there is none.
bool LeerFilaConf(TTablaConf tabla, qint64 id, QVariantMap& fila);
// The columns of editado whose value differs from original, and only those, are written; NULL
// counts as 0, false or empty text. cambiadas (when given) gets their names. True when nothing
// differs; false when a column is not one of ColumnasConf or the statement fails.
bool GrabarCambiosConf(TTablaConf tabla, qint64 id, const QVariantMap& original, const QVariantMap& editado,
    QStringList* cambiadas = nullptr);
// Whether two column values are the same in the sense above.
bool MismoValorConf(const QVariant& a, const QVariant& b);

struct TRTasaIVA {
    int IdTasaIVA = 0;
    QString Descripcion;
    double PorcIVA = 0;
    bool Activo = false;
};

// The own company's rates by Id_TasaIVA.
QList<TRTasaIVA> LeerTasasIVA(qint64 idEntidad);
// Writes PorcIVA (two decimals) of the rates 1 to 7 that are active and whose value changed.
bool GrabarTasasIVA(qint64 idEntidad, const QList<TRTasaIVA>& original, const QList<TRTasaIVA>& editadas);

// Pick lists: Codigo, Nombre of the currencies; Tipo, Nombre of the active price types;
// Id_CondicionPago, Descripcion of the payment conditions in force.
bool AbrirDivisasConf(QSqlQueryModel* modelo);
bool AbrirTiposDePrecioConf(QSqlQueryModel* modelo);
bool AbrirCondicionesPagoConf(QSqlQueryModel* modelo);

// "Codigo - Nombre" of a warehouse; empty for 0 or a missing one.
QString GetCodigoNombreDepositoConf(int idDeposito);
