#include "ArticulosABMDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EmpresasABMDatos.h"
#include "Usuarios.h"
#include "StockArticulos.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"

#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("FrmArticulosABM");
constexpr int kEstadoEliminado = 22;

QString n(qint64 v)
{
    return QString::number(v);
}

bool hayConexion()
{
    return DtMod && HayConexionPrograma();
}

} // namespace

bool LeerFilaArticulo(int idArticulo, QSqlRecord& fila)
{
    fila = QSqlRecord();
    if (!hayConexion() || idArticulo == 0)
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQArticulos"));
    if (!q.ejecutar(QStringLiteral("SELECT A.*, GetStockGral(A.Id_Entidad, A.Id_Articulo)AS Stock\r"
                                   "FROM Articulos AS A\rWHERE (A.Id_Articulo = ")
            + n(idArticulo) + u')')
        || !q.siguiente())
        return false;
    fila = q.registro();
    return true;
}

TGrabaArticulo GrabarFilaArticulo(int idArticulo, const QSqlRecord& original, const QSqlRecord& editada)
{
    if (!TienePermiso(idArticulo == 0 ? kPermisoAltaArticulo : kPermisoModificarArticulo, true))
        return TGrabaArticulo::SinPermiso;
    if (!hayConexion() || idArticulo == 0)
        return TGrabaArticulo::Fallo;
    QStringList sets;
    QVariantList valores;
    ColumnasCambiadas(original, editada,
        { QStringLiteral("Id_Articulo"), QStringLiteral("Stock"), QStringLiteral("FechaUltimoCambio"),
            QStringLiteral("LastUpdate") },
        sets, valores);
    if (sets.isEmpty())
        return TGrabaArticulo::Grabado;
    sets << QStringLiteral("FechaUltimoCambio = CURDATE()");
    valores << idArticulo;
    const bool ok = EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        return EjecutaSQLConValores(ConexionDtMod(),
            QStringLiteral("UPDATE Articulos SET ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE (Id_Articulo = ?)"),
            valores, kPropietario, QStringLiteral("MyQArticulos"));
    });
    return ok ? TGrabaArticulo::Grabado : TGrabaArticulo::Fallo;
}

int GetCantLineasArticulo(int idArticulo)
{
    if (!hayConexion() || idArticulo == 0)
        return 0;
    // Every kind and state: a line of any document still names the article.
    return ValorSQL(ConexionDtMod(),
        QStringLiteral("SELECT COUNT(*) AS Result FROM Ventas WHERE (Id_Articulo = ") + n(idArticulo) + u')',
        kPropietario, QStringLiteral("MyQInt"))
        .toInt();
}

bool BorrarArticuloLogico(int idArticulo)
{
    if (!hayConexion() || idArticulo == 0)
        return false;
    return EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        if (!EjecutaSQL(ConexionDtMod(), kPropietario, QStringLiteral("MyQArticulos"),
                QStringLiteral("UPDATE Articulos SET Estado = ") + n(kEstadoEliminado)
                    + QStringLiteral(", FechaUltimoCambio = CURDATE() WHERE (Id_Articulo = ") + n(idArticulo) + u')'))
            return false;
        RegistraLogUsuario(
                QStringLiteral("Eliminó Articulo"), QStringLiteral("ARTICULOS"), idArticulo, kEstadoEliminado);
        return true;
    });
}

bool CambiarStockArticulo(int idArticulo, qint64 idEntidad, double stockActual, double cantidad)
{
    if (!hayConexion() || idArticulo == 0)
        return false;
    const bool ok = EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        if (stockActual != 0 && !InsertarStock(0, 0, idArticulo, idEntidad, 0, 0, -stockActual))
            return false;
        if (!InsertarStock(0, 0, idArticulo, idEntidad, 0, 0, cantidad))
            return false;
        RegistraLogUsuario(QStringLiteral("Cambió Manualmente Stock"), QStringLiteral("STOCK"),
                idArticulo, 20);
        return true;
    });
    if (!ok)
        MsjError(QStringLiteral("No se pudo cambiar el stock del artículo: no se registró ningún movimiento."));
    return ok;
}

bool SetUltimoProveedorArticulo(int idArticulo, int idEmpresa)
{
    if (!hayConexion() || idArticulo == 0 || idEmpresa == 0)
        return false;
    return EjecutaSQL(ConexionDtMod(), kPropietario, QStringLiteral("MyQArticulos"),
        QStringLiteral("UPDATE Articulos AS A, Empresas AS E SET A.Id_UltProveedor = E.Id_Empresa, "
                       "A.CodUltProveedor = E.Codigo, A.NomUltProveedor = LEFT(E.Nombre, 60) "
                       "WHERE (A.Id_Articulo = %1)AND(E.Id_Empresa = %2)")
            .arg(idArticulo)
            .arg(idEmpresa));
}

double PrecioFinalArticulo(double precio, double gravado, double porcIVA)
{
    const double base = precio * gravado / 100;
    return base + base * porcIVA / 100;
}

bool AbrirListaArticuloABM(TListaArticuloABM lista, QSqlQueryModel* modelo, qint64 idEntidad)
{
    if (!modelo)
        return false;
    modelo->clear();
    if (!hayConexion())
        return false;
    QString sql;
    switch (lista) {
    case TListaArticuloABM::TasasIVA:
        sql = QStringLiteral("SELECT Id_TasaIVA, Descripcion, PorcIVA FROM TasasIva WHERE (Id_Entidad = ")
            + n(GetIdEntidadActiva()) + QStringLiteral(")AND Activo ORDER BY Id_TasaIVA");
        break;
    case TListaArticuloABM::Unidades:
        sql = QStringLiteral("SELECT Codigo, Descripcion FROM UnidadesDeMedida ORDER BY Descripcion");
        break;
    case TListaArticuloABM::Divisas:
        sql = QStringLiteral("SELECT Codigo, Nombre FROM Divisas WHERE NOT(Estado = 3)AND NOT(Estado = 22)");
        break;
    case TListaArticuloABM::TiposArticulo:
        sql = QStringLiteral("SELECT TipoArticulo, Nombre FROM zttables.TiposArticulo ORDER BY TipoArticulo");
        break;
    case TListaArticuloABM::Estados:
        sql = QStringLiteral("SELECT Id_Estado, Nombre AS EstadoNombre FROM Estados WHERE (Id_Estado IN (20,21))");
        break;
    case TListaArticuloABM::Marcas:
        sql = QStringLiteral("SELECT Id_Marca, Marca FROM Articulos_Marcas WHERE (Estado = 20) ORDER BY Marca");
        break;
    case TListaArticuloABM::Actividades:
        sql = QStringLiteral("SELECT CodActividad, CONCAT(CodActividad,' - ',DescActividad)AS CodDesc "
                             "FROM Entidades_Actividades WHERE NOT(Estado = 22)AND(Id_Entidad = ")
            + n(idEntidad) + u')';
        break;
    }
    return DtMod->AbrirModelo(modelo, sql, QStringLiteral("MyQListas"));
}

QString GetCodDescArticuloBase(int idArtBase)
{
    if (!hayConexion() || idArtBase == 0)
        return QString();
    return ValorSQL(ConexionDtMod(),
        QStringLiteral("SELECT CONCAT(Codigo,' - ',Descripcion) AS Result FROM Articulos WHERE (Id_Articulo = ")
            + n(idArtBase) + u')',
        kPropietario, QStringLiteral("MyQString"))
        .toString();
}
