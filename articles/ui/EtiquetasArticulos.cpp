/*
 * Keeps a list of articles for label printing, each with an editable quantity, and prints it on a
 * form the user chooses by number. The list itself lives behind the functions of
 * ListaArticulosEtiquetas; the grid is a copy that cargar() rebuilds after articles are added or
 * removed. Quantity edits go the other way, from the grid to the list, as soon as a cell is
 * committed. An open cell editor therefore has to be committed before printing or reloading, which
 * is the task of confirmarEdicion().
 */
#include "EtiquetasArticulos.h"

#include "ArticulosMuestra.h"
#include "DlgComun.h"
#include "IntDlg.h"
#include "ListaArticulosEtiquetas.h"
#include "qmkMensajes.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QScopeGuard>

namespace {

// Positions in both the grid and the query of AbrirListaEtiquetasArticulos(). cargar() copies
// fields by position, so a change in the order of the query must be repeated here and in the
// header labels.
enum { CId, CCodigo, CDescripcion, CRubro, CMarca, CCantidad };

class TfrmEtiquetasArticulos : public QDialog {
public:
    TfrmEtiquetasArticulos()
        : QDialog(PropietarioDialogo())
        , m_modelo(new QStandardItemModel(this))
        , m_grilla(new QTableView(this))
        , m_cantidad(new QLabel(this))
        , m_agregar(new QPushButton(QStringLiteral("Agregar Articulos"), this))
        , m_borrar(new QPushButton(QStringLiteral("&Borrar"), this))
        , m_imprimir(new QPushButton(QStringLiteral("&Imprimir [F7]"), this))
        , m_salir(new QPushButton(QStringLiteral("&Salir"), this))
    {
        setObjectName(QStringLiteral("frmEtiquetasArticulos"));
        setWindowTitle(QStringLiteral("Impresión de Etiquetas"));
        m_grilla->setObjectName(QStringLiteral("GrdArticulos"));
        m_grilla->setModel(m_modelo);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->verticalHeader()->hide();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_cantidad->setObjectName(QStringLiteral("LblCantidad"));
        m_agregar->setObjectName(QStringLiteral("BtnAgregar"));
        m_borrar->setObjectName(QStringLiteral("BtnBorrar"));
        m_imprimir->setObjectName(QStringLiteral("BtnImprimir"));
        m_salir->setObjectName(QStringLiteral("BtnSalir"));
        // Push buttons in a QDialog are auto-default, so Enter pressed while typing a quantity
        // could trigger one of them.
        for (QPushButton* b : { m_agregar, m_borrar, m_imprimir, m_salir })
            b->setAutoDefault(false);

        auto* botones = new QHBoxLayout;
        botones->addWidget(m_agregar);
        botones->addWidget(m_borrar);
        botones->addStretch(1);
        botones->addWidget(m_imprimir);
        botones->addWidget(m_salir);
        auto* principal = new QVBoxLayout(this);
        principal->addWidget(m_grilla, 1);
        principal->addWidget(m_cantidad);
        principal->addLayout(botones);

        connect(m_agregar, &QPushButton::clicked, this, [this] { agregar(); });
        connect(m_borrar, &QPushButton::clicked, this, [this] { borrar(); });
        connect(m_imprimir, &QPushButton::clicked, this, [this] { imprimir(); });
        connect(m_salir, &QPushButton::clicked, this, &QDialog::reject);
        // Writes an edited quantity straight to the list, using the id from the hidden first
        // column of the same row. Changes made by cargar() are skipped through m_cargando.
        connect(m_modelo, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
            if (!m_cargando && item->column() == CCantidad)
                CantidadListaEtiquetasArticulos(
                    m_modelo->item(item->row(), CId)->data(Qt::EditRole).toLongLong(), item->data(Qt::EditRole).toInt());
        });
        // Has to run before cargar(), which reads the list.
        CrearListaEtiquetasArticulos();
        cargar();
        resize(720, 460);
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        // A shortcut for the print button. Other keys go on to QDialog, which keeps Escape closing
        // the window.
        if (evento->key() == Qt::Key_F7) {
            imprimir();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    void cargar()
    {
        // Filling the grid is no edit of the user.
        m_cargando = true;
        // Resets the flag however the function ends, so later edits by the user are not ignored.
        const auto fin = qScopeGuard([this] { m_cargando = false; });
        // clear() also removes the columns, so the titles, widths and the hidden id column must be
        // set again on every load.
        m_modelo->clear();
        m_modelo->setHorizontalHeaderLabels({ QString(), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
            QStringLiteral("Rubro"), QStringLiteral("Marca"), QStringLiteral("Cantidad") });
        QSqlQueryModel q;
        AbrirListaEtiquetasArticulos(&q);
        for (int f = 0; f < q.rowCount(); ++f) {
            const QSqlRecord r = q.record(f);
            QList<QStandardItem*> fila;
            for (int c = 0; c < r.count(); ++c) {
                auto* item = new QStandardItem;
                // The code is stored without its padding; the other fields keep the type the query
                // gave them.
                item->setData(c == CCodigo ? QVariant(r.value(c).toString().trimmed()) : r.value(c), Qt::EditRole);
                item->setEditable(c == CCantidad);
                fila << item;
            }
            m_modelo->appendRow(fila);
        }
        m_grilla->setColumnHidden(CId, true);
        m_grilla->setColumnWidth(CCodigo, 110);
        m_grilla->setColumnWidth(CDescripcion, 290);
        m_grilla->setColumnWidth(CRubro, 60);
        m_grilla->setColumnWidth(CMarca, 120);
        const int filas = m_modelo->rowCount();
        // Gives borrar() a row to work on, and starts in a column other than the quantity.
        if (filas > 0)
            m_grilla->setCurrentIndex(m_modelo->index(0, CCodigo));
        // With an empty list there is nothing to print or delete. imprimir() relies on this state
        // as well.
        m_imprimir->setEnabled(filas > 0);
        m_borrar->setEnabled(filas > 0);
        m_cantidad->setText(QStringLiteral("Cantidad de Etiquetas : ") + QString::number(filas));
    }

    // A quantity still being typed is committed first: leaving the cell commits its editor.
    void confirmarEdicion()
    {
        // Moving to the code column of the same row closes the editor; the itemChanged handler
        // then stores the quantity. In any other column there is nothing to commit.
        const QModelIndex i = m_grilla->currentIndex();
        if (i.isValid() && i.column() == CCantidad)
            m_grilla->setCurrentIndex(i.siblingAtColumn(CCodigo));
    }

    void agregar()
    {
        // cargar() rebuilds the grid below, and a quantity still in its editor would be lost.
        confirmarEdicion();
        TSOBTiposArticulos tipos;
        tipos.incluir(1);
        tipos.incluir(7);
        QString lista;
        // Cancelling the picker leaves both list and grid as they were.
        if (AbrirArticulosMuestraMultiSel(ArtOrdXDescripcion, 2, QString(), tipos, true, true, true, lista) != mrOk)
            return;
        AgregarListaEtiquetasArticulos(lista);
        cargar();
    }

    void borrar()
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return;
        // Deletes by the hidden article id, not by row number, and the reload then makes the first
        // row current.
        QuitarListaEtiquetasArticulos(m_modelo->item(i.row(), CId)->data(Qt::EditRole).toLongLong());
        cargar();
    }

    void imprimir()
    {
        // F7 calls this method directly and bypasses the disabled button, so the empty list is
        // caught here.
        if (!m_imprimir->isEnabled())
            return;
        int formulario = 1;
        if (AbrirIntDlg(QStringLiteral("Indique formulario de Etiqueta"), formulario) != mrOk)
            return;
        // The list is what gets printed, so a quantity still being typed must reach it first.
        confirmarEdicion();
        // Limits the number to what a quint8 can hold: 300 becomes 255 and -4 becomes 0. A bare
        // cast would turn 300 into 44.
        ImprimirListaEtiquetasArticulos(quint8(qBound(0, formulario, 255)));
    }

    // True while cargar() fills the grid, so that its changes are not written back to the list as
    // edits.
    bool m_cargando = false;
    QStandardItemModel* m_modelo;
    QTableView* m_grilla;
    QLabel* m_cantidad;
    QPushButton* m_agregar;
    QPushButton* m_borrar;
    QPushButton* m_imprimir;
    QPushButton* m_salir;
};

} // namespace

void AbrirEtiquetasArticulos()
{
    auto* ventana = new TfrmEtiquetasArticulos;
    CentrarEnVentanaPrincipal(ventana);
    // The window is created on the heap and handed over here, so it must not be used after this
    // call. The result is ignored because changes to the list have already been stored.
    EjecutarYLiberar(ventana, [](int) {});
}
