#include "EmpresasRpt.h"

#include "ClaseEmpresa.h"
#include "ClasesEmpresas.h"
#include "CondicionesPagosABM.h"
#include "ConsultaSQL.h"
#include "DtModComprobantesConsultas.h"
#include "EmpresasCategorias.h"
#include "EmpresasCategoriasABM.h"
#include "EmpresasCodigo.h"
#include "ReporteListado.h"
#include "ZtWinReg.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

constexpr Qt::Alignment kIzq = Qt::AlignLeft | Qt::AlignVCenter;

TColumnaReporte texto(const QString& titulo, const char* columna, qreal ancho)
{
    return { titulo, QLatin1String(columna), ancho, TFormatoCampo::Texto, kIzq };
}

} // namespace

TReporteCompuesto ComponerEmpresasRpt(const TParamEmpresasRpt& p, int* filas)
{
    const bool porCategoriaVendedor = p.PorVendedor && p.IdCategoriaVendedor;
    QList<TColumnaReporte> cols {
        texto(QStringLiteral("Codigo"), "Codigo", 50),
        texto(QStringLiteral("Nombre"), "Nombre", 170),
        texto(QStringLiteral("Dirección"), "Direccion", 150),
        texto(QStringLiteral("Localidad"), "Localidad", 100),
        texto(QStringLiteral("Provincia"), "Provincia", 80),
        texto(QStringLiteral("Telefono"), "Telefono", 90),
        porCategoriaVendedor ? texto(QStringLiteral("Vendedor"), "CodVendedor", 110)
                             : texto(QStringLiteral("Contacto"), "Contacto", 110),
        texto(QStringLiteral("Categoria"), "CategoriaEmp", 90),
        { QStringLiteral("F.Alta"), QStringLiteral("FechaCreacion"), 40, TFormatoCampo::Fecha,
            Qt::AlignCenter },
    };
    if (p.PorVendedor)
        cols << TColumnaReporte { QStringLiteral("Ult.Cta.Cte"), QStringLiteral("UltCtaCte"), 44,
            TFormatoCampo::Fecha, Qt::AlignCenter };
    const TTitulosRpt t = TitulosEmpresasRpt(p);
    TListado l = NuevoListado(t.titulo, t.etiqueta, QPageLayout::Landscape, cols);
    for (TElementoBanda& e : l.reporte.detalle.elementos)
        if (e.formato == TFormatoCampo::Fecha)
            e.mascara = QStringLiteral("dd/MM/yy");
    ConsultaSQL c(QStringLiteral("FrmEmpresasRpt"), QStringLiteral("MyQEmpresas"));
    c.query().setForwardOnly(true);
    QSqlQuery q;
    if (c.ejecutar(SqlEmpresasRpt(p)))
        q = c.tomar();
    return ComponerListado(l.reporte, q, filas);
}

void AbrirEmpresasRpt(bool PorNombre, bool DeVendedor)
{
    TParamEmpresasRpt p;
    p.PorNombre = PorNombre;
    p.PorVendedor = DeVendedor;
    p.Clases = SetOfClasesEmpresas { '*' };
    if (!DeVendedor && AbrirClaseEmpresa(p.Clases) != mrOk)
        return;
    p.NombreClase = GetNombreClaseEmpresa(p.Clases);
    quint16 cat = 0;
    if (AbrirEmpresasCategoriasABM(QStringLiteral("Seleccione una Categoria"), false, cat) == mrOk && cat) {
        p.IdCategoria = cat;
        p.Categoria = GetNombreCategoriaEmpresa(cat);
    }
    if (LeerIniSI(SeccionIni(), QStringLiteral("EsPelvar"))) {
        int condicion = 0;
        quint8 tipo = 0;
        if (AbrirCondicionesPagosABM(0, Conjunto256 {}, condicion, tipo) == mrOk && condicion) {
            p.IdCondicionPago = condicion;
            p.CondicionPago = GetDescripcionCondicionPago(condicion);
        }
    }
    if (DeVendedor) {
        if (LeerIniSI(SeccionIni(), QStringLiteral("UsaVendedoresPorCategoria"))
            && ConfirmaSiNo(QStringLiteral("Consulta por Categoria de Vendedor"))) {
            quint16 catVend = 0;
            if (AbrirEmpresasCategoriasABM(
                    QStringLiteral("Seleccione una Categoria de Vendedor"), false, catVend)
                    != mrOk
                || !catVend)
                return;
            p.IdCategoriaVendedor = catVend;
            p.CategoriaVendedor = GetNombreCategoriaEmpresa(catVend);
        } else if (AbrirEmpresasCodigo(
                       QStringLiteral("Seleccione Vendedor"), p.Vendedor, false, SetOfClasesEmpresas { 'V' })
                != mrOk
            || !p.Vendedor.IdEmpresa) {
            return;
        }
    }
    int filas = 0;
    const TReporteCompuesto r = ComponerEmpresasRpt(p, &filas);
    if (!MsjSinResultado(filas))
        PrevisualizarReporte(r, QApplication::activeWindow());
}
