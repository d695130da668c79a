/*
 * Builds and previews two cheque reports: a landscape list of cheques whose variant depends on a
 * type from 0 to 9, and a summary by company of past, portfolio and delivered cheques. Each has an
 * opening function that asks for the filters, runs the query and previews, and a composing
 * function that lays out the bands and fills them from any TFuenteReporte. Composition goes
 * through a counting source, and that count is what tells the opening function afterwards whether
 * there was anything to show. Cancelling a filter dialog ends the process before the query.
 */
#include "ChequesRpt.h"

#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DlgFecha.h"
#include "DtModCheques.h"
#include "EmpresasCodigo.h"
#include "EmpresasMuestra.h"
#include "FechaDesdeHasta.h"
#include "FuentesInformes.h"
#include "GanchosDialogos.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"

#include <QSqlQuery>
#include <tuple>

namespace {

// Height of one text row; the header, detail and summary bands all derive their positions and
// heights from it.
constexpr qreal kFila = 12;
const QString kMarca = QStringLiteral("√");

// Describes a column once for its caption and its value. x and ancho are in the report's layout
// units, and derecha aligns both to the right. Captions are read as UTF-8 because they may carry
// accents.
struct TCol {
    const char* titulo;
    const char* campo;
    qreal x;
    qreal ancho;
    TFormatoCampo formato;
    bool derecha;
};

// Adds the caption to the column header and the field to the detail with the same rectangle, so
// they line up. The detail element is named after its field; formatear, if given, turns the value
// into the printed text.
void AgregarColumna(TReporte& r, const QFont& negrita, const TCol& c,
    std::function<QString(const QVariant&)> formatear = {})
{
    const QRectF rect(c.x, 0, c.ancho, kFila);
    const Qt::Alignment al = c.derecha ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    // An empty caption adds no header element, as with the narrow EnCtaBco column.
    if (*c.titulo)
        r.encabezadoColumnas.Agregar(Etiqueta(rect, QString::fromUtf8(c.titulo), al).Fuente(negrita));
    TElementoBanda e = Campo(rect, QString::fromLatin1(c.campo), c.formato, al);
    e.nombre = QString::fromLatin1(c.campo);
    e.formatear = std::move(formatear);
    r.detalle.Agregar(e);
}

void Titulo(TReporte& r, const QString& reporte, const QString& pagina)
{
    // The title is stored before EncabezadoReporte receives the report, so it is already there
    // when the heading is built.
    r.titulo = reporte;
    EncabezadoReporte(r);
    r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 0, 18), pagina, Qt::AlignHCenter | Qt::AlignVCenter)
                              .Negrita()
                              .Nombre(QStringLiteral("LblTitulo")));
    r.bandaTitulo.alto = 22;
}

QString Fecha(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// Lays out the list and composes it. The type changes two things: 3 adds the portfolio column and
// 1 adds the figures to deposit today. cantidad may be null when the caller does not need the
// count.
TReporteCompuesto ComponerChequesRpt(const TParamChequesRpt& p, TFuenteReporte& fuente, int* cantidad)
{
    TReporte r;
    r.orientacion = QPageLayout::Landscape;
    QString tituloReporte;
    QString tituloPagina;
    TitulosChequesRpt(p, tituloReporte, tituloPagina);
    Titulo(r, tituloReporte, tituloPagina);
    QFont negrita = r.fuente;
    negrita.setBold(true);

    // A true value prints the mark and a false one leaves the cell blank.
    const auto marca = [](const QVariant& v) { return v.toBool() ? kMarca : QString(); };
    // Returns a function that joins voucher type and number: type A with number 15 prints "A 15",
    // and an empty type prints nothing even if there is a number. The field names are captured by
    // value because the function runs during composition, when the arguments passed here no longer
    // exist.
    const auto comp = [](const QString& tipo, const QString& nro) {
        return [tipo, nro](const TFilaReporte& f) {
            const QString t = f.Valor(tipo).toString();
            return t.isEmpty() ? QVariant(QString()) : QVariant(t + u' ' + f.Valor(nro).toString());
        };
    };
    // Each column starts a little after the previous one ends: the first covers 0 to 42 and the
    // second begins at 44. Widening one means moving those to its right, including the fixed
    // positions used after this table.
    const TCol cols[] = { { "Nro.Int.", "NroInterno", 0, 42, TFormatoCampo::Texto, false },
        { "F.Ingreso", "FechaRecibido", 44, 48, TFormatoCampo::Fecha, false },
        { "F.Deposito", "FechaDeposito", 94, 48, TFormatoCampo::Fecha, false },
        { "Nro Cheque", "NroCheque", 144, 55, TFormatoCampo::Texto, false },
        { "Cod.Banco", "CodigoBanco", 201, 45, TFormatoCampo::Texto, false },
        { "Banco", "Banco", 248, 80, TFormatoCampo::Texto, false },
        { "Recibido De", "RecibidoDe", 330, 95, TFormatoCampo::Texto, false },
        { "Importe", "Importe", 427, 62, TFormatoCampo::Importe, true },
        { "Entregado A", "EntregadoA", 493, 85, TFormatoCampo::Texto, false },
        { "F.Egreso", "FechaEgreso", 580, 48, TFormatoCampo::Fecha, false },
        { "", "EnCtaBco", 630, 8, TFormatoCampo::Texto, false } };
    for (const TCol& c : cols)
        AgregarColumna(r, negrita, c);
    const auto compCol = [&](qreal x, const char* nombre, const QString& tipo, const QString& nro) {
        r.encabezadoColumnas.Agregar(Etiqueta(QRectF(x, 0, 78, kFila), QStringLiteral("Comp.Nro")).Fuente(negrita));
        r.detalle.Agregar(CampoCalculado(QRectF(x, 0, 78, kFila), comp(tipo, nro), TFormatoCampo::Texto)
                              .Nombre(QString::fromLatin1(nombre)));
    };
    compCol(640, "CompIngreso", QStringLiteral("ComprobanteIngresoTipo"), QStringLiteral("ComprobanteIngresoNro"));
    compCol(720, "CompEgreso", QStringLiteral("ComprobanteEgresoTipo"), QStringLiteral("ComprobanteEgresoNro"));
    // The first free position after the second voucher column, which ends at 720 + 78 = 798.
    qreal x = 800;
    // The extra column pushes the ones after it: Clase starts at 842 instead of 800, and No a la
    // Orden at 904 instead of 862.
    if (p.tipo == 3) {
        AgregarColumna(r, negrita, { "En Cartera", "EnCartera", x, 40, TFormatoCampo::Texto, false }, marca);
        x += 42;
    }
    // The query gives the class as a number, so the cell is calculated to print its name.
    r.detalle.Agregar(CampoCalculado(
        QRectF(x, 0, 60, kFila), [](const TFilaReporte& f) { return GetNombreClaseCheque(quint8(f.Valor(QStringLiteral("Clase")).toUInt())); },
        TFormatoCampo::Texto)
                          .Nombre(QStringLiteral("Clase")));
    r.encabezadoColumnas.Agregar(Etiqueta(QRectF(x, 0, 60, kFila), QStringLiteral("Clase")).Fuente(negrita));
    AgregarColumna(r, negrita, { "No a la Orden", "NoALaOrden", x + 62, 55, TFormatoCampo::Texto, false }, marca);
    r.encabezadoColumnas.Agregar(Linea(0, kFila + 1, 0));
    // Leaves room for the line drawn at 13 under the captions: 12 + 3 = 15.
    r.encabezadoColumnas.alto = kFila + 3;
    r.detalle.alto = kFila;

    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(Etiqueta(QRectF(248, 3, 150, kFila), QStringLiteral("Cantidad de Cheques :")).Fuente(negrita));
    r.resumen.Agregar(Total(QRectF(400, 3, 25, kFila), TTotal::Cuenta, QString(), TAmbitoTotal::Reporte)
                          .Fuente(negrita)
                          .Nombre(QStringLiteral("CantTotCheques")));
    r.resumen.Agregar(Etiqueta(QRectF(248, 3 + kFila, 150, kFila), QStringLiteral("Total Importe :")).Fuente(negrita));
    // Kept in a variable so that its format can be set to an amount before it joins the band.
    TElementoBanda total = Total(QRectF(400, 3 + kFila, 89, kFila), TTotal::Suma, QStringLiteral("Importe"), TAmbitoTotal::Reporte);
    total.formato = TFormatoCampo::Importe;
    r.resumen.Agregar(total.Fuente(negrita).Nombre(QStringLiteral("ImpTotal")));
    r.resumen.alto = 3 + 2 * kFila;
    // Two more summary rows go below the count and the total, from y = 3 + 24 = 27, and the band
    // grows to 27 + 24 = 51. If the height were not raised, the new rows would fall outside it.
    if (p.tipo == 1) {
        const qreal y = 3 + 2 * kFila;
        r.resumen.Agregar(Etiqueta(QRectF(190, y, 208, kFila), QStringLiteral("Cantidad de Cheques a Depositar Hoy :"))
                              .Fuente(negrita));
        // This figure and the next are read from fields of the row, not added up here, so the
        // query for type 1 has to supply both of them.
        r.resumen.Agregar(CampoCalculado(QRectF(400, y, 25, kFila),
            [](const TFilaReporte& f) { return f.Valor(QStringLiteral("CantDepoHoy")); }, TFormatoCampo::Entero,
            Qt::AlignRight | Qt::AlignVCenter)
                              .Fuente(negrita)
                              .Nombre(QStringLiteral("CantDepoHoy")));
        r.resumen.Agregar(Etiqueta(QRectF(190, y + kFila, 208, kFila), QStringLiteral("Total en Cheques a Depositar Hoy :"))
                              .Fuente(negrita));
        r.resumen.Agregar(CampoCalculado(QRectF(400, y + kFila, 89, kFila),
            [](const TFilaReporte& f) { return f.Valor(QStringLiteral("TotalDepoHoy")).toDouble(); },
            TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter)
                              .Fuente(negrita)
                              .Nombre(QStringLiteral("TotalDepoHoy")));
        r.resumen.alto = y + 2 * kFila;
    }
    // The wrapper counts the rows as the composer takes them, so the count can be read only after
    // ComponerReporte returns.
    FuenteContada contada(fuente);
    TReporteCompuesto rep = ComponerReporte(r, contada);
    if (cantidad)
        *cantidad = contada.cantidad;
    return rep;
}

// Asks only for what the type needs: a company for 3 and 4, one date for 2, no date for 1, a range
// of dates for the rest, and a bank from 5 up. A dialog that does not return mrOk ends it without
// running the query.
void AbrirChequesRpt(quint8 Tipo)
{
    if (Tipo > 9)
        return;
    TParamChequesRpt p;
    p.tipo = Tipo;
    if (Tipo == 3 || Tipo == 4) {
        if (AbrirEmpresasCodigo(QString(), p.empresa, true, SetOfClasesEmpresas {}) != mrOk)
            return;
    }
    if (Tipo == 2) {
        // The server's date is the value proposed; the dialog writes the user's choice into the
        // same field.
        p.desde = GanchosDialogos::FechaServidor();
        if (AbrirDlgFecha(QStringLiteral("Fecha Historico En Cartera"), p.desde) != mrOk)
            return;
    } else if (Tipo != 1) {
        if (AbrirFechaDesdeHasta(QStringLiteral("Cheques Entre Fechas"), p.desde, p.hasta) != mrOk)
            return;
    }
    // Answering no is not a cancellation here: the report goes on with the flag false.
    if (Tipo == 3 || Tipo == 4)
        p.porFechaDeposito = ConfirmaSiNo(QStringLiteral("Por Fecha Deposito ?."));
    if (Tipo >= 5) {
        if (AbrirEmpresasCodigo(QString(), p.banco, false, SetOfClasesEmpresas { 'B' }) != mrOk)
            return;
    }
    // q stays in this scope until composition has ended, as the source reads its rows from this
    // query.
    ConsultaSQL q(QStringLiteral("FrmChequesRpt"), QStringLiteral("MyQCheques"));
    if (!q.ejecutar(SqlChequesRpt(p)))
        return;
    auto fuente = FuenteDeQuery(q.query());
    int cantidad = 0;
    const TReporteCompuesto rep = ComponerChequesRpt(p, *fuente, &cantidad);
    // Whether the list is empty is known only once it has been composed, so the message comes
    // after that step and before the preview.
    if (MsjSinResultado(cantidad))
        return;
    PrevisualizarReporte(rep, PropietarioDialogo());
}

// Lays out one row per company with three pairs of count and amount. The column header has two
// levels, because the captions Cantidad and Total repeat and only the group above tells them
// apart.
TReporteCompuesto ComponerRptChequesRiesgoFinanciero(const QString& titulo, TFuenteReporte& fuente, int* cantidad)
{
    TReporte r;
    Titulo(r, titulo, titulo);
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const TCol cols[] = { { "Código", "CodigoRecibidoDe", 0, 55, TFormatoCampo::Texto, false },
        { "Empresa", "RecibidoDe", 57, 170, TFormatoCampo::Texto, false },
        { "Cantidad", "CantTotChq", 229, 45, TFormatoCampo::Entero, true },
        { "Total", "TotImpCheques", 276, 70, TFormatoCampo::Importe, true },
        { "Cantidad", "CantEnCartera", 350, 45, TFormatoCampo::Entero, true },
        { "Total", "TotEnCartera", 397, 70, TFormatoCampo::Importe, true },
        { "Cantidad", "CantEntregados", 471, 45, TFormatoCampo::Entero, true },
        { "Total", "ImpEntregados", 518, 70, TFormatoCampo::Importe, true } };
    // The group captions over the column captions.
    const auto grupo = [&](qreal x, const char* texto) {
        // The width of 117 spans a pair of columns: the first goes from 229 to 276 + 70 = 346. The
        // other two pairs measure the same, so one width centres all three captions.
        r.encabezadoColumnas.Agregar(
            Etiqueta(QRectF(x, 0, 117, kFila), QString::fromUtf8(texto), Qt::AlignHCenter | Qt::AlignVCenter).Fuente(negrita));
    };
    grupo(229, "Historicos");
    grupo(350, "En Cartera");
    grupo(471, "Entregados A Vencer");
    for (const TCol& c : cols) {
        // The captions go on the second header row, under the groups, while the values start at 0
        // in their own band. AgregarColumna puts both at 0, so it does not serve here.
        const QRectF rect(c.x, kFila, c.ancho, kFila);
        const Qt::Alignment al = c.derecha ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        r.encabezadoColumnas.Agregar(Etiqueta(rect, QString::fromUtf8(c.titulo), al).Fuente(negrita));
        r.detalle.Agregar(Campo(QRectF(c.x, 0, c.ancho, kFila), QString::fromLatin1(c.campo), c.formato, al)
                              .Nombre(QString::fromLatin1(c.campo)));
    }
    r.encabezadoColumnas.Agregar(Linea(0, 2 * kFila + 1, 0));
    r.encabezadoColumnas.alto = 2 * kFila + 3;
    r.detalle.alto = kFila;
    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(Etiqueta(QRectF(57, 3, 100, kFila), QStringLiteral("Totales")).Fuente(negrita));
    // Only these two amounts are totalled. 397 and 518 repeat the positions of their columns in
    // the table above and must move with them.
    for (const auto& [x, col, nombre] : { std::tuple { 397.0, "TotEnCartera", "TotalesEnCartera" },
             std::tuple { 518.0, "ImpEntregados", "TotalesEntregados" } }) {
        TElementoBanda t = Total(QRectF(x, 3, 70, kFila), TTotal::Suma, QString::fromLatin1(col), TAmbitoTotal::Reporte);
        t.formato = TFormatoCampo::Importe;
        r.resumen.Agregar(t.Fuente(negrita).Nombre(QString::fromLatin1(nombre)));
    }
    r.resumen.alto = kFila + 6;
    FuenteContada contada(fuente);
    TReporteCompuesto rep = ComponerReporte(r, contada);
    if (cantidad)
        *cantidad = contada.cantidad;
    return rep;
}

// Asks for the range of dates and an optional bank, then composes and previews the summary.
void AbrirRptChequesRiesgoFinanciero()
{
    const QDate hoy = GanchosDialogos::FechaServidor();
    // The range proposed runs 364 days to each side of the server's date, 729 days counting both
    // ends.
    QDate desde = hoy.addDays(-364);
    QDate hasta = hoy.addDays(364);
    if (AbrirFechaDesdeHasta(QStringLiteral("Cheques entre Fechas"), desde, hasta) != mrOk)
        return;
    // Stays at 0 when the user declines the filter, and the query receives it like that. Accepting
    // the filter and then leaving the bank list without choosing ends the report instead of
    // running it unfiltered.
    int idBanco = 0;
    if (ConfirmaSiNo(QStringLiteral("Desea Filtrar Por Entidad Receptora?."))) {
        TREmpresa banco;
        if (AbrirEmpresasMuestra(QStringLiteral("Seleccione un Banco"), EmpOrdXNombre, false, banco,
                SetOfClasesEmpresas { 'B' })
            != mrOk)
            return;
        idBanco = banco.IdEmpresa;
    }
    // Built after the dialog, so that it carries the dates the user left and not the ones
    // proposed.
    const QString titulo = QStringLiteral("Riesgo Fianciero Cheques por Fecha Depósito entre el entre el ")
        + Fecha(desde) + QStringLiteral(" y ") + Fecha(hasta);
    ConsultaSQL q(QStringLiteral("FrmRptChequesRiesgoFinanciero"), QStringLiteral("MyQChequesRiesgoFinanciero"));
    if (!q.ejecutar(SqlChequesRiesgoFinanciero(desde, hasta, idBanco)))
        return;
    auto fuente = FuenteDeQuery(q.query());
    int cantidad = 0;
    const TReporteCompuesto rep = ComponerRptChequesRiesgoFinanciero(titulo, *fuente, &cantidad);
    if (MsjSinResultado(cantidad))
        return;
    PrevisualizarReporte(rep, PropietarioDialogo());
}
