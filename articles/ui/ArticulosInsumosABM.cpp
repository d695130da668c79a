/*
 * Edits the inputs that make up one article, working on a copy held in a numbered slot. Adding,
 * changing and deleting go to the copy and set DoChange; closing asks what to do, and a yes passes
 * the copy to GrabaCopiaInsumos. A second grid shows the inputs as a tree, and a double click on
 * an input that has inputs of its own opens the same dialog for it with another slot. The opening
 * function takes the slot, runs the form, then discards the copy and frees the slot, so the form
 * must not outlive that call.
 */
#include "ArticulosInsumosABM.h"

#include "ArticulosMuestra.h"
#include "CopiaInsumos.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "FloatDlg.h"
#include "InsumosArticulos.h"
#include "MemoDlg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr quint8 kTipoArticulo = 1;
constexpr quint8 kTipoCompuesto = 8;
const QColor kFondoNivel1(255, 184, 113);

// The direct inputs of the article stand out in the tree.
class TNivelUno : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // -1 means the level column is not known yet, and no row is highlighted. alternarArbol sets it
    // once the tree query is open.
    int columnaNivel = -1;

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // Must run first: it fills the option from the model and would overwrite the font and
        // background set below.
        QStyledItemDelegate::initStyleOption(o, i);
        // Reads the level from the same row even though that column is hidden, so each visible
        // cell of a level 1 row is marked, not just one.
        if (columnaNivel >= 0 && i.sibling(i.row(), columnaNivel).data().toInt() == 1) {
            o->font.setBold(true);
            o->backgroundBrush = kFondoNivel1;
        }
    }
};

// Read-only grid that selects one whole row at a time, used for both the list and the tree.
QTableView* nuevaGrilla(QWidget* padre, const char* nombre, QSqlQueryModel* modelo)
{
    auto* g = new QTableView(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

class TFrmArticulosInsumosABM : public QDialog {
public:
    TFrmArticulosInsumosABM(int slot, const TRArticulo& a, const QString& titulo)
        : QDialog(PropietarioDialogo())
        , m_slot(slot)
        , A(a)
        , IdArt(a.IdArticulo)
    {
        setObjectName(QStringLiteral("FrmArticulosInsumosABM"));
        // A given title wins. Otherwise code A10 with description Mesa gives "Composición de A10 -
        // Mesa".
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Composición de ") + a.Codigo.trimmed() + QStringLiteral(" - ")
                    + a.Descripcion.trimmed()
                                        : titulo);
        auto* todo = new QVBoxLayout(this);
        m_modelo = new QSqlQueryModel(this);
        m_arbolModelo = new QSqlQueryModel(this);
        m_pilas = new QStackedWidget(this);
        m_lista = nuevaGrilla(this, "GrdInsumos", m_modelo);
        m_arbol = nuevaGrilla(this, "GrdArbol", m_arbolModelo);
        // A view does not own its delegate; the parent given here is what frees it, so m_arbol has
        // to exist first.
        m_nivel = new TNivelUno(m_arbol);
        m_arbol->setItemDelegate(m_nivel);
        m_pilas->addWidget(m_lista);
        m_pilas->addWidget(m_arbol);
        todo->addWidget(m_pilas, 1);
        auto* botones = new QHBoxLayout;
        // Adds the buttons from left to right in the order of the calls. The button is returned
        // for the ones that are enabled and disabled later.
        const auto boton = [&](const char* nombre, const QString& texto, auto accion) {
            auto* b = new QPushButton(texto, this);
            b->setObjectName(QLatin1String(nombre));
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, accion);
            botones->addWidget(b);
            return b;
        };
        boton("BtnNuevo", QStringLiteral("&Nuevo Insumo"), [this] { nuevo(); });
        m_edita = boton("BtnEdita", QStringLiteral("&Edita"), [this] { edita(); });
        m_elimina = boton("BtnElimina", QStringLiteral("&Elimina"), [this] { elimina(); });
        m_verArbol = boton("BtnVerArbol", QStringLiteral("&Ver Arbol"), [this] { alternarArbol(); });
        boton("BtnVerPrecios", QStringLiteral("&Ver Precios"), [this] { verPrecios(); });
        botones->addStretch(1);
        boton("BtnSalir", QStringLiteral("&Salir"), [this] { close(); });
        todo->addLayout(botones);
        m_barra = new QStatusBar(this);
        m_barra->setSizeGripEnabled(false);
        todo->addWidget(m_barra);
        connect(m_lista, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { abrirAnidado(m_modelo, i); });
        connect(m_arbol, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { abrirAnidado(m_arbolModelo, i); });
        resize(760, 460);
    }

    // To be called once before the dialog is run. False means the working copy could not be made,
    // and the caller then drops the form without showing it.
    bool iniciar()
    {
        if (!CreaCopiaInsumos(m_slot, IdArt))
            return false;
        recargar();
        // Without inputs there is no tree to show; nuevo enables the button after the first one is
        // added.
        m_verArbol->setEnabled(m_modelo->rowCount() > 0);
        return true;
    }

    // True from the first change the copy accepts until it is saved or given up. closeEvent asks
    // its question only while this is set.
    bool DoChange = false;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QDialog::keyPressEvent(e);
    }

    // Sends a rejected dialog through closeEvent, so pending changes are asked about. There is no
    // endless loop, because closeEvent does not call the base version, which would call reject
    // again.
    void reject() override { close(); }

    void closeEvent(QCloseEvent* e) override
    {
        if (DoChange) {
            switch (MsjConBotones(QString(), QStringLiteral("Desea guardar los cambios realizados?"), mtConfirmation,
                { mbYes, mbNo, mbCancel }, {})) {
            case mrYes:
                // A failed save keeps the dialog open with DoChange still set, so nothing is lost
                // and the next close asks again.
                if (!GrabaCopiaInsumos(m_slot)) {
                    e->ignore();
                    return;
                }
                DoChange = false;
                break;
            // Nothing has to be undone here: the changes live in the copy, which
            // AbrirArticulosInsumosABM discards afterwards.
            case mrNo:
                DoChange = false;
                break;
            default:
                e->ignore();
                return;
            }
        }
        // Ends exec with the same result whether the changes were saved, given up or never made,
        // so the dialog result does not tell these apart.
        QDialog::done(QDialog::Accepted);
        e->accept();
    }

private:
    // Reloads the list from the copy after each change and puts columns, selection, buttons and
    // count back in step with it.
    void recargar()
    {
        // Taken before the query is reopened, which loses the current row.
        const int fila = m_lista->currentIndex().row();
        AbrirCopiaInsumos(m_slot, m_modelo);
        const QSqlRecord r = m_modelo->record();
        const std::pair<const char*, QString> columnas[] = { { "CodInsumo", QStringLiteral("Codigo") },
            { "DescInsumo", QStringLiteral("Descripcion") }, { "Cantidad", QStringLiteral("Cantidad") },
            { "UnidadStr", QStringLiteral("Unidad") }, { "TieneInsumos", QStringLiteral("Tiene Insumos") } };
        // Hides all columns and then shows the five wanted ones by name. The hidden ones stay
        // readable in the record, as Id_ArtInsumo must for editing and deleting.
        for (int c = 0; c < r.count(); ++c)
            m_lista->setColumnHidden(c, true);
        for (const auto& [campo, titulo] : columnas) {
            const int c = r.indexOf(QLatin1String(campo));
            m_lista->setColumnHidden(c, false);
            m_modelo->setHeaderData(c, Qt::Horizontal, titulo);
        }
        m_lista->setColumnWidth(r.indexOf(QStringLiteral("CodInsumo")), 110);
        m_lista->setColumnWidth(r.indexOf(QStringLiteral("DescInsumo")), 320);
        const int n = m_modelo->rowCount();
        if (n > 0)
            m_lista->selectRow(qBound(0, fila, n - 1));
        m_edita->setEnabled(n > 0);
        m_elimina->setEnabled(n > 0);
        m_barra->showMessage(QStringLiteral("Insumos : ") + QString::number(n));
    }

    QSqlRecord actual() const
    {
        const QModelIndex i = m_lista->currentIndex();
        // An empty record stands for no selection; edita and elimina test for it.
        return i.isValid() ? m_modelo->record(i.row()) : QSqlRecord();
    }

    // The article types the picker is asked for depend on the type of the edited article: type 1
    // gets 2 and 4, type 8 also gets 1, and other types pass an empty set.
    TSOBTiposArticulos tiposOfrecidos() const
    {
        if (A.TipoArticulo == kTipoArticulo)
            return TSOBTiposArticulos { 2, 4 };
        if (A.TipoArticulo == kTipoCompuesto)
            return TSOBTiposArticulos { 1, 2, 4 };
        return {};
    }

    void nuevo()
    {
        TRArticulo elegido;
        // Picks until the article is not yet in the copy, so an input appears once. A repeated
        // choice is reported and the picker opens again; cancelling or an id of 0 leaves without a
        // change.
        while (true) {
            // Cleared on each round, so a choice that was turned down cannot pass for a new one.
            LimpiaRArticulo(elegido);
            if (AbrirArticulosMuestra(ArtOrdXDescripcion, 2, QString(), tiposOfrecidos(), true, true, false, elegido)
                    != mrOk
                || elegido.IdArticulo == 0)
                return;
            if (!InsumoEnCopia(m_slot, elegido.IdArticulo))
                break;
            MsjInfo(QStringLiteral("El Articulo ") + elegido.Codigo.trimmed() + QStringLiteral(" - ")
                + elegido.Descripcion.trimmed() + QStringLiteral(" ya se encuentra asignado."));
        }
        double cantidad = 1;
        if (AbrirFloatDlg(QStringLiteral("Indique Cantidad de Unitdades"), false, 2, cantidad) != mrOk)
            return;
        // DoChange is set only when the copy took the input, so a failed insert does not lead to a
        // save question.
        if (AgregaInsumoCopia(m_slot, IdArt, elegido.IdArticulo, cantidad)) {
            DoChange = true;
            recargar();
            m_verArbol->setEnabled(true);
        }
    }

    void edita()
    {
        const QSqlRecord r = actual();
        if (r.isEmpty())
            return;
        // The quantity dialog starts from the current value, and its answer comes back in the same
        // variable.
        double cantidad = r.value(QStringLiteral("Cantidad")).toDouble();
        if (AbrirFloatDlg(QStringLiteral("Indique Cantidad de Unitdades"), false, 2, cantidad) != mrOk)
            return;
        if (CambiaCantidadInsumoCopia(m_slot, r.value(QStringLiteral("Id_ArtInsumo")).toInt(), cantidad)) {
            DoChange = true;
            recargar();
        }
    }

    void elimina()
    {
        const QSqlRecord r = actual();
        if (r.isEmpty()
            || !ConfirmaSiNo(QStringLiteral("Seguro de eliminar el Insumo ")
                + r.value(QStringLiteral("DescInsumo")).toString().trimmed() + u'?'))
            return;
        if (EliminaInsumoCopia(m_slot, r.value(QStringLiteral("Id_ArtInsumo")).toInt())) {
            DoChange = true;
            recargar();
        }
    }

    // Switches between list and tree. The tree is queried on its first showing, and going back
    // just changes page and button text.
    void alternarArbol()
    {
        if (m_pilas->currentWidget() == m_arbol) {
            m_pilas->setCurrentWidget(m_lista);
            m_verArbol->setText(QStringLiteral("&Ver Arbol"));
            return;
        }
        // The tree shows what is stored, built once per opening.
        if (!m_arbolArmado) {
            // Stays false if building fails, so the next switch to the tree tries again.
            m_arbolArmado = ArmaArbolInsumos(m_slot, IdArt);
            AbrirArbolInsumos(m_slot, m_arbolModelo);
            const QSqlRecord r = m_arbolModelo->record();
            const std::pair<const char*, QString> columnas[] = { { "Arbol", QStringLiteral("Arbol de Insumos") },
                { "Cantidad", QStringLiteral("Cantidad") }, { "Unidad", QStringLiteral("Unidad") },
                { "TieneInsumos", QStringLiteral("TieneInsumos") } };
            for (int c = 0; c < r.count(); ++c)
                m_arbol->setColumnHidden(c, true);
            for (const auto& [campo, titulo] : columnas) {
                const int c = r.indexOf(QLatin1String(campo));
                m_arbol->setColumnHidden(c, false);
                m_arbolModelo->setHeaderData(c, Qt::Horizontal, titulo);
            }
            m_arbol->setColumnWidth(0, 420);
            // The column is hidden in the grid but still tells the delegate which rows are level
            // 1.
            m_nivel->columnaNivel = r.indexOf(QStringLiteral("Nivel"));
        }
        m_pilas->setCurrentWidget(m_arbol);
        m_verArbol->setText(QStringLiteral("Ocultar Arbol"));
    }

    void verPrecios()
    {
        QStringList lineas;
        // An empty configured price format falls back to two decimals with thousands grouping.
        const QString formato = GetFormatoPrecio().isEmpty() ? QStringLiteral("#,##0.00") : GetFormatoPrecio();
        for (quint8 tipo : { 1, 2, 3, 4, 5, 7, 8 })
            lineas << GetNombreTipoDePrecio(tipo).trimmed() + QStringLiteral(" : ")
                    + FormatFloat(formato, GetCostoInsumosArticulo(IdArt, tipo));
        QString texto = lineas.join(u'\n');
        AbrirMemoDlg(QStringLiteral("Precios del Articulo Compuesto : ") + A.Codigo.trimmed() + QStringLiteral(" - ")
                + A.Descripcion.trimmed(),
            true, texto);
    }

    // Serves both grids, so the model is passed along with the index: the row number means nothing
    // in the other one.
    void abrirAnidado(QSqlQueryModel* modelo, const QModelIndex& i)
    {
        const QSqlRecord r = modelo->record(i.row());
        if (!r.value(QStringLiteral("TieneInsumos")).toBool())
            return;
        // The nested dialog takes a slot of its own while this one keeps its slot, so three levels
        // open at once hold three slots.
        AbrirArticulosInsumosABM(QString(), r.value(QStringLiteral("Id_ArtInsumo")).toInt());
    }

    // Borrowed: AbrirArticulosInsumosABM takes it and frees it, and the form just uses it.
    int m_slot;
    TRArticulo A;
    int IdArt;
    bool m_arbolArmado = false;
    QSqlQueryModel* m_modelo;
    QSqlQueryModel* m_arbolModelo;
    QStackedWidget* m_pilas;
    QTableView* m_lista;
    QTableView* m_arbol;
    TNivelUno* m_nivel;
    QPushButton* m_edita;
    QPushButton* m_elimina;
    QPushButton* m_verArbol;
    QStatusBar* m_barra;
};

} // namespace

int AbrirArticulosInsumosABM(const QString& Titulo, int IdArticulo)
{
    // Id 0, an unreadable article and no free slot all return 0 before anything is held, so these
    // exits have nothing to release.
    if (IdArticulo == 0)
        return 0;
    TRArticulo a;
    if (!LeerArticulo(LeerArtXId, IdArticulo, a))
        return 0;
    const int slot = TomaSlotInsumos();
    if (slot < 0) {
        MsjInfo(QStringLiteral("Ya hay %1 composiciones de insumos abiertas; cierre alguna para abrir otra.")
                    .arg(kMaxCopiasInsumos));
        return 0;
    }
    auto* form = new TFrmArticulosInsumosABM(slot, a, Titulo);
    int resultado = 0;
    if (form->iniciar())
        resultado = EjecutarYLiberar(form, [](int) { });
    else
        delete form;
    // Runs whether or not the form could start. The copy is discarded while the slot is still
    // taken; freed first, the slot could go to another dialog with the old copy in it.
    DescartaCopiaInsumos(slot);
    LiberaSlotInsumos(slot);
    return resultado;
}
