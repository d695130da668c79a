/*
 * Opens the two look-up lists of the report filters and resets the filter record. Each opener
 * builds its query as a list of lines and hands it to abrir, which joins them and fills the
 * caller's model through DtMod. Only the points of sale pass through the session user's filter;
 * the provinces are the same for everyone.
 */
#include "FiltroRptComprobantes.h"

#include "DtMod.h"
#include "FiltroSis.h"

#include <QSqlQueryModel>
#include <QStringList>

namespace {

// Not deleted, the user's denied points of sale out, the active own company.
constexpr quint8 kFiltroPtosVta = 0x29;

bool abrir(QSqlQueryModel* modelo, const QStringList& lineas, const QString& componente)
{
    if (!modelo)
        return false;
    if (!DtMod || !HayConexionDtMod()) {
        // Empties the model so that rows loaded earlier do not outlive the connection.
        modelo->clear();
        return false;
    }
    return DtMod->AbrirModelo(modelo, lineas.join(u'\r'), componente);
}

} // namespace

void LimpiaFiltroRptComprobantes(TFiltroRptComprobantes& f)
{
    f = TFiltroRptComprobantes {};
    LimpiaREmpresa(f.Empresa);
    LimpiaREmpresa(f.Vendedor);
    LimpiaREmpresa(f.Transporte);
    f.ClaseEmpresa = u'*';
}

bool AbrirPuntosDeVentasFiltroRpt(QSqlQueryModel* modelo)
{
    QStringList sql { QStringLiteral("SELECT *, CONCAT(NroPtoVta, ' - ', Descripcion)AS NroYDesc"),
        QStringLiteral("FROM PuntosDeVentas"), QStringLiteral("ORDER BY NroPtoVta") };
    // Works on the separate lines, so it has to come before abrir joins them.
    AplicaFiltroSisUsuario(kFiltroPtosVta, QString(), sql);
    return abrir(modelo, sql, QStringLiteral("MyQPtosVtas"));
}

bool AbrirProvinciasFiltroRpt(QSqlQueryModel* modelo)
{
    return abrir(modelo,
        { QStringLiteral("SELECT Id_Provincia, Provincia, CONCAT(Id_Provincia, ' - ', Provincia) AS CodyNomSTR"),
            QStringLiteral("FROM zttables.Provincias"), QStringLiteral("ORDER BY Id_Provincia") },
        QStringLiteral("MyQProvincias"));
}
