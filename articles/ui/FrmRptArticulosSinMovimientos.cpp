#include "FrmRptArticulosSinMovimientos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FechaDesdeHasta.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QSqlQuery>

namespace {
const QString kPropietario = QStringLiteral("FrmRptArtiSinMovimientos");
} // namespace

bool ComponerRptArticulosSinMovimientos(const TParamArticulosSinMovimientos& p, TReporteCompuesto& salida)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQRpt"));
    if (!q.ejecutar(SqlArticulosSinMovimientos(p)))
        return false;
    if (MsjSinResultado(qMax(0, q.query().size())))
        return false;
    TReporte r;
    r.titulo = TituloArticulosSinMovimientos(p.Desde, p.Hasta);
    EncabezadoReporte(r);
    r.bandaTitulo.alto = 20;
    r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 0, 18), r.titulo, Qt::AlignCenter)
                              .Negrita()
                              .Nombre(QStringLiteral("LineaTitulo")));
    r.encabezadoPagina.Agregar(
        DatoSistema(QRectF(0, 0, 200, 12), TDatoSistema::FechaImpresion, QStringLiteral("Fecha : ")));
    r.encabezadoPagina.Agregar(DatoSistema(QRectF(500, 0, 200, 12), TDatoSistema::NroPagina,
        QStringLiteral("Página "), Qt::AlignRight | Qt::AlignVCenter));
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    const QList<TColumnaReporte> columnas { { QStringLiteral("Código"), QStringLiteral("Codigo"), 110 },
        { QStringLiteral("Descripción"), QStringLiteral("Descripcion"), 420 },
        { QStringLiteral("Stock Actual"), QStringLiteral("Stock"), 90, TFormatoCampo::Texto, derecha } };
    QFont negrita = r.fuente;
    negrita.setBold(true);
    AgregarColumnas(r, columnas, negrita);
    const QString formato = GetFormatoUnidades();
    for (TElementoBanda& e : r.detalle.elementos)
        if (e.nombre == QLatin1String("Stock"))
            e.formatear = [formato](const QVariant& v) { return FormatFloat(formato, v.toDouble()); };
    r.resumen.alto = 16;
    r.resumen.Agregar(Total(QRectF(0, 2, 260, 12), TTotal::Cuenta, QString())
                          .Alinear(Qt::AlignLeft | Qt::AlignVCenter)
                          .Nombre(QStringLiteral("Cantidad")));
    r.resumen.elementos.last().texto = QStringLiteral("Cantidad de Movimientos : ");
    auto fuente = FuenteDeQuery(q.query());
    salida = ComponerReporte(r, *fuente);
    return true;
}

void AbrirFrmRptArticulosSinMovimientos()
{
    if (!GanchosArticulosSinMovimientos::seleccionarMovimientos)
        return;
    TParamArticulosSinMovimientos p;
    QString titulo;
    if (GanchosArticulosSinMovimientos::seleccionarMovimientos(p.Tipos, titulo, p.PtosVta) != mrOk)
        return;
    const QDate hoy = GetFechaHoraServidor().date();
    p.Desde = QDate(hoy.year(), hoy.month(), 1);
    p.Hasta = hoy;
    if (AbrirFechaDesdeHasta(QStringLiteral("Articulos sin Movimientos entre Fechas"), p.Desde, p.Hasta)
        != mrOk)
        return;
    p.ConStockCero = ConfirmaSiNo(QStringLiteral("Incluye Articulos sin stock. ?"));
    TReporteCompuesto r;
    if (ComponerRptArticulosSinMovimientos(p, r))
        PrevisualizarReporte(r);
}
