#include "EmpresasCategorias.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TablasSimples.h"
#include "qmkString.h"

namespace {
const QString kPropietario = QStringLiteral("DtModEmpresas");
} // namespace

bool CreaCategoriaPorDefecto()
{
    if (!DtMod)
        return false;
    bool ok = false;
    const qint64 hay = DtMod->MyQInt(
        QStringLiteral("SELECT COUNT(Id_Categoria) AS Result\rFROM Empresas_Categorias\rWHERE ")
            + GetFiltroPtoVtaDenegados(0x21, QString()),
        &ok);
    if (!ok)
        return false;
    if (hay > 0)
        return true;
    ConsultaSQL q(DtMod->MyConnection(), kPropietario, QStringLiteral("MySptTMP"));
    return q.ejecutar(QStringLiteral("INSERT INTO Empresas_Categorias(Id_Entidad, Categoria)VALUES(%1, %2);")
                          .arg(QString::number(GetIdEntidadActiva()), SqlStr(kSinCategoria)));
}

int GetIdPrimeraCategoria()
{
    if (!DtMod)
        return 0;
    const QString sql = QStringLiteral("SELECT CAST(Id_Categoria AS CHAR(20))AS Result\rFROM "
                                       "Empresas_Categorias\rORDER BY Id_Categoria ASC LIMIT 1;");
    int id = DtMod->MyQString(sql).toInt();
    if (id == 0 && CreaCategoriaPorDefecto())
        id = DtMod->MyQString(sql).toInt();
    return id;
}

QString GetNombreCategoriaEmpresa(int IdCategoria)
{
    if (!DtMod)
        return QString();
    return DtMod->MyQString(QStringLiteral(
        "SELECT Categoria AS Result\rFROM Empresas_Categorias\rWHERE (Id_Categoria = %1)\rLIMIT 1;")
                                .arg(IdCategoria));
}

QSqlTableModel* CreaModeloCategorias(QObject* padre)
{
    return CreaModeloTablaSimple(
        padre, QStringLiteral("Empresas_Categorias"), QStringLiteral("Id_Categoria"), 0x20);
}

void PreparaCategoriaParaGrabar(QSqlTableModel* modelo, int fila)
{
    PreparaFilaTablaSimple(modelo, fila, QStringLiteral("Categoria"));
}
