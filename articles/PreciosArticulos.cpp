/*
 * Looks up, computes and stores an article's prices, costs and last-purchase data. A price type
 * goes through two steps before it can choose a price: the list of active types gives a column
 * name, and kColumnasPrecio turns that name into a known article column or into nothing. The
 * look-up by query and the one on a record in memory share these steps, so both pick the same
 * column. The purchase-history getters share one query, whose invoice kinds come from a hook that
 * has to be filled first. The date writers compare dates inside the UPDATE itself, so an older
 * date changes no row.
 */
#include "PreciosArticulos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace GanchosPreciosArticulos {
std::function<SetOfTipoComprobante()> facturasCompra;
} // namespace GanchosPreciosArticulos

namespace {

// Has to stand before kSql, which is built from it: objects of one source file are initialised in
// the order they are written.
const QString kPropietario = QStringLiteral("PreciosArticulos");

const SentenciasSQL kSql(kPropietario);

// The catalogue row of an active price type: found, and its column as stored.
bool columnaTipoActivo(quint8 tipo, QString& columna)
{
    // Without the data module no type counts as active, and the price look-ups then answer 0.
    if (!DtMod)
        return false;
    QSqlQueryModel* tipos = DtMod->MyQTipPrecios();
    // A list that was never opened answers that it can fetch more and then fetches nothing.
    for (int antes = -1; tipos->canFetchMore() && tipos->rowCount() > antes;) {
        // rowCount covers only the rows fetched so far, so the model is read to its end before the
        // search. Starting at -1 lets the first pass run on an empty model; a pass that adds no
        // row ends the loop.
        antes = tipos->rowCount();
        tipos->fetchMore();
    }
    for (int fila = 0; fila < tipos->rowCount(); ++fila) {
        const QSqlRecord r = tipos->record(fila);
        // A type whose column name is blank still counts as found; the caller then reports it as
        // an invalid column instead of treating the type as inactive.
        if (r.value(QStringLiteral("Tipo")).toInt() == tipo) {
            columna = r.value(QStringLiteral("EqEnTablaArticulos")).toString();
            return true;
        }
    }
    return false;
}

// A column of the newest purchase-invoice line of the article from the company.
QVariant ultimaCompra(const QString& columna, int idArticulo, int idEmpresa)
{
    // The hook is asked on each look-up, so the kinds in force at that moment apply.
    const SetOfTipoComprobante facturas = GanchosPreciosArticulos::facturasCompra
        ? GanchosPreciosArticulos::facturasCompra()
        : SetOfTipoComprobante {};
    const QString tipos = ConjuntoBytesATexto(facturas);
    // An empty IN list is not valid SQL, and no kind means no purchase.
    if (tipos.isEmpty())
        return {};
    // The latest date wins and the higher Id_Comprobante settles lines of the same date. The
    // column name enters the statement as it stands, so callers pass fixed names, not text from
    // data.
    return kSql.valor(QStringLiteral("MyQGen"),
        QStringLiteral("SELECT ") + columna + QStringLiteral(" AS Result\nFROM Ventas\nWHERE (Id_Articulo = ")
            + QString::number(idArticulo) + QStringLiteral(")\n      AND(Id_Empresa = ")
            + QString::number(idEmpresa) + QStringLiteral(")\n      AND(TipoComprobante IN(") + tipos
            + QStringLiteral("))\n      AND") + GetFiltroPtoVtaDenegados(97, QString())
            + QStringLiteral("\nORDER BY Fecha DESC, Id_Comprobante DESC\nLIMIT 1;"));
}

} // namespace

namespace {

// The article's price columns, each with its field of the record.
struct TColumnaPrecio {
    // A pointer to member ties the column to its field, so one table serves both the SQL text and
    // a record in memory.
    QLatin1String nombre;
    double TRArticulo::*campo;
};
constexpr TColumnaPrecio kColumnasPrecio[] = {
    { QLatin1String("CostoUltimaCompra"), &TRArticulo::CostoUltimaCompra },
    { QLatin1String("PrecioVenta1"), &TRArticulo::PrecioVenta1 },
    { QLatin1String("PrecioVenta2"), &TRArticulo::PrecioVenta2 },
    { QLatin1String("PrecioVenta3"), &TRArticulo::PrecioVenta3 },
    { QLatin1String("PrecioVenta4"), &TRArticulo::PrecioVenta4 },
    { QLatin1String("PrecioVenta5"), &TRArticulo::PrecioVenta5 },
    { QLatin1String("PrecioVenta6"), &TRArticulo::PrecioVenta6 },
    { QLatin1String("CostoPromedio"), &TRArticulo::CostoPromedio },
};

} // namespace

// The answer is the table's own spelling, not the caller's: "precioventa1" comes back as
// "PrecioVenta1". PrecioArticuloXTipo depends on this, because it compares the result exactly.
QString ColumnaPrecioArticulo(const QString& eqEnTablaArticulos)
{
    for (const TColumnaPrecio& c : kColumnasPrecio)
        if (eqEnTablaArticulos.compare(c.nombre, Qt::CaseInsensitive) == 0)
            return c.nombre;
    return QString();
}

namespace {

// The article column of an active price type; empty when the type is inactive or unknown, and
// when its column is not a price column of the article (refused with an error box).
QString ColumnaDelTipoPrecio(quint8 tipoPrecio)
{
    QString eq;
    if (!columnaTipoActivo(tipoPrecio, eq))
        return {};
    // The catalogue is data anyone with table rights can edit; only a known price column may
    // become part of the statement.
    const QString columna = ColumnaPrecioArticulo(eq);
    // An inactive type has already left without a message; what arrives here is an active type
    // with an unusable column.
    if (columna.isEmpty())
        MsjError(QStringLiteral("El tipo de precio ") + QString::number(tipoPrecio)
            + QStringLiteral(" no indica una columna de precios de artículos válida: \"") + eq
            + QStringLiteral("\"."));
    return columna;
}

} // namespace

double GetPrecioArticuloXTipo(int idArticulo, quint8 tipoPrecio)
{
    const QString columna = ColumnaDelTipoPrecio(tipoPrecio);
    if (columna.isEmpty())
        return 0;
    return kSql
        .valor(QStringLiteral("MyQReal"),
            QStringLiteral("SELECT ") + columna + QStringLiteral(" AS Result\nFROM ") + GetTablaArticulos()
                + QStringLiteral("\nWHERE (Id_Articulo = ") + QString::number(idArticulo)
                + QStringLiteral(")\nLIMIT 1"))
        .toDouble();
}

double PrecioArticuloXTipo(const TRArticulo& a, quint8 tipoPrecio)
{
    // An empty column equals no name in the table, so the loop runs through and the answer is 0.
    const QString columna = ColumnaDelTipoPrecio(tipoPrecio);
    for (const TColumnaPrecio& c : kColumnasPrecio)
        if (columna == c.nombre)
            return a.*c.campo;
    return 0;
}

void PreciosDesdeCosto(TRArticulo& a, quint8 tipoPrecio, double costo)
{
    struct Precio {
        quint8 tipo;
        double TRArticulo::*precio;
        double TRArticulo::*recargo;
    };
    // Price types and price numbers do not run in step: type 5 is PrecioVenta4, but type 7 is
    // PrecioVenta5. The pairs therefore have to be listed instead of computed.
    static const Precio precios[] = {
        { 2, &TRArticulo::PrecioVenta1, &TRArticulo::Recargos1 },
        { 3, &TRArticulo::PrecioVenta2, &TRArticulo::Recargos2 },
        { 4, &TRArticulo::PrecioVenta3, &TRArticulo::Recargos3 },
        { 5, &TRArticulo::PrecioVenta4, &TRArticulo::Recargos4 },
        { 7, &TRArticulo::PrecioVenta5, &TRArticulo::Recargos5 },
        { 8, &TRArticulo::PrecioVenta6, &TRArticulo::Recargos6 },
    };
    // With cost 100 and Recargos3 at 30, type 4 sets PrecioVenta3 to 130 and leaves the other five
    // prices alone. Type 6 is not in the table, so uno stays false and all six are recomputed.
    bool uno = false;
    for (const Precio& p : precios)
        uno = uno || p.tipo == tipoPrecio;
    for (const Precio& p : precios)
        if (!uno || p.tipo == tipoPrecio)
            a.*p.precio = SumarPorcentaje(costo, a.*p.recargo);
}

void ActualizaPreciosDesdeCosto(int idArticulo, quint8 tipoPrecio, double costo)
{
    if (idArticulo == 0)
        return;
    // The whole record is read first because the whole record is saved afterwards; a partly filled
    // one would overwrite the other columns.
    TRArticulo a;
    if (!LeerArticulo(LeerArtXId, idArticulo, a))
        return;
    PreciosDesdeCosto(a, tipoPrecio, costo);
    ActualizaArticulo(a);
}

bool SetCostoUltimaCompraArticulo(int idArticulo, int idProveedor, double costo)
{
    // Having nothing to update, or no connection, counts as success, so false is left for a
    // statement that failed.
    if (idArticulo == 0 || !HayConexionPrograma())
        return true;
    QString sql = QStringLiteral("UPDATE ") + GetTablaArticulos()
        + QStringLiteral("\n  SET CostoUltimaCompra:= ") + SqlFloat(costo, 9);
    // Supplier 0 means the cost alone is written and the stored last supplier stays. Code and name
    // are cut to 10 and 60 characters before quoting, so the cut cannot break the quoted text.
    if (idProveedor != 0) {
        // A supplier that is not found leaves the article without one.
        TREmpresa proveedor;
        LeerEmpresa(LeerEmpXId, idProveedor, proveedor);
        sql += QStringLiteral(",\n      Id_UltProveedor  := ") + SqlInt(proveedor.IdEmpresa)
            + QStringLiteral(",\n      CodUltProveedor  := ") + SqlStr(proveedor.Codigo.left(10))
            + QStringLiteral(",\n      NomUltProveedor  := ") + SqlStr(proveedor.Nombre.left(60));
    }
    sql += QStringLiteral("\nWHERE (Id_Articulo = ") + QString::number(idArticulo) + QStringLiteral(");");
    return kSql.ejecuta(QStringLiteral("MySptTMP"), sql);
}

bool SetUltimaCompraArticulo(int idArticulo, int idProveedor, const QDate& fecha)
{
    if (idArticulo == 0)
        return true;
    const QString f = FechaSQL(fecha);
    const QString prov = QString::number(idProveedor);
    // The server checks the stored date and writes in one statement. A purchase entered late with
    // an older date matches no row, and the answer is still true because the statement ran.
    return kSql.ejecuta(QStringLiteral("MySptTMP"),
        QStringLiteral("UPDATE ") + GetTablaArticulos() + QStringLiteral("\n  SET FechaUltimaCompra:= ") + f
            + QStringLiteral(",\n      Id_UltProveedor  := ") + SqlInt(idProveedor)
            + QStringLiteral(",\n      CodUltProveedor  := (SELECT GetCodEmpresaXId(") + prov
            + QStringLiteral(")),\n      NomUltProveedor  := (SELECT GetNombreEmpresaXId(") + prov
            + QStringLiteral("))\nWHERE (Id_Articulo = ") + QString::number(idArticulo)
            + QStringLiteral(")AND\n      ((") + f
            + QStringLiteral(" > FechaUltimaCompra)OR(FechaUltimaCompra IS NULL));"));
}

bool SetFechaUltimaOperacionArticulo(int idArticulo, const QDate& fecha)
{
    if (idArticulo == 0)
        return true;
    const QString f = FechaSQL(fecha);
    // The same forward-only rule as in SetUltimaCompraArticulo, here for the date alone.
    return kSql.ejecuta(QStringLiteral("MySptTMP"),
        QStringLiteral("UPDATE ") + GetTablaArticulos() + QStringLiteral("\n  SET FechaUltimaOperacion:= ")
            + f + QStringLiteral("\nWHERE (Id_Articulo = ") + QString::number(idArticulo)
            + QStringLiteral(")AND\n      ((") + f
            + QStringLiteral(" > FechaUltimaOperacion)OR(FechaUltimaOperacion IS NULL));"));
}

void GetUltPorcDescuentoStrArticuloEmpresa(int idArticulo, int idEmpresa, QString& texto)
{
    texto = ultimaCompra(QStringLiteral("PorcDescuentoStr"), idArticulo, idEmpresa).toString();
}

double GetUltDescuentoArticuloEmpresa(int idArticulo, int idEmpresa)
{
    // No purchase gives an empty value, which becomes 0, the same answer as a purchase stored
    // without discount.
    return ultimaCompra(QStringLiteral("Descuento"), idArticulo, idEmpresa).toDouble();
}

double GetUltNetoGravadoArticuloEmpresa(int idArticulo, int idEmpresa)
{
    return ultimaCompra(QStringLiteral("NetoGravado"), idArticulo, idEmpresa).toDouble();
}

bool GetPrecioEspecialArticulo(int idListaPrecioEsp, int idArticulo, double& precio)
{
    if (idListaPrecioEsp == 0 || idArticulo == 0)
        return false;
    precio = kSql.valor(QStringLiteral("MyQReal"),
                     QStringLiteral("SELECT Precio AS Result\nFROM ListasPreciosEspecialesArticulos\nWHERE "
                                    "(Id_ListaPrecioEsp = ")
                         + QString::number(idListaPrecioEsp) + QStringLiteral(")AND(Id_Articulo = ")
                         + QString::number(idArticulo) + QStringLiteral(")AND NOT(Estado = 22)\nLIMIT 1;"))
                 .toDouble();
    // A stored price of 0 or less counts as having no special price, although precio has already
    // been overwritten by then.
    return precio > 0;
}

int GetUltIdActualPrecio()
{
    // MAX over an empty table gives NULL, which toInt turns into 0.
    return kSql
        .valor(QStringLiteral("MyQInt"),
            QStringLiteral("SELECT MAX(Id_ActualPrecio)AS Result\nFROM ActualPrecios"))
        .toInt();
}
