/*
 * Moves stock through the stored procedure InsertStock and reads it back with one query per
 * figure. The two article questions pass entidadDeStock as the company, so the session user's
 * binding decides their scope, while the dispatch total adds up active rows of Stock directly.
 * TextoStockPorDeposito joins the general figure and one per warehouse into a text, which
 * MostrarStockPorDeposito hands to the mostrarTexto hook. The last two functions create and read
 * the reasons of stock movements.
 */
#include "StockArticulos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "FiltroSis.h"
#include "Registros.h"
#include "qmkNumero.h"
#include "qmkString.h"


namespace GanchosStockArticulos {
std::function<void(const QString& titulo, const QString& texto)> mostrarTexto;
} // namespace GanchosStockArticulos

namespace {

// Must stay above kSql, whose constructor takes it: globals of one source file are initialised in
// order of definition.
const QString kPropietario = QStringLiteral("DtModArticulos");
const SentenciasSQL kSql(kPropietario);

double real(const QString& componente, const QString& sql)
{
    // A NULL result converts to 0, so callers cannot tell it from a balance of zero.
    return kSql.valor(componente, sql).toDouble();
}

// A user bound to the active own company sees its stock only; anyone else every company's.
qint64 entidadDeStock()
{
    return UsuarioActivo.FiltraSisXEntActiva ? GetIdEntidadActiva() : 0;
}

} // namespace

bool InsertarStock(int idDeposito, int idComprobante, int idArticulo, qint64 idEntidad, int idDespacho,
    int idLote, double cantidad)
{
    if (!HayConexionPrograma())
        return false;
    // The procedure's argument order is not this function's. Chained arg calls fill the lowest
    // marker left, so they must follow the procedure: warehouse 2, document 70, article 15,
    // company 5, no dispatch and no lot begin as CALL InsertStock(15,5,2,0,0,0,70, and end with
    // the signed quantity. The literal 0 is the serial number.
    const QString sql = QStringLiteral("CALL InsertStock(%1,%2,%3,%4,%5,0,%6,%7)")
                            .arg(idArticulo)
                            .arg(idEntidad)
                            .arg(idDeposito)
                            .arg(idDespacho)
                            .arg(idLote)
                            .arg(idComprobante)
                            .arg(SqlFloat(cantidad, 9));
    // A failed movement is reported with the server's error as well as answered: a document whose
    // stock did not move must not be saved without a word.
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    return q.ejecutar(sql);
}

double GetStockGralArticulo(int idArticulo)
{
    return real(QStringLiteral("MyQReal"),
        QStringLiteral("SELECT GetStockGral(%1, %2)AS Result").arg(entidadDeStock()).arg(idArticulo));
}

double GetStockDepositoArticulo(int idArticulo, int idDeposito)
{
    return real(QStringLiteral("MyQReal"),
        QStringLiteral("SELECT GetStockDeposito(%1, %2, %3)AS Result")
            .arg(entidadDeStock())
            .arg(idArticulo)
            .arg(idDeposito));
}

double GetStockArticuloDespacho(int idArticulo, int idDespacho)
{
    if (idDespacho == 0)
        return 0;
    // Active rows hold running balances, one per key, so they can be added: a key that went to 10
    // and then to 7 counts 7, not 17.
    QString sql = QStringLiteral("SELECT SUM(Stock) AS Result\nFROM Stock\nWHERE Activo\n");
    if (idArticulo != 0)
        sql += QStringLiteral("  AND(Id_Articulo = ") + QString::number(idArticulo) + QStringLiteral(")\n");
    sql += QStringLiteral("  AND(Id_Despacho = ") + QString::number(idDespacho)
        + QStringLiteral(")\nGROUP BY Activo");
    return real(QStringLiteral("MyQReal"), sql);
}

bool TextoStockPorDeposito(int idArticulo, QString& titulo, QString& texto)
{
    // Emptied before the checks and filled after the last one, so a false answer leaves no old or
    // half-built text with the caller.
    titulo.clear();
    texto.clear();
    if (idArticulo == 0 || !ManejaStockArticulo(idArticulo))
        return false;
    TRArticulo articulo;
    if (!LeerArticulo(LeerArtXId, idArticulo, articulo))
        return false;

    QString cuerpo = RellenarDerecha(QStringLiteral("Stock General"), 40, u' ') + QStringLiteral(" : ")
        + TextoImporte(GetStockGralArticulo(idArticulo)) + u'\n';
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDepositos"));
    if (!q.ejecutar(
            QStringLiteral("SELECT *\nFROM Depositos\nWHERE ") + GetFiltroPtoVtaDenegados(33, QString())))
        return false;
    // Each warehouse costs one more query, run while this result is still being read.
    while (q.siguiente()) {
        const QString nombre = u'(' + q.valor(QStringLiteral("Codigo")).toString() + QStringLiteral(") ")
            + q.valor(QStringLiteral("Nombre")).toString();
        const int idDeposito = q.valor(QStringLiteral("Id_Deposito")).toInt();
        cuerpo += RellenarDerecha(nombre, 40, u' ') + QStringLiteral(" : ")
            + TextoImporte(GetStockDepositoArticulo(idArticulo, idDeposito)) + u'\n';
    }
    titulo = QStringLiteral("Stock disponible de ") + articulo.Codigo + QStringLiteral(" - ")
        + articulo.Descripcion;
    texto = cuerpo;
    return true;
}

void MostrarStockPorDeposito(int idArticulo)
{
    QString titulo;
    QString texto;
    if (!TextoStockPorDeposito(idArticulo, titulo, texto) || !GanchosStockArticulos::mostrarTexto)
        return;
    GanchosStockArticulos::mostrarTexto(titulo, texto);
}

bool CreaTiposMovsStockPorDefecto(qint64 idEntidad)
{
    if (!HayConexionPrograma())
        return false;
    const QString entidad = SqlInt64(idEntidad);
    // A transfer needs a type per direction, hence the same reason with TRUE and FALSE. One arg
    // call replaces every %1. Nothing here looks for existing types, so the caller must;
    // AseguraTiposMovsStock counts first.
    return EjecutaSQL(kPropietario,
        QStringLiteral("INSERT INTO Stock_TipoMovimientos(Id_Entidad, IncStock, Motivo)VALUES\n"
                       "(%1, TRUE, 'Movimiento entre depositos'),\n"
                       "(%1, FALSE, 'Movimiento entre depositos'),\n"
                       "(%1, FALSE, 'Mortandad'),\n"
                       "(%1, FALSE, 'Destrucción')")
            .arg(entidad));
}

void GetMotivoTipoMovStock(quint16 idTipo, QString& motivo)
{
    motivo.clear();
    if (idTipo == 0 || !HayConexionPrograma())
        return;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQString"));
    if (q.ejecutar(QStringLiteral("SELECT Motivo AS Result\nFROM Stock_TipoMovimientos\nWHERE (Id_StkTMov = ")
            + QString::number(idTipo) + QStringLiteral(")\nLIMIT 1"))
        && q.siguiente())
        motivo = q.valor(QStringLiteral("Result")).toString();
}
