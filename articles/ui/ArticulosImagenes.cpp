/*
 * Shows the stored pictures of an article in two places: a tab with a list and buttons to add and
 * remove, and a separate viewer that steps through them. Both keep a query model whose column 0 is
 * the picture id, move with a clamped irA, and pass the id to leerImagen, which returns an
 * in-memory image for the scaling frame. In the tab, changing the current row triggers the fetch,
 * and each change of article or of pictures goes through reabrir. The viewer has a single instance
 * and its opener waits in a local event loop.
 */
#include "ArticulosImagenes.h"

#include "DtModArticulos.h"
#include "ImagenesArticulos.h"
#include "qmkMensajes.h"

#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Fetches one picture into its temporary file, loads it and deletes the file: nothing of it stays
// on the workstation's disk.
QImage leerImagen(qint64 idImagen)
{
    QString archivo;
    // Id 0, a failed fetch and an undecodable file all give a null image, which the frame shows as
    // empty.
    if (idImagen == 0 || !LeerImagenArticuloXId(idImagen, archivo) || archivo.isEmpty())
        return {};
    QImage imagen(archivo);
    QFile::remove(archivo);
    return imagen;
}

// A frame that shows its picture fitted and centred, following its size.
class TMarcoImagen : public QLabel {
public:
    explicit TMarcoImagen(QWidget* padre)
        : QLabel(padre)
    {
        setAlignment(Qt::AlignCenter);
        // An explicit minimum takes precedence over the size hint of the current pixmap; without
        // it the frame could grow with the window but not shrink again.
        setMinimumSize(240, 180);
        setFrameShape(QFrame::StyledPanel);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    void setImagen(const QImage& imagen)
    {
        // The full-size image is kept and each resize scales from it, so repeated resizing does
        // not add up losses.
        m_imagen = imagen;
        ajustar();
    }
    bool vacio() const { return m_imagen.isNull(); }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        ajustar();
    }

private:
    void ajustar()
    {
        // Drops the pixmap still on the label, so that an empty image really leaves the frame
        // blank.
        if (m_imagen.isNull()) {
            clear();
            return;
        }
        // A 1000 x 500 picture in a 400 x 300 frame is drawn at 400 x 200.
        setPixmap(QPixmap::fromImage(
            m_imagen.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    QImage m_imagen;
};

QPushButton* botonNavegacion(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Inside a dialog, Enter would otherwise press a button the user did not aim at.
    b->setAutoDefault(false);
    b->setFixedWidth(40);
    return b;
}

} // namespace

// ---- Images tab ---------------------------------------------------------------------------------

TWidArticulosImagenes::TWidArticulosImagenes(QWidget* padre)
    : QWidget(padre)
    , m_modelo(new QSqlQueryModel(this))
    , m_lista(new QTableView(this))
    , m_imagen(new TMarcoImagen(this))
    , m_borrar(new QPushButton(QStringLiteral("Borrar Imagen"), this))
{
    setObjectName(QStringLiteral("WidArticulosImagenes"));
    m_lista->setObjectName(QStringLiteral("GrdImagenes"));
    m_lista->setModel(m_modelo);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->verticalHeader()->hide();
    m_lista->horizontalHeader()->setStretchLastSection(true);
    m_lista->setMaximumWidth(260);
    m_imagen->setObjectName(QStringLiteral("ImgArticulo"));

    auto* primero = botonNavegacion(QStringLiteral("|<"), QStringLiteral("BtnPrimero"), this);
    auto* anterior = botonNavegacion(QStringLiteral("<"), QStringLiteral("BtnAnterior"), this);
    auto* siguiente = botonNavegacion(QStringLiteral(">"), QStringLiteral("BtnSiguiente"), this);
    auto* ultimo = botonNavegacion(QStringLiteral(">|"), QStringLiteral("BtnUltimo"), this);
    auto* cargar = new QPushButton(QStringLiteral("Cargar Imagen de Artículo"), this);
    cargar->setObjectName(QStringLiteral("BtnCargarImagen"));
    m_borrar->setObjectName(QStringLiteral("BtnBorrarImagen"));
    for (QPushButton* b : { cargar, m_borrar })
        b->setAutoDefault(false);

    auto* tira = new QHBoxLayout;
    for (QPushButton* b : { primero, anterior, siguiente, ultimo })
        tira->addWidget(b);
    tira->addStretch(1);
    tira->addWidget(cargar);
    tira->addWidget(m_borrar);
    auto* centro = new QHBoxLayout;
    centro->addWidget(m_lista);
    centro->addWidget(m_imagen, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(centro, 1);
    principal->addLayout(tira);

    connect(primero, &QPushButton::clicked, this, [this] { irA(0); });
    // The ends need no check here, because irA clamps. With no current row filaActual is -1, and
    // both steps land on row 0.
    connect(anterior, &QPushButton::clicked, this, [this] { irA(filaActual() - 1); });
    connect(siguiente, &QPushButton::clicked, this, [this] { irA(filaActual() + 1); });
    connect(ultimo, &QPushButton::clicked, this, [this] { irA(cantidad() - 1); });
    connect(cargar, &QPushButton::clicked, this, [this] {
        const QString archivo = QFileDialog::getOpenFileName(this, QStringLiteral("Cargar Imagen de Artículo"),
            QString(), QStringLiteral("Jpeg (*.jpg *.jpeg);;PNG (*.png)"));
        if (!archivo.isEmpty())
            cargarArchivo(archivo);
    });
    connect(m_borrar, &QPushButton::clicked, this, [this] { borrarActual(); });
    // Must follow setModel, which gives the view a new selection model; a connection made to an
    // earlier one would be lost.
    connect(m_lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostrarActual(); });
    // Stays disabled until setArticulo brings a nonzero id.
    setEnabled(false);
}

TWidArticulosImagenes::~TWidArticulosImagenes() = default;

void TWidArticulosImagenes::setArticulo(qint64 idArticulo)
{
    m_idArticulo = idArticulo;
    setEnabled(idArticulo != 0);
    reabrir();
}

// Reloads the list for the current article and returns to row 0. It is the common path after a
// change of article, an added picture or a removed one.
void TWidArticulosImagenes::reabrir()
{
    if (m_idArticulo == 0)
        m_modelo->clear();
    else
        AbrirListaImagenesArticulo(m_modelo, m_idArticulo, true);
    // Repeated on each reload because a cleared model has no columns, and the hiding and the title
    // go with them. Column 2, the file name, is the one left in view.
    for (int c : { 0, 1, 3 })
        m_lista->setColumnHidden(c, true);
    m_modelo->setHeaderData(2, Qt::Horizontal, QStringLiteral("Archivo"));
    m_borrar->setEnabled(cantidad() > 0);
    irA(0);
    // On an empty list irA returns early and no row change is signalled, so this call is what
    // removes the previous article's picture.
    mostrarActual();
}

int TWidArticulosImagenes::cantidad() const
{
    return m_modelo->rowCount();
}

int TWidArticulosImagenes::filaActual() const
{
    // -1 when no row is current.
    return m_lista->currentIndex().row();
}

void TWidArticulosImagenes::irA(int fila)
{
    if (cantidad() == 0)
        return;
    // With 3 pictures, 3 becomes 2 and -1 becomes 0. The check for an empty list above is needed,
    // since the upper bound would be -1, below the lower one.
    fila = qBound(0, fila, cantidad() - 1);
    m_lista->setCurrentIndex(m_modelo->index(fila, 2));
}

bool TWidArticulosImagenes::hayImagen() const
{
    // m_imagen is declared as a plain QLabel, but the constructor always puts a TMarcoImagen
    // there, so the cast holds. The answer depends on a loaded picture, not on a selected row.
    return !static_cast<TMarcoImagen*>(m_imagen)->vacio();
}

void TWidArticulosImagenes::mostrarActual()
{
    auto* marco = static_cast<TMarcoImagen*>(m_imagen);
    // Emptied first, so a hidden tab, an empty list or a failed fetch never keeps showing the
    // picture of another row.
    marco->setImagen({});
    const int fila = filaActual();
    // Pictures travel from the server only for a tab the user can see.
    if (!isVisible() || fila < 0)
        return;
    marco->setImagen(leerImagen(m_modelo->index(fila, 0).data().toLongLong()));
}

// Each showing moves to the last picture. With three pictures and row 0 current, the move to row 2
// signals the change and fetches; with one picture the row stays 0, no signal comes, and the
// picture is fetched directly. The widget already counts as visible here, so mostrarActual does
// not turn back.
void TWidArticulosImagenes::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    const int antes = filaActual();
    irA(cantidad() - 1);
    // Moving fetched the picture already; staying on the row did not.
    if (filaActual() == antes)
        mostrarActual();
}

// False without an article or when storing fails; the list is then left alone.
bool TWidArticulosImagenes::cargarArchivo(const QString& archivo)
{
    if (m_idArticulo == 0 || !GuardarImagenArticulo(m_idArticulo, archivo))
        return false;
    reabrir();
    return true;
}

void TWidArticulosImagenes::borrarActual()
{
    const int fila = filaActual();
    // The question comes last, so it is asked only when there is a row to delete.
    if (cantidad() == 0 || fila < 0 || !ConfirmaSiNo(QStringLiteral("Seguro de eliminar Imagen ?")))
        return;
    BorrarImagenArticulo(m_modelo->index(fila, 0).data().toLongLong());
    reabrir();
}

// ---- Picture viewer -----------------------------------------------------------------------------

namespace {

class TFrmArticulosImagenesMuestra : public QDialog {
public:
    TFrmArticulosImagenesMuestra(qint64 idArticulo)
        : m_modelo(new QSqlQueryModel(this))
        , m_grupo(new QGroupBox(this))
        , m_imagen(new TMarcoImagen(m_grupo))
    {
        setObjectName(QStringLiteral("FrmArticulosImagenesMuestra"));
        setWindowTitle(QStringLiteral("Imagen"));
        // AbrirArticulosImagenesMuestra deletes the viewer itself after waiting, so closing must
        // not do it too.
        setAttribute(Qt::WA_DeleteOnClose, false);
        TRArticulo a;
        // If the article cannot be read, the plain title set above remains.
        if (LeerArticulo(LeerArtXId, idArticulo, a))
            setWindowTitle(QStringLiteral("Imagenes de Artículo ") + a.Codigo.trimmed() + QStringLiteral(" - ")
                + a.Descripcion.trimmed());
        AbrirListaImagenesArticulo(m_modelo, idArticulo, false);
        m_imagen->setObjectName(QStringLiteral("ImgArticulo"));
        m_grupo->setObjectName(QStringLiteral("GrpImagen"));
        auto* anterior = new QPushButton(QStringLiteral("<"), this);
        auto* siguiente = new QPushButton(QStringLiteral(">"), this);
        anterior->setObjectName(QStringLiteral("BtnAnterior"));
        siguiente->setObjectName(QStringLiteral("BtnSiguiente"));
        for (QPushButton* b : { anterior, siguiente }) {
            b->setAutoDefault(false);
            // A focused button would take the arrow keys for moving the focus; this way they reach
            // keyPressEvent.
            b->setFocusPolicy(Qt::NoFocus);
        }
        auto* enGrupo = new QVBoxLayout(m_grupo);
        enGrupo->addWidget(m_imagen, 1);
        auto* botones = new QHBoxLayout;
        botones->addStretch(1);
        botones->addWidget(anterior);
        botones->addWidget(siguiente);
        botones->addStretch(1);
        auto* principal = new QVBoxLayout(this);
        principal->addWidget(m_grupo, 1);
        principal->addLayout(botones);
        connect(anterior, &QPushButton::clicked, this, [this] { irA(m_fila - 1); });
        connect(siguiente, &QPushButton::clicked, this, [this] { irA(m_fila + 1); });
        resize(520, 460);
    }

    int cantidad() const { return m_modelo->rowCount(); }
    void irA(int fila)
    {
        if (cantidad() == 0)
            return;
        m_fila = qBound(0, fila, cantidad() - 1);
        // Rows count from 0 and the title from 1: row 1 of 3 reads "Imagen 2 de 3".
        m_grupo->setTitle(QStringLiteral("Imagen ") + QString::number(m_fila + 1) + QStringLiteral(" de ")
            + QString::number(cantidad()));
        m_imagen->setImagen(leerImagen(m_modelo->index(m_fila, 0).data().toLongLong()));
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Left) {
            irA(m_fila - 1);
            return;
        }
        if (e->key() == Qt::Key_Right) {
            irA(m_fila + 1);
            return;
        }
        // Other keys keep their usual dialog meaning, including Escape, which closes the viewer
        // and so ends the wait of its opener.
        QDialog::keyPressEvent(e);
    }

private:
    QSqlQueryModel* m_modelo;
    // Must stay ahead of m_imagen: members are built in declaration order, and the frame takes the
    // group box as its parent.
    QGroupBox* m_grupo;
    TMarcoImagen* m_imagen;
    int m_fila = -1;
};

// Becomes null by itself when the viewer is deleted, so none of the exits has to reset it.
QPointer<TFrmArticulosImagenesMuestra> visorAbierto;

} // namespace

bool ArticulosImagenesMuestraAbierto()
{
    return !visorAbierto.isNull();
}

void AbrirArticulosImagenesMuestra(qint64 Id_Articulo)
{
    // The local event loop below lets the user ask for pictures again during the wait; such a
    // second call returns at once.
    if (Id_Articulo == 0 || visorAbierto)
        return;
    auto* visor = new TFrmArticulosImagenesMuestra(Id_Articulo);
    visorAbierto = visor;
    if (visor->cantidad() == 0) {
        // Deleted before the message, so no viewer counts as open while the message is up.
        delete visor;
        MsjInfo(QStringLiteral("Artículo sin Images"));
        return;
    }
    visor->irA(0);
    visor->show();
    // The viewer is not modal: other windows stay usable while this call waits for it to close.
    QEventLoop espera;
    QObject::connect(visor, &QDialog::finished, &espera, &QEventLoop::quit);
    // Had the viewer already closed, finished would have been emitted before the loop started and
    // nothing would end the wait.
    if (visor->isVisible())
        espera.exec();
    delete visor;
}
