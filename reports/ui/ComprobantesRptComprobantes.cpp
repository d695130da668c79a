#include "ComprobantesRptComprobantes.h"

#include "ComprobantesRptFiltrarPor.h"
#include "ComprobantesTiposEstados.h"
#include "DlgComun.h"
#include "FechaDesdeHasta.h"
#include "ReporteListado.h"
#include "RptComprobantesSQL.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QSqlQuery>

namespace {

const QString kAnulado = QStringLiteral("**********");

const QStringList kImportes { QStringLiteral("NetoGravado"), QStringLiteral("NetoNoGravado"), QStringLiteral("SubTotal"),
    QStringLiteral("IvaMasRni"), QStringLiteral("Total"), QStringLiteral("Saldo"), QStringLiteral("CotizacionDivisa") };

QList<TColumnaReporte> columnas()
{
    const Qt::Alignment der = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment izq = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centro = Qt::AlignCenter;
    const auto imp = [der](const char* titulo, const char* col, bool totaliza = true) {
        return TColumnaReporte { QString::fromUtf8(titulo), QLatin1String(col), 62, TFormatoCampo::Importe, der, totaliza };
    };
    return {
        { QStringLiteral("Tipo y Número"), QStringLiteral("NombreAbrevYNroLegalComprobante"), 95, TFormatoCampo::Texto, izq },
        { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 40, TFormatoCampo::Fecha, centro },
        { QStringLiteral("Vence"), QStringLiteral("Vence"), 40, TFormatoCampo::Fecha, centro },
        { QStringLiteral("Cod.Empresa"), QStringLiteral("CodigoEmpresa"), 50, TFormatoCampo::Texto, izq },
        { QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 150, TFormatoCampo::Texto, izq },
        { QStringLiteral("Vendedor"), QStringLiteral("CodigoVendedor"), 38, TFormatoCampo::Texto, izq },
        { QStringLiteral("CUIT"), QStringLiteral("NroCUIT"), 62, TFormatoCampo::Texto, izq },
        { QStringLiteral("Descuentos"), QStringLiteral("Descuentos"), 48, TFormatoCampo::Texto, der },
        imp("Gravado", "NetoGravado"),
        imp("No Gravado", "NetoNoGravado"),
        imp("SubTotal", "SubTotal"),
        imp("IVA+RNI", "IvaMasRni"),
        imp("Total", "Total"),
        imp("Saldo", "Saldo"),
        { QStringLiteral("T.Cambio"), QStringLiteral("CotizacionDivisa"), 44, TFormatoCampo::Importe, der },
        { QStringLiteral("Estado"), QStringLiteral("EstadoStr"), 60, TFormatoCampo::Texto, izq },
    };
}

void mostrar(const QStringList& sql, const QString& titulo, const QString& tituloEtiqueta,
    const SetOfEstadoComprobante& estados)
{
    QSqlQuery q;
    if (!AbrirRptComprobantes(sql, q))
        return;
    int filas = 0;
    const TReporteCompuesto compuesto
        = ComponerListado(DeclararRptComprobantes(titulo, tituloEtiqueta, estados), q, &filas);
    if (MsjSinResultado(filas))
        return;
    PrevisualizarReporte(compuesto, QApplication::activeWindow());
}

} // namespace

TReporte DeclararRptComprobantes(const QString& titulo, const QString& tituloEtiqueta, const SetOfEstadoComprobante& estados)
{
    QHash<QString, QString> sumas;
    for (const QString& c : kImportes)
        sumas.insert(c, QStringLiteral("Tot") + c);
    TListado l = NuevoListado(titulo, tituloEtiqueta, QPageLayout::Landscape, columnas(), sumas);
    for (TElementoBanda& e : l.reporte.detalle.elementos)
        if (e.formato == TFormatoCampo::Fecha)
            e.mascara = QStringLiteral("dd/MM/yy");

    // An annulled document hides its amounts unless the user chose its state.
    if (!estados.contiene(3)) {
        for (TElementoBanda& e : l.reporte.detalle.elementos) {
            if (e.columna != QLatin1String("Descuentos") && !kImportes.contains(e.columna))
                continue;
            const QString columna = e.columna;
            const bool texto = columna == QLatin1String("Descuentos");
            e.expresion = [columna](const TFilaReporte& f) {
                return f.Valor(QStringLiteral("Estado")).toInt() == 3 ? QVariant(kAnulado) : f.Valor(columna);
            };
            e.formatear = [texto](const QVariant& v) {
                if (v.isNull())
                    return QString();
                if (texto || v.typeId() == QMetaType::QString)
                    return v.toString().trimmed();
                return TextoImporteReporte(v.toDouble());
            };
        }
    }
    return l.reporte;
}

TReporteCompuesto ComponerRptComprobantes(const QStringList& sql, const QString& titulo, const QString& tituloEtiqueta,
    const SetOfEstadoComprobante& estados, int* filas)
{
    QSqlQuery q;
    AbrirRptComprobantes(sql, q);
    return ComponerListado(DeclararRptComprobantes(titulo, tituloEtiqueta, estados), q, filas);
}

void AbrirComprobantesRptComprobantes()
{
    for (;;) {
        TParamRptComprobantes p;
        if (AbrirComprobantesTiposEstados(p.STC, p.SEC, true, true, true) != mrOk)
            return;
        // Cancelling the filters goes back to the dates; cancelling the dates, to the types.
        bool listo = false;
        while (!listo) {
            if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes Entre Fechas"), p.Desde, p.Hasta) != mrOk)
                break;
            LimpiaFiltroRptComprobantes(p.Filtro);
            if (AbrirComprobantesRptFiltrarPor(p.Filtro) == mrOk)
                listo = true;
        }
        if (!listo)
            continue;
        const QString titulo = TituloRptComprobantes(p);
        mostrar(SqlRptComprobantes(p), QStringLiteral("Reporte de ") + titulo, titulo, p.SEC);
    }
}

void RptComprobantesLista(const QString& ids)
{
    const QStringList sql = SqlRptComprobantesLista(ids);
    if (sql.isEmpty())
        return;
    const QString titulo = QStringLiteral("Reporte de Comprobantes ");
    mostrar(sql, titulo, titulo, {});
}
