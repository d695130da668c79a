#include "EmpresasPorcentajes.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "qmkString.h"

#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("FrmEmpresaComisiones");

struct TTabla {
    QString nombre;
    QString clave;
    QString letras;
};

TTabla tablaDe(TTablaPorcentajes t)
{
    if (t == TTablaPorcentajes::Comisiones)
        return { QStringLiteral("Empresas_Comisiones"), QStringLiteral("Id_EmpComision"),
            QStringLiteral("SELECT Tipo, Nombre FROM Comisiones_Maestro WHERE NOT (Tipo = '-') ORDER BY Tipo") };
    return { QStringLiteral("Empresas_Descuentos"), QStringLiteral("Id_EmpDescuento"),
        QStringLiteral("SELECT Tipo, Nombre FROM Descuentos_Maestro ORDER BY Tipo") };
}

bool hayModulo()
{
    return DtModEmpresas && HayConexionDtMod();
}

bool abrir(QSqlQueryModel* modelo, const QString& sql, const QString& componente)
{
    if (!modelo)
        return false;
    modelo->clear();
    if (!hayModulo())
        return false;
    ConsultaSQL q(ConexionDtMod(), kPropietario, componente);
    if (!q.ejecutar(sql))
        return false;
    modelo->setQuery(q.tomar());
    while (modelo->canFetchMore())
        modelo->fetchMore();
    return true;
}

} // namespace

bool AbrirPorcentajesEmpresa(TTablaPorcentajes tabla, int idEmpresa, QSqlQueryModel* modelo)
{
    const TTabla t = tablaDe(tabla);
    return abrir(modelo,
        QStringLiteral("SELECT ") + t.clave + QStringLiteral(", Codigo AS Cod, Porcentaje AS `%`, Fecha, Usuario\nFROM ")
            + t.nombre + QStringLiteral("\nWHERE (Id_Empresa = ") + QString::number(idEmpresa)
            + QStringLiteral(")AND(Activo = 1)\nORDER BY Codigo"),
        QStringLiteral("MyQEmpComisiones"));
}

bool AbrirLetrasPorcentajes(TTablaPorcentajes tabla, QSqlQueryModel* modelo)
{
    return abrir(modelo, tablaDe(tabla).letras, QStringLiteral("MyQComisionesMaestro"));
}

double PorcentajeActivoEmpresa(TTablaPorcentajes tabla, int idEmpresa, const QString& letra, bool* existe)
{
    if (existe)
        *existe = false;
    if (!hayModulo() || idEmpresa == 0)
        return 0;
    const QVariant v = ValorSQL(ConexionDtMod(),
        QStringLiteral("SELECT Porcentaje FROM ") + tablaDe(tabla).nombre
            + QStringLiteral(" WHERE (Id_Empresa = ?)AND(Codigo = ?)AND(Activo = 1) ORDER BY Fecha DESC LIMIT 1"),
        { idEmpresa, letra }, kPropietario, QStringLiteral("MyQReal"));
    if (existe)
        *existe = v.isValid();
    return v.toDouble();
}

TGrabacionPorcentaje GrabarPorcentajeEmpresa(
    TTablaPorcentajes tabla, const TREmpresa& e, const QString& letra, double valor)
{
    if (!hayModulo() || e.IdEmpresa == 0 || letra.size() != 1)
        return TGrabacionPorcentaje::Fallo;
    const TTabla t = tablaDe(tabla);
    const double nuevo = qRound64(valor * 100) / 100.0;
    TGrabacionPorcentaje resultado = TGrabacionPorcentaje::SinCambios;
    const bool ok = EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        resultado = TGrabacionPorcentaje::SinCambios;
        QSqlDatabase db = ConexionDtMod();
        // The company's row serialises the saves of a letter that has no row yet.
        if (!ValorSQL(db, QStringLiteral("SELECT Id_Empresa FROM Empresas WHERE (Id_Empresa = ?) FOR UPDATE"),
                { e.IdEmpresa }, kPropietario, QStringLiteral("MyQInt"))
                 .isValid())
            return false;
        ConsultaSQL q(db, kPropietario, QStringLiteral("MyQEmpComisiones"));
        if (!q.preparar(QStringLiteral("SELECT ") + t.clave + QStringLiteral(", Porcentaje FROM ") + t.nombre
                + QStringLiteral(" WHERE (Id_Empresa = ?)AND(Codigo = ?)AND(Activo = 1) FOR UPDATE")))
            return false;
        q.enlazar(0, e.IdEmpresa);
        q.enlazar(1, letra);
        if (!q.ejecutarPreparada())
            return false;
        QVariantList activas;
        bool igual = false;
        while (q.siguiente()) {
            activas << q.valor(0);
            igual = igual || qAbs(q.valor(1).toDouble() - nuevo) < 0.005;
        }
        if (activas.isEmpty() ? nuevo == 0 : (igual && activas.size() == 1))
            return true;
        for (const QVariant& id : std::as_const(activas))
            if (!EjecutaSQLConValores(db,
                    QStringLiteral("UPDATE ") + t.nombre + QStringLiteral(" SET Activo = 0 WHERE (") + t.clave
                        + QStringLiteral(" = ?)"),
                    { id }, kPropietario, QStringLiteral("MyQEmpComisiones")))
                return false;
        if (!EjecutaSQLConValores(db,
                QStringLiteral("INSERT INTO ") + t.nombre
                    + QStringLiteral(" (Id_Empresa, CodigoEmpresa, Codigo, Porcentaje, Fecha, Usuario, Activo)\n"
                                     "VALUES (?, ?, ?, ?, NOW(), ?, 1)"),
                { e.IdEmpresa, e.Codigo.left(10), letra, nuevo, UsuarioActivo.Usuario.left(20) }, kPropietario,
                QStringLiteral("MyQEmpComisiones")))
            return false;
        resultado = TGrabacionPorcentaje::Grabado;
        return true;
    });
    return ok ? resultado : TGrabacionPorcentaje::Fallo;
}
