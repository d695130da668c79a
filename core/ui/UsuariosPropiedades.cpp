/*
 * Builds and runs the modal form that edits one user. The row is read into m_leido and copied to
 * m_fila; the controls write to m_fila through their signals, and cambio refreshes the derived
 * boxes and enables Aceptar while the two copies differ. grabar hands both copies to
 * GrabarUsuarioPropiedades and makes them equal again on success. Companies, branches, denied
 * points of sale and the photo do not pass through m_fila: their buttons call their own functions
 * at once, so Cancelar does not hold them back. Changing the profile has its own path, run when
 * the combo loses focus, because it also replaces the user's permissions.
 */
#include "UsuariosPropiedades.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "EntidadesSucursales.h"
#include "PermisosUsuarios.h"
#include "SucursalesConf.h"
#include "Usuarios.h"
#include "UsuariosFotos.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkPsw.h"
#include "qmkString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// What the read-only boxes show for a secret that is set; never the stored text.
const QString kSecretoOculto = QStringLiteral("********");

// Single selection of whole rows lets the other methods take currentIndex as the chosen record.
// The model is set here, so the list already has a selectionModel before any query has run.
QTableView* nuevaLista(const QString& nombre, QSqlQueryModel* modelo)
{
    auto* t = new QTableView;
    t->setObjectName(nombre);
    t->setModel(modelo);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setMinimumHeight(90);
    return t;
}

// Returns the button without a parent; it gets one when the layout holding it is installed in the
// dialog, and is destroyed with it.
QPushButton* botonChico(const QString& objeto, const QString& texto, const QString& ayuda)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(objeto);
    b->setToolTip(ayuda);
    b->setFixedWidth(32);
    return b;
}

// Keeps two copies of the row, so that "modified" is a plain comparison: typing a change and then
// undoing it by hand disables Aceptar again. The constructor fills the controls before connecting
// their signals, so opening the form does not count as an edit.
class TFrmUsuariosPropiedades final : public QDialog {
public:
    explicit TFrmUsuariosPropiedades(int idUsuario)
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmUsuariosPropiedades"));
        setWindowTitle(QStringLiteral("Propiedades de Usuario"));
        LeerUsuarioPropiedades(idUsuario, m_leido);
        // m_fila must start equal to m_leido; a difference here would make the form look modified
        // as soon as the first signal arrives.
        m_fila = m_leido;
        IdPerfilOri = m_fila.IdPerfil;

        // ---- The user's row ----
        m_usuario = new QLineEdit(m_fila.Usuario);
        m_usuario->setObjectName(QStringLiteral("EdtUsuario"));
        m_usuario->setReadOnly(true);
        m_nombre = new QLineEdit(m_fila.Nombre);
        m_nombre->setObjectName(QStringLiteral("EdtNombre"));
        m_nombre->setMaxLength(60);
        // Stays empty until mostrar fills it with the mask or with nothing, so the stored hash is
        // not put on screen.
        m_passW = new QLineEdit;
        m_passW->setObjectName(QStringLiteral("EdtPassW"));
        m_passW->setReadOnly(true);
        auto* cambiarClave = new QPushButton(QStringLiteral("&Cambiar Contraseña"));
        cambiarClave->setObjectName(QStringLiteral("BtnCambiarPassW"));
        m_perfil = new QComboBox;
        m_perfil->setObjectName(QStringLiteral("CmbPerfil"));
        auto* perfiles = new QSqlQueryModel(this);
        AbrirPerfiles(perfiles);
        for (int f = 0; f < perfiles->rowCount(); ++f)
            m_perfil->addItem(perfiles->record(f).value(QStringLiteral("Descripcion")).toString(),
                perfiles->record(f).value(QStringLiteral("Id_Perfil")).toInt());
        // Adding the first item to an empty combo selects it, so the index has to be set
        // afterwards. findData gives -1 when the user's profile is not in the list, which leaves
        // the combo blank instead of showing somebody else's profile.
        m_perfil->setCurrentIndex(m_perfil->findData(m_fila.IdPerfil));
        // The profile is acted on when focus leaves the combo, not at each index change; otherwise
        // moving through the list with the arrow keys would ask the question at every step.
        m_perfil->installEventFilter(this);
        m_codigo = new QLineEdit;
        m_codigo->setObjectName(QStringLiteral("EdtCodigoSupervisor"));
        m_codigo->setReadOnly(true);
        auto* fijarCodigo = botonChico(QStringLiteral("BtnCodigoSupervisor"), QStringLiteral("..."),
            QStringLiteral("Establecer Codigo de Supervison"));
        auto* borrarCodigo = botonChico(
            QStringLiteral("BtnBorrarCodigoSupervisor"), QStringLiteral("X"), QStringLiteral("Cancelar"));

        auto* datos = new QGridLayout;
        int fila = 0;
        // Adds one labelled row to the grid and advances fila, captured by reference. The extra
        // buttons share the second column with the main widget, which takes the stretch.
        const auto renglon = [&](const QString& texto, QWidget* w, QList<QWidget*> extra = {}) {
            auto* l = new QLabel(texto);
            l->setBuddy(w);
            datos->addWidget(l, fila, 0);
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            for (QWidget* e : extra)
                h->addWidget(e);
            datos->addLayout(h, fila++, 1);
        };
        renglon(QStringLiteral("Usuario :"), m_usuario);
        renglon(QStringLiteral("Nombre y Apellido :"), m_nombre);
        renglon(QStringLiteral("Contraseña :"), m_passW, { cambiarClave });
        renglon(QStringLiteral("Perfil :"), m_perfil);
        renglon(QStringLiteral("Codigo de supervisión :"), m_codigo, { fijarCodigo, borrarCodigo });

        // ---- Seller ----
        m_panelVendedor = new QGroupBox;
        m_panelVendedor->setObjectName(QStringLiteral("PnlVendedor"));
        m_vendedor = new QLineEdit;
        m_vendedor->setObjectName(QStringLiteral("EdtVendedor"));
        m_vendedor->setReadOnly(true);
        auto* buscarVendedor
            = botonChico(QStringLiteral("BtnBuscarVendedor"), QStringLiteral("..."), QString());
        auto* quitarVendedor = botonChico(
            QStringLiteral("BtnQuitarVendedor"), QStringLiteral("X"), QStringLiteral("Cancelar"));
        m_filtraVendedor
            = new QCheckBox(QStringLiteral("Filtrar Información del Sistema por el vendedor asignado"));
        m_filtraVendedor->setObjectName(QStringLiteral("ChkFiltraSisXVendedor"));
        m_filtraVendedor->setChecked(m_fila.FiltraSisXVendedor);
        auto* lv = new QGridLayout(m_panelVendedor);
        auto* lblVendedor = new QLabel(QStringLiteral("Vendedor Asignado :"));
        lblVendedor->setBuddy(m_vendedor);
        lv->addWidget(lblVendedor, 0, 0);
        lv->addWidget(m_vendedor, 0, 1);
        lv->addWidget(buscarVendedor, 0, 2);
        lv->addWidget(quitarVendedor, 0, 3);
        lv->addWidget(m_filtraVendedor, 1, 0, 1, 4);

        // ---- Places ----
        m_qEntidades = new QSqlQueryModel(this);
        m_qSucursales = new QSqlQueryModel(this);
        m_qPtosVta = new QSqlQueryModel(this);
        m_lstEntidades = nuevaLista(QStringLiteral("DBGridEntidades"), m_qEntidades);
        m_lstSucursales = nuevaLista(QStringLiteral("DBGridSucursales"), m_qSucursales);
        m_lstPtosVta = nuevaLista(QStringLiteral("DBGridPtosVta"), m_qPtosVta);
        m_filtraEntidad = new QCheckBox(QStringLiteral("Filtrar por Entidad activa asignada"));
        m_filtraEntidad->setObjectName(QStringLiteral("ChkFiltraSisXEntActiva"));
        m_filtraEntidad->setChecked(m_fila.FiltraSisXEntActiva);
        m_filtraSucursal = new QCheckBox(QStringLiteral("Filtrar por Sucursal activa asignada"));
        m_filtraSucursal->setObjectName(QStringLiteral("ChkFiltraSisXSucActiva"));
        m_filtraSucursal->setChecked(m_fila.FiltraSisXSucActiva);

        // The two buttons come back through reference parameters because the caller needs them
        // later for the connections and the tab order. caja may be null, as for the denied points
        // of sale, which have no filter switch.
        const auto grupo = [](const QString& titulo, QTableView* lista, QCheckBox* caja,
                               QPushButton*& agregar, QPushButton*& eliminar) {
            auto* g = new QGroupBox(titulo);
            auto* l = new QVBoxLayout(g);
            l->addWidget(lista, 1);
            if (caja)
                l->addWidget(caja);
            agregar = new QPushButton(QStringLiteral("Agregar"));
            eliminar = new QPushButton(QStringLiteral("&Elimina"));
            auto* b = new QHBoxLayout;
            b->addWidget(agregar);
            b->addWidget(eliminar);
            b->addStretch();
            l->addLayout(b);
            return g;
        };
        QPushButton *agrEnt, *eliEnt, *agrSuc, *eliSuc, *agrPto, *eliPto;
        auto* g1 = grupo(
            QStringLiteral("1 - Entidades asignadas"), m_lstEntidades, m_filtraEntidad, agrEnt, eliEnt);
        auto* g2 = grupo(
            QStringLiteral("2 - Sucursales asignadas"), m_lstSucursales, m_filtraSucursal, agrSuc, eliSuc);
        auto* g3
            = grupo(QStringLiteral("3 - Puntos de ventas denegados"), m_lstPtosVta, nullptr, agrPto, eliPto);

        // ---- Photo ----
        m_foto = new QLabel;
        m_foto->setObjectName(QStringLiteral("ImgFoto"));
        m_foto->setFixedSize(128, 128);
        m_foto->setFrameShape(QFrame::StyledPanel);
        m_foto->setAlignment(Qt::AlignCenter);
        auto* agregarFoto = new QPushButton(QStringLiteral("Agregar"));
        agregarFoto->setObjectName(QStringLiteral("BtnAgregarFoto"));
        auto* quitarFoto = new QPushButton(QStringLiteral("Quitar"));
        quitarFoto->setObjectName(QStringLiteral("BtnQuitarFoto"));
        auto* colFoto = new QVBoxLayout;
        colFoto->addWidget(m_foto);
        auto* botonesFoto = new QHBoxLayout;
        botonesFoto->addWidget(agregarFoto);
        botonesFoto->addWidget(quitarFoto);
        colFoto->addLayout(botonesFoto);
        colFoto->addStretch();

        m_aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"));
        m_aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"));
        cancelar->setObjectName(QStringLiteral("BtnCancelar"));
        // A QDialog turns its push buttons into candidates for the default one; switching that off
        // keeps Enter from being tied to saving or cancelling.
        m_aceptar->setAutoDefault(false);
        cancelar->setAutoDefault(false);

        auto* arriba = new QHBoxLayout;
        auto* izquierda = new QVBoxLayout;
        izquierda->addLayout(datos);
        izquierda->addWidget(m_panelVendedor);
        arriba->addLayout(izquierda, 1);
        arriba->addLayout(colFoto);
        auto* grupos = new QHBoxLayout;
        grupos->addWidget(g1);
        grupos->addWidget(g2);
        grupos->addWidget(g3);
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        pie->addWidget(m_aceptar);
        pie->addWidget(cancelar);
        // Installing this layout on the dialog gives a parent to the widgets collected so far in
        // the nested layouts. The tab order below depends on it.
        auto* cuerpo = new QVBoxLayout(this);
        cuerpo->addLayout(arriba);
        cuerpo->addLayout(grupos, 1);
        cuerpo->addLayout(pie);

        // ---- Behaviour ----
        connect(m_nombre, &QLineEdit::textEdited, this, [this](const QString& t) {
            m_fila.Nombre = t;
            cambio();
        });
        // Only the name is capitalised: the password box never holds the secret, and a hash
        // with its first letter changed would no longer match.
        connect(m_nombre, &QLineEdit::editingFinished, this, [this] {
            if (!m_nombre->text().isEmpty() && PrimeraMayuscula(m_nombre->text()) != m_nombre->text()) {
                m_nombre->setText(PrimeraMayuscula(m_nombre->text()));
                m_fila.Nombre = m_nombre->text();
                cambio();
            }
        });
        // A blank combo has no current data, so toInt gives 0; salirDePerfil treats that 0 as no
        // profile chosen.
        connect(m_perfil, &QComboBox::currentIndexChanged, this, [this] {
            m_fila.IdPerfil = m_perfil->currentData().toInt();
            cambio();
        });
        connect(cambiarClave, &QPushButton::clicked, this, &TFrmUsuariosPropiedades::cambiarClave);
        connect(fijarCodigo, &QPushButton::clicked, this, &TFrmUsuariosPropiedades::fijarCodigo);
        connect(borrarCodigo, &QPushButton::clicked, this, [this] {
            if (!ConfirmaSiNo(QStringLiteral("Dese Eliminar el Codigo de Supervision ?")))
                return;
            m_fila.CodigoSupervisor.clear();
            cambio();
        });
        // The picker works on a local id, so cancelling it leaves m_fila as it was. With no picker
        // hooked in, the button does nothing.
        connect(buscarVendedor, &QPushButton::clicked, this, [this] {
            qint64 id = m_fila.IdEmpVendedor;
            if (!GanchosSelectores::elegirEmpresa
                || GanchosSelectores::elegirEmpresa(QStringLiteral("Seleccione un Vendedor"), u'V', id)
                    != mrOk)
                return;
            m_fila.IdEmpVendedor = id;
            cambio();
        });
        // An id of 0 stands for no seller. The change waits in m_fila until it is saved.
        connect(quitarVendedor, &QPushButton::clicked, this, [this] {
            m_fila.IdEmpVendedor = 0;
            cambio();
        });
        // One handler copies the three boxes, whichever was toggled, so it needs no knowledge of
        // the sender. Copying an unchanged box is harmless.
        for (QCheckBox* c : { m_filtraVendedor, m_filtraEntidad, m_filtraSucursal })
            connect(c, &QCheckBox::toggled, this, [this] {
                m_fila.FiltraSisXVendedor = m_filtraVendedor->isChecked();
                m_fila.FiltraSisXEntActiva = m_filtraEntidad->isChecked();
                m_fila.FiltraSisXSucActiva = m_filtraSucursal->isChecked();
                cambio();
            });
        connect(agrEnt, &QPushButton::clicked, this, &TFrmUsuariosPropiedades::agregarEntidad);
        connect(eliEnt, &QPushButton::clicked, this, &TFrmUsuariosPropiedades::eliminarEntidad);
        connect(agrSuc, &QPushButton::clicked, this, &TFrmUsuariosPropiedades::agregarSucursal);
        connect(eliSuc, &QPushButton::clicked, this, &TFrmUsuariosPropiedades::eliminarSucursal);
        connect(agrPto, &QPushButton::clicked, this, &TFrmUsuariosPropiedades::agregarPtoVta);
        connect(eliPto, &QPushButton::clicked, this, &TFrmUsuariosPropiedades::eliminarPtoVta);
        connect(agregarFoto, &QPushButton::clicked, this, &TFrmUsuariosPropiedades::agregarFoto);
        // The picture is cleared only if the removal succeeds, so the label keeps showing a photo
        // that could not be removed.
        connect(quitarFoto, &QPushButton::clicked, this, [this] {
            if (!ConfirmaSiNo(QStringLiteral("Desea eliminar la foto de perfil ?")))
                return;
            if (QuitarFotoPerfilUsuario(m_fila.IdUsuario))
                m_foto->clear();
        });
        // Closes only when grabar returns true; a failed save keeps the form open with the edits
        // still in m_fila.
        connect(m_aceptar, &QPushButton::clicked, this, [this] {
            if (grabar())
                accept();
        });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

        // setTabOrder needs both widgets in the same window, so this comes after the layouts are
        // installed. The read-only boxes are left out of the chain.
        const QList<QWidget*> orden { m_nombre, cambiarClave, m_perfil, fijarCodigo, borrarCodigo,
            buscarVendedor, quitarVendedor, m_filtraVendedor, m_lstEntidades, m_filtraEntidad, agrEnt, eliEnt,
            m_lstSucursales, m_filtraSucursal, agrSuc, eliSuc, m_lstPtosVta, agrPto, eliPto, agregarFoto,
            quitarFoto, m_aceptar, cancelar };
        for (int i = 1; i < orden.size(); ++i)
            QWidget::setTabOrder(orden.at(i - 1), orden.at(i));

        // Opens the three lists: loading the companies also loads the branches and points of sale
        // of the selected one.
        abrirEntidades();
        cargarFoto();
        mostrar();
        // From here on cambio decides the state of the button; mostrar by itself does not touch
        // it.
        m_aceptar->setEnabled(false);
        m_nombre->setFocus();
        resize(860, 560);
    }

protected:
    // F2 saves and leaves the form open, unlike the button, which also closes it. Enter is
    // swallowed so that QDialog does not look for a default button to press.
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            grabar();
            return;
        }
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
            return;
        QDialog::keyPressEvent(evento);
    }

    // The event is passed on to the base class in either case, so the combo still does its own
    // focus handling.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == m_perfil && evento->type() == QEvent::FocusOut)
            salirDePerfil();
        return QDialog::eventFilter(objeto, evento);
    }

private:
    bool modificado() const { return !(m_fila == m_leido); }

    // Must follow every assignment to m_fila made by a control; without it the masks, the seller
    // panel and Aceptar would show the former state.
    void cambio()
    {
        mostrar();
        m_aceptar->setEnabled(modificado());
    }

    // Rebuilds what is derived from m_fila. It leaves m_nombre alone, because cambio runs at each
    // keystroke and a setText there would move the cursor. The seller panel is shown for profiles
    // 50 and 60; hiding it does not clear the seller or its switch, which stay in m_fila.
    void mostrar()
    {
        m_passW->setText(m_fila.PassW.isEmpty() ? QString() : kSecretoOculto);
        m_codigo->setText(m_fila.CodigoSupervisor.isEmpty() ? QString() : kSecretoOculto);
        m_vendedor->setText(GetCodigoNombreEmpresa(m_fila.IdEmpVendedor));
        m_panelVendedor->setVisible(m_fila.IdPerfil == 50 || m_fila.IdPerfil == 60);
    }

    // Returns true when there is nothing to save, so Aceptar can close the form. After a
    // successful write m_leido takes the new values: the next save is then compared with what was
    // last stored, not with what was read on opening.
    bool grabar()
    {
        if (!modificado())
            return true;
        if (!GrabarUsuarioPropiedades(m_leido, m_fila))
            return false;
        m_leido = m_fila;
        m_aceptar->setEnabled(false);
        return true;
    }

    // Does nothing if the profile is the one in IdPerfilOri or if none is chosen. Otherwise it
    // saves the pending edits first and asks afterwards. For example, going from 20 to 50 and
    // answering yes calls SetPerfilUsuario with 50 and moves IdPerfilOri to 50, so leaving the
    // combo again asks nothing. Answering no puts 20 back in m_fila.
    void salirDePerfil()
    {
        if (m_fila.IdPerfil == IdPerfilOri || m_fila.IdPerfil == 0 || m_enPregunta)
            return;
        // The question takes the focus while it is open and can bring another FocusOut from the
        // combo; this flag stops a second question from opening on top of the first.
        m_enPregunta = true;
        grabar();
        if (ConfirmaSiNo(
                QStringLiteral("Ha cambiado de perfil, esto elimina Permisos y Acciones ya establecidos, ")
                + u'\r'
                + QStringLiteral("reemplazandolos por los Permisos y Acciones correspondientes al nuevo "
                                 "Perfil. Continua?"))) {
            SetPerfilUsuario(m_fila.IdPerfil, m_fila.IdUsuario);
            IdPerfilOri = m_fila.IdPerfil;
        } else {
            // Back to the former profile, to be saved with OK.
            const QSignalBlocker bloqueo(m_perfil);
            // grabar may already have made m_leido carry the new profile, so going back counts as
            // a change and cambio enables Aceptar. The blocker keeps the combo's handler out: if
            // the former profile is not in the list, findData gives -1 and the handler would
            // overwrite IdPerfil with 0.
            m_fila.IdPerfil = IdPerfilOri;
            m_perfil->setCurrentIndex(m_perfil->findData(IdPerfilOri));
            cambio();
        }
        m_enPregunta = false;
    }

    // Only the hash of what was typed goes into m_fila, and it is not stored until the form is
    // saved. usuario is there because AbrirQmkPsw takes it; its content is not used here.
    void cambiarClave()
    {
        QString usuario;
        QString clave;
        if (AbrirQmkPsw(QStringLiteral("Ingrese nueva Contraseña"), false, usuario, clave, 60, 60) != mrOk)
            return;
        m_fila.PassW = FormaHashSecreto(clave);
        cambio();
    }

    // Stops early if the code typed is the one the user already has. Otherwise it looks for
    // another holder, since a code may belong to one user only, and then puts the hash and the
    // search tag in m_fila. Both are made from the same typed text, so this is the last point
    // where the tag can be computed.
    void fijarCodigo()
    {
        QString usuario;
        QString codigo;
        if (AbrirQmkPsw(QStringLiteral("Ingrese nueva Contraseña"), false, usuario, codigo, 60, 60) != mrOk)
            return;
        if (!m_fila.CodigoSupervisor.isEmpty() && SecretoCoincide(codigo, m_fila.CodigoSupervisor))
            return;
        // A result of 0 means nobody has the code, and the user's own id is no conflict. For user
        // 7, a result of 0 or 7 goes on, while 12 shows the message with that user's name and
        // changes nothing.
        const int otro = GetIdUsuarioSupervisor(codigo);
        if (otro != 0 && otro != m_fila.IdUsuario) {
            MsjInfo(QStringLiteral("El Codigo : ") + codigo
                + QStringLiteral(" ya se encuentra asignado al Usuario \"") + GetNombreUsuario(otro) + u'"');
            return;
        }
        m_fila.CodigoSupervisor = FormaHashSecreto(codigo);
        m_fila.CodigoSupervisorBusqueda = EtiquetaBusquedaCodigo(codigo, ClaveInstalacionIni());
        cambio();
    }

    // Gives 0 when no row is selected, as on the first call from the constructor, before the list
    // has been loaded.
    qint64 entidadElegida() const
    {
        const QModelIndex i = m_lstEntidades->currentIndex();
        return i.isValid() ? m_qEntidades->record(i.row()).value(QStringLiteral("Id_Entidad")).toLongLong()
                           : 0;
    }

    // An empty record means no selection; the delete methods test for it before asking, so they
    // never ask about a missing row.
    QSqlRecord registro(QTableView* lista, QSqlQueryModel* modelo) const
    {
        const QModelIndex i = lista->currentIndex();
        return i.isValid() ? modelo->record(i.row()) : QSqlRecord();
    }

    // Reloads the companies and tries to keep the same one selected. If it is gone, for instance
    // after being removed, the first row is taken; with no rows nothing is selected and the
    // dependent lists are opened for company 0.
    void abrirEntidades()
    {
        // Has to be read before the query is reopened, because reloading the model drops the
        // current index.
        const qint64 antes = entidadElegida();
        AbrirEntidadesUsuario(m_qEntidades, m_fila.IdUsuario);
        // Repeated after each load: a column can be hidden only once the model has it, and on the
        // first call the model was empty until now.
        m_lstEntidades->hideColumn(0);
        m_lstEntidades->horizontalHeader()->hide();
        int fila = 0;
        for (int f = 0; f < m_qEntidades->rowCount(); ++f)
            if (m_qEntidades->record(f).value(QStringLiteral("Id_Entidad")).toLongLong() == antes)
                fila = f;
        if (m_qEntidades->rowCount() > 0)
            m_lstEntidades->selectRow(fila);
        // The method runs again after each addition or removal; without the flag each run would
        // add one more connection and the dependent lists would be loaded several times for one
        // click.
        if (!m_conectadoEntidades) {
            m_conectadoEntidades = true;
            connect(m_lstEntidades->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { abrirDeEntidad(); });
        }
        // Called directly as well, since selecting a row sends no signal when the list is empty,
        // and on the first load the signal was not yet connected when the row was selected.
        abrirDeEntidad();
    }

    // Both lists depend on the selected company and are reloaded together, so they cannot show
    // rows of two different ones.
    void abrirDeEntidad()
    {
        AbrirSucursalesUsuario(m_qSucursales, m_fila.IdUsuario, entidadElegida());
        m_lstSucursales->hideColumn(0);
        AbrirPtosVtaDenegadosUsuario(m_qPtosVta, m_fila.IdUsuario, entidadElegida());
        m_lstPtosVta->hideColumn(0);
        m_lstPtosVta->horizontalHeader()->hide();
    }

    // The picker starts from the active company and branch, but only the company is used
    // afterwards. An id of 0 after accepting counts as nothing chosen.
    void agregarEntidad()
    {
        qint64 idEntidad = GetIdEntidadActiva();
        qint16 idSucursal = static_cast<qint16>(GetIdSucursalActiva());
        if (ElegirEntidadSucursal(idEntidad, idSucursal) != mrOk || idEntidad == 0)
            return;
        InsertaUsuarioEntidad(m_fila.IdUsuario, idEntidad);
        abrirEntidades();
    }

    void eliminarEntidad()
    {
        const QSqlRecord r = registro(m_lstEntidades, m_qEntidades);
        if (r.isEmpty()
            || !ConfirmaSiNo(QStringLiteral("Desea eliminar la asignación de la Entidad ")
                + r.value(QStringLiteral("RazonSocial")).toString() + QStringLiteral(" ?")))
            return;
        CambiaEstadoUsuarioEntidad(
            m_fila.IdUsuario, false, 22, r.value(QStringLiteral("Id_Entidad")).toLongLong());
        abrirEntidades();
    }

    // Starts the picker on the company selected in the first list. Only the branch is stored; if
    // none was picked idSucursal is still 0 and nothing is inserted.
    void agregarSucursal()
    {
        qint64 idEntidad = entidadElegida();
        qint16 idSucursal = 0;
        if (ElegirEntidadSucursal(idEntidad, idSucursal) != mrOk || idSucursal == 0)
            return;
        InsertaUsuarioSucursal(m_fila.IdUsuario, idSucursal);
        abrirDeEntidad();
    }

    void eliminarSucursal()
    {
        const QSqlRecord r = registro(m_lstSucursales, m_qSucursales);
        if (r.isEmpty()
            || !ConfirmaSiNo(QStringLiteral("Desea eliminar la asignación de la Sucursal ")
                + r.value(QStringLiteral("Sucursales")).toString() + QStringLiteral(" ?")))
            return;
        CambiaEstadoUsuarioSucursal(
            m_fila.IdUsuario, false, 22, r.value(QStringLiteral("Id_Sucursal")).toInt());
        abrirDeEntidad();
    }

    // The rows of this list are denials, so adding one takes a point of sale away from the user.
    // The hook is tested before the call because it may not be set.
    void agregarPtoVta()
    {
        int idPtoVta = 0;
        if (!GanchosSelectores::elegirPuntoDeVenta
            || GanchosSelectores::elegirPuntoDeVenta(entidadElegida(), idPtoVta) != mrOk || idPtoVta == 0)
            return;
        InsertaUsuarioPtoVtaDenegado(m_fila.IdUsuario, idPtoVta);
        abrirDeEntidad();
    }

    void eliminarPtoVta()
    {
        const QSqlRecord r = registro(m_lstPtosVta, m_qPtosVta);
        if (r.isEmpty()
            || !ConfirmaSiNo(QStringLiteral("Desea eliminar la asignación del Punto de Venta denegado ")
                + r.value(QStringLiteral("PuntoDeVenta")).toString() + QStringLiteral(" ?")))
            return;
        CambiaEstadoUsuarioPtoVtaDenegado(
            m_fila.IdUsuario, false, 22, r.value(QStringLiteral("Id_PtoVta")).toInt());
        abrirDeEntidad();
    }

    // Clears first, so a user without a picture, or with data that QPixmap cannot read, ends up
    // with an empty frame. The scaling keeps the proportions: a 640x480 image becomes 128x96
    // inside the 128x128 label.
    void cargarFoto()
    {
        m_foto->clear();
        QPixmap imagen;
        if (imagen.loadFromData(LeerImagenPerfilUsuario(m_fila.IdUsuario)))
            m_foto->setPixmap(imagen.scaled(m_foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    // A cancelled file dialog or a file that cannot be opened leaves the photo as it was. After
    // storing, the picture is read back through cargarFoto, so the label shows what was really
    // kept.
    void agregarFoto()
    {
        const QString archivo = QFileDialog::getOpenFileName(
            this, QString(), QString(), QStringLiteral("Imágenes (*.jpg *.jpeg *.png *.bmp)"));
        if (archivo.isEmpty())
            return;
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly))
            return;
        if (GuardarImagenPerfilUsuario(m_fila.IdUsuario, f.readAll()))
            cargarFoto();
    }

    // The row as last read or saved; grabar passes it beside m_fila as the earlier state.
    TRUsuarioPropiedades m_leido;
    // The row being edited. Its IdUsuario is also the key used by the list and photo methods.
    TRUsuarioPropiedades m_fila;
    // The profile the user had on opening, or the last one confirmed through SetPerfilUsuario; a
    // refused change returns to it.
    int IdPerfilOri = 0;
    bool m_enPregunta = false;
    bool m_conectadoEntidades = false;
    QLineEdit* m_usuario;
    QLineEdit* m_nombre;
    QLineEdit* m_passW;
    QComboBox* m_perfil;
    QLineEdit* m_codigo;
    QGroupBox* m_panelVendedor;
    QLineEdit* m_vendedor;
    QCheckBox* m_filtraVendedor;
    QCheckBox* m_filtraEntidad;
    QCheckBox* m_filtraSucursal;
    QSqlQueryModel* m_qEntidades;
    QSqlQueryModel* m_qSucursales;
    QSqlQueryModel* m_qPtosVta;
    QTableView* m_lstEntidades;
    QTableView* m_lstSucursales;
    QTableView* m_lstPtosVta;
    QLabel* m_foto;
    QPushButton* m_aceptar;
};

} // namespace

// The guard has to live as long as the modal loop, so it is a local variable that is destroyed
// after EjecutarYLiberar returns. The dialog is created with new and handed over to that call.
int AbrirUsuariosPropiedades(int idUsuario)
{
    GuardaEnterComoTab enterComoTab(true);
    return EjecutarYLiberar(new TFrmUsuariosPropiedades(idUsuario), [](int) {});
}
