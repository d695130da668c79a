#include "ClasesEmpresas.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "qmkString.h"

#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("DtModEmpresas");

struct ClaseDefecto {
    char tipo;
    const char* nombre;
    const char* plural;
    bool activo;
};

// In the order of Orden, which starts at 1.
constexpr ClaseDefecto kClasesDefecto[] = {
    { '*', "Todas", "", false },
    { 'C', "Cliente", "Clientes", true },
    { 'P', "Proveedor", "Proveedores", true },
    { 'B', "Banco", "Bancos", true },
    { 'V', "Vendedor", "Vendedores", true },
    { 'O', "Cobrador", "Cobradores", true },
    { 'E', "Empleado", "Empleados", true },
    { 'G', "Garante", "Garantes", true },
    { 'S', "Socio", "Socios", true },
    { 'D', "Distribuidor", "Distribuidores", true },
    { 'F', "Organismo", "Organismos", true },
    { 'H', "Despachante", "Despachantes", true },
    { 'J', "Tarjeta Credito", "Tarjetas Credito", true },
    { 'K', "Titular", "Titulares", true },
    { 'M', "Moroso", "Morosos", true },
    { 'N', "Minorista", "Minoristas", true },
    { 'T', "Contactado", "Contactados", true },
    { 'R', "Transporte", "Transportes", true },
    { 'A', "Anulada", "Anuladas", true },
    { 'U', "Aduana", "Aduanas", true },
};

QString letraSql(int miembro)
{
    return SqlStr(QString(QChar(miembro)));
}

QString nombreClase(const SetOfClasesEmpresas& clases, const QString& columna)
{
    const int primero = ConjuntoPrimero(clases);
    if (primero == 0)
        return QStringLiteral("Todas");
    if (!DtMod)
        return QString();
    return DtMod->MyQString(
        QStringLiteral("SELECT %1 AS Result\rFROM Empresas_Clases\rWHERE (Tipo = %2)AND(Id_Entidad = %3);")
            .arg(columna, letraSql(primero), QString::number(GetIdEntidadActiva())),
        nullptr);
}

} // namespace

SetOfClasesEmpresas ClasesEmpresasPorDefecto()
{
    return { '*', 'A', 'B', 'C', 'D', 'F', 'G', 'H', 'J', 'M', 'N', 'O', 'P', 'R', 'S', 'T', 'V' };
}

SetOfClasesEmpresas ClasesEmpresasSistema = ClasesEmpresasPorDefecto();

bool EsTodasLasClases(const SetOfClasesEmpresas& clases)
{
    return ConjuntoCantidad(clases) == 0 || (ConjuntoEsUnico(clases) && clases.contiene('*'));
}

QString CondicionClasesEmpresa(const SetOfClasesEmpresas& clases, const QString& alias)
{
    if (EsTodasLasClases(clases))
        return QString();
    const QString a = alias.trimmed().isEmpty() ? QString() : (alias.endsWith(u'.') ? alias : alias + u'.');
    return a + QStringLiteral("Clase IN (") + ConjuntoCharsASql(clases) + u')';
}

bool CreaClasesEmpresaPorDefecto(qint64 IdEntidad)
{
    if (!DtMod)
        return false;
    const QString id = QString::number(IdEntidad);
    bool ok = false;
    const QString hay
        = DtMod->MyQString(QStringLiteral("SELECT IF((COUNT(Tipo) > 0), 'S', 'N')AS Result\rFROM "
                                          "Empresas_Clases\rWHERE (Id_Entidad = %1)AND Activo")
                               .arg(id),
            &ok);
    if (!ok)
        return false;
    if (hay == QLatin1String("S"))
        return true;
    QStringList filas;
    int orden = 1;
    for (const ClaseDefecto& c : kClasesDefecto) {
        filas << QStringLiteral("(%1, %2, %3, %4, %5, %6)")
                     .arg(letraSql(c.tipo), id, SqlStr(QString::fromUtf8(c.nombre)),
                         SqlStrODefecto(QString::fromUtf8(c.plural), QStringLiteral("''")),
                         QString::number(orden++),
                         c.activo ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MySptEmpresa"));
    return q.ejecutar(
        QStringLiteral(
            "INSERT INTO Empresas_Clases(Tipo, Id_Entidad, Nombre, NombrePlural, Orden, Activo)VALUES\r")
        + filas.join(QStringLiteral(",\r")) + u';');
}

bool CreaClasesEmpTMP(const SetOfClasesEmpresas& Clases)
{
    if (!DtMod)
        return false;
    const SetOfClasesEmpresas clases = ConjuntoCantidad(Clases) == 0 ? ClasesEmpresasSistema : Clases;
    const QString entidad = QString::number(GetIdEntidadActiva());
    ConsultaSQL leer(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQEmpClases"));
    if (!leer.ejecutar(QStringLiteral("SELECT Tipo FROM Empresas_Clases\rWHERE Activo AND (Id_Entidad = %1)")
                           .arg(entidad)))
        return false;
    SetOfClasesEmpresas ofrecidas { '*' };
    while (leer.siguiente()) {
        const QString tipo = leer.valor(0).toString();
        if (tipo.isEmpty())
            continue;
        const int letra = tipo.at(0).unicode();
        // "All classes" and "annulled" are offered only to the callers that ask for them.
        if ((letra == '*' || letra == 'A') && !clases.contiene(letra))
            continue;
        ofrecidas.incluir(letra);
    }
    const QStringList script {
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ClasesEmpTMP;"),
        QStringLiteral("CREATE TEMPORARY TABLE ClasesEmpTMP\r  SELECT *\r  FROM Empresas_Clases\r"
                       "WHERE (Tipo IN (%1)) AND Activo AND (Id_Entidad = %2)\rORDER BY Orden;")
            .arg(ConjuntoCharsASql(ofrecidas), entidad),
    };
    for (const QString& sql : script) {
        ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MySptEmpresa"));
        if (!q.ejecutar(sql))
            return false;
    }
    if (DtModEmpresas)
        AbrirClasesEmpTMP(DtModEmpresas->MyQEmpClasesSis());
    return true;
}

bool AbrirClasesEmpTMP(QSqlQueryModel* modelo)
{
    if (!DtMod || !modelo)
        return false;
    return DtMod->AbrirModelo(modelo, QStringLiteral("SELECT *\rFROM ClasesEmpTMP\rORDER BY Orden"),
        QStringLiteral("MyQEmpClasesSis"));
}

QString GetNombreClaseEmpresa(const SetOfClasesEmpresas& Clases)
{
    return nombreClase(Clases, QStringLiteral("Nombre"));
}

QString GetNombrePluralClaseEmpresa(const SetOfClasesEmpresas& Clases)
{
    return nombreClase(Clases, QStringLiteral("NombrePlural"));
}
