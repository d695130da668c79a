/*
 * Runs the modal window that lists price-update batches and offers to create, delete, apply or
 * restore them. A query model feeds the grid, and the window reads the current batch back from it
 * by field name; those values decide which buttons are enabled and which id goes to the data
 * layer. After each completed action cargar() queries the list again, places the cursor and
 * refreshes the buttons, so the window keeps no copy of a batch's state.
 */
#include "ActualPreciosABM.h"

#include "ActualPrecios.h"
#include "ActualPreciosDatos.h"
#include "AplicaPermisos.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column numbers mean two things here: the view's are positions in kColumnas, the base class's are
// positions in the query. valor() translates by field name, so the query's field order can change
// without touching the grid.
class ModeloLotes : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;

    // Shown columns: the query's field and the title.
    static constexpr struct {
        const char* campo;
        const char* titulo;
    } kColumnas[] = { { "FechaAlta", "F.Alta" }, { "Descripcion", "Concepto" }, { "Productos", "Productos" },
        { "Precio", "Precio" }, { "PorcActual", "Porc.Act" }, { "Actualizo", "Actualizo" } };

    // Reports six columns whatever the query returns, so fields such as Id_ActualPrecio stay
    // readable through valor() without being shown.
    int columnCount(const QModelIndex& = QModelIndex()) const override { return int(std::size(kColumnas)); }
    // A field of a row as the query holds it (the shown columns are not the query's).
    QVariant valor(int fila, const QString& campo) const
    {
        // An unknown name gives -1 and so an empty QVariant, which callers read as 0, false or
        // empty text. A misspelt field therefore raises no error.
        const int c = QSqlQueryModel::record().indexOf(campo);
        // createIndex() is used because index() checks against the overridden columnCount() and
        // would give an invalid index for a query field at position 6 or later.
        return c < 0 || fila < 0 ? QVariant() : QSqlQueryModel::data(createIndex(fila, c), Qt::DisplayRole);
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (o == Qt::Horizontal && rol == Qt::DisplayRole && s < columnCount())
            return QString::fromUtf8(kColumnas[s].titulo);
        return QSqlQueryModel::headerData(s, o, rol);
    }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid() || i.column() >= columnCount())
            return {};
        const QString campo = QString::fromLatin1(kColumnas[i.column()].campo);
        const QVariant v = valor(i.row(), campo);
        // The applied flag is drawn as a check box. No flags() override makes it user-checkable,
        // so a click in the grid cannot change it.
        if (rol == Qt::CheckStateRole && campo == QLatin1String("Actualizo"))
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        if (rol == Qt::TextAlignmentRole)
            return campo == QLatin1String("Productos") || campo == QLatin1String("PorcActual")
                ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (rol != Qt::DisplayRole)
            return {};
        // A null date turns into an invalid QDate, whose text is empty.
        if (campo == QLatin1String("FechaAlta"))
            return v.toDate().toString(QStringLiteral("dd/MM/yy"));
        if (campo == QLatin1String("PorcActual"))
            return FormatFloat(QStringLiteral("0.00"), v.toDouble());
        // Without this the flag's raw value would be printed beside its check box.
        if (campo == QLatin1String("Actualizo"))
            return {};
        return v;
    }
};

// An applied batch can only be restored, and one not applied can only be deleted or applied;
// estadoBotones() enforces this by enabling the buttons from the current row.
class TFrmActualPreciosABM : public QDialog {
public:
    TFrmActualPreciosABM()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmActualPreciosABM"));
        setWindowTitle(QStringLiteral("Actualización de Precios"));
        resize(860, 520);
        auto* raiz = new QVBoxLayout(this);
        m_grilla = new QTableView;
        m_modelo = new ModeloLotes(this);
        m_grilla->setModel(m_modelo);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->hide();
        m_grilla->verticalHeader()->setDefaultSectionSize(22);
        m_vacia = new QLabel(QStringLiteral("Sin Actualizaciones"));
        m_vacia->setAlignment(Qt::AlignCenter);
        raiz->addWidget(m_grilla, 1);
        raiz->addWidget(m_vacia);

        auto* botones = new QHBoxLayout;
        m_nueva = boton(QStringLiteral("&Nueva"));
        m_elimina = boton(QStringLiteral("&Elimina"));
        m_aplicar = boton(QStringLiteral("&Aplicar Actualización"));
        m_restaurar = boton(QStringLiteral("&Restaurar Actualización"));
        m_salir = boton(QStringLiteral("&Salir"));
        for (QPushButton* b : { m_nueva, m_elimina, m_aplicar, m_restaurar })
            botones->addWidget(b);
        botones->addStretch(1);
        botones->addWidget(m_salir);
        raiz->addLayout(botones);

        // The restore is a right of its own.
        m_actRestaurar = new QAction(QStringLiteral("&Restaurar Actualización"), this);
        // The action must be named and added to the window before AplicaPermisosUsuario() runs. It
        // is not shown as a button itself: estadoBotones() copies its enabled and visible state to
        // m_restaurar.
        m_actRestaurar->setObjectName(QStringLiteral("ActActualizacionPreciosRestaurar"));
        addAction(m_actRestaurar);
        AplicaPermisosUsuario(this);

        // On mrOk the id filled in by the dialog puts the cursor on the new batch; any other
        // result leaves the list as it was.
        connect(m_nueva, &QPushButton::clicked, this, [this] {
            int id = 0;
            if (AbrirActualPrecios(true, id) == mrOk)
                cargar(id);
        });
        connect(m_elimina, &QPushButton::clicked, this, [this] { eliminar(); });
        connect(m_aplicar, &QPushButton::clicked, this, [this] { aplicar(false); });
        connect(m_restaurar, &QPushButton::clicked, this, [this] { aplicar(true); });
        connect(m_salir, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_grilla, &QTableView::doubleClicked, this, [this] {
            int id = int(actual(QStringLiteral("Id_ActualPrecio")).toLongLong());
            if (id > 0)
                AbrirActualPrecios(false, id);
        });
        // Must come after setModel(), which gives the view a new selection model; a connection
        // made earlier would be to the wrong object.
        connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { estadoBotones(); });
        // Runs last because it uses the grid, the buttons and m_actRestaurar, which all have to
        // exist by now.
        cargar(0);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            reject();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* boton(const QString& t)
    {
        auto* b = new QPushButton(t);
        // In a dialog, buttons are auto-default, so Enter pressed in the grid would otherwise
        // click one of them.
        b->setAutoDefault(false);
        return b;
    }

    // The current batch's fields (empty without one).
    QVariant actual(const QString& campo) const
    {
        const QModelIndex i = m_grilla->currentIndex();
        return i.isValid() ? m_modelo->valor(i.row(), campo) : QVariant();
    }

    // Queries the list again and puts the cursor on batch ubicar. With 0, or an id no longer
    // listed, the cursor goes to the first row.
    void cargar(qint64 ubicar)
    {
        DtMod->AbrirModelo(
            m_modelo, TActualPrecios::SqlListaActualPrecios(), QStringLiteral("MyQActualPrecios"));
        // The SQL model may fetch rows in blocks. Loading them all makes rowCount() the real total
        // and lets the search below reach a batch far down the list.
        while (m_modelo->canFetchMore())
            m_modelo->fetchMore();
        int fila = 0;
        for (int i = 0; ubicar > 0 && i < m_modelo->rowCount(); ++i)
            if (m_modelo->valor(i, QStringLiteral("Id_ActualPrecio")).toLongLong() == ubicar)
                fila = i;
        if (m_modelo->rowCount() > 0)
            m_grilla->setCurrentIndex(m_modelo->index(fila, 0));
        m_grilla->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Has to follow the call above, which sets the mode of every section. Column 1, the
        // description, takes the width left over.
        m_grilla->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        m_vacia->setVisible(m_modelo->rowCount() == 0);
        // Called directly because an empty list sets no current row, so currentRowChanged cannot
        // be relied on to disable the buttons.
        estadoBotones();
    }

    // With no current batch, delete, apply and restore are all disabled. Restoring needs an
    // applied batch and also the permission carried by m_actRestaurar.
    void estadoBotones()
    {
        const bool hay = actual(QStringLiteral("Id_ActualPrecio")).toLongLong() > 0;
        const bool aplicada = actual(QStringLiteral("Actualizo")).toBool();
        m_elimina->setEnabled(hay && !aplicada);
        m_aplicar->setEnabled(hay && !aplicada);
        m_restaurar->setEnabled(hay && aplicada && EsAccionHabilitada(m_actRestaurar));
        m_restaurar->setVisible(m_actRestaurar->isVisible());
    }

    void eliminar()
    {
        const qint64 id = actual(QStringLiteral("Id_ActualPrecio")).toLongLong();
        if (id <= 0
            || !ConfirmaSiNo(QStringLiteral("Desea Eliminar la Actulización : ")
                + actual(QStringLiteral("Descripcion")).toString()))
            return;
        TActualPrecios().Eliminar(id);
        // The deleted batch can no longer be located, so the cursor returns to the first row.
        cargar(0);
    }

    // Applies the current batch, or undoes it when restaurar is true. Both directions share the
    // confirmation, the progress window and the reload.
    void aplicar(bool restaurar)
    {
        const qint64 id = actual(QStringLiteral("Id_ActualPrecio")).toLongLong();
        if (id <= 0)
            return;
        if (!ConfirmaSiNo(QStringLiteral("Seguro de realizar la ")
                + (restaurar ? QStringLiteral("Restauración") : QStringLiteral("Actualización"))
                + QStringLiteral(" de Precios, este proceso modificará ")
                + actual(QStringLiteral("Productos")).toString() + QStringLiteral(" productos. Continua?")))
            return;
        // QPointer becomes null if the progress window is destroyed while events are processed;
        // the callback then returns early and the final delete does nothing.
        QPointer<QProgressDialog> progreso = new QProgressDialog(this);
        progreso->setWindowModality(Qt::ApplicationModal);
        progreso->setCancelButton(nullptr);
        progreso->setMinimumDuration(0);
        // With auto-close and auto-reset on, the window would hide as soon as hechos reached
        // total; it has to stay until it is deleted below.
        progreso->setAutoClose(false);
        progreso->setAutoReset(false);
        progreso->setLabelText(
            restaurar ? QStringLiteral("Restaurando precios...") : QStringLiteral("Actualizando precios..."));
        // The callback captures progreso by reference, so it is valid only while this function is
        // running and must not be kept by the data layer.
        TActualPrecios().Aplicar(id, restaurar, [&](int hechos, int total) {
            if (!progreso)
                return;
            progreso->setRange(0, total);
            progreso->setValue(hechos);
            // Lets the progress window repaint during the loop. User input is held back so that no
            // click can start another action on the batch half way through.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        delete progreso;
        // Reading the batch again picks up its new applied flag, which swaps the apply and restore
        // buttons while the cursor stays on it.
        cargar(id);
    }

    QTableView* m_grilla;
    ModeloLotes* m_modelo;
    QLabel* m_vacia;
    QPushButton* m_nueva;
    QPushButton* m_elimina;
    QPushButton* m_aplicar;
    QPushButton* m_restaurar;
    QPushButton* m_salir;
    QAction* m_actRestaurar;
};

} // namespace

QWidget* CrearFrmActualPreciosABM()
{
    // The constructor already runs the list query, so DtMod must be set before this is called.
    return new TFrmActualPreciosABM;
}

int AbrirActualPreciosABM()
{
    // Without the data module the constructor's query could not run, so the result is mrCancel and
    // no window is built.
    if (!DtMod)
        return mrCancel;
    return EjecutarYLiberar(new TFrmActualPreciosABM, [](int) {});
}
