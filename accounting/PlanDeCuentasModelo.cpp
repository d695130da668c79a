#include "PlanDeCuentasModelo.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModContab.h"
#include "qmkString.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace GanchosPlanDeCuentasModelo {
std::function<void(const QString&, int)> progresoMostrar;
std::function<void(int)> progresoPosicion;
} // namespace GanchosPlanDeCuentasModelo

namespace {

const QString kPropietario = QStringLiteral("DtModContab");

QList<TFilaPCModelo> leerModelo()
{
    QList<TFilaPCModelo> filas;
    QFile f(QStringLiteral(":/recursos/contabilidad/PlanDeCuentasModelo.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return filas;
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
    for (const QString& linea : lineas) {
        if (linea.trimmed().isEmpty() || linea.startsWith(u'#'))
            continue;
        const QStringList c = linea.split(u'|');
        if (c.size() < 3)
            continue;
        filas.append({ c.at(0).left(20), c.at(1).left(120), c.at(2).trimmed().toInt() });
    }
    return filas;
}

void mostrarProgreso(const QString& titulo, int maximo)
{
    if (GanchosPlanDeCuentasModelo::progresoMostrar)
        GanchosPlanDeCuentasModelo::progresoMostrar(titulo, maximo);
}

} // namespace

const QList<TFilaPCModelo>& VTPCModelo()
{
    static const QList<TFilaPCModelo> modelo = leerModelo();
    return modelo;
}

bool CargarPlanDeCuentasModelo()
{
    if (!HayConexionPrograma() || VTPCModelo().size() < 2)
        return false;
    const qint64 entidad = GetIdEntidadActiva();
    QCoreApplication::processEvents();
    if (!CargarContabDatos(false))
        return false;
    const int idDatos = ContabDatos().IdContabDato;
    mostrarProgreso(QStringLiteral("Generando Plan de Cuentas Modelo"), int(VTPCModelo().size()));

    TransaccionSQL t(kPropietario);
    const bool ok = t.ejecutar([&] {
        QStringList largos;
        for (int n = 0; n < kPCModeloNiveles; ++n)
            largos << QStringLiteral("PCLargoNivel%1:= %2").arg(n + 1).arg(kPCModeloLargos[n]);
        if (!EjecutaSQL(kPropietario, QStringLiteral("MySptTMP"),
                QStringList { QStringLiteral("UPDATE ContabDatos"),
                    QStringLiteral("SET PCCantidadNiveles:= %1, ").arg(kPCModeloNiveles) + largos.join(QStringLiteral(", "))
                        + QStringLiteral(", MaskCuenta:= ") + SqlStr(kPCModeloMascara),
                    QStringLiteral("WHERE (Id_ContabDato = %1);").arg(idDatos) }
                    .join(u'\n')))
            return false;
        std::array<qint64, kPCModeloNiveles + 1> padres {};
        const QList<TFilaPCModelo>& modelo = VTPCModelo();
        for (int i = 1; i < modelo.size(); ++i) {
            const TFilaPCModelo& fila = modelo.at(i);
            if (GanchosPlanDeCuentasModelo::progresoPosicion)
                GanchosPlanDeCuentasModelo::progresoPosicion(i);
            const int nivel = qBound(1, fila.Nivel, kPCModeloNiveles);
            for (int n = kPCModeloNiveles; n >= nivel; --n)
                padres[n] = 0;
            QStringList valores { QString::number(entidad), SqlStr(fila.Cuenta), SqlStr(fila.Descripcion) };
            for (int n = 1; n <= kPCModeloNiveles; ++n)
                valores << SqlInt64(padres[n]);
            ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
            if (!q.ejecutar({ QStringLiteral("INSERT INTO ContabCuentas(Id_Entidad, Codigo, Descripcion, Id_CCPadre1, "
                                             "Id_CCPadre2, Id_CCPadre3, Id_CCPadre4, Id_CCPadre5)"),
                    QStringLiteral("VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(");") }))
                return false;
            padres[nivel] = q.idInsertado();
            if (padres[nivel] == 0)
                return false;
        }
        // The counts of sub-accounts read the levels of the settings just written.
        return CargarContabDatos(false) && MarcarCuentasImputables();
    });
    mostrarProgreso(QString(), -1);
    CargarContabDatos(false);
    return ok;
}
