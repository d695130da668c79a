/*
 * Screens for the suppliers of an article and the codes they give it: a tab that edits both, a
 * dialog that finds an article by a supplier's code, and a dialog that picks one of an article's
 * codes. Their tables are made by lista and read through dato, with the row's id in column 0,
 * hidden from the user. In the tab and the picker a change of supplier row reopens the codes list
 * for that supplier. The search dialog gathers a company and an article in its own records, which
 * reach the caller only on OK.
 */
#include "ArticulosProveedores.h"

#include "DlgComun.h"
#include "DtModArticulos.h"
#include "Empresas.h"
#include "EmpresasCodigo.h"
#include "EmpresasMuestra.h"
#include "Linea.h"
#include "ProveedoresArticulos.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Class filter handed to both ways of choosing a company, by code in the tab and by browsing in
// the search dialog.
const SetOfClasesEmpresas kProveedores { 'P' };

// A read-only table with whole single rows. The model is set here, so the selection model already
// exists on return and callers can connect to it at once; setting another model later would leave
// those connections behind.
QTableView* lista(QSqlQueryModel* modelo, const QString& nombre, QWidget* padre)
{
    auto* v = new QTableView(padre);
    v->setObjectName(nombre);
    v->setModel(modelo);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setStretchLastSection(true);
    return v;
}

// A view without a current row gives row -1, which becomes an empty QVariant here. Callers convert
// it to id 0 or to an empty text, and that is how they recognise "nothing selected".
QVariant dato(const QSqlQueryModel* m, int fila, int columna)
{
    return fila < 0 ? QVariant() : m->index(fila, columna).data();
}

} // namespace

// ---- Suppliers tab ------------------------------------------------------------------------------

TWidArticulosProveedores::TWidArticulosProveedores(QWidget* padre)
    : QWidget(padre)
    , m_proveedores(new QSqlQueryModel(this))
    , m_codigos(new QSqlQueryModel(this))
    , m_listaProveedores(lista(m_proveedores, QStringLiteral("GrdProveedores"), this))
    , m_listaCodigos(lista(m_codigos, QStringLiteral("GrdCodigos"), this))
    , m_grupoCodigos(new QGroupBox(QStringLiteral("Códigos de Proveedor"), this))
    , m_nuevoCodigo(new QPushButton(QStringLiteral("&Nuevo Código"), this))
    , m_eliminaCodigo(new QPushButton(QStringLiteral("&Elimina"), this))
    , m_eliminaProveedor(new QPushButton(QStringLiteral("&Eliminar"), this))
{
    setObjectName(QStringLiteral("WidArticulosProveedores"));
    auto* nuevo = new QPushButton(QStringLiteral("&Nuevo"), this);
    nuevo->setObjectName(QStringLiteral("BtnNuevoProveedor"));
    m_eliminaProveedor->setObjectName(QStringLiteral("BtnEliminarProveedor"));
    m_nuevoCodigo->setObjectName(QStringLiteral("BtnNuevoCodigo"));
    m_eliminaCodigo->setObjectName(QStringLiteral("BtnEliminaCodigo"));
    m_grupoCodigos->setObjectName(QStringLiteral("GrpCodigos"));
    for (QPushButton* b : { nuevo, m_eliminaProveedor, m_nuevoCodigo, m_eliminaCodigo })
        b->setAutoDefault(false);

    auto* grupoProv = new QGroupBox(QStringLiteral("Proveedores"), this);
    auto* lp = new QVBoxLayout(grupoProv);
    lp->addWidget(m_listaProveedores, 1);
    auto* bp = new QHBoxLayout;
    bp->addWidget(nuevo);
    bp->addWidget(m_eliminaProveedor);
    bp->addStretch(1);
    lp->addLayout(bp);
    auto* lc = new QVBoxLayout(m_grupoCodigos);
    lc->addWidget(m_listaCodigos, 1);
    auto* bc = new QHBoxLayout;
    bc->addWidget(m_nuevoCodigo);
    bc->addWidget(m_eliminaCodigo);
    bc->addStretch(1);
    lc->addLayout(bc);
    auto* principal = new QHBoxLayout(this);
    principal->addWidget(grupoProv, 3);
    principal->addWidget(m_grupoCodigos, 2);

    connect(nuevo, &QPushButton::clicked, this, [this] { nuevoProveedor(); });
    connect(m_eliminaProveedor, &QPushButton::clicked, this, [this] { eliminarProveedor(); });
    connect(m_nuevoCodigo, &QPushButton::clicked, this, [this] { nuevoCodigo(); });
    connect(m_eliminaCodigo, &QPushButton::clicked, this, [this] { eliminarCodigo(); });
    // Keeps the right list in step with the left one, whether the row was changed by the user or
    // by irAProveedor.
    connect(m_listaProveedores->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { reabrirCodigos(); });
    // Unusable until setArticulo brings an article with an id.
    setEnabled(false);
}

// Id 0 stands for no article: the tab is disabled and both lists are emptied. The code is kept
// because adding a supplier or a supplier's code passes it along with the id.
void TWidArticulosProveedores::setArticulo(qint64 idArticulo, const QString& codigo)
{
    m_idArticulo = idArticulo;
    m_codigo = codigo;
    setEnabled(idArticulo != 0);
    reabrirProveedores();
}

// Reloads the suppliers, goes to the first one and then reloads the codes. Needed after anything
// that changes the supplier list; for a change in the codes alone reabrirCodigos is enough and
// keeps the supplier row.
void TWidArticulosProveedores::reabrirProveedores()
{
    if (m_idArticulo == 0)
        m_proveedores->clear();
    else
        AbrirProveedoresArticulo(m_proveedores, m_idArticulo);
    // clear() leaves a model without columns, so hiding the id and naming the headings is done
    // again at each reopening, after the data is in.
    m_listaProveedores->setColumnHidden(0, true);
    m_proveedores->setHeaderData(1, Qt::Horizontal, QStringLiteral("Cod."));
    m_proveedores->setHeaderData(2, Qt::Horizontal, QStringLiteral("Proveedor"));
    m_listaProveedores->resizeColumnToContents(1);
    m_eliminaProveedor->setEnabled(cantidadProveedores() > 0);
    irAProveedor(0);
    // Called even though irAProveedor may already have caused it: with no suppliers there is no
    // row to move to, and the codes of the previous article would stay on screen.
    reabrirCodigos();
}

// Shows the codes of the current supplier, or none when there is no supplier row. Title and
// buttons are worked out from the new contents, so they have to follow the query.
void TWidArticulosProveedores::reabrirCodigos()
{
    const qint64 proveedor = proveedorActual();
    if (proveedor == 0)
        m_codigos->clear();
    else
        AbrirCodigosProveedorArticulo(m_codigos, m_idArticulo, proveedor);
    m_listaCodigos->setColumnHidden(0, true);
    m_codigos->setHeaderData(1, Qt::Horizontal, QStringLiteral("Código Proveedor"));
    const QString codEmp = dato(m_proveedores, m_listaProveedores->currentIndex().row(), 1).toString().trimmed();
    // The supplier is named only when it has codes: supplier "0012" with two codes gives "Códigos
    // de Proveedor 0012", and without codes the title stays plain.
    m_grupoCodigos->setTitle(cantidadCodigos() > 0 ? QStringLiteral("Códigos de Proveedor ") + codEmp
                                                   : QStringLiteral("Códigos de Proveedor"));
    m_nuevoCodigo->setEnabled(cantidadProveedores() > 0);
    m_eliminaCodigo->setEnabled(cantidadCodigos() > 0);
    // Gives "Elimina" a row to act on without overriding one that is already current.
    if (cantidadCodigos() > 0 && !m_listaCodigos->currentIndex().isValid())
        m_listaCodigos->setCurrentIndex(m_codigos->index(0, 1));
}

int TWidArticulosProveedores::cantidadProveedores() const
{
    return m_proveedores->rowCount();
}

int TWidArticulosProveedores::cantidadCodigos() const
{
    return m_codigos->rowCount();
}

// Rows out of range are ignored, so callers may pass 0 for an empty list or a row remembered as
// -1.
void TWidArticulosProveedores::irAProveedor(int fila)
{
    if (fila >= 0 && fila < cantidadProveedores())
        m_listaProveedores->setCurrentIndex(m_proveedores->index(fila, 1));
}

// 0 when no supplier is current; reabrirCodigos and eliminarProveedor test for that.
qint64 TWidArticulosProveedores::proveedorActual() const
{
    return dato(m_proveedores, m_listaProveedores->currentIndex().row(), 0).toLongLong();
}

QString TWidArticulosProveedores::codigoActual() const
{
    return dato(m_codigos, m_listaCodigos->currentIndex().row(), 1).toString().trimmed();
}

void TWidArticulosProveedores::nuevoProveedor()
{
    if (m_idArticulo == 0)
        return;
    // A cancelled prompt and a company without an id are both treated as no choice.
    TREmpresa e;
    if (AbrirEmpresasCodigo(QStringLiteral("Seleccione un Proveedor"), e, false, kProveedores) != mrOk
        || e.IdEmpresa == 0)
        return;
    agregarProveedor(e.IdEmpresa);
}

// On failure it returns false and leaves the lists as they were. On success the reload puts the
// selection on the first supplier, which need not be the one just added.
bool TWidArticulosProveedores::agregarProveedor(qint64 idProveedor)
{
    if (!AgregarProveedorArticulo(m_idArticulo, idProveedor, m_codigo))
        return false;
    reabrirProveedores();
    return true;
}

void TWidArticulosProveedores::nuevoCodigo()
{
    if (cantidadProveedores() == 0)
        return;
    QString codigo;
    // The prompt is given kLargoCodigoProv as the length limit of the code.
    if (AbrirLineaConLargo(QStringLiteral("Ingrese nuevo Código producto del Preveedor"), codigo, kLargoCodigoProv, true)
        != mrOk)
        return;
    agregarCodigo(codigo);
}

bool TWidArticulosProveedores::agregarCodigo(const QString& codigo)
{
    // The row is noted before the insert and restored after it. It still means the same supplier,
    // because only the codes list is reopened in between.
    const int fila = m_listaProveedores->currentIndex().row();
    if (!AgregarCodigoProveedorArticulo(m_idArticulo, proveedorActual(), m_codigo, codigo))
        return false;
    reabrirCodigos();
    irAProveedor(fila);
    return true;
}

void TWidArticulosProveedores::eliminarCodigo()
{
    const int fila = m_listaCodigos->currentIndex().row();
    if (fila < 0)
        return;
    if (!ConfirmaSiNo(QStringLiteral("Seguro de borrar Código de Proveedor \"") + codigoActual() + u'"'))
        return;
    // Deletes by the id in the hidden column, not by the code text shown in the question.
    BorrarCodigoProveedorArticulo(dato(m_codigos, fila, 0).toLongLong());
    reabrirCodigos();
}

void TWidArticulosProveedores::eliminarProveedor()
{
    const qint64 proveedor = proveedorActual();
    if (proveedor == 0)
        return;
    if (!ConfirmaSiNo(
            QStringLiteral("Seguro de eliminar la realación con el  Proveedor \"") + codigoActual() + u'"'))
        return;
    BorrarProveedorArticulo(m_idArticulo, proveedor);
    // The supplier list itself has changed, so both lists are reloaded and the selection returns
    // to the first row.
    reabrirProveedores();
}

// ---- Supplier-code search -----------------------------------------------------------------------

namespace {

// Leaving the company box looks the company up, leaving the code box runs the search, and each row
// the user stands on becomes the article. The accept button's enabled state carries the progress
// between these steps and is read by validar and keyPressEvent.
class TFrmArticulosCodigoProveedor : public DialogoBase {
public:
    TFrmArticulosCodigoProveedor(const TREmpresa& emp, const TRArticulo& art)
        : DialogoBase(PropietarioDialogo(), false)
        , Emp(emp)
        , Art(art)
        , m_codEmpresa(new QLineEdit(this))
        , m_nomEmpresa(new QLineEdit(this))
        , m_codProv(new QLineEdit(this))
        , m_similares(new QCheckBox(QStringLiteral("Buscar Similares"), this))
        , m_modelo(new QSqlQueryModel(this))
        , m_lista(lista(m_modelo, QStringLiteral("GrdCodigos"), this))
        , m_codArticulo(new QLineEdit(this))
        , m_descArticulo(new QLineEdit(this))
        , m_barra(new QStatusBar(this))
    {
        setObjectName(QStringLiteral("FrmArticulosCodigoProveedor"));
        setWindowTitle(QStringLiteral("Ingrese Código de Empresa"));
        m_codEmpresa->setObjectName(QStringLiteral("EdtCodEmpresa"));
        m_codEmpresa->setMaxLength(10);
        m_nomEmpresa->setObjectName(QStringLiteral("EdtNomEmpresa"));
        m_codProv->setObjectName(QStringLiteral("EdtCodProv"));
        m_codProv->setMaxLength(20);
        m_similares->setObjectName(QStringLiteral("ChkSimilares"));
        m_codArticulo->setObjectName(QStringLiteral("EdtCodArticulo"));
        m_descArticulo->setObjectName(QStringLiteral("EdtDescArticulo"));
        m_barra->setObjectName(QStringLiteral("StatusBar"));
        m_barra->setSizeGripEnabled(false);
        for (QLineEdit* e : { m_nomEmpresa, m_codArticulo, m_descArticulo }) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        auto* buscar = new QPushButton(QStringLiteral("&Buscar [F3]"), this);
        buscar->setObjectName(QStringLiteral("BtnBuscar"));
        buscar->setAutoDefault(false);
        // Without focus on click, pressing the button does not take the cursor out of the box
        // being edited, so a half-typed company code is not looked up first.
        buscar->setFocusPolicy(Qt::NoFocus);

        auto* campos = new QGridLayout;
        campos->addWidget(new QLabel(QStringLiteral("   Código Proveedor:"), this), 0, 0);
        campos->addWidget(m_codEmpresa, 0, 1);
        campos->addWidget(m_nomEmpresa, 0, 2);
        campos->addWidget(buscar, 0, 3);
        campos->addWidget(new QLabel(QStringLiteral("   Código Atrículo Proveedor:"), this), 1, 0);
        campos->addWidget(m_codProv, 1, 1);
        campos->addWidget(m_similares, 1, 2);
        campos->addWidget(new QLabel(QStringLiteral("Código Atrículo Sistema:"), this), 2, 0);
        campos->addWidget(m_codArticulo, 2, 1);
        campos->addWidget(m_descArticulo, 2, 2, 1, 2);
        campos->setColumnStretch(2, 1);
        m_cuerpo->addLayout(campos);
        m_cuerpo->addWidget(m_lista, 1);
        m_cuerpo->addWidget(m_barra);
        m_cuerpo->addLayout(m_filaBotones);
        // The status bar sits above the buttons, as the one line of news the dialog gives.
        botonAceptar()->setEnabled(false);

        if (Emp.IdEmpresa != 0) {
            m_codEmpresa->setText(Emp.Codigo.trimmed());
            m_nomEmpresa->setText(Emp.Nombre.trimmed());
        }
        // editingFinished comes on Enter and also when the box loses focus, so both handlers must
        // bear being called again with nothing changed.
        connect(m_codEmpresa, &QLineEdit::editingFinished, this, [this] { dejarEmpresa(); });
        connect(m_codProv, &QLineEdit::editingFinished, this, [this] { buscarCodigo(); });
        connect(m_similares, &QCheckBox::clicked, this, [this] { buscarCodigo(); });
        connect(buscar, &QPushButton::clicked, this, [this] { buscarEmpresa(); });
        connect(m_lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { tomarFila(i.row()); });
        resize(720, 420);
    }

    // Working copies of the caller's records; AbrirArticulosCodigoProveedor copies them back after
    // OK, so cancelling changes nothing outside.
    TREmpresa Emp;
    TRArticulo Art;

protected:
    // The button alone is not enough: buscarEmpresa enables it once a supplier is chosen, when
    // there may be no article yet.
    bool validar() override { return botonAceptar()->isEnabled() && Art.IdArticulo != 0; }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
            buscarEmpresa();
            return;
        }
        // Swallows the accept key while the button is disabled, so the keyboard cannot do what the
        // mouse cannot.
        if (e->key() == Qt::Key_F2 && !botonAceptar()->isEnabled())
            return;
        DialogoBase::keyPressEvent(e);
    }

private:
    // Turns the typed code into Emp. An empty box means no company; an unknown code clears Emp,
    // disables accepting and says so in the status bar. The search does not run from here, but its
    // key includes the company id, so leaving the code box again repeats it for the new company.
    void dejarEmpresa()
    {
        m_barra->clearMessage();
        const QString codigo = m_codEmpresa->text().trimmed();
        if (codigo.isEmpty()) {
            LimpiaREmpresa(Emp);
            m_nomEmpresa->clear();
            return;
        }
        // Same company as before: no need to read it again, and the cursor is not sent to the code
        // box on every pass.
        if (codigo == Emp.Codigo.trimmed() && Emp.IdEmpresa != 0)
            return;
        TREmpresa e;
        if (LeerEmpresa(LeerEmpXCodigo, codigo, e)) {
            Emp = e;
            m_codEmpresa->setText(e.Codigo.trimmed());
            m_nomEmpresa->setText(e.Nombre.trimmed());
            m_codProv->setFocus();
            return;
        }
        LimpiaREmpresa(Emp);
        botonAceptar()->setEnabled(false);
        m_nomEmpresa->clear();
        m_barra->showMessage(QStringLiteral("La Empresa \"") + codigo + QStringLiteral("\" no existe"));
    }

    void buscarEmpresa()
    {
        TREmpresa e;
        if (AbrirEmpresasMuestra(QString(), EmpOrdXNombre, false, e, kProveedores) != mrOk || e.IdEmpresa == 0)
            return;
        // Emp is set before the box gets the code, so when the box is left later dejarEmpresa
        // finds the two equal and does nothing.
        Emp = e;
        botonAceptar()->setEnabled(true);
        m_codEmpresa->setText(e.Codigo.trimmed());
        m_nomEmpresa->setText(e.Nombre.trimmed());
        botonAceptar()->setFocus();
    }

    // Runs the search, dresses the columns and takes the first hit. An empty box does nothing and
    // leaves the earlier result in place.
    void buscarCodigo()
    {
        const QString texto = m_codProv->text().trimmed();
        if (texto.isEmpty())
            return;
        // Leaving the box again without a change keeps the list where the user moved it.
        const QString busqueda = texto + u'|' + QString::number(m_similares->isChecked()) + u'|'
            + QString::number(Emp.IdEmpresa);
        if (busqueda == m_ultimaBusqueda)
            return;
        // The key joins text, tick and company: "AB12" without similars for company 7 is
        // "AB12|0|7", and ticking the box makes it "AB12|1|7", a new search. It is stored before
        // the focus moves below, since losing the focus can bring the box's signal here a second
        // time.
        m_ultimaBusqueda = busqueda;
        m_barra->clearMessage();
        BuscarCodigoProveedor(m_modelo, texto, m_similares->isChecked(), Emp.IdEmpresa);
        const QStringList titulos { QStringLiteral("Id"), QStringLiteral("CodigoPropio"), QStringLiteral("Código Prov"),
            QStringLiteral("Descripción"), QStringLiteral("Proveedor") };
        for (int c = 0; c < titulos.size(); ++c)
            m_modelo->setHeaderData(c, Qt::Horizontal, titulos[c]);
        m_lista->setColumnHidden(0, true);
        // Columns in the order the user reads them: supplier, its code, the description, ours.
        QHeaderView* h = m_lista->horizontalHeader();
        // Only the visual order changes; data is still read by the model's numbers. From 0 1 2 3 4
        // the first move gives 0 4 1 2 3 and the second 0 4 2 3 1. As the positions are looked up
        // each time, repeating this after another search leaves the order alone.
        h->moveSection(h->visualIndex(4), 1);
        h->moveSection(h->visualIndex(1), 4);
        if (m_modelo->rowCount() == 0) {
            // An article from an earlier search must not survive a failed one, or it could still
            // be accepted.
            LimpiaRArticulo(Art);
            m_barra->showMessage(QStringLiteral("No se encuentra Códígo de proveedor \"") + texto + u'"');
            botonAceptar()->setEnabled(false);
            m_codArticulo->clear();
            m_descArticulo->clear();
            return;
        }
        // Column 2 because column 0 is hidden. The direct call that follows makes sure of the
        // article even if no row change is signalled.
        m_lista->setCurrentIndex(m_modelo->index(0, 2));
        tomarFila(0);
        botonAceptar()->setFocus();
    }

    // The guard covers the row of -1 that comes when the current index is lost.
    void tomarFila(int fila)
    {
        if (fila < 0 || fila >= m_modelo->rowCount())
            return;
        // Read into a local first, so that a failed read leaves Art and the two boxes as they
        // were, still matching each other.
        TRArticulo a;
        if (!LeerArticulo(LeerArtXId, m_modelo->index(fila, 0).data().toInt(), a))
            return;
        Art = a;
        m_codArticulo->setText(a.Codigo.trimmed());
        m_descArticulo->setText(a.Descripcion.trimmed());
        botonAceptar()->setEnabled(true);
    }

    QLineEdit* m_codEmpresa;
    QLineEdit* m_nomEmpresa;
    QLineEdit* m_codProv;
    QCheckBox* m_similares;
    QSqlQueryModel* m_modelo;
    // Declared after m_modelo on purpose: members are initialised in declaration order, and lista
    // needs the model already created.
    QTableView* m_lista;
    QLineEdit* m_codArticulo;
    QLineEdit* m_descArticulo;
    QStatusBar* m_barra;
    // Key of the last search made; empty until the first one, which therefore always runs.
    QString m_ultimaBusqueda;
};

// Picker with suppliers on the left and the current supplier's codes on the right; nothing is
// edited. It loads the suppliers in the constructor, so the caller can check that there are some
// before showing it.
class TFrmArticulosCodigoProveedorMuestra : public DialogoBase {
public:
    TFrmArticulosCodigoProveedorMuestra(const TRArticulo& art)
        : DialogoBase(PropietarioDialogo(), true)
        , m_idArticulo(art.IdArticulo)
        , m_proveedores(new QSqlQueryModel(this))
        , m_codigos(new QSqlQueryModel(this))
        , m_listaProveedores(lista(m_proveedores, QStringLiteral("GrdProveedores"), this))
        , m_listaCodigos(lista(m_codigos, QStringLiteral("GrdCodigos"), this))
    {
        setObjectName(QStringLiteral("FrmArticulosCodigoProveedorMuestra"));
        setWindowTitle(QStringLiteral("Ingrese Código de Empresa"));
        auto* titulo = new QLabel(art.Codigo.trimmed() + QStringLiteral(" - ") + art.Descripcion.trimmed(), this);
        titulo->setObjectName(QStringLiteral("LblArticulo"));
        QFont negrita = titulo->font();
        negrita.setBold(true);
        titulo->setFont(negrita);
        AbrirProveedoresArticulo(m_proveedores, m_idArticulo);
        m_listaProveedores->setColumnHidden(0, true);
        // Leaves only the supplier's code visible, since the heading below names column 1 alone.
        m_listaProveedores->setColumnHidden(2, true);
        m_proveedores->setHeaderData(1, Qt::Horizontal, QStringLiteral("Proveedores"));
        auto* listas = new QHBoxLayout;
        listas->addWidget(m_listaProveedores, 1);
        listas->addWidget(m_listaCodigos, 2);
        m_cuerpo->addWidget(titulo);
        m_cuerpo->addLayout(listas, 1);
        m_cuerpo->addLayout(m_filaBotones);
        connect(m_listaProveedores->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { reabrirCodigos(); });
        if (cantidadProveedores() > 0)
            m_listaProveedores->setCurrentIndex(m_proveedores->index(0, 1));
        // Needed when there are no suppliers and no row was set; the codes list gets its column
        // setup all the same.
        reabrirCodigos();
        resize(480, 320);
    }

    int cantidadProveedores() const { return m_proveedores->rowCount(); }
    // Empty when the supplier has no codes, so an OK does not guarantee a code.
    QString codigo() const { return dato(m_codigos, m_listaCodigos->currentIndex().row(), 1).toString().trimmed(); }

private:
    // Without a supplier row the id passed is 0. After a reload the first code becomes current, so
    // codigo has an answer without a click.
    void reabrirCodigos()
    {
        AbrirCodigosProveedorArticulo(m_codigos, m_idArticulo,
            dato(m_proveedores, m_listaProveedores->currentIndex().row(), 0).toLongLong());
        m_listaCodigos->setColumnHidden(0, true);
        m_codigos->setHeaderData(1, Qt::Horizontal, QStringLiteral("Código Proveedor"));
        if (m_codigos->rowCount() > 0)
            m_listaCodigos->setCurrentIndex(m_codigos->index(0, 1));
    }

    qint64 m_idArticulo;
    QSqlQueryModel* m_proveedores;
    QSqlQueryModel* m_codigos;
    QTableView* m_listaProveedores;
    QTableView* m_listaCodigos;
};

} // namespace

int AbrirArticulosCodigoProveedor(const QString& Caption, TREmpresa& Emp, TRArticulo& Art, int& Aux)
{
    Aux = 0;
    // The guard lives until the function returns, so it covers the whole time the dialog is open.
    GuardaEnterComoTab enterComoTab(true);
    auto* form = new TFrmArticulosCodigoProveedor(Emp, Art);
    if (!Caption.isEmpty())
        form->setWindowTitle(Caption);
    // The results are taken inside the callback, while the form still exists; the pointer is not
    // used after this call.
    return EjecutarYLiberar(form, [&](int resultado) {
        if (resultado == mrOk) {
            Emp = form->Emp;
            Art = form->Art;
        }
    });
}

int AbrirArticulosCodigoProveedorMuestra(qint64 Id_Articulo, QString& Codigo)
{
    // Cleared before any return, so the caller never keeps an old code when nothing is chosen.
    Codigo.clear();
    TRArticulo a;
    if (Id_Articulo == 0 || !LeerArticulo(LeerArtXId, Id_Articulo, a))
        return 0;
    GuardaEnterComoTab enterComoTab(true);
    auto* form = new TFrmArticulosCodigoProveedorMuestra(a);
    // With no suppliers there is nothing to pick: the form is deleted here, as it never reaches
    // EjecutarYLiberar, and the result is the same 0 as for an article that cannot be read.
    if (form->cantidadProveedores() == 0) {
        delete form;
        return 0;
    }
    return EjecutarYLiberar(form, [&](int resultado) {
        if (resultado == mrOk)
            Codigo = form->codigo();
    });
}
