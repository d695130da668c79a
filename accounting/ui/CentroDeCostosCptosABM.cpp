/*
 * Maintains cost-centre concepts and their sub-concepts in two stacked grids, and offers the same
 * window as a picker. Each grid shows a query model: a change of the current row in the upper one
 * queries the lower one again for that concept, and inserts, updates and deletes are followed by a
 * new query rather than by patching the grid. Adding and editing share one small dialog that only
 * handles values; the window does the writing once the dialog answers mrOk. The entry functions
 * fill the window before running it and turn Qt's Rejected into mrCancel, so callers deal with mr
 * codes only.
 */
#include "CentroDeCostosCptosABM.h"

#include "DlgComun.h"
#include "DtModCentroDeCostos.h"
#include "GanchosDialogos.h"
#include "TAppMsg.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The limit as money, right-aligned; the check as "Sí" or "No".
class TDelegadoConcepto : public QStyledItemDelegate {
public:
    // The model is passed apart from the parent because columns are recognised by the field name
    // in its record, not by a fixed position in the query.
    TDelegadoConcepto(QSqlQueryModel* m, QObject* padre)
        : QStyledItemDelegate(padre)
        , m_m(m)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // The base class fills text and alignment from the model, so it has to run first; called
        // later it would overwrite what is set below.
        QStyledItemDelegate::initStyleOption(o, i);
        const QString campo = m_m->record().fieldName(i.column());
        if (campo == QLatin1String("Limite")) {
            // A null limit converts to 0 and is therefore painted as a zero amount, not as an
            // empty cell.
            o->text = TextoImporte(i.data().toDouble());
            o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        } else if (campo == QLatin1String("ChequearLimite")) {
            o->text = i.data().toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
            o->displayAlignment = Qt::AlignCenter;
        }
    }

private:
    // Not owned; the window owns the model as well as the grid this delegate hangs from.
    QSqlQueryModel* m_m;
};

// Edits one concept or sub-concept without touching the database. The order is cargar(), exec(),
// and then leer() if the result is mrOk.
class TFrmDlgCentroDeCostosCpto : public QDialog {
public:
    explicit TFrmDlgCentroDeCostosCpto(const QString& caption)
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmDlgCentroDeCostosCpto"));
        setWindowTitle(caption.isEmpty() ? QStringLiteral("Concepto de Centro de Costos") : caption);
        auto* raiz = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        m_codigo = new QLineEdit(this);
        m_codigo->setObjectName(QStringLiteral("EdCodigo"));
        m_codigo->setMaxLength(20);
        m_descripcion = new QLineEdit(this);
        m_descripcion->setObjectName(QStringLiteral("EdDescripcion"));
        m_descripcion->setMaxLength(80);
        m_descripcion->setMinimumWidth(320);
        m_limite = new QDoubleSpinBox(this);
        m_limite->setObjectName(QStringLiteral("EdLimite"));
        // The spin box clamps and rounds whatever cargar() gives it: -5 becomes 0, and 1500.456
        // becomes 1500.46 with the two decimals set below.
        m_limite->setRange(0, 999999999999.99);
        m_limite->setDecimals(2);
        m_limite->setGroupSeparatorShown(true);
        m_chequea = new QCheckBox(QStringLiteral("Chequea Limite"), this);
        m_chequea->setObjectName(QStringLiteral("ChkLimite"));
        form->addRow(QStringLiteral("Codigo :"), m_codigo);
        form->addRow(QStringLiteral("Descripción :"), m_descripcion);
        form->addRow(QStringLiteral("Limite :"), m_limite);
        form->addRow(QString(), m_chequea);
        raiz->addLayout(form);
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        m_aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        // With this button as the default and Cancelar out of the auto-default set, the Enter
        // handling of QDialog ends in aceptar() and its checks.
        m_aceptar->setDefault(true);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        cancelar->setObjectName(QStringLiteral("BtnCancelar"));
        cancelar->setAutoDefault(false);
        botones->addWidget(m_aceptar);
        botones->addWidget(cancelar);
        raiz->addLayout(botones);
        EditsEnMayusculas(this);
        AjustarFormASkin(this, GanchosDialogos::SkinEntidadActiva());
        connect(m_aceptar, &QPushButton::clicked, this, [this] { aceptar(); });
        connect(cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    }

    void cargar(const QString& codigo, const QString& descripcion, bool chequea, double limite)
    {
        m_codigo->setText(codigo);
        m_descripcion->setText(descripcion);
        m_chequea->setChecked(chequea);
        m_limite->setValue(limite);
    }
    // Trims both texts, the same way aceptar() tests them, so a code typed as " A1 " is returned
    // as "A1" and what passed the check cannot turn out empty here.
    void leer(QString& codigo, QString& descripcion, bool& chequea, double& limite) const
    {
        codigo = m_codigo->text().trimmed();
        descripcion = m_descripcion->text().trimmed();
        chequea = m_chequea->isChecked();
        limite = m_limite->value();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // F2 takes the same path as the button, so the required fields are checked here too.
        if (e->key() == Qt::Key_F2) {
            aceptar();
            return;
        }
        // Handled before QDialog sees it, so that the result is mrCancel. The base class would end
        // in Rejected, which still happens when the window is closed from its frame; the callers
        // convert that value.
        if (e->key() == Qt::Key_Escape) {
            done(mrCancel);
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Closes with mrOk only when code and description hold something besides blanks. The first
    // field that fails is reported and gets the focus, and the dialog stays open with the typed
    // values.
    void aceptar()
    {
        if (m_codigo->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe establecer un Codigo para el Concepto"));
            m_codigo->setFocus();
            return;
        }
        if (m_descripcion->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe establecer una descripcion para el Concepto"));
            m_descripcion->setFocus();
            return;
        }
        done(mrOk);
    }

    QLineEdit* m_codigo;
    QLineEdit* m_descripcion;
    QDoubleSpinBox* m_limite;
    QCheckBox* m_chequea;
    QPushButton* m_aceptar;
};

// Reads one grid row into a TConceptoCC. Both queries share the field names except for the key, so
// clave says which id to take: Id_CCCpto for concepts, Id_SubCCCpto for sub-concepts. The values
// are given by position and must follow the order of the struct's members.
TConceptoCC conceptoDeFila(QSqlQueryModel* m, int fila, const QString& clave)
{
    const QSqlRecord r = m->record(fila);
    return TConceptoCC { r.value(clave).toLongLong(), r.value(QStringLiteral("Codigo")).toString(),
        r.value(QStringLiteral("Descripcion")).toString(), r.value(QStringLiteral("ChequearLimite")).toBool(),
        r.value(QStringLiteral("Limite")).toDouble() };
}

// The window behind both uses. The selector flag only decides which buttons are visible; loading,
// moving between rows and reading the current ids work the same in both.
class TFrmCentroDeCostosCptosABM : public QDialog {
public:
    explicit TFrmCentroDeCostosCptosABM(bool selector)
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmCentroDeCostosCptosABM"));
        setWindowTitle(QStringLiteral("Centro de Costos - Conceptos"));
        resize(770, 520);
        // Both models exist before the grids because grilla() attaches them at once, and the
        // connections at the end of the constructor need the selection model created by that step.
        m_qc = new QSqlQueryModel(this);
        m_qs = new QSqlQueryModel(this);
        auto* raiz = new QVBoxLayout(this);

        auto* gc = new QGroupBox(QStringLiteral("Conceptos"), this);
        auto* lc = new QVBoxLayout(gc);
        m_gc = grilla(gc, m_qc, QStringLiteral("DBGConceptos"));
        lc->addWidget(m_gc);
        m_panelC = new QWidget(gc);
        auto* bc = new QHBoxLayout(m_panelC);
        bc->setContentsMargins(0, 0, 0, 0);
        m_nuevoC = boton(QStringLiteral("&Nuevo Concepto"), QStringLiteral("BtnNuevoCpto"), bc);
        m_editaC = boton(QStringLiteral("&Edita"), QStringLiteral("BtnEditaCpto"), bc);
        m_eliminaC = boton(QStringLiteral("&Elimina"), QStringLiteral("BtnEliminaCpto"), bc);
        bc->addStretch();
        lc->addWidget(m_panelC);
        raiz->addWidget(gc, 1);

        m_gbSub = new QGroupBox(QStringLiteral("Sub-Concepto"), this);
        m_gbSub->setObjectName(QStringLiteral("GbSubConceptos"));
        auto* ls = new QVBoxLayout(m_gbSub);
        m_gs = grilla(m_gbSub, m_qs, QStringLiteral("DBGSubConceptos"));
        ls->addWidget(m_gs);
        m_panelS = new QWidget(m_gbSub);
        auto* bs = new QHBoxLayout(m_panelS);
        bs->setContentsMargins(0, 0, 0, 0);
        m_nuevoS = boton(QStringLiteral("&Nuevo SubConcepto"), QStringLiteral("BtnNuevoSub"), bs);
        m_editaS = boton(QStringLiteral("&Edita"), QStringLiteral("BtnEditaSub"), bs);
        m_eliminaS = boton(QStringLiteral("&Elimina"), QStringLiteral("BtnEliminaSub"), bs);
        bs->addStretch();
        ls->addWidget(m_panelS);
        raiz->addWidget(m_gbSub, 1);

        auto* pie = new QHBoxLayout;
        pie->addStretch();
        m_aceptar = boton(QStringLiteral("&Aceptar [F2]"), QStringLiteral("BtnAceptar"), pie);
        m_cancelar = boton(QStringLiteral("&Cancelar"), QStringLiteral("BtnCancelar"), pie);
        m_salir = boton(QStringLiteral("&Salir"), QStringLiteral("BtnSalir"), pie);
        raiz->addLayout(pie);
        // The picker closes through Aceptar or Cancelar and hides the two editing panels;
        // maintenance shows the panels and closes through Salir. The hidden buttons still exist,
        // so actualizarBotones() can address them in either mode.
        m_aceptar->setVisible(selector);
        m_cancelar->setVisible(selector);
        m_salir->setVisible(!selector);
        m_panelC->setVisible(!selector);
        m_panelS->setVisible(!selector);

        connect(m_nuevoC, &QPushButton::clicked, this, [this] { nuevoConcepto(); });
        connect(m_editaC, &QPushButton::clicked, this, [this] { editaConcepto(); });
        connect(m_eliminaC, &QPushButton::clicked, this, [this] { eliminaConcepto(); });
        connect(m_nuevoS, &QPushButton::clicked, this, [this] { nuevoSub(); });
        connect(m_editaS, &QPushButton::clicked, this, [this] { editaSub(); });
        connect(m_eliminaS, &QPushButton::clicked, this, [this] { eliminaSub(); });
        connect(m_aceptar, &QPushButton::clicked, this, [this] { done(mrOk); });
        connect(m_cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
        connect(m_salir, &QPushButton::clicked, this, [this] { done(mrCancel); });
        // Setting another model on a grid would replace its selection model and silently drop
        // these two connections.
        connect(m_gc->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { alMoverConcepto(); });
        connect(m_gs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { actualizarBotones(); });
    }

    // Reloads the concepts and makes the one with the given id current, falling back to the first
    // row. With ids 3, 7 and 9, asking for 7 selects row 1; asking for 0 or for a deleted id
    // selects row 0.
    void consultar(qint64 concepto = 0)
    {
        ConsultarConceptos(m_qc);
        mostrarColumnas(m_gc, m_qc);
        int fila = 0;
        for (int i = 0; i < m_qc->rowCount(); ++i)
            if (m_qc->record(i).value(QStringLiteral("Id_CCCpto")).toLongLong() == concepto)
                fila = i;
        // The current cell goes to the code column because the id column is hidden by
        // mostrarColumnas().
        if (m_qc->rowCount() > 0)
            m_gc->setCurrentIndex(m_qc->index(fila, m_qc->record().indexOf(QStringLiteral("Codigo"))));
        // Called directly as well because an empty list signals no row change, and the lower grid
        // would go on showing the sub-concepts of a concept that is gone.
        alMoverConcepto();
    }

    // Searches only the sub-concepts loaded for the current concept, so consultar() or
    // alMoverConcepto() must have run before. When the id is not among them the current row stays
    // as it was and the answer is false.
    bool ubicarSub(qint64 sub)
    {
        for (int i = 0; i < m_qs->rowCount(); ++i)
            if (m_qs->record(i).value(QStringLiteral("Id_SubCCCpto")).toLongLong() == sub) {
                m_gs->setCurrentIndex(m_qs->index(i, m_qs->record().indexOf(QStringLiteral("Codigo"))));
                return true;
            }
        return false;
    }

    qint64 conceptoActual() const { return valor(m_gc, m_qc, QStringLiteral("Id_CCCpto")); }
    qint64 subActual() const { return valor(m_gs, m_qs, QStringLiteral("Id_SubCCCpto")); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            done(mrCancel);
            return;
        }
        // F2 works in both modes. In maintenance the result is discarded by the caller, so there
        // it simply closes the window.
        if (e->key() == Qt::Key_F2) {
            done(mrOk);
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    static QTableView* grilla(QWidget* padre, QSqlQueryModel* m, const QString& nombre)
    {
        auto* g = new QTableView(padre);
        g->setObjectName(nombre);
        g->setModel(m);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setAlternatingRowColors(true);
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(22);
        // A view does not take ownership of its delegate; making the grid its parent gets it
        // deleted together with the grid.
        g->setItemDelegate(new TDelegadoConcepto(m, g));
        return g;
    }
    // The button starts as a child of the window, but adding it to a layout installed on a panel
    // moves it into that panel. That is why hiding the panel hides its buttons.
    QPushButton* boton(const QString& texto, const QString& nombre, QHBoxLayout* l)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        // Without this, Enter in a grid could press whichever button Qt had picked as the
        // automatic default.
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    }
    // Hides each column first and then shows the four known ones, so the keys, and any field later
    // added to the query, stay out of sight. It runs after each query because the columns depend
    // on the result.
    static void mostrarColumnas(QTableView* g, QSqlQueryModel* m)
    {
        for (int c = 0; c < m->columnCount(); ++c)
            g->setColumnHidden(c, true);
        const auto mostrar = [&](const QString& campo, const QString& titulo, int ancho) {
            const int c = m->record().indexOf(campo);
            // A field the query does not return is skipped instead of passing column -1 to the
            // view.
            if (c < 0)
                return;
            g->setColumnHidden(c, false);
            m->setHeaderData(c, Qt::Horizontal, titulo);
            g->setColumnWidth(c, ancho);
        };
        mostrar(QStringLiteral("Codigo"), QStringLiteral("Código"), 110);
        mostrar(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 330);
        mostrar(QStringLiteral("Limite"), QStringLiteral("Límite"), 120);
        mostrar(QStringLiteral("ChequearLimite"), QStringLiteral("Chequea Límite"), 120);
        // Limit before its check, as the dialog shows them.
        QHeaderView* h = g->horizontalHeader();
        // Moving a section changes its place on screen, not its column number, so the delegate
        // still finds the right field. If the check is at place 3 and the limit at 4, the limit
        // moves to 3 and pushes the check to 4. On the next call 3 > 4 is false, so the two do not
        // swap back.
        const int lim = m->record().indexOf(QStringLiteral("Limite"));
        const int chq = m->record().indexOf(QStringLiteral("ChequearLimite"));
        if (lim >= 0 && chq >= 0 && h->visualIndex(lim) > h->visualIndex(chq))
            h->moveSection(h->visualIndex(lim), h->visualIndex(chq));
    }
    // Gives 0 when there is no current row or it lies beyond the loaded rows; the rest of the
    // window takes 0 as "none".
    static qint64 valor(QTableView* g, QSqlQueryModel* m, const QString& campo)
    {
        const int f = g->currentIndex().row();
        return f < 0 || f >= m->rowCount() ? 0 : m->record(f).value(campo).toLongLong();
    }

    // Rebuilds the lower half for the current concept: its query, columns, first row, title and
    // buttons. It always leaves the first sub-concept current, so whoever wants to stay on another
    // one calls ubicarSub() afterwards.
    void alMoverConcepto()
    {
        const qint64 id = conceptoActual();
        if (id != 0) {
            ConsultarSubConceptos(m_qs, id);
            mostrarColumnas(m_gs, m_qs);
            if (m_qs->rowCount() > 0)
                m_gs->setCurrentIndex(m_qs->index(0, m_qs->record().indexOf(QStringLiteral("Codigo"))));
        } else
            m_qs->clear();
        if (m_qc->rowCount() > 0) {
            // If no row is current yet, qMax() takes row 0 for the title instead of asking the
            // model for row -1.
            const int f = m_gc->currentIndex().row();
            m_gbSub->setTitle(QStringLiteral("Sub-Concepto de ")
                + m_qc->record(qMax(0, f)).value(QStringLiteral("Descripcion")).toString());
        }
        actualizarBotones();
    }

    // A sub-concept needs a concept to hang from, so its "new" button depends on the upper grid
    // while its edit and delete buttons depend on the lower one. "Nuevo Concepto" is left alone,
    // as it is the way out of an empty list.
    void actualizarBotones()
    {
        const bool cptos = m_qc->rowCount() > 0;
        const bool subs = m_qs->rowCount() > 0;
        m_editaC->setEnabled(cptos);
        m_eliminaC->setEnabled(cptos);
        m_nuevoS->setEnabled(cptos);
        m_editaS->setEnabled(subs);
        m_eliminaS->setEnabled(subs);
    }

    void nuevoConcepto()
    {
        TConceptoCC c;
        if (EditarConceptoCentroDeCostos(QStringLiteral("Agregar Concepto de Centro de Costos"), c.codigo,
                c.descripcion, c.chequearLimite, c.limite)
            != mrOk)
            return;
        InsertaConceptoCC(c);
        // The argument is evaluated before the reload, so the concept that was current stays
        // current. Only in a list that was empty does the new one end up selected, as row 0.
        consultar(conceptoActual());
    }
    void editaConcepto()
    {
        const int f = m_gc->currentIndex().row();
        if (f < 0)
            return;
        // The dialog changes the four values and leaves c.id alone, which is what ties the update
        // and the later search to the same row.
        TConceptoCC c = conceptoDeFila(m_qc, f, QStringLiteral("Id_CCCpto"));
        if (EditarConceptoCentroDeCostos(QStringLiteral("Editar Concepto de Centro de Costos"), c.codigo,
                c.descripcion, c.chequearLimite, c.limite)
            != mrOk)
            return;
        ActualizaConceptoCC(c);
        consultar(c.id);
    }
    void eliminaConcepto()
    {
        const int f = m_gc->currentIndex().row();
        if (f < 0)
            return;
        const TConceptoCC c = conceptoDeFila(m_qc, f, QStringLiteral("Id_CCCpto"));
        // The count is asked for again instead of relying on the rows of the lower grid, and a
        // concept with sub-concepts is refused before any confirmation is requested.
        if (GetCantSubConceptosCC(c.id) > 0) {
            MsjInfo(QStringLiteral(
                "El Concepto que deasea elimina contiene Sub-Conceptos, Primero elimine estos."));
            return;
        }
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar el Concepto \"") + c.codigo + u'-'
                + c.descripcion + QStringLiteral("\" ?")))
            return;
        EliminaConceptoCC(c.id);
        consultar();
    }
    void nuevoSub()
    {
        const int f = m_gc->currentIndex().row();
        if (f < 0)
            return;
        // The parent is read before the dialog opens; its id decides where the new sub-concept is
        // stored and its description goes into the caption.
        const TConceptoCC cpto = conceptoDeFila(m_qc, f, QStringLiteral("Id_CCCpto"));
        TConceptoCC c;
        if (EditarConceptoCentroDeCostos(QStringLiteral("Agregar un Sub-Concepto de ") + cpto.descripcion,
                c.codigo, c.descripcion, c.chequearLimite, c.limite)
            != mrOk)
            return;
        InsertaSubConceptoCC(cpto.id, c);
        alMoverConcepto();
    }
    void editaSub()
    {
        const int f = m_gs->currentIndex().row();
        if (f < 0)
            return;
        TConceptoCC c = conceptoDeFila(m_qs, f, QStringLiteral("Id_SubCCCpto"));
        if (EditarConceptoCentroDeCostos(QStringLiteral("Editar Sub-Concepto ") + c.descripcion, c.codigo,
                c.descripcion, c.chequearLimite, c.limite)
            != mrOk)
            return;
        ActualizaSubConceptoCC(c);
        // The reload puts the first sub-concept in the current row, so the edited one is looked up
        // again by its id.
        alMoverConcepto();
        ubicarSub(c.id);
    }
    void eliminaSub()
    {
        const int f = m_gs->currentIndex().row();
        if (f < 0)
            return;
        const TConceptoCC c = conceptoDeFila(m_qs, f, QStringLiteral("Id_SubCCCpto"));
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar el Sub-Concepto \"") + c.codigo + u'-'
                + c.descripcion + QStringLiteral("\" ?")))
            return;
        EliminaSubConceptoCC(c.id);
        alMoverConcepto();
    }

    QSqlQueryModel *m_qc, *m_qs;
    QTableView *m_gc, *m_gs;
    QGroupBox* m_gbSub;
    QWidget *m_panelC, *m_panelS;
    QPushButton *m_nuevoC, *m_editaC, *m_eliminaC, *m_nuevoS, *m_editaS, *m_eliminaS;
    QPushButton *m_aceptar, *m_cancelar, *m_salir;
};

// Runs a dialog and deletes it. The QPointer covers the case where the dialog's owner destroys it
// during exec(): it is then null, and deleting null does nothing.
int ejecutar(QDialog* f)
{
    QPointer<QDialog> p = f;
    const int r = f->exec();
    delete p.data();
    return r == QDialog::Rejected ? int(mrCancel) : r;
}

} // namespace

void AbrirCentroDeCostosCptosABM()
{
    auto* f = new TFrmCentroDeCostosCptosABM(false);
    f->consultar();
    ejecutar(f);
}

// The incoming ids choose the starting rows and are only then cleared, so any ending other than
// mrOk returns 0 and 0. It does not use ejecutar() because the chosen ids must be read between
// exec() and the deletion.
int SeleccionarCentroDeCostos(qint64& idCCCpto, qint64& idSubCCCpto)
{
    auto* f = new TFrmCentroDeCostosCptosABM(true);
    f->consultar(idCCCpto);
    if (idSubCCCpto != 0)
        f->ubicarSub(idSubCCCpto);
    QPointer<TFrmCentroDeCostosCptosABM> p = f;
    const int e = f->exec();
    const int r = e == QDialog::Rejected ? int(mrCancel) : e;
    idCCCpto = 0;
    idSubCCCpto = 0;
    if (p && r == mrOk) {
        idCCCpto = p->conceptoActual();
        idSubCCCpto = p->subActual();
    }
    delete p.data();
    return r;
}

// The references are written only on mrOk; after a cancel the caller still has its own values.
// Saving them is up to the caller.
int EditarConceptoCentroDeCostos(
    const QString& Caption, QString& Codigo, QString& Descripcion, bool& ChequearLimite, double& Limite)
{
    TFrmDlgCentroDeCostosCpto d(Caption);
    d.cargar(Codigo, Descripcion, ChequearLimite, Limite);
    const int e = d.exec();
    const int r = e == QDialog::Rejected ? int(mrCancel) : e;
    if (r == mrOk)
        d.leer(Codigo, Descripcion, ChequearLimite, Limite);
    return r;
}
