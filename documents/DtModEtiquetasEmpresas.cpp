#include "DtModEtiquetasEmpresas.h"

#include "DtMod.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QStringList>

namespace GanchosEtiquetasEmpresas {
std::function<bool(quint8)> cargaFormularioEtiqueta;
std::function<void(const QString&, const QString&, int)> imprimeEtiquetasEmpresas;
} // namespace GanchosEtiquetasEmpresas

namespace {

// Not deleted, the active own company.
constexpr quint8 kFiltroEmpresas = 0x21;
constexpr quint8 kFormularioEtiquetaEmpresas = 1;

bool abrir(QSqlQueryModel* modelo, const QStringList& lineas, const QString& componente)
{
    if (!modelo)
        return false;
    if (!DtMod || !HayConexionDtMod()) {
        modelo->clear();
        return false;
    }
    return DtMod->AbrirModelo(modelo, lineas.join(u'\r'), componente);
}

} // namespace

bool AbrirCategoriasEtiquetas(QSqlQueryModel* modelo)
{
    return abrir(modelo,
        { QStringLiteral("SELECT Id_Categoria, Categoria FROM Empresas_Categorias"), QStringLiteral("WHERE (Estado = 20)"),
            QStringLiteral("ORDER BY Categoria") },
        QStringLiteral("MyQCategorias"));
}

bool AbrirEmpresasEtiquetas(QSqlQueryModel* modelo, QChar clase, int idCategoria, bool porNombre)
{
    const QString filtro = GetFiltroPtoVtaDenegados(kFiltroEmpresas, QString()).trimmed();
    QStringList sql { QStringLiteral("SELECT Id_Empresa, Codigo, Nombre FROM Empresas"),
        QStringLiteral("WHERE ") + (filtro.isEmpty() ? QStringLiteral("TRUE") : filtro) };
    if (!clase.isNull() && clase != u'*' && !clase.isSpace())
        sql << QStringLiteral("      AND(Clase = ") + SqlStr(QString(clase)) + u')';
    if (idCategoria > 1)
        sql << QStringLiteral("      AND(GetIdCategoriaEmpresa(Id_Empresa) = %1)").arg(idCategoria);
    sql << (porNombre ? QStringLiteral("ORDER BY Nombre") : QStringLiteral("ORDER BY Codigo"));
    return abrir(modelo, sql, QStringLiteral("MyQEmpresasEtiquetas"));
}

bool ImprimeEtiquetasDeEmpresas(const QString& idsEmpresas)
{
    using namespace GanchosEtiquetasEmpresas;
    if (!cargaFormularioEtiqueta || !imprimeEtiquetasEmpresas)
        return false;
    const QString ids = ListaIds(idsEmpresas);
    if (ids.isEmpty())
        return true;
    if (cargaFormularioEtiqueta(kFormularioEtiquetaEmpresas))
        imprimeEtiquetasEmpresas(QStringLiteral("EtiClientes"), ids, 1);
    return true;
}
