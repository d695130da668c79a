/*
 * Answers what the session user may do, reading the database again on each call. TienePermiso and
 * PermisoConValor share leerPermiso, the rubros functions build on PermisoConValor, and
 * TienePerfil runs its own query on the user's profile. In those three checks a closed connection,
 * a missing user or a failed query counts as not having the right. The technical user is let
 * through before any query in TienePermiso, and in TienePerfil only if the set contains 1.
 */
#include "qmkPermisos.h"

#include "qmkAppMessage.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace {

QString usuarioParaMensaje()
{
    return Ganchos::UsuarioActivo().left(72);
}

// The Valor of the session user's active row of the permission; nullopt when there is none.
std::optional<QString> leerPermiso(int permiso)
{
    QSqlDatabase db = Ganchos::Conexion();
    const int idUsuario = Ganchos::IdUsuarioActivo();
    if (!db.isValid() || !db.isOpen() || idUsuario <= 0)
        return std::nullopt;
    // Both keys are numbers of the program's own: written in the text, the look-up is one round
    // trip where a prepared one takes three.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT Valor "
                               "FROM UsuariosPermisos "
                               "WHERE (Id_Usuario = %1)AND "
                               "      (Id_Permiso = %2)AND "
                               "      (Estado = 20) "
                               "LIMIT 1")
                    .arg(idUsuario)
                    .arg(permiso))) {
        // The error is reported here, and callers see the same nullopt as for a missing row.
        CapturaException(q.lastError());
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

void avisarSinPermiso(bool mostrar)
{
    if (mostrar)
        MsjInfo(QStringLiteral("El Usuario \"") + usuarioParaMensaje()
            + QStringLiteral("\" no posee permisos para realizar esta operación."));
}

} // namespace

bool TienePermiso(int permiso, bool mostrar)
{
    if (Ganchos::EsUsuarioTecnico())
        return true;
    // Tests that a row exists, not its text: an active row with an empty Valor still grants the
    // permission.
    if (leerPermiso(permiso))
        return true;
    avisarSinPermiso(mostrar);
    return false;
}

bool PermisoConValor(int permiso, bool mostrar, QString& valor)
{
    // The technical user gets no shortcut here, since the value has to come from a row.
    const std::optional<QString> leido = leerPermiso(permiso);
    if (!leido) {
        valor.clear();
        avisarSinPermiso(mostrar);
        return false;
    }
    valor = *leido;
    // Callers receive decimals with a comma: a stored "2.5" arrives as "2,5".
    valor.replace(u'.', u',');
    return true;
}

bool TienePerfil(const Conjunto256& perfiles, bool mostrar)
{
    if (Ganchos::EsUsuarioTecnico() && perfiles.contiene(1))
        return true;
    bool tiene = false;
    QSqlDatabase db = Ganchos::Conexion();
    const int idUsuario = Ganchos::IdUsuarioActivo();
    const QString lista = ConjuntoBytesATexto(perfiles);
    // An empty set is left out because "IN()" is not valid SQL; the answer is then no.
    if (db.isValid() && db.isOpen() && idUsuario > 0 && !lista.isEmpty()) {
        QSqlQuery q(db);
        // The IN list is made of the set's numbers only, so it cannot carry outside text.
        q.prepare(QStringLiteral("SELECT IF((COUNT(*) = 0), 'N', 'S')AS Result "
                                 "FROM Usuarios "
                                 "WHERE (Id_Usuario = :IdUsr) "
                                 "      AND(Id_Perfil IN(")
            + lista + QStringLiteral("))AND(Estado = 20);"));
        q.bindValue(QStringLiteral(":IdUsr"), idUsuario);
        if (!q.exec())
            CapturaException(q.lastError());
        else if (q.next())
            tiene = q.value(0).toString() == QLatin1String("S");
    }
    if (!tiene && mostrar)
        MsjInfo(QStringLiteral("El Usuario \"") + usuarioParaMensaje()
            + QStringLiteral("\" no posee el perfil para realizar esta operación."));
    return tiene;
}

QString GetRubrosPermitidos()
{
    QString valor;
    // Asks without a message, since lacking the row is normal here: the range below then applies,
    // as it does for an empty value.
    if (PermisoConValor(kPermisoRubrosPermitidos, false, valor) && !valor.isEmpty())
        return valor;
    return QStringLiteral("0-2047");
}

QString GetListaRubrosPermitidos()
{
    return ExpandirRangos(GetRubrosPermitidos());
}
