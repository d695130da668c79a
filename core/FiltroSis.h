#pragma once
// Scope conditions: the SQL text that keeps a query to the rows it may see (not deleted, not
// annulled, of the active own company, branch, point of sale, the session's seller), built from a
// flags byte and a table alias. The text form goes after the caller's WHERE or AND; the in-place
// form inserts the condition into the lines of a stored query or script.
//
// Flags: 0x80 active rows only (then 0x40 and 0x20 are ignored), 0x40 not annulled, 0x20 not
// deleted, 0x10 the session user's seller, 0x08 (user-scoped forms) not one of the user's denied
// points of sale, 0x04 the current point of sale, 0x02 the active branch, 0x01 the active company.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// The values the pieces are written with.
struct TValoresFiltroSis {
    qint64 idEntidad = 0;
    int idSucursal = 0;
    int idPtoVta = 0;
    qint64 idVendedor = 0;
};

namespace GanchosFiltroSis {
// Reloads the session user from the users table before the user-scoped forms read its flags.
// Empty: the flags and the seller are read again here, straight from Usuarios.
extern std::function<void()> recargaUsuarioSesion;
} // namespace GanchosFiltroSis

// A non-blank alias gets a "." unless it ends with one; a blank one gives nothing.
QString CompletaAliasFiltro(const QString& alias);

// The values of the session: the active company and branch, the current point of sale and the
// session user's seller. Only those the flags need are looked up.
TValoresFiltroSis ValoresFiltroSis(quint8 flags);

// The condition for explicit values; the alias as given is completed.
QString ArmaFiltroSis(quint8 flags, const QString& alias, const TValoresFiltroSis& valores);
// Inserts the condition for explicit values into the lines. Flags that select nothing leave the
// lines as they are.
void AplicaFiltroSis(quint8 flags, const QString& alias, const TValoresFiltroSis& valores, QStringList& sql);
// Inserts the exclusion of the points of sale of lista ("(3,7)") right after the WHERE clause,
// or as the WHERE clause; nothing for an empty list.
void AplicaFiltroPtosVtaDenegados(const QString& alias, const QString& lista, QStringList& sql);

// The session's forms.
QString GetFiltroSis(quint8 flags, const QString& alias);
void AplicaFiltroSis(quint8 flags, const QString& alias, QStringList& sql);

// The session user's ids of denied points of sale as "(3,7)"; false and empty text when none.
bool PtosVtaDenegadosUsuario(int idUsuario, QString& lista);
// The flags left once those the session user is not bound to are dropped (after the reload).
quint8 FlagsFiltroUsuario(quint8 flags);

QString GetFiltroPtoVtaDenegados(quint8 flags, const QString& alias);
void AplicaFiltroSisUsuario(quint8 flags, const QString& alias, QStringList& sql);
