/*
 * Shows the batches of electronic collection in a grid and lets the user generate, view, delete
 * and send them. The dialog is built first and then filled by preparar(), which must succeed
 * before it is run. Viewing, deleting and sending work on the grid's current row, read through
 * loteActual(), while generating starts from the month, category and medium chosen in the panel. A
 * batch added or removed leads back to cargarLotes(), which reloads the grid, picks a row and has
 * alMover() set the buttons.
 */
#include "FrmMediosCobrosElectronicos.h"

#include "ColumnasVisibles.h"
#include "ComprobantesMuestra.h"
#include "CuponesCobro.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "MediosCobrosElectronicos.h"
#include "MediosCobrosElectronicosABM.h"
#include "qmkDBGrid.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The three query models are children of the dialog and live as long as it does; the combos hold
// copies of their rows, while the grid shows m_lotes itself.
class TfrmMediosCobrosElectronicos : public QDialog {
public:
    TfrmMediosCobrosElectronicos()
        : QDialog(PropietarioDialogo())
        , m_medios(new QSqlQueryModel(this))
        , m_lotes(new QSqlQueryModel(this))
        , m_categorias(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("frmMediosCobrosElectronicos"));
        setWindowTitle(QStringLiteral("Medios de Cobro Electrónicos"));
        auto* principal = new QVBoxLayout(this);
        auto* arriba = new QHBoxLayout;
        m_nuevoLote = boton("Nuevo Lote", "JvXPBtnNuevoLote", arriba);
        m_eliminaLote = boton("&Elimina Lote", "JvXPBtnDelLote", arriba);
        m_enviar = boton("Enviar", "JvXPBtnEnviarLote", arriba);
        arriba->addStretch(1);
        auto* abm = boton("ABM Medios Electrónicos", "JvXPBABMMCE", arriba);
        principal->addLayout(arriba);

        m_panel = new QGroupBox(QStringLiteral("Nuevo Lote"), this);
        m_panel->setObjectName(QStringLiteral("PnlNuevoLote"));
        auto* p = new QHBoxLayout(m_panel);
        p->addWidget(new QLabel(QStringLiteral("Periodo :"), m_panel));
        m_mes = new QComboBox(m_panel);
        m_mes->setObjectName(QStringLiteral("CmbMes"));
        // Only the month of this date matters, for its name; the item data keeps the month number
        // 1 to 12 that periodo() reads back.
        for (int mes = 1; mes <= 12; ++mes)
            m_mes->addItem(NombreMes(QDate(2000, mes, 1)), mes);
        p->addWidget(m_mes);
        m_anio = new QComboBox(m_panel);
        m_anio->setObjectName(QStringLiteral("CmbAnio"));
        m_anio->setEditable(true);
        m_anio->setValidator(new QIntValidator(1900, 9999, m_anio));
        const QDate hoy = QDate::currentDate();
        for (int a = 1980; a <= hoy.year() + 1; ++a)
            m_anio->addItem(QString::number(a));
        m_mes->setCurrentIndex(hoy.month() - 1);
        m_anio->setCurrentText(QString::number(hoy.year()));
        p->addWidget(m_anio);
        p->addSpacing(12);
        p->addWidget(new QLabel(QStringLiteral("Categoria de Empresa :"), m_panel));
        m_categoria = new QComboBox(m_panel);
        m_categoria->setObjectName(QStringLiteral("CmbCategoria"));
        m_categoria->setMinimumWidth(160);
        p->addWidget(m_categoria);
        p->addSpacing(12);
        p->addWidget(new QLabel(QStringLiteral("Metodo :"), m_panel));
        m_medio = new QComboBox(m_panel);
        m_medio->setObjectName(QStringLiteral("CmbMetodo"));
        m_medio->setMinimumWidth(180);
        p->addWidget(m_medio);
        p->addStretch(1);
        auto* generar = new QPushButton(QStringLiteral("Generar Lote"), m_panel);
        generar->setObjectName(QStringLiteral("cxBtnLote"));
        // Without this, Enter pressed in one of the panel's fields could click the button, as a
        // QDialog does with its auto-default buttons.
        generar->setAutoDefault(false);
        p->addWidget(generar);
        principal->addWidget(m_panel);
        m_panel->hide();

        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("cxGridLotesMcE"));
        principal->addWidget(m_grilla, 1);
        auto* abajo = new QHBoxLayout;
        abajo->addStretch(1);
        auto* salir = boton("&Salir", "BtnSalir", abajo);
        principal->addLayout(abajo);

        // The grid is registered before the first cargarLotes(), because loteActual() later asks
        // for its companion to translate rows.
        RegistrarGrilla(m_grilla, false, m_lotes);
        connect(m_nuevoLote, &QPushButton::clicked, this, [this] {
            m_panel->show();
            m_mes->setFocus();
        });
        connect(generar, &QPushButton::clicked, this, [this] { generarLote(); });
        connect(m_eliminaLote, &QPushButton::clicked, this, [this] { eliminarLote(); });
        connect(m_enviar, &QPushButton::clicked, this, [this] { enviarLote(); });
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { verLote(); });
        // The id handed back is ignored. The media are reloaded whatever the result, since the
        // editor may have saved or deleted some before it was closed.
        connect(abm, &QPushButton::clicked, this, [this] {
            int id = 0;
            AbrirMediosCobrosElectronicosABM(true, id);
            cargarMedios();
        });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        resize(900, 480);
    }
    // The grid still exists here: child widgets are destroyed by the base class, after this body
    // has run.
    ~TfrmMediosCobrosElectronicos() override { LiberarGrilla(m_grilla); }

    // The screen shows only once a medium exists: the editor opens until one does or the user
    // gives up.
    bool preparar()
    {
        cargarMedios();
        if (m_medios->rowCount() == 0) {
            int id = 0;
            AbrirMediosCobrosElectronicosABM(true, id);
            cargarMedios();
            if (m_medios->rowCount() == 0)
                return false;
        }
        // The columns are read by position: 0 is the id kept as item data, 1 the text shown.
        AbrirCategoriasEmpresaModelo(m_categorias);
        m_categoria->clear();
        for (int i = 0; i < m_categorias->rowCount(); ++i)
            m_categoria->addItem(
                m_categorias->record(i).value(1).toString(), m_categorias->record(i).value(0));
        // Category 1 is preselected. When it is not in the list findData gives -1, and qMax turns
        // that into the first entry.
        m_categoria->setCurrentIndex(qMax(0, m_categoria->findData(1)));
        cargarLotes(0);
        return true;
    }

private:
    QPushButton* boton(const char* texto, const char* nombre, QHBoxLayout* fila)
    {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        fila->addWidget(b);
        return b;
    }

    // Refills the combo of media and keeps the user's choice if that medium is still there. The
    // choice has to be read before clear(), which drops it. On the first load there is none, so id
    // 1 is looked for, and failing that the first entry is taken.
    void cargarMedios()
    {
        AbrirMediosCobroModelo(m_medios);
        const QVariant actual = m_medio->currentData();
        m_medio->clear();
        for (int i = 0; i < m_medios->rowCount(); ++i)
            m_medio->addItem(m_medios->record(i).value(QStringLiteral("Descripcion")).toString(),
                m_medios->record(i).value(QStringLiteral("Id_McElectronico")));
        const int i = m_medio->findData(actual.isValid() ? actual : QVariant(1));
        m_medio->setCurrentIndex(qMax(0, i));
    }

    // Reloads the grid and places it on the batch idUbicar, or on the last row when the id is 0 or
    // not found. With five batches, 0 selects row 4; an id found in row 2 selects row 2. An empty
    // list leaves fila at -1 and nothing is selected.
    void cargarLotes(qint64 idUbicar)
    {
        AbrirLotesModelo(m_lotes);
        FormateaCamposFechaHora(QStringLiteral("DD/MM/YY"), *m_lotes);
        MostrarColumnas(m_grilla, m_lotes,
            { { "FechaHoraAlta", "Fecha", 75 }, { "NroLote", "Nro.Lote", 70 },
                { "Descripcion", "Descripción", 320 }, { "CantComp", "Cant.Comps", 90 },
                { "Usuario", "Usuario", 120 }, { "EstadoSTR", "Estado", 100 } });
        // The new batch is the last row; another one is found again by its id.
        int fila = m_lotes->rowCount() - 1;
        for (int f = 0; idUbicar != 0 && f < m_lotes->rowCount(); ++f)
            if (m_lotes->record(f).value(QStringLiteral("Id_McElectronicoLote")).toLongLong() == idUbicar)
                fila = f;
        if (fila >= 0)
            m_grilla->selectRow(fila);
        // The old connection is dropped first, so that a reload never leaves alMover() connected
        // twice, and the new one is made on the selection model the grid has now. The row was
        // selected before connecting, hence the direct call that follows.
        disconnect(m_alMover);
        m_alMover = connect(
            m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { alMover(); });
        alMover();
    }

    // Gives the model's record for the grid's current row, or an empty record without fields when
    // no row is current. With a proxy, the row seen on screen can differ from the model's row, so
    // the index is mapped back first.
    QSqlRecord loteActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return {};
        const auto* c = CompanionDeGrilla(m_grilla);
        return m_lotes->record(c && c->proxy() ? c->proxy()->mapToSource(i).row() : i.row());
    }
    // Gives 0 when there is no current row, because a field missing from the empty record reads as
    // an invalid value.
    qint64 idLote() const { return loteActual().value(QStringLiteral("Id_McElectronicoLote")).toLongLong(); }

    // Sending is offered just for a batch whose Estado is 20; deleting, for any list that has
    // rows.
    void alMover()
    {
        const QSqlRecord r = loteActual();
        m_enviar->setEnabled(!r.isEmpty() && r.value(QStringLiteral("Estado")).toInt() == 20);
        m_eliminaLote->setEnabled(m_lotes->rowCount() > 0);
    }

    // The first day of the chosen month. An emptied year box reads as year 0, which QDate does not
    // accept, so the date is invalid and generarLote() stops there.
    QDate periodo() const
    {
        const int anio = m_anio->currentText().toInt();
        return QDate(anio, m_mes->currentData().toInt(), 1);
    }

    // Runs in steps that can each end it: find the candidate documents, read the medium, let the
    // user choose among the documents, confirm, and generate. Nothing is generated before the
    // confirmation.
    void generarLote()
    {
        const QDate desde = periodo();
        if (!desde.isValid())
            return;
        const int categoria = m_categoria->currentData().toInt();
        QString ids = ComprobantesCandidatosLote(desde, categoria);
        if (ids.isEmpty()) {
            MsjInfo(kMsjSinComprobantesLote);
            return;
        }
        TRMedioCobroElect m;
        if (!LeerMedioCobroElectronico(m_medio->currentData().toInt(), m))
            return;
        const QString titulo = QStringLiteral("Comprobantes a incluir en Lote Electrónico ") + m.Descripcion
            + QStringLiteral(" de Cobro del Período ") + PeriodoLote(desde, true)
            + QStringLiteral(" Categoria : \"") + m_categoria->currentText() + u'"';
        // The ids are checked again after the selection, so that accepting it with no document
        // left ends here. From this point each way out clears m.
        if (SeleccionaComprobantesXIds(titulo, ids) != mrOk || ids.isEmpty()) {
            LimpiaRMedioCobroElect(m);
            return;
        }
        // The number shown is the one read with the medium; the generation below is given the
        // medium's id and not this number.
        if (!ConfirmaSiNo(QStringLiteral("Generar el lote para ") + m.Descripcion + QStringLiteral(" Nro.")
                + QString::number(m.ProxNroLote))) {
            LimpiaRMedioCobroElect(m);
            return;
        }
        TLoteGenerado lote;
        const TResultadoLote r = GenerarLoteMedioCobro(m.IdMcElectronico, desde, ids, lote);
        LimpiaRMedioCobroElect(m);
        // Only the lack of documents is reported here. After any result other than Generado the
        // panel stays open with its values, ready for another try.
        if (r == TResultadoLote::SinComprobantes)
            MsjInfo(kMsjSinComprobantesLote);
        if (r != TResultadoLote::Generado)
            return;
        cargarLotes(lote.IdLote);
        m_panel->hide();
    }

    // After a deletion the reload gets 0, as the old id is gone, and the grid goes to the last
    // batch. If the deletion does not succeed the grid is left as it was.
    void eliminarLote()
    {
        const QSqlRecord r = loteActual();
        if (r.isEmpty())
            return;
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar el Lote ")
                + r.value(QStringLiteral("NroLote")).toString() + QStringLiteral(" - ")
                + r.value(QStringLiteral("Descripcion")).toString() + QStringLiteral(" ?")))
            return;
        if (EliminarLoteMedioCobro(idLote()))
            cargarLotes(0);
    }

    // Opens the same selection window as generarLote(), but with no title, and its result is not
    // used: the batch is not changed here.
    void verLote()
    {
        QString ids;
        if (ArmaWIdsCompINFromLote(idLote(), ids))
            SeleccionaComprobantesXIds(QString(), ids);
    }

    // Reads the medium from the batch's own row, not from the panel's combo, which may show
    // another one. The medium's entity then decides how the batch goes out; with an entity other
    // than these two, nothing is sent.
    void enviarLote()
    {
        const QSqlRecord r = loteActual();
        if (r.isEmpty())
            return;
        TRMedioCobroElect m;
        QString ids;
        if (!LeerMedioCobroElectronico(r.value(QStringLiteral("Id_McElectronico")).toInt(), m)
            || !ArmaWIdsCompINFromLote(idLote(), ids)) {
            LimpiaRMedioCobroElect(m);
            return;
        }
        const QList<TComprobanteLote> comprobantes = ComprobantesLote(ids);
        if (m.IdMcElectEntidad == kEntidadCupon)
            ArmaRapiPago(m, comprobantes, r.value(QStringLiteral("FechaHoraAlta")).toDate());
        else if (m.IdMcElectEntidad == kEntidadDebitoDirecto)
            EnviarDebitoDirecto(m, comprobantes, r.value(QStringLiteral("NroLote")).toInt(),
                r.value(QStringLiteral("Descripcion")).toString());
        LimpiaRMedioCobroElect(m);
    }

    QSqlQueryModel* m_medios;
    QSqlQueryModel* m_lotes;
    QSqlQueryModel* m_categorias;
    QPushButton* m_nuevoLote;
    QPushButton* m_eliminaLote;
    QPushButton* m_enviar;
    QGroupBox* m_panel;
    QComboBox* m_mes;
    QComboBox* m_anio;
    QComboBox* m_categoria;
    QComboBox* m_medio;
    QTableView* m_grilla;
    // Kept so that cargarLotes() can undo the connection before making the next one.
    QMetaObject::Connection m_alMover;
};

} // namespace

// A form that preparar() turns down is deleted here, since it never gets to EjecutarYLiberar.
void AbrirMediosCobrosElectronicos()
{
    auto* form = new TfrmMediosCobrosElectronicos;
    if (!form->preparar()) {
        delete form;
        return;
    }
    EjecutarYLiberar(form, [](int) {});
}
