/*
 * Turns registry rates into rows of Empresas_PercRet along two paths that share a TDefPadronIB for
 * what differs between ARBA and AGIP. The bulk path connects to a registry server, looks up the
 * CUIT of each company there, builds Empresas_Percret_TMP on the program's connection and then
 * copies it over. The single-company path asks the registry service instead and needs neither the
 * server connection nor the temporary table. Both write the same way: the earlier rows are marked
 * first, the new ones inserted after, inside one transaction. ActualizarPorcentajesPadron depends
 * on a BuscarEmpresasEnPadron that found companies for the same registry.
 */
#include "PadronesIB.h"

#include "ConflictosSQL.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "IPadronesService1.h"
#include "Registros.h"
#include "ScriptSQL.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkFecha.h"
#include "qmkLog.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kSeccion = QStringLiteral("Padrones");
const QString kPropietario = QStringLiteral("PadronesIB");

// A leading slash is the only test, and both the connection and the echo step use it, so the two
// agree on what counts as a local socket. An empty host answers false.
bool esSocket(const QString& host)
{
    return host.startsWith(u'/');
}

// A statement of a write unit: a conflict is marked so the unit's guard runs it again; the error
// itself is reported only when informar is set.
bool correr(QSqlDatabase db, const QString& sql, bool informar)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    MarcaConflictoSQL(db, q.lastError());
    if (informar)
        ReportaErrorSQL(kPropietario, q.lastError());
    return false;
}

// The province has its own mark, {prov}, so that it does not mix with the numbered %1 places
// filled by arg(). The text is taken by value, so the caller's string is left as it was.
QString reemplazarProvincia(QString texto, const TDefPadronIB& def)
{
    return texto.replace(QStringLiteral("{prov}"), QString::number(def.idProvincia));
}

// The insert of the listed rows. The AGIP list names its class and flag columns after its
// registry; they go to the same columns of Empresas_PercRet.
QString sqlInsertarLista(const TDefPadronIB& def)
{
    const QString s = def.sufijoCampos;
    // The columns pair by position, not by name. One arg() fills all three %1 places: with the
    // suffix Agip, ClaseAgip, Alta_BajaAgip and CambioUltPerAgip are read and land in the ARBA
    // columns. Codigo and Nombre of the temporary table serve the list alone and are not copied.
    return reemplazarProvincia(
        QStringLiteral("INSERT INTO Empresas_PercRet(Id_Entidad, Id_Sucursal, Id_Empresa, CUIT, Id_TipoTributo, "
                       "Id_Provincia, FPublicacion, FDesde, FHasta, ClaseARBA, Alta_BajaARBA, CambioUltPerARBA, "
                       "Percepcion, Retencion, ModoSincro, Usuario)\n"
                       "SELECT Id_Entidad, Id_Sucursal, Id_Empresa, CUIT, Id_TipoTributo, Id_Provincia, FPublicacion, "
                       "FDesde, FHasta, Clase%1, Alta_Baja%1, CambioUltPer%1, Percepcion, Retencion, ModoSincro, "
                       "Usuario\nFROM Empresas_Percret_TMP;")
            .arg(s),
        def);
}

// Every check comes before the first write: company read, CUIT valid, month available, CUIT
// present in the registry, user's consent. A false answer therefore covers a refusal by the user
// as well as an error, and in each case the company keeps the rows it had.
bool actualizaPadronEmpresa(const TDefPadronIB& def, int idEmpresa, const QDate& fecha)
{
    TREmpresa e;
    if (!LeerEmpresa(1, idEmpresa, e))
        return false;
    if (!ValidarCUIT(e.CUIT, false)) {
        MsjError(QStringLiteral("El CUIT de la empresa es incorrecto."));
        return false;
    }
    IPadronesService& servicio = GetIPadronesService();
    if (!servicio.VerificaPadron(fecha, def.organismo)) {
        MsjError(MensajePadronNoDisponible(fecha, QStringLiteral(" de Sistema")));
        return false;
    }
    int idPadronInfo = 0;
    QDate publicacion;
    QDate desde;
    QDate hasta;
    double percepcion = 0;
    double retencion = 0;
    // The service is asked with the digits alone, while the new row stores the CUIT as the company
    // has it. The dates and both rates come back through the reference arguments and are used only
    // after a true answer.
    if (!servicio.BuscarEnPadronActivo(
            def.organismo, SoloNumeros(e.CUIT), idPadronInfo, publicacion, desde, hasta, percepcion, retencion)) {
        MsjInfo(QStringLiteral("El CUIT ") + e.CUIT + QStringLiteral(" , no se encuentra en el padron actual."));
        return false;
    }
    if (!ConfirmaSiNo(QStringLiteral("Seguro de actualizar los porcentajes de Perc./Ret.?")))
        return false;
    // This has to run before the insert: its condition (company, tribute 2, province) also matches
    // the new row, which would otherwise be marked 22 along with the old ones.
    const QString marcar = reemplazarProvincia(QStringLiteral("UPDATE Empresas_PercRet\n SET Estado:= 22\n"
                                                              "WHERE (Id_Empresa = %1)AND(Id_TipoTributo = 2)"
                                                              "AND(Id_Provincia = {prov});")
                                                   .arg(idEmpresa),
        def);
    // The service call returns no class or change flags, so the three ARBA columns all receive the
    // SQL text of a null string.
    const QString nulo = SqlStr(QString());
    const QString insertar
        = reemplazarProvincia(QStringLiteral("INSERT INTO Empresas_PercRet(Id_Entidad, Id_Sucursal, Id_Empresa, CUIT, "
                                             "Id_TipoTributo, Id_Provincia, FPublicacion, FDesde, FHasta, ClaseARBA, "
                                             "Alta_BajaARBA, CambioUltPerARBA, Percepcion, Retencion, ModoSincro, "
                                             "Usuario)VALUES\n  ("),
              def)
        + QString::number(e.IdEntidad) + u',' + QString::number(e.IdSucursal) + u',' + QString::number(idEmpresa) + u',' + SqlStr(e.CUIT)
        + QStringLiteral(",    2, ") + QString::number(def.idProvincia) + u',' + FechaSQL(publicacion) + u','
        + FechaSQL(desde) + u',' + FechaSQL(hasta) + u',' + nulo + u',' + nulo + u',' + nulo + u','
        + SqlFloat(percepcion, 2) + u',' + SqlFloat(retencion, 2) + QStringLiteral(",True, ")
        + SqlStr(GetUsuarioActivo()) + QStringLiteral(");");
    // The marking and the new row go together: a failed insert must not leave the company with
    // its old rows deleted and no new one. A database error answers false without a message.
    QSqlDatabase db = ConexionDtMod();
    TransaccionSQL t(db, kPropietario);
    if (!t.ok())
        return false;
    // The second statement runs only if the first succeeded. Both texts are built outside the
    // lambda, so running the unit again after a conflict repeats exactly the same statements.
    return t.ejecutar([&] { return correr(db, marcar, false) && correr(db, insertar, false); });
}

} // namespace

// Built on the first call and shared from then on, so the reference stays valid for callers that
// keep it. The values are given by position and must follow the member order of TDefPadronIB.
const TDefPadronIB& DefPadronArba()
{
    static const TDefPadronIB d { QStringLiteral("ARBA"), 2, QStringLiteral("ArbaIB"), QStringLiteral("PadronArba"),
        QStringLiteral("ZtArba"), QStringLiteral("ZTArba"), QStringLiteral("Buscando Empresas en Padron ARBA "),
        QStringLiteral("ARBA"), true };
    return d;
}

// conHasta is false here, so the look-up compares just the first day of the month. The suffix Agip
// must stay the same text as in the column aliases written by BuscarEmpresasEnPadron, because
// sqlInsertarLista builds its column names from it.
const TDefPadronIB& DefPadronAgip()
{
    static const TDefPadronIB d { QStringLiteral("AGIP"), 1, QStringLiteral("AgipIB"), QStringLiteral("PadronAgip"),
        QStringLiteral("ZtAgip"), QStringLiteral("ZTAgip"), QStringLiteral("Buscando Empresas en Padron Agip "),
        QStringLiteral("Agip"), false };
    return d;
}

// The number is appended to each key, so n = 2 reads ServidorPadron2, PuertoPadron2 and so on. The
// settings are read again at each call, with nothing cached here.
TServidorPadron ServidorPadron(const TDefPadronIB& def, int n)
{
    static const int kPuertos[] = { 8808, 7800, 3306 };
    const QString nro = QString::number(n);
    TServidorPadron s;
    s.host = LeerIniString(kSeccion, QStringLiteral("ServidorPadron") + nro);
    s.puerto = LeerIniInteger(kSeccion, QStringLiteral("PuertoPadron") + nro);
    // A missing, zero or negative port takes the default of its server: n = 2 gives index 1, port
    // 7800. The bound keeps the index inside the table for a number outside 1 to 3.
    if (s.puerto <= 0)
        s.puerto = kPuertos[qBound(1, n, 3) - 1];
    s.base = LeerIniString(kSeccion, QStringLiteral("BasePadron") + nro);
    if (s.base.isEmpty())
        s.base = n == 1 ? QStringLiteral("Padrones") : def.baseServidores;
    s.usuario = LeerIniString(kSeccion, QStringLiteral("UsuarioPadron") + nro);
    const QString clave = LeerIniString(kSeccion, QStringLiteral("ClavePadron") + nro);
    try {
        s.clave = DesencriptarTexto(clave);
    } catch (...) {
        // A password that is not a scramble of this installation opens nothing.
        s.clave.clear();
    }
    return s;
}

bool AbrirServidorPadron(const TServidorPadron& s, const QString& nombreConexion)
{
    // An existing connection of that name is reused, and the false argument keeps Qt from opening
    // it with its earlier settings. Adding the name again would replace a connection that others
    // may still hold.
    QSqlDatabase db = QSqlDatabase::contains(nombreConexion) ? QSqlDatabase::database(nombreConexion, false)
                                                             : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombreConexion);
    // Closing comes before the host check, so a server without a host leaves the connection closed
    // and not still attached to the previous server. New settings also take effect only on the
    // next open.
    db.close();
    if (s.host.isEmpty())
        return false;
    QString opciones = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=30");
    if (esSocket(s.host)) {
        // Qt separates connect options with semicolons, so a path containing one would be split
        // and its tail read as another option. Such a host is refused.
        if (s.host.contains(u';'))
            return false;
        opciones += QStringLiteral(";UNIX_SOCKET=") + s.host;
        // The MySQL client uses the Unix socket only when the host is localhost; the port plays no
        // part there.
        db.setHostName(QStringLiteral("localhost"));
    } else {
        db.setHostName(s.host);
        db.setPort(s.puerto);
    }
    db.setConnectOptions(opciones);
    db.setDatabaseName(s.base);
    db.setUserName(s.usuario);
    db.setPassword(s.clave);
    return db.open();
}

bool EnviarEcoICMP(const QString& host)
{
    if (host.isEmpty())
        return false;
    // Restricting the answer to IPv4 is what makes the copy into a sockaddr_in below fit in size
    // and type.
    addrinfo pista {};
    pista.ai_family = AF_INET;
    pista.ai_socktype = SOCK_DGRAM;
    addrinfo* direcciones = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), nullptr, &pista, &direcciones) != 0 || !direcciones)
        return false;
    sockaddr_in destino {};
    // The first address is copied out because freeaddrinfo releases the whole list before the
    // address is used by sendto.
    std::memcpy(&destino, direcciones->ai_addr, sizeof destino);
    freeaddrinfo(direcciones);
    // An unprivileged echo socket: the kernel sets the identifier and the checksum.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s < 0)
        return false;
    // Eight bytes of ICMP header followed by eight of data, all zero except the type. Only a send
    // of the full 16 bytes counts as sent.
    unsigned char paquete[16] = {};
    paquete[0] = ICMP_ECHO;
    const bool enviado = ::sendto(s, paquete, sizeof paquete, 0, reinterpret_cast<const sockaddr*>(&destino),
                             sizeof destino)
        == static_cast<ssize_t>(sizeof paquete);
    ::close(s);
    return enviado;
}

// eco is a parameter so that a caller can supply its own check in place of the real ICMP request.
// Server 1 is tried without any echo.
bool ConectarServidorPadron(
    const TDefPadronIB& def, const QString& nombreConexion, const std::function<bool(const QString&)>& eco)
{
    if (AbrirServidorPadron(ServidorPadron(def, 1), nombreConexion))
        return true;
    for (int n = 2; n <= 3; ++n) {
        const TServidorPadron s = ServidorPadron(def, n);
        // With the default eco an unset host ends the search too, since EnviarEcoICMP answers
        // false for an empty one: no host for server 2 means server 3 is not tried. This exit
        // writes no log line.
        if (!esSocket(s.host) && !eco(s.host))
            return false;
        if (AbrirServidorPadron(s, nombreConexion))
            return true;
    }
    EscribirLog(QStringLiteral("Servidores ") + def.nombreLog + QStringLiteral(" no encontrados"));
    return false;
}

void CerrarServidorPadron(const QString& nombreConexion)
{
    if (!QSqlDatabase::contains(nombreConexion))
        return;
    // The handle is a temporary that is gone by the end of the statement, as Qt wants no handle or
    // query in use when removeDatabase runs. Callers must likewise let go of their own copies and
    // queries first.
    QSqlDatabase::database(nombreConexion, false).close();
    QSqlDatabase::removeDatabase(nombreConexion);
}

// cola goes between the last word and the full stop, so " de Sistema" ends the text with
// "Administrador de Sistema."; its leading space belongs to the caller.
QString MensajePadronNoDisponible(const QDate& fecha, const QString& cola)
{
    return QStringLiteral("El Padrón de ") + NombreMes(fecha) + QStringLiteral(" del ") + QString::number(fecha.year())
        + QStringLiteral(" no se encuentra disponible, comuníquese con su Administrador") + cola + u'.';
}

// A failed statement throws ErrorBaseDatos instead of returning false, so callers need a handler.
// An unavailable month is not an error: the user gets the message and disponible stays false.
// registro is used for the look-ups alone; the companies and the temporary table belong to the
// program's connection.
TBusquedaPadron BuscarEmpresasEnPadron(const TDefPadronIB& def, QSqlDatabase registro, const QDate& fecha,
    const std::function<void(const QString&, int, int)>& progreso)
{
    TBusquedaPadron r;
    if (!GetIPadronesService().VerificaPadron(fecha, def.organismo)) {
        MsjError(MensajePadronNoDisponible(fecha));
        return r;
    }
    r.disponible = true;
    QSqlDatabase firma = ConexionDtMod();
    // The ids stay as text because they go unchanged into the SQL rows below.
    struct TEmp {
        QString entidad, sucursal, empresa, codigo, nombre, cuit;
    };
    QList<TEmp> empresas;
    {
        QSqlQuery q(firma);
        if (!q.exec(QStringLiteral("SELECT Id_Entidad, Id_Sucursal,\n       Id_Empresa, Codigo, Nombre, CUIT\n"
                                   "FROM Empresas\nWHERE ")
                + GetFiltroSis(0x61, QString())))
            throw ErrorBaseDatos(q.lastError());
        while (q.next())
            empresas.append({ q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString(), q.value(4).toString(), q.value(5).toString() });
    }
    QSqlQuery busca(registro);
    // Must be set before the query is executed. Each look-up reads one row at most, so no
    // scrolling back is needed.
    busca.setForwardOnly(true);
    // Prepared once and executed per company. The third placeholder exists only with conHasta, so
    // the binding in the loop has to follow the same condition.
    busca.prepare(QStringLiteral("SELECT *\nFROM %1\nWHERE (CUIT  = ?)AND\n      (Desde = ?)").arg(def.tabla)
        + (def.conHasta ? QStringLiteral("AND(Hasta = ?)") : QString()) + QStringLiteral("\nLIMIT 1"));
    // Any day of the month serves as fecha: 15 February 2024 searches for 1 February and, for
    // ARBA, 29 February.
    const QDate desde = PrimerDiaDelMes(fecha);
    const QDate hasta = UltimoDiaDelMes(fecha);
    const QString usuario = SqlStr(GetUsuarioActivo());
    const QString provincia = QString::number(def.idProvincia);
    QString filas;
    const int n = empresas.size();
    for (int i = 0; i < n; ++i) {
        const TEmp& e = empresas.at(i);
        if (progreso)
            progreso(def.captionBusqueda + QString::number(i + 1) + QStringLiteral(" de ") + QString::number(n), i + 1, n);
        if (!ValidarCUIT(e.cuit, false)) {
            ++r.cuitIncorrectos;
            continue;
        }
        const QString digitos = SoloNumerosYDecimal(e.cuit);
        // The registry is searched by the 11 digits of a CUIT. A value of another length is
        // skipped without adding to cuitIncorrectos, as is a company absent from the registry.
        if (digitos.size() != 11)
            continue;
        busca.bindValue(0, digitos);
        busca.bindValue(1, desde);
        if (def.conHasta)
            busca.bindValue(2, hasta);
        if (!busca.exec())
            throw ErrorBaseDatos(busca.lastError());
        if (!busca.next())
            continue;
        // The query selects every column, so values are taken by name and the column order of the
        // registry table does not matter.
        const QSqlRecord p = busca.record();
        const auto v = [&p](const char* campo) { return p.value(QLatin1String(campo)); };
        // The insert below names no columns, so these 18 values must keep the order of the
        // temporary table's columns. Each row ends in a comma, and the last one becomes the
        // closing semicolon.
        filas += u'(' + e.entidad + u',' + e.sucursal + u',' + e.empresa + u',' + SqlStr(e.codigo) + u','
            + SqlStr(e.nombre) + QStringLiteral(", ") + SqlStr(e.cuit) + QStringLiteral(", 2, ") + provincia + u','
            + FechaSQL(v("Publicacion").toDate()) + u',' + FechaSQL(v("Desde").toDate()) + u','
            + FechaSQL(v("Hasta").toDate()) + u',' + SqlStr(v("Clase").toString()) + u','
            + SqlStr(v("Alta_Baja").toString()) + u',' + SqlStr(v("CambioUltPer").toString()) + u','
            + SqlFloat(v("Percepcion").toDouble(), 2) + u',' + SqlFloat(v("Retencion").toDouble(), 2)
            + QStringLiteral(",True, ") + usuario + QStringLiteral("),");
        // Releases the result so that the prepared statement can be executed again for the next
        // company.
        busca.finish();
    }
    // Here the temporary table has not been touched and estado is empty, although cuitIncorrectos
    // may be above zero.
    if (filas.isEmpty())
        return r;
    const QString s = def.sufijoCampos;
    const QString clases = s == QLatin1String("ARBA")
        ? QStringLiteral("       ClaseARBA,\n       Alta_BajaARBA,\n       CambioUltPerARBA,\n")
        : QStringLiteral("       ClaseARBA AS ClaseAgip,\n       Alta_BajaARBA AS Alta_BajaAgip,\n"
                         "       CambioUltPerARBA AS CambioUltPerAgip,\n");
    // LIMIT 0 takes the column types from Empresas_PercRet without any rows, and the casts set the
    // widths of the three text columns: 10, 120 and 30. The drop lets the search be repeated on
    // one connection. Being temporary, the table is visible only to the connection that made it.
    const QString script = QStringLiteral("DROP TEMPORARY TABLE IF EXISTS Empresas_Percret_TMP;\n"
                                          "CREATE TEMPORARY TABLE Empresas_Percret_TMP\n"
                                          "SELECT Id_Entidad,\n       Id_Sucursal,\n       Id_Empresa,\n"
                                          "       CAST('0' AS CHAR(10))AS Codigo,\n"
                                          "       CAST('0' AS CHAR(120))AS Nombre,\n"
                                          "       CAST('0' AS CHAR(30))AS CUIT,\n"
                                          "       Id_TipoTributo,\n       Id_Provincia,\n       FPublicacion,\n"
                                          "       FDesde, FHasta,\n")
        + clases
        + QStringLiteral("       Percepcion, Retencion,\n       ModoSincro,\n       Usuario\n"
                         "FROM Empresas_PercRet\nLIMIT 0;\n\nINSERT INTO Empresas_Percret_TMP VALUES\n")
        + ReemplazarUltimoCaracter(filas, u';');
    ResultadoScript resultado;
    if (!EjecutaScriptSQL(firma, script, false, 0, &resultado))
        throw ErrorBaseDatos(resultado.nroError, resultado.error);
    QSqlQuery c(firma);
    if (!c.exec(QStringLiteral("SELECT COUNT(*) FROM Empresas_Percret_TMP")) || !c.next())
        throw ErrorBaseDatos(c.lastError());
    r.encontradas = c.value(0).toInt();
    // With 12 found and 3 wrong the text is "Empresas en Padron 12 - Empresas con CUIT incorrecto
    // : 3".
    r.estado = QStringLiteral("Empresas en Padron ") + QString::number(r.encontradas);
    if (r.cuitIncorrectos > 0)
        r.estado += QStringLiteral(" - Empresas con CUIT incorrecto : ") + QString::number(r.cuitIncorrectos);
    return r;
}

// Works only on the connection that ran the search. The names of the class and flag columns depend
// on the registry searched.
QString SqlListaPadron()
{
    return QStringLiteral("SELECT *\nFROM Empresas_Percret_TMP");
}

// The marking covers the whole own company while the insert covers just the list, so a company
// missing from the registry ends with no unmarked row for that province. Unlike the single-company
// update, statement errors are reported to the user.
bool ActualizarPorcentajesPadron(const TDefPadronIB& def)
{
    QSqlDatabase db = ConexionDtMod();
    const QString marcar = reemplazarProvincia(QStringLiteral("UPDATE Empresas_PercRet\n SET Estado:= 22\n"
                                                              "WHERE(Id_Entidad = %1)AND(Id_TipoTributo = 2)"
                                                              "AND(Id_Provincia = {prov});")
                                                   .arg(GetIdEntidadActiva()),
        def);
    const QString insertar = sqlInsertarLista(def);
    return EjecutaTransaccion(db, kPropietario, [&] { return correr(db, marcar, true) && correr(db, insertar, true); });
}

bool ActualizaPadronArbaEmpresa(int IdEmpresa, const QDate& Fecha)
{
    return actualizaPadronEmpresa(DefPadronArba(), IdEmpresa, Fecha);
}

bool ActualizaPadronAgipEmpresa(int IdEmpresa, const QDate& Fecha)
{
    return actualizaPadronEmpresa(DefPadronAgip(), IdEmpresa, Fecha);
}
