/*
 * Shows the list of delivery runs and launches what can be done with one: create, edit, confirm,
 * delete, print or export. The filter combos feed consultarLista, which builds the SELECT, loads
 * it into m_q and leaves the first row current. The grid displays that model through the proxy
 * held by m_companion, so the handlers read the chosen run through valor and idActual, which
 * translate the row back. An id of 0 means that no run is chosen, and the actions stop on it.
 * AbrirRepartosPpal keeps a single window open at a time through g_frm.
 */
#include "RepartosPpal.h"

#include "AplicaPermisos.h"
#include "BotonLogistica.h"
#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "FiltroSis.h"
#include "Repartos.h"
#include "RepartosABM.h"
#include "RepartosRpt.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kPropietario = QStringLiteral("FrmRepartosPpal");

class TFrmRepartosPpal : public QDialog {
public:
    TFrmRepartosPpal()
        : QDialog(PropietarioDialogo(), Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    {
        setObjectName(QStringLiteral("FrmRepartosPpal"));
        setWindowTitle(QStringLiteral("Repartos disponibles"));
        resize(820, 520);
        m_q = new QSqlQueryModel(this);
        auto* raiz = new QVBoxLayout(this);
        auto* filtros = new QHBoxLayout;
        filtros->addWidget(new QLabel(QStringLiteral("Estado :"), this));
        m_estado = new QComboBox(this);
        m_estado->setObjectName(QStringLiteral("CboEstado"));
        // The item data is the value compared with Estado in the query; 0 is reserved for "no
        // condition", so a real state must not use it here.
        m_estado->addItem(QStringLiteral("Todos"), 0);
        m_estado->addItem(QStringLiteral("Activo"), 20);
        m_estado->addItem(QStringLiteral("Confirmado"), 9);
        filtros->addWidget(m_estado);
        filtros->addWidget(new QLabel(QStringLiteral("Repartidor :"), this));
        m_repartidor = new QComboBox(this);
        m_repartidor->setObjectName(QStringLiteral("CboRepartidor"));
        m_repartidor->setMinimumWidth(160);
        filtros->addWidget(m_repartidor, 1);
        m_lblZona = new QLabel(QStringLiteral("Zona :"), this);
        filtros->addWidget(m_lblZona);
        m_zona = new QComboBox(this);
        m_zona->setObjectName(QStringLiteral("CboZona"));
        filtros->addWidget(m_zona);
        auto* consultar = new QPushButton(QStringLiteral("Consultar"), this);
        consultar->setObjectName(QStringLiteral("BtnConsultar"));
        // Without this, pressing Enter elsewhere in the dialog could click the button, as push
        // buttons inside a QDialog are auto-default.
        consultar->setAutoDefault(false);
        filtros->addWidget(consultar);
        raiz->addLayout(filtros);

        auto* centro = new QHBoxLayout;
        auto* izq = new QVBoxLayout;
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdRepartos"));
        izq->addWidget(m_grilla, 1);
        m_vacio = new QLabel(QStringLiteral("Sin Repartos"), this);
        m_vacio->setAlignment(Qt::AlignCenter);
        izq->addWidget(m_vacio);
        centro->addLayout(izq, 1);
        auto* der = new QVBoxLayout;
        auto boton = [this](QLayout* l, const QString& t, const char* n) { return AgregarBoton(this, l, t, n); };
        auto* nuevo = boton(der, QStringLiteral("&Nuevo Reparto"), "BtnNuevo");
        m_edita = boton(der, QStringLiteral("&Edita"), "BtnEdita");
        auto* confirmar = boton(der, QStringLiteral("&Confirmar Reparto"), "BtnConfirmar");
        auto* elimina = boton(der, QStringLiteral("&Elimina"), "BtnElimina");
        der->addStretch(1);
        centro->addLayout(der);
        raiz->addLayout(centro, 1);
        auto* pie = new QHBoxLayout;
        m_imprimir = boton(pie, QStringLiteral("&Imprimir [F7]"), "BtnImprimir");
        auto* excel = boton(pie, QStringLiteral("Exportar a Excel"), "BtnExportarExcel");
        pie->addStretch(1);
        auto* salir = boton(pie, QStringLiteral("&Salir"), "BtnSalir");
        raiz->addLayout(pie);
        m_barra = new QStatusBar(this);
        m_barra->setSizeGripEnabled(false);
        raiz->addWidget(m_barra);

        // This action is never shown or connected; only its enabled state matters, as the switch
        // for the zone filter. It is created as a named child before AplicaPermisosUsuario(this),
        // so that it already belongs to the dialog when permissions are applied, and it is read
        // afterwards.
        auto* actZonas = new QAction(this);
        actZonas->setObjectName(QStringLiteral("ActEmpresasZonasDatos"));
        AplicaPermisosUsuario(this);
        const bool zonas = EsAccionHabilitada(actZonas);
        // A hidden zone combo stays on its first entry, whose data is 0, so consultarLista then
        // adds no zone condition.
        m_lblZona->setVisible(zonas);
        m_zona->setVisible(zonas);

        // The combos are filled first because consultarLista reads their current entries.
        abrirListas();
        consultarLista();

        connect(consultar, &QPushButton::clicked, this, &TFrmRepartosPpal::consultarLista);
        connect(nuevo, &QPushButton::clicked, this, [this] {
            // Zero asks the editor for a new run. The lists are refilled as well as the grid,
            // since the saved run may carry a Repartidor that was not in the combo yet.
            qint64 id = 0;
            AbrirRepartosABM(QStringLiteral("Nuevo Reparto"), id);
            abrirListas();
            consultarLista();
        });
        connect(m_edita, &QPushButton::clicked, this, &TFrmRepartosPpal::editar);
        connect(m_grilla, &QTableView::doubleClicked, this, &TFrmRepartosPpal::editar);
        connect(confirmar, &QPushButton::clicked, this, [this] {
            if (const qint64 id = idActual())
                AbrirRepartosConfirma(QStringLiteral("Editar Reparto - ") + valor(QStringLiteral("Descripcion")).toString(), id);
        });
        connect(elimina, &QPushButton::clicked, this, [this] {
            // The id is taken before the question is asked, so the deletion applies to the run
            // named in the message. The reload then makes the first row current.
            const qint64 id = idActual();
            if (id == 0
                || !ConfirmaSiNo(QStringLiteral("Seguro de eliminar el Reparto ") + valor(QStringLiteral("Descripcion")).toString()
                    + QStringLiteral("?")))
                return;
            EliminarReparto(id);
            consultarLista();
        });
        connect(m_imprimir, &QPushButton::clicked, this, [this] { AbrirRepartosRpt(idActual(), false); });
        connect(excel, &QPushButton::clicked, this, [this] { AbrirRepartosRpt(idActual(), true); });
        connect(salir, &QPushButton::clicked, this, &QDialog::accept);
    }
    // The grid is released in the destructor body, while it still exists; Qt deletes the child
    // widgets only later, in the base class destructors.
    ~TFrmRepartosPpal() override { LiberarGrilla(m_grilla); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // F7 follows the enabled state of the print button, so it does nothing special on an empty
        // list. Combinations such as Shift+F7 fall through to QDialog.
        if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F7 && m_imprimir->isEnabled()) {
            AbrirRepartosRpt(idActual(), false);
            return;
        }
        if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F2) {
            accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void abrirListas()
    {
        const QString actual = m_repartidor->currentText();
        m_repartidor->clear();
        m_repartidor->addItem(QStringLiteral("Todos"));
        ConsultaSQL r(kPropietario, QStringLiteral("MyQRepartidores"));
        if (r.ejecutar(QStringLiteral("SELECT Repartidor\nFROM Repartos\nGROUP BY Repartidor\nHAVING NOT(Repartidor IS NULL);")))
            while (r.siguiente())
                m_repartidor->addItem(r.valor(0).toString());
        m_repartidor->setCurrentIndex(qMax(0, m_repartidor->findText(actual)));
        // The combo is empty only on the first call, so later refreshes keep the chosen zone. The
        // user sees Codigo, while Id_Zona travels as item data for the filter.
        if (m_zona->count() == 0) {
            m_zona->addItem(QStringLiteral("TODAS"), 0);
            QString sql = QStringLiteral("SELECT Id_Zona, Codigo, Descripcion\nFROM Zonas");
            const QString filtro = GetFiltroSis(0x61, QString());
            if (!filtro.isEmpty())
                sql += QStringLiteral("\nWHERE ") + filtro;
            ConsultaSQL z(kPropietario, QStringLiteral("MyQZonas"));
            if (z.ejecutar(sql))
                while (z.siguiente())
                    m_zona->addItem(z.valor(1).toString(), z.valor(0));
        }
    }

    // Reads a field of the current row by its name in the SELECT. The grid's index belongs to the
    // proxy, so it must be mapped to the source first: with another sort order, the top row on
    // screen may be row 5 of m_q. Without a current row the result is an invalid QVariant, which
    // idActual turns into 0.
    QVariant valor(const QString& campo) const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid() || !m_companion)
            return {};
        return m_q->record(m_companion->proxy()->mapToSource(i).row()).value(campo);
    }
    qint64 idActual() const { return valor(QStringLiteral("Id_Reparto")).toLongLong(); }

    void editar()
    {
        qint64 id = idActual();
        if (id == 0)
            return;
        AbrirRepartosABM(QStringLiteral("Editar Reparto - ") + valor(QStringLiteral("Descripcion")).toString(), id);
    }

    // Rebuilds the query from the filters and reloads the grid. WHERE (TRUE) lets each optional
    // condition be appended with AND, whether or not others precede it.
    void consultarLista()
    {
        QStringList sql { QStringLiteral("SELECT Id_Reparto,"), QStringLiteral("       Id_Zona, "),
            QStringLiteral("       FechaAlta,"), QStringLiteral("       Descripcion,"), QStringLiteral("       Repartidor,"),
            QStringLiteral("       GetNombreEstado(Estado)AS EstadoSTR"), QStringLiteral("FROM Repartos"),
            QStringLiteral("WHERE (TRUE)") };
        const QString filtro = GetFiltroPtoVtaDenegados(0x63, QString());
        if (!filtro.isEmpty())
            sql << QStringLiteral("    AND ") + filtro;
        QVariantList valores;
        if (m_repartidor->currentIndex() > 0) {
            sql << QStringLiteral("    AND(Repartidor = ?)");
            valores << m_repartidor->currentText();
        }
        if (const int e = m_estado->currentData().toInt())
            sql << QStringLiteral("    AND(Estado = %1)").arg(e);
        if (const qint64 z = m_zona->currentData().toLongLong())
            sql << QStringLiteral("    AND(Id_Zona = %1)").arg(z);
        sql << QStringLiteral("ORDER BY FechaAlta DESC, Id_Reparto DESC;");
        AbrirModeloConValores(m_q, sql.join(u'\n'), valores, kPropietario, QStringLiteral("MyQRepartos"));
        // Registration happens once, after the first load; later calls reuse the same model. The
        // connection belongs here because a view has a selection model only once it has a model,
        // and repeating it would make mover run several times per row change.
        if (!m_companion) {
            m_companion = RegistrarGrilla(m_grilla, false, m_q);
            if (m_companion)
                connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmRepartosPpal::mover);
        }
        // Titles match the SELECT columns by position, and an empty title hides its column, here
        // Id_Zona. A change in the SELECT list needs the same change here.
        const QStringList titulos { QStringLiteral("Nro."), {}, QStringLiteral("Fecha"), QStringLiteral("Descripción"),
            QStringLiteral("Repartidor"), QStringLiteral("Estado") };
        for (int c = 0; c < titulos.size(); ++c) {
            m_grilla->setColumnHidden(c, titulos[c].isEmpty());
            m_q->setHeaderData(c, Qt::Horizontal, titulos[c]);
        }
        // Puts Fecha first using its present position: from 2 to 0 the first time, and from 0 to 0
        // when it is already there. A fixed source position would move a different column on a
        // later reload.
        m_grilla->horizontalHeader()->moveSection(m_grilla->horizontalHeader()->visualIndex(2), 0);
        m_grilla->resizeColumnsToContents();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        if (m_q->rowCount() > 0)
            m_grilla->setCurrentIndex(m_grilla->model()->index(0, 0));
        // Called directly because an empty result sets no current row, and the label, buttons and
        // count must still be updated.
        mover();
    }

    // Only Edita and Imprimir are switched off on an empty list; the confirm, delete and export
    // handlers rely on idActual giving 0.
    void mover()
    {
        const bool hay = m_q->rowCount() > 0;
        m_vacio->setVisible(!hay);
        m_edita->setEnabled(hay);
        m_imprimir->setEnabled(hay);
        m_barra->showMessage(QStringLiteral("Repartos mostrados : %1").arg(m_q->rowCount()));
    }

    QSqlQueryModel* m_q;
    // Null until the first consultarLista has registered the grid; valor checks for that.
    TqmkDBGrids* m_companion = nullptr;
    QComboBox* m_estado;
    QComboBox* m_repartidor;
    QLabel* m_lblZona;
    QComboBox* m_zona;
    QTableView* m_grilla;
    QLabel* m_vacio;
    QPushButton* m_edita;
    QPushButton* m_imprimir;
    QStatusBar* m_barra;
};

// The QPointer clears itself when the dialog is destroyed, which is what allows the window to be
// opened again.
QPointer<TFrmRepartosPpal> g_frm;

} // namespace

void AbrirRepartosPpal()
{
    if (g_frm) {
        MsjInfo(g_frm->windowTitle() + QStringLiteral(", ya se encuentra abierto"));
        return;
    }
    auto* f = new TFrmRepartosPpal;
    // Set before the dialog runs, so a second call made while it is open finds it and only shows
    // the message.
    g_frm = f;
    CentrarEnVentanaPrincipal(f);
    EjecutarYLiberar(f, [](int) {});
}
