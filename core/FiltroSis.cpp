/*
 * Builds the SQL conditions that limit a query to record states, a salesperson, a point of sale, a
 * branch and a company, and inserts them into statements held as lists of lines. A byte of flags
 * picks the conditions, ValoresFiltroSis fetches the session values they need and ArmaFiltroSis
 * writes the text. The Aplica functions take a statement apart by clause and put it together again
 * with the condition after its WHERE. The variants for the user first reload the session user and
 * drop the flags that do not apply to that user, then add the denied points of sale.
 */
#include "FiltroSis.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Registros.h"
#include "qmkString.h"

#include <initializer_list>

namespace GanchosFiltroSis {
std::function<void()> recargaUsuarioSesion;
} // namespace GanchosFiltroSis

namespace {

// The bits combine freely: 0x21 asks for rows that are not deleted and belong to the active
// company.
constexpr quint8 fActivos = 0x80;
constexpr quint8 fNoAnulados = 0x40;
constexpr quint8 fNoEliminados = 0x20;
constexpr quint8 fVendedor = 0x10;
constexpr quint8 fPtosVtaDenegados = 0x08;
constexpr quint8 fPtoVta = 0x04;
constexpr quint8 fSucursal = 0x02;
constexpr quint8 fEntidad = 0x01;

// The clauses are joined by the extractors with CR, which is also where the lines are split again.
constexpr char16_t kSalto = u'\r';

// Joins the parts without adding a separator, so each one must bring its own line break. Blank
// parts are dropped whole, which keeps absent clauses from leaving stray breaks.
QString unirPartes(std::initializer_list<QString> partes)
{
    QString texto;
    for (const QString& parte : partes)
        if (!parte.trimmed().isEmpty())
            texto += parte;
    return texto;
}

// Text ending in CR yields a last empty line, so joining the list with CR again gives back the
// same text.
QStringList partirLineas(const QString& texto)
{
    return texto.split(kSalto);
}

// The scope fields of the session user, read again from Usuarios, when the users layer has not
// taken over the reload. A user whose row is gone loses them, as a reload would leave it.
void recargarUsuarioSesion()
{
    if (GanchosFiltroSis::recargaUsuarioSesion) {
        GanchosFiltroSis::recargaUsuarioSesion();
        return;
    }
    // Without a session user, or when the query fails, the fields keep their earlier values; only
    // a query that succeeds and finds no row clears them.
    if (UsuarioActivo.IdUsuario == 0)
        return;
    ConsultaSQL q(QStringLiteral("FiltroSis"), QStringLiteral("Usuarios"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_EmpVendedor, FiltraSisXVendedor, FiltraSisXEntActiva, "
                                   "FiltraSisXSucActiva FROM Usuarios WHERE (Id_Usuario = %1) "
                                   "ORDER BY Id_Usuario DESC LIMIT 1")
                        .arg(UsuarioActivo.IdUsuario)))
        return;
    if (!q.siguiente()) {
        UsuarioActivo.IdEmpVendedor = 0;
        UsuarioActivo.FiltraSisXVendedor = false;
        UsuarioActivo.FiltraSisXEntActiva = false;
        UsuarioActivo.FiltraSisXSucActiva = false;
        return;
    }
    UsuarioActivo.IdEmpVendedor = q.valor(0).toInt();
    UsuarioActivo.FiltraSisXVendedor = q.valor(1).toBool();
    UsuarioActivo.FiltraSisXEntActiva = q.valor(2).toBool();
    UsuarioActivo.FiltraSisXSucActiva = q.valor(3).toBool();
}

} // namespace

QString CompletaAliasFiltro(const QString& alias)
{
    // "F" becomes "F.", "F." stays as it is, and a blank alias gives an empty prefix, leaving the
    // column names unqualified.
    if (alias.trimmed().isEmpty())
        return QString();
    return alias.endsWith(u'.') ? alias : alias + u'.';
}

TValoresFiltroSis ValoresFiltroSis(quint8 flags)
{
    // Values whose flag is not set keep their defaults and their getters are not called.
    TValoresFiltroSis v;
    if (flags & fEntidad)
        v.idEntidad = GetIdEntidadActiva();
    if (flags & fSucursal)
        v.idSucursal = GetIdSucursalActiva();
    if (flags & fPtoVta)
        v.idPtoVta = GetIdPtoVtaDefault();
    if (flags & fVendedor)
        v.idVendedor = UsuarioActivo.IdEmpVendedor;
    return v;
}

// Each piece puts an AND before itself only if an earlier piece was written, so the masks must
// list every flag handled above. For flags 0x61, alias "F" and company 5 the result is "
// NOT(F.Estado = 3)AND NOT(F.Estado = 22)AND(F.Id_Entidad = 5)".
QString ArmaFiltroSis(quint8 flags, const QString& alias, const TValoresFiltroSis& valores)
{
    const QString a = CompletaAliasFiltro(alias);
    const QString y = QStringLiteral("AND");
    QString r;
    // fActivos overrides the two exclusions, since a row with Estado 20 can be neither 3 nor 22.
    if (flags & fActivos) {
        r += QStringLiteral(" (") + a + QStringLiteral("Estado = 20)");
    } else {
        if (flags & fNoAnulados)
            r += QStringLiteral(" NOT(") + a + QStringLiteral("Estado = 3)");
        if (flags & fNoEliminados) {
            if (flags & fNoAnulados)
                r += y;
            r += QStringLiteral(" NOT(") + a + QStringLiteral("Estado = 22)");
        }
    }
    // fPtosVtaDenegados is left out of the masks because it writes no text here; counting it would
    // put an AND with nothing before it.
    const quint8 estados = fActivos | fNoAnulados | fNoEliminados;
    if (flags & fVendedor) {
        if (flags & estados)
            r += y;
        r += u'(' + a + QStringLiteral("Id_Vendedor = ") + QString::number(valores.idVendedor) + u')';
    }
    if (flags & fPtoVta) {
        if (flags & (estados | fVendedor))
            r += y;
        r += u'(' + a + QStringLiteral("Id_PtoVta = ") + QString::number(valores.idPtoVta) + u')';
    }
    if (flags & fSucursal) {
        if (flags & (estados | fVendedor | fPtoVta))
            r += y;
        // Branch ids are one byte wide wherever they are stored.
        r += u'(' + a + QStringLiteral("Id_Sucursal = ")
            + QString::number(static_cast<quint8>(valores.idSucursal)) + u')';
    }
    if (flags & fEntidad) {
        if (flags & (estados | fVendedor | fPtoVta | fSucursal))
            r += y;
        r += u'(' + a + QStringLiteral("Id_Entidad = ") + QString::number(valores.idEntidad) + u')';
    }
    return r;
}

void AplicaFiltroSis(quint8 flags, const QString& alias, const TValoresFiltroSis& valores, QStringList& sql)
{
    const QString condicion = ArmaFiltroSis(flags, alias, valores);
    // A bare "WHERE " would break the statement; no caller asks for nothing, so nothing is added.
    if (condicion.isEmpty())
        return;
    const QString where = SqlExtraerWhere(sql);
    // Without a WHERE the condition starts one on a new line; with one it is appended as a further
    // AND.
    const QString prefijo
        = where.trimmed().isEmpty() ? QString(kSalto) + QStringLiteral("WHERE ") : QStringLiteral("  AND");
    const QString linea = prefijo + condicion + kSalto;
    // The parts follow SQL clause order, which places the new line between WHERE and GROUP BY.
    // Every extractor reads the old list before the assignment replaces it.
    sql = partirLineas(unirPartes({ SqlExtraerSelect(sql), SqlExtraerFrom(sql), where, linea,
        SqlExtraerGroup(sql), SqlExtraerHaving(sql), SqlExtraerOrder(sql), SqlExtraerLimit(sql) }));
}

// The list must arrive with its parentheses, as PtosVtaDenegadosUsuario builds it: "(3,7)" with
// alias "F" gives "NOT(F.Id_PtoVta IN(3,7))".
void AplicaFiltroPtosVtaDenegados(const QString& alias, const QString& lista, QStringList& sql)
{
    if (lista.isEmpty())
        return;
    const QString a = CompletaAliasFiltro(alias);
    const QString where = SqlExtraerWhere(sql);
    const QString antes = unirPartes({ SqlExtraerSelect(sql), SqlExtraerFrom(sql), where });
    QString linea;
    if (where.trimmed().isEmpty()) {
        linea = QStringLiteral("WHERE NOT(") + a + QStringLiteral("Id_PtoVta IN") + lista + u')' + kSalto;
        // The FROM clause may be the last line, with no break of its own to start this one.
        if (!antes.isEmpty() && !antes.endsWith(kSalto))
            linea.prepend(kSalto);
    } else {
        linea = QStringLiteral(" AND NOT(") + a + QStringLiteral("Id_PtoVta IN") + lista + u')' + kSalto;
    }
    sql = partirLineas(unirPartes({ antes, linea, SqlExtraerGroup(sql), SqlExtraerHaving(sql),
        SqlExtraerOrder(sql), SqlExtraerLimit(sql) }));
}

QString GetFiltroSis(quint8 flags, const QString& alias)
{
    return ArmaFiltroSis(flags, alias, ValoresFiltroSis(flags));
}

void AplicaFiltroSis(quint8 flags, const QString& alias, QStringList& sql)
{
    AplicaFiltroSis(flags, alias, ValoresFiltroSis(flags), sql);
}

bool PtosVtaDenegadosUsuario(int idUsuario, QString& lista)
{
    // The list is cleared first, so it is empty whenever the result is false: no user, a failed
    // query or no denied points of sale.
    lista.clear();
    if (idUsuario == 0)
        return false;
    ConsultaSQL q(QStringLiteral("FiltroSis"), QStringLiteral("PtosVtaDenegados"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_PtoVta FROM UsuariosPuntosDeVentasDenegados "
                                   "WHERE (Id_Usuario = %1) AND NOT(Estado = 22) ORDER BY Id_PtoVta")
                        .arg(idUsuario)))
        return false;
    QStringList ids;
    while (q.siguiente())
        ids << QString::number(q.valor(0).toLongLong());
    if (ids.isEmpty())
        return false;
    lista = u'(' + ids.join(u',') + u')';
    return true;
}

// Only removes bits, never adds them. For a user limited just by active company, 0x13 comes back
// as 0x01. The salesperson bit also needs a non-zero IdEmpVendedor, as the condition would
// otherwise ask for Id_Vendedor = 0.
quint8 FlagsFiltroUsuario(quint8 flags)
{
    recargarUsuarioSesion();
    if (!UsuarioActivo.FiltraSisXEntActiva)
        flags &= ~fEntidad;
    if (!UsuarioActivo.FiltraSisXSucActiva)
        flags &= ~fSucursal;
    if (!UsuarioActivo.FiltraSisXVendedor || UsuarioActivo.IdEmpVendedor == 0)
        flags &= ~fVendedor;
    return flags;
}

QString GetFiltroPtoVtaDenegados(quint8 flags, const QString& alias)
{
    // The reduced flags serve for both the values and the text, so a dropped condition is neither
    // looked up nor written.
    const quint8 f = FlagsFiltroUsuario(flags);
    QString r = ArmaFiltroSis(f, alias, ValoresFiltroSis(f));
    QString lista;
    // When the user's scope dropped every other piece, the denied points of sale are the whole
    // condition: a leading " AND" would leave "WHERE  AND NOT(…)" to whoever joins it.
    if ((f & fPtosVtaDenegados) && PtosVtaDenegadosUsuario(UsuarioActivo.IdUsuario, lista))
        r += (r.trimmed().isEmpty() ? QStringLiteral(" NOT(") : QStringLiteral(" AND NOT("))
            + CompletaAliasFiltro(alias) + QStringLiteral("Id_PtoVta IN ") + lista + u')';
    return r;
}

void AplicaFiltroSisUsuario(quint8 flags, const QString& alias, QStringList& sql)
{
    const quint8 f = FlagsFiltroUsuario(flags);
    AplicaFiltroSis(f, alias, ValoresFiltroSis(f), sql);
    QString lista;
    // Runs on the statement already filtered: it extends the WHERE found there, or starts one when
    // the first step had no condition to add and the statement had none.
    if ((f & fPtosVtaDenegados) && PtosVtaDenegadosUsuario(UsuarioActivo.IdUsuario, lista))
        AplicaFiltroPtosVtaDenegados(alias, lista, sql);
}
