/*
 * Browses the companies in a tree, plain or grouped by category, class or assigned seller, and
 * shows beside it the statement of the one double-clicked. Opening a company stores it in m_e and
 * runs construir, which reads the rows and balances for the whole account or for the chosen
 * period. Printing, mailing and opening a document work on that company and its loaded rows.
 * Columns, report and document opening are shared with the single-company statement.
 */
#include "CtaCteEmpresaTodas.h"

#include "AplicaPermisos.h"
#include "CRM.h"
#include "CtaCteDatos.h"
#include "CtaCteEmpresa.h"
#include "DtMod.h"
#include "DtModCuentas.h"
#include "DtModDivisas.h"
#include "Empresas.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds the company's id on column 0 of its node; group nodes do not carry it.
constexpr int kRolEmpresa = Qt::UserRole + 1;

// Tree on the left, statement on the right. Until a company is opened m_e has no company, and
// printing and mailing test its IdEmpresa for 0 before going on.
class TFrmCtaCteEmpresaTodas : public QDialog {
public:
    TFrmCtaCteEmpresaTodas()
        : m_consulta(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmCtaCteEmpresaTodas"));
        setWindowTitle(QStringLiteral("Muestra Cuenta Corriente Agrupadas"));
        auto* principal = new QHBoxLayout(this);
        auto* division = new QSplitter(this);
        principal->addWidget(division);

        auto* izquierda = new QWidget(division);
        auto* li = new QVBoxLayout(izquierda);
        li->setContentsMargins(0, 0, 0, 0);
        auto* periodo = new QGroupBox(QStringLiteral("Periodo"), izquierda);
        auto* lp = new QFormLayout(periodo);
        m_conPeriodo = new QCheckBox(QStringLiteral("&Consulta por Periodo"), periodo);
        m_desde = new QDateEdit(QDate(2010, 1, 1), periodo);
        const QDate hoy = GetFechaHoraServidor().date();
        // Falls back to the local date when the server gives no valid one.
        m_hasta = new QDateEdit(hoy.isValid() ? hoy : QDate::currentDate(), periodo);
        for (QDateEdit* d : { m_desde, m_hasta }) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            // The dates count only when the period box is ticked, so they are enabled together
            // with it.
            d->setEnabled(false);
        }
        lp->addRow(m_conPeriodo);
        lp->addRow(QStringLiteral("Fecha desde :"), m_desde);
        lp->addRow(QStringLiteral("Fecha hasta :"), m_hasta);
        li->addWidget(periodo);
        auto* agrupacion = new QGroupBox(QStringLiteral("Seleccionar Agrupación"), izquierda);
        auto* la = new QHBoxLayout(agrupacion);
        m_agrupacion = new QComboBox(agrupacion);
        m_agrupacion->setObjectName(QStringLiteral("CmbAgrupacion"));
        // The position in this list is cast to TAgrupacionCtaCte and also indexes the titles in
        // armarArbol, so the three orders must stay the same.
        m_agrupacion->addItems({ QStringLiteral("Sin agrupar"), QStringLiteral("Categoría"),
            QStringLiteral("Clase de Empresa"), QStringLiteral("Vendedor Asignado") });
        auto* agrupar = new QPushButton(QStringLiteral("Agrupar"), agrupacion);
        agrupar->setObjectName(QStringLiteral("BtnAgrupar"));
        agrupar->setAutoDefault(false);
        la->addWidget(m_agrupacion, 1);
        la->addWidget(agrupar);
        li->addWidget(agrupacion);
        m_cajaArbol = new QGroupBox(QStringLiteral("Empresas"), izquierda);
        auto* lt = new QVBoxLayout(m_cajaArbol);
        m_arbol = new QTreeWidget(m_cajaArbol);
        m_arbol->setObjectName(QStringLiteral("TreeEmpresas"));
        m_arbol->setHeaderHidden(true);
        m_arbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lt->addWidget(m_arbol);
        li->addWidget(m_cajaArbol, 1);

        m_cajaCtaCte = new QGroupBox(QStringLiteral("Cuenta Corriente"), division);
        auto* lc = new QVBoxLayout(m_cajaCtaCte);
        m_anterior = new QLabel(m_cajaCtaCte);
        m_anterior->setObjectName(QStringLiteral("LblSaldoAnterior"));
        m_anterior->hide();
        lc->addWidget(m_anterior);
        m_grilla = new QTableView(m_cajaCtaCte);
        m_grilla->setObjectName(QStringLiteral("DBGridCtaCte"));
        RegistrarGrilla(m_grilla, false, m_consulta);
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        lc->addWidget(m_grilla, 1);
        auto* total = new QHBoxLayout;
        m_total = new QLabel(QStringLiteral("Saldo Total Cta.Cte.: "), m_cajaCtaCte);
        m_total->setObjectName(QStringLiteral("LblSaldoTotal"));
        m_lado = new QLabel(m_cajaCtaCte);
        total->addWidget(m_total);
        total->addWidget(m_lado);
        total->addStretch(1);
        lc->addLayout(total);
        auto* botones = new QHBoxLayout;
        auto* ver = new QPushButton(QStringLiteral("&Ver Comprobante"), m_cajaCtaCte);
        auto* imprimir = new QPushButton(QStringLiteral("&Imprimir [F7]"), m_cajaCtaCte);
        auto* mail = new QPushButton(QStringLiteral("Enviar Informe de Cta.Cte. por EMail"), m_cajaCtaCte);
        auto* salir = new QPushButton(QStringLiteral("&Salir"), m_cajaCtaCte);
        for (QPushButton* b : { ver, imprimir, mail, salir }) {
            b->setAutoDefault(false);
            botones->addWidget(b);
        }
        // Index 3 lies between the mail button and Salir, which pushes Salir to the right edge.
        botones->insertStretch(3, 1);
        lc->addLayout(botones);
        division->setStretchFactor(1, 1);

        connect(m_conPeriodo, &QCheckBox::toggled, m_desde, &QWidget::setEnabled);
        connect(m_conPeriodo, &QCheckBox::toggled, m_hasta, &QWidget::setEnabled);
        // Choosing another grouping does nothing until this button is pressed, which avoids
        // reading the companies for each change in the list.
        connect(agrupar, &QPushButton::clicked, this, [this] { armarArbol(true); });
        connect(m_arbol, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* i) { mostrarEmpresa(i); });
        connect(ver, &QPushButton::clicked, this, [this] { verComprobante(); });
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { verComprobante(); });
        connect(imprimir, &QPushButton::clicked, this, [this] { imprimirReporte(); });
        connect(mail, &QPushButton::clicked, this, [this] { enviarPorMail(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        AplicaPermisosUsuario(this);
        division->setSizes({ 280, 880 });
        resize(1180, 620);
    }
    // Released here because the grid, a child of the dialog, is still alive while the destructor's
    // body runs.
    ~TFrmCtaCteEmpresaTodas() override { LiberarGrilla(m_grilla); }

    // Rebuilds the tree for the selected grouping. The statement on the right is not touched, so
    // the company opened before stays on show. desdeAgrupar is false for the first fill, which
    // keeps the caption given in the constructor.
    void armarArbol(bool desdeAgrupar)
    {
        const auto a = static_cast<TAgrupacionCtaCte>(m_agrupacion->currentIndex());
        if (desdeAgrupar) {
            static const char* const kTitulos[] = { "Empresas", "Empresas agrupadas por Categorías",
                "Empresas agrupadas por Clases", "Empresas agrupadas por Vendedores" };
            m_cajaArbol->setTitle(QString::fromUtf8(kTitulos[m_agrupacion->currentIndex()]));
        }
        m_arbol->clear();
        // Read once and then shared out among the groups in memory, without a query per group.
        const QList<TEmpresaArbolCtaCte> empresas = EmpresasArbolCtaCte(a);
        if (a == TAgrupacionCtaCte::SinAgrupar) {
            // The companies hang from a root even when ungrouped, because mostrarEmpresa ignores
            // nodes without a parent.
            auto* raiz = new QTreeWidgetItem(m_arbol, { QStringLiteral("Sin agrupar") });
            for (const TEmpresaArbolCtaCte& e : empresas) {
                auto* n = new QTreeWidgetItem(raiz, { e.codNom });
                n->setData(0, kRolEmpresa, e.idEmpresa);
            }
            // Opened at once, as there is a single root; the groups further down are left
            // collapsed.
            m_arbol->expandAll();
            return;
        }
        for (const TGrupoCtaCte& g : GruposCtaCte(a)) {
            // For instance, a group called "Norte" with 12 companies reads "Norte (12)"; by
            // category its balance follows after a colon.
            QString texto = g.nombre + QStringLiteral(" (") + QString::number(g.cantidad) + u')';
            if (a == TAgrupacionCtaCte::Categoria)
                texto += QStringLiteral(" : ") + TextoImporte(g.saldo);
            auto* raiz = new QTreeWidgetItem(m_arbol, { texto });
            // Walks all companies for each group: 10 groups and 500 companies are 5000 comparisons
            // in memory. Null keys are matched explicitly, so companies with no value for the
            // grouping land in the group whose key is null.
            for (const TEmpresaArbolCtaCte& e : empresas)
                if (e.clave == g.clave || (e.clave.isNull() && g.clave.isNull())) {
                    auto* n = new QTreeWidgetItem(
                        raiz, { e.codNom + QStringLiteral(" : ") + TextoImporte(e.saldo) });
                    n->setData(0, kRolEmpresa, e.idEmpresa);
                }
        }
    }

    // The company of a node below the root level; a group node shows nothing.
    void mostrarEmpresa(QTreeWidgetItem* nodo)
    {
        // Double-clicking a group therefore leaves the present statement as it is.
        if (!nodo || !nodo->parent())
            return;
        TREmpresa e;
        if (!LeerEmpresa(LeerEmpXId, nodo->data(0, kRolEmpresa), e))
            return;
        // Assigned only after a successful read, so a failure keeps the previous company together
        // with its statement.
        m_e = e;
        m_cajaCtaCte->setTitle(
            QStringLiteral("Cuenta Corriente de ") + e.Codigo + QStringLiteral(" - ") + e.Nombre);
        construir();
    }

    // Reads the statement of m_e again, which must already be set. It runs when a company is
    // opened and after a document was viewed; changing the period controls does not call it, so a
    // new period takes effect with the next opening.
    void construir()
    {
        const bool periodo = m_conPeriodo->isChecked();
        const QDate desde = m_desde->date();
        const QDate hasta = m_hasta->date();
        DtMod->AbrirModelo(
            m_consulta, SqlCtaCteArbol(m_e.IdEmpresa, periodo, desde, hasta), QStringLiteral("MyQCtaCte"));
        FormateaCamposReales(*m_consulta);
        FijarMascaraColumna(*m_consulta, QStringLiteral("Fecha"), QStringLiteral("dd/mm/yy"));
        // Repeated after each query, since it finds the columns in the record just opened. The
        // document balance columns are switched off here.
        MostrarColumnasCtaCte(m_grilla, m_consulta, false);
        const QChar d = GetDivisaDeEmpresa(m_e.IdEmpresa);
        m_divisa = d.isNull() || d.isSpace() ? QChar(u'P') : d;
        // Without a period just the overall balance is looked up and the other three figures are
        // 0.
        m_saldos = periodo ? SaldosCtaCte(m_e.IdEmpresa, desde, hasta)
                           : TSaldosCtaCte { 0, 0, 0, GetSaldoCtaCte(m_e.IdEmpresa) };
        const QString divisa = NombreAbrDivisa(m_divisa) + u' ';
        m_total->setText(QStringLiteral("Saldo Total Cta.Cte.: ") + divisa + TextoImporte(m_saldos.total));
        // A positive total is money the company owes, shown in red; a negative one is in its
        // favour. A total of 0 clears the text, so the side of the company viewed before does not
        // linger.
        m_lado->setText(m_saldos.total > 0 ? QStringLiteral("Deudor")
                : m_saldos.total < 0       ? QStringLiteral("Acreedor")
                                           : QString());
        m_lado->setStyleSheet(m_saldos.total > 0 ? QStringLiteral("color: red; font-weight: bold;")
                                                 : QStringLiteral("color: teal; font-weight: bold;"));
        // Shown only for a period with something before it: a previous balance of 0 hides the
        // line.
        m_anterior->setVisible(periodo && m_saldos.anterior != 0);
        m_anterior->setText(QStringLiteral("Saldo anterior al ") + desde.toString(QStringLiteral("dd-MM-yy"))
            + QStringLiteral(" : ") + divisa + TextoImporte(m_saldos.anterior));
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            accept();
            return;
        }
        if (evento->key() == Qt::Key_F7) {
            imprimirReporte();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    // Built from m_e and the period controls when it is called, and used as the heading of the
    // report.
    QString titulo() const
    {
        QString t = QStringLiteral("Cuenta Corriente de ") + m_e.Codigo + QStringLiteral(" - ") + m_e.Nombre;
        if (m_conPeriodo->isChecked())
            t += QStringLiteral(" - Periodo ") + m_desde->date().toString(QStringLiteral("dd-MM-yy"))
                + QStringLiteral(" al ") + m_hasta->date().toString(QStringLiteral("dd-MM-yy"));
        return t;
    }
    // The whole account has no dates of its own, so the report gets 1900 to 2099 as limits wide
    // enough to hold it.
    TReporteCompuesto reporte() const
    {
        const bool periodo = m_conPeriodo->isChecked();
        TDatosReporteCtaCte d { titulo(), periodo ? m_desde->date() : QDate(1900, 1, 1),
            periodo ? m_hasta->date() : QDate(2099, 12, 31), m_saldos, true };
        return ComponerReporteCtaCte(d, *m_consulta);
    }
    void imprimirReporte()
    {
        // F7 also arrives here, possibly before a company was opened.
        if (m_e.IdEmpresa == 0)
            return;
        PrevisualizarReporte(reporte(), this);
    }
    void enviarPorMail()
    {
        // Covers both cases, no company opened yet and a company without rows.
        if (m_e.IdEmpresa == 0 || m_consulta->rowCount() == 0) {
            MsjError(QStringLiteral("Informe sin resultado"));
            return;
        }
        const TReporteCompuesto rep = reporte();
        EnviarCtaCtePorMail(
            &rep, m_e, m_conPeriodo->isChecked() ? m_desde->date() : QDate(1900, 1, 1), m_hasta->date());
    }
    void verComprobante()
    {
        const int fila = m_grilla->currentIndex().row();
        // 6 is the same permission the single-company statement asks for before opening a
        // document.
        if (fila < 0 || !TienePermiso(6, true))
            return;
        // The current row is a place on screen; once sorted it differs from the query's row, so it
        // goes through the proxy when there is one.
        const QModelIndex i = m_grilla->model()->index(fila, 0);
        const TqmkDBGrids* companion = CompanionDeGrilla(m_grilla);
        const auto* proxy = companion ? companion->proxy() : nullptr;
        const QSqlRecord r = m_consulta->record(proxy ? proxy->mapToSource(i).row() : fila);
        // True means a document was opened and may have changed, so rows and balances are read
        // again. A cheque answers false and leaves the grid as it is.
        if (VerComprobanteCtaCte(r.value(QStringLiteral("TipoComprobante")).toInt(),
                r.value(QStringLiteral("Id_Comprobante")).toInt(),
                r.value(QStringLiteral("Id_SubComprobante")).toInt()))
            construir();
    }

    // Company on show; set by mostrarEmpresa.
    TREmpresa m_e;
    QChar m_divisa;
    // Figures of the last construir, reused by the report without another lookup.
    TSaldosCtaCte m_saldos;
    QSqlQueryModel* m_consulta;
    QCheckBox* m_conPeriodo;
    QDateEdit* m_desde;
    QDateEdit* m_hasta;
    QComboBox* m_agrupacion;
    QGroupBox* m_cajaArbol;
    QTreeWidget* m_arbol;
    QGroupBox* m_cajaCtaCte;
    QLabel* m_anterior;
    QTableView* m_grilla;
    QLabel* m_total;
    QLabel* m_lado;
};

} // namespace

// Opens the dialog modally with the ungrouped tree already filled, provided the user has one of
// the listed profiles.
void AbrirCuentaCorrienteMuestraTodas()
{
    if (!TienePerfil(Conjunto256 { 1, 20, 30, 40, 50, 60 }, true))
        return;
    TFrmCtaCteEmpresaTodas form;
    form.armarArbol(false);
    form.exec();
}
