/*
 * Runs a modal dialog over a list of perception and withholding agents. Called with id 0 it allows
 * adding, editing and deleting; with another id it offers the grid alone, to pick a row. The
 * current grid row is copied into a buffer, mostrarFila paints the panel from that buffer, and
 * leerPanel copies the widgets back into it. nuevo or edita opens an edit, grabar or
 * cancelarEdicion closes it, and until then moving through the grid leaves the buffer alone.
 * Saving and deleting read the list again, and on acceptance the current row's id goes back to the
 * caller.
 */
#include "AgentePercsRetsABM.h"

#include "AgentesPercRet.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "Registros.h"
#include "SucursalesConf.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Outcome of grabar. aceptar needs to tell Rechazado, which keeps the dialog open for correction,
// from the other two, which let it close.
enum class TGrabacion { NadaQueGrabar, Grabado, Rechazado };

// Holds the edit state: m_editando says whether an edit is open, m_nuevo whether it is for a row
// not stored yet. The grid can have one row more than m_filas, the blank one nuevo appends at the
// end.
class TFrmAgentePercsRetsABM : public QDialog {
public:
    TFrmAgentePercsRetsABM(const QString& titulo, bool modoABM)
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmAgentePercsRetsABM"));
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("ABM Percepciones / Retenciones") : titulo);
        auto* raiz = new QVBoxLayout(this);
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdAgentes"));
        m_grilla->setModel(&m_modelo);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->hide();
        // The labels also create the three columns, so they must be set before the resize mode of
        // column 1, which needs that section to exist.
        m_modelo.setHorizontalHeaderLabels(
            { QStringLiteral("Tipo Agente"), QStringLiteral("Concepto"), QStringLiteral("% Alicuota") });
        m_grilla->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        raiz->addWidget(m_grilla, 1);

        auto* botonesEdicion = new QHBoxLayout;
        m_btnNuevo = boton(QStringLiteral("&Nuevo"), "BtnNuevo", [this] { nuevo(); });
        m_btnEdita = boton(QStringLiteral("&Edita"), "BtnEdita", [this] { edita(); });
        m_btnElimina = boton(QStringLiteral("&Elimina"), "BtnElimina", [this] { elimina(); });
        for (QPushButton* b : { m_btnNuevo, m_btnEdita, m_btnElimina })
            botonesEdicion->addWidget(b);
        botonesEdicion->addStretch();
        raiz->addLayout(botonesEdicion);

        m_panel = new QWidget(this);
        m_panel->setObjectName(QStringLiteral("PnlEdicion"));
        auto* panel = new QVBoxLayout(m_panel);
        panel->setContentsMargins(0, 0, 0, 0);
        auto* pestanias = new QTabWidget(m_panel);
        panel->addWidget(pestanias);
        armarGenerales(pestanias);
        armarCondiciones(pestanias);
        auto* botonesPanel = new QHBoxLayout;
        botonesPanel->addStretch();
        m_btnGrabar = boton(QStringLiteral("Grabar"), "BtnGrabar", [this] { grabar(); });
        m_btnCancelarEdicion = boton(QStringLiteral("Cancelar"), "BtnCancelarEdicion", [this] { cancelarEdicion(); });
        botonesPanel->addWidget(m_btnGrabar);
        botonesPanel->addWidget(m_btnCancelarEdicion);
        panel->addLayout(botonesPanel);
        raiz->addWidget(m_panel);

        auto* pie = new QHBoxLayout;
        pie->addStretch();
        pie->addWidget(boton(QStringLiteral("&Aceptar [F2]"), "BtnAceptar", [this] { aceptar(); }));
        pie->addWidget(boton(QStringLiteral("&Cancelar"), "BtnCancelar", [this] { reject(); }));
        raiz->addLayout(pie);

        // Without modoABM the panel and edit buttons are built but hidden, so the rest of the
        // class can use their pointers in both modes, and no edit can be started.
        m_btnNuevo->setVisible(modoABM);
        m_btnEdita->setVisible(modoABM);
        m_btnElimina->setVisible(modoABM);
        m_panel->setVisible(modoABM);

        // The combos must be filled before the first recargar, because mostrarFila selects their
        // entries by id and would find none in empty lists.
        cargarListas();
        recargar(0);
        habilitarPanel(false);
        // Connected after the first load, which calls cargarBuffer itself. The selection model
        // exists since setModel; giving the grid another model would replace it and lose this
        // connection.
        connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { filaCambiada(); });
        resize(620, modoABM ? 560 : 360);
    }

    int idActual() const
    {
        const int f = m_grilla->currentIndex().row();
        // Gives 0 for an empty grid and also for the unsaved row: with three stored rows the new
        // one sits at index 3, which is not below m_filas.size(). Callers use 0 as "no stored row
        // here".
        return f >= 0 && f < m_filas.size() ? m_filas.at(f).IdAgentePercRet : 0;
    }

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        // Handled before QDialog sees it, since its own Escape would close the dialog at once.
        // During an edit the first press drops the edit and a second one closes.
        if (ev->key() == Qt::Key_Escape) {
            if (m_editando)
                cancelarEdicion();
            else
                reject();
            return;
        }
        if (ev->key() == Qt::Key_F2) {
            if (m_editando)
                cancelarEdicion();
            accept();
            return;
        }
        QDialog::keyPressEvent(ev);
    }

private:
    template <class F> QPushButton* boton(const QString& texto, const char* nombre, F accion)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a field could
        // press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, accion);
        return b;
    }

    QComboBox* combo(QWidget* padre, const char* nombre)
    {
        auto* c = new QComboBox(padre);
        c->setObjectName(QLatin1String(nombre));
        return c;
    }

    QDoubleSpinBox* numero(QWidget* padre, const char* nombre, double maximo)
    {
        auto* n = new QDoubleSpinBox(padre);
        n->setObjectName(QLatin1String(nombre));
        // Decimals come before the range because the limits are rounded to them. The box also
        // rounds and clamps what it is given: a stored 3.456 shows as 3.46, and leerPanel then
        // reads back 3.46.
        n->setDecimals(2);
        n->setRange(0, maximo);
        n->setButtonSymbols(QAbstractSpinBox::NoButtons);
        n->setAlignment(Qt::AlignRight);
        return n;
    }

    void armarGenerales(QTabWidget* pestanias)
    {
        auto* w = new QWidget(pestanias);
        auto* f = new QFormLayout(w);
        m_tipoAgente = combo(w, "CmbTipoAgente");
        m_tipoAgente->addItems({ kAgentePercepcion, kAgenteRetencion });
        f->addRow(QStringLiteral("Tipo de Agente :"), m_tipoAgente);
        m_tributo = combo(w, "CmbTributo");
        f->addRow(QStringLiteral("Tributo :"), m_tributo);
        m_organismo = combo(w, "CmbOrganismo");
        f->addRow(QStringLiteral("Organismo :"), m_organismo);
        m_lblProvincia = new QLabel(QStringLiteral("Provincia :"), w);
        m_provincia = combo(w, "CmbProvincia");
        f->addRow(m_lblProvincia, m_provincia);
        m_concepto = new QLineEdit(w);
        m_concepto->setObjectName(QStringLiteral("EdtConcepto"));
        // The limit cuts text set by code as well, so a computed concept of 60 characters is
        // shown, and later read by leerPanel, as its first 50.
        m_concepto->setMaxLength(50);
        f->addRow(QStringLiteral("Concepto :"), m_concepto);
        m_usaPadron = new QCheckBox(QStringLiteral("Utiliza Padrón"), w);
        m_usaPadron->setObjectName(QStringLiteral("ChkUsaPadron"));
        f->addRow(QString(), m_usaPadron);
        m_porcDefault = numero(w, "NumPorcDefault", 999.99);
        f->addRow(QStringLiteral("Alicuota por defecto :"), m_porcDefault);
        m_porcConvenio = numero(w, "NumPorcRetConvenio", 999.99);
        f->addRow(QStringLiteral("Alicuota Ret. de convenio por defecto :"), m_porcConvenio);
        auto* ptos = new QHBoxLayout;
        m_ptosVtas = new QLineEdit(w);
        m_ptosVtas->setObjectName(QStringLiteral("EdtPtosVtas"));
        // Display only: the text is derived from m_buffer.IdsPtosVtsNOT, and the two buttons
        // beside it change that field instead of the text.
        m_ptosVtas->setReadOnly(true);
        ptos->addWidget(m_ptosVtas, 1);
        m_btnAgregarPto = new QPushButton(QStringLiteral("..."), w);
        m_btnAgregarPto->setObjectName(QStringLiteral("BtnAgregarPtoVta"));
        m_btnAgregarPto->setAutoDefault(false);
        m_btnAgregarPto->setMaximumWidth(32);
        connect(m_btnAgregarPto, &QPushButton::clicked, this, [this] { agregarPuntoDeVenta(); });
        m_btnLimpiarPtos = new QPushButton(QStringLiteral("Limpiar"), w);
        m_btnLimpiarPtos->setObjectName(QStringLiteral("BtnLimpiarPtosVtas"));
        m_btnLimpiarPtos->setAutoDefault(false);
        connect(m_btnLimpiarPtos, &QPushButton::clicked, this, [this] {
            m_buffer.IdsPtosVtsNOT.clear();
            mostrarPuntosDeVenta();
        });
        ptos->addWidget(m_btnAgregarPto);
        ptos->addWidget(m_btnLimpiarPtos);
        f->addRow(QStringLiteral("Puntos de ventas no Afectados"), ptos);
        pestanias->addTab(w, QStringLiteral("Generales"));

        // The concept follows the pickers as each one is chosen.
        for (QComboBox* c : { m_tributo, m_organismo, m_provincia })
            connect(c, &QComboBox::activated, this, [this] {
                // The order matters. Reading the panel first keeps what was typed in the other
                // fields, which mostrarFila would otherwise overwrite with old buffer values. The
                // concept is computed from the ids just read, replacing any text typed there.
                // activated fires on user choices only, so the repaint does not start this again.
                leerPanel();
                recalcularConcepto();
                mostrarFila();
            });
        connect(m_tipoAgente, &QComboBox::activated, this, [this] { leerPanel(); });
    }

    void armarCondiciones(QTabWidget* pestanias)
    {
        auto* w = new QWidget(pestanias);
        auto* f = new QFormLayout(w);
        m_condIVA = combo(w, "CmbCondIVA");
        f->addRow(QStringLiteral("Condición del contribuyente :"), m_condIVA);
        connect(m_condIVA, &QComboBox::activated, this, [this] {
            leerPanel();
            recalcularConcepto();
            mostrarFila();
        });
        m_importeMinimo = numero(w, "NumImporteMinimo", 999.99);
        f->addRow(QStringLiteral("Importe Mínimo :"), m_importeMinimo);
        m_nota = new QPlainTextEdit(w);
        m_nota->setObjectName(QStringLiteral("MemNota"));
        f->addRow(QStringLiteral("Nota :"), m_nota);
        pestanias->addTab(w, QStringLiteral("Condiciones"));
    }

    // Each entry carries its id as item data; elegir searches by that id and leerPanel reads it
    // back, so list order and names have no effect on what is stored.
    void cargarListas()
    {
        m_tributos = TributosAgente();
        m_provincias = ProvinciasAgente();
        for (const TItemAgente& i : std::as_const(m_tributos))
            m_tributo->addItem(i.nombre, i.id);
        for (const TItemAgente& i : OrganismosAgente())
            m_organismo->addItem(i.nombre, i.id);
        for (const TItemAgente& i : std::as_const(m_provincias))
            m_provincia->addItem(i.nombre, i.id);
        for (const TItemAgente& i : CondicionesIVAAgente())
            m_condIVA->addItem(i.nombre, i.id);
    }

    // Rebuilds m_filas and the grid in the same order, so a row number is valid in both. The first
    // row is selected unless idSeleccion is found: with ids 4 and 9, recargar(9) selects row 1 and
    // recargar(0) selects row 0.
    void recargar(int idSeleccion)
    {
        m_filas = LeerAgentesPercRet();
        // Removes the rows alone, since clear() would take the column headers with it. This can
        // move the current row and fire filaCambiada halfway through, which is harmless because
        // the buffer is loaded again at the end.
        m_modelo.removeRows(0, m_modelo.rowCount());
        int fila = m_filas.isEmpty() ? -1 : 0;
        for (int i = 0; i < m_filas.size(); ++i) {
            agregarFilaGrilla(m_filas.at(i));
            if (m_filas.at(i).IdAgentePercRet == idSeleccion)
                fila = i;
        }
        if (fila >= 0)
            m_grilla->setCurrentIndex(m_modelo.index(fila, 0));
        // Needed even after setCurrentIndex, which emits nothing when the row is already current
        // and is not called at all for an empty list.
        cargarBuffer();
    }

    void agregarFilaGrilla(const TRAgentePercRet& r)
    {
        auto* porc = new QStandardItem(QString::number(r.PorcDefault, 'f', 2));
        porc->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modelo.appendRow({ new QStandardItem(r.TipoAgente), new QStandardItem(r.Concepto), porc });
    }

    void cargarBuffer()
    {
        const int f = m_grilla->currentIndex().row();
        // With no stored row under the cursor the buffer becomes a blank record. m_original is
        // taken from the same value, so a later comparison shows just what the user changed.
        m_buffer = f >= 0 && f < m_filas.size() ? m_filas.at(f) : TRAgentePercRet {};
        m_original = m_buffer;
        mostrarFila();
    }

    void filaCambiada()
    {
        // During an edit the buffer belongs to the row being edited, even if the user clicks
        // another one. Loading here would throw away the entry, and grabar would write over the
        // wrong row.
        if (m_editando)
            return;
        cargarBuffer();
    }

    static void elegir(QComboBox* c, int id)
    {
        // An id that is not in the list gives index -1 and an empty combo, which leerPanel reads
        // back as 0. A blank record therefore shows no choice unless a list has an entry with id
        // 0.
        c->setCurrentIndex(c->findData(id));
    }

    // The row as the panel shows it; the province only for the gross-income tax.
    void mostrarFila()
    {
        const QSignalBlocker b1(m_tipoAgente), b2(m_tributo), b3(m_organismo), b4(m_provincia), b5(m_condIVA);
        m_tipoAgente->setCurrentIndex(m_tipoAgente->findText(m_buffer.TipoAgente));
        elegir(m_tributo, m_buffer.IdTipoTributo);
        elegir(m_organismo, m_buffer.IdOrganismo);
        elegir(m_provincia, m_buffer.IdProvincia);
        elegir(m_condIVA, m_buffer.CodCondIVA);
        m_concepto->setText(m_buffer.Concepto);
        m_usaPadron->setChecked(m_buffer.UsaPadron);
        m_porcDefault->setValue(m_buffer.PorcDefault);
        m_porcConvenio->setValue(m_buffer.PorcRetDefPorConvenio);
        m_importeMinimo->setValue(m_buffer.ImporteMinimo);
        m_nota->setPlainText(m_buffer.Nota);
        // Label and combo are hidden together so that the form row collapses. The hidden combo
        // keeps its selection, and leerPanel still reads it.
        const bool conProvincia = m_buffer.IdTipoTributo == 2;
        m_provincia->setVisible(conProvincia);
        m_lblProvincia->setVisible(conProvincia);
        mostrarPuntosDeVenta();
    }

    // A row not saved yet has no own company: its points of sale are shown once it is saved.
    void mostrarPuntosDeVenta()
    {
        if (m_buffer.IdEntidad == 0)
            return;
        m_ptosVtas->setText(TextoPtosVtsNOT(m_buffer.IdsPtosVtsNOT));
    }

    // Copies only fields that have an editor. The row's id, company, IdGrupoAFIP and excluded
    // points of sale stay as loaded, which is what lets grabar write back to the same record.
    void leerPanel()
    {
        m_buffer.TipoAgente = m_tipoAgente->currentIndex() < 0 ? QString() : m_tipoAgente->currentText();
        m_buffer.IdTipoTributo = m_tributo->currentData().toInt();
        m_buffer.IdOrganismo = m_organismo->currentData().toInt();
        m_buffer.IdProvincia = m_provincia->currentData().toInt();
        m_buffer.CodCondIVA = m_condIVA->currentData().toInt();
        m_buffer.Concepto = m_concepto->text();
        m_buffer.UsaPadron = m_usaPadron->isChecked();
        m_buffer.PorcDefault = m_porcDefault->value();
        m_buffer.PorcRetDefPorConvenio = m_porcConvenio->value();
        m_buffer.ImporteMinimo = m_importeMinimo->value();
        m_buffer.Nota = m_nota->toPlainText();
    }

    void recalcularConcepto()
    {
        // Expects leerPanel to have run, because type and ids come from the buffer while the names
        // come from the combos. With no tax chosen the concept is left as it is.
        const int i = m_tributo->currentIndex();
        if (i < 0)
            return;
        m_buffer.Concepto = ConceptoAgente(m_buffer.TipoAgente, m_buffer.IdTipoTributo, m_tributo->currentText(),
            m_provincia->currentText(), m_buffer.IdGrupoAFIP);
    }

    void habilitarPanel(bool si)
    {
        // The tabs stay usable; what they hold follows the mode.
        for (QWidget* w : m_panel->findChildren<QWidget*>())
            if (!qobject_cast<QTabWidget*>(w) && !qobject_cast<QTabBar*>(w) && !qobject_cast<QStackedWidget*>(w)
                && w->metaObject() != &QWidget::staticMetaObject)
                w->setEnabled(si);
        m_btnGrabar->setEnabled(si);
        m_btnCancelarEdicion->setEnabled(si);
    }

    void nuevo()
    {
        // An edit already open is dropped without asking. This also removes an earlier unsaved
        // row, so there is never more than one.
        if (m_editando)
            cancelarEdicion();
        m_buffer = TRAgentePercRet {};
        m_original = m_buffer;
        m_nuevo = true;
        m_editando = true;
        agregarFilaGrilla(m_buffer);
        {
            // The move to the new row must not reload the buffer, which already holds the blank
            // record; with m_editando set, filaCambiada would return anyway.
            const QSignalBlocker b(m_grilla->selectionModel());
            m_grilla->setCurrentIndex(m_modelo.index(m_modelo.rowCount() - 1, 0));
        }
        // mostrarPuntosDeVenta leaves the text alone for a row without a company, so the previous
        // row's points of sale would stay on screen.
        m_ptosVtas->clear();
        mostrarFila();
        habilitarPanel(true);
        m_tipoAgente->setFocus();
    }

    void edita()
    {
        // Nothing is loaded here: the buffer and m_original already match the current row since it
        // was selected. The unsaved row and an empty grid both give id 0 and are refused.
        if (m_editando || idActual() == 0)
            return;
        m_editando = true;
        habilitarPanel(true);
        m_tipoAgente->setFocus();
    }

    void elimina()
    {
        if (idActual() == 0)
            return;
        // A copy, because recargar replaces m_filas. The index is valid here since idActual was
        // not 0.
        const TRAgentePercRet fila = m_filas.at(m_grilla->currentIndex().row());
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar Tributo : ") + fila.Concepto + QStringLiteral(" ?")))
            return;
        // Ends any open edit before the list is rebuilt, so that the reload is not ignored by
        // filaCambiada and an unsaved row is gone. With no edit open it merely reloads the buffer.
        cancelarEdicion();
        EliminarAgentePercRet(fila.IdAgentePercRet);
        recargar(0);
        habilitarPanel(false);
    }

    void cancelarEdicion()
    {
        // Remembered before the flags are cleared. They go down first so that the row change
        // caused by removeRow is treated as ordinary navigation.
        const bool eraNuevo = m_nuevo;
        m_editando = false;
        m_nuevo = false;
        if (eraNuevo)
            m_modelo.removeRow(m_modelo.rowCount() - 1);
        cargarBuffer();
        habilitarPanel(false);
    }

    TGrabacion grabar()
    {
        if (!m_editando)
            return TGrabacion::NadaQueGrabar;
        leerPanel();
        // Compared before the company, date and user are stamped, since those would make an
        // untouched row look changed. A new row left blank ends here too and is simply removed.
        if (m_buffer == m_original) {
            cancelarEdicion();
            return TGrabacion::NadaQueGrabar;
        }
        // Asked for new rows only: the check receives no row id, so a stored row being edited
        // could not be told apart from its own record.
        if (m_nuevo && TributoAgenteAsignado(m_buffer.IdTipoTributo, m_buffer.IdProvincia, m_buffer.TipoAgente)) {
            MsjInfo(QStringLiteral("El Tributo ya se encuentra asignado."));
            return TGrabacion::Rechazado;
        }
        if (m_buffer.TipoAgente.isEmpty()) {
            MsjInfo(QStringLiteral("Debe especificar el tipo de Agente."));
            m_tipoAgente->setFocus();
            return TGrabacion::Rechazado;
        }
        if (m_buffer.IdTipoTributo == 0) {
            MsjInfo(QStringLiteral("Debe asignar un Tributo."));
            m_tributo->setFocus();
            return TGrabacion::Rechazado;
        }
        m_buffer.IdEntidad = GetIdEntidadActiva();
        m_buffer.FechaAlta = GetFechaHoraServidor().date();
        m_buffer.Usuario = GetUsuarioActivo();
        m_buffer.Estado = 20;
        // On failure the edit stays open with the entry in place, as with the rejections above, so
        // the user can try again.
        if (!GrabarAgentePercRet(m_buffer))
            return TGrabacion::Rechazado;
        // Cleared before recargar so that row changes load normally. The id is passed by value, so
        // it survives the buffer being overwritten during the reload, and the saved row is
        // selected again.
        m_editando = false;
        m_nuevo = false;
        recargar(m_buffer.IdAgentePercRet);
        habilitarPanel(false);
        return TGrabacion::Grabado;
    }

    // Pending changes go through the same checks and stamps as "Grabar": a row posted without them
    // would have no own company and vanish from the list.
    void aceptar()
    {
        // With no edit open, or nothing changed, grabar reports NadaQueGrabar and the dialog
        // closes as accepted.
        if (grabar() == TGrabacion::Rechazado)
            return;
        accept();
    }

    void agregarPuntoDeVenta()
    {
        // The picker is a hook that may not be set; the button then does nothing.
        if (!GanchosSelectores::elegirPuntoDeVenta)
            return;
        int id = 0;
        // A new row has no company until grabar stamps it, so the active one is used to choose
        // from.
        const qint64 entidad = m_buffer.IdEntidad != 0 ? m_buffer.IdEntidad : GetIdEntidadActiva();
        if (GanchosSelectores::elegirPuntoDeVenta(entidad, id) != mrOk || id == 0)
            return;
        leerPanel();
        m_buffer.IdsPtosVtsNOT = AgregarPtoVtaNOT(m_buffer.IdsPtosVtsNOT, id);
        mostrarPuntosDeVenta();
    }

    QStandardItemModel m_modelo;
    QList<TRAgentePercRet> m_filas;
    QList<TItemAgente> m_tributos;
    QList<TItemAgente> m_provincias;
    // Working copy of the row under edit; m_original is its state when loaded, used to detect
    // changes.
    TRAgentePercRet m_buffer;
    TRAgentePercRet m_original;
    bool m_editando = false;
    // True only while m_editando is true as well; both are cleared together.
    bool m_nuevo = false;
    QTableView* m_grilla;
    QWidget* m_panel;
    QPushButton *m_btnNuevo, *m_btnEdita, *m_btnElimina, *m_btnGrabar, *m_btnCancelarEdicion;
    QPushButton *m_btnAgregarPto = nullptr, *m_btnLimpiarPtos = nullptr;
    QComboBox *m_tipoAgente = nullptr, *m_tributo = nullptr, *m_organismo = nullptr, *m_provincia = nullptr,
              *m_condIVA = nullptr;
    QLabel* m_lblProvincia = nullptr;
    QLineEdit *m_concepto = nullptr, *m_ptosVtas = nullptr;
    QCheckBox* m_usaPadron = nullptr;
    QDoubleSpinBox *m_porcDefault = nullptr, *m_porcConvenio = nullptr, *m_importeMinimo = nullptr;
    QPlainTextEdit* m_nota = nullptr;
};

} // namespace

int AbrirAgentePercsRetsABM(const QString& Titulo, int& IdAgentePercRet)
{
    // Declared before the dialog, so it outlives it and stays in place for the whole modal loop.
    GuardaEnterComoTab enterComoTab(true);
    TFrmAgentePercsRetsABM form(Titulo, IdAgentePercRet == 0);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    // Written on acceptance only, so after a cancel the caller keeps its value. It can be 0 when
    // the grid is empty.
    IdAgentePercRet = form.idActual();
    return mrOk;
}
