/*
 * Checks the sales documents of one point of sale over a period and prints the findings. The
 * opening function collects dates, point of sale and amount limits into one parameter object, and
 * the composer runs the check with it. The findings are then read back from a temporary table in
 * their own order and poured into a two-band layout, one band for the lines and one for the total.
 * The missing count travels from the check into the layout as plain text, so the check has to run
 * before the layout is declared.
 */
#include "ComprobantesRptVerifica.h"

#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "FechaDesdeHasta.h"
#include "FloatDlg.h"
#include "PuntosDeVentasMuestra.h"
#include "ReporteListado.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QLocale>
#include <QSqlQuery>

namespace {

constexpr qreal kAlto = 11;
// The colour of active window borders, as the column headers have it.
const QColor kGris(0xD4, 0xD0, 0xC8);

bool esTitulo(const TFilaReporte& f)
{
    // Decides how a row is drawn: both fields of the detail band show the same column in the same
    // place, and opposite tests on this flag let just one of them appear.
    return f.Valor(QStringLiteral("EsTitulo")).toBool();
}

TReporte declarar(const QString& titulo, int faltantes)
{
    TReporte r = NuevoListado(titulo, titulo, QPageLayout::Portrait, {}).reporte;
    // The bands that came with the listing are emptied, then the detail and the summary are built
    // again below.
    r.encabezadoColumnas = {};
    r.totalesPagina = {};
    r.resumen = {};
    r.detalle = {};
    r.fuente = QFont(QStringLiteral("Arial"), 8);
    QFont negrita = r.fuente;
    negrita.setBold(true);

    // A heading in bold on a grey box; any other line plain on white.
    r.detalle.alto = kAlto + 2;
    r.detalle.Agregar(Rectangulo(QRectF(0, 1, 0, kAlto), kGris, 0).Visible(esTitulo));
    r.detalle.Agregar(Campo(QRectF(4, 1, 700, kAlto), QStringLiteral("Concepto"), TFormatoCampo::Texto)
                          .Fuente(negrita)
                          .Nombre(QStringLiteral("Titulo"))
                          .Visible(esTitulo));
    r.detalle.Agregar(Campo(QRectF(4, 1, 700, kAlto), QStringLiteral("Concepto"), TFormatoCampo::Texto)
                          .Nombre(QStringLiteral("Concepto"))
                          .Visible([](const TFilaReporte& f) { return !esTitulo(f); }));

    r.resumen.alto = kAlto + 8;
    r.resumen.Agregar(Linea(0, 2, 0));
    const QString leyenda = QStringLiteral("Cantidad de Comprobantes Faltantes :");
    // The number is placed from the measured width of the bold label, so a changed wording cannot
    // run into it. A label measuring 180 gets a box of 186, and the number starts at 188.
    const qreal ancho = AnchoTextoReporte(negrita, leyenda) + 6;
    r.resumen.Agregar(Etiqueta(QRectF(0, 5, ancho, kAlto), leyenda).Fuente(negrita));
    r.resumen.Agregar(Etiqueta(QRectF(ancho + 2, 5, 60, kAlto), QString::number(faltantes))
                          .Fuente(negrita)
                          .Nombre(NombresListado::CantReng));
    return r;
}

} // namespace

TReporteCompuesto ComponerComprobantesRptVerifica(const TParamVerifica& p, int* lineas)
{
    int faltantes = 0;
    const QString titulo = QStringLiteral("Verificador de Comprobantes de Venta entre el ")
        + QLocale().toString(p.Desde, QLocale::ShortFormat) + QStringLiteral(" y ")
        + QLocale().toString(p.Hasta, QLocale::ShortFormat) + QStringLiteral(" del Punto Venta :")
        + GetNroPtoVta(p.IdPtoVta);
    QSqlQuery q;
    // If the check or the select fails, q stays an empty query and the listing is still composed
    // from it.
    if (VerificarComprobantes(p, faltantes)) {
        ConsultaSQL c(QStringLiteral("FrmComprobantesRptVerifica"), QStringLiteral("MyQCompVerifica"));
        c.query().setForwardOnly(true);
        if (c.ejecutar(QStringLiteral("SELECT * FROM TMP_Comprobantes_Errores ORDER BY Id_Verif")))
            q = c.tomar();
    }
    return ComponerListado(declarar(titulo, faltantes), q, lineas);
}

void AbrirComprobantesRptVerifica()
{
    TParamVerifica p;
    if (AbrirFechaDesdeHasta(QStringLiteral("Comprobantes Entre Fechas"), p.Desde, p.Hasta) != mrOk)
        return;
    quint16 pto = 0;
    // A point of sale of 0 counts as none chosen and ends the run, as a cancel does.
    if (AbrirPuntosDeVentasMuestra(Conjunto256 {}, pto, GetIdEntidadActiva()) != mrOk || !pto)
        return;
    p.IdPtoVta = pto;
    // A cancelled or zero amount leaves that check out.
    if (AbrirFloatDlg(QStringLiteral("Monto Mínimo Comprobante"), false, 2, p.Minimo) != mrOk)
        p.Minimo = 0;
    if (AbrirFloatDlg(QStringLiteral("Monto Máximo Comprobante"), false, 2, p.Maximo) != mrOk)
        p.Maximo = 0;
    int lineas = 0;
    const TReporteCompuesto r = ComponerComprobantesRptVerifica(p, &lineas);
    if (MsjSinResultado(lineas))
        return;
    PrevisualizarReporte(r, QApplication::activeWindow());
}
