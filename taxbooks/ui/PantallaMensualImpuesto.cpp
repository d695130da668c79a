/*
 * Builds and runs a modal dialog from a TPantallaMensual description, whose callbacks supply the
 * query, the file and the report. Consultar drives the flow: seleccion turns the widgets into
 * m_sel, the description's sql turns that into a query, and consultar loads the model, lays out
 * the grid and adds up the total. The file, spreadsheet and report buttons stay disabled until a
 * query returns rows, and they work from the stored m_sel, not from the widgets. The rows are read
 * through one shared cursor, m_filas, which is put back on the first row after each pass.
 * AbrirPantallaMensual is the way in and refuses a screen that is already open.
 */
#include "PantallaMensualImpuesto.h"

#include "ArchivosAgentes.h"
#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "PantallaImpuesto.h"
#include "ReporteListado.h"
#include "SeleccionLibroIVA.h"
#include "Txt.h"
#include "qmkDBGrid.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Object names of the screens now shown. The key is `objeto`, so two descriptions with the same
// object name shut each other out.
QSet<QString> g_abiertas;

class TFrmPantallaMensual : public QDialog {
public:
    // Lays out the description's combos on grid row 0 and the period on row 1. `p` serves only
    // during construction; the connected lambdas run later and must go through the copy in m_p.
    explicit TFrmPantallaMensual(const TPantallaMensual& p)
        : QDialog(PropietarioDialogo())
        , m_p(p)
    {
        setObjectName(p.objeto);
        setWindowTitle(p.titulo);
        auto* cuerpo = new QVBoxLayout(this);
        auto* arriba = new QGridLayout;
        cuerpo->addLayout(arriba);
        int col = 0;
        for (const TComboMensual& c : p.combos) {
            auto* cb = new QComboBox(this);
            cb->setObjectName(c.objeto);
            cb->addItems(c.items);
            cb->setCurrentIndex(c.inicial);
            if (!c.etiqueta.isEmpty())
                arriba->addWidget(new QLabel(c.etiqueta, this), 0, col++);
            arriba->addWidget(cb, 0, col++);
            m_combos << cb;
        }
        // Connected in a second pass, once every combo is filled and at its initial index.
        // Otherwise alCambiarCombo would run during the filling with an incomplete list.
        for (QComboBox* cb : std::as_const(m_combos))
            connect(cb, &QComboBox::currentIndexChanged, this, [this] {
                if (m_p.alCambiarCombo)
                    m_p.alCambiarCombo(m_combos);
            });
        // One run by hand, so that combos depending on others match the initial choices before the
        // user touches anything.
        if (m_p.alCambiarCombo)
            m_p.alCambiarCombo(m_combos);

        int fila = 1;
        col = 0;
        arriba->addWidget(new QLabel(QStringLiteral("Periodo :"), this), fila, col++);
        if (p.quincenas == TQuincenasMensual::Opciones) {
            m_tipoPeriodo = new QComboBox(this);
            m_tipoPeriodo->setObjectName(QStringLiteral("CboBxPeriodo"));
            m_tipoPeriodo->addItems({ QStringLiteral("Quincenal"), QStringLiteral("Mensual") });
            // Starts at "Mensual", so the habilitar() call below leaves both fortnight buttons
            // disabled.
            m_tipoPeriodo->setCurrentIndex(1);
            arriba->addWidget(m_tipoPeriodo, fila, col++);
        }
        m_mes = new QComboBox(this);
        m_mes->setObjectName(QStringLiteral("CboBxMes"));
        for (int m = 1; m <= 12; ++m)
            m_mes->addItem(NombreMes(QDate(2000, m, 1)));
        m_anio = new QComboBox(this);
        m_anio->setObjectName(QStringLiteral("CboBxAnio"));
        m_anio->setEditable(true);
        // Month and year both come from this one date, so the step back crosses the year: on 15
        // January 2025 it gives December 2024, index 11 and "2024".
        const QDate inicio = p.mesAnterior ? QDate::currentDate().addMonths(-1) : QDate::currentDate();
        // The list reaches at least 2100, but the box is editable: a year outside the list can be
        // typed, and seleccion does the checking.
        for (int a = p.primerAnio; a <= qMax(2100, inicio.year()); ++a)
            m_anio->addItem(QString::number(a));
        m_mes->setCurrentIndex(inicio.month() - 1);
        m_anio->setCurrentText(QString::number(inicio.year()));
        arriba->addWidget(m_mes, fila, col++);
        arriba->addWidget(m_anio, fila, col++);
        if (p.quincenas == TQuincenasMensual::Casillas) {
            m_q1 = new QCheckBox(QStringLiteral("1er. Quincena"), this);
            m_q2 = new QCheckBox(QStringLiteral("2da. Quincena"), this);
            m_q1->setChecked(true);
            m_q2->setChecked(true);
        } else if (p.quincenas == TQuincenasMensual::Radios) {
            auto* q1 = new QRadioButton(QStringLiteral("1er. Quincena"), this);
            auto* q2 = new QRadioButton(QStringLiteral("2da. Quincena"), this);
            auto* grupo = new QButtonGroup(this);
            grupo->addButton(q1);
            grupo->addButton(q2);
            q1->setChecked(true);
            m_q1 = q1;
            m_q2 = q2;
        } else if (p.quincenas == TQuincenasMensual::Opciones) {
            auto* q1 = new QRadioButton(QStringLiteral("1er. Quincena"), this);
            auto* q2 = new QRadioButton(QStringLiteral("2da. Quincena"), this);
            auto* grupo = new QButtonGroup(this);
            grupo->addButton(q1);
            grupo->addButton(q2);
            m_q1 = q1;
            m_q2 = q2;
            // Only enables or disables the buttons and keeps their checked state, so going back to
            // "Quincenal" finds the earlier choice. While "Mensual" is selected, seleccion ignores
            // them.
            const auto habilitar = [this] {
                const bool quincenal = m_tipoPeriodo->currentIndex() == 0;
                m_q1->setEnabled(quincenal);
                m_q2->setEnabled(quincenal);
            };
            connect(m_tipoPeriodo, &QComboBox::currentIndexChanged, this, habilitar);
            habilitar();
        }
        // Both stay null for Ninguna. Check boxes and radio buttons get the same object names
        // because they play the same part.
        if (m_q1) {
            m_q1->setObjectName(QStringLiteral("ChkQuincena1"));
            m_q2->setObjectName(QStringLiteral("ChkQuincena2"));
            arriba->addWidget(m_q1, fila, col++);
            arriba->addWidget(m_q2, fila, col++);
        }
        m_consultar = new QPushButton(QStringLiteral("Consultar"), this);
        m_consultar->setObjectName(QStringLiteral("BtnConsultar"));
        // Push buttons in a dialog are auto-default unless told otherwise; Enter in the year box
        // would then run the query.
        m_consultar->setAutoDefault(false);
        arriba->addWidget(m_consultar, fila, col++);
        arriba->setColumnStretch(col, 1);
        if (p.conPuntosDeVenta) {
            m_todosPtos = new QCheckBox(QStringLiteral("Todos los Puntos de Ventas"), this);
            m_todosPtos->setObjectName(QStringLiteral("ChkTodosPtosVta"));
            m_todosPtos->setChecked(true);
            m_ptos = new QListWidget(this);
            m_ptos->setObjectName(QStringLiteral("LstPtosVta"));
            m_ptos->setMaximumHeight(70);
            m_ptos->setEnabled(false);
            for (const TOpcionLIVA& pv : PtosVtaLibroIVA()) {
                auto* item = new QListWidgetItem(pv.Nro + QStringLiteral(" - ") + pv.Texto, m_ptos);
                item->setData(Qt::UserRole, pv.Id);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
            connect(
                m_todosPtos, &QCheckBox::toggled, m_ptos, [this](bool todos) { m_ptos->setEnabled(!todos); });
            auto* fila = new QHBoxLayout;
            fila->addWidget(m_todosPtos, 0, Qt::AlignTop);
            fila->addWidget(m_ptos);
            fila->addStretch(1);
            m_ptos->setMaximumWidth(320);
            cuerpo->addLayout(fila);
        }
        connect(m_consultar, &QPushButton::clicked, this, [this] { consultar(); });

        m_modelo = new QSqlQueryModel(this);
        m_sumas = new TqmkGrillaSumas(this);
        m_sumas->grilla()->setObjectName(QStringLiteral("GrdDatos"));
        cuerpo->addWidget(m_sumas, 1);

        auto* pie = new QHBoxLayout;
        m_lblTotal = new QLabel(this);
        m_lblTotal->setObjectName(QStringLiteral("LblTotal"));
        QFont negrita = m_lblTotal->font();
        negrita.setBold(true);
        m_lblTotal->setFont(negrita);
        m_lblTotal->setText(QStringLiteral("Total : 0.00"));
        m_lblTotal->setVisible(!p.columnaTotal.isEmpty());
        pie->addWidget(m_lblTotal);
        m_lblCantidad = new QLabel(this);
        m_lblCantidad->setObjectName(QStringLiteral("LblCantidad"));
        m_lblCantidad->setVisible(!p.textoCantidad.isEmpty());
        pie->addSpacing(20);
        pie->addWidget(m_lblCantidad);
        pie->addStretch(1);
        // Either source of the file is enough for the button: the bytes from `archivo`, or the
        // rows' own field when archivoPorCampo is set.
        if (p.archivo || p.archivoPorCampo) {
            m_btnArchivo = boton(p.textoArchivo, "JvXPBtnExportar", pie);
            connect(m_btnArchivo, &QPushButton::clicked, this, [this] { generarArchivo(); });
        }
        if (p.nombreExcel) {
            m_btnExcel = boton(QStringLiteral("Exportar a Excel"), "BtnExcel", pie);
            connect(m_btnExcel, &QPushButton::clicked, this, [this] {
                ExportarVistaAExcel(m_sumas->grilla(), m_p.excelConSumas, m_p.nombreExcel(m_sel));
            });
        }
        if (p.reporte) {
            m_btnReporte = boton(p.textoReporte, "JvXPBtnReporte", pie);
            connect(m_btnReporte, &QPushButton::clicked, this, [this] { reporte(); });
        }
        auto* salir = boton(QStringLiteral("&Salir"), "JvXPBtnSalir", pie);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        cuerpo->addLayout(pie);
        habilitarBotones(false);
        // Wide enough for the grid's columns, within a usual screen.
        int ancho = 80;
        // Same width rule as in mostrarColumnas, so change both together: a width of 60 gives 84
        // pixels, and one of 20 would give 28 and is raised to 40.
        for (const TColumnaReporte& c : p.columnas)
            ancho += qMax(40, int(c.ancho * 1.4));
        // A sum of 700 opens at 900 in portrait and at 1100 in landscape; a sum of 1500 is cut to
        // 1260.
        resize(qBound(p.orientacion == QPageLayout::Landscape ? 1100 : 900, ancho, 1260), 540);
    }

    // The child widgets are deleted later, by the base destructors, so the grid still exists here.
    // This also runs for a grid that consultar never registered.
    ~TFrmPantallaMensual() override { LiberarGrilla(m_sumas->grilla()); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // The button exists only when the description has a report and is enabled only with rows,
        // so testing it covers both conditions.
        if (e->key() == Qt::Key_F7 && m_btnReporte && m_btnReporte->isEnabled()) {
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

    // A button the description did not ask for is null and is skipped.
    void habilitarBotones(bool hay)
    {
        for (QPushButton* b : { m_btnArchivo, m_btnExcel, m_btnReporte })
            if (b)
                b->setEnabled(hay);
    }

    // Fills m_sel from the widgets. The year is checked before m_sel is touched, so after a false
    // return the previous selection still matches the rows in the grid.
    bool seleccion()
    {
        bool ok = false;
        const int anio = m_anio->currentText().trimmed().toInt(&ok);
        // Empty or non-numeric text leaves `ok` false; the range keeps the year to one through
        // four digits.
        if (!ok || anio < 1 || anio > 9999) {
            MsjError(QStringLiteral("'%1' no es un año válido.").arg(m_anio->currentText()));
            return false;
        }
        // Starts afresh, since the combo indexes below are appended and ptosVta must be empty when
        // all points of sale are wanted.
        m_sel = {};
        for (QComboBox* cb : std::as_const(m_combos))
            m_sel.opciones << cb->currentIndex();
        m_sel.mes = m_mes->currentIndex() + 1;
        m_sel.anio = m_anio->currentText().trimmed();
        if (m_todosPtos && !m_todosPtos->isChecked()) {
            QStringList ids;
            for (int i = 0; i < m_ptos->count(); ++i)
                if (m_ptos->item(i)->checkState() == Qt::Checked)
                    ids << QString::number(m_ptos->item(i)->data(Qt::UserRole).toInt());
            // None ticked is "no point of sale": nothing is listed.
            m_sel.ptosVta = ids.isEmpty() ? QStringLiteral("0") : ids.join(u',');
        }
        if (m_p.quincenas == TQuincenasMensual::Opciones && m_tipoPeriodo->currentIndex() == 0) {
            // Fortnightly with no fortnight chosen selects nothing.
            if (!m_q1->isChecked() && !m_q2->isChecked()) {
                // The range ends the day before it begins, for instance 1 March 2024 to 29
                // February 2024, so no date falls inside it. True is still returned, so the query
                // runs and the screen reports no rows.
                m_sel.desde = QDate(anio, m_sel.mes, 1);
                m_sel.hasta = m_sel.desde.addDays(-1);
                return true;
            }
            PeriodoMesQuincena(
                anio, m_sel.mes, m_q1->isChecked(), m_q2->isChecked(), m_sel.desde, m_sel.hasta);
        } else if (m_p.quincenas == TQuincenasMensual::Casillas
            || m_p.quincenas == TQuincenasMensual::Radios) {
            PeriodoMesQuincena(
                anio, m_sel.mes, m_q1->isChecked(), m_q2->isChecked(), m_sel.desde, m_sel.hasta);
        } else {
            // Reached for Ninguna and for "Mensual". Two false flags ask for the whole month,
            // which is why the case with no fortnight chosen had to be settled earlier.
            PeriodoMesQuincena(anio, m_sel.mes, false, false, m_sel.desde, m_sel.hasta);
        }
        return true;
    }

    // Reloads everything shown from the current choices. An invalid year stops it before anything
    // is cleared, so the old rows and their buttons remain usable.
    void consultar()
    {
        if (!seleccion())
            return;
        m_lblCantidad->clear();
        // Emptied first, so that an empty `sql` result or a failed query leaves no rows of the
        // previous selection on show.
        m_modelo->clear();
        const QString sql = m_p.sql(m_sel);
        if (!sql.isEmpty()) {
            ConsultaSQL c(objectName(), QStringLiteral("MyQComps"));
            if (c.ejecutar(sql))
                m_modelo->setQuery(c.tomar());
        }
        // QSqlQueryModel may load large results in batches. Without this loop rowCount() could be
        // short, and the count at the foot with it.
        while (m_modelo->canFetchMore())
            m_modelo->fetchMore();
        // Must come before the next line, which takes the proxy from the companion of this grid.
        RegistrarGrilla(m_sumas->grilla(), false, m_modelo);
        m_sumas->setModel(CompanionDeGrilla(m_sumas->grilla())->proxy());
        FormateaCamposReales(*m_modelo);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *m_modelo);
        mostrarColumnas();
        // Shares its result and position with the model's query, so whoever walks the rows moves
        // the same cursor. Taken again on each run because setQuery replaced the query.
        m_filas = m_modelo->query();
        double total = 0;
        // Gives -1 when the screen has no total column or the query lacks it; the total then stays
        // at 0.
        const int i = m_modelo->record().indexOf(m_p.columnaTotal);
        // first() already stands on a row, so the loop adds before calling next(); a plain while
        // over next() would miss the first amount. A null amount adds 0.
        if (i >= 0 && m_filas.first()) {
            do
                total += m_filas.value(i).toDouble();
            while (m_filas.next());
            // The loop ran past the last row; the file and report callbacks expect to start on the
            // first.
            m_filas.first();
        }
        // The C locale keeps a decimal point whatever the system settings: 34.5 shows as "34.50".
        m_lblTotal->setText(QStringLiteral("Total : ") + QLocale::c().toString(total, 'f', 2));
        const bool hay = m_modelo->rowCount() > 0;
        habilitarBotones(hay);
        if (hay && !m_p.textoCantidad.isEmpty())
            m_lblCantidad->setText(m_p.textoCantidad + QString::number(m_modelo->rowCount()));
        layout()->activate();
        // The message for no rows is held back when `sql` came back empty, since that means the
        // rows could not be prepared, not that there are none.
        if (hay)
            m_sumas->grilla()->selectRow(0);
        else if (!sql.isEmpty() && m_p.sinFilas)
            MsjInfo(m_p.sinFilas(m_sel));
    }

    // Shows the described columns in the description's order. It runs after each query because
    // setting the model again can change the columns.
    void mostrarColumnas()
    {
        QTableView* g = m_sumas->grilla();
        const QSqlRecord r = m_modelo->record();
        // Hiding all of them first keeps out query columns the description does not list, such as
        // LineaAExportar.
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
            // Moves the column in the view only; its model index `i` is unchanged, so `suma` can
            // store it. The visual index is looked up each time because earlier moves shift the
            // remaining columns.
            g->horizontalHeader()->moveSection(g->horizontalHeader()->visualIndex(i), orden);
            g->setColumnWidth(i, qMax(40, int(c.ancho * 1.4)));
            if (c.totaliza)
                suma << i;
        }
        // When no column totals, the list holds only -1, which matches no column, instead of being
        // empty.
        m_sumas->setColumnasSuma(suma.isEmpty() ? QList<int> { -1 } : suma);
    }

    void reporte()
    {
        if (m_modelo->rowCount() == 0)
            return;
        // The report is composed in full from the rows before the preview opens, so the cursor can
        // be rewound in between.
        const TReporteCompuesto r = m_p.reporte(m_filas, m_sel);
        m_filas.first();
        PrevisualizarReporte(r, this);
    }

    // Each step can end the job quietly: the bytes, the proposed name, the chosen name, the
    // confirmation. Nothing reaches the disk before all have passed.
    void generarArchivo()
    {
        QByteArray bytes;
        // Bytes are built before the user is asked for a name, so a failed record or an empty
        // result never opens the save dialog. With archivoPorCampo the rows are read only when
        // writing.
        if (!m_p.archivoPorCampo) {
            const bool ok = m_p.archivo(m_filas, m_sel, bytes);
            m_filas.first();
            if (!ok || bytes.isEmpty())
                return;
        }
        const QString propuesto = m_p.nombreArchivo(m_sel);
        if (propuesto.isEmpty())
            return;
        // With no hook set, the result is the same as a cancelled dialog.
        const QString elegido = GanchosPantallaImpuesto::elegirArchivo
            ? GanchosPantallaImpuesto::elegirArchivo(this, m_p.titulo, propuesto)
            : QString();
        if (elegido.isEmpty())
            return;
        if (m_p.confirmarArchivo && !m_p.confirmarArchivo(elegido))
            return;
        bool escrito = false;
        if (m_p.archivoPorCampo) {
            escrito = ExportarCampoATxt(m_filas, QStringLiteral("LineaAExportar"), elegido);
            m_filas.first();
        } else {
            escrito = EscribirArchivoBytes(elegido, bytes, true);
        }
        // Runs only on a file that was written. A false result withholds the notice below but does
        // not remove the file.
        if (escrito && m_p.trasArchivo)
            escrito = m_p.trasArchivo(elegido);
        if (escrito && !m_p.avisoArchivo.isEmpty())
            MsjInfo(m_p.avisoArchivo);
    }

    // Own copy of the description, callbacks included, used for as long as the dialog lives.
    TPantallaMensual m_p;
    // The choices behind the rows on show, set by seleccion. Changing a combo afterwards does not
    // alter it, so file and report names stay in step with the grid.
    TSeleccionMensual m_sel;
    QList<QComboBox*> m_combos;
    QComboBox* m_tipoPeriodo = nullptr;
    QComboBox* m_mes = nullptr;
    QComboBox* m_anio = nullptr;
    // Held as the common base class because they are check boxes or radio buttons depending on the
    // description.
    QAbstractButton* m_q1 = nullptr;
    QAbstractButton* m_q2 = nullptr;
    QPushButton* m_consultar = nullptr;
    QCheckBox* m_todosPtos = nullptr;
    QListWidget* m_ptos = nullptr;
    QSqlQueryModel* m_modelo = nullptr;
    QSqlQuery m_filas;
    TqmkGrillaSumas* m_sumas = nullptr;
    QLabel* m_lblTotal = nullptr;
    QLabel* m_lblCantidad = nullptr;
    QPushButton* m_btnArchivo = nullptr;
    QPushButton* m_btnExcel = nullptr;
    QPushButton* m_btnReporte = nullptr;
};

} // namespace

void AbrirPantallaMensual(const TPantallaMensual& pantalla)
{
    if (g_abiertas.contains(pantalla.objeto)) {
        MsjInfo(pantalla.titulo + QStringLiteral(", ya se encuentra abierto"));
        return;
    }
    // Registered before the dialog runs, since its event loop can lead back here while it is open;
    // removed once it has closed.
    g_abiertas.insert(pantalla.objeto);
    EjecutarYLiberar(new TFrmPantallaMensual(pantalla), [](int) {});
    g_abiertas.remove(pantalla.objeto);
}

// Takes only the orientation and the columns from `pantalla`. The same title goes to both title
// arguments of the list.
TReporteCompuesto ReporteMensualListado(
    const TPantallaMensual& pantalla, const QString& titulo, QSqlQuery& filas)
{
    const TListado l = NuevoListado(titulo, titulo, pantalla.orientacion, pantalla.columnas);
    return ComponerListado(l.reporte, filas);
}

// The order here is the left-to-right order in the grid, and the first text of each entry must
// match a column name of the query; the grid skips an entry without a match. Only Importe carries
// the final `true` that marks it for totals.
QList<TColumnaReporte> ColumnasOtrosTributosMensual(bool conRegimen)
{
    QList<TColumnaReporte> c { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 90 } };
    if (conRegimen)
        c << TColumnaReporte { QStringLiteral("CodigoRegimen"), QStringLiteral("CodigoRegimen"), 80 };
    c << TColumnaReporte { QStringLiteral("Concepto"), QStringLiteral("Concepto"), 150 }
      << TColumnaReporte { QStringLiteral("Porc"), QStringLiteral("Porc"), 35, TFormatoCampo::Automatico,
             Qt::AlignRight | Qt::AlignVCenter }
      << TColumnaReporte { QStringLiteral("BaseImp"), QStringLiteral("BaseImp"), 60, TFormatoCampo::Importe,
             Qt::AlignRight | Qt::AlignVCenter }
      << TColumnaReporte { QStringLiteral("Importe"), QStringLiteral("Importe"), 60, TFormatoCampo::Importe,
             Qt::AlignRight | Qt::AlignVCenter, true };
    return c;
}

// The selection is not used; the parameter is there so the function can be assigned directly to
// `sinFilas`.
QString SinOperacionesMensual(const TSeleccionMensual&)
{
    return QStringLiteral("No se registran operaciones en el periodo.");
}
