/*
 * Lists collections or payments on screen, and composes that listing and two further reports: a
 * collector's operations and the debit balances by salesperson. The dialog gathers its choices in
 * one filter, loads the rows with it and then opens the model that feeds the grid, the sums and
 * the print. The report composers share one pattern: heading, columns, totals in the summary, then
 * composition over a row source. The functions that open the two further reports ask for their
 * parameters, run the query and preview only when rows were printed.
 */
#include "CobrosPagosMuestra.h"

#include "CobrosPagosMuestraDatos.h"
#include "ColumnasVisibles.h"
#include "ComprobantesABM.h"
#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DlgFecha.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "EmpresasCodigo.h"
#include "EmpresasMuestra.h"
#include "FechaDesdeHasta.h"
#include "FuentesInformes.h"
#include "GanchosDialogos.h"
#include "qmkDBGrid.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// An invalid date gives an empty text, so a missing date leaves a blank in the titles.
QString Fecha(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// titulo names the report and etiqueta is the line printed in its title band; the two may differ.
// The band is 22 high for a label of 18, which leaves 4 below it.
void Encabezado(TReporte& r, const QString& titulo, const QString& etiqueta)
{
    r.titulo = titulo;
    EncabezadoReporte(r);
    r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 0, 18), etiqueta, Qt::AlignHCenter | Qt::AlignVCenter)
                              .Negrita()
                              .Nombre(QStringLiteral("LblTitulo")));
    r.bandaTitulo.alto = 22;
}

// Auto-default is turned off because QDialog would otherwise let Enter press one of these buttons.
// padre owns the button; the layout only places it.
QPushButton* Boton(QWidget* padre, const char* texto, const char* nombre, QHBoxLayout* fila)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    fila->addWidget(b);
    return b;
}

// Changing a filter changes only the labels; the rows follow when consultar runs.
class TFrmCobrosPagosMuestra : public QDialog {
public:
    TFrmCobrosPagosMuestra()
        : m_modelo(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmCobrosPagosMuestra"));
        setWindowTitle(QStringLiteral("Consulta de Cobros y Pagos"));
        auto* principal = new QVBoxLayout(this);
        auto* fila1 = new QHBoxLayout;
        m_lblFechas = new QLabel(this);
        m_lblFechas->setObjectName(QStringLiteral("LblFechas"));
        fila1->addWidget(m_lblFechas);
        auto* fechas = Boton(this, "Periodo", "BtnFechas", fila1);
        auto* sinFechas = Boton(this, "Sin Fechas", "BtnSinFechas", fila1);
        fila1->addSpacing(20);
        m_cobros = new QRadioButton(QStringLiteral("Cobros"), this);
        m_cobros->setObjectName(QStringLiteral("RbCobros"));
        m_cobros->setChecked(true);
        auto* pagos = new QRadioButton(QStringLiteral("Pagos"), this);
        pagos->setObjectName(QStringLiteral("RbPagos"));
        fila1->addWidget(m_cobros);
        fila1->addWidget(pagos);
        fila1->addStretch(1);
        principal->addLayout(fila1);
        auto* fila2 = new QHBoxLayout;
        fila2->addWidget(new QLabel(QStringLiteral("Empresa :"), this));
        m_lblEmpresa = new QLabel(this);
        m_lblEmpresa->setObjectName(QStringLiteral("LblEmpresa"));
        m_lblEmpresa->setMinimumWidth(260);
        fila2->addWidget(m_lblEmpresa);
        auto* empresa = Boton(this, "Elegir Empresa", "BtnEmpresa", fila2);
        auto* todas = Boton(this, "Todas las Empresas", "BtnTodas", fila2);
        auto* consultar = Boton(this, "Consultar", "BtnConsultar", fila2);
        fila2->addStretch(1);
        principal->addLayout(fila2);

        m_grilla = new TqmkGrillaSumas(this);
        m_grilla->grilla()->setObjectName(QStringLiteral("GrdCobrosPagos"));
        // The grid is registered with the model before its companion is asked for, and the sums
        // widget then gets the companion's proxy, so that both work over the same rows.
        RegistrarGrilla(m_grilla->grilla(), false, m_modelo);
        m_grilla->setModel(CompanionDeGrilla(m_grilla->grilla())->proxy());
        principal->addWidget(m_grilla, 1);
        auto* botones = new QHBoxLayout;
        auto* imprimir = Boton(this, "Imprimir", "BtnImprimir", botones);
        auto* excel = Boton(this, "Exportar a Excel", "BtnExcel", botones);
        botones->addStretch(1);
        auto* salir = Boton(this, "&Salir", "BtnSalir", botones);
        principal->addLayout(botones);

        // The period starts as the current month up to today by the server's date: on the 17th it
        // runs from the 1st to the 17th. Nothing is queried yet.
        const QDate hoy = GanchosDialogos::FechaServidor();
        m_filtro.desde = QDate(hoy.year(), hoy.month(), 1);
        m_filtro.hasta = hoy;
        mostrarFiltros();
        connect(fechas, &QPushButton::clicked, this, [this] {
            // The dates are edited as copies, so a cancelled dialog leaves the filter as it was.
            QDate d = m_filtro.desde;
            QDate h = m_filtro.hasta;
            if (AbrirFechaDesdeHasta(QStringLiteral("Indique Periodo"), d, h) == mrOk) {
                m_filtro.desde = d;
                m_filtro.hasta = h;
                mostrarFiltros();
            }
        });
        connect(sinFechas, &QPushButton::clicked, this, [this] {
            // Both dates are cleared together, as mostrarFiltros looks only at the first to tell
            // whether there is a period.
            m_filtro.desde = QDate();
            m_filtro.hasta = QDate();
            mostrarFiltros();
        });
        connect(empresa, &QPushButton::clicked, this, [this] {
            TREmpresa e;
            // A company with id 0 is not taken even when accepted, since 0 is the mark for all
            // companies here.
            if (AbrirEmpresasMuestra(QString(), EmpOrdXNombre, true, e, SetOfClasesEmpresas {}) == mrOk && e.IdEmpresa != 0) {
                m_empresa = e;
                mostrarFiltros();
            }
        });
        connect(todas, &QPushButton::clicked, this, [this] {
            m_empresa = TREmpresa {};
            mostrarFiltros();
        });
        connect(consultar, &QPushButton::clicked, this, [this] { this->consultar(); });
        connect(imprimir, &QPushButton::clicked, this, [this] { this->imprimir(); });
        connect(excel, &QPushButton::clicked, this,
            [this] { ExportarVistaAExcel(m_grilla->grilla(), true, QStringLiteral("Cobros Pagos")); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_grilla->grilla(), &QTableView::doubleClicked, this, [this] { verComprobante(); });
        resize(1000, 520);
    }
    // The grid is released while it still exists; the base destructor deletes it later with the
    // other children.
    ~TFrmCobrosPagosMuestra() override { LiberarGrilla(m_grilla->grilla()); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            accept();
            return;
        }
        if (e->key() == Qt::Key_F7) {
            imprimir();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Has to follow a change of the filter's dates or of m_empresa, as the labels hold copies and
    // imprimir builds its title from them.
    void mostrarFiltros()
    {
        m_lblFechas->setText(m_filtro.desde.isValid()
                ? QStringLiteral("Fecha desde : ") + Fecha(m_filtro.desde) + QStringLiteral(" Hasta : ") + Fecha(m_filtro.hasta)
                : QStringLiteral("Fecha desde :  Hasta : "));
        m_lblEmpresa->setText(m_empresa.IdEmpresa != 0 ? m_empresa.Codigo + QStringLiteral(" - ") + m_empresa.Nombre
                                                       : QStringLiteral("Todas las Empresas"));
    }

    void consultar()
    {
        // The kind and the company enter the filter only here, so picking another company does not
        // change how double click and print treat the rows already listed. The dates are written
        // to the filter as soon as they are chosen.
        m_filtro.pagos = !m_cobros->isChecked();
        m_filtro.idEmpresa = m_empresa.IdEmpresa;
        // If the load fails the model is not reopened and the column setup is left as it was.
        if (!CargaCPTMP(m_filtro))
            return;
        // Formats, columns and sums come after this call because the model has no fields to find
        // until its query is open.
        AbrirCPTMPModelo(m_modelo);
        FormateaCamposReales(*m_modelo);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *m_modelo);
        MostrarColumnas(m_grilla->grilla(), m_modelo,
            { { "Fecha", "Fecha", 75 }, { "Comprobante", "Comprobante", 150 }, { "CodEmpresa", "Cod.Emp", 70 },
                { "Empresa", "Empresa", 200 }, { "Efectivo", "Efectivo", 90 }, { "Cheques", "Cheques", 90 },
                { "TransfBanc", "TransfBanc", 90 }, { "Tarjeta", "Tarjeta", 90 }, { "Otros", "Otros", 90 },
                { "Total", "Total", 100 } });
        const QSqlRecord r = m_modelo->record();
        // The document column is shown for one company only; with id 0 it is hidden, in line with
        // verComprobante and the print.
        m_grilla->grilla()->setColumnHidden(r.indexOf(QStringLiteral("Comprobante")), m_filtro.idEmpresa == 0);
        // The sums widget takes column positions, so the names are looked up in the record.
        // Tarjeta is shown but not summed, as in the printed listing.
        QList<int> sumas;
        for (const char* c : { "Total", "Efectivo", "Cheques", "TransfBanc", "Otros" })
            sumas << r.indexOf(QLatin1String(c));
        m_grilla->setColumnasSuma(sumas);
    }

    void verComprobante()
    {
        // Only rows that are documents: one company's list.
        if (m_filtro.idEmpresa == 0)
            return;
        const QModelIndex i = m_grilla->grilla()->currentIndex();
        if (!i.isValid())
            return;
        const auto* c = CompanionDeGrilla(m_grilla->grilla());
        // The current index follows the grid's shown order, while record() wants the model's row,
        // so it is mapped back through the proxy. Without a proxy the index row is used as it is.
        const int id = m_modelo->record(c && c->proxy() ? c->proxy()->mapToSource(i).row() : i.row())
                           .value(QStringLiteral("Id_Comprobante"))
                           .toInt();
        // A null Id_Comprobante also reads as 0, so such a row opens nothing.
        if (id != 0)
            AbrirComprobantesABM(id);
    }

    void imprimir()
    {
        // True before the first query as well as after one that found nothing, so F7 does nothing
        // in both cases.
        if (m_modelo->rowCount() == 0)
            return;
        PrevisualizarReporte(ComponerCobrosPagosRpt(*m_modelo,
                                 windowTitle() + u' ' + (m_filtro.pagos ? QStringLiteral("Pagos") : QStringLiteral("Cobros"))
                                     + u' ' + m_lblEmpresa->text() + u' ' + m_lblFechas->text(),
                                 m_filtro.idEmpresa != 0),
            this);
    }

    QSqlQueryModel* m_modelo;
    TqmkGrillaSumas* m_grilla;
    QLabel* m_lblFechas;
    QLabel* m_lblEmpresa;
    QRadioButton* m_cobros;
    // Holds the kind and company of the last query run, but the dates as last picked.
    TFiltroCobrosPagos m_filtro;
    // The chosen company; an IdEmpresa of 0 stands for all of them.
    TREmpresa m_empresa;
};

} // namespace

void AbrirCobrosPagosMuestra()
{
    TFrmCobrosPagosMuestra form;
    form.exec();
}

TReporteCompuesto ComponerCobrosPagosRpt(const QSqlQueryModel& filas, const QString& titulo, bool conComprobante)
{
    TReporte r;
    // The columns take 700 units of width, and 820 with the document column, against 610 in the
    // other two reports, which leave the orientation alone.
    r.orientacion = QPageLayout::Landscape;
    Encabezado(r, titulo, titulo);
    r.formatoImporte = ImporteDosDecimales;
    const Qt::Alignment der = Qt::AlignRight | Qt::AlignVCenter;
    QList<TColumnaReporte> cols { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 55, TFormatoCampo::Fecha } };
    if (conComprobante)
        cols << TColumnaReporte { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 120, TFormatoCampo::Texto };
    cols << TColumnaReporte { QStringLiteral("Cod.Emp"), QStringLiteral("CodEmpresa"), 55, TFormatoCampo::Texto }
         << TColumnaReporte { QStringLiteral("Empresa"), QStringLiteral("Empresa"), 170, TFormatoCampo::Texto };
    // Each name serves as title and as field. The last value marks the column for the totals line
    // and is false just for Tarjeta. Both sides are wrapped in QLatin1String because comparing
    // bare char pointers would compare addresses, not text.
    for (const char* c : { "Efectivo", "Cheques", "TransfBanc", "Tarjeta", "Otros", "Total" })
        cols << TColumnaReporte { QLatin1String(c), QLatin1String(c), 70, TFormatoCampo::Importe, der,
            QLatin1String(c) != QLatin1String("Tarjeta") };
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const QList<qreal> xs = AgregarColumnas(r, cols, negrita);
    // cols and xs must be the ones used for the columns, so that each total stands under its own
    // column.
    AgregarTotales(r.resumen, cols, xs, QStringLiteral("Total"), QString(), TAmbitoTotal::Reporte);
    auto fuente = FuenteDeModeloSQL(filas);
    return ComponerReporte(r, *fuente);
}

TReporteCompuesto ComponerRptOperacionesPorCobrador(
    TFuenteReporte& fuente, const QString& titulo, const QString& encabezado, int* cantidad)
{
    TReporte r;
    Encabezado(r, titulo, encabezado);
    const QString formato = GetFormatoPrecio();
    // The format is read once and captured by value, because the formatter is called later, while
    // the report is composed. An empty format falls back to two decimals.
    r.formatoImporte = [formato](double v) { return formato.isEmpty() ? ImporteDosDecimales(v) : FormatFloat(formato, v); };
    const Qt::Alignment der = Qt::AlignRight | Qt::AlignVCenter;
    const QList<TColumnaReporte> cols { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 60, TFormatoCampo::Fecha },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 130, TFormatoCampo::Texto },
        { QStringLiteral("Codigo"), QStringLiteral("Codigo"), 60, TFormatoCampo::Texto },
        { QStringLiteral("Empresa"), QStringLiteral("NombreEmpresa"), 190, TFormatoCampo::Texto },
        { QStringLiteral("Total Comprobante"), QStringLiteral("Total"), 90, TFormatoCampo::Importe, der, true },
        { QStringLiteral("Comision"), QStringLiteral("ImpComi"), 80, TFormatoCampo::Importe, der, true } };
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const QList<qreal> xs = AgregarColumnas(r, cols, negrita);
    AgregarTotales(r.resumen, cols, xs, QStringLiteral("Total"), QString(), TAmbitoTotal::Reporte);
    // The wrapper counts the rows as they are read, so the count can be taken only after
    // ComponerReporte has returned.
    FuenteContada contada(fuente);
    TReporteCompuesto rep = ComponerReporte(r, contada);
    if (cantidad)
        *cantidad = contada.cantidad;
    return rep;
}

void AbrirRptOperacionesPorCobrador()
{
    // Cancelling the dates or the points of sale asks for the collector again.
    for (;;) {
        // Declared inside the loop, like the dates and the points of sale, so each round starts
        // with nothing carried over from a cancelled one.
        TREmpresa cobrador;
        if (AbrirEmpresasCodigo(QStringLiteral("Seleccione Cobrador"), cobrador, false, SetOfClasesEmpresas { 'O' }) != mrOk)
            return;
        QDate desde;
        QDate hasta;
        if (AbrirFechaDesdeHasta(QStringLiteral("Operaciones entre Fechas"), desde, hasta) != mrOk)
            continue;
        QString ptos;
        // The hook is optional: when it is not set the question is skipped and ptos stays empty.
        if (GanchosCobrosPagosMuestra::seleccionarPtosVta && GanchosCobrosPagosMuestra::seleccionarPtosVta(ptos) != mrOk)
            continue;
        const QString quien = cobrador.Codigo + QStringLiteral(" - ") + cobrador.Nombre;
        const QString titulo = QStringLiteral("Reporte - Operaciones del Cobrador (") + quien + QStringLiteral(")  entre el ")
            + Fecha(desde) + QStringLiteral(" y ") + Fecha(hasta);
        const QString encabezado = QStringLiteral("Operaciones del Cobrador (") + quien + QStringLiteral(") entre el ")
            + Fecha(desde) + QStringLiteral(" y ") + Fecha(hasta);
        // q has to outlive fuente, which takes its rows from q's query while the report is
        // composed.
        ConsultaSQL q(QStringLiteral("FrmRptOperacionesPorCobrador"), QStringLiteral("MyQOperaciones"));
        if (!q.ejecutar(SqlOperacionesPorCobrador(cobrador.IdEmpresa, desde, hasta, ptos)))
            return;
        auto fuente = FuenteDeQuery(q.query());
        int cantidad = 0;
        const TReporteCompuesto rep = ComponerRptOperacionesPorCobrador(*fuente, titulo, encabezado, &cantidad);
        if (!MsjSinResultado(cantidad))
            PrevisualizarReporte(rep, PropietarioDialogo());
        // Ends the loop after a preview or a no-result message; only the cancelled questions go
        // round again.
        return;
    }
}

TReporteCompuesto ComponerRptSaldosXVendedor(TFuenteReporte& fuente, const QString& titulo, int* cantidad)
{
    TReporte r;
    Encabezado(r, titulo, titulo);
    const Qt::Alignment der = Qt::AlignRight | Qt::AlignVCenter;
    const QList<TColumnaReporte> cols { { QStringLiteral("Código"), QStringLiteral("Codigo"), 60, TFormatoCampo::Texto },
        { QStringLiteral("Empresa"), QStringLiteral("Nombre"), 170, TFormatoCampo::Texto },
        { QStringLiteral("Teléfono"), QStringLiteral("Telefono"), 80, TFormatoCampo::Texto },
        { QStringLiteral("Contacto"), QStringLiteral("Contacto"), 100, TFormatoCampo::Texto },
        { QStringLiteral("Saldo"), QStringLiteral("Saldo"), 80, TFormatoCampo::Importe, der, true },
        { QStringLiteral("Clase"), QStringLiteral("ClaseSTR"), 60, TFormatoCampo::Texto },
        { QStringLiteral("F.Ult.Oper"), QStringLiteral("FechaUltimaOper"), 60, TFormatoCampo::Fecha } };
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const QList<qreal> xs = AgregarColumnas(r, cols, negrita);
    // The label and the count take the left 172 units of the summary, on the same band as the
    // balance total. Cuenta needs no field, hence the empty name.
    r.resumen.Agregar(Etiqueta(QRectF(0, 2, 130, 14), QStringLiteral("Cantidad de Empresas :")).Fuente(negrita));
    r.resumen.Agregar(Total(QRectF(132, 2, 40, 14), TTotal::Cuenta, QString(), TAmbitoTotal::Reporte)
                          .Fuente(negrita)
                          .Nombre(QStringLiteral("CantEmpresas")));
    AgregarTotales(r.resumen, cols, xs, QStringLiteral("Total"), QString(), TAmbitoTotal::Reporte);
    FuenteContada contada(fuente);
    TReporteCompuesto rep = ComponerReporte(r, contada);
    if (cantidad)
        *cantidad = contada.cantidad;
    return rep;
}

void AbrirCtaCteRptSDebeHaberAgrupadoXVendedores()
{
    QDate fecha = GanchosDialogos::FechaServidor();
    if (AbrirDlgFecha(QStringLiteral("Saldos al "), fecha) != mrOk)
        return;
    const QString titulo = QStringLiteral("Saldos al ") + QStringLiteral("Debe") + QStringLiteral(" al ")
        + fecha.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" por Vendedores");
    // Each currency gets its own load, query and report, since balances in different currencies
    // cannot be added into one total. With two currencies the notice is shown once and up to two
    // previews follow.
    const QList<QChar> divisas = DivisasSaldosVendedores(fecha);
    if (divisas.size() > 1)
        MsjInfo(QStringLiteral("Se encontraron movimientos en distintas divisas.") + u'\r'
            + QStringLiteral("Por esta razón se generará un informe por cada una de estas."));
    bool alguno = false;
    for (const QChar divisa : divisas) {
        // The query below takes no arguments, so the date and the currency reach it only through
        // this load, which must be repeated for each currency before the query runs.
        if (!CargaTmpCCSaldo(fecha, divisa))
            return;
        ConsultaSQL q(QStringLiteral("FrmCtaCteRptSDebeHaberAgrupadoXVendedores"), QStringLiteral("MyQSaldos"));
        if (!q.ejecutar(SqlSaldosAlDebeXVendedor()))
            return;
        auto fuente = FuenteDeQuery(q.query());
        int cantidad = 0;
        // The currency is named in the title only when there are several, to tell the reports
        // apart.
        const QString t = divisas.size() > 1 ? titulo + QStringLiteral(" en ") + NombreDivisa(divisa) : titulo;
        const TReporteCompuesto rep = ComponerRptSaldosXVendedor(*fuente, t, &cantidad);
        // A currency without printed rows is passed over in silence, so the others still come out.
        if (cantidad == 0)
            continue;
        alguno = true;
        PrevisualizarReporte(rep, PropietarioDialogo());
    }
    // One message serves the whole run, also when divisas is empty and the loop did not run. A
    // failed load or query returns earlier and does not reach it.
    if (!alguno)
        MsjSinResultado(0);
}
