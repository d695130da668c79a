/*
 * Charts drawn from a query's rows held in memory. LeerDatosGrafico fills a TDatosGrafico, and
 * TGrafico keeps its own copy of it with the series' settings. Setters that change what is drawn
 * go through reconstruir, which discards series and axes and builds them again from that state;
 * the ubicar methods then fit legend, axis labels and bar captions to the current size, and a
 * resize runs only those. Printing and saving work on the widget as it stands on screen.
 */
#include "Graficos.h"

#include "ConsultaSQL.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QValueAxis>
#include <algorithm>

// The name is matched with its exact case, so a series must spell its measure as it was given to
// LeerDatosGrafico.
QList<double> TDatosGrafico::columna(const QString& nombre) const
{
    const int i = columnas.indexOf(nombre);
    return i < 0 ? QList<double>() : valores.at(i);
}

// An unknown column sums to 0, the same as one without rows.
double TDatosGrafico::suma(const QString& nombre) const
{
    double s = 0;
    for (const double v : columna(nombre))
        s += v;
    return s;
}

bool LeerDatosGrafico(const QString& propietario, const QString& componente, const QString& sql,
    const QString& etiqueta, const QStringList& columnas, TDatosGrafico& datos)
{
    // Whatever datos held is dropped before the query runs, so after a failure it has the column
    // names, one empty list for each, and no rows.
    datos = TDatosGrafico {};
    datos.columnas = columnas;
    datos.valores.resize(columnas.size());
    ConsultaSQL q(propietario, componente);
    // Must be set before the statement runs to have effect; it suffices because the rows are
    // walked once, front to back.
    q.query().setForwardOnly(true);
    if (!q.ejecutar(sql))
        return false;
    const QSqlRecord r = q.registro();
    const int ie = r.indexOf(etiqueta);
    QList<int> ic;
    // The positions are looked up once, not per row; a measure the result lacks gets -1 and is
    // read as 0 below.
    for (const QString& c : columnas)
        ic << r.indexOf(c);
    // Each row adds one label and one value to every column list, missing columns included, so row
    // f has the same index in etiquetas and in each list of valores.
    while (q.siguiente()) {
        datos.etiquetas << (ie < 0 ? QString() : q.valor(ie).toString().trimmed());
        for (int c = 0; c < ic.size(); ++c)
            datos.valores[c] << (ic[c] < 0 ? 0.0 : q.valor(ic[c]).toDouble());
    }
    return true;
}

TGrafico::TGrafico(QWidget* padre)
    : QChartView(padre)
{
    setRenderHint(QPainter::Antialiasing);
    // Without animation a rebuilt chart shows its final shape at once, also when it is printed or
    // grabbed right after a change.
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->legend()->setAlignment(Qt::AlignBottom);
}

void TGrafico::setDatos(const TDatosGrafico& datos, TTipoGrafico tipo, const QList<TSerieGrafico>& series)
{
    m_datos = datos;
    m_tipo = tipo;
    m_series = series;
    reconstruir();
}

void TGrafico::setTitulo(const QStringList& lineas)
{
    m_titulo = lineas;
    // The chart's title is rich text, so the line break tag separates the lines and any markup
    // inside a line takes effect too.
    chart()->setTitle(lineas.join(QStringLiteral("<br>")));
}

void TGrafico::setMarcas(bool marcas)
{
    m_marcas = marcas;
    // Slice labels are given when the pie is built, so the change needs a rebuild.
    reconstruir();
}

void TGrafico::setLeyenda(bool visible, Qt::Alignment donde)
{
    m_leyenda = visible;
    m_dondeLeyenda = donde;
    // The chart's own legend stays hidden while the column label stands in for it; otherwise the
    // series would be listed twice.
    chart()->legend()->setVisible(visible && !m_leyendaEnColumna);
    chart()->legend()->setAlignment(donde);
}

void TGrafico::setLeyendaEnColumna(bool enColumna)
{
    m_leyendaEnColumna = enColumna;
    aplicarEstilo();
}

void TGrafico::setTextoChico(bool chico)
{
    m_textoChico = chico;
    aplicarEstilo();
}

void TGrafico::aplicarEstilo()
{
    // Starts from the widget's font on each call, so repeated calls do not shrink the text
    // further: a 10 point font gives 8.5 every time.
    QFont f = font();
    if (m_textoChico) {
        f.setPointSizeF(f.pointSizeF() * 0.85);
        chart()->setTitleFont(f);
        chart()->legend()->setFont(f);
    }
    // The chart's own legend lays its entries out in a row; a label lists them one under another.
    if (m_leyendaEnColumna && !m_leyendaTexto) {
        // Created once, on first need, and owned by the view; later calls only show, hide or
        // restyle it.
        m_leyendaTexto = new QLabel(this);
        m_leyendaTexto->setObjectName(QStringLiteral("LblLeyenda"));
        m_leyendaTexto->setTextFormat(Qt::RichText);
        m_leyendaTexto->setAttribute(Qt::WA_TranslucentBackground);
    }
    if (m_leyendaTexto) {
        m_leyendaTexto->setVisible(m_leyendaEnColumna);
        m_leyendaTexto->setFont(f);
        QPalette p = m_leyendaTexto->palette();
        // The label is an ordinary widget that the chart's theme does not reach, so its text
        // colour is copied from the chart's legend, whose colour does follow the theme.
        p.setColor(QPalette::WindowText, chart()->legend()->labelColor());
        m_leyendaTexto->setPalette(p);
    }
    chart()->legend()->setVisible(m_leyenda && !m_leyendaEnColumna);
    ubicarLeyenda();
}

void TGrafico::setValoresEnBarras(bool valores)
{
    m_valoresEnBarras = valores;
    reconstruir();
}

void TGrafico::setEtiquetasEjeValores(bool visibles)
{
    m_etiquetasEjeValores = visibles;
    reconstruir();
}

void TGrafico::resizeEvent(QResizeEvent* e)
{
    // The chart has to take its new size first, because the placements after it measure the view
    // and the plot area.
    QChartView::resizeEvent(e);
    ubicarLeyenda();
    ubicarEtiquetas();
    ubicarValores();
}

// Works from the first series and the vertical axis, so it does nothing for lines and pies.
// Captions are measured with the 15 significant digits that reconstruir sets as the label
// precision, so the width tested is that of the text shown.
void TGrafico::ubicarValores()
{
    if (!m_valoresEnBarras)
        return;
    auto* barras = qobject_cast<QAbstractBarSeries*>(chart()->series().value(0));
    auto* ejeY = qobject_cast<QValueAxis*>(chart()->axes(Qt::Vertical).value(0));
    if (!barras || !ejeY || barras->count() == 0 || m_datos.filas() == 0)
        return;
    // A caption wider than its bar stands upright from the bar's foot, whole, instead of being cut
    // to the bar (the days of a month leave a narrow bar each). A short bar leaves part of it over
    // the chart's background, so it takes the axis labels' colour, readable on both.
    QFontMetrics fm(barras->barSets().constFirst()->labelFont());
    int ancho = 0;
    for (const QBarSet* set : barras->barSets())
        for (int i = 0; i < set->count(); ++i)
            ancho = qMax(ancho, fm.horizontalAdvance(QString::number(set->at(i), 'g', 15)));
    // Before the chart has been laid out its plot area is empty; 80% of the view's width stands in
    // for it.
    const qreal disponible = chart()->plotArea().width() > 0 ? chart()->plotArea().width() : width() * 0.8;
    // Each row gets an equal slot, of which barWidth is the share filled by bars, divided among
    // the sets. With 600 pixels, 30 rows, a share of 0.5 and one set: 600 / 30 * 0.5 / 1 = 10
    // pixels, so a caption 40 wide turns upright.
    const qreal barra = disponible / m_datos.filas() * barras->barWidth() / barras->count();
    const bool vertical = ancho + 4 > barra;
    // Newly built bars have angle 0, so the first change can only be to upright. That stores each
    // set's colour in colorDentro, which is therefore there to be read when the captions lie flat
    // again.
    if (barras->labelsAngle() == (vertical ? -90 : 0))
        return;
    barras->setLabelsAngle(vertical ? -90 : 0);
    barras->setLabelsPosition(
        vertical ? QAbstractBarSeries::LabelsInsideBase : QAbstractBarSeries::LabelsInsideEnd);
    for (QBarSet* set : barras->barSets()) {
        if (vertical)
            set->setProperty("colorDentro", set->labelColor());
        set->setLabelColor(vertical ? ejeY->labelsColor() : set->property("colorDentro").value<QColor>());
    }
}

void TGrafico::ubicarEtiquetas()
{
    auto* eje = qobject_cast<QBarCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0));
    if (!eje || !eje->labelsVisible() || m_datos.etiquetas.isEmpty())
        return;
    // The days of a month do not fit side by side under a narrow chart: they stand upright then,
    // each one whole.
    const QFontMetrics fm(eje->labelsFont());
    int ancho = 1;
    // One average character is added to each label as a gap. The widest decides for all: 31 labels
    // of 20 pixels need 620 and turn upright in a plot 600 wide.
    for (const QString& e : std::as_const(m_datos.etiquetas))
        ancho = qMax(ancho, fm.horizontalAdvance(e) + fm.averageCharWidth());
    const qreal disponible = chart()->plotArea().width() > 0 ? chart()->plotArea().width() : width() * 0.8;
    const bool caben = ancho * m_datos.etiquetas.size() <= disponible;
    m_etiquetasVerticales = !caben;
    const int angulo = caben ? 0 : -90;
    if (eje->labelsAngle() != angulo)
        eje->setLabelsAngle(angulo);
}

// Rewrites the column legend from the series now in the chart, so switched-off series are not
// listed. Pies add no lines here.
void TGrafico::ubicarLeyenda()
{
    if (!m_leyendaTexto || !m_leyendaEnColumna)
        return;
    QStringList lineas;
    const QList<QAbstractSeries*> series = chart()->series();
    for (QAbstractSeries* s : series) {
        if (auto* b = qobject_cast<QBarSeries*>(s)) {
            for (QBarSet* set : b->barSets())
                lineas << QStringLiteral("<span style=\"color:%1\">&#9632;</span> %2")
                              .arg(set->color().name(),
                                  set->label().toHtmlEscaped().replace(
                                      QStringLiteral("  "), QStringLiteral("&nbsp; ")));
        } else if (auto* l = qobject_cast<QLineSeries*>(s)) {
            lineas << QStringLiteral("<span style=\"color:%1\">&#9632;</span> %2")
                          .arg(l->color().name(), l->name().toHtmlEscaped());
        }
    }
    m_leyendaTexto->setText(lineas.join(QStringLiteral("<br>")));
    const int alto = m_leyendaTexto->sizeHint().height() + 6;
    // The bottom margin keeps the plot off the strip where the label lies. A text 34 high gives
    // alto 40, and in a view 300 high the label starts at 256, leaving 4 pixels below it.
    chart()->setMargins(QMargins(4, 4, 4, alto));
    m_leyendaTexto->setGeometry(12, height() - alto - 4, width() - 24, alto);
    m_leyendaTexto->raise();
}

void TGrafico::setSerieActiva(int i, bool activa)
{
    // An index out of range is ignored, and so is a state already set, which spares a rebuild.
    if (i < 0 || i >= m_series.size() || m_series[i].activa == activa)
        return;
    m_series[i].activa = activa;
    reconstruir();
}

void TGrafico::setTituloSerie(int i, const QString& titulo)
{
    if (i < 0 || i >= m_series.size())
        return;
    m_series[i].titulo = titulo;
    // The text is copied into the series as it is built, so a new one shows only after a rebuild.
    reconstruir();
}

// Order matters: setTheme resets fonts and colours, aplicarEstilo then restores the type size and
// takes the new legend colour, and the rebuild gives the series their own colours again.
void TGrafico::setOscuro(bool oscuro)
{
    m_oscuro = oscuro;
    chart()->setTheme(oscuro ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    aplicarEstilo();
    reconstruir();
}

// The series are drawn again from the rows each time one is switched: a bar set cannot be hidden
// on its own, and the axes follow what is shown.
void TGrafico::reconstruir()
{
    QChart* c = chart();
    c->removeAllSeries();
    // removeAxis hands the axis back to the caller, so it must be deleted here; removeAllSeries
    // deletes the series itself.
    for (QAbstractAxis* eje : c->axes())
        c->removeAxis(eje), delete eje;
    c->legend()->setVisible(m_leyenda && !m_leyendaEnColumna);
    c->legend()->setAlignment(m_dondeLeyenda);

    // Holds indexes into m_series, not copies. A series whose measure is not among the data's
    // columns is left out entirely.
    QList<int> activas;
    for (int i = 0; i < m_series.size(); ++i)
        if (m_series[i].activa && m_datos.columnas.contains(m_series[i].columna))
            activas << i;

    if (m_tipo == TTipoGrafico::Torta) {
        const int n = int(activas.size());
        for (int k = 0; k < n; ++k) {
            const TSerieGrafico& s = m_series[activas[k]];
            auto* torta = new QPieSeries;
            torta->setName(s.titulo);
            const QList<double> v = m_datos.columna(s.columna);
            double total = 0;
            for (const double x : v)
                total += x;
            for (int f = 0; f < v.size(); ++f) {
                QPieSlice* p = torta->append(m_datos.etiquetas.value(f), v[f]);
                if (m_marcas) {
                    // A total of 0 gives every slice 0%, avoiding a division by zero.
                    const double parte = total == 0 ? 0 : v[f] * 100.0 / total;
                    p->setLabel(
                        QStringLiteral("%1 %2%").arg(m_datos.etiquetas.value(f)).arg(parte, 0, 'f', 1));
                    p->setLabelVisible(true);
                }
            }
            // Pies stand side by side, each centred in its share of the width: two are centred at
            // 0.25 and 0.75 with size 0.45, and a single one at 0.5 with 0.7.
            torta->setHorizontalPosition((k + 0.5) / n);
            torta->setPieSize(n > 1 ? 0.9 / n : 0.7);
            c->addSeries(torta);
        }
        ubicarLeyenda();
        return;
    }

    auto* ejeX = new QBarCategoryAxis;
    ejeX->append(m_datos.etiquetas);
    // A chart of one row without a label (a month's figures) needs no category under its bars.
    ejeX->setLabelsVisible(std::any_of(
        m_datos.etiquetas.cbegin(), m_datos.etiquetas.cend(), [](const QString& e) { return !e.isEmpty(); }));
    // Labels are written whole: a small chart would otherwise show its values as "…".
    ejeX->setTruncateLabels(false);
    auto* ejeY = new QValueAxis;
    ejeY->setTruncateLabels(false);
    ejeY->setLabelsVisible(m_etiquetasEjeValores);
    ejeY->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(ejeX, Qt::AlignBottom);
    c->addAxis(ejeY, Qt::AlignLeft);
    // Both start at 0, so the value axis includes zero even when all values lie on one side of it.
    double minimo = 0, maximo = 0;
    if (m_tipo == TTipoGrafico::Barras) {
        auto* barras = new QBarSeries;
        for (const int i : activas) {
            auto* set = new QBarSet(m_series[i].titulo);
            for (const double x : m_datos.columna(m_series[i].columna)) {
                // The caption shows the value as the bar does: rounded to the cent.
                *set << (m_valoresEnBarras ? RedondearStr(2, x) : x);
                minimo = qMin(minimo, x);
                maximo = qMax(maximo, x);
            }
            if (m_series[i].color.isValid())
                set->setColor(m_series[i].color);
            // Reports the index in m_series, not the place among the bars shown: with series 0
            // switched off, a click on the first bar of a group gives 1.
            connect(set, &QBarSet::clicked, this, [this, i] {
                if (m_alClic)
                    m_alClic(i);
            });
            barras->append(set);
        }
        if (m_valoresEnBarras) {
            barras->setLabelsVisible(true);
            barras->setLabelsFormat(QStringLiteral("@value"));
            // Enough significant digits for any amount rounded to the cent: no trailing zeros.
            barras->setLabelsPrecision(15);
            barras->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
        }
        // The series has to be in the chart before it can be attached to the axes, which were
        // added above.
        c->addSeries(barras);
        barras->attachAxis(ejeX);
        barras->attachAxis(ejeY);
    } else {
        for (const int i : activas) {
            auto* linea = new QLineSeries;
            linea->setName(m_series[i].titulo);
            const QList<double> v = m_datos.columna(m_series[i].columna);
            for (int f = 0; f < v.size(); ++f) {
                // The row number is the x value, which puts each point over its category, since
                // categories are centred on 0, 1, 2 and so on.
                linea->append(f, v[f]);
                minimo = qMin(minimo, v[f]);
                maximo = qMax(maximo, v[f]);
            }
            if (m_series[i].color.isValid())
                linea->setColor(m_series[i].color);
            linea->setPointsVisible(true);
            c->addSeries(linea);
            linea->attachAxis(ejeX);
            linea->attachAxis(ejeY);
        }
    }
    // With no values, or only zeros, the range becomes 0 to 1 instead of an empty one.
    ejeY->setRange(minimo, maximo > minimo ? maximo : minimo + 1);
    ejeY->applyNiceNumbers();
    // Tested after applyNiceNumbers, which may widen the range. On a short axis the ticks can be
    // less than one apart, and whole numbers would repeat.
    if (ejeY->max() - ejeY->min() < 10)
        ejeY->setLabelFormat(QStringLiteral("%.1f"));
    ubicarLeyenda();
    ubicarEtiquetas();
    ubicarValores();
}

void ConectarCasillaSerie(QCheckBox* casilla, TGrafico* grafico, int serie)
{
    // Set before connecting, so the initial tick does not call back into the chart. The index must
    // already exist, so setDatos comes first. The link runs one way: a series switched by code
    // leaves the box as it was.
    casilla->setChecked(grafico->serie(serie).activa);
    QObject::connect(casilla, &QCheckBox::toggled, grafico,
        [grafico, serie](bool marcada) { grafico->setSerieActiva(serie, marcada); });
}

void ImprimirGraficoEn(QWidget* grafico, QPrinter& impresora)
{
    // Set before the painter starts, because a page being painted keeps its layout; it also
    // overrides an orientation chosen in the print dialog.
    impresora.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&impresora);
    const QRect pagina = p.viewport();
    const QSize tam = grafico->size();
    // The smaller ratio keeps the proportions and fits both sides. A widget of 800 by 600 on a
    // page of 6000 by 4000 has 7.5 and 6.67; at 6.67 it prints about 5333 wide, with some 333 free
    // on each side, against the top edge.
    const double escala = qMin(double(pagina.width()) / tam.width(), double(pagina.height()) / tam.height());
    // Translating before scaling keeps the offset in page units.
    p.translate(pagina.x() + (pagina.width() - tam.width() * escala) / 2, pagina.y());
    p.scale(escala, escala);
    // DrawChildren alone leaves out the widget's own window background.
    grafico->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
}

bool ImprimirGrafico(QWidget* grafico)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogo(&impresora, grafico->window());
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    ImprimirGraficoEn(grafico, impresora);
    return true;
}

bool EscribirGraficoBmp(QWidget* grafico, const QString& archivo)
{
    // The format is named, so a bitmap is written whatever the file name ends in.
    grafico->grab().save(archivo, "BMP");
    return QFileInfo::exists(archivo);
}

QString GuardarGraficoComo(QWidget* grafico, const QString& titulo, const QString& filtro,
    const QString& extension, const QString& propuesto)
{
    QFileDialog d(grafico->window(), titulo);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setOption(QFileDialog::DontUseNativeDialog);
    if (!filtro.isEmpty())
        d.setNameFilter(filtro);
    // The suffix is added only to a name typed without one.
    if (!extension.isEmpty())
        d.setDefaultSuffix(extension);
    d.selectFile(propuesto);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    const QString archivo = d.selectedFiles().constFirst();
    return EscribirGraficoBmp(grafico, archivo) ? archivo : QString();
}

void AplicarTemaOscuro(QWidget* ventana)
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x1f, 0x1f, 0x1f));
    p.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Base, QColor(0x2b, 0x2b, 0x2b));
    p.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    p.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Button, QColor(0x2d, 0x2d, 0x30));
    p.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Highlight, QColor(0x00, 0x7a, 0xcc));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x2b, 0x2b, 0x2b));
    p.setColor(QPalette::ToolTipText, QColor(0xf0, 0xf0, 0xf0));
    // Setting a role without a group covers all groups, so the disabled greys have to come after
    // the general colours.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    ventana->setPalette(p);
    ventana->setAutoFillBackground(true);
    // Charts paint with their own theme, not the palette, so each is switched itself. Only charts
    // already under the window are reached, at any depth; one added later needs its own setOscuro.
    for (TGrafico* g : ventana->findChildren<TGrafico*>())
        g->setOscuro(true);
}
