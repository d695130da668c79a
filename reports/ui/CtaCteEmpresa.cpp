/*
 * Shows, prints, exports and mails the account statement of a company, either from the stored
 * movements between two dates or from movements a caller has just loaded in memory. One dialog
 * serves both modes: the entry functions at the end give it a title and, for stored data, a
 * period, and then call construir, which opens the query, reads the balances and lays out the
 * grid. The printed report is composed from the same model the grid shows, so the rows have to be
 * read in full first. The batch by class uses the dialog without showing it, purely to build each
 * company's report.
 */
#include "CtaCteEmpresa.h"

#include "AplicaPermisos.h"
#include "CRM.h"
#include "ChequesABM.h"
#include "ClaseEmpresa.h"
#include "ClasesEmpresas.h"
#include "ComprobantesABM.h"
#include "DtMod.h"
#include "DtModCheques.h"
#include "DtModComprobantesConsultas.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "EmpresasCodigo.h"
#include "FechaDesdeHasta.h"
#include "Usuarios.h"
#include "ZtWinReg.h"
#include "qmkDBGrid.h"
#include "qmkFecha.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kPermisoVerCtasCtes = 30;
constexpr int kPermisoVerComprobantes = 6;
// TipoComprobante of a cheque row; such a row is opened through its Id_SubComprobante, not its
// Id_Comprobante.
constexpr int kTipoCheque = 96;
// TipoComprobante painted whatever its balance when the receipts highlight is on.
constexpr int kTipoReciboResaltado = 90;
// Background of a highlighted row; data() pairs it with white text.
const QColor kRojoClaro(255, 128, 128);

bool IniSI(const char* clave)
{
    return LeerIniSI(SeccionIni(), QLatin1String(clave));
}

// The rows of the statement, with the colours some firms ask for.
class TModeloCtaCte : public TModeloSaldosCtaCte {
public:
    explicit TModeloCtaCte(QObject* padre)
        : TModeloSaldosCtaCte(padre)
    {
        // The rows read as the grid scrolls get their colours as they arrive.
        connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int primera, int ultima) { marcar(primera, ultima); });
    }

    // Set both flags before construir: marcar reads them as rows arrive, and changing them later
    // does not repaint rows already judged until cargarSaldos runs again.
    void fijarResaltado(bool conSaldo, bool recibos)
    {
        m_conSaldo = conSaldo;
        m_recibos = recibos;
    }
    // Reads the outstanding balances of the rows' documents once per rebuild.
    void cargarSaldos()
    {
        // The marks are row numbers, so those of the previous query would colour unrelated rows of
        // the new one.
        m_resaltadas.clear();
        // Covers the rows read so far; later ones come in through rowsInserted. An empty model
        // gives the range 0 to -1 and the loop does not run.
        marcar(0, rowCount() - 1);
    }
    // A highlighted row wins over the column colours: its Debe and Haber cells turn white like the
    // rest. Rows here are the model's own, not the grid's, so the marks stay with their rows when
    // the grid is sorted through its proxy.
    QVariant data(const QModelIndex& i, int rol) const override
    {
        // The role is tested first because views ask for many roles per cell, and the set matters
        // for just these two.
        if ((rol == Qt::BackgroundRole || rol == Qt::ForegroundRole) && m_resaltadas.contains(i.row()))
            return rol == Qt::BackgroundRole ? QVariant(kRojoClaro) : QVariant(QColor(Qt::white));
        if (rol == Qt::ForegroundRole && i.isValid()) {
            const QString campo = record().fieldName(i.column());
            if (campo == QLatin1String("Debe"))
                return QColor(Qt::darkBlue);
            if (campo == QLatin1String("Haber"))
                return QColor(Qt::darkRed);
        }
        return TModeloSaldosCtaCte::data(i, rol);
    }

private:
    // Both ends of the range are included, as rowsInserted delivers them. It only adds marks;
    // clearing them is left to cargarSaldos.
    void marcar(int primera, int ultima)
    {
        // With both highlights off no document balance is looked up, which spares one lookup per
        // row.
        if (!m_conSaldo && !m_recibos)
            return;
        // Looked up once per batch, since the column positions are the same for all rows of a
        // query.
        const int col = record().indexOf(QStringLiteral("Id_Comprobante"));
        const int tipo = record().indexOf(QStringLiteral("TipoComprobante"));
        for (int f = primera; f <= ultima; ++f) {
            const int id = valor(f, col).toInt();
            // The order of the tests saves work: a row without a document (id 0) never reaches the
            // balance lookup. For example, with only m_conSaldo on, a document with 250
            // outstanding is marked, while one with 0 or a negative balance is not.
            const bool pinta = (m_conSaldo && id != 0 && GetSaldoComprobantes(QString::number(id)) > 0)
                || (m_recibos && valor(f, tipo).toInt() == kTipoReciboResaltado);
            if (pinta)
                m_resaltadas.insert(f);
        }
    }

    bool m_conSaldo = false;
    bool m_recibos = false;
    // Row numbers in this model, valid until the next rebuild.
    QSet<int> m_resaltadas;
};

QString Importe(QChar divisa, double v)
{
    return NombreAbrDivisa(divisa) + u' ' + TextoImporte(v);
}

// "Deudor" in red for a positive balance, "Acreedor" in teal for a negative one; a zero balance
// leaves the label as it was.
void MarcarLado(QLabel* lado, double saldo)
{
    if (saldo > 0) {
        lado->setText(QStringLiteral("Deudor"));
        lado->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    } else if (saldo < 0) {
        lado->setText(QStringLiteral("Acreedor"));
        lado->setStyleSheet(QStringLiteral("color: teal; font-weight: bold;"));
    }
}

// A value of the grid's row, through the companion's sorting proxy; read through the model, which
// holds rows the query's record does not.
QVariant CampoVisible(QTableView* grilla, QSqlQueryModel* consulta, int fila, const char* campo)
{
    // The grid's row is a position on screen. After sorting, row 0 of the grid may be row 41 of
    // the model, so the index is mapped back through the proxy; without a proxy both numbers are
    // the same.
    const QModelIndex i = grilla->model()->index(fila, 0);
    const TqmkDBGrids* companion = CompanionDeGrilla(grilla);
    const auto* proxy = companion ? companion->proxy() : nullptr;
    const int columna = consulta->record().indexOf(QLatin1String(campo));
    return consulta->data(consulta->index(proxy ? proxy->mapToSource(i).row() : fila, columna), Qt::EditRole);
}

// Wraps the model as a row source that the report pulls from: each call fills the values of the
// next row and answers false after the last. It keeps a bare pointer, so the model must outlive
// the source, and it stops at rowCount(), so rows not fetched yet would be left out unless the
// caller reads them all beforehand.
std::unique_ptr<TFuenteReporte> FuenteDeConsulta(const QSqlQueryModel& m)
{
    const QSqlRecord r = m.record();
    QStringList columnas;
    for (int c = 0; c < r.count(); ++c)
        columnas << r.fieldName(c);
    // The position lives on the heap so that the lambda, which is const and may be copied,
    // advances one shared counter.
    auto fila = std::make_shared<int>(0);
    const QSqlQueryModel* modelo = &m;
    return FuenteDeFilas(columnas, [modelo, fila, n = int(columnas.size())](QVariantList& valores) {
        if (*fila >= modelo->rowCount())
            return false;
        valores.clear();
        // Through data(): the statement's running balances may be added up by the model.
        for (int c = 0; c < n; ++c)
            valores << modelo->data(modelo->index(*fila, c), Qt::EditRole);
        ++*fila;
        return true;
    });
}

// The statement dialog in its two modes. With m_enMemoria it shows the loaded movements, hides the
// balances and offers Aceptar and Cancelar as an answer to the caller; otherwise it shows stored
// movements and needs fijarPeriodo before construir. The constructor builds the widgets but reads
// no movements.
class TFrmCtaCteEmpresa : public QDialog {
public:
    TFrmCtaCteEmpresa(const TREmpresa& e, bool enMemoria)
        : m_e(e)
        , m_enMemoria(enMemoria)
        , m_consulta(new TModeloCtaCte(this))
    {
        setObjectName(enMemoria ? QStringLiteral("FrmCtaCteEmpresaTMP") : QStringLiteral("FrmCtaCteEmpresa"));
        setWindowTitle(QStringLiteral("Cuenta Corriente"));
        // Fixed for the life of the form: it goes into the query's filter, decides whether the two
        // document balance columns are shown and sets the initial width.
        m_saldoComprobante = !enMemoria && IniSI("MuestraSaldoComprobanteEnCtaCte");
        m_consulta->fijarResaltado(!enMemoria && IniSI("EsSorvik"), IniSI("EsPelvar"));
        const QChar d = GetDivisaDeEmpresa(e.IdEmpresa);
        // A company without a currency falls back to 'P', so the amounts always have a currency to
        // be labelled with.
        m_divisa = d.isNull() || d.isSpace() ? QChar(u'P') : d;

        auto* principal = new QVBoxLayout(this);
        m_titulo = new QLabel(this);
        m_titulo->setObjectName(QStringLiteral("LblTitulo"));
        QFont f = m_titulo->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        m_titulo->setFont(f);
        principal->addWidget(m_titulo);

        // The points of sale, when the installation filters statements by them.
        m_panelPtos = new QWidget(this);
        auto* ptos = new QHBoxLayout(m_panelPtos);
        ptos->setContentsMargins(0, 0, 0, 0);
        m_todos = new QCheckBox(QStringLiteral("Todos los Puntos de Ventas"), m_panelPtos);
        m_todos->setChecked(true);
        m_listaPtos = new QListWidget(m_panelPtos);
        m_listaPtos->setObjectName(QStringLiteral("LstPtosVta"));
        m_listaPtos->setToolTip(QStringLiteral("Seleccione Puntos de Ventas"));
        m_listaPtos->setEnabled(false);
        m_listaPtos->setMaximumHeight(70);
        ptos->addWidget(m_todos);
        ptos->addWidget(m_listaPtos, 1);
        principal->addWidget(m_panelPtos);
        m_panelPtos->setVisible(!enMemoria && IniSI("FiltraPorPuntosDeVentasEnCtaCte"));

        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("DBGrid"));
        principal->addWidget(m_grilla, 1);
        // A column is sorted over every row, so they are read before the grid sorts them.
        connect(m_grilla->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { m_consulta->cargarTodo(); });
        // Comes after the connection above on purpose: Qt calls the slots of a signal in the order
        // they were connected, so the full read runs ahead of any slot this call may attach to the
        // same click.
        RegistrarGrilla(m_grilla, false, m_consulta);
        m_grilla->horizontalHeader()->setStretchLastSection(true);

        // The balances.
        m_panelSaldos = new QWidget(this);
        auto* saldos = new QGridLayout(m_panelSaldos);
        saldos->setContentsMargins(0, 0, 0, 0);
        // Adds one line of caption, amount and side to the grid layout and stores the three labels
        // in the members passed by reference, so mostrarSaldos can fill them later.
        const auto fila = [&](int n, QLabel*& rotulo, QLabel*& valor, QLabel*& lado) {
            rotulo = new QLabel(m_panelSaldos);
            valor = new QLabel(m_panelSaldos);
            valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            valor->setMinimumWidth(140);
            lado = new QLabel(m_panelSaldos);
            lado->setMinimumWidth(70);
            saldos->addWidget(rotulo, n, 0);
            saldos->addWidget(valor, n, 1);
            saldos->addWidget(lado, n, 2);
        };
        fila(0, m_rotAnt, m_valAnt, m_ladoAnt);
        fila(1, m_rotPer, m_valPer, m_ladoPer);
        fila(2, m_rotPos, m_valPos, m_ladoPos);
        fila(3, m_rotTtl, m_valTtl, m_ladoTtl);
        saldos->setColumnStretch(3, 1);
        // The balance after the period is filled in by mostrarSaldos but kept off the screen; the
        // printed summary does carry it.
        for (QLabel* l : { m_rotPos, m_valPos, m_ladoPos })
            l->hide();
        m_valTtl->setObjectName(QStringLiteral("LblSaldoTotal"));
        m_valAnt->setObjectName(QStringLiteral("LblSaldoAnterior"));
        principal->addWidget(m_panelSaldos);
        m_panelSaldos->setVisible(!enMemoria);

        auto* botones = new QHBoxLayout;
        m_verComprobante = new QPushButton(QStringLiteral("&Ver Comprobante"), this);
        m_excel = new QPushButton(QStringLiteral("Exportar a Excel"), this);
        m_mail = new QPushButton(QStringLiteral("Enviar Informe por EMail"), this);
        m_imprimir = new QPushButton(QStringLiteral("&Imprimir [F7]"), this);
        botones->addWidget(m_verComprobante);
        botones->addWidget(m_excel);
        if (enMemoria) {
            m_mail->hide();
            // From unsaved movements the user can look at the stored statement of the same
            // company, with this button or F8.
            auto* ctaCte = new QPushButton(QStringLiteral("&Cta.Cte (F8)"), this);
            botones->addWidget(ctaCte);
            connect(ctaCte, &QPushButton::clicked, this, [this] { verCtaCteGuardada(); });
            ctaCte->setAutoDefault(false);
        } else {
            botones->addWidget(m_mail);
        }
        botones->addWidget(m_imprimir);
        botones->addStretch(1);
        if (enMemoria) {
            auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
            auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
            botones->addWidget(aceptar);
            botones->addWidget(cancelar);
            connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
            connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
            aceptar->setAutoDefault(false);
            cancelar->setAutoDefault(false);
        } else {
            auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
            botones->addWidget(salir);
            connect(salir, &QPushButton::clicked, this, &QDialog::reject);
            salir->setAutoDefault(false);
        }
        principal->addLayout(botones);
        // Push buttons in a dialog are auto-default, so Enter pressed in the grid could otherwise
        // trigger one of them.
        for (QPushButton* b : { m_verComprobante, m_excel, m_mail, m_imprimir })
            b->setAutoDefault(false);

        connect(m_verComprobante, &QPushButton::clicked, this, [this] { verComprobante(); });
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { verComprobante(); });
        connect(m_excel, &QPushButton::clicked, this, [this] {
            // The export works on the grid, which holds just the rows fetched so far, so the rest
            // is read first.
            m_consulta->cargarTodo();
            ExportarVistaAExcel(m_grilla, false, m_tituloTexto);
        });
        connect(m_mail, &QPushButton::clicked, this, [this] { enviarPorMail(); });
        connect(m_imprimir, &QPushButton::clicked, this, [this] { imprimir(); });
        connect(m_todos, &QCheckBox::toggled, this, [this](bool todos) { cambiarTodos(todos); });
        // Ticking a point of sale rebuilds the statement at once. While cambiarTodos fills the
        // list the same signal comes from code and is ignored.
        connect(m_listaPtos, &QListWidget::itemChanged, this, [this] {
            if (!m_llenandoPtos)
                construir();
        });
        // Runs last, when the widgets and their object names exist.
        AplicaPermisosUsuario(this);
        // The 200 extra pixels make room for the two document balance columns, 90 + 100 wide.
        resize(m_saldoComprobante ? QSize(1100, 640) : QSize(900, 560));
    }
    // The destructor body runs before Qt deletes the child widgets, so the grid still exists when
    // it is released.
    ~TFrmCtaCteEmpresa() override { LiberarGrilla(m_grilla); }

    // The stored statement of the period.
    void fijarPeriodo(const QDate& desde, const QDate& hasta)
    {
        m_desde = desde;
        m_hasta = hasta;
    }
    void fijarTitulo(const QString& titulo)
    {
        m_tituloTexto = titulo;
        m_titulo->setText(titulo);
    }
    QString titulo() const { return m_tituloTexto; }

    // Rebuilds the whole view and may be called again at any time, for instance after a document
    // was opened or a filter changed. The query comes first: formats, highlights and columns all
    // work on the record and rows it leaves in the model. Afterwards the first row is selected, so
    // a caller that wants another row must select it itself.
    void construir()
    {
        if (m_enMemoria) {
            DtMod->AbrirModelo(m_consulta, SqlCtaCteMemoria(), QStringLiteral("MyQCCempre"));
        } else {
            TFiltroCtaCte f { m_e.IdEmpresa, m_desde, m_hasta, idsPtosVta(), m_saldoComprobante };
            m_consulta->abrir(f);
            // Kept in m_saldos as well as shown, because reporte() prints the same figures.
            m_saldos = SaldosCtaCte(m_e.IdEmpresa, m_desde, m_hasta);
            mostrarSaldos();
        }
        // Formats, masks and titles are applied again on each rebuild, since they belong to the
        // query just opened.
        FormateaCamposReales(*m_consulta);
        FijarMascaraColumna(*m_consulta, QStringLiteral("Fecha"), QStringLiteral("dd/mm/yy"));
        m_consulta->cargarSaldos();
        MostrarColumnasCtaCte(m_grilla, m_consulta, m_saldoComprobante);
        if (m_consulta->rowCount() > 0)
            m_grilla->selectRow(0);
    }

    // The report as printed now, of every row of the statement.
    TReporteCompuesto reporte() const
    {
        // The sums and the row source of the report go up to rowCount(), so a partly fetched
        // statement would print short and with wrong totals.
        m_consulta->cargarTodo();
        // The last field is conSaldos: in memory mode it is false, and the period, which nobody
        // sets there, is then not printed in the summary.
        TDatosReporteCtaCte d { m_tituloTexto, m_desde, m_hasta, m_saldos, !m_enMemoria };
        return ComponerReporteCtaCte(d, *m_consulta);
    }

    void imprimir()
    {
        const TReporteCompuesto rep = reporte();
        PrevisualizarReporte(rep, this);
        // Reading the rest of the rows and previewing should leave the user on a definite row, so
        // the first is selected again.
        if (m_consulta->rowCount() > 0)
            m_grilla->selectRow(0);
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        // F2 closes with Accepted in both modes. That answer matters in memory mode, where the
        // caller gets mrOk; the stored statement's loop ignores it.
        switch (evento->key()) {
        case Qt::Key_F2:
            accept();
            return;
        case Qt::Key_F7:
            imprimir();
            return;
        case Qt::Key_F8:
            // Without memory mode F8 falls through to the dialog's default handling.
            if (m_enMemoria) {
                verCtaCteGuardada();
                return;
            }
            break;
        default:
            break;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    QString idsPtosVta() const
    {
        // isHidden() tells whether the panel itself was hidden, while isVisible() would also be
        // false before the dialog is shown, which is when the first construir and the batch by
        // class run.
        if (m_panelPtos->isHidden() || m_todos->isChecked())
            return QString();
        QStringList ids;
        for (int i = 0; i < m_listaPtos->count(); ++i)
            if (m_listaPtos->item(i)->checkState() == Qt::Checked)
                ids << QString::number(m_listaPtos->item(i)->data(Qt::UserRole).toInt());
        // Example: with points 1 and 4 ticked the filter gets "1,4".
        return ids.join(u',');
    }

    void cambiarTodos(bool todos)
    {
        // Each item already belongs to the list when its data, flags and tick are set, so each of
        // those steps can emit itemChanged. Without the flag, filling ten points would rebuild the
        // statement many times instead of once at the end.
        m_llenandoPtos = true;
        m_listaPtos->clear();
        if (!todos)
            for (const auto& [id, texto] : PuntosDeVentaCtaCte()) {
                auto* item = new QListWidgetItem(texto, m_listaPtos);
                item->setData(Qt::UserRole, id);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // All points start ticked, so the user narrows the statement by unticking.
                item->setCheckState(Qt::Checked);
            }
        m_listaPtos->setEnabled(!todos);
        m_llenandoPtos = false;
        construir();
    }

    // Writes the captions, amounts and sides from m_saldos; construir must have refreshed it and
    // the period before.
    void mostrarSaldos()
    {
        const auto fecha = [](const QDate& d) { return d.toString(QStringLiteral("dd-MM-yy")); };
        m_rotAnt->setText(QStringLiteral("Saldo anterior al ") + fecha(m_desde) + QStringLiteral(" : "));
        m_valAnt->setText(Importe(m_divisa, m_saldos.anterior));
        MarcarLado(m_ladoAnt, m_saldos.anterior);
        m_rotPer->setText(QStringLiteral("Saldo del periodo : "));
        m_valPer->setText(Importe(m_divisa, m_saldos.periodo));
        MarcarLado(m_ladoPer, m_saldos.periodo);
        m_rotPos->setText(QStringLiteral("Saldo posterior al ") + fecha(m_hasta) + QStringLiteral(" : "));
        m_valPos->setText(Importe(m_divisa, m_saldos.posterior));
        MarcarLado(m_ladoPos, m_saldos.posterior);
        m_rotTtl->setText(QStringLiteral("Saldo Total Cta.Cte.: "));
        m_valTtl->setText(Importe(m_divisa, m_saldos.total));
        MarcarLado(m_ladoTtl, m_saldos.total);
    }

    void verComprobante()
    {
        // No current row gives -1, and nothing happens.
        const int fila = m_grilla->currentIndex().row();
        if (fila < 0 || !TienePermiso(kPermisoVerComprobantes, true))
            return;
        // The id is read before the rebuild, as the row numbers may no longer mean the same
        // documents afterwards.
        const int id = CampoVisible(m_grilla, m_consulta, fila, "Id_Comprobante").toInt();
        if (VerComprobanteCtaCte(CampoVisible(m_grilla, m_consulta, fila, "TipoComprobante").toInt(), id,
                CampoVisible(m_grilla, m_consulta, fila, "Id_SubComprobante").toInt())) {
            // The document may have been changed in its window, so rows and balances are read
            // again.
            construir();
            if (m_enMemoria)
                return;
            // The document's row may lie in a range not read yet.
            QAbstractItemModel* vista = m_grilla->model();
            // Looks for the same document and selects it. Suppose 200 rows are read and the
            // document is at row 230: f reaches 200, fetchMore brings the next batch and the
            // search goes on. It ends at the match or when a fetch brings no more rows, leaving
            // the first row selected if the document is no longer listed. The id is not 0 here,
            // because VerComprobanteCtaCte answers true only for a real document.
            for (int f = 0; f < vista->rowCount() || vista->canFetchMore(QModelIndex()); ++f) {
                if (f >= vista->rowCount()) {
                    vista->fetchMore(QModelIndex());
                    if (f >= vista->rowCount())
                        break;
                }
                if (CampoVisible(m_grilla, m_consulta, f, "Id_Comprobante").toInt() == id) {
                    m_grilla->selectRow(f);
                    break;
                }
            }
        }
    }

    void enviarPorMail()
    {
        // Checked before the report is composed, so an empty statement is never mailed.
        if (m_consulta->rowCount() == 0) {
            MsjError(QStringLiteral("Informe sin resultado"));
            return;
        }
        const TReporteCompuesto rep = reporte();
        EnviarCtaCtePorMail(&rep, m_e, m_desde, m_hasta);
    }

    // The in-memory form does not register itself in g_form, so it does not block this call; a
    // stored statement already open does, with a message.
    void verCtaCteGuardada() { AbrirCuentaCorrienteMuestra(m_e, false); }

    TREmpresa m_e;
    // Chosen at construction and never changed.
    bool m_enMemoria;
    bool m_saldoComprobante = false;
    // True only while cambiarTodos fills the list; it silences itemChanged.
    bool m_llenandoPtos = false;
    QChar m_divisa;
    QDate m_desde;
    QDate m_hasta;
    // Balances read by the last construir of a stored statement; not refreshed in memory mode.
    TSaldosCtaCte m_saldos;
    QString m_tituloTexto;
    // Child of the dialog, which deletes it; the grid, the report and the export all read from it.
    TModeloCtaCte* m_consulta;
    QLabel* m_titulo;
    QWidget* m_panelPtos;
    QCheckBox* m_todos;
    QListWidget* m_listaPtos;
    QTableView* m_grilla;
    QWidget* m_panelSaldos;
    QLabel *m_rotAnt, *m_valAnt, *m_ladoAnt;
    QLabel *m_rotPer, *m_valPer, *m_ladoPer;
    QLabel *m_rotPos, *m_valPos, *m_ladoPos;
    QLabel *m_rotTtl, *m_valTtl, *m_ladoTtl;
    QPushButton* m_verComprobante;
    QPushButton* m_excel;
    QPushButton* m_mail;
    QPushButton* m_imprimir;
};

// The statement form shown, one at a time.
QPointer<TFrmCtaCteEmpresa> g_form;

} // namespace

// Hides all columns and then shows the listed ones in the order of the table below. It needs an
// open query, because positions are found by field name in its record, and it can be repeated
// after each rebuild.
void MostrarColumnasCtaCte(QTableView* grilla, QSqlQueryModel* consulta, bool saldoComprobante)
{
    const QSqlRecord r = consulta->record();
    const struct {
        const char* campo;
        const char* titulo;
        int ancho;
    } columnas[] = { { "Fecha", "Fecha", 65 }, { "TipoSTR", "Tipo", 110 }, { "NumeroSTR", "Número", 110 },
        { "Concepto", "Concepto", 190 }, { "Debe", "Debe", 90 }, { "Haber", "Haber", 90 },
        { "Saldo", "Saldo", 100 }, { "Usuario", "Usuario", 80 }, { "SaldoComprobante", "S.Cbte.", 90 },
        { "SaldoComprobanteAcum", "S.Cbte.Acum", 100 } };
    for (int c = 0; c < r.count(); ++c)
        grilla->setColumnHidden(c, true);
    QHeaderView* cabecera = grilla->horizontalHeader();
    int visual = 0;
    for (const auto& col : columnas) {
        // A field the query does not bring is skipped without leaving a gap: without "Usuario",
        // "SaldoComprobante" takes visual position 7 instead of 8.
        const int c = r.indexOf(QLatin1String(col.campo));
        if (c < 0)
            continue;
        // The prefix catches both document balance columns but not "Saldo", which is shorter.
        const bool saldoCbte = QLatin1String(col.campo).startsWith(QLatin1String("SaldoComprobante"));
        if (saldoCbte && !saldoComprobante)
            continue;
        grilla->setColumnHidden(c, false);
        // The titles are UTF-8 text with accents, such as "Número", so a Latin-1 conversion would
        // garble them.
        consulta->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(col.titulo));
        grilla->setColumnWidth(c, col.ancho);
        // c is the column's fixed logical number and visualIndex its present place; moving by the
        // counter puts the columns in table order whatever the SELECT's order or the user's
        // earlier dragging.
        cabecera->moveSection(cabecera->visualIndex(c), visual++);
    }
}

bool VerComprobanteCtaCte(int tipo, int idComprobante, int idSubComprobante)
{
    // Answers false even when the cheque was opened, so the caller does not rebuild the statement.
    // If the cheque cannot be read, nothing opens.
    if (tipo == kTipoCheque) {
        TRCheque cheque;
        if (LeerCheque(cheque, idSubComprobante))
            AbrirChequesABM(true, cheque);
        return false;
    }
    // A row that has no document behind it.
    if (idComprobante == 0)
        return false;
    AbrirComprobantesABM(idComprobante);
    return true;
}

// Lays out title, columns and summary, adds up the rows and composes the result. All rows must
// have been read by the caller. The summary has six lines with stored balances and three without.
TReporteCompuesto ComponerReporteCtaCte(const TDatosReporteCtaCte& d, const QSqlQueryModel& filas)
{
    TReporte r;
    r.titulo = QStringLiteral("Cuenta Corriente de Empresa");
    EncabezadoReporte(r);
    const qreal alto = 14;
    r.bandaTitulo.alto = 20;
    r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 0, 16), d.titulo).Negrita().Nombre(QStringLiteral("Titulo")));
    r.piePagina.Agregar(DatoSistema(QRectF(500, 4, 220, 12), TDatoSistema::NroPagina,
        QStringLiteral("Página "), Qt::AlignRight | Qt::AlignVCenter));
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const QList<TColumnaReporte> columnas { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 55,
                                                TFormatoCampo::Fecha },
        { QStringLiteral("Tipo"), QStringLiteral("TipoSTR"), 90, TFormatoCampo::Texto },
        { QStringLiteral("Número"), QStringLiteral("NumeroSTR"), 85, TFormatoCampo::Texto },
        { QStringLiteral("Descripción"), QStringLiteral("Concepto"), 205, TFormatoCampo::Texto },
        { QStringLiteral("Debe"), QStringLiteral("Debe"), 70, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true },
        { QStringLiteral("Haber"), QStringLiteral("Haber"), 70, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true },
        { QStringLiteral("Saldo"), QStringLiteral("Saldo"), 75, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter } };
    const QList<qreal> xs = AgregarColumnas(r, columnas, negrita);
    for (TElementoBanda& e : r.detalle.elementos)
        if (e.columna == QLatin1String("Fecha"))
            e.mascara = QStringLiteral("dd/MM/yy");

    // The sums the summary prints, walked the way the report walks the rows.
    double debe = 0;
    double haber = 0;
    const int cDebe = filas.record().indexOf(QStringLiteral("Debe"));
    const int cHaber = filas.record().indexOf(QStringLiteral("Haber"));
    // Summed here because the summary needs Debe, Haber and their difference as ready text.
    for (int f = 0; f < filas.rowCount(); ++f) {
        debe += filas.data(filas.index(f, cDebe), Qt::EditRole).toDouble();
        haber += filas.data(filas.index(f, cHaber), Qt::EditRole).toDouble();
    }
    const QString desde = QLocale().toString(d.desde, QLocale::ShortFormat);
    const QString hasta = QLocale().toString(d.hasta, QLocale::ShortFormat);
    QList<std::pair<QString, double>> lineas;
    if (d.conSaldos)
        lineas << std::pair { QStringLiteral("Saldo Anterior al ") + desde, d.saldos.anterior }
               << std::pair { QStringLiteral("Entre el ") + desde + QStringLiteral(" y ") + hasta
                          + QStringLiteral(" al Debe"),
                      debe }
               << std::pair { QStringLiteral("Entre el ") + desde + QStringLiteral(" y ") + hasta
                          + QStringLiteral(" al Haber"),
                      haber };
    else
        lineas << std::pair { QStringLiteral("Total al Debe"), debe }
               << std::pair { QStringLiteral("Total al Haber"), haber };
    // Comes from the printed rows rather than from d.saldos.periodo, so it agrees with the two
    // sums above it. Debits of 1500 and credits of 400 give 1100, a debtor balance.
    lineas << std::pair { QStringLiteral("Saldo del Periodo"), debe - haber };
    if (d.conSaldos)
        lineas << std::pair { QStringLiteral("Saldo Actual"), d.saldos.total }
               << std::pair { QStringLiteral("Saldo Posterior al ") + hasta, d.saldos.posterior };

    // One height for the totals line plus one per summary line, and 8 of margin: six lines give 14
    // * 7 + 8 = 106, three give 64. The lines start at 14 + 6 = 20, so six of them end at 104 and
    // fit. A new entry in lineas is counted by itself.
    r.resumen.alto = alto * (lineas.size() + 1) + 8;
    r.resumen.Agregar(Linea(0, 1, 0));
    AgregarTotales(r.resumen, columnas, xs, QStringLiteral("Suma"), QString(), TAmbitoTotal::Reporte, alto);
    qreal y = alto + 6;
    int n = 0;
    for (const auto& [texto, valor] : lineas) {
        r.resumen.Agregar(Etiqueta(QRectF(xs[3], y, 260, alto), texto, Qt::AlignRight | Qt::AlignVCenter)
                              .Negrita()
                              .Nombre(QStringLiteral("Rotulo%1").arg(n)));
        // Starts 10 to the left of the Saldo column and is 85 wide, so its right edge falls at
        // xs[6] + 75, the column's own right edge.
        r.resumen.Agregar(
            Etiqueta(QRectF(xs[6] - 10, y, 85, alto), TextoImporte(valor), Qt::AlignRight | Qt::AlignVCenter)
                .Negrita()
                .Nombre(QStringLiteral("Valor%1").arg(n)));
        y += alto;
        ++n;
    }
    // Reads the model through a pointer; filas outlives it because the report is composed before
    // this function returns.
    auto fuente = FuenteDeConsulta(filas);
    return ComponerReporte(r, *fuente);
}

// Checks permissions and then runs two loops: the outer one picks a company and the inner one asks
// for dates, showing a statement for each period until the dates are cancelled. If the company was
// asked for, cancelling the dates goes back to that question; if the caller gave it, the function
// ends.
void AbrirCuentaCorrienteMuestra(TREmpresa e, bool imprimir)
{
    if (!TienePerfil(Conjunto256 { 1, 20, 30, 40, 50, 60 }, true) || !TienePermiso(kPermisoVerCtasCtes, true))
        return;
    // g_form is filled only while a statement from this function is alive: being a QPointer, it
    // becomes null when the local form is destroyed.
    if (g_form) {
        MsjInfo(g_form->windowTitle() + QStringLiteral(", ya se encuentra abierto"));
        return;
    }
    // Remembered now because the loop fills e, after which IdEmpresa no longer tells who chose the
    // company.
    const bool preguntaEmpresa = e.IdEmpresa == 0;
    const QDate hoy
        = GetFechaHoraServidor().date().isValid() ? GetFechaHoraServidor().date() : QDate::currentDate();
    // From the first of January to today. The dates are declared outside the loops, so the period
    // last typed is offered again for the next company.
    QDate desde(hoy.year(), 1, 1);
    QDate hasta = hoy;
    for (;;) {
        if (preguntaEmpresa) {
            LimpiaREmpresa(e);
            if (AbrirEmpresasCodigo(
                    QStringLiteral("Muestra Cuenta Corriente de Empresa"), e, true, Conjunto256 { '*' })
                != mrOk)
                return;
        }
        // A new form per company, since company and currency are fixed in the constructor; it is
        // reused for successive periods.
        TFrmCtaCteEmpresa form(e, false);
        g_form = &form;
        bool otraEmpresa = false;
        for (;;) {
            if (AbrirFechaDesdeHasta(QStringLiteral("Cta.Cte. entre fechas"), desde, hasta) != mrOk) {
                otraEmpresa = preguntaEmpresa;
                break;
            }
            // A supervised company needs profile 1, either the active user's or one confirmed on
            // the spot. Refusal leaves the function, not just this period.
            if (EsEmpresaSupervisada(e.IdEmpresa) && UsuarioActivo.IdPerfil != 1
                && !ConfirmaUsuarioConPerfil(1))
                return;
            // Period and title come before construir, which reads the dates for its query.
            form.fijarPeriodo(desde, hasta);
            form.fijarTitulo(TituloCtaCte(e, desde, hasta));
            form.construir();
            // When printing, the form itself is never shown: it builds the statement and opens the
            // preview.
            if (imprimir)
                form.imprimir();
            else
                form.exec();
        }
        if (!otraEmpresa)
            return;
    }
}

// Asks for the classes, the period and two options, and then emits one report per company.
// Cancelling the classes or the dates stops it before anything is read; answering no to either of
// the last two questions only changes how it runs.
void ImprimirCtasCtesPorClase()
{
    if (!ConfirmaSiNo(
            QStringLiteral("Este proceso emitirá un reporte por cada empresa que poseea Cta.Cte,\r"
                           "la operación probablemente demandará tiempo y recursos de impresión...\r"
                           "Procede con la Operación?")))
        return;
    SetOfClasesEmpresas clases;
    clases.incluir('*');
    if (AbrirClaseEmpresa(clases) != mrOk)
        return;
    const QDate hoy = GetFechaHoraServidor().date();
    QDate desde(hoy.year(), 1, 1);
    QDate hasta = hoy;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), desde, hasta) != mrOk)
        return;
    const bool conCero = ConfirmaSiNo(QStringLiteral("Muestra empresas con Saldo cero?"));
    const bool previsualizar
        = ConfirmaSiNo(QStringLiteral("Previsualizar todos los informes o imprimir directamente?"));
    // Returned apart from the list of ids; only a count of 0 brings the message about the classes.
    int empresas = 0;
    const QList<int> ids = EmpresasCtaCtePorClase(clases, desde, hasta, conCero, &empresas);
    if (empresas == 0) {
        MsjError(QStringLiteral("No existen Empresas Clase ") + GetNombreClaseEmpresa(clases));
        return;
    }
    int cuenta = 0;
    const QString d = desde.toString(QStringLiteral("dd-MM-yy"));
    const QString h = hasta.toString(QStringLiteral("dd-MM-yy"));
    for (const int id : ids) {
        TREmpresa e;
        // A company that cannot be read is skipped and left out of the final count.
        if (!LeerEmpresa(LeerEmpXId, id, e))
            continue;
        // Never shown: it serves as builder of the report, in the order period, title, construir,
        // reporte, each step using what the previous ones left.
        TFrmCtaCteEmpresa form(e, false);
        form.fijarPeriodo(desde, hasta);
        form.fijarTitulo(QStringLiteral("Cuenta Corriente de Empresa (") + e.Codigo + u')' + e.Nombre
            + QStringLiteral(" entre el ") + d + QStringLiteral(" y ") + h);
        form.construir();
        // Not const, because the document's own title is replaced below; the heading inside the
        // page stays as fijarTitulo set it.
        TReporteCompuesto rep = form.reporte();
        rep.titulo = QStringLiteral("Reporte - Cuenta Corriente de Empresa(") + e.Codigo
            + QStringLiteral(") ") + e.Nombre + QStringLiteral(" entre el ") + d + QStringLiteral(" y ") + h;
        // The form is hidden, so the preview gets the application's active window as parent.
        if (previsualizar)
            PrevisualizarReporte(rep, QApplication::activeWindow());
        else
            ImprimirReporte(rep);
        ++cuenta;
    }
    MsjInfo(QString::number(cuenta) + QStringLiteral(" reporte(s) procesado(s)."));
}

// Loads the movements first and then opens the form that reads them back through SqlCtaCteMemoria.
// The three answers differ: 0 when there was nothing to show, mrOk for Aceptar or F2, and mrCancel
// for other ways of closing.
int AbrirCuentaCorrienteMuestraTMP(
    const QString& titulo, const TREmpresa& e, const QList<TRCCEmpre>& movimientos)
{
    if (!CargaCCTmpMemoria(movimientos)) {
        MsjInfo(QStringLiteral("No se registran movimientos."));
        return 0;
    }
    TFrmCtaCteEmpresa form(e, true);
    // A caller's title replaces both the window title and the heading; otherwise the window keeps
    // its default and the heading names the company.
    if (!titulo.isEmpty()) {
        form.setWindowTitle(titulo);
        form.fijarTitulo(titulo);
    } else {
        form.fijarTitulo(QStringLiteral("Cuenta Corriente de ") + CodNomEmpresa(e));
    }
    form.construir();
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
