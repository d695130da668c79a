/*
 * Converts articles between TRArticulo and their table rows and answers small questions about one
 * article. columnasArticulo turns a record into column and value pairs for both inserts and the
 * update, and leerFila does the reverse for the single read and the full walk. Moving between
 * articles goes through navegar, single columns through columnaDeArticulo. The table name is
 * shared state: after SetTablaArticulos much of this code works on the other table until
 * RestableceTablaArticulos, while some lookups stay on Articulos whatever is set.
 */
#include "DtModArticulos.h"

#include "CamposRegistro.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <functional>

namespace {

const QString kPropietario = QStringLiteral("DtModArticulos");
const QString kArticulos = QStringLiteral("Articulos");

// Goes unquoted into the SQL, so it should change only through SetTablaArticulos, which checks the
// name. It holds for the whole program, not for one caller.
QString g_tablaArticulos = kArticulos;

const SentenciasSQL kSql(kPropietario);

// Yields a bare condition, to be placed right after WHERE or AND. Reads by article id leave it
// out.
QString alcanceUsuario()
{
    return GetFiltroPtoVtaDenegados(33, QString());
}

// Width a text is written with: the narrower of the record's field and the table's column.
int anchoColumna(QString TRArticulo::*campo)
{
    // A field missing from kTextosRArticulo keeps width 0 and would be written as an empty text,
    // so a new text field has to be listed there.
    int ancho = 0;
    for (const auto& t : kTextosRArticulo)
        if (t.campo == campo)
            ancho = t.largo;
    // This table can only narrow: record 50 and column 40 give 40, record 50 and column 60 stay at
    // 50. A field without an entry keeps the record's width.
    for (const auto& t : kColumnasTextoArticulos)
        if (t.campo == campo && t.largo < ancho)
            ancho = t.largo;
    return ancho;
}

// Reading needs the record's width alone; as in anchoColumna, an unlisted field gets 0 and reads
// as empty.
int anchoRegistro(QString TRArticulo::*campo)
{
    for (const auto& t : kTextosRArticulo)
        if (t.campo == campo)
            return t.largo;
    return 0;
}

// Cut before quoting: cutting the finished literal could remove its closing quote or split an
// escaped character.
QString sqlTexto(const TRArticulo& r, QString TRArticulo::*campo)
{
    return SqlStr((r.*campo).left(anchoColumna(campo)));
}

// Letters are written as one-character texts. leerFila turns an empty column into a space, so such
// a row is written back with a space.
QString sqlLetra(QChar c)
{
    return SqlStr(QString(c));
}

QString sqlReal(double v)
{
    return SqlFloat(v, 9);
}

QString sqlBool(bool v)
{
    return BoolATexto(v);
}

// The value is finished SQL, already quoted where it has to be, so the statements join it as it
// is.
struct ColumnaValor {
    const char* columna;
    QString valor;
};

// The stored columns in the order the insert and the update write them.
QList<ColumnaValor> columnasArticulo(const TRArticulo& r)
{
    // Names and values travel in pairs, so an insert cannot get them out of step and a new stored
    // column needs one line here plus its read in leerFila. Id_Articulo is absent because the
    // server assigns it and the update uses it as its key. RecargoPorPorcetaje,
    // RecargoSobreTotalFinal and TieneMensaje are read by leerFila but not written from here, so
    // changing them in the record does not reach the table.
    return {
        { "Id_Entidad", SqlInt64(r.IdEntidad) },
        { "Id_Sucursal", SqlInt(r.IdSucursal) },
        { "Codigo", sqlTexto(r, &TRArticulo::Codigo) },
        { "CodigoExtenso", sqlTexto(r, &TRArticulo::CodigoExtenso) },
        { "Descripcion", sqlTexto(r, &TRArticulo::Descripcion) },
        { "TipoArticulo", SqlInt(r.TipoArticulo) },
        { "Id_ArtBase", SqlInt(r.IdArtBase) },
        { "Id_Marca", SqlInt(r.IdMarca) },
        { "Modelo", sqlTexto(r, &TRArticulo::Modelo) },
        { "Color", SqlInt(r.Color) },
        { "UbicacionFisica", sqlTexto(r, &TRArticulo::UbicacionFisica) },
        { "CodListaPrecios", sqlTexto(r, &TRArticulo::CodListaPrecios) },
        { "CostoUltimaCompra", sqlReal(r.CostoUltimaCompra) },
        { "PrecioVenta1", sqlReal(r.PrecioVenta1) },
        { "PrecioVenta2", sqlReal(r.PrecioVenta2) },
        { "PrecioVenta3", sqlReal(r.PrecioVenta3) },
        { "PrecioVenta4", sqlReal(r.PrecioVenta4) },
        { "CostoPromedio", sqlReal(r.CostoPromedio) },
        { "PrecioVenta5", sqlReal(r.PrecioVenta5) },
        { "PrecioVenta6", sqlReal(r.PrecioVenta6) },
        { "Precios9", sqlReal(r.Precios9) },
        { "FechaAlta", FechaSQL(r.FechaAlta) },
        { "FechaUltimoCambio", FechaSQL(r.FechaUltimoCambio) },
        { "FechaUltimaCompra", FechaSQL(r.FechaUltimaCompra) },
        { "FechaUltimaOperacion", FechaSQL(r.FechaUltimaOperacion) },
        { "FechaCambioPrecio", FechaSQL(r.FechaCambioPrecio) },
        { "ManejaStock", sqlBool(r.ManejaStock) },
        { "FechaStockInvent", FechaSQL(r.FechaStockInvent) },
        { "StockMinimo1", sqlReal(r.StockMinimo1) },
        { "StockInventario", sqlReal(r.StockInventario) },
        { "StockMaximo", sqlReal(r.StockMaximo) },
        { "EstaEnLista", sqlBool(r.EstaEnLista) },
        { "EsTitulo", sqlBool(r.EsTitulo) },
        { "Rubro", QString::number(r.Rubro) },
        { "RubroComision", sqlLetra(r.RubroComision) },
        { "RubroDescuento", sqlLetra(r.RubroDescuento) },
        { "SaltaPagEnLista", sqlBool(r.SaltaPagEnLista) },
        { "Recargos1", sqlReal(r.Recargos1) },
        { "Recargos2", sqlReal(r.Recargos2) },
        { "Recargos3", sqlReal(r.Recargos3) },
        { "Recargos4", sqlReal(r.Recargos4) },
        { "Recargos5", sqlReal(r.Recargos5) },
        { "Recargos6", sqlReal(r.Recargos6) },
        { "Recargos7", sqlReal(r.Recargos7) },
        { "Recargos8", sqlReal(r.Recargos8) },
        { "Recargos9", sqlReal(r.Recargos9) },
        { "Recargos10", sqlReal(r.Recargos10) },
        { "Id_Unidad", SqlInt(r.IdUnidad) },
        { "Unidades", sqlTexto(r, &TRArticulo::Unidades) },
        { "Divisa", sqlLetra(r.Divisa) },
        { "EsArticuloImportado", sqlBool(r.EsArticuloImportado) },
        { "Origen", sqlTexto(r, &TRArticulo::Origen) },
        { "Id_UltDespacho", SqlInt(r.IdUltDespacho) },
        { "Despacho", sqlTexto(r, &TRArticulo::Despacho) },
        { "DescripcionAdicional1", sqlTexto(r, &TRArticulo::DescripcionAdicional1) },
        { "DescripcionAdicional2", sqlTexto(r, &TRArticulo::DescripcionAdicional2) },
        { "DescripcionAdicional3", sqlTexto(r, &TRArticulo::DescripcionAdicional3) },
        { "Id_TasaIVA", SqlInt(r.IdTasaIva) },
        { "PorcentajeAlicuotaIVA", sqlReal(r.PorcentajeAlicuotaIVA) },
        { "GravadoIVA", sqlReal(r.GravadoIVA) },
        { "CodActividadAfip", sqlReal(r.CodActividadAfip) },
        { "Id_UltProveedor", SqlInt(r.Id_UltProveedor) },
        { "CodUltProveedor", sqlTexto(r, &TRArticulo::CodUltProveedor) },
        { "NomUltProveedor", sqlTexto(r, &TRArticulo::NomUltProveedor) },
        { "ImpIntFijo", sqlReal(r.ImpIntFijo) },
        { "ImpIntPorc", sqlReal(r.ImpIntPorc) },
        { "RetunitFija", sqlReal(r.RetUnitFija) },
        { "Peso", sqlReal(r.Peso) },
        { "Porcentaje", sqlReal(r.Porcentaje) },
        { "Descriptivo", sqlBool(r.Descriptivo) },
        { "Volumen", sqlReal(r.Volumen) },
        { "SoloAPedido", sqlBool(r.SoloAPedido) },
        { "TipoPadre", SqlInt(r.TipoPadre) },
        { "CodigoTablaGeneradora", sqlTexto(r, &TRArticulo::CodigoTablaGeneradora) },
        { "CuentaContable", sqlTexto(r, &TRArticulo::CuentaContable) },
        { "TipoCuentaContable", sqlLetra(r.TipoCuentaContable) },
        { "EsOferta", sqlBool(r.EsOferta) },
        { "EsPVenta", sqlBool(r.EsPVenta) },
        { "EsPCompra", sqlBool(r.EsPCompra) },
        { "CantidadXPaquete", sqlReal(r.CantidadXPaquete) },
        { "DescuentoFijo", sqlReal(r.DescuentoFijo) },
        { "UsaLotes", sqlBool(r.UsaLotes) },
        { "UsaSeries", sqlBool(r.UsaSeries) },
        { "Estado", SqlInt(r.Estado) },
    };
}

// Fills the record by column name, so the order of SELECT * does not matter. NULL arrives as 0,
// false, an empty text or an invalid date. Callers clear the record first.
void leerFila(const QSqlRecord& registro, TRArticulo& r)
{
    const TCamposRegistro f(registro);
    auto txt = [&](const char* columna, QString TRArticulo::*campo) {
        r.*campo = f.valor(QLatin1String(columna)).toString().left(anchoRegistro(campo));
    };
    // An empty or NULL letter becomes a space; s.at(0) may not be used on an empty text.
    auto letra = [&](const char* columna) {
        const QString s = f.valor(QLatin1String(columna)).toString();
        return s.isEmpty() ? QChar(u' ') : s.at(0);
    };
    auto real = [&](const char* columna) { return f.valor(QLatin1String(columna)).toDouble(); };
    // Read as 64 bits and narrowed at each assignment, so a column must fit its field: a quint8
    // holds 0 to 255.
    auto entero = [&](const char* columna) { return f.valor(QLatin1String(columna)).toLongLong(); };
    auto fecha = [&](const char* columna) { return f.valor(QLatin1String(columna)).toDate(); };
    // Any number other than 0 is true; NULL or a text that is no number converts to 0 and is
    // false.
    auto flag = [&](const char* columna) { return f.valor(QLatin1String(columna)).toInt() != 0; };

    r.IdArticulo = int(entero("Id_Articulo"));
    r.IdEntidad = entero("Id_Entidad");
    r.IdSucursal = quint8(entero("Id_Sucursal"));
    txt("Codigo", &TRArticulo::Codigo);
    txt("CodigoExtenso", &TRArticulo::CodigoExtenso);
    txt("Descripcion", &TRArticulo::Descripcion);
    r.TipoArticulo = quint8(entero("TipoArticulo"));
    r.IdArtBase = int(entero("Id_ArtBase"));
    r.IdMarca = int(entero("Id_Marca"));
    txt("Modelo", &TRArticulo::Modelo);
    r.Color = int(entero("Color"));
    txt("UbicacionFisica", &TRArticulo::UbicacionFisica);
    txt("CodListaPrecios", &TRArticulo::CodListaPrecios);
    r.CostoUltimaCompra = real("CostoUltimaCompra");
    r.PrecioVenta1 = real("PrecioVenta1");
    r.PrecioVenta2 = real("PrecioVenta2");
    r.PrecioVenta3 = real("PrecioVenta3");
    r.PrecioVenta4 = real("PrecioVenta4");
    r.CostoPromedio = real("CostoPromedio");
    r.PrecioVenta5 = real("PrecioVenta5");
    r.PrecioVenta6 = real("PrecioVenta6");
    r.Precios9 = real("Precios9");
    r.FechaAlta = fecha("FechaAlta");
    r.FechaUltimoCambio = fecha("FechaUltimoCambio");
    r.FechaUltimaCompra = fecha("FechaUltimaCompra");
    r.FechaUltimaOperacion = fecha("FechaUltimaOperacion");
    r.FechaCambioPrecio = fecha("FechaCambioPrecio");
    r.ManejaStock = flag("ManejaStock");
    r.FechaStockInvent = fecha("FechaStockInvent");
    r.StockMinimo1 = real("StockMinimo1");
    r.StockInventario = real("StockInventario");
    r.StockMaximo = real("StockMaximo");
    r.EstaEnLista = flag("EstaEnLista");
    r.EsTitulo = flag("EsTitulo");
    r.Rubro = quint16(entero("Rubro"));
    r.RubroComision = letra("RubroComision");
    r.RubroDescuento = letra("RubroDescuento");
    r.SaltaPagEnLista = flag("SaltaPagEnLista");
    r.Recargos1 = real("Recargos1");
    r.Recargos2 = real("Recargos2");
    r.Recargos3 = real("Recargos3");
    r.Recargos4 = real("Recargos4");
    r.Recargos5 = real("Recargos5");
    r.Recargos6 = real("Recargos6");
    r.Recargos7 = real("Recargos7");
    r.Recargos8 = real("Recargos8");
    r.Recargos9 = real("Recargos9");
    r.Recargos10 = real("Recargos10");
    r.IdUnidad = quint8(entero("Id_Unidad"));
    txt("Unidades", &TRArticulo::Unidades);
    r.Divisa = letra("Divisa");
    r.EsArticuloImportado = flag("EsArticuloImportado");
    txt("Origen", &TRArticulo::Origen);
    r.IdUltDespacho = int(entero("Id_UltDespacho"));
    txt("Despacho", &TRArticulo::Despacho);
    txt("DescripcionAdicional1", &TRArticulo::DescripcionAdicional1);
    txt("DescripcionAdicional2", &TRArticulo::DescripcionAdicional2);
    txt("DescripcionAdicional3", &TRArticulo::DescripcionAdicional3);
    r.GravadoIVA = real("GravadoIVA");
    r.CodActividadAfip = int(entero("CodActividadAfip"));
    r.Id_UltProveedor = int(entero("Id_UltProveedor"));
    txt("CodUltProveedor", &TRArticulo::CodUltProveedor);
    txt("NomUltProveedor", &TRArticulo::NomUltProveedor);
    r.ImpIntFijo = real("ImpIntFijo");
    r.ImpIntPorc = real("ImpIntPorc");
    r.RetUnitFija = real("RetunitFija");
    r.Peso = real("Peso");
    r.RecargoPorPorcetaje = flag("RecargoPorPorcetaje");
    r.RecargoSobreTotalFinal = flag("RecargoSobreTotalFinal");
    r.Porcentaje = real("Porcentaje");
    r.Descriptivo = flag("Descriptivo");
    r.Volumen = real("Volumen");
    r.SoloAPedido = flag("SoloAPedido");
    r.TipoPadre = quint8(entero("TipoPadre"));
    txt("CodigoTablaGeneradora", &TRArticulo::CodigoTablaGeneradora);
    txt("CuentaContable", &TRArticulo::CuentaContable);
    r.TipoCuentaContable = letra("TipoCuentaContable");
    r.EsOferta = flag("EsOferta");
    r.EsPVenta = flag("EsPVenta");
    r.EsPCompra = flag("EsPCompra");
    r.IdTasaIva = quint8(entero("Id_TasaIVA"));
    r.PorcentajeAlicuotaIVA = real("PorcentajeAlicuotaIVA");
    r.CantidadXPaquete = real("CantidadXPaquete");
    r.DescuentoFijo = real("DescuentoFijo");
    r.UsaLotes = flag("UsaLotes");
    r.UsaSeries = flag("UsaSeries");
    r.TieneMensaje = flag("TieneMensaje");
    r.Estado = quint8(entero("Estado"));
}

// Members 0 to 255 joined by ",": state 0 ("Sin Estado") is a member like any other here.
QString listaMiembros(const Conjunto256& c)
{
    // siguiente(m) gives the first member from m onwards and a negative number when none is left,
    // hence the m + 1. The set {1, 4, 9} gives "1,4,9" and an empty set an empty text, which
    // callers must test before building IN().
    QStringList partes;
    for (int m = c.siguiente(0); m >= 0; m = c.siguiente(m + 1))
        partes << QString::number(m);
    return partes.join(u',');
}

// Common search for one article within the user's scope. id is 0 unless a row is found, and the
// result tells the same, so no old id survives a failed search.
bool navegar(const QString& componente, const QString& condicion, const QString& orden, int& id)
{
    id = 0;
    QString sql = QStringLiteral("SELECT Id_Articulo AS Result\nFROM ") + g_tablaArticulos
        + QStringLiteral("\nWHERE ") + alcanceUsuario();
    // The condition follows AND without a space, so callers hand it over in its own parentheses.
    if (!condicion.isEmpty())
        sql += QStringLiteral("\n  AND") + condicion;
    // CodigoOrden is the code padded on the left to 20 (kept in the row, with its own key), so the
    // first, last, next and prior article are read from the key instead of sorting every article.
    if (!orden.isEmpty())
        sql += QStringLiteral("\nORDER BY CodigoOrden ") + orden + QStringLiteral(", Id_Articulo ") + orden;
    sql += QStringLiteral("\nLIMIT 1");
    const QVariant v = kSql.valor(componente, sql);
    // An invalid value and a NULL both count as not found.
    if (!v.isValid() || v.isNull())
        return false;
    id = v.toInt();
    return true;
}

// Reads one column by id, without the user's scope. When there is no row the value is empty and
// the callers' conversions turn it into 0 or an empty text. Table and column go in unquoted, so
// they come from this code or from the checked table name.
QVariant columnaDeArticulo(const QString& tabla, const QString& columna, int idArticulo)
{
    return kSql.valor(QStringLiteral("MyQGen"),
        QStringLiteral("SELECT ") + columna + QStringLiteral(" AS Result\nFROM ") + tabla
            + QStringLiteral("\nWHERE (Id_Articulo = ") + QString::number(idArticulo)
            + QStringLiteral(")\nLIMIT 1"));
}

// Expects a COUNT query, whose single number it compares with 0.
bool existeFila(const QString& sql)
{
    return kSql.valor(QStringLiteral("MyQBool"), sql).toLongLong() > 0;
}

} // namespace

QString GetTablaArticulos()
{
    return g_tablaArticulos;
}

bool SetTablaArticulos(const QString& tabla)
{
    // The name is joined unquoted to every statement on the table, so only a letter or underscore
    // followed by up to 63 letters, digits or underscores passes, 64 in all. "1abc" and
    // "otra.Articulos" are refused and the former table stays in use. \z is stricter than $, which
    // would also accept a line break at the end.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}\\z"));
    if (!identificador.match(tabla).hasMatch())
        return false;
    g_tablaArticulos = tabla;
    return true;
}

// Code that switches the table has to come here on all its ways out, or later reads and writes go
// to the other table.
void RestableceTablaArticulos()
{
    g_tablaArticulos = kArticulos;
}

void InicArticulo(TRArticulo& r)
{
    // First, because it would wipe the defaults set below; what is not set here keeps its cleared
    // value.
    LimpiaRArticulo(r);
    r.IdEntidad = GetIdEntidadActiva();
    r.IdSucursal = quint8(GetIdSucursalActiva());
    r.IdUnidad = 7;
    r.IdTasaIva = 5;
    // The percentage is looked up for the same rate id as IdTasaIva, so the two 5s must change
    // together.
    r.PorcentajeAlicuotaIVA = GetPorcIVA(5);
    r.GravadoIVA = 100;
    // Uses the company set above, so it cannot move before that assignment.
    r.CodActividadAfip = GetCodActividadEntidad(r.IdEntidad);
    r.Divisa = u'P';
    r.EstaEnLista = true;
    r.EsPVenta = true;
    r.EsPCompra = true;
    r.ManejaStock = true;
    r.TipoArticulo = 1;
    r.IdArtBase = 0;
    r.Rubro = 0;
    r.Estado = 20;
}

// Loads at most one article, by id or by an exact text. Without a connection it returns before
// clearing, so the record keeps its content; later failures, an unknown mode included, leave it
// cleared.
bool LeerArticulo(quint8 modo, const QVariant& valor, TRArticulo& r)
{
    if (!HayConexionPrograma())
        return false;
    LimpiaRArticulo(r);
    QString sql = QStringLiteral("SELECT *\nFROM ") + g_tablaArticulos + u'\n';
    switch (modo) {
    // The id alone decides: the user's scope is not applied, unlike in the text searches below. A
    // value that is no number becomes 0.
    case LeerArtXId:
        sql += QStringLiteral("WHERE(Id_Articulo = ") + QString::number(valor.toLongLong()) + u')';
        break;
    case LeerArtXCodigo:
        sql += QStringLiteral("WHERE ") + alcanceUsuario() + QStringLiteral("\nAND(Codigo        = ")
            + SqlStr(valor.toString()) + u')';
        break;
    case LeerArtXCodigoExtenso:
        sql += QStringLiteral("WHERE ") + alcanceUsuario() + QStringLiteral("\nAND(CodigoExtenso = ")
            + SqlStr(valor.toString()) + u')';
        break;
    // With LIMIT 1 and no order, the server chooses which row comes back when several articles
    // share the text.
    case LeerArtXDescripcion:
        sql += QStringLiteral("WHERE ") + alcanceUsuario() + QStringLiteral("\nAND(Descripcion   = ")
            + SqlStr(valor.toString()) + u')';
        break;
    default:
        return false;
    }
    sql += QStringLiteral("\nLIMIT 1");
    ConsultaSQL q(kPropietario, QStringLiteral("MyQArticulo"));
    if (!q.ejecutar(sql) || !q.siguiente())
        return false;
    leerFila(q.registro(), r);
    return true;
}

// On success the record is replaced by the row as stored, with its new id and its texts already
// cut to their widths. A false can also come from reading the row back, after the insert itself
// has worked.
bool InsertaArticulo(TRArticulo& r)
{
    if (!HayConexionPrograma())
        return false;
    const QList<ColumnaValor> columnas = columnasArticulo(r);
    QStringList nombres;
    QStringList valores;
    for (const ColumnaValor& c : columnas) {
        nombres << QLatin1String(c.columna);
        valores << c.valor;
    }
    const QString sql = QStringLiteral("INSERT INTO ") + g_tablaArticulos + u'('
        + nombres.join(QStringLiteral(", ")) + QStringLiteral(")VALUES\n(") + valores.join(u',')
        + QStringLiteral(");");
    ConsultaSQL q(kPropietario, QStringLiteral("MySptArticulo"));
    if (!q.ejecutar(sql))
        return false;
    // Taken from the query that made the insert, before another statement runs; 0 means there is
    // no id to read back by.
    const qint64 id = q.idInsertado();
    if (id == 0)
        return false;
    return LeerArticulo(LeerArtXId, id, r);
}

bool InsertaArticulos(const QList<TRArticulo>& articulos)
{
    // Nothing to insert counts as success; VALUES without a row would be a syntax error.
    if (articulos.isEmpty())
        return true;
    if (!HayConexionPrograma())
        return false;
    QStringList nombres;
    QStringList filas;
    for (const TRArticulo& r : articulos) {
        QStringList valores;
        for (const ColumnaValor& c : columnasArticulo(r)) {
            // Column names are collected during the first article only, while filas is still
            // empty: three articles give one list of names and three groups of values.
            if (filas.isEmpty())
                nombres << QLatin1String(c.columna);
            valores << c.valor;
        }
        filas << u'(' + valores.join(u',') + u')';
    }
    // All rows go in one statement, so the text grows with the list and has to stay within the
    // server's packet limit. The new ids are not returned; the list is constant.
    return ConsultaSQL(kPropietario, QStringLiteral("MySptArticulo"))
        .ejecutar(QStringLiteral("INSERT INTO ") + g_tablaArticulos + u'(' + nombres.join(QStringLiteral(", "))
            + QStringLiteral(")VALUES\n") + filas.join(QStringLiteral(",\n")) + u';');
}

// Hands over the rows of the current table one at a time by id, without the user's scope. The
// callback stops the walk by returning false, and the result is still true. The record it receives
// lives only during the call, so anything needed later must be copied.
bool RecorrerArticulos(const std::function<bool(const TRArticulo&)>& cadaUno)
{
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQArticulo"));
    // Has to be set before the query runs; rows already passed then need not be kept, which
    // matters when walking a whole table.
    q.query().setForwardOnly(true);
    if (!q.ejecutar(QStringLiteral("SELECT *\nFROM ") + g_tablaArticulos + QStringLiteral("\nORDER BY Id_Articulo")))
        return false;
    while (q.siguiente()) {
        // A fresh record per row, so nothing carries over from the article before.
        TRArticulo r;
        LimpiaRArticulo(r);
        leerFila(q.registro(), r);
        if (!cadaUno(r))
            break;
    }
    return true;
}

// Writes all the columns of columnasArticulo, not just changed ones. Start from a record loaded
// with LeerArticulo; one filled in part would overwrite the rest with blanks and zeros.
bool ActualizaArticulo(const TRArticulo& r)
{
    if (r.IdArticulo == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return false;
    }
    if (!HayConexionPrograma())
        return false;
    const QList<ColumnaValor> columnas = columnasArticulo(r);
    QStringList lineas;
    // The padding to 22 only lines up the statement's text; leftJustified does not cut a longer
    // name. MySQL accepts := as well as = in SET.
    for (const ColumnaValor& c : columnas)
        lineas << QString::fromLatin1(c.columna).leftJustified(22) + QStringLiteral(":= ") + c.valor;
    const QString sql = QStringLiteral("UPDATE ") + g_tablaArticulos + QStringLiteral("\n  SET ")
        + lineas.join(QStringLiteral(",\n      ")) + QStringLiteral("\nWHERE(Id_Articulo = ")
        + QString::number(r.IdArticulo) + QStringLiteral(");");
    return EjecutaSQL(kPropietario, sql);
}

// Covers the current table without the user's scope. Running it again changes nothing further,
// since the rows it finds already have state 22.
bool AnulaArticulosSinCodigo()
{
    if (!HayConexionPrograma())
        return false;
    return EjecutaSQL(kPropietario,
        QStringLiteral("UPDATE ")
            + g_tablaArticulos
            // A code of blanks equals '' under the column's collation, so the code's key finds the
            // rows; TRIM(Codigo) would read (and lock) every article each time the screen opens.
            + QStringLiteral("\n  SET Estado = 22\nWHERE (Codigo IS NULL) OR (Codigo = '');"));
}

// The two sets treat emptiness differently: no types means 0 without asking the server, no states
// means no condition on the state. Types {1, 6} with no states give "TipoComprobante IN (1,6)" and
// count sales in whatever state.
int GetCantVentasArticulo(
    int idArticulo, const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados)
{
    const QString listaTipos = listaMiembros(tipos);
    if (listaTipos.isEmpty())
        return 0;
    QString sql = QStringLiteral("SELECT COUNT(*) AS Result\nFROM Ventas\nWHERE (Id_Articulo = ")
        + QString::number(idArticulo) + QStringLiteral(")\n  AND(TipoComprobante IN (") + listaTipos
        + QStringLiteral("))");
    const QString listaEstados = listaMiembros(estados);
    if (!listaEstados.isEmpty())
        sql += QStringLiteral("\n  AND(Estado IN (") + listaEstados + QStringLiteral("))");
    sql += QStringLiteral("\n  AND") + alcanceUsuario();
    return kSql.valor(QStringLiteral("MyQInt"), sql).toInt();
}

// Counts in Articulos even while another table is set.
int GetCantArticulos()
{
    return kSql
        .valor(QStringLiteral("MyQInt"),
            QStringLiteral("SELECT COUNT(Id_Articulo) AS Result\nFROM Articulos\nWHERE ") + alcanceUsuario())
        .toInt();
}

bool GetIdPrimerArticulo(int& id)
{
    return navegar(QStringLiteral("MyQIds"), QString(), QStringLiteral("ASC"), id);
}

// Both sort keys are reversed, the id included, so among articles with equal codes the last one is
// the one with the highest id.
bool GetIdUltimoArticulo(int& id)
{
    return navegar(QStringLiteral("MyQIds"), QString(), QStringLiteral("DESC"), id);
}

// The given code is padded like CodigoOrden, so after "9" comes "10", which a plain text
// comparison would put before it. The comparison is strict: another article with the same code is
// skipped. LPAD also shortens, so a code over 20 characters takes part with its first 20. After
// the last article the result is false and id 0; it does not start again.
bool GetIdArticuloSiguiente(const QString& codigo, int& id)
{
    return navegar(QStringLiteral("MyQIds"),
        QStringLiteral("(CodigoOrden > LPAD(") + SqlStr(codigo) + QStringLiteral(", 20, ' '))"),
        QStringLiteral("ASC"), id);
}

// Descending order makes the nearest smaller code come first; ascending would jump to the very
// first article.
bool GetIdArticuloAnterior(const QString& codigo, int& id)
{
    return navegar(QStringLiteral("MyQIds"),
        QStringLiteral("(CodigoOrden < LPAD(") + SqlStr(codigo) + QStringLiteral(", 20, ' '))"),
        QStringLiteral("DESC"), id);
}

// Passes no order, because an exact match needs no sorting.
bool GetIdArticuloXCodigo(const QString& codigo, int& id)
{
    return navegar(
        QStringLiteral("MyQIds"), QStringLiteral("(Codigo = ") + SqlStr(codigo) + u')', QString(), id);
}

// Id 0 is not caught here: the query runs, and finding no row gives an empty text.
void GetCodigoArticulo(int idArticulo, QString& codigo)
{
    codigo = columnaDeArticulo(g_tablaArticulos, QStringLiteral("Codigo"), idArticulo).toString();
}

double GetDescuentoFijoArticulo(int idArticulo)
{
    return columnaDeArticulo(g_tablaArticulos, QStringLiteral("DescuentoFijo"), idArticulo).toDouble();
}

// Reads Articulos whatever table is set, as do the unit, the base article and the package quantity
// below.
double GetCostoUltimaCompraArticulo(int idArticulo)
{
    if (idArticulo == 0)
        return 0;
    return columnaDeArticulo(kArticulos, QStringLiteral("CostoUltimaCompra"), idArticulo).toDouble();
}

// An article that does not exist answers false, because its missing value converts to 0; the same
// holds for lots and offers.
bool ManejaStockArticulo(int idArticulo)
{
    if (idArticulo == 0)
        return false;
    return columnaDeArticulo(g_tablaArticulos, QStringLiteral("ManejaStock"), idArticulo).toInt() != 0;
}

bool UsaLotesArticulo(int idArticulo)
{
    if (idArticulo == 0)
        return false;
    return columnaDeArticulo(g_tablaArticulos, QStringLiteral("UsaLotes"), idArticulo).toInt() != 0;
}

bool EsOfertaArticulo(int idArticulo)
{
    if (idArticulo == 0)
        return false;
    return columnaDeArticulo(g_tablaArticulos, QStringLiteral("EsOferta"), idArticulo).toInt() != 0;
}

int GetIdUnidadArticulo(int idArticulo)
{
    if (idArticulo == 0)
        return 0;
    return columnaDeArticulo(kArticulos, QStringLiteral("Id_Unidad"), idArticulo).toInt();
}

int GetIdArtBase(int idArticulo)
{
    if (idArticulo == 0)
        return 0;
    return columnaDeArticulo(kArticulos, QStringLiteral("Id_ArtBase"), idArticulo).toInt();
}

double GetCantidadXPaqueteDeArticulo(int idArticulo)
{
    if (idArticulo == 0)
        return 0;
    return columnaDeArticulo(kArticulos, QStringLiteral("CantidadXPaquete"), idArticulo).toDouble();
}

void GetUbicacionFisicaArticulo(int idArticulo, QString& ubicacion)
{
    ubicacion.clear();
    if (idArticulo == 0)
        return;
    ubicacion = columnaDeArticulo(g_tablaArticulos, QStringLiteral("UbicacionFisica"), idArticulo).toString();
}

// The text is put together by a database function, so its format is changed there and not here.
void GetCodDescArticulo(int idArticulo, QString& texto)
{
    texto.clear();
    if (idArticulo == 0)
        return;
    texto = kSql.valor(QStringLiteral("MyQString"),
                    QStringLiteral("SELECT GetCodYDescripcionArticulo(") + QString::number(idArticulo)
                        + QStringLiteral(") AS Result"))
                .toString();
}

// Answers whether there is at least one note, not how many, despite its name.
bool GetCantNotasArticulo(int idArticulo)
{
    if (idArticulo == 0)
        return false;
    return existeFila(
        QStringLiteral("SELECT COUNT(*) AS Result\nFROM Articulos_Mensajes\nWHERE (Id_Articulo = ")
        + QString::number(idArticulo) + QStringLiteral(")\n  AND") + GetFiltroSis(96, QString()));
}

bool GetCantReemplazosArticulo(int idArticulo)
{
    if (idArticulo == 0)
        return false;
    // <=> compares NULL as a value: for a NULL state it gives 0, NOT makes that 1 and the row
    // counts. A plain = would give NULL and lose the row.
    return existeFila(
        QStringLiteral("SELECT COUNT(*) AS Result\nFROM Articulos_Relaciones\nWHERE (Id_ArtMaestro = ")
        + QString::number(idArticulo) + QStringLiteral(")\n  AND NOT(Estado <=> 22)"));
}

void GetNombreMarca(int idMarca, QString& marca)
{
    marca.clear();
    if (idMarca == 0)
        return;
    marca = kSql.valor(QStringLiteral("MyQString"),
                    QStringLiteral("SELECT Marca AS Result\nFROM Articulos_Marcas\nWHERE (Id_Marca = ")
                        + QString::number(idMarca) + QStringLiteral(")\nLIMIT 1"))
                .toString();
}

// Searches by the unit's Codigo; an unknown one leaves the text empty.
void GetDescAbrevUnidadMedida(int codigoUnidad, QString& texto)
{
    texto.clear();
    if (codigoUnidad == 0)
        return;
    texto = kSql.valor(QStringLiteral("MyQString"),
                    QStringLiteral("SELECT DescAbrev AS Result\nFROM UnidadesDeMedida\nWHERE (Codigo = ")
                        + QString::number(codigoUnidad) + QStringLiteral(")\nLIMIT 1"))
                .toString();
}

void GetDescripcionUnidadMedida(int codigoUnidad, QString& texto)
{
    texto.clear();
    if (codigoUnidad == 0)
        return;
    texto = kSql.valor(QStringLiteral("MyQString"),
                    QStringLiteral("SELECT Descripcion AS Result\nFROM UnidadesDeMedida\nWHERE (Codigo = ")
                        + QString::number(codigoUnidad) + QStringLiteral(")\nLIMIT 1"))
                .toString();
}

// Needs both parts, because the code is the supplier's own and is looked up together with that
// supplier. A blank code or supplier 0 answers 0 without a query.
int GetIdArticuloXCodigoProveedor(const QString& codigoProveedor, int idProveedor)
{
    if (EsTextoVacio(codigoProveedor) || idProveedor == 0)
        return 0;
    return kSql
        .valor(QStringLiteral("MyQInt"),
            QStringLiteral("SELECT GetIdArticuloPorCodigoProveedor(") + SqlStr(codigoProveedor)
                + QStringLiteral(", ") + QString::number(idProveedor) + QStringLiteral(") AS Result"))
        .toInt();
}
