/*
 * Reads dispatches and vehicles into variables the caller passes and changes the dispatches of a
 * document, with SQL assembled as a list of lines. Questions with a single answer go through
 * kSql.valor, whose empty result converts to 0 or an empty text; whole rows and the annulment use
 * a ConsultaSQL of their own. The readers empty their outputs before checking the id, so a caller
 * that ignores the result sees blanks instead of the previous record.
 */
#include "DespachosVehiculos.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QSqlRecord>
#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("DespachosVehiculos");

// Built from kPropietario, which must stay above it: objects of one source file are constructed in
// the order they appear.
const SentenciasSQL kSql(kPropietario);

// A NULL column gives an empty text; a longer one loses its tail, so with largo 50 a 60-character
// number keeps its first 50.
QString Texto(const QSqlRecord& r, const char* columna, int largo)
{
    return r.value(QLatin1String(columna)).toString().left(largo);
}

// The column name goes into the SQL unquoted, so callers pass fixed names. Any count above 0 is a
// yes: one match and three matches answer alike.
bool ExisteVehiculo(const QString& columna, const QString& numero)
{
    if (numero.trimmed().isEmpty())
        return false;
    // Both texts are given in one arg call, which fills the places in a single pass, so a "%1"
    // inside the number is left as it is.
    return kSql.valor(QStringLiteral("MyQInt"),
                   { QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM Vehiculos"),
                       QStringLiteral("WHERE (%1 = %2)").arg(columna, SqlStr(numero)),
                       QStringLiteral("      AND ") + GetFiltroSis(32, QString()) })
               .toLongLong()
        != 0;
}

} // namespace

void LimpiaRDespacho(TRDespacho& r)
{
    r = TRDespacho();
}

// ---- Dispatches ---------------------------------------------------------------------------------

bool LeerDespacho(int idDespacho, TRDespacho& r)
{
    LimpiaRDespacho(r);
    if (idDespacho == 0 || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDespachos"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT *"), QStringLiteral("FROM Despachos"),
            QStringLiteral("WHERE(Id_Despacho = %1)").arg(idDespacho), QStringLiteral("LIMIT 1") })
        || !q.siguiente())
        return false;
    // SELECT * promises no column order, so the fields are looked up by name in this copy of the
    // row.
    const QSqlRecord f = q.registro();
    auto v = [&f](const char* columna) { return f.value(QLatin1String(columna)); };
    r.IdDespacho = v("Id_Despacho").toInt();
    r.IdEntidad = v("Id_Entidad").toLongLong();
    r.IdSucursal = quint8(v("Id_Sucursal").toUInt());
    r.IdComprobante = v("Id_Comprobante").toInt();
    r.FechaAlta = v("FechaAlta").toDate();
    r.Despacho = Texto(f, "Despacho", 50);
    r.IdProveedor = v("Id_Proveedor").toInt();
    r.CUITProveedor = Texto(f, "CUITProveedor", 20);
    r.NombreProveedor = Texto(f, "NombreProveedor", 80);
    r.FOficializacion = v("FOficializacion").toDate();
    r.Via = Texto(f, "Via", 20);
    r.IdOrigen = qint16(v("Id_Origen").toInt());
    r.Aduana = Texto(f, "Aduana", 50);
    r.IdDespachante = v("Id_Despachante").toInt();
    r.CUITDespachante = Texto(f, "CUITDespachante", 40);
    const QString divisa = v("Divisa").toString();
    // at(0) needs at least one character; an empty or NULL currency becomes the null QChar, as in
    // a cleared record.
    r.Divisa = divisa.isEmpty() ? QChar() : divisa.at(0);
    r.Cotizacion = v("Cotizacion").toDouble();
    r.CondicionVenta = Texto(f, "CondicionVenta", 3);
    r.IdUnidad = qint16(v("Id_Unidad").toInt());
    r.EsPropio = v("EsPropio").toBool();
    r.IdUsuario = v("Id_Usuario").toInt();
    r.Estado = quint8(v("Estado").toUInt());
    return true;
}

// Newest means the highest id: with 4, 9 and 7 in scope the descending order puts 9 first and
// LIMIT 1 keeps it.
int GetUltIdDespacho()
{
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT Id_Despacho AS Id"), QStringLiteral("FROM Despachos"),
                QStringLiteral("WHERE ") + GetFiltroPtoVtaDenegados(33, QString()),
                QStringLiteral("ORDER BY Id_Despacho DESC"), QStringLiteral("LIMIT 1") })
        .toInt();
}

void GetNroDespacho(int idDespacho, QString& nroDespacho)
{
    nroDespacho.clear();
    if (idDespacho == 0)
        return;
    nroDespacho = kSql.valor(QStringLiteral("MyQString"),
                          { QStringLiteral("SELECT Despacho AS Result"), QStringLiteral("FROM Despachos"),
                              QStringLiteral("WHERE (Id_Despacho = %1)").arg(idDespacho) })
                      .toString();
}

bool AnularDespachosComprobante(int idComprobante, bool borrar, quint8 estado)
{
    // Dispatches without a document carry 0 by default, so an id of 0 would reach all of them at
    // once.
    if (idComprobante == 0 || !HayConexionPrograma())
        return false;
    const QString where = QStringLiteral("WHERE (Id_Comprobante = %1);").arg(idComprobante);
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTMP"));
    // Set before ejecutar, so that a refusal shows only in the result.
    q.silenciar();
    return q.ejecutar(borrar ? QStringList { QStringLiteral("DELETE FROM Despachos"), where }
                             : QStringList { QStringLiteral("UPDATE Despachos"),
                                   QStringLiteral("  SET Estado:= %1").arg(estado), where });
}

// ---- Vehicles -----------------------------------------------------------------------------------

bool LeerVehiculo(int idVehiculo, QString& nroMotor, QString& despachoMotor, QString& nroChasis, QString& patente,
    QString& modelo, QString& color)
{
    nroMotor.clear();
    despachoMotor.clear();
    nroChasis.clear();
    patente.clear();
    modelo.clear();
    color.clear();
    if (idVehiculo == 0 || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQVehiculos"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT Patente, NroChasis, NroMotor, DespachoMotor, Modelo, Color"),
            QStringLiteral("FROM Vehiculos"), QStringLiteral("WHERE (Id_Vehiculo = %1);").arg(idVehiculo) })
        || !q.siguiente())
        return false;
    // Positions follow the SELECT list, which starts with Patente, not the parameter order.
    patente = q.valor(0).toString();
    nroChasis = q.valor(1).toString();
    nroMotor = q.valor(2).toString();
    despachoMotor = q.valor(3).toString();
    modelo = q.valor(4).toString();
    color = q.valor(5).toString();
    return true;
}

int ContarVehiculos(const QString& ids)
{
    // A malformed list comes back empty, and IN() with nothing inside is a syntax error. With
    // "3,7,12" and no vehicle 7 the count is 2; an id listed twice counts once.
    const QString lista = ListaIds(ids);
    if (lista.isEmpty())
        return 0;
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT COUNT(*) AS Result"), QStringLiteral("FROM Vehiculos"),
                QStringLiteral("WHERE (Id_Vehiculo IN(%1));").arg(lista) })
        .toInt();
}

bool GetCantVehiculosXChasis(const QString& nroChasis)
{
    return ExisteVehiculo(QStringLiteral("NroChasis"), nroChasis);
}

bool GetCantVehiculosXMotor(const QString& nroMotor)
{
    return ExisteVehiculo(QStringLiteral("NroMotor"), nroMotor);
}
