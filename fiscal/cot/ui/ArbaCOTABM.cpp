/*
 * Shows the modal screen for COT operations: a list, plus two tabs to edit one operation and the
 * documents that travel in it. Selecting a row loads the operation into m_op and its documents
 * into m_comp; the edit fields are filled from those two copies and read back into them. Editing
 * changes only the copies until guardar hands both to GuardarOperacionCOT, while cancelar reads
 * the list and the stored operation again. Obtaining a permit saves first, then sends the stored
 * operation by its id. m_estado decides which controls are enabled and whether moving through the
 * list may replace the copies, so it has to be set before refrescar runs.
 */
#include "ArbaCOTABM.h"

#include "CodigoArtCOT.h"
#include "ComprobanteDetalle.h"
#include "ComprobantesImpGral.h"
#include "ComprobantesMuestra.h"
#include "DtArbaCOT.h"
#include "DtModComprobantes.h"
#include "ImprimeFormulario799.h"
#include "TAppMsg.h"
#include "TiposComprobantes.h"
#include "qmkAppMessage.h"
#include "qmkGoogleMaps.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"
#include "DtMod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// m_estado is a plain int that starts at 0, a value outside this enum that means the first load is
// still running; alMoverOperacion accepts it so that preparar can fill the screen.
enum TEstadoPantalla { DSBrowse = 1, DSEdit = 2, DSInsert = 3 };

// The dialog now open, if there is one. QPointer turns null by itself when the dialog is deleted,
// so nobody has to reset it.
QPointer<QDialog> g_abierta;

// Builds a read-only grid that selects one whole row at a time. The model is set here because
// setModel gives the view a new selection model, and callers connect to that selection model right
// after this returns.
QTableView* grilla(QWidget* padre, const QString& nombre, QStandardItemModel* modelo)
{
    auto* g = new QTableView(padre);
    g->setObjectName(nombre);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Makes one cell from the text of the value; a null value becomes an empty cell. The model takes
// ownership of the item once appendRow receives it.
QStandardItem* celda(const QVariant& v, bool derecha = false)
{
    auto* i = new QStandardItem(v.toString());
    if (derecha)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Two-digit year for the narrow grid columns: 5 March 2024 gives "05/03/24". An invalid date gives
// an empty text.
QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

// The form owns its widgets and models through Qt parentage, so deleting it frees them. The data
// it works on lives in plain members, and the grids hold only texts copied from those members.
class TFrmArbaCOTABM : public QDialog {
public:
    // Only builds the widgets; the data comes later with preparar. m_tabs must exist before the
    // three construir methods, which add their pages to it in the order that the tab indexes 0, 1
    // and 2 used elsewhere rely on.
    TFrmArbaCOTABM()
    {
        setObjectName(QStringLiteral("FrmArbaCOTABM"));
        setWindowTitle(QStringLiteral("ARBA - COT"));
        auto* principal = new QVBoxLayout(this);

        auto* barra = new QHBoxLayout;
        m_btnAgregar = boton(QStringLiteral("  Agregar Operación"), QStringLiteral("BtnAgregar"), [this] { agregar(); });
        m_btnEditar = boton(QStringLiteral("Editar"), QStringLiteral("BtnEditar"), [this] { editar(); });
        m_btnEliminar = boton(QStringLiteral("&Elimina"), QStringLiteral("BtnElimina"), [this] { eliminar(); });
        m_btnImprimir = boton(QStringLiteral("&Imprimir COT"), QStringLiteral("BtnImprimirCOT"), [this] { imprimir(); });
        m_btnObtener = boton(QStringLiteral("Obtener COT"), QStringLiteral("BtnObtenerCOT"), [this] { obtener(); });
        m_btnGuardar = boton(QStringLiteral("&Guardar"), QStringLiteral("BtnGuardar"), [this] { guardar(); });
        m_btnCancelar = boton(QStringLiteral("Cancelar"), QStringLiteral("BtnCancelar"), [this] { cancelar(); });
        for (QPushButton* b : { m_btnAgregar, m_btnEditar, m_btnEliminar, m_btnImprimir, m_btnObtener })
            barra->addWidget(b);
        barra->addStretch(1);
        barra->addWidget(m_btnGuardar);
        barra->addWidget(m_btnCancelar);
        principal->addLayout(barra);

        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("PgcCOT"));
        principal->addWidget(m_tabs, 1);
        construirOperaciones();
        construirDatosGenerales();
        construirComprobantes();
        // Connected after the pages are built, since cargarProvincias needs both province combos.
        // The provinces are read again each time one of the edit tabs comes to the front, and the
        // current choices survive the reload.
        connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
            if (i == 1 || i == 2)
                cargarProvincias();
        });
        resize(980, 640);
    }

    void preparar()
    {
        // Row i of the combo matches m_depositos[i], which elegirDeposito relies on, so the combo
        // must not be sorted or filtered on its own.
        m_depositos = LeerDepositosCOT();
        m_cmbDeposito->clear();
        for (const QSqlRecord& r : std::as_const(m_depositos))
            m_cmbDeposito->addItem(r.value(QStringLiteral("Nombre")).toString(), r.value(QStringLiteral("Id_Deposito")));
        // Same pairing as the warehouses: leerOperacion finds the carrier's CUIT in m_transportes
        // by the combo's row.
        m_transportes = LeerTransportistasCOT();
        m_cmbTransporte->clear();
        for (const QSqlRecord& r : std::as_const(m_transportes)) {
            // Code "12" with name "EXPRESO" shows as "12-EXPRESO"; without a code the name stands
            // alone, with no leading dash.
            const QString codigo = r.value(QStringLiteral("Codigo")).toString().trimmed();
            m_cmbTransporte->addItem(
                (codigo.isEmpty() ? QString() : codigo + u'-') + r.value(QStringLiteral("Nombre")).toString(),
                r.value(QStringLiteral("Id_Empresa")));
        }
        // The combos must be full before refrescar, because showing the selected operation looks
        // its ids up in them. setEstado comes last: during the first load alMoverOperacion does
        // not call it, and the buttons depend on the operation just loaded.
        cargarProvincias();
        refrescar(0);
        setEstado(DSBrowse);
        m_tabs->setCurrentIndex(0);
    }

protected:
    // Escape closes the form in any state, without a question; changes not yet saved are lost with
    // m_op and m_comp.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            reject();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // Creates a button wired to its action. Auto-default is turned off because otherwise Enter in
    // a field of the dialog could press one of these buttons.
    template <class F> QPushButton* boton(const QString& texto, const QString& nombre, F&& alPulsar)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::forward<F>(alPulsar));
        return b;
    }

    // ---- Building -------------------------------------------------------------------------------

    void construirOperaciones()
    {
        auto* pagina = new QWidget(this);
        auto* l = new QVBoxLayout(pagina);
        // The nine columns follow the order in which refrescar appends its cells; a column added
        // here needs its cell there in the same place.
        m_modOperaciones = new QStandardItemModel(0, 9, this);
        m_modOperaciones->setHorizontalHeaderLabels({ QStringLiteral("Nro.Int."), QStringLiteral("FechaAlta"),
            QStringLiteral("FechaSalida"), QStringLiteral("HoraSalida"), QStringLiteral("Patente"),
            QStringLiteral("Observaciones"), QStringLiteral("CodigoCOT"), QStringLiteral("Cant.Comp."),
            QStringLiteral("Estado") });
        m_grdOperaciones = grilla(pagina, QStringLiteral("GrdOperaciones"), m_modOperaciones);
        m_lblSinOperaciones = new QLabel(QStringLiteral("Sin Operaciones"), pagina);
        m_lblSinOperaciones->setObjectName(QStringLiteral("LblSinOperaciones"));
        m_lblSinOperaciones->setAlignment(Qt::AlignCenter);
        l->addWidget(m_grdOperaciones, 1);
        l->addWidget(m_lblSinOperaciones);
        // Fires when the user moves and also when refrescar removes or selects rows, so
        // alMoverOperacion has to cope with having no current row.
        connect(m_grdOperaciones->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { alMoverOperacion(); });
        m_tabs->addTab(pagina, QStringLiteral("Operaciones"));
    }

    void construirDatosGenerales()
    {
        m_pagDatos = new QWidget(this);
        auto* l = new QVBoxLayout(m_pagDatos);

        m_panelFechas = new QGroupBox(QStringLiteral("Fechas"), m_pagDatos);
        auto* fechas = new QHBoxLayout(m_panelFechas);
        m_lblFechaAlta = new QLabel(m_panelFechas);
        m_lblFechaAlta->setObjectName(QStringLiteral("LblFechaAlta"));
        m_dtSalida = new QDateEdit(m_panelFechas);
        m_dtSalida->setObjectName(QStringLiteral("DtFechaSalida"));
        // Only the departure date and time can be edited; the creation date is a label that
        // leerOperacion never reads back.
        m_dtSalida->setCalendarPopup(true);
        m_dtSalida->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        m_hrSalida = new QTimeEdit(m_panelFechas);
        m_hrSalida->setObjectName(QStringLiteral("HrSalida"));
        m_hrSalida->setDisplayFormat(QStringLiteral("HH:mm"));
        fechas->addWidget(new QLabel(QStringLiteral("Alta :"), m_panelFechas));
        fechas->addWidget(m_lblFechaAlta);
        fechas->addSpacing(20);
        fechas->addWidget(new QLabel(QStringLiteral("Salida :"), m_panelFechas));
        fechas->addWidget(m_dtSalida);
        fechas->addWidget(new QLabel(QStringLiteral("Hora :"), m_panelFechas));
        fechas->addWidget(m_hrSalida);
        fechas->addStretch(1);
        l->addWidget(m_panelFechas);

        auto* grupos = new QHBoxLayout;
        m_grpOrigen = new QGroupBox(QStringLiteral("Origen"), m_pagDatos);
        auto* fo = new QFormLayout(m_grpOrigen);
        m_cmbDeposito = new QComboBox(m_grpOrigen);
        m_cmbDeposito->setObjectName(QStringLiteral("CmbDepositoOri"));
        m_cmbProvOri = new QComboBox(m_grpOrigen);
        m_cmbProvOri->setObjectName(QStringLiteral("CmbProvinciaOri"));
        m_cmbLocOri = new QComboBox(m_grpOrigen);
        m_cmbLocOri->setObjectName(QStringLiteral("CmbLocalidadOri"));
        // Editable because the list of localities can be empty, and then the name has to be typed.
        // The text of the field is what gets saved, not the selected item.
        m_cmbLocOri->setEditable(true);
        m_edtCPOri = linea(m_grpOrigen, QStringLiteral("EdtCodPostalOri"), 10);
        m_edtDirOri = linea(m_grpOrigen, QStringLiteral("EdtDireccionOri"), 60);
        m_spnNroOri = numero(m_grpOrigen, QStringLiteral("SpnDireccionNroOri"));
        m_edtPisoOri = linea(m_grpOrigen, QStringLiteral("EdtPisoOri"), 10);
        m_edtDptoOri = linea(m_grpOrigen, QStringLiteral("EdtDptoOri"), 10);
        fo->addRow(QStringLiteral("Depósito"), m_cmbDeposito);
        fo->addRow(QStringLiteral("Provincia"), m_cmbProvOri);
        fo->addRow(QStringLiteral("Localidad"), m_cmbLocOri);
        fo->addRow(QStringLiteral("Cód.Postal"), m_edtCPOri);
        fo->addRow(QStringLiteral("Dirección"), m_edtDirOri);
        fo->addRow(QStringLiteral("Número"), m_spnNroOri);
        fo->addRow(QStringLiteral("Piso"), m_edtPisoOri);
        fo->addRow(QStringLiteral("Dpto."), m_edtDptoOri);
        grupos->addWidget(m_grpOrigen, 1);

        m_grpTransporte = new QGroupBox(QStringLiteral("Transporte"), m_pagDatos);
        auto* ft = new QFormLayout(m_grpTransporte);
        m_cmbTransporte = new QComboBox(m_grpTransporte);
        m_cmbTransporte->setObjectName(QStringLiteral("CmbTransporte"));
        m_edtPatente = linea(m_grpTransporte, QStringLiteral("EdtPatente"), 40);
        m_edtAcoplado = linea(m_grpTransporte, QStringLiteral("EdtPatenteAcoplado"), 40);
        m_memObs = new QPlainTextEdit(m_grpTransporte);
        m_memObs->setObjectName(QStringLiteral("MemObservaciones"));
        ft->addRow(QStringLiteral("Transporte"), m_cmbTransporte);
        ft->addRow(QStringLiteral("Patente"), m_edtPatente);
        ft->addRow(QStringLiteral("Patente Acoplado"), m_edtAcoplado);
        ft->addRow(QStringLiteral("Observaciones"), m_memObs);
        grupos->addWidget(m_grpTransporte, 1);
        l->addLayout(grupos, 1);

        // activated is emitted only for a choice made by the user, not by setCurrentIndex. That
        // lets mostrarOperacion fill the combos without a warehouse or locality overwriting the
        // stored address.
        connect(m_cmbDeposito, &QComboBox::activated, this, [this](int i) { elegirDeposito(i); });
        connect(m_cmbProvOri, &QComboBox::activated, this, [this] { cargarLocalidades(m_cmbProvOri, m_cmbLocOri); });
        connect(m_cmbLocOri, &QComboBox::activated, this,
            [this](int i) { elegirLocalidad(m_cmbLocOri, i, m_edtCPOri); });
        m_tabs->addTab(m_pagDatos, QStringLiteral("Datos Generales"));
    }

    void construirComprobantes()
    {
        m_pagComp = new QWidget(this);
        auto* l = new QVBoxLayout(m_pagComp);
        auto* botones = new QHBoxLayout;
        m_btnAsociar = boton(QStringLiteral("   Asociar Comprobante"), QStringLiteral("BtnAsociar"), [this] { asociar(); });
        m_btnQuitar = boton(QStringLiteral("&Elimina Asociación"), QStringLiteral("BtnEliminaAsociacion"), [this] { quitar(); });
        m_btnMapa = boton(QStringLiteral("Mapa"), QStringLiteral("BtnMapa"), [this] { mapa(); });
        botones->addWidget(m_btnAsociar);
        botones->addWidget(m_btnQuitar);
        botones->addWidget(m_btnMapa);
        botones->addStretch(1);
        l->addLayout(botones);

        // aplicarDestino rewrites columns 3 to 7 by position, so province, locality, postal code,
        // street and number must stay together in this order.
        m_modComp = new QStandardItemModel(0, 8, this);
        m_modComp->setHorizontalHeaderLabels({ QStringLiteral("Comprobante"), QStringLiteral("Fecha"),
            QStringLiteral("Transporte"), QStringLiteral("Provincia"), QStringLiteral("Localidad"),
            QStringLiteral("Cód.Postal"), QStringLiteral("Dirección"), QStringLiteral("Número") });
        m_grdComp = grilla(m_pagComp, QStringLiteral("GrdComprobantes"), m_modComp);
        l->addWidget(m_grdComp, 2);
        // Moving to another document fills the destination fields and the product grid below with
        // that document's data.
        connect(m_grdComp->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { alMoverComprobante(); });
        connect(m_grdComp, &QTableView::doubleClicked, this, [this] { verComprobante(); });

        m_grpDestino = new QGroupBox(QStringLiteral("Destino"), m_pagComp);
        auto* fd = new QGridLayout(m_grpDestino);
        m_cmbProvDes = new QComboBox(m_grpDestino);
        m_cmbProvDes->setObjectName(QStringLiteral("CmbProvinciaDestino"));
        m_cmbLocDes = new QComboBox(m_grpDestino);
        m_cmbLocDes->setObjectName(QStringLiteral("CmbLocalidadDestino"));
        m_cmbLocDes->setEditable(true);
        m_edtCPDes = linea(m_grpDestino, QStringLiteral("EdtCodPostalDestino"), 10);
        m_edtDirDes = linea(m_grpDestino, QStringLiteral("EdtDireccionDestino"), 60);
        m_spnNroDes = numero(m_grpDestino, QStringLiteral("SpnDireccionNroDestino"));
        m_edtPisoDes = linea(m_grpDestino, QStringLiteral("EdtPisoDestino"), 10);
        m_edtDptoDes = linea(m_grpDestino, QStringLiteral("EdtDptoDestino"), 10);
        fd->addWidget(new QLabel(QStringLiteral("Provincia"), m_grpDestino), 0, 0);
        fd->addWidget(m_cmbProvDes, 0, 1);
        fd->addWidget(new QLabel(QStringLiteral("Localidad"), m_grpDestino), 0, 2);
        fd->addWidget(m_cmbLocDes, 0, 3);
        fd->addWidget(new QLabel(QStringLiteral("Cód.Postal"), m_grpDestino), 0, 4);
        fd->addWidget(m_edtCPDes, 0, 5);
        fd->addWidget(new QLabel(QStringLiteral("Dirección"), m_grpDestino), 1, 0);
        fd->addWidget(m_edtDirDes, 1, 1);
        fd->addWidget(new QLabel(QStringLiteral("Número"), m_grpDestino), 1, 2);
        fd->addWidget(m_spnNroDes, 1, 3);
        fd->addWidget(new QLabel(QStringLiteral("Piso / Dpto."), m_grpDestino), 1, 4);
        auto* pd = new QHBoxLayout;
        pd->addWidget(m_edtPisoDes);
        pd->addWidget(m_edtDptoDes);
        fd->addLayout(pd, 1, 5);
        l->addWidget(m_grpDestino);
        // The localities of the new province are loaded first, then the destination is copied to
        // the document. The locality text already typed is kept across the change of province.
        connect(m_cmbProvDes, &QComboBox::activated, this, [this] {
            cargarLocalidades(m_cmbProvDes, m_cmbLocDes);
            aplicarDestino();
        });
        // The postal code has to be in its field before aplicarDestino reads the fields.
        connect(m_cmbLocDes, &QComboBox::activated, this, [this](int i) {
            elegirLocalidad(m_cmbLocDes, i, m_edtCPDes);
            aplicarDestino();
        });
        // Each destination field writes back to the selected document as soon as its editing ends,
        // so there is no separate step to accept a destination.
        for (QLineEdit* e : { m_edtCPDes, m_edtDirDes, m_edtPisoDes, m_edtDptoDes })
            connect(e, &QLineEdit::editingFinished, this, [this] { aplicarDestino(); });
        connect(m_spnNroDes, &QSpinBox::editingFinished, this, [this] { aplicarDestino(); });
        // The line edit exists only because the combo was made editable above; without that,
        // lineEdit() returns null.
        connect(m_cmbLocDes->lineEdit(), &QLineEdit::editingFinished, this, [this] { aplicarDestino(); });

        // Rows match m_productos by position; codigoArticulo uses the grid's row as an index into
        // that list.
        m_modProd = new QStandardItemModel(0, 5, this);
        m_modProd->setHorizontalHeaderLabels({ QStringLiteral("Código"), QStringLiteral("Descripción"),
            QStringLiteral("Cantidad"), QStringLiteral("Importe"), QStringLiteral("Código ARBA") });
        m_grdProd = grilla(m_pagComp, QStringLiteral("GrdProductos"), m_modProd);
        l->addWidget(m_grdProd, 1);
        connect(m_grdProd, &QTableView::doubleClicked, this, [this] { codigoArticulo(); });
        m_tabs->addTab(m_pagComp, QStringLiteral("Comprobantes Asociados al COT"));
    }

    // The maximum length also applies to text set from code, so a longer stored value is shown cut
    // to it.
    QLineEdit* linea(QWidget* padre, const QString& nombre, int largo)
    {
        auto* e = new QLineEdit(padre);
        e->setObjectName(nombre);
        e->setMaxLength(largo);
        return e;
    }

    // Street number from 0 to 65535, where 0 means the address has none. The spin box clamps
    // values outside the range: 70000 would show as 65535.
    QSpinBox* numero(QWidget* padre, const QString& nombre)
    {
        auto* s = new QSpinBox(padre);
        s->setObjectName(nombre);
        s->setRange(0, 65535);
        return s;
    }

    // ---- States -------------------------------------------------------------------------------------

    void setEstado(TEstadoPantalla estado)
    {
        // Stored before any widget is disabled, because a field that loses the focus can emit
        // editingFinished, and aplicarDestino must then already see the new state.
        m_estado = estado;
        const bool browse = estado == DSBrowse;
        m_btnAgregar->setEnabled(browse);
        // These buttons depend on the loaded operation as well as on the state, so setEstado has
        // to run again whenever m_op changes while browsing. An IdCOT of 0 means that no operation
        // is loaded.
        m_btnEditar->setEnabled(browse && m_op.IdCOT != 0);
        m_btnEliminar->setEnabled(browse && m_op.IdCOT != 0);
        // Printing needs a permit already given, which is what state 33 records.
        m_btnImprimir->setEnabled(browse && m_op.IdCOT != 0 && m_op.Estado == kEstadoCOTDisponible);
        m_btnObtener->setEnabled(!browse);
        m_btnGuardar->setEnabled(!browse);
        m_btnCancelar->setEnabled(!browse);
        // Both edit tabs are closed while browsing; agregar and editar open them through this
        // method before switching to tab 1.
        m_tabs->setTabEnabled(1, !browse);
        m_tabs->setTabEnabled(2, !browse);
        for (QWidget* w : std::initializer_list<QWidget*> { m_panelFechas, m_grpOrigen, m_grpTransporte, m_btnAsociar,
                 m_btnQuitar, m_btnMapa, m_grpDestino })
            w->setEnabled(!browse);
        // The list is locked during an edit, so its current row stays where it was and cancelar
        // can return to it.
        m_grdOperaciones->setEnabled(browse);
    }

    // ---- Operations -------------------------------------------------------------------------------

    void refrescar(qint64 idPosicion)
    {
        // Reads the list again and selects the operation with id idPosicion. With 0, or an id no
        // longer in the list, the last row is selected; as the rows come ordered by id, that is
        // the newest operation.
        const QList<QSqlRecord> filas = LeerOperacionesCOT();
        m_modOperaciones->removeRows(0, m_modOperaciones->rowCount());
        m_idsOperaciones.clear();
        int posicion = filas.isEmpty() ? -1 : int(filas.size()) - 1;
        for (const QSqlRecord& r : filas) {
            const qint64 id = r.value(QStringLiteral("Id_COT")).toLongLong();
            // The size before the append is the row this record will get. With ids 7, 9 and 12 and
            // idPosicion 9, the list holds one id when 9 arrives, so the position becomes 1.
            if (id == idPosicion)
                posicion = int(m_idsOperaciones.size());
            m_idsOperaciones << id;
            m_modOperaciones->appendRow({ celda(r.value(QStringLiteral("NroIntCOT")), true),
                celda(fecha(r.value(QStringLiteral("FechaAlta")).toDate())),
                celda(fecha(r.value(QStringLiteral("FechaSalida")).toDate())),
                celda(r.value(QStringLiteral("HoraSalida")).toTime().toString(QStringLiteral("HH:mm"))),
                celda(r.value(QStringLiteral("Patente"))), celda(r.value(QStringLiteral("Observaciones"))),
                celda(r.value(QStringLiteral("CodigoCOT"))), celda(r.value(QStringLiteral("CantComp")), true),
                celda(r.value(QStringLiteral("EstadoStr"))) });
        }
        m_lblSinOperaciones->setVisible(filas.isEmpty());
        m_grdOperaciones->resizeColumnsToContents();
        m_grdOperaciones->horizontalHeader()->setStretchLastSection(true);
        // Selecting the row already loads the operation through the signal. The call after it
        // covers an empty list, where nothing is selected and the fields still have to be cleared.
        if (posicion >= 0)
            m_grdOperaciones->selectionModel()->setCurrentIndex(m_modOperaciones->index(posicion, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        alMoverOperacion();
    }

    // The id of the selected row, taken from the list that runs parallel to the grid; 0 when no
    // row is selected.
    qint64 idActual() const
    {
        const int f = m_grdOperaciones->currentIndex().row();
        return f >= 0 && f < m_idsOperaciones.size() ? m_idsOperaciones[f] : 0;
    }

    void alMoverOperacion()
    {
        // During an edit m_op and m_comp hold unsaved work and must not be replaced. As a result,
        // refrescar reloads the operation only if the state went back to browse first.
        if (m_estado != DSBrowse && m_estado != 0)
            return;
        // With no row or a failed read, a blank operation takes its place, which clears the fields
        // and leaves IdCOT at 0, so Editar, Eliminar and Imprimir are disabled.
        if (!LeerOperacionCOT(idActual(), m_op))
            m_op = TROperacionCOT();
        m_comp = m_op.IdCOT ? LeerComprobantesCOT(m_op.IdCOT) : TAComprobantesCOT();
        mostrarOperacion();
        mostrarComprobantes();
        // Evaluates the buttons again for the operation just loaded; printing, for example, may be
        // allowed on one row and not on the next.
        if (m_estado == DSBrowse)
            setEstado(DSBrowse);
    }

    void agregar()
    {
        // Nothing is stored yet: the new operation exists only in m_op until guardar, and cancelar
        // drops it by loading the selected row again.
        m_op = NuevaOperacionCOT();
        m_comp.clear();
        setEstado(DSInsert);
        mostrarOperacion();
        mostrarComprobantes();
        m_tabs->setCurrentIndex(1);
    }

    void editar()
    {
        // Reads the operation from the database again, so the edit starts from what is stored now
        // and not from what the list showed. If it is gone, the screen stays in browse.
        if (!LeerOperacionCOT(idActual(), m_op))
            return;
        m_comp = LeerComprobantesCOT(m_op.IdCOT);
        setEstado(DSEdit);
        mostrarOperacion();
        mostrarComprobantes();
        m_tabs->setCurrentIndex(1);
    }

    void cancelar()
    {
        // The state must change before refrescar, otherwise alMoverOperacion would return at once
        // and the discarded edits would stay in m_op. After a cancelled insert this goes back to
        // the row selected before it.
        setEstado(DSBrowse);
        refrescar(idActual());
        m_tabs->setCurrentIndex(0);
    }

    void eliminar()
    {
        const qint64 id = idActual();
        // The check comes before the question, so the user is not asked about an operation that
        // cannot be deleted; PuedeEliminarOperacionCOT shows its own message.
        if (id == 0 || !PuedeEliminarOperacionCOT(id))
            return;
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar el COT?")))
            return;
        EliminarOperacionCOT(id);
        refrescar(0);
        setEstado(DSBrowse);
    }

    bool guardar()
    {
        // The destination is applied here as well because the button's shortcut can trigger a save
        // while a field still has the focus and has not emitted editingFinished.
        leerOperacion();
        aplicarDestino();
        // On failure the form stays in edit with the copies intact, so the user can correct and
        // try again.
        if (!GuardarOperacionCOT(m_op, m_comp))
            return false;
        // Browse first, so that refrescar may reload. A new operation got its id in m_op.IdCOT
        // during the save, which lets the list select it.
        setEstado(DSBrowse);
        refrescar(m_op.IdCOT);
        return true;
    }

    void obtener()
    {
        // The request works on the stored operation, so the edits have to be saved first; if that
        // fails, nothing is sent.
        if (!guardar())
            return;
        // The id is kept apart because refrescar loads m_op again. After it the row of this
        // operation is selected, which is the one imprimir takes through idActual.
        const qint64 id = m_op.IdCOT;
        const TResultadoObtenerCOT r = ObtenerCOT(id);
        // Runs whatever the result, since a refusal also changes the stored state. The form is
        // back in browse by now, so another attempt starts with Editar.
        refrescar(id);
        m_tabs->setCurrentIndex(0);
        if (r == TResultadoObtenerCOT::Autorizado && ConfirmaSiNo(QStringLiteral("Imprimir COT ?")))
            imprimir();
    }

    void imprimir()
    {
        const qint64 id = idActual();
        if (id == 0 || !CargaFormularioEspecial(900))
            return;
        QString pdf;
        ImprimeCOT(id, 0, pdf);
    }

    // ---- General data ---------------------------------------------------------------------------------

    void mostrarOperacion()
    {
        m_lblFechaAlta->setText(m_op.FechaAlta.toString(QStringLiteral("dd/MM/yyyy")));
        // The date field ignores an invalid date and would go on showing the previous operation's,
        // so today is put in its place.
        m_dtSalida->setDate(m_op.FechaSalida.isValid() ? m_op.FechaSalida : QDate::currentDate());
        m_hrSalida->setTime(m_op.HoraSalida);
        // An id not found gives -1, which qMax turns into row 0, the "Domicilio Fiscal" entry. The
        // carrier combo below does the same with "PROPIO".
        m_cmbDeposito->setCurrentIndex(qMax(0, m_cmbDeposito->findData(m_op.IdDepositoOri)));
        m_cmbProvOri->setCurrentIndex(m_cmbProvOri->findData(m_op.CodigoProvOri));
        // The province must be selected first, as it decides which localities are loaded. The text
        // is set afterwards because cargarLocalidades puts back whatever the field held before,
        // here the previous operation's locality.
        cargarLocalidades(m_cmbProvOri, m_cmbLocOri);
        m_cmbLocOri->setEditText(m_op.LocalidadOri);
        m_edtCPOri->setText(m_op.CodPostalOri);
        m_edtDirOri->setText(m_op.DireccionOri);
        m_spnNroOri->setValue(m_op.DireccionNroOri);
        m_edtPisoOri->setText(m_op.PisoOri);
        m_edtDptoOri->setText(m_op.DptoOri);
        m_cmbTransporte->setCurrentIndex(qMax(0, m_cmbTransporte->findData(m_op.IdEmpTransporte)));
        m_edtPatente->setText(m_op.Patente);
        m_edtAcoplado->setText(m_op.PatenteAcoplado);
        m_memObs->setPlainText(m_op.Observaciones);
    }

    void leerOperacion()
    {
        m_op.FechaSalida = m_dtSalida->date();
        m_op.HoraSalida = m_hrSalida->time();
        m_op.IdDepositoOri = m_cmbDeposito->currentData().toLongLong();
        m_op.CodigoProvOri = m_cmbProvOri->currentData().toInt();
        // With no province selected the code becomes 0 and the name empty, so the two always
        // agree.
        m_op.ProvinciaOri = m_cmbProvOri->currentIndex() >= 0 ? m_cmbProvOri->currentText() : QString();
        m_op.LocalidadOri = m_cmbLocOri->currentText().trimmed();
        m_op.CodPostalOri = m_edtCPOri->text().trimmed();
        m_op.DireccionOri = m_edtDirOri->text().trimmed();
        m_op.DireccionNroOri = m_spnNroOri->value();
        m_op.PisoOri = m_edtPisoOri->text().trimmed();
        m_op.DptoOri = m_edtDptoOri->text().trimmed();
        const int t = m_cmbTransporte->currentIndex();
        m_op.IdEmpTransporte = m_cmbTransporte->currentData().toLongLong();
        // For a listed carrier the CUIT comes from its record. Cutting it to 18 digits keeps it
        // within a qint64, whose largest value has 19. A result of 0 leaves the number m_op
        // already had; row 0, the company's own transport, takes the company's CUIT.
        if (t > 0 && t < m_transportes.size()) {
            const qint64 cuit = SoloNumeros(m_transportes[t].value(QStringLiteral("CUIT")).toString()).left(18).toLongLong();
            if (cuit != 0)
                m_op.CUITTransporte = cuit;
        } else if (t == 0) {
            m_op.CUITTransporte = CuitEntidadActivaCOT();
        }
        m_op.Patente = m_edtPatente->text().trimmed();
        m_op.PatenteAcoplado = m_edtAcoplado->text().trimmed();
        m_op.Observaciones = m_memObs->toPlainText();
    }

    void elegirDeposito(int i)
    {
        // Row 0 leaves the address fields as they are; only a real warehouse brings its own
        // address.
        if (i <= 0 || i >= m_depositos.size())
            return;
        const QSqlRecord& r = m_depositos[i];
        m_cmbProvOri->setCurrentIndex(m_cmbProvOri->findData(r.value(QStringLiteral("CodigoProvincia")).toInt()));
        cargarLocalidades(m_cmbProvOri, m_cmbLocOri);
        m_cmbLocOri->setEditText(r.value(QStringLiteral("Localidad")).toString());
        m_edtCPOri->setText(r.value(QStringLiteral("CodPostal")).toString().trimmed());
        m_edtDirOri->setText(r.value(QStringLiteral("Calle")).toString());
        m_spnNroOri->setValue(r.value(QStringLiteral("Numero")).toInt());
    }

    void cargarProvincias()
    {
        const QList<QSqlRecord> provincias = LeerProvinciasCOT();
        // Refills both combos and selects again the province each had, found by its code. Without
        // the last step the first province added would end up selected; a code that is no longer
        // listed leaves the combo empty.
        for (QComboBox* c : { m_cmbProvOri, m_cmbProvDes }) {
            const QVariant actual = c->currentData();
            c->clear();
            for (const QSqlRecord& r : provincias)
                c->addItem(r.value(QStringLiteral("Provincia")).toString(), r.value(QStringLiteral("Id_Provincia")));
            c->setCurrentIndex(c->findData(actual));
        }
    }

    void cargarLocalidades(QComboBox* provincia, QComboBox* localidad)
    {
        // Clearing the combo also clears its text, and the first item added would take its place,
        // so the text is saved and put back. This keeps a locality that is not in the list.
        const QString texto = localidad->currentText();
        localidad->clear();
        for (const QSqlRecord& r : LeerLocalidadesCOT(provincia->currentData().toInt()))
            localidad->addItem(r.value(QStringLiteral("Localidad")).toString(), r.value(QStringLiteral("CodPostal")));
        localidad->setEditText(texto);
    }

    void elegirLocalidad(QComboBox* localidad, int i, QLineEdit* codPostal)
    {
        // The postal code travels as the item's data. An item without one leaves the field
        // untouched, so a code typed by hand is not erased.
        const QString cp = localidad->itemData(i).toString().trimmed();
        if (!cp.isEmpty())
            codPostal->setText(cp);
    }

    // ---- Documents ----------------------------------------------------------------------------------

    QList<int> filasVivas() const
    {
        // Indexes in m_comp of the documents still associated. Removed ones stay in m_comp with
        // state 22 but are not shown, so a grid row is not an index: with states 0, 22, 0 this
        // gives 0 and 2, and grid row 1 is m_comp[2].
        QList<int> f;
        for (int i = 0; i < m_comp.size(); ++i)
            if (m_comp[i].Estado != kEstadoCOTEliminado)
                f << i;
        return f;
    }

    // Turns the grid's row into an index of m_comp, or -1 when no document is selected. Code that
    // needs the selected document goes through here instead of using the row directly.
    int compActual() const
    {
        const QList<int> f = filasVivas();
        const int r = m_grdComp->currentIndex().row();
        return r >= 0 && r < f.size() ? f[r] : -1;
    }

    void mostrarComprobantes(int seleccion = 0)
    {
        // Removing rows moves the current index and fires alMoverComprobante while grid and list
        // do not match; the flag keeps it from acting until the grid is rebuilt.
        m_mostrando = true;
        m_modComp->removeRows(0, m_modComp->rowCount());
        for (const int i : filasVivas()) {
            const TRComprobanteCOT& c = m_comp[i];
            m_modComp->appendRow({ celda(c.CompStr), celda(fecha(c.FechaComp)), celda(c.Transporte),
                celda(c.ProvinciaDestino), celda(c.LocalidadDestino), celda(c.CodPostalDestino), celda(c.DireccionDestino),
                celda(c.DireccionNroDestino, true) });
        }
        m_grdComp->resizeColumnsToContents();
        m_grdComp->horizontalHeader()->setStretchLastSection(true);
        m_mostrando = false;
        // The requested row is limited to the existing ones. The final call is needed for an empty
        // list, where no selection signal comes and the destination and products must be cleared.
        if (m_modComp->rowCount() > 0)
            m_grdComp->selectionModel()->setCurrentIndex(m_modComp->index(qBound(0, seleccion, m_modComp->rowCount() - 1), 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        alMoverComprobante();
    }

    void alMoverComprobante()
    {
        if (m_mostrando)
            return;
        const int i = compActual();
        // The same flag blocks aplicarDestino while the fields are being filled, when they mix
        // values of two documents. With nothing selected, a blank record empties them.
        m_mostrando = true;
        const TRComprobanteCOT c = i >= 0 ? m_comp[i] : TRComprobanteCOT();
        m_cmbProvDes->setCurrentIndex(m_cmbProvDes->findData(c.CodigoProvDestino));
        cargarLocalidades(m_cmbProvDes, m_cmbLocDes);
        m_cmbLocDes->setEditText(c.LocalidadDestino);
        m_edtCPDes->setText(c.CodPostalDestino);
        m_edtDirDes->setText(c.DireccionDestino);
        m_spnNroDes->setValue(c.DireccionNroDestino);
        m_edtPisoDes->setText(c.PisoDestino);
        m_edtDptoDes->setText(c.DptoDestino);
        m_mostrando = false;
        cargarProductos(i >= 0 ? c.IdComp : 0);
    }

    void aplicarDestino()
    {
        const int i = compActual();
        // Writes only during an edit, with a document selected and no refill in progress.
        if (m_mostrando || i < 0 || m_estado == DSBrowse)
            return;
        TRComprobanteCOT& c = m_comp[i];
        // With no province selected the document keeps the one it had. The name passes through
        // ProvinciaDestinoCOT, so the city of Buenos Aires is named "BUENOS AIRES" but keeps its
        // own code.
        if (m_cmbProvDes->currentIndex() >= 0) {
            c.CodigoProvDestino = m_cmbProvDes->currentData().toInt();
            c.ProvinciaDestino = ProvinciaDestinoCOT(m_cmbProvDes->currentText());
        }
        c.LocalidadDestino = m_cmbLocDes->currentText().trimmed();
        c.CodPostalDestino = m_edtCPDes->text().trimmed();
        c.DireccionDestino = m_edtDirDes->text().trimmed();
        c.DireccionNroDestino = m_spnNroDes->value();
        c.PisoDestino = m_edtPisoDes->text().trimmed();
        c.DptoDestino = m_edtDptoDes->text().trimmed();
        // Updates the cells in place instead of rebuilding the grid, which would move the
        // selection while the user is typing. Value k goes to column 3 + k: the province to 3, the
        // number to 7.
        const int fila = m_grdComp->currentIndex().row();
        const QStringList valores { c.ProvinciaDestino, c.LocalidadDestino, c.CodPostalDestino, c.DireccionDestino,
            QString::number(c.DireccionNroDestino) };
        for (int k = 0; k < valores.size(); ++k)
            m_modComp->item(fila, 3 + k)->setText(valores[k]);
    }

    void cargarProductos(qint64 idComprobante)
    {
        // Id 0 means no document: the grid is emptied without a query.
        m_productos = idComprobante ? LeerProductosCOT(idComprobante) : QList<TRProductoCOT>();
        m_modProd->removeRows(0, m_modProd->rowCount());
        for (const TRProductoCOT& p : std::as_const(m_productos))
            m_modProd->appendRow({ celda(p.CodigoArticulo), celda(p.DescripcionArticulo),
                celda(FormatFloat(QStringLiteral("0.00"), p.Cantidad), true),
                celda(FormatFloat(GetFormatoImporte(), p.PrecioXCant), true), celda(p.CodigoCOT) });
        m_grdProd->resizeColumnsToContents();
        m_grdProd->horizontalHeader()->setStretchLastSection(true);
    }

    void asociar()
    {
        // Lets the user pick a document in any state from 0 to 255, of the sales invoice types
        // plus type 25. Only the id of the chosen one is used.
        TRComprobante c;
        InicRComprobante(c);
        SetOfEstadoComprobante estados;
        estados.incluirRango(0, 255);
        SetOfTipoComprobante tipos = SCFacturasVenta;
        tipos.incluir(25);
        if (AbrirComprobantesMuestra(QStringLiteral("Remitos Pendientes"), false, true, c, estados, tipos, 0) != mrOk)
            return;
        // AsociarComprobanteCOT shows its own refusals, so there is nothing to do on false. On
        // success the last live row is selected: with three live documents, row 2.
        if (DtArbaCOT && AsociarComprobanteCOT(*DtArbaCOT, m_op, m_comp, c.IdComprobante))
            mostrarComprobantes(int(filasVivas().size()) - 1);
    }

    void quitar()
    {
        const int i = compActual();
        if (i < 0)
            return;
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar la asociación de ") + m_comp[i].CompStr + QStringLiteral(" al COT?")))
            return;
        // Only marks the association; the record stays in m_comp so that the save can see the
        // removal. Until then cancelar brings it back.
        m_comp[i].Estado = kEstadoCOTEliminado;
        mostrarComprobantes();
    }

    void verComprobante()
    {
        const int i = compActual();
        TRComprobante c;
        InicRComprobante(c);
        // Reads the document afresh for the detail window; nothing opens without a selection or
        // when the read fails.
        if (i >= 0 && LeerComprobante(int(m_comp[i].IdComp), c))
            AbrirComprobanteDetalle(c);
    }

    void codigoArticulo()
    {
        const int f = m_grdProd->currentIndex().row();
        if (f < 0 || f >= m_productos.size())
            return;
        // A copy, not a reference, because cargarProductos replaces m_productos while p is still
        // in use.
        const TRProductoCOT p = m_productos[f];
        QString codigo = p.CodigoCOT;
        QString descripcion;
        if (AbrirCodigoArtCOT(codigo, descripcion) != mrOk)
            return;
        // The code belongs to the article and is stored at once, outside the operation's save, so
        // cancelar does not undo it. The products are then read again to show it.
        GrabarCodigoCOTArticulo(p.IdArticulo, codigo);
        cargarProductos(p.IdComprobante);
    }

    void mapa()
    {
        const int i = compActual();
        if (i < 0)
            return;
        const TRComprobanteCOT& c = m_comp[i];
        TRGoogleMapsMark destino;
        TARGoogleMapsMarks marcas;
        LimpiarGoogleMapsMarks(destino, marcas);
        destino.Titulo = c.CompStr.left(120);
        // Street and number are joined into one search text: "SAN MARTIN" and 450 give "SAN MARTIN
        // 450". The edited values are used, even if they are not saved yet.
        destino.Direccion = (c.DireccionDestino + u' ' + QString::number(c.DireccionNroDestino)).left(120);
        destino.Localidad = c.LocalidadDestino.left(60);
        destino.Provincia = c.ProvinciaDestino.left(60);
        AbrirQmkGoogleMaps(QStringLiteral("Ubicación de ") + c.CompStr, destino, marcas);
    }

    int m_estado = 0;
    // Working copy of the selected or edited operation; IdCOT is 0 while there is none or a new
    // one has not been saved.
    TROperacionCOT m_op;
    // Documents of m_op, including those removed in this edit; go through filasVivas or compActual
    // to match them with the grid.
    TAComprobantesCOT m_comp;
    QList<TRProductoCOT> m_productos;
    // Ids of the operations in the order of the grid's rows, filled together with them in
    // refrescar.
    QList<qint64> m_idsOperaciones;
    QList<QSqlRecord> m_depositos;
    QList<QSqlRecord> m_transportes;
    // True while code is refilling the documents grid or the destination fields;
    // alMoverComprobante and aplicarDestino do nothing meanwhile.
    bool m_mostrando = false;

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_btnAgregar = nullptr;
    QPushButton* m_btnEditar = nullptr;
    QPushButton* m_btnEliminar = nullptr;
    QPushButton* m_btnImprimir = nullptr;
    QPushButton* m_btnObtener = nullptr;
    QPushButton* m_btnGuardar = nullptr;
    QPushButton* m_btnCancelar = nullptr;
    QStandardItemModel* m_modOperaciones = nullptr;
    QTableView* m_grdOperaciones = nullptr;
    QLabel* m_lblSinOperaciones = nullptr;
    QWidget* m_pagDatos = nullptr;
    QGroupBox* m_panelFechas = nullptr;
    QLabel* m_lblFechaAlta = nullptr;
    QDateEdit* m_dtSalida = nullptr;
    QTimeEdit* m_hrSalida = nullptr;
    QGroupBox* m_grpOrigen = nullptr;
    QComboBox* m_cmbDeposito = nullptr;
    QComboBox* m_cmbProvOri = nullptr;
    QComboBox* m_cmbLocOri = nullptr;
    QLineEdit* m_edtCPOri = nullptr;
    QLineEdit* m_edtDirOri = nullptr;
    QSpinBox* m_spnNroOri = nullptr;
    QLineEdit* m_edtPisoOri = nullptr;
    QLineEdit* m_edtDptoOri = nullptr;
    QGroupBox* m_grpTransporte = nullptr;
    QComboBox* m_cmbTransporte = nullptr;
    QLineEdit* m_edtPatente = nullptr;
    QLineEdit* m_edtAcoplado = nullptr;
    QPlainTextEdit* m_memObs = nullptr;
    QWidget* m_pagComp = nullptr;
    QPushButton* m_btnAsociar = nullptr;
    QPushButton* m_btnQuitar = nullptr;
    QPushButton* m_btnMapa = nullptr;
    QStandardItemModel* m_modComp = nullptr;
    QTableView* m_grdComp = nullptr;
    QGroupBox* m_grpDestino = nullptr;
    QComboBox* m_cmbProvDes = nullptr;
    QComboBox* m_cmbLocDes = nullptr;
    QLineEdit* m_edtCPDes = nullptr;
    QLineEdit* m_edtDirDes = nullptr;
    QSpinBox* m_spnNroDes = nullptr;
    QLineEdit* m_edtPisoDes = nullptr;
    QLineEdit* m_edtDptoDes = nullptr;
    QStandardItemModel* m_modProd = nullptr;
    QTableView* m_grdProd = nullptr;
};

} // namespace

// Opens the screen and returns when it is closed. exec runs its own event loop, so this function
// can be called again while the form is open; the second call only shows a message.
void AbrirArbaCOTABM()
{
    if (g_abierta) {
        MsjInfo(g_abierta->windowTitle() + QStringLiteral(", ya se encuentra abierto"));
        return;
    }
    // Lives until the end of the function, so it stays in force for as long as the form is open.
    GuardaEnterComoTab enterComoTab(true);
    // The data module must exist before the user can associate documents, since asociar does
    // nothing without DtArbaCOT.
    CreaDtArbaCOT();
    auto* form = new TFrmArbaCOTABM;
    g_abierta = form;
    AjustarFormASkin(form, DtMod->EntidadTexto(QStringLiteral("Skin")));
    // Loads the data before the form is shown, so it appears with the list filled and an operation
    // selected if there are any.
    form->preparar();
    form->exec();
    // The form has no parent to free it. Deleting it also clears g_abierta, which allows the
    // screen to be opened again.
    delete form;
}
