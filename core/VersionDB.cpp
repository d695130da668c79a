#include "VersionDB.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "IniciarSistema.h"
#include "qmkMensajes.h"

#include <QCoreApplication>

namespace {

const QString kPropietario = QStringLiteral("DtModVersionDB");
const QString kFilaVigente
    = QStringLiteral("FROM DBInfo\nWHERE NOT(Estado = 22)\nORDER BY Id_DBInfo DESC LIMIT 1;");

QVariant valorFilaVigente(const QString& columna)
{
    if (!DtMod || !DtMod->Conectado())
        return {};
    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQDBInfo"));
    if (!q.ejecutar(QStringLiteral("SELECT ") + columna + u'\n' + kFilaVigente) || !q.primero())
        return {};
    return q.valor(0);
}

// The version of the newest row; false, reported, when DBInfo cannot be read (an empty version then
// means no row).
bool leerVersionVigente(QString& version)
{
    version.clear();
    if (!DtMod || !DtMod->Conectado())
        return false;
    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MyQDBInfo"));
    if (!q.ejecutar(QStringLiteral("SELECT Version\n") + kFilaVigente))
        return false;
    if (q.primero())
        version = q.valor(0).toString();
    return true;
}

} // namespace

QString GetVersionDB()
{
    return valorFilaVigente(QStringLiteral("Version")).toString();
}

quint8 ComparaVersiones(const TRVersion& programa, const TRVersion& base)
{
    if (programa == base)
        return VersionIgual;
    if (programa.mayor != base.mayor || programa.menor != base.menor)
        return VersionDiferenciaGrande;
    return VersionDiferenciaChica;
}

quint8 VerificaVersionDB()
{
    if (!DtMod || !DtMod->Conectado())
        return 0;
    const QString nombreBase = PrimeraMayuscula(NombreDBSinPrefijo(DtMod->MyConnection().databaseName()));
    const TRVersion programa = VersionDesdeTexto(QCoreApplication::applicationVersion());
    const QString textoPrograma = VersionATexto(programa);
    // A DBInfo that cannot be read is not a new database: writing the program's version into it
    // then would hide a real difference, so the start stops (the read error was shown).
    QString textoVersionDB;
    if (!leerVersionVigente(textoVersionDB))
        return VersionDiferenciaGrande;
    const TRVersion base = VersionDesdeTexto(textoVersionDB);

    if (base.mayor == 0) {
        DtMod->MySptTMP(QStringLiteral("INSERT INTO DBInfo(Version)VALUES(") + SqlStr(textoPrograma)
            + QStringLiteral(");"));
        return VersionIgual;
    }
    const QString textoBase = VersionATexto(base);
    quint8 r = ComparaVersiones(programa, base);
    if (r == VersionDiferenciaGrande) {
        MsjTemporizado(
            QStringLiteral("Se han encontrado grandes diferencias de versiónes entre el \rejecutable ")
                + textoPrograma + QStringLiteral(" y la Base de datos ") + nombreBase + u' ' + textoBase
                + u'\r' + QStringLiteral("Imposible continuar ejecutando el Sistema."),
            10, 1);
        if (EsUsuarioTecnico())
            r = VersionIgual;
    } else if (r == VersionDiferenciaChica) {
        MsjInfo(QStringLiteral("Se han encontrado diferencias de versiónes entre el ejecutable ")
            + textoPrograma + QStringLiteral(" y la Base de datos ") + nombreBase + u' ' + textoBase);
    }
    return r;
}

bool EnModoMantenimiento()
{
    return valorFilaVigente(QStringLiteral("ModoMantenimiento")).toBool();
}

void RegistrarVersionDB()
{
    GanchosInicio::VerificaVersionDB = [] { return int(VerificaVersionDB()); };
    GanchosInicio::EnModoMantenimiento = [] { return EnModoMantenimiento(); };
}
