#include "ArticulosBusqueda.h"

#include "ConsultaPorPaginas.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EmpresasBusqueda.h"
#include "FiltroSis.h"
#include "ListaPorPaginas.h"
#include "PreciosArticulos.h"
#include "qmkString.h"

#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosMuestra");

const QString kDivisaSimbolo
    = QStringLiteral("(SELECT D.Abreviacion FROM Divisas AS D WHERE D.Codigo = A.Divisa)");
const QString kPorcTasaIVA = QStringLiteral(
    "(SELECT TI.PorcIVA FROM TasasIVA AS TI WHERE TI.Id_TasaIVA = A.Id_TasaIVA ORDER BY TI.Id_Entidad LIMIT 1)");
const QString kMarca
    = QStringLiteral("(SELECT AM.Marca FROM Articulos_Marcas AS AM WHERE AM.Id_Marca = A.Id_Marca LIMIT 1)");

bool letraDeBusqueda(QChar c)
{
    static const QString kAcentos = QStringLiteral("ÁÉÍÑÓÚáéíñóú");
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
        || kAcentos.contains(c);
}

} // namespace

QStringList PalabrasBusquedaArticulo(const QString& texto)
{
    QStringList palabras;
    const QStringList partes = texto.split(u' ', Qt::SkipEmptyParts);
    for (const QString& parte : partes) {
        QString palabra;
        for (QChar c : parte)
            if (letraDeBusqueda(c))
                palabra += c;
        if (!palabra.isEmpty())
            palabras << palabra;
    }
    return palabras;
}

QString SqlBaseArticulosMuestra(const TColumnasArticulosMuestra& c)
{
    const QString precio = ColumnaPrecioArticulo(c.columnaPrecio);
    if (precio.isEmpty())
        return QString();
    const QString columna = QStringLiteral("A.") + precio;
    QStringList sql { QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.Rubro,"),
        columna + QStringLiteral(" AS Precio,") };
    // GravadoIVA 0 divides by zero, which the server answers with NULL: no final price.
    if (c.conImpuestos)
        sql << QStringLiteral("(") + columna + QStringLiteral(" * (") + kPorcTasaIVA
                + QStringLiteral(" / A.GravadoIVA + 1))AS PrecioFinal,");
    else
        sql << columna + QStringLiteral(" AS PrecioFinal,");
    sql << kDivisaSimbolo + QStringLiteral(" AS DivisaSimbolo,");
    sql << (c.usaMarcas ? kMarca + QStringLiteral(" AS Marca,") : QStringLiteral("'' AS Marca,"));
    // The stock of the listed rows only, each one dive into the stock index: a grouped pass over
    // the whole stock cost more than a short list itself, and no less for a long one.
    sql << QStringLiteral("IFNULL((SELECT SUM(SI.Stock) FROM StockInx AS SI WHERE SI.Id_Articulo = A.Id_Articulo "
                          "AND SI.Estado = 20")
            + (c.idEntidad != 0 ? QStringLiteral(" AND SI.Id_Entidad = ") + QString::number(c.idEntidad) : QString())
            + QStringLiteral("), 0) AS Stock,");
    sql << (c.conUbicacion ? QStringLiteral("A.UbicacionFisica,") : QStringLiteral("' ' AS UbicacionFisica,"));
    sql << QStringLiteral("A.EsOferta,") << QStringLiteral("A.DescuentoFijo")
        << QStringLiteral("FROM Articulos AS A");
    return sql.join(u'\r');
}

namespace {

const QString kDesdeArticulos = QStringLiteral("FROM Articulos AS A");

// A search in two parts: what the keys hold (the typed text and the user's scope: each order has a
// key that holds the code columns or the description and the scope after the order), read first
// and narrow, and the other filters, checked on the row of each article found.
struct TPartesBusqueda {
    QStringList clave;
    QStringList resto;
    QString orden;
};

TPartesBusqueda PartesBusqueda(const TBusquedaArticulos& b)
{
    TPartesBusqueda p;
    if (b.por == TBuscaArticuloPor::Codigo) {
        p.clave << QStringLiteral("WHERE ((A.Codigo ") + SqlLikeContiene(b.texto)
                + QStringLiteral(")OR(A.CodigoExtenso ") + SqlLikeComienza(b.texto) + QStringLiteral("))");
    } else {
        const QStringList palabras = PalabrasBusquedaArticulo(b.texto);
        // A text made only of blanks and signs leaves no word: it lists as an empty box does,
        // rather than leaving the filters below without their WHERE.
        if (palabras.isEmpty())
            p.clave << QStringLiteral("WHERE (A.Descripcion LIKE '%%')");
        for (int i = 0; i < palabras.size(); ++i)
            p.clave << (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND "))
                    + QStringLiteral("(A.Descripcion LIKE ") + SqlStr(u'%' + palabras.at(i) + u'%') + u')';
    }
    const QString alcance = GetFiltroPtoVtaDenegados(
        b.soloActivos ? kFiltroArticulosActivos : kFiltroArticulosTodos, QStringLiteral("A."));
    if (!alcance.trimmed().isEmpty())
        p.clave << QStringLiteral("AND ") + alcance;

    if (b.esParaVenta != b.esParaCompra)
        p.resto << (b.esParaVenta ? QStringLiteral("A.EsPVenta") : QStringLiteral("A.EsPCompra"));
    if (!b.tipos.estaVacio())
        p.resto << QStringLiteral("(A.TipoArticulo IN (") + ConjuntoBytesATexto(b.tipos)
                + QStringLiteral("))");
    if (!b.rubrosIN.trimmed().isEmpty()) {
        // Only a list of numbers restricts by category; anything else finds nothing rather than
        // reaching the statement.
        const QString rubros = ListaIds(b.rubrosIN);
        p.resto << (rubros.isEmpty() ? QStringLiteral("FALSE")
                                     : QStringLiteral("A.Rubro IN (") + rubros + u')');
    }
    if (b.usaMarcas && b.idMarca != 0)
        p.resto << QStringLiteral("(A.Id_Marca = ") + QString::number(b.idMarca) + u')';

    // CodigoOrden is the code padded on the left to 20, kept in the row with a key of its own.
    if (b.orden == ArtOrdXCodigo)
        p.orden = QStringLiteral("A.CodigoOrden");
    else if (b.orden == ArtOrdXDescripcion)
        p.orden = QStringLiteral("A.Descripcion");
    else
        p.orden = QStringLiteral("A.Id_Articulo");
    return p;
}

QStringList Condiciones(const QStringList& condiciones)
{
    QStringList r;
    for (int i = 0; i < condiciones.size(); ++i)
        r << (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + condiciones.at(i);
    return r;
}

} // namespace

QString SqlBuscaArticulos(const QString& base, const TBusquedaArticulos& b)
{
    if (base.isEmpty() || !base.endsWith(kDesdeArticulos))
        return QString();
    const TPartesBusqueda p = PartesBusqueda(b);
    // The articles found come from the narrow keys in the list's order, each row read once by its
    // id; the id breaks ties, so the list can be read a page at a time.
    QStringList sql { base.chopped(kDesdeArticulos.size()) + QStringLiteral("FROM (SELECT A.Id_Articulo, ")
            + p.orden + QStringLiteral(" AS Orden"),
        kDesdeArticulos };
    sql << p.clave;
    sql << QStringLiteral(") AS B STRAIGHT_JOIN Articulos AS A ON (A.Id_Articulo = B.Id_Articulo)");
    sql << Condiciones(p.resto);
    sql << QStringLiteral("ORDER BY B.Orden, B.Id_Articulo");
    return sql.join(u'\r');
}

QString SqlCuentaArticulos(const TBusquedaArticulos& b)
{
    const TPartesBusqueda p = PartesBusqueda(b);
    QStringList sql;
    if (p.resto.isEmpty()) {
        sql << QStringLiteral("SELECT COUNT(*) AS Result") << kDesdeArticulos << p.clave;
    } else {
        sql << QStringLiteral("SELECT COUNT(*) AS Result") << QStringLiteral("FROM (SELECT A.Id_Articulo")
            << kDesdeArticulos << p.clave
            << QStringLiteral(") AS B STRAIGHT_JOIN Articulos AS A ON (A.Id_Articulo = B.Id_Articulo)")
            << Condiciones(p.resto);
    }
    return sql.join(u'\r');
}

bool AbrirBusquedaArticulos(QSqlQueryModel* modelo, const QString& sql)
{
    if (!DtMod || !modelo || sql.isEmpty())
        return false;
    return DtMod->AbrirModelo(modelo, sql, QStringLiteral("MyQArticulos"));
}

bool AbrirBusquedaArticulos(TConsultaPorPaginas* modelo, const QString& sql, const QString& sqlCuenta)
{
    if (!DtMod || !modelo || sql.isEmpty())
        return false;
    return AbrirListaPorPaginas(modelo, kPropietario, QStringLiteral("MyQArticulos"), SqlPaginaAlFinal(sql),
        sqlCuenta, kFilasPaginaArticulos);
}

QSqlRecord LeerDetalleArticuloMuestra(int idArticulo)
{
    if (!DtMod || idArticulo == 0)
        return QSqlRecord();
    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQArticulosDetalle"));
    const QString sql = QStringLiteral(
        "SELECT A.Rubro, %1 AS DivisaSimbolo, A.PrecioVenta1, A.PrecioVenta2, A.PrecioVenta3,\r"
        "A.CostoUltimaCompra, A.RubroComision, A.Recargos1, A.Recargos2, A.Recargos3,\r"
        "A.FechaUltimaCompra, A.FechaCambioPrecio, A.FechaUltimoCambio\r"
        "FROM Articulos AS A\rWHERE (A.Id_Articulo = %2)")
                            .arg(kDivisaSimbolo)
                            .arg(idArticulo);
    if (!q.ejecutar(sql) || !q.siguiente())
        return QSqlRecord();
    return q.registro();
}

bool AbrirMarcasArticulosMuestra(QSqlQueryModel* modelo)
{
    if (!DtMod || !modelo)
        return false;
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT 0 AS Id_Marca, 'Sin Marca'AS Marca UNION SELECT Id_Marca, Marca FROM "
                       "Articulos_Marcas WHERE (Estado = 20)"),
        QStringLiteral("MyQMarcas"));
}
