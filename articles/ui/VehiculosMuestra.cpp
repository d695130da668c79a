/*
 * Lists vehicles in a filterable grid, lets the user pick several, and creates or edits one in a
 * smaller dialog. Every search goes through buscar, which remembers the field last searched so
 * that a change of filter or a saved vehicle can repeat it, and then refreshes the buttons through
 * alMover. The picked rows are kept as row numbers in the order of picking, valid only for the
 * current result, and become ids when the browser is accepted. The smaller dialog compares its
 * editors with a snapshot to decide whether there is anything to save.
 */
#include "VehiculosMuestra.h"

#include "ArticulosMuestra.h"
#include "ColumnasVisibles.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "NotaDlg.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace GanchosVehiculos {
// Both start empty and have to be assigned elsewhere. Calling an empty std::function throws, so
// alDobleClic tests each one first.
std::function<void(qint64)> abrirComprobante;
std::function<void(int)> abrirEmpresa;
} // namespace GanchosVehiculos

namespace {

bool enMayusculas()
{
    return DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula"));
}

} // namespace

// ---- The vehicle dialog -----------------------------------------------------------------------

TFrmVehiculosABM::TFrmVehiculosABM(int modo, int idArticulo, qint64 idVehiculo, QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("FrmVehiculosABM"));
    setWindowTitle(QStringLiteral("Nuevo Vehiculo"));
    // Only mode 2 loads the given vehicle; any other value starts a new one for the article. Each
    // mode therefore ignores the other's id.
    if (modo == 2)
        LeerRegistroVehiculo(idVehiculo, m_v);
    else
        NuevoVehiculo(idArticulo, m_v);
    // The snapshot is taken before the editors exist. hayCambios compares against it, so it must
    // be renewed whenever a save succeeds.
    m_original = m_v;
    auto* raiz = new QVBoxLayout(this);
    auto* f = new QGridLayout;
    m_chasis = new QLineEdit(m_v.NroChasis, this);
    m_chasis->setMaxLength(40);
    m_motor = new QLineEdit(m_v.NroMotor, this);
    m_motor->setMaxLength(40);
    m_despacho = new QLineEdit(m_v.DespachoMotor, this);
    m_despacho->setMaxLength(40);
    m_patente = new QLineEdit(m_v.Patente, this);
    m_patente->setMaxLength(20);
    m_color = new QComboBox(this);
    m_color->setEditable(true);
    m_color->addItems({ QStringLiteral("BLANCO"), QStringLiteral("NEGRO"), QStringLiteral("GRIS"),
        QStringLiteral("ROJO"), QStringLiteral("AZUL") });
    m_color->setCurrentText(m_v.Color);
    // lineEdit() is null until the combo is editable, so this has to follow setEditable(true).
    m_color->lineEdit()->setMaxLength(20);
    m_observacion = new QPlainTextEdit(m_v.Observacion, this);
    int fila = 0;
    // Label and editor share a grid row; only the second call advances the counter.
    for (auto [texto, w] :
        { std::pair<const char*, QWidget*> { "Nro.Chasis", m_chasis }, { "Nro.Motor", m_motor },
            { "Despacho", m_despacho }, { "Patente", m_patente }, { "Color", m_color } }) {
        f->addWidget(new QLabel(QString::fromUtf8(texto), this), fila, 0);
        f->addWidget(w, fila++, 1);
    }
    raiz->addLayout(f);
    raiz->addWidget(m_observacion, 1);
    auto* pie = new QHBoxLayout;
    m_guardar = new QPushButton(QStringLiteral("&Guardar [F2]"), this);
    auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
    m_guardar->setAutoDefault(false);
    salir->setAutoDefault(false);
    pie->addStretch();
    pie->addWidget(m_guardar);
    pie->addWidget(salir);
    raiz->addLayout(pie);
    // Evaluated again on each edit, so typing a value and then restoring the old one disables the
    // button again.
    auto cambio = [this] { m_guardar->setEnabled(hayCambios()); };
    for (QLineEdit* e : { m_chasis, m_motor, m_despacho, m_patente })
        connect(e, &QLineEdit::textChanged, this, cambio);
    connect(m_color, &QComboBox::currentTextChanged, this, cambio);
    connect(m_observacion, &QPlainTextEdit::textChanged, this, cambio);
    connect(m_guardar, &QPushButton::clicked, this, [this] {
        if (guardar())
            accept();
    });
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // click() does nothing on a disabled button, so F2 saves only when there are changes.
    connect(f2, &QShortcut::activated, m_guardar, &QPushButton::click);
    m_guardar->setEnabled(false);
    if (enMayusculas())
        EditsEnMayusculas(this);
    if (DtMod)
        AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
    resize(420, 340);
}

// Overwrites just the six fields that have an editor. Callers pass a copy of m_v, so the rest,
// such as the id, survives.
void TFrmVehiculosABM::leerCampos(TRVehiculo& v) const
{
    v.NroChasis = m_chasis->text();
    v.NroMotor = m_motor->text();
    v.DespachoMotor = m_despacho->text();
    v.Patente = m_patente->text();
    v.Color = m_color->currentText();
    v.Observacion = m_observacion->toPlainText();
}

bool TFrmVehiculosABM::hayCambios() const
{
    TRVehiculo v = m_v;
    leerCampos(v);
    return !(v == m_original);
}

bool TFrmVehiculosABM::guardar()
{
    // Works on a copy: m_v and the snapshot change only after a successful save, and a refused one
    // leaves the dialog comparing against the old values.
    TRVehiculo v = m_v;
    leerCampos(v);
    switch (GuardaVehiculo(v)) {
    case TGuardaVehiculo::Ok:
        // idVehiculo() reads m_v, so this assignment is what lets the caller obtain the id of the
        // saved vehicle.
        m_v = v;
        m_original = v;
        m_guardar->setEnabled(false);
        return true;
    case TGuardaVehiculo::MotorUsado:
        m_motor->setFocus();
        return false;
    // A vehicle with neither number shares this case and sends the user to the chassis. Returning
    // false keeps the dialog open, since the button's handler accepts only on true.
    case TGuardaVehiculo::ChasisUsado:
    case TGuardaVehiculo::SinNumeros:
        m_chasis->setFocus();
        return false;
    case TGuardaVehiculo::Fallo:
        return false;
    }
    return false;
}

int AbrirVehiculosABM(const QString&, int Modo, int IdArticulo, qint64& IdVehiculo)
{
    GuardaEnterComoTab enterComoTab(false);
    TFrmVehiculosABM form(Modo, IdArticulo, IdVehiculo);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    // Written only after a save; on cancel the caller's id stays as it was.
    IdVehiculo = form.idVehiculo();
    return mrOk;
}

// ---- The browser ------------------------------------------------------------------------------

TFrmVehiculosMuestra::TFrmVehiculosMuestra(const QString& titulo, bool muestraAltas, int idArticulo,
    const Conjunto256& estados, const QString& ids, QWidget* padre)
    : QDialog(padre)
    , m_idArticulo(idArticulo)
    , m_estados(estados)
    , m_ids(ids)
{
    setObjectName(QStringLiteral("FrmVehiculosMuestra"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Muestra de Vehiculos") : titulo);
    auto* raiz = new QVBoxLayout(this);
    auto* filtros = new QGridLayout;
    m_motor = new QLineEdit(this);
    m_chasis = new QLineEdit(this);
    m_patente = new QLineEdit(this);
    m_titular = new QLineEdit(this);
    filtros->addWidget(new QLabel(QStringLiteral("Motor :"), this), 0, 0);
    filtros->addWidget(m_motor, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Chasis :"), this), 0, 2);
    filtros->addWidget(m_chasis, 0, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Patente :"), this), 1, 0);
    filtros->addWidget(m_patente, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Titular :"), this), 1, 2);
    filtros->addWidget(m_titular, 1, 3);
    m_articulo = new QLineEdit(this);
    m_articulo->setReadOnly(true);
    m_articulo->setFocusPolicy(Qt::NoFocus);
    auto* elegir = new QToolButton(this);
    elegir->setText(QStringLiteral("..."));
    auto* limpiar = new QToolButton(this);
    limpiar->setText(QStringLiteral("X"));
    filtros->addWidget(new QLabel(QStringLiteral("Articulo :"), this), 2, 0);
    auto* fa = new QHBoxLayout;
    fa->addWidget(m_articulo, 1);
    fa->addWidget(elegir);
    fa->addWidget(limpiar);
    filtros->addLayout(fa, 2, 1);
    auto* lblEstado = new QLabel(QStringLiteral("Estado :"), this);
    m_estado = new QComboBox(this);
    m_estado->addItems({ QStringLiteral("Todos"), QStringLiteral("No Asignados"),
        QStringLiteral("Disponibles"), QStringLiteral("Transferidos") });
    filtros->addWidget(lblEstado, 2, 2);
    filtros->addWidget(m_estado, 2, 3);
    raiz->addLayout(filtros);

    m_modelo = new QSqlQueryModel(this);
    m_grilla = new QTableView(this);
    m_grilla->setObjectName(QStringLiteral("grVehiculos"));
    m_grilla->setModel(m_modelo);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In this mode a click toggles a row without any modifier key, so several vehicles can be
    // picked one after another.
    m_grilla->setSelectionMode(QAbstractItemView::MultiSelection);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->setAlternatingRowColors(true);
    m_grilla->verticalHeader()->hide();
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(m_grilla, 1);

    auto* pie = new QHBoxLayout;
    auto* alta = new QPushButton(QStringLiteral("Alta de Vehiculo"), this);
    auto* masiva = new QPushButton(QStringLiteral("Alta Masiva"), this);
    m_editar = new QPushButton(QStringLiteral("Editar Vehiculo"), this);
    m_todos = new QCheckBox(QStringLiteral("Seleccionar todos [F10]"), this);
    m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    pie->addWidget(alta);
    pie->addWidget(masiva);
    pie->addWidget(m_editar);
    pie->addWidget(m_todos);
    pie->addStretch();
    pie->addWidget(m_aceptar);
    pie->addWidget(cancelar);
    raiz->addLayout(pie);
    // Push buttons in a dialog are auto-default, and Enter in a filter box would press one of
    // them. With this off, Enter there only starts the search.
    for (QPushButton* b : { alta, masiva, m_editar, m_aceptar, cancelar })
        b->setAutoDefault(false);

    alta->setVisible(muestraAltas);
    masiva->setVisible(muestraAltas);
    // An article given by the caller is fixed: the buttons that choose or clear it are hidden, and
    // its code and description are just shown.
    elegir->setVisible(idArticulo == 0);
    limpiar->setVisible(idArticulo == 0);
    // The state combo appears only if the caller set no states. Otherwise the caller's set holds
    // for the life of the browser, because nothing but the combo changes it.
    lblEstado->setVisible(estados.estaVacio());
    m_estado->setVisible(estados.estaVacio());
    if (idArticulo != 0) {
        TRArticulo a;
        if (LeerArticulo(LeerArtXId, idArticulo, a))
            m_articulo->setText(a.Codigo + QStringLiteral(" - ") + a.Descripcion);
    }

    connect(m_motor, &QLineEdit::returnPressed, this, [this] { buscar(TBuscaVehiculoX::Motor); });
    connect(m_chasis, &QLineEdit::returnPressed, this, [this] { buscar(TBuscaVehiculoX::Chasis); });
    connect(m_patente, &QLineEdit::returnPressed, this, [this] { buscar(TBuscaVehiculoX::Patente); });
    connect(m_titular, &QLineEdit::returnPressed, this, [this] { buscar(TBuscaVehiculoX::Titular); });
    connect(m_estado, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_estados = Conjunto256 {};
        static const int estadosCombo[] = { 0, EstadosVehiculo::kNoAsignado, EstadosVehiculo::kDisponible,
            EstadosVehiculo::kTransferido };
        if (i > 0 && i < 4)
            m_estados.incluir(estadosCombo[i]);
        if (isVisible())
            buscar(m_ultimo);
    });
    // Cancelling the article picker, or getting back an article with id 0, leaves the present
    // filter and result untouched.
    connect(elegir, &QToolButton::clicked, this, [this] {
        TRArticulo a;
        if (AbrirArticulosMuestra(
                ArtOrdXDescripcion, 2, QString(), TSOBTiposArticulos {}, true, true, false, a)
                != mrOk
            || a.IdArticulo == 0)
            return;
        m_idArticulo = a.IdArticulo;
        m_articulo->setText(a.Codigo + QStringLiteral(" - ") + a.Descripcion);
        buscar(m_ultimo);
    });
    connect(limpiar, &QToolButton::clicked, this, [this] {
        m_idArticulo = 0;
        m_articulo->clear();
        buscar(m_ultimo);
    });
    connect(alta, &QPushButton::clicked, this, [this] {
        qint64 id = 0;
        if (AbrirVehiculosABM(QString(), 3, m_idArticulo, id) == mrOk)
            buscar(m_ultimo);
    });
    connect(masiva, &QPushButton::clicked, this, [this] {
        QString texto;
        if (AbrirNotaDlg(QStringLiteral("Alta Masiva de Vehiculos : CHASIS | MOTOR | COLOR"), false, texto)
            == mrOk)
            altaMasiva(texto);
    });
    connect(m_editar, &QPushButton::clicked, this, [this] {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return;
        // A null or missing id reads as 0, and such a row is not opened for editing.
        qint64 id = m_modelo->record(i.row()).value(QStringLiteral("Id_Vehiculo")).toLongLong();
        if (id != 0 && AbrirVehiculosABM(QString(), 2, m_idArticulo, id) == mrOk)
            buscar(m_ultimo);
    });
    connect(m_todos, &QCheckBox::toggled, this, &TFrmVehiculosMuestra::seleccionarTodos);
    connect(m_aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grilla, &QTableView::doubleClicked, this, &TFrmVehiculosMuestra::alDobleClic);
    // The model object stays, so its selection model does too.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& sel, const QItemSelection& desel) {
            // indexes() returns one entry per cell, so a picked row arrives once per column and
            // the contains test keeps it single. Picking rows 5 and 2 and then unpicking 5 gives
            // [5], [5, 2] and [2].
            for (const QModelIndex& i : desel.indexes())
                m_ordenSeleccion.removeAll(i.row());
            for (const QModelIndex& i : sel.indexes())
                if (!m_ordenSeleccion.contains(i.row()))
                    m_ordenSeleccion << i.row();
        });
    if (enMayusculas())
        EditsEnMayusculas(this);
    if (DtMod)
        AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
    resize(940, 520);
    // The first search runs with an empty box while the window is still hidden, so buscar does not
    // move the focus.
    buscar(TBuscaVehiculoX::Motor);
}

// Gives -1 for a field the query lacks, which no clicked cell can equal.
int TFrmVehiculosMuestra::columna(const char* campo) const
{
    return m_modelo->record().indexOf(QString::fromLatin1(campo));
}

void TFrmVehiculosMuestra::buscar(TBuscaVehiculoX campo)
{
    // Stored before the query runs, so later refreshes repeat this field. Only its own box is
    // read: text left in the other three does not narrow the result.
    m_ultimo = campo;
    QLineEdit* caja = campo == TBuscaVehiculoX::Motor ? m_motor
        : campo == TBuscaVehiculoX::Chasis            ? m_chasis
        : campo == TBuscaVehiculoX::Patente           ? m_patente
                                                      : m_titular;
    // A failed query leaves before the picked rows and the columns are touched.
    if (!ConsultaVehiculos(m_modelo, m_ids, campo, caja->text(), m_idArticulo, m_estados))
        return;
    // The stored row numbers belong to the previous result. Kept, row 3 would now name whichever
    // vehicle happens to be in fourth place.
    m_ordenSeleccion.clear();
    MostrarColumnas(m_grilla, m_modelo,
        { { "CodArticulo", "Articulo", 110 }, { "Color", "Color", 90 }, { "NroChasis", "Chasis", 120 },
            { "NroMotor", "Motor", 120 }, { "CompIngreso", "Ingreso", 130 }, { "CompEgreso", "Egreso", 130 },
            { "TransferidoA", "Transferido a", 150 }, { "EstadoStr", "Estado", 90 } });
    // This runs on every search. Without the unique flag each search would add a connection, and
    // alMover would run once more per move.
    connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &TFrmVehiculosMuestra::alMover, Qt::UniqueConnection);
    if (m_modelo->rowCount() > 0 && isVisible())
        m_grilla->setFocus();
    // Called directly because a new result need not emit a row change, and an empty one must still
    // disable the buttons.
    alMover();
}

void TFrmVehiculosMuestra::alMover()
{
    const bool hay = m_modelo->rowCount() > 0;
    // Accepting depends on there being rows, not on any being picked. Editing also needs a current
    // row with a nonzero id.
    m_aceptar->setEnabled(hay);
    m_editar->setVisible(hay);
    const QModelIndex i = m_grilla->currentIndex();
    m_editar->setEnabled(
        i.isValid() && m_modelo->record(i.row()).value(QStringLiteral("Id_Vehiculo")).toLongLong() != 0);
}

void TFrmVehiculosMuestra::alDobleClic(const QModelIndex& i)
{
    const QSqlRecord r = m_modelo->record(i.row());
    // The visible cell holds only text, so the id to open comes from another field of the same
    // row. Without a hook, or with id 0 because there is no such document or company, the double
    // click does nothing.
    if (i.column() == columna("CompIngreso")) {
        if (GanchosVehiculos::abrirComprobante && r.value(QStringLiteral("IdCompIN")).toLongLong() != 0)
            GanchosVehiculos::abrirComprobante(r.value(QStringLiteral("IdCompIN")).toLongLong());
    } else if (i.column() == columna("CompEgreso")) {
        if (GanchosVehiculos::abrirComprobante && r.value(QStringLiteral("IdCompOUT")).toLongLong() != 0)
            GanchosVehiculos::abrirComprobante(r.value(QStringLiteral("IdCompOUT")).toLongLong());
    } else if (i.column() == columna("TransferidoA")) {
        if (GanchosVehiculos::abrirEmpresa && r.value(QStringLiteral("IdEmpOUT")).toInt() != 0)
            GanchosVehiculos::abrirEmpresa(r.value(QStringLiteral("IdEmpOUT")).toInt());
    }
}

void TFrmVehiculosMuestra::altaMasiva(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return;
    const int n = AltaMasivaVehiculos(texto, m_idArticulo);
    // A negative count ends quietly with no message of its own. Zero is reported but needs no new
    // search, since nothing was added.
    if (n < 0)
        return;
    if (n > 0) {
        MsjInfo(
            QStringLiteral("Se han incorporado (") + QString::number(n) + QStringLiteral("), vehiculo/s."));
        buscar(m_ultimo);
    } else {
        MsjInfo(QStringLiteral("Se han incorporado (0)cero, vehiculo/s."));
    }
}

void TFrmVehiculosMuestra::seleccionarTodos(bool todos)
{
    // Both calls go through selectionChanged, so the ordered list follows without being touched
    // here.
    if (todos)
        m_grilla->selectAll();
    else
        m_grilla->clearSelection();
    m_grilla->setFocus();
}

QString TFrmVehiculosMuestra::idsSeleccionados() const
{
    QStringList ids;
    // Turns rows into ids in picking order: row 4 with id 70 and then row 1 with id 12 give
    // "70,12". With nothing picked the result is an empty string.
    for (int fila : m_ordenSeleccion)
        ids << QString::number(m_modelo->record(fila).value(QStringLiteral("Id_Vehiculo")).toLongLong());
    return ids.join(u',');
}

void TFrmVehiculosMuestra::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        // The key is consumed even when accepting is disabled, so it goes no further.
        if (m_aceptar->isEnabled())
            accept();
        return;
    case Qt::Key_F10:
        // Toggles the check box instead of the grid, so the box and the selection stay in
        // agreement; its signal calls seleccionarTodos.
        m_todos->toggle();
        return;
    case Qt::Key_F7:
        if (m_modelo->rowCount() > 0)
            m_grilla->setCurrentIndex(m_modelo->index(0, m_grilla->currentIndex().column()));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter accepts only from the grid. From elsewhere it falls through to QDialog, where no
        // button is default.
        if (m_grilla->hasFocus()) {
            if (m_aceptar->isEnabled())
                accept();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

int AbrirVehiculosMuestra(
    const QString& Titulo, bool MuestraAltas, int IdArticulo, const Conjunto256& SoEstados, QString& Ids)
{
    GuardaEnterComoTab enterComoTab(false);
    TFrmVehiculosMuestra form(Titulo, MuestraAltas, IdArticulo, SoEstados, Ids);
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    const QString elegidos = form.idsSeleccionados();
    // Accepting with no row picked keeps the caller's list: "3,8" passed in comes back as "3,8"
    // along with mrOk. A caller that must tell the two cases apart has to compare the list with
    // what it sent.
    if (!elegidos.isEmpty())
        Ids = elegidos;
    return mrOk;
}
