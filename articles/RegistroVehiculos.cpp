/*
 * Lists, reads, checks and writes the rows of Vehiculos. The browser's query joins a fixed SELECT
 * from sqlOri with conditions chosen by the caller. A single vehicle is prepared by NuevoVehiculo
 * or read by LeerRegistroVehiculo, then passed to GuardaVehiculo, which checks its numbers through
 * NroVehiculoUsado before it inserts or updates. The mass entry takes another path: its lines go
 * through a temporary table, and those whose numbers are free are inserted together inside one
 * transaction.
 */
#include "RegistroVehiculos.h"

#include "ConsultaSQL.h"
#include "DespachosVehiculos.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "Registros.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

const QString kPropietario = QStringLiteral("FrmVehiculosMuestra");
const SentenciasSQL kSql(kPropietario);

QString sqlOri()
{
    // Picks the document of the newest link of the vehicle, by highest Id_VehiculoComp, among
    // those not in state 22 and of the type put in place of %1. With links 7, 9 and 12 of a
    // fitting type and 12 in state 22, the document of link 9 is returned.
    const QString ultimoLink
        = QStringLiteral("(SELECT VC.Id_Comprobante FROM VehiculosComprobantes AS VC WHERE (VC.Id_Vehiculo = "
                         "V.Id_Vehiculo) AND "
                         "NOT(VC.Estado = 22) AND %1 ORDER BY VC.Id_VehiculoComp DESC LIMIT 1)");
    const QString in = ultimoLink.arg(QStringLiteral("(VC.TipoComprobante = 114)"));
    const QString out = ultimoLink.arg(
        QStringLiteral("(EsComprobanteDeVenta(VC.TipoComprobante) OR (VC.TipoComprobante = 25))"));
    // The columns from CompIngreso on read the variables assigned by columns before them, so their
    // order matters: a reader placed above its assignment would see the value left by the previous
    // row. The text stops after FROM, and the caller adds the WHERE.
    return QStringLiteral("SELECT V.*,\nGetCodArticulo(V.Id_Articulo)AS CodArticulo,\n") + in
        + QStringLiteral(" AS IdCompIngreso,\n@IdCompIN:= ") + in
        + QStringLiteral(" AS IdCompIN,\n@IdCompOUT:= ") + out
        + QStringLiteral(
            " AS IdCompOUT,\n"
            "GetNombreAbrevYNroLegalComprobante(@IdCompIN)AS CompIngreso,\n"
            "GetNombreAbrevYNroLegalComprobante(@IdCompOUT)AS CompEgreso,\n"
            "@IdEmpOUT:= (SELECT F.Id_Empresa FROM Facturas AS F WHERE (F.Id_Comprobante = @IdCompOUT))"
            "AS IdEmpOUT,\n"
            "GetNombreEmpresaXId(@IdEmpOUT)AS TransferidoA,\n"
            "GetNombreEstado(V.Estado)AS EstadoStr\n"
            "FROM Vehiculos AS V\n");
}

void leerFila(const QSqlRecord& f, TRVehiculo& v)
{
    // Fields are found by column name, so the column order of the table does not matter. A NULL
    // becomes 0, an empty text or an invalid date.
    v.IdVehiculo = f.value(QStringLiteral("Id_Vehiculo")).toLongLong();
    v.IdEntidad = f.value(QStringLiteral("Id_Entidad")).toLongLong();
    v.IdSucursal = f.value(QStringLiteral("Id_Sucursal")).toInt();
    v.FechaAlta = f.value(QStringLiteral("FechaAlta")).toDate();
    v.IdArticulo = f.value(QStringLiteral("Id_Articulo")).toInt();
    v.IdEmpresa = f.value(QStringLiteral("Id_Empresa")).toInt();
    v.Patente = f.value(QStringLiteral("Patente")).toString();
    v.NroChasis = f.value(QStringLiteral("NroChasis")).toString();
    v.NroMotor = f.value(QStringLiteral("NroMotor")).toString();
    v.Modelo = f.value(QStringLiteral("Modelo")).toString();
    v.IdDespachoMotor = f.value(QStringLiteral("Id_DespachoMotor")).toLongLong();
    v.DespachoMotor = f.value(QStringLiteral("DespachoMotor")).toString();
    v.Color = f.value(QStringLiteral("Color")).toString();
    v.Observacion = f.value(QStringLiteral("Observacion")).toString();
    v.Estado = f.value(QStringLiteral("Estado")).toInt();
}

} // namespace

bool ConsultaVehiculos(QSqlQueryModel* modelo, const QString& ids, TBuscaVehiculoX campo,
    const QString& texto, int idArticulo, const Conjunto256& estados)
{
    if (!modelo || !kSql.conectada())
        return false;
    QString sql = sqlOri();
    QVariantList valores;
    const QString lista = ListaIds(ids);
    if (!ids.trimmed().isEmpty()) {
        // When ids holds text but ListaIds gets no id out of it, the list becomes IN (0) instead
        // of falling back to the text search, which would show unrelated vehicles.
        sql += QStringLiteral("WHERE (V.Id_Vehiculo IN (") + (lista.isEmpty() ? QStringLiteral("0") : lista)
            + QStringLiteral("))\n");
    } else {
        // Each case opens a parenthesis that is closed after the switch, once the escape clause is
        // in place. A NULL in the searched column does not match LIKE, whatever the text.
        switch (campo) {
        case TBuscaVehiculoX::Motor:
            sql += QStringLiteral("WHERE (V.NroMotor LIKE ?");
            break;
        case TBuscaVehiculoX::Chasis:
            sql += QStringLiteral("WHERE (V.NroChasis LIKE ?");
            break;
        case TBuscaVehiculoX::Patente:
            sql += QStringLiteral("WHERE (V.Patente LIKE ?");
            break;
        // The holder's name is not a column of Vehiculos, so the condition compares what the
        // function returns for the row's company.
        case TBuscaVehiculoX::Titular:
            sql += QStringLiteral("WHERE (GetNombreEmpresaXId(V.Id_Empresa) LIKE ?");
            break;
        }
        sql += SqlEscapeLike() + QStringLiteral(")\n");
        valores << PatronLikeContiene(texto);
    }
    if (idArticulo != 0)
        sql += QStringLiteral("AND (V.Id_Articulo = ") + QString::number(idArticulo) + QStringLiteral(")\n");
    // An empty set adds no condition, since IN() without values is not valid SQL.
    if (!estados.estaVacio())
        sql += QStringLiteral("AND (V.Estado IN(") + ConjuntoBytesATexto(estados) + QStringLiteral("))\n");
    // Both branches above have already opened the WHERE, so this AND has something to follow. The
    // filter also narrows a list of given ids.
    sql += QStringLiteral(" AND ") + GetFiltroSis(35, QStringLiteral("V."))
        + QStringLiteral("\nORDER BY V.Id_Vehiculo");
    return AbrirModeloConValores(modelo, sql, valores, kPropietario, QStringLiteral("MyQVehiculos"));
}

void NuevoVehiculo(int idArticulo, TRVehiculo& v)
{
    v = TRVehiculo {};
    v.IdEntidad = GetIdEntidadActiva();
    v.IdSucursal = GetIdSucursalActiva();
    v.IdArticulo = idArticulo;
    v.FechaAlta = GetFechaHoraServidor().date();
    v.Estado = EstadosVehiculo::kNoAsignado;
}

bool LeerRegistroVehiculo(qint64 idVehiculo, TRVehiculo& v)
{
    // Cleared before the first exit, so a false answer leaves an empty record and not the data of
    // the vehicle read earlier.
    v = TRVehiculo {};
    if (idVehiculo == 0 || !kSql.conectada())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQVehiculo"));
    if (!q.ejecutar(QStringLiteral("SELECT * FROM Vehiculos WHERE (Id_Vehiculo = ")
            + QString::number(idVehiculo) + u')')
        || !q.siguiente())
        return false;
    leerFila(q.registro(), v);
    return true;
}

bool NroVehiculoUsado(bool chasis, const QString& numero, qint64 idExcluido)
{
    // An empty number counts as free, which lets several vehicles lack a chassis or an engine
    // number.
    if (numero.trimmed().isEmpty() || !kSql.conectada())
        return false;
    // The comparison is for equality, unlike the browser's partial search. The filter gets no
    // prefix because this query gives the table no alias.
    return kSql.valor(QStringLiteral("MyQInt"),
                   QStringLiteral("SELECT IF((COUNT(*) > 0), 'S', 'N')AS Result FROM Vehiculos WHERE (")
                       + (chasis ? QStringLiteral("NroChasis") : QStringLiteral("NroMotor"))
                       + QStringLiteral(" = ") + SqlStr(numero) + QStringLiteral(") AND NOT(Id_Vehiculo = ")
                       + QString::number(idExcluido) + QStringLiteral(") AND ") + GetFiltroSis(35, QString()))
               .toString()
        == QStringLiteral("S");
}

TGuardaVehiculo GuardaVehiculo(TRVehiculo& v)
{
    if (!kSql.conectada())
        return TGuardaVehiculo::Fallo;
    // Trimming and cutting come before the checks, so the number compared is the one that gets
    // stored: a chassis of 45 characters is checked and saved as its first 40. The caller's record
    // keeps the shortened texts even when the vehicle is refused.
    v.Patente = v.Patente.trimmed().left(20);
    v.NroChasis = v.NroChasis.trimmed().left(40);
    v.NroMotor = v.NroMotor.trimmed().left(40);
    v.Modelo = v.Modelo.trimmed().left(20);
    v.DespachoMotor = v.DespachoMotor.trimmed().left(40);
    v.Color = v.Color.trimmed().left(20);
    // Passing the vehicle's own id keeps an edited vehicle from clashing with itself.
    if (!v.NroChasis.isEmpty() && NroVehiculoUsado(true, v.NroChasis, v.IdVehiculo)) {
        MsjError(QStringLiteral("El numero de Chasis ") + v.NroChasis
            + QStringLiteral(" ya se encuentra asignado a otro vehiculo. "));
        return TGuardaVehiculo::ChasisUsado;
    }
    if (!v.NroMotor.isEmpty() && NroVehiculoUsado(false, v.NroMotor, v.IdVehiculo)) {
        MsjError(QStringLiteral("El numero de Motor ") + v.NroMotor
            + QStringLiteral(" ya se encuentra asignado a otro vehiculo. "));
        return TGuardaVehiculo::MotorUsado;
    }
    // One of the two numbers is enough. With both empty, the two checks above were skipped and the
    // vehicle is refused here.
    if (v.NroChasis.isEmpty() && v.NroMotor.isEmpty()) {
        MsjError(QStringLiteral("Debe completar algun valor. "));
        return TGuardaVehiculo::SinNumeros;
    }
    // One list of assignments serves both statements, which is why the insert uses the SET form.
    // The user written is the active one, not a field of the record.
    const QString valores = QStringLiteral("Id_Entidad = ") + SqlInt64(v.IdEntidad)
        + QStringLiteral(", Id_Sucursal = ") + SqlInt(v.IdSucursal) + QStringLiteral(", FechaAlta = ")
        + FechaSQL(v.FechaAlta) + QStringLiteral(", Id_Articulo = ") + QString::number(v.IdArticulo)
        + QStringLiteral(", Id_Empresa = ") + SqlInt(v.IdEmpresa) + QStringLiteral(", Patente = ")
        + SqlStr(v.Patente) + QStringLiteral(", NroChasis = ") + SqlStr(v.NroChasis)
        + QStringLiteral(", NroMotor = ") + SqlStr(v.NroMotor) + QStringLiteral(", Modelo = ")
        + SqlStr(v.Modelo) + QStringLiteral(", Id_DespachoMotor = ") + QString::number(v.IdDespachoMotor)
        + QStringLiteral(", DespachoMotor = ") + SqlStr(v.DespachoMotor) + QStringLiteral(", Color = ")
        + SqlStr(v.Color) + QStringLiteral(", Observacion = ") + SqlStr(v.Observacion)
        + QStringLiteral(", Id_Usuario = ") + SqlInt(GetIdUsuarioActivo()) + QStringLiteral(", Estado = ")
        + QString::number(v.Estado);
    ConsultaSQL q(kPropietario, QStringLiteral("MyQVehiculo"));
    if (v.IdVehiculo == 0) {
        if (!q.ejecutar(QStringLiteral("INSERT INTO Vehiculos SET ") + valores))
            return TGuardaVehiculo::Fallo;
        // The id of this connection's insert: another workstation's vehicle may be newer.
        v.IdVehiculo = q.idInsertado();
        return TGuardaVehiculo::Ok;
    }
    return q.ejecutar(QStringLiteral("UPDATE Vehiculos SET ") + valores
               + QStringLiteral(" WHERE (Id_Vehiculo = ") + QString::number(v.IdVehiculo) + u')')
        ? TGuardaVehiculo::Ok
        : TGuardaVehiculo::Fallo;
}

int AltaMasivaVehiculos(const QString& texto, int idArticulo)
{
    if (!kSql.conectada())
        return -1;
    QStringList filas;
    for (const QString& linea : texto.split(u'\n')) {
        QString l = linea;
        // Text with Windows line ends would otherwise leave a carriage return at the end of the
        // colour.
        l.remove(u'\r');
        if (l.trimmed().isEmpty())
            continue;
        QStringList valores;
        // The line is not trimmed and each separator counts: "A1 M1 Rojo" gives three values, but
        // with two blanks after A1 it gives four, one of them empty, and the insert into the
        // temporary table is rejected. A colour of two words does the same.
        for (const QString& v : l.split(QRegularExpression(QStringLiteral("[\\t ]"))))
            valores << SqlStr(v);
        filas << u'(' + valores.join(u',') + u')';
    }
    if (filas.isEmpty())
        return 0;
    QStringList avisos;
    int agregados = 0;
    const bool hecho = EjecutaTransaccion(kPropietario, [&] {
        // Both results are reset inside the body, so running it again would not add to the
        // messages or the count of an earlier run.
        avisos.clear();
        agregados = 0;
        // A table left on this connection by an earlier entry would make the CREATE fail, hence
        // the DROP first. LIMIT 0 copies the columns without rows. The TEMPORARY keyword matters
        // in both statements: creating or dropping an ordinary table would commit the open
        // transaction.
        if (!kSql.ejecuta(
                QStringLiteral("MySptTMP"), QStringLiteral("DROP TEMPORARY TABLE IF EXISTS VehiculosTMP"))
            || !kSql.ejecuta(QStringLiteral("MySptTMP"),
                QStringLiteral("CREATE TEMPORARY TABLE VehiculosTMP SELECT * FROM Vehiculos LIMIT 0"))
            || !kSql.ejecuta(QStringLiteral("MySptTMP"),
                QStringLiteral("INSERT INTO VehiculosTMP(NroChasis, NroMotor, Color)VALUES")
                    + filas.join(u',')))
            return false;
        QStringList nuevos;
        {
            ConsultaSQL q(kPropietario, QStringLiteral("MyQTmp"));
            if (!q.ejecutar(QStringLiteral("SELECT NroChasis, NroMotor, Color FROM VehiculosTMP")))
                return false;
            while (q.siguiente()) {
                const QString chasis = q.valor(0).toString();
                const QString motor = q.valor(1).toString();
                // The numbers tested are those read back from the temporary table, as the server
                // stored them. A chassis already in use ends the line here, so a refused line
                // gives one message even when its engine number is taken too.
                if (GetCantVehiculosXChasis(chasis)) {
                    avisos << QStringLiteral("El Chasis ") + chasis
                            + QStringLiteral(", ya se encuentra asignado a otro vehiculo.");
                    continue;
                }
                if (GetCantVehiculosXMotor(motor)) {
                    avisos << QStringLiteral("El Motor ") + motor
                            + QStringLiteral(", ya se encuentra asignado a otro vehiculo.");
                    continue;
                }
                // The values follow the column list of the INSERT below, where the colour comes
                // before the chassis and the engine; the temporary table was read with the colour
                // last.
                nuevos << u'(' + SqlInt64(GetIdEntidadActiva()) + u',' + SqlInt(GetIdSucursalActiva())
                        + QStringLiteral(", CURDATE(), ") + QString::number(idArticulo) + u','
                        + SqlStr(q.valor(2).toString()) + u',' + SqlStr(chasis) + u',' + SqlStr(motor) + u','
                        + QString::number(EstadosVehiculo::kNoAsignado) + u')';
            }
        }
        // With every line refused there is nothing to insert, and VALUES without rows would be a
        // syntax error. The entry then still succeeds and answers 0.
        if (!nuevos.isEmpty()
            && !kSql.ejecuta(QStringLiteral("MySptTMP"),
                QStringLiteral("INSERT INTO Vehiculos(Id_Entidad, Id_Sucursal, FechaAlta, Id_Articulo, "
                               "Color, NroChasis, "
                               "NroMotor, Estado)VALUES")
                    + nuevos.join(u',')))
            return false;
        agregados = int(nuevos.size());
        return kSql.ejecuta(
            QStringLiteral("MySptTMP"), QStringLiteral("DROP TEMPORARY TABLE IF EXISTS VehiculosTMP"));
    });
    if (!hecho) {
        // A rollback does not remove a temporary table, which lives as long as the connection, so
        // it is dropped here as well.
        kSql.ejecuta(
            QStringLiteral("MySptTMP"), QStringLiteral("DROP TEMPORARY TABLE IF EXISTS VehiculosTMP"), true);
        return -1;
    }
    // The refusals are shown only once the transaction is over, so no message keeps it open. After
    // a failed entry none are shown, as no line was added.
    for (const QString& a : std::as_const(avisos))
        MsjError(a);
    return agregados;
}
