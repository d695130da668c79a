/*
 * Runs a tax query for a period and shows the rows in a grid with column sums, from which the user
 * can print a report, write a file or act on a row with a double click. What differs between taxes
 * (query, columns, titles, optional functions) comes in a TPantallaImpuesto, where an unset
 * function or empty text switches a part off or selects a fallback. The period is asked for first
 * and the dialog built afterwards. The grid's model and m_filas share one query result, so code
 * that walks the rows goes back to the first one.
 */
#include "PantallaImpuesto.h"

#include "ConsultaSQL.h"
#include "Cp1252.h"
#include "DlgComun.h"
#include "DlgPeriodo.h"
#include "DtMod.h"
#include "FechaDesdeHasta.h"
#include "ReporteListado.h"
#include "Txt.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace GanchosPantallaImpuesto {
std::function<QString(QWidget* padre, const QString& titulo, const QString& propuesto)> elegirArchivo;
}

namespace {

QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString textoPeriodo(const QDate& desde, const QDate& hasta)
{
    return QStringLiteral("Período: %1 al %2").arg(fecha(desde), fecha(hasta));
}

QString textoImporte(double v)
{
    // The firm's money decimals, two when it has none.
    const int decimales = GetDecimalesImporte();
    return QLocale::c().toString(v, 'f', decimales > 0 ? decimales : 2);
}

// Gives 0 for a column the query lacks as well as for a result without rows, and a NULL amount
// counts as 0. It moves the caller's query, hence the first() at the end, and so needs one that
// can go backwards.
double sumaColumna(QSqlQuery& q, const QString& columna)
{
    double total = 0;
    const int i = q.record().indexOf(columna);
    if (i < 0 || !q.first())
        return 0;
    do
        total += q.value(i).toDouble();
    while (q.next());
    q.first();
    return total;
}

class TFrmPantallaImpuesto : public QDialog {
public:
    TFrmPantallaImpuesto(const TPantallaImpuesto& p, const QDate& desde, const QDate& hasta)
        : QDialog(PropietarioDialogo())
        , m_p(p)
        , m_desde(desde)
        , m_hasta(hasta)
    {
        setObjectName(p.objeto.isEmpty() ? QStringLiteral("FrmPantallaImpuesto") : p.objeto);
        setWindowTitle(p.titulo);
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto* cuerpo = new QVBoxLayout(this);
        auto* periodo = new QLabel(textoPeriodo(desde, hasta), this);
        periodo->setObjectName(QStringLiteral("LblPeriodo"));
        cuerpo->addWidget(periodo);

        m_modelo = new QSqlQueryModel(this);
        m_sumas = new TqmkGrillaSumas(this);
        m_sumas->grilla()->setObjectName(QStringLiteral("GrdExporta"));
        cuerpo->addWidget(m_sumas, 1);

        auto* pie = new QHBoxLayout;
        m_lblTotal = new QLabel(this);
        m_lblTotal->setObjectName(QStringLiteral("LblTotal"));
        QFont negrita = m_lblTotal->font();
        negrita.setBold(true);
        m_lblTotal->setFont(negrita);
        m_lblTotal->setVisible(!p.columnaTotal.isEmpty());
        pie->addWidget(m_lblTotal);
        pie->addStretch(1);
        // m_btnArchivo stays null without a file name function, and m_btnExcel without conExcel,
        // so consultar() tests both pointers. m_btnReporte is created in either case.
        if (p.nombreArchivo) {
            m_btnArchivo = boton(QStringLiteral("&Generar Archivo"), "JvXPBtnExportar", pie);
            connect(m_btnArchivo, &QPushButton::clicked, this, [this] { generarArchivo(); });
        }
        if (p.conExcel) {
            m_btnReporte = boton(QStringLiteral("&Imprimir [F7]"), "BtnImprimir", pie);
            m_btnExcel = boton(QStringLiteral("Exportar a Excel"), "BtnExcel", pie);
            connect(m_btnExcel, &QPushButton::clicked, this,
                [this] { ExportarVistaAExcel(m_sumas->grilla(), false, m_p.titulo); });
        } else {
            m_btnReporte = boton(QStringLiteral("&Reporte"), "JvXPBtnReporte", pie);
        }
        connect(m_btnReporte, &QPushButton::clicked, this, [this] { reporte(); });
        auto* salir = boton(QStringLiteral("&Salir"), "JvXPBtnSalir", pie);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        cuerpo->addLayout(pie);

        connect(m_sumas->grilla(), &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { dobleClic(i); });
        // Has to follow the buttons, because consultar() enables or disables them and uses
        // m_btnReporte without a test.
        consultar();
        resize(p.orientacion == QPageLayout::Landscape ? 1100 : 860, 520);
    }

    // Runs while the grid still exists; Qt deletes the child widgets later, in the base class
    // destructor.
    ~TFrmPantallaImpuesto() override { LiberarGrilla(m_sumas->grilla()); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F7 && m_btnReporte->isEnabled()) {
            reporte();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* boton(const QString& texto, const char* nombre, QHBoxLayout* fila)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        fila->addWidget(b);
        return b;
    }

    void consultar()
    {
        ConsultaSQL c(objectName(), QStringLiteral("QExporta"));
        // If the query fails the model stays empty and the rest still runs: no columns, a total of
        // 0 and the buttons disabled.
        if (c.ejecutar(m_p.sql(m_desde, m_hasta)))
            m_modelo->setQuery(c.tomar());
        // The model loads rows in blocks when the database driver can't report a result's size;
        // until the rest is fetched, rowCount() covers just the rows loaded so far.
        while (m_modelo->canFetchMore())
            m_modelo->fetchMore();
        RegistrarGrilla(m_sumas->grilla(), false, m_modelo);
        m_sumas->setModel(CompanionDeGrilla(m_sumas->grilla())->proxy());
        FormateaCamposReales(*m_modelo);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *m_modelo);
        mostrarColumnas();
        // The copy shares the result and the current position with the model's query; the SQL
        // isn't run again.
        m_filas = m_modelo->query();
        m_total = m_p.columnaTotal.isEmpty() ? 0 : sumaColumna(m_filas, m_p.columnaTotal);
        m_lblTotal->setText(m_p.textoTotal + textoImporte(m_total));
        const bool hay = m_modelo->rowCount() > 0;
        if (m_btnArchivo)
            m_btnArchivo->setEnabled(hay);
        m_btnReporte->setEnabled(hay);
        if (m_btnExcel)
            m_btnExcel->setEnabled(hay);
        if (hay)
            m_sumas->grilla()->selectRow(0);
    }

    // Hides all columns, then shows the listed ones in list order. With query columns A, B, C and
    // the list C, A, C moves from place 2 to 0, which leaves C, A, B; A already stands at place 1,
    // and B stays hidden. A listed column the query doesn't return is skipped.
    void mostrarColumnas()
    {
        QTableView* g = m_sumas->grilla();
        const QSqlRecord r = m_modelo->record();
        for (int i = 0; i < r.count(); ++i)
            g->setColumnHidden(i, true);
        QList<int> suma;
        for (int orden = 0; orden < m_p.columnas.size(); ++orden) {
            const TColumnaReporte& c = m_p.columnas[orden];
            const int i = r.indexOf(c.columna);
            if (i < 0)
                continue;
            g->setColumnHidden(i, false);
            m_modelo->setHeaderData(i, Qt::Horizontal, c.titulo);
            g->horizontalHeader()->moveSection(g->horizontalHeader()->visualIndex(i), orden);
            // A width of 100 becomes 140 pixels; 20 would give 28 and is raised to 40.
            g->setColumnWidth(i, qMax(40, int(c.ancho * 1.4)));
            if (c.totaliza)
                suma << i;
        }
        // -1 matches no column index, so with nothing to add up the list passed on still isn't
        // empty.
        m_sumas->setColumnasSuma(suma.isEmpty() ? QList<int> { -1 } : suma);
    }

    void reporte()
    {
        if (m_modelo->rowCount() == 0)
            return;
        // The report reads m_filas and not the grid, so sorting or filtering on screen doesn't
        // change it.
        const TReporteCompuesto r = ComponerReporteImpuesto(m_p, m_desde, m_hasta, m_filas);
        m_filas.first();
        PrevisualizarReporte(r, this);
    }

    void generarArchivo()
    {
        const QString propuesto = m_p.nombreArchivo(m_desde, m_hasta);
        const QString archivo = GanchosPantallaImpuesto::elegirArchivo
            ? GanchosPantallaImpuesto::elegirArchivo(this, m_p.titulo, propuesto)
            : QString();
        if (archivo.isEmpty())
            return;
        GenerarArchivoImpuesto(m_p, m_filas, archivo, this);
        m_filas.first();
    }

    void dobleClic(const QModelIndex& indice)
    {
        if (!m_p.dobleClic || !indice.isValid())
            return;
        // Sorted or filtered, the top line on screen may be row 7 of the result; mapToSource()
        // gives that 7, and seek() counts from 0 in the same way. The function then receives the
        // query standing on the clicked row.
        const QModelIndex fuente = CompanionDeGrilla(m_sumas->grilla())->proxy()->mapToSource(indice);
        if (m_filas.seek(fuente.row()))
            m_p.dobleClic(m_filas, this);
    }

    TPantallaImpuesto m_p;
    QDate m_desde;
    QDate m_hasta;
    QSqlQueryModel* m_modelo;
    QSqlQuery m_filas;
    TqmkGrillaSumas* m_sumas;
    QLabel* m_lblTotal;
    QPushButton* m_btnArchivo = nullptr;
    QPushButton* m_btnReporte = nullptr;
    QPushButton* m_btnExcel = nullptr;
    double m_total = 0;
};

} // namespace

bool AbrirPantallaImpuesto(const TPantallaImpuesto& pantalla)
{
    QDate desde;
    QDate hasta;
    const QString titulo = pantalla.tituloPeriodo.isEmpty() ? pantalla.titulo : pantalla.tituloPeriodo;
    if (pantalla.periodo == TPeriodoImpuesto::Periodo) {
        QString nombre;
        desde = QDate::currentDate();
        hasta = desde;
        if (AbrirDlgPeriodo(titulo, nombre, desde, hasta) != mrOk)
            return false;
    } else if (AbrirFechaDesdeHasta(titulo, desde, hasta) != mrOk) {
        return false;
    }
    return AbrirPantallaImpuestoPeriodo(pantalla, desde, hasta);
}

// True tells that the screen was run, not that something was printed or exported.
bool AbrirPantallaImpuestoPeriodo(const TPantallaImpuesto& pantalla, const QDate& desde, const QDate& hasta)
{
    EjecutarYLiberar(new TFrmPantallaImpuesto(pantalla, desde, hasta), [](int) {});
    return true;
}

TReporteCompuesto ComponerReporteImpuesto(
    const TPantallaImpuesto& pantalla, const QDate& desde, const QDate& hasta, QSqlQuery& filas)
{
    const QString titulo = pantalla.tituloReporte.isEmpty() ? pantalla.titulo : pantalla.tituloReporte;
    const TListado l = NuevoListado(titulo, titulo + QStringLiteral(" - ") + textoPeriodo(desde, hasta),
        pantalla.orientacion, pantalla.columnas);
    return ComponerListado(l.reporte, filas);
}

bool GenerarArchivoImpuesto(
    const TPantallaImpuesto& pantalla, QSqlQuery& filas, const QString& archivo, QWidget* padre)
{
    // The check may walk the rows, so the query is rewound whatever the answer; a refusal returns
    // before the file is written.
    if (pantalla.verificar) {
        const bool aceptadas = pantalla.verificar(filas, padre);
        filas.first();
        if (!aceptadas)
            return false;
    }
    // Without a function that makes the lines, the query itself has to deliver them in the column
    // LineaAExportar.
    if (!pantalla.lineas)
        return ExportarCampoATxt(filas, QStringLiteral("LineaAExportar"), archivo);
    const QStringList lineas = pantalla.lineas(filas);
    filas.first();
    QByteArray bytes;
    // Each line is turned into Windows-1252 bytes and ends in CR LF, the last one included, so two
    // lines give two line ends.
    for (const QString& linea : lineas)
        bytes += ACp1252(linea) + "\r\n";
    return EscribirArchivoBytes(archivo, bytes, true);
}
