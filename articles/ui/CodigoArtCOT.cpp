/*
 * Lets the user pick one final code from a hierarchical list. AbrirCodigoArtCOT() creates the
 * dialog and cargar() fills the table from the nomenclador callback, which must be assigned
 * beforehand for the list to have rows. The table's current row is the choice: searching moves it,
 * codigo() and descripcion() read it, and validar() checks the length of its code. The caller's
 * strings are replaced on mrOk alone.
 */
#include "CodigoArtCOT.h"

#include "DlgComun.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace GanchosCodigoArtCOT {
// Starts unassigned. Calling an empty std::function throws, which is why cargar() tests it first.
std::function<QList<TRNomencladorCOT>()> nomenclador;
} // namespace GanchosCodigoArtCOT

namespace {

const QColor kFondoFinal(255, 184, 113);
const QColor kFondoFinalElegido(54, 54, 54);

// Final codes stand out: bold white on orange, and dark grey when selected.
class TPintaFinales : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        // The code is read from column 0 of the same row, whichever cell is being painted, so both
        // columns look alike. A code of 6 characters gets the highlight in both cells; one of 4
        // takes the default painting.
        const bool final = indice.sibling(indice.row(), 0).data().toString().size() == kLargoCodigoFinalCOT;
        if (!final) {
            QStyledItemDelegate::paint(p, opcion, indice);
            return;
        }
        // The option arrives const, so a copy is completed: initStyleOption() adds the cell's text
        // and font, which the drawing below uses.
        QStyleOptionViewItem o = opcion;
        initStyleOption(&o, indice);
        const bool elegido = o.state.testFlag(QStyle::State_Selected);
        p->fillRect(o.rect, elegido ? kFondoFinalElegido : kFondoFinal);
        QFont f = o.font;
        f.setBold(true);
        p->setFont(f);
        p->setPen(elegido ? o.palette.color(QPalette::HighlightedText) : QColor(Qt::white));
        // Leaves 4 pixels free on each side: a rectangle 90 wide gives the text 82.
        p->drawText(o.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, o.text);
    }
};

class TFrmCodigoArtCOT : public DialogoBase {
public:
    TFrmCodigoArtCOT()
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmCodigoArtCOT"));
        setWindowTitle(QStringLiteral("ARBA - NOMENCLADOR DE RUBROS/CAPITULOS"));
        auto* fila = new QHBoxLayout;
        m_buscar = new QLineEdit(this);
        m_buscar->setObjectName(QStringLiteral("EdtBuscar"));
        auto* boton = new QPushButton(QStringLiteral("Buscar"), this);
        boton->setObjectName(QStringLiteral("BtnBuscar"));
        // Without this the dialog could treat the button as its default and click it on Enter;
        // that key is handled in keyPressEvent() and eventFilter().
        boton->setAutoDefault(false);
        fila->addWidget(m_buscar, 1);
        fila->addWidget(boton);
        m_cuerpo->addLayout(fila);
        m_modelo = new QStandardItemModel(0, 2, this);
        m_modelo->setHorizontalHeaderLabels({ QStringLiteral("Codigo"), QStringLiteral("Descripcion") });
        m_lista = new QTableView(this);
        m_lista->setObjectName(QStringLiteral("GrdNomenclador"));
        m_lista->setModel(m_modelo);
        m_lista->setItemDelegate(new TPintaFinales(m_lista));
        m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
        m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_lista->verticalHeader()->hide();
        m_lista->horizontalHeader()->setStretchLastSection(true);
        m_lista->setColumnWidth(0, 90);
        // The filter sees the grid's keys before the grid does, which lets Enter mean accept there
        // and search elsewhere.
        m_lista->installEventFilter(this);
        m_cuerpo->addWidget(m_lista, 1);
        m_cuerpo->addLayout(m_filaBotones);
        connect(boton, &QPushButton::clicked, this, [this] { buscar(); });
        connect(m_lista, &QTableView::doubleClicked, this, [this] { intentarAceptar(); });
        resize(620, 520);
    }

    // Rows are appended without clearing the model, so this is meant to run once per dialog.
    void cargar(const QString& codigo)
    {
        const QList<TRNomencladorCOT> filas
            = GanchosCodigoArtCOT::nomenclador ? GanchosCodigoArtCOT::nomenclador() : QList<TRNomencladorCOT> {};
        // The first row is the fallback when the code is empty or not listed; -1 marks an empty
        // list, for which irA() does nothing.
        int actual = filas.isEmpty() ? -1 : 0;
        for (const TRNomencladorCOT& f : filas) {
            // rowCount() is read before the row is appended, so it is the index that row will get:
            // with two rows loaded, a match on the third gives 2. If a code is repeated, the last
            // one wins.
            if (!codigo.isEmpty() && f.CodNomenclador == codigo)
                actual = m_modelo->rowCount();
            m_modelo->appendRow({ new QStandardItem(f.CodNomenclador), new QStandardItem(f.Descripcion) });
        }
        irA(actual);
    }

    QString codigo() const { return celda(0); }
    QString descripcion() const { return celda(1); }

protected:
    // Length is the only test. With no current row the code is empty, so its size is 0 and it is
    // refused as well.
    bool validar() override
    {
        const QString c = codigo();
        if (c.size() == kLargoCodigoFinalCOT)
            return true;
        MsjError(QStringLiteral("Codigo (") + c + QStringLiteral(") intermedio invalido, debe seleccionar un codigo final."));
        m_lista->setFocus();
        return false;
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == m_lista && evento->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(evento)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                intentarAceptar();
                // Returning true consumes the key; otherwise it could go on to keyPressEvent() and
                // start a search.
                return true;
            }
        }
        return DialogoBase::eventFilter(objeto, evento);
    }

    // QLineEdit lets Enter through to its parent, so pressing it in the search box arrives here.
    // Returning without the base call keeps the dialog from accepting on the same key.
    void keyPressEvent(QKeyEvent* evento) override
    {
        const int k = evento->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            buscar();
            return;
        }
        DialogoBase::keyPressEvent(evento);
    }

private:
    // The view's row is used directly as the model's row, which holds while no sorting or
    // filtering proxy stands between them.
    QString celda(int columna) const
    {
        const QModelIndex i = m_lista->currentIndex();
        return i.isValid() ? m_modelo->index(i.row(), columna).data().toString() : QString();
    }

    void irA(int fila)
    {
        if (fila < 0)
            return;
        const QModelIndex i = m_modelo->index(fila, 0);
        // Setting the current index matters as much as the highlight, because celda() reads the
        // current index and not the selection.
        m_lista->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_lista->scrollTo(i, QAbstractItemView::PositionAtCenter);
    }

    // Goes to the first description, from the top, that begins with the text, ignoring case, so
    // repeating a search lands on the same row. An empty text matches the first row; no match
    // leaves the current row alone. Focus moves to the grid, so the next Enter accepts.
    void buscar()
    {
        const QString texto = m_buscar->text().trimmed();
        for (int r = 0; r < m_modelo->rowCount(); ++r)
            if (m_modelo->index(r, 1).data().toString().startsWith(texto, Qt::CaseInsensitive)) {
                irA(r);
                break;
            }
        m_lista->setFocus();
    }

    QLineEdit* m_buscar;
    QStandardItemModel* m_modelo;
    QTableView* m_lista;
};

} // namespace

int AbrirCodigoArtCOT(QString& Codigo, QString& Descripcion)
{
    GuardaEnterComoTab enterComoTab(false);
    auto* form = new TFrmCodigoArtCOT;
    // Trimmed because cargar() compares for exact equality, and surrounding blanks would miss the
    // row.
    form->cargar(Codigo.trimmed());
    // The callback reads the chosen row from the form, so it has to run while the form still
    // exists.
    return EjecutarYLiberar(form, [&](int resultado) {
        if (resultado == mrOk) {
            Codigo = form->codigo();
            Descripcion = form->descripcion();
        }
    });
}
