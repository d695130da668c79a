/*
 * Keeps the operations that move goods under a provincial transport permit (COT) and requests that
 * permit from the agency. An operation starts prefilled in NuevaOperacionCOT, gathers documents in
 * memory through AsociarComprobanteCOT and is stored with them in one transaction by
 * GuardarOperacionCOT. ObtenerCOT then takes only an id: it reads the stored rows again, builds
 * the batch and sends it through TClienteCOT, so changes must be saved before the request. A
 * granted permit goes to RegistrarCOTObtenido, which gives the operation its number within the
 * company. Deleting sets state 22 instead of removing rows, and is refused once a permit code is
 * stored.
 */
#include "DtArbaCOT.h"

#include "ClienteCOT.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "DtModComprobantesConsultas.h"
#include "Empresas.h"
#include "Registros.h"
#include "TiposComprobantes.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkLog.h"
#include "qmkMensajes.h"
#include "qmkString.h"
#include "Txt.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <utility>

namespace GanchosArbaCOT {
// Called by ObtenerCOT when an article has no agency code, so that the user can be offered a
// choice. It may stay empty: the request then just ends after the message. The request ends in
// both cases, so a code chosen here counts from the next attempt.
std::function<void(qint64 idArticulo, const QString& codigoActual)> elegirCodigoArticulo;
} // namespace GanchosArbaCOT

// The one shared instance, null until CreaDtArbaCOT runs and again after LiberaDtArbaCOT; code
// that reads it directly has to test it, as NuevaOperacionCOT does.
TDtArbaCOT* DtArbaCOT = nullptr;

namespace {

const QString kPropietario = QStringLiteral("DtArbaCOT");


// Runs a query for a single value. An invalid QVariant converts to 0 or an empty text, so callers
// that only need a number or a text leave ok out; those that must tell a failed query from a
// missing row, such as RegistrarCOTObtenido, pass it.
QVariant valor(const QString& componente, const QString& sql, const QVariantList& valores, bool* ok = nullptr)
{
    return ValorSQL(ConexionDtMod(), sql, valores, kPropietario, componente, ok);
}

// Runs a statement that returns no rows. Pass filas when success is not enough and the number of
// rows reached matters, as when RegistrarCOTObtenido demands exactly one.
bool ejecuta(const QString& componente, const QString& sql, const QVariantList& valores, int* filas = nullptr)
{
    return EjecutaSQLConValores(ConexionDtMod(), sql, valores, kPropietario, componente, filas);
}

QString cortar(const QString& t, int largo)
{
    return t.left(largo);
}

// Fields are looked up by name, so the SELECT * that feeds this may return the columns in another
// order. A NULL, or a name the record lacks, converts to 0, an empty text or an invalid date
// instead of failing.
TROperacionCOT operacionDeRegistro(const QSqlRecord& r)
{
    TROperacionCOT op;
    op.IdCOT = r.value(QStringLiteral("Id_COT")).toLongLong();
    op.IdEntidad = r.value(QStringLiteral("Id_Entidad")).toLongLong();
    op.NroIntCOT = r.value(QStringLiteral("NroIntCOT")).toLongLong();
    op.FechaAlta = r.value(QStringLiteral("FechaAlta")).toDate();
    op.IdDepositoOri = r.value(QStringLiteral("Id_DepositoOri")).toLongLong();
    op.IdPais = r.value(QStringLiteral("Id_Pais")).toInt();
    op.Pais = r.value(QStringLiteral("Pais")).toString();
    op.CodigoProvOri = r.value(QStringLiteral("CodigoProvOri")).toInt();
    op.ProvinciaOri = r.value(QStringLiteral("ProvinciaOri")).toString();
    op.LocalidadOri = r.value(QStringLiteral("LocalidadOri")).toString();
    op.CodPostalOri = r.value(QStringLiteral("CodPostalOri")).toString();
    op.DireccionOri = r.value(QStringLiteral("DireccionOri")).toString();
    op.DireccionNroOri = r.value(QStringLiteral("DireccionNroOri")).toInt();
    op.PisoOri = r.value(QStringLiteral("PisoOri")).toString();
    op.DptoOri = r.value(QStringLiteral("DptoOri")).toString();
    op.NroPlantaOri = r.value(QStringLiteral("NroPlantaOri")).toInt();
    op.NroPuertaOri = r.value(QStringLiteral("NroPuertaOri")).toInt();
    op.IdEmpTransporte = r.value(QStringLiteral("Id_EmpTransporte")).toLongLong();
    op.CUITTransporte = r.value(QStringLiteral("CUITTransporte")).toLongLong();
    op.FechaSalida = r.value(QStringLiteral("FechaSalida")).toDate();
    op.HoraSalida = r.value(QStringLiteral("HoraSalida")).toTime();
    op.Patente = r.value(QStringLiteral("Patente")).toString();
    op.PatenteAcoplado = r.value(QStringLiteral("PatenteAcoplado")).toString();
    op.Observaciones = r.value(QStringLiteral("Observaciones")).toString();
    op.CodigoCOT = r.value(QStringLiteral("CodigoCOT")).toString();
    op.IdUsuario = r.value(QStringLiteral("Id_Usuario")).toLongLong();
    op.Estado = quint8(r.value(QStringLiteral("Estado")).toUInt());
    return op;
}

// The operation's columns a save writes, in order, with their values cut to the column sizes.
QList<std::pair<QString, QVariant>> columnasOperacion(const TROperacionCOT& op)
{
    // NroIntCOT and CodigoCOT are left out on purpose of this list: RegistrarCOTObtenido alone
    // writes them, so saving an edited operation cannot wipe a permit already stored. The street,
    // plant and gate numbers are held to 0..65535: -1 is stored as 0 and 70000 as 65535.
    return {
        { QStringLiteral("Id_Entidad"), op.IdEntidad },
        { QStringLiteral("FechaAlta"), op.FechaAlta },
        { QStringLiteral("Id_DepositoOri"), op.IdDepositoOri },
        { QStringLiteral("Id_Pais"), op.IdPais },
        { QStringLiteral("Pais"), cortar(op.Pais, 40) },
        { QStringLiteral("CodigoProvOri"), op.CodigoProvOri },
        { QStringLiteral("ProvinciaOri"), cortar(op.ProvinciaOri, 20) },
        { QStringLiteral("LocalidadOri"), cortar(op.LocalidadOri, 60) },
        { QStringLiteral("CodPostalOri"), cortar(op.CodPostalOri, 10) },
        { QStringLiteral("DireccionOri"), cortar(op.DireccionOri, 60) },
        { QStringLiteral("DireccionNroOri"), qBound(0, op.DireccionNroOri, 65535) },
        { QStringLiteral("PisoOri"), cortar(op.PisoOri, 10) },
        { QStringLiteral("DptoOri"), cortar(op.DptoOri, 10) },
        { QStringLiteral("NroPlantaOri"), qBound(0, op.NroPlantaOri, 65535) },
        { QStringLiteral("NroPuertaOri"), qBound(0, op.NroPuertaOri, 65535) },
        { QStringLiteral("Id_EmpTransporte"), op.IdEmpTransporte },
        { QStringLiteral("CUITTransporte"), op.CUITTransporte },
        { QStringLiteral("FechaSalida"), op.FechaSalida },
        { QStringLiteral("HoraSalida"), op.HoraSalida },
        { QStringLiteral("Patente"), cortar(op.Patente, 40) },
        { QStringLiteral("PatenteAcoplado"), cortar(op.PatenteAcoplado, 40) },
        { QStringLiteral("Observaciones"), op.Observaciones },
        { QStringLiteral("Id_Usuario"), op.IdUsuario },
        { QStringLiteral("Estado"), op.Estado },
    };
}

// The columns written both when an association is inserted and when it is changed. Id_COT and
// Id_Comp are missing because GuardarOperacionCOT adds them only on insert: a stored row never
// moves to another document or operation. The date, document name and carrier name shown to the
// user are not stored either; LeerComprobantesCOT works them out again.
QList<std::pair<QString, QVariant>> columnasComprobante(const TRComprobanteCOT& c)
{
    return {
        { QStringLiteral("Id_EmpLugarEntrega"), c.IdEmpLugarEntrega },
        { QStringLiteral("Id_EmpTranspDestino"), c.IdEmpTranspDestino },
        { QStringLiteral("CUITTransporte"), c.CUITTransporte },
        { QStringLiteral("CodigoProvDestino"), c.CodigoProvDestino },
        { QStringLiteral("ProvinciaDestino"), cortar(c.ProvinciaDestino, 20) },
        { QStringLiteral("LocalidadDestino"), cortar(c.LocalidadDestino, 60) },
        { QStringLiteral("CodPostalDestino"), cortar(c.CodPostalDestino, 10) },
        { QStringLiteral("DireccionDestino"), cortar(c.DireccionDestino, 60) },
        { QStringLiteral("DireccionNroDestino"), qBound(0, c.DireccionNroDestino, 65535) },
        { QStringLiteral("PisoDestino"), cortar(c.PisoDestino, 10) },
        { QStringLiteral("DptoDestino"), cortar(c.DptoDestino, 10) },
        { QStringLiteral("Estado"), c.Estado },
    };
}

// A removed document stays in the list with the deleted state until the save, because
// GuardarOperacionCOT needs the row to write that state. Code that asks which documents the
// operation has must therefore filter with this.
bool esVivo(const TRComprobanteCOT& c)
{
    return c.Estado != kEstadoCOTEliminado;
}

} // namespace

qint64 CuitEntidadActivaCOT()
{
    // Eighteen digits always fit a qint64, whose limit has nineteen, so the cut keeps an overlong
    // text from overflowing the conversion. A CUIT written with hyphens yields its eleven digits
    // as one number; an empty one yields 0.
    return SoloNumeros(GetNroCUITEntidad(GetIdEntidadActiva())).left(18).toLongLong();
}

// ---- Helpers ------------------------------------------------------------------------------------------

QString GetLetraProvinciaCOT(int codigoProvincia)
{
    // The position in this text is the province code less one, so the order of the letters must
    // not change: code 1 gives "C", 2 gives "B" and 24, the last, gives "T".
    static const QString kLetras = QStringLiteral("CBKXWHUEPYLFMNQRAJDZSGVT");
    // Code 0, which an operation or document without a province carries, ends here with an empty
    // letter instead of reading before the start of the table.
    if (codigoProvincia < 1 || codigoProvincia > kLetras.size())
        return QString();
    return kLetras.mid(codigoProvincia - 1, 1);
}

// Translates the unit code of our articles to the agency's numbering. The two overlap with
// different meanings (our 3 is square metre, the agency's 3 is unit), so a value must be
// translated once only: 3 becomes 4, and a second pass would turn it into 6. Codes without a case
// come back unchanged.
int GetUnidadMedidaCOT(int unidad)
{
    switch (unidad) {
    case 1: return 1; // kilogram
    case 2: return 5; // metre
    case 3: return 4; // square metre
    case 4: return 6; // cubic metre
    case 5: return 2; // litre
    case 7: return 3; // unit
    default: return unidad;
    }
}

// The suffix carries its own leading space because it is handed over as it stands in SufijoTipo.
// Document types other than these three get an empty one.
QString GetLetraTipoCompCOT(int tipo)
{
    switch (tipo) {
    case 12: return QStringLiteral(" A");
    case 13: return QStringLiteral(" B");
    case 25: return QStringLiteral(" R");
    default: return QString();
    }
}

qint64 CantidadCentesimasCOT(double cantidad)
{
    // Formatting first and dropping the point afterwards rounds to two decimals: 12.5 becomes
    // "12.50" and then 1250. Multiplying by 100 and truncating would lose a hundredth at times, as
    // 0.29 * 100 is slightly under 29 in binary and would give 28.
    return SoloNumeros(QString::number(cantidad, 'f', 2)).toLongLong();
}

// Splits a one-line address into street and number: "San Martin 1234" gives "San Martin" and 1234.
// Both results are always assigned, and a number of 0 means that no usable one was found, which
// AsociarComprobanteCOT and ComplementoNumeroCOT rely on.
void SepararDireccionCOT(const QString& direccion, QString& calle, int& numero)
{
    calle = QuitarNumeros(direccion).simplified();
    const QString digitos = SoloNumeros(direccion);
    bool ok = false;
    // An address without digits leaves an empty text here; toInt then reports failure through ok,
    // and the number becomes 0.
    const int n = digitos.toInt(&ok);
    // A street number fits the agency's five positions; more digits are not one.
    numero = ok && digitos.size() <= 5 ? n : 0;
}

QString ProvinciaDestinoCOT(const QString& provincia)
{
    // Only the name changes: "Capital Federal" is kept as "BUENOS AIRES" while the province code
    // stays as it was. The letter sent to the agency is taken from the code, so this replacement
    // does not affect it.
    return provincia.contains(QLatin1String("capital"), Qt::CaseInsensitive) ? QStringLiteral("BUENOS AIRES") : provincia;
}

// Turns the 0 that SepararDireccionCOT leaves for a missing number into the mark the transport
// document needs; with a real number the complement is empty.
QString ComplementoNumeroCOT(int numero)
{
    return numero == 0 ? QStringLiteral("S/N") : QString();
}

// ---- The module ---------------------------------------------------------------------------------------

qint64 TDtArbaCOT::GetUltIdCOT()
{
    // The highest id of the whole table, with no filter by company or state, unlike the two
    // queries below; 0 when there are no operations.
    return valor(QStringLiteral("GetUltIdCOT"), QStringLiteral("SELECT Id_COT FROM COTS ORDER BY Id_COT DESC LIMIT 1"), {})
        .toLongLong();
}

qint64 TDtArbaCOT::GetUltNroIntCOT()
{
    // Ordered by the number itself and not by the id, since numbers are given when permits are
    // obtained and an older operation may receive a later one. Operations in states 3 and 22 do
    // not count.
    return valor(QStringLiteral("GetUltNroIntCOT"),
        QStringLiteral("SELECT NroIntCOT FROM COTS WHERE Id_Entidad = ? AND NOT(Estado IN (3,22))"
                       " ORDER BY NroIntCOT DESC LIMIT 1"),
        { GetIdEntidadActiva() })
        .toLongLong();
}

QString TDtArbaCOT::GetUltPatenteCOT()
{
    // Ordered by id, so it is the plate of the newest operation still in force, even when that
    // operation has no permit yet. NuevaOperacionCOT proposes it for the next trip.
    return valor(QStringLiteral("GetUltPatenteCOT"),
        QStringLiteral("SELECT Patente FROM COTS WHERE Id_Entidad = ? AND NOT(Estado IN (3,22))"
                       " ORDER BY Id_COT DESC LIMIT 1"),
        { GetIdEntidadActiva() })
        .toString();
}

// Returns the operation that holds a document, or 0. Both the association and its operation must
// be outside states 3 and 22, so removing the document or deleting the whole operation frees it
// for another.
qint64 TDtArbaCOT::GetIdCOTDeComprobante(qint64 idComprobante)
{
    if (idComprobante == 0)
        return 0;
    bool ok = false;
    const QVariant v = valor(QStringLiteral("GetIdCOTDeComprobante"),
        QStringLiteral("SELECT C.Id_COT FROM COTSComprobantes AS C JOIN COTS AS O ON O.Id_COT = C.Id_COT"
                       " WHERE C.Id_Comp = ? AND NOT(C.Estado IN (3,22)) AND NOT(O.Estado IN (3,22)) LIMIT 1"),
        { idComprobante }, &ok);
    // A query that failed also yields 0, the same as a free document. This is therefore only the
    // early answer for the user; GuardarOperacionCOT asks again inside its transaction before it
    // inserts.
    return ok ? v.toLongLong() : 0;
}

TDtArbaCOT* CreaDtArbaCOT()
{
    // Repeated calls return the same instance, so callers need not know whether another one has
    // already created it.
    if (!DtArbaCOT)
        DtArbaCOT = new TDtArbaCOT;
    return DtArbaCOT;
}

void LiberaDtArbaCOT()
{
    delete DtArbaCOT;
    // Clearing the pointer lets CreaDtArbaCOT build a new instance later and keeps the null tests
    // elsewhere truthful. Releasing twice does no harm, since deleting a null pointer does
    // nothing.
    DtArbaCOT = nullptr;
}

// ---- Operations -----------------------------------------------------------------------------------------

QList<QSqlRecord> LeerOperacionesCOT()
{
    QList<QSqlRecord> filas;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQOperaciones"));
    // Only state 22 hides an operation or a document from this list and its count; state 3, which
    // the queries for the last number and plate skip, is still shown here.
    q.preparar(QStringLiteral(
        "SELECT C.Id_COT, C.Id_Entidad, C.NroIntCOT, C.FechaAlta, C.FechaSalida, C.HoraSalida, C.Patente,"
        " C.Observaciones, C.CodigoCOT, C.Estado, GetNombreEstado(C.Estado) AS EstadoStr,"
        " (SELECT COUNT(*) FROM COTSComprobantes AS D WHERE D.Id_COT = C.Id_COT AND NOT(D.Estado = 22)) AS CantComp"
        " FROM COTS AS C WHERE C.Id_Entidad = ? AND NOT(C.Estado = 22) ORDER BY C.Id_COT"));
    q.enlazar(0, GetIdEntidadActiva());
    // A failed query returns the empty list, which the caller cannot tell from a company without
    // operations.
    if (!q.ejecutarPreparada())
        return filas;
    while (q.siguiente())
        filas << q.registro();
    return filas;
}

bool LeerOperacionCOT(qint64 idCOT, TROperacionCOT& op)
{
    // Cleared before the query, so when the function returns false the caller holds a blank
    // operation and not the values of the one read before.
    op = TROperacionCOT();
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQCOT"));
    q.preparar(QStringLiteral("SELECT * FROM COTS WHERE (Id_COT = ?) AND NOT(Estado = 22)"));
    q.enlazar(0, idCOT);
    if (!q.ejecutarPreparada() || !q.siguiente())
        return false;
    op = operacionDeRegistro(q.registro());
    return true;
}

TAComprobantesCOT LeerComprobantesCOT(qint64 idCOT)
{
    TAComprobantesCOT lista;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQCOTComp"));
    q.preparar(QStringLiteral("SELECT * FROM COTSComprobantes WHERE (Id_COT = ?) AND NOT(Estado = 22) ORDER BY Id_COTComp"));
    q.enlazar(0, idCOT);
    if (!q.ejecutarPreparada())
        return lista;
    while (q.siguiente()) {
        const QSqlRecord r = q.registro();
        TRComprobanteCOT c;
        c.IdCOTComp = r.value(QStringLiteral("Id_COTComp")).toLongLong();
        c.IdCOT = r.value(QStringLiteral("Id_COT")).toLongLong();
        c.IdComp = r.value(QStringLiteral("Id_Comp")).toLongLong();
        c.IdEmpLugarEntrega = r.value(QStringLiteral("Id_EmpLugarEntrega")).toLongLong();
        c.IdEmpTranspDestino = r.value(QStringLiteral("Id_EmpTranspDestino")).toLongLong();
        c.CUITTransporte = r.value(QStringLiteral("CUITTransporte")).toLongLong();
        c.CodigoProvDestino = r.value(QStringLiteral("CodigoProvDestino")).toInt();
        c.ProvinciaDestino = r.value(QStringLiteral("ProvinciaDestino")).toString();
        c.LocalidadDestino = r.value(QStringLiteral("LocalidadDestino")).toString();
        c.CodPostalDestino = r.value(QStringLiteral("CodPostalDestino")).toString();
        c.DireccionDestino = r.value(QStringLiteral("DireccionDestino")).toString();
        c.DireccionNroDestino = r.value(QStringLiteral("DireccionNroDestino")).toInt();
        c.PisoDestino = r.value(QStringLiteral("PisoDestino")).toString();
        c.DptoDestino = r.value(QStringLiteral("DptoDestino")).toString();
        c.Estado = quint8(r.value(QStringLiteral("Estado")).toUInt());
        lista << c;
    }
    // Second pass, once the rows are in the list: these values are for display, are not among the
    // columns a save writes and come from the document and the carrier as they are now.
    for (TRComprobanteCOT& c : lista) {
        c.FechaComp = GetFechaComprobante(int(c.IdComp));
        c.CompStr = cortar(GetNombreAbrevYNroComprobante(int(c.IdComp)), 50);
        // Carrier id 0 stands for the company's own transport, here as in AsociarComprobanteCOT
        // and in the first row of LeerTransportistasCOT.
        if (c.IdEmpTranspDestino == 0) {
            c.Transporte = QStringLiteral("PROPIO");
        } else {
            TREmpresa t;
            // When the carrier can no longer be read, the row keeps its id and just goes without a
            // name, so saving the operation again does not turn it into own transport.
            if (LeerEmpresa(LeerEmpXId, c.IdEmpTranspDestino, t))
                c.Transporte = t.Codigo + u'-' + t.Nombre;
        }
    }
    return lista;
}

QList<TRProductoCOT> LeerProductosCOT(qint64 idComprobante)
{
    QList<TRProductoCOT> lista;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQProductos"));
    // The fields are read below by position, so a column added here must go at the end or the
    // indexes from 0 to 9 must move with it. The join leaves out lines whose article no longer
    // exists, and Id_Articulo > 0 those that name no article.
    q.preparar(QStringLiteral(
        "SELECT V.Id_Venta, V.Id_Comprobante, V.Id_Articulo, V.CodigoArticulo, V.DescripcionArticulo, V.Cantidad,"
        " (V.Precio * V.Cantidad) AS PrecioXCant, A.CodigoCOT, A.Id_Unidad,"
        " (SELECT U.Descripcion FROM UnidadesDeMedida AS U WHERE U.Codigo = A.Id_Unidad LIMIT 1) AS DescUnidad"
        " FROM Ventas AS V JOIN Articulos AS A ON A.Id_Articulo = V.Id_Articulo"
        " WHERE V.Id_Comprobante = ? AND V.Id_Articulo > 0 AND NOT(V.Estado IN (3,22)) ORDER BY V.Id_Venta"));
    q.enlazar(0, idComprobante);
    if (!q.ejecutarPreparada())
        return lista;
    while (q.siguiente()) {
        TRProductoCOT p;
        p.IdVenta = q.valor(0).toLongLong();
        p.IdComprobante = q.valor(1).toLongLong();
        p.IdArticulo = q.valor(2).toLongLong();
        p.CodigoArticulo = q.valor(3).toString().trimmed();
        p.DescripcionArticulo = q.valor(4).toString();
        p.Cantidad = q.valor(5).toDouble();
        p.PrecioXCant = q.valor(6).toDouble();
        // Trimmed so that a code made of blanks counts as missing when ObtenerCOT checks it.
        p.CodigoCOT = q.valor(7).toString().trimmed();
        p.IdUnidad = q.valor(8).toInt();
        p.DescripcionUnidad = q.valor(9).toString();
        lista << p;
    }
    return lista;
}

namespace {

// Shared reader of the lookup lists below. The values are bound in order to the question marks of
// the statement, so both must match in number and order; a failed query gives an empty list.
QList<QSqlRecord> filas(const QString& componente, const QString& sql, const QVariantList& valores)
{
    QList<QSqlRecord> lista;
    ConsultaSQL q(ConexionDtMod(), kPropietario, componente);
    q.preparar(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.enlazar(i, valores[i]);
    if (!q.ejecutarPreparada())
        return lista;
    while (q.siguiente())
        lista << q.registro();
    return lista;
}

} // namespace

QList<QSqlRecord> LeerDepositosCOT()
{
    // Row 0 offers the fiscal address beside the real depots. UNION ALL pairs columns by position,
    // so both halves must keep the same columns in the same order. IFNULL keeps depots with a NULL
    // state: without it the NOT(... IN ...) would be NULL and the row would drop out.
    return filas(QStringLiteral("MyQDepositos"),
        QStringLiteral("SELECT 0 AS Id_Deposito, 'Domicilio Fiscal' AS Nombre, NULL AS Calle, 0 AS Numero, NULL AS Localidad,"
                       " 0 AS CodigoProvincia, NULL AS Provincia, NULL AS CodPostal"
                       " UNION ALL SELECT * FROM (SELECT Id_Deposito, Nombre, Calle, Numero, Localidad, CodigoProvincia,"
                       " Provincia, CodPostal FROM Depositos WHERE Id_Entidad = ? AND NOT(IFNULL(Estado, 20) IN (3,22))"
                       " ORDER BY Nombre) AS D"),
        { GetIdEntidadActiva() });
}

QList<QSqlRecord> LeerTransportistasCOT()
{
    // Row 0, PROPIO, matches the carrier id 0 used for the company's own transport. The NULL state
    // is handled as in the depots.
    return filas(QStringLiteral("MyQTransportes"),
        QStringLiteral("SELECT 0 AS Id_Empresa, '' AS Codigo, 'PROPIO' AS Nombre, '' AS CUIT"
                       " UNION ALL SELECT * FROM (SELECT Id_Empresa, Codigo, Nombre, CUIT FROM Empresas"
                       " WHERE Clase = 'R' AND Id_Entidad = ? AND NOT(IFNULL(Estado, 20) IN (3,22)) ORDER BY Nombre) AS T"),
        { GetIdEntidadActiva() });
}

QList<QSqlRecord> LeerProvinciasCOT()
{
    // The range 1 to 24 is the one GetLetraProvinciaCOT has letters for, so each province that can
    // be picked here has its agency letter.
    return filas(QStringLiteral("MyQProvincias"),
        QStringLiteral("SELECT Id_Provincia, Provincia, Cod_Prov_IB FROM zttables.Provincias"
                       " WHERE Id_Provincia BETWEEN 1 AND 24 ORDER BY Id_Provincia"),
        {});
}

QList<QSqlRecord> LeerLocalidadesCOT(int codigoProvincia)
{
    // CodPostal is a fixed empty text that only keeps the column in the result; choosing a
    // locality from this list supplies no postal code.
    return filas(QStringLiteral("MyQLocalidades"),
        QStringLiteral("SELECT Id_Provincia AS CodProvincia, '' AS CodPostal, Id_Localidad AS CodLoc, Localidad"
                       " FROM zttables.Localidades WHERE Id_Provincia = ? ORDER BY Localidad"),
        { codigoProvincia });
}

bool GrabarCodigoCOTArticulo(qint64 idArticulo, const QString& codigo)
{
    // Trimmed before the cut, so blanks in front do not use up any of the ten positions.
    return ejecuta(QStringLiteral("GrabaCodigoCOT"), QStringLiteral("UPDATE Articulos SET CodigoCOT = ? WHERE (Id_Articulo = ?)"),
        { codigo.trimmed().left(10), idArticulo });
}

// Only prepares the operation in memory. Nothing is written and no number is reserved until
// GuardarOperacionCOT, which recognises a new operation by its id of 0.
TROperacionCOT NuevaOperacionCOT()
{
    TROperacionCOT op;
    // Read once, and from the server, so the date and the time belong to the same instant even
    // around midnight and do not depend on the workstation's clock.
    const QDateTime ahora = GetFechaHoraServidor();
    op.IdEntidad = GetIdEntidadActiva();
    op.FechaAlta = ahora.date();
    op.IdUsuario = GetIdUsuarioActivo();
    if (DtMod) {
        op.CodigoProvOri = DtMod->SucursalInt(QStringLiteral("CodigoProvincia"));
        op.LocalidadOri = DtMod->SucursalTexto(QStringLiteral("Localidad"));
        op.CodPostalOri = DtMod->SucursalTexto(QStringLiteral("CodPostal")).trimmed();
        SepararDireccionCOT(DtMod->SucursalTexto(QStringLiteral("Direccion")), op.DireccionOri, op.DireccionNroOri);
    }
    op.ProvinciaOri = GetNombreProvincia(op.CodigoProvOri);
    op.FechaSalida = ahora.date();
    // Seconds are dropped: 14:35:48 is proposed as 14:35.
    op.HoraSalida = QTime(ahora.time().hour(), ahora.time().minute());
    op.Patente = DtArbaCOT ? DtArbaCOT->GetUltPatenteCOT() : QString();
    // The company is its own carrier until another is chosen, so its CUIT goes with the unset
    // Id_EmpTransporte.
    op.CUITTransporte = CuitEntidadActivaCOT();
    op.Estado = kEstadoCOTPendiente;
    return op;
}

// Checks a document and adds it to the list in memory; the database is not touched until the save.
// Conditions that rule the document out return false and leave the list alone, while a missing
// destination locality or street number only warns and the document is still added, to be
// completed by the user.
bool AsociarComprobanteCOT(TDtArbaCOT& dt, const TROperacionCOT& op, TAComprobantesCOT& lista, qint64 idComprobante)
{
    if (idComprobante == 0)
        return false;
    if (dt.GetIdCOTDeComprobante(idComprobante) != 0) {
        MsjError(QStringLiteral("El comprobante, ya tiene un COT asignado."));
        return false;
    }
    const QString compStr = GetNombreAbrevYNroComprobante(int(idComprobante));
    // The query above sees only stored associations; this catches a document added during the
    // current edit and not saved yet. Rows marked as removed do not block it.
    for (const TRComprobanteCOT& c : std::as_const(lista)) {
        if (c.IdComp == idComprobante && esVivo(c)) {
            MsjError(QStringLiteral("El Comprobante ") + compStr + QStringLiteral(", ya se encuentra asignado al presente COT."));
            return false;
        }
    }
    // A document without a delivery place is collected at the branch, so there is no transport to
    // declare and it is refused.
    const int idLugar = GetIdLugarEntregaComprobante(int(idComprobante));
    TRLugarEntrega l;
    if (idLugar == 0 || !LeerLugarEntrega(idLugar, l)) {
        MsjError(QStringLiteral("La entrega de la mercaderia contenida en ") + compStr
            + QStringLiteral(", se ha establecido para entregar en Sucursal."));
        return false;
    }
    if (LeerProductosCOT(idComprobante).isEmpty()) {
        MsjError(QStringLiteral("Comprobante sin Articulos"));
        return false;
    }
    TRComprobanteCOT c;
    c.IdCOT = op.IdCOT;
    c.IdComp = idComprobante;
    c.IdEmpLugarEntrega = idLugar;
    c.IdEmpTranspDestino = l.Id_Transporte;
    TREmpresa t;
    if (l.Id_Transporte != 0 && LeerEmpresa(LeerEmpXId, l.Id_Transporte, t)) {
        c.CUITTransporte = SoloNumeros(t.CUIT).left(18).toLongLong();
        c.Transporte = t.Codigo + u'-' + t.Nombre;
    } else {
        // Reached both when the place names no carrier and when the named one cannot be read. The
        // id is set back to 0 in the second case, so that id, CUIT and name all describe own
        // transport.
        c.IdEmpTranspDestino = 0;
        c.CUITTransporte = CuitEntidadActivaCOT();
        c.Transporte = QStringLiteral("PROPIO");
    }
    c.CodigoProvDestino = l.CodigoProvincia;
    c.ProvinciaDestino = ProvinciaDestinoCOT(l.Provincia);
    c.LocalidadDestino = l.Localidad;
    if (c.LocalidadDestino.trimmed().isEmpty())
        MsjError(QStringLiteral("Falta completar Localidad de destino."));
    c.CodPostalDestino = l.CodPostal.trimmed();
    SepararDireccionCOT(l.Direccion, c.DireccionDestino, c.DireccionNroDestino);
    if (c.DireccionNroDestino == 0)
        MsjError(QStringLiteral("Falta completar número de domcilio."));
    c.PisoDestino = l.Piso;
    c.DptoDestino = l.UF;
    c.FechaComp = GetFechaComprobante(int(idComprobante));
    c.CompStr = cortar(compStr, 50);
    lista << c;
    return true;
}

// Stores the operation and its documents, all or nothing. On success op receives its id and lista
// is replaced by what was stored; on failure both stay as the caller passed them, so the user can
// correct and save again.
bool GuardarOperacionCOT(TROperacionCOT& op, TAComprobantesCOT& lista)
{
    // none_of is also true for an empty list, so this refuses both an operation without documents
    // and one whose documents have all been marked as removed.
    if (std::none_of(lista.cbegin(), lista.cend(), esVivo)) {
        MsjError(QStringLiteral("La Operacion no posee Comprobantes."));
        return false;
    }
    // Decided before the transaction and kept constant. The body assigns id as soon as it inserts,
    // so testing id inside it would no longer tell a new operation from a stored one.
    const bool nueva = op.IdCOT == 0;
    qint64 id = op.IdCOT;
    QList<qint64> idsComp;
    QString yaAsignado;
    const bool hecho = EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        // Everything the body gathers is emptied at its start, so running it again would not leave
        // ids or a refusal from an earlier pass.
        yaAsignado.clear();
        idsComp.clear();
        const auto columnas = columnasOperacion(op);
        QStringList nombres;
        QVariantList valores;
        for (const auto& [nombre, v] : columnas) {
            nombres << nombre;
            valores << v;
        }
        if (nueva) {
            ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("InsertaCOT"));
            // Names, question marks and values come from the same column list, so a column added
            // in columnasOperacion reaches both the INSERT and the UPDATE without changes here.
            q.preparar(QStringLiteral("INSERT INTO COTS (") + nombres.join(u',') + QStringLiteral(", LastUpdate) VALUES (")
                + QStringList(nombres.size(), QStringLiteral("?")).join(u',') + QStringLiteral(", NOW())"));
            for (int i = 0; i < valores.size(); ++i)
                q.enlazar(i, valores[i]);
            if (!q.ejecutarPreparada())
                return false;
            id = q.idInsertado();
            if (id <= 0)
                return false;
        } else {
            QStringList asignaciones;
            for (const QString& n : std::as_const(nombres))
                asignaciones << n + QStringLiteral(" = ?");
            // Appended after the column values because the question mark of the WHERE comes last
            // in the statement.
            valores << id;
            int filas = 0;
            if (!ejecuta(QStringLiteral("ModificaCOT"),
                    QStringLiteral("UPDATE COTS SET ") + asignaciones.join(u',')
                        + QStringLiteral(", LastUpdate = NOW() WHERE Id_COT = ? AND NOT(Estado = 22)"),
                    valores, &filas))
                return false;
        }
        for (const TRComprobanteCOT& c : std::as_const(lista)) {
            const auto cols = columnasComprobante(c);
            if (c.IdCOTComp == 0) {
                // Added and removed within the same edit: there is no row to mark, so nothing is
                // written.
                if (!esVivo(c))
                    continue;
                // A document associated meanwhile by another workstation is refused; the unique key of
                // the live associations holds the line when both commit at once, on a cluster too.
                const qint64 otro = valor(QStringLiteral("ChequeaCOTComp"),
                    QStringLiteral("SELECT C.Id_COT FROM COTSComprobantes AS C JOIN COTS AS O ON O.Id_COT = C.Id_COT"
                                   " WHERE C.Id_Comp = ? AND C.Id_COT <> ? AND NOT(C.Estado IN (3,22))"
                                   " AND NOT(O.Estado IN (3,22)) LIMIT 1"),
                    { c.IdComp, id })
                                        .toLongLong();
                // The name is only noted here and the message shown after the transaction, so that
                // no dialog waits for the user while rows are locked.
                if (otro != 0) {
                    yaAsignado = c.CompStr;
                    return false;
                }
                QStringList nombres2 { QStringLiteral("Id_COT"), QStringLiteral("Id_Comp") };
                QVariantList valores2 { id, c.IdComp };
                for (const auto& [nombre, v] : cols) {
                    nombres2 << nombre;
                    valores2 << v;
                }
                ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("InsertaCOTComp"));
                q.preparar(QStringLiteral("INSERT INTO COTSComprobantes (") + nombres2.join(u',') + QStringLiteral(") VALUES (")
                    + QStringList(nombres2.size(), QStringLiteral("?")).join(u',') + u')');
                for (int i = 0; i < valores2.size(); ++i)
                    q.enlazar(i, valores2[i]);
                if (!q.ejecutarPreparada())
                    return false;
                idsComp << q.idInsertado();
            } else {
                QStringList asignaciones;
                QVariantList valores2;
                for (const auto& [nombre, v] : cols) {
                    asignaciones << nombre + QStringLiteral(" = ?");
                    valores2 << v;
                }
                // The bound order is the association and then the operation. Asking for both keeps
                // a stray id from changing a row of another operation. Removed documents also pass
                // through here, as their deleted state is one of the columns.
                valores2 << c.IdCOTComp << id;
                if (!ejecuta(QStringLiteral("ModificaCOTComp"),
                        QStringLiteral("UPDATE COTSComprobantes SET ") + asignaciones.join(u',')
                            + QStringLiteral(" WHERE Id_COTComp = ? AND Id_COT = ?"),
                        valores2))
                    return false;
                idsComp << c.IdCOTComp;
            }
        }
        return true;
    });
    if (!yaAsignado.isEmpty())
        MsjError(QStringLiteral("El comprobante, ya tiene un COT asignado."));
    if (!hecho)
        return false;
    // Assigned only now that the transaction has succeeded; after a failure a new operation must
    // keep its id of 0, or the next attempt would update a row that does not exist.
    op.IdCOT = id;
    // The list now mirrors what was stored: the removed rows are gone, the new ones have their ids.
    TAComprobantesCOT guardados;
    // Walks idsComp in step with the list. With a stored row 7, a row added and removed, and a new
    // row stored as 12, idsComp is {7, 12}: the first takes 7, the second is skipped and the third
    // takes 12.
    int k = 0;
    for (TRComprobanteCOT c : std::as_const(lista)) {
        // Must be the same condition that skips rows in the transaction; if they differed, the ids
        // after that point would go to the wrong documents.
        if (c.IdCOTComp == 0 && !esVivo(c))
            continue;
        c.IdCOTComp = idsComp.value(k++);
        c.IdCOT = id;
        if (esVivo(c))
            guardados << c;
    }
    lista = guardados;
    return true;
}

// The stored permit code decides, not the state: once the agency has given a permit, the operation
// can no longer be deleted. An id without a row has no code and passes.
bool PuedeEliminarOperacionCOT(qint64 idCOT)
{
    const QString codigo = valor(QStringLiteral("CodigoCOT"), QStringLiteral("SELECT CodigoCOT FROM COTS WHERE Id_COT = ?"), { idCOT })
                               .toString()
                               .trimmed();
    if (!codigo.isEmpty()) {
        MsjError(QStringLiteral("La Operacion de Transito se encuentra Disponible, imposible Eliminar."));
        return false;
    }
    return true;
}

bool EliminarOperacionCOT(qint64 idCOT)
{
    // Answers the common case with its message before a transaction is opened; the check is
    // repeated below under a lock.
    if (!PuedeEliminarOperacionCOT(idCOT))
        return false;
    bool conCodigo = false;
    const bool hecho = EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        // Taken with the row that is written, so a permit obtained meanwhile elsewhere is seen.
        conCodigo = !valor(QStringLiteral("BloqueaCOT"), QStringLiteral("SELECT CodigoCOT FROM COTS WHERE Id_COT = ? FOR UPDATE"),
            { idCOT })
                         .toString()
                         .trimmed()
                         .isEmpty();
        if (conCodigo)
            return false;
        // The documents are marked only if the operation was, and a failure in either makes the
        // body return false. Marking both releases the documents for another operation.
        return ejecuta(QStringLiteral("EliminaCOT"),
                   QStringLiteral("UPDATE COTS SET Estado = 22, LastUpdate = NOW() WHERE Id_COT = ?"), { idCOT })
            && ejecuta(QStringLiteral("EliminaCOTComp"), QStringLiteral("UPDATE COTSComprobantes SET Estado = 22 WHERE Id_COT = ?"),
                { idCOT });
    });
    if (conCodigo)
        MsjError(QStringLiteral("La Operacion de Transito se encuentra Disponible, imposible Eliminar."));
    return hecho;
}

// ---- The permit request --------------------------------------------------------------------------------

qint64 RegistrarCOTObtenido(qint64 idCOT, const QString& codigoCOT)
{
    // Stores a granted permit and returns the operation's new number, or 0 when nothing was
    // registered. Numbers run separately for each company, from a counter row in COTSNumeradores.
    qint64 numero = 0;
    const bool hecho = EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        numero = 0;
        // The company is read from the operation itself and not from the active one, so the number
        // comes from the counter of its owner.
        const qint64 entidad = valor(QStringLiteral("EntidadCOT"), QStringLiteral("SELECT Id_Entidad FROM COTS WHERE Id_COT = ?"), { idCOT })
                                   .toLongLong();
        bool ok = false;
        // FOR UPDATE holds the counter row until the transaction ends, so two workstations
        // registering permits for the same company wait for each other and cannot take the same
        // number.
        const QString bloqueo = QStringLiteral("SELECT UltNroIntCOT FROM COTSNumeradores WHERE Id_Entidad = ? FOR UPDATE");
        QVariant ultimo = valor(QStringLiteral("BloqueaNumerador"), bloqueo, { entidad }, &ok);
        // A query that worked but brought no value means the company has no counter yet; a failed
        // query must not be taken for that, hence the test of ok.
        if (ok && !ultimo.isValid()) {
            // The company's first permit: its counter row starts at the highest number its operations
            // already hold. Inserted only when missing, so the usual path takes no shared lock first.
            if (!ejecuta(QStringLiteral("InicNumerador"),
                    QStringLiteral("INSERT IGNORE INTO COTSNumeradores (Id_Entidad, UltNroIntCOT)"
                                   " SELECT ?, IFNULL(MAX(NroIntCOT), 0) FROM COTS WHERE Id_Entidad = ? AND NOT(Estado IN (3,22))"),
                    { entidad, entidad }))
                return false;
            // Read again instead of assuming the inserted value: if another workstation created
            // the row first, INSERT IGNORE left that one in place and its number may have moved
            // on.
            ultimo = valor(QStringLiteral("BloqueaNumerador"), bloqueo, { entidad }, &ok);
        }
        if (!ok || !ultimo.isValid())
            return false;
        // With 41 as the highest number already held, the new counter row starts at 41 and this
        // permit gets 42.
        numero = ultimo.toLongLong() + 1;
        int filas = 0;
        // The counter and the operation change together. Requiring one updated row makes the whole
        // step fail when the id matches no operation, so a number is not spent without an owner.
        return ejecuta(QStringLiteral("IncNumerador"),
                   QStringLiteral("UPDATE COTSNumeradores SET UltNroIntCOT = ? WHERE Id_Entidad = ?"), { numero, entidad })
            && ejecuta(QStringLiteral("GrabaCOT"),
                QStringLiteral("UPDATE COTS SET NroIntCOT = ?, CodigoCOT = ?, Estado = 33, LastUpdate = NOW() WHERE Id_COT = ?"),
                { numero, cortar(codigoCOT, 40), idCOT }, &filas)
            && filas == 1;
    });
    // numero may already hold a value when a later statement fails, so the outcome of the
    // transaction decides what is returned.
    return hecho ? numero : 0;
}

// Requests the permit for a stored operation. NoEnviado covers the ends before an answer, where
// the operation keeps its state; Rechazado means the agency answered with a refusal, stored as
// state 44; Autorizado means the permit was granted and registered.
TResultadoObtenerCOT ObtenerCOT(qint64 idCOT)
{
    TROperacionCOT op;
    if (!LeerOperacionCOT(idCOT, op))
        return TResultadoObtenerCOT::NoEnviado;
    const TAComprobantesCOT comprobantes = LeerComprobantesCOT(idCOT);
    if (comprobantes.isEmpty()) {
        MsjError(QStringLiteral("La Operacion no posee Comprobantes."));
        return TResultadoObtenerCOT::NoEnviado;
    }

    const bool hayIni = !ArchivoIni().isEmpty();
    TClienteCOT cliente;
    // Production is the default: only an INI file that turns the test mode on sends the request to
    // the test service, and an installation without an INI file uses production.
    cliente.Produccion = !(hayIni && LeerIniSI(SeccionIni(), QStringLiteral("ARBACOTEsModoTest")));
    cliente.CuitEmpresa = CuitEntidadActivaCOT();
    // Deciphered for this request only; it is never written to the log.
    cliente.Clave = DesencriptarTexto(hayIni ? LeerIniString(SeccionIni(), QStringLiteral("ARBACOTPass")) : QString());
    // DesencriptarTexto reports failure through this value instead of throwing, so it is compared
    // before use; otherwise the marker itself would be sent as the password.
    if (cliente.Clave == EncrypException) {
        MsjError(QStringLiteral("ARBA : la clave del servicio (ARBACOTPass) no se puede descifrar."));
        return TResultadoObtenerCOT::NoEnviado;
    }
    cliente.NroEstablecimiento = 0;
    cliente.NroSecuencia = 1;
    // The file name carries the day the operation was created, not the day of the request, so a
    // repeated request for the same operation uses the same date.
    cliente.FechaArchivo = op.FechaAlta.toString(QStringLiteral("yyyyMMdd"));
    cliente.SegundosConexion = 10;
    // The installation may allow the upload more or less time than the usual minute.
    if (const int limite = hayIni ? LeerIniInteger(SeccionIni(), QStringLiteral("ARBACOTSegundosLimite")) : 0; limite > 0)
        cliente.SegundosLimite = limite;
    cliente.IniciarLote();

    const QString razonSocial = GetRazonSocialEntidad(GetIdEntidadActiva());
    // Each transport document draws on three sources: the origin, carrier and plate from the
    // operation, the destination from the association row, which the user may have edited, and the
    // number, customer and amount from the sales document.
    for (const TRComprobanteCOT& d : comprobantes) {
        TRComprobante c;
        InicRComprobante(c);
        if (!LeerComprobante(int(d.IdComp), c))
            continue;
        TRemitoCOT r;
        r.CuitEmpresa = cliente.CuitEmpresa;
        r.FechaEmision = c.Fecha.toString(QStringLiteral("yyyyMMdd"));
        r.RazonSocialEmpresa = razonSocial;
        r.OrigenCalle = op.DireccionOri;
        r.OrigenNumero = op.DireccionNroOri;
        r.OrigenCodPostal = op.CodPostalOri;
        r.OrigenLocalidad = op.LocalidadOri;
        r.OrigenProvincia = GetLetraProvinciaCOT(op.CodigoProvOri);
        r.EntregaDomicilioOrigen = QStringLiteral("SI");
        r.CuitTransportista = op.CUITTransporte;
        r.Patente = op.Patente;
        r.TipoAFIP = GetTipoAFIP(c.TipoComprobante);
        r.SufijoTipo = GetLetraTipoCompCOT(c.TipoComprobante);
        r.PuntoDeVenta = SoloNumeros(c.NroPtoVta).toInt();
        r.Numero = SoloNumeros(c.NroComprobante).toLongLong();
        r.FechaSalida = op.FechaSalida.toString(QStringLiteral("yyyyMMdd"));
        r.SujetoGenerador = QStringLiteral("E");
        r.ConsumidorFinal = 0;
        r.DestinatarioTenedor = true;
        r.CuitDestinatario = SoloNumeros(c.NroCUIT).left(18).toLongLong();
        r.RazonSocialDestinatario = c.NombreEmpresa;
        r.DestinoCalle = d.DireccionDestino;
        r.DestinoNumero = d.DireccionNroDestino;
        // Derived from the number just assigned, so it must follow that line: 0 gives "S/N" and
        // any other number an empty complement.
        r.DestinoComplemento = ComplementoNumeroCOT(r.DestinoNumero);
        r.DestinoCodPostal = d.CodPostalDestino;
        r.DestinoLocalidad = d.LocalidadDestino;
        r.DestinoProvincia = GetLetraProvinciaCOT(d.CodigoProvDestino);
        r.Importe = c.Total;
        // Has to come before the product loop, because AgregarProducto attaches each line to the
        // last document added and ignores lines that arrive before the first.
        cliente.AgregarRemito(r);
        for (const TRProductoCOT& p : LeerProductosCOT(d.IdComp)) {
            // One article without a code stops the whole request, and does so while the batch is
            // still being built, so nothing has been sent and the operation keeps its state.
            if (p.CodigoCOT.isEmpty()) {
                MsjError(QStringLiteral("El Articulo ") + p.CodigoArticulo + QStringLiteral(", no posee Codigo de ARBA."));
                if (GanchosArbaCOT::elegirCodigoArticulo)
                    GanchosArbaCOT::elegirCodigoArticulo(p.IdArticulo, p.CodigoCOT);
                return TResultadoObtenerCOT::NoEnviado;
            }
            TProductoCOT x;
            x.CodigoUnico = p.CodigoCOT;
            x.UnidadMedida = GetUnidadMedidaCOT(p.IdUnidad);
            // The client expects hundredths: 2.5 units travel as 250. The same figure is used
            // below as the adjusted quantity.
            x.Cantidad = CantidadCentesimasCOT(p.Cantidad);
            x.CodigoPropio = p.CodigoArticulo;
            x.DescripcionPropia = p.DescripcionArticulo.left(40);
            x.DescripcionUnidad = p.DescripcionUnidad;
            x.CantidadAjustada = x.Cantidad;
            cliente.AgregarProducto(x);
        }
    }

    TResultadoCOT resultado;
    try {
        // Reports through exceptions that no answer was obtained or the file could not be written.
        // Both handlers leave the operation as it was, so the request can be repeated; a refusal
        // by the agency comes back as a normal result instead.
        cliente.Procesar(resultado);
    } catch (const ErrorRed& e) {
        MsjError(QStringLiteral("ARBA : no se obtuvo respuesta del servicio, la operación queda sin cambios.\r")
            + e.texto());
        return TResultadoObtenerCOT::NoEnviado;
    } catch (const ErrorArchivo& e) {
        // what() returns bytes in the system's encoding, so they are converted explicitly to keep
        // accented letters readable.
        MsjError(QString::fromLocal8Bit(e.what()));
        return TResultadoObtenerCOT::NoEnviado;
    }
    if (!resultado.Exito) {
        // value(0) gives an empty text when the answer brought no error texts, where direct
        // indexing would be out of range.
        const QString error = resultado.Errores.value(0);
        // State 44 marks the refusal. It is not one of the states that free documents (3 and 22),
        // so they stay tied to this operation and can be corrected and sent again.
        ejecuta(QStringLiteral("RechazaCOT"), QStringLiteral("UPDATE COTS SET Estado = 44, LastUpdate = NOW() WHERE Id_COT = ?"),
            { idCOT });
        EscribirLog(QStringLiteral("ARBA COT ") + QString::number(idCOT) + QStringLiteral(" : ") + error);
        MsjError(QStringLiteral("ARBA ") + error);
        return TResultadoObtenerCOT::Rechazado;
    }
    MsjInfo(QStringLiteral("COT (") + resultado.CodigoCOT + QStringLiteral("), Autorizado correctamente."));
    // The permit already exists at the agency at this point, whatever happens to our database. A 0
    // means it could not be stored, and the message then gives the code to the user.
    if (RegistrarCOTObtenido(idCOT, resultado.CodigoCOT) == 0) {
        // The agency gave the permit: the user must not lose its number.
        MsjError(QStringLiteral("No se pudo registrar el COT ") + resultado.CodigoCOT + QStringLiteral(", anótelo."));
        return TResultadoObtenerCOT::NoEnviado;
    }
    return TResultadoObtenerCOT::Autorizado;
}
