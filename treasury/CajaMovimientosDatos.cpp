#include "CajaMovimientosDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "Usuarios.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("FrmCajaMovimientos");
const QDate kSinDesde(2000, 1, 1);
const QDate kSinHasta(2200, 1, 1);

QString Lista(const QList<int>& valores)
{
    QStringList l;
    for (int v : valores)
        l << QString::number(v);
    return l.join(u',');
}

// A list of ids as read from the users' places; none matches nothing.
QString ListaSegura(const QString& lista)
{
    const QString l = ListaIds(lista);
    return l.isEmpty() ? QStringLiteral("NULL") : l;
}

// The own companies and branches the summary covers.
void Lugares(const TFiltroEntradasSalidas& f, QString& entidades, QString& sucursales)
{
    QString lista;
    if (f.idEntidad != 0) {
        entidades = QString::number(f.idEntidad);
    } else {
        GetListaEntidadesUsuario(f.idUsuario, lista);
        entidades = ListaSegura(lista);
    }
    if (f.idSucursal != 0) {
        sucursales = QString::number(f.idSucursal);
    } else {
        GetListaSucursalesUsuario(f.idUsuario, lista);
        sucursales = ListaSegura(lista);
    }
}

QString CondicionesResumen(const TFiltroEntradasSalidas& f)
{
    QString entidades;
    QString sucursales;
    Lugares(f, entidades, sucursales);
    const bool conFechas = f.desde.isValid() && f.hasta.isValid();
    QString c = QStringLiteral("NOT (IFNULL(C.Estado, 0) IN (3, 22)) AND (C.Fecha BETWEEN %1 AND %2) AND (C.Divisa = 'P')"
                               " AND (C.Id_Entidad IN (%3)) AND (C.Id_Sucursal IN (%4))")
                    .arg(FechaSQL(conFechas ? f.desde : kSinDesde), FechaSQL(conFechas ? f.hasta : kSinHasta),
                        entidades, sucursales);
    if (f.idUsuario != 0)
        c += QStringLiteral(" AND (C.Id_Usuario = %1)").arg(f.idUsuario);
    if (f.soloCajaActiva)
        c += QStringLiteral(" AND (C.Id_Cierre IS NULL)");
    return c;
}

} // namespace

QList<int> TiposCajaElegidos(int tipo)
{
    if (tipo == 0)
        return {};
    if (tipo == 3)
        return { 1, 100, 3 };
    return { tipo };
}

QList<int> TiposCajaDrillDown(const QList<int>& tipos)
{
    return tipos == QList<int> { 3 } ? QList<int> { 3, 1, 100 } : tipos;
}

QString SqlCajaMovimientos(const TFiltroCajaMovimientos& f)
{
    QStringList sql {
        QStringLiteral("SELECT C.Id_Caja, C.Fecha, C.Hora, C.Detalle, GetNombreTipoMovCaja(C.TipoMovCaja)AS ModoPagoSTR,"),
        QStringLiteral("       IF(IFNULL(C.TipoRubroCaja, '') <> '', CONCAT(RPAD(IFNULL(GetCodEmpresaXId(C.Id_Banco), ''), 10, ' '), ' ',"
                       " RPAD(IFNULL(GetChequeNro(C.Id_Cheque), ''), 10, ' '), ' ', RPAD(IFNULL(GetChequeNroInterno(C.Id_Cheque), ''), 10, ' ')),"
                       " ' ')AS DetalleSTR,"),
        QStringLiteral("       IF(C.Importe > 0, C.Importe, NULL)AS EntroPesos, IF(C.Importe < 0, -C.Importe, NULL)AS SalioPesos,"),
        QStringLiteral("       C.Divisa, GetNombreAbrDivisa(C.Divisa)AS DivisaStr, zttables.GetNombreCajaRubro(C.TipoRubroCaja)AS RubroSTR,"),
        QStringLiteral("       GetNombreAbrevComprobante(C.TipoCompOri)AS TipoCompOriSTR,"),
        QStringLiteral("       IF(IFNULL(C.TipoRubroCaja, '') <> '', LPAD(IFNULL(GetNroComprobanteId(C.Id_Comprobante), ''), 8, '0'), '')AS NroCompOriStr,"),
        QStringLiteral("       GetCodEmpresaXId(C.Id_EmpreOri)AS CodEmpreOri, GetIdClaseEmpresa(C.Id_EmpreOri)AS ClaseEmp,"),
        QStringLiteral("       C.Id_CjaRubGas, C.Id_Comprobante, C.Id_Usuario, GetUsuario(C.Id_Usuario)AS Usuario,"),
        QStringLiteral("       ComprobanteTieneDescuentos(C.Id_Comprobante)AS ComprobanteTieneDescuentos"),
        QStringLiteral("FROM Caja AS C"),
        QStringLiteral("WHERE (C.Fecha >= %1)AND(C.Fecha <= %2)").arg(FechaSQL(f.desde), FechaSQL(f.hasta)),
        QStringLiteral("      AND(C.Divisa = %1)").arg(SqlStr(QString(f.divisa))),
    };
    if (!f.tipos.isEmpty())
        sql << QStringLiteral("AND (C.TipoMovCaja IN(%1))AND NOT(C.Importe = 0)").arg(Lista(f.tipos));
    if (f.idUsuario != 0)
        sql << QStringLiteral("AND (C.Id_Usuario = %1)").arg(f.idUsuario);
    if (f.soloCajaActiva)
        sql << QStringLiteral("AND (C.Id_Cierre IS NULL)");
    if (f.idEntidad != 0)
        sql << QStringLiteral("AND (C.Id_Entidad = %1)").arg(f.idEntidad);
    if (f.idSucursal != 0)
        sql << QStringLiteral("AND (C.Id_Sucursal = %1)").arg(f.idSucursal);
    sql << QStringLiteral("AND ") + GetFiltroSis(0x60, QStringLiteral("C.")) << QStringLiteral("ORDER BY C.Fecha, C.Hora, C.Id_Caja");
    return sql.join(u'\n');
}

bool AbrirUsuariosCajaModelo(QSqlQueryModel* modelo)
{
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT 0 AS Id_Usuario, 'Todos' AS Usuario UNION ALL\n"
                       "(SELECT Id_Usuario, Usuario FROM Usuarios WHERE (Estado = 20) AND UsaCaja ORDER BY Usuario)"),
        QStringLiteral("MyQUsuarios"));
}

bool AbrirDivisasCajaModelo(QSqlQueryModel* modelo)
{
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT Codigo AS Divisa, Nombre FROM Divisas WHERE NOT (IFNULL(Estado, 0) IN (3, 22)) ORDER BY Id_Divisa"),
        QStringLiteral("MyQDivisas"));
}

bool AbrirTiposMovCajaModelo(QSqlQueryModel* modelo)
{
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT 0 AS TipoMovCaja, 'Todos' AS Nombre UNION ALL\n"
                       "(SELECT TipoMovCaja, Nombre FROM TiposMovimientosCaja WHERE Activo AND NOT (TipoMovCaja IN (1, 2)) "
                       "ORDER BY TipoMovCaja)"),
        QStringLiteral("MyQTiposMovCaja"));
}

bool AbrirEntidadesCajaModelo(QSqlQueryModel* modelo, int idUsuario)
{
    QString lista;
    GetListaEntidadesUsuario(idUsuario, lista);
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT 0 AS Id_Entidad, 'Todas' AS Entidad UNION ALL\n"
                       "(SELECT Id_Entidad, NombreFantasia AS Entidad FROM Entidades WHERE (Estado = 20) AND Id_Entidad IN (%1) "
                       "ORDER BY NombreFantasia)")
            .arg(ListaSegura(lista)),
        QStringLiteral("MyQEntidades"));
}

bool AbrirSucursalesCajaModelo(QSqlQueryModel* modelo, qint64 idEntidad, int idUsuario, bool porTecnico)
{
    QString condicion;
    if (!porTecnico) {
        QString lista;
        GetListaSucursalesUsuario(idUsuario, lista);
        condicion = QStringLiteral(" AND Id_Sucursal IN (%1)").arg(ListaSegura(lista));
    }
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT 0 AS Id_Sucursal, 'Todas' AS Sucursal UNION ALL\n"
                       "(SELECT Id_Sucursal, TituloPantalla AS Sucursal FROM Sucursales WHERE (Estado = 20) AND (Id_Entidad = %1)%2 "
                       "ORDER BY Id_Sucursal)")
            .arg(idEntidad)
            .arg(condicion),
        QStringLiteral("MyQSucursales"));
}

bool CargaCajaTMP(const TFiltroEntradasSalidas& f)
{
    const QString c = CondicionesResumen(f);
    const auto fila = [&c](int tipo, const QString& tiposEntrada) {
        return QStringLiteral("INSERT INTO CajaTMP (TipoMovCaja, TMov, Entradas, Salidas, Saldo) SELECT %1, GetNombreTipoMovCaja(%1),\n"
                              "  IFNULL((SELECT ROUND(SUM(C.Importe), 2) FROM Caja AS C WHERE C.Importe > 0 AND C.TipoMovCaja IN (%2) AND %3), 0),\n"
                              "  -IFNULL((SELECT ROUND(SUM(C.Importe), 2) FROM Caja AS C WHERE C.Importe < 0 AND C.TipoMovCaja IN (%1) AND %3), 0),\n"
                              "  0;")
            .arg(QString::number(tipo), tiposEntrada, c);
    };
    QStringList script { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CajaTMP;"),
        QStringLiteral("CREATE TEMPORARY TABLE CajaTMP (Orden INT NOT NULL AUTO_INCREMENT PRIMARY KEY, TipoMovCaja TINYINT UNSIGNED, "
                       "TMov VARCHAR(30), Entradas DECIMAL(20,2) NOT NULL DEFAULT 0, Salidas DECIMAL(20,2) NOT NULL DEFAULT 0, "
                       "Saldo DECIMAL(20,2) NOT NULL DEFAULT 0) DEFAULT CHARSET=latin1 COLLATE=latin1_spanish_ci;"),
        fila(3, QStringLiteral("1,3")), fila(7, QStringLiteral("7")), fila(15, QStringLiteral("15")), fila(6, QStringLiteral("6")) };
    if (!f.sinCtaCte)
        script << fila(16, QStringLiteral("16"));
    script << QStringLiteral("UPDATE CajaTMP SET Saldo = Entradas - Salidas;");
    for (const QString& s : std::as_const(script))
        if (!EjecutaSQL(kPropietario, QStringLiteral("MySptCajaTMP"), s))
            return false;
    return true;
}

bool AbrirCajaTMPModelo(QSqlQueryModel* modelo)
{
    return DtMod->AbrirModelo(modelo, QStringLiteral("SELECT TipoMovCaja, TMov, Entradas, Salidas, Saldo FROM CajaTMP ORDER BY Orden"),
        QStringLiteral("MyQCajaTMP"));
}

QString SqlCajaTotalesTarjetas(const TFiltroEntradasSalidas& f, bool debito)
{
    QString entidades;
    QString sucursales;
    Lugares(f, entidades, sucursales);
    const bool conFechas = f.desde.isValid() && f.hasta.isValid();
    QString sql = QStringLiteral("SELECT GetNombreTarjeta(Id_Tarjeta)AS Tarjeta, SUM(Importe)AS Total\nFROM Caja\n"
                                 "WHERE (Fecha BETWEEN %1 AND %2) AND (TipoMovCaja = %3) AND NOT (IFNULL(Estado, 0) IN (3, 22))\n"
                                 "  AND FIND_IN_SET(Id_Entidad, '%4') AND FIND_IN_SET(Id_Sucursal, '%5')")
                      .arg(FechaSQL(conFechas ? f.desde : kSinDesde), FechaSQL(conFechas ? f.hasta : kSinHasta),
                          QString::number(debito ? 15 : 6), entidades, sucursales);
    if (f.idUsuario != 0)
        sql += QStringLiteral(" AND (Id_Usuario = %1)").arg(f.idUsuario);
    return sql + QStringLiteral("\nGROUP BY Id_Tarjeta\nORDER BY Total DESC");
}
