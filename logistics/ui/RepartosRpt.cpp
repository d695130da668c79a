/*
 * Builds the printed reports of one delivery run, or exports its lines to a spreadsheet.
 * AbrirRepartosRpt is the interactive entry; ComponerRepartoRpt composes the pages without asking
 * anything. Both read the run's header with LeerReparto and then call CrearDetalle, which groups
 * the lines into the temporary table RepartosDetTMP. kSqlDetalle and the totals select from that
 * table, so they need CrearDetalle to have succeeded first on the same connection. The grouping
 * stored in the run decides the layout: by document it gives two reports, by article a single one.
 */
#include "RepartosRpt.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantesConsultas.h"
#include "RubrosArticulos.h"
#include "TiposComprobantes.h"
#include "qmkDBGrid.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

const QString kPropietario = QStringLiteral("FrmRepartosRpt");

// Header data of a run. A tipoAgrupaPor of 1 groups by document, and any other value groups by
// article. The defaults hold only until LeerReparto succeeds, as it overwrites them all.
struct TDatosReparto {
    qint64 id = 0;
    QString descripcion;
    QString repartidor;
    QString comentario;
    QString zona;
    int tipoAgrupaPor = 1;
    bool imprimeTotal = true;
    double vuelto = 0;
    quint8 estado = 20;
};

// Returns false, leaving d untouched, when the query fails or the run does not exist. NULL columns
// become empty text or 0, so a NULL TipoAgrupaPor ends up grouping by article, not at the default
// of 1.
bool LeerReparto(qint64 id, TDatosReparto& d)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQRep"));
    if (!q.ejecutar(QStringLiteral("SELECT *,\n       GetDescripcionZona(Id_Zona)AS Zona\nFROM Repartos\nWHERE (Id_Reparto = %1)")
                .arg(id))
        || !q.siguiente())
        return false;
    const QSqlRecord r = q.registro();
    d.id = id;
    d.descripcion = r.value(QStringLiteral("Descripcion")).toString();
    d.repartidor = r.value(QStringLiteral("Repartidor")).toString();
    d.comentario = r.value(QStringLiteral("Comentario")).toString();
    d.zona = r.value(QStringLiteral("Zona")).toString();
    d.tipoAgrupaPor = r.value(QStringLiteral("TipoAgrupaPor")).toInt();
    d.imprimeTotal = r.value(QStringLiteral("ImprimeTotal")).toBool();
    d.vuelto = r.value(QStringLiteral("SeEntregaVuelto")).toDouble();
    d.estado = quint8(r.value(QStringLiteral("Estado")).toUInt());
    return true;
}

// The run's lines grouped by document or by article, in the connection's RepartosDetTMP.
bool CrearDetalle(qint64 id, bool porComprobantes)
{
    // A temporary table lasts as long as its connection, so the previous report's table must go
    // before CREATE can work again. Quantities, packages and weight are summed per group: two
    // lines of 3 and 2 units give one row of 5. The other columns, Total among them, carry the
    // value of one row of the group, which needs a MySQL mode that accepts columns outside GROUP
    // BY.
    return EjecutaSQL(kPropietario, QStringLiteral("MySptDet"), QStringLiteral("DROP TEMPORARY TABLE IF EXISTS RepartosDetTMP;"))
        && EjecutaSQL(kPropietario, QStringLiteral("MySptDet"),
            QStringList { QStringLiteral("CREATE TEMPORARY TABLE RepartosDetTMP"),
                QStringLiteral("SELECT Id_RepartoDet, Id_Reparto, NroRenglon, Id_PtoVta, Id_Comp, Fecha, TipoComprobante,"),
                QStringLiteral("       Id_Empresa, CONCAT_WS(' ', CodigoEmpresa, NombreEmpresa)AS CodigoEmpresa, NombreEmpresa,"),
                QStringLiteral("       NroCUIT, DireccionEntrega, LocalidadEntrega, CodigoProvincia, ProvinciaEntrega,"),
                QStringLiteral("       Id_PaisEntrega, Id_Vendedor, Id_Venta, Id_Articulo, CodigoArticulo, CodigoArticuloExtenso,"),
                QStringLiteral("       DescripcionArticulo, SUM(Cantidad)AS Cantidad, SUM(Piezas)AS Piezas,"),
                QStringLiteral("       SUM(Paquetes)AS Paquetes, Total, SUM(Peso)AS Peso, Comentario, Imprime, Estado"),
                QStringLiteral("FROM RepartosDet"), QStringLiteral("WHERE (Id_Reparto = %1)AND NOT(Estado = 22)").arg(id),
                porComprobantes ? QStringLiteral("GROUP BY Id_Comp\nORDER BY NroRenglon") : QStringLiteral("GROUP BY Id_Articulo\nORDER BY DescripcionArticulo") }
                .join(u'\n'));
}

// CantidadSinPaquetes is what remains loose after the packages: 27 units with 2 packages of 12
// leave 27 - 24 = 3. An article with a package size of 0 keeps its whole Cantidad. The text has no
// closing semicolon because it is also embedded as a subquery.
const QString kSqlDetalle = QStringLiteral(
    "SELECT *,\n"
    "       GetNombreAbrevYNroLegalComprobante(Id_Comp)AS CompStr,\n"
    "       GetCodEmpresaXId(Id_Vendedor)AS CodVendedor,\n"
    "       IF((GetCantidadXPaqueteArticulo(Id_Articulo) = 0), Cantidad,\n"
    "           (Cantidad - (Paquetes  * GetCantidadXPaqueteArticulo(Id_Articulo))))as CantidadSinPaquetes\n"
    "FROM RepartosDetTMP");

QString TituloReparto(const TDatosReparto& d)
{
    QString t = d.descripcion;
    if (!d.repartidor.isEmpty())
        t += QStringLiteral(" - Repartidor : ") + d.repartidor;
    return t + QStringLiteral(" - Estado : ") + GetNombreEstadoComp(d.estado);
}

// Shows the change money and, after it, the sum of both: a vuelto of 500 and a total of 12000 give
// 12500.
QString LineaAEntregar(const TReporte& r, double vuelto, double total)
{
    return QStringLiteral("Total a Entregar con cambio en efectivo incluido \"%1\" : %2")
        .arg(r.formatoImporte(vuelto), r.formatoImporte(vuelto + total));
}

// The title band: the title and, when the run has a zone, "Zona :".
void Titulo(TReporte& r, const QString& titulo, qreal ancho, const QString& zona)
{
    // The zone label occupies 20 to 36, so the band grows from 22 to 38 only when there is a zone.
    r.bandaTitulo.alto = zona.isEmpty() ? 22 : 38;
    r.bandaTitulo.Agregar(Etiqueta({ 0, 0, ancho, 20 }, titulo, Qt::AlignCenter).Nombre(QStringLiteral("Titulo")).Negrita());
    if (!zona.isEmpty())
        r.bandaTitulo.Agregar(Etiqueta({ 0, 20, ancho, 16 }, QStringLiteral("Zona : ") + zona).Nombre(QStringLiteral("Zona")));
}

QList<qreal> Columnas(TReporte& r, const QList<TColumnaReporte>& cols)
{
    QFont negrita = r.fuente;
    negrita.setBold(true);
    return AgregarColumnas(r, cols, negrita);
}

// The query and the source built on it stay alive until ComponerReporte has returned, so the
// result can be handed back once both are gone.
TReporteCompuesto Componer(TReporte& r, const QString& sql)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQRepDet"));
    q.ejecutar(sql);
    auto fuente = FuenteDeQuery(q.query());
    return ComponerReporte(r, *fuente);
}

// Sums on the server by wrapping the SELECT as a derived table, for which MySQL demands the alias
// X. Both texts go in one arg call, so a percent sign inside sql is not taken for a placeholder.
// With no rows SUM is NULL and the result is 0.
double SumaColumna(const QString& sql, const QString& columna)
{
    return ValorSQL(QStringLiteral("SELECT SUM(%1) FROM (%2) AS X").arg(columna, sql), kPropietario,
        QStringLiteral("MyQRepDet"))
        .toDouble();
}

TReporte Base(const QString& titulo, QPageLayout::Orientation o)
{
    TReporte r;
    r.titulo = titulo;
    r.orientacion = o;
    EncabezadoReporte(r);
    r.encabezadoEnPrimeraPagina = true;
    return r;
}

} // namespace

// Returns an empty list when the id is 0, the run cannot be read or its detail table cannot be
// created. rubrosIn is placed directly inside an IN list, so it must be a comma-separated SQL
// list, or empty for no filter; only the layout by document uses it.
QList<TReporteCompuesto> ComponerRepartoRpt(qint64 idReparto, const QString& rubrosIn)
{
    TDatosReparto d;
    if (idReparto == 0 || !LeerReparto(idReparto, d))
        return {};
    const bool porComprobantes = d.tipoAgrupaPor == 1;
    if (!CrearDetalle(idReparto, porComprobantes))
        return {};
    // One id per document, in the order of its lowest line number. They come from RepartosDet
    // because the temporary table, when grouped by article, keeps one Id_Comp per article: an
    // article on documents 7 and 9 would show just one of them. The Estado condition must stay
    // equal to the one in CrearDetalle.
    QStringList ids;
    {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
        if (q.ejecutar(QStringLiteral("SELECT Id_Comp FROM RepartosDet\nWHERE (Id_Reparto = %1)AND NOT(Estado = 22)\n"
                                      "GROUP BY Id_Comp ORDER BY MIN(NroRenglon);")
                    .arg(idReparto)))
            while (q.siguiente())
                ids << q.valor(0).toString();
    }
    const QString whereInIds = ids.join(u',');
    QList<TReporteCompuesto> salida;
    const QString titulo = TituloReparto(d);

    if (porComprobantes) {
        TReporte r = Base(d.descripcion, QPageLayout::Landscape);
        Titulo(r, titulo, 1050, d.zona);
        QList<TColumnaReporte> cols { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 60, TFormatoCampo::Fecha },
            { QStringLiteral("Comprobante"), QStringLiteral("CompStr"), 130 },
            { QStringLiteral("Cod.Emp"), QStringLiteral("CodigoEmpresa"), 170 },
            { QStringLiteral("Dirección"), QStringLiteral("DireccionEntrega"), 170 },
            { QStringLiteral("Localidad"), QStringLiteral("LocalidadEntrega"), 100 } };
        // The Total column is optional, so the positions and totals are derived from cols after it
        // has been decided.
        if (d.imprimeTotal)
            cols << TColumnaReporte { QStringLiteral("Total"), QStringLiteral("Total"), 80, TFormatoCampo::Importe,
                Qt::AlignRight | Qt::AlignVCenter, true };
        cols << TColumnaReporte { QStringLiteral("Peso"), QStringLiteral("Peso"), 70, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true }
             << TColumnaReporte { QStringLiteral("Vendedor"), QStringLiteral("CodVendedor"), 60 }
             << TColumnaReporte { QStringLiteral("Observación"), QStringLiteral("Comentario"), 160 };
        const QList<qreal> xs = Columnas(r, cols);
        AgregarTotales(r.resumen, cols, xs, QStringLiteral("Tot"));
        // Summed separately from the columns, so the amount to hand over is printed even when the
        // run hides its Total column. The table has one row per document here, so each one counts
        // once.
        const double total = SumaColumna(kSqlDetalle, QStringLiteral("Total"));
        r.resumen.alto = 60;
        r.resumen.Agregar(Etiqueta({ 0, 16, 1050, 14 }, LineaAEntregar(r, d.vuelto, total)).Nombre(QStringLiteral("TotalAEntregar")));
        r.resumen.Agregar(Etiqueta({ 0, 32, 1050, 14 }, QStringLiteral("Observación : ") + d.comentario)
                              .Nombre(QStringLiteral("Observacion"))
                              .Multilinea());
        salida << Componer(r, kSqlDetalle);

        // The second report reads the articles from Ventas, since the temporary table is now
        // grouped by document and holds a single article for each.
        TReporte a = Base(QStringLiteral("Reparto : Resumen de Artículos"), QPageLayout::Portrait);
        Titulo(a, QStringLiteral("Reparto : Resumen de Artículos"), 720, {});
        const QList<TColumnaReporte> colsA { { QStringLiteral("Codigo"), QStringLiteral("CodigoArticulo"), 90 },
            { QStringLiteral("Descripción"), QStringLiteral("DescripcionArticulo"), 380 },
            { QStringLiteral("Cantidad"), QStringLiteral("CantidadTotal"), 80, TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter },
            { QStringLiteral("Marca"), QStringLiteral("Marca"), 150 } };
        Columnas(a, colsA);
        // A run without documents has no articles to summarise: the page stays empty.
        QStringList sql { QStringLiteral("SELECT V.Id_Articulo,"), QStringLiteral("       V.CodigoArticulo,"),
            QStringLiteral("       V.CodigoArticuloExtenso,"), QStringLiteral("       V.DescripcionArticulo,"),
            QStringLiteral("       GetMarcaArticulo(V.Id_Articulo)AS Marca,"),
            QStringLiteral("       SUM(V.Cantidad) AS CantidadTotal"), QStringLiteral("FROM Ventas AS V"),
            QStringLiteral("WHERE (V.Id_Comprobante IN (%1))").arg(whereInIds.isEmpty() ? QStringLiteral("0") : whereInIds) };
        if (!rubrosIn.isEmpty())
            sql << QStringLiteral("   AND (V.Rubro IN (%1))").arg(rubrosIn);
        sql << QStringLiteral("GROUP BY V.Id_Articulo") << QStringLiteral("ORDER BY V.DescripcionArticulo");
        salida << Componer(a, sql.join(u'\n'));
        return salida;
    }

    TReporte r = Base(d.descripcion, QPageLayout::Portrait);
    Titulo(r, titulo, 720, d.zona);
    const QList<TColumnaReporte> cols { { QStringLiteral("Codigo"), QStringLiteral("CodigoArticulo"), 90 },
        { QStringLiteral("Descripción"), QStringLiteral("DescripcionArticulo"), 420 },
        { QStringLiteral("Unidades"), QStringLiteral("CantidadSinPaquetes"), 90, TFormatoCampo::Texto, Qt::AlignRight | Qt::AlignVCenter },
        { QStringLiteral("Bultos"), QStringLiteral("Paquetes"), 90, TFormatoCampo::Texto, Qt::AlignRight | Qt::AlignVCenter } };
    // The positions are kept to align the summary later: index 2 is Unidades and index 3 is
    // Bultos.
    const QList<qreal> xs = Columnas(r, cols);
    // Units as "0.00" and packages cut to whole ones, each blank when 0; even rows shaded.
    for (TElementoBanda& e : r.detalle.elementos) {
        if (e.columna == QLatin1String("CantidadSinPaquetes"))
            e.formatear = [](const QVariant& v) {
                return v.toDouble() == 0 ? QString() : QString::number(v.toDouble(), 'f', 2);
            };
        else if (e.columna == QLatin1String("Paquetes"))
            e.formatear = [](const QVariant& v) {
                // Cutting comes before the test for 0, so 2.7 prints as 2 and 0.4 prints as blank.
                const double b = std::trunc(v.toDouble());
                return b == 0 ? QString() : QString::number(qint64(b));
            };
    }
    // The counter is shared so that copies of the lambda kept by the report go on with the same
    // count. The first row makes it 1 and stays plain, the second makes it 2 and is shaded; this
    // relies on one evaluation per row. Prepending puts the rectangle before the texts, so that it
    // does not cover them.
    auto par = std::make_shared<int>(0);
    r.detalle.elementos.prepend(Rectangulo({ 0, 0, 720, 12 }, QColor(227, 227, 230), 0).Visible([par](const TFilaReporte&) {
        return (++*par % 2) == 0;
    }));
    // Each row is truncated before adding, to agree with the printed column: two rows of 1.6 give
    // 2, whereas truncating their sum would give 3.
    const double bultos = ValorSQL(QStringLiteral("SELECT SUM(TRUNCATE(Paquetes, 0)) FROM RepartosDetTMP"), kPropietario,
        QStringLiteral("MyQRepDet"))
                              .toDouble();
    const double unidades = SumaColumna(kSqlDetalle, QStringLiteral("CantidadSinPaquetes"));
    QStringList noRemitos;
    QStringList nombres;
    // Every document enters the printed list, but those whose type is in SCRemitos are left out of
    // the amount to hand over. That amount is asked for by document id, because rows grouped by
    // article no longer hold one Total per document.
    for (const QString& id : ids) {
        nombres << GetNombreAbrevYNroComprobante(id.toInt());
        const int tipo = ValorSQL(QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id),
            kPropietario, QStringLiteral("MyQGen"))
                             .toInt();
        if (!SCRemitos.contiene(tipo))
            noRemitos << id;
    }
    const double total = GetTotalComprobantes(noRemitos.join(u','));
    r.resumen.alto = 100;
    // The captions end where the Unidades column starts; the package total then sits under Bultos
    // and the unit total, one line lower, under Unidades.
    r.resumen.Agregar(Etiqueta({ xs.value(2) - 100, 0, 100, 14 }, QStringLiteral("Total Bultos"), Qt::AlignRight | Qt::AlignVCenter));
    r.resumen.Agregar(Etiqueta({ xs.value(3), 0, 90, 14 }, QString::number(bultos, 'f', 2), Qt::AlignRight | Qt::AlignVCenter)
                          .Nombre(QStringLiteral("TotalBultos")));
    r.resumen.Agregar(Etiqueta({ xs.value(2) - 100, 14, 100, 14 }, QStringLiteral("Total Unid"), Qt::AlignRight | Qt::AlignVCenter));
    r.resumen.Agregar(Etiqueta({ xs.value(2), 14, 90, 14 }, QString::number(unidades, 'f', 2), Qt::AlignRight | Qt::AlignVCenter)
                          .Nombre(QStringLiteral("TotalUnid")));
    r.resumen.Agregar(Etiqueta({ 0, 32, 720, 14 }, LineaAEntregar(r, d.vuelto, total)).Nombre(QStringLiteral("TotalAEntregar")));
    r.resumen.Agregar(Etiqueta({ 0, 48, 720, 14 }, QStringLiteral("Observación : ") + d.comentario)
                          .Nombre(QStringLiteral("Observacion"))
                          .Multilinea());
    // Each name is followed by the separator, the last one included: "A ; B ; ".
    QString lista;
    for (const QString& n : nombres)
        lista += n + QStringLiteral(" ; ");
    r.resumen.Agregar(Etiqueta({ 0, 64, 720, 14 },
        QStringLiteral("Comprobantes Intervinientes (%1) :").arg(GetCantComprobantesXIds(whereInIds)) + u' ' + lista)
                          .Nombre(QStringLiteral("Comprobantes"))
                          .Multilinea());
    salida << Componer(r, kSqlDetalle);
    return salida;
}

// An id of 0 is ignored, so the callers can pass the current row's id without checking it. The
// spreadsheet branch creates the detail table itself, while the preview leaves that to
// ComponerRepartoRpt.
void AbrirRepartosRpt(qint64 idReparto, bool enPlanilla)
{
    if (idReparto == 0)
        return;
    TDatosReparto d;
    if (!LeerReparto(idReparto, d))
        return;
    if (enPlanilla) {
        if (!CrearDetalle(idReparto, d.tipoAgrupaPor == 1))
            return;
        ConsultaSQL q(kPropietario, QStringLiteral("MyQRepDet"));
        // The spreadsheet keeps the readable columns; ids, codes and raw quantities stay out.
        if (!q.ejecutar(QStringLiteral("SELECT Fecha, CompStr, CodigoEmpresa, NombreEmpresa, NroCUIT, DireccionEntrega, "
                                       "LocalidadEntrega, ProvinciaEntrega, CodVendedor, Total, Peso, Comentario, Imprime "
                                       "FROM (%1) AS X")
                    .arg(kSqlDetalle)))
            return;
        // The export receives a pointer to the query, so q must remain in scope during the call.
        ExportarConsultaAExcel(&q.query(), false, NombreArchivoValido(d.descripcion));
        return;
    }
    QString rubrosIn;
    // Article categories are asked for only when grouping by document, the one layout with the
    // filtered summary. Cancelling the choice does not cancel the report: the filter is emptied
    // and all the articles are printed.
    if (d.tipoAgrupaPor == 1) {
        QString rango;
        if (AbrirRubrosDeArticulos(rubrosIn, rango) != mrOk)
            rubrosIn.clear();
    }
    for (const TReporteCompuesto& r : ComponerRepartoRpt(idReparto, rubrosIn))
        PrevisualizarReporte(r);
}
