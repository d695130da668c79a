/*
 * Stores price lists and turns them into printable rows or label pages. A list's record holds its
 * filters, price columns, taxes, currency and grouping; from it one article query is built, read
 * into memory and priced line by line through PrecioDeLista. FilasListaDePrecios arranges those
 * lines plain, by brand, or by set and category, while ImprimirEtiquetasListaDePrecios fills label
 * forms through the hooks, which must be assigned beforehand. Deleting a list only marks its row.
 */
#include "ListasPrecios.h"

#include "ConjuntosArticulos.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "PreciosArticulos.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkRConj.h"
#include "qmkString.h"

#include <QHash>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace GanchosListasPrecios {
// Takes the source currency, the target currency and the amount. While it is unassigned, convertir
// returns amounts unchanged.
std::function<double(QChar, QChar, double)> convertirDivisa;
} // namespace GanchosListasPrecios

namespace GanchosEtiquetasPrecios {
// Label printing refuses to start unless the hooks it needs are assigned; descargaFormulario is
// the exception and is simply skipped when empty. imprimeEtiquetasArticulos is called by the
// article-label list, not by the price lists.
std::function<bool(quint8)> cargaFormularioEtiqueta;
std::function<quint8()> etiquetasPorHoja;
std::function<quint8()> largoTextosEtiqueta;
std::function<void()> limpiaValoresFormulario;
std::function<bool(const QString&, int, const QVariant&, quint8)> setVariableFormulario;
std::function<void(const QString&)> imprimeFormulario;
std::function<void()> descargaFormulario;
std::function<void(const QString&, const QString&, const QString&)> imprimeEtiquetasArticulos;
} // namespace GanchosEtiquetasPrecios

namespace {

const QString kPropietario = QStringLiteral("DtModListasPrecios");
const SentenciasSQL kSql(kPropietario);

// Name shown for the group of articles whose Id_Marca is NULL or 0.
const QString kSinMarca = QStringLiteral("- Sin Marca -");

// The scope condition of the session user: not deleted, of the active own company when the user is
// bound to it.
QString filtroUsuario(const QString& alias)
{
    return GetFiltroSis(FlagsFiltroUsuario(0x21), alias);
}

QString textoCortado(const QString& texto, int largo)
{
    return texto.left(largo);
}

// The position of a name here is also its index in TArticuloLista::precios and its offset from
// column 11 of the article query: "PrecioVenta2" is index 2 and column 13. The three orders must
// change together. The list also decides which column names may be written into the SQL.
const QStringList& columnasPrecio()
{
    static const QStringList columnas { QStringLiteral("CostoUltimaCompra"), QStringLiteral("PrecioVenta1"),
        QStringLiteral("PrecioVenta2"), QStringLiteral("PrecioVenta3"), QStringLiteral("PrecioVenta4"),
        QStringLiteral("PrecioVenta5"), QStringLiteral("PrecioVenta6") };
    return columnas;
}

// Fields are read by name, so the order of the columns in SELECT * does not matter. NULL values
// become 0, false or empty text through the QVariant conversions.
void leerRegistro(const QSqlRecord& q, TRListaPrecio& r)
{
    auto v = [&q](const char* campo) { return q.value(QString::fromLatin1(campo)); };
    r.IdListaPrecio = v("Id_ListaPrecio").toInt();
    r.IdEntidad = v("Id_Entidad").toLongLong();
    r.IdSucursal = v("Id_Sucursal").toInt();
    r.TipoLista = quint8(v("TipoLista").toUInt());
    r.Titulo = v("Titulo").toString();
    r.Rubros = v("Rubros").toString();
    r.IdMarca = v("Id_Marca").toInt();
    r.IncluyeTitulos = v("IncluyeTitulos").toBool();
    // The record counts its four columns from 0 and the table from 1: n = 0 reads
    // Preciocol1EqEnArticulos, TituloCol1 and Col1Activa.
    for (int n = 0; n < 4; ++n) {
        const QByteArray i = QByteArray::number(n + 1);
        r.PrecioColEqEnArticulos[n] = v(("Preciocol" + i + "EqEnArticulos").constData()).toString();
        r.TituloCol[n] = v(("TituloCol" + i).constData()).toString();
        r.ColActiva[n] = v(("Col" + i + "Activa").constData()).toBool();
    }
    r.RecargoLista = v("RecargoLista").toDouble();
    r.PreciosConIva = v("PreciosConIva").toBool();
    r.PreciosConImpuestos = v("PreciosConImpuestos").toBool();
    r.DigitosSig = v("DigitosSig").toInt();
    const QString divisa = v("DivisaListado").toString();
    // A missing currency is read as 'P', the same default used when saving and when pricing.
    r.DivisaListado = divisa.isEmpty() ? QChar(u'P') : divisa.at(0);
    r.MensajeInf1 = v("MensajeInf1").toString();
    r.MensajeInf2 = v("MensajeInf2").toString();
    r.FechaUltImp = v("FechaUltImp").toDateTime();
    r.FuenteTamanio = v("FuenteTamanio").toInt();
    r.CodigoExtenso = v("CodigoExtenso").toBool();
    r.EncuadraDetalle = v("EncuadraDetalle").toBool();
    r.AgrupaXConjYRubros = v("AgrupaXConjYRubros").toBool();
    r.AgrupaXMarca = v("AgrupaXMarca").toBool();
    r.SoloOfertas = v("SoloOfertas").toBool();
    r.EnfatizaOfertas = v("EnfatizaOfertas").toBool();
    r.SoloConPreciosModifDesde = v("SoloConPreciosModifDesde").toDate();
    r.ImprimeArtsConPrecioCero = v("ImprimeArtsConPrecioCero").toBool();
    r.IdConjunto = v("Id_Conjunto").toInt();
    r.ImprimeMarcas = v("ImprimeMarcas").toBool();
    r.NroEtiFomrsIni = quint8(v("NroEtiFomrsIni").toUInt());
    r.SoloProductosConStock = v("SoloProductosConStock").toBool();
    r.Estado = v("Estado").toInt();
}

QVariant nuloSiVacio(const QString& texto)
{
    // The null carries the string type, so that binding it writes NULL instead of an empty text.
    return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

// ---- The article query of a printed list ----

const QString kConsultaArticulos = QStringLiteral(
    "SELECT A.Id_Articulo, A.Codigo, A.CodigoExtenso, A.Descripcion, A.Divisa, A.GravadoIVA,\n"
    "       A.PorcentajeAlicuotaIVA, A.ImpIntFijo, A.ImpIntPorc, A.RetunitFija, A.EsOferta,\n"
    "       A.CostoUltimaCompra, A.PrecioVenta1, A.PrecioVenta2, A.PrecioVenta3, A.PrecioVenta4,\n"
    "       A.PrecioVenta5, A.PrecioVenta6, GetMarcaArticulo(A.Id_Articulo)AS Marca,\n"
    "       A.Rubro, IFNULL(A.Id_Marca, 0)AS IdMarca\n"
    "FROM Articulos AS A");

// The article query with the list's conditions, or, for the labels of a document, with one row per
// label the document asks for.
QString consultaArticulosOri(const TRListaPrecio& l, bool deComprobante)
{
    // For a document none of the list's own conditions apply. The join repeats an article once per
    // row of ArtsTmp, so three units give three labels. Both forms of the query already contain a
    // WHERE, which lets callers append further AND conditions or an ORDER BY directly.
    if (deComprobante)
        return kConsultaArticulos + QStringLiteral(", ArtsTmp AS TMP\nWHERE (A.Id_Articulo = TMP.Id_Articulo)");
    QString sql = kConsultaArticulos + QStringLiteral("\nWHERE A.EstaEnLista AND (A.Estado = 20)AND A.EsPVenta");
    // Every active column must have a price other than 0: with columns 1 and 2 active, an article
    // priced 100 and 0 is left out. A column whose name is not a known price column adds no
    // condition.
    if (!l.ImprimeArtsConPrecioCero)
        for (int n = 0; n < 4; ++n) {
            const QString columna = ColumnaPrecioArticulo(l.PrecioColEqEnArticulos[n]);
            if (l.ColActiva[n] && columnasPrecio().contains(columna))
                sql += QStringLiteral("\n      AND NOT(A.") + columna + QStringLiteral(" = 0)");
        }
    // The chosen brand is ignored when the list is grouped by brand, as that grouping goes through
    // all the brands in scope.
    if (!l.AgrupaXMarca && l.IdMarca != 0)
        sql += QStringLiteral("\nAND(A.Id_Marca = ") + SqlInt(l.IdMarca) + u')';
    if (l.SoloOfertas)
        sql += QStringLiteral("\nAND A.EsOferta");
    if (!EsFechaNula(l.SoloConPreciosModifDesde))
        sql += QStringLiteral("\nAND (A.FechaCambioPrecio >= ") + FechaSQL(l.SoloConPreciosModifDesde) + u')';
    // Stock is measured for the active entity, not for the entity stored in the list.
    if (l.SoloProductosConStock)
        sql += QStringLiteral("\nAND (GetStockGral(") + SqlInt64(GetIdEntidadActiva())
            + QStringLiteral(", A.Id_Articulo) > 0)");
    return sql + QStringLiteral("\n      AND ") + filtroUsuario(QStringLiteral("A."));
}

// The columns of an order, outermost first; order 4 keeps the server's order.
QString columnasOrden(TArticulosOrdenadosX orden)
{
    switch (orden) {
    case ArtOrdXId:
        return QStringLiteral("A.Id_Articulo");
    case ArtOrdXCodigo:
        return QStringLiteral("CompletarCodigo(A.Codigo)");
    case ArtOrdXCodigoExt:
        return QStringLiteral("A.CodigoExtenso");
    case ArtOrdXDescripcion:
        return QStringLiteral("A.Descripcion");
    case ArtOrdXOrden:
        return QStringLiteral("A.CodListaPrecios, CompletarCodigo(A.Codigo)");
    // Has no columns of its own, so clausulaOrden adds nothing for it.
    case ArtOrdXMayorImporte:
        break;
    }
    return QString();
}

// The grouping column goes first and the chosen order sorts within it: "A.Rubro" with ArtOrdXId
// gives ORDER BY A.Rubro, A.Id_Articulo. With neither there is no ORDER BY clause at all.
QString clausulaOrden(const QString& antes, TArticulosOrdenadosX orden)
{
    QStringList partes;
    if (!antes.isEmpty())
        partes << antes;
    const QString columnas = columnasOrden(orden);
    if (!columnas.isEmpty())
        partes << columnas;
    return partes.isEmpty() ? QString() : QStringLiteral("\nORDER BY ") + partes.join(QStringLiteral(", "));
}

// One article as the query gave it.
struct TArticuloLista {
    QString codigo;
    QString codigoExtenso;
    QString descripcion;
    QString marca;
    int rubro = 0;
    int idMarca = 0;
    bool oferta = false;
    // The currency and tax data that PrecioDeLista needs besides the price itself.
    TArticuloPrecioLista datos;
    std::array<double, 7> precios {}; // CostoUltimaCompra, PrecioVenta1 .. PrecioVenta6
};

// Columns are read by position, so these numbers follow the SELECT of kConsultaArticulos: 11 to 17
// are the prices, 18 the brand's name, 19 the category and 20 the brand's id. A column inserted in
// the middle of that query shifts all those after it. On failure the list stays empty.
bool leerArticulos(const QString& sql, QList<TArticuloLista>& articulos)
{
    articulos.clear();
    ConsultaSQL q(kPropietario, QStringLiteral("QArticulos"));
    if (!q.ejecutar(sql))
        return false;
    while (q.siguiente()) {
        TArticuloLista a;
        a.codigo = q.valor(1).toString();
        a.codigoExtenso = q.valor(2).toString();
        a.descripcion = q.valor(3).toString();
        const QString divisa = q.valor(4).toString();
        a.datos.Divisa = divisa.isEmpty() ? QChar(u'P') : divisa.at(0);
        a.datos.GravadoIVA = q.valor(5).toDouble();
        a.datos.PorcentajeAlicuotaIVA = q.valor(6).toDouble();
        a.datos.ImpIntFijo = q.valor(7).toDouble();
        a.datos.ImpIntPorc = q.valor(8).toDouble();
        a.datos.RetunitFija = q.valor(9).toDouble();
        a.oferta = q.valor(10).toBool();
        for (int i = 0; i < 7; ++i)
            a.precios[i] = q.valor(11 + i).toDouble();
        a.marca = q.valor(18).toString();
        a.rubro = q.valor(19).toInt();
        a.idMarca = q.valor(20).toInt();
        articulos << a;
    }
    return true;
}

double convertir(QChar desde, QChar hacia, double importe)
{
    return GanchosListasPrecios::convertirDivisa ? GanchosListasPrecios::convertirDivisa(desde, hacia, importe)
                                                 : importe;
}

TFilaListaPrecio filaDeArticulo(const TRListaPrecio& l, const TArticuloLista& a, const QString& formato)
{
    TFilaListaPrecio f;
    f.codigo = l.CodigoExtenso ? a.codigoExtenso : a.codigo;
    f.descripcion = a.descripcion;
    // The offer mark is left out when the list holds only offers, since every line would carry it.
    if (a.oferta && l.EnfatizaOfertas && !l.SoloOfertas) {
        f.descripcion += QStringLiteral("*** OFERTA ***");
        f.negrita = true;
    }
    // When the list is grouped by brand, the name goes in the group's heading and not on each
    // line.
    if (l.ImprimeMarcas && !l.AgrupaXMarca)
        f.marca = a.marca;
    // Prices are filled for every column with a known name, whether or not ColActiva is set. The
    // others keep the row's default text.
    for (int n = 0; n < 4; ++n) {
        const int i = columnasPrecio().indexOf(ColumnaPrecioArticulo(l.PrecioColEqEnArticulos[n]));
        if (i >= 0)
            f.precios[n] = FormatFloat(formato, PrecioDeLista(a.precios[i], a.datos, l, true, convertir));
    }
    return f;
}

// The brands of the articles within the scope by name, with a category when one is given;
// articles without a brand (none or 0) form one row.
bool leerMarcas(bool porRubro, QList<std::tuple<int, int, QString>>& marcas)
{
    marcas.clear();
    ConsultaSQL q(kPropietario, QStringLiteral("QMarcas"));
    const QString rubro = porRubro ? QStringLiteral("Rubro, ") : QString();
    // Brands are filtered only by the user's scope, so some may have no article that passes the
    // list's conditions; those later produce no rows. MIN picks one article of each group to ask
    // for the brand's name, as all of them share the brand. Without categories the first column is
    // a fixed 0, which keeps the tuple's shape.
    if (!q.ejecutar(QStringLiteral("SELECT ") + (porRubro ? QStringLiteral("Rubro") : QStringLiteral("0"))
            + QStringLiteral(" AS CodRubro, IFNULL(Id_Marca, 0)AS IdMarca,\n"
                             "       IF((IFNULL(Id_Marca, 0) = 0), ")
            + SqlStr(kSinMarca) + QStringLiteral(", GetMarcaArticulo(MIN(Id_Articulo)))AS NombreMarca\nFROM Articulos\nWHERE ")
            + filtroUsuario(QString()) + QStringLiteral("\nGROUP BY ") + rubro
            + QStringLiteral("IFNULL(Id_Marca, 0)\nORDER BY ") + rubro + QStringLiteral("NombreMarca")))
        return false;
    while (q.siguiente())
        marcas.append({ q.valor(0).toInt(), q.valor(1).toInt(), q.valor(2).toString() });
    return true;
}

// The slash keeps pairs apart: category 1 with brand 23 gives "1/23" and category 12 with brand 3
// gives "12/3", which would both be "123" without it.
QString claveMarca(int rubro, int idMarca)
{
    return QString::number(rubro) + u'/' + QString::number(idMarca);
}

} // namespace

void LimpiaRListaPrecio(TRListaPrecio& r)
{
    r = TRListaPrecio {};
}

void NuevaListaPrecio(TRListaPrecio& r)
{
    // Clearing comes first, so the fields not set below have the record's defaults.
    LimpiaRListaPrecio(r);
    r.IdEntidad = GetIdEntidadActiva();
    r.IdSucursal = GetIdSucursalActiva();
    r.TipoLista = kListaStandard;
    r.Titulo = QStringLiteral("Lista de precio Público");
    r.PrecioColEqEnArticulos[0] = QStringLiteral("PrecioVenta1");
    r.TituloCol[0] = QStringLiteral("Público");
    r.DivisaListado = u'P';
    // Uses the entity set a few lines above, so it must come after it.
    r.IdConjunto = GetIdConjuntoTodos(r.IdEntidad);
    r.Rubros = kRangoTodosLosRubros;
    r.IncluyeTitulos = true;
    r.ColActiva = { true, false, false, false };
    r.PreciosConIva = false;
    r.PreciosConImpuestos = false;
    r.CodigoExtenso = false;
}

bool LeerListaPrecio(int idListaPrecio, TRListaPrecio& r)
{
    // The record is cleared even when the list is not found. The query does not look at Estado, so
    // a deleted list can still be read by its id.
    LimpiaRListaPrecio(r);
    ConsultaSQL q(kPropietario, QStringLiteral("QListas"));
    if (!q.ejecutar(QStringLiteral("SELECT *\nFROM ListasPrecios\nWHERE (Id_ListaPrecio = ") + SqlInt(idListaPrecio)
            + u')')
        || !q.siguiente())
        return false;
    leerRegistro(q.registro(), r);
    return true;
}

bool GrabarListaPrecio(TRListaPrecio& r)
{
    // Names and values are two parallel lists: the value at position i belongs to the column at
    // position i, in the INSERT and in the UPDATE alike. A new field must be added to both at the
    // same place. FechaUltImp is left out on purpose of neither list's order: only
    // MarcarImpresionListaPrecio writes it.
    QStringList columnas { QStringLiteral("Id_Entidad"), QStringLiteral("Id_Sucursal"), QStringLiteral("TipoLista"),
        QStringLiteral("Titulo"), QStringLiteral("Rubros"), QStringLiteral("Id_Marca"),
        QStringLiteral("IncluyeTitulos") };
    // Brand 0 is saved as NULL and comes back as 0 in leerRegistro. The texts are cut to the given
    // lengths before they are bound.
    QVariantList valores { r.IdEntidad, r.IdSucursal, r.TipoLista, textoCortado(r.Titulo, 50),
        textoCortado(r.Rubros, 255), r.IdMarca == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(r.IdMarca),
        r.IncluyeTitulos };
    for (int n = 0; n < 4; ++n) {
        const QString i = QString::number(n + 1);
        // The three names and the three values below go in the same order, once per price column.
        columnas << QStringLiteral("Preciocol") + i + QStringLiteral("EqEnArticulos") << QStringLiteral("TituloCol") + i
                 << QStringLiteral("Col") + i + QStringLiteral("Activa");
        valores << nuloSiVacio(textoCortado(r.PrecioColEqEnArticulos[n], 20))
                << nuloSiVacio(textoCortado(r.TituloCol[n], 20)) << r.ColActiva[n];
    }
    columnas << QStringLiteral("RecargoLista") << QStringLiteral("PreciosConIva")
             << QStringLiteral("PreciosConImpuestos") << QStringLiteral("DigitosSig")
             << QStringLiteral("DivisaListado") << QStringLiteral("MensajeInf1") << QStringLiteral("MensajeInf2")
             << QStringLiteral("FuenteTamanio") << QStringLiteral("CodigoExtenso")
             << QStringLiteral("EncuadraDetalle") << QStringLiteral("AgrupaXConjYRubros")
             << QStringLiteral("AgrupaXMarca") << QStringLiteral("SoloOfertas") << QStringLiteral("EnfatizaOfertas")
             << QStringLiteral("SoloConPreciosModifDesde") << QStringLiteral("ImprimeArtsConPrecioCero")
             << QStringLiteral("Id_Conjunto") << QStringLiteral("ImprimeMarcas") << QStringLiteral("NroEtiFomrsIni")
             << QStringLiteral("SoloProductosConStock") << QStringLiteral("Estado");
    // The surcharge is saved with 2 decimals, so the record in memory can differ slightly from the
    // stored one until it is read again.
    valores << RedondearDecimales(2, r.RecargoLista) << r.PreciosConIva << r.PreciosConImpuestos << r.DigitosSig
            << QString(r.DivisaListado.isNull() ? QChar(u'P') : r.DivisaListado)
            << nuloSiVacio(textoCortado(r.MensajeInf1, 50)) << nuloSiVacio(textoCortado(r.MensajeInf2, 50))
            << r.FuenteTamanio << r.CodigoExtenso << r.EncuadraDetalle << r.AgrupaXConjYRubros << r.AgrupaXMarca
            << r.SoloOfertas << r.EnfatizaOfertas
            << (EsFechaNula(r.SoloConPreciosModifDesde) ? QVariant(QMetaType::fromType<QDate>())
                                                          : QVariant(r.SoloConPreciosModifDesde))
            << r.ImprimeArtsConPrecioCero << r.IdConjunto << r.ImprimeMarcas << r.NroEtiFomrsIni
            << r.SoloProductosConStock << r.Estado;

    // Id 0 means a list not yet stored and leads to an INSERT; any other id updates its row.
    if (r.IdListaPrecio == 0) {
        QStringList marcas;
        for (int i = 0; i < columnas.size(); ++i)
            marcas << QStringLiteral("?");
        ConsultaSQL q(kPropietario, QStringLiteral("QListas"));
        if (!q.preparar(QStringLiteral("INSERT INTO ListasPrecios(") + columnas.join(QStringLiteral(", "))
                + QStringLiteral(")\nVALUES(") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")")))
            return false;
        for (int i = 0; i < valores.size(); ++i)
            q.enlazar(i, valores.at(i));
        if (!q.ejecutarPreparada())
            return false;
        // The new id goes back to the caller's record, so saving it again updates this row instead
        // of inserting another.
        r.IdListaPrecio = int(q.idInsertado());
        return r.IdListaPrecio != 0;
    }
    QStringList asignaciones;
    for (const QString& c : columnas)
        asignaciones << c + QStringLiteral(" = ?");
    // The id is added last because its placeholder, in the WHERE, comes after all the assignments.
    valores << r.IdListaPrecio;
    return kSql.ejecutaConValores(QStringLiteral("QListas"),
        QStringLiteral("UPDATE ListasPrecios\n  SET ") + asignaciones.join(QStringLiteral(",\n      "))
            + QStringLiteral("\nWHERE (Id_ListaPrecio = ?)"),
        valores);
}

bool EliminarListaPrecio(int idListaPrecio)
{
    // The row stays in the table with Estado 22, the mark for deleted rows.
    return kSql.ejecuta(QStringLiteral("MyQExec"),
        QStringLiteral("UPDATE ListasPrecios\n  SET Estado:= 22\nWHERE (Id_ListaPrecio = ") + SqlInt(idListaPrecio)
            + QStringLiteral(");"));
}

bool QuitarMarcaListaPrecio(int idListaPrecio)
{
    // Writes the same NULL that GrabarListaPrecio stores for brand 0, without touching the other
    // fields.
    return kSql.ejecuta(QStringLiteral("MyQExec"),
        QStringLiteral("UPDATE ListasPrecios\n  SET Id_Marca:= NULL\nWHERE (Id_ListaPrecio = ")
            + SqlInt(idListaPrecio) + QStringLiteral(");"));
}

bool AbrirListasPrecios(QSqlQueryModel* modelo, quint8 tipoLista)
{
    QString sql = QStringLiteral("SELECT *\nFROM ListasPrecios\nWHERE ") + filtroUsuario(QString());
    // Type 0 opens the lists of every type.
    if (tipoLista != 0)
        sql += QStringLiteral("\n      AND (TipoLista = ") + SqlInt(tipoLista) + u')';
    ConsultaSQL q(kPropietario, QStringLiteral("QListas"));
    if (!q.ejecutar(sql + QStringLiteral("\nORDER BY Titulo")))
        return false;
    // Reached only when the query succeeded, so a failure leaves the model as it was.
    modelo->setQuery(q.tomar());
    return true;
}

bool MarcarImpresionListaPrecio(int idListaPrecio)
{
    // Stores the day without the time, although the field is read back as a date and time.
    return kSql.ejecuta(QStringLiteral("MyQExec"),
        QStringLiteral("UPDATE ListasPrecios\n  SET FechaUltImp:= ") + FechaSQL(QDate::currentDate())
            + QStringLiteral("\nWHERE (Id_ListaPrecio = ") + SqlInt(idListaPrecio) + QStringLiteral(");"));
}

namespace {

// The first two columns are the key and the shown name. A failed query gives an empty list, just
// like a query without rows.
QList<TOpcionLista> opciones(const QString& componente, const QString& sql)
{
    QList<TOpcionLista> lista;
    ConsultaSQL q(kPropietario, componente);
    if (!q.ejecutar(sql))
        return lista;
    // Only the query of sets returns more than two columns; its third and fourth are the
    // categories and the set's code.
    const bool conjuntos = q.registro().count() > 2;
    while (q.siguiente()) {
        TOpcionLista o;
        o.clave = q.valor(0);
        o.nombre = q.valor(1).toString();
        if (conjuntos) {
            o.rubros = q.valor(2).toString();
            o.codigo = q.valor(3).toInt();
        }
        lista << o;
    }
    return lista;
}

} // namespace

QList<TOpcionLista> DivisasListaPrecio()
{
    return opciones(QStringLiteral("QDivisas"),
        QStringLiteral("SELECT Codigo, Nombre\nFROM Divisas\nWHERE NOT(Estado IN (3, 22))\nORDER BY Id_Divisa"));
}

QList<TOpcionLista> TiposPrecioListaPrecio()
{
    return opciones(QStringLiteral("QTipoDePrecios"),
        QStringLiteral("SELECT EqEnTablaArticulos, Nombre\nFROM TipoDePrecios\nWHERE Activo\nORDER BY Tipo"));
}

QList<TOpcionLista> MarcasListaPrecio()
{
    return opciones(QStringLiteral("QMarcas"),
        QStringLiteral("SELECT Id_Marca, Marca\nFROM Articulos_Marcas\nWHERE (Estado = 20)\nORDER BY Marca"));
}

QList<TOpcionLista> ConjuntosListaPrecio()
{
    // The column order matters, since opciones reads the categories from the third and the code
    // from the fourth.
    return opciones(QStringLiteral("QConjuntos"),
        QStringLiteral("SELECT Id_Conjunto, CONCAT(CodConjunto, ' - ', Nombre)AS Nombre, ConjuntoRubros, CodConjunto\n"
                       "FROM Articulos_Conjuntos\nWHERE ")
            + GetFiltroSis(0x21, QString()) + QStringLiteral("\n      AND Activo\nORDER BY CodConjunto"));
}

// The surcharge comes first, then VAT, then internal taxes, and the currency last. With price 100,
// surcharge 10, no VAT, internal tax 5 percent, a fixed amount of 2 and RetunitFija 1, the result
// is 110 + 2 + 1 + 5.5 = 118.5. The fixed amounts receive no surcharge.
double PrecioDeLista(double precio, const TArticuloPrecioLista& articulo, const TRListaPrecio& lista,
    bool conImpuestosInternos, const std::function<double(QChar, QChar, double)>& convertirDivisa)
{
    double p = precio;
    if (lista.RecargoLista != 0)
        p *= 1 + lista.RecargoLista / 100;
    // Kept before VAT changes p, so the percentage tax is taken on the surcharged price alone.
    const double neto = p;
    const double impIntPorc = articulo.ImpIntPorc != 0 ? neto * articulo.ImpIntPorc / 100 : 0;
    if (lista.PreciosConIva)
        SumarIVASobreGravado(p, articulo.GravadoIVA, articulo.PorcentajeAlicuotaIVA);
    // Added after VAT, which therefore does not reach these amounts. The caller can leave them out
    // even when the list asks for them, as the labels do.
    if (conImpuestosInternos && lista.PreciosConImpuestos)
        p += articulo.ImpIntFijo + articulo.RetunitFija + impIntPorc;
    // A null or blank currency counts as 'P' on the article's side. Conversion is skipped when
    // both currencies are equal or no converter is given; it comes last so that the fixed taxes
    // are converted together with the price.
    const QChar desde = articulo.Divisa.isNull() || articulo.Divisa == u' ' ? QChar(u'P') : articulo.Divisa;
    const QChar hacia = lista.DivisaListado.isNull() ? QChar(u'P') : lista.DivisaListado;
    if (desde != hacia && convertirDivisa)
        p = convertirDivisa(desde, hacia, p);
    return p;
}

QString TituloListaDePrecios(const TRListaPrecio& lista, TArticulosOrdenadosX orden)
{
    QString titulo = lista.Titulo;
    switch (orden) {
    case ArtOrdXId:
        titulo += QStringLiteral(" Ordenados por Id_Articulo");
        break;
    case ArtOrdXCodigo:
        titulo += QStringLiteral(" Ordenados por Código");
        break;
    case ArtOrdXCodigoExt:
        titulo += QStringLiteral(" Ordenados por CodigoExtenso");
        break;
    case ArtOrdXDescripcion:
        titulo += QStringLiteral(" Ordenados por Descripción");
        break;
    case ArtOrdXOrden:
        titulo += QStringLiteral(" Ordenados por Orden - Código");
        break;
    // This order adds no text to the title.
    case ArtOrdXMayorImporte:
        break;
    }
    // The date is mentioned only when the list filters by it, matching the condition in
    // consultaArticulosOri.
    if (!EsFechaNula(lista.SoloConPreciosModifDesde))
        titulo += QStringLiteral(" Precios desde ") + lista.SoloConPreciosModifDesde.toString(QStringLiteral("dd-MM-yy"));
    return titulo;
}

QString SubtituloListaDePrecios(const TRListaPrecio& lista)
{
    return QStringLiteral("Precios ")
        + (lista.PreciosConIva ? QStringLiteral("con I.V.A. ") : QStringLiteral("sin I.V.A. "))
        + (lista.PreciosConImpuestos ? QStringLiteral("con Impuestos Int.y con Ret.unit")
                                     : QStringLiteral("sin Impuestos Int.y sin Ret.unit"));
}

namespace {

// Declared ahead because the public function that numbers the rows calls it before its definition.
bool filasListaDePrecios(const TRListaPrecio& l, TArticulosOrdenadosX orden, QList<TFilaListaPrecio>& filas);

} // namespace

bool FilasListaDePrecios(const TRListaPrecio& l, TArticulosOrdenadosX orden, QList<TFilaListaPrecio>& filas)
{
    if (!filasListaDePrecios(l, orden, filas))
        return false;
    // Rows are numbered afresh in every innermost group, as each group reads its articles anew.
    for (int i = 0; i < filas.size(); ++i) {
        TFilaListaPrecio& f = filas[i];
        // A row continues its group when set, category and brand keys equal those of the row
        // before; keys A, A, B give 1, 2, 1. This relies on the rows of a group being adjacent. In
        // a plain list the keys keep their defaults, so the numbers run straight through.
        const bool mismoGrupo = i > 0 && filas.at(i - 1).idConjunto == f.idConjunto
            && filas.at(i - 1).claveRubro == f.claveRubro && filas.at(i - 1).claveMarca == f.claveMarca;
        f.numero = mismoGrupo ? filas.at(i - 1).numero + 1 : 1;
    }
    return true;
}

namespace {

// Builds one of three layouts: plain, by brand, or by set and category. Rows are added only after
// the reads that can fail have succeeded, so a false answer leaves filas empty. True with no rows
// means that nothing matched.
bool filasListaDePrecios(const TRListaPrecio& l, TArticulosOrdenadosX orden, QList<TFilaListaPrecio>& filas)
{
    filas.clear();
    const QString formato = GetFormatoPrecio();
    const QString ori = consultaArticulosOri(l, false);
    QList<TArticuloLista> articulos;

    if (!l.AgrupaXConjYRubros && !l.AgrupaXMarca) {
        // A range that names no category selects nothing (never "IN ()").
        const QString rubros = ExpandirRangos(l.Rubros);
        if (rubros.isEmpty())
            return true;
        if (!leerArticulos(ori + QStringLiteral("\n  AND (A.Rubro IN(") + rubros + QStringLiteral("))")
                    + clausulaOrden(QString(), orden),
                articulos))
            return false;
        for (const TArticuloLista& a : std::as_const(articulos))
            filas << filaDeArticulo(l, a, formato);
        return true;
    }

    if (!l.AgrupaXConjYRubros) {
        // Brands alone: every brand by name, the list's categories have no effect.
        QList<std::tuple<int, int, QString>> marcas;
        if (!leerMarcas(false, marcas)
            || !leerArticulos(ori + clausulaOrden(QStringLiteral("IFNULL(A.Id_Marca, 0)"), orden), articulos))
            return false;
        // Holds positions in articulos, in the order the query gave them, so the chosen order
        // survives within each brand. The order of the brands comes from marcas, since a QHash has
        // none.
        QHash<int, QList<int>> porMarca;
        for (int i = 0; i < articulos.size(); ++i)
            porMarca[articulos.at(i).idMarca] << i;
        for (const auto& [rubro, idMarca, nombre] : std::as_const(marcas)) {
            for (int i : porMarca.value(idMarca)) {
                TFilaListaPrecio f = filaDeArticulo(l, articulos.at(i), formato);
                // Category 0 stands in the key because this layout does not separate by category.
                f.claveMarca = claveMarca(0, idMarca);
                f.marcaGrupo = nombre;
                filas << f;
            }
        }
        return true;
    }

    // Sets and their categories, and brands within each category when asked. The articles are read
    // once, by category, and handed to every set that names their category.
    QString sqlConjuntos = QStringLiteral("SELECT Id_Conjunto, CodConjunto, Nombre, ConjuntoRubros\n"
                                          "FROM Articulos_Conjuntos\nWHERE ")
        + filtroUsuario(QString()) + QStringLiteral("\n      AND NOT(CodConjunto = 0)");
    // A chosen set whose code is 0 limits nothing, so the list then covers every set in scope.
    if (l.IdConjunto != 0 && GetCodConjunto(l.IdConjunto) != 0)
        sqlConjuntos += QStringLiteral("\n    AND(Id_Conjunto = ") + SqlInt(l.IdConjunto) + u')';
    struct TConjunto {
        int id;
        QString texto;
        QString rubros;
    };
    QList<TConjunto> conjuntos;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("QConjuntos"));
        if (!q.ejecutar(sqlConjuntos + QStringLiteral("\nORDER BY CodConjunto")))
            return false;
        while (q.siguiente())
            conjuntos.append({ q.valor(0).toInt(), q.valor(1).toString() + QStringLiteral("  ") + q.valor(2).toString(),
                q.valor(3).toString() });
    }
    if (conjuntos.isEmpty())
        return true;

    QList<std::tuple<int, int, QString>> marcas;
    // Without grouping by brand marcas stays empty and the brand map below is not used.
    if (l.AgrupaXMarca && !leerMarcas(true, marcas))
        return false;
    // Appending keeps the name order that leerMarcas gave within each category.
    QHash<int, QList<std::pair<int, QString>>> marcasDeRubro;
    for (const auto& [rubro, idMarca, nombre] : std::as_const(marcas))
        marcasDeRubro[rubro].append({ idMarca, nombre });

    if (!leerArticulos(ori + clausulaOrden(QStringLiteral("A.Rubro"), orden), articulos))
        return false;
    // Both maps hold positions in articulos, which must not change from here on. Each article is
    // entered in both, once by category and once by category and brand.
    QHash<int, QList<int>> porRubro;
    QHash<QString, QList<int>> porRubroYMarca;
    for (int i = 0; i < articulos.size(); ++i) {
        porRubro[articulos.at(i).rubro] << i;
        porRubroYMarca[claveMarca(articulos.at(i).rubro, articulos.at(i).idMarca)] << i;
    }

    // A category missing from this table still gets its rows, with an empty name.
    QHash<int, QString> nombresRubros;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("QRubros"));
        if (!q.ejecutar(QStringLiteral("SELECT CodRubro, Nombre\nFROM Articulos_Rubros")))
            return false;
        while (q.siguiente())
            nombresRubros.insert(q.valor(0).toInt(), q.valor(1).toString());
    }

    for (const TConjunto& c : std::as_const(conjuntos)) {
        TConjunto2048 rubrosConjunto;
        // A set is passed over when its categories are blank, cannot be parsed or hold no
        // articles. The parse has to come before the loop because it fills rubrosConjunto.
        if (c.rubros.trimmed().isEmpty() || !ConjuntoDesdeTexto(c.rubros, rubrosConjunto)
            || GetCantArticulosEnRubros(c.rubros) == 0)
            continue;
        // Going through the numbers in ascending order gives the categories' order within the set.
        // A category named by two sets gives its articles twice, once under each set.
        for (int rubro = 0; rubro < 2048; ++rubro) {
            if (!rubrosConjunto.contiene(rubro))
                continue;
            // Adds the articles at the given positions under the current set and category. It
            // captures both by reference, so it is only meant for this pass of the loop.
            auto agregar = [&](const QList<int>& indices, const QString& clave, const QString& nombreMarca) {
                for (int i : indices) {
                    TFilaListaPrecio f = filaDeArticulo(l, articulos.at(i), formato);
                    f.idConjunto = c.id;
                    f.conjunto = c.texto;
                    f.claveRubro = rubro;
                    f.codRubro = rubro;
                    f.nombreRubro = nombresRubros.value(rubro);
                    f.claveMarca = clave;
                    f.marcaGrupo = nombreMarca;
                    filas << f;
                }
            };
            if (!l.AgrupaXMarca) {
                // The empty brand key makes the category the innermost group for numbering.
                agregar(porRubro.value(rubro), QString(), QString());
                continue;
            }
            for (const auto& [idMarca, nombre] : marcasDeRubro.value(rubro)) {
                const QString clave = claveMarca(rubro, idMarca);
                // A brand with no listed article finds no positions and adds nothing.
                agregar(porRubroYMarca.value(clave), clave, nombre);
            }
        }
    }
    return true;
}

} // namespace

bool ImprimirEtiquetasListaDePrecios(int idListaPrecio, TArticulosOrdenadosX orden, int idComprobante)
{
    namespace G = GanchosEtiquetasPrecios;
    // Checked before anything is read or loaded, so a missing hook has no side effects.
    if (idListaPrecio == 0 || !G::cargaFormularioEtiqueta || !G::etiquetasPorHoja || !G::largoTextosEtiqueta
        || !G::limpiaValoresFormulario || !G::setVariableFormulario || !G::imprimeFormulario)
        return false;
    TRListaPrecio l;
    // Only lists of the label type can be printed here.
    if (!LeerListaPrecio(idListaPrecio, l) || l.TipoLista != kListaEtiquetas)
        return false;
    if (idComprobante != 0) {
        // One row of ArtsTmp per unit of each line of the document.
        const bool ok = kSql.ejecuta(QStringLiteral("MyQExec"), QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ArtsTmp;"))
            && kSql.ejecuta(QStringLiteral("MyQExec"),
                QStringLiteral("CREATE TEMPORARY TABLE ArtsTmp(Id_Articulo BIGINT(20) DEFAULT NULL);"))
            && kSql.ejecuta(QStringLiteral("MyQExec"),
                QStringLiteral("SELECT LoopINSERTArtsTmpxCantidad(Id_Articulo, Cantidad)\nFROM Ventas\n"
                               "WHERE (Id_Comprobante = ")
                    + SqlInt(idComprobante) + QStringLiteral(");"));
        if (!ok)
            return false;
    }
    // Once the form is loaded, every way out below goes through descargar.
    if (!G::cargaFormularioEtiqueta(l.NroEtiFomrsIni))
        return false;

    auto descargar = [] {
        if (G::descargaFormulario)
            G::descargaFormulario();
    };
    const int porHoja = G::etiquetasPorHoja();
    const int largo = G::largoTextosEtiqueta();
    // A form without label positions would never get past its first article.
    if (porHoja <= 0) {
        descargar();
        return false;
    }

    // Labels read the plain article query, grouped lists included: the grouping belongs to the
    // printed list's bands.
    QList<TArticuloLista> articulos;
    const QString rubros = ExpandirRangos(l.Rubros);
    const bool agrupada = l.AgrupaXConjYRubros || l.AgrupaXMarca;
    // A document chooses its own articles, so with one an empty range only means no category
    // condition. Without a document there is nothing to select.
    if (rubros.isEmpty() && idComprobante == 0) {
        descargar();
        // Only a list without grouping tells the user that there was no result.
        if (!agrupada)
            MsjSinResultado(0);
        return false;
    }
    QString sql = consultaArticulosOri(l, idComprobante != 0);
    // For a document this narrows its articles further, when the list names categories.
    if (!rubros.isEmpty())
        sql += QStringLiteral("\n  AND (A.Rubro IN(") + rubros + QStringLiteral("))");
    if (!leerArticulos(sql + clausulaOrden(QString(), orden), articulos)) {
        descargar();
        return false;
    }
    if (articulos.isEmpty()) {
        descargar();
        if (!agrupada)
            MsjSinResultado(0);
        return false;
    }

    // Values are cleared before the first page and after each one. With 10 labels at 4 per page
    // the last page fills only positions 1 and 2, and 3 and 4 would otherwise repeat the previous
    // page.
    G::limpiaValoresFormulario();
    int pagina = 1;
    int siguiente = 0;
    while (siguiente < articulos.size()) {
        // Both conditions are needed: the first ends a full page, the second a last page that is
        // only partly filled. siguiente moves on only here, which is why porHoja must be above 0.
        for (int n = 1; n <= porHoja && siguiente < articulos.size(); ++n, ++siguiente) {
            const TArticuloLista& a = articulos.at(siguiente);
            // Each position of the form has its own variables, told apart by this ending:
            // EtiArtDescripcion_1, EtiArtDescripcion_2 and so on.
            const QString sufijo = QString::number(n);
            G::setVariableFormulario(QStringLiteral("EtiArtCodigoArticulo_") + sufijo, 0, a.codigo, 2);
            G::setVariableFormulario(QStringLiteral("EtiArtCodBarrasArticulo_") + sufijo, 0, a.codigoExtenso, 2);
            G::setVariableFormulario(QStringLiteral("EtiArtDescripcion_") + sufijo, 0, a.descripcion.left(largo), 2);
            // Starts at 1 because index 0 is the last purchase cost, which does not go on the
            // labels. All six sale prices are set, whatever columns the list has active, and
            // internal taxes are left out by the false argument.
            for (int k = 1; k <= 6; ++k)
                G::setVariableFormulario(QStringLiteral("EtiArtPrecioVenta%1_").arg(k) + sufijo, 0,
                    PrecioDeLista(a.precios[k], a.datos, l, false, convertir), 2);
            G::setVariableFormulario(QStringLiteral("EtiArtMarcaArticulo_") + sufijo, 0, a.marca.left(largo), 2);
        }
        // The name carries the page number, counted from 1, so each page of the same list gets a
        // different one.
        G::imprimeFormulario(l.Titulo + QStringLiteral("_Pag") + QString::number(pagina));
        ++pagina;
        G::limpiaValoresFormulario();
    }
    descargar();
    return true;
}
