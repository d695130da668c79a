/*
 * Shows article sales for a day, month or year as a general bar chart and four linked levels:
 * sets, categories, articles and variants. The period comes from m_curDate and the radio buttons;
 * fijarPeriodo turns it into a date range, and cargar then reads the data. Each level fills its
 * grid, selects the first row and calls that row's handler, which draws the level's chart and
 * fills the next level. The same handlers run when the user picks another row. Programmatic
 * changes must not set off these reactions, so grid signals are blocked while filling and
 * m_cargando mutes the date controls.
 */
#include "Acciones.h"
#include "DashboardConfig.h"
#include "DashboardPaginas.h"
#include "DashboardSQL.h"
#include "DtMod.h"
#include "Graficos.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkRConj.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kProp = QStringLiteral("FrmDashboardArts");

// Position matters: the combo index plus one is the month number.
const char* const kMeses[] = { "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
    "Septiembre", "Octubre", "Noviembre", "Diciembre" };

// A grid of a level: its rows read from a query, its footer with the sums of the number columns.
struct TNivel {
    QGroupBox* grupo = nullptr;
    QTableWidget* grilla = nullptr;
    QLabel* pie = nullptr;
    TGrafico* grafico = nullptr;
    QStringList campos; // the query's columns shown, in order
    QList<bool> sumar;
};

// A top-level window that loads its data when first shown, not when built. Everything on it
// derives from m_curDate, so a change of date or period ends in recargar.
class TFrmDashboardArts : public QWidget {
public:
    TFrmDashboardArts()
        : QWidget(nullptr, Qt::Window)
    {
        setObjectName(QStringLiteral("FrmDashboardArts"));
        setWindowTitle(QStringLiteral("Dashboard - Artículos"));
        setProperty("mr", 0);
        resize(1046, 571);
        auto* raiz = new QVBoxLayout(this);

        auto* param = new QGroupBox(QStringLiteral("Parámetros"), this);
        auto* lp = new QHBoxLayout(param);
        auto* atras = new QPushButton(QStringLiteral("<<"), param);
        atras->setObjectName(QStringLiteral("BtnAtras"));
        atras->setFixedWidth(300);
        auto* adelante = new QPushButton(QStringLiteral(">>"), param);
        adelante->setObjectName(QStringLiteral("BtnAdelante"));
        adelante->setFixedWidth(300);
        m_valores = new QRadioButton(QStringLiteral("Valores en $"), param);
        m_cantidades = new QRadioButton(QStringLiteral("Cantidades"), param);
        m_anual = new QRadioButton(QStringLiteral("Anual"), param);
        m_mensual = new QRadioButton(QStringLiteral("&Mensual"), param);
        m_diario = new QRadioButton(QStringLiteral("Diario"), param);
        m_valores->setObjectName(QStringLiteral("RbValores"));
        m_cantidades->setObjectName(QStringLiteral("RbCantidades"));
        m_anual->setObjectName(QStringLiteral("RbAnual"));
        m_mensual->setObjectName(QStringLiteral("RbMensual"));
        m_diario->setObjectName(QStringLiteral("RbDiario"));
        // Two groups keep the measure and the period independent. Under one parent, ungrouped
        // radio buttons exclude each other, and choosing "Mensual" would clear "Valores en $".
        auto* g1 = new QButtonGroup(this);
        g1->addButton(m_valores);
        g1->addButton(m_cantidades);
        auto* g2 = new QButtonGroup(this);
        g2->addButton(m_anual);
        g2->addButton(m_mensual);
        g2->addButton(m_diario);
        m_valores->setChecked(true);
        m_mensual->setChecked(true);
        m_mes = new QComboBox(param);
        m_mes->setObjectName(QStringLiteral("CmbMes"));
        for (const char* m : kMeses)
            m_mes->addItem(QLatin1String(m));
        m_anio = new QComboBox(param);
        m_anio->setObjectName(QStringLiteral("CmbAnio"));
        // Years outside 2000 to 2100 have no entry; setCurrentText then leaves the combo on the
        // year it had.
        for (int a = 2000; a <= 2100; ++a)
            m_anio->addItem(QString::number(a));
        m_dia = new QLabel(param);
        m_dia->setObjectName(QStringLiteral("LblDia"));
        m_fecha = new QDateEdit(param);
        m_fecha->setObjectName(QStringLiteral("DtpFecha"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // The page starts on a month, where the combos are used; fijarPeriodo swaps them for these
        // two in the daily view.
        m_dia->hide();
        m_fecha->hide();
        lp->addWidget(atras);
        for (QWidget* w : std::initializer_list<QWidget*> {
                 m_valores, m_cantidades, m_anual, m_mensual, m_diario, m_mes, m_anio, m_dia, m_fecha })
            lp->addWidget(w);
        lp->addStretch();
        lp->addWidget(adelante);
        raiz->addWidget(param);

        m_global = new TGrafico(this);
        m_global->setObjectName(QStringLiteral("cxGrdDBCVVentas"));
        m_global->setLeyenda(false);
        m_global->setValoresEnBarras(true);
        m_global->setMinimumHeight(170);
        raiz->addWidget(m_global, 1);

        auto* partes = new QSplitter(Qt::Horizontal, this);
        // Column 1 is the amount, retitled by fijarPeriodo according to the measure.
        m_conj = nivel(partes, QStringLiteral("Ventas por Conjuntos"), QStringLiteral("Conjuntos"),
            { QStringLiteral("Conjuntos"), QStringLiteral("Totales") },
            { QStringLiteral("Conjunto"), QStringLiteral("Total") }, { false, true },
            QStringLiteral("Conjuntos"));
        // The order counts: alRubro reads the name from column 0 and the category number from
        // column 1, and fijarPeriodo retitles column 2.
        m_rub = nivel(partes, QStringLiteral("Ventas por Rubros"), QStringLiteral("Rubros"),
            { QStringLiteral("Nombre Rubro"), QStringLiteral("Rubro"), QStringLiteral("Totales") },
            { QStringLiteral("NombreRubro"), QStringLiteral("Rubro"), QStringLiteral("Total") },
            { false, false, true }, QStringLiteral("Rubros"));
        m_art = nivel(partes, QStringLiteral("Ventas de Articulos"), QStringLiteral("Articulos"),
            { QStringLiteral("Articulo"), QStringLiteral("Cantidades"), QStringLiteral("Totales") },
            { QStringLiteral("Articulo"), QStringLiteral("TtlCantidad"), QStringLiteral("Total") },
            { false, true, true }, QStringLiteral("Articulos"));
        m_var = nivel(partes, QStringLiteral("Varientes del Articulo .."), QStringLiteral("Variantes"),
            { QStringLiteral("Articulo"), QStringLiteral("Cantidad"), QStringLiteral("Totales") },
            { QStringLiteral("Articulo"), QStringLiteral("TtlCantidad"), QStringLiteral("Total") },
            { false, true, true }, QStringLiteral("Variantes"));
        raiz->addWidget(partes, 2);

        // Without component articles the variants level stays built but hidden, so code that
        // clears it needs no special case.
        m_usaVariantes = UsaArticulosConComponentes();
        m_var.grupo->setVisible(m_usaVariantes);

        connect(atras, &QPushButton::clicked, this, [this] { mover(-1); });
        connect(adelante, &QPushButton::clicked, this, [this] { mover(1); });
        // clicked comes only from the user, so the setChecked calls elsewhere do not reload the
        // page.
        for (QRadioButton* r : { m_valores, m_cantidades, m_anual, m_mensual, m_diario })
            connect(r, &QRadioButton::clicked, this, [this] { recargar(); });
        connect(m_fecha, &QDateEdit::dateChanged, this, [this](const QDate& d) {
            // fijarPeriodo also sets this control; without the guard, it would start a second load
            // from inside the first.
            if (m_cargando)
                return;
            m_curDate = d;
            recargar();
        });
        // Builds the first day of the chosen month as text: year 2024 with index 2 gives
        // "20240301". The day is enough, because the monthly and annual ranges are worked out from
        // the month and the year.
        const auto combos = [this] {
            if (m_cargando || !isVisible() || m_anio->currentText().isEmpty())
                return;
            for (const QChar c : m_anio->currentText())
                if (!c.isDigit())
                    return;
            m_curDate = FechaDesdeAAAAMMDD(m_anio->currentText()
                + QStringLiteral("%1").arg(m_mes->currentIndex() + 1, 2, 10, QChar(u'0'))
                + QStringLiteral("01"));
            recargar();
        };
        connect(m_mes, &QComboBox::currentIndexChanged, this, combos);
        connect(m_anio, &QComboBox::currentIndexChanged, this, combos);
        // The handlers take just the new row from the signal. Moving to another column of the same
        // row fires it too and reloads the levels below.
        connect(m_conj.grilla, &QTableWidget::currentCellChanged, this, [this](int f) { alConjunto(f); });
        connect(m_rub.grilla, &QTableWidget::currentCellChanged, this, [this](int f) { alRubro(f); });
        // Double-clicking the cell that is already current changes no cell, so this is what lets
        // the user reload that category's articles.
        connect(m_rub.grilla, &QTableWidget::cellDoubleClicked, this, [this](int f) { alRubro(f); });
        connect(m_art.grilla, &QTableWidget::currentCellChanged, this, [this](int f) { alArticulo(f); });
        connect(m_var.grilla, &QTableWidget::currentCellChanged, this, [this](int f) { alVariante(f); });

        m_tipos = ConjuntoBytesATexto(SCFacturasVenta);
        m_curDate = GetFechaHoraServidor().date();
        // The signals are already connected, so the combos are muted while they take the server's
        // date.
        m_cargando = true;
        m_mes->setCurrentIndex(m_curDate.month() - 1);
        m_anio->setCurrentText(QString::number(m_curDate.year()));
        m_cargando = false;
        m_mensual->setChecked(true);
        // Sets the dates without reading any data; the first load waits for the page to be shown.
        fijarPeriodo();
    }

    // The month of the current date, whatever period was shown.
    void activar()
    {
        m_cargando = true;
        m_mensual->setChecked(true);
        m_cargando = false;
        fijarPeriodo();
        cargar();
    }

protected:
    bool event(QEvent* e) override
    {
        // The sender must set the "CurDate" property before sending this event. The period type is
        // kept and only the date changes.
        if (e->type() == kEventoFechaDashboard) {
            m_curDate = property("CurDate").toDate();
            recargar();
            return true;
        }
        // The period is read when the page is first shown, unless a date was set before.
        if (e->type() == QEvent::Show && !m_cargada)
            cargar();
        // The first activation only sets the flag, as the page has just loaded. Later ones go back
        // to the month: someone viewing a day who switches to another window and returns finds the
        // month of that day.
        if (e->type() == QEvent::WindowActivate && m_activada)
            activar();
        if (e->type() == QEvent::WindowActivate)
            m_activada = true;
        return QWidget::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    // Builds one pane: grid, footer and chart. Being created with the splitter as parent is what
    // adds the group to it, so the call order gives the left-to-right order. titulos, campos and
    // sumar must have the same length.
    TNivel nivel(QSplitter* partes, const QString& titulo, const QString& nombre, const QStringList& titulos,
        const QStringList& campos, const QList<bool>& sumar, const QString& sufijo)
    {
        TNivel n;
        n.grupo = new QGroupBox(titulo, partes);
        n.grupo->setObjectName(QStringLiteral("Grp") + nombre);
        auto* l = new QVBoxLayout(n.grupo);
        n.grilla = new QTableWidget(0, int(titulos.size()), n.grupo);
        n.grilla->setObjectName(QStringLiteral("Grd") + sufijo);
        n.grilla->setHorizontalHeaderLabels(titulos);
        n.grilla->verticalHeader()->hide();
        n.grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        n.grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        n.grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        n.grilla->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        n.grilla->setMinimumHeight(120);
        l->addWidget(n.grilla, 1);
        n.pie = new QLabel(n.grupo);
        n.pie->setObjectName(QStringLiteral("Pie") + sufijo);
        n.pie->setAlignment(Qt::AlignRight);
        l->addWidget(n.pie);
        n.grafico = new TGrafico(n.grupo);
        // grafico passes this name to LeerDatosGrafico as the chart's identifier, so it has to
        // differ between levels.
        n.grafico->setObjectName(QStringLiteral("Graf") + sufijo);
        n.grafico->setLeyenda(false);
        n.grafico->setMinimumHeight(170);
        n.grilla->verticalHeader()->setDefaultSectionSize(n.grilla->fontMetrics().height() + 6);
        l->addWidget(n.grafico, 1);
        n.campos = campos;
        n.sumar = sumar;
        return n;
    }

    // Gathers the filter for every query of the page. The dates are those left by the last
    // fijarPeriodo, while the period and measure come straight from the buttons, so fijarPeriodo
    // must run after any change and before a query.
    TParamDashArts param() const
    {
        TParamDashArts p;
        p.Periodo = m_diario->isChecked() ? TPeriodoArts::Diario
            : m_anual->isChecked()        ? TPeriodoArts::Anual
                                          : TPeriodoArts::Mensual;
        p.Cantidades = m_cantidades->isChecked();
        p.FD = m_fd;
        p.FH = m_fh;
        p.TiposVenta = m_tipos;
        return p;
    }

    // Derives the range and the visible controls from m_curDate. For 15/02/2024 the daily range is
    // that day alone, the monthly one 01/02 to 29/02 and the annual one 01/01 to 31/12. It ends
    // with m_cargando false whatever it was before, so a caller cannot rely on its own guard
    // afterwards.
    void fijarPeriodo()
    {
        m_cargando = true;
        // The sets and categories follow the measure; the articles and variants grids always hold
        // both, so their amount column stays "Totales".
        const QString total
            = m_cantidades->isChecked() ? QStringLiteral("Cantidades") : QStringLiteral("Totales");
        m_conj.grilla->horizontalHeaderItem(1)->setText(total);
        m_rub.grilla->horizontalHeaderItem(2)->setText(total);
        if (m_diario->isChecked()) {
            m_fd = m_fh = m_curDate;
            m_mes->hide();
            m_anio->hide();
            m_dia->setText(NombreDiaSemana(false, m_curDate) + u' ' + FechaEnLetras(m_curDate));
            m_fecha->setDate(m_curDate);
            m_dia->show();
            m_fecha->show();
        } else if (m_mensual->isChecked()) {
            m_fd = PrimerDiaDelMes(m_curDate);
            m_fh = UltimoDiaDelMes(m_curDate);
            m_dia->hide();
            m_fecha->hide();
            m_mes->show();
            m_anio->show();
            m_mes->setCurrentIndex(m_curDate.month() - 1);
            m_anio->setCurrentText(QString::number(m_curDate.year()));
        } else {
            m_fd = PrimerDiaDelAnio(m_curDate);
            m_fh = UltimoDiaDelAnio(m_curDate);
            m_dia->hide();
            m_fecha->hide();
            m_mes->hide();
            m_anio->show();
            m_anio->setCurrentText(QString::number(m_curDate.year()));
        }
        m_cargando = false;
    }

    // Moves by one unit of the period shown. In the annual view 29/02/2024 plus a year becomes
    // 28/02/2025, which does not matter there because only the year is used.
    void mover(int paso)
    {
        if (m_diario->isChecked())
            m_curDate = m_curDate.addDays(paso);
        else if (m_mensual->isChecked())
            m_curDate = paso < 0 ? MesAnterior(m_curDate) : MesSiguiente(m_curDate);
        else
            m_curDate = m_curDate.addYears(paso);
        recargar();
    }

    // The range has to be set first, since cargar queries with the dates it leaves.
    void recargar()
    {
        fijarPeriodo();
        cargar();
    }

    void cargar()
    {
        // Set before reading, so the first show does not load again what a date event already
        // loaded.
        m_cargada = true;
        grafico(m_global, QString());
        QList<TConjuntoArts> conjuntos = LeerConjuntosArts();
        // "Rubros" is not a visible column; it travels on the first cell, and alConjunto reads it
        // to filter the level below.
        llenar(m_conj, SqlDashArtsConjuntos(param(), conjuntos), QStringLiteral("MyQConjuntos"),
            { QStringLiteral("Rubros") });
        // llenar selects the first row silently, so its handler is called here. With no sets, a
        // null range is passed on, so the lower levels are refreshed and do not keep the previous
        // period's rows.
        if (m_conj.grilla->rowCount() > 0)
            alConjunto(0);
        else
            mostrarRubros(QString());
    }

    // A null condition means two things: the general chart reads all sales of the period, while
    // any other chart is drawn empty. Callers therefore pass QString() to clear a level's chart.
    void grafico(TGrafico* g, const QString& condicion)
    {
        TDatosGrafico d;
        if (!condicion.isNull())
            LeerDatosGrafico(kProp, g->objectName(), SqlDashArtsGrafico(param(), condicion),
                QStringLiteral("ItemPer"), { QStringLiteral("Total") }, d);
        else if (g == m_global)
            LeerDatosGrafico(kProp, g->objectName(), SqlDashArtsGrafico(param(), QString()),
                QStringLiteral("ItemPer"), { QStringLiteral("Total") }, d);
        g->setDatos(d, g == m_global ? TTipoGrafico::Barras : TTipoGrafico::Lineas,
            { { QStringLiteral("Total"), QStringLiteral("Total"), true, {} } });
    }

    // Fills the grid with its row reaction switched off; `ocultos` are kept on the first cell.
    void llenar(TNivel& n, const QString& sql, const QString& componente, const QStringList& ocultos = {})
    {
        // Lasts until the function returns, so selecting the first row below is silent too. The
        // caller must call the row handler itself; otherwise the levels below would keep old data.
        const QSignalBlocker bloqueo(n.grilla);
        n.grilla->setRowCount(0);
        QList<double> sumas(n.campos.size(), 0.0);
        // Empty SQL just clears the grid and zeroes the footer, which is how lower levels are
        // emptied.
        if (!sql.isEmpty()) {
            ConsultaSQL q(kProp, componente);
            // Has to be set before the query runs; the rows are read once, in order.
            q.query().setForwardOnly(true);
            if (q.ejecutar(sql)) {
                while (q.siguiente()) {
                    const int f = n.grilla->rowCount();
                    n.grilla->insertRow(f);
                    for (int c = 0; c < n.campos.size(); ++c) {
                        const QVariant v = q.valor(n.campos[c]);
                        auto* it = new QTableWidgetItem;
                        if (n.sumar[c]) {
                            it->setText(TextoImporte(v.toDouble()));
                            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                            // Adds the value read and not the formatted text, so the footer does
                            // not build up rounding from the cells.
                            sumas[c] += v.toDouble();
                        } else
                            it->setText(v.toString().trimmed());
                        // Keeps the raw value behind the text; alRubro takes the category number
                        // from here.
                        it->setData(Qt::UserRole, v);
                        n.grilla->setItem(f, c, it);
                    }
                    // All hidden columns share one role, so this holds a single one; a second name
                    // would overwrite the first.
                    for (const QString& o : ocultos)
                        n.grilla->item(f, 0)->setData(Qt::UserRole + 1, q.valor(o));
                    // Stores the article id for alArticulo and alVariante, preferring Id_Art when
                    // the query has both. Sets and categories have neither, and a missing id reads
                    // back as 0.
                    if (q.registro().indexOf(QStringLiteral("Id_Art")) >= 0)
                        n.grilla->item(f, 0)->setData(Qt::UserRole + 2, q.valor(QStringLiteral("Id_Art")));
                    else if (q.registro().indexOf(QStringLiteral("Id_Articulo")) >= 0)
                        n.grilla->item(f, 0)->setData(
                            Qt::UserRole + 2, q.valor(QStringLiteral("Id_Articulo")));
                }
            }
        }
        // One sum per number column, in column order: the articles footer shows the quantity and
        // then the amount.
        QStringList pie;
        for (int c = 0; c < n.campos.size(); ++c)
            if (n.sumar[c])
                pie << TextoImporte(sumas[c]);
        n.pie->setText(pie.join(QStringLiteral("   ")));
        if (n.grilla->rowCount() > 0)
            n.grilla->setCurrentCell(0, 0);
        // Only the sets level replaces its zero total with the message, so this has to come after
        // the footer text is set.
        if (&n == &m_conj && n.grilla->rowCount() == 0)
            n.pie->setText(QStringLiteral("Sin Movimientos"));
    }

    void alConjunto(int f)
    {
        // Qt reports row -1 when no cell is current.
        if (f < 0 || f >= m_conj.grilla->rowCount())
            return;
        const QString nombre = m_conj.grilla->item(f, 0)->text();
        const QString rubros = m_conj.grilla->item(f, 0)->data(Qt::UserRole + 1).toString();
        m_rub.grupo->setTitle(QStringLiteral("Ventas del Conjunto ") + nombre + QStringLiteral(" por Rubro"));
        if (rubros.trimmed().isEmpty())
            grafico(m_conj.grafico, QString());
        else
            grafico(m_conj.grafico,
                QStringLiteral("(Rubro IN(%1))")
                    .arg(ExpandirRangos(rubros).isEmpty() ? QStringLiteral("NULL") : ExpandirRangos(rubros)));
        mostrarRubros(rubros);
    }

    void mostrarRubros(const QString& rango)
    {
        // With no sets alConjunto does not run, so the chart of that level is cleared here.
        if (m_conj.grilla->rowCount() == 0)
            grafico(m_conj.grafico, QString());
        llenar(m_rub, SqlDashArtsRubros(param(), LeerRubrosArts(rango)), QStringLiteral("MyQRubros"));
        if (m_rub.grilla->rowCount() > 0)
            alRubro(0);
        else {
            // Without a category nothing below is built.
            grafico(m_rub.grafico, QString());
            llenar(m_art, QString(), QString());
            grafico(m_art.grafico, QString());
            llenar(m_var, QString(), QString());
            grafico(m_var.grafico, QString());
        }
    }

    // Category 0 leaves the chart empty, but its articles are still queried.
    void alRubro(int f)
    {
        if (f < 0 || f >= m_rub.grilla->rowCount())
            return;
        const int rubro = m_rub.grilla->item(f, 1)->data(Qt::UserRole).toInt();
        const QString nombre = m_rub.grilla->item(f, 0)->text();
        // The name goes in last, so a percent sign in it is not taken for a placeholder.
        m_art.grupo->setTitle(
            QStringLiteral("Ventas de Articulos del Rubro : %1 - %2").arg(rubro).arg(nombre));
        grafico(m_rub.grafico, rubro == 0 ? QString() : QStringLiteral("(Rubro = %1)").arg(rubro));
        llenar(m_art, SqlDashArtsArticulos(param(), rubro, m_usaVariantes), QStringLiteral("MyQArticulos"));
        if (m_art.grilla->rowCount() > 0)
            alArticulo(0);
        else {
            // With no articles, both lower levels are cleared, so they do not show those of the
            // category selected before.
            grafico(m_art.grafico, QString());
            llenar(m_var, QString(), QString());
            grafico(m_var.grafico, QString());
        }
    }

    // Redraws the article's chart and, where variants are in use, refills their grid. An id of 0
    // means the row carries none: the chart is drawn empty and the empty SQL clears the variants.
    void alArticulo(int f)
    {
        if (f < 0 || f >= m_art.grilla->rowCount())
            return;
        const qint64 id = m_art.grilla->item(f, 0)->data(Qt::UserRole + 2).toLongLong();
        m_var.grupo->setTitle(QStringLiteral("Varientes del Articulo : ") + m_art.grilla->item(f, 0)->text());
        grafico(m_art.grafico, id == 0 ? QString() : QStringLiteral("(Id_Articulo = %1)").arg(id));
        if (!m_usaVariantes)
            return;
        llenar(
            m_var, id == 0 ? QString() : SqlDashArtsVariantes(param(), id), QStringLiteral("MyQVariantes"));
        if (m_var.grilla->rowCount() > 0)
            alVariante(0);
        else
            grafico(m_var.grafico, QString());
    }

    void alVariante(int f)
    {
        if (f < 0 || f >= m_var.grilla->rowCount())
            return;
        const qint64 id = m_var.grilla->item(f, 0)->data(Qt::UserRole + 2).toLongLong();
        // A variant is filtered through the same Id_Articulo column as an article, using its own
        // id.
        grafico(m_var.grafico, id == 0 ? QString() : QStringLiteral("(Id_Articulo = %1)").arg(id));
    }

    QRadioButton *m_valores, *m_cantidades, *m_anual, *m_mensual, *m_diario;
    QComboBox *m_mes, *m_anio;
    QLabel* m_dia;
    QDateEdit* m_fecha;
    TGrafico* m_global;
    TNivel m_conj, m_rub, m_art, m_var;
    // m_curDate is the date the user moves; m_fd and m_fh are the first and last day derived from
    // it and are written only by fijarPeriodo.
    QDate m_curDate, m_fd, m_fh;
    QString m_tipos;
    bool m_usaVariantes = false;
    // True while the code itself changes the date controls; their handlers return at once.
    bool m_cargando = false;
    bool m_activada = false;
    bool m_cargada = false;
};

} // namespace

// Returns null when the dashboard configuration cannot be obtained. The configuration is loaded
// only for that check, as the page does not receive it. The page has no parent, so whoever
// receives it takes charge of it.
QWidget* CrearDashboardArts()
{
    TDashBoardConfig c;
    if (!AsegurarDashBoardConfig(c))
        return nullptr;
    return new TFrmDashboardArts;
}

// Sets the maximized state before the page is shown. A null page is still handed on, so
// MostrarPaginaDashboard decides the result in that case too.
int AbrirDashboardArts()
{
    QWidget* p = CrearDashboardArts();
    if (p)
        p->setWindowState(Qt::WindowMaximized);
    return MostrarPaginaDashboard(p);
}
