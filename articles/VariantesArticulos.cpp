/*
 * Keeps variant groups and their values in two tables and turns chosen values into new articles.
 * The creation path has three steps: ListaSeleccionVariantes flattens the values of three levels
 * into one ordered list, GenerarFilasVariantes walks that list for each base article to build
 * preview rows, and CrearArticulosVariantes writes the rows still marked. The first two touch no
 * database, so a preview can be rebuilt freely. The order of the list carries the meaning: an
 * entry belongs to the nearest shallower entries before it.
 */
#include "VariantesArticulos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "FiltroSis.h"
#include "InsumosArticulos.h"
#include "qmkMensajes.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosVariantes");
const SentenciasSQL kSql(kPropietario);
constexpr int kMaxSeleccion = 100;

} // namespace

// An empty list stands for no groups as well as for no connection or a failed query.
QList<TRGrupoVariantes> GruposVariantes()
{
    QList<TRGrupoVariantes> r;
    if (!kSql.conectada())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCab"));
    if (!q.ejecutar(
            QStringLiteral("SELECT Id_ArtVarCab, Niveles, Descripcion FROM Articulos_VariantesCab WHERE ")
            + GetFiltroSis(33, QString()) + QStringLiteral(" ORDER BY Id_ArtVarCab")))
        return r;
    // Columns are read by position, so the SELECT list and these indexes must change together.
    while (q.siguiente())
        r << TRGrupoVariantes { q.valor(0).toInt(), q.valor(1).toInt(), q.valor(2).toString() };
    return r;
}

int InsertaGrupoVariantes(const QString& descripcion, int niveles)
{
    if (descripcion.trimmed().isEmpty() || niveles <= 0 || !kSql.conectada())
        return 0;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCab"));
    // Levels above 255 are stored as 255. The description is cut before SqlStr quotes it; cutting
    // the quoted text could lose its closing quote.
    if (!q.ejecutar(
            QStringLiteral("INSERT INTO Articulos_VariantesCab(Id_Entidad, Niveles, Descripcion)VALUES(")
            + QString::number(GetIdEntidadActiva()) + u',' + QString::number(std::min(niveles, 255)) + u','
            + SqlStr(descripcion.left(60)) + u')'))
        return 0;
    return int(q.idInsertado());
}

bool EliminaGrupoVariantes(int idGrupo)
{
    // The group is marked with state 22 and its row stays. Its values are not touched.
    return kSql.ejecuta(QStringLiteral("MyQCab"),
        QStringLiteral("UPDATE Articulos_VariantesCab SET Estado = 22 WHERE (Id_ArtVarCab = ")
            + QString::number(idGrupo) + u')');
}

QList<TRValorVariante> ValoresVariantes(int idGrupo, int nivel)
{
    QList<TRValorVariante> r;
    if (idGrupo == 0 || !kSql.conectada())
        return r;
    QString sql
        = QStringLiteral("SELECT Id_ArtVarDet, Id_ArtVarCab, Nivel, CodVariante, Descripcion, Observacion "
                         "FROM Articulos_VariantesDet WHERE ")
        + GetFiltroSis(32, QString()) + QStringLiteral(" AND (Id_ArtVarCAB = ") + QString::number(idGrupo)
        + u')';
    // Zero or a negative level adds no condition and so returns the values of every level.
    if (nivel > 0)
        sql += QStringLiteral(" AND (Nivel = ") + QString::number(nivel) + u')';
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDet"));
    if (!q.ejecutar(sql + QStringLiteral(" ORDER BY Id_ArtVarDet")))
        return r;
    while (q.siguiente()) {
        TRValorVariante v;
        v.IdArtVarDet = q.valor(0).toInt();
        v.IdArtVarCab = q.valor(1).toInt();
        v.Nivel = q.valor(2).toInt();
        v.CodVariante = q.valor(3).toString();
        v.Descripcion = q.valor(4).toString();
        v.Observacion = q.valor(5).toString();
        r << v;
    }
    return r;
}

bool GuardaValorVariante(TRValorVariante& v)
{
    if (!kSql.conectada())
        return false;
    // The caller's value is changed in place, even if the write then fails, so that it shows what
    // is stored: " xl " becomes "XL".
    v.CodVariante = v.CodVariante.trimmed().toUpper().left(20);
    v.Descripcion = v.Descripcion.left(60);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDet"));
    if (v.IdArtVarDet == 0) {
        if (!q.ejecutar(QStringLiteral("INSERT INTO Articulos_VariantesDet(Id_ArtVarCab, Nivel, CodVariante, "
                                       "Descripcion, Observacion)VALUES(")
                + QString::number(v.IdArtVarCab) + u',' + QString::number(v.Nivel) + u','
                + SqlStr(v.CodVariante) + u',' + SqlStr(v.Descripcion) + u',' + SqlStr(v.Observacion) + u')'))
            return false;
        // With the new id set, saving the same object again takes the UPDATE path and does not
        // insert a second row.
        v.IdArtVarDet = int(q.idInsertado());
        return true;
    }
    // Group and level are not among the columns updated: a value cannot be moved to another group
    // or level this way.
    return q.ejecutar(QStringLiteral("UPDATE Articulos_VariantesDet SET CodVariante = ")
        + SqlStr(v.CodVariante) + QStringLiteral(", Descripcion = ") + SqlStr(v.Descripcion)
        + QStringLiteral(", Observacion = ") + SqlStr(v.Observacion)
        + QStringLiteral(" WHERE (Id_ArtVarDet = ") + QString::number(v.IdArtVarDet) + u')');
}

bool EliminaValorVariante(int idValor)
{
    return kSql.ejecuta(QStringLiteral("MyQDet"),
        QStringLiteral("UPDATE Articulos_VariantesDet SET Estado = 22 WHERE (Id_ArtVarDet = ")
            + QString::number(idValor) + u')');
}

// The deeper lists are repeated under each shallower value. R and B over S over 1 and 2 give R, S,
// 1, 2, B, S, 1, 2: in general n1 * (1 + n2 * (1 + n3)) entries, here 2 * (1 + 1 * 3) = 8.
QList<TEntradaVariante> ListaSeleccionVariantes(const QList<TRValorVariante>& nivel1,
    const QList<TRValorVariante>& nivel2, const QList<TRValorVariante>& nivel3)
{
    QList<TEntradaVariante> r;
    auto agregar = [&r](const TRValorVariante& v, int nivel) {
        // The limit counts entries, not combinations, and later ones are passed over silently. Ten
        // level-1 values with ten level-2 values would make 110: nine blocks of 11 fit, and the
        // tenth keeps just its level-1 entry.
        if (r.size() < kMaxSeleccion)
            r << TEntradaVariante { nivel, v.CodVariante.trimmed().left(10), v.Descripcion.left(60) };
    };
    for (const TRValorVariante& v1 : nivel1) {
        agregar(v1, 1);
        for (const TRValorVariante& v2 : nivel2) {
            agregar(v2, 2);
            for (const TRValorVariante& v3 : nivel3)
                agregar(v3, 3);
        }
    }
    return r;
}

// Base CAM with the list R (1), S (2), M (2) gives CAM.R.S and CAM.R.M. CAM.R gets no row, because
// the list goes deeper than level 1.
QList<TFilaVariante> GenerarFilasVariantes(
    const QList<TBaseVariante>& bases, const QList<TEntradaVariante>& lista)
{
    auto tieneMasProfundo = [&lista](int nivel) {
        // Looks at the whole list, not at what follows one entry. Entries with an empty code do
        // not count as a deeper level.
        for (const TEntradaVariante& e : lista)
            if (e.Nivel > nivel && !e.Codigo.isEmpty())
                return true;
        return false;
    };
    const bool profundo1 = tieneMasProfundo(1);
    const bool profundo2 = tieneMasProfundo(2);
    QList<TFilaVariante> filas;
    for (const TBaseVariante& b : bases) {
        // The current level-1 and level-2 entries. Declared inside the loop so that a base starts
        // without the last values of the one before.
        TEntradaVariante e1, e2;
        auto agregar = [&](const QString& codigo, const QString& descripcion) {
            filas << TFilaVariante { b.IdArticulo, codigo.left(20), descripcion.left(60), true };
        };
        for (const TEntradaVariante& e : lista) {
            // Built before the switch from the level-1 entry seen so far, which is the right
            // prefix for levels 2 and 3. Level 1 itself cannot use it, since e1 has just been
            // replaced there, and builds from e.
            const QString c = b.Codigo + u'.' + e1.Codigo;
            const QString d = b.Descripcion + u' ' + e1.Descripcion;
            switch (e.Nivel) {
            case 1:
                e1 = e;
                if (!profundo1)
                    agregar(b.Codigo + u'.' + e.Codigo, b.Descripcion + u' ' + e.Descripcion);
                break;
            case 2:
                e2 = e;
                if (!profundo2)
                    agregar(c + u'.' + e.Codigo, d + u' ' + e.Descripcion);
                break;
            case 3:
                agregar(
                    c + u'.' + e2.Codigo + u'.' + e.Codigo, d + u' ' + e2.Descripcion + u' ' + e.Descripcion);
                break;
            default:
                break;
            }
        }
    }
    return filas;
}

int CrearArticulosVariantes(const QList<TFilaVariante>& filas, const std::function<void(int, int)>& progreso)
{
    int creados = 0;
    int hechas = 0;
    for (const TFilaVariante& f : filas) {
        ++hechas;
        if (f.Crear) {
            TRArticulo existente;
            // Looked up just before each insert, after the earlier rows were written, and not once
            // for the whole list in advance.
            if (LeerArticulo(LeerArtXCodigo, f.Codigo, existente)) {
                MsjError(QStringLiteral("El Articulo ") + f.Codigo + QStringLiteral(" ya existe."));
            } else {
                TRArticulo base;
                if (LeerArticulo(LeerArtXId, f.IdArtBase, base)) {
                    int insumos = 0;
                    // Decides whether there is a bill to copy; a base without components ends the
                    // transaction after the article.
                    GetCantInsumosArticulo(base.IdArticulo, insumos);
                    // The article and its bill of materials together: never an article without its bill.
                    const bool hecho = EjecutaTransaccion(kPropietario, [&] {
                        TRArticulo a;
                        // Defaults first, then the fields taken from the row and the base. A base
                        // field that is not listed here is not inherited: the variant keeps the
                        // value InicArticulo gave it.
                        InicArticulo(a);
                        a.Codigo = f.Codigo;
                        a.CodigoExtenso = f.Codigo;
                        a.Descripcion = f.Descripcion;
                        a.IdArtBase = base.IdArticulo;
                        a.Rubro = base.Rubro;
                        a.CostoUltimaCompra = base.CostoUltimaCompra;
                        a.PrecioVenta1 = base.PrecioVenta1;
                        a.PrecioVenta2 = base.PrecioVenta2;
                        a.PrecioVenta3 = base.PrecioVenta3;
                        a.PrecioVenta4 = base.PrecioVenta4;
                        a.PrecioVenta5 = base.PrecioVenta5;
                        a.PrecioVenta6 = base.PrecioVenta6;
                        // The bill needs the new article's id, so an insert that leaves the id at
                        // 0 counts as a failure too. Answering false is how the step tells
                        // EjecutaTransaccion that it failed.
                        if (!InsertaArticulo(a) || a.IdArticulo == 0)
                            return false;
                        if (insumos <= 0)
                            return true;
                        // The copy runs inside the server: the new id stands as a constant where
                        // the base's id was, and the other columns are taken over from the base's
                        // rows.
                        return kSql.ejecuta(QStringLiteral("MyQInsumos"),
                            QStringLiteral("INSERT INTO Articulos_Insumos(Id_Entidad, Id_Articulo, "
                                           "Id_ArtInsumo, Cantidad, "
                                           "Orden)\nSELECT Id_Entidad, ")
                                + QString::number(a.IdArticulo)
                                + QStringLiteral(", Id_ArtInsumo, Cantidad, Orden FROM Articulos_Insumos "
                                                 "WHERE (Id_Articulo = ")
                                + QString::number(base.IdArticulo) + QStringLiteral(") AND ")
                                + GetFiltroSis(33, QString()));
                    });
                    if (hecho)
                        ++creados;
                }
            }
        }
        // Counts rows gone through, not articles made: with three rows, one of them unmarked, the
        // last call is (3, 3) while the answer is at most 2.
        if (progreso)
            progreso(hechas, int(filas.size()));
    }
    return creados;
}
