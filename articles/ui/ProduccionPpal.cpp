/*
 * Shows the production orders in a modal grid, filtered by state, and lets the user create, edit
 * or delete them. A new state in the combo, a return from the editor and a confirmed deletion all
 * lead to refrescar, which reruns the query, lays out the columns again and puts the selection
 * back on the order that was current. The actions take their order from idActual, so the query has
 * to keep supplying Id_Produccion although that column is hidden.
 */
#include "ProduccionPpal.h"

#include "DtMod.h"
#include "Produccion.h"
#include "ProduccionABM.h"
#include "TAppMsg.h"
#include "qmkDBGrid.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class TFrmProduccionPpal : public QDialog {
public:
    TFrmProduccionPpal()
    {
        setObjectName(QStringLiteral("FrmProduccionPpal"));
        setWindowTitle(QStringLiteral("Producciones disponibles"));
        auto* raiz = new QVBoxLayout(this);
        auto* filtro = new QHBoxLayout;
        filtro->addWidget(new QLabel(QStringLiteral("Estado :")));
        m_estado = new QComboBox;
        m_estado->setObjectName(QStringLiteral("Estado"));
        m_estado->addItems(
            { QStringLiteral("Todos"), QStringLiteral("Pendiente"), QStringLiteral("Finalizado") });
        // Starts on "Pendiente". Filling and positioning the combo both emit currentIndexChanged,
        // so this has to stay ahead of the connect below; otherwise refrescar would run before the
        // buttons and the status bar exist.
        m_estado->setCurrentIndex(1);
        filtro->addWidget(m_estado);
        filtro->addStretch();
        raiz->addLayout(filtro);
        m_grilla = new QTableView;
        m_grilla->setObjectName(QStringLiteral("Grilla"));
        m_modelo = new QSqlQueryModel(this);
        raiz->addWidget(m_grilla, 1);
        auto* botones = new QHBoxLayout;
        // Adds each button to the row in the order of the calls, so the stretch added between
        // "Elimina" and "Salir" is what pushes the latter to the right edge.
        auto boton = [&](const QString& texto, const char* nombre) {
            auto* b = new QPushButton(texto);
            b->setObjectName(QLatin1String(nombre));
            botones->addWidget(b);
            return b;
        };
        auto* nuevo = boton(QStringLiteral("&Nuevo"), "Nuevo");
        m_edita = boton(QStringLiteral("&Edita"), "Edita");
        m_elimina = boton(QStringLiteral("&Elimina"), "Elimina");
        botones->addStretch();
        auto* salir = boton(QStringLiteral("Salir"), "Salir");
        raiz->addLayout(botones);
        m_barra = new QStatusBar;
        m_barra->setSizeGripEnabled(false);
        raiz->addWidget(m_barra);

        connect(m_estado, &QComboBox::currentIndexChanged, this, [this] { refrescar(); });
        connect(
            nuevo, &QPushButton::clicked, this, [this] { editar(QStringLiteral("Nuevo Produccion"), 0); });
        connect(m_edita, &QPushButton::clicked, this,
            [this] { editar(QStringLiteral("Editar Produccion"), idActual()); });
        connect(m_grilla, &QTableView::doubleClicked, this,
            [this] { editar(QStringLiteral("Editar Produccion"), idActual()); });
        connect(m_elimina, &QPushButton::clicked, this, [this] { eliminar(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        // The first load comes after all the widgets are built, because refrescar writes to the
        // grid, both buttons and the status bar.
        refrescar();
        resize(760, 480);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Answers 0 when no row is current, which editar and eliminar take as nothing to act on. In
    // the constructor's first refresh the view has no model yet; the invalid index ends the method
    // before the model is used.
    qint64 idActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return 0;
        // The row number belongs to the view, so the cell is read through the view's own model;
        // m_modelo only tells the column's position.
        const auto* proxy = m_grilla->model();
        const int col = m_modelo->record().indexOf(QStringLiteral("Id_Produccion"));
        return proxy->index(i.row(), col).data().toLongLong();
    }

    void refrescar()
    {
        static const quint8 estados[] = { 0, kEstadoProdPendiente, kEstadoProdFinalizado };
        // Taken before setQuery, which resets the model and with it the current row.
        const qint64 actual = idActual();
        m_modelo->setQuery(
            SqlProduccionesDisponibles(estados[qBound(0, m_estado->currentIndex(), 2)]), Ganchos::Conexion());
        FormateaCamposReales(*m_modelo);
        FormateaCamposFechaHora(QStringLiteral("dd/mm/yy"), *m_modelo);
        // The registration is done once, on the first pass, when the query has already given the
        // model its columns.
        if (!m_registrada) {
            RegistrarGrilla(m_grilla, false, m_modelo);
            m_registrada = true;
        }
        const QSqlRecord r = m_modelo->record();
        // Hides everything first, so a column added to the query stays out of sight until it is
        // listed in visibles.
        for (int c = 0; c < r.count(); ++c)
            m_grilla->setColumnHidden(c, true);
        const std::pair<const char*, const char*> visibles[] = { { "FechaHoraAlta", "Fecha" },
            { "Descripcion", "Descripción" }, { "EstadoStr", "Estado" }, { "Finalidad", "Finalidad" } };
        int pos = 0;
        for (const auto& [campo, titulo] : visibles) {
            const int c = r.indexOf(QLatin1String(campo));
            m_grilla->setColumnHidden(c, false);
            m_modelo->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulo));
            // Looks up where the section stands now, since each earlier move shifts the others;
            // the four columns end at visual positions 0 to 3 in the listed order.
            m_grilla->horizontalHeader()->moveSection(m_grilla->horizontalHeader()->visualIndex(c), pos++);
        }
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_grilla->setColumnWidth(r.indexOf(QStringLiteral("Descripcion")), 330);
        m_grilla->setColumnWidth(r.indexOf(QStringLiteral("FechaHoraAlta")), 120);
        // QSqlQueryModel can load rows in batches and rowCount counts just the loaded ones, so
        // without this the search for the previous order and the total shown could stop at the
        // first batch.
        while (m_modelo->canFetchMore())
            m_modelo->fetchMore();
        const int filas = m_modelo->rowCount();
        for (int f = 0; f < filas; ++f)
            if (m_grilla->model()->index(f, r.indexOf(QStringLiteral("Id_Produccion"))).data().toLongLong()
                == actual)
                m_grilla->selectRow(f);
        // When the previous order was deleted or falls outside the chosen state, the first row is
        // taken, so the buttons enabled below have an order to act on.
        if (!m_grilla->currentIndex().isValid() && filas > 0)
            m_grilla->selectRow(0);
        m_edita->setEnabled(filas > 0);
        m_elimina->setEnabled(filas > 0);
        m_barra->showMessage(QStringLiteral("Produccion mostrados : %1").arg(filas));
    }

    void editar(const QString& caption, qint64 id)
    {
        // Only a new order may go on with id 0; an edit without a current row, such as a double
        // click with nothing selected, stops here.
        if (id == 0 && caption != QLatin1String("Nuevo Produccion"))
            return;
        // The id is a local copy, so what the editor writes to it is dropped, and the list is
        // refreshed whatever the modal result was.
        AbrirProduccionABM(caption, id);
        refrescar();
    }

    void eliminar()
    {
        const qint64 id = idActual();
        // The id is tested first, so no question appears when there is no current row.
        if (id == 0 || !ConfirmaSiNo(QStringLiteral("Seguro de eliminar el Produccion ?")))
            return;
        EliminaProduccion(id);
        refrescar();
    }

    QComboBox* m_estado = nullptr;
    QTableView* m_grilla = nullptr;
    QSqlQueryModel* m_modelo = nullptr;
    QPushButton* m_edita = nullptr;
    QPushButton* m_elimina = nullptr;
    QStatusBar* m_barra = nullptr;
    bool m_registrada = false;
};

} // namespace

void AbrirProduccionPpal()
{
    TFrmProduccionPpal form;
    form.exec();
}
