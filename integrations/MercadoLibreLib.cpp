/*
 * Turns the seller's marketplace orders into local customers and order documents, later invoices
 * those documents, and feeds the screens that list both. A synchronisation reads the order search
 * page by page, fills one TRMLOrder from up to three JSON answers, stages the new ones in the
 * temporary table TMP_MLOrder and makes one document per pack, each in its own transaction. The
 * written ML_Config row is the lock between workstations, and ML_RelOrdersComps ties an order or
 * pack to its document, so it decides what counts as already imported. Config must be loaded
 * through LeerMLConfig before any document is made, because points of sale, default articles and
 * customer codes come from it.
 */
#include "MercadoLibreLib.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesDetalle.h"
#include "Empresas.h"
#include "FacturarXParametro.h"
#include "FiltroSis.h"
#include "GrabarComprobante.h"
#include "LecturasEnCache.h"
#include "ScriptSQL.h"
#include "Txt.h"
#include "VolcadoQueryDebug.h"
#include "ZtWinReg.h"
#include "qmkFecha.h"
#include "qmkGanchos.h"
#include "qmkLog.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace GanchosMercadoLibre {
// Both hooks start empty and are called only through the two wrappers below, which test them
// first: calling an empty std::function throws std::bad_function_call. A synchronisation without a
// screen therefore runs with nothing set.
std::function<void(const QString& caption, int posicion, int fin)> progreso;
std::function<void()> ocultarProgreso;
} // namespace GanchosMercadoLibre

namespace {

const QString kPropietario = QStringLiteral("DtModMercadoLibre");
// Sent as the search's "limit" only. The paging moves on by the number of orders really received,
// so a server that answers with fewer per page causes no gap.
constexpr int kOrdenesPorPagina = 50;
// Given to an order document once it is invoiced; FacturarPedidoML refuses a document that already
// has it. The query texts below write the same state as a literal 7, so a change here must be made
// there too.
constexpr quint8 kEstadoFacturado = 7;
// Rows in this state count as gone: the look-ups and lists below leave them out with a literal 22,
// which has to stay equal to this constant.
constexpr quint8 kEstadoBorrado = 22;

// The module's only instance, kept as a function-local static so that it does not depend on the
// initialisation order of other source files. It is returned by reference because callers fill it
// and reset it; it holds null until the free LeerMLConfig has run.
std::unique_ptr<TDtModMercadoLibre>& instancia()
{
    static std::unique_ptr<TDtModMercadoLibre> dt;
    return dt;
}

void progreso(const QString& caption, int posicion, int fin)
{
    if (GanchosMercadoLibre::progreso)
        GanchosMercadoLibre::progreso(caption, posicion, fin);
}

void ocultarProgreso()
{
    if (GanchosMercadoLibre::ocultarProgreso)
        GanchosMercadoLibre::ocultarProgreso();
}

// Asked for at each statement instead of being stored. TMP_MLOrder, TMP_MLPedidos, the
// transactions and the row locks belong to one server session, so the statements that work
// together must all reach the same connection.
QSqlDatabase db()
{
    return Ganchos::Conexion();
}

// The values take the place of the question marks in their order, so text that came from the
// marketplace needs no quoting here. The statements that are built as whole text instead pass it
// through SqlStr or reduce it to digits.
bool Ejecuta(
    const QString& componente, const QString& sql, const QVariantList& valores = {}, int* filas = nullptr)
{
    return EjecutaSQLConValores(db(), sql, valores, kPropietario, componente, filas);
}

// An invalid QVariant converts silently to "" or 0. Callers for whom that is a good enough answer
// convert at once; one that must tell a missing row from a real 0 has to test isValid first, as
// FacturarPedidoML does.
QVariant Valor(const QString& componente, const QString& sql, const QVariantList& valores = {})
{
    return ValorSQL(db(), sql, valores, kPropietario, componente);
}

// A script's failure is reported with its owner, like every statement's.
bool Script(const QString& componente, const QString& texto)
{
    ResultadoScript r;
    if (EjecutaScriptSQL(db(), texto, false, 0, &r))
        return true;
    ReportaErrorSQL(kPropietario + u'.' + componente, r.nroError, r.mensaje());
    return false;
}

// Numbers of the marketplace arrive as JSON writes them, with ".".
double numero(const QString& texto)
{
    // An amount the marketplace writes as "1e400" or "inf" is no amount: it counts as one that does
    // not read (0), instead of stopping the whole synchronisation when it is written.
    const double v = QString(texto).trimmed().replace(u',', u'.').toDouble();
    return std::isfinite(v) ? v : 0;
}

// The lengths given by the callers below follow the VARCHAR widths of kScriptTMP, so an overlong
// title or name is cut here instead of being refused by the server. left() counts UTF-16 units,
// which are never fewer than the characters the column counts, so the cut text fits.
QString corto(const QString& texto, int largo)
{
    return texto.left(largo);
}

// The leading DROP lets the script run again for each page and leaves the table empty. The
// auto-increment key records the order of insertion, which CrearComprobantesML sorts by to find
// the first row of each pack. Quantity and prices stay as the marketplace's text and become
// numbers only when the document's lines are built.
const QString kScriptTMP = QStringLiteral(
    "DROP TEMPORARY TABLE IF EXISTS TMP_MLOrder;\n"
    "CREATE TEMPORARY TABLE TMP_MLOrder(Id_TMP_MLOrder BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Pack_ID VARCHAR(120), Id_Order VARCHAR(20), Id_Comp BIGINT UNSIGNED, Tipo_Comp SMALLINT UNSIGNED, "
    "Fecha_Alta DATETIME, Forma_Pago_ML SMALLINT UNSIGNED, SKU_Articulo VARCHAR(20), Articulo VARCHAR(120), "
    "Quantity VARCHAR(20), Unit_Price VARCHAR(20), Full_Unit_Price VARCHAR(20), Shipping_Cost DECIMAL(10,2), "
    "Sale_Fee DECIMAL(10,2), Id_Buyer VARCHAR(20), Buyer_Nickname VARCHAR(80), Buyer_FirstName VARCHAR(80), "
    "Buyer_LastName VARCHAR(80), Buyer_Email VARCHAR(80), Buyer_DocType VARCHAR(10), Buyer_DocNumber "
    "VARCHAR(20), "
    "Buyer_STREETNAME VARCHAR(60), Buyer_STREETNUMBER VARCHAR(60), Buyer_ZIPCODE VARCHAR(20), "
    "Buyer_BUSINESSNAME VARCHAR(80), Buyer_TAXPAYER_TYPE_ID VARCHAR(60), Buyer_CITYNAME VARCHAR(80), "
    "Buyer_STATENAME VARCHAR(60), File_ID VARCHAR(60), Estado_ML SMALLINT UNSIGNED, Estado SMALLINT "
    "UNSIGNED);");

// Reverse of FilaTMPMLOrder. Columns are found by name, without regard to case, so their position
// in SELECT * does not matter; a NULL becomes 0 or an empty text. A field added to TRMLOrder has
// to be added in the script, the INSERT's column list, FilaTMPMLOrder and here.
TRMLOrder ordenDeFila(const QSqlRecord& f)
{
    TRMLOrder r;
    r.IdOrder = f.value(QStringLiteral("Id_Order")).toString();
    r.IdComprobante = f.value(QStringLiteral("Id_Comp")).toLongLong();
    r.TipoComprobante = quint16(f.value(QStringLiteral("Tipo_Comp")).toUInt());
    r.FechaAlta = f.value(QStringLiteral("Fecha_Alta")).toDateTime();
    r.FormaPagoML = quint16(f.value(QStringLiteral("Forma_Pago_ML")).toUInt());
    r.SKU = f.value(QStringLiteral("SKU_Articulo")).toString();
    r.Articulo = f.value(QStringLiteral("Articulo")).toString();
    r.Quantity = f.value(QStringLiteral("Quantity")).toString();
    r.UnitPrice = f.value(QStringLiteral("Unit_Price")).toString();
    r.FullUnitPrice = f.value(QStringLiteral("Full_Unit_Price")).toString();
    r.ShippingCost = f.value(QStringLiteral("Shipping_Cost")).toDouble();
    r.SaleFee = f.value(QStringLiteral("Sale_Fee")).toDouble();
    r.IdBuyer = f.value(QStringLiteral("Id_Buyer")).toString();
    r.BuyerNickname = f.value(QStringLiteral("Buyer_Nickname")).toString();
    r.BuyerFirstName = f.value(QStringLiteral("Buyer_FirstName")).toString();
    r.BuyerLastName = f.value(QStringLiteral("Buyer_LastName")).toString();
    r.BuyerEmail = f.value(QStringLiteral("Buyer_Email")).toString();
    r.BuyerDocType = f.value(QStringLiteral("Buyer_DocType")).toString();
    r.BuyerDocNumber = f.value(QStringLiteral("Buyer_DocNumber")).toString();
    r.BuyerStreetName = f.value(QStringLiteral("Buyer_STREETNAME")).toString();
    r.BuyerStreetNumber = f.value(QStringLiteral("Buyer_STREETNUMBER")).toString();
    r.BuyerZipCode = f.value(QStringLiteral("Buyer_ZIPCODE")).toString();
    r.BuyerBusinessName = f.value(QStringLiteral("Buyer_BUSINESSNAME")).toString();
    r.BuyerTaxpayerTypeId = f.value(QStringLiteral("Buyer_TAXPAYER_TYPE_ID")).toString();
    r.BuyerCityName = f.value(QStringLiteral("Buyer_CITYNAME")).toString();
    r.BuyerStateName = f.value(QStringLiteral("Buyer_STATENAME")).toString();
    r.PackID = f.value(QStringLiteral("Pack_ID")).toString();
    r.FileID = f.value(QStringLiteral("File_ID")).toString();
    r.EstadoML = quint16(f.value(QStringLiteral("Estado_ML")).toUInt());
    r.Estado = quint16(f.value(QStringLiteral("Estado")).toUInt());
    return r;
}

// Reads by name because it serves two statements: the plain SELECT * of LeerMLConfig and the
// locked read of leerConocidas, where the columns c0, c1 and so on come before those of ML_Config.
TRMLConfig configDeFila(const QSqlRecord& f)
{
    TRMLConfig c;
    c.IdMLConfig = f.value(QStringLiteral("Id_MLConfig")).toInt();
    c.IdEntidad = f.value(QStringLiteral("Id_Entidad")).toLongLong();
    c.IdMLSeller = f.value(QStringLiteral("Id_MLSeller")).toLongLong();
    c.IdPtoVtaOrdersDef = f.value(QStringLiteral("Id_PtoVtaOrdersDef")).toInt();
    c.IdPtoVtaFacturasDef = f.value(QStringLiteral("Id_PtoVtaFacturasDef")).toInt();
    c.IdArticuloDef = f.value(QStringLiteral("Id_ArticuloDef")).toLongLong();
    c.IdArtCostoEnvioDef = f.value(QStringLiteral("Id_ArtCostoEnvioDef")).toLongLong();
    c.IdEmpresaDef = f.value(QStringLiteral("Id_EmpresaDef")).toLongLong();
    c.IdCatEmpresaDef = f.value(QStringLiteral("Id_CatEmpresaDef")).toLongLong();
    c.IdVendedorDef = f.value(QStringLiteral("Id_VendedorDef")).toInt();
    c.IdBancoMP = f.value(QStringLiteral("Id_BancoMP")).toLongLong();
    c.TipoPrecioDef = f.value(QStringLiteral("TipoPrecioDef")).toInt();
    c.SincroDiasAtras = f.value(QStringLiteral("SincroDiasAtras")).toInt();
    c.PrefijoCodClienteML = f.value(QStringLiteral("PrefijoCodClienteML")).toString();
    c.ProxNroCodClienteML = f.value(QStringLiteral("ProxNroCodClienteML")).toLongLong();
    c.Estado = f.value(QStringLiteral("Estado")).toInt();
    return c;
}

} // namespace

// Null until the free LeerMLConfig has created the instance, and again after
// LiberarDtModMercadoLibre. The module keeps ownership, so the pointer must not be deleted by the
// caller.
TDtModMercadoLibre* DtModMercadoLibre()
{
    return instancia().get();
}

// Pointers obtained earlier from DtModMercadoLibre dangle after this. The loaded settings and the
// province table go with the instance; the next call of the free LeerMLConfig builds a new one.
void LiberarDtModMercadoLibre()
{
    instancia().reset();
}

// The user's local data folder may not exist the first time the program runs, so it is made here;
// mkpath does nothing when it is already there.
QString ArchivoDepuracionML(const QString& nombre)
{
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(carpeta);
    return QDir(carpeta).filePath(nombre);
}

// Loads the active own company's settings into Config. The first pass normally finds the row; if
// there is none, a default one is inserted and the second pass reads it back, which brings its
// generated Id_MLConfig and the columns' defaults. A second miss answers false instead of
// inserting again. On any failure Config keeps what it had.
bool TDtModMercadoLibre::LeerMLConfig()
{
    const qint64 entidad = GetIdEntidadActiva();
    const QString sql
        = QStringLiteral("SELECT * FROM ML_Config\nWHERE (Id_Entidad = ?)\n      AND NOT(Estado = 22)\n"
                         "ORDER BY Id_MLConfig LIMIT 1");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQMLConfig"));
        if (!q.preparar(sql))
            return false;
        q.enlazar(0, entidad);
        if (!q.ejecutarPreparada())
            return false;
        if (q.siguiente()) {
            Config = configDeFila(q.registro());
            return true;
        }
        if (vuelta == 1)
            break;
        // A new row uses the company's first point of sale for both orders and invoices, and 0 as
        // default article and customer until the user chooses them in the settings.
        const int ptoVta = GetPrimerIdPtoVtaEntidad(entidad);
        if (!Ejecuta(QStringLiteral("MyQMLConfig"),
                QStringLiteral("INSERT INTO ML_Config (Id_Entidad, Id_PtoVtaOrdersDef, Id_PtoVtaFacturasDef, "
                               "Id_ArticuloDef, Id_EmpresaDef, Estado) VALUES (?, ?, ?, 0, 0, 20)"),
                { entidad, ptoVta, ptoVta }))
            return false;
    }
    return false;
}

// Writes the editable settings only: the own company, the seller id, TipoPrecioDef and Estado stay
// as stored. The days to go back are held between 0 and 127, so 200 is saved as 127 and -3 as 0.
// The next customer number is written as c carries it, so c should start from a current Config.
// The row is read again even after a failed update, so that Config shows what is really stored,
// while the answer is the update's own.
bool TDtModMercadoLibre::GrabarMLConfig(const TRMLConfig& c)
{
    const bool ok = Ejecuta(QStringLiteral("MyQMLConfig"),
        QStringLiteral(
            "UPDATE ML_Config SET Id_PtoVtaOrdersDef = ?, Id_PtoVtaFacturasDef = ?, Id_ArticuloDef = ?, "
            "Id_ArtCostoEnvioDef = ?, Id_EmpresaDef = ?, Id_CatEmpresaDef = ?, Id_VendedorDef = ?, "
            "Id_BancoMP = ?, SincroDiasAtras = ?, PrefijoCodClienteML = ?, ProxNroCodClienteML = ? "
            "WHERE (Id_MLConfig = ?)"),
        { c.IdPtoVtaOrdersDef, c.IdPtoVtaFacturasDef, c.IdArticuloDef, c.IdArtCostoEnvioDef, c.IdEmpresaDef,
            c.IdCatEmpresaDef, c.IdVendedorDef, c.IdBancoMP, qBound(0, c.SincroDiasAtras, 127),
            corto(c.PrefijoCodClienteML.trimmed().toUpper(), 5), c.ProxNroCodClienteML, c.IdMLConfig });
    LeerMLConfig();
    return ok;
}

// Relations in state 22 are ignored, so an order whose relation was deleted can be imported again.
// An id without digits is answered with false before any query.
bool TDtModMercadoLibre::ExisteOrdenML(const QString& idOrden)
{
    const QString n = SoloNumeros(idOrden);
    if (n.isEmpty())
        return false;
    return Valor(QStringLiteral("MyQString"),
               QStringLiteral(
                   "SELECT IF((COUNT(Id_RelOrderComp) > 0), 'Y', 'N')AS Result\nFROM ML_RelOrdersComps\n"
                   "WHERE (Id_OrderML = ?)AND NOT(Estado = 22);"),
               { n })
               .toString()
        == u"Y";
}

// An order without a pack is staged with its own id as pack, and the relation row keeps that.
// Asking here with the order's id therefore finds such an order too.
bool TDtModMercadoLibre::ExistePackML(const QString& packId)
{
    if (packId.isEmpty())
        return false;
    return Valor(QStringLiteral("MyQString"),
               QStringLiteral(
                   "SELECT IF((COUNT(Id_RelOrderComp) > 0), 'Y', 'N')AS Result\nFROM ML_RelOrdersComps\n"
                   "WHERE (PackID = ?)AND NOT(Estado = 22);"),
               { packId })
               .toString()
        == u"Y";
}

// Changes every relation row of the order. After invoicing there are two, one for the order
// document and one for the invoice, and both follow the marketplace's state.
bool TDtModMercadoLibre::SetEstadoMLPorOrden(const QString& idOrden, int estado)
{
    const QString n = SoloNumeros(idOrden);
    if (n.isEmpty())
        return false;
    return Ejecuta(QStringLiteral("MyQGen"),
        QStringLiteral("UPDATE ML_RelOrdersComps\n  SET EstadoML:= ?\nWHERE (Id_OrderML = ?)"),
        { estado, n });
}

// Has to run before each page's insert and on the same connection, as a temporary table is visible
// only to the session that made it.
bool TDtModMercadoLibre::CreaTMPMLOrder()
{
    return Script(QStringLiteral("MySptTMP"), kScriptTMP);
}

// The values are matched to columns by position alone, so their order must be that of the column
// list in InsertaTMPMLOrders. An order without a pack becomes a pack of its own: with IdOrder
// 2000004567 and an empty PackID the row is stored under pack 2000004567. That keeps packless
// orders from being grouped together under an empty pack.
QString FilaTMPMLOrder(const TRMLOrder& r)
{
    const QString pack = r.PackID.isEmpty() ? r.IdOrder : r.PackID;
    const QStringList valores { SqlStr(pack), SqlStr(r.IdOrder), SqlInt64(r.IdComprobante),
        SqlInt(r.TipoComprobante), FechaSQL(r.FechaAlta.date()), SqlInt(r.FormaPagoML), SqlStr(r.SKU),
        SqlStr(r.Articulo), SqlStr(r.Quantity), SqlStr(r.UnitPrice), SqlStr(r.FullUnitPrice),
        SqlFloat(r.ShippingCost, 2), SqlFloat(r.SaleFee, 2), SqlStr(r.IdBuyer), SqlStr(r.BuyerNickname),
        SqlStr(r.BuyerFirstName), SqlStr(r.BuyerLastName), SqlStr(r.BuyerEmail), SqlStr(r.BuyerDocType),
        SqlStr(r.BuyerDocNumber), SqlStr(r.BuyerStreetName), SqlStr(r.BuyerStreetNumber),
        SqlStr(r.BuyerZipCode), SqlStr(r.BuyerBusinessName), SqlStr(r.BuyerTaxpayerTypeId),
        SqlStr(r.BuyerCityName), SqlStr(r.BuyerStateName), SqlStr(r.FileID), SqlInt(r.EstadoML),
        SqlInt(r.Estado) };
    return u'(' + valores.join(QStringLiteral(", ")) + u')';
}

bool TDtModMercadoLibre::InsertaTMPMLOrder(const TRMLOrder& r)
{
    return InsertaTMPMLOrders({ r });
}

// One INSERT carries the whole page, and the order of the list becomes the order of the
// auto-increment key. An empty list returns early because VALUES with no rows is a syntax error.
// The rows are put in by a single arg call, so a "%1" inside an article's title is left as it is.
bool TDtModMercadoLibre::InsertaTMPMLOrders(const QList<TRMLOrder>& ordenes)
{
    if (ordenes.isEmpty())
        return true;
    QStringList filas;
    filas.reserve(ordenes.size());
    for (const TRMLOrder& r : ordenes)
        filas << FilaTMPMLOrder(r);
    return EjecutaSQL(db(), kPropietario, QStringLiteral("MyQGen"),
        QStringLiteral(
            "INSERT INTO TMP_MLOrder(Pack_Id, Id_Order, Id_Comp, Tipo_Comp, Fecha_Alta, Forma_Pago_ML, "
            "SKU_Articulo, Articulo, Quantity, Unit_Price, Full_Unit_Price, Shipping_Cost, Sale_Fee, "
            "Id_Buyer, "
            "Buyer_Nickname, Buyer_FirstName, Buyer_LastName, Buyer_Email, Buyer_DocType, Buyer_DocNumber, "
            "Buyer_StreetName, Buyer_StreetNumber, Buyer_ZipCode, Buyer_BusinessName, "
            "Buyer_Taxpayer_Type_Id, "
            "Buyer_CityName, Buyer_StateName, File_Id, Estado_ML, Estado)VALUES%1;")
            .arg(filas.join(QStringLiteral(",\n"))));
}

// A read without a lock, used to spare calls and to choose between updating and importing. A
// failed read gives an empty set, which treats every order as new; that makes no duplicates,
// because CrearComprobanteML asks again under the lock.
QSet<int> TDtModMercadoLibre::OrdenesConocidasML(const QList<TRMLOrder>& ordenes)
{
    QSet<int> conocidas;
    leerConocidas(ordenes, QString(), nullptr, conocidas);
    return conocidas;
}

// Answers, in one row, which of the given orders are already related, by order id or by pack.
// Order i becomes column ci and two values, so conocidas holds positions in the list, not ids.
// With cfg the same read also locks and returns the settings row, which requires an open
// transaction. False means an empty list, a failed statement or no settings row; conocidas is then
// empty.
bool TDtModMercadoLibre::leerConocidas(
    const QList<TRMLOrder>& ordenes, const QString& idConfig, TRMLConfig* cfg, QSet<int>& conocidas)
{
    conocidas.clear();
    if (ordenes.isEmpty())
        return false;
    // One column per order, each the same comparisons as the single look-ups (the values bound, so
    // the columns' collation decides as it does there); an order or pack that is empty matches
    // nothing, as there.
    QStringList columnas;
    QVariantList valores;
    for (int i = 0; i < ordenes.size(); ++i) {
        columnas << QStringLiteral(
            "(EXISTS(SELECT 1 FROM ML_RelOrdersComps WHERE (Id_OrderML = ?)AND NOT(Estado = 22))"
            " OR EXISTS(SELECT 1 FROM ML_RelOrdersComps WHERE (PackID = ?)AND NOT(Estado = 22)))AS c%1")
                        .arg(i);
        const QString orden = SoloNumeros(ordenes[i].IdOrder);
        const QString pack = ordenes[i].PackID;
        // An empty order or pack goes as NULL. Comparing a column with NULL is never true in SQL,
        // so that EXISTS finds nothing instead of matching rows stored with an empty text.
        valores << (orden.isEmpty() ? QVariant() : QVariant(orden))
                << (pack.isEmpty() ? QVariant() : QVariant(pack));
    }
    QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(",\n       "));
    // With the settings row the same statement takes its lock and reads it: the pack is looked at
    // under the lock it is made under.
    if (cfg)
        sql += QStringLiteral(", C.*\nFROM ML_Config AS C\nWHERE (C.Id_MLConfig = %1)\nFOR UPDATE")
                   .arg(idConfig);
    // Ids of digits only (the marketplace's) go quoted in the text, compared as the bound text
    // would be, sparing the statement's preparation; any other text is bound.
    const bool soloDigitos = std::all_of(valores.cbegin(), valores.cend(),
        [](const QVariant& v) { return v.isNull() || SoloNumeros(v.toString()) == v.toString(); });
    // With the settings row it is written first, in the same request when the text goes whole:
    // the lock is a row the transaction writes.
    const QString bloqueo = cfg
        ? QStringLiteral("UPDATE ML_Config SET Bloqueos = Bloqueos + 1 WHERE (Id_MLConfig = %1)").arg(idConfig)
        : QString();
    ConsultaSQL q(kPropietario, QStringLiteral("MyQString"));
    bool ok = false;
    if (soloDigitos) {
        QString texto;
        qsizetype desde = 0;
        // Each question mark is replaced in turn by its quoted digits or by NULL. The search goes
        // on after the last mark found, so with the values 11 and NULL the text reads (Id_OrderML
        // = '11') and then (PackID = NULL). This relies on the statement holding exactly one mark
        // per value.
        for (const QVariant& v : valores) {
            const qsizetype marca = sql.indexOf(u'?', desde);
            texto += sql.mid(desde, marca - desde)
                + (v.isNull() ? QStringLiteral("NULL") : u'\'' + v.toString() + u'\'');
            desde = marca + 1;
        }
        texto += sql.mid(desde);
        // With a lock two statements travel together, and the first result belongs to the UPDATE.
        // Moving to the next result is what reaches the SELECT's row; without it the reads below
        // would look at the wrong result.
        ok = bloqueo.isEmpty() ? q.ejecutar(texto)
                               : q.ejecutar(bloqueo + QStringLiteral(";\n") + texto) && q.siguienteResultado();
    } else if ((bloqueo.isEmpty() || EjecutaSQL(db(), kPropietario, QStringLiteral("MyQMLConfig"), bloqueo))
        && q.preparar(sql)) {
        for (int i = 0; i < valores.size(); ++i)
            q.enlazar(i, valores.at(i));
        ok = q.ejecutarPreparada();
    }
    // Without cfg the SELECT has no FROM and gives one row by itself. With cfg a missing row means
    // that the settings no longer exist, and the caller must not go on without its lock.
    if (!ok || !q.siguiente())
        return false;
    // The columns c0 onwards stand first in the row, ahead of C.*, so the list's position is also
    // the column's.
    for (int i = 0; i < ordenes.size(); ++i)
        if (q.valor(i).toInt() != 0)
            conocidas.insert(i);
    // These settings were read while holding the row, so the next customer number is current even
    // if another workstation used one after Config was loaded.
    if (cfg)
        *cfg = configDeFila(q.registro());
    return true;
}

// Groups the orders by state and sends one UPDATE per state. For the pairs (11, 5), (12, 9) and
// (11, 9), order 11 ends in 9, so a single statement sets 9 for 11 and 12. Ids without digits are
// skipped, and an empty list answers true without touching the database.
bool TDtModMercadoLibre::SetEstadosMLPorOrden(const QList<std::pair<QString, int>>& estados)
{
    // The last state given for an order is the one it keeps, as when they are written one by one.
    QHash<QString, int> ultimo;
    QStringList orden;
    for (const auto& [idOrden, estado] : estados) {
        const QString n = SoloNumeros(idOrden);
        if (n.isEmpty())
            continue;
        if (!ultimo.contains(n))
            orden << n;
        ultimo.insert(n, estado);
    }
    QMap<int, QStringList> porEstado;
    for (const QString& n : orden)
        porEstado[ultimo.value(n)] << n;
    bool ok = true;
    for (auto it = porEstado.cbegin(); it != porEstado.cend(); ++it) {
        // Digits only: quoted, they compare with the column as the single update's bound text does.
        QStringList ids;
        for (const QString& n : it.value())
            ids << u'\'' + n + u'\'';
        // The statement stands before "&& ok" so that it runs even when an earlier state failed.
        // Turned round, the first failure would stop the remaining updates.
        ok = EjecutaSQL(db(), kPropietario, QStringLiteral("MyQGen"),
                 QStringLiteral("UPDATE ML_RelOrdersComps\n  SET EstadoML:= %1\nWHERE (Id_OrderML IN (%2))")
                     .arg(it.key())
                     .arg(ids.join(QStringLiteral(", "))))
            && ok;
    }
    return ok;
}

void TDtModMercadoLibre::GetOrdersFromML()
{
    TServicioML servicio;
    GetOrdersFromML(servicio);
}

// Fills only what a search result offers: ids and creation date. The rest comes from
// OrdenMLDeOrden and OrdenMLDeFacturacion, which add to the same record. A pack given as the word
// "null" counts as no pack, otherwise unrelated orders would share one document.
void OrdenMLDeBusqueda(const QJsonObject& resultado, TRMLOrder& r)
{
    r.IdOrder = corto(TextoJSON(resultado, QStringLiteral("id")), 20);
    r.PackID = corto(TextoJSON(resultado, QStringLiteral("pack_id")), 120);
    if (r.PackID.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        r.PackID.clear();
    // The first ten characters are the date part: "2024-03-15T10:20:30.000-04:00" becomes
    // "20240315". The time of day and its offset are dropped, and the order is dated at midnight.
    const QString creada = TextoJSON(resultado, QStringLiteral("date_created")).left(10).remove(u'-');
    try {
        r.FechaAlta = QDateTime(FechaDesdeAAAAMMDD(creada), QTime(0, 0));
    } catch (const ErrorFecha&) {
        // Left invalid: the synchronisation passes over such an order instead of stopping.
        r.FechaAlta = QDateTime();
    }
}

// Adds the article, the amounts, the buyer and the delivery state from the full order. It reads
// the first item and the first payment; at(0) of an empty JSON array gives an undefined value, so
// an order without them ends with empty texts and amounts of 0 instead of failing.
void OrdenMLDeOrden(const QJsonObject& orden, TRMLOrder& r)
{
    const QString etiquetas = QString::fromUtf8(
        QJsonDocument(orden.value(QStringLiteral("tags")).toArray()).toJson(QJsonDocument::Compact));
    // The tags are searched as one compact text. The test has to be for "not_delivered", since
    // that word also contains "delivered" and a search for the shorter one would match both
    // states.
    r.EstadoML = ContieneTexto(etiquetas, QStringLiteral("not_delivered")) ? kEstadoMLNoEntregada : kEstadoMLEntregada;
    const QJsonObject renglon = orden.value(QStringLiteral("order_items")).toArray().at(0).toObject();
    const QJsonObject item = renglon.value(QStringLiteral("item")).toObject();
    r.SKU = corto(TextoJSON(item, QStringLiteral("seller_sku")).toLower(), 20);
    r.Articulo = corto(TextoJSON(item, QStringLiteral("title")), 120);
    r.Quantity = corto(TextoJSON(renglon, QStringLiteral("quantity")), 20);
    r.UnitPrice = corto(TextoJSON(renglon, QStringLiteral("unit_price")), 20);
    r.FullUnitPrice = corto(TextoJSON(renglon, QStringLiteral("full_unit_price")), 20);
    const QString comision = TextoJSON(renglon, QStringLiteral("sale_fee"));
    r.SaleFee = numero(comision.isEmpty() ? QStringLiteral("0.00") : comision);
    const QJsonObject comprador = orden.value(QStringLiteral("buyer")).toObject();
    r.IdBuyer = corto(TextoJSON(comprador, QStringLiteral("id")), 20);
    r.BuyerNickname = corto(TextoJSON(comprador, QStringLiteral("nickname")), 80);
    r.BuyerFirstName = corto(TextoJSON(comprador, QStringLiteral("first_name")), 80);
    r.BuyerLastName = corto(TextoJSON(comprador, QStringLiteral("last_name")), 80);
    const QJsonObject pago = orden.value(QStringLiteral("payments")).toArray().at(0).toObject();
    const QString envio = TextoJSON(pago, QStringLiteral("shipping_cost"));
    r.ShippingCost = numero(envio.isEmpty() ? QStringLiteral("0") : envio);
}

// The address and tax data come as a list of type and value pairs. Types not named here are
// ignored, and a repeated type keeps its last value. The document number matters most:
// CrearComprobanteML looks the customer up by it, and without one it adds a new customer.
void OrdenMLDeFacturacion(const QJsonObject& facturacion, TRMLOrder& r)
{
    const QJsonObject datos = facturacion.value(QStringLiteral("billing_info")).toObject();
    r.BuyerDocType = corto(TextoJSON(datos, QStringLiteral("doc_type")), 10);
    r.BuyerDocNumber = corto(TextoJSON(datos, QStringLiteral("doc_number")), 20);
    for (const QJsonValue& v : datos.value(QStringLiteral("additional_info")).toArray()) {
        const QJsonObject a = v.toObject();
        const QString tipo = TextoJSON(a, QStringLiteral("type"));
        const QString valor = TextoJSON(a, QStringLiteral("value"));
        if (tipo == u"STREET_NAME")
            r.BuyerStreetName = corto(valor, 60);
        else if (tipo == u"STREET_NUMBER")
            r.BuyerStreetNumber = corto(valor, 60);
        else if (tipo == u"ZIP_CODE")
            r.BuyerZipCode = corto(valor, 20);
        else if (tipo == u"BUSINESS_NAME")
            r.BuyerBusinessName = corto(valor, 80);
        else if (tipo == u"TAXPAYER_TYPE_ID")
            r.BuyerTaxpayerTypeId = corto(valor, 60);
        else if (tipo == u"CITY_NAME")
            r.BuyerCityName = corto(valor, 80);
        else if (tipo == u"STATENAME")
            r.BuyerStateName = corto(valor, 60);
    }
}

// Walks the search from the newest order to the oldest. Known orders only get their delivery state
// updated; new ones are completed, staged and turned into documents page by page. The run ends at
// an order older than the configured days, at the search's total, at an empty page or at the first
// failed search or order.
void TDtModMercadoLibre::GetOrdersFromML(TServicioML& servicio)
{
    // The settings every order's document looks up (points of sale, VAT data …) are read once for
    // the synchronisation: nothing it does changes them.
    TLecturasEnCache lecturas;
    // The server's clock decides the age of an order, so every workstation applies the same limit
    // whatever its own clock says.
    const QDateTime ahora = GetFechaHoraServidor();
    const bool depurar = EsDebug();
    LeerMLConfig();
    const QString vendedor = servicio.IdVendedor();
    if (vendedor.isEmpty()) {
        MsjError(servicio.UltimoError());
        return;
    }
    // What was asked ahead and not used goes with the run.
    const auto olvidar = qScopeGuard([&servicio] { servicio.OlvidarAnticipos(); });
    // The descending date is what allows the run to stop at the first order that is too old; with
    // another sort, later pages could still hold recent ones. The prepared search must use the
    // same filter as the real one, so both are built here.
    const auto filtroDesde = [&](qint64 desde) {
        QJsonObject filtro = servicio.NuevoFiltro();
        filtro.insert(QStringLiteral("sort"), QStringLiteral("date_desc"));
        filtro.insert(QStringLiteral("tags"), QStringLiteral("DELIVERED,NOT_DELIVERED").toLower());
        filtro.insert(QStringLiteral("seller"), vendedor);
        filtro.insert(QStringLiteral("offset"), desde);
        filtro.insert(QStringLiteral("limit"), kOrdenesPorPagina);
        return filtro;
    };
    const auto buscar = [&](qint64 desde) {
        const QJsonObject filtro = filtroDesde(desde);
        if (depurar)
            AgregarLineaArchivo(ArchivoDepuracionML(QStringLiteral("Filter.json")),
                QString::fromUtf8(QJsonDocument(filtro).toJson(QJsonDocument::Compact)));
        return servicio.BuscarOrdenes(filtro);
    };
    // The page's orders as the search gives them.
    const auto ordenesDe = [](const QJsonArray& resultados) {
        QList<TRMLOrder> pagina;
        pagina.reserve(resultados.size());
        for (const QJsonValue& v : resultados) {
            TRMLOrder r;
            OrdenMLDeBusqueda(v.toObject(), r);
            pagina << r;
        }
        return pagina;
    };
    // An order with a readable date older than the days the settings go back ends the run.
    const auto demasiadoVieja = [&](const TRMLOrder& r) {
        // With SincroDiasAtras at 5, a difference of 5 days is still imported and 6 ends the run.
        // An order without a readable date never counts as old; the loop logs it and goes on to
        // the next.
        return r.FechaAlta.isValid() && DiasEntre(ahora, r.FechaAlta) > Config.SincroDiasAtras;
    };
    // The calls the page's loop below makes, asked ahead in its order: every order up to the first
    // one older than the days the settings go back (that one is read too), and the billing data of
    // each order before it not known yet.
    const auto anticipar = [&](const QList<TRMLOrder>& pagina, const QSet<int>& conocidas) {
        for (int i = 0; i < pagina.size(); ++i) {
            const TRMLOrder& r = pagina[i];
            servicio.AnticiparOrden(r.IdOrder);
            if (demasiadoVieja(r))
                break;
            if (r.FechaAlta.isValid() && !conocidas.contains(i))
                servicio.AnticiparFacturacion(r.IdOrder);
        }
    };
    // The offset grows by the orders each page returned, until a page comes back empty or the
    // search's total is reached: no order is skipped and no page read twice.
    qint64 offset = 0;
    // The next page's search, made before the page before it became documents.
    std::optional<QJsonObject> siguiente;
    bool seguir = true;
    while (seguir) {
        QJsonObject busqueda;
        // A page searched before the page before it became documents had its calls asked then.
        const bool anticipada = siguiente.has_value();
        if (siguiente) {
            busqueda = *siguiente;
            siguiente.reset();
        } else {
            // A failed search ends the synchronisation: there is no page to move past.
            if (!buscar(offset)) {
                MsjError(servicio.UltimoError());
                break;
            }
            busqueda = servicio.ResultadoBusqueda();
        }
        const QJsonArray resultados = busqueda.value(QStringLiteral("results")).toArray();
        // The normal end when the answer gives no total: the pages are followed until one holds
        // nothing.
        if (resultados.isEmpty())
            break;
        // A missing total becomes -1, which the tests below read as unknown. With a total of 120
        // and pages of 50, 50 and 20 orders, the third page reaches 100 + 20 and no further search
        // is made.
        const qint64 total = busqueda.value(QStringLiteral("paging"))
                                 .toObject()
                                 .value(QStringLiteral("total"))
                                 .toInteger(-1);
        // The table is made anew for each page. Rows left from the page before would otherwise be
        // read again by CrearComprobantesML.
        if (!CreaTMPMLOrder())
            break;
        const int cantidad = int(resultados.size());
        progreso(QString(), 1, cantidad);
        // Which of the page's orders are already related: one read for the page instead of two
        // per order.
        const QList<TRMLOrder> pagina = ordenesDe(resultados);
        const QSet<int> conocidas = OrdenesConocidasML(pagina);
        if (!anticipada)
            anticipar(pagina, conocidas);
        // The next page's search too, when this page will not end the run: the total is not
        // reached and no order of the page is too old.
        if (total >= 0 && offset + cantidad < total && std::none_of(pagina.cbegin(), pagina.cend(), demasiadoVieja))
            servicio.AnticiparBusqueda(filtroDesde(offset + cantidad));
        QList<std::pair<QString, int>> estados;
        QList<TRMLOrder> nuevas;
        bool cargaFallida = false;
        // Every order up to the age limit is loaded in full, the known ones too, because their
        // delivery state is found only there. The three lists are kept apart so that the database
        // work waits until the page's requests are done.
        for (int i = 0; i < cantidad; ++i) {
            TRMLOrder r = pagina[i];
            if (!servicio.CargarOrden(r.IdOrder)) {
                MsjError(servicio.UltimoError());
                cargaFallida = true;
                break;
            }
            progreso(QStringLiteral("Procesando Orden %1 de %2").arg(i).arg(cantidad), i, cantidad);
            if (!r.FechaAlta.isValid()) {
                EscribirLog(QStringLiteral("Orden de Mercado Libre %1 sin fecha de creación legible: no se importó.")
                                .arg(r.IdOrder));
                continue;
            }
            // Ends the run after this page, not at once: the newer orders already gathered from it
            // still become documents.
            if (demasiadoVieja(r)) {
                seguir = false;
                break;
            }
            OrdenMLDeOrden(servicio.Orden(), r);
            if (conocidas.contains(i)) {
                estados.append({ r.IdOrder, r.EstadoML });
                continue;
            }
            // A failure here is not fatal. The order goes on without billing data, so its customer
            // is named after the buyer and has no document number.
            if (servicio.CargarFacturacion(r.IdOrder)) {
                const QJsonObject fact = servicio.Facturacion();
                if (depurar)
                    AgregarLineaArchivo(ArchivoDepuracionML(QStringLiteral("BillingInfo.json")),
                        QString::fromUtf8(QJsonDocument(fact).toJson(QJsonDocument::Compact)));
                OrdenMLDeFacturacion(fact, r);
            }
            nuevas << r;
        }
        // Done before the failed load is looked at, so the states already read are not lost. The
        // page's new orders are then given up; as they have no relation row yet, the next
        // synchronisation finds them as new.
        SetEstadosMLPorOrden(estados);
        if (cargaFallida)
            break;
        // The next page is searched now and its orders asked ahead, to come in while this page
        // becomes documents. Its known orders are those known now: an order of a pack this page
        // adds is found known when its page comes, and its billing data asked ahead goes unused.
        // A failed search is reported after this page's documents, as it would have been.
        const bool otra = seguir && !(total >= 0 && offset + cantidad >= total);
        QString errorSiguiente;
        if (otra) {
            if (buscar(offset + cantidad)) {
                siguiente = servicio.ResultadoBusqueda();
                const QList<TRMLOrder> proxima
                    = ordenesDe(siguiente->value(QStringLiteral("results")).toArray());
                anticipar(proxima, OrdenesConocidasML(proxima));
            } else
                errorSiguiente = servicio.UltimoError();
        }
        InsertaTMPMLOrders(nuevas);
        CrearComprobantesML();
        ocultarProgreso();
        offset += cantidad;
        if (!errorSiguiente.isEmpty()) {
            MsjError(errorSiguiente);
            break;
        }
        if (!otra)
            break;
    }
    ocultarProgreso();
}

// Turns the staged rows into documents, one per pack. With rows A (pack 7), B (pack 8) and C (pack
// 7), packs holds A and B, and the lines of pack 7 are A and C. The first row supplies the buyer
// and the shipping cost for the whole pack. All rows are read before the first document is
// written.
void TDtModMercadoLibre::CrearComprobantesML()
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
    if (!q.ejecutar(QStringLiteral("SELECT *\nFROM TMP_MLOrder\nORDER BY Id_TMP_MLOrder;")))
        return;
    // One record per pack, its first row standing for it, and the pack's rows in their order.
    QList<TRMLOrder> packs;
    QHash<QString, QList<TRMLOrder>> lineas;
    while (q.siguiente()) {
        const TRMLOrder r = ordenDeFila(q.registro());
        auto it = lineas.find(r.PackID);
        if (it == lineas.end()) {
            packs << r;
            it = lineas.insert(r.PackID, {});
        }
        it->append(r);
    }
    // Whatever happens to a pack, nothing read for this page outlives it.
    m_pagina.emplace();
    const auto olvidar = qScopeGuard([this] { m_pagina.reset(); });
    // The result of each pack is not tested, so one that fails does not hold back the others. It
    // leaves no relation row and is therefore tried again by the next synchronisation.
    for (const TRMLOrder& r : packs) {
        // The rows kept here are the pack's when its id is digits only; another text may match
        // other rows under the column's collation, and is read as the pack's own look-up reads it.
        const bool exacta = !r.PackID.isEmpty() && SoloNumeros(r.PackID) == r.PackID;
        CrearComprobanteML(r, exacta ? &lineas[r.PackID] : nullptr);
    }
}

// Reads an article through the page's memory, which exists only while CrearComprobantesML runs.
// Searches by code and by id have separate maps, as the same text can be a code of one article and
// the id of another; any other mode goes straight to LeerArticulo.
bool TDtModMercadoLibre::leerArticuloML(quint8 modo, const QVariant& valor, TRArticulo& art)
{
    QHash<QString, std::optional<TRArticulo>>* leidos = nullptr;
    if (m_pagina && modo == LeerArtXCodigo)
        leidos = &m_pagina->articulosXCodigo;
    else if (m_pagina && modo == LeerArtXId)
        leidos = &m_pagina->articulosXId;
    else
        return LeerArticulo(modo, valor, art);
    // Kept by the value as given; an article not found is kept as such.
    const QString clave = valor.toString();
    auto it = leidos->constFind(clave);
    if (it == leidos->constEnd()) {
        TRArticulo a;
        it = leidos->insert(
            clave, LeerArticulo(modo, valor, a) ? std::optional<TRArticulo>(a) : std::nullopt);
    }
    if (!it->has_value()) {
        // The caller's record is cleared on a remembered miss, so it cannot keep the data of the
        // article read before.
        LimpiaRArticulo(art);
        return false;
    }
    art = **it;
    return true;
}

// Finds a province by its name, compared in lower case and without spaces. The table is read once
// per instance; the flag is set only after a successful read, so a failed one is tried again at
// the next call.
int TDtModMercadoLibre::GetIdProvinciaML(const QString& provincia)
{
    if (provincia.isEmpty())
        return 0;
    if (!m_provinciasLeidas) {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQProvincias"));
        if (q.ejecutar(QStringLiteral("SELECT Id_Provincia, Provincia FROM zttables.Provincias"))) {
            while (q.siguiente())
                m_provincias.insert(QuitarEspacios(q.valor(1).toString().toLower()), q.valor(0).toInt());
            m_provinciasLeidas = true;
        }
    }
    const auto it = m_provincias.constFind(QuitarEspacios(provincia.toLower()));
    if (it == m_provincias.constEnd())
        return 0;
    // As 0 is the answer for a name that is not found, a province stored with id 0 is returned as
    // 1.
    return it.value() == 0 ? 1 : it.value();
}

// Compares without case or spaces: "IVA Responsable Inscripto" gives 2 and "Monotributo" gives 7.
// Anything else, including the empty text of an order without billing data, gives 1.
quint8 TDtModMercadoLibre::GetCondIvaML(const QString& tipoContribuyente)
{
    const QString t = QuitarEspacios(tipoContribuyente.toLower());
    if (t == u"ivaresponsableinscripto")
        return 2;
    if (t == u"monotributo")
        return 7;
    return 1;
}

// Makes the customer if needed, the order document and its relation row for one pack, all in one
// transaction. r is the pack's first row. lineasPack holds its rows, or is null when they must be
// read from TMP_MLOrder. It answers true only if a document was made: a pack that turns out to be
// known ends without error and still gives false.
bool TDtModMercadoLibre::CrearComprobanteML(const TRMLOrder& r, const QList<TRMLOrder>* lineasPack)
{
    const QString nombre
        = (!r.BuyerBusinessName.isEmpty() ? r.BuyerBusinessName : r.BuyerFirstName + u' ' + r.BuyerLastName)
              .toUpper();
    const QString fantasia = (r.BuyerFirstName + u' ' + r.BuyerLastName + u' ' + r.BuyerNickname).toUpper();
    const QString pack = r.PackID.isEmpty() ? r.IdOrder : r.PackID;
    qint64 idComp = 0;
    bool errorCliente = false;
    TRMLConfig cfg;
    // The customer this pack added. It is not kept for the page's other packs: they look its
    // document number up again, as the stored tax id may not read back as the number given.
    qint64 clienteNuevo = 0;
    const QString idConfig = QString::number(Config.IdMLConfig);
    // The transaction starts with its first statement, the pack's look-up under the lock.
    const bool ok = EjecutaTransaccion(db(), kPropietario, [&] {
        // These variables outlive the lambda and are set afresh on entry, so that nothing of an
        // earlier attempt remains should the transaction be run again.
        idComp = 0;
        errorCliente = false;
        clienteNuevo = 0;
        // The own company's settings row, written, is the lock: one workstation at a time turns a
        // pack into a customer and an order, and the pack is looked at again under it (the
        // look-up writes the row first).
        TRMLOrder buscada;
        buscada.IdOrder = r.IdOrder;
        buscada.PackID = pack;
        QSet<int> conocida;
        if (!leerConocidas({ buscada }, idConfig, &cfg, conocida))
            return false;
        // Another workstation imported the pack after the page's first look-up. The transaction
        // ends well with idComp at 0, and no second document is made.
        if (conocida.contains(0))
            return true;

        TREmpresa emp;
        // When there is no page memory or no document number, this is a default iterator that
        // belongs to no map. The condition below repeats both tests before comparing or reading
        // it, and any change to one must be made in the other.
        const auto conocido = m_pagina && !r.BuyerDocNumber.isEmpty()
            ? m_pagina->clientesXDocumento.constFind(r.BuyerDocNumber)
            : QHash<QString, qint64>::const_iterator();
        if (m_pagina && !r.BuyerDocNumber.isEmpty() && conocido != m_pagina->clientesXDocumento.constEnd()) {
            // Found by an earlier pack of the page: a customer's id does not change.
            emp.IdEmpresa = *conocido;
        } else if (!r.BuyerDocNumber.isEmpty() && LeerEmpresa(LeerEmpXCUIT, r.BuyerDocNumber, emp)) {
            if (m_pagina)
                m_pagina->clientesXDocumento.insert(r.BuyerDocNumber, emp.IdEmpresa);
            emp.Nombre = nombre;
            emp.NombreFantasia = fantasia.left(40);
            emp.CUIT = r.BuyerDocNumber;
        } else {
            // The record is emptied because the failed look-up may have left data in it. The code
            // joins the prefix and the next number, so "ML" and 125 give "ML125". Both come from
            // the row read under the lock, so two workstations cannot take the same number.
            emp = TREmpresa {};
            emp.IdEntidad = GetIdEntidadActiva();
            emp.IdSucursal = quint8(GetIdSucursalActiva());
            emp.Clase = u'C';
            emp.Codigo = (cfg.PrefijoCodClienteML + QString::number(cfg.ProxNroCodClienteML)).left(10);
            emp.Nombre = nombre;
            emp.NombreFantasia = fantasia.left(40);
            emp.CUIT = r.BuyerDocNumber;
            emp.Provincia = r.BuyerStateName.left(20);
            emp.CodigoProvincia = quint8(GetIdProvinciaML(r.BuyerStateName));
            emp.Localidad = r.BuyerCityName.left(60);
            emp.CodCondIVA = GetCondIvaML(r.BuyerTaxpayerTypeId);
            const QString moneda = Valor(QStringLiteral("MyQString"),
                QStringLiteral("SELECT Moneda FROM Sucursales WHERE (Id_Entidad = ?)AND(Id_Sucursal = ?)"),
                { GetIdEntidadActiva(), GetIdSucursalActiva() })
                                       .toString();
            // The customer takes the first letter of the branch's currency, or P when the branch
            // has none; the test also avoids reading the first character of an empty text.
            emp.Divisa = moneda.isEmpty() ? QChar(u'P') : moneda.at(0);
            emp.Estado = 20;
            // Only a flag is set here. The message is shown after the transaction, so the settings
            // row is not kept locked while a window waits for the user.
            if (!InsertaEmpresa(emp) || emp.IdEmpresa == 0) {
                errorCliente = true;
                return false;
            }
            clienteNuevo = emp.IdEmpresa;
            // Part of the same transaction: if the document fails later, the number returns
            // together with the customer. The copy in Config is moved on only after the commit.
            if (!Ejecuta(QStringLiteral("MyQMLConfig"),
                    QStringLiteral("UPDATE ML_Config SET ProxNroCodClienteML = ProxNroCodClienteML + 1 WHERE "
                                   "(Id_MLConfig = ?)"),
                    { cfg.IdMLConfig }))
                return false;
        }

        TRComprobante c;
        c.IdEmpresa = emp.IdEmpresa;
        c.IdPtoVta = cfg.IdPtoVtaOrdersDef;
        c.TipoComprobante = kTipoPedidoML;
        c.IdVendedor = cfg.IdVendedorDef;
        TARCompDetalle lineas {};
        QList<TRMLOrder> filas;
        // Rows handed over by the caller spare a query. Otherwise the server finds them by the
        // pack, so that its own text comparison decides which rows belong together.
        if (lineasPack) {
            filas = *lineasPack;
        } else {
            ConsultaSQL l(kPropietario, QStringLiteral("MyQGen2"));
            if (!l.preparar(QStringLiteral(
                    "SELECT *\nFROM TMP_MLOrder\nWHERE (Pack_ID = ?)\nORDER BY Id_TMP_MLOrder;")))
                return false;
            l.enlazar(0, pack);
            if (!l.ejecutarPreparada())
                return false;
            while (l.siguiente())
                filas << ordenDeFila(l.registro());
        }
        // Every line starts as the document's copy; of the time it carries the order takes none.
        TRCompDetalle base;
        if (m_pagina) {
            // The copy of an empty document is made once per page, and the four fields set in c
            // above are then written over it. If c is given another field before this point and
            // the lines carry it, it has to be set here too, or the two branches would produce
            // different lines.
            if (!m_pagina->lineaBase) {
                m_pagina->lineaBase.emplace();
                CopiaComprobanteADetalle(TRComprobante {}, *m_pagina->lineaBase);
            }
            base = *m_pagina->lineaBase;
            base.IdEmpresa = c.IdEmpresa;
            base.IdPtoVta = c.IdPtoVta;
            base.TipoComprobante = c.TipoComprobante;
            base.IdVendedor = c.IdVendedor;
        } else {
            CopiaComprobanteADetalle(c, base);
        }
        int n = 0;
        for (const TRMLOrder& o : filas) {
            // The last place of the fixed array is kept for the shipping line added after the
            // loop, which writes without testing the size again. Rows beyond that limit do not
            // reach the document.
            if (n >= int(lineas.size()) - 1)
                break;
            TRCompDetalle& d = lineas[size_t(n++)];
            d = base;
            TRArticulo art;
            // An SKU found among the articles gives the line its description. With an empty or
            // unknown SKU, or the word "null", the line takes the default article of the settings
            // and keeps the marketplace's title. The SKU stays as the line's code in both cases.
            if (!o.SKU.isEmpty() && leerArticuloML(LeerArtXCodigo, o.SKU, art)
                && o.SKU.toUpper() != u"NULL") {
                d.DescripcionArticulo = art.Descripcion.left(120);
            } else {
                art = TRArticulo {};
                leerArticuloML(LeerArtXId, cfg.IdArticuloDef, art);
                d.DescripcionArticulo = o.Articulo.left(120);
            }
            d.IdArticulo = art.IdArticulo;
            d.CodigoArticulo = o.SKU.left(20);
            d.CodigoArticuloExtenso = art.CodigoExtenso;
            d.Paquetes = 1;
            d.Cantidad = numero(o.Quantity);
            // Marketplace prices include VAT; document lines hold them without it.
            d.Precio = QuitarPorcentajeIncluido(art.PorcentajeAlicuotaIVA, numero(o.UnitPrice));
        }
        TRArticulo envio;
        // At most one shipping line per pack, charged from its first row and only if the settings
        // name an article for it. FacturarPedidoML uses that same article to find the line and
        // take it out.
        if (r.ShippingCost != 0 && cfg.IdArtCostoEnvioDef != 0
            && leerArticuloML(LeerArtXId, cfg.IdArtCostoEnvioDef, envio)) {
            TRCompDetalle& d = lineas[size_t(n++)];
            d = base;
            d.IdArticulo = envio.IdArticulo;
            d.CodigoArticulo = envio.Codigo;
            d.CodigoArticuloExtenso = envio.CodigoExtenso;
            d.DescripcionArticulo = envio.Descripcion;
            d.Cantidad = 1;
            d.Paquetes = 1;
            // The shipping cost comes with VAT like the prices above: at a rate of 21 %, 121.00 is
            // stored as 100.00.
            d.Precio = QuitarPorcentajeIncluido(envio.PorcentajeAlicuotaIVA, r.ShippingCost);
        }
        // The lines' articles and the customer as this page read them; a customer this pack adds is
        // read from its file (a failed pack takes it back).
        TLectoresExpress lectores;
        // Gives the saving routine the page's memory, so that it does not read again the articles
        // just used for the lines.
        lectores.articulo = [this](int id, TRArticulo& a) { return leerArticuloML(LeerArtXId, id, a); };
        lectores.empresa = [this, clienteNuevo](int id, TREmpresa& e) {
            if (!m_pagina || id == clienteNuevo)
                return LeerEmpresa(LeerEmpXId, id, e);
            const auto it = m_pagina->empresasXId.constFind(id);
            if (it != m_pagina->empresasXId.constEnd()) {
                e = *it;
                return true;
            }
            if (!LeerEmpresa(LeerEmpXId, id, e))
                return false;
            m_pagina->empresasXId.insert(id, e);
            return true;
        };
        if (!FacturarExpressXParametro(TFNPedidoArticulos, c, lineas, false, QString(), idComp, {}, lectores))
            return false;
        // The relation row and the order's lines all pending, in one request.
        const QString relacion = SQLRelOrderComp(r, idComp, kTipoPedidoML);
        if (relacion.isEmpty())
            return false;
        ConsultaSQL q(db(), kPropietario, QStringLiteral("MyQGen"));
        // Two statements go in one request, and an error of the second appears only when its
        // result is fetched. terminarResultados goes through them, so that such a failure also
        // undoes the document.
        return q.ejecutar(relacion + u'\n' + SQLReiniciaPendientesComprobante(int(idComp))) && q.terminarResultados();
    }, true);
    if (!ok) {
        if (errorCliente)
            MsjError(QStringLiteral("Error al dar de alta cliente nuevo"));
        return false;
    }
    // What the order's save leaves for after the commit (printing, mail …).
    CompletarGrabacionPendiente();
    // The row as read under the lock, with the code number this pack took: what reading it again
    // would give.
    Config = cfg;
    // Repeats in memory the increment made in the transaction, which cfg does not show because it
    // was read before it.
    if (clienteNuevo != 0)
        ++Config.ProxNroCodClienteML;
    return idComp != 0;
}

// Builds the row that ties a marketplace order to a document. An empty text means that it cannot
// be built, for lack of digits in the order id or of a document, and callers must treat it as a
// failure. The order id goes into the statement without quotes, so it is reduced to digits first.
QString TDtModMercadoLibre::SQLRelOrderComp(const TRMLOrder& r, qint64 idComprobante, int tipo)
{
    const QString orden = SoloNumeros(r.IdOrder);
    if (orden.isEmpty() || idComprobante == 0)
        return {};
    return QStringLiteral("INSERT INTO ML_RelOrdersComps(FechaAlta, Id_OrderML, Id_Comprobante, "
                          "TipoComprobante, Id_BuyerML, "
                          "BuyerNickname, FeeML, ShippingCostML, PackID, EstadoML)VALUES(%1, %2, %3, %4, %5, "
                          "%6, %7, %8, %9, %10);")
        .arg(FechaHoraSQL(r.FechaAlta), orden, QString::number(idComprobante), QString::number(tipo),
            SqlStr(r.IdBuyer.left(20)), SqlStr(r.BuyerNickname.left(80)), SqlFloat(r.SaleFee, 2),
            SqlFloat(r.ShippingCost, 2), SqlStr(r.PackID.left(120)))
        .arg(SqlInt(r.EstadoML));
}

// Runs inside the caller's transaction when there is one; FacturarPedidoML uses that to save the
// invoice and its relation together or not at all.
bool TDtModMercadoLibre::InsertaRelOrderComp(const TRMLOrder& r, qint64 idComprobante, int tipo)
{
    const QString sql = SQLRelOrderComp(r, idComprobante, tipo);
    return !sql.isEmpty() && EjecutaSQL(db(), kPropietario, QStringLiteral("MyQGen"), sql);
}

// Works by document, so unlike SetEstadoMLPorOrden it changes the invoice's row without touching
// that of the order document, or the other way round.
bool TDtModMercadoLibre::SetEstadoMLRelOrdersComps(qint64 idComprobante, int estado)
{
    if (idComprobante == 0)
        return false;
    return Ejecuta(QStringLiteral("MyQGen"),
        QStringLiteral("UPDATE ML_RelOrdersComps\n  SET EstadoML:= ?\nWHERE (Id_Comprobante = ?)"),
        { estado, idComprobante });
}

// An empty file id is refused so that it cannot erase one already stored. The text is cut to 60
// characters, the width File_ID has in the temporary table.
bool TDtModMercadoLibre::SetFileIDRelOrdersComps(const QString& idComprobante, const QString& fileId)
{
    const QString id = SoloNumeros(idComprobante);
    if (id.isEmpty() || fileId.isEmpty())
        return false;
    return Ejecuta(QStringLiteral("MyQGen"),
        QStringLiteral("UPDATE ML_RelOrdersComps\n  SET FileID:= ?\nWHERE (Id_Comprobante = ?);"),
        { fileId.left(60), id });
}

bool TDtModMercadoLibre::SetFacturarEnvio(qint64 idRelOrderComp, bool facturar)
{
    return Ejecuta(QStringLiteral("MyQGen"),
        QStringLiteral("UPDATE ML_RelOrdersComps SET FacturarEnvio = ? WHERE (Id_RelOrderComp = ?)"),
        { facturar, idRelOrderComp });
}

// Fills r with what the relation row keeps. The article, the prices and the buyer's names and
// address are not in it and stay cleared. r is emptied only once the row is found, so a failed
// read leaves the caller's record as it was.
bool TDtModMercadoLibre::LeerMLRelOrdersComps(qint64 idRelOrderComp, TRMLOrder& r)
{
    if (idRelOrderComp == 0)
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
    if (!q.preparar(QStringLiteral("SELECT * FROM ML_RelOrdersComps\nWHERE (Id_RelOrderComp = ?);")))
        return false;
    q.enlazar(0, idRelOrderComp);
    if (!q.ejecutarPreparada() || !q.siguiente())
        return false;
    LimpiaRMLOrder(r);
    r.IdOrder = q.valor(QStringLiteral("Id_OrderML")).toString();
    r.IdComprobante = q.valor(QStringLiteral("Id_Comprobante")).toLongLong();
    r.TipoComprobante = quint16(q.valor(QStringLiteral("TipoComprobante")).toUInt());
    r.FechaAlta = q.valor(QStringLiteral("FechaAlta")).toDateTime();
    r.FormaPagoML = quint16(q.valor(QStringLiteral("FormaPagoML")).toUInt());
    r.ShippingCost = q.valor(QStringLiteral("ShippingCostML")).toDouble();
    r.SaleFee = q.valor(QStringLiteral("FeeML")).toDouble();
    r.IdBuyer = q.valor(QStringLiteral("Id_BuyerML")).toString();
    r.BuyerNickname = q.valor(QStringLiteral("BuyerNickname")).toString();
    r.FileID = q.valor(QStringLiteral("FileID")).toString();
    r.PackID = q.valor(QStringLiteral("PackID")).toString();
    r.EstadoML = quint16(q.valor(QStringLiteral("EstadoML")).toUInt());
    r.Estado = quint16(q.valor(QStringLiteral("Estado")).toUInt());
    return true;
}

// The id is asked for as text, since a marketplace id is handled as digits throughout and is too
// long for a 32-bit integer. The answer is empty for id 0 or a missing row.
QString TDtModMercadoLibre::GetIdOrderML(qint64 idRelOrderComp)
{
    if (idRelOrderComp == 0)
        return QString();
    return SoloNumeros(Valor(QStringLiteral("MyQString"),
        QStringLiteral("SELECT CAST(Id_OrderML AS CHAR(40))AS Result\nFROM ML_RelOrdersComps\nWHERE "
                       "(Id_RelOrderComp = ?);"),
        { idRelOrderComp })
                           .toString());
}

// An invoiced order has two rows, but the invoice's was written with the pack of the order
// document, so either one serves and LIMIT 1 is enough. The answer is empty when the order has no
// live relation.
QString TDtModMercadoLibre::GetPackIDOrderML(const QString& idOrden)
{
    const QString n = SoloNumeros(idOrden);
    if (n.isEmpty())
        return QString();
    return Valor(QStringLiteral("MyQString"),
        QStringLiteral("SELECT PackID AS Result\nFROM ML_RelOrdersComps\nWHERE (Id_OrderML = ?)AND "
                       "NOT(Estado = 22)LIMIT 1;"),
        { n })
        .toString();
}

// The increment is done by the server on the stored value, so two workstations do not overwrite
// each other's number. Config is then read again to show the result.
bool TDtModMercadoLibre::IncProxNroCodClienteML()
{
    const bool ok = Ejecuta(QStringLiteral("MyQMLConfig"),
        QStringLiteral(
            "UPDATE ML_Config SET ProxNroCodClienteML = ProxNroCodClienteML + 1 WHERE (Id_MLConfig = ?)"),
        { Config.IdMLConfig });
    LeerMLConfig();
    return ok;
}

// Invoices an order document and answers the invoice's id, or 0 when nothing was made. The new
// invoice gets a relation row of its own with the same order and pack, while the order document
// passes to state 7 and so leaves the list of pending orders. If facturarEnvio is false, the
// shipping lines are taken out first.
qint64 TDtModMercadoLibre::FacturarPedidoML(qint64 idRelOrderComp, bool facturarEnvio)
{
    TRMLOrder r;
    if (!LeerMLRelOrdersComps(idRelOrderComp, r))
        return 0;
    // Affects only the row inserted below for the invoice; the relation of the order document
    // keeps the state it has.
    r.EstadoML = kEstadoMLEntregada;
    qint64 idFactura = 0;
    const bool ok = EjecutaTransaccion(db(), kPropietario, [&] {
        idFactura = 0;
        // Each order is invoiced once: its row, locked here and written below with its new state,
        // keeps a second workstation out until this one is done.
        const QVariant estado = Valor(QStringLiteral("MyQGen"),
            QStringLiteral("SELECT Estado FROM Facturas WHERE (Id_Comprobante = ?) FOR UPDATE"),
            { r.IdComprobante });
        // An invalid value means that the document does not exist. The state is read under the
        // lock, so a second workstation that was waiting sees 7 here and stops.
        if (!estado.isValid() || estado.toInt() == kEstadoFacturado || estado.toInt() == kEstadoBorrado)
            return false;
        TRComprobante c;
        if (!LeerComprobante(int(r.IdComprobante), c))
            return false;
        TRFormaPago pago;
        pago.TipoMovCaja = 7;
        pago.IdBanco = int(Config.IdBancoMP);
        // Invoices are numbered at their own point of sale, which replaces the one the order
        // document was made with.
        c.IdPtoVta = Config.IdPtoVtaFacturasDef;
        // The lines of the shipping article are marked as deleted before the invoice is made. This
        // belongs to the transaction, so if the invoice fails the order gets them back.
        if (!facturarEnvio && Config.IdArtCostoEnvioDef != 0
            && !BorraRenglonesArticulo(
                int(r.IdComprobante), int(Config.IdArtCostoEnvioDef), false, kEstadoBorrado))
            return false;
        idFactura = FacturarXParametroSinVentana(TFFactArticulos, c, false, false, pago);
        if (idFactura == 0)
            return false;
        // The invoice counts only if the order's new state and the relation row are saved as well.
        // Otherwise the order could be invoiced again, or the invoice would be missing from
        // SqlFacturasML.
        return SetEstadoComprobante(int(r.IdComprobante), kEstadoFacturado)
            && InsertaRelOrderComp(r, idFactura, GetTipoComprobanteXId(int(idFactura)));
    });
    if (!ok)
        return 0;
    // Called after the commit, as in CrearComprobanteML, because work left pending by the save
    // must not act on a document that could still be undone.
    CompletarGrabacionPendiente();
    return idFactura;
}

// Uploads the invoice's PDF and stores the id of the file on the relation row of idComprobante.
// The file goes to the order's pack, or to the order itself when no pack is stored. An upload
// whose answer brings no file id is logged and counts as failed.
bool TDtModMercadoLibre::SubirPDFOrdenML(
    TServicioML& servicio, qint64 idComprobante, const QString& idOrden, const QString& archivoPdf)
{
    if (idComprobante == 0 || idOrden.isEmpty())
        return false;
    QString destino = GetPackIDOrderML(idOrden);
    if (destino.isEmpty())
        destino = idOrden;
    QString fileId;
    // Going through QVariant accepts the id written as a JSON number or as text. If "ids" is
    // missing or empty the result is an empty text, which the test below catches.
    if (servicio.SubirFactura(destino, archivoPdf))
        fileId
            = servicio.ResultadoSubida().value(QStringLiteral("ids")).toArray().at(0).toVariant().toString();
    if (fileId.isEmpty()) {
        EscribirLog(QStringLiteral("Error al subir PDF de la OrdenML : ") + destino);
        return false;
    }
    return SetFileIDRelOrdersComps(QString::number(idComprobante), fileId);
}

namespace {

// Copies all rows, so no query stays open while the caller works with them. A failed query and one
// without rows both give an empty list.
QList<QSqlRecord> filas(const QString& componente, const QString& sql)
{
    QList<QSqlRecord> salida;
    ConsultaSQL q(kPropietario, componente);
    if (!q.ejecutar(sql))
        return salida;
    while (q.siguiente())
        salida << q.registro();
    return salida;
}

} // namespace

QList<std::pair<qint64, QString>> TDtModMercadoLibre::CategoriasClientesML()
{
    QList<std::pair<qint64, QString>> salida;
    for (const QSqlRecord& f : filas(QStringLiteral("MyQCategoria"),
             QStringLiteral("SELECT Id_Categoria,\n       Categoria\nFROM Empresas_Categorias\nWHERE (Estado "
                            "= 20)\nORDER BY Categoria")))
        salida << std::pair { f.value(0).toLongLong(), f.value(1).toString() };
    return salida;
}

// The script leaves its rows in TMP_MLPedidos and the second query reads them, so both need the
// same connection. With query debugging on, the script is written out before it runs, so that a
// failing one can be examined too.
QList<QSqlRecord> TDtModMercadoLibre::LeerPedidosML()
{
    const QString script = ScriptPedidosML();
    if (EsQueryDebug())
        EscribeArchivoQueryDebug(kPropietario, QStringLiteral("MySptTMP"), script);
    if (!Script(QStringLiteral("MySptTMP"), script))
        return {};
    return filas(QStringLiteral("MyQPedidos"), QStringLiteral("SELECT * FROM TMP_MLPedidos"));
}

QList<QSqlRecord> TDtModMercadoLibre::LeerFacturasML()
{
    const QString sql = SqlFacturasML();
    if (EsQueryDebug())
        EscribeArchivoQueryDebug(kPropietario, QStringLiteral("MyQFacts"), sql);
    return filas(QStringLiteral("MyQFacts"), sql);
}

// Lists the order documents not yet invoiced, leaving out states 7 and 3 and deleted relations. An
// order id that starts with 200000 is shown without those six digits: 2000004567 becomes 4567. The
// SKU and the product come from the document's first line, so a pack with several articles shows
// only that one.
QString TDtModMercadoLibre::ScriptPedidosML()
{
    return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TMP_MLPedidos;\n"
                          "CREATE TEMPORARY TABLE TMP_MLPedidos(Id_MLPedidosTmp BIGINT UNSIGNED NOT NULL "
                          "PRIMARY KEY AUTO_INCREMENT)\n"
                          "SELECT ML.Id_RelOrderComp, ML.FechaAlta, ML.FacturarEnvio,\n"
                          "       IF(LEFT(CAST(ML.Id_OrderML AS CHAR(40)), 6) = '200000', "
                          "SUBSTRING(CAST(ML.Id_OrderML AS CHAR(40)), 7), "
                          "CAST(ML.Id_OrderML AS CHAR(40)))AS Id_OrderML,\n"
                          "       ML.BuyerNickname AS UsuarioML,\n"
                          "       GetNombreEstado(ML.EstadoML)AS MLEstadoStr,\n"
                          "       GetNombreEstado(F.Estado)AS EstadoStr,\n"
                          "       IF((F.Estado = 7), 'SI', 'NO')AS Facturado,\n"
                          "       IF((ML.EstadoML = 48), 'SI', 'NO')AS Entregado,\n"
                          "       ML.Id_Comprobante AS Id_Comp,\n"
                          "       F.Total AS Total,\n"
                          "       (SELECT V.CodigoArticulo FROM Ventas AS V WHERE (V.Id_Comprobante = "
                          "F.Id_Comprobante) ORDER BY V.NroDeRenglon LIMIT 1)AS SKUProducto,\n"
                          "       (SELECT V.DescripcionArticulo FROM Ventas AS V WHERE (V.Id_Comprobante = "
                          "F.Id_Comprobante) ORDER BY V.NroDeRenglon LIMIT 1)AS Producto\n"
                          "FROM ML_RelOrdersComps AS ML, Facturas AS F\n"
                          "WHERE (ML.Id_Comprobante = F.Id_Comprobante)\n"
                          "      AND (ML.TipoComprobante = 6)\n"
                          "      AND NOT(F.Estado IN(7 ,3))\n"
                          "      AND NOT(ML.Estado = 22)\n"
                          "      AND %1\n"
                          "ORDER BY ML.FechaAlta, ML.Id_RelOrderComp;")
        .arg(GetFiltroSis(0x21, QStringLiteral("F.")));
}

// Lists the sales invoices that still need something: one leaves the list once it is both
// authorised and sent. That test stands in HAVING because it uses the column aliases Autoriza and
// Enviada, which WHERE cannot see. The full Id_OrderML goes beside the shortened number, as other
// calls need the whole id.
QString TDtModMercadoLibre::SqlFacturasML()
{
    return QStringLiteral(
        "SELECT ML.Id_RelOrderComp, F.Fecha,\n"
        "       F.Id_Comprobante AS Id_Comp,\n"
        "       GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante)AS Factura,\n"
        "       IF(LEFT(CAST(ML.Id_OrderML AS CHAR(40)), 6) = '200000', SUBSTRING(CAST(ML.Id_OrderML AS "
        "CHAR(40)), 7), "
        "CAST(ML.Id_OrderML AS CHAR(40)))AS NroOrderML,\n"
        "       ML.Id_OrderML, ML.BuyerNickname AS UsuarioML,\n"
        "       IF((ML.EstadoML = 48), 'SI', 'NO')AS Enviada,\n"
        "       IF(EsComprobanteFENoAutorizado(ML.Id_Comprobante),'NO', 'SI') AS Autoriza,\n"
        "       F.Total AS Total\n"
        "FROM ML_RelOrdersComps AS ML, Facturas AS F\n"
        "WHERE (ML.Id_Comprobante = F.Id_Comprobante)AND\n"
        "      EsComprobanteDeVenta(F.TipoComprobante)\n"
        "      AND NOT(ML.Estado IN(3,22))\n"
        "      AND %1\n"
        "HAVING NOT((Autoriza = 'SI')AND(Enviada = 'SI'))\n"
        "ORDER BY F.Fecha, ML.Id_RelOrderComp;")
        .arg(GetFiltroSis(0x21, QStringLiteral("F.")));
}

// The way into the module: it creates the shared instance at the first call and reloads its
// settings at later ones. It has to run before DtModMercadoLibre is used. The instance remains
// even when the answer is false, with Config not loaded.
bool LeerMLConfig()
{
    if (!instancia())
        instancia() = std::make_unique<TDtModMercadoLibre>();
    return instancia()->LeerMLConfig();
}
