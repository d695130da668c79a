#pragma once
// What the cash movements browser and the inflow and outflow summary read. Widget-free.

#include <QDate>
#include <QList>
#include <QString>

class QSqlQueryModel;

struct TFiltroCajaMovimientos {
    QDate desde;
    QDate hasta;
    QChar divisa = u'P';
    QList<int> tipos; // empty: every type, movements of amount 0 included
    int idUsuario = 0; // 0: every user
    bool soloCajaActiva = false; // only movements of boxes not closed yet
    qint64 idEntidad = 0; // 0: every own company
    int idSucursal = 0; // 0: every branch
};

// The movement types a choice of the browser's type box stands for: none for "Todos" (0), the
// opening and the closings with the cash type (3), else the type alone.
QList<int> TiposCajaElegidos(int tipo);
// A drill-down's types: the cash type alone brings its opening and closings along.
QList<int> TiposCajaDrillDown(const QList<int>& tipos);
QString SqlCajaMovimientos(const TFiltroCajaMovimientos& f);

// "Todos" (0) and the active users who keep a cash box (Id_Usuario, Usuario).
bool AbrirUsuariosCajaModelo(QSqlQueryModel* modelo);
// The currencies not annulled or deleted (Divisa, Nombre).
bool AbrirDivisasCajaModelo(QSqlQueryModel* modelo);
// "Todos" (0) and the active movement types but the two openings (TipoMovCaja, Nombre).
bool AbrirTiposMovCajaModelo(QSqlQueryModel* modelo);
// "Todas" (0) and the active own companies among the user's (every user's for 0).
bool AbrirEntidadesCajaModelo(QSqlQueryModel* modelo, int idUsuario);
// "Todas" (0) and the active branches of the own company, among the user's unless porTecnico.
bool AbrirSucursalesCajaModelo(QSqlQueryModel* modelo, qint64 idEntidad, int idUsuario, bool porTecnico);

struct TFiltroEntradasSalidas {
    QDate desde; // both invalid: no date limit
    QDate hasta;
    int idUsuario = 0;
    qint64 idEntidad = 0; // 0: the user's own companies
    int idSucursal = 0; // 0: the user's branches
    bool soloCajaActiva = false;
    bool sinCtaCte = false; // EsBrulm: no current-account row
};
// Recreates CajaTMP with one row per kind of value (cash, transfer, debit card, credit card and,
// unless sinCtaCte, current account): TipoMovCaja, TMov, Entradas, Salidas, Saldo. Cash counts the
// openings as income but not as outflow. Only pesos.
bool CargaCajaTMP(const TFiltroEntradasSalidas& f);
bool AbrirCajaTMPModelo(QSqlQueryModel* modelo);
// Card totals of the period (debit or credit): Tarjeta, Total, largest first.
QString SqlCajaTotalesTarjetas(const TFiltroEntradasSalidas& f, bool debito);
