/*
 * Reads, checks and stores company records together with their activities and the lists used to
 * choose values. An existing company is updated with one statement. A new one is written in a
 * transaction with its first branch, its first point of sale, its numbering, its tax rates and the
 * creator's access, and the whole attempt is repeated when the drawn id turns out to be taken. The
 * caller's record receives the new id only after the transaction has succeeded, and the optional
 * hooks for the keys run after that. Readers return empty results when there is no connection.
 */
#include "DatosEntidades.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Entidades.h"
#include "FiltroSis.h"
#include "Registros.h"
#include "Usuarios.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSet>

namespace {

const QString kPropietario = QStringLiteral("FrmEntidadesABM");

// The trigger draws the id's last three digits at random, so a new id may repeat one already
// stored; the write is then undone and tried again.
constexpr int kIntentosIdEntidad = 5;

// Trims before cutting, so leading blanks do not use up the column's length: " AB " with a limit
// of 2 gives "AB". Blank text becomes a typed NULL.
QVariant textoONulo(const QString& texto, int largo)
{
    const QString t = texto.trimmed().left(largo);
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

// Zero stands for "not chosen" and is stored as NULL.
QVariant enteroONulo(qint64 valor)
{
    return valor == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(valor);
}

// The query must give a number in its first column and a text in its second. A failed query
// returns the same empty list as one without rows.
QList<TRItemLista> lista(const QString& sql, const QString& componente)
{
    QList<TRItemLista> r;
    if (!HayConexionDtMod())
        return r;
    ConsultaSQL q(ConexionDtMod(), kPropietario, componente);
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente())
        r.append({ q.valor(0).toLongLong(), q.valor(1).toString() });
    return r;
}

// ok tells a failed read from a CUIT that no company has, which both give an empty set. With
// bloquear the rows found stay locked until the transaction ends, so this form belongs inside one.
QSet<qint64> idsConCUIT(const QString& cuit, bool bloquear, bool& ok)
{
    QSet<qint64> ids;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQEntidades"));
    ok = q.preparar(QStringLiteral("SELECT Id_Entidad FROM Entidades WHERE (NroCUIT = ?)")
        + (bloquear ? QStringLiteral(" FOR UPDATE") : QString()));
    if (!ok)
        return ids;
    q.enlazar(0, cuit);
    ok = q.ejecutarPreparada();
    while (ok && q.siguiente())
        ids.insert(q.valor(0).toLongLong());
    return ids;
}

// Shared by the INSERT and the UPDATE, so both statements must use these same placeholder names;
// :id exists only in the UPDATE and is bound there. Texts are cut to the given lengths. An unset
// CodCondIVA becomes NULL, while CodigoProvincia is bound as it is, zero included.
void enlazarEntidad(ConsultaSQL& q, const TREntidadABM& r)
{
    q.enlazar(QStringLiteral(":razon"), textoONulo(r.RazonSocial, 120));
    q.enlazar(QStringLiteral(":fantasia"), textoONulo(r.NombreFantasia, 120));
    q.enlazar(QStringLiteral(":fecha"),
        r.FechaInicAct.isValid() ? QVariant(r.FechaInicAct) : QVariant(QMetaType(QMetaType::QDate)));
    q.enlazar(QStringLiteral(":cuit"), CUITParaGuardar(r.NroCUIT));
    q.enlazar(QStringLiteral(":iva"), enteroONulo(r.CodCondIVA));
    q.enlazar(QStringLiteral(":prov"), r.CodigoProvincia);
    q.enlazar(QStringLiteral(":cp"), textoONulo(r.CodPostal, 10));
    q.enlazar(QStringLiteral(":loc"), textoONulo(r.Localidad, 40));
    q.enlazar(QStringLiteral(":dir"), textoONulo(r.Direccion, 60));
    q.enlazar(QStringLiteral(":ib"), textoONulo(r.NroIBrut, 30));
    q.enlazar(QStringLiteral(":cbu"), textoONulo(r.CBUMiPymes, 40));
    q.enlazar(QStringLiteral(":logo"),
        r.Logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(r.Logo));
}

bool actualizaEntidad(const TREntidadABM& r)
{
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyTEntidadesABM"));
    if (!q.preparar(QStringLiteral(
            "UPDATE Entidades SET RazonSocial = :razon, NombreFantasia = :fantasia, FechaInicAct = :fecha, "
            "NroCUIT = :cuit, CodCondIVA = :iva, CodigoProvincia = :prov, CodPostal = :cp, "
            "Localidad = :loc, Direccion = :dir, NroIBrut = :ib, CBUMiPymes = :cbu, Logo = :logo "
            "WHERE (Id_Entidad = :id)")))
        return false;
    enlazarEntidad(q, r);
    q.enlazar(QStringLiteral(":id"), r.IdEntidad);
    return q.ejecutarPreparada();
}

// IdRepetido is the one result that makes GuardarEntidadABM try again; Fallida ends the save.
enum class Alta { Hecha, Fallida, IdRepetido };

// The company row and everything a new company gets, inside the open transaction.
Alta altaEntidad(TREntidadABM& r, int& idSucursal)
{
    const QString cuit = CUITParaGuardar(r.NroCUIT);
    bool ok = false;
    // The trigger chooses the id, so it is found by comparing the company's CUIT before and after
    // the INSERT. Several companies may share a CUIT, which is why the earlier ids are kept as a
    // set.
    const QSet<qint64> antes = idsConCUIT(cuit, true, ok);
    if (!ok)
        return Alta::Fallida;
    {
        ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyTEntidadesABM"));
        if (!q.preparar(QStringLiteral(
                "INSERT INTO Entidades(RazonSocial, NombreFantasia, FechaInicAct, NroCUIT, CodCondIVA, "
                "CodigoProvincia, CodPostal, Localidad, Direccion, NroIBrut, CBUMiPymes, Logo) "
                "VALUES(:razon, :fantasia, :fecha, :cuit, :iva, :prov, :cp, :loc, :dir, :ib, :cbu, :logo)")))
            return Alta::Fallida;
        enlazarEntidad(q, r);
        if (!q.ejecutarPreparada())
            return Alta::Fallida;
    }
    // With 1001 stored before and 1001 and 2002 after, the difference is 2002, the new id. If the
    // drawn id was already used by a company with the same CUIT, the set does not grow and the
    // difference is empty.
    const QSet<qint64> nuevos = idsConCUIT(cuit, false, ok) - antes;
    if (!ok)
        return Alta::Fallida;
    if (nuevos.size() != 1)
        return Alta::IdRepetido;
    const qint64 id = *nuevos.begin();
    bool okCant = false;
    // The difference cannot show an id shared with a company that has another CUIT, so the id is
    // counted over the whole table: 1 means it is unique, 2 means it must be drawn again.
    const qint64 mismos = DtMod->MyQInt(
        QStringLiteral("SELECT COUNT(*)AS Result FROM Entidades WHERE (Id_Entidad = %1)").arg(id), &okCant);
    if (!okCant)
        return Alta::Fallida;
    if (mismos != 1)
        return Alta::IdRepetido;

    // The first branch takes the company's name and address, as a branch added on its screen does.
    {
        ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyTSucursales"));
        if (!q.preparar(QStringLiteral(
                "INSERT INTO Sucursales(Id_Entidad, Nombre, TituloPantalla, CodigoProvincia, Direccion, "
                "Localidad, CodPostal) VALUES(:id, :nombre, :titulo, :prov, :dir, :loc, :cp)")))
            return Alta::Fallida;
        q.enlazar(QStringLiteral(":id"), id);
        // The branch columns are cut shorter than the company's: 40 characters of a name of up to
        // 120, and 30 of an address of up to 60.
        q.enlazar(QStringLiteral(":nombre"), textoONulo(r.RazonSocial, 40));
        q.enlazar(QStringLiteral(":titulo"), textoONulo(r.RazonSocial, 40));
        q.enlazar(QStringLiteral(":prov"), r.CodigoProvincia);
        q.enlazar(QStringLiteral(":dir"), textoONulo(r.Direccion, 30));
        q.enlazar(QStringLiteral(":loc"), textoONulo(r.Localidad, 40));
        q.enlazar(QStringLiteral(":cp"), textoONulo(r.CodPostal, 10));
        if (!q.ejecutarPreparada())
            return Alta::Fallida;
        idSucursal = int(q.idInsertado());
    }
    int idPtoVta = 0;
    {
        ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyTPtosVtas"));
        if (!q.preparar(QStringLiteral(
                "INSERT INTO PuntosDeVentas(Id_Entidad, NroPtoVta, Usuario) VALUES(:id, :nro, :usr)")))
            return Alta::Fallida;
        q.enlazar(QStringLiteral(":id"), id);
        // The first point of sale takes number 1 in the stored format.
        q.enlazar(QStringLiteral(":nro"), FormatoPuntoDeVenta(1));
        q.enlazar(QStringLiteral(":usr"), textoONulo(UsuarioActivo.Usuario, 20));
        if (!q.ejecutarPreparada())
            return Alta::Fallida;
        idPtoVta = int(q.idInsertado());
    }
    // A zero here means that no id came back, and the procedure below and the user's branch access
    // depend on these ids.
    if (idSucursal == 0 || idPtoVta == 0)
        return Alta::Fallida;
    // The numbering is set up for the point of sale and the tax rates for the company, so each
    // call takes a different id.
    if (!EjecutaSQL(ConexionDtMod(), kPropietario,
            QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(idPtoVta))
        || !EjecutaSQL(ConexionDtMod(), kPropietario, QStringLiteral("CALL InicTasasIVA(%1)").arg(id)))
        return Alta::Fallida;
    // The hook is optional: when none is set the step is skipped, and when it answers false the
    // new company is undone with the rest.
    if (GanchosEntidades::creaClasesEmpresaPorDefecto && !GanchosEntidades::creaClasesEmpresaPorDefecto(id))
        return Alta::Fallida;
    r.IdEntidad = id;
    return Alta::Hecha;
}

} // namespace

void LimpiaREntidadABM(TREntidadABM& r)
{
    r = TREntidadABM();
}

// A new record starts with the server's date, not the workstation's, and with a CodCondIVA other
// than zero, which would be stored as NULL.
void NuevaEntidadABM(TREntidadABM& r)
{
    LimpiaREntidadABM(r);
    r.FechaInicAct = GetFechaHoraServidor().date();
    r.CodCondIVA = 2;
}

QList<qint64> ListaIdsEntidadesABM()
{
    QList<qint64> ids;
    if (!HayConexionDtMod())
        return ids;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyTEntidadesABM"));
    // The filter's text stands directly after WHERE, so it has to be a complete condition.
    if (!q.ejecutar(QStringLiteral("SELECT Id_Entidad FROM Entidades WHERE ") + GetFiltroSis(0x20, QString())
            + QStringLiteral(" ORDER BY Id_Entidad")))
        return ids;
    while (q.siguiente())
        ids.append(q.valor(0).toLongLong());
    return ids;
}

bool LeerEntidadABM(qint64 idEntidad, TREntidadABM& r)
{
    // The record is cleared first, so when this returns false the caller holds an empty record and
    // not the one read before.
    LimpiaREntidadABM(r);
    if (idEntidad == 0 || !HayConexionDtMod())
        return false;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyTEntidadesABM"));
    if (!q.ejecutar(QStringLiteral(
            "SELECT Id_Entidad, RazonSocial, FechaInicAct, NroCUIT, CodCondIVA, NombreFantasia, "
            "CodigoProvincia, CodPostal, Localidad, Direccion, NroIBrut, CBUMiPymes, Logo "
            "FROM Entidades WHERE (Id_Entidad = %1) LIMIT 1")
                        .arg(idEntidad))
        || !q.siguiente())
        return false;
    // The positions follow the column order of the SELECT above; a column added in the middle
    // shifts the ones after it.
    r.IdEntidad = q.valor(0).toLongLong();
    r.RazonSocial = q.valor(1).toString();
    r.FechaInicAct = q.valor(2).toDate();
    r.NroCUIT = q.valor(3).toString();
    r.CodCondIVA = q.valor(4).toInt();
    r.NombreFantasia = q.valor(5).toString();
    r.CodigoProvincia = q.valor(6).toInt();
    r.CodPostal = q.valor(7).toString().trimmed();
    r.Localidad = q.valor(8).toString();
    r.Direccion = q.valor(9).toString();
    r.NroIBrut = q.valor(10).toString();
    r.CBUMiPymes = q.valor(11).toString();
    r.Logo = q.valor(12).toByteArray();
    return true;
}

// Keeps the digits, up to 20 of them: "30-00000000-1" becomes "30000000001". Searches by CUIT and
// writes both use this form, so they match.
QString CUITParaGuardar(const QString& texto)
{
    return SoloNumeros(texto).left(20);
}

// Separate from ValidaEntidadABM, which asks just for at least one digit.
bool EsCUITValido(const QString& texto)
{
    return ValidarCUIT(texto, false);
}

// Reports the first problem found, with the field it belongs to if campo is given. An empty text
// means that the record is accepted and campo is then Ninguno.
QString ValidaEntidadABM(const TREntidadABM& r, TCampoEntidad* campo)
{
    TCampoEntidad c = TCampoEntidad::Ninguno;
    QString mensaje;
    if (r.RazonSocial.trimmed().isEmpty()) {
        c = TCampoEntidad::RazonSocial;
        mensaje = QStringLiteral("Debe especificar una Razon Social.");
    } else if (CUITParaGuardar(r.NroCUIT).isEmpty()) {
        // Only the digits are stored, so a CUIT of dashes alone is no CUIT.
        c = TCampoEntidad::NroCUIT;
        mensaje = QStringLiteral("Debe especificar un CUIT.");
    }
    if (campo)
        *campo = c;
    return mensaje;
}

// An IdEntidad of zero means a new company; any other value updates that row. A rejected record is
// shown to the user here, so the caller need not show it again.
bool GuardarEntidadABM(TREntidadABM& r)
{
    const QString rechazo = ValidaEntidadABM(r);
    if (!rechazo.isEmpty()) {
        MsjInfo(rechazo);
        return false;
    }
    if (!HayConexionDtMod())
        return false;
    if (r.IdEntidad != 0) {
        if (!actualizaEntidad(r))
            return false;
    } else {
        int idSucursal = 0;
        TREntidadABM nueva;
        // Starting as a repeated id lets the loop make its first attempt; it then goes on only
        // while an attempt ends that way, five times at most.
        Alta alta = Alta::IdRepetido;
        for (int intento = 0; intento < kIntentosIdEntidad && alta == Alta::IdRepetido; ++intento) {
            TransaccionSQL transaccion(ConexionDtMod(), kPropietario);
            // Every attempt needs a transaction of its own, because a repeated id is undone by
            // rolling back that attempt alone.
            if (!transaccion.propia())
                return false;
            const bool hecha = transaccion.ejecutar([&] {
                // Each attempt works on a fresh copy, so a failed one leaves the caller's record
                // as it was.
                nueva = r;
                alta = altaEntidad(nueva, idSucursal);
                if (alta != Alta::Hecha)
                    return false;
                // The user who creates an own company may work in it: otherwise a firm whose users
                // are bound to their companies would lock its administrator out of the second one.
                const int creador = UsuarioActivo.IdUsuario;
                // Without a known user, an id of zero or less, there is no access to record and
                // the creation still succeeds. Otherwise both the company and its branch must be
                // linked, or everything is undone.
                return creador <= 0
                    || (InsertaUsuarioEntidad(creador, nueva.IdEntidad)
                        && InsertaUsuarioSucursal(creador, idSucursal));
            });
            // alta is set before the access rows are written, so it can say Hecha although the
            // transaction failed. Without this test the code below would publish an id that was
            // rolled back.
            if (alta == Alta::Hecha && !hecha)
                return false;
        }
        // Reached with Fallida, or with IdRepetido when the fifth attempt also drew a used id.
        if (alta != Alta::Hecha)
            return false;
        r = nueva;
        // The key hooks run after the transaction, when the company and branch rows they refer to
        // are already stored.
        if (GanchosEntidades::regCreaClaveEntidad)
            GanchosEntidades::regCreaClaveEntidad(r.IdEntidad);
        if (GanchosEntidades::regCreaClaveSucursal)
            GanchosEntidades::regCreaClaveSucursal(idSucursal, r.IdEntidad);
    }
    // The caller's record is given the stored form of the CUIT, so it equals what a new read would
    // return.
    r.NroCUIT = CUITParaGuardar(r.NroCUIT);
    // When the company just saved is the active one, it is set active again after the write.
    if (GetIdEntidadActiva() == r.IdEntidad)
        SetEntidadActiva(r.IdEntidad);
    return true;
}

QList<TRItemLista> ListaCondicionesIVAEntidad()
{
    return lista(
        QStringLiteral("SELECT TIPO, Nombre FROM zttables.CondicionesIVAQel WHERE Activo ORDER BY TIPO"),
        QStringLiteral("MyQCondIVA"));
}

QList<TRItemLista> ListaProvinciasEntidad()
{
    return lista(QStringLiteral("SELECT Id_Provincia, Provincia FROM zttables.provincias ORDER BY Provincia"),
        QStringLiteral("MyQProvincias"));
}

QList<TRItemLista> ListaLocalidadesProvincia(int idProvincia)
{
    return lista(QStringLiteral("SELECT Id_Localidad, Localidad FROM zttables.Localidades WHERE (Id_Provincia = %1) "
                                "ORDER BY Localidad")
                     .arg(idProvincia),
        QStringLiteral("MyQLocalidades"));
}

QList<TRItemLista> ListaPaisesAfip()
{
    return lista(QStringLiteral("SELECT Codigo, Pais FROM zttables.afip_paises ORDER BY Denominacion"),
        QStringLiteral("MyQPaises"));
}

QList<TRItemLista> ListaCatalogoActividades()
{
    return lista(QStringLiteral("SELECT CodigoActividad, Descripcion "
                                "FROM zttables.Afip_ActividadesCIIU ORDER BY CodigoActividad"),
        QStringLiteral("MyQActividadesCIIU"));
}

QList<TRActividadEntidad> ListaActividadesEntidad(qint64 idEntidad)
{
    QList<TRActividadEntidad> r;
    if (idEntidad == 0 || !HayConexionDtMod())
        return r;
    // Rows marked with Estado 22 by BorraActividadEntidad are left out, and the order is that of
    // their ids.
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQEntActividades"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_EntActividades, CodActividad, DescActividad "
                                   "FROM Entidades_Actividades WHERE (Id_Entidad = %1) AND NOT(Estado = 22) "
                                   "ORDER BY Id_EntActividades")
                        .arg(idEntidad)))
        return r;
    while (q.siguiente())
        r.append({ q.valor(0).toInt(), q.valor(1).toLongLong(), q.valor(2).toString() });
    return r;
}

bool AgregaActividadEntidad(qint64 idEntidad, qint64 codActividad, const QString& descActividad)
{
    if (idEntidad == 0 || codActividad <= 0 || !HayConexionDtMod())
        return false;
    // The check goes through the list without removed activities, so one that was removed can be
    // assigned again as a new row.
    for (const TRActividadEntidad& a : ListaActividadesEntidad(idEntidad))
        if (a.CodActividad == codActividad) {
            MsjInfo(QStringLiteral("La Actividad ya se encuentra asignada."));
            return false;
        }
    // The description is cut to 170 characters before SqlStr turns it into a literal; cutting
    // afterwards could take off the closing quote.
    return EjecutaSQL(ConexionDtMod(), kPropietario,
        QStringLiteral("INSERT INTO Entidades_Actividades(Id_Entidad, CodActividad, DescActividad)VALUES(")
            + QString::number(idEntidad) + QStringLiteral(", ") + QString::number(codActividad)
            + QStringLiteral(", ") + SqlStr(descActividad.left(170)) + QStringLiteral(");"));
}

bool BorraActividadEntidad(int idEntActividades)
{
    if (idEntActividades == 0 || !HayConexionDtMod())
        return false;
    // The row is kept and marked with Estado 22, which takes it out of ListaActividadesEntidad.
    return EjecutaSQL(ConexionDtMod(), kPropietario,
        QStringLiteral("UPDATE Entidades_Actividades SET Estado:= 22 WHERE (Id_EntActividades = ")
            + QString::number(idEntActividades) + QStringLiteral(");"));
}
