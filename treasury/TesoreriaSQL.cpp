/*
 * Gives the treasury writes their transaction wrapper and turns values into SQL literals.
 * Statement lists go through the same wrapper as custom steps, so both follow one commit and retry
 * rule.
 */
#include "TesoreriaSQL.h"

#include "ConsultaSQL.h"
#include "qmkNumero.h"
#include "qmkString.h"

namespace Tesoreria {

bool EnTransaccion(const QString& propietario, const std::function<bool()>& paso)
{
    if (!HayConexionPrograma())
        return false;
    return EjecutaTransaccion(propietario, paso);
}

bool Escribir(const QString& propietario, const QString& componente, const QStringList& sentencias,
    bool silenciosa, int* filas, qint64* idInsertado)
{
    return EnTransaccion(propietario, [&] {
        for (const QString& sentencia : sentencias) {
            ConsultaSQL q(propietario, componente);
            if (silenciosa)
                q.silenciar();
            if (!q.ejecutar(sentencia))
                return false;
            // Overwritten on each pass, so the count left is that of the last statement, not a
            // sum.
            if (filas)
                *filas = q.filasAfectadas();
            if (idInsertado)
                *idInsertado = q.idInsertado();
        }
        return true;
    });
}

double Importe2(double importe)
{
    return RedondearStr(2, importe);
}

QString SqlImporte(double importe)
{
    // Rounding comes first, then formatting: 12.346 becomes 12.35 and is written as 12.350000000.
    return SqlFloat(Importe2(importe), 9);
}

QString SqlTasa(double valor)
{
    return SqlFloat(valor, 9);
}

QString SqlBool(bool valor)
{
    return valor ? QStringLiteral("True") : QStringLiteral("False");
}

QString SqlLetra(QChar letra)
{
    return SqlStr(letra.isNull() ? QString() : QString(letra));
}

} // namespace Tesoreria
