#pragma once
// Posting rules (ContabImputacion): which ledger accounts a business object of the own company
// posts to. The automatic entries never name accounts; they ask the stored look-ups, which read
// these rules (newest rule of the object wins).

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class QSqlQueryModel;

namespace GanchosImputacion {
// The account picker (imputable accounts of the active own company): 1 with the chosen id.
extern std::function<int(const QString& titulo, int& idCuenta)> elegirCuenta;
} // namespace GanchosImputacion

// The rule types that have an object of their own (ContabTiposImputacion).
enum TTipoImputacion : int {
    TIIva = 1,
    TIPercepciones = 2,
    TIRetenciones = 3,
    TINoGravados = 4,
    TIClientes = 20,
    TIProveedores = 21,
    TIConceptos = 22,
    TICajas = 30,
    TIBancos = 31,
    TITarjetas = 32,
    TIChequesTerceros = 42,
};

// The 68 rules an own company starts with, in the order they are seeded (no accounts).
struct TImputacionDefecto {
    int grupo = 0;
    int tipo = 0;
    qint64 objeto = 0; // 0: NULL
    int provincia = 0;
    QString codigo;
    QString descripcion;
};
QList<TImputacionDefecto> ImputacionesPorDefecto();

// Seeds the default rules when the active own company has none. The company's settings row is
// locked while it counts and inserts, so two workstations opening the editor at once seed once.
// True once the company has rules.
bool CargarImputacionesPorDefecto();

// One rule of the active own company; NroCuenta 1 … 3 names Id_CuentaContab1 … 3, 4 the opening
// and 5 the closing account, anything else column 1. IdCuenta 0 adds the rule without account.
bool InsertaImputacionContab(int IdGrupo, int IdTipo, qint64 IdObjeto, const QString& Codigo,
    const QString& Descripcion, quint8 NroCuenta, qint64 IdCuenta);
int GetCantImputacionContab(int IdTipo, qint64 IdObjeto);
int GetCantImputacionContabObj(int IdTipo, qint64 IdObjeto);

// Lets the user give a customer, supplier or bank its posting account with the picker; true when a
// rule was added.
bool GetIdCuentaContabEmpresa(int IdEmpresa);

// The prompt for a new article's purchase account ("Imputar Cuenta a " code " - " description);
// true when a rule was added.
bool ImputarCuentaArticulo(int idArticulo, quint8 nroCuenta);
QString TituloImputarArticulo(const QString& codigo, const QString& descripcion);

// ---- The posting-rules editor's data -------------------------------------------------------------

struct TTipoImputacionArbol {
    int idTipo = 0;
    QString descripcion;
};
struct TGrupoImputacionArbol {
    int idGrupo = 0;
    QString descripcion;
    QList<TTipoImputacionArbol> tipos;
};
// Groups and their types not deleted.
QList<TGrupoImputacionArbol> GruposTiposImputacion();

// The account columns of a rule, in the order the editor shows them.
inline const QStringList& ColumnasCuentaImputacion()
{
    static const QStringList c { QStringLiteral("Id_CuentaContab1"), QStringLiteral("Id_CuentaContab2"),
        QStringLiteral("Id_CuentaContab3"), QStringLiteral("Id_CuentaContabAper"),
        QStringLiteral("Id_CuentaContabCierre") };
    return c;
}

// The company's rules of a type with, per account column, its code and description
// (Codigo_<col>, Desc_<col>).
bool AbrirImputacionesTipo(QSqlQueryModel* modelo, int idTipo);
// Sets one account column (an entry of ColumnasCuentaImputacion) of the rules; idCuenta 0 clears it.
bool FijarCuentaImputaciones(const QList<qint64>& idsImputacion, const QString& columna, qint64 idCuenta);
bool EliminarImputaciones(const QList<qint64>& idsImputacion);
// One rule per listed company (types 20, 21, 31, 32) or article (22), with its code and name.
bool AgregarImputacionesEmpresas(int idGrupo, int idTipo, const QString& idsEmpresas);
bool AgregarImputacionesArticulos(int idGrupo, int idTipo, const QString& idsArticulos);
