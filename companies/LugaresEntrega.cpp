#include "LugaresEntrega.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "ProvinciasLocalidades.h"
#include "qmkString.h"

#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace {
const QString kPropietario = QStringLiteral("FrmEmpresasLugaresEntregaABM");
} // namespace

QSqlTableModel* CreaModeloLugaresEntrega(QObject* padre, int idEmpresa)
{
    auto* modelo = new QSqlTableModel(padre, DtMod ? DtMod->MyConnection() : QSqlDatabase());
    modelo->setTable(QStringLiteral("Empresas_LugaresEntrega"));
    modelo->setEditStrategy(QSqlTableModel::OnManualSubmit);
    modelo->setFilter(GetFiltroSis(0x20, QString()) + QStringLiteral(" AND(Id_Empresa = ")
        + QString::number(idEmpresa) + u')');
    modelo->setSort(modelo->fieldIndex(QStringLiteral("Id_EmpLugEntrega")), Qt::AscendingOrder);
    return modelo;
}

void InicFilaLugarEntrega(QSqlTableModel* modelo, int fila, int idEmpresa, int idProvincia)
{
    const auto poner = [&](const char* campo, const QVariant& v) {
        modelo->setData(modelo->index(fila, modelo->fieldIndex(QLatin1String(campo))), v);
    };
    poner("Id_Empresa", idEmpresa);
    poner("Id_Pais", 200);
    poner("CodigoProvincia", idProvincia);
    poner("Provincia", NombreProvinciaFija(idProvincia));
    poner("Estado", 20);
}

void PreparaLugarEntregaParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    const QSqlRecord r = modelo->record(fila);
    static const QStringList nombres = { QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
        QStringLiteral("Direccion"), QStringLiteral("Provincia"), QStringLiteral("Localidad"), QStringLiteral("Expreso"),
        QStringLiteral("CalleEntre1"), QStringLiteral("CalleEntre2") };
    for (int c = 0; c < r.count(); ++c) {
        const QSqlField f = r.field(c);
        if (f.metaType().id() != QMetaType::QString || f.isNull())
            continue;
        QString t = f.value().toString();
        if (nombres.contains(f.name()))
            t = PrimeraMayuscula(t);
        if (f.length() > 0)
            t = t.left(f.length());
        if (t != f.value().toString())
            modelo->setData(modelo->index(fila, c), t);
    }
    if (r.value(QStringLiteral("Estado")).isNull())
        modelo->setData(modelo->index(fila, modelo->fieldIndex(QStringLiteral("Estado"))), 20);
}

bool AbrirTransportesLugaresEntrega(QSqlQueryModel* modelo)
{
    return DtMod
        && DtMod->AbrirModelo(modelo,
            QStringLiteral("SELECT NULL AS Id_Empresa,\n       NULL AS CodNom\nUNION\nSELECT Id_Empresa,\n"
                           "       CONCAT(Codigo,' - ', Nombre)AS CodNom\nFROM Empresas\nWHERE (Clase = 'R')AND")
                + GetFiltroSis(0x61, QString()),
            QStringLiteral("MyQTransportes"));
}

void LugarEntregaDeSucursal(TRLugarEntrega& l)
{
    LimpiaRLugarEntrega(l);
    if (!DtMod)
        return;
    l.Direccion = DtMod->SucursalTexto(QStringLiteral("Direccion"));
    l.Localidad = DtMod->SucursalTexto(QStringLiteral("Localidad"));
    l.CodigoProvincia = quint8(DtMod->SucursalInt(QStringLiteral("CodigoProvincia")));
    l.CodPostal = DtMod->SucursalTexto(QStringLiteral("CodPostal"));
    l.Provincia = GetNombreProvincia(l.CodigoProvincia);
}

int GetCantLugaresEntrega(int idEmpresa)
{
    if (!DtMod || !HayConexionDtMod())
        return 0;
    return ValorSQL(ConexionDtMod(),
        QStringLiteral("SELECT COUNT(*) FROM Empresas_LugaresEntrega WHERE (Id_Empresa = ")
            + QString::number(idEmpresa) + QStringLiteral(")AND") + GetFiltroSis(0x20, QString()),
        kPropietario, QStringLiteral("MyQInt"))
        .toInt();
}

// The place is created once: creating it "succeeds" for a company id without a company row too,
// and asking again while the list stays empty would never end.
bool AseguraLugarEntregaFiscal(int idEmpresa)
{
    if (idEmpresa == 0)
        return false;
    if (GetCantLugaresEntrega(idEmpresa) > 0)
        return true;
    InsertaLugarEntregaDomicilioFiscal(idEmpresa);
    return GetCantLugaresEntrega(idEmpresa) > 0;
}
