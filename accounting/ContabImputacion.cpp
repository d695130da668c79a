/*
 * Creates, seeds, lists and edits the posting rules in ContabImputacion, which tie a type and an
 * object to ledger accounts. Rules come in three ways: the default set inserted in one
 * transaction, single rules whose account the user picks, and bulk inserts that copy codes and
 * names from Empresas or Articulos. The interactive paths go through the elegirCuenta hook and end
 * in InsertaImputacionContab. The editor functions read the group tree, fill a model with the
 * rules of one type, and change or mark rules by their ids.
 */
#include "ContabImputacion.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "DtModContab.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "RegistrosArticulos.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QStringList>

namespace GanchosImputacion {
// Empty until other code assigns it. Calling an empty std::function throws, so the functions that
// use it test it first and return false.
std::function<int(const QString&, int&)> elegirCuenta;
} // namespace GanchosImputacion

namespace {

const QString kPropietario = QStringLiteral("DtModContab");

// Zero ids are dropped, so 5, 0, 9 gives "5,9". The result can be empty, and callers must stop
// then, because "IN ()" is not valid SQL.
QString idsTexto(const QList<qint64>& ids)
{
    QStringList t;
    for (const qint64 id : ids)
        if (id != 0)
            t << QString::number(id);
    return t.join(u',');
}

// A default rule without an object is stored with NULL. A comparison such as Id_Objeto = 0 does
// not find it, since NULL equals nothing in SQL.
QString objetoSql(qint64 id)
{
    return id == 0 ? QStringLiteral("NULL") : QString::number(id);
}

} // namespace

// The list is built as 10 VAT rows, 24 + 3 perceptions, 24 + 4 withholdings, 1 untaxed row and 2
// cash and cheque rows, 68 in all. The order of the calls is the order of insertion.
QList<TImputacionDefecto> ImputacionesPorDefecto()
{
    struct Provincia {
        const char* sufijo;
        const char* nombre;
    };
    // The position plus one becomes the province id: CABA is 1, SFE 21 and TUC 24. Moving a row
    // would shift the ids of those after it, and adding one means raising the bound of both loops
    // over 24.
    static const Provincia kProvincias[] = { { "CABA", "Capital Federal" }, { "BSAS", "Buenos Aires" },
        { "CAT", "Catamarca" }, { "COR", "Cordoba" }, { "CRR", "Corrientes" }, { "CHA", "Chaco" },
        { "CHU", "Chubut" }, { "ETR", "Entre Rios" }, { "FOR", "Formosa" }, { "JJY", "Jujuy" },
        { "LPM", "La Pampa" }, { "LRA", "La Rioja" }, { "MNZ", "Mendoza" }, { "MIS", "Misiones" },
        { "NEU", "Neuquen" }, { "RNG", "Rio Negro" }, { "SAL", "Salta" }, { "SJU", "San Juan" },
        { "SLU", "San Luis" }, { "SCZ", "Santa Cruz" }, { "SFE", "Santa Fe" },
        { "SEO", "Santiago Del Estero" }, { "TFO", "Tierra Del Fuego" }, { "TUC", "Tucuman" } };
    QList<TImputacionDefecto> r;
    const auto fila = [&r](int g, int t, qint64 obj, int prov, const QString& cod, const QString& desc) {
        r.append(TImputacionDefecto { g, t, obj, prov, cod, desc });
    };
    // The two arrays run in parallel, and the object id is the position plus 2: "105" at position
    // 2 pairs with "%10.50" and object 4.
    static const char* kTasas[] = { "Exe", "0", "105", "21", "27" };
    static const char* kPorc[] = { "Exento", "%0.00", "%10.50", "%21.00", "%27.00" };
    for (int i = 0; i < 5; ++i)
        fila(1, 1, i + 2, 0, QStringLiteral("IVAdf") + QLatin1String(kTasas[i]),
            QStringLiteral("IVA Débito Fiscal ") + QLatin1String(kPorc[i]));
    // These rows repeat the group, type and objects of the debit rows; only the code and the
    // description tell the two sets apart.
    for (int i = 0; i < 5; ++i)
        fila(1, 1, i + 2, 0, QStringLiteral("IVAcf") + QLatin1String(kTasas[i]),
            QStringLiteral("IVA Crédito Fiscal ") + QLatin1String(kPorc[i]));
    for (int p = 0; p < 24; ++p)
        fila(1, 2, 2, p + 1, QStringLiteral("PIBB") + QLatin1String(kProvincias[p].sufijo),
            QStringLiteral("Percepciones IBB ") + QLatin1String(kProvincias[p].nombre));
    fila(1, 2, 3, 0, QStringLiteral("PIVA"), QStringLiteral("Percepciones IVA"));
    fila(1, 2, 4, 0, QStringLiteral("PGan"), QStringLiteral("Percepciones Ganancias"));
    fila(1, 2, 8, 0, QStringLiteral("POtPerc"), QStringLiteral("Otras Percepciones"));
    for (int p = 0; p < 24; ++p)
        fila(1, 3, 2, p + 1, QStringLiteral("RIBB") + QLatin1String(kProvincias[p].sufijo),
            QStringLiteral("Retenciones IBB ") + QLatin1String(kProvincias[p].nombre));
    fila(1, 3, 3, 0, QStringLiteral("RIVA"), QStringLiteral("Retenciones IVA"));
    fila(1, 3, 4, 0, QStringLiteral("RGan"), QStringLiteral("Retención Ganancias"));
    fila(1, 3, 5, 0, QStringLiteral("RSuss"), QStringLiteral("Retención SUSS"));
    fila(1, 3, 0, 0, QStringLiteral("RSIRCBS"), QStringLiteral("Retención SIRCREB BS.AS."));
    fila(1, 4, 7, 0, QStringLiteral("NG"), QStringLiteral("Conceptos No Gravados de IVA"));
    fila(3, 30, 0, 0, QStringLiteral("CAJA"), QStringLiteral("Caja General"));
    fila(3, 42, 0, 0, QStringLiteral("CHQREC"), QStringLiteral("Valores a depositar"));
    return r;
}

// A company with even one rule counted is left as it is, so the default set is never merged into
// existing rules. Locking, counting and inserting share one transaction, because a count taken
// outside it could be out of date by the time of the insert.
bool CargarImputacionesPorDefecto()
{
    if (!HayConexionPrograma())
        return false;
    const qint64 entidad = GetIdEntidadActiva();
    // The settings row must exist to be locked.
    if (!CargarContabDatos(false))
        return false;
    int cantidad = 0;
    TransaccionSQL t(kPropietario);
    const bool ok = t.ejecutar([&] {
        // The transaction body can run again after a conflict, so the captured count has to start
        // from zero on each run.
        cantidad = 0;
        ConsultaSQL l(kPropietario, QStringLiteral("MyQContaDatos"));
        // The row lock lasts until the transaction ends. A second workstation waits here and
        // counts only after the first has finished.
        if (!l.ejecutar({ QStringLiteral("SELECT Id_ContabDato FROM ContabDatos"),
                QStringLiteral("WHERE") + GetFiltroSis(0x21, QString()),
                QStringLiteral("LIMIT 1 FOR UPDATE;") })
            || !l.siguiente())
            return false;
        // The count must come after the lock; in the reverse order two sessions could both see
        // zero and both insert.
        ConsultaSQL c(kPropietario, QStringLiteral("MyQGen"));
        if (!c.ejecutar({ QStringLiteral("SELECT COUNT(*) FROM ContabImputacion"),
                QStringLiteral("WHERE") + GetFiltroSis(0x21, QString()) + u';' })
            || !c.siguiente())
            return false;
        cantidad = c.valor(0).toInt();
        if (cantidad > 0)
            return true;
        // The locked row is also written, so that on a cluster a second node seeding at the same
        // time fails its certification, runs again and finds the rules.
        ConsultaSQL w(kPropietario, QStringLiteral("MySptTMP"));
        // The new value always differs from the old one, because MySQL skips a write that changes
        // nothing. With LastUpdate and the clock both at 10:00:05, a plain NOW() would be no
        // change, so 10:00:06 is written.
        if (!w.ejecutar({ QStringLiteral("UPDATE ContabDatos"),
                QStringLiteral(
                    "SET LastUpdate:= IF(LastUpdate >= NOW(), LastUpdate + INTERVAL 1 SECOND, NOW())"),
                QStringLiteral("WHERE (Id_ContabDato = %1);").arg(l.valor(0).toInt()) }))
            return false;
        QStringList valores;
        const QList<TImputacionDefecto> filas = ImputacionesPorDefecto();
        // The texts go in last, through one arg call that fills both places in a single pass. A
        // description such as "IVA Débito Fiscal %21.00" contains %21, which a later arg call
        // would take for a placeholder.
        for (const TImputacionDefecto& f : filas)
            valores << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7)")
                           .arg(entidad)
                           .arg(f.grupo)
                           .arg(f.tipo)
                           .arg(objetoSql(f.objeto))
                           .arg(f.provincia)
                           .arg(SqlStr(f.codigo), SqlStr(f.descripcion));
        ConsultaSQL i(kPropietario, QStringLiteral("MySptTMP"));
        // The rows are joined on with + and not with arg, for the same reason: the descriptions
        // hold percent signs. One statement carries all rows, so they are added together or not at
        // all.
        if (!i.ejecutar(
                QStringLiteral("INSERT INTO ContabImputacion(Id_Entidad, Id_GrupoImputacionContab, "
                               "Id_TipoImputContab, Id_Objeto, Id_Provincia, Codigo, Descripcion)VALUES\n")
                + valores.join(QStringLiteral(",\n")) + u';'))
            return false;
        cantidad = int(filas.size());
        return true;
    });
    // True both for rules found and for rules just inserted; a failed transaction gives false
    // whatever the count says.
    return ok && cantidad > 0;
}

// The account column depends on NroCuenta, so 4 writes Id_CuentaContabAper and 0 or 9 falls back
// to Id_CuentaContab1. The column name goes into the statement as text, which works because it
// comes from the fixed list and not from the caller.
bool InsertaImputacionContab(int IdGrupo, int IdTipo, qint64 IdObjeto, const QString& Codigo,
    const QString& Descripcion, quint8 NroCuenta, qint64 IdCuenta)
{
    if (!HayConexionPrograma())
        return false;
    QString columna = QStringLiteral("Id_CuentaContab1");
    if (NroCuenta >= 1 && NroCuenta <= 5)
        columna = ColumnasCuentaImputacion().at(NroCuenta - 1);
    // Decides the column list and the value list together: with an account both have seven
    // entries, without one both have six and the account columns keep their defaults.
    const bool conCuenta = IdCuenta != 0;
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    // Code and description are cut to 60 and 120 characters before SqlStr, so the cut cannot fall
    // inside the finished SQL literal. All values go in through one arg call, which leaves a
    // percent sign in a name untouched.
    return q.ejecutar({ QStringLiteral("INSERT INTO ContabImputacion(Id_Entidad, Id_GrupoImputacionContab, "
                                       "Id_TipoImputContab, Id_Objeto, Codigo, Descripcion%1)")
                            .arg(conCuenta ? QStringLiteral(", ") + columna : QString()),
        QStringLiteral("VALUES(%1, %2, %3, %4, %5, %6%7);")
            .arg(SqlInt64(GetIdEntidadActiva()), SqlInt(IdGrupo), SqlInt(IdTipo), SqlInt64(IdObjeto),
                SqlStr(Codigo.left(60)), SqlStr(Descripcion.left(120)),
                conCuenta ? QStringLiteral(", ") + QString::number(IdCuenta) : QString()) });
}

// Zero also stands for no connection or a failed query, so it does not prove that the object has
// no rule.
int GetCantImputacionContab(int IdTipo, qint64 IdObjeto)
{
    if (!HayConexionPrograma())
        return 0;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQString"));
    if (!q.ejecutar({ QStringLiteral("SELECT COUNT(*) AS Result FROM ContabImputacion"),
            QStringLiteral("WHERE") + GetFiltroSis(0x21, QString()),
            QStringLiteral("  AND (Id_TipoImputContab = %1)AND(Id_Objeto = %2);").arg(IdTipo).arg(IdObjeto) })
        || !q.siguiente())
        return 0;
    return q.valor(0).toString().toInt();
}

int GetCantImputacionContabObj(int IdTipo, qint64 IdObjeto)
{
    return GetCantImputacionContab(IdTipo, IdObjeto);
}

// The class letter of the company, in either case, selects group and type: B gives 3 and 31, C
// gives 2 and 20, P gives 2 and 21. The chosen account always goes to column 1. False covers a
// cancelled choice as well as a failure.
bool GetIdCuentaContabEmpresa(int IdEmpresa)
{
    if (IdEmpresa == 0)
        return false;
    TREmpresa e;
    if (!LeerEmpresa(1, IdEmpresa, e))
        return false;
    int grupo = 0;
    int tipo = 0;
    switch (e.Clase.toUpper().unicode()) {
    case u'B':
        grupo = 3;
        tipo = TIBancos;
        break;
    case u'C':
        grupo = 2;
        tipo = TIClientes;
        break;
    case u'P':
        grupo = 2;
        tipo = TIProveedores;
        break;
    default:
        // The class is settled before the picker opens, so the user is not asked for an account
        // that could not be stored.
        MsjError(QStringLiteral(
            "Imposible Imuutar cuenta a Empresa ya que no es clase, ni Cliente, ni Proveedor, ni Banco"));
        return false;
    }
    if (!GanchosImputacion::elegirCuenta)
        return false;
    int cuenta = 0;
    // The prefix takes 17 characters, so the cut at 137 leaves 120 for the name. Both a result of
    // 1 and a non-zero account are required before anything is inserted.
    if (GanchosImputacion::elegirCuenta((QStringLiteral("Imputar Cuenta a ") + e.Nombre).left(137), cuenta)
            != 1
        || cuenta == 0)
        return false;
    return InsertaImputacionContab(grupo, tipo, IdEmpresa, e.Codigo, e.Nombre, 1, cuenta);
}

// The prefix is 17 characters, so the first cut leaves 20 for the code. With the separator that
// makes at most 40, and the description gets the rest up to 160: 120 characters after a full code,
// 135 after a code of 5.
QString TituloImputarArticulo(const QString& codigo, const QString& descripcion)
{
    QString t = (QStringLiteral("Imputar Cuenta a ") + codigo).left(37);
    t = (t + QStringLiteral(" - ")).left(40);
    return (t + descripcion).left(160);
}

// The article is loaded before the picker opens, since its code and description feed both the
// title and the rule. nroCuenta is passed on unchecked here; InsertaImputacionContab maps values
// outside 1 to 5 to column 1.
bool ImputarCuentaArticulo(int idArticulo, quint8 nroCuenta)
{
    TRArticulo art;
    if (idArticulo == 0 || !LeerArticulo(0, idArticulo, art) || !GanchosImputacion::elegirCuenta)
        return false;
    int cuenta = 0;
    if (GanchosImputacion::elegirCuenta(TituloImputarArticulo(art.Codigo, art.Descripcion), cuenta) != 1
        || cuenta == 0)
        return false;
    return InsertaImputacionContab(
        2, TIConceptos, art.IdArticulo, art.Codigo, art.Descripcion, nroCuenta, cuenta);
}

// The tree is built in one pass over a joined list, without a query per group. An empty list can
// mean no groups, no connection or a failed query.
QList<TGrupoImputacionArbol> GruposTiposImputacion()
{
    QList<TGrupoImputacionArbol> r;
    if (!HayConexionPrograma())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
    // The state of the type is tested in the join and not in WHERE, so a group whose types are all
    // deleted still appears, with no types. A NULL state is read as 20 and therefore kept.
    if (!q.ejecutar(
            { QStringLiteral(
                  "SELECT G.Id_GrupoImputacionContab, G.Descripcion, T.Id_TipoImputContab, T.Descripcion"),
                QStringLiteral("FROM ContabGruposImputacion AS G"),
                QStringLiteral("LEFT JOIN ContabTiposImputacion AS T ON T.Id_GrupoImputacionContab = "
                               "G.Id_GrupoImputacionContab"),
                QStringLiteral("      AND NOT (IFNULL(T.Estado, 20) = 22)"),
                QStringLiteral("WHERE NOT (IFNULL(G.Estado, 20) = 22)"),
                QStringLiteral("ORDER BY G.Id_GrupoImputacionContab, T.Id_TipoImputContab;") }))
        return r;
    while (q.siguiente()) {
        // The rows are sorted by group, so comparing with the last group added is enough. Without
        // that order a group could be added twice.
        const int g = q.valor(0).toInt();
        if (r.isEmpty() || r.last().idGrupo != g)
            r.append(TGrupoImputacionArbol { g, q.valor(1).toString(), {} });
        // A NULL type id comes from the left join and means that the group has no type to show.
        if (!q.valor(2).isNull())
            r.last().tipos.append(TTipoImputacionArbol { q.valor(2).toInt(), q.valor(3).toString() });
    }
    return r;
}

// modelo is touched only after the query has succeeded, so on false it still holds its earlier
// rows.
bool AbrirImputacionesTipo(QSqlQueryModel* modelo, int idTipo)
{
    if (!HayConexionPrograma())
        return false;
    QStringList cols;
    // A single arg call replaces every %1, so Id_CuentaContab1 yields the columns
    // Codigo_Id_CuentaContab1 and Desc_Id_CuentaContab1.
    for (const QString& c : ColumnasCuentaImputacion())
        cols << QStringLiteral(
            "GetCodigoCuentaContab(I.%1) AS Codigo_%1, GetDescripcionCuentaContab(I.%1) AS Desc_%1")
                    .arg(c);
    ConsultaSQL q(QStringLiteral("FrmContabAsignaImputaciones"), QStringLiteral("MyQImps"));
    if (!q.ejecutar({ QStringLiteral("SELECT I.*, ") + cols.join(QStringLiteral(", ")),
            QStringLiteral("FROM ContabImputacion AS I"),
            QStringLiteral("WHERE") + GetFiltroSis(0x21, QStringLiteral("I")),
            QStringLiteral("  AND (I.Id_TipoImputContab = %1)").arg(idTipo),
            QStringLiteral("ORDER BY I.Id_ImputacionContab;") }))
        return false;
    modelo->setQuery(q.tomar());
    // QSqlQueryModel may load rows in batches, so all of them are fetched here and rowCount() is
    // complete for the caller.
    while (modelo->canFetchMore())
        modelo->fetchMore();
    return true;
}

// The column name becomes part of the statement, so only the exact names of
// ColumnasCuentaImputacion are accepted; another name returns false before any SQL runs.
bool FijarCuentaImputaciones(const QList<qint64>& idsImputacion, const QString& columna, qint64 idCuenta)
{
    const QString ids = idsTexto(idsImputacion);
    if (ids.isEmpty() || !ColumnasCuentaImputacion().contains(columna) || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    return q.ejecutar({ QStringLiteral("UPDATE ContabImputacion"),
        QStringLiteral("SET %1:= %2").arg(columna, SqlInt64(idCuenta)),
        QStringLiteral("WHERE Id_ImputacionContab IN (%1);").arg(ids) });
}

// The rows stay in the table and only get state 22, the same value GruposTiposImputacion leaves
// out for groups and types.
bool EliminarImputaciones(const QList<qint64>& idsImputacion)
{
    const QString ids = idsTexto(idsImputacion);
    if (ids.isEmpty() || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    return q.ejecutar({ QStringLiteral("UPDATE ContabImputacion"), QStringLiteral("SET Estado:= 22"),
        QStringLiteral("WHERE Id_ImputacionContab IN (%1);").arg(ids) });
}

// The rules belong to the active own company, whichever company created the object: the editor
// and the look-ups only see the active company's rules.
bool AgregarImputacionesEmpresas(int idGrupo, int idTipo, const QString& idsEmpresas)
{
    const QString ids = ListaIds(idsEmpresas);
    if (ids.isEmpty() || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    // Code and name are copied inside the database at this moment, so a later rename of the
    // company does not reach the rule. An id with no row in Empresas adds nothing and is not
    // reported as a failure.
    return q.ejecutar({ QStringLiteral("INSERT INTO ContabImputacion(Id_Entidad, Id_GrupoImputacionContab, "
                                       "Id_TipoImputContab, Id_Objeto, Codigo, Descripcion)"),
        QStringLiteral("SELECT %1, %2, %3, E.Id_Empresa, E.Codigo, E.Nombre")
            .arg(GetIdEntidadActiva())
            .arg(idGrupo)
            .arg(idTipo),
        QStringLiteral("FROM Empresas AS E WHERE E.Id_Empresa IN (%1);").arg(ids) });
}

// Works like AgregarImputacionesEmpresas with Articulos as the source. The caller chooses group
// and type, and they are not checked against the kind of object.
bool AgregarImputacionesArticulos(int idGrupo, int idTipo, const QString& idsArticulos)
{
    const QString ids = ListaIds(idsArticulos);
    if (ids.isEmpty() || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    return q.ejecutar({ QStringLiteral("INSERT INTO ContabImputacion(Id_Entidad, Id_GrupoImputacionContab, "
                                       "Id_TipoImputContab, Id_Objeto, Codigo, Descripcion)"),
        QStringLiteral("SELECT %1, %2, %3, A.Id_Articulo, A.Codigo, A.Descripcion")
            .arg(GetIdEntidadActiva())
            .arg(idGrupo)
            .arg(idTipo),
        QStringLiteral("FROM Articulos AS A WHERE A.Id_Articulo IN (%1);").arg(ids) });
}
