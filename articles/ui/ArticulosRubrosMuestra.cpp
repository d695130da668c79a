/*
 * Shows the categories in one dialog that serves two purposes, told apart by m_mantenimiento:
 * picking codes for a caller, or maintaining the list with edit and show-all buttons. Typing in
 * the search box, switching the list and saving an edit all go through cargar(), which queries
 * again from the current fields and then lets titulos() arrange the columns. Rows are read back
 * through the grid's own model, both for the picked codes and for the printed report. The central
 * category data is reloaded after a saved edit and again when maintenance ends.
 */
#include "ArticulosRubrosMuestra.h"

#include "ArticulosRubros.h"
#include "ArticulosRubrosABM.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkReporte.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Changes only the text shown: a nonzero number reads "Sí", 0 or null reads "No". Code reading the
// model still gets the stored value.
class DelegadoSiNo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& valor, const QLocale&) const override
    {
        return valor.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    }
};

class TFrmArticulosRubrosMuestra : public QDialog {
public:
    TFrmArticulosRubrosMuestra(bool mantenimiento, bool multiSel, bool conCantidad)
        : m_mantenimiento(mantenimiento)
        , m_conCantidad(conCantidad || mantenimiento)
        , m_modelo(new QSqlQueryModel(this))
        , m_grilla(new QTableView(this))
        , m_busca(new QLineEdit(this))
        , m_alternar(new QPushButton(QStringLiteral("Mostrar Todos"), this))
        , m_edita(new QPushButton(QStringLiteral("&Edita"), this))
    {
        setObjectName(QStringLiteral("FrmArticulosRubrosMuestra"));
        setWindowTitle(QStringLiteral("Rubros Artículos"));
        // Must be set before the first cargar(), which passes it to the query; the member has no
        // default value.
        m_lista = mantenimiento ? TListaRubros::EnUso : TListaRubros::Activos;
        cargar();
        RegistrarGrilla(m_grilla, false, m_modelo);
        m_grilla->setObjectName(QStringLiteral("GrdRubros"));
        m_grilla->setSelectionMode(
            multiSel ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        // The 2 is the model's column number, so the delegate stays with the active flag when
        // titulos() moves the sections.
        m_grilla->setItemDelegateForColumn(2, new DelegadoSiNo(m_grilla));
        titulos();

        m_busca->setObjectName(QStringLiteral("EdtBusca"));
        m_busca->setMaxLength(80);
        auto* imprime = new QPushButton(QStringLiteral("&Imprime [F7]"), this);
        imprime->setToolTip(QStringLiteral("Emite Reporte de Rubros Activos"));
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        m_edita->setObjectName(QStringLiteral("BtnEdita"));
        m_edita->setToolTip(QStringLiteral("Edita el Rubro seleccionado."));
        m_alternar->setObjectName(QStringLiteral("BtnMostrarTodos"));
        m_alternar->setToolTip(QStringLiteral("Muestra Rubros con o sin Actividad"));
        // With autoDefault off, a focused button leaves Enter alone and the key reaches
        // keyPressEvent(), which decides by mode.
        for (QPushButton* b : { imprime, aceptar, cancelar, m_edita, m_alternar })
            b->setAutoDefault(false);

        auto* busqueda = new QHBoxLayout;
        auto* etiqueta = new QLabel(QStringLiteral("Busca :"), this);
        etiqueta->setBuddy(m_busca);
        busqueda->addWidget(etiqueta);
        busqueda->addWidget(m_busca, 1);
        auto* centro = new QHBoxLayout;
        centro->addWidget(m_grilla, 1);
        auto* panel = new QVBoxLayout;
        panel->addWidget(m_edita);
        panel->addWidget(m_alternar);
        panel->addStretch(1);
        centro->addLayout(panel);
        auto* botones = new QHBoxLayout;
        botones->addWidget(imprime);
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        auto* principal = new QVBoxLayout(this);
        principal->addLayout(busqueda);
        principal->addLayout(centro, 1);
        principal->addLayout(botones);
        m_edita->setVisible(mantenimiento);
        m_alternar->setVisible(mantenimiento);

        // textEdited fires only for the user's own typing, and each change queries again with the
        // whole search text.
        connect(m_busca, &QLineEdit::textEdited, this, [this] { cargar(); });
        connect(m_alternar, &QPushButton::clicked, this, [this] { alternar(); });
        connect(m_edita, &QPushButton::clicked, this, [this] { editar(); });
        connect(m_grilla, &QTableView::doubleClicked, this, [this] {
            if (m_mantenimiento)
                editar();
        });
        connect(imprime, &QPushButton::clicked, this, [this] { imprimir(); });
        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        // Makes the first row current and selected, so accepting at once in the picker returns
        // that row.
        irAFila(0);
        m_grilla->setFocus();
        // Wide enough for the four columns beside the buttons, so that "Activo" is never cut.
        resize(640, 520);
    }

    // Runs before QWidget deletes the children, so the grid is still alive when it is released.
    ~TFrmArticulosRubrosMuestra() override { LiberarGrilla(m_grilla); }

    // The codes of the selected rows in the grid's order; the current row when none is selected.
    QString seleccionados() const
    {
        // The selection lists cells, not rows, so one selected row arrives once per column and
        // must be reduced to a single entry. Sorting is needed because the cells come in selection
        // order: picking row 4 (code 9) and then row 1 (code 3) gives "3,9". With no selection and
        // no current row the result is empty.
        QList<int> filas;
        for (const QModelIndex& i : m_grilla->selectionModel()->selectedIndexes())
            if (!filas.contains(i.row()))
                filas += i.row();
        if (filas.isEmpty() && m_grilla->currentIndex().isValid())
            filas += m_grilla->currentIndex().row();
        std::sort(filas.begin(), filas.end());
        QStringList codigos;
        for (int f : filas)
            codigos += m_grilla->model()->data(m_grilla->model()->index(f, 0), Qt::EditRole).toString();
        return codigos.join(u',');
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        switch (evento->key()) {
        case Qt::Key_F2:
            accept();
            return;
        case Qt::Key_F7:
            imprimir();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter accepts only in the picker. In maintenance it is swallowed, so it neither
            // closes the list nor reaches the base class.
            if (!m_mantenimiento)
                accept();
            return;
        default:
            QDialog::keyPressEvent(evento);
        }
    }

private:
    // The search text is read afresh here, so a filter already typed stays in force after a switch
    // of list or an edit.
    void cargar()
    {
        AbrirListaRubros(m_modelo, m_lista, m_conCantidad, m_busca->text(), m_segundoEstado);
        titulos();
    }

    void titulos()
    {
        // Indexes are the model's columns, not screen positions: the count is column 3 but is
        // shown third, before the flag. Asking for its present visual index makes the move
        // repeatable; once column 3 sits at position 2, later calls move it onto itself.
        const char* textos[] = { "Rubro", "Nombre", "Activo", "Cantidad" };
        for (int c = 0; c < 4; ++c)
            m_modelo->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(textos[c]));
        // The grid shows code, name, count and the active flag.
        m_grilla->horizontalHeader()->moveSection(m_grilla->horizontalHeader()->visualIndex(3), 2);
        m_grilla->setColumnHidden(3, !m_conCantidad);
        m_grilla->setColumnWidth(0, 60);
        m_grilla->setColumnWidth(1, 260);
        m_grilla->setColumnWidth(2, 60);
        m_grilla->setColumnWidth(3, 80);
    }

    // Clamps the row so that callers can pass one from before a reload: row 5 in a list that now
    // has 5 rows becomes 4. An empty list is left without a current row, and the early return also
    // keeps clamp from getting an upper bound of -1.
    void irAFila(int fila)
    {
        if (m_grilla->model()->rowCount() == 0)
            return;
        fila = std::clamp(fila, 0, m_grilla->model()->rowCount() - 1);
        m_grilla->selectionModel()->setCurrentIndex(m_grilla->model()->index(fila, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    void alternar()
    {
        m_toggleUsado = true;
        m_segundoEstado = !m_segundoEstado;
        m_lista = m_segundoEstado ? TListaRubros::Todos : TListaRubros::ActivosEnUso;
        m_alternar->setText(
            m_segundoEstado ? QStringLiteral("&Mostrar Activos") : QStringLiteral("Mostrar Todos"));
        cargar();
        irAFila(0);
    }

    void editar()
    {
        const QModelIndex actual = m_grilla->currentIndex();
        if (!actual.isValid())
            return;
        // Row and code are taken out before the reload, since the index belongs to the old result.
        // Position is restored by row number, not by code.
        const int fila = actual.row();
        const QString codigo
            = m_grilla->model()->data(m_grilla->model()->index(fila, 0), Qt::EditRole).toString();
        // Both 0 (unusable code) and mrCancel stop here, so the reloads run only after an accepted
        // edit.
        if (AbrirArticulosRubrosABM(codigo) != mrOk)
            return;
        cargar();
        RecargaRubrosCentral();
        irAFila(fila);
    }

    void imprimir()
    {
        const int filas = m_grilla->model()->rowCount();
        if (filas == 0)
            return;
        const QString titulo = QStringLiteral("Rubros / Familias de Productos");
        TReporte reporte;
        reporte.titulo = titulo;
        EncabezadoReporte(reporte);
        reporte.bandaTitulo.alto = 20;
        reporte.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 400, 18), titulo).Negrita());
        reporte.bandaTitulo.Agregar(DatoSistema(QRectF(450, 0, 150, 18), TDatoSistema::FechaImpresion,
            QStringLiteral("Fecha : "), Qt::AlignRight | Qt::AlignVCenter));
        reporte.piePagina.alto = 14;
        reporte.piePagina.Agregar(DatoSistema(QRectF(450, 0, 150, 12), TDatoSistema::NroPagina,
            QStringLiteral("Página "), Qt::AlignRight | Qt::AlignVCenter));
        QList<TColumnaReporte> columnas { { QStringLiteral("Rubro"), QStringLiteral("Rubro"), 60 },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre"), 320 } };
        // In the picker the count column is printed whenever it is shown. In maintenance it is
        // printed only once the list has been switched at least one time, although the grid shows
        // it from the start.
        const bool conProductos = m_conCantidad && (!m_mantenimiento || m_toggleUsado);
        if (conProductos)
            columnas += TColumnaReporte { QStringLiteral("Productos"), QStringLiteral("Productos"), 80,
                TFormatoCampo::Texto, Qt::AlignRight | Qt::AlignVCenter };
        QFont negrita = reporte.fuente;
        negrita.setBold(true);
        AgregarColumnas(reporte, columnas, negrita);
        // The grid is left alone while the rows are read; the list returns to its first row.
        int fila = 0;
        QAbstractItemModel* m = m_grilla->model();
        // The source supplies all three fields even when the report has no "Productos" column. The
        // lambda holds references to locals, so the source must be used up before this method
        // returns, as ComponerReporte() does here with one call per row until false.
        auto fuente = FuenteDeFilas(
            { QStringLiteral("Rubro"), QStringLiteral("Nombre"), QStringLiteral("Productos") },
            [&](QVariantList& valores) {
                if (fila >= filas)
                    return false;
                valores
                    = { m->data(m->index(fila, 0), Qt::EditRole), m->data(m->index(fila, 1), Qt::EditRole),
                          m->data(m->index(fila, 3), Qt::EditRole).toString().trimmed() };
                ++fila;
                return true;
            });
        PrevisualizarReporte(ComponerReporte(reporte, *fuente), this);
        irAFila(0);
    }

    bool m_mantenimiento;
    bool m_conCantidad;
    TListaRubros m_lista;
    bool m_segundoEstado = false;
    // Set by the first alternar() and not reset afterwards; imprimir() reads it.
    bool m_toggleUsado = false;
    QSqlQueryModel* m_modelo;
    QTableView* m_grilla;
    QLineEdit* m_busca;
    QPushButton* m_alternar;
    QPushButton* m_edita;
};

} // namespace

int AbrirArticulosRubrosMuestra(bool MultiSel, bool ConCantidad, QString& Rubros)
{
    // Cleared before the dialog opens, so a cancel leaves the caller with an empty list and not
    // its previous codes.
    Rubros.clear();
    GuardaEnterComoTab enterComoTab(false);
    TFrmArticulosRubrosMuestra form(false, MultiSel, ConCantidad);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    // Can still be empty together with mrOk, when the list had no row to pick.
    Rubros = form.seleccionados();
    return mrOk;
}

void ListarRubrosConArticulos()
{
    // The inner block destroys the form, and with it releases the grid, before the central reload.
    // That reload runs however the dialog was closed.
    GuardaEnterComoTab enterComoTab(false);
    {
        TFrmArticulosRubrosMuestra form(true, false, true);
        form.exec();
    }
    RecargaRubrosCentral();
}
