#include "PermisosUsuarios.h"

#include "DtMod.h"
#include "Registros.h"
#include "Usuarios.h"
#include "qmkPermisos.h"
#include "qmkString.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("DtModUsuarios");
constexpr int kLargoSecreto = 60;
constexpr int kLargoNombre = 60;

QString n(qint64 v)
{
    return QString::number(v);
}

bool abrirModelo(
    QSqlQueryModel* modelo, const QString& sql, const QVariantList& valores, const QString& componente)
{
    if (!modelo)
        return false;
    if (!DtMod) {
        modelo->clear();
        return false;
    }
    ConsultaSQL q(ConexionDtMod(), kPropietario, componente);
    bool ok = q.preparar(sql);
    for (int i = 0; ok && i < valores.size(); ++i)
        q.enlazar(i, valores.at(i));
    if (!ok || !q.ejecutarPreparada()) {
        modelo->clear();
        return false;
    }
    modelo->setQuery(q.tomar());
    while (modelo->canFetchMore())
        modelo->fetchMore();
    return true;
}

// DtMod's connection, as the users module works on it.
const SentenciasSQL kSql(kPropietario, [] { return ConexionDtMod(); });

QVariant textoONulo(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto);
}

// The four grant tables and their catalogues, all names are code constants.
struct TDefGrant {
    const char* tabla;
    const char* clave;
    const char* id; // catalogue number in the grant table
    const char* nombre; // catalogue name kept in the grant table; "" when none
    bool conUsuario; // the grant table keeps the user's name
    const char* extra; // Valor or Activo
    // The catalogue as a derived table with columns Id and Nombre, rows in force.
    const char* catalogo;
};

const TDefGrant& def(TTipoGrant tipo)
{
    static const TDefGrant defs[] = {
        { "UsuariosPermisos", "Id_UsuarioPermiso", "Id_Permiso", "", true, "Valor",
            "(SELECT Id_Permiso AS Id, Descripcion AS Nombre FROM zttables.Permisos WHERE (Estado = 20))" },
        { "UsuariosALists", "Id_UsuarioALists", "Id_AList", "ActionListName", true, "Activo",
            "(SELECT Id_AList AS Id, ActionListName AS Nombre FROM zttables.ActionsLists WHERE (Estado = "
            "20))" },
        { "UsuariosAListsEspeciales", "Id_UsuarioAListsEspeciales", "Id_AListEsp", "ActionListEspName", true,
            "Activo",
            "(SELECT Id_AListEsp AS Id, ActionListName AS Nombre FROM zttables.ActionsListsEspeciales "
            "WHERE (Estado = 20))" },
        { "UsuariosAListsSupervisadas", "Id_UsuarioAListsSupervisadas", "Id_AList", "ActionListName", false,
            "Activo",
            "(SELECT Id_AList AS Id, ActionListName AS Nombre FROM zttables.ActionsLists WHERE (Estado = 20) "
            "UNION SELECT Id_AListEsp, ActionListName FROM zttables.ActionsListsEspeciales WHERE (Estado = "
            "20))" },
    };
    return defs[static_cast<int>(tipo)];
}

// Special actions reach a user only from a session user who holds them himself, whichever road
// the grant takes; the administrative database users grant any.
QString condicionOtorgante(TTipoGrant tipo, const QString& columnaId)
{
    if (tipo != TTipoGrant::AListsEspeciales || EsUsuarioTecnico())
        return QString();
    return QStringLiteral(" AND EXISTS(SELECT 1 FROM UsuariosAListsEspeciales AS H WHERE (H.Id_Usuario = ")
        + n(UsuarioActivo.IdUsuario) + QStringLiteral(")AND(H.Id_AListEsp = ") + columnaId
        + QStringLiteral(")AND NOT(H.Estado = 22))");
}

// The name shown for a user's row: the catalogue's, else the one the row kept.
QString expresionNombreGrant(TTipoGrant tipo)
{
    switch (tipo) {
    case TTipoGrant::Permisos:
        return QStringLiteral(
            "(SELECT P.Descripcion FROM zttables.Permisos AS P WHERE P.Id_Permiso = G.Id_Permiso "
            "LIMIT 1)");
    case TTipoGrant::ALists:
        return QStringLiteral("COALESCE((SELECT C.ActionListName FROM zttables.ActionsLists AS C "
                              "WHERE C.Id_AList = G.Id_AList LIMIT 1), G.ActionListName)");
    case TTipoGrant::AListsEspeciales:
        return QStringLiteral("COALESCE((SELECT C.ActionListName FROM zttables.ActionsListsEspeciales AS C "
                              "WHERE C.Id_AListEsp = G.Id_AListEsp LIMIT 1), G.ActionListEspName)");
    case TTipoGrant::AListsSupervisadas:
        // Numbers of the two catalogues overlap: the row's own name is the one that is supervised.
        return QStringLiteral("G.ActionListName");
    }
    return QString();
}

QString nombreUsuario(int idUsuario)
{
    TRUsuario r;
    return LeerUsuario(idUsuario, r) ? r.Usuario : QString();
}

} // namespace

// ---- Users list and profiles --------------------------------------------------------------------

bool AbrirListaUsuarios(QSqlQueryModel* modelo)
{
    return abrirModelo(modelo,
        QStringLiteral("SELECT *,\n"
                       "       (SELECT Descripcion\n"
                       "        FROM zttables.Perfiles AS P\n"
                       "        WHERE(P.Id_Perfil = U.Id_Perfil)AND(P.Estado = 20)\n"
                       "        LIMIT 1)AS Perfil\n"
                       "FROM Usuarios AS U\n"
                       "WHERE NOT(U.Estado = 22)\n"
                       "ORDER BY U.Usuario"),
        {}, QStringLiteral("MyQUsuarios"));
}

bool AbrirPerfiles(QSqlQueryModel* modelo)
{
    return abrirModelo(modelo,
        QStringLiteral(
            "SELECT Id_Perfil, Descripcion FROM zttables.Perfiles WHERE (Estado = 20) ORDER BY Descripcion"),
        {}, QStringLiteral("MyQPerfiles"));
}

// ---- One user's row -----------------------------------------------------------------------------

bool LeerUsuarioPropiedades(int idUsuario, TRUsuarioPropiedades& r)
{
    r = TRUsuarioPropiedades();
    if (idUsuario <= 0 || !DtMod)
        return false;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQUsuario"));
    if (!q.ejecutar(QStringLiteral("SELECT *\nFROM Usuarios\nWHERE (Id_Usuario = ") + n(idUsuario)
            + QStringLiteral(")\n      AND NOT(Estado = 22)"))
        || !q.siguiente())
        return false;
    r.IdUsuario = q.valor("Id_Usuario").toInt();
    r.Usuario = q.valor("Usuario").toString();
    r.Nombre = q.valor("Nombre").toString();
    r.PassW = q.valor("PassW").toString();
    r.CodigoSupervisor = q.valor("CodigoSupervisor").toString();
    r.CodigoSupervisorBusqueda = q.valor("CodigoSupervisorBusqueda").toString();
    r.IdPerfil = q.valor("Id_Perfil").toInt();
    r.IdEmpVendedor = q.valor("Id_EmpVendedor").toLongLong();
    r.FiltraSisXVendedor = q.valor("FiltraSisXVendedor").toBool();
    r.FiltraSisXEntActiva = q.valor("FiltraSisXEntActiva").toBool();
    r.FiltraSisXSucActiva = q.valor("FiltraSisXSucActiva").toBool();
    r.FotoPerfilFileNameServer = q.valor("FotoPerfilFileNameServer").toString();
    return true;
}

bool GrabarUsuarioPropiedades(const TRUsuarioPropiedades& original, const TRUsuarioPropiedades& editado)
{
    if (editado.IdUsuario <= 0 || editado.IdUsuario != original.IdUsuario)
        return false;
    // A cut hash would no longer match its secret.
    if (editado.PassW.size() > kLargoSecreto || editado.CodigoSupervisor.size() > kLargoSecreto)
        return false;
    QStringList columnas;
    QVariantList valores;
    const auto cambio = [&](const char* columna, bool distinto, const QVariant& valor) {
        if (!distinto)
            return;
        columnas << QString::fromLatin1(columna) + QStringLiteral(" = ?");
        valores << valor;
    };
    cambio("Nombre", editado.Nombre != original.Nombre, textoONulo(editado.Nombre.left(kLargoNombre)));
    cambio("PassW", editado.PassW != original.PassW, textoONulo(editado.PassW));
    cambio("CodigoSupervisor", editado.CodigoSupervisor != original.CodigoSupervisor,
        textoONulo(editado.CodigoSupervisor));
    cambio("CodigoSupervisorBusqueda", editado.CodigoSupervisor != original.CodigoSupervisor,
        textoONulo(editado.CodigoSupervisor.isEmpty() ? QString() : editado.CodigoSupervisorBusqueda));
    cambio("Id_Perfil", editado.IdPerfil != original.IdPerfil,
        editado.IdPerfil ? QVariant(editado.IdPerfil) : QVariant());
    cambio("Id_EmpVendedor", editado.IdEmpVendedor != original.IdEmpVendedor,
        editado.IdEmpVendedor ? QVariant(editado.IdEmpVendedor) : QVariant());
    cambio("FiltraSisXVendedor", editado.FiltraSisXVendedor != original.FiltraSisXVendedor,
        editado.FiltraSisXVendedor);
    cambio("FiltraSisXEntActiva", editado.FiltraSisXEntActiva != original.FiltraSisXEntActiva,
        editado.FiltraSisXEntActiva);
    cambio("FiltraSisXSucActiva", editado.FiltraSisXSucActiva != original.FiltraSisXSucActiva,
        editado.FiltraSisXSucActiva);
    if (columnas.isEmpty())
        return true;
    valores << editado.IdUsuario;
    return kSql.ejecutaConValores(QStringLiteral("MyQUsuarios"),
        QStringLiteral("UPDATE Usuarios\n  SET ") + columnas.join(QStringLiteral(", "))
            + QStringLiteral("\nWHERE (Id_Usuario = ?)"),
        valores);
}

QString GetCodigoNombreEmpresa(qint64 idEmpresa)
{
    if (idEmpresa <= 0)
        return QString();
    return kSql
        .valorConValores(QStringLiteral("MyQString"),
            QStringLiteral("SELECT CONCAT(TRIM(Codigo), ' - ', COALESCE(Nombre, '')) FROM Empresas "
                           "WHERE (Id_Empresa = ?) LIMIT 1"),
            { idEmpresa })
        .toString();
}

bool AbrirEntidadesUsuario(QSqlQueryModel* modelo, int idUsuario)
{
    return abrirModelo(modelo,
        QStringLiteral("SELECT UE.Id_Entidad, E.RazonSocial\n"
                       "FROM UsuariosEntidades AS UE\n"
                       "  INNER JOIN Entidades AS E ON (E.Id_Entidad = UE.Id_Entidad)\n"
                       "WHERE (UE.Id_Usuario = ?)AND(UE.Estado = 20)\n"
                       "ORDER BY UE.Id_UsrEnt"),
        { idUsuario }, QStringLiteral("MyQUsuariosEntidades"));
}

bool AbrirSucursalesUsuario(QSqlQueryModel* modelo, int idUsuario, qint64 idEntidad)
{
    return abrirModelo(modelo,
        QStringLiteral(
            "SELECT US.Id_Sucursal,\n"
            "       CONCAT(TRIM(COALESCE(S.CodSucursal, '')), ' - ', COALESCE(S.Nombre, ''))AS Sucursales\n"
            "FROM UsuariosSucursales AS US\n"
            "  INNER JOIN Sucursales AS S ON (S.Id_Sucursal = US.Id_Sucursal)\n"
            "WHERE (US.Id_Usuario = ?)AND(US.Estado = 20)AND(S.Id_Entidad = ?)\n"
            "ORDER BY US.Id_UsrSuc"),
        { idUsuario, idEntidad }, QStringLiteral("MyQUsuariosSucursales"));
}

bool AbrirPtosVtaDenegadosUsuario(QSqlQueryModel* modelo, int idUsuario, qint64 idEntidad)
{
    return abrirModelo(modelo,
        QStringLiteral(
            "SELECT UP.Id_PtoVta,\n"
            "       CONCAT(COALESCE(P.NroPtoVta, ''), ' - ', COALESCE(P.Descripcion, ''))AS PuntoDeVenta\n"
            "FROM UsuariosPuntosDeVentasDenegados AS UP\n"
            "  INNER JOIN PuntosDeVentas AS P ON (P.Id_PtoVta = UP.Id_PtoVta)\n"
            "WHERE (UP.Id_Usuario = ?)AND(UP.Estado = 20)AND(P.Id_Entidad = ?)\n"
            "ORDER BY UP.Id_UsrPtoVtaDen"),
        { idUsuario, idEntidad }, QStringLiteral("MyQUsuariosPtosVtaDenegados"));
}

// ---- Grants -------------------------------------------------------------------------------------

bool AbrirCatalogoGrant(QSqlQueryModel* modelo, TTipoGrant tipo, const QString& busqueda)
{
    const TDefGrant& d = def(tipo);
    QString sql = QStringLiteral("SELECT C.Id, C.Nombre FROM ") + QString::fromLatin1(d.catalogo)
        + QStringLiteral(" AS C WHERE (1 = 1)") + condicionOtorgante(tipo, QStringLiteral("C.Id"));
    QVariantList valores;
    if (!busqueda.isEmpty()) {
        sql += QStringLiteral(" AND (LOCATE(?, C.Nombre) > 0)");
        valores << busqueda;
    }
    sql += tipo == TTipoGrant::Permisos ? QStringLiteral(" ORDER BY C.Id")
                                        : QStringLiteral(" ORDER BY C.Nombre, C.Id");
    return abrirModelo(modelo, sql, valores, QStringLiteral("MyQCatalogo"));
}

bool AbrirGrantsUsuario(QSqlQueryModel* modelo, TTipoGrant tipo, int idUsuario, const QString& busqueda)
{
    const TDefGrant& d = def(tipo);
    const QString nombre = expresionNombreGrant(tipo);
    QString sql
        = QStringLiteral("SELECT * FROM (SELECT G.%1 AS Clave, G.%2 AS Id, %3 AS Nombre, G.%4 FROM %5 AS G "
                         "WHERE (G.Id_Usuario = ?)AND(G.Estado = 20)) AS X")
              .arg(QString::fromLatin1(d.clave), QString::fromLatin1(d.id), nombre,
                  QString::fromLatin1(d.extra), QString::fromLatin1(d.tabla));
    QVariantList valores { idUsuario };
    if (!busqueda.isEmpty()) {
        sql += QStringLiteral(" WHERE (LOCATE(?, X.Nombre) > 0)");
        valores << busqueda;
    }
    sql += tipo == TTipoGrant::Permisos ? QStringLiteral(" ORDER BY X.Id, X.Clave")
                                        : QStringLiteral(" ORDER BY X.Nombre, X.Clave");
    return abrirModelo(modelo, sql, valores, QStringLiteral("MyQGrantsUsuario"));
}

bool UsuarioTieneGrant(TTipoGrant tipo, int idUsuario, int id, const QString& nombre)
{
    const TDefGrant& d = def(tipo);
    // Supervised rows are told apart by name: the two catalogues share numbers.
    if (tipo == TTipoGrant::AListsSupervisadas && !nombre.isEmpty())
        return kSql.valorConValores(QStringLiteral("MyQInt"),
                       QStringLiteral("SELECT COUNT(*) FROM UsuariosAListsSupervisadas WHERE (Id_Usuario = ?)"
                                      "AND(ActionListName = ?)AND(Estado = 20)"),
                       { idUsuario, nombre })
                   .toLongLong()
            > 0;
    return kSql.valorConValores(QStringLiteral("MyQInt"),
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (Id_Usuario = ?)AND(%2 = ?)AND(Estado = 20)")
                       .arg(QString::fromLatin1(d.tabla), QString::fromLatin1(d.id)),
                   { idUsuario, id })
               .toLongLong()
        > 0;
}

int AgregarGrants(TTipoGrant tipo, int idUsuario, const QList<int>& ids, const QStringList& nombres)
{
    if (idUsuario <= 0 || !DtMod)
        return 0;
    const TDefGrant& d = def(tipo);
    const QString usuario = nombreUsuario(idUsuario);
    int agregados = 0;
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids.at(i);
        const QString nombre = i < nombres.size() ? nombres.at(i) : QString();
        if (UsuarioTieneGrant(tipo, idUsuario, id, nombre))
            continue;
        QString sql;
        QVariantList valores;
        switch (tipo) {
        case TTipoGrant::Permisos:
            sql = QStringLiteral("INSERT INTO UsuariosPermisos(Id_Usuario, Usuario, Id_Permiso, Valor)\n"
                                 "  SELECT ?, ?, C.Id, ? FROM %1 AS C WHERE (C.Id = ?)")
                      .arg(QString::fromLatin1(d.catalogo));
            // The full range of article categories, as the profile grants it.
            valores = { idUsuario, textoONulo(usuario),
                id == kPermisoRubrosPermitidos ? QVariant(QStringLiteral("0-2047")) : QVariant(), id };
            break;
        case TTipoGrant::ALists:
        case TTipoGrant::AListsEspeciales:
            sql = QStringLiteral("INSERT INTO %1(Id_Usuario, Usuario, %2, %3)\n"
                                 "  SELECT ?, ?, C.Id, C.Nombre FROM %4 AS C WHERE (C.Id = ?)")
                      .arg(QString::fromLatin1(d.tabla), QString::fromLatin1(d.id),
                          QString::fromLatin1(d.nombre), QString::fromLatin1(d.catalogo))
                + condicionOtorgante(tipo, QStringLiteral("C.Id"));
            valores = { idUsuario, textoONulo(usuario), id };
            break;
        case TTipoGrant::AListsSupervisadas:
            sql = QStringLiteral(
                "INSERT INTO UsuariosAListsSupervisadas(Id_Usuario, Id_AList, ActionListName)\n"
                "  SELECT ?, C.Id, C.Nombre FROM %1 AS C WHERE (C.Id = ?)")
                      .arg(QString::fromLatin1(d.catalogo));
            valores = { idUsuario, id };
            if (!nombre.isEmpty()) {
                sql += QStringLiteral(" AND (C.Nombre = ?)");
                valores << nombre;
            }
            sql += QStringLiteral(" LIMIT 1");
            break;
        }
        int filas = 0;
        if (!kSql.ejecutaConValores(QStringLiteral("MySptTMP"), sql, valores, &filas))
            return -1;
        agregados += filas;
    }
    return agregados;
}

int AgregarTodosGrants(TTipoGrant tipo, int idUsuario, const QString& busqueda)
{
    if (idUsuario <= 0 || tipo == TTipoGrant::AListsSupervisadas)
        return 0;
    const TDefGrant& d = def(tipo);
    const bool conNombre = *d.nombre != '\0';
    QString sql
        = QStringLiteral("INSERT INTO %1(Id_Usuario, Usuario, %2%3)\n"
                         "  SELECT ?, ?, C.Id%4 FROM %5 AS C\n"
                         "  WHERE NOT EXISTS(SELECT 1 FROM %1 AS G WHERE (G.Id_Usuario = ?)AND(G.%2 = C.Id)"
                         "AND(G.Estado = 20))")
              .arg(QString::fromLatin1(d.tabla), QString::fromLatin1(d.id),
                  conNombre ? QStringLiteral(", ") + QString::fromLatin1(d.nombre) : QString(),
                  conNombre ? QStringLiteral(", C.Nombre") : QString(), QString::fromLatin1(d.catalogo))
        + condicionOtorgante(tipo, QStringLiteral("C.Id"));
    QVariantList valores { idUsuario, textoONulo(nombreUsuario(idUsuario)), idUsuario };
    if (!busqueda.isEmpty()) {
        sql += QStringLiteral(" AND (LOCATE(?, C.Nombre) > 0)");
        valores << busqueda;
    }
    int filas = 0;
    if (!kSql.ejecutaConValores(QStringLiteral("MySptTMP"), sql, valores, &filas))
        return -1;
    return filas;
}

bool QuitarGrants(TTipoGrant tipo, int idUsuario, const QList<int>& claves)
{
    if (idUsuario <= 0 || claves.isEmpty())
        return true;
    const TDefGrant& d = def(tipo);
    QStringList lista;
    for (int c : claves)
        lista << n(c);
    return kSql.ejecutaConValores(QStringLiteral("MySptTMP"),
        QStringLiteral("UPDATE %1\n  SET Estado = 22\nWHERE (%2 IN(%3))AND(Id_Usuario = ?)")
            .arg(QString::fromLatin1(d.tabla), QString::fromLatin1(d.clave), lista.join(u',')),
        { idUsuario });
}

bool QuitarTodosGrants(TTipoGrant tipo, int idUsuario)
{
    if (idUsuario <= 0)
        return true;
    return kSql.ejecutaConValores(QStringLiteral("MySptTMP"),
        QStringLiteral("UPDATE %1\n  SET Estado = 22\nWHERE (Id_Usuario = ?)")
            .arg(QString::fromLatin1(def(tipo).tabla)),
        { idUsuario });
}

bool CambiarActivoGrant(TTipoGrant tipo, int idUsuario, int clave)
{
    if (tipo == TTipoGrant::Permisos)
        return false;
    const TDefGrant& d = def(tipo);
    return kSql.ejecutaConValores(QStringLiteral("MySptTMP"),
        QStringLiteral("UPDATE %1\n  SET Activo = NOT Activo\nWHERE (%2 = ?)AND(Id_Usuario = ?)")
            .arg(QString::fromLatin1(d.tabla), QString::fromLatin1(d.clave)),
        { clave, idUsuario });
}

bool SetValorPermiso(int idUsuario, int clave, const QString& valor)
{
    return kSql.ejecutaConValores(QStringLiteral("MySptTMP"),
        QStringLiteral(
            "UPDATE UsuariosPermisos\n  SET Valor = ?\nWHERE (Id_UsuarioPermiso = ?)AND(Id_Usuario = ?)"),
        { textoONulo(valor.trimmed().left(120)), clave, idUsuario });
}

bool CopiarGrants(TTipoGrant tipo, int idUsuarioDestino, int idUsuarioOrigen)
{
    if (tipo == TTipoGrant::AListsSupervisadas || idUsuarioDestino <= 0 || idUsuarioOrigen <= 0 || !DtMod)
        return false;
    // Withdrawing first would leave a user copied from himself with nothing.
    if (idUsuarioDestino == idUsuarioOrigen)
        return true;
    const TDefGrant& d = def(tipo);
    const bool conNombre = *d.nombre != '\0';
    const QString columnas = QString::fromLatin1(d.id)
        + (conNombre ? QStringLiteral(", ") + QString::fromLatin1(d.nombre) : QString())
        + QStringLiteral(", ") + QString::fromLatin1(d.extra);
    QString origen;
    for (const QString& c : columnas.split(QStringLiteral(", ")))
        origen += QStringLiteral(", G.") + c;
    // Only what is in force in the catalogue is copied, and special actions only those the
    // session user could grant one by one.
    const QString sql = QStringLiteral("INSERT INTO %1(Id_Usuario, Usuario, %2)\n"
                                       "  SELECT ?, ?%3 FROM %1 AS G\n"
                                       "  WHERE (G.Id_Usuario = ?)AND(G.Estado = 20)"
                                       " AND EXISTS(SELECT 1 FROM %4 AS C WHERE C.Id = G.%5)")
                            .arg(QString::fromLatin1(d.tabla), columnas, origen,
                                QString::fromLatin1(d.catalogo), QString::fromLatin1(d.id))
        + condicionOtorgante(tipo, QStringLiteral("G.") + QString::fromLatin1(d.id))
        + QStringLiteral(" ORDER BY G.") + QString::fromLatin1(d.clave);
    return EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        return QuitarTodosGrants(tipo, idUsuarioDestino)
            && kSql.ejecutaConValores(QStringLiteral("MySptTMP"), sql,
                { idUsuarioDestino, textoONulo(nombreUsuario(idUsuarioDestino)), idUsuarioOrigen });
    });
}
