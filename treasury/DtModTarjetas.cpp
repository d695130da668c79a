/*
 * Reads and writes the card plans in TarjetasPlanes and readies card rows of Tarjetas for saving,
 * with SQL assembled here as text. Single values come through the shared kSql helper and lists go
 * into a model the caller supplies. A whole plan travels in a TRTarjetaPlan: LeerTarjetaPlan fills
 * it, the caller changes it, and GrabarTarjetaPlan writes it back in a transaction. Deleting a
 * plan only changes its Estado, so the plan lists filter on state while the look-ups of a plan by
 * id do not. Cards are edited in a table model, whose rows pass through PreparaTarjetaParaGrabar
 * before being submitted.
 */
#include "DtModTarjetas.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"
#include "Usuarios.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>

using namespace Tesoreria;

namespace {

const QString kPropietario = QStringLiteral("DtModTarjetas");
// Has to stay below kPropietario: objects at namespace scope in one file are built in the order
// they are written, and this constructor takes that string.
const SentenciasSQL kSql(kPropietario);
constexpr quint8 kEstadoActivo = 20;
// AbrirPlanesTodos spells this state as the literal 22 in its SQL, so the two must change
// together.
constexpr quint8 kEstadoEliminado = 22;

// Turns the 0 that means "none" in a TRTarjetaPlan into SQL NULL: 0 gives NULL, 7 gives 7. Reading
// needs no counterpart, because a NULL column converts to 0.
QString Nulo(qint64 id)
{
    return id == 0 ? QStringLiteral("NULL") : QString::number(id);
}

} // namespace

// An inactive card and an unknown id both give empty text, so the caller cannot tell them apart.
QString GetCodigoTarjeta(qint64 idTarjeta)
{
    if (idTarjeta == 0)
        return {};
    return kSql
        .valor(QStringLiteral("MyQString"),
            { QStringLiteral("SELECT CodigoTarjeta AS Result"), QStringLiteral("FROM Tarjetas"),
                QStringLiteral("WHERE (Id_Tarjeta = %1)AND Activo").arg(idTarjeta),
                QStringLiteral("LIMIT 1") })
        .toString()
        .trimmed();
}

QString GetDescripcionTarjetaPlan(qint64 idTarjetaPlan)
{
    if (idTarjetaPlan == 0)
        return {};
    return kSql
        .valor(QStringLiteral("MyQString"),
            { QStringLiteral("SELECT Descripcion AS Result"), QStringLiteral("FROM TarjetasPlanes"),
                QStringLiteral("WHERE (Id_TarjetaPlan = %1)").arg(idTarjetaPlan), QStringLiteral("LIMIT 1") })
        .toString();
}

// A result of 0 can also mean that the plan exists without a bank, since GrabarTarjetaPlan stores
// that as NULL.
qint64 GetIdBcoAcredTarjetaPlan(qint64 idTarjetaPlan)
{
    if (idTarjetaPlan == 0)
        return 0;
    return kSql
        .valor(QStringLiteral("MyQInt"),
            { QStringLiteral("SELECT Id_BcoAcred AS Result"), QStringLiteral("FROM TarjetasPlanes"),
                QStringLiteral("WHERE (Id_TarjetaPlan = %1)").arg(idTarjetaPlan), QStringLiteral("LIMIT 1") })
        .toLongLong();
}

bool AbrirTarjetasActivas(QSqlQueryModel* modelo)
{
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT *\nFROM Tarjetas\nWHERE Activo\nORDER BY NombreTarjeta"),
        QStringLiteral("MyQTarjetas"));
}

bool AbrirPlanesTarjeta(QSqlQueryModel* modelo, qint64 idTarjeta, bool debito)
{
    // No card chosen counts as success with an empty list. Clearing the model also removes the
    // plans of the card shown before.
    if (idTarjeta == 0) {
        modelo->clear();
        return true;
    }
    const QStringList sql {
        QStringLiteral("SELECT *"),
        QStringLiteral("FROM TarjetasPlanes"),
        QStringLiteral("WHERE (Id_Tarjeta = %1)").arg(idTarjeta),
        debito ? QStringLiteral("AND EsDebito") : QStringLiteral("AND NOT EsDebito"),
        QStringLiteral("      AND ") + GetFiltroSis(0x21, QString()),
        QStringLiteral("ORDER BY NroPlan, Id_TarjetaPlan"),
    };
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQPlanes"));
}

// Applies neither the GetFiltroSis condition nor the ORDER BY of AbrirPlanesTarjeta, so the state
// is tested here directly and the row order is not fixed.
bool AbrirPlanesTodos(QSqlQueryModel* modelo, bool debito)
{
    // With debito false the condition reads "NOT EsDebito AND NOT(Estado = 22)"; NOT binds tighter
    // than AND, so the first one negates EsDebito alone.
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT * FROM TarjetasPlanes\nWHERE %1EsDebito AND NOT(Estado = 22)")
            .arg(debito ? QString() : QStringLiteral("NOT ")),
        QStringLiteral("MyQPlanes"));
}

// Reads the plan in any state, so Estado has to be looked at by a caller that wants live plans
// only.
bool LeerTarjetaPlan(qint64 idTarjetaPlan, TRTarjetaPlan& p)
{
    // Reset before any test, so a false return leaves a default plan and not the remains of an
    // earlier read.
    p = TRTarjetaPlan {};
    if (idTarjetaPlan == 0)
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQPlan"));
    if (!q.ejecutar(
            QStringLiteral("SELECT * FROM TarjetasPlanes WHERE (Id_TarjetaPlan = %1)").arg(idTarjetaPlan))
        || !q.siguiente())
        return false;
    p.Id_TarjetaPlan = q.valor(QStringLiteral("Id_TarjetaPlan")).toLongLong();
    p.Id_Entidad = q.valor(QStringLiteral("Id_Entidad")).toLongLong();
    p.Id_Sucursal = quint8(q.valor(QStringLiteral("Id_Sucursal")).toUInt());
    p.Id_Tarjeta = q.valor(QStringLiteral("Id_Tarjeta")).toLongLong();
    p.FechaAlta = q.valor(QStringLiteral("FechaAlta")).toDateTime();
    p.EsDebito = q.valor(QStringLiteral("EsDebito")).toBool();
    p.NroPlan = q.valor(QStringLiteral("NroPlan")).toInt();
    p.Descripcion = q.valor(QStringLiteral("Descripcion")).toString();
    p.Cuotas = q.valor(QStringLiteral("Cuotas")).toInt();
    p.PorcInteres = q.valor(QStringLiteral("PorcInteres")).toDouble();
    p.Id_BcoAcred = q.valor(QStringLiteral("Id_BcoAcred")).toLongLong();
    p.Id_Usuario = q.valor(QStringLiteral("Id_Usuario")).toInt();
    p.Estado = quint8(q.valor(QStringLiteral("Estado")).toUInt());
    return true;
}

// The number is a row count, not the highest NroPlan in use: three live plans give 4. Debit plans
// are counted too, as the condition does not mention EsDebito.
int ProximoNroPlanTarjeta(qint64 idTarjeta)
{
    // Counted as a whole number: a card may hold more plans than a byte counts.
    return kSql.valor(QStringLiteral("MyQInt"),
                   { QStringLiteral("SELECT COUNT(*) AS Result"), QStringLiteral("FROM TarjetasPlanes"),
                       QStringLiteral("WHERE (Id_Tarjeta = %1)").arg(idTarjeta),
                       QStringLiteral("      AND ") + GetFiltroSis(0x21, QString()) })
               .toInt()
        + 1;
}

// An update rewrites every column from the structure, so an existing plan should be loaded with
// LeerTarjetaPlan first; a field left at its default would replace the stored value, for instance
// an Id_Entidad of 0 would become NULL.
bool GrabarTarjetaPlan(TRTarjetaPlan& p)
{
    TRTarjetaPlan plan = p;
    const bool ok = EnTransaccion(kPropietario, [&] {
        // Starts again from the caller's values, so nothing set by an earlier run of this body,
        // such as a new id, would carry over if it were run twice.
        plan = p;
        if (plan.Id_TarjetaPlan == 0) {
            plan.Id_Entidad = GetIdEntidadActiva();
            plan.Id_Sucursal = quint8(GetIdSucursalActiva());
            plan.FechaAlta = GetFechaHoraServidor();
            plan.Id_Usuario = GetIdUsuarioActivo();
        }
        // Saving a plan that was marked deleted brings it back to life.
        plan.Estado = kEstadoActivo;
        plan.Descripcion = plan.Descripcion.left(80);
        // A debit plan keeps the number the caller gave it.
        if (!plan.EsDebito) {
            // The plan being edited counts itself, as the card's other live plans do.
            plan.NroPlan = ProximoNroPlanTarjeta(plan.Id_Tarjeta);
        }
        const QString valores
            = QStringLiteral("Id_Entidad = %1, Id_Sucursal = %2, Id_Tarjeta = %3, FechaAlta = %4, "
                             "EsDebito = %5, NroPlan = %6, Descripcion = %7, Cuotas = %8, "
                             "PorcInteres = %9, Id_BcoAcred = %10, Id_Usuario = %11, Estado = %12")
                  .arg(Nulo(plan.Id_Entidad), SqlInt(plan.Id_Sucursal), QString::number(plan.Id_Tarjeta),
                      FechaHoraSQL(plan.FechaAlta), SqlBool(plan.EsDebito), QString::number(plan.NroPlan),
                      SqlStr(plan.Descripcion), QString::number(plan.Cuotas), SqlTasa(plan.PorcInteres))
                  .arg(Nulo(plan.Id_BcoAcred), SqlInt(plan.Id_Usuario), QString::number(plan.Estado));
        if (plan.Id_TarjetaPlan == 0) {
            qint64 id = 0;
            if (!Escribir(kPropietario, QStringLiteral("MyQPlanes"),
                    { QStringLiteral("INSERT INTO TarjetasPlanes SET ") + valores }, false, nullptr, &id))
                return false;
            // The update branch and the caller both recognise a stored plan by this id, so an
            // insert that yields no id is reported as a failure.
            plan.Id_TarjetaPlan = id;
            return id != 0;
        }
        return Escribir(kPropietario, QStringLiteral("MyQPlanes"),
            { QStringLiteral("UPDATE TarjetasPlanes SET ") + valores
                + QStringLiteral(" WHERE (Id_TarjetaPlan = %1)").arg(plan.Id_TarjetaPlan) });
    });
    // The caller's plan changes only after the transaction succeeded; after a failure it still has
    // its old id and number, and can be saved again.
    if (ok)
        p = plan;
    return ok;
}

// The row itself stays in the table, so GetDescripcionTarjetaPlan still finds the text for
// whatever refers to the plan.
bool EliminarTarjetaPlan(qint64 idTarjetaPlan)
{
    if (idTarjetaPlan == 0)
        return false;
    return Escribir(kPropietario, QStringLiteral("MyQPlanes"),
        { QStringLiteral("UPDATE TarjetasPlanes SET Estado = %1 WHERE (Id_TarjetaPlan = %2)")
                .arg(kEstadoEliminado)
                .arg(idTarjetaPlan) });
}

// The model is returned without its rows: the caller runs select(). It belongs to padre, or to the
// caller when padre is null.
QSqlTableModel* CreaModeloTarjetas(QObject* padre)
{
    // Without DtMod the invalid QSqlDatabase makes Qt fall back on its default connection.
    auto* modelo = new QSqlTableModel(padre, DtMod ? DtMod->MyConnection() : QSqlDatabase());
    modelo->setTable(QStringLiteral("Tarjetas"));
    modelo->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // fieldIndex knows the columns only after setTable; before it the result would be -1 and the
    // list would be unsorted.
    modelo->setSort(modelo->fieldIndex(QStringLiteral("NombreTarjeta")), Qt::AscendingOrder);
    return modelo;
}

// Changes only the model's pending data. With OnManualSubmit the row reaches the database when the
// caller submits.
void PreparaTarjetaParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    const QSqlRecord r = modelo->record(fila);
    const int codigo = modelo->fieldIndex(QStringLiteral("CodigoTarjeta"));
    const int nombre = modelo->fieldIndex(QStringLiteral("NombreTarjeta"));
    // Blanks are trimmed before the cut so they do not use up the 10 characters: "  visa " becomes
    // "VISA".
    modelo->setData(modelo->index(fila, codigo), r.value(codigo).toString().trimmed().toUpper().left(10));
    modelo->setData(modelo->index(fila, nombre), r.value(nombre).toString().trimmed().left(40));
    const int activo = modelo->fieldIndex(QStringLiteral("Activo"));
    // Only a value never set becomes active; an explicit false is kept.
    if (r.value(activo).isNull())
        modelo->setData(modelo->index(fila, activo), true);
}

bool AbrirEmpresasBanco(QSqlQueryModel* modelo)
{
    return DtMod->AbrirModelo(modelo,
        QStringLiteral(
            "SELECT Id_Empresa, Codigo, Nombre\nFROM Empresas\nWHERE (Clase = 'B')\nORDER BY Nombre"),
        QStringLiteral("MyQBancos"));
}
