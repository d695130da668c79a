/*
 * Edits customs dispatches in one dialog and lists, filters and picks them in another. The form
 * loads a stored dispatch, a draft's import data or a new record into m_d, shows it, and on
 * acceptance reads the widgets into a copy that replaces m_d only once saving has succeeded. The
 * browser queries with its search text, article and active filter, and keeps the dispatch id
 * hidden in the first column, from where selection, editing and the final result take it. The free
 * functions run the dialogs and turn their outcome into modal codes and an id, which is 0 unless
 * something was accepted.
 */
#include "DespachosMuestra.h"

#include "ArticulosMuestra.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "EmpresasMuestra.h"
#include "RubrosArticulos.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void aplicarSkin(QWidget* w)
{
    if (DtMod)
        AjustarFormASkin(w, DtMod->EntidadTexto(QStringLiteral("Skin")));
}

// Fills a combo with the companies of one class, the id as item data. The first entry is blank
// with id 0, so "none" can be chosen and reads back as 0.
QComboBox* comboEmpresas(QWidget* padre, QChar clase)
{
    auto* c = new QComboBox(padre);
    c->addItem(QString(), 0);
    for (const auto& [id, nombre] : EmpresasDeClase(clase))
        c->addItem(nombre, id);
    return c;
}

// Selects the entry holding the value; when there is none the combo keeps its current entry.
void ubicar(QComboBox* c, const QVariant& valor)
{
    const int i = c->findData(valor);
    if (i >= 0)
        c->setCurrentIndex(i);
}

} // namespace

// ---- The dispatch form ------------------------------------------------------------------------

TFrmDespachosABM::TFrmDespachosABM(int idDespacho, qint64 idCompTmp, QWidget* padre)
    : QDialog(padre)
    , m_idCompTmp(idCompTmp)
{
    setObjectName(QStringLiteral("FrmDespachosABM"));
    setWindowTitle(QStringLiteral("ABM de Despachos"));
    // A draft id takes precedence over a dispatch id. If the record cannot be read, or the draft
    // hook is not set, m_ok becomes false and aceptar refuses to save.
    if (idCompTmp != 0) {
        m_ok = GanchosDespachos::leerBorrador && GanchosDespachos::leerBorrador(idCompTmp, m_d, m_idAduana);
    } else if (idDespacho != 0) {
        m_ok = LeerDespacho(idDespacho, m_d);
    } else {
        NuevoDespacho(m_d);
    }
    // Snapshot of what was loaded; aceptar compares against it to decide whether a write is
    // needed.
    m_original = m_d;
    m_idAduanaOriginal = m_idAduana;

    auto* raiz = new QVBoxLayout(this);
    auto* f = new QGridLayout;
    m_nro = new QLineEdit(this);
    m_nro->setMaxLength(40);
    // textEdited fires for typing but not for setText, so the handler does not call itself.
    // setText moves the cursor to the end, hence the saved position: without it, a letter typed in
    // the middle would throw the cursor to the end.
    connect(m_nro, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = m_nro->cursorPosition();
        m_nro->setText(t.toUpper());
        m_nro->setCursorPosition(pos);
    });
    m_oficializacion = new QDateEdit(this);
    m_oficializacion->setCalendarPopup(true);
    m_oficializacion->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_via = new QComboBox(this);
    // Editable, so other transport names can be typed; leerCampos therefore reads the text and not
    // the index.
    m_via->setEditable(true);
    m_via->addItems({ QStringLiteral("AVION"), QStringLiteral("BARCO"), QStringLiteral("CAMIÓN"),
        QStringLiteral("FERROCARRIL") });
    m_aduana = comboEmpresas(this, u'U');
    m_divisa = new QComboBox(this);
    // The one-character code is stored as a string, the same type mostrar searches for and
    // leerCampos reads back.
    for (const auto& [codigo, nombre] : DivisasDespacho())
        m_divisa->addItem(nombre, QString(codigo));
    m_cotizacion = new QDoubleSpinBox(this);
    m_cotizacion->setDecimals(4);
    m_cotizacion->setRange(0, 1e9);
    m_origen = new QComboBox(this);
    for (const auto& [codigo, nombre] : PaisesDespacho())
        m_origen->addItem(nombre, codigo);
    m_proveedor = comboEmpresas(this, u'P');
    auto* buscaProv = new QToolButton(this);
    buscaProv->setText(QStringLiteral("..."));
    m_despachante = comboEmpresas(this, u'H');
    int fila = 0;
    // Adds a labelled row. An extra widget shares the second column with the main one, and the row
    // counter advances once either way.
    auto agregar = [&](const char* texto, QWidget* w, QWidget* extra = nullptr) {
        f->addWidget(new QLabel(QString::fromUtf8(texto), this), fila, 0);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(extra);
            f->addLayout(h, fila++, 1);
        } else {
            f->addWidget(w, fila++, 1);
        }
    };
    agregar("Despacho :", m_nro);
    agregar("Oficialización :", m_oficializacion);
    agregar("Via :", m_via);
    agregar("Aduana :", m_aduana);
    agregar("Divisa / Cotización :", m_divisa, m_cotizacion);
    agregar("Orígen :", m_origen);
    agregar("Proveedor :", m_proveedor, buscaProv);
    agregar("Despachante :", m_despachante);
    raiz->addLayout(f);
    raiz->addStretch();
    auto* pie = new QHBoxLayout;
    m_borrar = new QPushButton(QStringLiteral("&Borrar"), this);
    auto* btnAceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    pie->addWidget(m_borrar);
    pie->addStretch();
    pie->addWidget(btnAceptar);
    pie->addWidget(cancelar);
    raiz->addLayout(pie);
    // Buttons in a QDialog are auto-default, so Enter in a field would press one of them; this
    // turns that off.
    for (QPushButton* b : { m_borrar, btnAceptar, cancelar })
        b->setAutoDefault(false);
    // The dialog closes only when aceptar reports success; after a failed save it stays open with
    // the typed values.
    connect(btnAceptar, &QPushButton::clicked, this, [this] {
        if (aceptar())
            accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_borrar, &QPushButton::clicked, this, &TFrmDespachosABM::borrar);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, btnAceptar, &QPushButton::click);
    connect(buscaProv, &QToolButton::clicked, this, [this] {
        TREmpresa e;
        // The search is limited to class P, the same class that fills the supplier combo in which
        // the chosen id is then located.
        SetOfClasesEmpresas clases;
        clases.incluir('P');
        if (AbrirEmpresasMuestra(QString(), EmpOrdXNombre, false, e, clases) == mrOk && e.IdEmpresa != 0)
            ubicar(m_proveedor, qint64(e.IdEmpresa));
    });

    // The currency signal is connected after mostrar, so showing the loaded currency does not ask
    // for a rate; only later changes do.
    mostrar();
    connect(m_divisa, &QComboBox::currentIndexChanged, this, &TFrmDespachosABM::elegirDivisa);
    // For a draft the number and the customs office are fixed and deletion is not offered. The
    // disabled widgets still hold their values, and leerCampos reads them as usual.
    if (idCompTmp != 0) {
        setWindowTitle(QStringLiteral("Detalle del Despacho : ") + m_d.Despacho);
        m_nro->setEnabled(false);
        m_aduana->setEnabled(false);
        m_borrar->hide();
    } else {
        m_borrar->setVisible(m_d.IdDespacho != 0);
    }
    aplicarSkin(this);
    resize(520, 340);
}

void TFrmDespachosABM::mostrar()
{
    m_nro->setText(m_d.Despacho);
    // A date edit cannot be empty, so a dispatch without a date shows today, and that is the date
    // leerCampos reads back.
    m_oficializacion->setDate(m_d.FOficializacion.isValid() ? m_d.FOficializacion : QDate::currentDate());
    m_via->setCurrentText(m_d.Via);
    // A draft brings the customs office id. A stored dispatch has just the name, which is looked
    // up in the combo; if it is not listed the blank entry stays and leerCampos keeps the loaded
    // name.
    if (m_idAduana != 0)
        ubicar(m_aduana, m_idAduana);
    else if (!m_d.Aduana.isEmpty() && m_aduana->findText(m_d.Aduana) >= 0)
        m_aduana->setCurrentIndex(m_aduana->findText(m_d.Aduana));
    ubicar(m_divisa, QString(m_d.Divisa));
    m_cotizacion->setValue(m_d.Cotizacion);
    // A country the table does not list is kept by its code.
    if (m_d.IdOrigen != 0 && m_origen->findData(qint64(m_d.IdOrigen)) < 0)
        m_origen->addItem(QString::number(m_d.IdOrigen), qint64(m_d.IdOrigen));
    ubicar(m_origen, qint64(m_d.IdOrigen));
    ubicar(m_proveedor, qint64(m_d.IdProveedor));
    ubicar(m_despachante, qint64(m_d.IdDespachante));
}

// Proposes a rate for the chosen currency only while the rate is 0. With 950.5 in the box,
// switching currency leaves 950.5, so a loaded or typed rate is not overwritten.
void TFrmDespachosABM::elegirDivisa(int indice)
{
    const QString codigo = m_divisa->itemData(indice).toString();
    if (codigo.isEmpty() || m_cotizacion->value() != 0 || !GanchosDespachos::cotizacionDivisa)
        return;
    m_cotizacion->setValue(GanchosDespachos::cotizacionDivisa(codigo.at(0)));
}

// Overwrites only the fields the form shows. The caller passes a copy of m_d, so the rest, the
// dispatch id among them, keep their loaded values.
void TFrmDespachosABM::leerCampos(TRDespacho& d, qint64& idAduana) const
{
    d.Despacho = m_nro->text().trimmed().toUpper();
    d.FOficializacion = m_oficializacion->date();
    d.Via = m_via->currentText().trimmed();
    idAduana = m_aduana->currentData().toLongLong();
    // With the blank entry selected the loaded name is kept, so an office missing from the list is
    // not lost on saving.
    d.Aduana = idAduana != 0 ? m_aduana->currentText() : m_d.Aduana;
    const QString divisa = m_divisa->currentData().toString();
    // No currency is stored as a null character; at(0) on an empty string would be invalid.
    d.Divisa = divisa.isEmpty() ? QChar() : divisa.at(0);
    d.Cotizacion = m_cotizacion->value();
    d.IdOrigen = qint16(m_origen->currentData().toInt());
    d.IdProveedor = m_proveedor->currentData().toInt();
    d.NombreProveedor = d.IdProveedor != 0 ? m_proveedor->currentText() : QString();
    d.IdDespachante = m_despachante->currentData().toInt();
}

// Saves the form and returns whether it may close. It does not close the dialog itself; the
// button's handler does that.
bool TFrmDespachosABM::aceptar()
{
    if (!m_ok)
        return false;
    // Works on copies, so a failed save leaves m_d and m_idAduana as they were loaded.
    TRDespacho d = m_d;
    qint64 idAduana = m_idAduana;
    leerCampos(d, idAduana);
    // A record with id 0 counts as changed even if it equals the snapshot, so a new dispatch is
    // always written. When nothing changed the write is skipped and the result is still true.
    const bool cambio = !(d == m_original) || idAduana != m_idAduanaOriginal || d.IdDespacho == 0;
    if (m_idCompTmp != 0) {
        if (cambio && !GanchosDespachos::grabarBorrador(m_idCompTmp, d, idAduana))
            return false;
    } else if (cambio && !GuardaDespacho(d)) {
        return false;
    }
    // EditarDespacho takes the id it returns from m_d, so the saved copy must be put back here.
    m_d = d;
    m_idAduana = idAduana;
    return true;
}

// Deletes a stored dispatch. Drafts and unsaved records are ignored, and PuedeEliminarDespacho is
// asked before the user is, so no confirmation appears for a dispatch that cannot be deleted.
void TFrmDespachosABM::borrar()
{
    if (m_idCompTmp != 0 || m_d.IdDespacho == 0 || !PuedeEliminarDespacho(m_d))
        return;
    if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar Despacho : ") + m_d.Despacho + QStringLiteral(" ?")))
        return;
    // Closing with reject makes EditarDespacho return cancel and id 0, so the caller is not left
    // holding a deleted id.
    if (EliminaDespacho(m_d.IdDespacho))
        reject();
}

int EditarDespacho(int& IdDespacho)
{
    GuardaEnterComoTab enterComoTab(true);
    TFrmDespachosABM form(IdDespacho, 0);
    if (form.exec() != QDialog::Accepted) {
        IdDespacho = 0;
        return mrCancel;
    }
    IdDespacho = form.despacho().IdDespacho;
    return mrOk;
}

int AbrirDespachosABM(qint64 IdCompTmp)
{
    if (!GanchosDespachos::leerBorrador)
        return mrNone;
    GuardaEnterComoTab enterComoTab(true);
    TFrmDespachosABM form(0, IdCompTmp);
    // If the draft's data could not be read, the form is dropped without being shown.
    if (!form.ok())
        return mrNone;
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// ---- The browser ------------------------------------------------------------------------------

TFrmDespachosMuestra::TFrmDespachosMuestra(const QString& titulo, int idArticulo, QWidget* padre)
    : QDialog(padre)
    , m_idArticulo(idArticulo)
{
    setObjectName(QStringLiteral("FrmDespachosMuestra"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Despachos disponibles") : titulo);
    auto* raiz = new QVBoxLayout(this);
    auto* cab = new QHBoxLayout;
    m_busqueda = new QLineEdit(this);
    m_busqueda->setMaxLength(40);
    m_articulo = new QLineEdit(this);
    m_articulo->setReadOnly(true);
    // Display only: the article is changed with the button beside it, so the box is left out of
    // the focus order.
    m_articulo->setFocusPolicy(Qt::NoFocus);
    auto* elegir = new QToolButton(this);
    elegir->setText(QStringLiteral("..."));
    m_activos = new QCheckBox(QStringLiteral("Filtra solo Actívos"), this);
    cab->addWidget(new QLabel(QStringLiteral("Despacho :"), this));
    cab->addWidget(m_busqueda, 1);
    cab->addWidget(new QLabel(QStringLiteral("Artículo :"), this));
    cab->addWidget(m_articulo, 2);
    cab->addWidget(elegir);
    cab->addWidget(m_activos);
    raiz->addLayout(cab);
    m_modelo = new QStandardItemModel(this);
    m_grilla = new QTableView(this);
    m_grilla->setModel(m_modelo);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->setAlternatingRowColors(true);
    m_grilla->verticalHeader()->hide();
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(m_grilla, 1);
    auto* pie = new QHBoxLayout;
    auto* nuevo = new QPushButton(QStringLiteral("&Nuevo"), this);
    auto* interno = new QPushButton(QStringLiteral("[F7] Mercado interno"), this);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_estado = new QLabel(this);
    pie->addWidget(nuevo);
    pie->addWidget(m_estado, 1);
    pie->addWidget(interno);
    pie->addWidget(aceptar);
    pie->addWidget(cancelar);
    raiz->addLayout(pie);
    for (QPushButton* b : { nuevo, interno, aceptar, cancelar })
        b->setAutoDefault(false);
    connect(m_busqueda, &QLineEdit::returnPressed, this, &TFrmDespachosMuestra::buscar);
    connect(m_activos, &QCheckBox::toggled, this, &TFrmDespachosMuestra::buscar);
    connect(nuevo, &QPushButton::clicked, this, [this] { editar(0); });
    // A double click opens the row for editing; choosing it takes Aceptar or F2.
    connect(m_grilla, &QTableView::doubleClicked, this, [this] { editar(idActual()); });
    // Closes with a result code of its own, distinct from accepted and rejected, which
    // AbrirDespachosMuestra passes on to its caller.
    connect(interno, &QPushButton::clicked, this, [this] { done(kMercadoInterno); });
    connect(aceptar, &QPushButton::clicked, this, [this] {
        // Without a current row the button does nothing and the browser stays open.
        if (idActual() != 0)
            accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(elegir, &QToolButton::clicked, this, [this] {
        // The categories chosen first narrow the article picker. Cancelling either step leaves the
        // article filter and the list unchanged.
        QString rubrosIn, rango;
        if (AbrirRubrosDeArticulos(rubrosIn, rango) != mrOk)
            return;
        TRArticulo a;
        TSOBTiposArticulos tipos;
        tipos.incluir(1);
        if (AbrirArticulosMuestra(
                ArtOrdXDescripcion, kTipoPrecioPreguntar, rubrosIn, tipos, true, true, false, a)
                != mrOk
            || a.IdArticulo == 0)
            return;
        setArticulo(a.IdArticulo);
        m_activos->setChecked(true);
        buscar();
    });
    setArticulo(idArticulo);
    aplicarSkin(this);
    resize(860, 460);
}

// Sets the article filter and its caption but does not refresh the list; buscar has to follow. Id
// 0 leaves the caption empty.
void TFrmDespachosMuestra::setArticulo(int idArticulo)
{
    m_idArticulo = idArticulo;
    TRArticulo a;
    if (idArticulo != 0 && LeerArticulo(LeerArtXId, idArticulo, a))
        m_articulo->setText(a.Codigo + QStringLiteral(" - ") + a.Descripcion);
    else
        m_articulo->clear();
}

bool TFrmDespachosMuestra::soloActivos() const
{
    return m_activos->isChecked();
}

// The search text applies to this listing alone, while the article and the active filter stay in
// force for the next one.
void TFrmDespachosMuestra::buscar()
{
    mostrarFilas(ListaDespachos(m_busqueda->text(), m_idArticulo, soloActivos()));
    m_busqueda->clear();
}

void TFrmDespachosMuestra::mostrarFilas(const QList<TFilaDespacho>& filas)
{
    // Read before the model is cleared, because clearing it also loses the current row.
    const int anterior = idActual();
    // clear() removes the headers and columns too, so the labels are set again here and the widths
    // after filling.
    m_modelo->clear();
    m_modelo->setHorizontalHeaderLabels({ QStringLiteral("Despacho"), QStringLiteral("Origen"),
        QStringLiteral("F.Ofic"), QStringLiteral("Proveedor"), QStringLiteral("Aduana"),
        QStringLiteral("Stock"), QStringLiteral("Activo") });
    int actual = 0;
    for (const TFilaDespacho& f : filas) {
        QList<QStandardItem*> fila { new QStandardItem(f.Despacho), new QStandardItem(f.Origen),
            new QStandardItem(f.FOficializacion.toString(QStringLiteral("dd/MM/yy"))),
            new QStandardItem(f.NombreProveedor), new QStandardItem(f.Aduana),
            new QStandardItem(QLocale().toString(f.Stock, 'f', 2)), new QStandardItem(f.Activo) };
        // The id travels in a data role of the first column, out of sight. idActual and
        // AbrirDespachosMuestra read the same role, so the three must change together.
        fila.first()->setData(f.IdDespacho, Qt::UserRole + 1);
        fila.at(5)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Taken before the append, rowCount is the index this row is about to get: with 3 rows
        // present, the match becomes row 3. If the earlier dispatch is no longer listed, row 0 is
        // selected.
        if (f.IdDespacho == anterior)
            actual = m_modelo->rowCount();
        m_modelo->appendRow(fila);
    }
    for (const auto& [columna, ancho] :
        { std::pair { 0, 150 }, { 1, 110 }, { 2, 70 }, { 3, 170 }, { 4, 120 }, { 5, 80 } })
        m_grilla->setColumnWidth(columna, ancho);
    if (m_modelo->rowCount() > 0)
        m_grilla->selectRow(actual);
    m_estado->setText(QStringLiteral("Despachos mostrados : ") + QString::number(m_modelo->rowCount()));
}

int TFrmDespachosMuestra::filas() const
{
    return m_modelo->rowCount();
}

// Id of the dispatch in the current row, or 0 when there is none, as with an empty list; callers
// treat 0 as "nothing to accept".
int TFrmDespachosMuestra::idActual() const
{
    const QModelIndex i = m_grilla->currentIndex();
    return i.isValid() ? m_modelo->index(i.row(), 0).data(Qt::UserRole + 1).toInt() : 0;
}

// Opens the form and lists again. For a new dispatch saved as 57, id comes back as 57 and the
// search box gets its number, so the list narrows to it. Cancelling a new one leaves the list
// alone. After cancelling or deleting an existing one id is 0, so the original id is tried; if it
// can no longer be read, the box is left as it is.
void TFrmDespachosMuestra::editar(int idDespacho)
{
    int id = idDespacho;
    if (EditarDespacho(id) != mrOk && idDespacho == 0)
        return;
    // The saved dispatch, found by its number.
    TRDespacho d;
    if (LeerDespacho(id != 0 ? id : idDespacho, d))
        m_busqueda->setText(d.Despacho);
    buscar();
}

void TFrmDespachosMuestra::keyPressEvent(QKeyEvent* e)
{
    // F2 and F7 do the same as their buttons; every other key, Escape included, goes to QDialog.
    switch (e->key()) {
    case Qt::Key_F2:
        if (idActual() != 0)
            accept();
        return;
    case Qt::Key_F7:
        done(kMercadoInterno);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

int AbrirDespachosMuestra(const QString& Titulo, bool PorArticulo, int IdArticulo, int& IdDespacho)
{
    // False here, where the form passes true: the search box starts its listing on Enter.
    GuardaEnterComoTab enterComoTab(false);
    // Asking for an article without giving its id falls back to the unfiltered list.
    const bool porArticulo = PorArticulo && IdArticulo != 0;
    TFrmDespachosMuestra form(Titulo, porArticulo ? IdArticulo : 0);
    // Signals are blocked because ticking the box would already run buscar, and the list would be
    // read twice.
    form.casillaActivos()->blockSignals(true);
    form.casillaActivos()->setChecked(porArticulo);
    form.casillaActivos()->blockSignals(false);
    form.buscar();
    // The list is read before the dialog is shown, so an empty one ends with a message and no
    // window.
    if (form.filas() == 0) {
        MsjInfo(porArticulo ? QStringLiteral("No se encuentran Despachos Activos.")
                            : QStringLiteral("No se encuentran Despachos disponibles."));
        IdDespacho = 0;
        return mrNone;
    }
    // Puts the cursor on the dispatch the caller already had. If it is not listed, the first row
    // chosen by mostrarFilas stays selected.
    for (int r = 0; r < form.filas(); ++r)
        if (form.grilla()->model()->index(r, 0).data(Qt::UserRole + 1).toInt() == IdDespacho)
            form.grilla()->selectRow(r);
    const int resultado = form.exec();
    if (resultado == QDialog::Accepted) {
        IdDespacho = form.idActual();
        return mrOk;
    }
    IdDespacho = 0;
    return resultado == TFrmDespachosMuestra::kMercadoInterno ? TFrmDespachosMuestra::kMercadoInterno
                                                              : mrCancel;
}
