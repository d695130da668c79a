#include "VolcadoSQLDebug.h"

#include "ConsultaSQL.h"
#include "VolcadoQueryDebug.h"

void VolcarSQLDebug(const ConsultaSQL& consulta)
{
    VolcarSQLDebug(consulta.propietario(), consulta.componente(), consulta.sql());
}

void VolcarSQLDebug(const QString& propietario, const QString& componente, const QString& script)
{
    if (!QueryDebug())
        return;
    EscribeArchivoQueryDebug(propietario, componente, script);
}
