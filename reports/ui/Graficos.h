#pragma once
// Charts over a query's rows, for the statistics screens and the dashboards: the rows are read once
// into memory (a label and one value per measure), and a chart view draws them as bars, lines or
// pies, one series per measure; a series can be switched on and off (a check box per series), the
// chart printed in landscape or saved as a bitmap. The dark look is the dashboards'.

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QPrinter;

// The rows of a chart: one label per row, one list of values per measure column.
struct TDatosGrafico {
    QStringList etiquetas;
    QStringList columnas;
    QList<QList<double>> valores; // valores[column][row]

    int filas() const { return etiquetas.size(); }
    // The values of a column (empty for an unknown one) and their sum.
    QList<double> columna(const QString& nombre) const;
    double suma(const QString& nombre) const;
};

// Runs the statement under the owner's name and reads the label column and the measure columns
// (NULL counts as 0). False when it failed (reported).
bool LeerDatosGrafico(const QString& propietario, const QString& componente, const QString& sql,
    const QString& etiqueta, const QStringList& columnas, TDatosGrafico& datos);

enum class TTipoGrafico { Barras, Lineas, Torta };

struct TSerieGrafico {
    QString titulo; // the legend's text
    QString columna; // the measure it draws
    bool activa = true;
    QColor color; // invalid: the theme's
};

class TGrafico : public QChartView {
    Q_OBJECT
public:
    explicit TGrafico(QWidget* padre = nullptr);

    void setDatos(const TDatosGrafico& datos, TTipoGrafico tipo, const QList<TSerieGrafico>& series);
    const TDatosGrafico& datos() const { return m_datos; }
    // The title lines, top to bottom.
    void setTitulo(const QStringList& lineas);
    QStringList titulo() const { return m_titulo; }
    // Pies: each slice labelled with its label and its share of the total.
    void setMarcas(bool marcas);
    // Shows or hides the series' legend.
    void setLeyenda(bool visible, Qt::Alignment donde = Qt::AlignBottom);
    // The legend under the plot, one series a line: for narrow charts whose series texts carry
    // their figures.
    void setLeyendaEnColumna(bool enColumna);
    // Title and legend in a smaller type, for the small charts of a page.
    void setTextoChico(bool chico);

    int cantidadSeries() const { return m_series.size(); }
    const TSerieGrafico& serie(int i) const { return m_series.at(i); }
    void setSerieActiva(int i, bool activa);
    // The series' legend text, which a page may rewrite with its figure.
    void setTituloSerie(int i, const QString& titulo);
    void setOscuro(bool oscuro);
    // Bars: each bar captioned with its value, at most two decimals and no trailing zeros ("#.##").
    void setValoresEnBarras(bool valores);
    // Bars and lines: the value axis with or without its labels (with, unless said).
    void setEtiquetasEjeValores(bool visibles);
    // The labels under the plot stand upright when they do not fit side by side.
    bool etiquetasVerticales() const { return m_etiquetasVerticales; }
    // Bars: what a click on a bar of a series does (the series' index); empty, nothing.
    void setAlClicSerie(std::function<void(int serie)> alClic) { m_alClic = std::move(alClic); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void reconstruir();
    void ubicarLeyenda();
    // Turns the labels under the plot upright when they do not fit side by side.
    void ubicarEtiquetas();
    // Turns the bars' value captions upright when they are wider than their bars.
    void ubicarValores();
    // What a theme change resets: the type sizes and the legend's place.
    void aplicarEstilo();

    TDatosGrafico m_datos;
    TTipoGrafico m_tipo = TTipoGrafico::Barras;
    QList<TSerieGrafico> m_series;
    QStringList m_titulo;
    bool m_marcas = false;
    bool m_oscuro = false;
    bool m_leyenda = true;
    bool m_leyendaEnColumna = false;
    bool m_textoChico = false;
    bool m_valoresEnBarras = false;
    bool m_etiquetasEjeValores = true;
    bool m_etiquetasVerticales = false;
    QLabel* m_leyendaTexto = nullptr; // the legend in a column, under the plot
    Qt::Alignment m_dondeLeyenda = Qt::AlignBottom;
    std::function<void(int)> m_alClic;
};

// The check box switches the series: ticked, shown.
void ConectarCasillaSerie(QCheckBox* casilla, TGrafico* grafico, int serie);

// The printer set-up dialog, then the widget printed in landscape, scaled to the page. False when
// cancelled.
bool ImprimirGrafico(QWidget* grafico);
// The widget drawn on the printer's page (landscape), scaled to fit it.
void ImprimirGraficoEn(QWidget* grafico, QPrinter& impresora);

// Saves the widget's picture as a bitmap; true when the file exists afterwards.
bool EscribirGraficoBmp(QWidget* grafico, const QString& archivo);
// The save dialog (title, filter, default extension and proposed name as given; an empty filter
// and extension take none), then the bitmap; answers the file written, empty when cancelled or
// when no file was left.
QString GuardarGraficoComo(QWidget* grafico, const QString& titulo, const QString& filtro,
    const QString& extension, const QString& propuesto);

// The dark palette of the dashboards for a window and its children.
void AplicarTemaOscuro(QWidget* ventana);
