#include "EmpresaRptDatos.h"

#include "ConsultaSQL.h"

namespace {

const QString kPropietario = QStringLiteral("FrmEmpresaRpt");

bool leer(const QString& componente, const QString& sql, int idEmpresa, QSqlRecord& registro)
{
    registro = QSqlRecord();
    ConsultaSQL q(kPropietario, componente);
    if (!q.preparar(sql))
        return false;
    q.enlazar(0, idEmpresa);
    if (!q.ejecutarPreparada())
        return false;
    if (q.siguiente())
        registro = q.registro();
    return true;
}

} // namespace

bool LeerDatosEmpresaRpt(int idEmpresa, TDatosEmpresaRpt& datos)
{
    datos = TDatosEmpresaRpt {};
    if (idEmpresa == 0)
        return false;
    return leer(QStringLiteral("MyQEmpresa"),
               QStringLiteral("SELECT *,\n"
                              "       GetCategoriaEmpresa(Id_Categoria)AS Categoria,\n"
                              "       zttables.GetNomCondIVAQel(CodCondIVA)AS CondIVA,\n"
                              "       GetClaseEmpresa(Clase)AS ClaseDescrip\n"
                              "FROM EMPRESAS\n"
                              "WHERE (Id_Empresa = ?)"),
               idEmpresa, datos.empresa)
        && leer(QStringLiteral("MyQEmpAux"),
            QStringLiteral("SELECT *,\n"
                           "       zttables.GetPais(IdNacionalidad)AS Nac,\n"
                           "       IF(LaboralOtrosIngPermanente, 'SI', 'NO')AS LaboralOtrosIngPermanenteStr,\n"
                           "       zttables.GetNomCondIVAQel(LaboralAutoCodCondIVA)AS CondIVAAutonomo\n"
                           "FROM EmpresasAux\n"
                           "WHERE (Id_Emp = ?)\n"
                           "LIMIT 1"),
            idEmpresa, datos.aux);
}
