/*
 * Asks for the choices of a balance report, has the balances built and turns them into report
 * bands that go to the preview or the printer. The debit and credit lists run once per currency:
 * ArmaSaldosCtaCte builds the balances, ComponerSaldosDebeHaber reads them back and TSalida shows
 * the result. Because the composers read whatever balances were built last, each report has to be
 * composed before the next build. The general balances follow the same order once, with every
 * currency in one landscape list.
 */
#include "CtaCteRptSaldos.h"

#include "ClaseEmpresa.h"
#include "ClasesEmpresas.h"
#include "DlgFecha.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "EmpresasCategorias.h"
#include "EmpresasCategoriasABM.h"
#include "EmpresasCodigo.h"
#include "MovimientosAIncluir.h"
#include "ZtWinReg.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QSqlQueryModel>

namespace {

// Height of one text line in the summary band; the band heights derive from it, so 13 + 8 = 21
// holds a line that starts at 4 and ends at 17.
constexpr qreal kAlto = 13;

// The rows of a statement, read whole so they can be counted before anything is shown.
std::unique_ptr<QSqlQueryModel> Filas(const QString& sql, const QString& componente)
{
    auto m = std::make_unique<QSqlQueryModel>();
    DtMod->AbrirModelo(m.get(), sql, componente);
    // A driver that does not report the result size loads rows in blocks of 256, so without this
    // loop rowCount() would give 256 for a result of 600 companies.
    while (m->canFetchMore())
        m->fetchMore();
    return m;
}

// Adds the title, print date and page number shared by both layouts. It runs before
// AgregarColumnas.
void Cabecera(TReporte& r, const QString& titulo)
{
    EncabezadoReporte(r);
    r.bandaTitulo.alto = 20;
    // The title must stay multiline: the report per seller puts the seller's code and name after a
    // line break.
    r.bandaTitulo.Agregar(
        Etiqueta(QRectF(0, 0, 0, 16), titulo).Negrita().Multilinea().Nombre(QStringLiteral("Titulo")));
    r.encabezadoPagina.Agregar(
        DatoSistema(QRectF(0, 0, 200, 12), TDatoSistema::FechaImpresion, QStringLiteral("Fecha : ")));
    // Raises the page header to 14 at least, so the 12-high date fits, yet keeps a taller height
    // that was already set.
    r.encabezadoPagina.alto = std::max<qreal>(r.encabezadoPagina.alto, 14);
    r.piePagina.Agregar(DatoSistema(QRectF(0, 4, 0, 12), TDatoSistema::NroPagina, QStringLiteral("Página "),
        Qt::AlignRight | Qt::AlignVCenter));
}

void Cantidad(TReporte& r)
{
    r.resumen.Agregar(Etiqueta(QRectF(0, 4, 130, kAlto), QStringLiteral("Cantidad de Empresas :")).Negrita());
    // Counts rows rather than adding a field, hence the empty field name.
    r.resumen.Agregar(Total(QRectF(130, 4, 50, kAlto), TTotal::Cuenta, QString(), TAmbitoTotal::Reporte)
                          .Negrita()
                          .Nombre(QStringLiteral("Cantidad")));
}

// The reports of one run go to the preview, or all to the printer chosen once.
struct TSalida {
    // Starts as true, so a plain TSalida() previews without asking for a printer.
    bool previsualizar = true;
    std::unique_ptr<QPrinter> impresora;

    // Returns false when the print dialog is cancelled. The printer object exists by then, so the
    // caller must stop: with the preview off, emitir would print to it anyway.
    bool elegirImpresora()
    {
        impresora = std::make_unique<QPrinter>();
        QPrintDialog dlg(impresora.get(), QApplication::activeWindow());
        return dlg.exec() == QDialog::Accepted;
    }
    // Falls back to the preview when no printer was created, even if printing was requested.
    void emitir(const TReporteCompuesto& rep) const
    {
        if (previsualizar || !impresora)
            PrevisualizarReporte(rep, QApplication::activeWindow());
        else
            ImprimirReporte(rep, impresora.get());
    }
};

// An empty set and a set holding '*' both mean no restriction by class, so both read "Todas".
QString NombreClases(const SetOfClasesEmpresas& clases)
{
    return clases.estaVacio() || clases.contiene('*') ? QStringLiteral("Todas")
                                                      : GetNombreClaseEmpresa(clases);
}

// Proposes the server's date, not the workstation's. The argument is overwritten even when the
// dialog is cancelled, so callers leave on false.
bool PideFecha(QDate& fecha)
{
    fecha = GetFechaHoraServidor().date();
    return AbrirDlgFecha(QStringLiteral("Saldos al "), fecha) == mrOk;
}

// Shows the selection only when the setting is on; otherwise the result is an empty list of points
// of sale.
QString PtosVtaElegidos()
{
    QString ids;
    if (LeerIniSI(SeccionIni(), QStringLiteral("FiltraPorPuntosDeVentasEnCtaCte")))
        SeleccionarPtosVtaAIncluir(ids);
    return ids;
}

// One report per currency found: a notice first when there are several; false when none was shown.
bool EmitirPorDivisa(TFiltroSaldosCtaCte& f, const QList<QChar>& divisas,
    const std::function<QString(QChar)>& titulo, const TSalida& salida)
{
    bool alguno = false;
    for (const QChar d : divisas) {
        // Rebuilds the balances for this currency. Composing must follow at once, since the next
        // turn builds others in their place.
        if (!ArmaSaldosCtaCte(f, d))
            continue;
        int filas = 0;
        const TReporteCompuesto rep = ComponerSaldosDebeHaber(f, titulo(d), &filas);
        // A currency without companies on this side of the balance is skipped, so no blank report
        // comes out. With two currencies and rows in one of them, a single report is emitted and
        // the result is true.
        if (filas == 0)
            continue;
        salida.emitir(rep);
        alguno = true;
    }
    return alguno;
}

void AvisoDivisas(const QList<QChar>& divisas)
{
    if (divisas.size() > 1)
        MsjInfo(QStringLiteral(
            "Se encontraron movimientos en distintas divisas.\rPor esta razón se generará un informe "
            "por cada una de estas."));
}

} // namespace

// Takes the debit or credit side from f.alDebe, which sets both the heading and the query's
// filter. The count is written before composing, and callers use it to drop a report with no rows.
TReporteCompuesto ComponerSaldosDebeHaber(const TFiltroSaldosCtaCte& f, const QString& titulo, int* filas)
{
    TReporte r;
    r.titulo = f.alDebe ? QStringLiteral("Saldos al Debe") : QStringLiteral("Saldos al Haber");
    Cabecera(r, titulo);
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const QList<TColumnaReporte> columnas { { QStringLiteral("Código"), QStringLiteral("Codigo"), 60,
                                                TFormatoCampo::Texto },
        { QStringLiteral("Empresa"), QStringLiteral("Nombre"), 190, TFormatoCampo::Texto },
        { QStringLiteral("Teléfono"), QStringLiteral("Telefono"), 90, TFormatoCampo::Texto },
        { QStringLiteral("Contacto"), QStringLiteral("Contacto"), 90, TFormatoCampo::Texto },
        { QStringLiteral("Clase"), QStringLiteral("ClaseSTR"), 60, TFormatoCampo::Texto },
        { QStringLiteral("Saldo"), QStringLiteral("Saldo"), 80, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true },
        { QStringLiteral("F.Ult.Oper"), QStringLiteral("FechaUltimaOper"), 60, TFormatoCampo::Fecha } };
    const QList<qreal> xs = AgregarColumnas(r, columnas, negrita);
    r.resumen.alto = kAlto + 8;
    r.resumen.Agregar(Linea(0, 1, 0));
    Cantidad(r);
    // xs[5] is the left edge of the "Saldo" column, the sixth in the list. Adding or moving a
    // column before it means changing this index, or the total lands under another column.
    r.resumen.Agregar(
        Total(QRectF(xs[5], 4, 80, kAlto), TTotal::Suma, QStringLiteral("Saldo"), TAmbitoTotal::Reporte)
            .Formato(TFormatoCampo::Importe)
            .Negrita()
            .Nombre(QStringLiteral("TotalSaldo")));
    const auto m = Filas(SqlSaldosCtaCte(f), QStringLiteral("MyQSaldosDebeHaber"));
    if (filas)
        *filas = m->rowCount();
    // The source reads from the local model, so the report has to be composed before this function
    // returns.
    auto fuente = FuenteDeModelo(*m);
    return ComponerReporte(r, *fuente);
}

TReporteCompuesto ComponerSaldosGenerales(const QString& titulo, int* filas)
{
    TReporte r;
    r.titulo = QStringLiteral("Saldos Generales");
    // The column widths add up to 860 here, against 630 in the debit and credit lists.
    r.orientacion = QPageLayout::Landscape;
    Cabecera(r, titulo);
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    const QList<TColumnaReporte> columnas { { QStringLiteral("Código"), QStringLiteral("Codigo"), 60,
                                                TFormatoCampo::Texto },
        { QStringLiteral("Empresa"), QStringLiteral("Nombre"), 200, TFormatoCampo::Texto },
        { QStringLiteral("C.U.I.T."), QStringLiteral("Cuit"), 80, TFormatoCampo::Texto },
        { QStringLiteral("Teléfono"), QStringLiteral("Telefono"), 90, TFormatoCampo::Texto },
        { QStringLiteral("Contacto"), QStringLiteral("Contacto"), 100, TFormatoCampo::Texto },
        { QStringLiteral("Ult.Oper"), QStringLiteral("FechaUltimaOper"), 60, TFormatoCampo::Fecha },
        { QStringLiteral("Clase"), QStringLiteral("ClaseSTR"), 70, TFormatoCampo::Texto },
        { QStringLiteral("Debe"), QStringLiteral("Debe"), 85, TFormatoCampo::Importe, derecha, true },
        { QStringLiteral("Haber"), QStringLiteral("Haber"), 85, TFormatoCampo::Importe, derecha, true },
        { QStringLiteral("Div"), QStringLiteral("DivisaAbrev"), 30, TFormatoCampo::Texto } };
    const QList<qreal> xs = AgregarColumnas(r, columnas, negrita);
    r.resumen.alto = kAlto + 8;
    r.resumen.Agregar(Linea(0, 1, 0));
    Cantidad(r);
    // Takes the positions from the column list itself, so unlike the fixed index of the other list
    // it follows a change in the columns.
    AgregarTotales(
        r.resumen, columnas, xs, QStringLiteral("Total"), QString(), TAmbitoTotal::Reporte, kAlto + 6);
    const auto m = Filas(SqlSaldosGenerales(), QStringLiteral("MyQSaldosGenerales"));
    if (filas)
        *filas = m->rowCount();
    auto fuente = FuenteDeModelo(*m);
    return ComponerReporte(r, *fuente);
}

// Cancelling the date or the class ends the run, while cancelling the category only leaves the
// list without that filter. Currencies are looked up after all the choices, since they depend on
// the filter.
void AbrirCtaCteRptSDebeHaber(bool alDebe, bool filtraXClaseEmpresa)
{
    TFiltroSaldosCtaCte f;
    f.alDebe = alDebe;
    if (!PideFecha(f.hasta))
        return;
    // '*' stands for all classes and is what remains when no class is asked for.
    f.clases.incluir('*');
    if (filtraXClaseEmpresa && AbrirClaseEmpresa(f.clases) != mrOk)
        return;
    quint16 idCat = 0;
    if (AbrirEmpresasCategoriasABM(QStringLiteral("Seleccione una Categoria"), false, idCat) == mrOk)
        f.idCategoria = idCat;
    f.idsPtosVta = PtosVtaElegidos();
    f.porNombre = ConfirmaSiNo(QStringLiteral("Listado Ordenado por Nombre de Empresa?"));
    const QString t = QStringLiteral("Saldos al ")
        + (alDebe ? QStringLiteral("Debe") : QStringLiteral("Haber")) + QStringLiteral(" al ")
        + f.hasta.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" de Clase ")
        + NombreClases(f.clases);
    const QList<QChar> divisas = DivisasSaldosCtaCte(f);
    if (divisas.isEmpty()) {
        MsjSinResultado(0);
        return;
    }
    AvisoDivisas(divisas);
    const QString categoria = f.idCategoria != 0
        ? QStringLiteral(" Cat.: ") + GetNombreCategoriaEmpresa(f.idCategoria)
        : QString();
    // The empty-result message appears only when no currency gave a report; one that did is enough
    // to suppress it.
    if (!EmitirPorDivisa(
            f, divisas, [&](QChar d) { return t + QStringLiteral(" en ") + NombreDivisa(d) + categoria; },
            TSalida()))
        MsjSinResultado(0);
}

// Emits one report per currency and seller: two currencies and three sellers give up to six. The
// output is chosen once, before the loops, and used for all of them.
void AbrirCtaCteRptSDebeHaberXVendedor()
{
    TFiltroSaldosCtaCte f;
    f.alDebe = true;
    f.clases.incluir('*');
    if (!PideFecha(f.hasta))
        return;
    f.idsPtosVta = PtosVtaElegidos();
    f.porNombre = ConfirmaSiNo(QStringLiteral("Listado Ordenado por Nombre de Empresa?"));
    const QString t = QStringLiteral("Saldos al Debe al ") + f.hasta.toString(QStringLiteral("dd-MM-yyyy"));
    // 0 asks VendedoresCtaCte for all sellers; another value limits the run to that one.
    int unVendedor = 0;
    if (!ConfirmaSiNo(QStringLiteral("de todos los vendedores?"))) {
        TREmpresa v;
        SetOfClasesEmpresas vendedores;
        vendedores.incluir('V');
        if (AbrirEmpresasCodigo(QStringLiteral("Vendedor"), v, false, vendedores) != mrOk)
            return;
        unVendedor = v.IdEmpresa;
    }
    TSalida salida;
    salida.previsualizar = ConfirmaSiNo(QStringLiteral("Desea previsualizar los Informes?"));
    const QList<int> vendedores = VendedoresCtaCte(unVendedor);
    if (vendedores.isEmpty()) {
        MsjInfo(QStringLiteral("No se encuentran vendedores disponibles"));
        return;
    }
    // Comes after the check for sellers, so the print dialog does not open when there is nothing
    // to run.
    if (!salida.previsualizar && !salida.elegirImpresora())
        return;
    // f.idVendedor is not set yet, so these are the currencies of all sellers together. A seller
    // with no balance in one of them is passed over by EmitirPorDivisa.
    const QList<QChar> divisas = DivisasSaldosCtaCte(f);
    AvisoDivisas(divisas);
    for (const QChar d : divisas)
        for (const int id : vendedores) {
            TREmpresa v;
            if (!LeerEmpresa(LeerEmpXId, id, v))
                continue;
            // The same filter is reused for each seller, so this must change before the balances
            // are built.
            f.idVendedor = id;
            EmitirPorDivisa(
                f, { d },
                [&](QChar) {
                    return t + QStringLiteral(" en ") + NombreDivisa(d) + QStringLiteral("\n Vendedor : ")
                        + v.Codigo + QStringLiteral(" - ") + v.Nombre;
                },
                salida);
        }
}

// The caller supplies the classes and no date is asked for, so f.hasta keeps the filter's default.
// The currency is named in the title only when there are several.
void AbrirCtaCteRptSDebeHaberClases(bool alDebe, const SetOfClasesEmpresas& clases)
{
    TFiltroSaldosCtaCte f;
    f.alDebe = alDebe;
    f.clases = clases;
    f.porNombre = ConfirmaSiNo(QStringLiteral("Listado Ordenado por Nombre de Empresa?"));
    const QString t
        = QStringLiteral("Saldos al ") + (alDebe ? QStringLiteral("Debe") : QStringLiteral("Haber"));
    const QList<QChar> divisas = DivisasSaldosCtaCte(f);
    AvisoDivisas(divisas);
    EmitirPorDivisa(
        f, divisas,
        [&](QChar d) { return divisas.size() > 1 ? t + QStringLiteral(" en ") + NombreDivisa(d) : t; },
        TSalida());
}

// Cancelling the class dialog does not stop the report: it goes on with all classes.
void AbrirCtaCteRptSaldos()
{
    QDate hasta;
    if (!PideFecha(hasta))
        return;
    SetOfClasesEmpresas clases;
    // A null character means all classes. The report takes a single class, so of a larger
    // selection only the one given by ConjuntoPrimero counts.
    QChar clase;
    if (AbrirClaseEmpresa(clases) == mrOk && !clases.estaVacio() && !clases.contiene('*'))
        clase = QChar(ConjuntoPrimero(clases));
    const bool conAnuladas = ConfirmaSiNo(QStringLiteral("Incluye Empresas Anuladas?."));
    // Rebuilt from the single class used, so the title names what was filtered and not the whole
    // selection; left empty, it reads "Todas".
    SetOfClasesEmpresas elegida;
    if (!clase.isNull())
        elegida.incluir(clase.unicode());
    const QString titulo = QStringLiteral("Saldos Generales de Ctas Ctes")
        + (conAnuladas ? QString() : QStringLiteral(" Sin Anuladas")) + QStringLiteral(" al ")
        + hasta.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" de Clase ") + NombreClases(elegida);
    if (!ArmaSaldosGenerales(clase, conAnuladas, hasta))
        return;
    int filas = 0;
    const TReporteCompuesto rep = ComponerSaldosGenerales(titulo, &filas);
    if (filas == 0) {
        MsjSinResultado(0);
        return;
    }
    PrevisualizarReporte(rep, QApplication::activeWindow());
}
