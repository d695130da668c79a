/*
 * Explodes an article's bill of materials into a tree of lines with quantities and costs, and also
 * counts an article's direct inputs and prices them. CalculaInsumosArbol assembles SQL from the
 * helpers below and runs it in a fixed order: create and fill N1, process each level to fill the
 * next, add costs from the deepest level upwards, then gather the levels in InsTMP. Between steps
 * the state lives in temporary tables, so the steps must run on the same connection and in that
 * order.
 */
#include "InsumosArticulos.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "ScriptSQL.h"
#include "qmkGanchos.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("DtModArticulos");

QString nivel(int n)
{
    return QStringLiteral("N") + QString::number(n);
}

QString todosLosNiveles()
{
    QStringList tablas;
    for (int n = 1; n <= kMaxNivelesInsumos; ++n)
        tablas += nivel(n);
    return tablas.join(QStringLiteral(", "));
}

// A level table: the tree line's columns, then the line's position in its level and the position
// of the line it is an input of. Inputs are tied to their parent line, not to the parent article,
// so a sub-assembly used in two places keeps two separate sets of quantities and costs.
QString creaNivel(int n)
{
    // The insert into N1 leaves PosPadre out, so level 1 keeps the default 0. Positions start at
    // 1, so 0 matches no parent line.
    return QStringLiteral("CREATE TEMPORARY TABLE ") + nivel(n)
        + QStringLiteral(" (\n"
                         "  Orden VARCHAR(80) DEFAULT NULL,\n"
                         "  Id_InsPadre BIGINT,\n"
                         "  Id_Insumo BIGINT,\n"
                         "  TieneInsumos BOOLEAN DEFAULT FALSE,\n"
                         "  CantOriIns DECIMAL(20,9),\n"
                         "  CantParaProd DECIMAL(20,9),\n"
                         "  CostoUnit DECIMAL(20,9),\n"
                         "  CostoxCant DECIMAL(20,9),\n"
                         "  Pos INT NOT NULL,\n"
                         "  PosPadre INT NOT NULL DEFAULT 0,\n"
                         "  PRIMARY KEY (Pos),\n"
                         "  KEY (PosPadre)\n"
                         ");\n");
}

// Which lines of a new level have inputs, and the cost of those that have none.
QString completaNivel(int n)
{
    // TieneInsumos has to be set first because the second UPDATE selects its lines by it. MySQL
    // assigns from left to right, so CostoxCant already uses the new CostoUnit: a cost of 2.5 for
    // a quantity of 4 gives 10. Lines with inputs keep the 0 they were inserted with until
    // sumaHijos adds them up.
    const QString t = nivel(n);
    return QStringLiteral("UPDATE ") + t
        + QStringLiteral(" SET TieneInsumos:= ArticuloPoseeInsumos(Id_Insumo);\n") + QStringLiteral("UPDATE ")
        + t
        + QStringLiteral(" SET CostoUnit:= IFNULL(GetPrecioCostoArticulo(Id_Insumo), 0),\n"
                         "    CostoxCant:= CostoUnit * CantParaProd\n"
                         "WHERE NOT TieneInsumos;\n");
}

QString kLimiteFilas()
{
    return QString::number(kMaxFilasNivelInsumos);
}

// The keys of a level's processed lines and, below level 10, the inputs of those that have inputs.
QString procesaNivel(int n)
{
    const QString t = nivel(n);
    QString s;
    if (n == 1)
        s = QStringLiteral("UPDATE N1 SET Orden:= IF(TieneInsumos, CAST(Pos AS CHAR), CONCAT(Pos, Pos))\n"
                           "WHERE (Pos <= ")
            + kLimiteFilas() + QStringLiteral(");\n");
    else
        s = QStringLiteral("UPDATE ") + t + QStringLiteral(" SET Orden:= CONCAT(IFNULL(Orden, ''), Pos)\n")
            + QStringLiteral("WHERE NOT TieneInsumos AND (Pos <= ") + kLimiteFilas() + QStringLiteral(");\n");
    // The deepest level only gets its keys, as there is no table after it to receive inputs.
    if (n >= kMaxNivelesInsumos)
        return s;
    const QString h = nivel(n + 1);
    // The inputs of the line at position 3 with key "3" start as "303"; when the next level is
    // processed, one without inputs at position 2 becomes "3032". The parent's quantity is rounded
    // before multiplying: 0.375 becomes 0.38, and with 2 per unit the input needs 0.76. ROW_NUMBER
    // counts over the whole level, not per parent, so Pos is unique and can serve as primary key.
    s += QStringLiteral("INSERT INTO ") + h
        + QStringLiteral(
            "(Orden, Id_InsPadre, Id_Insumo, TieneInsumos, CantOriIns, CantParaProd, CostoUnit,\n"
            "    CostoxCant, Pos, PosPadre)\n"
            "SELECT CONCAT(P.Orden, '0', P.Pos), AI.Id_Articulo, AI.Id_ArtInsumo, FALSE, AI.Cantidad,\n"
            "    AI.Cantidad * ROUND(P.CantParaProd, 2), 0, 0,\n"
            "    ROW_NUMBER() OVER (ORDER BY P.Pos, AI.Id_Insumo), P.Pos\n"
            "FROM ")
        + t
        + QStringLiteral(
            " AS P\n"
            "JOIN Articulos_Insumos AS AI ON (AI.Id_Articulo = P.Id_Insumo)AND NOT(AI.Estado = 22)\n"
            "WHERE P.TieneInsumos AND (P.Pos <= ")
        + kLimiteFilas() + QStringLiteral(");\n");
    // The new level must be completed here, since processing it reads TieneInsumos to build its
    // keys and find its inputs.
    s += completaNivel(n + 1);
    return s;
}

QString sumaHijos(int n)
{
    // The inputs' costs already include the parent's quantity, so they are added without
    // multiplying again. Inputs costing 10 and 4 give the parent 14, and IFNULL turns a parent
    // with no input lines into 0.
    return QStringLiteral("UPDATE ") + nivel(n)
        + QStringLiteral(" AS P\n"
                         "  SET P.CostoxCant:= IFNULL((SELECT SUM(H.CostoxCant) FROM ")
        + nivel(n + 1)
        + QStringLiteral(" AS H WHERE (H.PosPadre = P.Pos)), 0)\n"
                         "WHERE P.TieneInsumos;\n");
}

QString creaInsTMP()
{
    QString s
        = QStringLiteral("DROP TEMPORARY TABLE IF EXISTS InsTMP;\n"
                         "CREATE TEMPORARY TABLE InsTMP\n"
                         "  SELECT Orden, Id_InsPadre, Id_Insumo, TieneInsumos, CantOriIns, CantParaProd,\n"
                         "      CostoUnit, CostoxCant, Nivel\n"
                         "  FROM (");
    for (int n = 1; n <= kMaxNivelesInsumos; ++n) {
        // SELECT * also brings Pos along, which the outer ORDER BY needs although InsTMP does not
        // store it.
        if (n > 1)
            s += QStringLiteral("\n        UNION ALL ");
        s += QStringLiteral("SELECT *, %1 AS Nivel FROM %2").arg(n).arg(nivel(n));
    }
    s += QStringLiteral(") AS U\n  ORDER BY Nivel, Pos;\n");
    return s;
}

int contar(const QString& tabla)
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ") + tabla, kPropietario, QStringLiteral("MySptTMP"))
        .toInt();
}

} // namespace

bool EjecutaScriptArticulos(bool depurar, const QString& script)
{
    // A blank script counts as success and does not touch the connection.
    if (script.trimmed().isEmpty())
        return true;
    ResultadoScript r;
    if (EjecutaScriptSQL(Ganchos::Conexion(), script, depurar, 0, &r))
        return true;
    ReportaErrorSQL(kPropietario, r.nroError, r.mensaje());
    return false;
}

bool GetCantInsumosArticulo(int idArticulo, int& cantidad)
{
    // Without a connection the count is left untouched as well, so a false answer does not mean
    // that cantidad is 0.
    if (idArticulo == 0 || !HayConexionPrograma())
        return false;
    cantidad
        = ValorSQL(QStringLiteral("SELECT COUNT(*) AS Result\nFROM Articulos_Insumos\nWHERE (Id_Articulo = ")
                + SqlInt(idArticulo) + QStringLiteral(")\n     AND ") + GetFiltroSis(96, QString()),
            kPropietario, QStringLiteral("MyQCantInsumos"))
              .toInt();
    return cantidad > 0;
}

double GetCostoInsumosArticulo(int idArticulo, quint8 tipoPrecio)
{
    if (!HayConexionPrograma())
        return 0;
    // GROUP BY makes an article without inputs return no row at all instead of a NULL sum. The
    // quantities enter unrounded, unlike those of the explosion, and inputs of inputs are not
    // followed.
    return ValorSQL(QStringLiteral("SELECT SUM(GetPrecioArticulo(Id_ArtInsumo, ")
            + QString::number(tipoPrecio)
            + QStringLiteral(") * Cantidad)AS Result\nFROM Articulos_Insumos\nWHERE (Id_Articulo = ")
            + SqlInt(idArticulo) + QStringLiteral(")\n     AND ") + GetFiltroSis(96, QString())
            + QStringLiteral("\nGROUP BY Id_Articulo;"),
        kPropietario, QStringLiteral("MyQFloat"))
        .toDouble();
}

bool CalculaInsumosArbol(int idArticulo, double& costoTotal, TARInsumos& insumos, double cantidad)
{
    // Both results are cleared before the first check, so a false answer never leaves values from
    // an earlier call.
    costoTotal = 0;
    LimpiaARInsumos(insumos);
    int lineas = 0;
    if (!GetCantInsumosArticulo(idArticulo, lineas))
        return false;

    // Level tables left by a run that stopped halfway are dropped first, otherwise CREATE would
    // fail on them.
    QString inicio
        = QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + todosLosNiveles() + QStringLiteral(";\n");
    for (int n = 1; n <= kMaxNivelesInsumos; ++n)
        inicio += creaNivel(n);
    inicio += QStringLiteral(
                  "INSERT INTO N1(Orden, Id_InsPadre, Id_Insumo, TieneInsumos, CantOriIns, CantParaProd,\n"
                  "    CostoUnit, CostoxCant, Pos)\n"
                  "SELECT NULL, Id_Articulo, Id_ArtInsumo, FALSE, Cantidad, (Cantidad * ")
        + SqlFloat(RedondearStr(2, cantidad), 2)
        + QStringLiteral("), 0, 0,\n"
                         "    ROW_NUMBER() OVER (ORDER BY Id_Insumo)\n"
                         "FROM Articulos_Insumos WHERE (Id_Articulo = ")
        + SqlInt(idArticulo) + QStringLiteral(")AND NOT(Estado = 22);\n") + completaNivel(1);
    if (!EjecutaScriptArticulos(false, inicio))
        return false;

    // Levels below the last one that got lines stay empty: nothing to process there.
    int ultimo = 1;
    // Each pass fills level n + 1 from level n, and the first empty level ends the descent. If
    // level 3 gets no lines, ultimo stays at 2.
    for (int n = 1; n <= kMaxNivelesInsumos; ++n) {
        if (!EjecutaScriptArticulos(false, procesaNivel(n)))
            return false;
        if (n == kMaxNivelesInsumos || contar(nivel(n + 1)) == 0)
            break;
        ultimo = n + 1;
    }
    // Sums run from the level above the last one up to level 1, because each parent needs its
    // inputs' totals finished. With ultimo at 3, level 2 is summed before level 1.
    QString subida;
    for (int n = ultimo - 1; n >= 1; --n)
        subida += sumaHijos(n);
    if (!EjecutaScriptArticulos(false, subida + creaInsTMP()))
        return false;

    // The total comes from N1 alone, since deeper costs are already contained in it; this must
    // happen before the level tables are dropped.
    costoTotal = ValorSQL(QStringLiteral("SELECT SUM(CostoxCant)AS CostoXInsumos FROM N1;"), kPropietario,
        QStringLiteral("MySptTMP"))
                     .toDouble();
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    if (q.ejecutar(QStringLiteral("SELECT * FROM InsTMP;"))) {
        // The array's size is tested before advancing the query, so extra lines stay only in
        // InsTMP and unused entries stay cleared.
        for (std::size_t i = 0; i < insumos.size() && q.siguiente(); ++i) {
            TRInsumo& r = insumos[i];
            r.Orden = q.valor(QStringLiteral("Orden")).toString();
            r.IdArticulo = q.valor(QStringLiteral("Id_InsPadre")).toInt();
            r.Nivel = quint8(q.valor(QStringLiteral("Nivel")).toUInt());
            r.IdArtInsumo = q.valor(QStringLiteral("Id_Insumo")).toInt();
            r.TieneInsumos = q.valor(QStringLiteral("TieneInsumos")).toBool();
            r.Cantidad = q.valor(QStringLiteral("CantParaProd")).toDouble();
            r.CostoUnit = q.valor(QStringLiteral("CostoUnit")).toDouble();
            r.CostoXCantidad = q.valor(QStringLiteral("CostoxCant")).toDouble();
            CortaTextos(r);
        }
    }
    EjecutaScriptArticulos(
        false, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + todosLosNiveles() + u';');
    return true;
}
